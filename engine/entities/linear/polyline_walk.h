#pragma once

// Walks over the pieces of a polyline's outline, for the code that measures, snaps to or explodes the
// lines-and-arcs kind (fit kind 0) and the round-corner kind (fit kind 101) piece by piece.

#include <type_traits>

#include "entities/linear/polyline.h"
#include "foundation/geometry/arc.h"

// Calls visit(v, n, arc) for each segment in order, from vertex v to the vertex n after it (the closing
// segment of a closed polyline included). `arc` points to the segment's arc when v's bulge makes one, else
// it is null (a straight segment). A visit that returns bool ends the walk by returning false.
template <class Visit>
void ForEachBulgeSegment(const VzDbPolyline& pl, Visit&& visit) {
    for (const VzVertex* v = pl.FirstVertex(); v; v = v->Next()) {
        const VzVertex* n = pl.NextWrapped(v);
        if (!n)
            return;
        CGeArc arc;
        const bool curved = v->bulge != 0.0 && arc.FromStartBulgeEnd(v->Point(), v->bulge, n->Point());
        const CGeArc* segmentArc = curved ? &arc : nullptr;
        if constexpr (std::is_void_v<decltype(visit(*v, *n, segmentArc))>) {
            visit(*v, *n, segmentArc);
        } else {
            if (!visit(*v, *n, segmentArc))
                return;
        }
    }
}

// Walks the outline of the round-corner kind in order: each straight run from a to b as run(a, b), each
// rounded corner from its first tangent point t1 to its second t2 as corner(t1, t2, bulge), the bulge being
// the corner's factor (RoundCornerArc). The ends of an open polyline and corners that cannot be rounded are
// plain points of the runs. A closed outline starts after its first corner and ends with the run back to it.
template <class Run, class Corner>
void WalkRoundOutline(const VzDbPolyline& pl, Run&& run, Corner&& corner) {
    const VzVertex* first = pl.FirstVertex();
    if (!first)
        return;
    const bool closed = pl.IsClosed();
    CGePoint pos = first->Point();
    bool havePos = !closed;
    CGePoint firstStart;
    for (const VzVertex* v = first; v; v = v->Next()) {
        if (!pl.PrevWrapped(v) || !pl.NextWrapped(v))
            continue;
        // Not rounded: both tangent points are the vertex itself.
        CGePoint t1, t2;
        double bulge = 0.0;
        const bool rounded = pl.GetRoundCorner(v, t1, bulge, t2);
        if (havePos)
            run(pos, t1);
        else
            firstStart = t1, havePos = true;
        if (rounded)
            corner(t1, t2, bulge);
        pos = t2;
    }
    if (!closed)
        run(pos, pl.LastVertex()->Point());
    else if (havePos)
        run(pos, firstStart);
}
