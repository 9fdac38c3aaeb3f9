// Searches over a block's entity list: the segment crossing nearest a place, the finders by kind, tag and
// name, and the path length of a layer. None of them changes the block (FindBlockRefByTag may select).

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/block_spatial_index.h"
#include "database/entity.h"
#include "database/layer.h"
#include "entities/linear/bezier.h"
#include "entities/linear/mline.h"
#include "entities/linear/polyline.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/live_registry.h"

namespace {

// Whether a live entity of the finders' kinds is open and has at least two vertices.
bool IsOpenWithTwoVertices(const VzDbEntity* e) {
    switch (e->type) {
    case kEntTypePolyline: {
        const auto* p = static_cast<const VzDbPolyline*>(e);
        return !p->IsClosed() && p->VertexCount() >= 2;
    }
    case kEntTypeBezier: {
        const auto* b = static_cast<const VzDbBezier*>(e);
        return !b->IsClosed() && b->VertexCount() >= 2;
    }
    case kEntTypeMline: {
        const auto* m = static_cast<const VzDbMline*>(e);
        return !m->IsClosed() && m->VertexCount() >= 2;
    }
    default:
        return false;
    }
}

// The tag of an attribute definition (120), the name of a TIN (142); false while the class that holds it
// is not built.
bool AttdefTag(const VzDbEntity* e, std::u16string& out) {
    (void)e, (void)out;
    return false;
}

bool TinName(const VzDbEntity* e, std::u16string& out) {
    (void)e, (void)out;
    return false;
}

// For a block reference (105): its referenced block and the value of its first attribute whose tag equals
// `tag` without regard to case. False when it has no such attribute (and while the class is not built).
bool BlockRefAttribute(const VzDbEntity* e, std::u16string_view tag, const VzDbBlock*& block,
                       std::u16string& value) {
    (void)e, (void)tag, (void)block, (void)value;
    return false;
}

VzDbEntity* LastOpenOfType(const CQyList& entities, int16_t type) {
    for (CQyObject* item = entities.GetLast(); item; item = item->GetPrevItem()) {
        auto* e = static_cast<VzDbEntity*>(item);
        if (e->type == type && !e->IsErased() && IsOpenWithTwoVertices(e))
            return e;
    }
    return nullptr;
}

CGePoint BoxCentre(const CGeLine& b) { return CGePoint{(b.x1 + b.x2) / 2.0, (b.y1 + b.y2) / 2.0}; }

}  // namespace

bool VzDbBlock::IntersectSegmentNearest(const CGeLine& segment, const CGeLine& box, CGePoint& out) {
    const CGePoint centre = BoxCentre(box);
    double best = 1e9;
    bool found = false;
    GeIntersectionTable& table = GeState().IntersectionTable;
    auto consider = [&](VzDbEntity* e) {
        if (e->IsErased())
            return;
        if (e->type != kEntTypeViewport) {
            const VzDbLayer* layer = e->GetLayer();
            if ((e->flags & kEntHidden) || (layer && !layer->IsOn()))
                return;
        }
        if (!e->HitTest(box, 1, 0))
            return;
        // A type without segment crossings leaves the table alone: start it empty so that it never
        // offers the points of the entity before.
        table.count = 0;
        CGePoint inside;
        e->IntersectSegment(segment, box, inside);
        for (size_t i = 0; i < table.count && i < GeIntersectionTable::kCapacity; ++i) {
            const CGePoint& p = table.points[i];
            const double d = std::hypot(p.x - centre.x, p.y - centre.y);
            if (d < best) {
                best = d;
                out = p;
                found = true;
            }
        }
    };
    const bool finite = std::isfinite(box.x1) && std::isfinite(box.y1) && std::isfinite(box.x2) &&
                        std::isfinite(box.y2);
    if (entityCount_ >= pickIndexMinEntities && finite) {
        if (!pickIndex_) {
            pickIndex_ = std::make_shared<VzBlockSpatialIndex>();
            pickIndex_->Build(entities_);
        }
        // The index offers every entity whose box may meet the pick box; list order keeps the choice
        // between equally near points the one a walk makes.
        const double mag = std::max({std::fabs(box.x1), std::fabs(box.y1), std::fabs(box.x2), std::fabs(box.y2), 1.0});
        const double slack = 2.0 * std::fabs(GeState().PointTolerance) + mag * 1e-12;
        std::vector<VzDbEntity*> storage;
        pickIndex_->Query(CGeLine{box.x1 - slack, box.y1 - slack, box.x2 + slack, box.y2 + slack}, storage);
        if (orderStale_)
            RefreshOrder();
        std::sort(storage.begin(), storage.end(),
                  [](const VzDbEntity* a, const VzDbEntity* b) { return a->orderStamp_ < b->orderStamp_; });
        for (VzDbEntity* e : storage)
            consider(e);
        return found;
    }
    for (CQyObject* item = entities_.GetFirst(); item; item = item->GetNextItem())
        consider(static_cast<VzDbEntity*>(item));
    return found;
}

VzDbEntity* VzDbBlock::FindOpenPolyline() const { return LastOpenOfType(entities_, kEntTypePolyline); }

VzDbEntity* VzDbBlock::FindOpenMline() const { return LastOpenOfType(entities_, kEntTypeMline); }

VzDbEntity* VzDbBlock::FindOpenBezier() const { return LastOpenOfType(entities_, kEntTypeBezier); }

VzDbEntity* VzDbBlock::FindAttdefByTag(std::u16string_view tag) const {
    std::u16string text;
    for (CQyObject* item = entities_.GetFirst(); item; item = item->GetNextItem()) {
        auto* e = static_cast<VzDbEntity*>(item);
        if (e->type == kEntTypeAttdef && !e->IsErased() && AttdefTag(e, text) && text == tag)
            return e;
    }
    return nullptr;
}

VzDbEntity* VzDbBlock::FindTinByName(std::u16string_view name) const {
    std::u16string text;
    for (CQyObject* item = entities_.GetFirst(); item; item = item->GetNextItem()) {
        auto* e = static_cast<VzDbEntity*>(item);
        if (e->type == kEntTypeTin && TinName(e, text) && text == name)
            return e;
    }
    return nullptr;
}

VzDbEntity* VzDbBlock::FindBlockRefByTag(const VzDbBlock* block, std::u16string_view tag, const char16_t* value,
                                         bool select) {
    const std::u16string_view wanted = value ? std::u16string_view(value) : std::u16string_view();
    VzDbEntity* first = nullptr;
    std::u16string attValue;
    // Selecting fires events whose handlers may change the list: walk a snapshot of the references.
    std::vector<VzDbEntity*> refs;
    for (CQyObject* item = entities_.GetFirst(); item; item = item->GetNextItem()) {
        auto* e = static_cast<VzDbEntity*>(item);
        if (e->type == kEntTypeBlockRef && !e->IsErased())
            refs.push_back(e);
    }
    for (VzDbEntity* e : refs) {
        if (!LiveObjects().IsLive(e, VzLiveKind::Entity) || !IsMember(e) || e->IsErased())
            continue;
        const VzDbBlock* refBlock = nullptr;
        if (!BlockRefAttribute(e, tag, refBlock, attValue) || !refBlock || !(refBlock->flags & kVzBlockHasAttdefs))
            continue;
        if (block && refBlock != block)
            continue;
        if (!wanted.empty() && attValue != wanted)
            continue;
        if (!select)
            return e;
        SelectEntity(e, true);
        if (!first)
            first = e;
    }
    return first;
}

double VzDbBlock::GetLayerPathLength(const VzDbLayer* layer) const {
    double total = 0.0;
    bool havePrevious = false;
    CGePoint previous;
    for (CQyObject* item = entities_.GetFirst(); item; item = item->GetNextItem()) {
        auto* e = static_cast<VzDbEntity*>(item);
        if (e->IsErased() || e->GetLayer() != layer)
            continue;
        const CGePoint c = BoxCentre(e->extents);
        if (havePrevious)
            total += PointDistance(previous, c);
        previous = c;
        havePrevious = true;
    }
    return total;
}
