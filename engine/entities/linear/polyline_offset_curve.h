#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/geometry/ge_point.h"

// The working form of a polyline offset: plain vertex records that the offset methods build and clean before
// the new polyline is made from them (polyline_offset*.cpp).

// One vertex: point, bulge of the segment that starts here, z, flag byte and widths.
struct VzOffsetVertex {
    CGePoint p;
    double bulge = 0.0;
    double z = 0.0;
    uint8_t flags = 0;
    double startWidth = 0.0;
    double endWidth = 0.0;
    // Raw segment offset: the number of the source segment whose offset runs on from here (-1: a join or
    // the end). A span that runs against its source segment lies where the pieces around it overlap.
    int32_t segment = -1;
};

// A run of vertices, open or closed (the closing segment from the last vertex back to the first).
struct VzOffsetCurve {
    std::vector<VzOffsetVertex> v;
    bool closed = false;
};

// What bounds the region within the distance of the source, for TrimOffsetLoops.
struct VzOffsetBounds {
    VzOffsetCurve source;
    // Curves that cut the raw curve where they cross it: for an open source, the other side's raw offset.
    std::vector<VzOffsetCurve> cutters;
    // The circles of radius |distance| about these points (the source's vertices) cut the raw curve too: a
    // piece stretched past the end of its own segment can run into one without crossing anything else.
    std::vector<CGePoint> discs;
    // The corners where two straight pieces were extended to meet on the outside of a turn: the source
    // corner, the end of the piece before, the meeting point and the start of the piece after. What lies
    // inside such a corner belongs to the offset region as much as what lies within the distance.
    std::vector<std::array<CGePoint, 4>> mitres;
};

// Removes the loops a segment-by-segment offset leaves (at concave corners, narrow places and distances
// larger than the shape) from a raw offset curve: the raw curve is cut where it crosses itself or a cutting
// curve; every piece that runs against its source segment, or whose middle lies nearer to the source than
// |distance| or inside another mitred corner, is dropped; the pieces that are left are joined where they
// meet. Returns the resulting runs (none when nothing is left); a run that comes back to its start is closed.
// Near-linear in the number of vertices for ordinary outlines (the curves are indexed by grids).
std::vector<VzOffsetCurve> TrimOffsetLoops(const VzOffsetCurve& raw, const VzOffsetBounds& bounds, double distance);

// Deletes spike vertices in one pass: a vertex between two straight segments whose directions back to the
// previous vertex and on to the next differ by less than 2 degrees (a closed run wraps round; the ends of an
// open run stay). Deleting one can make its neighbour a spike, which goes too; never below 2 vertices. Equal
// consecutive vertices are merged first.
void RemoveOffsetSpikes(VzOffsetCurve& curve);
