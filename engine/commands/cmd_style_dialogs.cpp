/*
 * Runs a style dialog on the drawing behind a view and brings the view up to date afterwards. Both
 * style entry points share one template that takes the dialog function as its argument. The fill
 * command chooses by selection between the fill picker and the styles dialog.
 */
#include "commands/cmd_style_dialogs.h"

#include "commands/cmd_lfill.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/selection.h"
#include "dialogs/dialog_view_of.h"
#include "dialogs/dim_styles_dialog.h"
#include "dialogs/filling_styles_dialog.h"

namespace {

template <class Run>
bool RunStyleDialogForView(VzCmdView& window, Run run) {
    VzDbBlock* block = window.DisplayedBlock();
    VzDrawing* drawing = block ? block->GetDrawing() : nullptr;
    if (!drawing)
        return false;
    const VzDialogView dialogView = DialogViewOf(window);
    const bool confirmed = run(&dialogView, *drawing);
    // Tested again because the view may be gone once the dialog returns. A cancel still redraws;
    // the block update needs an OK.
    if (window.IsValid()) {
        if (confirmed)
            window.UpdateFromBlock();
        window.Redraw();
    }
    return confirmed;
}

}  // namespace

bool RunDimStylesForView(VzCmdView& window) { return RunStyleDialogForView(window, RunDimStylesDialog); }

bool RunFillingStylesForView(VzCmdView& window) { return RunStyleDialogForView(window, RunFillingStylesDialog); }

bool RunFillingCommand(VzCmdView& window) {
    const VzDbBlock* block = window.ShownBlock();
    if (block && block->selection.Count() > 0) {
        // The result is false here whatever the picker did.
        RunLinearFillCommand(window);
        return false;
    }
    return RunFillingStylesForView(window);
}
