// The ellipse's life cycle, copying, geometry record, transforms and curve queries.
#include "entities/linear/ellipse.h"

#include <cmath>
#include <cstring>

#include "database/block.h"
#include "database/entity_create.h"
#include "database/notify.h"
#include "foundation/geometry/angles.h"

// Keeps the ellipse's geometry, held in its CGeEllipse part, in step with the entity's closed
// flag. Each transform saves the old geometry, lets the CGeEllipse routine do the arithmetic and
// hands the saved values to NotifyGeometryChange, which syncs the flag and reports. CopyToBlock
// and SetGeom write the geometry directly, so they sync the flag themselves and report nothing
// from here.
VzDbEllipse::VzDbEllipse(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypeEllipse) {
    flags |= kEntClosed;
}

VzDbEllipse* VzDbEllipse::Create(VzDbBlock* ownerBlock) { return new VzDbEllipse(ownerBlock); }

// ---- copying ----

VzDbEntity* VzDbEllipse::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    VzDbEllipse* copy = Create(block);
    // Assigning through the base references copies the geometry alone; the copy keeps its own
    // entity part, including its owner, so its closed flag must be synced next.
    static_cast<CGeEllipse&>(*copy) = static_cast<const CGeEllipse&>(*this);
    copy->SyncClosedFlag();
    return PlaceEntityCopy(block, copy);
}

// ---- geometry record ----

bool VzDbEllipse::GetGeom(void* out, size_t size) const {
    if (!out || size < kGeomSize)
        return false;
    const double values[7] = {cx, cy, r1, r2, rotation, startAngle, sweep};
    auto* bytes = static_cast<uint8_t*>(out);
    // The seven doubles fill bytes 0 to 55 and the sector byte is byte 56. Copying bytewise avoids
    // struct padding and any alignment demand on the caller's buffer.
    std::memcpy(bytes, values, sizeof values);
    bytes[sizeof values] = sector ? 1 : 0;
    return true;
}

bool VzDbEllipse::SetGeom(const void* record, size_t size) {
    if (!record || size < kGeomSize)
        return false;
    double values[7];
    const auto* bytes = static_cast<const uint8_t*>(record);
    std::memcpy(values, bytes, sizeof values);
    cx = values[0];
    cy = values[1];
    r1 = values[2];
    r2 = values[3];
    rotation = values[4];
    startAngle = values[5];
    sweep = values[6];
    sector = bytes[sizeof values] != 0;
    SyncClosedFlag();
    return true;
}

// ---- transforms ----

void VzDbEllipse::NotifyGeometryChange(const CGeEllipse& before) {
    // Done before the quiet test, so the flag is right even when nothing is reported.
    SyncClosedFlag();
    if (NotificationsSuppressed())
        return;
    UpdateBoundedHatches();
    MarkChanged();
    ReportChanges(VzPropChanges()
                      .Double(kPropEllXCen, before.cx, cx)
                      .Double(kPropEllYCen, before.cy, cy)
                      .Double(kPropEllRotation, before.rotation, rotation)
                      .Double(kPropEllR1, before.r1, r1)
                      .Double(kPropEllR2, before.r2, r2)
                      .Double(kPropEllStartAngle, before.startAngle, startAngle)
                      .Double(kPropEllArcAngle, before.sweep, sweep)
                      .Bool(kPropEllSector, before.sector, sector));
}

void VzDbEllipse::Move(const CGePoint& v) {
    if (v.x == 0.0 && v.y == 0.0)
        return;
    // Slices off just the geometry; it must be taken before the transform overwrites the values.
    const CGeEllipse before = *this;
    CGeEllipse::Move(v.x, v.y);
    NotifyGeometryChange(before);
}

void VzDbEllipse::Scale(const CGePoint& base, double fx, double fy) {
    // A zero factor would collapse the ellipse: it keeps its geometry.
    if ((fx == 1.0 && fy == 1.0) || fx == 0.0 || fy == 0.0)
        return;
    const CGeEllipse before = *this;
    CGeEllipse::Scale(base, fx, fy);
    NotifyGeometryChange(before);
}

void VzDbEllipse::Rotate(const CGePoint& base, double angle) {
    if (angle == 0.0)
        return;
    const CGeEllipse before = *this;
    CGeEllipse::Rotate(base, angle);
    NotifyGeometryChange(before);
}

void VzDbEllipse::Mirror(double x1, double y1, double x2, double y2) {
    const CGeEllipse before = *this;
    CGeEllipse::Mirror(CGeLine{x1, y1, x2, y2});
    NotifyGeometryChange(before);
}

// ---- curve queries ----

CGePoint VzDbEllipse::StartPoint() const {
    CGePoint p;
    PointAtAngle(startAngle, &p);
    return p;
}

CGePoint VzDbEllipse::EndPoint() const {
    CGePoint p;
    PointAtAngle(EndAngle(), &p);
    return p;
}

bool VzDbEllipse::RadialOffset(const CGePoint& p, double& value) const {
    const CGePoint c = Centre();
    const double d = PointDistance(c, p);
    // The direction of the point measured from the first axis gives the ellipse's own distance there.
    CGePoint onEllipse;
    // VectorAngle measures from the x axis, PointAtAngle from the first axis, hence the
    // subtraction.
    PointAtAngle(VectorAngle(p.x - cx, p.y - cy) - rotation, &onEllipse);
    const double rho = PointDistance(c, onEllipse);
    // The result is the distance to pass to Offset for an ellipse through p. With r1 = 10, r2 = 5,
    // no rotation and p 8 above the centre, rho is 5 and the value 8 * 10 / 5 - 10 = 6, giving
    // radii 16 and 8. Points inside give a negative value.
    value = rho > 0.0 ? d * r1 / rho - r1 : 0.0;
    return value != 0.0;
}
