#pragma once

// Dialogs of a view's options: "Selection Options" (the engine-wide selection and grip settings), "Move
// entities by keyboard" (the view's keyboard-move steps), the "Array of Lines" box of the line mesh command
// and "Magnifier Parameters".

#include <cstdint>

struct VzDialogView;
struct VzSelSettings;

// Template ids.
inline constexpr int kSelectionOptionsDialogId = 0x79b;
inline constexpr int kKeyboardMoveDialogId = 0x7c3;
inline constexpr int kMagnifierDialogId = 0x7e5;
inline constexpr int kMeshDialogId = 0x7ef;

// Help numbers of the Help event.
inline constexpr int kKeyboardMoveHelpNumber = 64;
inline constexpr int kSelectionOptionsHelpNumber = 67;
inline constexpr int kMeshHelpNumber = 72;

namespace selection_options_ids {
inline constexpr int kPickBoxGroup = 101;
inline constexpr int kPickBoxPreview = 102;
inline constexpr int kPickBoxBar = 103;
inline constexpr int kGripSizeGroup = 111;
inline constexpr int kGripPreview = 112;
inline constexpr int kGripSizeBar = 113;
inline constexpr int kModesGroup = 121;
inline constexpr int kPickByRect = 123;
inline constexpr int kPickDrag = 124;
inline constexpr int kShiftToAdd = 125;  // ticked when picks do not add by themselves
inline constexpr int kInPolygon = 127;
inline constexpr int kInFilledPolygon = 128;
inline constexpr int kInImage = 129;
inline constexpr int kCurrentLayer = 130;
inline constexpr int kGripsGroup = 141;
inline constexpr int kGripsOn = 142;
inline constexpr int kGripColorLabel = 143;
inline constexpr int kGripFillSwatch = 144;
inline constexpr int kGripFillButton = 145;
inline constexpr int kGripBorderSwatch = 146;
inline constexpr int kGripBorderButton = 147;
inline constexpr int kGripLimitLabel = 148;
inline constexpr int kGripLimitEdit = 149;
inline constexpr int kGripNumbers = 150;
inline constexpr int kEntitiesGroup = 161;
inline constexpr int kLineColorLabel = 162;
inline constexpr int kFillColorLabel = 163;
inline constexpr int kLine1Swatch = 164;
inline constexpr int kLine1Button = 165;
inline constexpr int kLine2Swatch = 166;
inline constexpr int kLine2Button = 167;
inline constexpr int kFillSwatch = 168;
inline constexpr int kFillButton = 169;
inline constexpr int kHatchFill = 170;
}  // namespace selection_options_ids

namespace keyboard_move_ids {
inline constexpr int kEnable = 101;
inline constexpr int kStepGroup = 102;
inline constexpr int kDistanceLabel = 103;
inline constexpr int kDistanceEdit = 104;
inline constexpr int kAngleLabel = 105;
inline constexpr int kAngleEdit = 106;
inline constexpr int kScaleLabel = 107;
inline constexpr int kScaleEdit = 108;
}  // namespace keyboard_move_ids

namespace magnifier_ids {
inline constexpr int kShown = 101;
inline constexpr int kWidthLabel = 102;
inline constexpr int kWidthEdit = 103;
inline constexpr int kHeightLabel = 104;
inline constexpr int kHeightEdit = 105;
inline constexpr int kZoomLabel = 106;
inline constexpr int kZoomList = 107;
inline constexpr int kCentreMarker = 108;
}  // namespace magnifier_ids

namespace mesh_ids {
inline constexpr int kFirstX = 102, kFirstY = 103, kSecondX = 104, kSecondY = 105;
inline constexpr int kOffsetLeft = 107, kOffsetRight = 109;
inline constexpr int kLineCount = 112, kAngle = 114, kDistance = 116;
}  // namespace mesh_ids

// "Selection Options" on the record (normally the engine's one): on OK every field of the edited copy goes
// back and true is returned; nothing is redrawn and no event fires.
bool RunSelectionOptionsDialog(const VzDialogView* view, VzSelSettings& settings);

// The keyboard-move steps of a view: the switch, the step distance (drawing units), the step angle
// (radians) and the step scale (a factor).
struct VzKeyMoveSteps {
    bool on = true;
    double distance = 0.1;
    double angle = 0.017453292519943295;
    double scale = 1.1;
};
// "Move entities by keyboard", centred on the view. The step angle is shown and typed in the drawing's angle
// unit as an amount of turn (without the drawing's base angle and direction). On OK `steps` gets the switch and the typed values as
// read (the view's setters then refuse what lies outside their ranges) and true is returned.
bool RunKeyboardMoveDialog(const VzDialogView* view, VzKeyMoveSteps& steps);

// "Array of Lines": shows its fields and closes; nothing is read. True on OK.
bool RunMeshDialog(const VzDialogView* view);

// The magnifier settings of a view.
struct VzMagnifierChoice {
    bool shown = false;
    int32_t width = 200, height = 200, level = 2, flags = 1;
};
// "Magnifier Parameters". On OK `choice` gets the switches, the level chosen (the old one when none is) and
// the typed width and height (0 for text that is no number) and true is returned; the view's setter keeps
// what lies outside its ranges.
bool RunMagnifierDialog(const VzDialogView* view, VzMagnifierChoice& choice);
