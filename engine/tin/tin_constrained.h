#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tin/tin_delaunay.h"

// Triangulation of the points inside a boundary ring, whose segments are all edges of the result
// (constrained Delaunay triangulation).
//
// The Delaunay triangulation of all the points is made first (tin_delaunay.h); each segment of the ring is
// then made an edge by flipping the edges that cross it, and split where a point lies exactly on it. The
// triangles inside the ring are found by a walk from the convex hull that changes sides at every segment the
// ring runs along an odd number of times (the even-odd rule, as the surface's boundary test has it); the
// others are dropped. Last, every edge that is not a segment of the ring is flipped until it passes the
// empty-circle test: no point seen from inside a triangle, across no segment of the ring, lies in its circle.
//
// A ring that crosses itself cannot have all its segments as edges without new points: the segments that
// cross one made before are left out. The triangles inside are then those that lie wholly inside the ring by
// the even-odd rule: none of the segments left out passes through them and a point inside them lies inside
// the ring. The parts of the inside that the segments left out pass through stay uncovered.
//
// The triangles come as the triangulation made them, or in the order of a front that advances from the
// outline: first those along the ring (or the convex hull without one) in its order, then each one next to a
// triangle that came before; the edge it shares with that triangle (or the outline) is its first edge, from
// corner 0 to corner 1.

enum class TinTriangleOrder { kAsMade, kFront };

struct TinConstrainedResult {
    // Three point indices per triangle, counter-clockwise with y up.
    std::vector<uint32_t> triangles;
    // In the order of the front: three per triangle, the triangle beyond the edge from corner j to corner
    // j + 1, or kTinNoEdge where the edge is on the outline.
    std::vector<uint32_t> neighbours;
    bool cancelled = false;
    // False when some segment of the ring could not be made an edge (the ring crosses itself).
    bool complete = true;
};

// Triangulates the n points inside the ring of point indices (a closed ring: its last point joins the first;
// an empty ring takes all the triangles of the convex hull; a ring with an index not below n takes none).
TinConstrainedResult TinConstrainedDelaunay(const double* x, const double* y, size_t n,
                                            const std::vector<uint32_t>& ring, TinTriangleOrder order,
                                            TinDelaunayProgressFn progress = nullptr, void* user = nullptr);
