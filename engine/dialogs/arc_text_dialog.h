#pragma once

// "Add Arc Text Object": the parameters of a text laid along an arc that the arc text command is about to
// place, edited on the entity itself. The style and the alignment go to the entity as soon as they are
// chosen, every other field on OK. Its four "Specify on-screen" switches (centre, radius, position angle,
// height; text_dialog_parts.h) tell the command which values it then takes from the screen.

#include "dialogs/text_dialog_parts.h"

class VzDbArcText;
class VzWindow;
struct VzDialogView;

inline constexpr int kArcTextDialogId = 0x7a2;
inline constexpr int kArcTextDialogHelpNumber = 41;

namespace arc_text_dialog_ids {
inline constexpr int kTextLabel = 101;
inline constexpr int kTextEdit = 102;
inline constexpr int kHeightLabel = 103;
inline constexpr int kHeightEdit = 104;
inline constexpr int kWidthLabel = 105;
inline constexpr int kWidthEdit = 106;
inline constexpr int kRadiusLabel = 107;
inline constexpr int kRadiusEdit = 108;
inline constexpr int kAngleLabel = 109;
inline constexpr int kAngleEdit = 110;
inline constexpr int kCentreGroup = 111;
inline constexpr int kXEdit = 112;
inline constexpr int kYEdit = 113;
inline constexpr int kZEdit = 114;
inline constexpr int kStyleLabel = 115;
inline constexpr int kStyleList = 116;
inline constexpr int kStylesButton = 117;
inline constexpr int kAlignLabel = 118;
inline constexpr int kAlignList = 119;
inline constexpr int kClockwiseCheck = 120;
inline constexpr int kCentreOnScreen = 121;
inline constexpr int kRadiusOnScreen = 122;
inline constexpr int kAngleOnScreen = 123;
inline constexpr int kHeightOnScreen = 124;
}  // namespace arc_text_dialog_ids

// The dialog, modal over the view (may be null), for the text's drawing. End codes: IDOK (1), IDCANCEL (2),
// 0 closed by the close box; -1 when it cannot run (open already, no application).
int RunArcTextDialog(const VzDialogView* view, VzDbArcText& text);
// The same over a view window, which gets the keyboard focus back; true when closed with OK.
bool RunAddArcTextDialog(VzWindow& view, VzDbArcText& text);
