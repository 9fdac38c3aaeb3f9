// The geometry the import works out before it calls the engine: object coordinates, text alignments, ellipse angles,
// circles hidden in polylines and the Bezier chains hidden in splines.

#include <algorithm>
#include <cmath>
#include <optional>

#include "dxf_import.h"

namespace dxf_import_geometry {

constexpr double kGeomPi = 3.14159265358979323846;
constexpr double kGeomTwoPi = 2.0 * kGeomPi;

DxfPoint Cross(const DxfPoint& a, const DxfPoint& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

void Normalise(DxfPoint& v) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 0.0)
        for (double& c : v)
            c /= length;
}

// sin(x) / x, 1 at 0 and exact for the smallest x.
double SinOver(double x) { return std::fabs(x) < 1e-4 ? 1.0 - x * x / 6.0 : std::sin(x) / x; }

struct Circle {
    double cx, cy, r;
};

// The circle through three points; none when the perpendicular bisectors are parallel.
std::optional<Circle> CircleThrough(double x1, double y1, double xm, double ym, double x2, double y2) {
    // Bisector of P1-M: points X with (M - P1)·X = (|M|² - |P1|²) / 2; the same for M-P2.
    const double a1 = xm - x1, b1 = ym - y1;
    const double a2 = x2 - xm, b2 = y2 - ym;
    const double c1 = (xm * xm + ym * ym - x1 * x1 - y1 * y1) / 2.0;
    const double c2 = (x2 * x2 + y2 * y2 - xm * xm - ym * ym) / 2.0;
    const double det = a1 * b2 - a2 * b1;
    if (det == 0.0 || !std::isfinite(det))
        return std::nullopt;
    const double cx = (c1 * b2 - c2 * b1) / det;
    const double cy = (a1 * c2 - a2 * c1) / det;
    return Circle{cx, cy, std::hypot(x1 - cx, y1 - cy)};
}

bool Near(const DxfPoint& a, const DxfPoint& b, double tolerance) {
    return std::fabs(a[0] - b[0]) <= tolerance && std::fabs(a[1] - b[1]) <= tolerance;
}

// Distance of p from the line through a and b; the distance from a when a and b coincide.
double DistanceFromLine(const DxfPoint& p, const DxfPoint& a, const DxfPoint& b) {
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    const double length = std::hypot(dx, dy);
    if (length == 0.0)
        return std::hypot(p[0] - a[0], p[1] - a[1]);
    return std::fabs((p[0] - a[0]) * dy - (p[1] - a[1]) * dx) / length;
}

double Cut(double value) { return std::fabs(value) < 0.0001 ? 0.0 : value; }

// A scale that would divide by zero counts as 1.
double Divisor(double scale) { return scale == 0.0 || !std::isfinite(scale) ? 1.0 : scale; }

}  // namespace dxf_import_geometry

void ArbitraryAxes(const DxfPoint& n, DxfPoint& ax, DxfPoint& ay) {
    using namespace dxf_import_geometry;
    constexpr double kLimit = 1.0 / 64.0;
    if (std::fabs(n[0]) < kLimit && std::fabs(n[1]) < kLimit)
        ax = Cross({0.0, 1.0, 0.0}, n);
    else
        ax = Cross({0.0, 0.0, 1.0}, n);
    Normalise(ax);
    ay = Cross(n, ax);
    Normalise(ay);
}

DxfPoint ObjectToDrawing(const DxfPoint& n, const DxfPoint& p) {
    // The common case needs no arithmetic: the axes of (0, 0, 1) are the drawing's own.
    if (n[0] == 0.0 && n[1] == 0.0 && n[2] == 1.0)
        return p;
    DxfPoint ax, ay;
    ArbitraryAxes(n, ax, ay);
    DxfPoint out;
    for (int i = 0; i < 3; ++i)
        out[i] = p[0] * ax[i] + p[1] * ay[i] + p[2] * n[i];
    return out;
}

int DxfTextAlignment(int hAlign, int vAlign) {
    switch (hAlign) {
    case 0: return vAlign == 2 ? 3 : vAlign == 3 ? 6 : -1;
    case 1:
    case 2: {
        if (vAlign < 0 || vAlign > 3)
            return -1;
        const int row = vAlign <= 1 ? 0 : vAlign - 1;  // bottom, middle, top
        return row * 3 + hAlign;
    }
    case 3: return 11;
    case 4: return 4;
    case 5: return 12;
    default: return -1;
    }
}

int DxfMTextAlignment(int attach) {
    switch (attach) {
    case 1: return 6;
    case 2: return 7;
    case 3: return 8;
    case 4: return 3;
    case 5: return 4;
    case 6: return 5;
    case 8: return 1;
    case 9: return 2;
    default: return 0;
    }
}

double EllipseAngle(double t, double aOverB) {
    using namespace dxf_import_geometry;
    const double c = std::cos(t), s = std::sin(t);
    if (c == 0.0 || s == 0.0)
        return t;
    const double q = std::atan(std::fabs(s) / (std::fabs(c) * aOverB));
    if (c > 0.0)
        return s > 0.0 ? q : kGeomTwoPi - q;
    return s > 0.0 ? kGeomPi - q : kGeomPi + q;
}

bool IsCircularPolyline(const CDxfEntLWPolyline& record, double& cx, double& cy, double& radius) {
    using namespace dxf_import_geometry;
    if (record.m_count < 2 || record.m_count > 4)
        return false;
    // The vertices as read: a damaged file may hold fewer than its count says.
    const std::vector<CVertex>& v = record.m_vertices;
    if (v.size() < 2)
        return false;
    const size_t segments = record.m_closed ? v.size() : v.size() - 1;
    double straight = 0.0;
    int arcs = 0;
    Circle ref{0.0, 0.0, 0.0};
    double tolerance = 0.0;
    for (size_t i = 0; i < segments; ++i) {
        const DxfPoint& p1 = v[i].m_pos;
        const DxfPoint& p2 = v[(i + 1) % v.size()].m_pos;
        const double u = v[i].m_bulge;
        const double c = std::hypot(p2[0] - p1[0], p2[1] - p1[1]);
        if (u == 0.0) {
            straight += c;
            continue;
        }
        if (!(c > 0.0) || !(std::fabs(u) > 0.001))
            return false;
        // The middle of the arc: the bulge is the sagitta over half the chord.
        const double direction = std::atan2(p2[1] - p1[1], p2[0] - p1[0]) - kGeomPi / 2.0;
        const double sagitta = c / 2.0 * u;
        const double xm = (p1[0] + p2[0]) / 2.0 + sagitta * std::cos(direction);
        const double ym = (p1[1] + p2[1]) / 2.0 + sagitta * std::sin(direction);
        const std::optional<Circle> arc = CircleThrough(p1[0], p1[1], xm, ym, p2[0], p2[1]);
        if (!arc)
            return false;
        if (arcs == 0) {
            ref = *arc;
            tolerance = ref.r / 100.0;
        } else if (!(arc->r > ref.r - tolerance && arc->r < ref.r + tolerance) ||
                   !(std::fabs(arc->cx - ref.cx) <= tolerance && std::fabs(arc->cy - ref.cy) <= tolerance)) {
            return false;
        }
        ++arcs;
    }
    if (arcs < 2 || !(straight < tolerance))
        return false;
    if (!record.m_closed && !Near(v.back().m_pos, v.front().m_pos, tolerance))
        return false;
    cx = ref.cx;
    cy = ref.cy;
    radius = ref.r;
    return true;
}

DxfSplineForm BezierSplinePoints(const CDxfEntSpline& record, std::vector<DxfPoint>* points) {
    // The control points as read, whatever count the file announced.
    const std::vector<DxfPoint>& p = record.m_ctrlPoints;
    const size_t n = p.size();
    if (n == 0 || n % 4 != 0 || record.m_knotCount != n + 4)
        return DxfSplineForm::kBSpline;
    for (size_t k = 3; k + 1 < n; k += 4)
        if (!(std::fabs(p[k][0] - p[k + 1][0]) <= 1e-7 && std::fabs(p[k][1] - p[k + 1][1]) <= 1e-7))
            return DxfSplineForm::kBSpline;
    return BezierChainPoints(p, points);
}

DxfSplineForm BezierChainPoints(const std::vector<DxfPoint>& p, std::vector<DxfPoint>* points) {
    using namespace dxf_import_geometry;
    const size_t n = p.size() - p.size() % 4;
    if (n == 0)
        return DxfSplineForm::kBSpline;
    bool straight = true;
    for (size_t k = 0; k < n && straight; k += 4) {
        const double chord = std::hypot(p[k + 3][0] - p[k][0], p[k + 3][1] - p[k][1]);
        const double bound = chord / 1000.0;
        straight =
            DistanceFromLine(p[k + 1], p[k], p[k + 3]) <= bound && DistanceFromLine(p[k + 2], p[k], p[k + 3]) <= bound;
    }
    if (points) {
        points->clear();
        points->push_back(p[0]);
        for (size_t k = 0; k < n; k += 4) {
            if (straight) {
                points->push_back(p[k + 3]);
            } else {
                // The first point of a later segment repeats the last one of the segment before.
                points->push_back(p[k + 1]);
                points->push_back(p[k + 2]);
                points->push_back(p[k + 3]);
            }
        }
    }
    return straight ? DxfSplineForm::kStraight : DxfSplineForm::kBezier;
}

bool MirroredExtrusion(const CDxfEntity& r) { return r.m_extrusion[2] == -1.0; }

DxfAttribPlacement PlaceAttrib(const CDxfEntAttrib& a, const CDxfEntInsert& insert) {
    using namespace dxf_import_geometry;
    DxfAttribPlacement out;
    const DxfPoint& q = insert.m_pos;
    const double sx = Divisor(insert.m_scale[0]), sy = Divisor(insert.m_scale[1]), sz = Divisor(insert.m_scale[2]);
    const double r = insert.m_rotation;
    out.widthFactor = a.m_widthFactor * sy / sx;
    out.height = std::fabs(a.m_height / sy);
    out.rotation = a.m_rotation - r;
    out.align = DxfTextAlignment(a.m_hAlign, a.m_vAlign);
    const bool twoPoints = out.align == 11 || out.align == 12;
    const DxfPoint& from = out.align < 0 || twoPoints ? a.m_pos : a.m_alignPos;
    const double dx = Cut(from[0] - q[0]), dy = Cut(from[1] - q[1]), dz = Cut(from[2] - q[2]);
    const double c = std::cos(-r), s = std::sin(-r);
    if (twoPoints) {
        const double ex = Cut(a.m_alignPos[0] - q[0]), ey = Cut(a.m_alignPos[1] - q[1]);
        out.adX = (ex * c - ey * s) / sx;
        out.adY = (ex * s + ey * c) / sy;
    }
    out.x = (dx * c - dy * s) / sx;
    out.y = (dx * s + dy * c) / sy;
    out.z = dz / sz;
    return out;
}

void AppendBulgePoints(double x1, double y1, double x2, double y2, double bulge,
                       std::vector<std::array<double, 2>>& out) {
    using namespace dxf_import_geometry;
    const double hx = (x2 - x1) / 2.0, hy = (y2 - y1) / 2.0;
    if (bulge == 0.0 || !std::isfinite(bulge) || !(std::hypot(hx, hy) > 0.0))
        return;
    // The points are placed from the chord: with h half the chord, a point at the turn a from the arc's
    // middle (half the included angle being w = 2 atan(bulge)) lies h sin(a) / sin(w) along the chord from its
    // middle and h (cos(a) - cos(w)) / sin(w) across it, to the right for a counter-clockwise arc. Written
    // with sin(x) / x, which is 1 at 0, both stay exact as the bulge goes to 0: the arc flattens onto the
    // chord, with no centre far away.
    const double half = 2.0 * std::atan(bulge);
    // sin(w) from the bulge itself: it stays exact where w nears a half turn.
    const double sinHalf = std::fabs(bulge) <= 1.0 ? 2.0 * bulge / (1.0 + bulge * bulge) : 2.0 / (bulge + 1.0 / bulge);
    const double sinHalfOver = std::fabs(half) < 1e-4 ? SinOver(half) : sinHalf / half;
    constexpr double kStep = kGeomPi / 36.0;
    const int steps = std::max(2, static_cast<int>(std::ceil(2.0 * std::fabs(half) / kStep)));
    const double mx = x1 + hx, my = y1 + hy;
    for (int k = 1; k < steps; ++k) {
        // From -1 at the start to 1 at the end; cos(a) - cos(w) = 2 sin((w + a) / 2) sin((w - a) / 2).
        const double s = 2.0 * k / steps - 1.0;
        const double along = s * SinOver(s * half) / sinHalfOver;
        const double across = half * (1.0 + s) * (1.0 - s) / 2.0 * SinOver(half * (1.0 + s) / 2.0) *
                              SinOver(half * (1.0 - s) / 2.0) / sinHalfOver;
        out.push_back({mx + along * hx + across * hy, my + along * hy - across * hx});
    }
}
