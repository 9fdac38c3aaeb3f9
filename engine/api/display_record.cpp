/*
 * Checks and stores the values of a drawing's units record and of its view limits. A setter that
 * returns a bool leaves its record untouched when it refuses, so false means the old value is
 * still in force. Most integer settings go through one shared range check, while the remaining
 * setters test or normalise their value themselves.
 */
#include "api/display_record.h"

#include <cmath>
#include <utility>

#include "database/drawing.h"
#include "database/units_record.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/ge_point.h"

namespace {

// Both bounds are allowed values: with 1 to 5, a 5 is stored and a 6 is refused.
bool StoreInRange(int32_t& field, int32_t value, int32_t low, int32_t high) {
    if (value < low || value > high)
        return false;
    field = value;
    return true;
}

}  // namespace

bool SetLinearUnits(VzUnitsRecord& r, int32_t value) { return StoreInRange(r.linearUnits, value, 1, 5); }

bool SetLinearPrecision(VzUnitsRecord& r, int32_t value) { return StoreInRange(r.linearPrecision, value, 0, 8); }

bool SetAngularUnits(VzUnitsRecord& r, int32_t value) { return StoreInRange(r.angularUnits, value, 0, 4); }

bool SetAngularPrecision(VzUnitsRecord& r, int32_t value) { return StoreInRange(r.angularPrecision, value, 0, 8); }

void SetAngleBase(VzUnitsRecord& r, double angle) {
    // A value that is not a number would stay one through the normalisation; it is taken as 0.
    r.angleBase = std::isfinite(angle) ? NormalizeAngle(angle) : 0.0;
}

bool SetDrawingUnits(VzUnitsRecord& r, int32_t value) { return StoreInRange(r.drawingUnits, value, 0, 20); }

bool SetMlineJustification(VzUnitsRecord& r, int32_t value) {
    return StoreInRange(r.mlineJustification, value, 0, 2);
}

bool SetMlineScale(VzUnitsRecord& r, double value) {
    // Written as a negated test so that NaN, which fails both comparisons, is refused too. The
    // bounds 0 and 100000 are themselves refused.
    if (!(value > 0.0 && value < 100000.0))
        return false;
    r.mlineScale = value;
    return true;
}

bool SetTextCurveResolution(VzUnitsRecord& r, int32_t value) {
    return StoreInRange(r.textCurveResolution, value, 1, 10);
}

bool SetCircleResolution(VzUnitsRecord& r, int32_t value) {
    // Only these powers of two pass; 100 is refused, not rounded to 128.
    switch (value) {
    case 16:
    case 32:
    case 64:
    case 128:
    case 256:
    case 512:
        r.circleResolution = value;
        return true;
    default:
        return false;
    }
}

bool SetSplineResolution(VzUnitsRecord& r, int32_t value) { return StoreInRange(r.splineResolution, value, 3, 50); }

void ResetViewLimits(VzDrawing& d) {
    d.minPixelSize = 0.0001;
    d.limits.fill(0.0);
    d.limitsOn = 0;
}

bool SetMinPixelSize(VzDrawing& d, double value) {
    // Also refuses infinity and NaN: a view could not zoom to either.
    if (!(value > 1e-10) || !std::isfinite(value))
        return false;
    d.minPixelSize = value;
    return true;
}

bool SetViewLimitsCoord(VzDrawing& d, int index, double value) {
    if (index < 0 || index > 3)
        return false;
    d.limits[static_cast<size_t>(index)] = value;
    // The new value may change places to keep low before high: with limits 0, 0, 10, 10, storing
    // 20 at index 0 leaves 10, 0, 20, 10. The on/off switch is not changed here.
    if (d.limits[0] > d.limits[2])
        std::swap(d.limits[0], d.limits[2]);
    if (d.limits[1] > d.limits[3])
        std::swap(d.limits[1], d.limits[3]);
    return true;
}

void SetViewLimitsBox(VzDrawing& d, const CGeLine& box) {
    // Reversed corners are not reordered: a box without positive width and height, or with a NaN
    // coordinate, clears the limits and switches them off.
    if (box.x2 - box.x1 > 0.0 && box.y2 - box.y1 > 0.0) {
        d.limits = {box.x1, box.y1, box.x2, box.y2};
        d.limitsOn = 1;
    } else {
        d.limits.fill(0.0);
        d.limitsOn = 0;
    }
}
