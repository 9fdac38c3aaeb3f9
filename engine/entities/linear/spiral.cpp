// The spiral's life cycle, copying, geometry record and transforms.
#include "entities/linear/spiral.h"

#include <cmath>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/notify.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/curve_util.h"

namespace {

using gecurve::kPi;

}  // namespace

VzDbSpiral::VzDbSpiral(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypeSpiral) {}

VzDbSpiral* VzDbSpiral::Create(VzDbBlock* ownerBlock) { return new VzDbSpiral(ownerBlock); }

// ---- copying ----

VzDbEntity* VzDbSpiral::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    VzDbSpiral* copy = Create(block);
    copy->geom_ = geom_;
    copy->turns_ = turns_;
    copy->clockwise_ = clockwise_;
    copy->closed_ = closed_;
    return PlaceEntityCopy(block, copy);
}

// ---- geometry record ----

bool VzDbSpiral::GetGeom(void* out, size_t size) const { return CopyGeomRecordOut(geom_, out, size); }

bool VzDbSpiral::SetGeom(const void* record, size_t size) { return CopyGeomRecordIn(geom_, record, size); }

// ---- reporting a changed geometry ----

void VzDbSpiral::NotifyGeometryChange(const VzSpiralGeom& before, bool clockwiseBefore) {
    // Turns and winding are not part of the geometry record: a transform never reports the turns, and a
    // reflection reports the winding it reverses after the geometry, so undoing a transform gives both back
    // as they were.
    MarkChanged();
    ReportChanges(VzPropChanges()
                      .Double(kPropSpiralXCen, before.cx, geom_.cx)
                      .Double(kPropSpiralYCen, before.cy, geom_.cy)
                      .Double(kPropSpiralRadius, before.radius, geom_.radius)
                      .Double(kPropSpiralRatio, before.ratio, geom_.ratio)
                      .Double(kPropSpiralRotation, before.rotation, geom_.rotation)
                      .Bool(kPropSpiralClockwise, clockwiseBefore, IsClockwise()));
}

// ---- transforms ----

void VzDbSpiral::Move(const CGePoint& v) {
    if (v.x == 0.0 && v.y == 0.0)
        return;
    const VzSpiralGeom before = geom_;
    geom_.cx += v.x;
    geom_.cy += v.y;
    NotifyGeometryChange(before, IsClockwise());
}

void VzDbSpiral::Scale(const CGePoint& base, double fx, double fy) {
    if (fx == 0.0 || fy == 0.0)
        return;
    const VzSpiralGeom before = geom_;
    geom_.cx = base.x + (geom_.cx - base.x) * fx;
    geom_.cy = base.y + (geom_.cy - base.y) * fy;
    // A spiral stays a spiral of its own shape: one factor for the radius, winding and rotation kept.
    const double f = fx == fy ? std::fabs(fx) : std::fmin(std::fabs(fx), std::fabs(fy));
    geom_.radius *= f;
    // Negative factors reflect the figure as they reflect everything else: both negative turn it half
    // round; one negative mirrors it about the own axis parallel to the other, which reverses the winding.
    const bool flipX = fx < 0.0, flipY = fy < 0.0;
    if (flipX && flipY)
        geom_.rotation = NormalizeAngle(geom_.rotation + kPi);
    else if (flipX)
        geom_.rotation = NormalizeAngle(kPi - geom_.rotation);
    else if (flipY)
        geom_.rotation = NormalizeAngle(-geom_.rotation);
    const bool clockwiseBefore = IsClockwise();
    if (flipX != flipY)
        clockwise_ = clockwise_ == 0 ? 1 : 0;
    NotifyGeometryChange(before, clockwiseBefore);
}

void VzDbSpiral::Rotate(const CGePoint& base, double angle) {
    if (angle == 0.0)
        return;
    const VzSpiralGeom before = geom_;
    CGePoint c = Center();
    c.RotateAbout(base, angle);
    geom_.cx = c.x;
    geom_.cy = c.y;
    geom_.rotation = NormalizeAngle(geom_.rotation + angle);
    NotifyGeometryChange(before, IsClockwise());
}

void VzDbSpiral::Mirror(double x1, double y1, double x2, double y2) {
    const VzSpiralGeom before = geom_;
    const CGeLine axis{x1, y1, x2, y2};
    CGePoint c = Center();
    CGePoint direction;
    // The own x direction, taken at the radius (a radius read from a file may be unusable: one unit then).
    const double reach = geom_.radius > 0.0 && std::isfinite(geom_.radius) ? geom_.radius : 1.0;
    PolarPoint(c, direction, geom_.rotation, reach);
    MirrorPointAboutLine(c, axis);
    MirrorPointAboutLine(direction, axis);
    geom_.cx = c.x;
    geom_.cy = c.y;
    geom_.rotation = c.AngleTo(direction);
    // The mirror image of a spiral winds the other way.
    const bool clockwiseBefore = IsClockwise();
    clockwise_ = clockwise_ == 0 ? 1 : 0;
    NotifyGeometryChange(before, clockwiseBefore);
}
