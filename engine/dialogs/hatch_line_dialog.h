#pragma once

// The line hatching of shapes (XHL with lines, XHP with polylines): its distance and angle, kept for the
// engine while it is loaded, and the "Input hatch parameters" dialog that sets them.

struct VzDialogView;

struct VzHatchLineParams {
    double Distance = 1.0;  // between the lines, above 0
    double Angle = 0.0;     // of the lines, radians counter-clockwise from the x axis

    void Reset() { *this = VzHatchLineParams{}; }
};

// The values the XHL and XHP commands hatch with: the ones last confirmed in the dialog.
VzHatchLineParams& EngineHatchLineParams();

// Control ids of "Input hatch parameters".
namespace hatch_line_dialog_ids {
inline constexpr int kDistanceLabel = 101;
inline constexpr int kDistanceEdit = 102;
inline constexpr int kAngleLabel = 103;
inline constexpr int kAngleEdit = 104;
}  // namespace hatch_line_dialog_ids

inline constexpr int kHatchLineDialogId = 0x7fe;

// Shows "Input hatch parameters" centred on the screen: the distance in the drawing's linear precision, the
// angle in its angle settings (units, base, direction). True when confirmed with OK: the angle typed is then
// stored, and the distance too unless it is 0 or less (or not a number), which keeps the old one. Cancel and
// the close box leave the values as they were; false also when the dialog is open already.
bool RunHatchLineDialog(const VzDialogView* view, VzHatchLineParams& params);
