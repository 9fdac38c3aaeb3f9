/*
 * Hands a view's requests for its table dialogs to functions installed from outside, through one
 * hook table shared by all views.
 */
#include "view/view_window.h"

namespace {

// Only the pointer is kept, so the installed table must outlive its use here.
const VzWindow::TableDialogHooks* gTableDialogHooks = nullptr;

}  // namespace

void VzWindow::SetTableDialogHooks(const TableDialogHooks* hooks) { gTableDialogHooks = hooks; }

bool VzWindow::RunLayersDialog(VzDbViewport* viewport) {
    // The block is checked first: with none displayed, false comes back even when a hook is
    // installed.
    if (!DisplayedBlock() || !gTableDialogHooks || !gTableDialogHooks->runLayers)
        return false;
    return gTableDialogHooks->runLayers(*this, viewport);
}

bool VzWindow::RunLinetypesDialog() {
    if (!DisplayedBlock() || !gTableDialogHooks || !gTableDialogHooks->runLinetypes)
        return false;
    return gTableDialogHooks->runLinetypes(*this);
}

bool VzWindow::RunTextStylesDialog() {
    if (!DisplayedBlock() || !gTableDialogHooks || !gTableDialogHooks->runTextStyles)
        return false;
    return gTableDialogHooks->runTextStyles(*this);
}

bool VzWindow::RunPointStylesDialog() {
    if (!DisplayedBlock() || !gTableDialogHooks || !gTableDialogHooks->runPointStyles)
        return false;
    return gTableDialogHooks->runPointStyles(*this);
}
