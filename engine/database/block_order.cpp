// The order of a block's entity list, which is its drawing order (head drawn first, tail on top): sorting by
// layer or by the entities' sort values, and the draw-order moves of single entities and of the selection.
// Every reorder goes through EntitiesForReorder, so the block's order stamps and key index catch up.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <unordered_set>
#include <vector>

#include "database/block.h"
#include "database/block_order.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/layer.h"
#include "database/undo.h"
#include "foundation/lang_table.h"
#include "foundation/sim_list.h"

namespace {

// A node of a layer's scratch list: the link word CSimList needs, then the entity.
struct LayerScratchNode {
    void* link;
    VzDbEntity* entity;
};

// Orders the list by the entities' sort values, equal values keeping their order. The values are sorted
// side by side with their entities, so that no comparison reads an entity (a merge of the linked list reads
// two scattered entities for each of its n log n comparisons); a list already in order is left as it is.
void SortBySortValues(CQyList& list) {
    std::vector<std::pair<uint64_t, CQyObject*>> order;
    order.reserve(list.Count());
    bool ordered = true;
    for (CQyObject* item = list.GetFirst(); item; item = item->GetNextItem()) {
        auto* e = static_cast<VzDbEntity*>(item);
        if (!order.empty() && e->userValue < order.back().first)
            ordered = false;
        order.emplace_back(e->userValue, item);
    }
    if (ordered)
        return;
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<CQyObject*> items;
    items.reserve(order.size());
    for (const auto& entry : order)
        items.push_back(entry.second);
    list.Relink(items.data(), items.size());
}

// Reports progress from the 10000th entity on.
class ProgressSteps {
public:
    ProgressSteps(VzOrderProgress* display, size_t total) : display_(display), total_(total) {}
    ~ProgressSteps() {
        if (open_)
            display_->Close();
    }
    // The entity numbered `n` (1-based) of the first pass was reached.
    void Gathered(size_t n) {
        if (!display_)
            return;
        if (open_) {
            display_->Step();
        } else if (n == kOpenAt) {
            display_->Open(EngineLangTable().Lookup(u"LAYERS_ORDER"), EngineLangTable().Lookup(u"LAYERS_SORTING"),
                           2 * static_cast<uint64_t>(total_), kOpenAt);
            open_ = true;
        }
    }
    void Relinked() {
        if (open_)
            display_->Step();
    }

private:
    static constexpr size_t kOpenAt = 10000;
    VzOrderProgress* display_;
    size_t total_;
    bool open_ = false;
};

}  // namespace

bool VzDbBlock::OrderByLayers(bool byLayers, VzOrderProgress* progress) {
    if (!byLayers) {
        SortBySortValues(EntitiesForReorder());
        return true;
    }
    CQyList& list = EntitiesForReorder();
    ProgressSteps steps(progress, entityCount_);

    // 1. Each entity into its layer's scratch list. An entity without a layer, or on a layer the layer
    // table does not hold, must not be lost when the list is rebuilt from the table: those go back at the
    // end, in their old order (layers in the order first met).
    std::vector<VzDbLayer*> layersMet;
    std::unordered_set<const VzDbLayer*> met;
    std::vector<VzDbEntity*> withoutLayer;
    size_t n = 0;
    bool ok = true;
    for (CQyObject* item = list.GetFirst(); item; item = item->GetNextItem()) {
        auto* e = static_cast<VzDbEntity*>(item);
        steps.Gathered(++n);
        VzDbLayer* layer = e->GetLayer();
        if (!layer) {
            withoutLayer.push_back(e);
            continue;
        }
        if (met.insert(layer).second) {
            layer->entityScratch.Clear();
            layersMet.push_back(layer);
        }
        auto* node = static_cast<LayerScratchNode*>(CSimList::NewNode(sizeof(LayerScratchNode)));
        if (!node) {
            ok = false;
            break;
        }
        node->entity = e;
        layer->entityScratch.Append(node);
    }
    if (!ok) {
        // Out of memory: the list stays as it was.
        for (VzDbLayer* layer : layersMet)
            layer->entityScratch.Clear();
        return false;
    }

    // 2. Empty the list without deleting anything, then relink layer by layer.
    list.DetachAll();
    auto relinkLayer = [&](VzDbLayer* layer) {
        for (void* node = layer->entityScratch.GetFirst(); node; node = CSimList::NextNode(node)) {
            list.Append(static_cast<LayerScratchNode*>(node)->entity);
            steps.Relinked();
        }
        layer->entityScratch.Clear();
    };
    if (VzDrawing* drawing = GetDrawing()) {
        const VzDbLayerTable& layers = drawing->Layers();
        for (VzDbLayer* layer = layers.FirstLayer(); layer; layer = layers.NextLayer(layer)) {
            if (met.count(layer))
                relinkLayer(layer);
        }
    }
    for (VzDbLayer* layer : layersMet)
        relinkLayer(layer);  // layers the table does not hold; already relinked ones are empty now
    for (VzDbEntity* e : withoutLayer) {
        list.Append(e);
        steps.Relinked();
    }
    return true;
}

// ---- draw-order moves ----

bool VzDbBlock::SwapEntities(VzDbEntity* a, VzDbEntity* b) {
    if (!IsMember(a) || !IsMember(b))
        return false;
    if (a == b)
        return true;
    return EntitiesForReorder().SwapItems(a, b);
}

bool VzDbBlock::MoveEntityBefore(VzDbEntity* a, VzDbEntity* b) {
    if (!IsMember(a) || !IsMember(b) || a == b)
        return false;
    return EntitiesForReorder().MoveBefore(a, b);
}

bool VzDbBlock::MoveEntityAfter(VzDbEntity* a, VzDbEntity* b) {
    if (!IsMember(a) || !IsMember(b) || a == b)
        return false;
    return EntitiesForReorder().MoveAfter(a, b);
}

bool VzDbBlock::MoveEntityToBottom(VzDbEntity* a) {
    if (!IsMember(a))
        return false;
    return EntitiesForReorder().MoveToHead(a);
}

bool VzDbBlock::MoveEntityToTop(VzDbEntity* a) {
    if (!IsMember(a))
        return false;
    return EntitiesForReorder().MoveToTail(a);
}

namespace {

std::vector<VzDbEntity*> SelectedInOrder(const VzSelection& selection) {
    std::vector<VzDbEntity*> out;
    out.reserve(selection.Count());
    for (CQyObject* node = selection.Entities().GetFirst(); node; node = node->GetNextItem())
        out.push_back(static_cast<VzEntPtr*>(node)->entity);
    return out;
}

// The id of the entity just before `e` in its list; 0 at the head.
uint64_t OrderIdBefore(const VzDbEntity* e) {
    const CQyObject* prev = e->GetPrevItem();
    return prev ? prev->key : 0;
}

// The selection to the head or the tail, each entity in selection order; the moves that changed the order
// are given to `moves` when it is not null.
void SelToListEnd(VzDbBlock& block, bool toTop, std::vector<CUndoEntOrder::Move>* moves) {
    const std::vector<VzDbEntity*> selected = SelectedInOrder(block.selection);
    if (!selected.empty()) {
        CQyList& list = block.EntitiesForReorder();
        for (VzDbEntity* e : selected) {
            if (!block.IsMember(e))
                continue;
            const uint64_t before = OrderIdBefore(e);
            if (toTop)
                list.MoveToTail(e);
            else
                list.MoveToHead(e);
            const uint64_t after = OrderIdBefore(e);
            if (moves && after != before)
                moves->push_back({e->key, before, after});
        }
    }
    block.Unselect();
}

// The drawing's undo list while it collects (a group is open), else null.
VzUndoList* OrderCollectingUndo(VzDbBlock& block) {
    VzDrawing* drawing = block.GetDrawing();
    return drawing && drawing->undo.IsCollecting() ? &drawing->undo : nullptr;
}

}  // namespace

void VzDbBlock::SelToBottom() { SelToListEnd(*this, false, nullptr); }

void VzDbBlock::SelToTop() { SelToListEnd(*this, true, nullptr); }

void VzDbBlock::SelOrderRecorded(bool toTop) {
    std::vector<CUndoEntOrder::Move> moves;
    SelToListEnd(*this, toTop, &moves);
    if (VzUndoList* undo = OrderCollectingUndo(*this))
        undo->AddEntOrder(std::move(moves));
}

bool VzDbBlock::OrderEntity(OrderMove how, VzDbEntity* a, VzDbEntity* b) {
    if (!IsMember(a))
        return false;
    const bool twoEntities = how == OrderMove::Above || how == OrderMove::Under || how == OrderMove::Swap;
    if (twoEntities && (!IsMember(b) || a == b))
        return false;
    std::vector<CUndoEntOrder::Move> moves;
    if (how == OrderMove::Swap) {
        // A swap is replayed as moves of single entities: a after b, then (when they were apart) b where a
        // was. Worked out before the swap, from the order it changes.
        const uint64_t beforeA = OrderIdBefore(a), beforeB = OrderIdBefore(b);
        if (a->GetNextItem() == b) {
            moves.push_back({a->key, beforeA, b->key});
        } else if (b->GetNextItem() == a) {
            moves.push_back({b->key, beforeB, a->key});
        } else {
            moves.push_back({a->key, beforeA, b->key});
            moves.push_back({b->key, beforeB, beforeA});
        }
        if (!SwapEntities(a, b))
            return false;
    } else {
        const uint64_t before = OrderIdBefore(a);
        switch (how) {
        case OrderMove::ToTop: MoveEntityToTop(a); break;
        case OrderMove::ToBottom: MoveEntityToBottom(a); break;
        case OrderMove::Above: MoveEntityAfter(a, b); break;
        case OrderMove::Under: MoveEntityBefore(a, b); break;
        case OrderMove::Swap: break;
        }
        const uint64_t after = OrderIdBefore(a);
        if (after == before)
            return false;
        moves.push_back({a->key, before, after});
    }
    if (VzUndoList* undo = OrderCollectingUndo(*this))
        undo->AddEntOrder(std::move(moves));
    return true;
}
