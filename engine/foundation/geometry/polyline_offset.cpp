// Sideways offset of polylines and vertices, and vertex reduction by chord tolerance.

#include "foundation/geometry/polyline_offset.h"

#include <cmath>
#include <vector>

#include "foundation/geometry/angles.h"
#include "foundation/geometry/curve_util.h"

using gecurve::kHalfPi;

namespace {

bool SamePoint(const CGePoint& a, const CGePoint& b) { return a.x == b.x && a.y == b.y; }

CGePoint Polar(const CGePoint& base, double angle, double length) {
    return CGePoint{base.x + length * std::cos(angle), base.y + length * std::sin(angle)};
}

}  // namespace

void DistinctNeighbours(const std::vector<CGePoint>& pts, bool ring, std::vector<long>& prev,
                        std::vector<long>& next) {
    const size_t n = pts.size();
    prev.assign(n, -1);
    next.assign(n, -1);
    const size_t passes = ring ? 2 * n : n;
    for (size_t k = 1; k < passes; ++k) {
        const size_t i = k % n;
        const size_t j = (k - 1) % n;
        prev[i] = SamePoint(pts[j], pts[i]) ? prev[j] : static_cast<long>(j);
    }
    for (size_t k = passes - 1; k-- > 0;) {
        const size_t i = k % n;
        const size_t j = (k + 1) % n;
        next[i] = SamePoint(pts[j], pts[i]) ? next[j] : static_cast<long>(j);
    }
}

void OffsetVertexRight(const CGePoint* prev, const CGePoint& vertex, const CGePoint* next, double distance,
                       CGePoint& out) {
    // A neighbour on the vertex itself gives no direction; the vertex is then an end of the other segment.
    if (prev && SamePoint(*prev, vertex))
        prev = nullptr;
    if (next && SamePoint(*next, vertex))
        next = nullptr;
    if (!prev && !next) {
        out = vertex;
        return;
    }
    if (!prev) {
        out = Polar(vertex, vertex.AngleTo(*next) - kHalfPi, distance);
        return;
    }
    if (!next) {
        out = Polar(vertex, prev->AngleTo(vertex) - kHalfPi, distance);
        return;
    }
    // Along the bisector of the corner; f is half the counter-clockwise angle from the outgoing direction e
    // to the way back, so the bisector is f + e and the offset distance grows by 1/g at the corner.
    const double e = vertex.AngleTo(*next);
    const double f = NormalizeAngle(vertex.AngleTo(*prev) - e) / 2.0;
    const double g = std::cos(std::fabs(f - kHalfPi));
    if (g != 0.0) {
        const double stretch = 1.0 / g;
        if (stretch <= 100.0) {
            const double length = stretch <= 10.0 ? distance / g : 10.0 * distance;
            out = CGePoint{vertex.x - length * std::cos(f + e), vertex.y - length * std::sin(f + e)};
            return;
        }
    }
    // Nearly a reversal: the bisector would run far away, so the incoming segment's normal stands instead.
    out = Polar(vertex, prev->AngleTo(vertex) - kHalfPi, distance);
}

void OffsetVertexBothSides(const CGePoint* prev, const CGePoint& vertex, const CGePoint* next, double distance,
                           CGePoint& left, CGePoint& right) {
    OffsetVertexRight(prev, vertex, next, distance, right);
    // Every rule moves the vertex along one line through it, so the left position is the mirror.
    left = CGePoint{2.0 * vertex.x - right.x, 2.0 * vertex.y - right.y};
}

bool ChordWithinTolerance(const CGeVertex* from, const CGeVertex* to, double tolerance) {
    if (!from || !to)
        return false;
    if (from->Next() == to)
        return true;
    const double cx = to->x - from->x;
    const double cy = to->y - from->y;
    const double c = std::hypot(cx, cy);
    for (const CGeVertex* v = from->Next(); v != to; v = v->Next()) {
        if (!v)
            return false;  // `to` is not ahead of `from`
        const double d = c != 0.0 ? (cx * (from->y - v->y) - cy * (from->x - v->x)) / c
                                  : std::hypot(from->x - v->x, from->y - v->y);
        if (std::fabs(d) > tolerance)
            return false;
    }
    return true;
}

void OffsetPointsRight(const std::vector<CGePoint>& pts, bool ring, double distance, std::vector<CGePoint>& out) {
    std::vector<long> prev;
    std::vector<long> next;
    DistinctNeighbours(pts, ring, prev, next);
    out.resize(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        const CGePoint* p = prev[i] >= 0 ? &pts[prev[i]] : nullptr;
        const CGePoint* n = next[i] >= 0 ? &pts[next[i]] : nullptr;
        OffsetVertexRight(p, pts[i], n, distance, out[i]);
    }
}

bool CGePolyline::OffsetInPlace(double distance) {
    if (count < 2 || !First() || !First()->Next())
        return false;
    if (!std::isfinite(distance))
        return false;
    std::vector<CGePoint> pts;
    pts.reserve(count);
    for (const CGeVertex* v = First(); v; v = v->Next())
        pts.push_back(v->Point());
    std::vector<CGePoint> moved;
    OffsetPointsRight(pts, closed != 0, distance, moved);
    const uint8_t keepClosed = closed;
    Clear();
    for (const CGePoint& p : moved)
        AddVertex(p);
    closed = keepClosed;
    return true;
}

size_t CGePolyline::Reduce(CGePolyline& out, double tolerance) const {
    const CGeVertex* anchor = First();
    // A NaN tolerance would pass every chord and drop every vertex between the ends.
    if (!anchor || !anchor->Next() || &out == this || std::isnan(tolerance))
        return 0;
    size_t appended = out.AddVertex(anchor->Point()) ? 1 : 0;
    // Each pass either moves the anchor forward by at least one vertex or ends at the last vertex.
    const CGeVertex* good = anchor->Next();
    const CGeVertex* b = good;
    for (;;) {
        const bool valid = ChordWithinTolerance(anchor, b, tolerance);
        if (valid && !b->Next()) {
            appended += out.AddVertex(b->Point()) ? 1 : 0;
            return appended;
        }
        if (valid) {
            good = b;
            b = b->Next();
            continue;
        }
        appended += out.AddVertex(good->Point()) ? 1 : 0;
        anchor = good;
        good = anchor->Next();
        b = good;
    }
}
