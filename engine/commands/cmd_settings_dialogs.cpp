/*
 * Connects a command view to three settings dialogs. Each function wraps the view with
 * DialogViewOf, hands the dialog what it may read or change together with callbacks into the
 * window, and returns the dialog's result. The dialog view is a local and the callbacks hold the
 * window by reference, so neither may be used after the function returns.
 */
#include "commands/cmd_settings_dialogs.h"

#include "commands/cmd_view.h"
#include "database/drawing.h"
#include "database/drawing_aids.h"
#include "dialogs/dialog_view_of.h"
#include "dialogs/drawing_info_dialog.h"
#include "dialogs/mline_styles_dialog.h"
#include "dialogs/options_dialog.h"
#include "platform/window.h"
#include "view/view_settings.h"

bool RunOptionsForView(VzCmdView& window) {
    const VzDialogView view = DialogViewOf(window);
    VzOptionsView options;
    options.view = &view;
    options.crossSize = window.Settings().crossSize;
    // Laid out again at the place and size it has in its parent.
    options.relayout = [&window] {
        // The rectangle comes in screen coordinates but a child is placed in its parent's: with
        // the parent's client origin at screen (100, 50), a view at (130, 90) is laid out at (30,
        // 40). Without a parent the screen position stands.
        VzRect rect;
        if (!GetWindowRect(window.Window(), &rect))
            return;
        VzPoint topLeft{rect.left, rect.top};
        if (HWND parent = GetParent(window.Window()))
            ScreenToClient(parent, &topLeft);
        window.Resize(topLeft.x, topLeft.y, rect.Width(), rect.Height());
    };
    options.redraw = [&window] { window.Redraw(); };
    return RunOptionsDialog(options);
}

bool RunDrawingInfoForView(VzCmdView& window) {
    const VzDialogView view = DialogViewOf(window);
    VzDrawing* drawing = view.drawing;
    if (!drawing)
        return false;
    VzDrawingInfoView info;
    info.view = &view;
    // These are addresses of live fields, so a value written through them takes effect with no
    // copying back.
    info.snapRect = &drawing->rectSnap;
    info.singleEntityCommands = &window.Settings().singleObject;
    info.blockBasePoints = &window.Settings().basePointMarker;
    info.entityExtents = &VzWindow::RenderOptionSettings().showExtents;
    const VzRasterSwitches& raster = EngineRasterSwitches();
    info.rasterFill = raster.fill;
    info.rasterColor = raster.color;
    info.rasterNoPrint = raster.noPrint;
    info.linetypeRange = [&window] {
        return std::pair<int, int>(window.LinetypeRangeMin(), window.LinetypeRangeMax());
    };
    info.setLinetypeRange = [&window](std::u16string_view text) { return window.SetLinetypeRangeText(text); };
    info.redraw = [&window] { window.Redraw(); };
    return RunDrawingInfoDialog(info);
}

bool RunMlineStylesForView(VzCmdView& window) {
    const VzDialogView view = DialogViewOf(window);
    // The redraw does not depend on the answer.
    const bool done = RunMlineStylesDialog(&view);
    window.Redraw();
    return done;
}
