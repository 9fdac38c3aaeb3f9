/*
 * Turns vectors into directions and combines pairs of directions into sweeps, turns and bisectors.
 * The angle functions start from VectorAngle, whose range of one turn means that a difference of
 * two directions needs at most one added turn to become positive. CachedCosSin stands apart: it
 * shares one cached angle with its callers through the geometry state.
 */
#include "foundation/geometry/angles.h"

#include <cmath>

#include "foundation/geometry/curve_util.h"
#include "foundation/geometry/geom_state.h"

using gecurve::kPi;
using gecurve::kTwoPi;

namespace {

// Direction from the vertex to p.
double DirectionFrom(const CGePoint& vertex, const CGePoint& p) { return VectorAngle(p.x - vertex.x, p.y - vertex.y); }
}  // namespace

double VectorAngle(double x, double y)
{
    if (x != 0.0 && y != 0.0) {
        // atan covers only the right half plane, so the signs of x and y choose the correction:
        // (-1, 1) gives -pi/4 + pi = 3pi/4, and (1, -1) gives -pi/4 + 2pi = 7pi/4.
        const double a = std::atan(y / x);
        if (x > 0.0 && y > 0.0)
            return a;
        if (x > 0.0 && y < 0.0) {
            // A direction a hair below 2pi rounds up to 2pi; that direction is 0.
            const double d = a + kTwoPi;
            return d < kTwoPi ? d : 0.0;
        }
        if (x < 0.0)
            return a + kPi;
        return 0.0;  // NaN
    }
    if (y == 0.0) {
        if (x > 0.0)
            return 0.0;
        if (x < 0.0)
            return kPi;
        return 0.0;
    }
    // x == 0
    if (y > 0.0)
        return kPi / 2.0;
    if (y < 0.0)
        return 3.0 * kPi / 2.0;
    return 0.0;
}

double SweepAngle(const CGePoint& p1, const CGePoint& vertex, const CGePoint& p2)
{
    double a = DirectionFrom(vertex, p2) - DirectionFrom(vertex, p1);
    if (a < 0.0)
        a += kTwoPi;
    return a;
}

double SweepAngleCw(const CGePoint& p1, const CGePoint& vertex, const CGePoint& p2)
{
    double a = DirectionFrom(vertex, p1) - DirectionFrom(vertex, p2);
    if (a < 0.0)
        a += kTwoPi;
    return a;
}

double TurnAngle(const CGePoint& prev, const CGePoint& vertex, const CGePoint& next)
{
    double x = DirectionFrom(vertex, prev) - DirectionFrom(vertex, next);
    if (x < 0.0)
        x += kTwoPi;
    // Straight on, the two directions are pi apart and the result is 0. Arriving eastwards and
    // leaving northwards gives x = pi - pi/2, a left turn of pi/2.
    return kPi - x;
}

double BisectorAngle(const CGePoint& p1, const CGePoint& vertex, const CGePoint& p2, bool& largerIsCcwFromP2)
{
    const double a1 = DirectionFrom(vertex, p1);
    const double a2 = DirectionFrom(vertex, p2);
    double c = a1 - a2;
    if (c < 0.0)
        c += kTwoPi;
    double d = a2 - a1;
    if (d < 0.0)
        d += kTwoPi;
    double r;
    // With p1 at direction 0 and p2 at pi/2, c is 3pi/2 and d is pi/2, so the bisector is pi/2 +
    // 3pi/4 = 5pi/4.
    if (c > d) {
        largerIsCcwFromP2 = true;
        r = a2 + c / 2.0;
    } else {
        largerIsCcwFromP2 = false;
        r = a2 - d / 2.0;
    }
    if (r < 0.0)
        r += kTwoPi;
    else if (r > kTwoPi)
        r -= kTwoPi;
    return r;
}

void CachedCosSin(double angle, double& cosOut, double& sinOut)
{
    GeAngleCache& cache = GeState().AngleCache;
    if (!(angle == cache.angle)) {
        cache.angle = angle;
        cache.cos = std::cos(angle);
        cache.sin = std::sin(angle);
    }
    cosOut = cache.cos;
    sinOut = cache.sin;
}
