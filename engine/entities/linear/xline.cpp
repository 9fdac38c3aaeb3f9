// The construction line: life cycle, copying, geometry record, setters, transforms, offset and undo replay.
// It never marks itself changed: the block's edits recompute it (Update) after moving it.
#include "entities/linear/xline.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/notify.h"
#include "database/undo.h"
#include "foundation/geometry/angles.h"

// Keeps a construction line or ray as a base point, an angle and a ray flag, and changes it
// through setters, transforms and undo replay. Setters of one number go through StoreDouble, while
// SetBasePoint and the transforms copy the old geometry, change it and call NotifyGeometryChange.
// In each case the owning block, if there is one, is told before the property changes are
// reported. Offset adds a second line to the same block, and ReplayUndo goes through the setters.
VzDbXline::VzDbXline(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypeXline) {}

// ---- copying ----

VzDbEntity* VzDbXline::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    VzDbXline* copy = Create(block);
    copy->geom = geom;
    return PlaceEntityCopy(block, copy);
}

// ---- geometry record: base x, base y, angle, ray byte ----

bool VzDbXline::GetGeom(void* out, size_t size) const {
    if (!out || size < kGeomBytes)
        return false;
    auto* bytes = static_cast<uint8_t*>(out);
    const double values[3] = {geom.x, geom.y, geom.angle};
    std::memcpy(bytes, values, sizeof values);
    // The ray byte follows the three doubles directly, at offset 24; SetGeom reads the same
    // layout.
    bytes[sizeof values] = geom.ray;
    return true;
}

bool VzDbXline::SetGeom(const void* record, size_t size) {
    if (!record || size < kGeomBytes)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(record);
    double values[3];
    std::memcpy(values, bytes, sizeof values);
    geom.x = values[0];
    geom.y = values[1];
    geom.angle = values[2];
    geom.ray = bytes[sizeof values];
    // The block hears of the change, but no property changes are reported for a whole record.
    if (owner)
        owner->NoteEntityChanged(this);
    return true;
}

// ---- setters ----

bool VzDbXline::StoreDouble(double& slot, int32_t propId, double value) {
    // An equal value is no change and sends no report; NaN equals nothing and is caught by the
    // second test.
    if (slot == value || !std::isfinite(value))
        return false;
    const double old = slot;
    slot = value;
    if (owner)
        owner->NoteEntityChanged(this);
    ReportChanges(VzPropChanges().Double(propId, old, value));
    return true;
}

bool VzDbXline::SetBaseX(double x) { return StoreDouble(geom.x, VZ_PROP_XLINE_XBASE, x); }
bool VzDbXline::SetBaseY(double y) { return StoreDouble(geom.y, VZ_PROP_XLINE_YBASE, y); }

bool VzDbXline::SetAngle(double a) {
    if (!std::isfinite(a))
        return false;
    // Normalized before the comparison in StoreDouble, so an angle that comes down to the stored
    // one is no change.
    return StoreDouble(geom.angle, VZ_PROP_XLINE_ANGLE, NormalizeAngle(a));
}

bool VzDbXline::SetRay(bool on) {
    if (IsRay() == on)
        return false;
    geom.ray = on ? 1 : 0;
    if (owner)
        owner->NoteEntityChanged(this);
    // Equal values have left above, so the old value can only be the opposite of `on`.
    ReportChanges(VzPropChanges().Bool(VZ_PROP_XLINE_RAY, !on, on));
    return true;
}

bool VzDbXline::SetBasePoint(const CGePoint& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || (p.x == geom.x && p.y == geom.y))
        return false;
    const CGeXline before = geom;
    geom.x = p.x;
    geom.y = p.y;
    NotifyGeometryChange(before);
    return true;
}

bool VzDbXline::SetDirection(const CGePoint& v) {
    // A zero vector has no direction to take an angle from.
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || (v.x == 0.0 && v.y == 0.0))
        return false;
    return StoreDouble(geom.angle, VZ_PROP_XLINE_ANGLE, VectorAngle(v.x, v.y));
}

void VzDbXline::NotifyGeometryChange(const CGeXline& before) {
    if (owner)
        owner->NoteEntityChanged(this);
    // All four pairs are handed over, also those of properties that the edit left alone.
    ReportChanges(VzPropChanges()
                      .Double(VZ_PROP_XLINE_XBASE, before.x, geom.x)
                      .Double(VZ_PROP_XLINE_YBASE, before.y, geom.y)
                      .Double(VZ_PROP_XLINE_ANGLE, before.angle, geom.angle)
                      .Bool(VZ_PROP_XLINE_RAY, before.ray != 0, geom.ray != 0));
}

// ---- derived values ----

void VzDbXline::GetDirection(CGePoint& out) const { CachedCosSin(geom.angle, out.x, out.y); }

// One unit along the angle from the base; this second point lets the line functions work on a line
// stored by its angle.
void VzDbXline::GetSecondPoint(CGePoint& out) const { PolarPoint(Base(), out, geom.angle, 1.0); }

bool VzDbXline::DistanceTo(const CGePoint& p, double& d) const {
    CGePoint second;
    GetSecondPoint(second);
    // The distance is signed, and the line counts as unbounded both ways even for a ray. A point
    // exactly on it gives 0 and the result false.
    d = CGeLine{geom.x, geom.y, second.x, second.y}.SignedDistTo(p);
    return d != 0.0;
}

// ---- transforms ----

void VzDbXline::Move(const CGePoint& v) {
    if (v.x == 0.0 && v.y == 0.0)
        return;
    const CGeXline before = geom;
    geom.x += v.x;
    geom.y += v.y;
    NotifyGeometryChange(before);
}

void VzDbXline::Scale(const CGePoint& base, double fx, double fy) {
    // A factor of 0 would press all positions onto the base in that axis, so nothing is changed.
    if (fx == 0.0 || fy == 0.0)
        return;
    const CGeXline before = geom;
    // With base x 1 and factor 2, an x of 4 becomes 1 + 3 * 2 = 7.
    geom.x = base.x + (geom.x - base.x) * fx;
    geom.y = base.y + (geom.y - base.y) * fy;
    NotifyGeometryChange(before);
}

void VzDbXline::Rotate(const CGePoint& base, double angle) {
    const CGeXline before = geom;
    CGePoint p = Base();
    p.RotateAbout(base, angle);
    geom.x = p.x;
    geom.y = p.y;
    geom.angle = NormalizeAngle(geom.angle + angle);
    NotifyGeometryChange(before);
}

void VzDbXline::Mirror(double x1, double y1, double x2, double y2) {
    const CGeXline before = geom;
    const CGeLine axis{x1, y1, x2, y2};
    CGePoint a = Base();
    CGePoint b;
    // Has to be read before `geom` changes, since it is derived from it. Mirroring both points
    // yields the new direction: a line pointing up from the origin, mirrored about the x axis,
    // points down.
    GetSecondPoint(b);
    MirrorPointAboutLine(a, axis);
    MirrorPointAboutLine(b, axis);
    geom.x = a.x;
    geom.y = a.y;
    geom.angle = a.AngleTo(b);
    NotifyGeometryChange(before);
}

bool VzDbXline::Explode(int& count, VzDbEntity*& first) {
    // A construction line has no parts to break into; the outputs are cleared so that the caller
    // finds no old values in them.
    count = 0;
    first = nullptr;
    return false;
}

bool VzDbXline::Offset(double distance, int& count, VzDbEntity*& first) {
    count = 0;
    first = nullptr;
    if (!owner || !std::isfinite(distance))
        return false;
    CGePoint base;
    // A positive distance goes to the right of the line's direction: angle 0 from (0,0) with
    // distance 2 gives the base (0,-2). A negative one goes to the left.
    PolarPoint(Base(), base, geom.angle - std::numbers::pi / 2.0, distance);
    // The creator would announce the line itself: the announcement comes once the common fields are set.
    const bool savedMark = owner->EditMark;
    owner->EditMark = true;
    VzDbXline* line = owner->AddXline(base, geom.angle, IsRay());
    // Put back to the saved value rather than to false, as it may have been set before the call,
    // and ahead of the null check so that a failed creation restores it too.
    owner->EditMark = savedMark;
    if (!line)
        return false;
    {
        VzQuietSetterScope quiet(owner);
        line->CopyBaseFrom(*this, true, true);
        // Cleared after the copy, so that selection and boundary marks of the source do not stay
        // on the new line.
        line->flags &= ~(kEntSelected | kEntSelState | kEntPickMark | kEntHatchBoundary);
        line->Update();
    }
    // Sent after the quiet scope has closed, when the line has its final fields.
    NotifyEntityAdded(GetDrawing(), line, false);
    count = 1;
    first = line;
    return true;
}

// ---- undo ----

bool VzDbXline::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    if (record.type != kUndoEntProp)
        return false;
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    if (r.IsText())
        return false;
    switch (r.propId) {
    case VZ_PROP_XLINE_XBASE:
        // Going through the setter reports the replayed value like an ordinary edit, and a value
        // already in place returns false.
        return SetBaseX(r.DoubleValue(redo));
    case VZ_PROP_XLINE_YBASE:
        return SetBaseY(r.DoubleValue(redo));
    case VZ_PROP_XLINE_ANGLE:
        return SetAngle(r.DoubleValue(redo));
    case VZ_PROP_XLINE_RAY:
        return SetRay(r.IntValue(redo) != 0);
    default:
        return false;
    }
}
