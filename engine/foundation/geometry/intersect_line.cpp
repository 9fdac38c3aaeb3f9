// Intersections with a segment first, and their reversed forms (segment second).

#include "foundation/geometry/arc.h"
#include "foundation/geometry/circle.h"
#include "foundation/geometry/ellipse.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/intersect.h"
#include "foundation/geometry/intersect_detail.h"
#include "foundation/geometry/polyline.h"

using namespace geintersect;

namespace {

// Runs fill with a sink on the caller's array when one is given, otherwise on the intersection table.
template <typename Fill>
int WithSink(CGePoint* out, size_t capacity, Fill fill)
{
    // The sink's limit is the caller's capacity, and the intersection table keeps the points of
    // the previous operation.
    if (out != nullptr) {
        PointSink sink(out, capacity);
        return fill(sink);
    }
    // Building this sink sets the table's count to 0, so whatever an earlier operation left there
    // must have been read by now.
    PointSink sink;
    return fill(sink);
}

}  // namespace

// The point goes to the table even when out is given; out only receives a copy of it. Without a
// crossing out keeps its old value, so callers must look at the returned count, which is 0 or 1.
int IntersectSegmentPair(const CGeLine& a, const CGeLine& b, int flags, CGePoint* out)
{
    PointSink sink;
    CGePoint p;
    if (Finite(a) && Finite(b) && a.Intersect(b, p, flags) && sink.Offer(p) && out != nullptr)
        *out = p;
    return sink.Result();
}

int IntersectXline(const CGeLine& segment, const CGeXline& xline, int flags)
{
    // The sink is built before the check so that a rejected operand leaves an empty table, not the
    // points of the call before.
    PointSink sink;
    if (!Finite(segment) || !Finite(xline))
        return 0;
    sink.KeepAheadOf(RayLimitOf(xline));
    CGePoint p;
    // Only the segment's own flag is passed on. The construction line enters as a very long
    // bounded segment, and the filter set above trims the overshoot a ray would get at its base
    // point.
    if (segment.Intersect(xline.ToSegment(), p, flags & kGeFirstUnbounded))
        sink.Offer(p);
    return sink.Result();
}

int IntersectCircle(const CGeLine& segment, const CGeCircle& circle, int flags, CGePoint* out, size_t capacity)
{
    return WithSink(out, capacity, [&](PointSink& sink) {
        // SegmentCircle itself turns away NaN and infinite values, so nothing is checked here.
        SegmentCircle(segment, circle.Centre(), circle.radius, (flags & 1) != 0, sink);
        return sink.Result();
    });
}

int IntersectArc(const CGeLine& segment, const CGeArc& arc, int flags, CGePoint* out, size_t capacity)
{
    return WithSink(out, capacity, [&](PointSink& sink) {
        // SegmentCircle sees only the centre and the radius; a NaN start angle or sweep would
        // reach the sweep filter unnoticed without this check.
        if (!Finite(arc))
            return 0;
        // With the second flag set the arc counts as its whole circle, so no crossing is dropped
        // for its direction.
        if ((flags & kGeSecondUnbounded) == 0)
            sink.KeepWithinSweep(&arc);
        SegmentCircle(segment, arc.Centre(), arc.radius, (flags & 1) != 0, sink);
        return sink.Result();
    });
}

int IntersectEllipse(const CGeLine& segment, const CGeEllipse& ellipse, int flags)
{
    PointSink sink;
    // The ellipse is walked as a chain of chords. A crossing at a vertex shared by two chords can
    // be reported by both, and without DropRepeats that copy would use up the second of the two
    // places.
    sink.LimitTo(2);
    sink.DropRepeats();
    CGePolyline list;
    if (Finite(segment) && EllipseVertexList(ellipse, list))
        SegmentList(segment, (flags & 1) != 0, list, (flags & kGeSecondUnbounded) != 0, sink);
    return sink.Result();
}

int IntersectPolyline(const CGeLine& segment, const CGePolyline& polyline, int flags, CGePoint* out,
                      size_t capacity)
{
    return WithSink(out, capacity, [&](PointSink& sink) {
        // DropRepeats compares neighbours in the table or array only, which settles a crossing at
        // an inner vertex shared by two consecutive segments.
        sink.DropRepeats();
        if (!Finite(segment))
            return 0;
        SegmentList(segment, (flags & 1) != 0, polyline, (flags & kGeSecondUnbounded) != 0, sink);
        // In a closed list the first vertex belongs to the first and to the closing segment. With
        // another crossing stored in between, the two copies are not neighbours, so the last point
        // is compared with the first once the walk is over.
        if (polyline.IsClosed())
            sink.DropLastRepeatOfFirst();
        return sink.Result();
    });
}

// ---- reversed forms: the same operation with the operands and bits 0 and 1 exchanged

int IntersectLine(const CGePolyline& polyline, const CGeLine& segment, int flags, CGePoint* out, size_t capacity)
{
    // The caller's bit 0 speaks of the polyline, while the form called here expects the segment
    // there: flags 1 becomes 2, 2 becomes 1, and 0 and 3 stay as they are. Bits above these two
    // are lost.
    return IntersectPolyline(segment, polyline, SwapFlags(flags), out, capacity);
}

int IntersectLine(const CGeCircle& circle, const CGeLine& segment, int flags, CGePoint* out, size_t capacity)
{
    return IntersectCircle(segment, circle, SwapFlags(flags), out, capacity);
}

int IntersectLine(const CGeArc& arc, const CGeLine& segment, int flags, CGePoint* out, size_t capacity)
{
    return IntersectArc(segment, arc, SwapFlags(flags), out, capacity);
}

int IntersectLine(const CGeEllipse& ellipse, const CGeLine& segment, int flags)
{
    return IntersectEllipse(segment, ellipse, SwapFlags(flags));
}
