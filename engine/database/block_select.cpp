// The block's selection operations: selecting and unselecting with grips and the selection event, applying
// a rectangle pick, iterating the selection, the boxes of the selection, finding the grip under the cursor
// and applying a grip drag.
//
// Host procedures run inside the selection and grip events and may change the block (unselect, erase,
// even delete entities). Code that fires an event keeps no list iterator across the call: it works from
// snapshots and checks that an entity is still alive and a member before it touches it again.

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/entity_edit.h"
#include "database/events.h"
#include "database/key_state.h"
#include "database/selection_settings.h"
#include "database/undo.h"

namespace {

void GrowBox(CGeLine& box, const CGeLine& e) {
    box.x1 = std::min(box.x1, e.x1);
    box.y1 = std::min(box.y1, e.y1);
    box.x2 = std::max(box.x2, e.x2);
    box.y2 = std::max(box.y2, e.y2);
}

int32_t ClampCount(size_t n) { return static_cast<int32_t>(std::min<size_t>(n, INT32_MAX)); }

// Event 151: integer 1 = entities were added, integer 2 = how many changed state, integer 3 = the count.
void FireSelect(VzDbBlock* block, VzDbEntity* entity, bool added, size_t changed, size_t count) {
    VzEventRecord* record = BeginEvent(VZ_EVENT_SELECT);
    if (!record)
        return;
    record->window = EngineEventState().currentWindow;
    record->drawing = block->GetDrawing();
    record->block = block;
    record->entity = entity;
    record->ints[0] = added ? 1 : 0;
    record->ints[1] = ClampCount(changed);
    record->ints[2] = ClampCount(count);
    CallEvent(record);
}

bool BlockStillLive(const VzDbBlock* block) { return LiveObjects().IsLive(block, VzLiveKind::Block); }

// Types whose selection counts as a curve for GetSelCurveBounds.
bool IsBoundedCurveType(int16_t type) {
    return type == kEntTypePolyline || type == kEntTypeCircle || type == kEntTypeArc || type == kEntTypeEllipse ||
           type == kEntTypeRect;
}

}  // namespace

// ---- selecting ----

bool VzDbBlock::SelectEntity(VzDbEntity* entity, bool select) {
    if (!selection.AddRemove(entity, select))
        return false;
    if (select && entity->type == kEntTypeTin)
        currentTin = entity;
    selection.BuildGrips(false);
    FireSelect(this, entity, select, 1, selection.Count());
    return true;
}

void VzDbBlock::Unselect() {
    const size_t oldCount = selection.Count();
    if (oldCount == 0)
        return;
    VzDbEntity* single = nullptr;
    if (oldCount == 1)
        single = static_cast<const VzEntPtr*>(selection.Entities().GetFirst())->entity;
    selection.Clear();
    currentTin = nullptr;
    FireSelect(this, single, false, oldCount, 0);
}

int32_t VzDbBlock::SelectAll() {
    Unselect();
    if (!BlockStillLive(this))
        return 0;
    // A host that selected something from inside the clear event does not stop the select-all: entities
    // already selected are simply kept.
    VzDbEntity* first = nullptr;
    for (VzDbEntity* e = FirstEntity(); e; e = NextEntity(e)) {
        selection.AddRemove(e, true);
        if (!first)
            first = e;
    }
    const size_t count = selection.Count();
    FireSelect(this, first, true, count, count);
    return ClampCount(count);
}

namespace {

// Applies the pick marks met by `walk` (which hands each entity that may carry one to its visitor, in
// list order), clearing every mark met.
template <class Walk>
void ApplyPickMarks(VzDbBlock& block, bool shift, bool pickAdd, bool clipRectsOnly, Walk walk) {
    VzSelection& selection = block.selection;
    const bool wasEmpty = selection.Count() == 0;
    const bool removing = pickAdd && shift;
    size_t cleared = 0;
    if (!pickAdd && !shift && !wasEmpty) {
        cleared = selection.Count();
        selection.Clear();
        block.currentTin = nullptr;
    }
    size_t changed = 0;
    VzDbEntity* firstChanged = nullptr;
    walk([&](VzDbEntity* e) {
        if (!(e->flags & kEntPickMark))
            return;
        e->SetPickMark(false);
        if (selection.AddRemove(e, !removing)) {
            ++changed;
            if (!firstChanged)
                firstChanged = e;
        }
    });
    if (changed == 0) {
        // Replacing the selection by an empty pick still cleared it: the host hears of that as a clear.
        if (cleared != 0)
            FireSelect(&block, nullptr, false, cleared, 0);
        return;
    }
    if (wasEmpty && !clipRectsOnly)
        selection.frameMode = true;
    selection.BuildGrips(false);
    FireSelect(&block, firstChanged, !removing, changed, selection.Count());
}

}  // namespace

void VzDbBlock::ApplyPick(bool shift, bool pickAdd, bool clipRectsOnly) {
    ApplyPickMarks(*this, shift, pickAdd, clipRectsOnly, [this](auto&& visit) {
        for (VzDbEntity* e = FirstEntity(); e; e = NextEntity(e))
            visit(e);
    });
}

void VzDbBlock::ApplyPickAmong(bool shift, bool pickAdd, bool clipRectsOnly, std::span<VzDbEntity* const> candidates) {
    ApplyPickMarks(*this, shift, pickAdd, clipRectsOnly, [candidates](auto&& visit) {
        for (VzDbEntity* e : candidates)
            visit(e);
    });
}

bool VzDbBlock::SetCurrentTIN(VzDbEntity* entity, bool select) {
    currentTin = nullptr;
    if (!entity || entity->type != kEntTypeTin || !IsMember(entity))
        return false;
    currentTin = entity;
    if (!select)
        return true;
    SelectEntity(entity, true);
    if (!BlockStillLive(this))
        return true;
    // The other selected TINs, one by one: each unselection fires its event, so they are named by id and
    // looked up again before each step.
    std::vector<uint64_t> others;
    for (const CQyObject* node = selection.Entities().GetFirst(); node; node = node->GetNextItem()) {
        const VzDbEntity* e = static_cast<const VzEntPtr*>(node)->entity;
        if (e != entity && e->type == kEntTypeTin)
            others.push_back(e->key);
    }
    for (uint64_t id : others) {
        if (!BlockStillLive(this))
            break;
        if (VzDbEntity* e = FindEntityById(id); e && e != entity && e->type == kEntTypeTin)
            SelectEntity(e, false);
    }
    return true;
}

// ---- reading the selection ----

bool VzDbBlock::GetSelExtents(CGeLine& box) const {
    box = CGeLine{};
    const CQyObject* node = selection.Entities().GetFirst();
    if (node) {
        box = static_cast<const VzEntPtr*>(node)->entity->extents;
        for (node = node->GetNextItem(); node; node = node->GetNextItem())
            GrowBox(box, static_cast<const VzEntPtr*>(node)->entity->extents);
    }
    return !box.IsAllZero();
}

bool VzDbBlock::GetSelCurveBounds(CGeLine* box) const {
    bool found = false;
    CGeLine total;
    for (const CQyObject* node = selection.Entities().GetFirst(); node; node = node->GetNextItem()) {
        const VzDbEntity* e = static_cast<const VzEntPtr*>(node)->entity;
        if (!IsBoundedCurveType(e->type))
            continue;
        if (!found)
            total = e->extents;
        else
            GrowBox(total, e->extents);
        found = true;
    }
    if (box)
        *box = total;
    return found;
}

VzDbEntity* VzDbBlock::GetSelEntity(bool first) const {
    VzSelectionState& cursor = EngineSelectionState();
    const CQyObject* node = nullptr;
    if (first) {
        node = selection.Entities().GetFirst();
    } else {
        // The cursor belongs to this block's selection as it was at the previous answer. When the selection
        // changed since, the previous entity is looked for again; when it is gone the iteration ends.
        if (cursor.cursorBlock != this || !cursor.cursorEntity)
            return nullptr;
        const CQyObject* previous = cursor.cursorStamp == selection.Stamp() ? cursor.cursorNode
                                                                            : selection.NodeOf(cursor.cursorEntity);
        node = previous ? previous->GetNextItem() : nullptr;
    }
    VzDbEntity* entity = node ? static_cast<const VzEntPtr*>(node)->entity : nullptr;
    cursor.cursorBlock = this;
    cursor.cursorNode = node;
    cursor.cursorEntity = entity;
    cursor.cursorStamp = selection.Stamp();
    return entity;
}

void VzDbBlock::SetSelColor(uint32_t value) {
    // The property events may let the host change the selection: the entities are taken by id first.
    std::vector<uint64_t> ids;
    ids.reserve(selection.Count());
    for (const CQyObject* node = selection.Entities().GetFirst(); node; node = node->GetNextItem())
        ids.push_back(static_cast<const VzEntPtr*>(node)->entity->key);
    for (uint64_t id : ids) {
        if (!BlockStillLive(this))
            return;
        VzDbEntity* e = FindEntityById(id);
        if (!e || !e->IsSelected() || e->color == value)
            continue;
        // The entity's own setter fires the property event with undo unless the block's notifications
        // are suppressed; a hatch keeps its fill colour equal to its colour.
        e->SetColor(value);
    }
}

// ---- grips ----

VzGrip* VzDbBlock::GripAtPoint(const CGeLine& box, double unitsPerPixel, int32_t gripSize, CGePoint& marker) {
    for (CQyObject* node = selection.Grips().GetFirst(); node; node = node->GetNextItem()) {
        auto* grip = static_cast<VzGrip*>(node);
        const CGePoint m = grip->GetMarkerPoint(unitsPerPixel, gripSize);
        if (m.x > box.x1 && m.x < box.x2 && m.y > box.y1 && m.y < box.y2) {
            marker = m;
            return grip;
        }
    }
    return nullptr;
}

namespace {

// What a drag needs of one grip, copied out before any event can rebuild the grip list.
struct GripSnapshot {
    VzDbEntity* entity;
    uint64_t entityId;
    int32_t index;
    CGePoint point;
    CGePoint basePoint;
    uint8_t kind;
};

}  // namespace

void VzDbBlock::DragGrip(const CGePoint& point, bool shift, bool ctrl, int32_t gripSize, bool copy) {
    (void)gripSize;  // the markers' offsets matter for hitting a grip, not for applying it
    VzDrawing* drawing = GetDrawing();
    const VzLiveWatch<VzDbBlock> self(this, VzLiveKind::Block);
    const VzLiveWatch<VzDrawing> drawingWatch(drawing, VzLiveKind::Drawing);

    std::vector<GripSnapshot> active;
    CGePoint reference;
    if (const CQyObject* head = selection.Grips().GetFirst())
        reference = static_cast<const VzGrip*>(head)->point;
    for (const CQyObject* node = selection.Grips().GetFirst(); node; node = node->GetNextItem()) {
        const auto* g = static_cast<const VzGrip*>(node);
        if (g->picked)
            active.push_back({g->entity, g->entity ? g->entity->key : 0, g->index, g->point, g->basePoint, g->kind});
    }
    // Without a taken grip (the selection ended under the drag) there is nothing to apply, and no undo step
    // is recorded that would change nothing.
    if (active.empty()) {
        selection.BuildGrips(false);
        return;
    }
    const bool frameMode = selection.frameMode;
    if (drawing)
        drawing->undo.BeginGroup();
    // The entities' grip slots read the keys of the drag.
    EngineKeyState().ctrl = ctrl;
    EngineKeyState().shift = shift;

    bool entityChanged = false;
    // With copy, each dragged entity is copied once and every active grip of it edits that one copy.
    std::unordered_map<const VzDbEntity*, VzDbEntity*> copies;
    for (const GripSnapshot& g : active) {
        if (!self.Get())
            break;  // the host deleted the block from inside an event: nothing of it may be touched
        if (!g.entity) {
            if (!frameMode)
                continue;
            if (g.index == 0) {
                SelMove(CGePoint{point.x - g.point.x, point.y - g.point.y}, copy, false);
            } else if (g.index == 1) {
                SelRotate(g.basePoint, g.basePoint.AngleTo(point), copy, false);
            } else if (g.index >= 2 && g.index <= 9) {
                const double from = PointDistance(reference, g.point);
                if (from > 0.0)
                    SelScale(reference, PointDistance(reference, point) / from, copy, false);
            }
            break;  // only the first active frame grip is applied
        }

        VzDbEntity* owner = FindEntityById(g.entityId);
        if (owner != g.entity)
            continue;  // unselected or deleted by the host meanwhile
        VzDbEntity* edited = owner;
        if (copy) {
            auto found = copies.find(owner);
            if (found != copies.end()) {
                edited = found->second;
            } else {
                edited = owner->Clone(this, nullptr);
                if (!edited)
                    continue;
                edited->SetKey(owner->userKey);
                if (owner->GetXData())
                    edited->CopyXData(owner->GetXData());
                // The copy is not announced (no event 132), but undoing the drag must take it away again.
                if (drawing && drawing->undo.IsCollecting())
                    drawing->undo.AddEntity(edited);
                copies.emplace(owner, edited);
            }
        }

        CGePoint target = point;
        double angle = g.basePoint.AngleTo(point);
        VzGripEventArgs args;
        args.entity = owner;
        args.index = g.index;
        args.kind = g.kind;
        args.x = g.point.x;
        args.y = g.point.y;
        const VzLiveWatch<VzDbEntity> ownerWatch(owner, VzLiveKind::Entity);
        const VzLiveWatch<VzDbEntity> editedWatch(edited, VzLiveKind::Entity);
        if (FireGripDrag(drawing, args, target.x, target.y, angle, shift ? 1 : 0, ctrl ? 1 : 0) == 1)
            continue;
        if (!self.Get())
            break;
        if (!editedWatch.Get() || !IsMember(edited))
            continue;
        // The grip move reports its changes; the host may free the entity, or the whole drawing, while it
        // hears of them.
        bool moved = false;
        EditEntity(*edited, [&](VzDbEntity& e) { moved = e.MoveGrip(g.index, target); });
        if (!self.Get())
            break;
        if (!moved)
            continue;
        entityChanged = true;
        if (ownerWatch.Get())
            FireGripMove(drawing, args, target.x, target.y, shift ? 1 : 0, ctrl ? 1 : 0);
    }

    // The group is closed even when the host deleted the block meanwhile, as long as the drawing lives.
    if (VzDrawing* d = drawingWatch.Get())
        d->undo.EndGroup();
    if (!self.Get())
        return;
    if (entityChanged)
        UpdateExtents(nullptr);
    selection.BuildGrips(false);
}
