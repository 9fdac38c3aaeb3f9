// The boundary edited point by point, as a polygon, and the bounded deletes.

#include <cmath>
#include <numbers>
#include <unordered_map>

#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/polyline.h"
#include "tin/qy_tin.h"
#include "tin/tin_boundary_test.h"

namespace {
// The editing operations stop where the automatic boundary stops; the array keeps a little room beyond.
constexpr uint64_t kBoundaryEditLimit = 10000;
}  // namespace

// Copies the ring with each point's number on its vertex, the key SetBoundaryFromPolygon works by.
// With fewer than three points it returns before clearing out, so out keeps what it held.
bool CQyTIN::GetBoundaryPolygon(CGePolyline& out) const {
    if (boundaryCount < 3) return false;
    out.Clear();
    for (uint64_t i = 0; i < boundaryCount; ++i) {
        const CTinPoint* p = boundary[i];
        out.AddVertex(p->Xy(), 0, 0.0, p->number);
    }
    out.closed = 1;
    return true;
}

// Compares each axis on its own, limits included, so the reach is a square. The first match in
// ring order wins, even if a later one is nearer.
int64_t CQyTIN::FindBoundaryPoint(double x, double y, double tolerance) const {
    for (uint64_t i = 0; i < boundaryCount; ++i)
        if (std::fabs(boundary[i]->x - x) <= tolerance && std::fabs(boundary[i]->y - y) <= tolerance)
            return static_cast<int64_t>(i);
    return -1;
}

// Any negative index gives the last point; an empty ring or an index past the end gives null.
CTinPoint* CQyTIN::GetBoundaryPoint(int64_t index) const {
    if (boundaryCount == 0) return nullptr;
    if (index < 0) return boundary[boundaryCount - 1];
    return static_cast<uint64_t>(index) < boundaryCount ? boundary[static_cast<size_t>(index)] : nullptr;
}

bool CQyTIN::IsBoundaryPoint(const CTinPoint* point) const {
    for (uint64_t i = 0; i < boundaryCount; ++i)
        if (boundary[i] == point) return true;
    return false;
}

bool CQyTIN::SetBoundaryPoint(uint64_t index, CTinPoint* point) {
    if (!point || index >= boundaryCount) return false;
    boundary[index] = point;
    return true;
}

bool CQyTIN::InsertBoundaryPoint(uint64_t index, CTinPoint* point) {
    if (!point || index > boundaryCount || boundaryCount >= kBoundaryEditLimit) return false;
    // Moves entries from the end backwards so that none is overwritten before it is copied: with
    // four points and index 1, entries 3, 2, 1 go to 4, 3, 2. An index equal to the count appends.
    for (uint64_t i = boundaryCount; i > index; --i) boundary[i] = boundary[i - 1];
    boundary[index] = point;
    ++boundaryCount;
    return true;
}

bool CQyTIN::RemoveBoundaryPoint(uint64_t index) {
    if (index >= boundaryCount || boundaryCount <= 3) return false;
    for (uint64_t i = index; i + 1 < boundaryCount; ++i) boundary[i] = boundary[i + 1];
    --boundaryCount;
    return true;
}

bool CQyTIN::SetBoundaryFromPolygon(const CGePolyline& polygon) {
    DropBoundary();
    // Clockwise like the automatic boundary: the library's signed area is positive that way round.
    if (polygon.Count() < 3 || polygon.Count() > 9999 || !(polygon.Area() > 0)) return false;
    std::unordered_map<uint32_t, CTinPoint*> byNumber;
    for (auto* o = points.GetFirst(); o; o = o->GetNextItem()) {
        auto* p = static_cast<CTinPoint*>(o);
        // When several points share a number, emplace keeps the first in list order.
        byNumber.emplace(static_cast<uint32_t>(p->number), p);
    }
    for (const CGeVertex* v = polygon.First(); v; v = v->Next()) {
        // Vertices are matched by number alone, not by position. One with an unknown number is
        // skipped, so the ring can be shorter than the polygon.
        auto it = byNumber.find(static_cast<uint32_t>(v->userValue));
        if (it != byNumber.end()) boundary[boundaryCount++] = it->second;
    }
    // A ring needs three points: fewer found is no boundary.
    boundaryDefined = boundaryCount >= 3;
    if (!boundaryDefined) boundaryCount = 0;
    return boundaryDefined;
}

bool CQyTIN::SetBoundarySearchDistance(double distance) {
    if (!(distance >= 0) || !std::isfinite(distance)) return false;
    boundarySearchDistance = distance;
    return true;
}

bool CQyTIN::BoundaryTouchesBox(const CGeLine& box) const {
    CGePolyline polygon;
    return boundaryDefined && GetBoundaryPolygon(polygon) && polygon.FirstSegmentInBox(box);
}

// Takes the angle at point between the ring neighbours of index and returns how far it is from
// straight, in radians. A right-angled corner gives pi/2 whichever way it turns, as pi/2 and 3
// pi/2 are equally far from pi. Rings under four points give 0.
double CQyTIN::BoundaryVertexDeviation(uint64_t index, const CTinPoint* point) const {
    if (index >= boundaryCount || boundaryCount < 4 || !point) return 0;
    const CTinPoint* next = boundary[(index + 1) % boundaryCount];
    const CTinPoint* prev = boundary[(index + boundaryCount - 1) % boundaryCount];
    double a = point->Xy().AngleTo(prev->Xy()) - point->Xy().AngleTo(next->Xy());
    if (a < 0) a += 2 * std::numbers::pi;
    return std::fabs(a - std::numbers::pi);
}

size_t CQyTIN::DeletePointsInsideBoundary() {
    if (!HasBoundary() || points.IsEmpty()) return 0;
    const TinBoundaryTest test(*this);
    size_t n = 0;
    for (auto* o = points.GetFirst(); o; o = o->GetNextItem()) {
        auto* p = static_cast<CTinPoint*>(o);
        // Boundary points lie on the outline and stay.
        if (test.Side(p->x, p->y) == kTinInside) {
            p->key = kTinDeleteMark;
            ++n;
        }
    }
    if (n == 0) return 0;
    EndStepMode();
    // Triangles hold pointers to their corner points, so they have to go before the points do.
    DeleteTrianglesOfMarkedPoints();
    points.RemoveById(kTinDeleteMark);
    return n;
}

size_t CQyTIN::DeleteTrianglesInsideBoundary() {
    if (!HasBoundary()) return 0;
    const TinBoundaryTest test(*this);
    size_t n = 0;
    for (auto* o = triangles.GetFirst(); o; o = o->GetNextItem()) {
        auto* t = static_cast<CTinTrian*>(o);
        // The single position (cx, cy) decides, so a triangle crossing the outline goes or stays
        // whole.
        const bool inside = test.Side(t->cx, t->cy) == kTinInside;
        // Set on every triangle, outside ones included, so that an earlier selection is not
        // deleted along with the inside ones.
        t->SetSelected(inside);
        n += inside;
    }
    if (n) {
        DeleteSelectedTriangles();
        // Grid cells hold pointers to triangles, so the grid must not outlive the deleted ones.
        DropGrid();
    }
    return n;
}
