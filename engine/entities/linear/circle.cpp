// The circle's life cycle, copying, geometry record, transforms and curve queries.
#include "entities/linear/circle.h"

#include <cmath>
#include <numbers>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/notify.h"
#include "database/value_text.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/curve_util.h"

namespace {

using gecurve::kTwoPi;

}  // namespace

// Centre, radius, start angle and direction come from the initialisers in the class, so only the
// closed flag is left to raise. Load raises it again after it has read a record.
VzDbCircle::VzDbCircle(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypeCircle) {
    flags |= kEntClosed;
}

VzDbCircle* VzDbCircle::Create(VzDbBlock* ownerBlock) { return new VzDbCircle(ownerBlock); }

double VzDbCircle::GetLength() const { return kTwoPi * circle.radius; }

// ---- copying ----

VzDbEntity* VzDbCircle::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    // Create only allocates. The fields are then written directly, without setters and so without
    // events, and PlaceEntityCopy comes last so that the copy is placed with its values complete.
    VzDbCircle* copy = Create(block);
    copy->circle.cx = circle.cx;
    copy->circle.cy = circle.cy;
    // A radius that is zero, negative or NaN is not carried over: the copy then keeps the radius 1
    // of its initialiser.
    if (circle.radius > 0.0)
        copy->circle.radius = circle.radius;
    copy->startAngle_ = startAngle_;
    copy->clockwise_ = clockwise_;
    return PlaceEntityCopy(block, copy);
}

// ---- geometry record ----

bool VzDbCircle::GetGeom(void* out, size_t size) const {
    CGeCircleCenterRecord record;
    circle.ToCenterRecord(record);
    return CopyGeomRecordOut(record, out, size);
}

bool VzDbCircle::SetGeom(const void* record, size_t size) {
    // The record goes through a local, so when CopyGeomRecordIn fails the circle still has its old
    // geometry.
    CGeCircleCenterRecord r;
    if (!CopyGeomRecordIn(r, record, size))
        return false;
    circle.FromCenterRecord(r);
    return true;
}

// ---- transforms ----

void VzDbCircle::NotifyGeometryChange(const CGeCircle& before) {
    // The report stays last because a host that hears of the change may delete the circle; nothing
    // may touch a member after it.
    UpdateBoundedHatches();
    MarkChanged();
    ReportChanges(VzPropChanges()
                      .Double(kPropCircleXCen, before.cx, circle.cx)
                      .Double(kPropCircleYCen, before.cy, circle.cy)
                      .Double(kPropCircleRadius, before.radius, circle.radius));
}

void VzDbCircle::Move(const CGePoint& v) {
    if (v.x == 0.0 && v.y == 0.0)
        return;
    // Taken by value before the change: the report compares these old numbers with the current
    // ones.
    const CGeCircle before = circle;
    circle.Move(v.x, v.y);
    // While notifications are suppressed, the hatches and the changed mark are skipped as well, so
    // whoever suppresses them has to refresh the circle, as Offset does by calling Update.
    if (!NotificationsSuppressed())
        NotifyGeometryChange(before);
}

void VzDbCircle::Scale(const CGePoint& base, double fx, double fy) {
    if (fx == 1.0 && fy == 1.0)
        return;
    const CGeCircle before = circle;
    // A zero factor would collapse the circle: it keeps its geometry (and the notification still runs).
    circle.Scale(base, fx, fy);
    if (!NotificationsSuppressed())
        NotifyGeometryChange(before);
}

void VzDbCircle::Rotate(const CGePoint& base, double angle) {
    if (angle == 0.0)
        return;
    const CGeCircle before = circle;
    circle.Rotate(base, angle);
    if (!NotificationsSuppressed())
        NotifyGeometryChange(before);
}

// There is no early return here: even an axis through the centre, which leaves the circle where it
// is, runs the notification.
void VzDbCircle::Mirror(double x1, double y1, double x2, double y2) {
    const CGeCircle before = circle;
    circle.Mirror(CGeLine{x1, y1, x2, y2});
    if (!NotificationsSuppressed())
        NotifyGeometryChange(before);
}

// ---- curve queries ----

bool VzDbCircle::DistanceTo(const CGePoint& p, double& d) const {
    // Radius 5 and a point 3 from the centre give -2. The test against 0 is exact, with no
    // tolerance, and d is written in both cases.
    d = PointDistance(circle.Centre(), p) - circle.radius;
    return d != 0.0;
}

double VzDbCircle::GetClosestPoint(const CGePoint& p, CGePoint* closest, double* along) const {
    const double a = VectorAngle(p.x - circle.cx, p.y - circle.cy);
    double c = 1.0, s = 0.0;
    CachedCosSin(a, c, s);
    const CGePoint onCircle{circle.cx + circle.radius * c, circle.cy + circle.radius * s};
    if (closest)
        *closest = onCircle;
    if (along) {
        // The sweep is measured in the direction of travel and brought into one turn before it
        // becomes a length. With start angle 0, clockwise and radius 2, a point at 3pi/2 gives
        // -3pi/2, normalised to pi/2, so the distance along is pi.
        const double sweep = clockwise_ ? startAngle_ - a : a - startAngle_;
        *along = circle.radius * NormalizeAngle(sweep);
    }
    return PointDistance(p, onCircle);
}

bool VzDbCircle::GetPointAtDistance(double d, CGePoint& point, double* tangent) const {
    // Written as negated comparisons so that a NaN distance or radius is refused too; the radius
    // test also guards the division below. The full circumference is accepted and leads back to
    // the start point.
    if (!(d >= 0.0 && d <= GetLength()) || !(circle.radius > 0.0))
        return false;
    // Length over radius is the angle travelled: from start angle 0 with radius 2, a distance of
    // pi gives pi/2 counter-clockwise and -pi/2 clockwise.
    const double a = clockwise_ ? startAngle_ - d / circle.radius : startAngle_ + d / circle.radius;
    point = CGePoint{circle.cx + circle.radius * std::cos(a), circle.cy + circle.radius * std::sin(a)};
    // A quarter turn from the radius, towards the direction of travel. The result is not
    // normalised: clockwise from angle 0 it is -pi/2.
    if (tangent)
        *tangent = clockwise_ ? a - std::numbers::pi / 2.0 : a + std::numbers::pi / 2.0;
    return true;
}

bool VzDbCircle::GetLabel(int index, std::u16string& text, CGePoint& anchor) const {
    if (index < 1)
        return false;
    text = u"R=" + FormatLengthText(GetDrawing(), circle.radius);
    anchor = circle.Centre();
    return true;
}
