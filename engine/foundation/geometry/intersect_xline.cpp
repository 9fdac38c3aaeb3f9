// Intersections with a construction line or ray first, and their reversed forms (construction line second).

#include "foundation/geometry/arc.h"
#include "foundation/geometry/circle.h"
#include "foundation/geometry/ellipse.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/intersect.h"
#include "foundation/geometry/intersect_detail.h"
#include "foundation/geometry/polyline.h"

using namespace geintersect;

int CGeXline::IntersectXline(const CGeXline& other) const
{
    PointSink sink;
    if (!Finite(*this) || !Finite(other))
        return 0;
    // Each limit that belongs to a ray becomes a filter, so with two rays a point must lie ahead
    // of both base points.
    sink.KeepAheadOf(RayLimitOf(*this));
    sink.KeepAheadOf(RayLimitOf(other));
    CGePoint p;
    // Both operands are already segments of great length, so neither is treated as unbounded. An
    // unbounded ray would also meet things behind its base.
    if (ToSegment().Intersect(other.ToSegment(), p, kGeBothBounded))
        sink.Offer(p);
    return sink.Result();
}

// No ray limit is set because SegmentCircle accepts distances from 0 to the segment's length with
// no overshoot, so a ray's points cannot fall behind its base beyond rounding.
int CGeXline::IntersectCircle(const CGeCircle& circle) const
{
    PointSink sink;
    if (Finite(*this))
        SegmentCircle(ToSegment(), circle.Centre(), circle.radius, false, sink);
    return sink.Result();
}

int CGeXline::IntersectArc(const CGeArc& arc, int flags) const
{
    PointSink sink;
    // The table is already empty here, so the early return agrees with a count of 0.
    if (!Finite(*this) || !Finite(arc))
        return 0;
    // Bit 1 turns the arc into its whole circle. Bit 0 is not read, as a construction line has no
    // ends to lengthen.
    if ((flags & kGeSecondUnbounded) == 0)
        sink.KeepWithinSweep(&arc);
    SegmentCircle(ToSegment(), arc.Centre(), arc.radius, false, sink);
    return sink.Result();
}

int CGeXline::IntersectEllipse(const CGeEllipse& ellipse, int flags) const
{
    PointSink sink;
    // The two places are for the two crossings of a line and an ellipse; repeats at a shared chord
    // vertex must not fill them.
    sink.LimitTo(2);
    sink.DropRepeats();
    if (!Finite(*this))
        return 0;
    // SegmentList uses the segment test with its relative overshoot, so a ray needs the limit
    // here, and it must be set before the walk starts.
    sink.KeepAheadOf(RayLimitOf(*this));
    CGePolyline list;
    if (EllipseVertexList(ellipse, list))
        SegmentList(ToSegment(), false, list, (flags & kGeSecondUnbounded) != 0, sink);
    return sink.Result();
}

int CGeXline::IntersectPolyline(const CGePolyline& polyline, int flags) const
{
    PointSink sink;
    sink.DropRepeats();
    if (!Finite(*this))
        return 0;
    sink.KeepAheadOf(RayLimitOf(*this));
    SegmentList(ToSegment(), false, polyline, (flags & kGeSecondUnbounded) != 0, sink);
    // This catches the first vertex of a closed list when the closing segment reports it again.
    if (polyline.IsClosed())
        sink.DropLastRepeatOfFirst();
    return sink.Result();
}

int CGeXline::IntersectLine(const CGeLine& segment, int flags) const
{
    // The leading :: is needed because the member function IntersectXline hides the free one
    // inside the class. The segment's flag moves from bit 1 to bit 0, so flags 2 arrives as 1.
    return ::IntersectXline(segment, *this, SwapFlags(flags));
}

// The arc's own form: the construction line's, with bit 0 standing for the arc.
int IntersectXline(const CGeArc& arc, const CGeXline& xline, int flags)
{
    // The arc's flag moves to bit 1, the one IntersectArc tests before it sets the sweep filter.
    return xline.IntersectArc(arc, SwapFlags(flags));
}

// ---- reversed forms

int IntersectXline(const CGeCircle& circle, const CGeXline& xline) { return xline.IntersectCircle(circle); }

int IntersectXline(const CGeEllipse& ellipse, const CGeXline& xline, int flags)
{
    return xline.IntersectEllipse(ellipse, SwapFlags(flags));
}

int IntersectXline(const CGePolyline& polyline, const CGeXline& xline, int flags)
{
    // The caller's bit 0, which lengthens the end segments of an open polyline, becomes bit 1 for
    // the member form.
    return xline.IntersectPolyline(polyline, SwapFlags(flags));
}
