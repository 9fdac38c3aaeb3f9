// Measuring along a polyline: distances to a point, snaps, the width across a closed outline, and the
// operations that work on the stored vertex distances (points at a distance, inserting, extracting and
// trimming by distance).

#include <cmath>

#include "foundation/geometry/angles.h"
#include "foundation/geometry/curve_util.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/ge_segment.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/intersect.h"
#include "foundation/geometry/polyline.h"

using gecurve::kHalfPi;

namespace {

// The point of segment a -> b at distance x, by the stored distances of its ends. A segment whose ends carry
// the same distance (zero length) gives its start.
CGePoint PointByStoredDistance(const CGeVertex& a, const CGeVertex& b, double x) {
    const double span = b.distance - a.distance;
    const double t = span != 0.0 ? (x - a.distance) / span : 0.0;
    return CGePoint{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}
}  // namespace

double CGePolyline::DistToPoint(const CGePoint& p, CGePoint* nearest, double* along) const {
    const CGeVertex* first = First();
    if (!first || !first->Next()) {
        if (along)
            *along = 0.0;
        return 0.0;
    }
    double best = 0.0;
    CGePoint bestPoint;
    double bestAlong = 0.0;
    double before = 0.0;  // length of the segments before the current one
    bool found = false;
    for (const CGeVertex* a = first; a->Next(); a = a->Next()) {
        const CGeVertex* b = a->Next();
        const CGeLine seg{a->x, a->y, b->x, b->y};
        CGePoint near;
        double t = 0.0;
        const double d = DistToSegment(seg, p, &near, &t);
        if (!found || d < best) {
            best = d;
            bestPoint = near;
            bestAlong = before + t;
            found = true;
        }
        before += seg.Length();
    }
    if (nearest)
        *nearest = bestPoint;
    if (along)
        *along = bestAlong;
    return best;
}

double CGePolyline::SignedDistTo(const CGePoint& p) const {
    double best = 1e21;
    bool found = false;
    const CGeVertex* first = First();
    for (const CGeVertex* a = first; a; a = a->Next()) {
        const CGeVertex* b = a->Next();
        if (!b) {
            if (!closed || a == first)
                break;
            b = first;  // the closing segment
        }
        const double h = PointDistance(a->Point(), b->Point());
        // A zero-length segment has no direction and so no side.
        if (!(h > 0.0))
            continue;
        double c = 0.0;
        double s = 0.0;
        CachedCosSin(-a->Point().AngleTo(b->Point()), c, s);
        const double dx = p.x - a->x;
        const double dy = p.y - a->y;
        const double along = dx * c - dy * s;
        const double across = dx * s + dy * c;
        if (along >= 0.0 && along <= h && std::fabs(across) < std::fabs(best)) {
            best = -across;
            found = true;
        }
    }
    return found ? best : 0.0;
}

bool CGePolyline::SnapPerpendicular(const CGePoint& p, const CGePoint& reference, double aperture,
                                    CGePoint& foot) const {
    double best = 1e18;
    bool found = false;
    for (const CGeVertex* a = First(); a && a->Next(); a = a->Next()) {
        const CGeVertex* b = a->Next();
        const double len = PointDistance(a->Point(), b->Point());
        if (!(len > 0.0))
            continue;
        const double ux = (b->x - a->x) / len;
        const double uy = (b->y - a->y) / len;
        const double dx = p.x - a->x;
        const double dy = p.y - a->y;
        // Left normal (-uy, ux): a point on the segment's line has no perpendicular to snap to.
        if (std::fabs(-dx * uy + dy * ux) <= 1e-4)
            continue;
        const double f = dx * ux + dy * uy;
        if (!(f + aperture > 0.0 && len >= f - aperture))
            continue;
        const CGePoint candidate{a->x + f * ux, a->y + f * uy};
        const double d = PointDistance(candidate, reference);
        if (d < best) {
            best = d;
            foot = candidate;
            found = true;
        }
    }
    return found;
}

bool CGePolyline::WidthAcross(double along, double rayLength, CGePoint& opposite, CGePoint* start) const {
    if (!closed)
        return false;
    const CGeVertex* a = First();
    for (; a && a->Next(); a = a->Next()) {
        if (a->distance <= along && along <= a->Next()->distance)
            break;
    }
    if (!a || !a->Next())
        return false;
    const CGeVertex* b = a->Next();
    const double direction = a->Point().AngleTo(b->Point());
    const double normal = IsClockwise() ? direction - kHalfPi : direction + kHalfPi;
    if (rayLength <= 0.0)
        rayLength = 2.0 * BoxDiagonal(GetExtents());
    const CGePoint s = PointByStoredDistance(*a, *b, along);
    if (start)
        *start = s;
    const CGeLine ray{s.x, s.y, s.x + rayLength * std::cos(normal), s.y + rayLength * std::sin(normal)};
    const int hits = IntersectPolyline(ray, *this, 0);
    if (hits <= 0)
        return false;
    // The ray starts on the outline, so the table also holds its own start (or a point a rounding error
    // away from it); only points farther than the point tolerance count as the opposite side.
    const double own = GeState().PointTolerance;
    double best = 2.0 * rayLength;
    CGePoint bestPoint;
    const GeIntersectionTable& table = GeState().IntersectionTable;
    for (size_t i = 0; i < table.count; ++i) {
        const double d = PointDistance(s, table.points[i]);
        if (d > 0.0 && d > own && d < best) {
            best = d;
            bestPoint = table.points[i];
        }
    }
    if (!(best < rayLength))
        return false;
    opposite = bestPoint;
    return true;
}

void CGePolyline::ComputeDistances() {
    CGeVertex* v = First();
    if (!v)
        return;
    v->distance = 0.0;
    for (CGeVertex* next = v->Next(); next; v = next, next = next->Next())
        next->distance = v->distance + PointDistance(v->Point(), next->Point());
}

bool CGePolyline::PointAtDistance(double distance, CGePoint& out, double* direction) const {
    if (direction)
        *direction = 0.0;
    const CGeVertex* first = First();
    if (!first)
        return false;
    for (const CGeVertex* a = first; a->Next(); a = a->Next()) {
        const CGeVertex* b = a->Next();
        if (a->distance <= distance && distance <= b->distance) {
            out = PointByStoredDistance(*a, *b, distance);
            if (direction)
                *direction = a->Point().AngleTo(b->Point());
            return true;
        }
    }
    out = distance <= 0.0 ? first->Point() : Last()->Point();
    return false;
}

CGeVertex* CGePolyline::InsertVertexAtDistance(double distance) {
    CGeVertex* first = First();
    if (!first)
        return nullptr;
    // The vertex at the distance on the segment a -> b: an end that lies there, or a new vertex inserted
    // after a when the distance falls strictly inside; null when the distance is not on the segment.
    const auto onSegment = [&](CGeVertex* a, CGeVertex* b) -> CGeVertex* {
        if (distance == a->distance)
            return a;
        if (distance == b->distance)
            return b;
        if (!(a->distance < distance && distance < b->distance))
            return nullptr;
        CGeVertex* v = new CGeVertex(PointByStoredDistance(*a, *b, distance), 0, 0.0, 0);
        v->distance = distance;
        vertices.InsertAfter(a, v);
        ++count;
        return v;
    };
    for (CGeVertex* a = first; a->Next(); a = a->Next())
        if (CGeVertex* v = onSegment(a, a->Next()))
            return v;
    CGeVertex* last = Last();
    if (!closed || last == first)
        return nullptr;
    // The closing segment: the first vertex stands for the end of the ring.
    first->distance = last->distance + PointDistance(last->Point(), first->Point());
    return onSegment(last, first);
}

bool CGePolyline::ExtractRange(double startDistance, double endDistance, CGePolyline& out) const {
    out.Clear();
    bool started = false;
    for (const CGeVertex* a = First(); a && a->Next(); a = a->Next()) {
        const CGeVertex* b = a->Next();
        if (!started) {
            if (startDistance == a->distance)
                out.AddVertex(a->Point());
            else if (a->distance < startDistance && startDistance < b->distance)
                out.AddVertex(PointByStoredDistance(*a, *b, startDistance));
            else
                continue;
            started = true;
        }
        if (endDistance == b->distance) {
            out.AddVertex(b->Point());
            return true;
        }
        if (a->distance < endDistance && endDistance < b->distance) {
            out.AddVertex(PointByStoredDistance(*a, *b, endDistance));
            return true;
        }
        out.AddVertex(b->Point());
    }
    return false;
}

bool CGePolyline::TrimEndAtDistance(double distance, const CGePoint& p) {
    // Every pass deletes a vertex or ends, so this stops after at most Count() passes.
    for (CGeVertex* last = Last(); last && last->distance > distance; last = Last()) {
        CGeVertex* prev = last->Prev();
        if (!prev)
            return false;
        if (prev->distance < distance) {
            last->x = p.x;
            last->y = p.y;
            return true;
        }
        RemoveLastVertex();
    }
    return false;
}

bool CGePolyline::TrimStartAtDistance(double distance, const CGePoint& p) {
    for (CGeVertex* first = First(); first && distance > first->distance; first = First()) {
        CGeVertex* second = first->Next();
        if (!second)
            return false;
        if (distance < second->distance) {
            first->x = p.x;
            first->y = p.y;
            return true;
        }
        RemoveFirstVertex();
    }
    return false;
}

bool CGePolyline::SplitAtDistance(double endDistance, const CGePoint& endPoint, double startDistance,
                                  const CGePoint& startPoint, CGePolyline& second) {
    if (&second == this)
        return false;
    second.CopyFrom(*this);
    if (!TrimEndAtDistance(endDistance, endPoint))
        return false;
    return second.TrimStartAtDistance(startDistance, startPoint);
}
