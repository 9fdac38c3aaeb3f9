#include "foundation/point_helpers.h"

#include "foundation/geometry/ge_box.h"

bool PointsEqualTol(const CGePoint& a, const CGePoint& b, double tolerance)
{
    // PointsSameWithin reads a tolerance of 0 or less as "exactly equal"; here only 0 does, since no
    // distance is at most a negative tolerance.
    if (!(tolerance >= 0.0))
        return false;
    return PointsSameWithin(a, b, tolerance);
}

void SetRectCorners(CGeLine& rect, double x1, double y1, double x2, double y2)
{
    NormalisedBox(CGeLine{x1, y1, x2, y2}, rect);
}
