#include "database/entity_edit.h"

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"

VzEntityWatch::VzEntityWatch(VzDbEntity* entity)
    : entity_(entity, VzLiveKind::Entity),
      block_(entity ? entity->owner : nullptr, VzLiveKind::Block),
      drawing_(entity ? entity->GetDrawing() : nullptr, VzLiveKind::Drawing) {}

bool RecomputeIfAlive(const VzEntityWatch& watch) {
    VzDbEntity* entity = watch.Entity();
    if (!entity)
        return false;
    entity->Update();
    return true;
}

void GrowBlockExtents(const VzEntityWatch& watch) {
    VzDbEntity* entity = watch.Entity();
    VzDbBlock* block = watch.Block();
    if (entity && block && block->IsMember(entity))
        block->UpdateExtents(entity);
}
