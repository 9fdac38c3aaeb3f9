/*
 * Forwards a view's TIN dialogs to one installed hook table shared by all views; unlike the table
 * dialogs, no displayed block is required.
 */
#include "view/view_window.h"

namespace {

const VzWindow::TinDialogHooks* gTinDialogHooks = nullptr;

}  // namespace

// Replaces the whole table; null makes every TIN dialog here return false.
void VzWindow::SetTinDialogHooks(const TinDialogHooks* hooks) { gTinDialogHooks = hooks; }

bool VzWindow::RunTinPropsDialog(CQyTIN& tin) {
    return gTinDialogHooks && gTinDialogHooks->runProps && gTinDialogHooks->runProps(*this, tin);
}

bool VzWindow::RunTinIsolinesDialog(CQyTIN& tin) {
    // A missing hook reads as an unconfirmed dialog, so TinIsolines(true) returns 0 without making
    // contours.
    return gTinDialogHooks && gTinDialogHooks->runIsolines && gTinDialogHooks->runIsolines(*this, tin);
}

bool VzWindow::RunTinFillDialog(CQyTIN& tin) {
    return gTinDialogHooks && gTinDialogHooks->runFill && gTinDialogHooks->runFill(*this, tin);
}

bool VzWindow::RunTinPointTypesDialog(CQyTIN& tin) {
    return gTinDialogHooks && gTinDialogHooks->runPointTypes && gTinDialogHooks->runPointTypes(*this, tin);
}

bool VzWindow::RunTinPointDialog(int screenX, int screenY, CTinPoint& point, CQyTIN& tin) {
    return gTinDialogHooks && gTinDialogHooks->runPoint &&
           gTinDialogHooks->runPoint(*this, screenX, screenY, point, tin);
}
