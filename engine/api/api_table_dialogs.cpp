// The table dialogs from a view window: the runners the view reaches through its table-dialog hooks (view
// commands 501, the Layers dialog, and 505, the Linetypes manager), and vzVportLayerDlg.

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/color_text.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/layer.h"
#include "dialogs/dialog_view.h"
#include "dialogs/dialog_view_of.h"
#include "dialogs/layers_dialog.h"
#include "entities/layout/viewport.h"
#include "dialogs/linetypes_manager.h"
#include "dialogs/point_styles_manager.h"
#include "dialogs/text_styles_manager.h"
#include "platform/window.h"
#include "view/view_window.h"

namespace {

// Runs a table dialog on the drawing the view shows; false when it shows none.
template <typename Dialog>
bool RunOnShownDrawing(VzWindow& view, Dialog run) {
    VzDbBlock* block = view.DisplayedBlock();
    VzDrawing* drawing = block ? block->GetDrawing() : nullptr;
    if (!drawing)
        return false;
    const VzDialogView dialogView = DialogViewOf(view);
    return run(&dialogView, *drawing);
}

bool RunLayers(VzWindow& view, VzDbViewport* viewport) {
    return RunOnShownDrawing(view, [viewport](const VzDialogView* dialogView, VzDrawing& drawing) {
        return RunLayersDialog(dialogView, drawing, viewport);
    });
}

bool RunLinetypes(VzWindow& view) { return RunOnShownDrawing(view, &RunLinetypesManager); }

bool RunTextStyles(VzWindow& view) { return RunOnShownDrawing(view, &RunTextStylesManager); }

bool RunPointStyles(VzWindow& view) { return RunOnShownDrawing(view, &RunPointStylesManager); }

constexpr VzWindow::TableDialogHooks kTableDialogHooks{&RunLayers, &RunLinetypes, &RunTextStyles, &RunPointStyles};

// Registered while the library loads, so that view command 501 finds the runner.
struct RegisterTableDialogs {
    RegisterTableDialogs() { VzWindow::SetTableDialogHooks(&kTableDialogHooks); }
} registerTableDialogs;

}  // namespace

VZ_API BOOL vzVportLayerDlg(HANDLE hVport, HANDLE hVzWnd) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzWindow* view = VzWindow::FromHandle(hVzWnd);
        // A viewport handle must name a live viewport; none runs the dialog for the drawing.
        VzDbViewport* viewport = nullptr;
        if (hVport) {
            viewport = static_cast<VzDbViewport*>(AsEntityOfType(hVport, kEntTypeViewport));
            if (!viewport)
                return 0;
        }
        if (!view)
            return 0;
        VzWindow::SetTableDialogHooks(&kTableDialogHooks);
        return view->RunLayersDialog(viewport) ? 1 : 0;
    });
}
