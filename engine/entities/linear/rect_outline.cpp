// The rectangle's outline, corner and side points, grid nodes and measures.
#include "entities/linear/rect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/geometry/angles.h"
#include "foundation/geometry/polygon_list.h"
#include "foundation/geometry/polyline.h"

namespace {

// Corners in the own frame by number: 0 lower left, 1 upper left, 2 upper right, 3 lower right (the
// clockwise order).
constexpr double kCornerSign[4][2] = {{-1.0, -1.0}, {-1.0, 1.0}, {1.0, 1.0}, {1.0, -1.0}};

// 2 - sqrt 2 to ten places and 2 - pi/2: what a cut or rounded corner takes off the perimeter per unit of
// corner size; 1 - pi/4: what a rounded corner takes off the area per squared unit.
constexpr double kChamferPerimeterCut = 0.5857864376;
constexpr double kRoundPerimeterCut = 0.42920367320510344;
constexpr double kRoundAreaCut = 0.21460183660255172;

// The point count per full circle the corner arcs are made with: powers of two from 16 to 256; any other
// count is taken as 64.
int ArcDensity(int segments) {
    const int s = std::min(segments, 256);
    switch (s) {
    case 16:
    case 32:
    case 64:
    case 128:
    case 256:
        return s;
    default:
        return 64;
    }
}

struct Vec {
    double x, y;
};

Vec Unit(double dx, double dy) {
    const double len = std::hypot(dx, dy);
    if (!(len > 0.0))
        return Vec{0.0, 0.0};
    return Vec{dx / len, dy / len};
}

}  // namespace

CGePoint VzDbRect::ToDrawing(double u, double v) const {
    if (geom_.angle == 0.0)
        return CGePoint{geom_.cx + u, geom_.cy + v};
    double c = 1.0, s = 0.0;
    CachedCosSin(geom_.angle, c, s);
    return CGePoint{geom_.cx + u * c - v * s, geom_.cy + u * s + v * c};
}

int VzDbRect::MakeOutline(CGePoint* out, bool cornerCut, int segments) const {
    if (!out)
        return 0;
    const double a = geom_.width / 2.0;
    const double b = geom_.height / 2.0;
    const double r = geom_.radius;
    // The corner numbers in outline order; a start corner read from a file outside 0..3 counts modulo 4.
    int order[4];
    const int start = startCorner_ & 3;
    for (int k = 0; k < 4; ++k)
        order[k] = clockwise_ ? (start + k) & 3 : (start - k + 8) & 3;
    const auto corner = [&](int n) { return Vec{kCornerSign[n][0] * a, kCornerSign[n][1] * b}; };

    int count = 0;
    if (!(r > 0.0)) {
        for (int k = 0; k < 4; ++k) {
            const Vec c = corner(order[k]);
            out[count++] = CGePoint{c.x, c.y};
        }
    } else {
        const bool straight = geom_.chamfer != 0 || cornerCut || segments < 2;
        // Per corner quarter-arc points (the straight cut has only its two ends).
        const int steps = straight ? 1 : ArcDensity(segments) / 4;
        double cosT[65], sinT[65];
        for (int i = 0; i <= steps; ++i) {
            const double t = (std::numbers::pi / 2.0) * i / steps;
            cosT[i] = i == 0 ? 1.0 : i == steps ? 0.0 : std::cos(t);
            sinT[i] = i == 0 ? 0.0 : i == steps ? 1.0 : std::sin(t);
        }
        for (int k = 0; k < 4; ++k) {
            const Vec c = corner(order[k]);
            const Vec p = corner(order[(k + 3) & 3]);
            const Vec n = corner(order[(k + 1) & 3]);
            // Unit vectors from the corner back along the arriving side and on along the leaving side.
            const Vec ea = Unit(p.x - c.x, p.y - c.y);
            const Vec el = Unit(n.x - c.x, n.y - c.y);
            if (straight) {
                out[count++] = CGePoint{c.x + r * ea.x, c.y + r * ea.y};
                out[count++] = CGePoint{c.x + r * el.x, c.y + r * el.y};
                continue;
            }
            // The quarter circle about the centre r from both sides, from the arriving side's tangent point
            // (t = 0) to the leaving side's (t = pi/2).
            const Vec o{c.x + r * (ea.x + el.x), c.y + r * (ea.y + el.y)};
            for (int i = 0; i <= steps; ++i)
                out[count++] = CGePoint{o.x - r * (el.x * cosT[i] + ea.x * sinT[i]),
                                        o.y - r * (el.y * cosT[i] + ea.y * sinT[i])};
        }
    }
    for (int i = 0; i < count; ++i)
        out[i] = ToDrawing(out[i].x, out[i].y);
    return count;
}

int VzDbRect::GetOutlineList(CGePolyline& list, int segments) const {
    list.Clear();
    CGePoint points[kMaxOutlinePoints];
    const int n = MakeOutline(points, false, segments);
    for (int i = 0; i < n; ++i)
        list.AddVertex(points[i]);
    if (n > 0)
        list.AddVertex(points[0]);
    list.closed = 0;
    return static_cast<int>(list.Count());
}

void VzDbRect::GetCornerAndMidPoints(CGePoint out[8]) const {
    const double a = geom_.width / 2.0;
    const double b = geom_.height / 2.0;
    const double local[8][2] = {{-a, -b}, {-a, 0.0}, {-a, b}, {0.0, b}, {a, b}, {a, 0.0}, {a, -b}, {0.0, -b}};
    for (int i = 0; i < 8; ++i)
        out[i] = ToDrawing(local[i][0], local[i][1]);
}

int VzDbRect::UsedColumns() const { return std::clamp<int>(gridColumns_, kMinGrid, kMaxGrid); }

int VzDbRect::UsedRows() const { return std::clamp<int>(gridRows_, kMinGrid, kMaxGrid); }

int VzDbRect::GetGridPoints(std::vector<CGePoint>& out) const {
    out.clear();
    if (!grid_)
        return 0;
    const int columns = UsedColumns();
    const int rows = UsedRows();
    out.reserve(static_cast<size_t>((columns + 1) * (rows + 1)));
    for (int i = 0; i <= rows; ++i)
        for (int j = 0; j <= columns; ++j)
            out.push_back(GridNode(i, j));
    return static_cast<int>(out.size());
}

CGePoint VzDbRect::GridNode(int i, int j) const {
    const double dx = geom_.width / UsedColumns();
    const double dy = geom_.height / UsedRows();
    return ToDrawing(-geom_.width / 2.0 + j * dx, -geom_.height / 2.0 + i * dy);
}

double VzDbRect::GetCellWidth() const { return geom_.width / UsedColumns(); }

double VzDbRect::GetCellHeight() const { return geom_.height / UsedRows(); }

bool VzDbRect::IsPointInside(const CGePoint& p) const {
    CGePoint points[40];
    const int n = MakeOutline(points, false, 32);
    return PointInPolygon(points, static_cast<size_t>(n), p) != 0;
}

bool VzDbRect::DistanceToOutline(const CGePoint& p, double& distance) const {
    CGePolyline list;
    GetOutlineList(list, 128);
    distance = -list.SignedDistTo(p);
    return distance != 0.0;
}

double VzDbRect::GetPerimeter() const {
    const double sides = 2.0 * (geom_.width + geom_.height);
    const double r = geom_.radius;
    if (!(r > 0.0))
        return sides;
    return sides - 4.0 * r * (geom_.chamfer ? kChamferPerimeterCut : kRoundPerimeterCut);
}

double VzDbRect::GetArea() const {
    const double whole = geom_.width * geom_.height;
    const double r = geom_.radius;
    if (!(r > 0.0))
        return whole;
    return geom_.chamfer ? whole - 2.0 * r * r : whole - 4.0 * r * r * kRoundAreaCut;
}
