// Operations on a block's entity list as a whole: emptying it (all or one layer), removing one entity,
// purging marked entities, duplicating a layer's entities and the passes that recompute or invalidate
// every entity. Every deletion goes through DestroyEntities, so no undo record, event record or selection
// keeps a pointer to what is freed.

#include <vector>

#include "database/block.h"
#include "database/entity.h"
#include "database/layer.h"

namespace {


}  // namespace

size_t VzDbBlock::Clear(const VzDbLayer* layer) {
    selection.Clear();
    size_t deleted = 0;
    if (!layer) {
        deleted = DestroyAllEntities();
    } else {
        std::vector<VzDbEntity*> doomed;
        for (VzDbEntity* e = FirstEntity(); e; e = NextEntity(e)) {
            if (e->GetLayer() == layer)
                doomed.push_back(e);
        }
        deleted = DestroyEntities(doomed);
    }
    UpdateExtents(nullptr);
    return deleted;
}

bool VzDbBlock::RemoveEntity(CQyObject* object) {
    if (!VzDbEntity::IsEntityHandle(object))
        return false;
    auto* e = static_cast<VzDbEntity*>(object);
    if (!IsMember(e))
        return false;
    if (e->IsSelected())
        selection.Remove(e);
    return DestroyEntity(e);
}

VzDbEntity* VzDbBlock::CloneInto(const VzDbEntity* entity) {
    return entity ? entity->Clone(this, nullptr) : nullptr;
}

size_t VzDbBlock::PurgeMarked() {
    std::vector<VzDbEntity*> doomed;
    for (VzDbEntity* e = FirstEntity(); e; e = NextEntity(e)) {
        if (e->flags & kEntPickMark)
            doomed.push_back(e);
    }
    return DestroyEntities(doomed);
}

size_t VzDbBlock::CopyLayerEntities(const VzDbLayer* from, VzDbLayer* to) {
    // A layer of another drawing cannot be taken: references count within one drawing.
    if (!from || !to || from == to || to->GetDrawing() != GetDrawing())
        return 0;
    // The originals are collected first: the copies are appended to the same list.
    std::vector<const VzDbEntity*> originals;
    for (const VzDbEntity* e = FirstEntity(); e; e = NextEntity(e)) {
        if (e->GetLayer() == from)
            originals.push_back(e);
    }
    size_t count = 0;
    for (const VzDbEntity* e : originals) {
        VzDbEntity* copy = e->Clone(this, nullptr);
        if (!copy)
            continue;
        copy->SetLayer(to);
        ++count;
    }
    return count;
}

void VzDbBlock::RecomputeAll() {
    for (VzDbEntity* e = FirstEntity(); e; e = NextEntity(e)) {
        if (e->IsErased())
            continue;
        if (e->type == kEntTypeBlockRef || e->type == kEntTypeImageRef || e->type == kEntTypeClipRect)
            continue;
        if (e->GetLayer() && !e->GetLayer()->IsOn())
            continue;
        e->Update();
    }
}

void VzDbBlock::InvalidateAll() {
    extents = CGeLine{};
    for (VzDbEntity* e = FirstEntity(); e; e = NextEntity(e))
        e->MarkChanged();
    upToDate = false;
}
