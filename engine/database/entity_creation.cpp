// Entity creation shared by the typed creators and the drawing reader: the quiet setter mode, adding a new
// entity of a kind to a block, placing copies and taking back a failed creation. The kinds themselves are
// built by the entity classes' library, which hands its constructor over at start-up.
#include "database/entity_create.h"

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/events.h"
#include "database/undo.h"
#include "foundation/qy_list.h"

namespace {

VzEntityKindConstructor& KindConstructor() {
    static VzEntityKindConstructor construct = nullptr;
    return construct;
}

VzEntityKindConstructor& UnknownKindConstructor() {
    static VzEntityKindConstructor construct = nullptr;
    return construct;
}

}  // namespace

void SetEntityKindConstructor(VzEntityKindConstructor construct) { KindConstructor() = construct; }

void SetUnknownKindConstructor(VzEntityKindConstructor construct) { UnknownKindConstructor() = construct; }

VzQuietSetterScope::VzQuietSetterScope(VzDbBlock* block)
    : undo_(block && block->GetDrawing() ? &block->GetDrawing()->undo : nullptr),
      savedEvents_(SetEventsEnabled(false)),
      savedRecording_(undo_ ? undo_->IsRecording() : false) {
    if (undo_)
        undo_->SetRecordingRaw(false);
}

VzQuietSetterScope::~VzQuietSetterScope() {
    if (undo_)
        undo_->SetRecordingRaw(savedRecording_);
    SetEventsEnabled(savedEvents_);
}

VzDbEntity* ConstructEntity(VzDbBlock* block, int16_t type) {
    const VzEntityKindConstructor construct = KindConstructor();
    return construct ? construct(block, type) : nullptr;
}

VzDbEntity* ConstructEntityForRecord(VzDbBlock* block, int16_t type) {
    // Without the entity classes registered nothing is built, not even the keeper of unknown records.
    if (!KindConstructor())
        return nullptr;
    if (VzDbEntity* e = ConstructEntity(block, type))
        return e;
    const VzEntityKindConstructor construct = UnknownKindConstructor();
    return construct ? construct(block, type) : nullptr;
}

VzDbEntity* NewEntityOfType(VzDbBlock* block, int16_t type) {
    if (!block)
        return nullptr;
    VzDbEntity* e = ConstructEntity(block, type);
    if (!e)
        return nullptr;
    if (!block->AddEntity(e)) {
        delete e;
        return nullptr;
    }
    return e;
}

VzDbEntity* PlaceEntityCopy(VzDbBlock* block, VzDbEntity* copy) {
    if (CQyList* collect = EntityState().CopyTargetList) {
        collect->Append(copy);
        return copy;
    }
    if (!block->AddEntity(copy)) {
        delete copy;
        return nullptr;
    }
    return copy;
}

bool RemoveFailedCreation(VzDbBlock* block, VzDbEntity* entity) {
    if (!block || !entity || block->LastEntity() != entity)
        return false;
    return block->RemoveLastEntity();
}
