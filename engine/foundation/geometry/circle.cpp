/*
 * Turns circles and arcs into points, and builds, edits and queries circles. Points at
 * power-of-two densities come from a shared unit circle table in the geometry state, which must be
 * filled before any of them are asked for; TableCurvePoints turns, scales and places them. Other
 * densities of a circle are computed directly. The vertex list and the exact box test both work on
 * those points, while tangents and the pick test are solved from centre and radius. Setters and
 * point constructions check their input before storing, so a refusal leaves the circle unchanged.
 */
#include "foundation/geometry/circle.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/geometry/angles.h"
#include "foundation/geometry/curve_util.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/polyline.h"

using gecurve::kHalfPi;
using gecurve::kPi;
using gecurve::kTwoPi;

namespace {

// A sweep this large (or zero, negative or not a number) asks for a full turn.
constexpr double kFullTurnSweep = 6.283;
constexpr int kTableEntries = static_cast<int>(GeUnitCircleTable::kEntries);

}  // namespace

// The level is a power-of-two stride through the table: TableCurvePoints steps by 1 << level, so
// 512 segments use stride 1 and 8 segments stride 64. -1 means the table has no such density.
int TableLevelForSegments(int segments) {
    switch (segments) {
    case 8: return 6;
    case 16: return 5;
    case 32: return 4;
    case 64: return 3;
    case 128: return 2;
    case 256: return 1;
    case 512: return 0;
    default: return -1;
    }
}

// Counts without a table level fall back to 64 per turn, and so does 8, whose level 6 is too
// coarse for this use.
int CurveTableLevel(int segments) {
    const int level = TableLevelForSegments(segments);
    return (level < 0 || level > 5) ? 3 : level;
}

// Works in a fixed order: unit circle points, turn by the start angle, scaling by the radii and
// move to the centre, then rotation of the finished curve. The caller provides the room in out; at
// level 0 a full turn needs one point more than the table has entries.
int TableCurvePoints(const TableCurveSpec& spec, CGePoint* out) {
    if (out == nullptr)
        return 0;
    const int level = (spec.level >= 0 && spec.level <= 6) ? spec.level : 0;
    const int step = 1 << level;
    const GeUnitCircleEntry* table = GeState().UnitCircleTable.entries;
    // Clockwise curves mirror the table in the x axis. This happens before the start angle is
    // applied, so the curve still begins at startAngle.
    const double ySign = spec.clockwise ? -1.0 : 1.0;

    int n = 0;
    const bool fullTurn = !(spec.sweep > 0.0 && spec.sweep <= kFullTurnSweep);
    if (fullTurn) {
        for (int k = 0; k < kTableEntries; k += step)
            out[n++] = CGePoint{table[k].cos, ySign * table[k].sin};
        // Repeats the first point to close the turn, so level 6 gives nine points for eight
        // segments.
        out[n++] = CGePoint{1.0, 0.0};
    } else {
        bool ended = false;
        for (int k = 0; k < kTableEntries; k += step) {
            // Entries below the sweep are copied, then the exact end is added. A sweep of 1.0 at
            // 64 per turn takes the entries from 0 to 0.982 and a computed point at 1.0, twelve
            // points in all.
            if (table[k].angle < spec.sweep) {
                out[n++] = CGePoint{table[k].cos, ySign * table[k].sin};
            } else {
                // When the sweep falls exactly on an entry, that entry is the end, and ended keeps
                // it from being written a second time.
                if (table[k].angle == spec.sweep) {
                    out[n++] = CGePoint{table[k].cos, ySign * table[k].sin};
                    ended = true;
                }
                break;
            }
        }
        if (!ended)
            out[n++] = CGePoint{std::cos(spec.sweep), ySign * std::sin(spec.sweep)};
    }

    // Done while the points are still on the unit circle, so on an ellipse the start angle is a
    // parameter and not the true direction: pi/4 with ratio 0.5 starts at (0.707, 0.354) times the
    // radius.
    if (spec.startAngle != 0.0) {
        const double c = std::cos(spec.startAngle);
        const double s = std::sin(spec.startAngle);
        for (int i = 0; i < n; ++i) {
            const CGePoint p = out[i];
            out[i] = CGePoint{p.x * c - p.y * s, p.x * s + p.y * c};
        }
    }

    // A ratio of 0, as the arc and circle routines pass, or one outside the open range up to 1000
    // means equal radii, a plain circle.
    const double yRadius = (spec.yRatio > 0.0 && spec.yRatio < 1000.0) ? spec.yRatio * spec.radius : spec.radius;
    for (int i = 0; i < n; ++i)
        out[i] = CGePoint{spec.cx + spec.radius * out[i].x, spec.cy + yRadius * out[i].y};

    // Coming after the scaling, this tilts the axes of an ellipse, which the start angle cannot
    // do.
    if (spec.rotation != 0.0) {
        const double c = std::cos(spec.rotation);
        const double s = std::sin(spec.rotation);
        for (int i = 0; i < n; ++i) {
            const double dx = out[i].x - spec.cx;
            const double dy = out[i].y - spec.cy;
            out[i] = CGePoint{spec.cx + dx * c - dy * s, spec.cy + dx * s + dy * c};
        }
    }
    return n;
}

// The number of points depends on the path. Table densities return segments + 1 points with the
// first repeated at the end; other counts return max(segments, 8) points without the repeat.
// Callers must size out for the larger case.
int CGeCircle::ComputePoints(CGePoint* out, int segments, double startAngle, bool clockwise) const {
    if (out == nullptr)
        return 0;
    const int level = TableLevelForSegments(segments);
    if (level >= 0) {
        TableCurveSpec spec;
        spec.cx = cx;
        spec.cy = cy;
        spec.radius = radius;
        spec.yRatio = 0.0;
        spec.startAngle = 0.0;
        spec.sweep = 0.0;
        spec.clockwise = clockwise;
        // On a circle, rotating the finished points equals starting at that angle, so the start
        // angle goes in here.
        spec.rotation = startAngle;
        spec.level = level;
        return TableCurvePoints(spec, out);
    }
    const int n = std::max(segments, 8);
    const double step = (clockwise ? -kTwoPi : kTwoPi) / n;
    for (int k = 0; k < n; ++k) {
        const double a = startAngle + k * step;
        out[k] = CGePoint{cx + radius * std::cos(a), cy + radius * std::sin(a)};
    }
    return n;
}

CGePolyline& CGeCircle::ToVertexList(CGePolyline& list, int segments, double startAngle, bool clockwise) const {
    const int n = std::clamp(segments, 8, 512);
    std::array<CGePoint, kTableCurveMaxPoints> points;
    // The count returned can be ignored: n is at least 8 after clamping, and both paths write at
    // least n points.
    ComputePoints(points.data(), n, startAngle, clockwise);
    list.Clear();
    // The table gives n + 1 points with the first repeated; the list closes itself instead.
    for (int i = 0; i < n; ++i)
        list.AddVertex(points[i], 0, 0.0, 0);
    // A degenerate circle (radius 0) collapses to one vertex, which is no closed figure.
    list.closed = list.count > 2 ? 1 : 0;
    return list;
}

int CGeCircle::PointsByStep(double startAngle, bool clockwise, int count, CGePoint* out) const {
    if (out == nullptr || count < 2 || count > 1000)
        return 0;
    const double step = (clockwise ? -kTwoPi : kTwoPi) / count;
    for (int k = 0; k < count; ++k) {
        const double a = startAngle + k * step;
        out[k] = CGePoint{cx + radius * std::cos(a), cy + radius * std::sin(a)};
    }
    return count;
}

// Pick mode treats the circle as a band, 0.6 of the box height to either side of the box centre.
// Otherwise the outline itself must meet the box, so a box wholly inside the circle does not
// count.
bool CGeCircle::CrossesBox(const CGeLine& box, bool pickMode) const {
    if (pickMode) {
        const double d = std::hypot(0.5 * (box.x1 + box.x2) - cx, 0.5 * (box.y1 + box.y2) - cy);
        const double h = 0.6 * (box.y2 - box.y1);
        return d - h < radius && radius < d + h;
    }
    const CGePoint corners[4] = {{box.x1, box.y1}, {box.x1, box.y2}, {box.x2, box.y2}, {box.x2, box.y1}};
    int outside = 0;
    for (const CGePoint& c : corners)
        if (std::hypot(c.x - cx, c.y - cy) >= radius)
            ++outside;
    // Corners on both sides mean the outline passes between them, and no points are needed. Radius
    // 5 about the origin and a box from (3, 0) to (10, 1): two corners inside, two outside.
    if (outside >= 1 && outside <= 3)
        return true;
    // All corners on one side of the circle: the circle may still cut through a side of the box.
    std::array<CGePoint, kTableCurveMaxPoints> points;
    const int n = ComputePoints(points.data(), 256, 0.0, true);
    return BoxCrossesPointChain(box, points.data(), static_cast<size_t>(std::max(n, 0)), false);
}

bool CGeCircle::ContainsPoint(const CGePoint& p) const { return std::hypot(p.x - cx, p.y - cy) < radius; }

// Solves the tangents in a frame with this circle at the origin and the other at (c, 0), then
// turns them by the direction between the centres. Each line runs from its contact point on this
// circle to the one on the other.
bool CGeCircle::TangentLines(const CGeCircle& other, CGeLine lines[4], int* endpointCount) const {
    if (endpointCount != nullptr)
        *endpointCount = 0;
    const double b = radius;
    const double a = other.radius;
    const double dx = other.cx - cx;
    const double dy = other.cy - cy;
    const double c = std::hypot(dx, dy);
    // No tangent when one circle lies within the other, touches it from inside, or shares its centre.
    if (!(std::max(a, b) < std::min(a, b) + c) || lines == nullptr)
        return false;

    double frame;
    // A vertical centre line would divide by zero in the arctangent. For dx below 0, pi is added
    // because atan covers just the right half plane.
    if (dx == 0.0)
        frame = dy >= 0.0 ? kHalfPi : -kHalfPi;
    else
        frame = std::atan(dy / dx) + (dx < 0.0 ? kPi : 0.0);

    double alpha;
    // Both unequal branches give the angle whose cosine is (b - a) / c, where the two radii to an
    // outer tangent are parallel. With b = 1, a = 3 and c = 10 the cosine is -0.2 and alpha about
    // 1.77. The check above keeps the ratio within acos's domain.
    if (a > b)
        alpha = kPi - std::acos((a - b) / c);
    else if (a < b)
        alpha = std::acos((b - a) / c);
    else
        alpha = kHalfPi;

    CGeLine local[4];
    local[0] = CGeLine{b * std::cos(alpha), b * std::sin(alpha), c + a * std::cos(alpha), a * std::sin(alpha)};
    local[1] = CGeLine{local[0].x1, -local[0].y1, local[0].x2, -local[0].y2};
    // Inner tangents cross between the circles, so they need a gap; circles that touch or overlap
    // have just the two outer lines. The contact points then lie on opposite sides, hence the
    // minus signs on the a terms.
    const bool inner = c > a + b;
    if (inner) {
        const double phi = std::acos((a + b) / c);
        local[2] = CGeLine{b * std::cos(phi), b * std::sin(phi), c - a * std::cos(phi), -a * std::sin(phi)};
        local[3] = CGeLine{local[2].x1, -local[2].y1, local[2].x2, -local[2].y2};
    }

    const double fc = std::cos(frame);
    const double fs = std::sin(frame);
    const int lineCount = inner ? 4 : 2;
    for (int i = 0; i < lineCount; ++i) {
        const CGeLine& l = local[i];
        lines[i] = CGeLine{cx + l.x1 * fc - l.y1 * fs, cy + l.x1 * fs + l.y1 * fc, cx + l.x2 * fc - l.y2 * fs,
                           cy + l.x2 * fs + l.y2 * fc};
    }
    // Two end points per line. With 4, lines[2] and lines[3] have not been written.
    if (endpointCount != nullptr)
        *endpointCount = inner ? 8 : 4;
    return true;
}

bool CGeCircle::TangentPointsFrom(const CGePoint& p, CGePoint* first, CGePoint* second) const {
    const double d = std::hypot(cx - p.x, cy - p.y);
    if (!(d > radius) || !std::isfinite(d))
        return false;
    const double t = std::sqrt(d * d - radius * radius);
    const double psi = VectorAngle(cx - p.x, cy - p.y);
    const double c = std::cos(psi);
    const double s = std::sin(psi);
    // Splits the tangent length t along and across the direction to the centre. With radius 5 and
    // d = 13, t = 12, along = 11.08 and across = 4.62. first lies to the left seen from p towards
    // the centre.
    const double along = t * t / d;
    const double across = radius * t / d;
    // (along, +-across) turned by psi and moved to p.
    if (first != nullptr)
        *first = CGePoint{p.x + along * c - across * s, p.y + along * s + across * c};
    if (second != nullptr)
        *second = CGePoint{p.x + along * c + across * s, p.y + along * s - across * c};
    return true;
}

void CGeCircle::PointAtAngleOffset(double angle, double base, bool clockwise, CGePoint* point,
                                   double* tangent) const {
    const double a = clockwise ? base - angle : base + angle;
    if (point != nullptr)
        *point = CGePoint{cx + radius * std::cos(a), cy + radius * std::sin(a)};
    // The tangent is left unnormalised, so it can fall outside one turn.
    if (tangent != nullptr)
        *tangent = clockwise ? a - kHalfPi : a + kHalfPi;
}

// The two points are the ends of a diameter.
bool CGeCircle::FromTwoPoints(const CGePoint& p1, const CGePoint& p2) {
    if (!gecurve::AllFinite({p1.x, p1.y, p2.x, p2.y}) || PointsSameWithinTolerance(p1, p2))
        return false;
    cx = 0.5 * (p1.x + p2.x);
    cy = 0.5 * (p1.y + p2.y);
    radius = 0.5 * std::hypot(p2.x - p1.x, p2.y - p1.y);
    return true;
}

bool CGeCircle::FromThreePoints(const CGePoint& p1, const CGePoint& p2, const CGePoint& p3) {
    if (!gecurve::AllFinite({p1.x, p1.y, p2.x, p2.y, p3.x, p3.y}))
        return false;
    if (PointsSameWithinTolerance(p1, p2) || PointsSameWithinTolerance(p2, p3) || PointsSameWithinTolerance(p1, p3))
        return false;
    // Perpendicular bisectors: through each chord's midpoint, turned a quarter turn.
    const CGePoint m1{0.5 * (p1.x + p2.x), 0.5 * (p1.y + p2.y)};
    const CGePoint m2{0.5 * (p2.x + p3.x), 0.5 * (p2.y + p3.y)};
    const CGeLine b1{m1.x, m1.y, m1.x - (p2.y - p1.y), m1.y + (p2.x - p1.x)};
    const CGeLine b2{m2.x, m2.y, m2.x - (p3.y - p2.y), m2.y + (p3.x - p2.x)};
    CGePoint centre;
    // Collinear points have parallel bisectors, which give no centre.
    if (!b1.Intersect(b2, centre, kGeBothUnbounded))
        return false;
    const double r = std::hypot(p1.x - centre.x, p1.y - centre.y);
    if (!std::isfinite(r) || !(r > 0.0))
        return false;
    cx = centre.x;
    cy = centre.y;
    radius = r;
    return true;
}

bool CGeCircle::SetRadius(double r) {
    // Written as a negated test so that a value that is not a number is refused too.
    if (!(r > 0.0) || !std::isfinite(r))
        return false;
    radius = r;
    return true;
}

bool CGeCircle::SetRadiusFromArea(double area) {
    if (!(area > 0.0) || !std::isfinite(area))
        return false;
    radius = std::sqrt(area / kPi);
    return true;
}

bool CGeCircle::SetRadiusFromLength(double circumference) {
    if (!(circumference > 0.0) || !std::isfinite(circumference))
        return false;
    radius = circumference / kTwoPi;
    return true;
}

void CGeCircle::GetExtents(CGeLine& box) const {
    // Taking the minimum and maximum keeps the box ordered even if the radius is negative.
    box.x1 = std::min(cx - radius, cx + radius);
    box.y1 = std::min(cy - radius, cy + radius);
    box.x2 = std::max(cx - radius, cx + radius);
    box.y2 = std::max(cy - radius, cy + radius);
}

void CGeCircle::Move(double dx, double dy) {
    cx += dx;
    cy += dy;
}

void CGeCircle::Rotate(const CGePoint& base, double angle) {
    CGePoint c = Centre();
    c.RotateAbout(base, angle);
    cx = c.x;
    cy = c.y;
}

void CGeCircle::Mirror(const CGeLine& line) {
    CGePoint c = Centre();
    MirrorPointAboutLine(c, line);
    cx = c.x;
    cy = c.y;
}

void CGeCircle::Scale(const CGePoint& base, double sx, double sy) {
    if (sx == 0.0 || sy == 0.0)
        return;
    cx = base.x + (cx - base.x) * sx;
    cy = base.y + (cy - base.y) * sy;
    // Negative factors mirror the centre but must not make the radius negative, so their size is
    // used. Factors -2 and 3 double the radius, as the smaller size keeps the figure a circle.
    radius *= (sx == sy) ? std::fabs(sx) : std::min(std::fabs(sx), std::fabs(sy));
}

void CGeCircle::FromCenterRecord(const CGeCircleCenterRecord& rec) {
    cx = rec.cx;
    cy = rec.cy;
    radius = rec.radius;
}

void CGeCircle::ToCenterRecord(CGeCircleCenterRecord& rec) const {
    rec.cx = cx;
    rec.cy = cy;
    rec.radius = radius;
}
