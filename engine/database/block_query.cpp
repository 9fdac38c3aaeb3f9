// Searches over a block's entity list: the finders by kind, tag and name, and the path length of a layer.
// None of them changes the block (FindBlockRefByTag may select).

#include <string>
#include <vector>

#include "database/block.h"
#include "database/entity.h"
#include "foundation/live_registry.h"

namespace {

// The name of a TIN (142), through its name property.
bool TinName(const VzDbEntity* e, std::u16string& out) {
    constexpr int32_t kTinNameProp = 7001;
    return e->GetPropText(kTinNameProp, out);
}

// For a block reference (105): its referenced block and the value of its first attribute whose tag equals
// `tag` without regard to case. False when it has no such attribute.
bool BlockRefAttribute(const VzDbEntity* e, std::u16string_view tag, const VzDbBlock*& block,
                       std::u16string& value) {
    block = e->ReferencedBlock();
    return e->GetAttribValue(tag, value);
}

// The last open curve of a kind with two vertices or more that the user may go on drawing: one shown (not
// hidden, its layer on) on a layer that is not locked. A curve the user cannot see is never drawn on.
VzDbEntity* LastOpenOfType(const CQyList& entities, int16_t type) {
    for (CQyObject* item = entities.GetLast(); item; item = item->GetPrevItem()) {
        auto* e = static_cast<VzDbEntity*>(item);
        if (e->type == type && e->IsVisible() && e->IsLayerEditable() && e->IsOpenWithTwoVertices())
            return e;
    }
    return nullptr;
}

CGePoint BoxCentre(const CGeLine& b) { return CGePoint{(b.x1 + b.x2) / 2.0, (b.y1 + b.y2) / 2.0}; }

}  // namespace

VzDbEntity* VzDbBlock::FindOpenPolyline() const { return LastOpenOfType(entities_, kEntTypePolyline); }

VzDbEntity* VzDbBlock::FindOpenMline() const { return LastOpenOfType(entities_, kEntTypeMline); }

VzDbEntity* VzDbBlock::FindOpenBezier() const { return LastOpenOfType(entities_, kEntTypeBezier); }

VzDbEntity* VzDbBlock::FindAttdefByTag(std::u16string_view tag) const {
    std::u16string text;
    for (CQyObject* item = entities_.GetFirst(); item; item = item->GetNextItem()) {
        auto* e = static_cast<VzDbEntity*>(item);
        if (e->type == kEntTypeAttdef && !e->IsErased() && e->GetAttdefTag(text) && text == tag)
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
