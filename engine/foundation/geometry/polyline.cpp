/*
 * Builds and edits a vertex chain held in an owning list, with a separate count and a closed flag
 * that must stay in step with it. Points added at the end pass through RepeatsLast, which may drop
 * them, and then Link, which hands the vertex to the list and raises the count. Prepending and the
 * removals adjust the count themselves. Closing, opening and rotating are built from these steps,
 * so a repeated point can vanish there too.
 */
#include "foundation/geometry/polyline.h"

#include "foundation/geometry/geom_state.h"

// ---- CGeVertex ----

CGeVertex::CGeVertex(double x, double y, double bulge) : CQyObject(0, 0, kQyTagVertex), x(x), y(y), bulge(bulge) {}

CGeVertex::CGeVertex(const CGePoint& p, int32_t flags, double bulge, uint64_t userValue)
    : CQyObject(0, 0, kQyTagVertex), x(p.x), y(p.y), flags(flags), bulge(bulge), userValue(userValue) {}

// The base is built afresh and takes nothing from `other`'s; `distance` keeps its default 0, so a
// caller that wants it must copy it separately.
CGeVertex::CGeVertex(const CGeVertex& other)
    : CQyObject(0, 0, kQyTagVertex),
      x(other.x),
      y(other.y),
      flags(other.flags),
      bulge(other.bulge),
      userValue(other.userValue) {}

// ---- building and copying ----

CGePolyline::~CGePolyline() = default;  // the vertex list deletes its items

bool CGePolyline::RepeatsLast(double px, double py, double tolerance) const {
    if (!GeState().SkipRepeatedVertices)
        return false;
    const CGeVertex* last = Last();
    // An empty polyline has no last vertex, so its first point is never a repeat.
    return last && PointsSameWithin({last->x, last->y}, {px, py}, tolerance);
}

CGeVertex* CGePolyline::Link(CGeVertex* v) {
    vertices.Append(v);
    ++count;
    return v;
}

void CGePolyline::Clear() {
    vertices.Clear();
    count = 0;
    closed = 0;
}

CGeVertex* CGePolyline::AddVertex(const CGePoint& p, int32_t flags, double bulge, uint64_t userValue) {
    if (RepeatsLast(p.x, p.y, GeState().PointTolerance))
        return nullptr;
    return Link(new CGeVertex(p, flags, bulge, userValue));
}

CGeVertex* CGePolyline::AddVertexXY(double x, double y, double bulge) {
    return AddVertex(CGePoint{x, y}, 0, bulge, 0);
}

CGeVertex* CGePolyline::AppendVertexCopy(const CGeVertex& v) {
    if (RepeatsLast(v.x, v.y, GeState().PointTolerance))
        return nullptr;
    CGeVertex* copy = new CGeVertex(v);
    copy->distance = v.distance;
    return Link(copy);
}

size_t CGePolyline::AppendVertices(const CGePolyline& other) {
    // Walk a fixed number of items so that appending a polyline to itself ends.
    const uint64_t n = other.count;
    size_t appended = 0;
    const CGeVertex* v = other.First();
    for (uint64_t i = 0; i < n && v; ++i, v = v->Next()) {
        // Only the point is passed on, so flags, bulge and user value of the source vertices
        // become 0 in the copies.
        if (AddVertex(v->Point()))
            ++appended;
    }
    return appended;
}

size_t CGePolyline::AppendBufferRun(const CGePoint* points, size_t n, double tolerance) {
    GeLibraryState& state = GeState();
    const double saved = state.PointTolerance;
    // A NaN tolerance fails this test as well and falls back to the current PointTolerance.
    if (tolerance >= 0.0)
        state.PointTolerance = tolerance;
    else
        tolerance = state.PointTolerance;
    size_t appended = 0;
    for (size_t i = 0; points && i < n; ++i) {
        if (RepeatsLast(points[i].x, points[i].y, tolerance))
            continue;
        Link(new CGeVertex(points[i], 0, 0.0, 0));
        ++appended;
    }
    // The tolerance belongs to the shared library state, so it is put back before returning.
    state.PointTolerance = saved;
    return appended;
}

void CGePolyline::SetFromPoints(const CGePoint* points, size_t n, bool closedFlag) {
    Clear();
    if (!points || n < 2)
        return;
    for (size_t i = 0; i < n; ++i)
        AddVertex(points[i]);
    if (n > 2)
        closed = closedFlag ? 1 : 0;
}

bool CGePolyline::CopyFrom(const CGePolyline& other) {
    // Must come before Clear, which would delete the very vertices about to be copied.
    if (&other == this)
        return closed != 0;
    Clear();
    for (const CGeVertex* v = other.First(); v; v = v->Next())
        AppendVertexCopy(*v);
    closed = other.closed;
    carriedValue = other.carriedValue;
    carriedFlag = other.carriedFlag;
    return closed != 0;
}

CGeVertex* CGePolyline::PrependVertex(const CGePoint& p, double bulge, uint64_t userValue) {
    CGeVertex* v = new CGeVertex(p, 0, bulge, userValue);
    vertices.Prepend(v);
    ++count;
    return v;
}

// ---- removing, closing, reordering ----

CGeVertex* CGePolyline::RemoveLastVertex() {
    // A lone vertex is kept and null returned, so null does not mean that the polyline is now
    // empty.
    if (!First() || First() == Last())
        return nullptr;
    vertices.RemoveTail();
    --count;
    if (count < 2)
        closed = 0;
    return Last();
}

CGeVertex* CGePolyline::RemoveFirstVertex() {
    if (!First() || First() == Last())
        return nullptr;
    vertices.RemoveFirst();
    --count;
    if (count < 2)
        closed = 0;
    return First();
}

size_t CGePolyline::RemoveById(uint64_t id) {
    const size_t removed = vertices.RemoveById(id);
    // One id may match several vertices, so the count is taken anew from the list.
    if (removed > 0)
        count = vertices.Count();
    return removed;
}

int CGePolyline::TrimRepeatedEnds() {
    CGeVertex* first = First();
    if (!first)
        return 0;
    const double tol = GeState().PointTolerance;
    int trimmed = 0;
    for (const CGeVertex* v = first->Next(); v; v = v->Next()) {
        if (PointsSameWithin({first->x, first->y}, {v->x, v->y}, tol)) {
            RemoveFirstVertex();
            trimmed = 1;
            break;
        }
    }
    // Read only after the first loop, so a matching pair of ends loses one vertex, not both: A B A
    // becomes B A, where the last A no longer has an earlier twin, and the result is 1.
    CGeVertex* last = Last();
    for (const CGeVertex* v = last->Prev(); v; v = v->Prev()) {
        if (PointsSameWithin({last->x, last->y}, {v->x, v->y}, tol)) {
            RemoveLastVertex();
            ++trimmed;
            break;
        }
    }
    return trimmed;
}

bool CGePolyline::CloseIfEndsMeet() {
    if (closed)
        return true;
    const CGeVertex* first = First();
    const CGeVertex* last = Last();
    if (!first || first == last)
        return false;
    if (!PointsSameWithin({first->x, first->y}, {last->x, last->y}, GeState().PointTolerance))
        return false;
    // The vertex before the dropped one now leads to the first vertex, and its bulge applies to
    // that closing segment.
    RemoveLastVertex();
    closed = 1;
    return true;
}

CGeVertex* CGePolyline::AppendFirstVertex() {
    const CGeVertex* first = First();
    if (!first)
        return nullptr;
    const CGeVertex* last = Last();
    // Compared whatever SkipRepeatedVertices says; a single vertex equals itself, so nothing is
    // appended to it.
    if (PointsSameWithin({first->x, first->y}, {last->x, last->y}, GeState().PointTolerance))
        return nullptr;
    closed = 0;
    return Link(new CGeVertex(first->Point(), 0, 0.0, 0));
}

void CGePolyline::OpenExplicitly() {
    if (!closed)
        return;
    // Cleared first, since the repeated vertex now stands for the closing segment that the flag
    // implied.
    closed = 0;
    const CGeVertex* first = First();
    if (first)
        AddVertex(first->Point(), first->flags, first->bulge, first->userValue);
}

void CGePolyline::Reverse() {
    // Closed A B C D becomes B C D A here and A D C B after the reversal; without this step it
    // would start at D.
    if (closed)
        vertices.MoveHeadToTail();  // keeps the first vertex first once the order is reversed
    vertices.Reverse();
}

bool CGePolyline::RotateStartTo(const CGeVertex* v) {
    if (!First() || First() == v)
        return false;
    // At most one pass over the vertices present now: a vertex that is not ours moves them all round.
    const uint64_t n = count;
    for (uint64_t i = 0; i < n; ++i) {
        CGeVertex* head = First();
        if (!head || head == v)
            break;
        // Copied before RemoveFirst deletes the head. Pointers to vertices ahead of `v` become
        // invalid, while `v` itself stays in place.
        CGeVertex moved(*head);
        moved.distance = head->distance;
        vertices.RemoveFirst();
        --count;
        // The repeat rule applies: rotating A B C A to start at B removes the leading A, and its
        // copy is dropped against the A at the end, leaving B C A.
        AppendVertexCopy(moved);
    }
    return true;
}
