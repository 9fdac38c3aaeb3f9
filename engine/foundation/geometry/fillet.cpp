#include "foundation/geometry/fillet.h"

#include <cmath>
#include <initializer_list>

#include "foundation/geometry/curve_util.h"
#include "foundation/geometry/ge_segment.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/intersect.h"

using gecurve::kPi;
using gecurve::kTwoPi;

namespace {
// Sides shorter than this cannot carry a fillet.
constexpr double kMinSide = 1e-4;
// A radius that overshoots slightly is shrunk by this step until its tangent length fits.
constexpr double kRadiusStep = 1e-4;
// Turns and sweeps of at most this much make no arc.
constexpr double kMinAngle = 1e-4;
// Share of the shorter side that a corner fillet may use.
constexpr double kUsableShare = 0.95;

// The corner A -> B -> C: side vectors, their lengths and the turn d at B in (-pi, pi].
struct Corner {
    double abx = 0.0, aby = 0.0, ab = 0.0;
    double bcx = 0.0, bcy = 0.0, bc = 0.0;
    double turn = 0.0;

    double Shorter() const { return ab < bc ? ab : bc; }
    // tan(|d| / 2): tangent length per unit of radius.
    double TangentPerRadius() const { return std::tan(std::fabs(turn) / 2.0); }
};

// False for NaN or infinite points.
bool ReadCorner(const CGePoint& a, const CGePoint& b, const CGePoint& c, Corner& k)
{
    if (!IsFinitePoint(a) || !IsFinitePoint(b) || !IsFinitePoint(c))
        return false;
    k.abx = b.x - a.x;
    k.aby = b.y - a.y;
    k.bcx = c.x - b.x;
    k.bcy = c.y - b.y;
    k.ab = std::hypot(k.abx, k.aby);
    k.bc = std::hypot(k.bcx, k.bcy);
    double d = b.AngleTo(c) - a.AngleTo(b);
    if (d < -kPi)
        d += kTwoPi;
    else if (d > kPi)
        d -= kTwoPi;
    k.turn = d;
    return std::isfinite(k.ab) && std::isfinite(k.bc);
}

// Makes the tangent length e * r fit within `limit`: an overshoot of 1e-4 or more is refused, a smaller one
// shrinks r in steps of 1e-4 until e * r no longer exceeds the limit. The number of steps is worked out at once
// rather than counted out, so a nearly straight corner (tiny e) or a radius too large for one step to change it
// cannot keep the call busy. False as well when the shrinking would leave no positive radius.
bool ShrinkToFit(double e, double limit, double& r, double& t)
{
    t = e * r;
    if (!(t > limit))
        return true;
    if (!(t - kRadiusStep < limit))
        return false;
    const double r0 = r;
    double steps = std::ceil((t - limit) / (e * kRadiusStep));
    if (!(steps >= 1.0))
        steps = 1.0;
    // Rounding in the division can make the count one off either way.
    if (steps > 1.0 && e * (r0 - (steps - 1.0) * kRadiusStep) <= limit)
        steps -= 1.0;
    for (int i = 0; i < 3 && e * (r0 - steps * kRadiusStep) > limit; ++i)
        steps += 1.0;
    r = r0 - steps * kRadiusStep;
    t = e * r;
    if (t > limit)  // a radius so large that whole steps are lost in its rounding
        t = limit;
    return r > 0.0 && std::isfinite(r);
}

// A segment of positive, finite length.
bool UsableSegment(const CGeLine& seg)
{
    double ux, uy;
    return UnitDirection(seg, ux, uy);
}

bool FiniteCircle(const CGeCircle& c)
{
    return std::isfinite(c.cx) && std::isfinite(c.cy) && std::isfinite(c.radius) && c.radius > 0.0;
}

// The segment moved by r to its left (left set) or right.
CGeLine OffsetSegment(const CGeLine& seg, double r, bool left)
{
    CGeLine out = seg;
    OffsetSegmentRight(out, left ? -r : r);
    return out;
}

// The concentric circle of radius R - r (outer clear) or R + r; a radius that is not positive becomes 1.
CGeCircle OffsetCircle(const CGeCircle& c, double r, bool outer)
{
    CGeCircle out = c;
    out.radius = outer ? c.radius + r : c.radius - r;
    if (!(out.radius > 0.0))
        out.radius = 1.0;
    return out;
}

// Candidate fillet centres in the order they are found. The intersection routines leave their points in the
// shared intersection table; they are copied out before the next intersection overwrites them.
struct CentreList {
    static constexpr int kCapacity = 11;
    CGePoint points[kCapacity];
    int count = 0;
    int limit = kCapacity;  // collecting one more than this ends the routine with no result
    bool overflow = false;

    void TakeFromTable(int found)
    {
        const GeIntersectionTable& table = GeState().IntersectionTable;
        for (int i = 0; i < found && static_cast<size_t>(i) < table.count; ++i) {
            if (count >= limit) {
                overflow = true;
                return;
            }
            points[count++] = table.points[i];
        }
    }
};

// Tangent point on the segment: where the probe through K at right angles to the segment, reaching 3r to each
// side, meets the bounded segment.
bool TangentOnSegment(const CGeLine& seg, const CGePoint& k, double r, CGePoint& out)
{
    double ux, uy;
    if (!UnitDirection(seg, ux, uy))
        return false;
    const double nx = -uy * 3.0 * r, ny = ux * 3.0 * r;  // direction + 90 degrees
    const CGeLine probe{k.x - nx, k.y - ny, k.x + nx, k.y + ny};
    return IntersectSegmentPair(probe, seg, kGeBothBounded, &out) == 1;
}

// Tangent point on the circle: the one point where the probe from the centre to 3r beyond K meets the circle.
bool TangentOnCircle(const CGeCircle& circle, const CGePoint& k, double r, CGePoint& out)
{
    const CGePoint centre = circle.Centre();
    const double dir = centre.AngleTo(k);
    const double reach = std::hypot(k.x - centre.x, k.y - centre.y) + 3.0 * r;
    const CGeLine probe{centre.x, centre.y, centre.x + reach * std::cos(dir), centre.y + reach * std::sin(dir)};
    CGePoint found[2];
    if (IntersectCircle(probe, circle, kGeBothBounded, found, 2) != 1)
        return false;
    out = found[0];
    return true;
}

// Fills the next slot with the arc about K from T1 to T2 the short way round. Candidates whose arc would have
// no radius or no sweep are dropped rather than counted with a slot left as the caller had it.
void TakeSlot(const CGePoint& k, const CGePoint& t1, const CGePoint& t2, CGeArc* out, int& taken)
{
    if (taken >= kFilletMaxCandidates)
        return;
    const double rho = std::hypot(t1.x - k.x, t1.y - k.y);
    const double start = k.AngleTo(t1);
    double sweep = k.AngleTo(t2) - start;
    if (sweep < 0.0)
        sweep += kTwoPi;
    if (!(rho > 0.0) || !(sweep > kMinAngle))
        return;
    if (sweep > kPi)
        sweep = -(kTwoPi - sweep);
    CGeArc& arc = out[taken++];
    arc.radius = rho;
    arc.cx = k.x;
    arc.cy = k.y;
    arc.startAngle = start;
    arc.sweep = sweep;
}

bool RadiusUsable(double r) { return std::isfinite(r) && r > 0.0; }
}  // namespace

bool CornerFilletArc(const CGePoint& a, const CGePoint& b, const CGePoint& c, double radius, CGeArc& arc)
{
    Corner k;
    if (std::isnan(radius) || !ReadCorner(a, b, c, k))
        return false;
    const double m = k.Shorter();
    // A straight corner or a turn of at most 1e-4 makes no arc.
    if (!(m >= kMinSide) || !(std::fabs(k.turn) > kMinAngle))
        return false;
    const double e = k.TangentPerRadius();
    const double usable = kUsableShare * m;
    double r = radius;
    double t = 0.0;
    if (r <= 0.0) {
        t = usable;
        r = t / e;
    } else if (!ShrinkToFit(e, usable, r, t)) {
        return false;
    }
    if (!RadiusUsable(r))
        return false;

    const double ux = k.abx / k.ab, uy = k.aby / k.ab;
    const CGePoint t1{b.x - t * ux, b.y - t * uy};
    // The centre lies r from T1 at right angles to AB, on the side the corner turns to.
    const CGePoint centre = k.turn > 0.0 ? CGePoint{t1.x - r * uy, t1.y + r * ux} : CGePoint{t1.x + r * uy, t1.y - r * ux};
    return arc.Set(centre, r, centre.AngleTo(t1), k.turn);
}

bool GetRoundCornerPrm(const CGePoint& a, const CGePoint& b, const CGePoint& c, double radius, CGePoint& t1,
                       CGePoint& t2, double* bulge, CGePoint* arcMid)
{
    Corner k;
    if (!(radius > 0.0) || !ReadCorner(a, b, c, k))
        return false;
    const double m = k.Shorter();
    if (!(m >= kMinSide) || k.turn == 0.0)
        return false;
    const double e = k.TangentPerRadius();
    double r = radius;
    double t = 0.0;
    if (!ShrinkToFit(e, m, r, t))
        return false;

    t1 = CGePoint{b.x - t * k.abx / k.ab, b.y - t * k.aby / k.ab};
    t2 = CGePoint{b.x + t * k.bcx / k.bc, b.y + t * k.bcy / k.bc};
    double s = (1.0 - std::cos(std::fabs(k.turn) / 2.0)) * r;
    if (k.turn < 0.0)
        s = -s;
    const double cx = t2.x - t1.x, cy = t2.y - t1.y;
    const double chord = std::hypot(cx, cy);
    if (bulge)
        *bulge = chord > 0.0 ? s / (chord / 2.0) : 0.0;
    if (arcMid) {
        // The chord's midpoint moved by the sagitta to the right of T1 -> T2.
        const double ux = chord > 0.0 ? cx / chord : 0.0;
        const double uy = chord > 0.0 ? cy / chord : 0.0;
        *arcMid = CGePoint{(t1.x + t2.x) / 2.0 + s * uy, (t1.y + t2.y) / 2.0 - s * ux};
    }
    return true;
}

bool FilletTangentAndDistance(const CGePoint& a, const CGePoint& b, const CGePoint& c, double radius,
                              double* tangentLength, double* cornerDistance)
{
    Corner k;
    if (!RadiusUsable(radius) || !ReadCorner(a, b, c, k))
        return false;
    const double half = std::fabs(k.turn) / 2.0;
    if (tangentLength)
        *tangentLength = radius * std::tan(half);
    if (cornerDistance) {
        // sqrt(T^2 + r^2) - r = r (1/cos(half) - 1), written so that a slight turn keeps its precision.
        const double sq = std::sin(half / 2.0);
        *cornerDistance = radius * 2.0 * sq * sq / std::cos(half);
    }
    return true;
}

double FilletRadiusFromTangent(const CGePoint& a, const CGePoint& b, const CGePoint& c, double tangentLength)
{
    Corner k;
    if (!(tangentLength > 0.0) || !std::isfinite(tangentLength) || !ReadCorner(a, b, c, k))
        return 0.0;
    const double e = k.TangentPerRadius();
    if (!(e > 0.0))
        return 0.0;
    const double r = tangentLength / e;
    return std::isfinite(r) ? r : 0.0;
}

double FilletRadiusFromDistance(const CGePoint& a, const CGePoint& b, const CGePoint& c, double cornerDistance)
{
    Corner k;
    if (!(cornerDistance > 0.0) || !std::isfinite(cornerDistance) || !ReadCorner(a, b, c, k))
        return 0.0;
    // sqrt(1 + tan^2(half)) - 1 = 1/cos(half) - 1, in the form that keeps its precision for a slight turn.
    const double half = std::fabs(k.turn) / 2.0;
    const double sq = std::sin(half / 2.0);
    const double perRadius = 2.0 * sq * sq / std::cos(half);
    if (!(perRadius > 0.0))
        return 0.0;
    const double r = cornerDistance / perRadius;
    return std::isfinite(r) ? r : 0.0;
}

int ComputeFilletArcArc(const CGeCircle& circle1, const CGeCircle& circle2, double radius, CGeArc* out)
{
    if (!out || !RadiusUsable(radius) || !FiniteCircle(circle1) || !FiniteCircle(circle2))
        return 0;
    CentreList centres;
    for (const bool outer1 : {false, true}) {
        for (const bool outer2 : {false, true}) {
            centres.TakeFromTable(IntersectCircle(OffsetCircle(circle1, radius, outer1), OffsetCircle(circle2, radius, outer2)));
            if (centres.overflow)
                return 0;
        }
    }
    int taken = 0;
    for (int i = 0; i < centres.count; ++i) {
        CGePoint t1, t2;
        if (TangentOnCircle(circle1, centres.points[i], radius, t1) &&
            TangentOnCircle(circle2, centres.points[i], radius, t2))
            TakeSlot(centres.points[i], t1, t2, out, taken);
    }
    return taken;
}

int ComputeFilletLineLine(const CGeLine& segment1, const CGeLine& segment2, double radius, CGeArc* out)
{
    if (!out || !RadiusUsable(radius) || !UsableSegment(segment1) || !UsableSegment(segment2))
        return 0;
    CentreList centres;
    centres.limit = 4;
    for (const bool left1 : {true, false}) {
        for (const bool left2 : {true, false}) {
            centres.TakeFromTable(IntersectSegmentPair(OffsetSegment(segment1, radius, left1),
                                                       OffsetSegment(segment2, radius, left2), kGeBothBounded));
            if (centres.overflow)
                return 0;
        }
    }
    int taken = 0;
    for (int i = 0; i < centres.count; ++i) {
        CGePoint t1, t2;
        if (TangentOnSegment(segment1, centres.points[i], radius, t1) &&
            TangentOnSegment(segment2, centres.points[i], radius, t2))
            TakeSlot(centres.points[i], t1, t2, out, taken);
    }
    return taken;
}

int ComputeFilletLineArc(const CGeLine& segment, const CGeCircle& circle, double radius, CGeArc* out)
{
    if (!out || !RadiusUsable(radius) || !UsableSegment(segment) || !FiniteCircle(circle))
        return 0;
    CentreList centres;
    for (const bool left : {true, false}) {
        for (const bool outer : {false, true}) {
            centres.TakeFromTable(IntersectCircle(OffsetSegment(segment, radius, left),
                                                  OffsetCircle(circle, radius, outer), kGeBothBounded));
            if (centres.overflow)
                return 0;
        }
    }
    int taken = 0;
    for (int i = 0; i < centres.count; ++i) {
        CGePoint t1, t2;
        if (TangentOnSegment(segment, centres.points[i], radius, t1) &&
            TangentOnCircle(circle, centres.points[i], radius, t2))
            TakeSlot(centres.points[i], t1, t2, out, taken);
    }
    return taken;
}
