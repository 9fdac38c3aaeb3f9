#include "database/notify.h"

#include <cmath>
#include <string>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/events.h"
#include "foundation/live_registry.h"

namespace {

// The host may change the database from inside its procedure, freeing the very objects the event named.
// After a procedure ran, the notifier goes on only with what is still alive: the same objects, not others
// that took their addresses meanwhile.
struct Survivors {
    VzLiveWatch<VzDrawing> drawing;
    VzLiveWatch<VzDbEntity> entity;
    bool hadDrawing = false;
    bool hadEntity = false;

    Survivors(VzDrawing* d, VzDbEntity* e)
        : drawing(d, VzLiveKind::Drawing), entity(e, VzLiveKind::Entity), hadDrawing(d), hadEntity(e) {}
    bool Alive() const { return (!hadDrawing || drawing.Get()) && (!hadEntity || entity.Get()); }
};

// Fills the fields every entity-property event carries and returns the record to fill further, or null
// when the event is not fired.
VzEventRecord* BeginEntPropEvent(VzDrawing* drawing, VzDbEntity* entity, int32_t propId) {
    VzEventRecord* r = BeginEvent(VZ_EVENT_ENTPROP);
    if (!r)
        return nullptr;
    r->window = EngineEventState().currentWindow;
    r->drawing = drawing;
    r->block = entity ? entity->owner : nullptr;
    r->entity = entity;
    r->ints[0] = propId;
    // The texts belong to text changes only: a change of another kind must not report the texts of an
    // earlier text change as its own.
    r->SetText1({});
    r->SetText2({});
    return r;
}

// Calls the procedure of a filled record. Returns false when the drawing or the entity the notifier goes
// on with did not survive the call.
bool CallAndCheck(VzEventRecord* r, VzDrawing* drawing, VzDbEntity* entity) {
    if (!r)
        return true;
    const Survivors survivors(drawing, entity);
    CallEvent(r);
    return survivors.Alive();
}

// The undo list to append to: the drawing's, while a group is open and recording is on.
VzUndoList* CollectingList(VzDrawing* drawing) {
    if (!drawing || !drawing->undo.IsCollecting())
        return nullptr;
    return &drawing->undo;
}

void MarkChanged(VzDrawing* drawing) {
    if (drawing)
        drawing->changed = 1;
}

}  // namespace

bool NotifyEntPropInt(VzDrawing* drawing, VzDbEntity* entity, int32_t propId, int32_t oldValue,
                      int32_t newValue) {
    if (VzEventRecord* r = BeginEntPropEvent(drawing, entity, propId)) {
        r->ints[2] = oldValue;
        r->ints[3] = newValue;
        r->floats[0] = oldValue;
        r->floats[1] = newValue;
        if (!CallAndCheck(r, drawing, entity))
            return false;
    }
    if (VzUndoList* undo = CollectingList(drawing); undo && entity)
        undo->AddEntPropInt(entity, propId, oldValue, newValue);
    MarkChanged(drawing);
    return true;
}

bool NotifyEntPropInt64(VzDrawing* drawing, VzDbEntity* entity, int32_t propId, int64_t oldValue,
                        int64_t newValue) {
    if (VzEventRecord* r = BeginEntPropEvent(drawing, entity, propId)) {
        r->ints[2] = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(oldValue)));
        r->ints[3] = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(newValue)));
        r->oldValue = oldValue;
        r->newValue = newValue;
        if (!CallAndCheck(r, drawing, entity))
            return false;
    }
    if (VzUndoList* undo = CollectingList(drawing); undo && entity)
        undo->AddEntPropInt64(entity, propId, oldValue, newValue);
    MarkChanged(drawing);
    return true;
}

namespace {

// A double truncated toward zero into the event's integer fields; values out of range (and NaN) give 0
// instead of undefined behaviour.
int32_t TruncateToInt(double v) {
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return 0;
    return static_cast<int32_t>(v);
}

}  // namespace

bool NotifyEntPropDouble(VzDrawing* drawing, VzDbEntity* entity, int32_t propId, double oldValue,
                         double newValue, int32_t index) {
    if (VzEventRecord* r = BeginEntPropEvent(drawing, entity, propId)) {
        r->ints[1] = index;
        r->ints[2] = TruncateToInt(oldValue);
        r->ints[3] = TruncateToInt(newValue);
        r->floats[0] = oldValue;
        r->floats[1] = newValue;
        if (!CallAndCheck(r, drawing, entity))
            return false;
    }
    if (VzUndoList* undo = CollectingList(drawing); undo && entity)
        undo->AddEntPropDouble(entity, propId, oldValue, newValue, index);
    MarkChanged(drawing);
    return true;
}

bool NotifyEntPropBool(VzDrawing* drawing, VzDbEntity* entity, int32_t propId, bool oldValue,
                       bool newValue) {
    if (VzEventRecord* r = BeginEntPropEvent(drawing, entity, propId)) {
        r->ints[2] = oldValue ? 1 : 0;
        r->ints[3] = newValue ? 1 : 0;
        r->floats[0] = oldValue ? 1.0 : 0.0;
        r->floats[1] = newValue ? 1.0 : 0.0;
        if (!CallAndCheck(r, drawing, entity))
            return false;
    }
    if (VzUndoList* undo = CollectingList(drawing); undo && entity)
        undo->AddEntPropBool(entity, propId, oldValue, newValue);
    MarkChanged(drawing);
    return true;
}

bool NotifyEntPropText(VzDrawing* drawing, VzDbEntity* entity, int32_t propId, std::u16string_view oldValue,
                       std::u16string_view newValue) {
    // The caller's texts may live in the entity, which the host can change or free inside its procedure:
    // take copies first.
    std::u16string oldText(oldValue);
    std::u16string newText(newValue);
    if (VzEventRecord* r = BeginEntPropEvent(drawing, entity, propId)) {
        r->SetText1(oldText);
        r->SetText2(newText);
        if (!CallAndCheck(r, drawing, entity))
            return false;
    }
    if (VzUndoList* undo = CollectingList(drawing); undo && entity)
        undo->AddEntPropText(entity, propId, oldText, newText);
    MarkChanged(drawing);
    return true;
}

void NotifyDrwProp(VzDrawing* drawing, int32_t propId, int32_t oldValue, int32_t newValue) {
    if (VzEventRecord* r = BeginEvent(VZ_EVENT_DRWPROP)) {
        r->window = EngineEventState().currentWindow;
        r->drawing = drawing;
        r->ints[0] = propId;
        r->ints[2] = oldValue;
        r->ints[3] = newValue;
        r->floats[0] = oldValue;
        r->floats[1] = newValue;
        if (!CallAndCheck(r, drawing, nullptr))
            return;
    }
    if (VzUndoList* undo = CollectingList(drawing))
        undo->AddDrwPropInt(propId, oldValue, newValue);
    MarkChanged(drawing);
}

void NotifyDrwPropDouble(VzDrawing* drawing, int32_t propId, double oldValue, double newValue) {
    if (VzEventRecord* r = BeginEvent(VZ_EVENT_DRWPROP)) {
        r->window = EngineEventState().currentWindow;
        r->drawing = drawing;
        r->ints[0] = propId;
        r->ints[2] = TruncateToInt(oldValue);
        r->ints[3] = TruncateToInt(newValue);
        r->floats[0] = oldValue;
        r->floats[1] = newValue;
        if (!CallAndCheck(r, drawing, nullptr))
            return;
    }
    if (VzUndoList* undo = CollectingList(drawing))
        undo->AddDrwPropDouble(propId, oldValue, newValue);
    MarkChanged(drawing);
}

void NotifyEntityAdded(VzDrawing* drawing, VzDbEntity* entity, bool ownGroup) {
    if (!entity)
        return;
    if (VzEventRecord* r = BeginEvent(VZ_EVENT_ADDENTITY)) {
        VzDbBlock* block = entity->owner;
        r->window = EngineEventState().currentWindow;
        r->drawing = drawing;
        r->block = block;
        r->entity = entity;
        // The host's changes to the new entity are reported and recorded even when the creator built it
        // with the block's notifications suppressed.
        const bool savedNoNotify = block ? block->NoNotify : false;
        if (block)
            block->NoNotify = false;
        const VzLiveWatch<VzDbBlock> blockWatch(block, VzLiveKind::Block);
        const Survivors survivors(drawing, entity);
        CallEvent(r);
        if (VzDbBlock* b = blockWatch.Get())
            b->NoNotify = savedNoNotify;
        if (!survivors.Alive())
            return;
    }
    if (drawing) {
        VzUndoList& undo = drawing->undo;
        if (undo.IsCollecting()) {
            undo.AddEntity(entity);
        } else if (ownGroup && undo.IsRecording()) {
            undo.BeginGroup();
            // BeginGroup refuses while the list replays a step.
            if (undo.IsCollecting()) {
                undo.AddEntity(entity);
                undo.EndGroup();
            }
        }
    }
    MarkChanged(drawing);
}

// ---- changes of several values ----

namespace {

bool SameDouble(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

}  // namespace

void VzPropChanges::Add(const VzPropChange& change) {
    if (count_ < kInline)
        inline_[count_] = change;
    else
        more_.push_back(change);
    ++count_;
}

VzPropChanges& VzPropChanges::Int(int32_t propId, int32_t oldValue, int32_t newValue) {
    if (oldValue != newValue)
        Add({VzPropChange::Kind::Int, propId, 0, 0.0, 0.0, oldValue, newValue});
    return *this;
}

VzPropChanges& VzPropChanges::Int64(int32_t propId, int64_t oldValue, int64_t newValue) {
    if (oldValue != newValue)
        Add({VzPropChange::Kind::Int64, propId, 0, 0.0, 0.0, oldValue, newValue});
    return *this;
}

VzPropChanges& VzPropChanges::Double(int32_t propId, double oldValue, double newValue, int32_t index) {
    if (!SameDouble(oldValue, newValue))
        Add({VzPropChange::Kind::Double, propId, index, oldValue, newValue, 0, 0});
    return *this;
}

VzPropChanges& VzPropChanges::Bool(int32_t propId, bool oldValue, bool newValue) {
    if (oldValue != newValue)
        Add({VzPropChange::Kind::Bool, propId, 0, 0.0, 0.0, oldValue, newValue});
    return *this;
}

VzPropChanges& VzPropChanges::Text(int32_t propId, std::u16string_view oldValue, std::u16string_view newValue) {
    if (oldValue == newValue)
        return *this;
    const auto first = static_cast<int64_t>(texts_.size());
    texts_.emplace_back(oldValue);
    texts_.emplace_back(newValue);
    Add({VzPropChange::Kind::Text, propId, 0, 0.0, 0.0, first, first + 1});
    return *this;
}

bool NotifyEntProp(VzDrawing* drawing, VzDbEntity* entity, const VzPropChanges& changes, size_t i) {
    const VzPropChange& c = changes.Item(i);
    switch (c.kind) {
    case VzPropChange::Kind::Int:
        return NotifyEntPropInt(drawing, entity, c.propId, static_cast<int32_t>(c.oldInt),
                                static_cast<int32_t>(c.newInt));
    case VzPropChange::Kind::Int64:
        return NotifyEntPropInt64(drawing, entity, c.propId, c.oldInt, c.newInt);
    case VzPropChange::Kind::Double:
        return NotifyEntPropDouble(drawing, entity, c.propId, c.oldValue, c.newValue, c.index);
    case VzPropChange::Kind::Bool:
        return NotifyEntPropBool(drawing, entity, c.propId, c.oldInt != 0, c.newInt != 0);
    case VzPropChange::Kind::Text:
        return NotifyEntPropText(drawing, entity, c.propId, changes.OldText(c), changes.NewText(c));
    }
    return true;
}
