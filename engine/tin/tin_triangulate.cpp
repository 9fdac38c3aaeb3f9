#include <algorithm>
#include <cmath>
#include <vector>

#include "tin/qy_tin.h"
#include "tin/tin_boundary_test.h"
#include "tin/tin_delaunay.h"

namespace {

struct TriangulateProgress {
    TinTriProgressFn fn;
    void* user;
};

int ForwardTriangulateProgress(uint64_t done, uint64_t total, void* user) {
    auto* p = static_cast<TriangulateProgress*>(user);
    return p->fn(done, total, p->user);
}

}  // namespace

CQyTIN::BoundarySideKind CQyTIN::BoundarySide(double x, double y) const { return TinBoundaryTest(*this).Side(x, y); }

bool CQyTIN::BuildFaces(std::vector<TinFace>& faces, uint32_t* pointCount, TinTriProgressFn progress, void* user) {
    faces.clear();
    if (pointCount) *pointCount = 0;
    const bool bounded = boundaryDefined && boundaryCount > 0;
    if (bounded && boundaryCount < 3) return false;
    const TinBoundaryTest inside(*this);
    auto contains = [&](double x, double y) { return inside.Side(x, y) != kTinOutside; };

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
        if (p->triMark == 0 && (!bounded || contains(p->x, p->y))) p->triMark = 2;
        if (p->triMark) taken.push_back(p);
    }
    usedPointCount = taken.size();
    if (pointCount) *pointCount = static_cast<uint32_t>(taken.size());

    // The triangles the new ones replace.
    if (bounded) {
        size_t n = 0;
        for (auto* o = triangles.GetFirst(); o; o = o->GetNextItem()) {
            auto* t = static_cast<CTinTrian*>(o);
            if (contains(t->cx, t->cy)) {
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
        if (bounded && !contains((a->x + b->x + c->x) / 3, (a->y + b->y + c->y) / 3)) continue;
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
