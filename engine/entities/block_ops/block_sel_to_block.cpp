// Making a block definition from a block's selection (a member of the block that builds block references, so
// it lives with the entity classes).

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/sel_edit_common.h"
#include "entities/blockref/block_ref.h"
#include "foundation/live_registry.h"

bool SelToBlockMakesLoop(const VzDbBlock& block, const VzDbBlock* target) {
    if (!target)
        return false;
    if (target == &block)
        return true;
    for (const VzDbEntity* e : SelectedEntities(block.selection)) {
        if (!IsStillMember(block, e))
            continue;
        if (const VzDbBlock* named = e->ReferencedBlock(); named && named->ReachesBlock(target))
            return true;
    }
    return false;
}

VzDbBlock* VzDbBlock::SelToBlock(const VzSelToBlockParams& params, VzDbEntity** outRef, bool unselect) {
    if (outRef)
        *outRef = nullptr;
    VzDrawing* drawing = GetDrawing();
    if (!drawing)
        return nullptr;
    VzDbBlock* target = params.block;
    if (target) {
        // Only another block of this drawing can be filled: emptying this block would free the very
        // entities to be copied, and copies into another drawing would point at this drawing's layers.
        if (target == this || !LiveObjects().IsLive(target, VzLiveKind::Block) || target->GetDrawing() != drawing ||
            target->kind != kVzBlockDefinition)
            return nullptr;
        // A selection that draws the block (a reference to it, or to a block that holds one) would make the
        // block draw itself.
        if (SelToBlockMakesLoop(*this, target))
            return nullptr;
        // Inside an undo step the old contents go aside for its undo; else they are freed.
        if (!drawing->undo.KeepReplacedBlock(*target))
            target->Clear(nullptr);
    } else {
        if (params.name.size() > VzSelToBlockParams::kMaxName)
            return nullptr;
        // Without its found flag the table makes nothing for a name already in use.
        target = drawing->Blocks().FindOrAdd(params.name, nullptr);
        if (!target)
            return nullptr;
    }
    target->SetBasePoint(params.basePoint);
    target->SetDescription(u"");
    if (!params.description.empty())
        target->SetDescription(std::u16string_view(params.description).substr(0, VzSelToBlockParams::kMaxDescription));

    for (VzDbEntity* e : SelectedEntities(selection)) {
        if (!IsStillMember(*this, e))
            continue;
        if (VzDbEntity* copy = e->Clone(target, nullptr)) {
            copy->flags &= ~(kEntSelected | kEntPickMark | kEntHatchBoundary);
            copy->flags |= kEntChanged;
        }
    }
    target->Update();
    // References elsewhere show the new contents.
    if (params.block)
        drawing->UpdateAllBlocks();

    switch (params.mode) {
    case 1: {
        // The selection gives way to one reference of the new block at its base point, announced (and
        // recorded) like any new entity.
        SelErase();
        VzDbBlockRef* ref = AddBlockRef(target, params.basePoint, 1.0, 1.0, 0.0);
        if (ref)
            UpdateExtents(ref);
        if (outRef)
            *outRef = ref;
        selection.Clear();
        break;
    }
    case 2:
        SelErase();
        break;
    default:
        if (unselect)
            selection.Clear();
        break;
    }
    return target;
}
