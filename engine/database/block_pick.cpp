// Extents upkeep and picking over a block's whole entity list: by rectangle, by point and for object snap.
// Large blocks answer through a spatial index of the entity boxes (block_spatial_index.h); the index only
// narrows the entities looked at, every rule below is applied to each of them exactly as a walk would.
#include "database/block.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "database/block_spatial_index.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/events.h"
#include "database/layer.h"
#include "database/selection_settings.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/live_registry.h"

namespace {

// The rules every pick applies, read once per pick.
struct PickRules {
    bool byLayer = false;
    const VzDbLayer* currentLayer = nullptr;
    bool pickLocked = false;
    bool fireEvents = false;  // a view window is picking: the host may veto each entity
};

PickRules ReadRules(const VzDrawing* drawing) {
    PickRules r;
    r.byLayer = EngineSelSettings().pickByLayer;
    r.currentLayer = drawing ? drawing->Layers().CurrentLayer() : nullptr;
    r.pickLocked = drawing && drawing->pickOnLocked != 0;
    r.fireEvents = EntityState().hitPixelSize > 0.0;
    return r;
}

// Whether the entity may be picked at all (before its hit test).
bool IsCandidate(const VzDbEntity* e, const PickRules& r) {
    if (e->IsErased() || e->type == kEntTypeClipRect)
        return false;
    const VzDbLayer* layer = e->GetLayer();
    if (e->type != kEntTypeViewport && ((e->flags & kEntHidden) || (layer && !layer->IsOn())))
        return false;
    if (r.byLayer && layer != r.currentLayer)
        return false;
    if (layer && layer->IsLocked() && !r.pickLocked)
        return false;
    return true;
}

// How far beyond its box an entity's hit test may still accept a pick box (the point tolerance of the wide
// lines' outline test, with room for rounding).
CGeLine Widen(const CGeLine& b) {
    const double mag = std::max({std::fabs(b.x1), std::fabs(b.y1), std::fabs(b.x2), std::fabs(b.y2), 1.0});
    const double slack = 2.0 * std::fabs(GeState().PointTolerance) + mag * 1e-12;
    return CGeLine{b.x1 - slack, b.y1 - slack, b.x2 + slack, b.y2 + slack};
}

}  // namespace

// ---- keeping the index in step ----

void VzDbBlock::NoteEntityChanged(VzDbEntity* entity) {
    if (entity && entity->IsSelected())
        selection.MarkGripsStale();  // its grips may no longer lie where it is
    if (!pickIndex_ || !entity)
        return;
    pickIndex_->Note(entity);
    // Past this many noted entities a rebuild at the next pick is cheaper than testing them all each time.
    if (pickIndex_->NotedCount() > 1024 + entityCount_ / 8)
        pickIndex_.reset();
}

void VzDbBlock::DropPickIndex() { pickIndex_.reset(); }

bool VzDbBlock::HasPickIndex() const { return pickIndex_ != nullptr; }

// ---- extents ----

bool VzDbBlock::UpdateChanged(bool recomputeExtents) {
    bool allDone = true;
    for (CQyObject* item = entities_.GetFirst(); item; item = item->GetNextItem()) {
        auto* e = static_cast<VzDbEntity*>(item);
        if (e->IsErased() || !e->IsChanged())
            continue;
        e->Update();
        if (e->IsChanged())
            allDone = false;
    }
    if (recomputeExtents)
        UpdateExtents(nullptr);
    return allDone;
}

size_t VzDbBlock::UnhideAll() {
    size_t count = 0;
    for (CQyObject* item = entities_.GetFirst(); item; item = item->GetNextItem()) {
        auto* e = static_cast<VzDbEntity*>(item);
        if (!(e->flags & kEntHidden))
            continue;
        e->SetHiddenFlag(false);
        e->Update();
        // Grown quietly: the view redraws the whole block after this anyway.
        if (e->type != kEntTypeClipRect && e->type != kEntTypeXline) {
            const bool empty = extents.x1 == 0.0 && extents.y1 == 0.0 && extents.x2 == 0.0 && extents.y2 == 0.0;
            if (empty) {
                extents = e->extents;
            } else {
                extents.x1 = std::min(extents.x1, e->extents.x1);
                extents.y1 = std::min(extents.y1, e->extents.y1);
                extents.x2 = std::max(extents.x2, e->extents.x2);
                extents.y2 = std::max(extents.y2, e->extents.y2);
            }
        }
        ++count;
    }
    return count;
}

// ---- picking ----

void VzDbBlock::ClearPickMarks() {
    for (CQyObject* item = entities_.GetFirst(); item; item = item->GetNextItem())
        static_cast<VzDbEntity*>(item)->SetPickMark(false);
}

bool VzDbBlock::IndexedCandidates(const CGeLine& area, std::vector<VzDbEntity*>& out, bool lastFirst) {
    if (entityCount_ < pickIndexMinEntities || !area.IsFinite())
        return false;
    if (!pickIndex_) {
        pickIndex_ = std::make_shared<VzBlockSpatialIndex>();
        pickIndex_->Build(entities_);
    }
    out.clear();
    pickIndex_->Query(Widen(area), out);
    if (orderStale_)
        RefreshOrder();
    if (lastFirst)
        std::sort(out.begin(), out.end(),
                  [](const VzDbEntity* a, const VzDbEntity* b) { return a->orderStamp_ > b->orderStamp_; });
    else
        std::sort(out.begin(), out.end(),
                  [](const VzDbEntity* a, const VzDbEntity* b) { return a->orderStamp_ < b->orderStamp_; });
    return true;
}

size_t VzDbBlock::PickEntsByRect(const CGeLine& box, int mode1, int mode2, bool clipRectsOnly) {
    size_t count = 0;
    if (clipRectsOnly) {
        for (CQyObject* item = entities_.GetFirst(); item; item = item->GetNextItem()) {
            auto* e = static_cast<VzDbEntity*>(item);
            if (e->type == kEntTypeClipRect && !e->IsErased() && e->HitTest(box, mode1, mode2)) {
                e->SetPickMark(true);
                ++count;
            }
        }
        return count;
    }
    VzDrawing* drawing = GetDrawing();
    const PickRules rules = ReadRules(drawing);
    auto consider = [&](VzDbEntity* e) {
        if (!IsCandidate(e, rules) || !e->HitTest(box, mode1, mode2))
            return;
        if (rules.fireEvents &&
            FirePickEnt(drawing, e, box.x1, box.y1, box.x2, box.y2, uint8_t(mode1), uint8_t(mode2)))
            return;
        e->SetPickMark(true);
        ++count;
    };
    std::vector<VzDbEntity*> storage;
    const bool indexed = IndexedCandidates(box, storage, false);
    if (!rules.fireEvents) {
        if (indexed) {
            for (VzDbEntity* e : storage)
                consider(e);
        } else {
            for (CQyObject* item = entities_.GetFirst(); item; item = item->GetNextItem())
                consider(static_cast<VzDbEntity*>(item));
        }
        return count;
    }
    // The host hears of each hit and may free entities, or the block, while it does: the candidates are
    // gathered first, and each is taken only while it and the block still live.
    if (!indexed)
        for (CQyObject* item = entities_.GetFirst(); item; item = item->GetNextItem())
            storage.push_back(static_cast<VzDbEntity*>(item));
    const VzLiveWatch<VzDbBlock> self(this, VzLiveKind::Block);
    for (VzDbEntity* e : storage) {
        if (!self.Get())
            return count;
        if (LiveObjects().IsLive(e, VzLiveKind::Entity))
            consider(e);
    }
    return count;
}

VzDbEntity* VzDbBlock::PickEntByPoint(const CGeLine& box, double margin, bool clipRectOnly) {
    if (clipRectOnly) {
        for (CQyObject* item = entities_.GetLast(); item; item = item->GetPrevItem()) {
            auto* e = static_cast<VzDbEntity*>(item);
            if (e->type == kEntTypeClipRect && !e->IsErased() && e->HitTest(box, 1, 0))
                return e;
        }
        return nullptr;
    }
    VzDrawing* drawing = GetDrawing();
    const PickRules rules = ReadRules(drawing);
    const double cx = (box.x1 + box.x2) / 2.0;
    const double cy = (box.y1 + box.y2) / 2.0;
    // 0: passed over, 1: the result, 2: refused by the host.
    auto consider = [&](VzDbEntity* e) -> int {
        if (!IsCandidate(e, rules))
            return 0;
        if (e->extentsSize != 0.0) {
            const CGeLine& b = e->extents;
            if (!(cx > b.x1 - margin && cx < b.x2 + margin && cy > b.y1 - margin && cy < b.y2 + margin))
                return 0;
        }
        if (!e->HitTest(box, 1, 1))
            return 0;
        if (rules.fireEvents && FirePickEnt(drawing, e, box.x1, box.y1, box.x2, box.y2, 1, 1))
            return 2;
        return 1;
    };
    auto answer = [](VzDbEntity* e, int verdict) { return verdict == 2 ? PickRefused() : e; };
    if (std::isfinite(margin)) {
        // Entities with a box can only qualify when the box widened by the margin holds the centre; those
        // without one only when their hit test accepts the box.
        const double m = std::max(margin, 0.0);
        const CGeLine area{std::min(box.x1, cx - m), std::min(box.y1, cy - m), std::max(box.x2, cx + m),
                           std::max(box.y2, cy + m)};
        std::vector<VzDbEntity*> storage;
        if (IndexedCandidates(area, storage, true)) {
            for (VzDbEntity* e : storage) {
                if (const int verdict = consider(e))
                    return answer(e, verdict);
            }
            return nullptr;
        }
    }
    for (CQyObject* item = entities_.GetLast(); item; item = item->GetPrevItem()) {
        auto* e = static_cast<VzDbEntity*>(item);
        if (const int verdict = consider(e))
            return answer(e, verdict);
    }
    return nullptr;
}

int VzDbBlock::PickSnapCandidates(const CGeLine& box, VzDbEntity* out[8]) {
    int count = 0;
    auto consider = [&](VzDbEntity* e) {
        if (e->IsErased())
            return;
        const VzDbLayer* layer = e->GetLayer();
        if (layer && (layer->flags & kVzLayerNoOsnap))
            return;
        if (e->HitTest(box, 1, 1))
            out[count++] = e;
    };
    std::vector<VzDbEntity*> storage;
    if (IndexedCandidates(box, storage, false)) {
        for (size_t i = 0; i < storage.size() && count < 8; ++i)
            consider(storage[i]);
        return count;
    }
    for (CQyObject* item = entities_.GetFirst(); item && count < 8; item = item->GetNextItem())
        consider(static_cast<VzDbEntity*>(item));
    return count;
}
