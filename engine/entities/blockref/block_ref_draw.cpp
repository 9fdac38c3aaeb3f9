// What the block reference shows and how it is picked and snapped to: its block's entities carried through
// the placement of each array cell. A reference met inside the block places its first cell only, its link
// in front of the outer ones.
#include <algorithm>
#include <cmath>

#include "database/block.h"
#include "database/layer.h"
#include "database/selection_settings.h"
#include "database/snap_request.h"
#include "entities/blockref/block_ref.h"
#include "entities/text/attdef.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/item_list.h"

namespace {

VzIntersectionFinder gIntersectionFinder = nullptr;

// Entities of a block that a reference shows and picks: not deleted, not hidden, on a layer that is on
// (viewports show on a layer that is off).
bool ShownInBlock(const VzDbEntity& e) {
    if (e.IsErased() || (e.flags & kEntHidden))
        return false;
    const VzDbLayer* layer = e.GetLayer();
    return !layer || layer->IsOn() || e.type == kEntTypeViewport;
}

bool BufferFull(const VzDrawBuffer& buffer) {
    return buffer.pointCount >= buffer.pointCapacity || buffer.runCount >= buffer.runCapacity;
}

// The buffer an entity of a block draws into while it is picked: one for every pick (the engine runs on one
// thread, and a pick draws one entity at a time).
VzDrawBuffer& PickBuffer() {
    static VzDrawBuffer buffer;
    if (buffer.pointCapacity == 0)
        buffer.Allocate(0, 0);
    buffer.Reset();
    buffer.scale = 0.0;
    buffer.segmentCount = -1;
    buffer.viewBox = nullptr;
    return buffer;
}

// Whether what the entity drew meets the pick box, or (point pick) its closed area holds the box's centre
// where the selection settings pick areas from inside.
bool DrawnHit(const VzDrawBuffer& buffer, const VzDbEntity& e, const CGeLine& pick, bool pointPick) {
    if (buffer.runCount == 0)
        return false;
    if (buffer.CrossesBox(pick))
        return true;
    if (!pointPick)
        return false;
    const CGePoint centre{(pick.x1 + pick.x2) / 2.0, (pick.y1 + pick.y2) / 2.0};
    if (buffer.ContainsPoint(centre, false, false) != kDrawBufferInside)
        return false;
    const VzSelSettings& settings = EngineSelSettings();
    if (e.type == kEntTypeTextWin)
        return true;
    if (settings.pickInPolygon && (e.flags & kEntClosed))
        return !settings.pickInFilledPolygon || (e.flags & kEntFilled);
    return settings.pickInImage && e.type == kEntTypeImageRef;
}

}  // namespace

// ---- drawing ----

void VzDbBlockRef::Draw(VzDrawBuffer& buffer) {
    if (!block_)
        return;
    for (int32_t i = 0; i < rows_; ++i)
        for (int32_t j = 0; j < columns_ && !BufferFull(buffer); ++j)
            DrawCell(buffer, i, j);
}

void VzDbBlockRef::DrawCell(VzDrawBuffer& buffer, int32_t row, int32_t column) {
    if (!block_)
        return;
    // The chain is only read while this cell draws; the link points at the outer links without owning them.
    const TransformLink* outer = buffer.chain;
    const TransformLink link = CellLink(row, column, const_cast<TransformLink*>(outer));
    buffer.chain = &link;
    for (VzDbEntity* e = block_->FirstEntity(); e && !BufferFull(buffer); e = block_->NextEntity(e)) {
        if (!ShownInBlock(*e))
            continue;
        if (e->type == kEntTypeBlockRef)
            static_cast<VzDbBlockRef*>(e)->DrawCell(buffer, 0, 0);
        else if (e->type == kEntTypeAttdef)
            DrawAttdef(*static_cast<VzDbAttdef*>(e), buffer);
        else
            e->Draw(buffer);
    }
    buffer.chain = outer;
}

// Kept out of DrawCell, which recurses once per nesting level.
[[gnu::noinline]] void VzDbBlockRef::DrawAttdef(VzDbAttdef& def, VzDrawBuffer& buffer) {
    // The definition shows this reference's value of its tag, or nothing.
    VzAttrib* attrib = ShownAttribFor(def);
    if (!attrib)
        return;
    if (LayOutAttrib(def, *attrib))
        def.Draw(buffer);
    def.AttachAttribute(nullptr, nullptr);
}

// ---- picking ----

bool VzDbBlockRef::HitTest(const CGeLine& pick, int crossing, int pointPick) {
    if (!pointPick && BoxInside(extents, pick))
        return true;
    if (!crossing || !block_ || !BoxesMeet(extents, pick))
        return false;
    for (int32_t i = 0; i < rows_; ++i)
        for (int32_t j = 0; j < columns_; ++j) {
            const TransformLink link = CellLink(i, j);
            if (BlockHit(pick, pointPick != 0, link))
                return true;
        }
    return false;
}

// The three functions below recurse once per nesting level: the recursive path keeps only the nested link
// and a box on the stack (thousands of levels must fit), the per-entity work stays out of it.
bool VzDbBlockRef::BlockHit(const CGeLine& pick, bool pointPick, const TransformLink& chain) {
    for (VzDbEntity* e = block_->FirstEntity(); e; e = block_->NextEntity(e)) {
        if (!ShownInBlock(*e))
            continue;
        const bool hit = e->type == kEntTypeBlockRef ? static_cast<VzDbBlockRef*>(e)->NestedHit(pick, pointPick, chain)
                                                     : EntityHit(*e, pick, pointPick, chain);
        if (hit)
            return true;
    }
    return false;
}

bool VzDbBlockRef::NestedHit(const CGeLine& pick, bool pointPick, const TransformLink& outer) {
    if (!block_)
        return false;
    // A nested reference shows its first cell: that box decides before its entities are looked at.
    CGeLine mapped;
    TransformBoxByChain(singleBox_, &outer, mapped);
    if (!BoxesMeet(mapped, pick))
        return false;
    const TransformLink link = CellLink(0, 0, const_cast<TransformLink*>(&outer));
    return BlockHit(pick, pointPick, link);
}

[[gnu::noinline]] bool VzDbBlockRef::EntityHit(VzDbEntity& e, const CGeLine& pick, bool pointPick,
                                               const TransformLink& chain) {
    CGeLine own = e.extents;
    VzDbAttdef* def = e.type == kEntTypeAttdef ? static_cast<VzDbAttdef*>(&e) : nullptr;
    VzAttrib* attrib = def ? ShownAttribFor(*def) : nullptr;
    if (def) {
        // What the definition shows here: this reference's attribute (its box written by the recompute).
        if (!attrib)
            return false;
        own = attrib->box;
    }
    CGeLine mapped;
    TransformBoxByChain(own, &chain, mapped);
    if (BoxInside(mapped, pick))
        return true;
    if (!BoxesMeet(mapped, pick))
        return false;
    VzDrawBuffer& buffer = PickBuffer();
    buffer.chain = &chain;
    if (def) {
        if (LayOutAttrib(*def, *attrib))
            def->Draw(buffer);
        def->AttachAttribute(nullptr, nullptr);
    } else {
        e.Draw(buffer);
    }
    buffer.chain = nullptr;
    return DrawnHit(buffer, e, pick, pointPick);
}

// ---- object snap ----

void SetBlockRefIntersectionFinder(VzIntersectionFinder finder) { gIntersectionFinder = finder; }

CGePoint VzDbBlockRef::ToBlock(const CGePoint& p, const CGePoint& cellInsert) const {
    const double c = std::cos(angle_), s = std::sin(angle_);
    const double dx = p.x - cellInsert.x, dy = p.y - cellInsert.y;
    const double ux = dx * c + dy * s, uy = -dx * s + dy * c;
    const CGePoint base = block_ ? block_->basePoint : CGePoint{};
    return CGePoint{ux / scaleX_ + base.x, uy / scaleY_ + base.y};
}

bool VzDbBlockRef::Snap(VzSnapRequest& request) {
    if (request.Wants(kSnapInsertion)) {
        VzSnapCandidates insertion;
        insertion.Add(insert_, kSnapInsertion, PointDistance(request.cursor, insert_));
        return insertion.Answer(request, 0, this);
    }
    if (!block_)
        return false;
    // The catch distance in block units: the aperture seen through the smaller scale, so that the block's
    // pick box covers at least the aperture on the drawing.
    const double aperture = request.aperture / std::min(std::fabs(scaleX_), std::fabs(scaleY_));
    constexpr int kMaxCandidates = 8;
    for (int32_t i = 0; i < rows_; ++i)
        for (int32_t j = 0; j < columns_; ++j) {
            const CGePoint offset = CellOffset(i, j);
            const CGePoint cellInsert{insert_.x + offset.x, insert_.y + offset.y};
            const TransformLink link = CellLink(i, j);
            const CGePoint p = ToBlock(request.cursor, cellInsert);
            CGeLine box;
            SquareBoxAround(box, p, aperture);
            VzDbEntity* candidates[kMaxCandidates];
            int count = 0;
            for (VzDbEntity* e = block_->FirstEntity(); e && count < kMaxCandidates; e = block_->NextEntity(e)) {
                const VzDbLayer* layer = e->GetLayer();
                if (!ShownInBlock(*e) || (layer && (layer->flags & kVzLayerNoOsnap)))
                    continue;
                if (e->HitTest(box, 1, 1))
                    candidates[count++] = e;
            }
            bool found = false;
            CGePoint point;
            uint32_t kind = 0;
            if (count >= 2 && request.Wants(kSnapIntersection) && gIntersectionFinder)
                for (int a = 0; a < count && !found; ++a)
                    for (int b = a + 1; b < count && !found; ++b)
                        if (gIntersectionFinder(*candidates[a], *candidates[b], box, point)) {
                            found = true;
                            kind = kSnapIntersection;
                        }
            if (!found) {
                VzSnapRequest inner = request;
                inner.cursor = p;
                inner.aperture = aperture;
                if (request.hasBase)
                    inner.base = ToBlock(request.base, cellInsert);
                double best = 1e14;
                for (int k = 0; k < count; ++k) {
                    inner.ClearResult();
                    if (candidates[k]->Snap(inner) && inner.distance < best) {
                        best = inner.distance;
                        point = inner.point;
                        kind = inner.kind;
                        found = true;
                    }
                }
            }
            if (!found)
                continue;
            link.Map(point.x, point.y);
            // The distance on the drawing, so that the view can weigh this answer against other entities'.
            VzSnapCandidates answer;
            answer.Add(point, kind, PointDistance(request.cursor, point));
            return answer.Answer(request, 0, this);
        }
    return false;
}
