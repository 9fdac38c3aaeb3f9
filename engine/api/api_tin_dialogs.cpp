// The TIN dialogs from a view window: the runners the view reaches through its TIN dialog hooks (the
// window-level TIN operations and the point-editing command).

#include "dialogs/tin_dialogs.h"
#include "view/view_window.h"

namespace {

constexpr VzWindow::TinDialogHooks kTinDialogHooks{&RunTinPropsDialog, &RunTinContoursDialog, &RunTinFillDialog,
                                                   &RunTinPointTypesDialog, &RunTinPointDialog};

// Registered while the library loads, so that the view finds the runners.
struct RegisterTinDialogs {
    RegisterTinDialogs() { VzWindow::SetTinDialogHooks(&kTinDialogHooks); }
} registerTinDialogs;

}  // namespace
