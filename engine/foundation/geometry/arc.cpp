// Arc records: construction forms.
#include "foundation/geometry/arc.h"

#include <cfloat>
#include <cmath>

#include "foundation/geometry/angles.h"
#include "foundation/geometry/curve_util.h"
#include "foundation/geometry/ge_segment_intersect.h"
#include "foundation/geometry/geom_state.h"

using gecurve::AllFinite;
using gecurve::kHalfPi;
using gecurve::kPi;
using gecurve::kTwoPi;

namespace {

// Sweeps at or below this magnitude make no arc.
constexpr double kMinSweep = 1e-4;

// Direction from the centre c to p.
double DirFrom(const CGePoint& c, const CGePoint& p) { return VectorAngle(p.x - c.x, p.y - c.y); }

// Stores the centre, radius, start direction and sweep of the arc; the sector flag stays as it is.
void Place(CGeArc& arc, const CGePoint& centre, double r, double start, double s) {
    arc.cx = centre.x;
    arc.cy = centre.y;
    arc.radius = r;
    arc.startAngle = start;
    arc.sweep = s;
}

// p moved by d along the angle, the cosine and sine through the angle cache.
CGePoint Polar(const CGePoint& p, double angle, double d) {
    CGePoint out;
    PolarPoint(p, out, angle, d);
    return out;
}

}  // namespace

CGePoint CGeArc::StartPoint() const {
    return CGePoint{cx + radius * std::cos(startAngle), cy + radius * std::sin(startAngle)};
}

CGePoint CGeArc::EndPoint() const {
    // A clockwise sweep is negative, so the same sum serves both directions.
    const double e = startAngle + sweep;
    return CGePoint{cx + radius * std::cos(e), cy + radius * std::sin(e)};
}

CGePoint CGeArc::MidPoint() const {
    const double m = startAngle + 0.5 * sweep;
    return CGePoint{cx + radius * std::cos(m), cy + radius * std::sin(m)};
}

bool CGeArc::SetSweep(double s) {
    if (!std::isfinite(s) || !(std::fabs(s) > kMinSweep))
        return false;
    // The magnitude is reduced on its own and the sign put back afterwards, so both directions are
    // treated alike.
    const double magnitude = gecurve::ReduceTurns(std::fabs(s));
    sweep = s < 0.0 ? -magnitude : magnitude;
    return true;
}

bool CGeArc::Set(const CGePoint& centre, double r, double start, double s) {
    // Written as a negated comparison so that a NaN radius is refused too.
    if (!(r > 0.0) || !AllFinite({centre.x, centre.y, r, start}))
        return false;
    // The fields are filled in a copy, so a refused sweep leaves this arc unchanged.
    CGeArc next = *this;
    if (!next.SetSweep(s))
        return false;
    next.cx = centre.x;
    next.cy = centre.y;
    next.radius = r;
    next.startAngle = start;
    next.sector = false;
    *this = next;
    return true;
}

bool CGeArc::FromCentreRadiusAngles(const CGePoint& centre, double r, double start, double end, bool clockwise) {
    if (!(r > 0.0) || !AllFinite({centre.x, centre.y, r, start, end}))
        return false;
    const double a = NormalizeAngle(start);
    const double b = NormalizeAngle(end);
    // The difference is brought into one turn in the direction of travel: from 350 to 10 degrees
    // is 20 counter-clockwise and 340 clockwise. Angles a whole turn apart give 0 and are refused,
    // so this form makes no full circle.
    const double s = clockwise ? NormalizeAngle(a - b) : NormalizeAngle(b - a);
    if (!(s > kMinSweep))
        return false;
    Place(*this, centre, r, a, clockwise ? -s : s);
    sector = false;
    return true;
}

bool CGeArc::FromCentreStartSweep(const CGePoint& centre, const CGePoint& start, double s) {
    // Only a zero sweep is refused here: kMinSweep is not applied and whole turns are not taken
    // off, so the caller's sweep is stored as given. The sector flag also keeps its value.
    if (!IsFinitePoint(centre) || !IsFinitePoint(start) || !std::isfinite(s) || s == 0.0)
        return false;
    const double r = PointDistance(centre, start);
    if (!(r > 0.0))
        return false;
    Place(*this, centre, r, DirFrom(centre, start), s);
    return true;
}

bool CGeArc::FromCentreStartEnd(const CGePoint& centre, const CGePoint& start, const CGePoint& endDir,
                                bool clockwise) {
    if (!IsFinitePoint(centre) || !IsFinitePoint(start) || !IsFinitePoint(endDir))
        return false;
    const double r = PointDistance(centre, start);
    if (!(r > 0.0))
        return false;
    // Only the direction of endDir counts. The radius comes from the start point, so the arc ends
    // on the ray towards endDir and not necessarily at that point.
    const double c = clockwise ? SweepAngleCw(start, centre, endDir) : SweepAngle(start, centre, endDir);
    if (!(c > kMinSweep))
        return false;
    Place(*this, centre, r, DirFrom(centre, start), clockwise ? -c : c);
    return true;
}

bool CGeArc::FromCentreStartChord(const CGePoint& centre, const CGePoint& start, double chord, bool longWay) {
    if (!IsFinitePoint(centre) || !IsFinitePoint(start) || std::isnan(chord))
        return false;
    const double r = PointDistance(centre, start);
    if (!(r > 0.0))
        return false;
    double k = std::fabs(chord);
    // A zero chord, or one longer than the diameter, is taken as the diameter and leads to a half
    // circle.
    if (k == 0.0 || k > 2.0 * r)
        k = 2.0 * r;
    double s;
    if (k < 2.0 * r) {
        const double q = k / (2.0 * r);
        // A chord is 2r sin(s/2), so q is the sine of half the sweep and the root its cosine. With
        // r = 1 and k = 1, q is 0.5 and s is pi/3; the long way is then 5pi/3, also
        // counter-clockwise.
        s = 2.0 * std::acos(std::sqrt(1.0 - q * q));
        if (longWay)
            s = kTwoPi - s;
    } else {
        // Both ways round a diameter are equally long, so longWay chooses the clockwise half
        // instead.
        s = longWay ? -kPi : kPi;
    }
    Place(*this, centre, r, DirFrom(centre, start), s);
    return true;
}

bool CGeArc::FromStartEndAngle(const CGePoint& p1, const CGePoint& p2, double x) {
    if (!IsFinitePoint(p1) || !IsFinitePoint(p2) || !std::isfinite(x) || x == 0.0 || std::fabs(x) >= kTwoPi)
        return false;
    if (PointsSameWithinTolerance(p1, p2))
        return false;
    const CGePoint mid = Midpoint(p1, p2);
    const double ax = std::fabs(x);
    // The centre of a half circle is the middle of its chord, so no offset is needed.
    if (ax == kPi)
        return FromCentreStartSweep(mid, p1, x);
    const double f = PointDistance(p1, p2);
    const double g = DirFrom(p1, p2);
    double h;
    if (ax < kPi) {
        // The centre lies (f/2) / tan(ax/2) from the chord's middle, measured towards the right of
        // p1 to p2; a counter-clockwise arc below a half circle has it on the left, hence the
        // minus. From (0, 0) to (2, 0) with x = pi/2, h is -1 and the centre (1, 1).
        h = std::tan(kHalfPi - ax / 2.0) * f / 2.0;
        if (x > 0.0)
            h = -h;
    } else {
        // Past a half circle the centre crosses to the other side of the chord. The angle left to
        // a full turn gives the distance, and the sign rule is reversed.
        h = std::tan(kHalfPi - (kTwoPi - ax) / 2.0) * f / 2.0;
        if (x < 0.0)
            h = -h;
    }
    return FromCentreStartSweep(Polar(mid, g - kHalfPi, h), p1, x);
}

bool CGeArc::FromStartEndRadius(const CGePoint& p1, const CGePoint& p2, double r, bool clockwise, bool longWay) {
    if (!IsFinitePoint(p1) || !IsFinitePoint(p2) || !std::isfinite(r) || PointsSameWithinTolerance(p1, p2))
        return false;
    const double g = 0.5 * PointDistance(p1, p2);
    if (!(g > 0.0))
        return false;
    // No circle with a radius below half the chord reaches both points, so the radius is raised to
    // that least value; zero and negative radii end up there as well.
    if (r < g)
        r = g;
    const CGePoint mid = Midpoint(p1, p2);
    if (std::fabs(r - g) < 1e-5) {
        // A half circle on the chord; its radius is half the chord so that it ends on p2.
        Place(*this, mid, g, DirFrom(mid, p1), clockwise ? -kPi : kPi);
        return true;
    }
    // Distance of the centre from the chord, by Pythagoras: a chord of 6 with radius 5 has g = 3
    // and l = 4.
    const double l = std::sqrt(r * r - g * g);
    const double dir = DirFrom(p1, p2);
    // Counter-clockwise: the short way has the centre on the left; clockwise: on the right. The long way
    // takes the other side.
    const bool left = clockwise == longWay;
    const CGePoint centre = Polar(mid, left ? dir + kHalfPi : dir - kHalfPi, l);
    // Measured from the computed centre, so the sweep runs exactly to the direction of p2.
    const double s = clockwise ? -SweepAngleCw(p1, centre, p2) : SweepAngle(p1, centre, p2);
    Place(*this, centre, r, DirFrom(centre, p1), s);
    return true;
}

bool CGeArc::FromStartEndLength(const CGePoint& p1, const CGePoint& p2, double length, bool clockwise) {
    if (!IsFinitePoint(p1) || !IsFinitePoint(p2) || !std::isfinite(length))
        return false;
    const double a = PointDistance(p1, p2);
    // An arc is longer than its chord, so a length equal to the chord is refused too.
    if (!(a > 0.0) || !(length > a))
        return false;
    // The longest arc the search may find turns by kMaxTurn at its start (twice that in all); a longer
    // length has no arc within reach and is refused at once rather than searched for.
    constexpr double kMaxTurn = kPi - 0.001;
    // An arc leaving its chord at angle b has length a * b / sin(b), which grows steadily with b
    // up to pi. At kMaxTurn that is roughly 3140 chords.
    if (length > a * kMaxTurn / std::sin(kMaxTurn))
        return false;
    // The trial arc runs from (0, 0) to (a, 0); its start tangent b is searched upwards in steps that shrink
    // by five each time the trial overshoots. A direction that FromStartDirEnd refuses (too close to the
    // chord's far side) counts as an overshoot. The search is bounded: a length it cannot reach to within
    // 1e-6 at the precision of the numbers is refused.
    const CGePoint origin{0.0, 0.0};
    const CGePoint far{a, 0.0};
    double b = 0.1;
    double step = 0.1;
    double lower = 0.0;
    CGeArc trial;
    bool found = false;
    for (int iteration = 0; iteration < 4000; ++iteration) {
        const bool made = trial.FromStartDirEnd(origin, b, far);
        const double trialLength = made ? trial.Length() : HUGE_VAL;
        // A trial that is not too long raises the lower bound, so the accepted one is longer than
        // asked by less than 1e-6. With a = 1 and length = 1.1, b climbs to 0.7 (1.087),
        // overshoots at 0.8 (1.115) and resumes at 0.72 in steps of 0.02.
        if (made && trialLength <= length) {
            lower = b;
            b += step;
        } else if (made && trialLength - length < 1e-6) {
            found = true;
            break;
        } else {
            step /= 5.0;
            // Once the step no longer changes lower, further trials would repeat the same arc.
            if (step < 1e-300 || lower + step == lower)
                break;
            b = lower + step;
        }
    }
    if (!found)
        return false;
    const double half = trial.sweep / 2.0;
    // This is (1 - cos) / sin of half the sweep, the tangent of a quarter of it; a half circle
    // gives 1. The ratio does not depend on position, so it carries the trial's shape over to the
    // real end points. The trial runs clockwise, so its sign is dropped and the caller's flag sets
    // the direction.
    double bulge = std::fabs((1.0 - std::cos(half)) * trial.radius / (std::sin(half) * trial.radius));
    if (clockwise)
        bulge = -bulge;
    return FromStartBulgeEnd(p1, bulge, p2);
}

bool CGeArc::FromStartBulgeEnd(const CGePoint& p1, double bulge, const CGePoint& p2) {
    if (!IsFinitePoint(p1) || !IsFinitePoint(p2) || !std::isfinite(bulge) || !(std::fabs(bulge) > 0.001))
        return false;
    const double chord = PointDistance(p1, p2);
    if (!(chord > 0.0))
        return false;
    // The bulge is the arc's height over half its chord. A positive one puts the middle point to
    // the right of p1 to p2, which makes the arc counter-clockwise: from (0, 0) to (2, 0) with
    // bulge 1 it is (1, -1).
    const CGePoint onArc = Polar(Midpoint(p1, p2), DirFrom(p1, p2) - kHalfPi, chord / 2.0 * bulge);
    return FromThreePoints(p1, onArc, p2);
}

bool CGeArc::FromStartSagittaEnd(const CGePoint& p1, const CGePoint& p2, double sagitta) {
    const double chord = PointDistance(p1, p2);
    if (!(chord > 0.0) || !std::isfinite(chord))
        return false;
    // A chord of 8 with sagitta 2 gives bulge 0.5. The sign of the sagitta passes through and
    // chooses the side.
    return FromStartBulgeEnd(p1, sagitta / (chord / 2.0), p2);
}

bool CGeArc::FromStartDirEnd(const CGePoint& p1, double dir, const CGePoint& p2) {
    if (!IsFinitePoint(p1) || !IsFinitePoint(p2) || !std::isfinite(dir))
        return false;
    const double chord = PointDistance(p1, p2);
    if (!(chord > 0.0))
        return false;
    double g = DirFrom(p1, p2);
    if (g > kPi)
        g -= kTwoPi;
    // Signed angle from the start direction to the chord, brought to the shorter way round. It is
    // half the sweep, by the tangent-chord rule.
    double c = g - dir;
    if (c > kPi)
        c -= kTwoPi;
    else if (c < -kPi)
        c += kTwoPi;
    const double ac = std::fabs(c);
    // Near 0 or pi the chord lies along the start direction, the sine below nears 0 and the radius
    // would grow without bound.
    if (!(ac > 0.001 && ac < 3.1405926535897932))
        return false;
    const double r = (chord / 2.0) / std::sin(ac);
    // The centre is square to the start direction, on the side the chord turns to. Leaving (0, 0)
    // downwards for (2, 0) gives c = pi/2, r = 1, centre (1, 0) and a sweep of pi.
    const CGePoint centre = Polar(p1, c > 0.0 ? dir + kHalfPi : dir - kHalfPi, r);
    Place(*this, centre, r, DirFrom(centre, p1), 2.0 * c);
    return true;
}

bool CGeArc::FromStartDirSweepRadius(const CGePoint& p, double dir, double s, double r) {
    if (!IsFinitePoint(p) || !AllFinite({dir, s, r}) || s == 0.0 || !(r > 0.0))
        return false;
    // Travel is at right angles to the radius, so the direction from the centre to p is dir less a
    // quarter turn, or plus one when clockwise. Going back by r along it reaches the centre: from
    // (0, 0) heading 0 with r = 1 counter-clockwise, that is (0, 1).
    const double start = s < 0.0 ? NormalizeAngle(dir + kHalfPi) : NormalizeAngle(dir - kHalfPi);
    const CGePoint centre = Polar(p, start, -r);
    Place(*this, centre, r, start, s);
    return true;
}

bool CGeArc::FromStartEndCentreDist(const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, bool clockwise) {
    if (!IsFinitePoint(p1) || !IsFinitePoint(p2) || !IsFinitePoint(p3) || PointsSameWithinTolerance(p1, p2))
        return false;
    const CGeLine chord{p1.x, p1.y, p2.x, p2.y};
    // Only the distance of p3 from the chord's line is used, not its position along the chord. The
    // centre goes on the perpendicular through the middle, equally far from both ends.
    const double f = chord.SignedDistTo(p3);
    if (f == 0.0 || !std::isfinite(f))
        return false;
    const CGePoint centre = Polar(Midpoint(p1, p2), DirFrom(p1, p2) - kHalfPi, f);
    return FromCentreStartEnd(centre, p1, p2, clockwise);
}

bool ArcCentreThroughThreePoints(const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, CGePoint* centre,
                                 double* radius) {
    // Works on a scratch arc, so the outputs are written only on success; either pointer may be
    // null.
    CGeArc scratch;
    if (!scratch.FromThreePoints(p1, p2, p3))
        return false;
    if (centre != nullptr)
        *centre = scratch.Centre();
    if (radius != nullptr)
        *radius = scratch.radius;
    return true;
}

bool CGeArc::FromThreePoints(const CGePoint& p1, const CGePoint& p2, const CGePoint& p3) {
    if (!IsFinitePoint(p1) || !IsFinitePoint(p2) || !IsFinitePoint(p3))
        return false;
    // Perpendicular bisectors of p1p2 and p2p3, each as long as its chord.
    const CGePoint m1 = Midpoint(p1, p2);
    const double dx1 = p2.x - m1.x;
    const double dy1 = p2.y - m1.y;
    // The half chord turned a quarter both ways from the middle: for (0, 0) and (2, 0) the
    // bisector runs from (1, -1) to (1, 1).
    const CGeLine b1{m1.x + dy1, m1.y - dx1, m1.x - dy1, m1.y + dx1};
    const CGePoint m2 = Midpoint(p2, p3);
    const double dx2 = p3.x - m2.x;
    const double dy2 = p3.y - m2.y;
    const CGeLine b2{m2.x + dy2, m2.y - dx2, m2.x - dy2, m2.y + dx2};
    CGePoint centre;
    // The wide ranges let the bisectors meet far beyond their own ends, as they do for flat arcs.
    // Three different points on one line have parallel bisectors and get no centre.
    if (IntersectSegments(b1, b2, &centre, -DBL_MAX, DBL_MAX, -DBL_MAX, DBL_MAX) != kGeMeetInRange)
        return false;
    const double r = PointDistance(centre, p1);
    if (!(r > 0.0) || !std::isfinite(r))
        return false;

    const double a1 = DirFrom(centre, p1);
    const double a3 = DirFrom(centre, p3);
    // Twice the signed area of the triangle, positive when p1, p2, p3 run counter-clockwise: (0,
    // 0), (1, 0), (0, 1) gives 1. The sign makes the sweep pass through p2 on its way to p3.
    const double o = (p3.y - p1.y) * p2.x + (p2.y - p3.y) * p1.x + (p1.y - p2.y) * p3.x;
    const double s = o >= 0.0 ? gecurve::PositiveDiff(a3 - a1) : -gecurve::PositiveDiff(a1 - a3);
    if (s == 0.0)
        return false;  // the end lies on the start: no arc
    Place(*this, centre, r, a1, s);
    return true;
}

// Copies the values unchecked, the sector flag included, so the record must already hold a usable
// arc.
void CGeArc::FromCenterRecord(const CGeArcCenterRecord& rec) {
    cx = rec.cx;
    cy = rec.cy;
    radius = rec.radius;
    startAngle = rec.startAngle;
    sweep = rec.sweep;
    sector = rec.sector;
}

void CGeArc::ToCenterRecord(CGeArcCenterRecord& rec) const {
    rec.cx = cx;
    rec.cy = cy;
    rec.radius = radius;
    rec.startAngle = startAngle;
    rec.sweep = sweep;
    rec.sector = sector;
}
