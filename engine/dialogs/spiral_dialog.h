#pragma once

// "Spiral Parameters": the settings the SPIRAL command places its spirals with. They belong to the drawing
// (every view of it shares them): the radius, whether the radius is taken on screen instead, the number of
// turns, the winding and the outer circle after the last turn. The dialog shows a picture of the spiral its
// values give, redrawn as they change.

#include "platform/dc.h"
#include "platform/win_defs.h"

class VzDrawing;

struct SpiralParams {
    double radius = 1.0;          // above 0
    bool radiusOnScreen = false;  // the radius is given by a second click
    double turns = 3.0;           // 0 to 100, fractions allowed
    bool clockwise = false;
    bool outerCircle = false;
};

// The drawing's spiral settings, and the same stored back into it as they stand.
SpiralParams DrawingSpiralParams(const VzDrawing& drawing);
void SetDrawingSpiralParams(VzDrawing& drawing, const SpiralParams& params);

// Control ids (a script fills and presses them as a user would).
namespace spiral_dialog_ids {
inline constexpr int kRadiusLabel = 101;
inline constexpr int kRadiusEdit = 102;
inline constexpr int kRadiusOnScreen = 103;
inline constexpr int kTurnsLabel = 104;
inline constexpr int kTurnsEdit = 105;
inline constexpr int kClockwise = 108;
inline constexpr int kOuterCircle = 109;
inline constexpr int kPreview = 110;
}  // namespace spiral_dialog_ids

inline constexpr int kSpiralDialogId = 0x7c0;

// Runs the dialog modally over `parent` (may be null) with its top-left corner at the screen point (moved
// in as far as needed to be wholly on the screen). OK (1) stores the values into `params`: the radius only
// when above 0, the turns only when within 0 to 100, the three switches as they are; a text that is not a
// number reads 0. Cancel and the close box give 2 and leave `params` alone; -1 when the dialog cannot run
// (it is open already, no application).
int RunSpiralDialog(HWND parent, VzPoint screenPoint, SpiralParams& params);
