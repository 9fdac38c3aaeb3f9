// Arc records: measures, queries and edits.
#include <algorithm>
#include <cmath>

#include "foundation/geometry/angles.h"
#include "foundation/geometry/arc.h"
#include "foundation/geometry/curve_util.h"
#include "foundation/geometry/ge_box.h"

using gecurve::kHalfPi;
using gecurve::kPi;
using gecurve::kTwoPi;
using gecurve::WrapOnce;

namespace {

// The bounds may come in either order, and a value equal to one of them does not count.
bool StrictlyBetween(double v, double a, double b) { return std::min(a, b) < v && v < std::max(a, b); }

}  // namespace

double CGeArc::Length() const { return std::fabs(sweep) * radius; }

// A sweep above a half turn has the same chord as the rest of the circle, so it is folded to 2pi -
// a. The root is sin(a2 / 2) written through the cosine. Radius 10 with a three-quarter turn: a2 =
// pi/2, and 20 * sqrt(1 - 0.5) gives 14.14.
double CGeArc::ChordLength() const {
    double a = std::fabs(sweep);
    if (a > kTwoPi)
        a = NormalizeAngle(a);
    if (a == 0.0)
        return 0.0;
    if (a == kPi)
        return 2.0 * radius;
    const double a2 = a > kPi ? kTwoPi - a : a;
    const double c = std::cos(a2 / 2.0);
    return 2.0 * radius * std::sqrt(1.0 - c * c);
}

double CGeArc::GetBulge() const {
    const double b = std::tan(std::fabs(sweep) / 4.0);
    return sweep < 0.0 ? -b : b;
}

// The bulge is the sagitta over half the chord, so multiplying back gives the height. A half turn
// of radius 10 has chord 20 and bulge 1, hence 10. The sign of the bulge is dropped.
double CGeArc::Sagitta() const {
    const double b = GetBulge();
    if (b == 0.0)
        return 0.0;
    return ChordLength() / 2.0 * std::fabs(b);
}

// Up to a half turn, the triangle between centre and chord is taken off the pie slice r2 * h;
// beyond it the centre lies inside the segment and the triangle is added. With radius 2, a quarter
// turn gives 3.14 - 2 = 1.14 and a three-quarter turn 9.42 + 2 = 11.42.
double CGeArc::SegmentArea() const {
    const double a = std::fabs(sweep);
    const double h = a / 2.0;
    const double r2 = radius * radius;
    if (h < kHalfPi)
        return r2 * h - r2 * std::sin(h) * std::cos(h);
    const double phi = (kTwoPi - a) / 2.0;
    return r2 * h + r2 * std::sin(phi) * std::cos(phi);
}

double CGeArc::EndAngle() const { return WrapOnce(startAngle + sweep); }

double CGeArc::EndTangentAngle() const {
    const double e = EndAngle();
    return WrapOnce(sweep >= 0.0 ? e + kHalfPi : e - kHalfPi);
}

double CGeArc::StartTangentBack() const { return WrapOnce(sweep < 0.0 ? startAngle + kHalfPi : startAngle - kHalfPi); }

void CGeArc::GetExtents(CGeLine& box) const {
    const CGePoint s = StartPoint();
    const CGePoint e = EndPoint();
    box = CGeLine{std::min(s.x, e.x), std::min(s.y, e.y), std::max(s.x, e.x), std::max(s.y, e.y)};
    // Five steps of at most 72 degrees: each crosses at most one of the two axes through the centre, and where
    // it does, the circle's extreme point on that axis belongs to the arc.
    const double step = sweep / 5.0;
    // The box already holds both end points, so the walk has to add just the axis extremes passed
    // on the way. Radius 10 about the origin, start 0, sweep pi: the samples at 72 and 108 degrees
    // lie either side of x = 0 with y positive, which adds (0, 10).
    CGePoint p = s;
    for (int i = 1; i <= 5; ++i) {
        double c, sn;
        CachedCosSin(startAngle + i * step, c, sn);
        const CGePoint q{cx + radius * c, cy + radius * sn};
        // A step is too short to reach the opposite side of the circle, so the side of p alone
        // tells which of the two extremes on the axis was passed.
        if (StrictlyBetween(cy, p.y, q.y))
            BoxTakeIn(box, CGePoint{p.x < cx ? cx - radius : cx + radius, cy});
        else if (StrictlyBetween(cx, p.x, q.x))
            BoxTakeIn(box, CGePoint{cx, p.y >= cy ? cy + radius : cy - radius});
        p = q;
    }
    // From a half turn on, the centre already lies inside the box of the arc. A smaller slice can
    // have its tip outside it.
    if (sector && std::fabs(sweep) < kPi)
        BoxTakeIn(box, Centre());
}

// Angle swept from the start direction to the point's direction, in the arc's sense, in [0, 2pi).
static double SweepToDirection(const CGeArc& arc, const CGePoint& p) {
    const CGePoint s = arc.StartPoint();
    const double dp = VectorAngle(p.x - arc.cx, p.y - arc.cy);
    // The start direction is measured from the start point, not read from startAngle, so both
    // directions come from VectorAngle in the same range even if startAngle was stored
    // unnormalised.
    const double ds = VectorAngle(s.x - arc.cx, s.y - arc.cy);
    // A clockwise arc swaps the operands: starting at pi/2, a point in direction 0 has been
    // reached after pi/2, not after 3pi/2.
    return gecurve::PositiveDiff(arc.sweep >= 0.0 ? dp - ds : ds - dp);
}

// The swept angle stays below 2pi, so an arc with a full turn contains every direction.
bool CGeArc::ContainsAngleOf(const CGePoint& p) const { return std::fabs(sweep) > SweepToDirection(*this, p); }

bool CGeArc::IsOnArc(const CGePoint& p, double tolerance) const {
    return ContainsAngleOf(p) && std::fabs(PointDistance(Centre(), p) - radius) <= tolerance;
}

// The result is not limited to the arc. A direction past the end gives more than Length(), and one
// just before the start gives nearly the whole circumference; callers that need a point on the arc
// must test ContainsAngleOf as well.
double CGeArc::LengthToPoint(const CGePoint& p, CGePoint* onArc) const {
    if (onArc != nullptr) {
        const double d = VectorAngle(p.x - cx, p.y - cy);
        *onArc = CGePoint{cx + radius * std::cos(d), cy + radius * std::sin(d)};
    }
    return radius * SweepToDirection(*this, p);
}

void CGeArc::PointAtLength(double length, CGePoint* point, double* angle, double* tangent) const {
    // A radius of 0 would divide by zero; x = 0 makes each length land on the centre. Lengths are
    // not clamped, so negative ones or ones beyond Length() run on round the circle.
    const double x = radius > 0.0 ? length / radius : 0.0;
    const bool ccw = sweep >= 0.0;
    const double a = ccw ? startAngle + x : startAngle - x;
    if (angle != nullptr)
        *angle = NormalizeAngle(a);
    if (tangent != nullptr)
        *tangent = NormalizeAngle(ccw ? a + kHalfPi : a - kHalfPi);
    if (point != nullptr)
        *point = CGePoint{cx + radius * std::cos(a), cy + radius * std::sin(a)};
}

double CGeArc::SignedDistTo(const CGePoint& p) const {
    // Outside the circle is to the right of counter-clockwise travel and to the left of clockwise
    // travel, hence the flip. A point 2 beyond the circle, within the sweep, gives 2 or -2.
    double r = PointDistance(Centre(), p) - radius;
    if (sweep < 0.0)
        r = -r;
    if (ContainsAngleOf(p))
        return r;
    // Beyond the ends, the distance is to the nearer end point, but the sign still comes from the
    // side of the full circle.
    const double d = std::min(PointDistance(p, StartPoint()), PointDistance(p, EndPoint()));
    return r < 0.0 ? -d : d;
}

double CGeArc::NearestPoint(const CGePoint& p, CGePoint* nearest, double* along) const {
    const double b = SweepToDirection(*this, p);
    CGePoint n;
    double l;
    // Directions outside the sweep, and the start direction itself (b = 0), go on to the
    // comparison of the end points. On equal distances the end wins, with the full length as the
    // position.
    if (b < std::fabs(sweep) && radius * b > 0.0) {
        const double d = VectorAngle(p.x - cx, p.y - cy);
        n = CGePoint{cx + radius * std::cos(d), cy + radius * std::sin(d)};
        l = radius * b;
    } else {
        const CGePoint s = StartPoint();
        const CGePoint e = EndPoint();
        if (PointDistance(p, s) < PointDistance(p, e)) {
            n = s;
            l = 0.0;
        } else {
            n = e;
            l = std::fabs(sweep) * radius;
        }
    }
    if (nearest != nullptr)
        *nearest = n;
    if (along != nullptr)
        *along = l;
    return PointDistance(p, n);
}

int CGeArc::TangentPointsFrom(const CGePoint& p, CGePoint out[2]) const {
    const double d = PointDistance(p, Centre());
    // The negated comparison also turns away a distance that is not a number. Points inside or on
    // the circle have no pair of tangents, and t below would be zero or undefined.
    if (!(d > radius) || !std::isfinite(d) || out == nullptr)
        return 0;
    // The tangent points lie on the circle: seen from p they are t away, phi either side of the centre.
    const double t = std::sqrt(d * d - radius * radius);
    // With radius 5 and p at distance 13, t = 12 and phi = atan(5 / 12), about 0.395 radians
    // either side of the direction to the centre.
    const double phi = std::atan(radius / t);
    const double delta = VectorAngle(cx - p.x, cy - p.y);
    int n = 0;
    for (const double a : {delta + phi, delta - phi}) {
        const CGePoint q{p.x + t * std::cos(a), p.y + t * std::sin(a)};
        if (ContainsAngleOf(q))
            out[n++] = q;
    }
    return n;
}

bool CGeArc::CrossesBox(const CGeLine& box, bool pickMode) const {
    if (pickMode) {
        const CGePoint bc{0.5 * (box.x1 + box.x2), 0.5 * (box.y1 + box.y2)};
        const double d = PointDistance(Centre(), bc);
        // The band reaches 0.6 of the box height either side, slightly more than half the box. A
        // box 10 high picks a circle of radius 50 when its centre is between 44 and 56 from the
        // arc's centre.
        const double h = 0.6 * (box.y2 - box.y1);
        if (d - h < radius && radius < d + h && ContainsAngleOf(bc))
            return true;
        if (!sector)
            return false;
        const CGePoint s = StartPoint();
        const CGePoint e = EndPoint();
        return BoxCrossesSegment(box, CGeLine{cx, cy, s.x, s.y}) || BoxCrossesSegment(box, CGeLine{cx, cy, e.x, e.y});
    }
    CGePoint points[kMaxPoints];
    // The arc is tested as a chain of chords at 256 per turn, which stray from the true curve by
    // at most about 0.000075 of the radius.
    const int n = ComputePoints(points, 256, false);
    return BoxCrossesPointChain(box, points, static_cast<size_t>(std::max(n, 0)), sector);
}

bool BoxPicksArc(const CGeLine& box, const CGeArc& arc) { return arc.CrossesBox(box, true); }

void CGeArc::SetStartAngle(double angle) { startAngle = NormalizeAngle(angle); }

void CGeArc::ExtendBy(double length) {
    if (!(radius > 0.0))
        return;
    const double x = length / radius;
    const double magnitude = std::fabs(sweep) + 2.0 * x;
    // A shortening that would leave no arc (or turn it round) changes nothing, like a lengthening past a
    // full turn.
    if (!(magnitude < kTwoPi) || !(magnitude > 1e-4))
        return;
    // The limits are checked before anything changes, and the lower one matches SetSweep's, so the
    // start cannot move without the sweep following.
    const bool ccw = sweep >= 0.0;
    // The start moves against the direction of travel by x while the sweep grows by 2x, so both
    // ends gain the same length. Radius 10, length 5, sweep 1: x = 0.5 and the sweep becomes 2.
    startAngle = NormalizeAngle(ccw ? startAngle - x : startAngle + x);
    SetSweep(ccw ? magnitude : -magnitude);
}

void CGeArc::Reverse() {
    // The new start needs the old sweep, so it must be computed before the sign is turned.
    startAngle = WrapOnce(startAngle + sweep);
    sweep = -sweep;
}

void CGeArc::Complement() {
    startAngle = WrapOnce(startAngle + sweep);
    // Starting at the old end, the arc runs on to the old start: pi/2 becomes 3pi/2, and -pi/2
    // becomes -3pi/2.
    sweep = sweep > 0.0 ? kTwoPi - sweep : -sweep - kTwoPi;
}

void CGeArc::Scale(const CGePoint& base, double sx, double sy) {
    if (sx == 0.0 || sy == 0.0)
        return;
    auto scaled = [&](const CGePoint& p) {
        return CGePoint{base.x + (p.x - base.x) * sx, base.y + (p.y - base.y) * sy};
    };
    if (sx > 0.0 && sy > 0.0) {
        const CGePoint c = scaled(Centre());
        cx = c.x;
        cy = c.y;
        // Unequal factors would make an ellipse. The smaller one is used so the record stays a
        // circle: factors 2 and 3 double the radius.
        radius *= std::min(sx, sy);
        return;
    }
    // A mirroring scale: rebuild the arc from its scaled start, middle and end points.
    const CGePoint s = scaled(StartPoint());
    const CGePoint m = scaled(MidPoint());
    const CGePoint e = scaled(EndPoint());
    const CGePoint c = scaled(Centre());
    cx = c.x;
    cy = c.y;
    radius = PointDistance(c, s);
    startAngle = VectorAngle(s.x - c.x, s.y - c.y);
    // Positive when start, middle and end turn counter-clockwise. The sense is measured because
    // the signs differ in effect: one negative factor reverses it, while two amount to a half turn
    // and keep it.
    const double turn = (m.y - e.y) * (s.x - e.x) - (m.x - e.x) * (s.y - e.y);
    sweep = turn > 0.0 ? SweepAngle(s, c, e) : -SweepAngleCw(s, c, e);
}

void CGeArc::Rotate(const CGePoint& about, double angle) {
    CGePoint c = Centre();
    c.RotateAbout(about, angle);
    cx = c.x;
    cy = c.y;
    startAngle = NormalizeAngle(startAngle + angle);
}

void CGeArc::Mirror(const CGeLine& line) {
    // Start and centre are both taken before cx and cy change, since StartPoint depends on them. A
    // reflection keeps the radius but reverses the sense of travel, so the sweep changes sign.
    CGePoint s = StartPoint();
    CGePoint c = Centre();
    MirrorPointAboutLine(s, line);
    MirrorPointAboutLine(c, line);
    cx = c.x;
    cy = c.y;
    startAngle = VectorAngle(s.x - c.x, s.y - c.y);
    sweep = -sweep;
}
