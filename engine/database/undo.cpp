// The undo list: groups, appenders, undo and redo with the replay of every record kind, and the removal
// of records that name entities about to be freed.

#include "database/undo.h"

#include <cmath>
#include <unordered_set>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/entity_edit.h"
#include "database/events.h"
#include "database/filling.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/notify.h"
#include "database/undo_block_contents.h"
#include "foundation/live_registry.h"

namespace {

// Drawing property 3093: the line weight display mode, the one drawing setting an undo restores.
constexpr int32_t kPropDrwLwDisplay = 3093;

std::vector<uint64_t> IdsOf(std::span<VzDbEntity* const> entities) {
    std::vector<uint64_t> ids;
    ids.reserve(entities.size());
    for (VzDbEntity* e : entities)
        if (e)
            ids.push_back(e->key);
    return ids;
}

bool IsLiveBlock(const VzDbBlock* block) { return LiveObjects().IsLive(block, VzLiveKind::Block); }

}  // namespace

// ---- lifetime and groups --------------------------------------------------------------------------

VzUndoList::VzUndoList() { Init(); }

VzUndoList::~VzUndoList() { records_.Clear(); }

void VzUndoList::Init() {
    Clear();
    drawing_ = nullptr;
    block_ = nullptr;
    recording_ = true;
}

void VzUndoList::Clear() {
    // Definitions kept by a step that has not closed yet: their old contents go (the step records nothing).
    keepingReplaced_ = false;
    replaced_.reset();
    if (replaying_) {
        // The replay walks the records: let go of every entity now, delete the records when it ends.
        for (CQyObject* r = records_.GetFirst(); r; r = r->GetNextItem())
            if (IsUndoEntityRecord(r))
                static_cast<CUndoEntityRecord*>(r)->Forget();
        clearPending_ = true;
        groupOpen_ = false;
        openBegin_ = nullptr;
        return;
    }
    records_.Clear();
    groupOpen_ = false;
    openBegin_ = nullptr;
    position_ = nullptr;
    clearPending_ = false;
    sweepPending_ = false;
}

void VzUndoList::Free() {
    Clear();
    drawing_ = nullptr;
    block_ = nullptr;
}

bool VzUndoList::SetRecording(bool on) {
    if (groupOpen_)
        return false;
    recording_ = on;
    return true;
}

void VzUndoList::BeginGroup() {
    // While a step replays, the host (from an event) cannot restructure the list under the replay.
    if (!recording_ || replaying_)
        return;
    if (!records_.IsEmpty() && records_.GetLast()->type != kUndoGroupEnd) {
        // Records appended outside a closed group, or a group left open.
        records_.RemoveZeroIds();
        if (!records_.IsEmpty() && records_.GetLast()->type != kUndoGroupEnd)
            return;
    }
    // The undone groups stay where they are until the group closes as a step: a group that records
    // nothing (an edit that was refused) leaves them to be redone.
    groupOpen_ = true;
    openBegin_ = new CQyObject(0, kUndoGroupBegin);
    Append(openBegin_);
}

void VzUndoList::DropUndoneGroups(const CQyObject* openBegin) {
    if (!position_)
        return;
    for (CQyObject* r = position_; r && r != openBegin;) {
        CQyObject* next = r->GetNextItem();
        records_.Delete(r);
        r = next;
    }
    position_ = nullptr;
}

void VzUndoList::EndGroup() {
    // Without an open group there is nothing to close: an end record here would turn the records of
    // undone groups into a second copy of their step.
    if (!groupOpen_ || replaying_)
        return;
    groupOpen_ = false;
    // The undone groups can no longer be redone.
    DropUndoneGroups(openBegin_);
    openBegin_ = nullptr;
    if (!recording_)
        return;
    CQyObject* end = new CQyObject(0, kUndoGroupEnd);
    Append(end);
    for (CQyObject* r = end; r && r->key != 1; r = r->GetPrevItem())
        r->key = 1;
}

void VzUndoList::Append(CQyObject* record) { records_.Append(record); }

// ---- appenders ------------------------------------------------------------------------------------

void VzUndoList::AddEntity(VzDbEntity* entity) { Append(new CUndoAddEntity(entity)); }

namespace {
CUndoPlineVer* WithVertexData(CUndoPlineVer* record, const VzUndoVertexData* data) {
    if (data) {
        record->hasData = true;
        record->data = *data;
    }
    return record;
}
}  // namespace

void VzUndoList::AddPlineVertex(VzDbEntity* polyline, int32_t index, double x, double y,
                                const VzUndoVertexData* data) {
    Append(WithVertexData(new CUndoPlineVer(polyline, index, x, y, CUndoPlineVer::kAdded), data));
}

void VzUndoList::AddPlineVertexDeleted(VzDbEntity* polyline, int32_t index, double x, double y,
                                       const VzUndoVertexData* data) {
    Append(WithVertexData(new CUndoPlineVer(polyline, index, x, y, CUndoPlineVer::kDeleted), data));
}

void VzUndoList::AddPlineReverse(VzDbEntity* polyline) {
    Append(new CUndoPlineVer(polyline, 0, 0.0, 0.0, CUndoPlineVer::kReversed));
}

void VzUndoList::AddPlineStart(VzDbEntity* polyline, int32_t index, double x, double y, double firstX,
                               double firstY) {
    Append(new CUndoPlineVer(polyline, index, x, y, CUndoPlineVer::kStartChanged, firstX, firstY));
}

void VzUndoList::AddPlineReduce(VzDbEntity* polyline) { Append(new CUndoPlineReduce(polyline)); }

void VzUndoList::AddSelErase(std::span<VzDbEntity* const> entities) {
    Append(new CUndoSelEdit(CUndoSelEdit::kErase, IdsOf(entities)));
}

std::vector<uint8_t> GeometrySnapshot(const VzDbEntity& entity) { return entity.TakeGeometrySnapshot(); }

void KeepGeometryBefore(CUndoSelEdit& record, std::vector<std::pair<uint64_t, std::vector<uint8_t>>>&& taken) {
    record.before.assign(record.ids.size(), {});
    size_t t = 0;
    for (size_t i = 0; i < record.ids.size(); ++i) {
        while (t < taken.size() && taken[t].first != record.ids[i])
            ++t;
        if (t == taken.size())
            break;
        record.before[i] = std::move(taken[t].second);
        ++t;
    }
}

CUndoSelEdit* VzUndoList::AddSelMove(std::span<VzDbEntity* const> entities, double dx, double dy) {
    auto* r = new CUndoSelEdit(CUndoSelEdit::kMove, IdsOf(entities));
    r->x = dx;
    r->y = dy;
    Append(r);
    return r;
}

CUndoSelEdit* VzUndoList::AddSelRotate(std::span<VzDbEntity* const> entities, double baseX, double baseY, double angle) {
    auto* r = new CUndoSelEdit(CUndoSelEdit::kRotate, IdsOf(entities));
    r->x = baseX;
    r->y = baseY;
    r->value = angle;
    Append(r);
    return r;
}

CUndoSelEdit* VzUndoList::AddSelScale(std::span<VzDbEntity* const> entities, double baseX, double baseY, double factor) {
    auto* r = new CUndoSelEdit(CUndoSelEdit::kScale, IdsOf(entities));
    r->x = baseX;
    r->y = baseY;
    r->value = factor;
    Append(r);
    return r;
}

CUndoSelEdit* VzUndoList::AddSelMirror(std::span<VzDbEntity* const> entities, double x1, double y1, double x2, double y2) {
    auto* r = new CUndoSelEdit(CUndoSelEdit::kMirror, IdsOf(entities));
    r->x = x1;
    r->y = y1;
    r->x2 = x2;
    r->y2 = y2;
    Append(r);
    return r;
}

void VzUndoList::AddSelCopy(std::span<VzDbEntity* const> copies) { Append(new CUndoSelCopy(IdsOf(copies))); }

CUndoSelAlign* VzUndoList::AddSelAlign(const CQyList& moves) {
    std::vector<CUndoSelAlign::Move> list;
    for (CQyObject* item = moves.GetFirst(); item; item = item->GetNextItem())
        if (const auto* m = dynamic_cast<const CUndoEntMove*>(item))
            list.push_back({m->key, m->dx, m->dy});
    auto* record = new CUndoSelAlign(std::move(list));
    Append(record);
    return record;
}

void VzUndoList::AddExplode(std::span<const uint64_t> ids) {
    Append(new CUndoExplode(std::vector<uint64_t>(ids.begin(), ids.end())));
}

void VzUndoList::AddJoin(std::span<const uint64_t> ids, int32_t mode) {
    Append(new CUndoJoin(mode, std::vector<uint64_t>(ids.begin(), ids.end())));
}

void VzUndoList::AddCreBlock(std::span<const uint64_t> ids) {
    Append(new CUndoCreBlock(std::vector<uint64_t>(ids.begin(), ids.end())));
}

void VzUndoList::AddEntState(VzDbEntity* entity, std::vector<uint8_t> before, std::vector<uint8_t> after) {
    Append(new CUndoEntState(entity, std::move(before), std::move(after)));
}

void VzUndoList::AddResizeImage(VzDbEntity* image, const VzImageSizeState& before, const VzImageSizeState& after) {
    Append(new CUndoResizeImage(image, before, after));
}

void VzUndoList::AddEntPropInt(VzDbEntity* entity, int32_t propId, int32_t oldValue, int32_t newValue) {
    Append(new CUndoEntPropVar(entity, propId, VzUndoValueKind::Int, VzUndoValue::FromInt(oldValue),
                               VzUndoValue::FromInt(newValue), 0));
}

void VzUndoList::AddEntPropInt64(VzDbEntity* entity, int32_t propId, int64_t oldValue, int64_t newValue) {
    Append(new CUndoEntPropVar(entity, propId, VzUndoValueKind::Int64, VzUndoValue::FromInt64(oldValue),
                               VzUndoValue::FromInt64(newValue), 0));
}

void VzUndoList::AddEntPropBool(VzDbEntity* entity, int32_t propId, bool oldValue, bool newValue) {
    Append(new CUndoEntPropVar(entity, propId, VzUndoValueKind::Bool, VzUndoValue::FromBool(oldValue),
                               VzUndoValue::FromBool(newValue), 0));
}

void VzUndoList::AddEntPropDouble(VzDbEntity* entity, int32_t propId, double oldValue, double newValue,
                                  int32_t index) {
    Append(new CUndoEntPropVar(entity, propId, VzUndoValueKind::Double, VzUndoValue::FromDouble(oldValue),
                               VzUndoValue::FromDouble(newValue), index));
}

void VzUndoList::AddEntPropText(VzDbEntity* entity, int32_t propId, std::u16string_view oldValue,
                                std::u16string_view newValue) {
    Append(new CUndoEntPropVar(entity, propId, oldValue, newValue));
}

void VzUndoList::AddDrwPropInt(int32_t propId, int32_t oldValue, int32_t newValue) {
    Append(new CUndoDrwPropVar(propId, VzUndoValueKind::Int, VzUndoValue::FromInt(oldValue),
                               VzUndoValue::FromInt(newValue)));
}

void VzUndoList::AddDrwPropDouble(int32_t propId, double oldValue, double newValue) {
    Append(new CUndoDrwPropVar(propId, VzUndoValueKind::Double, VzUndoValue::FromDouble(oldValue),
                               VzUndoValue::FromDouble(newValue)));
}

// ---- undo and redo --------------------------------------------------------------------------------

bool VzUndoList::Undo(VzDbBlock* block) {
    // While a group is open the steps stay as they are (the group may still leave none).
    if (replaying_ || groupOpen_)
        return false;
    block_ = block;
    drawing_ = IsLiveBlock(block) ? block->GetDrawing() : nullptr;
    CQyObject* start = position_ ? position_->GetPrevItem() : records_.GetLast();
    if (!start || start->type != kUndoGroupEnd)
        return false;
    replaying_ = true;
    // Records are only marked, never unlinked, while the replay runs, so the walk's links stay valid
    // whatever the host does from inside the events the replay fires.
    for (CQyObject* r = start->GetPrevItem(); r; r = r->GetPrevItem()) {
        if (r->type == kUndoGroupBegin) {
            position_ = r;
            break;
        }
        ReplayRecord(r, false);
    }
    FinishReplay();
    return true;
}

bool VzUndoList::Redo(VzDbBlock* block) {
    if (replaying_ || groupOpen_)
        return false;
    block_ = block;
    drawing_ = IsLiveBlock(block) ? block->GetDrawing() : nullptr;
    if (!position_)
        return false;
    replaying_ = true;
    for (CQyObject* r = position_->GetNextItem(); r; r = r->GetNextItem()) {
        if (r->type == kUndoGroupEnd) {
            position_ = r->GetNextItem();
            break;
        }
        ReplayRecord(r, true);
    }
    FinishReplay();
    return true;
}

void VzUndoList::FinishReplay() {
    replaying_ = false;
    if (clearPending_)
        Clear();
    else if (sweepPending_)
        Sweep();
    // Every entity the step changed is recomputed once (the host may free one from inside an Update's
    // events: ForgetEntities takes freed ones off the list).
    while (!pendingUpdates_.empty()) {
        VzDbEntity* e = pendingUpdates_.back();
        pendingUpdates_.pop_back();
        pendingUpdateSet_.erase(e);
        e->Update();
    }
    // The extents of every block the step touched, once per block rather than once per record: the
    // recomputation walks the whole block.
    std::vector<VzDbBlock*> blocks;
    blocks.swap(pendingExtents_);
    for (VzDbBlock* b : blocks)
        if (IsLiveBlock(b))
            b->UpdateExtents(nullptr);
}

void VzUndoList::RequestExtents(VzDbBlock* block) {
    if (!block)
        return;
    if (!replaying_) {
        if (IsLiveBlock(block))
            block->UpdateExtents(nullptr);
        return;
    }
    for (VzDbBlock* b : pendingExtents_)
        if (b == block)
            return;
    pendingExtents_.push_back(block);
}

void VzUndoList::RequestUpdate(VzDbEntity* entity) {
    if (!entity)
        return;
    if (!replaying_) {
        entity->Update();
        return;
    }
    if (pendingUpdateSet_.insert(entity).second)
        pendingUpdates_.push_back(entity);
}

VzDbEntity* VzUndoList::FindInBlock(uint64_t id) const {
    // The host may have freed the block from inside an event of this replay.
    if (!IsLiveBlock(block_))
        return nullptr;
    return block_->FindEntityById(id);
}

void VzUndoList::EraseById(uint64_t id, bool erase) {
    if (VzDbEntity* e = FindInBlock(id))
        e->SetErased(erase);
}

void VzUndoList::ReplayRecord(CQyObject* record, bool redo) {
    switch (record->type) {
    case kUndoDrwProp: {
        const auto* r = static_cast<const CUndoDrwPropVar*>(record);
        if (r->propId != kPropDrwLwDisplay || !drawing_ || r->valueKind != VzUndoValueKind::Int)
            return;
        const int32_t value = (redo ? r->newValue : r->oldValue).AsInt();
        if (value < 0 || value > 2 || value == drawing_->lwDisplay)
            return;
        const int32_t old = drawing_->lwDisplay;
        drawing_->lwDisplay = value;
        NotifyDrwProp(drawing_, kPropDrwLwDisplay, old, value);
        return;
    }
    case kUndoEntProp:
        ReplayEntProp(*static_cast<const CUndoEntPropVar*>(record), redo);
        return;
    case kUndoAddEntity: {
        auto* r = static_cast<CUndoAddEntity*>(record);
        if (!r->entity)
            return;
        VzDbBlock* owner = r->entity->owner;  // read before the events the change fires
        r->entity->SetErased(!redo);
        RequestExtents(owner);
        return;
    }
    case kUndoPlineVer:
    case kUndoResizeImage: {
        auto* r = static_cast<CUndoEntityRecord*>(record);
        if (!r->entity)
            return;
        VzDbBlock* owner = r->entity->owner;
        r->entity->ReplayUndo(*r, redo);
        if (record->type == kUndoPlineVer) {
            if (r->entity)
                RequestUpdate(r->entity);
            RequestExtents(owner);
        }
        return;
    }
    case kUndoEntState: {
        auto* r = static_cast<CUndoEntState*>(record);
        if (!r->entity)
            return;
        VzDbBlock* owner = r->entity->owner;
        r->entity->PutGeometrySnapshot(redo ? r->after : r->before);
        if (r->entity)
            RequestUpdate(r->entity);
        RequestExtents(owner);
        return;
    }
    case kUndoSelEdit:
        ReplaySelEdit(*static_cast<const CUndoSelEdit*>(record), redo);
        RequestExtents(block_);
        return;
    case kUndoSelCopy:
        for (uint64_t id : static_cast<const CUndoSelCopy*>(record)->ids)
            EraseById(id, !redo);
        RequestExtents(block_);
        return;
    case kUndoSelAlign: {
        const auto* r = static_cast<const CUndoSelAlign*>(record);
        for (size_t i = 0; i < r->moves.size(); ++i) {
            const CUndoSelAlign::Move& m = r->moves[i];
            if (VzDbEntity* e = FindInBlock(m.id))
                EditEntity(
                    *e, [&](VzDbEntity& x) { x.Move(redo ? CGePoint{m.dx, m.dy} : CGePoint{-m.dx, -m.dy}); },
                    [&](VzDbEntity& x) {
                        if (!redo && i < r->before.size() && !r->before[i].empty())
                            x.PutGeometrySnapshot(r->before[i]);
                    });
        }
        RequestExtents(block_);
        return;
    }
    case kUndoEntOrder:
        ReplayEntOrder(*static_cast<const CUndoEntOrder*>(record), redo);
        return;
    case kUndoBlockFlags: {
        const auto* r = static_cast<const CUndoBlockFlags*>(record);
        constexpr uint32_t held = kVzBlockHasRefs | kVzBlockHasAttdefs;
        if (IsLiveBlock(block_))
            block_->flags = (block_->flags & ~held) | ((redo ? r->newFlags : r->oldFlags) & held);
        return;
    }
    case kUndoTableAdds:
        static_cast<CUndoTableAdds*>(record)->Replay(redo);
        return;
    case kUndoBlockContents:
        static_cast<CUndoBlockContents*>(record)->Replay(redo);
        return;
    case kUndoBlockBase: {
        const auto* r = static_cast<const CUndoBlockBase*>(record);
        if (IsLiveBlock(block_))
            block_->SetBasePoint(redo ? CGePoint{r->newX, r->newY} : CGePoint{r->oldX, r->oldY});
        return;
    }
    case kUndoExplode: {
        // Groups of: source id, count k, then k piece ids. A count larger than what is left is cut.
        const std::vector<uint64_t>& ids = static_cast<const CUndoExplode*>(record)->ids;
        size_t i = 0;
        while (i + 1 < ids.size()) {
            const uint64_t source = ids[i];
            const uint64_t k = ids[i + 1];
            i += 2;
            const size_t pieces = k < ids.size() - i ? static_cast<size_t>(k) : ids.size() - i;
            EraseById(source, redo);
            for (size_t p = 0; p < pieces; ++p)
                EraseById(ids[i + p], !redo);
            i += pieces;
        }
        return;
    }
    case kUndoJoin: {
        const auto* r = static_cast<const CUndoJoin*>(record);
        if (r->ids.empty())
            return;
        if (r->mode == 0) {
            EraseById(r->ids[0], !redo);
            for (size_t i = 1; i < r->ids.size(); ++i)
                EraseById(r->ids[i], redo);
        } else if (r->mode == 1) {
            for (size_t i = 0; i + 1 < r->ids.size(); i += 2) {
                EraseById(r->ids[i], !redo);
                EraseById(r->ids[i + 1], redo);
            }
        }
        return;
    }
    default:
        // Group records met inside a walk, 14 (vertex reduction) and 20 (block creation): nothing.
        return;
    }
}

void VzUndoList::ReplaySelEdit(const CUndoSelEdit& r, bool redo) {
    // The scale of an undo is the inverse factor; a factor that has none (0, NaN) cannot be taken back.
    double scale = r.value;
    if (r.mode == CUndoSelEdit::kScale && !redo) {
        if (r.value == 0.0 || !std::isfinite(1.0 / r.value))
            return;
        scale = 1.0 / r.value;
    }
    for (size_t i = 0; i < r.ids.size(); ++i) {
        VzDbEntity* e = FindInBlock(r.ids[i]);
        if (!e)
            continue;  // made in another block, or freed meanwhile
        if (r.mode == CUndoSelEdit::kErase) {
            e->SetErased(redo);
            continue;
        }
        if (r.mode < CUndoSelEdit::kMove || r.mode > CUndoSelEdit::kMirror)
            continue;
        // The transform reports its changes: the geometry kept before the edit goes back only while the
        // entity outlived them.
        EditEntity(
            *e,
            [&](VzDbEntity& x) {
                switch (r.mode) {
                case CUndoSelEdit::kMove: x.Move(redo ? CGePoint{r.x, r.y} : CGePoint{-r.x, -r.y}); break;
                case CUndoSelEdit::kRotate: x.Rotate(CGePoint{r.x, r.y}, redo ? r.value : -r.value); break;
                case CUndoSelEdit::kScale: x.Scale(CGePoint{r.x, r.y}, scale, scale); break;
                case CUndoSelEdit::kMirror: x.Mirror(r.x, r.y, r.x2, r.y2); break;
                default: break;
                }
            },
            [&](VzDbEntity& x) {
                if (!redo && i < r.before.size() && !r.before[i].empty())
                    x.PutGeometrySnapshot(r.before[i]);
            });
    }
}

void VzUndoList::ReplayEntProp(const CUndoEntPropVar& record, bool redo) {
    VzDbEntity* e = record.entity;
    if (!e)
        return;
    VzDrawing* drawing = e->GetDrawing();
    switch (record.propId) {
    case kPropEntKey:
        e->SetKey(static_cast<int32_t>(record.IntValue(redo)));
        return;
    case kPropEntColor:
        e->SetColor(static_cast<uint32_t>(record.IntValue(redo)));
        return;
    case kPropEntFillColor:
        e->SetFillColor(static_cast<uint32_t>(record.IntValue(redo)));
        return;
    case kPropEntFilling: {
        if (!drawing)
            return;
        auto* f = static_cast<VzDbFilling*>(drawing->Fillings().FindRecordById(
            static_cast<uint64_t>(record.IntValue(redo))));
        if (f && f != e->GetFilling())
            e->SetFilling(f);
        return;
    }
    case kPropEntLayer: {
        if (!drawing)
            return;
        if (auto* l = static_cast<VzDbLayer*>(
                drawing->Layers().FindRecordById(static_cast<uint64_t>(record.IntValue(redo)))))
            e->SetLayer(l);
        return;
    }
    case kPropEntLinetype: {
        if (!drawing)
            return;
        if (auto* lt = static_cast<VzDbLinetype*>(
                drawing->Linetypes().FindRecordById(static_cast<uint64_t>(record.IntValue(redo)))))
            e->SetLinetype(lt);
        return;
    }
    case kPropEntLtScale:
        e->SetLtScale(record.DoubleValue(redo));  // refuses values outside 0.001..1000
        return;
    case kPropEntLineWeight: {
        const int64_t w = record.IntValue(redo);
        if (w >= -3 && w <= 32500)
            e->lineWeight = static_cast<int16_t>(w);
        return;
    }
    case kPropEntHidden:
        e->SetHiddenFlag(record.IntValue(redo) != 0);
        return;
    case kPropEntErased:
        e->SetErased(record.IntValue(redo) != 0);
        return;
    default:
        break;
    }
    // Other common properties (the fill alpha, the no-erase flag ...) are not replayed.
    if (record.propId < 5100)
        return;
    VzDbBlock* owner = e->owner;
    e->ReplayUndo(record, redo);
    // The class setters fire events: the host may have freed the entity meanwhile (the record then names
    // nothing any more).
    if (record.entity)
        RequestUpdate(record.entity);
    RequestExtents(owner);
}

// ---- integrity ------------------------------------------------------------------------------------

void VzUndoList::ForgetEntity(VzDbEntity* freed) {
    VzDbEntity* one[1] = {freed};
    ForgetEntities(one);
}

void VzUndoList::ForgetEntities(std::span<VzDbEntity* const> freed) {
    ForgetEventEntities(freed);
    if (!pendingUpdates_.empty()) {
        bool any = false;
        for (VzDbEntity* e : freed)
            any = (pendingUpdateSet_.erase(e) > 0) || any;
        if (any)
            std::erase_if(pendingUpdates_, [this](VzDbEntity* e) { return !pendingUpdateSet_.count(e); });
    }
    std::unordered_set<const VzDbEntity*> named;
    for (VzDbEntity* e : freed)
        if (e && e->undoRefs > 0)
            named.insert(e);
    if (named.empty())
        return;
    for (CQyObject* r = records_.GetFirst(); r; r = r->GetNextItem()) {
        if (!IsUndoEntityRecord(r))
            continue;
        auto* er = static_cast<CUndoEntityRecord*>(r);
        if (er->entity && named.count(er->entity)) {
            er->Forget();
            sweepPending_ = true;
        }
    }
    if (!replaying_ && sweepPending_)
        Sweep();
}

void VzUndoList::ForgetBlock(const VzDbBlock* block) {
    if (!block)
        return;
    if (block_ == block)
        block_ = nullptr;
    std::erase(pendingExtents_, block);
    ForgetEventObject(block);
}

void VzUndoList::Sweep() {
    sweepPending_ = false;
    std::vector<CQyObject*> items;
    for (CQyObject* r = records_.GetFirst(); r; r = r->GetNextItem())
        items.push_back(r);
    records_.DetachAll();

    // Records that name a freed entity go. A closed group that loses records and is left with none goes
    // as a whole; a group that keeps other records stays undoable with them.
    CQyObject* openBegin = nullptr;  // the begin record of the group being copied, while it is still empty
    bool lost = false;               // the group being copied lost a record
    bool positionGone = false;       // the position's group went: the position moves to what follows
    for (CQyObject* r : items) {
        if (IsUndoEntityRecord(r) && !static_cast<CUndoEntityRecord*>(r)->entity) {
            delete r;
            lost = true;
            continue;
        }
        if (r->type == kUndoGroupBegin) {
            openBegin = r;
            lost = false;
        } else if (r->type == kUndoGroupEnd && openBegin && lost && openBegin->key == 1 &&
                   records_.GetLast() == openBegin) {
            records_.RemoveTail();  // deletes the begin record
            if (position_ == openBegin)
                positionGone = true;
            delete r;
            openBegin = nullptr;
            continue;
        } else {
            openBegin = nullptr;
        }
        if (r->type == kUndoGroupEnd)
            openBegin = nullptr;
        if (positionGone) {
            position_ = r;
            positionGone = false;
        }
        records_.Append(r);
    }
    if (positionGone)
        position_ = nullptr;
}
