/*
 * Runs the layouts manager on the drawing of the view's displayed block, giving it callbacks
 * through which it reads, switches and refreshes what that view shows.
 */
#include "commands/cmd_layouts.h"

#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "dialogs/dialog_view_of.h"
#include "dialogs/layouts_manager.h"

bool RunLayoutsForView(VzCmdView& window) {
    VzDbBlock* block = window.DisplayedBlock();
    VzDrawing* drawing = block ? block->GetDrawing() : nullptr;
    if (!drawing)
        return false;
    const VzDialogView dialogView = DialogViewOf(window);
    VzLayoutsHost host;
    // Points at a local, so the host must not be used after this function returns.
    host.view = &dialogView;
    VzWindow* view = &window;
    host.shownBlock = [view] { return view->DisplayedBlock(); };
    host.showBlock = [view](VzDbBlock* shown) {
        view->SetBlock(shown, true);
        if (view->IsValid())
            view->RestoreFocus();
    };
    host.reread = [view] { view->UpdateFromBlock(); };
    return RunLayoutsManager(host, *drawing);
}
