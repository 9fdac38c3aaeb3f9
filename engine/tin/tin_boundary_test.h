#pragma once

#include <unordered_set>
#include <vector>

#include "tin/qy_tin.h"

// The one test of whether a point lies inside a surface's boundary, shared by the triangulation, the
// bounded deletes and the copy inside the boundary. A point within the geometric tolerance of an edge lies
// on the outline; otherwise an even-odd count of the edges crossed by the ray to its right decides, the ray
// moved up by half the tolerance when it would pass through a vertex.
//
// The edges are filed in horizontal bands, one band per vertex, so that a test looks at the few edges of
// its band: the triangulation asks for every point and every triangle.
class TinBoundaryTest {
public:
    explicit TinBoundaryTest(const CQyTIN& tin);
    CQyTIN::BoundarySideKind Side(double x, double y) const;

private:
    struct Edge {
        double px, py, qx, qy;  // from P to Q
    };
    std::vector<Edge> edges_;
    std::vector<std::vector<uint32_t>> bands_;
    std::unordered_set<double> vertexYs_;
    double y0_ = 0, bandHeight_ = 0;
    double tolerance_ = 0;

    size_t BandOf(double y) const;
};
