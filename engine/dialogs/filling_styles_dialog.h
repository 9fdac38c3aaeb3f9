#pragma once

// "Linear Filling Styles": the fill styles of a drawing (closed entities filled with up to two families of
// parallel lines) in a list; the two families of the selected style (on, distance, angle, border gap), its
// relative-angle switch, Add, Delete and Rename, the drawing's switch that shows fill styles in the
// property window, and a preview of the selected style filling a sample square.
//
// The dialog works on the drawing's styles as they are; what it changed is kept only when it ends with OK,
// which also makes the selected style current, removes the styles marked deleted and stores the property
// window switch. Cancel (or the close box) puts back every style as it was when the dialog opened and
// removes the styles it added.

#include <cstdint>

#include "platform/win_defs.h"

struct VzDialogView;
class VzDrawing;

// Control ids (a script fills and presses them as a user would).
namespace filling_styles_ids {
inline constexpr int kStyleList = 101;      // owner-drawn; item data: the style's id
inline constexpr int kFamily1Group = 102;
inline constexpr int kFamily1On = 103;
inline constexpr int kFamily1Distance = 105;
inline constexpr int kFamily1Angle = 107;
inline constexpr int kFamily1Gap = 109;
inline constexpr int kFamily2Group = 121;
inline constexpr int kFamily2On = 122;
inline constexpr int kFamily2Distance = 124;
inline constexpr int kFamily2Angle = 126;
inline constexpr int kFamily2Gap = 128;
inline constexpr int kRelativeAngle = 141;
inline constexpr int kShowInProperties = 142;
inline constexpr int kReferences = 143;
inline constexpr int kAdd = 150;
inline constexpr int kDelete = 151;
inline constexpr int kRename = 152;
inline constexpr int kPreviewFrame = 160;
inline constexpr int kOk = 901;
}  // namespace filling_styles_ids

// Template id and the Help event's number.
inline constexpr int kFillingStylesDialogId = 1970;
inline constexpr int kFillingStylesHelpNumber = 19;

// The dialog, modal over the view, for the drawing's fill styles; true when it ended with OK. The engine's
// events are off while it runs. A locked drawing is shown but nothing is stored. False at once when the
// dialog is open already.
bool RunFillingStylesDialog(const VzDialogView* view, VzDrawing& drawing);
