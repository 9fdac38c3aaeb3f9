// The view's one-shot selection operations: SHAPE, UNSIMG, UPDATE and the cursor to the centre.

#include "commands/cmd_selection_ops.h"

#include <unordered_set>
#include <vector>

#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/notify.h"
#include "database/selection.h"
#include "database/undo_step.h"
#include "entities/linear/shape.h"
#include "entities/raster/image_ref.h"
#include "foundation/live_registry.h"
#include "platform/dc.h"
#include "platform/window.h"

namespace {

// The selected entities of the block in selection order (a copy: the operations change the selection).
std::vector<VzDbEntity*> SelectedOf(const VzDbBlock& block) {
    // The result can be shorter than the selection's count, since a selection node whose entity is
    // null is passed over.
    std::vector<VzDbEntity*> out;
    out.reserve(block.selection.Count());
    for (const CQyObject* n = block.selection.Entities().GetFirst(); n; n = n->GetNextItem())
        if (VzDbEntity* e = static_cast<const VzEntPtr*>(n)->entity)
            out.push_back(e);
    return out;
}

}  // namespace

bool MakeShapeFromSelection(VzCmdView& window) {
    VzWindow::InUse hold(&window);
    VzDbBlock* block = window.ShownBlock();
    VzDrawing* drawing = block ? block->GetDrawing() : nullptr;
    if (!block || !drawing || block->selection.Count() == 0)
        return false;
    // One entity of another kind refuses the whole selection.
    for (const VzDbEntity* e : SelectedOf(*block))
        if (!VzDbShape::IsMemberType(e->type))
            return false;
    // Making the shape and announcing it both run code outside this function, so afterwards the
    // block is used only once this watch has confirmed that it still exists.
    const VzLiveWatch<VzDbBlock> blockWatch(block, VzLiveKind::Block);
    VzDbShape* shape = nullptr;
    {
        // The sources are erased, not freed, so that the step gives them back.
        const VzUndoStep step(drawing, block);
        shape = block->AddShapeFromSel(true);
        if (shape && blockWatch.Get())
            NotifyEntityAdded(drawing, shape, false);
    }
    // A window that went away meanwhile is neither updated nor redrawn, but the shape has been
    // made and is still reported.
    if (!window.IsValid())
        return shape != nullptr;
    // The view is refreshed only while it still shows the block the shape went into.
    if (shape && blockWatch.Get() && window.ShownBlock() == block) {
        block->Unselect();
        block->UpdateExtents(nullptr);
        window.UpdateFromBlock();
    }
    window.Redraw();
    return shape != nullptr;
}

int ToggleImageRefUnscaled(VzCmdView& window) {
    VzWindow::InUse hold(&window);
    VzDbBlock* block = window.ShownBlock();
    if (!block)
        return 0;
    int changed = 0;
    for (VzDbEntity* e : SelectedOf(*block)) {
        if (e->type != kEntTypeImageRef)
            continue;
        auto* image = static_cast<VzDbImageRef*>(e);
        // Each image flips its own mode, so a mixed selection stays mixed: on, off, on becomes
        // off, on, off.
        image->SetUnscaled(!image->IsUnscaled());
        image->flags |= kEntChanged;
        image->Update();
        ++changed;
    }
    // A selection without placed images leaves here before the drawing is marked as changed, and
    // the selection stays as it was.
    if (changed == 0)
        return 0;
    // No undo step is opened here, so the drawing's changed mark is set by hand.
    if (VzDrawing* drawing = block->GetDrawing())
        drawing->changed = 1;
    block->Unselect();
    block->UpdateExtents(nullptr);
    window.UpdateFromBlock();
    window.Redraw();
    return changed;
}

void RegenSelection(VzCmdView& window) {
    VzWindow::InUse hold(&window);
    VzDbBlock* block = window.ShownBlock();
    if (!block)
        return;
    if (block->selection.Count() > 0) {
        const std::vector<VzDbEntity*> selected = SelectedOf(*block);
        // Each referenced block once: its changed entities recomputed, the block up to date unless one
        // stays changed, its extents gathered again.
        std::unordered_set<VzDbBlock*> done;
        for (VzDbEntity* e : selected) {
            if (e->type != kEntTypeBlockRef)
                continue;
            VzDbBlock* referenced = e->ReferencedBlock();
            // The insert reports false for a block already seen, so three selected references to
            // one block update it once.
            if (referenced && done.insert(referenced).second)
                referenced->Update();
        }
        // This pass comes second so that a reference recomputes itself after the contents of its
        // block are up to date.
        for (VzDbEntity* e : selected)
            e->Update();
    } else {
        // Nothing is selected, so the walk covers the displayed block's own entities, and the
        // blocks they refer to get no separate update.
        for (VzDbEntity* e = block->FirstEntity(); e; e = block->NextEntity(e))
            e->Update();
    }
    window.Redraw();
}

bool CursorToCentre(VzCmdView& window) {
    VzRect client{};
    if (!GetClientRect(window.Window(), &client))
        return false;
    // Whole pixels in client coordinates: a client area 801 wide and 600 high gives (400, 300).
    VzPoint centre{(client.right - client.left) / 2, (client.bottom - client.top) / 2};
    // The cursor is set in screen coordinates, so the conversion must succeed first; the redraw
    // follows whether or not the cursor moved.
    const bool moved = ClientToScreen(window.Window(), &centre) && SetCursorPos(centre.x, centre.y);
    window.Redraw();
    return moved;
}
