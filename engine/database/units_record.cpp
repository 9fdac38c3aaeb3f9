/*
 * Gives a drawing's units and display settings their defaults and guards later changes to them.
 * The reset writes the fields directly, while the setters that return bool store a value only if
 * it is allowed and otherwise leave the field alone. Plain integer ranges share one helper. The
 * base angle is never refused but brought into range. No state is kept outside the record passed
 * in.
 */
#include "database/units_record.h"

#include <cmath>

#include "foundation/geometry/angles.h"

namespace {

// Both ends belong to the range: with 1 to 5, a 5 is stored and a 6 refused.
bool StoreInRange(int32_t& field, int32_t value, int32_t low, int32_t high) {
    if (value < low || value > high)
        return false;
    field = value;
    return true;
}

}  // namespace

// Nothing checks these values, so a changed default must itself satisfy its setter. Entities
// without a drawing format and parse their texts with them too, through NewDrawingUnits.
void ResetUnitsRecord(VzUnitsRecord& r) {
    r.linearUnits = 2;
    r.linearPrecision = 4;
    r.drawingUnits = 4;
    r.angularUnits = 0;
    r.angleBase = 0.0;
    r.anglesClockwise = 0;
    r.angularPrecision = 2;
    r.pointDisplayMode = 3;
    r.pointDisplaySize = -0.5;
    r.mlineJustification = 1;
    r.mlineScale = 1.0;
    r.marks = {u'd', u'\'', u'"'};
    r.spiralTurns = 3.0;
    r.spiralClockwise = 0;
    r.textCurveResolution = 3;
    r.circleResolution = 128;
    r.splineResolution = 20;
    // Blue is the high byte: 0x96DCDC is red 0xDC, green 0xDC, blue 0x96, and the 0xFF of
    // clipRectColor is pure red.
    r.modelCursorColor = 0x96DCDC;
    r.modelForeColor = 0xFFFFFF;
    r.modelBackColor = 0;
    r.paperCursorColor = 0;
    r.paperForeColor = 0;
    r.paperSheetColor = 0xFFFFFF;
    r.paperBackColor = 0xA9A9A9;
    r.paperShadowColor = 0x3C3C3C;
    r.clipRectColor = 0xFF;
    r.displayValue = 0.2;
    r.layoutWindowForAll = 0;
    r.explodeArcs = 1;
    r.explodeBulgePlines = 1;
    r.explodeSimplePlines = 0;
    r.explodeTextToSplines = 0;
}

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
    // Written as a negated test so that NaN, which fails both comparisons, is refused as well.
    if (!(value > 0.0 && value < 100000.0))
        return false;
    r.mlineScale = value;
    return true;
}

bool SetTextCurveResolution(VzUnitsRecord& r, int32_t value) {
    return StoreInRange(r.textCurveResolution, value, 1, 10);
}

bool SetCircleResolution(VzUnitsRecord& r, int32_t value) {
    // Other counts are refused, not rounded: 100 does not become 128.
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
