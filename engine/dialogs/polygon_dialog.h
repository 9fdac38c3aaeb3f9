#pragma once

// The regular polygon parameters of the RPOLYGON command and the "Draw Polygon" dialog that edits them. The
// record lives in the command object of a view and keeps its values from one polygon and one run to the
// next; the dialog edits a working copy and gives it back on OK only.

#include <cstdint>

#include "dialogs/dialogs_state.h"
#include "foundation/geometry/ge_point.h"

struct VzDialogView;

struct VzPolygonParams {
    int32_t Sides = 5;       // 3 to 60
    CGePoint Center;
    double Radius = 1.0;     // at least kMinRadius
    double Angle = 0.0;      // rotation, radians (the dialog shows degrees)
    bool Inscribed = true;   // corners on the circle of Radius; else the sides touch it
    // What is taken from the screen rather than typed.
    bool AskCenter = true;
    bool AskRadius = true;
    bool AskAngle = true;

    static constexpr int32_t kMinSides = 3;
    static constexpr int32_t kMaxSides = 60;
    static constexpr double kMinRadius = 1e-4;
};

// Control ids of "Draw Polygon" (a script fills and presses them as a user would).
namespace polygon_dialog_ids {
inline constexpr int kSidesEdit = 101;
inline constexpr int kInscribedRadio = 102;
inline constexpr int kCircumscribedRadio = 103;
inline constexpr int kCenterOnScreen = 104;
inline constexpr int kCenterX = 105;
inline constexpr int kCenterY = 106;
inline constexpr int kRadiusOnScreen = 108;
inline constexpr int kRadiusEdit = 109;
inline constexpr int kAngleOnScreen = 110;
inline constexpr int kAngleEdit = 111;
inline constexpr int kSidesLabel = 131;
inline constexpr int kCenterGroup = 132;
inline constexpr int kRadiusGroup = 133;
inline constexpr int kRadiusLabel = 134;
inline constexpr int kRotationGroup = 135;
inline constexpr int kAngleLabel = 136;
inline constexpr int kPreview = 137;  // the polygon the typed values give, drawn to fit
}  // namespace polygon_dialog_ids

inline constexpr int kPolygonDialogId = 0x7b7;
// The Help number the dialog's Help button reports to the host.
inline constexpr int kPolygonDialogHelpNumber = 69;
// End code of the close box (Cancel ends with IDCANCEL); both leave the record as it was.
inline constexpr int kPolygonDialogClosed = 16;

// Where "Draw Polygon" was left: it opens there again while the engine is loaded.
VzKeptPlace& PolygonDialogPlace();

// Shows "Draw Polygon" over the view (may be null). True when confirmed with OK: the record then holds the
// dialog's values (a number of sides outside 3..60 and a radius below 1e-4 keep the old ones; a centre
// coordinate that does not read as a number is 0). Any other end leaves the record as it was; false also
// when the dialog cannot run (it is open already).
bool RunPolygonDialog(const VzDialogView* view, VzPolygonParams& params);
