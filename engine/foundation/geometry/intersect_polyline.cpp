// Intersections with a polyline first, and their reversed forms (polyline second).

#include "foundation/geometry/arc.h"
#include "foundation/geometry/circle.h"
#include "foundation/geometry/ellipse.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/intersect.h"
#include "foundation/geometry/intersect_detail.h"
#include "foundation/geometry/polyline.h"

using namespace geintersect;

int IntersectPolyline(const CGePolyline& a, const CGePolyline& b, int flags)
{
    PointSink sink;
    // Repeats are kept here, unlike in the segment form: a crossing at a vertex may be stored once
    // for each segment that reports it. Bit 0 lengthens the ends of a, and a closed list ignores
    // it.
    ListList(a, (flags & 1) != 0, b, (flags & kGeSecondUnbounded) != 0, sink);
    return sink.Result();
}

int IntersectCircle(const CGePolyline& polyline, const CGeCircle& circle, int flags)
{
    PointSink sink;
    ListCircle(polyline, (flags & 1) != 0, circle.Centre(), circle.radius, sink);
    return sink.Result();
}

int IntersectArc(const CGePolyline& polyline, const CGeArc& arc, int flags)
{
    PointSink sink;
    // ListCircle is never given the start angle and the sweep, so they are checked here, after the
    // sink has emptied the table.
    if (!Finite(arc))
        return 0;
    // The filter has to be in place before the walk, since Offer tests each point as it arrives
    // and nothing is removed later.
    if ((flags & kGeSecondUnbounded) == 0)
        sink.KeepWithinSweep(&arc);
    ListCircle(polyline, (flags & 1) != 0, arc.Centre(), arc.radius, sink);
    return sink.Result();
}

int IntersectEllipse(const CGePolyline& polyline, const CGeEllipse& ellipse, int flags)
{
    PointSink sink;
    CGePolyline list;
    // When the ellipse has a NaN or infinite value the walk is skipped and the result is 0.
    if (EllipseVertexList(ellipse, list))
        ListList(polyline, (flags & 1) != 0, list, false, sink);
    return sink.Result();
}

// ---- reversed forms

int IntersectPolyline(const CGeCircle& circle, const CGePolyline& polyline, int flags)
{
    // After the exchange the polyline's flag stands in bit 0, where the called form reads it.
    return IntersectCircle(polyline, circle, SwapFlags(flags));
}

int IntersectPolyline(const CGeArc& arc, const CGePolyline& polyline, int flags)
{
    return IntersectArc(polyline, arc, SwapFlags(flags));
}

int IntersectPolyline(const CGeEllipse& ellipse, const CGePolyline& polyline, int flags)
{
    return IntersectEllipse(polyline, ellipse, SwapFlags(flags));
}
