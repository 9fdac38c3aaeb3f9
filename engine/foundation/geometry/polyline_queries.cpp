/*
 * Answers read-only questions about a polyline by walking its vertex list from First along Next:
 * measures, extents, vertex lookup, end directions and the first segment crossing a box. The walk
 * itself covers an open chain, so the segment from the last vertex back to the first is added
 * separately where closed asks for it. Area and PerimeterCentroid take that segment in regardless
 * of the flag. Vertex pointers handed out point into the polyline's own list.
 */
#include <cmath>

#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/polyline.h"

namespace {
double SegmentLength(const CGeVertex& a, const CGeVertex& b) { return VectorLength(b.x - a.x, b.y - a.y); }
}  // namespace

double CGePolyline::Length() const {
    const CGeVertex* first = First();
    if (!first)
        return 0.0;
    double length = 0.0;
    const CGeVertex* v = first;
    // The loop leaves v on the last vertex, which the closing segment below starts from. A closed
    // polyline of two vertices therefore counts its one segment twice, there and back.
    for (const CGeVertex* next = v->Next(); next; v = next, next = next->Next())
        length += SegmentLength(*v, *next);
    if (closed)
        length += SegmentLength(*v, *first);
    return length;
}

double CGePolyline::Area(bool absolute) const {
    if (count < 3)
        return 0.0;
    // Shoelace sum x_i * (y_prev - y_next) over the ring, whether or not the polyline is marked closed.
    const CGeVertex* first = First();
    const CGeVertex* last = Last();
    double sum = 0.0;
    const CGeVertex* prev = last;
    for (const CGeVertex* v = first; v; prev = v, v = v->Next()) {
        const CGeVertex* next = v->Next() ? v->Next() : first;
        // With y upwards, clockwise rings sum positive. The square (0,0), (0,1), (1,1), (1,0) gets
        // 0 + 0 + 1*(1-0) + 1*(1-0) = 2, hence an area of 1; the reverse order gives -1.
        // IsClockwise relies on this sign.
        sum += v->x * (prev->y - next->y);
    }
    const double area = sum / 2.0;
    return absolute ? std::fabs(area) : area;
}

bool CGePolyline::IsClockwise() const {
    return count >= 3 && Area(false) > 0.0;
}

// Averages the segment midpoints weighted by segment length, so extra vertices along a straight
// side do not shift the result. An empty polyline leaves out unwritten, and one or two vertices
// yield the first vertex.
void CGePolyline::PerimeterCentroid(CGePoint& out) const {
    const CGeVertex* first = First();
    if (!first)
        return;
    out = first->Point();
    double total = 0.0;
    double sx = 0.0;
    double sy = 0.0;
    size_t edges = 0;
    for (const CGeVertex* v = first; v; v = v->Next()) {
        const CGeVertex* next = v->Next() ? v->Next() : first;
        const double len = SegmentLength(*v, *next);
        total += len;
        sx += len * (v->x + next->x) / 2.0;
        sy += len * (v->y + next->y) / 2.0;
        ++edges;
    }
    // A ring of coincident points has no perimeter to weigh; it keeps the first vertex.
    if (edges > 2 && total > 0.0)
        out = CGePoint{sx / total, sy / total};
}

void CGePolyline::GetExtents(CGeLine& box) const {
    const CGeVertex* v = First();
    if (!v) {
        box = CGeLine{};
        return;
    }
    // Starting from the first vertex instead of zeros keeps the origin out of the box. The result
    // has x1 <= x2 and y1 <= y2, and a single vertex gives a box of no size.
    box = CGeLine{v->x, v->y, v->x, v->y};
    for (v = v->Next(); v; v = v->Next()) {
        if (v->x < box.x1)
            box.x1 = v->x;
        if (v->x > box.x2)
            box.x2 = v->x;
        if (v->y < box.y1)
            box.y1 = v->y;
        if (v->y > box.y2)
            box.y2 = v->y;
    }
}

CGeLine CGePolyline::GetExtents() const {
    CGeLine box;
    GetExtents(box);
    return box;
}

bool CGePolyline::IsSingleVertex() const {
    return First() && First() == Last();
}

// Walks from the head, so the cost grows with the index; calling it for successive indices makes a
// loop quadratic.
CGeVertex* CGePolyline::VertexAt(uint64_t index) const {
    if (index >= count)
        return nullptr;
    CGeVertex* v = First();
    for (uint64_t i = 0; i < index && v; ++i)
        v = v->Next();
    return v;
}

bool CGePolyline::PointAt(uint64_t index, CGePoint& out) const {
    const CGeVertex* v = VertexAt(index);
    if (!v)
        return false;
    out = v->Point();
    return true;
}

// Stops at the capacity without reporting that points were left over; compare the result with
// count to detect that.
size_t CGePolyline::CopyPointsTo(CGePoint* out, size_t capacity) const {
    if (!out)
        return 0;
    size_t n = 0;
    for (const CGeVertex* v = First(); v && n < capacity; v = v->Next())
        out[n++] = v->Point();
    return n;
}

// Returns the first match in list order, which need not be the nearest vertex.
CGeVertex* CGePolyline::FindVertexNear(const CGePoint& p, double tolerance) const {
    for (CGeVertex* v = First(); v; v = v->Next()) {
        if (PointsSameWithin({p.x, p.y}, {v->x, v->y}, tolerance))
            return v;
    }
    return nullptr;
}

// With a single vertex, p is still written, but a requested angle makes the result false because
// there is no segment to take it from.
bool CGePolyline::StartPointAndDirection(CGePoint& p, double* angle) const {
    const CGeVertex* first = First();
    if (!first)
        return false;
    p = first->Point();
    if (angle) {
        const CGeVertex* second = first->Next();
        if (!second)
            return false;
        *angle = first->Point().AngleTo(second->Point());
    }
    return true;
}

bool CGePolyline::EndPointAndDirection(CGePoint& p, double* angle) const {
    const CGeVertex* first = First();
    if (!first)
        return false;
    const CGeVertex* last = Last();
    // A closed polyline ends where it began, so the end is the first vertex and the direction is
    // that of the closing segment. A lone vertex is refused here even when no angle is asked for,
    // unlike in the open case.
    if (closed) {
        p = first->Point();
        if (first == last)
            return false;
        if (angle)
            *angle = last->Point().AngleTo(first->Point());
        return true;
    }
    p = last->Point();
    if (angle) {
        const CGeVertex* prev = last->Prev();
        if (!prev)
            return false;
        *angle = prev->Point().AngleTo(last->Point());
    }
    return true;
}

bool CGePolyline::MiddleSegmentPoint(CGePoint& p, double& angle) const {
    if (count < 2)
        return false;
    // Four vertices give index 2 and so the segment from vertex 1 to 2; five give the same
    // segment, the second of four. The closing segment is not considered.
    const CGeVertex* b = VertexAt(count / 2);
    const CGeVertex* a = b ? b->Prev() : nullptr;
    if (!a)
        return false;
    p = CGePoint{(a->x + b->x) / 2.0, (a->y + b->y) / 2.0};
    angle = a->Point().AngleTo(b->Point());
    return true;
}

bool CGePolyline::FirstSegmentInBox(const CGeLine& box, CGeVertex** first, CGeVertex** second) const {
    CGeVertex* head = First();
    if (!head || head == Last())
        return false;
    // Both outcomes return true. Null pointers tell the caller that the crossing segment has an
    // end strictly inside the box; otherwise they name its two ends. When nothing crosses, the
    // caller's pointers are left unwritten.
    auto report = [&](CGeVertex* a, CGeVertex* b) {
        if (first)
            *first = nullptr;
        if (second)
            *second = nullptr;
        if (PointStrictlyInsideBox(box, a->Point()) || PointStrictlyInsideBox(box, b->Point()))
            return true;
        if (first)
            *first = a;
        if (second)
            *second = b;
        return true;
    };
    CGeVertex* v = head;
    for (CGeVertex* next = v->Next(); next; v = next, next = next->Next()) {
        if (BoxCrossesSegment(box, CGeLine{v->x, v->y, next->x, next->y}))
            return report(v, next);
    }
    if (closed && BoxCrossesSegment(box, CGeLine{v->x, v->y, head->x, head->y}))
        return report(v, head);
    return false;
}
