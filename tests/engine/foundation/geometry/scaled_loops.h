#pragma once

// Loops moved towards the largest or the smallest numbers a double holds by a power of two, which keeps
// every digit of their coordinates.

#include <cmath>
#include <vector>

#include "foundation/geometry/ge_point.h"

inline std::vector<std::vector<CGePoint>> ScaledLoops(const std::vector<std::vector<CGePoint>>& loops, int exponent) {
    std::vector<std::vector<CGePoint>> out = loops;
    for (auto& loop : out)
        for (CGePoint& p : loop)
            p = {std::ldexp(p.x, exponent), std::ldexp(p.y, exponent)};
    return out;
}
