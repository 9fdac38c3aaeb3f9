// The spiral's property setters and the undo replay of its properties.
#include "entities/linear/spiral.h"

#include <cmath>

#include "database/drawing.h"
#include "database/entity_edit.h"
#include "database/notify.h"
#include "database/undo.h"
#include "foundation/geometry/angles.h"

// Changes the spiral's centre, radius, ratio, rotation, turns and two flags, and puts recorded
// values back on undo or redo. A setter for one value checks its range where it has one and passes
// the field, the property id and the new value to StoreChangedDouble or StoreChangedFlag.
// SetCenter and SetSize can change two fields at once, so they write geom_ directly and report
// once through NotifyGeometryChange with a copy of the old geometry. ReplayUndo uses the same
// store helpers but goes round the setters.
bool VzDbSpiral::SetCenterX(double x) { return StoreChangedDouble(geom_.cx, kPropSpiralXCen, x); }

bool VzDbSpiral::SetCenterY(double y) { return StoreChangedDouble(geom_.cy, kPropSpiralYCen, y); }

bool VzDbSpiral::SetCenter(const CGePoint& p) {
    // Setting the centre to where it already is ends here, so no change is reported for it.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || (p.x == geom_.cx && p.y == geom_.cy))
        return false;
    // Taken before the fields are overwritten, because the report needs the old values.
    const VzSpiralGeom before = geom_;
    geom_.cx = p.x;
    geom_.cy = p.y;
    NotifyGeometryChange(before, IsClockwise());
    return true;
}

bool VzDbSpiral::SetRadius(double r) {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too.
    if (!(r > 0.0))
        return false;
    return StoreChangedDouble(geom_.radius, kPropSpiralRadius, r);
}

bool VzDbSpiral::SetRadius2(double r2) {
    if (!(r2 > 0.0) || !(geom_.radius > 0.0))
        return false;
    // The second radius is not stored but kept as a ratio: with a radius of 4, an r2 of 10 stores
    // 2.5.
    return SetRatio(r2 / geom_.radius);
}

bool VzDbSpiral::SetSize(double radius, double ratio) {
    if (!(radius > 0.0) || !std::isfinite(radius))
        return false;
    const VzSpiralGeom before = geom_;
    geom_.radius = radius;
    // A negative or non-finite ratio leaves the current one in place while the radius still
    // changes; 0 is stored as 1, as in SetRatio.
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
    return StoreChangedDouble(geom_.ratio, kPropSpiralRatio, ratio == 0.0 ? 1.0 : ratio);
}

bool VzDbSpiral::SetRotation(double angle) {
    if (!std::isfinite(angle))
        return false;
    return StoreChangedDouble(geom_.rotation, kPropSpiralRotation, NormalizeAngle(angle));
}

bool VzDbSpiral::SetTurns(double turns) {
    // Both limits are allowed, and NaN fails the comparisons.
    if (!(turns >= 0.0 && turns <= kMaxTurns))
        return false;
    return StoreChangedDouble(turns_, kPropSpiralTurns, turns);
}

bool VzDbSpiral::SetClockwise(bool clockwise) { return StoreChangedFlag(clockwise_, kPropSpiralClockwise, clockwise); }

bool VzDbSpiral::SetClosed(bool closed) { return StoreChangedFlag(closed_, kPropSpiralClosed, closed); }

// The setters' results are dropped, so a refused value just leaves its property as it was. The
// closed flag is not among the values applied.
void VzDbSpiral::SetParams(const VzSpiralParams& params) {
    // Each value through its setter with its own report: the host may free the spiral at any of them.
    ApplyEdits(
        *this, [&](VzDbEntity&) { SetCenter(params.centre); }, [&](VzDbEntity&) { SetRadius(params.radius); },
        [&](VzDbEntity&) { SetRatio(params.ratio); }, [&](VzDbEntity&) { SetRotation(params.rotation); },
        [&](VzDbEntity&) { SetTurns(params.turns); }, [&](VzDbEntity&) { SetClockwise(params.clockwise); });
}

// ---- undo ----

bool VzDbSpiral::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    // The type has to be checked before the cast below, which relies on it.
    if (record.type != kUndoEntProp)
        return false;
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    if (r.IsText())
        return false;
    // Every value the spiral has held goes back as it was, also one outside the setters' ranges (read
    // from a file): no range checks here.
    switch (r.propId) {
    case kPropSpiralXCen:
        return StoreChangedDouble(geom_.cx, r.propId, r.DoubleValue(redo));
    case kPropSpiralYCen:
        return StoreChangedDouble(geom_.cy, r.propId, r.DoubleValue(redo));
    case kPropSpiralRadius:
        return StoreChangedDouble(geom_.radius, r.propId, r.DoubleValue(redo));
    case kPropSpiralRatio:
        return StoreChangedDouble(geom_.ratio, r.propId, r.DoubleValue(redo));
    case kPropSpiralRotation:
        return StoreChangedDouble(geom_.rotation, r.propId, r.DoubleValue(redo));
    case kPropSpiralTurns:
        return StoreChangedDouble(turns_, r.propId, r.DoubleValue(redo));
    case kPropSpiralClockwise:
        // Flags are recorded as integers; a value other than 0 means set.
        return StoreChangedFlag(clockwise_, r.propId, r.IntValue(redo) != 0);
    case kPropSpiralClosed:
        return StoreChangedFlag(closed_, r.propId, r.IntValue(redo) != 0);
    default:
        return false;
    }
}
