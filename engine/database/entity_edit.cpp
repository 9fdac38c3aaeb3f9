/*
 * Both steps ask the watch for the entity anew, because event procedures run by an edit may have
 * freed it, and then do nothing.
 */
#include "database/entity_edit.h"

#include "database/block.h"
#include "database/entity.h"

bool RecomputeIfAlive(const VzEntityWatch& watch) {
    VzDbEntity* entity = watch.Entity();
    if (!entity)
        return false;
    entity->Update();
    return true;
}

void GrowBlockExtents(const VzEntityWatch& watch) {
    VzDbEntity* entity = watch.Entity();
    VzDbBlock* block = entity ? entity->owner : nullptr;
    if (block && block->IsMember(entity))
        block->UpdateExtents(entity);
}
