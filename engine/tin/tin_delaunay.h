#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Delaunay triangulation of a set of points in the plane, in O(n log n): the points are added in order of
// their distance from a seed triangle, each one joined to the part of the convex hull it sees, and every
// new edge is flipped until its triangles pass the empty-circle test (exact signs, tin_predicates.h).
// Points equal to an earlier one are left out; a point on a hull edge splits that edge.
//
// Progress: asked every 65,536 points with (points done, points in all); a result of 0 cancels.
using TinDelaunayProgressFn = int (*)(uint64_t done, uint64_t total, void* user);

constexpr uint32_t kTinNoEdge = UINT32_MAX;

// A triangulation as half-edges. Triangle t has the half-edges 3t, 3t + 1 and 3t + 2, counter-clockwise with
// y up: half-edge h runs from point corners[h] to the next corner of its triangle, and twins[h] is the
// half-edge of the neighbouring triangle that runs the other way along the same edge (kTinNoEdge on the
// convex hull).
struct TinHalfEdges {
    std::vector<uint32_t> corners;
    std::vector<uint32_t> twins;
};

struct TinDelaunayMesh {
    TinHalfEdges mesh;
    // For every point, the point that stands for it in the triangles: itself, or the first of the points
    // equal to it.
    std::vector<uint32_t> kept;
    bool cancelled = false;
};

struct TinDelaunayResult {
    // Three point indices per triangle, counter-clockwise with y up.
    std::vector<uint32_t> triangles;
    bool cancelled = false;
};

// Triangulates the n points (x[i], y[i]). Returns no triangle when there are fewer than three distinct
// points, when all of them lie on one line, or when a coordinate is not a number or beyond 1e70.
TinDelaunayResult TinDelaunay(const double* x, const double* y, size_t n, TinDelaunayProgressFn progress = nullptr,
                              void* user = nullptr);
// The same triangulation with its neighbours.
TinDelaunayMesh TinDelaunayHalfEdges(const double* x, const double* y, size_t n,
                                     TinDelaunayProgressFn progress = nullptr, void* user = nullptr);
