// Copying a surface into another, whole or limited to its boundary (the filtered save writes such a copy).

#include <algorithm>
#include <unordered_map>

#include "foundation/geometry/item_list.h"
#include "tin/qy_tin.h"
#include "tin/tin_boundary_test.h"

namespace {

// The target's point type for a source type: the first of the same name, else a copy of it.
CTinPtype* TargetPtype(CQyTIN& target, const CTinPtype* source) {
    // A point without a type gets the target's default. Otherwise the name is looked up before
    // copying, so source types that share a name end up as one type in the target.
    if (!source) return target.GetDefaultPtype();
    if (CTinPtype* found = target.FindPtypeByName(source->name)) return found;
    return target.CopyPtype(*source);
}

}  // namespace

// Mode 0 copies the whole surface with its contour lines. Mode 1 keeps the boundary's points, the
// points strictly inside and the triangles among them. Mode 2 keeps the boundary's points alone
// and triangulates them afresh.
bool CQyTIN::CopyInsideBoundary(CQyTIN& target, int mode) {
    if (&target == this || mode < 0 || mode > 2) return false;
    // A refusal above leaves the target untouched; a missing boundary is found only after the
    // target has been emptied.
    target.Clear();
    if (mode != 0 && !HasBoundary()) return false;

    // Source point number -> target point (the first of each number, as a search by number finds it).
    std::unordered_map<uint64_t, CTinPoint*> copied;
    // AddPoint is given no type, so the wanted one has to be made current first. A point that
    // cannot be added gets no entry in the map, and its source mark stays as it was.
    auto copyPoint = [&](CTinPoint* p, CTinPtype* type) {
        type->MakeCurrent();
        CTinPoint* q = target.AddPoint(p->x, p->y, p->z);
        if (!q) return;
        q->number = p->number;
        p->mark = q->mark = 1;
        copied.emplace(q->number, q);
    };

    // The types go first, because each point then finds its own by name in the target.
    if (mode == 0) {
        for (auto* o = ptypes.GetFirst(); o; o = o->GetNextItem()) target.CopyPtype(*static_cast<CTinPtype*>(o));
        for (auto* o = points.GetFirst(); o; o = o->GetNextItem()) {
            auto* p = static_cast<CTinPoint*>(o);
            CTinPtype* type = p->ptype ? target.FindPtypeByName(p->ptype->name) : nullptr;
            if (!type) type = static_cast<CTinPtype*>(target.ptypes.GetFirst());
            if (!type) type = target.GetDefaultPtype();
            copyPoint(p, type);
        }
        for (auto* o = triangles.GetFirst(); o; o = o->GetNextItem()) {
            auto* t = static_cast<CTinTrian*>(o);
            auto a = copied.find(t->p1->number), b = copied.find(t->p2->number), c = copied.find(t->p3->number);
            if (a != copied.end() && b != copied.end() && c != copied.end())
                target.AddTriangle(a->second, b->second, c->second, false);
        }
        for (auto* o = isolines.GetFirst(); o; o = o->GetNextItem())
            target.isolines.Append(new CItemPline(*static_cast<CItemPline*>(o)));
    } else {
        // From here a mark of 1 means copied in this call, so marks left from earlier have to go.
        for (auto* o = points.GetFirst(); o; o = o->GetNextItem()) static_cast<CTinPoint*>(o)->mark = 0;
        double bx0 = boundary[0]->x, by0 = boundary[0]->y, bx1 = bx0, by1 = by0;
        for (uint64_t i = 0; i < boundaryCount; ++i) {
            bx0 = std::min(bx0, boundary[i]->x), bx1 = std::max(bx1, boundary[i]->x);
            by0 = std::min(by0, boundary[i]->y), by1 = std::max(by1, boundary[i]->y);
        }
        const TinBoundaryTest inside(*this);
        std::unordered_map<const CTinPoint*, bool> vertex;
        for (uint64_t i = 0; i < boundaryCount; ++i) vertex[boundary[i]] = true;
        for (auto* o = points.GetFirst(); o; o = o->GetNextItem()) {
            auto* p = static_cast<CTinPoint*>(o);
            bool take = vertex.count(p) != 0;
            // The cheap box test spares most far points the full one. It is strict: with a
            // boundary from x = 0 to 10, a point at x = 10 is taken only if it is a boundary
            // vertex.
            if (!take && mode == 1)
                take = bx0 < p->x && p->x < bx1 && by0 < p->y && p->y < by1 && inside.Side(p->x, p->y) == kTinInside;
            if (take) copyPoint(p, TargetPtype(target, p->ptype));
        }
        if (mode == 1)
            for (auto* o = triangles.GetFirst(); o; o = o->GetNextItem()) {
                auto* t = static_cast<CTinTrian*>(o);
                // Three marked corners guarantee that the lookups below find their numbers, since
                // copyPoint sets the mark and the entry together.
                if (!t->p1->mark || !t->p2->mark || !t->p3->mark) continue;
                target.AddTriangle(copied[t->p1->number], copied[t->p2->number], copied[t->p3->number], false);
            }
    }

    target.UpdateTriangles();
    target.countSetting = countSetting;
    target.vectorScale = vectorScale;
    target.show = show;
    target.colours = colours;
    target.isoBase = isoBase;
    target.isoStep = isoStep;
    target.majorEvery = majorEvery;
    target.smoothIsolines = smoothIsolines;
    target.fillZStep = fillZStep;
    target.spareDouble = spareDouble;
    target.fillCellSize = fillCellSize;
    if (boundaryDefined) {
        target.boundarySearchDistance = boundarySearchDistance;
        uint64_t n = 0;
        for (uint64_t i = 0; i < boundaryCount; ++i) {
            // Points that were not copied are skipped and the rest close up in order: if the
            // second of four is missing, n ends at 3.
            auto found = copied.find(boundary[i]->number);
            if (found != copied.end()) target.boundary[n++] = found->second;
        }
        target.boundaryCount = n;
        target.boundaryDefined = n > 0;
    }
    // This comes last, once the points, settings and boundary are in place.
    if (mode == 2) target.Triangulate(nullptr, nullptr, nullptr, nullptr);
    return true;
}
