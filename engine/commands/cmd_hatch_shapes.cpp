// The line hatching of the selected shapes (XHL with lines, XHP with polylines) at the distance and angle
// confirmed in "Input hatch parameters".

#include <vector>

#include "commands/cmd_view.h"
#include "commands/cmd_view_dialog_ops.h"
#include "database/block.h"
#include "database/notify.h"
#include "database/selection.h"
#include "database/undo_step.h"
#include "dialogs/dialog_view_of.h"
#include "dialogs/hatch_line_dialog.h"
#include "entities/linear/shape.h"

int32_t HatchSelectedShapes(VzCmdView& window, int32_t mode) {
    VzWindow::InUse hold(&window);
    if (!window.ShownBlock())
        return 0;
    const VzDialogView dialogView = DialogViewOf(window);
    VzHatchLineParams& params = EngineHatchLineParams();
    const bool confirmed = RunHatchLineDialog(&dialogView, params);
    VzDbBlock* block = window.IsValid() ? window.ShownBlock() : nullptr;
    if (!block)
        return 0;
    int32_t made = 0;
    if (confirmed) {
        // The shapes selected now: the new shapes are not selected, and the list is not walked while the
        // block grows.
        std::vector<VzDbShape*> shapes;
        for (const CQyObject* n = block->selection.Entities().GetFirst(); n; n = n->GetNextItem()) {
            VzDbEntity* e = static_cast<const VzEntPtr*>(n)->entity;
            if (e && e->type == kEntTypeShape && !e->IsErased())
                shapes.push_back(static_cast<VzDbShape*>(e));
        }
        VzDrawing* drawing = block->GetDrawing();
        const VzUndoStep step(drawing, block);
        for (VzDbShape* shape : shapes) {
            VzDbShape* hatch = block->HatchToShape(shape, params.Distance, params.Angle, mode);
            if (!hatch)
                continue;
            block->UpdateExtents(hatch);
            NotifyEntityAdded(drawing, hatch, false);
            ++made;
        }
    }
    if (window.IsValid()) {
        if (made)
            window.UpdateFromBlock();
        window.Redraw();
    }
    return made;
}
