#pragma once

// A loop that crosses itself over and over, for the tests and benchmarks of what its filled area costs.

#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/geometry/ge_point.h"

// A star of `corners` points on a circle (an odd number) drawn by one line, each corner joined to the one
// nearly opposite: every side crosses most of the others, so that its even-odd area comes in pieces in the
// square of its corners.
inline std::vector<CGePoint> CrossingStar(int64_t corners, double cx, double cy, double radius) {
    std::vector<CGePoint> loop;
    loop.reserve(static_cast<size_t>(corners));
    for (int64_t k = 0; k < corners; ++k) {
        const double a = 6.283185307179586 * static_cast<double>(k * (corners / 2) % corners) / static_cast<double>(corners);
        loop.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
    }
    return loop;
}
