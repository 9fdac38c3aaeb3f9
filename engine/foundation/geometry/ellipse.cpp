/*
 * Geometry of an ellipse, elliptical arc or sector, held as a centre, two radii, the rotation of
 * the first axis, a start angle and a signed sweep. A sweep of 0 means the full ellipse, and a
 * negative one runs clockwise. Start and sweep are polar angles measured from the first axis, not
 * curve parameters, so ComputePoints converts them with EllipseParamFromAngle before it fills
 * points from the curve table. Vertex lists, extents and box tests all work on those points, while
 * direction tests, length and mirroring go through the polar radius instead.
 */
#include "foundation/geometry/ellipse.h"

#include <algorithm>
#include <cmath>

#include "foundation/geometry/angles.h"
#include "foundation/geometry/circle.h"
#include "foundation/geometry/curve_util.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/polyline.h"

using gecurve::kPi;
using gecurve::kTwoPi;

namespace {

// Sweeps below this magnitude, or within it of a full turn, make the ellipse full.
constexpr double kFullSweepEps = 1e-6;
constexpr double kMaxArcSweep = 6.283184307179586;  // 2pi - 1e-6
// Step of the polygon that measures an arc: half a degree.
constexpr double kLengthStep = kPi / 360.0;

// Distance from the centre of the point at polar angle theta (measured from the first axis).
double PolarRadius(double r1, double r2, double theta) {
    // r1 r2 / sqrt(r2^2 cos^2 + r1^2 sin^2), the same value as sqrt(r2^2 / (1 - (1 - r2^2/r1^2) cos^2)) without
    // dividing by r1.
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    const double den = std::sqrt(r2 * r2 * c * c + r1 * r1 * s * s);
    // The denominator is 0 when both radii are 0, for instance; the answer is then the centre
    // itself.
    return den > 0.0 ? r1 * r2 / den : 0.0;
}

}  // namespace

// Turns a polar angle into the ellipse parameter. With ratio 0.5, a polar angle of 45 degrees
// gives the direction (0.354, 0.707), a parameter of about 63.4 degrees. The result is returned
// and also stored through t unless that is null.
double EllipseParamFromAngle(double theta, double* t, double ratio) {
    // The direction of (cos, sin / ratio) is that of (ratio cos, sin) for a positive ratio; written this way
    // a zero ratio gives an answer (a quarter turn) instead of a division by zero.
    const double value = VectorAngle(ratio * std::cos(theta), std::sin(theta));
    if (t != nullptr)
        *t = value;
    return value;
}

bool CGeEllipse::Set(const CGePoint& centre, double a, double b, double rot, double start, double s) {
    cx = centre.x;
    cy = centre.y;
    rotation = rot;
    startAngle = start;
    // Must follow the start angle assignment, because a full sweep resets the start to 0.
    SetSweep(s);
    sector = false;
    if (!(a > 0.0) || !std::isfinite(a))
        return false;
    r1 = a;
    if (!(b > 0.0) || !std::isfinite(b))
        return false;
    // The ordered flag keeps r1 >= r2 over the new pair; the previous radii play no part.
    r2 = (ordered && b > a) ? a : b;
    return true;
}

bool CGeEllipse::SetRadius1(double r) {
    if (!(r > 0.0) || !std::isfinite(r))
        return false;
    // With the ordered flag the value is clamped, not refused: for radii 5 and 3, asking for 2
    // stores 3 and still returns true.
    r1 = (ordered && r < r2) ? r2 : r;
    return true;
}

bool CGeEllipse::SetRadius2(double r) {
    if (!(r > 0.0) || !std::isfinite(r))
        return false;
    r2 = (ordered && r > r1) ? r1 : r;
    return true;
}

bool CGeEllipse::SetRadii(double a, double b) {
    if (!(a > 0.0) || !(b > 0.0) || !std::isfinite(a) || !std::isfinite(b))
        return false;
    if (ordered && a < b)
        std::swap(a, b);
    r1 = a;
    r2 = b;
    return true;
}

bool CGeEllipse::SetRatio(double k) {
    if (!(k >= 0.0) || !std::isfinite(k))
        return false;
    // A ratio of 0 is taken like 1 and makes a circle of radius r1.
    if (k == 0.0 || k == 1.0) {
        r2 = r1;
        return true;
    }
    if (ordered && k >= 1.0)
        return false;
    r2 = k * r1;
    return true;
}

// Keeps the stored sweep either exactly 0 (full) or with a magnitude from 1e-6 to just under a
// full turn, so other methods can test for a full ellipse with sweep == 0.0. Becoming full also
// drops the sector flag and the start angle.
void CGeEllipse::SetSweep(double s) {
    // The negated comparison is also true for NaN, which therefore makes the ellipse full.
    bool full = !(std::fabs(s) >= kFullSweepEps) || !std::isfinite(s);
    if (!full) {
        const double magnitude = gecurve::ReduceTurns(std::fabs(s));
        // Tested again after the reduction, since a sweep of several turns may come down to nearly
        // nothing or nearly a full turn.
        full = magnitude < kFullSweepEps || magnitude > kMaxArcSweep;
        if (!full)
            sweep = s < 0.0 ? -magnitude : magnitude;
    }
    if (full) {
        sweep = 0.0;
        sector = false;
        startAngle = 0.0;
    }
}

void CGeEllipse::SetStartAngle(double a) { startAngle = NormalizeAngle(a); }

void CGeEllipse::SetRotation(double a) { rotation = NormalizeAngle(a); }

void CGeEllipse::CopyFrom(const CGeEllipse& other) { *this = other; }

// Copies the values as they are, without the checks, the normalizing or the radius ordering of the
// setters; the ordered flag is not touched.
void CGeEllipse::FromCenterRecord(const CGeEllipseCenterRecord& rec) {
    cx = rec.cx;
    cy = rec.cy;
    r1 = rec.r1;
    r2 = rec.r2;
    rotation = rec.rotation;
    startAngle = rec.startAngle;
    sweep = rec.sweep;
    sector = rec.sector;
}

void CGeEllipse::ToCenterRecord(CGeEllipseCenterRecord& rec) const {
    rec.cx = cx;
    rec.cy = cy;
    rec.r1 = r1;
    rec.r2 = r2;
    rec.rotation = rotation;
    rec.startAngle = startAngle;
    rec.sweep = sweep;
    rec.sector = sector;
}

void CGeEllipse::PointAtAngle(double theta, CGePoint* point) const {
    if (point == nullptr)
        return;
    // The radius depends on the angle from the first axis alone; the rotation enters only when the
    // point is placed.
    const double r = PolarRadius(r1, r2, theta);
    *point = CGePoint{cx + r * std::cos(theta + rotation), cy + r * std::sin(theta + rotation)};
}

double CGeEllipse::EndAngle() const { return gecurve::WrapOnce(startAngle + sweep); }

// Returns the number of points written, 0 for a null array. The caller's array must also have room
// for the centre that a sector adds at the end.
int CGeEllipse::ComputePoints(CGePoint* out, int segments) const {
    if (out == nullptr)
        return 0;
    const double ratio = r1 > 0.0 ? r2 / r1 : 1.0;
    const double e = EllipseParamFromAngle(startAngle, nullptr, ratio);
    const double g = EllipseParamFromAngle(EndAngle(), nullptr, ratio);
    double paramSweep;
    bool clockwise;
    if (sweep >= 0.0) {
        // From e = 350 to g = 10 degrees this gives 370 - 350 = 20 degrees.
        paramSweep = (e < g ? g : g + kTwoPi) - e;  // a full ellipse gets a full turn
        clockwise = false;
    } else {
        paramSweep = e >= g ? e - g : e - g + kTwoPi;
        clockwise = true;
    }
    TableCurveSpec spec;
    spec.cx = cx;
    spec.cy = cy;
    spec.radius = r1;
    spec.yRatio = ratio;
    spec.startAngle = e;
    spec.sweep = paramSweep;
    spec.clockwise = clockwise;
    spec.rotation = rotation;
    spec.level = CurveTableLevel(segments);
    int n = TableCurvePoints(spec, out);
    if (sector)
        out[n++] = Centre();
    return n;
}

int CGeEllipse::ToVertexList(CGePolyline& list, int segments) const {
    CGePoint points[kMaxPoints];
    const int n = ComputePoints(points, std::clamp(segments, 16, 512));
    list.Clear();
    if (n < 2)
        return n;
    for (int i = 0; i < n; ++i)
        list.AddVertex(points[i], 0, 0.0, 0);
    // A sector's last vertex is its centre, so the closing edge is the second straight side.
    list.closed = (n > 2 && IsClosed()) ? 1 : 0;
    return n;
}

void CGeEllipse::GetExtents(CGeLine& box) const {
    CGePoint points[kMaxPoints];
    const int n = ComputePoints(points, 32);
    PointsExtents(points, static_cast<size_t>(std::max(n, 0)), box);
}

bool CGeEllipse::CrossesBox(const CGeLine& box) const {
    CGePoint points[kMaxPoints];
    const int n = ComputePoints(points, 64);
    return BoxCrossesPointChain(box, points, static_cast<size_t>(std::max(n, 0)), sector);
}

bool CGeEllipse::IsClosed() const { return sweep == 0.0 || sector; }

bool CGeEllipse::DirectionInSweep(const CGePoint& p) const {
    if (sweep == 0.0)
        return true;
    CGePoint s;
    // The start is taken as a point so that its direction includes the rotation and compares
    // directly with that of p.
    PointAtAngle(startAngle, &s);
    const double ap = VectorAngle(p.x - cx, p.y - cy);
    const double as = VectorAngle(s.x - cx, s.y - cy);
    // With a start direction of 350 degrees and a sweep of 30, a point at 10 degrees is 20 past
    // the start and lies inside. The end direction itself is excluded.
    if (sweep > 0.0)
        return gecurve::PositiveDiff(ap - as) < sweep;
    return gecurve::PositiveDiff(as - ap) < -sweep;
}

double CGeEllipse::ParamOfPoint(const CGePoint& p) const {
    CGePoint s;
    PointAtAngle(startAngle, &s);
    const double ap = VectorAngle(p.x - cx, p.y - cy);
    const double as = VectorAngle(s.x - cx, s.y - cy);
    // Angle from the start times r1, which is a true arc length only when both radii are equal.
    return gecurve::PositiveDiff(sweep > 0.0 ? ap - as : as - ap) * r1;
}

double CGeEllipse::Area() const { return sweep == 0.0 ? kPi * r1 * r2 : 0.0; }

double CGeEllipse::Length() const {
    // Ramanujan's approximation of the perimeter; for equal radii r it gives exactly 2 pi r.
    if (sweep == 0.0)
        return kPi * (3.0 * (r1 + r2) - std::sqrt((3.0 * r1 + r2) * (r1 + 3.0 * r2)));
    const double total = std::fabs(sweep);
    // An infinite sweep would keep the stepping loop below from ending.
    if (!std::isfinite(total))
        return 0.0;
    const double dir = sweep < 0.0 ? -1.0 : 1.0;
    // Polar points from the start towards the end at half-degree steps, the last step shortened.
    auto pointAt = [&](double offset) {
        const double theta = startAngle + dir * offset;
        const double r = PolarRadius(r1, r2, theta);
        return CGePoint{r * std::cos(theta), r * std::sin(theta)};
    };
    double length = 0.0;
    CGePoint prev = pointAt(0.0);
    for (int k = 1; k * kLengthStep < total; ++k) {
        const CGePoint q = pointAt(k * kLengthStep);
        length += PointDistance(prev, q);
        prev = q;
    }
    return length + PointDistance(prev, pointAt(total));
}

void CGeEllipse::ExtendBy(double length) {
    if (sweep == 0.0)
        return;
    // Converts the length to an angle over the mean radius and applies it at both ends: radii 3
    // and 1 with length 0.2 give 0.1, so a sweep of 1 becomes 1.2.
    const double delta = length / ((r1 + r2) / 2.0);
    const double magnitude = std::fabs(sweep) + 2.0 * delta;
    // A shortening that would leave no arc (or turn it round) changes nothing, like a lengthening past a
    // full turn.
    if (!(magnitude < kTwoPi) || !(magnitude >= kFullSweepEps))
        return;
    const bool ccw = sweep > 0.0;
    startAngle = NormalizeAngle(ccw ? startAngle - delta : startAngle + delta);
    // Set after the start angle, since a magnitude within 1e-6 of a full turn makes the ellipse
    // full and clears the start.
    SetSweep(ccw ? magnitude : -magnitude);
}

void CGeEllipse::AxisEndPoints(CGePoint out[4]) const {
    if (out == nullptr)
        return;
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    // The order is the positive then negative end of the first axis, then the same for the second,
    // which lies 90 degrees counterclockwise from the first.
    out[0] = CGePoint{cx + r1 * c, cy + r1 * s};
    out[1] = CGePoint{cx - r1 * c, cy - r1 * s};
    out[2] = CGePoint{cx - r2 * s, cy + r2 * c};
    out[3] = CGePoint{cx + r2 * s, cy - r2 * c};
}

void CGeEllipse::Move(double dx, double dy) {
    cx += dx;
    cy += dy;
}

void CGeEllipse::Rotate(const CGePoint& base, double angle) {
    CGePoint c = Centre();
    c.RotateAbout(base, angle);
    cx = c.x;
    cy = c.y;
    // The start angle is relative to the first axis and so needs no change.
    rotation = NormalizeAngle(rotation + angle);
}

void CGeEllipse::Scale(const CGePoint& base, double sx, double sy) {
    if (sx == 0.0 || sy == 0.0)
        return;
    cx = base.x + (cx - base.x) * sx;
    cy = base.y + (cy - base.y) * sy;
    // Both radii take one factor, so their ratio and the rotation stay; factors 2 and -3 move the
    // centre by each but scale the radii by 2.
    const double f = (sx == sy) ? std::fabs(sx) : std::min(std::fabs(sx), std::fabs(sy));
    r1 *= f;
    r2 *= f;
}

void CGeEllipse::Mirror(const CGeLine& line) {
    CGePoint c = Centre();
    CGePoint a{cx + r1 * std::cos(rotation), cy + r1 * std::sin(rotation)};
    const bool arc = sweep != 0.0;
    CGePoint s;
    // Taken before the centre and rotation change, because PointAtAngle reads both.
    if (arc)
        PointAtAngle(startAngle, &s);
    MirrorPointAboutLine(c, line);
    MirrorPointAboutLine(a, line);
    cx = c.x;
    cy = c.y;
    rotation = VectorAngle(a.x - c.x, a.y - c.y);
    if (arc) {
        MirrorPointAboutLine(s, line);
        // The mirrored direction is made relative to the new first axis, and the sweep changes
        // sign because mirroring reverses the sense of turning. Mirrored about the x axis, an
        // unrotated arc from 30 degrees with sweep 60 starts at 330 with sweep -60 and ends at
        // 270.
        startAngle = gecurve::PositiveDiff(VectorAngle(s.x - c.x, s.y - c.y) - rotation);
        sweep = -sweep;
    }
}
