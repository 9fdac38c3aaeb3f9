// The ellipse's property setters and the undo replay of its properties.
#include "entities/linear/ellipse.h"

#include <cmath>

#include "database/notify.h"
#include "database/undo.h"
#include "foundation/geometry/angles.h"

bool VzDbEllipse::SetCenterX(double x) { return StoreOutlineDouble(cx, kPropEllXCen, x); }

bool VzDbEllipse::SetCenterY(double y) { return StoreOutlineDouble(cy, kPropEllYCen, y); }

bool VzDbEllipse::SetCenter(const CGePoint& p) {
    if ((p.x == cx && p.y == cy) || !std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    const CGeEllipse before = *this;
    cx = p.x;
    cy = p.y;
    // One report per coordinate that changed, the hatches recomputed once.
    NotifyGeometryChange(before);
    return true;
}

bool VzDbEllipse::SetRadius1(double r) {
    if (!(r > 0.0))
        return false;
    return StoreOutlineDouble(r1, kPropEllR1, r);
}

bool VzDbEllipse::SetRadius2(double r) {
    if (!(r > 0.0))
        return false;
    return StoreOutlineDouble(r2, kPropEllR2, r);
}

bool VzDbEllipse::SetRatio(double ratio) {
    if (!(ratio >= 0.0) || !std::isfinite(ratio))
        return false;
    const double r = (ratio == 0.0 || ratio == 1.0) ? r1 : ratio * r1;
    // A ratio so small that the product vanishes would leave no ellipse.
    if (!(r > 0.0))
        return false;
    return StoreOutlineDouble(r2, kPropEllR2, r);
}

bool VzDbEllipse::SetRotation(double angle) {
    if (!std::isfinite(angle))
        return false;
    return StoreOutlineDouble(rotation, kPropEllRotation, NormalizeAngle(angle));
}

bool VzDbEllipse::SetStartAngle(double angle) {
    if (!std::isfinite(angle))
        return false;
    return StoreOutlineDouble(startAngle, kPropEllStartAngle, NormalizeAngle(angle));
}

bool VzDbEllipse::SetArcAngle(double value) {
    if (!std::isfinite(value))
        return false;
    const CGeEllipse before = *this;
    SetSweep(value);
    if (sweep == before.sweep && startAngle == before.startAngle && sector == before.sector)
        return false;
    // A sweep that makes the ellipse whole also drops its start angle and sector: they are reported with
    // the sweep, so that undo brings them back.
    NotifyGeometryChange(before);
    return true;
}

bool VzDbEllipse::SetSector(bool on) {
    // Only an elliptic arc can be closed through the centre.
    if (sector == on || (on && IsWhole()))
        return false;
    const CGeEllipse before = *this;
    sector = on;
    NotifyGeometryChange(before);
    return true;
}

// ---- undo ----

bool VzDbEllipse::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    if (record.type != kUndoEntProp)
        return false;
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    if (r.IsText())
        return false;
    // Every value goes back exactly as it was held, past the setters' rules: the values of one change come
    // back one at a time, and in between the ellipse may be, say, whole with a sector flag.
    const CGeEllipse before = *this;
    if (r.propId == kPropEllSector) {
        sector = r.IntValue(redo) != 0;
    } else {
        const double value = r.DoubleValue(redo);
        if (!std::isfinite(value))
            return false;
        switch (r.propId) {
        case kPropEllXCen: cx = value; break;
        case kPropEllYCen: cy = value; break;
        case kPropEllR1:
        case kPropEllR2:
            if (!(value > 0.0))
                return false;
            (r.propId == kPropEllR1 ? r1 : r2) = value;
            break;
        case kPropEllRotation: rotation = value; break;
        case kPropEllStartAngle: startAngle = value; break;
        case kPropEllArcAngle: sweep = value; break;
        default: return false;
        }
    }
    NotifyGeometryChange(before);
    return true;
}
