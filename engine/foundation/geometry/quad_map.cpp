#include "foundation/geometry/quad_map.h"

#include <algorithm>
#include <cmath>

#include "foundation/geometry/geom_state.h"

namespace {
// Two sides count as parallel when the cross product of their vectors is at most this. Above a product of
// side lengths of 1 the bound is absolute; below it shrinks with the sides, so that the sides of a small
// quadrilateral are not all taken for parallel (which would send every point through the parallelogram
// formulas).
constexpr double kQuadParallelCross = 1e-7;

double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// p lies strictly to one side of the unbounded line through the directed segment a->b.
bool OffLine(const CGePoint& p, const CGePoint& a, const CGePoint& b)
{
    const int side = CGeLine{a.x, a.y, b.x, b.y}.ClassifyPoint(p, 0.0);
    return side == kGeSideLeft || side == kGeSideRight;
}

// Signed distance of p from the directed side a->b, positive to its right.
double SideDistance(const CGePoint& a, const CGePoint& b, const CGePoint& p)
{
    return CGeLine{a.x, a.y, b.x, b.y}.SignedDistTo(p);
}

// Signed position of p along the line from x1 (0) to x2 (1); NaN when x1 and x2 coincide.
double RatioAlong(const CGePoint& x1, const CGePoint& x2, const CGePoint& p)
{
    const double dx = x2.x - x1.x;
    const double dy = x2.y - x1.y;
    const double len2 = dx * dx + dy * dy;
    if (!(len2 > 0.0))
        return std::nan("");
    return ((p.x - x1.x) * dx + (p.y - x1.y) * dy) / len2;
}

// Writes (u, v) when both are finite.
bool Deliver(double u, double v, double& outU, double& outV)
{
    if (!std::isfinite(u) || !std::isfinite(v))
        return false;
    outU = u;
    outV = v;
    return true;
}

// Where the line through p along the angle meets the unbounded lines a0-a1 and b0-b1 (X1 and X2), and the
// signed ratio of p from X1 towards X2.
bool RatioAcross(const CGePoint& p, double angle, const CGePoint& a0, const CGePoint& a1, const CGePoint& b0,
                 const CGePoint& b1, double& ratio)
{
    CGePoint far;
    PolarPoint(p, far, angle, 100.0);
    const CGeLine through{p.x, p.y, far.x, far.y};
    CGePoint x1;
    CGePoint x2;
    if (!through.Intersect(CGeLine{a0.x, a0.y, a1.x, a1.y}, x1, kGeBothUnbounded))
        return false;
    if (!through.Intersect(CGeLine{b0.x, b0.y, b1.x, b1.y}, x2, kGeBothUnbounded))
        return false;
    ratio = RatioAlong(x1, x2, p);
    return std::isfinite(ratio);
}
}  // namespace

VzQuadObject::VzQuadObject()
{
    SetCorners(CGePoint{0.0, 0.0}, CGePoint{100.0, 0.0}, CGePoint{100.0, 100.0}, CGePoint{0.0, 100.0});
}

bool VzQuadObject::SetCorners(const CGePoint* corners)
{
    if (corners == nullptr)
        return false;
    return SetCorners(corners[0], corners[1], corners[2], corners[3]);
}

bool VzQuadObject::SetCorners(const CGePoint& q0, const CGePoint& q1, const CGePoint& q2, const CGePoint& q3)
{
    if (!IsFinitePoint(q0) || !IsFinitePoint(q1) || !IsFinitePoint(q2) || !IsFinitePoint(q3))
        return false;

    // Turn at each corner; all positive: counter-clockwise and convex, all negative: clockwise and convex.
    const double c1 = (q3.x - q1.x) * (q0.y - q1.y) - (q0.x - q1.x) * (q3.y - q1.y);
    const double c2 = (q0.x - q2.x) * (q1.y - q2.y) - (q1.x - q2.x) * (q0.y - q2.y);
    const double c3 = (q2.y - q3.y) * (q1.x - q3.x) - (q2.x - q3.x) * (q1.y - q3.y);
    const double c4 = (q2.x - q0.x) * (q3.y - q0.y) - (q3.x - q0.x) * (q2.y - q0.y);
    if (!std::isfinite(c1) || !std::isfinite(c2) || !std::isfinite(c3) || !std::isfinite(c4))
        return false;  // coordinates so large that the shape cannot be judged
    CGePoint a0 = q0, a1 = q1, a2 = q2, a3 = q3;
    if (c1 > 0.0 && c2 > 0.0 && c3 > 0.0 && c4 > 0.0) {
        // kept as given
    } else if (c1 < 0.0 && c2 < 0.0 && c3 < 0.0 && c4 < 0.0) {
        std::swap(a1, a3);
    } else {
        return false;  // non-convex, self-crossing or degenerate
    }

    const auto sideOf = [](const CGePoint& from, const CGePoint& to) {
        return Side{CGeLine{from.x, from.y, to.x, to.y}.Length(), from.AngleTo(to)};
    };
    const Side s03 = sideOf(a0, a3);
    const Side s12 = sideOf(a1, a2);
    const Side s01 = sideOf(a0, a1);
    const Side s32 = sideOf(a3, a2);
    const double tolerance = GeState().PointTolerance;
    if (!(s03.length > tolerance) || !(s12.length > tolerance) || !(s01.length > tolerance) ||
        !(s32.length > tolerance))
        return false;

    const double uCross = Cross(a1.x - a0.x, a1.y - a0.y, a2.x - a3.x, a2.y - a3.y);
    const double vCross = Cross(a3.x - a0.x, a3.y - a0.y, a2.x - a1.x, a2.y - a1.y);
    const double uBound = kQuadParallelCross * std::min(1.0, s01.length * s32.length);
    const double vBound = kQuadParallelCross * std::min(1.0, s03.length * s12.length);

    p0 = a0;
    p1 = a1;
    p2 = a2;
    p3 = a3;
    sides[kSideP0P3] = s03;
    sides[kSideP1P2] = s12;
    sides[kSideP0P1] = s01;
    sides[kSideP3P2] = s32;
    uSidesParallel = std::fabs(uCross) <= uBound && OffLine(p0, p3, p2);
    vSidesParallel = std::fabs(vCross) <= vBound && OffLine(p0, p1, p2);
    return true;
}

bool VzQuadObject::UVtoXY(double u, double v, double& x, double& y) const
{
    // The bilinear weights; at the corners they are exactly 0 and 1, so the corners map onto themselves.
    const double w0 = (1.0 - u) * (1.0 - v);
    const double w1 = u * (1.0 - v);
    const double w2 = u * v;
    const double w3 = (1.0 - u) * v;
    const double rx = w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x;
    const double ry = w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y;
    if (!std::isfinite(rx) || !std::isfinite(ry))
        return false;
    x = rx;
    y = ry;
    return true;
}

bool VzQuadObject::XYtoUV(double x, double y, double& u, double& v) const
{
    const CGePoint p{x, y};
    if (!IsFinitePoint(p))
        return false;
    if (uSidesParallel && vSidesParallel)
        return ParallelogramToUV(p, u, v);
    if (uSidesParallel)
        return USidesParallelToUV(p, u, v);
    if (vSidesParallel)
        return VSidesParallelToUV(p, u, v);
    return GeneralToUV(p, u, v);
}

bool VzQuadObject::ParallelogramToUV(const CGePoint& p, double& u, double& v) const
{
    const double d03 = SideDistance(p0, p3, p);
    const double d12 = SideDistance(p1, p2, p);
    const double d01 = SideDistance(p0, p1, p);
    const double d32 = SideDistance(p3, p2, p);
    return Deliver(d03 / (d03 - d12), d01 / (d01 - d32), u, v);
}

bool VzQuadObject::USidesParallelToUV(const CGePoint& p, double& u, double& v) const
{
    const double d01 = SideDistance(p0, p1, p);
    const double d32 = SideDistance(p3, p2, p);
    double ru = 0.0;
    if (!RatioAcross(p, sides[kSideP0P1].angle, p0, p3, p1, p2, ru))
        return false;
    return Deliver(ru, d01 / (d01 - d32), u, v);
}

bool VzQuadObject::VSidesParallelToUV(const CGePoint& p, double& u, double& v) const
{
    const double d03 = SideDistance(p0, p3, p);
    const double d12 = SideDistance(p1, p2, p);
    double rv = 0.0;
    if (!RatioAcross(p, sides[kSideP0P3].angle, p0, p1, p3, p2, rv))
        return false;
    return Deliver(d03 / (d03 - d12), rv, u, v);
}

bool VzQuadObject::GeneralToUV(const CGePoint& p, double& u, double& v) const
{
    const double x = p.x;
    const double y = p.y;
    // u is the root of a*u^2 + b*u + c = 0 whose iso-u line passes through the point inside the
    // quadrilateral: (-b - sqrt(D)) / 2a. Where -b and sqrt(D) nearly cancel (b < 0; nearly parallel sides
    // make a small) the same root is taken as 2c / (-b + sqrt(D)).
    const double a = (p1.y - p0.y) * (p2.x - p3.x) - (p1.x - p0.x) * (p2.y - p3.y);
    const double b = (p3.x - x) * (p1.y - p0.y) + (p0.y - y) * (p2.x - p3.x) - (p0.x - x) * (p2.y - p3.y) -
                     (p3.y - y) * (p1.x - p0.x);
    const double c = (p3.x - x) * (p0.y - y) - (p3.y - y) * (p0.x - x);
    const double disc = b * b - 4.0 * a * c;
    if (!(disc >= 0.0))
        return false;  // beyond the fold of the map: no parameters
    const double root = std::sqrt(disc);
    const double ru = b < 0.0 ? 2.0 * c / (-b + root) : (-b - root) / (2.0 * a);
    if (!std::isfinite(ru))
        return false;
    // v: the position of the point along the iso-u line from R (v = 0) to S (v = 1), projected on that line
    // so that neither coordinate has to carry it alone.
    const CGePoint r{p0.x + ru * (p1.x - p0.x), p0.y + ru * (p1.y - p0.y)};
    const CGePoint s{p3.x + ru * (p2.x - p3.x), p3.y + ru * (p2.y - p3.y)};
    return Deliver(ru, RatioAlong(r, s, p), u, v);
}

bool VzQuadObject::Contains(double x, double y) const
{
    const CGePoint* corners[5] = {&p0, &p1, &p2, &p3, &p0};
    for (int i = 0; i < 4; ++i) {
        const CGePoint& a = *corners[i];
        const CGePoint& b = *corners[i + 1];
        const double cross = (a.x - x) * (b.y - y) - (a.y - y) * (b.x - x);
        if (!(cross >= 0.0))
            return false;  // outside this side, or NaN
    }
    return true;
}

const CGePoint& VzQuadObject::Corner(int index) const
{
    switch (index) {
    case 1:
        return p1;
    case 2:
        return p2;
    case 3:
        return p3;
    default:
        return p0;
    }
}

const VzQuadObject::Side& VzQuadObject::SideOf(int index) const
{
    return (index >= 0 && index < 4) ? sides[index] : sides[0];
}
