// The spiral's property setters and the undo replay of its properties.
#include "entities/linear/spiral.h"

#include <cmath>

#include "database/drawing.h"
#include "database/entity_edit.h"
#include "database/notify.h"
#include "database/undo.h"
#include "foundation/geometry/angles.h"

bool VzDbSpiral::StoreDouble(double& slot, int32_t propId, double value) {
    if (slot == value || !std::isfinite(value))
        return false;
    const double old = slot;
    slot = value;
    MarkChanged();
    ReportChanges(VzPropChanges().Double(propId, old, value));
    return true;
}

bool VzDbSpiral::StoreFlag(uint8_t& slot, int32_t propId, bool value) {
    if ((slot != 0) == value)
        return false;
    slot = value ? 1 : 0;
    MarkChanged();
    ReportChanges(VzPropChanges().Bool(propId, !value, value));
    return true;
}

bool VzDbSpiral::SetCenterX(double x) { return StoreDouble(geom_.cx, kPropSpiralXCen, x); }

bool VzDbSpiral::SetCenterY(double y) { return StoreDouble(geom_.cy, kPropSpiralYCen, y); }

bool VzDbSpiral::SetCenter(const CGePoint& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || (p.x == geom_.cx && p.y == geom_.cy))
        return false;
    const VzSpiralGeom before = geom_;
    geom_.cx = p.x;
    geom_.cy = p.y;
    NotifyGeometryChange(before, IsClockwise());
    return true;
}

bool VzDbSpiral::SetRadius(double r) {
    if (!(r > 0.0))
        return false;
    return StoreDouble(geom_.radius, kPropSpiralRadius, r);
}

bool VzDbSpiral::SetRadius2(double r2) {
    if (!(r2 > 0.0) || !(geom_.radius > 0.0))
        return false;
    return SetRatio(r2 / geom_.radius);
}

bool VzDbSpiral::SetSize(double radius, double ratio) {
    if (!(radius > 0.0) || !std::isfinite(radius))
        return false;
    const VzSpiralGeom before = geom_;
    geom_.radius = radius;
    if (ratio >= 0.0 && std::isfinite(ratio))
        geom_.ratio = ratio == 0.0 ? 1.0 : ratio;
    if (geom_.radius == before.radius && geom_.ratio == before.ratio)
        return false;
    NotifyGeometryChange(before, IsClockwise());
    return true;
}

bool VzDbSpiral::SetRatio(double ratio) {
    if (!(ratio >= 0.0))
        return false;
    return StoreDouble(geom_.ratio, kPropSpiralRatio, ratio == 0.0 ? 1.0 : ratio);
}

bool VzDbSpiral::SetRotation(double angle) {
    if (!std::isfinite(angle))
        return false;
    return StoreDouble(geom_.rotation, kPropSpiralRotation, NormalizeAngle(angle));
}

bool VzDbSpiral::SetTurns(double turns) {
    if (!(turns >= 0.0 && turns <= kMaxTurns))
        return false;
    return StoreDouble(turns_, kPropSpiralTurns, turns);
}

bool VzDbSpiral::SetClockwise(bool clockwise) { return StoreFlag(clockwise_, kPropSpiralClockwise, clockwise); }

bool VzDbSpiral::SetClosed(bool closed) { return StoreFlag(closed_, kPropSpiralClosed, closed); }

void VzDbSpiral::SetParams(const VzSpiralParams& params) {
    // Each value through its setter with its own report: the host may free the spiral at any of them.
    ApplyEdits(
        *this, [&](VzDbEntity&) { SetCenter(params.centre); }, [&](VzDbEntity&) { SetRadius(params.radius); },
        [&](VzDbEntity&) { SetRatio(params.ratio); }, [&](VzDbEntity&) { SetRotation(params.rotation); },
        [&](VzDbEntity&) { SetTurns(params.turns); }, [&](VzDbEntity&) { SetClockwise(params.clockwise); });
}

// ---- undo ----

bool VzDbSpiral::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    if (record.type != kUndoEntProp)
        return false;
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    if (r.IsText())
        return false;
    // Every value the spiral has held goes back as it was, also one outside the setters' ranges (read
    // from a file): no range checks here.
    switch (r.propId) {
    case kPropSpiralXCen:
        return StoreDouble(geom_.cx, r.propId, r.DoubleValue(redo));
    case kPropSpiralYCen:
        return StoreDouble(geom_.cy, r.propId, r.DoubleValue(redo));
    case kPropSpiralRadius:
        return StoreDouble(geom_.radius, r.propId, r.DoubleValue(redo));
    case kPropSpiralRatio:
        return StoreDouble(geom_.ratio, r.propId, r.DoubleValue(redo));
    case kPropSpiralRotation:
        return StoreDouble(geom_.rotation, r.propId, r.DoubleValue(redo));
    case kPropSpiralTurns:
        return StoreDouble(turns_, r.propId, r.DoubleValue(redo));
    case kPropSpiralClockwise:
        return StoreFlag(clockwise_, r.propId, r.IntValue(redo) != 0);
    case kPropSpiralClosed:
        return StoreFlag(closed_, r.propId, r.IntValue(redo) != 0);
    default:
        return false;
    }
}
