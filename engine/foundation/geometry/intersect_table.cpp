// The intersection table, the tangency tolerance and the point sink that every pair operation writes to.

#include <algorithm>
#include <cmath>

#include "foundation/geometry/angles.h"
#include "foundation/geometry/arc.h"
#include "foundation/geometry/circle.h"
#include "foundation/geometry/curve_util.h"
#include "foundation/geometry/ellipse.h"
#include "foundation/geometry/ge_segment.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/intersect.h"
#include "foundation/geometry/intersect_detail.h"

void SetTangencyTolerance(double value)
{
    // Other values are ignored and the old tolerance stays. A NaN would make both distance tests
    // of SegmentCircle false, and a line missing the circle would go on to the square root of a
    // negative number. Zero is accepted.
    if (std::isfinite(value) && value >= 0.0)
        GeState().TangencyTolerance = value;
}

bool IntersectionPoint(size_t index, CGePoint& out)
{
    const GeIntersectionTable& table = GeState().IntersectionTable;
    // The second test keeps the index inside the array whatever the count says. On false, out is
    // left as it was.
    if (index >= table.count || index >= GeIntersectionTable::kCapacity)
        return false;
    out = table.points[index];
    return true;
}

void CGeXline::ToSegment(double h, CGeLine& out) const
{
    // A ray gets no reach behind its base point, a full line the same reach h on both sides.
    SegmentFromPolar(out, Base(), angle, ray != 0 ? 0.0 : h, h);
}

CGeLine CGeXline::ToSegment() const
{
    CGeLine seg;
    ToSegment(kReach, seg);
    return seg;
}

namespace geintersect {

bool RayLimit::Behind(const CGePoint& p) const
{
    if (!active)
        return false;
    // This is the signed distance from the base along the ray's direction; an offset to the side
    // does not count. With base (0, 0) and direction (1, 0), the point (-0.5, 3) gives -0.5.
    const double along = (p.x - base.x) * cos + (p.y - base.y) * sin;
    return along < -GeState().PointTolerance;
}

RayLimit RayLimitOf(const CGeXline& xline)
{
    RayLimit limit;
    if (xline.ray == 0)
        return limit;
    limit.active = true;
    limit.base = xline.Base();
    limit.cos = std::cos(xline.angle);
    limit.sin = std::sin(xline.angle);
    return limit;
}

PointSink::PointSink()
{
    // The table is shared state and count_ points straight at its count, so stored points can be
    // read through IntersectionPoint at once. A second table sink built while this one is in use
    // would reset its count.
    GeIntersectionTable& table = GeState().IntersectionTable;
    table.count = 0;
    points_ = table.points;
    count_ = &table.count;
    limit_ = GeIntersectionTable::kCapacity;
}

PointSink::PointSink(CGePoint* out, size_t capacity) : points_(out), count_(&ownCount_)
{
    // With a limit of 0 the sink is full from the start, so Offer returns before it touches the
    // null pointer.
    limit_ = out != nullptr ? capacity : 0;
}

// The limit can only go down, so a call with a large n cannot reach past the array.
void PointSink::LimitTo(size_t n) { limit_ = std::min(limit_, n); }

void PointSink::KeepWithinSweep(const CGeArc* arc)
{
    // There is one slot for each operand of a pair; a third call would replace the second arc. The
    // sink keeps the pointer, so the arc must outlive it.
    if (sweeps_[0] == nullptr)
        sweeps_[0] = arc;
    else
        sweeps_[1] = arc;
}

void PointSink::KeepAheadOf(const RayLimit& ray)
{
    // A full line takes no slot, so callers may pass the limits of both operands without asking
    // which of them is a ray.
    if (!ray.active)
        return;
    if (!rays_[0].active)
        rays_[0] = ray;
    else
        rays_[1] = ray;
}

bool PointSink::Offer(const CGePoint& p)
{
    if (Full())
        return false;
    // Both sweeps and both ray limits must accept the point. They come before the repeat test, so
    // a rejected point is never the one that later points are compared with.
    for (const CGeArc* arc : sweeps_)
        if (arc != nullptr && !arc->ContainsAngleOf(p))
            return false;
    for (const RayLimit& ray : rays_)
        if (ray.Behind(p))
            return false;
    size_t& n = *count_;
    if (dropRepeats_ && n > 0 && PointsSameWithinTolerance(points_[n - 1], p))
        return false;
    points_[n++] = p;
    return true;
}

void PointSink::DropLastRepeatOfFirst()
{
    size_t& n = *count_;
    // At least two points are needed, or a single point would be compared with itself and dropped.
    if (n >= 2 && PointsSameWithinTolerance(points_[0], points_[n - 1]))
        --n;
}

bool EllipseVertexList(const CGeEllipse& e, CGePolyline& list)
{
    // Clearing comes before the check so that a refused ellipse leaves no old vertices behind.
    list.Clear();
    if (!gecurve::AllFinite({e.r1, e.r2, e.rotation, e.startAngle, e.sweep, e.cx, e.cy}))
        return false;
    e.ToVertexList(list, 256);
    return true;
}

bool Finite(const CGeLine& seg) { return gecurve::AllFinite({seg.x1, seg.y1, seg.x2, seg.y2}); }

bool Finite(const CGeArc& arc)
{
    return gecurve::AllFinite({arc.radius, arc.startAngle, arc.sweep, arc.cx, arc.cy});
}

bool Finite(const CGeCircle& circle) { return gecurve::AllFinite({circle.radius, circle.cx, circle.cy}); }

bool Finite(const CGeXline& xline) { return gecurve::AllFinite({xline.x, xline.y, xline.angle}); }

}  // namespace geintersect
