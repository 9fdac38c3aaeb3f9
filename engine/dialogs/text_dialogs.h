#pragma once

// The parameter dialogs of a single-line text about to be placed: "Add Text Object" for a text drawn with
// its style's font, "Add WinText Object" for a text drawn with a system (TrueType) face. Each works on the
// entity itself: the style and the alignment are stored the moment they are chosen, every other field on
// OK. Their "Specify on-screen" switches (text_dialog_parts.h) tell the command which values it then takes
// from the screen.

#include "dialogs/text_dialog_parts.h"

class VzDbText;
class VzDbTextWin;
class VzWindow;
struct VzDialogView;

// Template ids.
inline constexpr int kTextDialogId = 0x79f;
inline constexpr int kTextWinDialogId = 0x7a0;

// Control ids of both dialogs ("Add WinText Object" has neither the obliquing row nor the two flags).
namespace text_dialog_ids {
inline constexpr int kTextLabel = 101;
inline constexpr int kTextEdit = 102;
inline constexpr int kHeightLabel = 103;
inline constexpr int kHeightEdit = 104;
inline constexpr int kWidthLabel = 105;
inline constexpr int kWidthEdit = 106;
inline constexpr int kObliqueLabel = 107;
inline constexpr int kObliqueEdit = 108;
inline constexpr int kRotationLabel = 109;
inline constexpr int kRotationEdit = 110;
inline constexpr int kPointGroup = 111;
inline constexpr int kXEdit = 112;
inline constexpr int kYEdit = 113;
inline constexpr int kZEdit = 114;
inline constexpr int kStyleLabel = 115;
inline constexpr int kStyleList = 116;
inline constexpr int kStylesButton = 117;
inline constexpr int kAlignLabel = 118;
inline constexpr int kAlignList = 119;
inline constexpr int kUpsideDownCheck = 120;
inline constexpr int kBackwardCheck = 121;
inline constexpr int kPositionOnScreen = 122;
inline constexpr int kRotationOnScreen = 123;
inline constexpr int kHeightOnScreen = 124;
}  // namespace text_dialog_ids

// Help numbers of the Help event.
inline constexpr int kTextDialogHelpNumber = 40;

// The dialogs, modal over the view (may be null), for the text's drawing (its styles and angle settings).
// End codes: IDOK (1), IDCANCEL (2), 0 closed by the close box; -1 when the dialog cannot run (it is open
// already, no application).
int RunTextDialog(const VzDialogView* view, VzDbText& text);
int RunWinTextDialog(const VzDialogView* view, VzDbTextWin& text);

// The same over a view window, which gets the keyboard focus back; true when closed with OK.
bool RunAddTextDialog(VzWindow& view, VzDbText& text);
bool RunAddWinTextDialog(VzWindow& view, VzDbTextWin& text);
