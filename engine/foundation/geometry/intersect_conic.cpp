// Intersections among circles, arcs and ellipses.

#include "foundation/geometry/arc.h"
#include "foundation/geometry/circle.h"
#include "foundation/geometry/ellipse.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/intersect.h"
#include "foundation/geometry/intersect_detail.h"
#include "foundation/geometry/polyline.h"

using namespace geintersect;

// Finds where circles, arcs and ellipses meet, working on centres and radii for round shapes and
// on vertex lists for ellipses. Each forward operation hands a local PointSink to a shared routine
// and returns the sink's result. Arc sweeps are given to the sink before that routine runs, so the
// limits are in place when points arrive. Reversed forms only exchange operands and, where they
// take flags, the flag bits.
int IntersectCircle(const CGeCircle& a, const CGeCircle& b)
{
    PointSink sink;
    CircleCircle(a.Centre(), a.radius, b.Centre(), b.radius, sink);
    return sink.Result();
}

int IntersectArc(const CGeCircle& circle, const CGeArc& arc, int flags)
{
    PointSink sink;
    if (!Finite(arc))
        return 0;
    if ((flags & kGeSecondUnbounded) == 0)
        sink.KeepWithinSweep(&arc);
    CircleCircle(circle.Centre(), circle.radius, arc.Centre(), arc.radius, sink);
    return sink.Result();
}

// Both sweeps can limit the same sink: with flags 0 a point must lie on both arcs, with flags 1
// only b's sweep counts.
int IntersectArc(const CGeArc& a, const CGeArc& b, int flags)
{
    PointSink sink;
    if (!Finite(a) || !Finite(b))
        return 0;
    if ((flags & kGeFirstUnbounded) == 0)
        sink.KeepWithinSweep(&a);
    if ((flags & kGeSecondUnbounded) == 0)
        sink.KeepWithinSweep(&b);
    CircleCircle(a.Centre(), a.radius, b.Centre(), b.radius, sink);
    return sink.Result();
}

int IntersectCircleEllipse(const CGeCircle& circle, const CGeEllipse& ellipse)
{
    PointSink sink;
    CGePolyline list;
    if (EllipseVertexList(ellipse, list))
        ListCircle(list, false, circle.Centre(), circle.radius, sink);
    return sink.Result();
}

// Only bit 0 is read; the list is passed with a fixed false, so bit 1 changes nothing.
int IntersectArcEllipse(const CGeArc& arc, const CGeEllipse& ellipse, int flags)
{
    PointSink sink;
    if (!Finite(arc))
        return 0;
    if ((flags & kGeFirstUnbounded) == 0)
        sink.KeepWithinSweep(&arc);
    CGePolyline list;
    if (EllipseVertexList(ellipse, list))
        ListCircle(list, false, arc.Centre(), arc.radius, sink);
    return sink.Result();
}

int IntersectEllipse(const CGeEllipse& a, const CGeEllipse& b)
{
    PointSink sink;
    CGePolyline listA;
    CGePolyline listB;
    // If a yields no list, b's is not built and no segments are compared.
    if (EllipseVertexList(a, listA) && EllipseVertexList(b, listB))
        ListList(listA, false, listB, false, sink);
    return sink.Result();
}

// ---- reversed forms

int IntersectCircle(const CGeArc& arc, const CGeCircle& circle, int flags)
{
    // The arc becomes the second operand, so its bit must move too: flags 1 arrives as 2.
    return IntersectArc(circle, arc, SwapFlags(flags));
}

int IntersectCircle(const CGeEllipse& ellipse, const CGeCircle& circle)
{
    return IntersectCircleEllipse(circle, ellipse);
}

int IntersectArc(const CGeEllipse& ellipse, const CGeArc& arc, int flags)
{
    return IntersectArcEllipse(arc, ellipse, SwapFlags(flags));
}
