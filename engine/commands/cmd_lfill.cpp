// LFILL: one fill style for the selected closed entities.

#include "commands/cmd_lfill.h"

#include <vector>

#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/filling.h"
#include "database/selection.h"
#include "database/undo.h"
#include "database/undo_step.h"
#include "dialogs/dialog_view_of.h"
#include "dialogs/fill_style_dialog.h"

void RunLinearFillCommand(VzCmdView& window) {
    VzDbBlock* block = window.ShownBlock();
    VzDrawing* drawing = window.Drawing();
    if (!block || !drawing || block->selection.Count() == 0)
        return;
    const auto* first = static_cast<const VzEntPtr*>(block->selection.Entities().GetFirst());
    const VzDialogView dialogView = DialogViewOf(window);
    VzDbFilling* chosen = nullptr;
    // Only the first selected entity supplies the style the dialog starts from, even when the
    // others differ.
    const bool applied = RunFillStyleDialog(&dialogView, first ? first->entity->GetFilling() : nullptr, chosen);
    // The dialog may have let the host change the drawing: what it shows is looked up again.
    block = window.ShownBlock();
    drawing = window.Drawing();
    if (!applied || !chosen || !block || !drawing) {
        if (window.IsValid())
            window.Redraw();
        return;
    }
    // Collected after the dialog, from the block looked up again, and copied so that the loop
    // below does not depend on the selection list while entities change.
    std::vector<VzDbEntity*> entities;
    for (const CQyObject* n = block->selection.Entities().GetFirst(); n; n = n->GetNextItem())
        entities.push_back(static_cast<const VzEntPtr*>(n)->entity);
    {
        const VzUndoStep step(drawing, block);
        // Undo stores styles by key, with 0 for an entity that has none.
        const auto key = [](const VzDbFilling* f) { return f ? int64_t(f->key) : int64_t(0); };
        for (VzDbEntity* e : entities) {
            // Of three selected entities, one open, one already in the chosen style and one closed
            // on an unlocked layer, just the last is changed and recorded.
            if (!(e->flags & kEntClosed) || e->GetFilling() == chosen || e->IsLayerLocked())
                continue;
            // Must be read before SetFilling, or the undo record would hold the new key twice.
            const VzDbFilling* before = e->GetFilling();
            e->SetFilling(chosen);
            if (drawing->undo.IsCollecting())
                drawing->undo.AddEntPropInt64(e, kPropEntFilling, key(before), key(chosen));
            drawing->changed = 1;
        }
    }
    // Runs even when every entity was skipped, so an applied dialog always ends with nothing
    // selected.
    block->Unselect();
    window.UpdateFromBlock();
    window.Redraw();
}
