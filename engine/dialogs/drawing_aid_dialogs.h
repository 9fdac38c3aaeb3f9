#pragma once

// The dialogs of the drawing aids with which the cursor is placed: "Coordinate Grid" (grid and snap to the
// grid), "Object Snap" (snap modes, and the engine-wide marker and aperture look) and "Polar Tracking".
// Each edits a copy of the record it is given and writes the copy back only on OK.

#include <cstdint>

struct VzDialogView;
struct VzGridPrm;
struct VzOsnapPrm;
struct VzPtrackPrm;

// Template ids.
inline constexpr int kGridDialogId = 0x779;
inline constexpr int kPtrackDialogId = 0x77a;
inline constexpr int kOsnapDialogId = 0x77b;

// Help numbers of the Help event.
inline constexpr int kGridHelpNumber = 61;
inline constexpr int kPtrackHelpNumber = 62;
inline constexpr int kOsnapHelpNumber = 63;

namespace grid_dialog_ids {
inline constexpr int kSnapCheck = 101;
inline constexpr int kShowCheck = 102;
inline constexpr int kOriginGroup = 110;
inline constexpr int kOriginX = 112;
inline constexpr int kOriginY = 114;
inline constexpr int kStepGroup = 120;
inline constexpr int kStepX = 122;
inline constexpr int kStepY = 124;
inline constexpr int kBoldGroup = 130;
inline constexpr int kBoldX = 132;
inline constexpr int kBoldY = 134;
inline constexpr int kLineGroup = 141;
inline constexpr int kLineSwatch = 142;
inline constexpr int kLineColorButton = 143;
inline constexpr int kLineColorLabel = 144;
inline constexpr int kLineDotted = 145;
inline constexpr int kBoldLineGroup = 151;
inline constexpr int kBoldSwatch = 152;
inline constexpr int kBoldColorButton = 153;
inline constexpr int kBoldColorLabel = 154;
inline constexpr int kBoldDotted = 155;
}  // namespace grid_dialog_ids

namespace osnap_dialog_ids {
inline constexpr int kOnCheck = 101;
inline constexpr int kClearAll = 102;
inline constexpr int kSelectAll = 103;
// Mode check boxes 111..120 and their markers 131..140 (the check box's id plus 20).
inline constexpr int kEndCheck = 111;
inline constexpr int kMidCheck = 112;
inline constexpr int kCenterCheck = 113;
inline constexpr int kNodeCheck = 114;
inline constexpr int kQuadCheck = 115;
inline constexpr int kInterCheck = 116;
inline constexpr int kInsCheck = 117;
inline constexpr int kPerpCheck = 118;
inline constexpr int kTangCheck = 119;
inline constexpr int kNearCheck = 120;
inline constexpr int kMarkerOffset = 20;
inline constexpr int kModesGroup = 151;
inline constexpr int kMarkerColorLabel = 210;
inline constexpr int kMarkerColorSwatch = 211;
inline constexpr int kMarkerColorButton = 212;
inline constexpr int kMarkerSizeGroup = 221;
inline constexpr int kMarkerPreview = 222;
inline constexpr int kMarkerSizeBar = 223;
inline constexpr int kApertureGroup = 231;
inline constexpr int kAperturePreview = 232;
inline constexpr int kApertureBar = 233;
}  // namespace osnap_dialog_ids

namespace ptrack_dialog_ids {
inline constexpr int kOnCheck = 101;
inline constexpr int kAnglesGroup = 102;
inline constexpr int kIncrementLabel = 103;
inline constexpr int kIncrementEdit = 104;
inline constexpr int kExtraCheck = 106;
inline constexpr int kExtraList = 107;
inline constexpr int kNewButton = 108;
inline constexpr int kDeleteButton = 109;
inline constexpr int kMeasureGroup = 111;
inline constexpr int kAbsoluteRadio = 112;
inline constexpr int kRelativeRadio = 113;
inline constexpr int kDistanceGroup = 114;
inline constexpr int kDistanceEdit = 115;
inline constexpr int kDistanceCheck = 116;
}  // namespace ptrack_dialog_ids

// "Coordinate Grid" on the grid record. Engine events are off while it is open; on OK the edited values go
// to the record through its setters (each changed value fires the grid event) and true is returned.
bool RunGridDialog(const VzDialogView* view, VzGridPrm& grid);
// "Object Snap" on the record. The marker size, aperture size and marker colour (engine-wide) change at
// once, also when the dialog is then cancelled; the record's modes and switch only on OK, which fires the
// object snap event once and returns true.
bool RunOsnapDialog(const VzDialogView* view, VzOsnapPrm& osnap);
// "Polar Tracking" on the record. Angles are shown and typed in decimal degrees: the additional angles in
// the drawing's angle convention (base angle and direction), the increment as an amount of turn. On OK the
// whole copy goes back and the angle table is rebuilt.
bool RunPtrackDialog(const VzDialogView* view, VzPtrackPrm& ptrack);
