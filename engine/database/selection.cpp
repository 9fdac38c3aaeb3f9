#include "database/selection.h"

#include <unordered_set>

#include "database/block.h"
#include "database/entity.h"

VzEntPtr::VzEntPtr(VzDbEntity* e) : CQyObject(e ? e->key : 0), entity(e) {}

bool VzSelection::Add(VzDbEntity* entity) {
    if (!entity || entity->IsSelected() || !owner || !owner->IsMember(entity))
        return false;
    entities.Append(new VzEntPtr(entity));
    ++count;
    entity->SetSelectedFlag(true);
    return true;
}

bool VzSelection::Remove(VzDbEntity* entity) {
    if (!entity || !entity->IsSelected())
        return false;
    for (CQyObject* node = entities.GetFirst(); node; node = node->GetNextItem()) {
        if (static_cast<VzEntPtr*>(node)->entity == entity) {
            entities.Delete(node);
            --count;
            entity->flags &= ~(kEntSelected | kEntSelState);
            return true;
        }
    }
    return false;
}

void VzSelection::Clear() {
    for (CQyObject* node = entities.GetFirst(); node; node = node->GetNextItem())
        static_cast<VzEntPtr*>(node)->entity->flags &= ~(kEntSelected | kEntSelState);
    entities.Clear();
    count = 0;
    ClearGrips();
    frameMode = false;
}

void VzSelection::ForgetEntities(std::span<VzDbEntity* const> freed) {
    // Only selected entities have nodes or grips, so entities that are not selected cost one flag test.
    std::unordered_set<const VzDbEntity*> selected;
    for (VzDbEntity* e : freed) {
        if (e && e->IsSelected())
            selected.insert(e);
    }
    if (selected.empty())
        return;
    for (CQyObject* node = entities.GetFirst(); node;) {
        CQyObject* following = node->GetNextItem();
        VzDbEntity* e = static_cast<VzEntPtr*>(node)->entity;
        if (selected.count(e)) {
            e->flags &= ~(kEntSelected | kEntSelState);
            entities.Delete(node);
            --count;
        }
        node = following;
    }
    for (CQyObject* node = grips.GetFirst(); node;) {
        CQyObject* following = node->GetNextItem();
        if (selected.count(static_cast<VzGrip*>(node)->entity)) {
            grips.Delete(node);
            --gripCount;
        }
        node = following;
    }
}
