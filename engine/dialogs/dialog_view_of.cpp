/*
 * Fills the record a dialog takes from a live view window. Colours, block and marker state are
 * read once, at the call, while the callbacks hold a pointer to the view or its window handle, so
 * the view must outlive their use.
 */
#include "dialogs/dialog_view_of.h"

#include "database/block.h"
#include "database/color_text.h"
#include "database/drawing.h"
#include "platform/window.h"
#include "view/view_settings.h"
#include "view/view_window.h"

VzDialogView DialogViewOf(VzWindow& view) {
    VzDialogView dialogView;
    VzDbBlock* block = view.DisplayedBlock();
    VzDrawing* drawing = block ? block->GetDrawing() : nullptr;
    dialogView.window = view.Window();
    dialogView.drawing = drawing;
    dialogView.eventWindow = &view;
    // The mask keeps the 24 bits of red, green and blue.
    dialogView.foreground = ColorToRgb(kVzColorForeground, drawing) & 0xFFFFFF;
    dialogView.background = view.BackgroundColor() & 0xFFFFFF;
    dialogView.cursor = view.Settings().cursorColor & 0xFFFFFF;
    dialogView.displayedBlock = block;
    HWND window = view.Window();
    dialogView.restoreFocus = [window] { SetFocus(window); };
    VzWindow* target = &view;
    dialogView.basePointShown = view.Settings().basePointMarker;
    dialogView.showBasePoint = [target](bool shown) {
        if (target->Settings().basePointMarker == shown)
            return;
        target->Settings().basePointMarker = shown;
        target->Redraw();
    };
    dialogView.blockChanged = [target](bool zoomExtents) {
        // The block is re-read before the zoom, which needs the extents of the changed entities.
        target->UpdateFromBlock();
        if (zoomExtents)
            target->ZoomExtents();
        target->Redraw();
    };
    return dialogView;
}
