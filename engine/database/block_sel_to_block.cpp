// Making a block definition from a block's selection.

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/sel_edit_common.h"
#include "foundation/live_registry.h"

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
        if (target == this || !LiveObjects().IsLive(target, VzLiveKind::Block) || target->GetDrawing() != drawing)
            return nullptr;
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

    switch (params.mode) {
    case 1:
        // Replacing the selection needs a reference to the new block; block references are not part of
        // the engine yet, so the selection stays in the drawing rather than vanish without its stand-in.
        break;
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
