/*
 * Changes coordinates in place and offers a few small calculations on points and lengths. The
 * polyline methods rewrite x and y of each vertex along the list, leaving vertex order and the
 * closed flag alone; the array helpers do the same to a caller's buffer and ignore a null one.
 * Angles are in radians, counter-clockwise with y upwards.
 */
#include <cmath>
#include <cstdint>

#include "foundation/geometry/angles.h"
#include "foundation/geometry/polyline.h"
#include "foundation/transform_chain.h"

// ---- polyline transforms ----

void CGePolyline::Move(double dx, double dy) {
    for (CGeVertex* v = First(); v; v = v->Next()) {
        v->x += dx;
        v->y += dy;
    }
}

void CGePolyline::Rotate(const CGePoint& centre, double angle) {
    RotateMove(centre, angle, CGePoint{0.0, 0.0});
}

// The vector is added after the turn and is not itself rotated: (1,0) turned by pi/2 about the
// origin with vector (1,0) ends at (1,1).
void CGePolyline::RotateMove(const CGePoint& centre, double angle, const CGePoint& vector) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (CGeVertex* v = First(); v; v = v->Next()) {
        const double dx = v->x - centre.x;
        const double dy = v->y - centre.y;
        v->x = centre.x + dx * c - dy * s + vector.x;
        v->y = centre.y + dx * s + dy * c + vector.y;
    }
}

// The base point stays fixed. Exactly one negative factor mirrors the shape and so flips the sign
// of Area.
void CGePolyline::Scale(const CGePoint& base, double sx, double sy) {
    for (CGeVertex* v = First(); v; v = v->Next()) {
        v->x = base.x + (v->x - base.x) * sx;
        v->y = base.y + (v->y - base.y) * sy;
    }
}

void CGePolyline::Mirror(double x1, double y1, double x2, double y2) {
    // Vertical and horizontal axes need their own branches, since the slope m or its perpendicular
    // -1/m would divide by zero. Two identical points also land here and act as a vertical axis.
    if (x1 == x2) {
        for (CGeVertex* v = First(); v; v = v->Next())
            v->x = 2.0 * x1 - v->x;
        return;
    }
    if (y1 == y2) {
        for (CGeVertex* v = First(); v; v = v->Next())
            v->y = 2.0 * y1 - v->y;
        return;
    }
    // Through the foot of the perpendicular (slope -1/m) on the line y = m*x + c.
    const double m = (y2 - y1) / (x2 - x1);
    const double c = y1 - x1 * m;
    const double p = -1.0 / m;
    for (CGeVertex* v = First(); v; v = v->Next()) {
        // f is the y of the foot, and (f - c) / m its x. For the axis y = x and the point (2,0), m
        // = 1, c = 0 and p = -1 give f = 1, so the image is (0,2).
        const double f = ((v->y - v->x * p) * m - p * c) / (m - p);
        const double x = v->x;
        v->y = 2.0 * f - v->y;
        v->x = 2.0 * (f - c) / m - x;
    }
}

void CGePolyline::ApplyTransformChain(const TransformLink* chain) {
    for (CGeVertex* v = First(); v; v = v->Next())
        MapThroughChain(chain, v->x, v->y);
}

// ---- point-array helpers ----

void RotatePoints(CGePoint* points, size_t count, const CGePoint& centre, double angle) {
    if (!points)
        return;
    double c = 1.0;
    double s = 0.0;
    CachedCosSin(angle, c, s);
    for (size_t i = 0; i < count; ++i) {
        const double dx = points[i].x - centre.x;
        const double dy = points[i].y - centre.y;
        points[i].x = centre.x + dx * c - dy * s;
        points[i].y = centre.y + dx * s + dy * c;
    }
}

void TranslatePoints(CGePoint* points, size_t count, double dx, double dy) {
    if (!points)
        return;
    for (size_t i = 0; i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
}

// Twice the signed area of the triangle: positive for counter-clockwise a, b, c, zero when they
// are collinear. (0,0), (1,0), (0,1) gives 1.
double TriangleOrientation(const CGePoint& a, const CGePoint& b, const CGePoint& c) {
    return (b.y - c.y) * (a.x - c.x) - (a.y - c.y) * (b.x - c.x);
}

namespace {
// The signed difference rounded to a whole number of steps (half steps away from zero).
double RoundToSteps(double d, double step) {
    if (d > 0.0)
        return std::floor(d / step + 0.5) * step;
    // Mirrors the positive branch: -7.5 with step 5 gives -floor(2.0) * 5 = -10, where floor(d /
    // step + 0.5) would give -5.
    return -std::floor(0.5 - d / step) * step;
}
}  // namespace

bool OrthoStepPoint(const CGePoint& base, const CGePoint& target, double step, CGePoint& out) {
    if (target.x == base.x && target.y == base.y)
        return false;
    const double dx = target.x - base.x;
    const double dy = target.y - base.y;
    // The longer axis wins and a tie goes horizontal. From (0,0) to (7,3) with step 5 the result
    // is (5,0). A move under half a step rounds back to the base and still returns true.
    if (std::fabs(dx) < std::fabs(dy)) {
        out.x = base.x;
        out.y = step > 0.0 ? base.y + RoundToSteps(dy, step) : target.y;
    } else {
        out.y = base.y;
        out.x = step > 0.0 ? base.x + RoundToSteps(dx, step) : target.x;
    }
    return true;
}

uint64_t LengthToDeviceSteps(double length, const TransformLink* chain, double step) {
    if (!(step > 0.0))
        return 0;
    double measured = length;
    if (chain) {
        double ox = 0.0, oy = 0.0;
        double ax = length, ay = 0.0;
        // Mapping the origin as well and subtracting it removes any translation, leaving only the
        // change in length.
        MapThroughChain(chain, ox, oy);
        MapThroughChain(chain, ax, ay);
        measured = std::hypot(ax - ox, ay - oy);
        // With unequal scales the length depends on direction, so the y axis is measured too and
        // the larger value is kept.
        if (chain->scaleX != chain->scaleY) {
            double bx = 0.0, by = length;
            MapThroughChain(chain, bx, by);
            const double other = std::hypot(bx - ox, by - oy);
            if (other > measured)
                measured = other;
        }
    }
    const double steps = measured / step + 0.5;
    // A negative, NaN or huge measure has no whole number of steps to give.
    if (!(steps >= 0.0))
        return 0;
    // As a double this constant is 2^64, the first value that does not fit; converting it or
    // anything larger would be undefined.
    if (steps >= 18446744073709551615.0)
        return UINT64_MAX;
    return static_cast<uint64_t>(steps);
}
