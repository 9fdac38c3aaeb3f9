// The clip rectangle's setters and their undo replay. None of them marks the entity changed or touches
// hatches: a clip rectangle bounds nothing and the block's update pass leaves it alone.
#include "entities/linear/clip_rect.h"

#include <cmath>

#include "database/notify.h"
#include "database/undo.h"
#include "foundation/geometry/angles.h"

bool VzDbClipRect::StoreDouble(double& slot, int32_t propId, double value) {
    if (slot == value || !std::isfinite(value))
        return false;
    const double old = slot;
    slot = value;
    Update();  // the box follows at once (see AfterChange)
    ReportChanges(VzPropChanges().Double(propId, old, value));
    return true;
}

bool VzDbClipRect::SetCenterX(double x) { return StoreDouble(geom_.cx, VZ_PROP_CRECT_XCEN, x); }

bool VzDbClipRect::SetCenterY(double y) { return StoreDouble(geom_.cy, VZ_PROP_CRECT_YCEN, y); }

bool VzDbClipRect::SetCenter(const CGePoint& p) {
    if (!IsFinitePoint(p) || (p.x == geom_.cx && p.y == geom_.cy))
        return false;
    const VzClipRectGeom before = geom_;
    geom_.cx = p.x;
    geom_.cy = p.y;
    AfterChange(before);
    return true;
}

bool VzDbClipRect::SetWidth(double w) {
    if (!(w > kMinSize) || !std::isfinite(w))
        return false;
    StoreDouble(geom_.width, VZ_PROP_CRECT_WIDTH, w);
    return true;
}

bool VzDbClipRect::SetHeight(double h) {
    if (!(h > kMinSize) || !std::isfinite(h))
        return false;
    StoreDouble(geom_.height, VZ_PROP_CRECT_HEIGHT, h);
    return true;
}

bool VzDbClipRect::SetAngle(double a) {
    if (!std::isfinite(a))
        return false;
    return StoreDouble(geom_.angle, VZ_PROP_CRECT_ANGLE, NormalizeAngle(a));
}

// ---- undo ----

bool VzDbClipRect::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    if (record.type != kUndoEntProp)
        return false;
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    if (r.IsText()) {
        // A name given by the clip-rectangle manager's OK.
        if (r.propId != VZ_PROP_CRECT_NAME)
            return false;
        SetName(r.Text(redo));
        return true;
    }
    const double value = r.DoubleValue(redo);
    switch (r.propId) {
    case VZ_PROP_CRECT_XCEN:
        return SetCenterX(value);
    case VZ_PROP_CRECT_YCEN:
        return SetCenterY(value);
    case VZ_PROP_CRECT_WIDTH:
        return SetWidth(value);
    case VZ_PROP_CRECT_HEIGHT:
        return SetHeight(value);
    case VZ_PROP_CRECT_ANGLE:
        // The recorded values are what was stored; SetRect may have stored an angle outside [0, 2pi), which
        // the setter would bring back into range, so it is put back as it was.
        return StoreDouble(geom_.angle, VZ_PROP_CRECT_ANGLE, value);
    default:
        return false;
    }
}
