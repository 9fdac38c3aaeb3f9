#pragma once

// Input shapes shared by the geometry benchmarks.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

#include "foundation/geometry/ge_point.h"

// A star-shaped ring of n points around the origin whose radius swings by `depth` about `radius` in `lobes`
// waves per turn, so that lines across it meet many edges at once.
inline std::vector<CGePoint> WavyRing(int64_t n, double radius, double depth, double lobes) {
    std::vector<CGePoint> pts;
    pts.reserve(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double t = 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n);
        const double r = radius + depth * std::sin(lobes * t);
        pts.push_back(CGePoint{r * std::cos(t), r * std::sin(t)});
    }
    return pts;
}
