#pragma once

// Shared helpers of the polyline measuring, division and offset tests: random chains and an independent
// account of lengths along a chain of points.

#include <cmath>
#include <random>
#include <vector>

#include "engine/foundation/geometry/geometry_test_support.h"

namespace polyops {

// n points with coordinates drawn from [-50, 50).
inline std::vector<CGePoint> RandomChain(std::mt19937& rng, int n) {
    std::uniform_real_distribution<double> coord(-50.0, 50.0);
    std::vector<CGePoint> pts;
    for (int i = 0; i < n; ++i)
        pts.push_back(CGePoint{coord(rng), coord(rng)});
    return pts;
}

// Arc length of the open chain of points, summed here rather than through the library.
inline double ChainLength(const std::vector<CGePoint>& pts) {
    double sum = 0.0;
    for (size_t i = 1; i < pts.size(); ++i)
        sum += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
    return sum;
}

// Arc length from the start of the chain to a point known to lie on segment `seg` (from pts[seg]).
inline double ArcLengthTo(const std::vector<CGePoint>& pts, size_t seg, const CGePoint& p) {
    std::vector<CGePoint> head(pts.begin(), pts.begin() + static_cast<long>(seg) + 1);
    return ChainLength(head) + std::hypot(p.x - pts[seg].x, p.y - pts[seg].y);
}

// Index of the segment of the chain that p lies on (within tol), or -1; the first such segment.
inline long SegmentHolding(const std::vector<CGePoint>& pts, const CGePoint& p, double tol) {
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const CGePoint& a = pts[i];
        const CGePoint& b = pts[i + 1];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (len == 0.0) {
            if (std::hypot(p.x - a.x, p.y - a.y) <= tol)
                return static_cast<long>(i);
            continue;
        }
        const double t = ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / len;
        const double across = ((p.y - a.y) * (b.x - a.x) - (p.x - a.x) * (b.y - a.y)) / len;
        if (t >= -tol && t <= len + tol && std::fabs(across) <= tol)
            return static_cast<long>(i);
    }
    return -1;
}

}  // namespace polyops
