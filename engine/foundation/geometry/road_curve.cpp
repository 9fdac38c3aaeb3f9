#include "foundation/geometry/road_curve.h"

#include <cmath>

#include "foundation/geometry/angles.h"
#include "foundation/geometry/curve_util.h"

using gecurve::AllFinite;
using gecurve::kPi;

namespace {
// Distances within this of the end of the curve count as its end.
constexpr double kRoadEndSlack = 1e-5;
// Step along the curve to the second point that gives the direction of travel.
constexpr double kDirectionStep = 1e-4;
// Up to this end angle the power series of the Fresnel integrals is summed; its terms then stay small enough
// (below e^tau / sqrt(tau)) that cancellation costs no more than a few digits. Every clothoid of a road curve
// ends below pi, since its end angle is part of the deflection.
constexpr double kSeriesLimit = 8.0;
// Most pieces the quadrature of a longer spiral is split into.
constexpr int kMaxPieces = 1 << 17;
// Ten-point Gauss-Legendre rule on [-1, 1]: the positive nodes and their weights (the rule is symmetric).
constexpr double kGaussNodes[5] = {0.14887433898163122, 0.43339539412924721, 0.67940956829902444,
                                   0.86506336668898454, 0.97390652851717174};
constexpr double kGaussWeights[5] = {0.29552422471475298, 0.26926671930999652, 0.21908636251598201,
                                     0.14945134915058036, 0.066671344308688069};

// (x, y) / s for the clothoid point whose tangent angle is tau: the Fresnel series
//   x/s = 1 - tau^2/10 + tau^4/216 - ...,  y/s = tau/3 - tau^3/42 + tau^5/1320 - ...
// summed until its terms no longer count. Term n is tau^n / (n! (2n + 1)), going to x and y by turns with the
// signs + + - - (the powers of i in the integral of exp(i t^2)).
void FresnelSeries(double tau, double& xs, double& ys)
{
    xs = 0.0;
    ys = 0.0;
    double power = 1.0;  // tau^n / n!
    for (int n = 0; n < 200; ++n) {
        const double term = power / (2.0 * n + 1.0);
        switch (n % 4) {
        case 0: xs += term; break;
        case 1: ys += term; break;
        case 2: xs -= term; break;
        default: ys -= term; break;
        }
        if (n > tau && term < 1e-18)
            break;
        power *= tau / (n + 1.0);
    }
}

// The same point by Gauss-Legendre quadrature of the integral of (cos, sin)(a t^2) over [0, s], in pieces over
// which the angle changes by at most about one radian: for spirals that wind round too far for the series.
void FresnelQuadrature(double tau, double s, double& x, double& y)
{
    const double a = tau / (s * s);
    const double wanted = std::ceil(2.0 * tau);
    const int pieces = wanted < kMaxPieces ? static_cast<int>(wanted) : kMaxPieces;
    const double h = s / pieces;
    x = 0.0;
    y = 0.0;
    for (int p = 0; p < pieces; ++p) {
        const double mid = (p + 0.5) * h;
        for (int i = 0; i < 5; ++i) {
            for (const double side : {-1.0, 1.0}) {
                const double t = mid + side * kGaussNodes[i] * h / 2.0;
                const double phase = a * t * t;
                x += kGaussWeights[i] * std::cos(phase);
                y += kGaussWeights[i] * std::sin(phase);
            }
        }
    }
    x *= h / 2.0;
    y *= h / 2.0;
}

// 1/cos(a) - 1, kept precise for small angles.
double SecantMinusOne(double a)
{
    const double h = std::sin(a / 2.0);
    return 2.0 * h * h / std::cos(a);
}

// The local point at distance s from TS (entry side) or back from ST (exit side). On the transition
// (onTransition) the point is a clothoid point, clamped at the end of the transition; otherwise it lies on the
// arc, s - Lt beyond the transition.
CGePoint SidePoint(const VzRPlanCurve& c, bool entry, double s, bool onTransition)
{
    const double lt = entry ? c.transition1 : c.transition2;
    const double shift = entry ? c.shift1 : c.shift2;
    const double xm = entry ? c.xM1 : c.xM2;
    const double r = c.radius;
    double u, v;
    if (onTransition) {
        c.ClothoidXY(lt, s, u, v);
    } else {
        const double phi = (s - lt) / r + lt / (2.0 * r);
        u = xm + r * std::sin(phi);
        v = shift + r * (1.0 - std::cos(phi));
    }
    const double sigma = c.turn ? 1.0 : -1.0;
    if (entry)
        return CGePoint{c.ts.x + u, c.ts.y + sigma * v};
    // Back from ST along the outgoing straight, then towards the inside of the curve.
    const double out = sigma * c.deflection;
    const double co = std::cos(out), so = std::sin(out);
    return CGePoint{c.st.x - u * co - sigma * v * so, c.st.y - u * so + sigma * v * co};
}

CGePoint ToDrawing(const CGePoint& local, const CGePoint& origin, double angle)
{
    double c, s;
    CachedCosSin(angle, c, s);
    return CGePoint{origin.x + local.x * c - local.y * s, origin.y + local.x * s + local.y * c};
}
}  // namespace

void VzRPlanCurve::ClothoidXY(double length, double s, double& x, double& y) const
{
    x = 0.0;
    y = 0.0;
    if (!AllFinite({length, s, radius}) || !(length > 0.0) || s == 0.0 || !(radius > 0.0))
        return;
    if (s < 0.0 || s > length)
        s = length;
    const double tau = s * s / (2.0 * radius * length);  // tangent angle at s; R L is the squared parameter
    if (!std::isfinite(tau))
        return;
    if (tau <= kSeriesLimit) {
        double xs, ys;
        FresnelSeries(tau, xs, ys);
        x = s * xs;
        y = s * ys;
    } else {
        FresnelQuadrature(tau, s, x, y);
    }
}

void VzRPlanCurve::Clear() { ComputeRoadCurve(*this, true, 0.0, 0.0, 0.0, 0.0); }

bool ComputeRoadCurve(VzRPlanCurve& curve, bool turnLeft, double deflection, double radius, double transition1,
                      double transition2)
{
    if (!AllFinite({deflection, radius, transition1, transition2}))
        return false;
    curve.turn = turnLeft ? 1 : 0;
    curve.deflection = deflection;
    curve.radius = radius;
    curve.transition1 = transition1;
    curve.transition2 = transition2;
    if (deflection <= 0.0 || radius <= 0.0) {
        curve = VzRPlanCurve{};
        curve.turn = turnLeft ? 1 : 0;
        return true;
    }
    const double tau1 = transition1 / (2.0 * radius);
    const double tau2 = transition2 / (2.0 * radius);
    // The transitions must fit into the deflection; a deflection of pi or more has no curve (the straights run
    // back along each other or cross over).
    if (transition1 < 0.0 || transition2 < 0.0 || deflection < tau1 + tau2 || !(deflection < kPi))
        return false;

    VzRPlanCurve c = curve;
    c.tau1 = tau1;
    c.tau2 = tau2;
    c.arcAngle = deflection - tau1 - tau2;
    double x1, y1, x2, y2;
    c.ClothoidXY(transition1, transition1, x1, y1);
    c.ClothoidXY(transition2, transition2, x2, y2);
    c.xM1 = x1 - radius * std::sin(tau1);
    c.shift1 = y1 - radius * (1.0 - std::cos(tau1));
    c.xM2 = x2 - radius * std::sin(tau2);
    c.shift2 = y2 - radius * (1.0 - std::cos(tau2));

    const double half = deflection / 2.0;
    c.external = SecantMinusOne(half) * (c.shift1 + radius);
    const double k = (c.shift2 - c.shift1) / std::sin(deflection);
    c.tangent1 = std::tan(half) * (c.shift1 + radius) + c.xM1 + k;
    c.tangent2 = std::tan(half) * (c.shift2 + radius) + c.xM2 - k;
    c.arcLength = c.arcAngle * radius;
    c.curveLength = transition1 + transition2 + c.arcLength;
    c.shortening = c.tangent1 + c.tangent2 - c.curveLength;

    const double sigma = turnLeft ? 1.0 : -1.0;
    const double out = sigma * deflection;
    const double co = std::cos(out), so = std::sin(out);
    c.ts = CGePoint{-c.tangent1, 0.0};
    c.st = CGePoint{c.tangent2 * co, c.tangent2 * so};
    c.sc = transition1 > 0.0 ? CGePoint{c.ts.x + x1, sigma * y1} : c.ts;
    // Back from ST along the outgoing straight by X2, then Y2 towards the inside of the curve.
    c.cs = transition2 > 0.0 ? CGePoint{c.st.x - x2 * co - sigma * y2 * so, c.st.y - x2 * so + sigma * y2 * co}
                             : c.st;
    // The arc centre lies xM1 along the incoming straight from TS and R + p1 off it, on the inside; it is R from
    // SC and from CS, and stays defined when the arc has no length.
    c.centre = CGePoint{c.ts.x + c.xM1, sigma * (radius + c.shift1)};
    curve = c;
    return true;
}

bool ComputeRoadPoint(const VzRPlanCurve& curve, const CGePoint& intersection, double incomingDirection,
                      double distance, CGePoint& point, double* direction)
{
    if (!(curve.radius > 0.0)) {
        point = intersection;
        if (direction)
            *direction = 0.0;
        return false;
    }
    if (!AllFinite({intersection.x, intersection.y, incomingDirection, distance}))
        return false;
    const double total = curve.curveLength;
    bool entry = false;
    double s = 0.0;
    if (distance != -1.0) {
        if (!(distance >= 0.0 && distance <= total + kRoadEndSlack))
            return false;
        // The half nearer TS is measured from TS, the other back from ST; a point on a transition is always
        // measured from its own end, since the arc's formula does not reach past the arc.
        const double arcEnd = curve.transition1 + curve.arcLength;
        entry = distance < curve.transition1 || (distance <= arcEnd && distance < total / 2.0);
        s = entry ? distance : total - distance;
        if (!entry && std::fabs(s) <= kRoadEndSlack)
            s = 0.0;
    }
    const double lt = entry ? curve.transition1 : curve.transition2;
    const bool onTransition = s < lt;
    const CGePoint local = SidePoint(curve, entry, s, onTransition);
    const CGePoint result = ToDrawing(local, intersection, incomingDirection);
    if (!std::isfinite(result.x) || !std::isfinite(result.y))
        return false;

    if (direction) {
        CGePoint nextLocal = SidePoint(curve, entry, s + kDirectionStep, onTransition);
        // Just before the end of a transition the clamped step can vanish; the arc then gives the direction.
        if (nextLocal.x == local.x && nextLocal.y == local.y)
            nextLocal = SidePoint(curve, entry, s + kDirectionStep, false);
        const CGePoint next = ToDrawing(nextLocal, intersection, incomingDirection);
        *direction = entry ? result.AngleTo(next) : next.AngleTo(result);
    }
    point = result;
    return true;
}
