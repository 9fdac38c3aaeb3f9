// The colour commands of a view: the current colour or fill colour of the drawing, or the colour of the
// selected entities.

#include "commands/cmd_generic_ops.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/drawing_props.h"
#include "dialogs/color_dialog.h"
#include "dialogs/dialog_view_of.h"

bool RunColorCommand(VzCmdView& window, int32_t propertyId) {
    VzDbBlock* block = window.DisplayedBlock();
    VzDrawing* drawing = block ? block->GetDrawing() : nullptr;
    if (!drawing || (propertyId != VZ_PROP_DRW_COLOR && propertyId != VZ_PROP_DRW_FCOLOR))
        return false;
    uint32_t& current = propertyId == VZ_PROP_DRW_COLOR ? drawing->color : drawing->fillColor;
    uint32_t color = current;
    const VzDialogView dialogView = DialogViewOf(window);
    VzWindow::InUse hold(&window);
    if (!RunSelectColorDialog(window.Window(), &dialogView, color, true) || !window.IsValid())
        return false;
    // The dialog hands no colour back for a write-protected drawing: nothing may change there.
    if (drawing->locked || window.DisplayedBlock() != block)
        return false;
    if (block->selection.Count() > 0) {
        VzUndoList& undo = drawing->undo;
        const bool ownGroup = !undo.IsGroupOpen();
        if (ownGroup)
            undo.BeginGroup();
        block->SetSelColor(color);
        if (ownGroup)
            undo.EndGroup();
        block->Unselect();
    } else {
        current = color;
    }
    drawing->AddColorChoice(color);
    window.Redraw();
    return true;
}
