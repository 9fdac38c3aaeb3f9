#pragma once

// Following an entity across the host's event procedures, and the edits of one entity that end in a
// recompute: the transforms and grip moves of the exports, of the selection edits and of undo.
//
// An entity reports the values of a change last (VzDbEntity::ReportChanges), and the host's procedure for
// a report may free the entity, its block or its whole drawing. Code that goes on after a change (with the
// next transform of a sequence, the recompute, the block's extents, the next entity of the selection) takes
// a watch before the change and reaches the entity, and through it its block, only while the watch gives it.

#include <utility>

#include "foundation/live_registry.h"

class VzDbEntity;

// The entity as it was when the watch was taken, given while that very entity is alive and null once it
// was freed. Its block and drawing outlive it: while it lives they are reached through it. Code that goes
// on with the block after the entity is gone (to the next entity of a selection) watches the block itself.
class VzEntityWatch {
public:
    explicit VzEntityWatch(VzDbEntity* entity) : entity_(entity, VzLiveKind::Entity) {}
    VzDbEntity* Entity() const { return entity_.Get(); }

private:
    VzLiveWatch<VzDbEntity> entity_;
};

// Recomputes the watched entity (slot 7) when it is still alive; answers whether it is.
bool RecomputeIfAlive(const VzEntityWatch& watch);
// Grows the block's extents by the watched entity's box while both are alive and the entity is a member
// of the block (the end of a transform or grip move of one entity).
void GrowBlockExtents(const VzEntityWatch& watch);

// Applies the edits to the entity in turn (each a callable taking the entity: a setter, a transform, a grip
// move), each only while the entity outlived the ones before. Returns the watch taken before the first
// edit: the caller goes on with the entity and its block through it.
template <class First, class... Rest>
VzEntityWatch ApplyEdits(VzDbEntity& entity, First&& first, Rest&&... rest) {
    const VzEntityWatch watch(&entity);
    std::forward<First>(first)(entity);
    ((watch.Entity() ? static_cast<void>(std::forward<Rest>(rest)(*watch.Entity())) : static_cast<void>(0)), ...);
    return watch;
}

// ApplyEdits, then the entity recomputed while it is alive.
template <class... Edits>
VzEntityWatch EditEntity(VzDbEntity& entity, Edits&&... edits) {
    const VzEntityWatch watch = ApplyEdits(entity, std::forward<Edits>(edits)...);
    RecomputeIfAlive(watch);
    return watch;
}
