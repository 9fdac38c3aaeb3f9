#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "foundation/geometry/ge_point.h"

// The area that closed loops enclose, as trapezoids with a horizontal bottom and top: the form in which a
// filled area is written where a format fills only triangles and quadrilaterals (the DXF export's SOLID
// records). The loops are filled by the even-odd rule, as views fill a hatch's loops: a point lies inside
// when a ray from it crosses the loops an odd number of times, so an island inside an outline is a hole
// and loops that cross each other fill only where one of them lies.

struct CGeTrapezoid {
    double bottom = 0.0;       // y of the bottom side
    double top = 0.0;          // y of the top side, above the bottom
    double bottomLeft = 0.0;   // x of the ends of the bottom side
    double bottomRight = 0.0;
    double topLeft = 0.0;      // x of the ends of the top side (equal for a triangle)
    double topRight = 0.0;

    double Area() const { return 0.5 * ((bottomRight - bottomLeft) + (topRight - topLeft)) * (top - bottom); }
};

// Trapezoids that cover the enclosed area without overlapping each other. Each loop is closed by its
// last-to-first side; loops of fewer than 3 points and horizontal sides add nothing. Sides that cross are
// split where they cross. A coordinate that is not finite makes the result empty; finite ones are taken up to
// the largest a double holds (the pieces of loops reaching 1e308 are those of the same loops made smaller,
// made as large again).
std::vector<CGeTrapezoid> EvenOddTrapezoids(std::span<const std::vector<CGePoint>> loops);
// The same, unless the area takes more than `limit` trapezoids: then none, and `tooMany` is set. Loops whose
// sides cross each other over and over (a star drawn by one self-crossing line) give pieces that grow with
// the square of their points; the sweep stops at the limit, so that its time grows with the limit too.
std::vector<CGeTrapezoid> EvenOddTrapezoids(std::span<const std::vector<CGePoint>> loops, size_t limit, bool& tooMany);
