/*
 * Runs the external references dialog over a view and redraws the view afterwards if it is still
 * valid.
 */
#include "commands/cmd_xrefs.h"

#include "commands/cmd_view.h"
#include "dialogs/dialog_view.h"
#include "dialogs/dialog_view_of.h"
#include "dialogs/xrefs_dialog.h"

bool RunXrefsForView(VzCmdView& window) {
    const VzDialogView dialogView = DialogViewOf(window);
    const bool confirmed = RunXrefsDialog(&dialogView);
    if (window.IsValid())
        window.Redraw();
    return confirmed;
}
