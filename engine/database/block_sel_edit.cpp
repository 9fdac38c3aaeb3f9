// Edits of a block's selection: move, rotate, scale and mirror (optionally on copies), erase, explode,
// split and align.
//
// Each edit makes at most one undo record for the whole selection. While it works, the drawing's undo
// recording is off, so the setters and notifiers it calls record nothing; the one record is appended after
// recording is restored, and only when a group was open and recording was on when the edit began.
//
// Events fired by the entities hand control to the host, which may change the selection or free entities.
// So the selected entities are taken into a vector first, every entity is checked to be alive and a
// member before it is touched, and the record is built from ids looked up again at the end.

#include <cmath>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/entity_edit.h"
#include "database/events.h"
#include "database/notify.h"
#include "database/sel_edit_common.h"
#include "database/undo.h"
#include "foundation/live_registry.h"

// ---- shared helpers (sel_edit_common.h) -----------------------------------------------------------

std::vector<VzDbEntity*> SelectedEntities(const VzSelection& selection) {
    std::vector<VzDbEntity*> out;
    out.reserve(selection.Count());
    for (const CQyObject* n = selection.Entities().GetFirst(); n; n = n->GetNextItem())
        out.push_back(static_cast<const VzEntPtr*>(n)->entity);
    return out;
}

std::vector<VzLiveWatch<VzDbEntity>> WatchedEntities(const std::vector<VzDbEntity*>& entities) {
    std::vector<VzLiveWatch<VzDbEntity>> out;
    out.reserve(entities.size());
    for (VzDbEntity* e : entities)
        out.emplace_back(e, VzLiveKind::Entity);
    return out;
}

bool IsStillMember(const VzDbBlock& block, const VzDbEntity* entity) {
    return LiveObjects().IsLive(entity, VzLiveKind::Entity) && block.IsMember(entity);
}

std::vector<VzDbEntity*> EntitiesOfIds(const VzDbBlock& block, const std::vector<uint64_t>& ids) {
    std::vector<VzDbEntity*> out;
    out.reserve(ids.size());
    for (uint64_t id : ids)
        if (VzDbEntity* e = block.FindEntityById(id))
            out.push_back(e);
    return out;
}

SelEditRecording::SelEditRecording(VzDrawing* drawing)
    : drawing_(drawing, VzLiveKind::Drawing), collecting_(drawing && drawing->undo.IsCollecting()) {
    if (drawing) {
        saved_ = drawing->undo.IsRecording();
        drawing->undo.SetRecordingRaw(false);
    }
}

SelEditRecording::~SelEditRecording() { Restore(); }

VzUndoList* SelEditRecording::Restore() {
    // The host may have freed the drawing, its undo list with it, from inside an event of the edit.
    VzDrawing* drawing = drawing_.Get();
    if (!drawing)
        return nullptr;
    if (!restored_) {
        drawing->undo.SetRecordingRaw(saved_);
        restored_ = true;
    }
    return collecting_ ? &drawing->undo : nullptr;
}

namespace {

enum class SelTransformKind { Move, Rotate, Scale, Mirror };

struct SelTransform {
    SelTransformKind kind;
    CGePoint point;  // the move vector or the base point
    double value = 0.0;  // the angle or the factor
    CGeLine line;    // the mirror line
};

void ApplyTransform(VzDbEntity& e, const SelTransform& t) {
    switch (t.kind) {
    case SelTransformKind::Move:
        e.Move(t.point);
        break;
    case SelTransformKind::Rotate:
        e.Rotate(t.point, t.value);
        break;
    case SelTransformKind::Scale:
        e.Scale(t.point, t.value, t.value);
        break;
    case SelTransformKind::Mirror:
        e.Mirror(t.line.x1, t.line.y1, t.line.x2, t.line.y2);
        break;
    }
}

void FireTransformEvent(VzDrawing* drawing, VzDbEntity* e, const SelTransform& t) {
    switch (t.kind) {
    case SelTransformKind::Move:
        FireEntMove(drawing, e, t.point.x, t.point.y);
        break;
    case SelTransformKind::Rotate:
        FireEntRotate(drawing, e, t.point.x, t.point.y, t.value);
        break;
    case SelTransformKind::Scale:
        FireEntScale(drawing, e, t.point.x, t.point.y, t.value);
        break;
    case SelTransformKind::Mirror:
        FireEntMirror(drawing, e, t.line.x1, t.line.y1, t.line.x2, t.line.y2);
        break;
    }
}

CUndoSelEdit* RecordTransform(VzUndoList& undo, std::span<VzDbEntity* const> entities, const SelTransform& t) {
    switch (t.kind) {
    case SelTransformKind::Move:
        return undo.AddSelMove(entities, t.point.x, t.point.y);
    case SelTransformKind::Rotate:
        return undo.AddSelRotate(entities, t.point.x, t.point.y, t.value);
    case SelTransformKind::Scale:
        return undo.AddSelScale(entities, t.point.x, t.point.y, t.value);
    case SelTransformKind::Mirror:
        return undo.AddSelMirror(entities, t.line.x1, t.line.y1, t.line.x2, t.line.y2);
    }
    return nullptr;
}

int32_t SelTransformRun(VzDbBlock& block, const SelTransform& t, bool copy, bool selectCopies) {
    if (block.selection.Count() == 0)
        return 0;
    VzDrawing* drawing = block.GetDrawing();
    const VzLiveWatch<VzDbBlock> blockAlive(&block, VzLiveKind::Block);
    const std::vector<VzLiveWatch<VzDbEntity>> selected = WatchedEntities(SelectedEntities(block.selection));
    std::vector<uint64_t> ids;  // the entities transformed: the copies, with copy
    int32_t count = 0;
    // The geometry before the edit goes with the undo record: undo then restores it exactly.
    const bool keepBefore = !copy && drawing && drawing->undo.IsCollecting();
    std::vector<std::pair<uint64_t, std::vector<uint8_t>>> before;
    SelEditRecording rec(drawing);
    for (const VzLiveWatch<VzDbEntity>& watched : selected) {
        if (!blockAlive.Get())
            return count;  // the host freed the drawing from inside an event: nothing of it is left
        VzDbEntity* source = watched.Get();
        if (!source || !block.IsMember(source) || !source->IsLayerEditable())
            continue;
        VzDbEntity* e = source;
        if (copy) {
            e = source->Clone(&block, nullptr);
            if (!e)
                continue;
        }
        ids.push_back(e->key);
        if (keepBefore)
            before.emplace_back(e->key, GeometrySnapshot(*e));
        ++count;
        // The transform reports its changes; the host may free the entity (or more) while it hears of them.
        VzDbEntity* edited = EditEntity(*e, [&t](VzDbEntity& x) { ApplyTransform(x, t); }).Entity();
        if (!edited)
            continue;
        if (copy)
            NotifyEntityAdded(drawing, edited, false);
        else
            FireTransformEvent(drawing, edited, t);
    }
    if (!blockAlive.Get())
        return count;
    block.UpdateExtents(nullptr);  // event 113 when the extents change
    if (!blockAlive.Get())
        return count;
    if (VzUndoList* undo = rec.Restore()) {
        const std::vector<VzDbEntity*> named = EntitiesOfIds(block, ids);
        if (copy)
            undo->AddSelCopy(named);
        else if (CUndoSelEdit* r = RecordTransform(*undo, named, t))
            KeepGeometryBefore(*r, std::move(before));
    }
    if (copy && selectCopies) {
        block.selection.Clear();
        for (VzDbEntity* e : EntitiesOfIds(block, ids))
            block.selection.Select(e, true);
    }
    return count;
}

}  // namespace

// ---- move, rotate, scale, mirror ------------------------------------------------------------------

int32_t VzDbBlock::SelMove(const CGePoint& vector, bool copy, bool selectCopies) {
    return SelTransformRun(*this, SelTransform{SelTransformKind::Move, vector, 0.0, {}}, copy, selectCopies);
}

int32_t VzDbBlock::SelRotate(const CGePoint& base, double angle, bool copy, bool selectCopies) {
    return SelTransformRun(*this, SelTransform{SelTransformKind::Rotate, base, angle, {}}, copy, selectCopies);
}

int32_t VzDbBlock::SelScale(const CGePoint& base, double factor, bool copy, bool selectCopies) {
    // A factor of 0 flattens the entities for good and a non-finite one destroys their coordinates:
    // neither could be taken back by undo.
    if (factor == 0.0 || !std::isfinite(factor) || !std::isfinite(1.0 / factor))
        return 0;
    return SelTransformRun(*this, SelTransform{SelTransformKind::Scale, base, factor, {}}, copy, selectCopies);
}

int32_t VzDbBlock::SelMirror(const CGeLine& line, bool copy, bool selectCopies) {
    return SelTransformRun(*this, SelTransform{SelTransformKind::Mirror, {}, 0.0, line}, copy, selectCopies);
}

// ---- erase ------------------------------------------------------------------------------------------

void VzDbBlock::SelErase() {
    VzDrawing* drawing = GetDrawing();
    const std::vector<VzDbEntity*> selected = SelectedEntities(selection);
    std::vector<uint64_t> ids;
    {
        // Recording is off here too: each erase would otherwise add a property record of its own beside
        // the one record of the whole selection.
        SelEditRecording rec(drawing);
        for (VzDbEntity* e : selected) {
            if (!IsStillMember(*this, e) || !e->IsLayerEditable())
                continue;
            const uint64_t id = e->key;
            const bool boundary = (e->flags & kEntHatchBoundary) != 0;
            if (!e->SetErased(true))
                continue;  // the no-erase flag, or already erased
            ids.push_back(id);
            if (boundary && IsStillMember(*this, e))
                UpdateAssocHatches(e);
        }
        UpdateExtents(nullptr);
        if (VzUndoList* undo = rec.Restore())
            undo->AddSelErase(EntitiesOfIds(*this, ids));
    }
    selection.Clear();
}

// ---- explode ----------------------------------------------------------------------------------------

namespace {

// Notes the k pieces that start at `first` (they were appended as one run) as "k, id, id, ...".
void NotePieces(const VzDbBlock& block, VzDbEntity* first, int count, std::vector<uint64_t>& ids) {
    std::vector<uint64_t> pieces;
    VzDbEntity* p = IsStillMember(block, first) ? first : nullptr;
    for (int i = 0; i < count && p; ++i, p = block.NextEntity(p))
        pieces.push_back(p->key);
    ids.push_back(pieces.size());
    ids.insert(ids.end(), pieces.begin(), pieces.end());
}

}  // namespace

void VzDbBlock::SelExplode() {
    VzDrawing* drawing = GetDrawing();
    const std::vector<VzDbEntity*> selected = SelectedEntities(selection);
    std::vector<uint64_t> ids;
    {
        SelEditRecording rec(drawing);
        for (VzDbEntity* e : selected) {
            if (!IsStillMember(*this, e) || !e->IsLayerEditable())
                continue;
            ids.push_back(e->key);
            int count = 0;
            VzDbEntity* first = nullptr;
            const bool made = e->Explode(count, first) && count > 0;
            if (!made) {
                ids.push_back(0);
                continue;
            }
            NotePieces(*this, first, count, ids);
            if (IsStillMember(*this, e))
                e->SetErased(true);
        }
        if (VzUndoList* undo = rec.Restore())
            undo->AddExplode(ids);
    }
    selection.Clear();
}

// ---- split ------------------------------------------------------------------------------------------

namespace {

// The class's own split (the entity slot); the pieces are appended to the block. False for classes that
// cannot split.
bool SplitByType(VzDbEntity* e, int32_t parts, int& count, VzDbEntity*& first) {
    count = 0;
    first = nullptr;
    return e->Split(parts, count, first);
}

}  // namespace

bool SplitInPlace(VzDbBlock& block, VzDbEntity* e, int32_t parts, int& count, VzDbEntity*& first) {
    if (!SplitByType(e, parts, count, first) || count <= 0 || !IsStillMember(block, first)) {
        count = 0;
        first = nullptr;
        return false;
    }
    // The pieces take the source's place in the drawing order.
    if (IsStillMember(block, e))
        block.EntitiesForReorder().MoveTailRunAfter(first, e);
    return true;
}

void VzDbBlock::SelSplit(int32_t parts) {
    if (parts < 2 || parts > 1000)
        return;
    VzDrawing* drawing = GetDrawing();
    const std::vector<VzDbEntity*> selected = SelectedEntities(selection);
    std::vector<uint64_t> ids;
    {
        SelEditRecording rec(drawing);
        for (VzDbEntity* e : selected) {
            if (!IsStillMember(*this, e) || !e->IsLayerEditable())
                continue;
            if (e->type != kEntTypeLine && e->type != kEntTypePolyline && e->type != kEntTypeCircle &&
                e->type != kEntTypeArc)
                continue;
            ids.push_back(e->key);
            int count = 0;
            VzDbEntity* first = nullptr;
            if (!SplitInPlace(*this, e, parts, count, first)) {
                // A failed split keeps its source.
                ids.push_back(0);
                continue;
            }
            NotePieces(*this, first, count, ids);
            if (IsStillMember(*this, e))
                e->SetErased(true);
        }
        if (VzUndoList* undo = rec.Restore())
            undo->AddExplode(ids);
    }
    selection.Clear();
}

// ---- align ------------------------------------------------------------------------------------------

CGePoint AlignVector(int32_t mode, const CGeLine& box, const CGePoint& p) {
    const double cx = (box.x1 + box.x2) / 2.0;
    const double cy = (box.y1 + box.y2) / 2.0;
    switch (mode) {
    case 1: return {p.x - box.x1, 0.0};
    case 2: return {p.x - box.x2, 0.0};
    case 3: return {0.0, p.y - box.y2};
    case 4: return {0.0, p.y - box.y1};
    case 5: return {p.x - cx, p.y - cy};
    case 6: return {p.x - cx, 0.0};
    case 7: return {0.0, p.y - cy};
    default: return {0.0, 0.0};
    }
}

int32_t VzDbBlock::SelAlign(int32_t mode, const CGePoint& p) {
    const std::vector<VzLiveWatch<VzDbEntity>> selected = WatchedEntities(SelectedEntities(selection));
    const VzLiveWatch<VzDbBlock> self(this, VzLiveKind::Block);
    CQyList moves;  // CUndoEntMove items
    {
        VzDrawing* drawing = GetDrawing();
        // The geometry before the moves goes with the undo record: undo then restores it exactly.
        const bool keepBefore = drawing && drawing->undo.IsCollecting();
        std::vector<std::vector<uint8_t>> before;
        SelEditRecording rec(drawing);
        for (const VzLiveWatch<VzDbEntity>& watched : selected) {
            if (!self.Get())
                return static_cast<int32_t>(selected.size());  // the host freed the drawing meanwhile
            VzDbEntity* e = watched.Get();
            if (!e || !IsMember(e))
                continue;
            if (e->IsChanged())
                e->Update();  // the box must be the entity's present one
            const CGePoint v = AlignVector(mode, e->extents, p);
            // The key first: the move reports, and the host may free the entity while it hears of it.
            moves.Append(new CUndoEntMove(e->key, v.x, v.y));
            if (keepBefore)
                before.push_back(GeometrySnapshot(*e));
            EditEntity(*e, [&v](VzDbEntity& x) { x.Move(v); });
        }
        if (!self.Get())
            return static_cast<int32_t>(selected.size());
        UpdateExtents(nullptr);
        if (!self.Get())
            return static_cast<int32_t>(selected.size());
        if (VzUndoList* undo = rec.Restore())
            undo->AddSelAlign(moves)->before = std::move(before);
    }
    return static_cast<int32_t>(selected.size());
}
