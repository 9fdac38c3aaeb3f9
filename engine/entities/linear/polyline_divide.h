#pragma once

#include <cstddef>
#include <vector>

#include "foundation/geometry/ge_point.h"

// The shared divide buffers: the points, and their directions (radians), of the last division of a
// polyline (VzDbPolyline::DivideByCount, DivideByLength). They stay until the next division, or until a
// division by 0 frees them; the exported division point function reads them. One engine-wide instance.
struct VzDivideBuffers {
    std::vector<CGePoint> points;    // room for the requested count + 8
    std::vector<double> directions;  // one per point
    size_t count = 0;                // the points of the last division

    // Releases both arrays; no valid point.
    void Free();
};

VzDivideBuffers& DivideBuffers();
// Frees the buffers (tests start from here).
void ResetDivideBuffers();
