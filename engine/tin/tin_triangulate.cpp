#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/geometry/geom_state.h"
#include "tin/qy_tin.h"
#include "tin/tin_delaunay.h"

namespace {

// Whether the segment a-b meets the box [x0, x1] x [y0, y1] (bounds included).
bool SegmentMeetsBox(double ax, double ay, double bx, double by, double x0, double y0, double x1, double y1) {
    double t0 = 0, t1 = 1;
    const double dx = bx - ax, dy = by - ay;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - x0, x1 - ax, ay - y0, y1 - ay};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, r);
        else t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    return true;
}

struct TriangulateProgress {
    TinTriProgressFn fn;
    void* user;
};

int ForwardTriangulateProgress(uint64_t done, uint64_t total, void* user) {
    auto* p = static_cast<TriangulateProgress*>(user);
    return p->fn(done, total, p->user);
}

}  // namespace

CQyTIN::BoundarySideKind CQyTIN::BoundarySide(double x, double y) const {
    if (!HasBoundary()) return kTinOutside;
    const double t = GeState().PointTolerance;
    const uint64_t n = boundaryCount;
    for (uint64_t i = 0; i < n; ++i) {
        const CTinPoint* a = boundary[i];
        const CTinPoint* b = boundary[(i + 1) % n];
        if (SegmentMeetsBox(a->x, a->y, b->x, b->y, x - t, y - t, x + t, y + t)) return kTinOnOutline;
    }
    // Even-odd count of the edges crossed by the ray to the right; a ray through a vertex is moved up by
    // half the tolerance.
    double ty = y;
    for (uint64_t i = 0; i < n; ++i)
        if (boundary[i]->y == y) {
            ty = y + t / 2;
            break;
        }
    bool inside = false;
    for (uint64_t i = 0; i < n; ++i) {
        const CTinPoint* p = boundary[(i + n - 1) % n];
        const CTinPoint* q = boundary[i];
        if (p->x < x && q->x < x) continue;
        if (!((p->y <= ty && ty < q->y) || (q->y < ty && ty <= p->y))) continue;
        const double cross = q->x == p->x ? p->x : p->x + (q->x - p->x) * (ty - p->y) / (q->y - p->y);
        if (cross > x) inside = !inside;
    }
    return inside ? kTinInside : kTinOutside;
}

bool CQyTIN::BuildFaces(std::vector<TinFace>& faces, uint32_t* pointCount, TinTriProgressFn progress, void* user) {
    faces.clear();
    if (pointCount) *pointCount = 0;
    const bool bounded = boundaryDefined && boundaryCount > 0;
    if (bounded && boundaryCount < 3) return false;

    // The points taken: inside the boundary (its vertices always), or all of them without one.
    std::vector<CTinPoint*> taken;
    taken.reserve(points.Count());
    for (auto* o = points.GetFirst(); o; o = o->GetNextItem()) static_cast<CTinPoint*>(o)->triMark = 0;
    if (bounded)
        for (uint64_t i = 0; i < boundaryCount; ++i) boundary[i]->triMark = 1;
    for (auto* o = points.GetFirst(); o; o = o->GetNextItem()) {
        auto* p = static_cast<CTinPoint*>(o);
        if (!std::isfinite(p->x) || !std::isfinite(p->y)) {
            p->triMark = 0;
            continue;
        }
        if (p->triMark == 0 && (!bounded || BoundaryContains(p->x, p->y))) p->triMark = 2;
        if (p->triMark) taken.push_back(p);
    }
    usedPointCount = taken.size();
    if (pointCount) *pointCount = static_cast<uint32_t>(taken.size());

    // The triangles the new ones replace.
    if (bounded) {
        size_t n = 0;
        for (auto* o = triangles.GetFirst(); o; o = o->GetNextItem()) {
            auto* t = static_cast<CTinTrian*>(o);
            if (BoundaryContains(t->cx, t->cy)) {
                t->key = kTinDeleteMark;
                ++n;
            }
        }
        if (n) triangles.RemoveById(kTinDeleteMark);
    } else {
        triangles.Clear();
        nextTriangleNumber = 0;
    }
    DropGrid();
    if (taken.size() < 3) return false;

    std::vector<double> xs(taken.size()), ys(taken.size());
    for (size_t i = 0; i < taken.size(); ++i) {
        xs[i] = taken[i]->x;
        ys[i] = taken[i]->y;
    }
    TriangulateProgress forward{progress, user};
    const TinDelaunayResult result = TinDelaunay(xs.data(), ys.data(), taken.size(),
                                                 progress ? ForwardTriangulateProgress : nullptr, &forward);
    if (result.cancelled || result.triangles.empty()) return false;

    const auto& f = result.triangles;
    faces.reserve(f.size() / 3);
    for (size_t i = 0; i + 2 < f.size(); i += 3) {
        CTinPoint* a = taken[f[i]];
        CTinPoint* b = taken[f[i + 1]];
        CTinPoint* c = taken[f[i + 2]];
        // Across a boundary that is not convex the Delaunay triangles of the hull reach outside it.
        if (bounded && !BoundaryContains((a->x + b->x + c->x) / 3, (a->y + b->y + c->y) / 3)) continue;
        faces.push_back({a, b, c});
    }
    return !faces.empty();
}

bool CQyTIN::Triangulate(uint32_t* pointCount, uint32_t* triangleCount, TinTriProgressFn progress, void* user) {
    if (triangleCount) *triangleCount = 0;
    EndStepMode();
    std::vector<TinFace> faces;
    const bool made = BuildFaces(faces, pointCount, progress, user);
    faceCount = faces.size();
    if (!made) return false;
    for (const TinFace& f : faces) AddTriangle(f[0], f[1], f[2], false);
    show[kTinShowTriangles] = true;
    if (triangleCount) *triangleCount = static_cast<uint32_t>(faces.size());
    return true;
}

bool CQyTIN::TriangulateStepStart() {
    EndStepMode();
    usedPointCount = faceCount = 0;
    if (!BuildFaces(stepFaces, nullptr, nullptr, nullptr)) {
        stepFaces.clear();
        return false;
    }
    stepMode = true;
    stepNext = 0;
    show[kTinShowTriangles] = true;
    return true;
}

bool CQyTIN::TriangulateStep(CTinPoint** chosen) {
    if (!stepMode || stepNext >= stepFaces.size()) return false;
    if (chosen) *chosen = stepFaces[stepNext][2];
    ++stepNext;
    return true;
}

bool CQyTIN::TriangulateStepFinish() {
    if (!stepMode) return false;
    for (size_t i = 0; i < stepNext; ++i) AddTriangle(stepFaces[i][0], stepFaces[i][1], stepFaces[i][2], false);
    faceCount = stepNext;
    EndStepMode();
    return true;
}

void CQyTIN::EndStepMode() {
    stepMode = false;
    stepNext = 0;
    std::vector<TinFace>().swap(stepFaces);
}
