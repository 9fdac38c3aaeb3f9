/*
 * Turns the surface's points into triangles, either all at once or one at a time for display. Both
 * ways share one builder, which gathers the usable points, removes the triangles about to be
 * replaced and runs the constrained Delaunay routine over plain coordinate arrays. The one-shot
 * call adds the resulting faces to the surface straight away. Stepping instead keeps faces and
 * neighbours in the object, moves a counter through them, and adds the faces passed so far only on
 * finishing; starting either way discards a step run in progress.
 */
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "tin/qy_tin.h"
#include "tin/tin_boundary_test.h"
#include "tin/tin_constrained.h"

namespace {

struct TriangulateProgress {
    TinTriProgressFn fn;
    void* user;
};

// Restores the caller's function and user pointer from the struct, and passes its return value
// back unchanged. The struct is a local of BuildFaces, so the pointer is good only during that
// call.
int ForwardTriangulateProgress(uint64_t done, uint64_t total, void* user) {
    auto* p = static_cast<TriangulateProgress*>(user);
    return p->fn(done, total, p->user);
}

// Only x and y matter for the triangulation, so z is not tested here.
bool Finite(const CTinPoint* p) { return std::isfinite(p->x) && std::isfinite(p->y); }

}  // namespace

CQyTIN::BoundarySideKind CQyTIN::BoundarySide(double x, double y) const { return TinBoundaryTest(*this).Side(x, y); }

// Fails early, with the old triangles untouched, only for a boundary of one or two points; every
// later failure comes after they were removed.
bool CQyTIN::BuildFaces(std::vector<TinFace>& faces, std::vector<uint32_t>* neighbours, uint32_t* pointCount,
                        TinTriProgressFn progress, void* user) {
    faces.clear();
    if (neighbours) neighbours->clear();
    if (pointCount) *pointCount = 0;
    const bool bounded = boundaryDefined && boundaryCount > 0;
    if (bounded && boundaryCount < 3) return false;
    const TinBoundaryTest inside(*this);
    // A point exactly on the boundary counts as contained.
    auto contains = [&](double x, double y) { return inside.Side(x, y) != kTinOutside; };

    // The points taken: the boundary's vertices first (a point equal to one of them gives way to it), then
    // the points inside the boundary, or all of them without one. The ring is the boundary by positions in
    // that list.
    std::vector<CTinPoint*> taken;
    std::vector<uint32_t> ring;
    taken.reserve(points.Count());
    // Marks left by an earlier run would make the gathering loop below skip their points.
    for (auto* o = points.GetFirst(); o; o = o->GetNextItem()) static_cast<CTinPoint*>(o)->triMark = 0;
    bool boundaryUsable = true;
    if (bounded) {
        std::unordered_map<const CTinPoint*, uint32_t> position;
        for (uint64_t i = 0; i < boundaryCount; ++i) {
            CTinPoint* p = boundary[i];
            if (!Finite(p)) {
                boundaryUsable = false;
                continue;
            }
            // A vertex met again keeps its first position: a boundary A, B, C, A gives the ring 0,
            // 1, 2, 0 with three points taken.
            auto [at, fresh] = position.try_emplace(p, static_cast<uint32_t>(taken.size()));
            if (fresh) {
                p->triMark = 1;
                taken.push_back(p);
            }
            ring.push_back(at->second);
        }
    }
    for (auto* o = points.GetFirst(); o; o = o->GetNextItem()) {
        auto* p = static_cast<CTinPoint*>(o);
        if (p->triMark || !Finite(p)) continue;
        if (!bounded || contains(p->x, p->y)) {
            p->triMark = 2;
            taken.push_back(p);
        }
    }
    usedPointCount = taken.size();
    if (pointCount) *pointCount = static_cast<uint32_t>(taken.size());

    // The triangles the new ones replace.
    if (bounded) {
        size_t n = 0;
        for (auto* o = triangles.GetFirst(); o; o = o->GetNextItem()) {
            auto* t = static_cast<CTinTrian*>(o);
            if (contains(t->cx, t->cy)) {
                // Marked first and removed after the walk, so the list does not change under the
                // iteration.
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
    if (taken.size() < 3 || !boundaryUsable) return false;

    std::vector<double> xs(taken.size()), ys(taken.size());
    for (size_t i = 0; i < taken.size(); ++i) {
        xs[i] = taken[i]->x;
        ys[i] = taken[i]->y;
    }
    TriangulateProgress forward{progress, user};
    // The ring's positions are valid here because xs and ys keep the order of `taken`.
    TinConstrainedResult result =
        TinConstrainedDelaunay(xs.data(), ys.data(), taken.size(), ring,
                               neighbours ? TinTriangleOrder::kFront : TinTriangleOrder::kAsMade,
                               progress ? ForwardTriangulateProgress : nullptr, &forward);
    if (result.cancelled || result.triangles.empty()) return false;

    // Three positions in `taken` per face: 0,1,2,2,1,3 gives 6 / 3 = 2 faces.
    const auto& f = result.triangles;
    faces.resize(f.size() / 3);
    for (size_t i = 0; i < faces.size(); ++i) faces[i] = {taken[f[3 * i]], taken[f[3 * i + 1]], taken[f[3 * i + 2]]};
    if (neighbours) *neighbours = std::move(result.neighbours);
    return true;
}

bool CQyTIN::Triangulate(uint32_t* pointCount, uint32_t* triangleCount, TinTriProgressFn progress, void* user) {
    if (triangleCount) *triangleCount = 0;
    EndStepMode();
    std::vector<TinFace> faces;
    const bool made = BuildFaces(faces, nullptr, pointCount, progress, user);
    // Zero after a failure, as BuildFaces then leaves no faces.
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
    if (!BuildFaces(stepFaces, &stepNeighbours, nullptr, nullptr, nullptr)) {
        EndStepMode();
        return false;
    }
    stepMode = true;
    stepNext = 0;
    // Before the first step the front is the outline alone: the edges with no neighbour.
    stepFrontCount = static_cast<size_t>(std::count(stepNeighbours.begin(), stepNeighbours.end(), kTinNoEdge));
    show[kTinShowTriangles] = true;
    return true;
}

bool CQyTIN::TriangulateStep(CTinPoint** chosen) {
    if (!stepMode || stepNext >= stepFaces.size()) return false;
    // Edge j joins corners j and j + 1, so corner 2 is the one opposite the first edge.
    if (chosen) *chosen = stepFaces[stepNext][2];
    // Each edge of the new triangle leaves the front where a triangle shown before (or the outline) lies
    // beyond it, and joins the front where one still to come does.
    for (size_t j = 0; j < 3; ++j) {
        const uint32_t beyond = stepNeighbours[3 * stepNext + j];
        // Two triangles sharing an edge start at 4; the first step gives 4 - 2 + 1 = 3, the second
        // 3 - 3 = 0.
        if (beyond == kTinNoEdge || beyond < stepNext) --stepFrontCount;
        else ++stepFrontCount;
    }
    ++stepNext;
    return true;
}

void CQyTIN::StepFront(std::vector<std::array<const CTinPoint*, 2>>& out) const {
    out.clear();
    if (!stepMode || stepNext >= stepFaces.size()) return;
    // Each edge runs with the triangles still to come on its right, the next one's first edge first.
    auto add = [&](size_t face, size_t j) {
        out.push_back({stepFaces[face][(j + 1) % 3], stepFaces[face][j]});
    };
    for (size_t face = stepNext; face < stepFaces.size(); ++face)
        for (size_t j = 0; j < 3; ++j) {
            const uint32_t beyond = stepNeighbours[3 * face + j];
            if (beyond == kTinNoEdge || beyond < stepNext) add(face, j);
        }
}

bool CQyTIN::TriangulateStepFinish() {
    if (!stepMode) return false;
    // Faces not yet stepped through are dropped.
    for (size_t i = 0; i < stepNext; ++i) AddTriangle(stepFaces[i][0], stepFaces[i][1], stepFaces[i][2], false);
    faceCount = stepNext;
    EndStepMode();
    return true;
}

void CQyTIN::EndStepMode() {
    stepMode = false;
    stepNext = 0;
    stepFrontCount = 0;
    // Swapping with an empty vector releases the memory, which clear() would keep.
    std::vector<TinFace>().swap(stepFaces);
    std::vector<uint32_t>().swap(stepNeighbours);
}
