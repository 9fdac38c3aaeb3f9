// The arc's life cycle, copying, geometry record, transforms, builders and curve queries.
#include "entities/linear/arc.h"

#include <cmath>
#include <cstring>

#include "database/block.h"
#include "database/entity_create.h"
#include "database/notify.h"
#include "foundation/geometry/angles.h"
#include "foundation/transform_chain.h"

// Creates, copies and reshapes an arc entity whose geometry is its own CGeArc base part.
// Transforms and builders share one path: they work on a local copy of the geometry and hand a
// usable result to ApplyGeometry, which stores it and reports the difference unless notifications
// are suppressed. GetGeom and SetGeom bypass that path and move the bare numbers as bytes.
VzDbArc::VzDbArc(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypeArc) {
    radius = 1.0;
    startAngle = 0.0;
    sweep = 1.0;
    cx = 0.0;
    cy = 0.0;
    sector = false;
}

VzDbArc* VzDbArc::Create(VzDbBlock* ownerBlock) { return new VzDbArc(ownerBlock); }

// ---- copying ----

VzDbEntity* VzDbArc::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    VzDbArc* copy = Create(block);
    // The cast limits the assignment to the geometry part. Assigning the whole object would also
    // overwrite the entity part that Create has just set up for the new block.
    static_cast<CGeArc&>(*copy) = Geometry();
    return PlaceEntityCopy(block, copy);
}

// ---- geometry record ----

bool VzDbArc::GetGeom(void* out, size_t size) const {
    if (!out || size < kGeomSize)
        return false;
    // The order of these five values is the record's layout, and SetGeom reads them by the same
    // positions, so both must change together. Copying bytes also spares the caller's buffer any
    // alignment for doubles.
    const double values[5] = {cx, cy, radius, startAngle, sweep};
    auto* bytes = static_cast<uint8_t*>(out);
    std::memcpy(bytes, values, sizeof(values));
    bytes[sizeof(values)] = sector ? 1 : 0;
    return true;
}

// The numbers are stored unchecked, so a radius or sweep that the setters would refuse is taken as
// it stands. The record should come from GetGeom.
bool VzDbArc::SetGeom(const void* record, size_t size) {
    if (!record || size < kGeomSize)
        return false;
    double values[5];
    const auto* bytes = static_cast<const uint8_t*>(record);
    std::memcpy(values, bytes, sizeof(values));
    cx = values[0];
    cy = values[1];
    radius = values[2];
    startAngle = values[3];
    sweep = values[4];
    sector = bytes[sizeof(values)] != 0;
    return true;
}

// ---- reporting a geometry change ----

void VzDbArc::NotifyGeometryChange(const CGeArc& before) {
    // The members already hold the new values at this point, and only the argument still knows the
    // old ones. A caller must therefore copy the geometry before changing it.
    SetClosedFlag(sector);
    UpdateBoundedHatches();
    MarkChanged();
    ReportChanges(VzPropChanges()
                      .Double(kPropArcXCen, before.cx, cx)
                      .Double(kPropArcYCen, before.cy, cy)
                      .Double(kPropArcRadius, before.radius, radius)
                      .Double(kPropArcStartAngle, before.startAngle, startAngle)
                      .Double(kPropArcSweep, before.sweep, sweep)
                      .Bool(kPropArcSector, before.sector, sector));
}

void VzDbArc::ApplyGeometry(const CGeArc& next) {
    // This must be a copy and not a reference: Geometry() refers to this very object, so a
    // reference would show the new values after the assignment and the report would find no
    // difference.
    const CGeArc before = Geometry();
    static_cast<CGeArc&>(*this) = next;
    // Set here as well as in NotifyGeometryChange, because that call is skipped while
    // notifications are suppressed and the flag must still follow the sector state.
    SetClosedFlag(sector);
    if (!NotificationsSuppressed())
        NotifyGeometryChange(before);
}

// The sign of the current sweep picks the way round, so a clockwise arc stays clockwise. On false,
// next must not be used.
bool VzDbArc::WithEndDirections(double start, double end, CGeArc& next) const {
    next = Geometry();
    if (!next.FromCentreRadiusAngles(Centre(), radius, start, end, sweep < 0.0))
        return false;
    // Puts the sector state back, whatever the construction did with it.
    next.sector = sector;
    return true;
}

// ---- transforms ----

void VzDbArc::Move(const CGePoint& v) {
    // A zero move stops here, so it causes no report and no work on the hatches.
    if (v.x == 0.0 && v.y == 0.0)
        return;
    CGeArc next = Geometry();
    next.cx += v.x;
    next.cy += v.y;
    ApplyGeometry(next);
}

void VzDbArc::Scale(const CGePoint& base, double fx, double fy) {
    if (fx == 0.0 || fy == 0.0 || (fx == 1.0 && fy == 1.0))
        return;
    CGeArc next = Geometry();
    next.CGeArc::Scale(base, fx, fy);
    ApplyGeometry(next);
}

void VzDbArc::Rotate(const CGePoint& base, double angle) {
    if (angle == 0.0)
        return;
    CGeArc next = Geometry();
    next.CGeArc::Rotate(base, angle);
    ApplyGeometry(next);
}

void VzDbArc::Mirror(double x1, double y1, double x2, double y2) {
    // There is no early way out as in the other transforms, since a mirrored arc changes its
    // direction even where it falls onto itself.
    CGeArc next = Geometry();
    next.CGeArc::Mirror(CGeLine{x1, y1, x2, y2});
    ApplyGeometry(next);
}

// ---- builders ----
// Each runs its construction form on a copy: a refused form leaves the arc as it was.

bool VzDbArc::SetCenterStartEnd(const CGePoint& centre, const CGePoint& start, const CGePoint& endDir,
                                bool clockwise) {
    // Starting from the current geometry keeps whatever the construction form does not set.
    CGeArc next = Geometry();
    if (!next.FromCentreStartEnd(centre, start, endDir, clockwise))
        return false;
    ApplyGeometry(next);
    return true;
}

bool VzDbArc::SetStartDirEnd(const CGePoint& start, double direction, const CGePoint& end) {
    CGeArc next = Geometry();
    if (!next.FromStartDirEnd(start, direction, end))
        return false;
    ApplyGeometry(next);
    return true;
}

bool VzDbArc::Set3Points(const CGePoint& p1, const CGePoint& p2, const CGePoint& p3) {
    CGeArc next = Geometry();
    if (!next.FromThreePoints(p1, p2, p3))
        return false;
    ApplyGeometry(next);
    return true;
}

// Two points and a radius generally allow four arcs, on two circles with a short and a long way
// round each. The two switches choose one of them.
bool VzDbArc::SetStartEndRadius(const CGePoint& start, const CGePoint& end, double r, bool clockwise,
                                bool longWay) {
    CGeArc next = Geometry();
    if (!next.FromStartEndRadius(start, end, r, clockwise, longWay))
        return false;
    ApplyGeometry(next);
    return true;
}

bool VzDbArc::SetStartEndAngle(const CGePoint& start, const CGePoint& end, double angle) {
    CGeArc next = Geometry();
    if (!next.FromStartEndAngle(start, end, angle))
        return false;
    ApplyGeometry(next);
    return true;
}

void VzDbArc::ReverseDirection() {
    CGeArc next = Geometry();
    next.CGeArc::Reverse();
    ApplyGeometry(next);
}

// An affine map may turn a circle into an ellipse, which an arc cannot hold, so only the three
// points are mapped exactly. Doubling x for (1, 0), (0, 1), (-1, 0) gives (2, 0), (0, 1), (-2, 0),
// and the arc through them has its centre at (0, -1.5) and radius 2.5.
bool VzDbArc::MappedGeometry(const AffineMap& map, CGeArc& out) const {
    CGePoint s = StartPoint(), m = MidPoint(), e = EndPoint();
    map.Apply(s.x, s.y);
    map.Apply(m.x, m.y);
    map.Apply(e.x, e.y);
    out = Geometry();
    return out.FromThreePoints(s, m, e);
}

bool VzDbArc::TransformByChain(const CQyList* chain) {
    if (!chain || !chain->GetFirst())
        return false;
    CGeArc next;
    if (!MappedGeometry(ComposeAffineChain(chain), next))
        return false;
    ApplyGeometry(next);
    return true;
}

// The distance is positive outside the circle and negative inside, and d is set even when the
// result is false. With centre (0, 0) and radius 5, the point (6, 8) gives 5 and true, while (3,
// 4) gives 0 and false.
bool VzDbArc::RadialOffset(const CGePoint& p, double& d) const {
    d = PointDistance(Centre(), p) - radius;
    return d != 0.0;
}
