/*
 * Ties hatches to the entities that bound them, and checks the selection for plain curves. Both
 * hatch methods walk the block's entire entity list, so one call costs a pass over the block.
 */
#include "database/block.h"
#include "database/curve_kinds.h"
#include "database/entity.h"

bool VzDbBlock::UpdateAssocHatches(VzDbEntity* entity) {
    if (!entity)
        return false;
    bool found = false;
    for (CQyObject* node = entities_.GetFirst(); node; node = node->GetNextItem()) {
        auto* hatch = static_cast<VzDbEntity*>(node);
        if (hatch->type != kEntTypeHatch || !hatch->RefersToEntity(entity))
            continue;
        // An erased boundary can no longer carry the hatch, so the association goes before Update
        // runs.
        if (entity->IsErased())
            hatch->DropAssociation();
        hatch->Update();
        found = true;
    }
    return found;
}

bool VzDbBlock::IsHatchBoundary(const VzDbEntity* entity) const {
    if (!entity)
        return false;
    for (const CQyObject* node = entities_.GetFirst(); node; node = node->GetNextItem()) {
        auto* hatch = static_cast<const VzDbEntity*>(node);
        if (hatch->type == kEntTypeHatch && hatch->RefersToEntity(entity))
            return true;
    }
    return false;
}

bool VzDbBlock::SelAllCurves() const {
    // An empty selection answers false, so true guarantees at least one selected curve.
    if (selection.Count() == 0)
        return false;
    for (const CQyObject* node = selection.Entities().GetFirst(); node; node = node->GetNextItem()) {
        if (!IsPlainCurveType(static_cast<const VzEntPtr*>(node)->entity->type))
            return false;
    }
    return true;
}
