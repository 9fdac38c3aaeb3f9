// The switch of the id-only commands: each id does its whole work at once (a dialog, a toggle, an operation
// of the view) and the host hears of every id afterwards, including those the engine leaves to it.

#include "commands/cmd_generic.h"

#include "commands/cmd_aid_dialogs.h"
#include "commands/cmd_block.h"
#include "commands/cmd_compare.h"
#include "commands/cmd_clip_rect_delete.h"
#include "commands/cmd_file_insert.h"
#include "commands/cmd_generic_ops.h"
#include "commands/cmd_image.h"
#include "commands/cmd_layouts.h"
#include "commands/cmd_lfill.h"
#include "commands/cmd_selection_ops.h"
#include "commands/cmd_style_dialogs.h"
#include "commands/cmd_settings_dialogs.h"
#include "commands/cmd_pt_array.h"
#include "commands/cmd_view.h"
#include "commands/cmd_view_cleanup.h"
#include "commands/cmd_view_dialog_ops.h"
#include "commands/cmd_xrefs.h"
#include "database/drawing_props.h"
#include "database/events_view.h"
#include "dialogs/clip_rect_bitmaps.h"

bool RunGenericCommand(VzCmdView& window, int32_t id, int32_t param) {
    bool result = false;
    VzWindow::InUse hold(&window);
    switch (id) {
    // The selection, the layouts and model space, the block editor.
    case 52: window.ZoomSelection(); break;
    case 53: window.ShowNextLayout(); break;
    case 54: window.ShowPrevLayout(); break;
    case 55: window.ShowModelSpace(); break;
    case 439: window.CloseBlockEdit(); break;
    // Layout viewports under the cursor: to model space or to the layout, activated, deactivated.
    case 56: window.ZoomToViewportAtCursor(); break;
    case 57: window.ToggleViewportAtCursor(true); break;
    case 58: window.ToggleViewportAtCursor(false); break;
    // Edit mode (picking) and pan mode.
    case 59: window.SetEditMode(true); break;
    case 60: window.SetEditMode(false); break;
    case 101: result = RunGridDialogForView(window); break;
    case 102: result = RunOsnapDialogForView(window); break;
    case 103: result = RunPtrackDialogForView(window); break;
    case 104: result = RunSelectionOptionsForView(window); break;
    case 105: result = RunFindCommand(window); break;
    case 106: result = RunKeyboardMoveForView(window); break;
    case 113: result = RunScaleBlockForView(window); break;
    case 118: SaveOriginalStrings(window); break;
    case 136: UnhideAll(window); break;
    case 141: RunPluginsForView(window); break;
    case 142: CursorToCentre(window); break;
    case 234: result = InsertEcwImage(window); break;
    case 239: result = MakeShapeFromSelection(window); break;
    case 244: result = InsertBigRaster(window); break;
    case 236: result = RunPointsArrayInsertion(window, nullptr); break;
    // The drawing clipboard: cut, copy, and the polylines under the selected clip rectangle.
    case 401: window.CopySelectionToClipboard(true); break;
    case 402: window.CopySelectionToClipboard(false); break;
    case 32204: result = DeleteSelectedClipRects(window); break;
    case 32205: window.CopyPolylinesToClipboard(); break;
    // The clip rectangles as bitmap files: the one selected, or all of them.
    case 32206: SaveClipRectBitmap(window); break;
    case 32207: SaveClipRectBitmaps(window); break;
    case 404: UndoStep(window, false); break;
    case 405: UndoStep(window, true); break;
    case 406: ClearUndo(window); break;
    // The outline of every entity's extents (engine-wide) and the drawing-order line (this view).
    case 468:
        VzWindow::RenderOptionSettings().showExtents = !VzWindow::RenderOptionSettings().showExtents;
        window.Redraw();
        break;
    case 476: result = CompareDrawings(window); break;
    case 469:
        window.showDrawOrder_ = !window.showDrawOrder_;
        window.Redraw();
        break;
    case 470: ToggleImageRefUnscaled(window); break;
    case 474: RegenSelection(window); break;
    // Line hatching of the selected shapes: lines (XHL), polylines (XHP).
    // "Change Resolution..." of the one selected placed image.
    case 451: result = RunImageResolutionCommand(window); break;
    case 461: HatchSelectedShapes(window, 1); break;
    case 462: HatchSelectedShapes(window, 2); break;
    case 501: RunLayersForView(window); break;
    // The drawing's current colour and fill colour, or the colour of the selection.
    case 503: RunColorCommand(window, VZ_PROP_DRW_COLOR); break;
    case 504: RunColorCommand(window, VZ_PROP_DRW_FCOLOR); break;
    case 505: window.RunLinetypesDialog(); break;
    case 507: window.RunTextStylesDialog(); break;
    case 511: window.RunPointStylesDialog(); break;
    case 517: result = RunXrefsForView(window); break;
    // Multiline styles, drawing information, and the Options dialog with its settings profiles.
    case 513: result = RunMlineStylesForView(window); break;
    case 522: result = RunDrawingInfoForView(window); break;
    case 523: result = RunOptionsForView(window); break;
    case 204: result = RunMeshDialogForView(window); break;
    case 512: result = RunDimStylesForView(window); break;
    // The fill style of the selected shapes, or the fill styles dialog without a selection.
    case 515: result = RunFillingCommand(window); break;
    case 516: result = RunLayoutsForView(window); break;
    case 1016: window.SetOrtho(!window.Ortho()); break;
    // Clean-up of the displayed block: join all, coincident vertices, superfluous vertices, overlaps.
    case 465: JoinAll(window); break;
    case 119: DeleteDuplicateVertices(window); break;
    case 120: DeleteExtraVertices(window); break;
    case 475: DeleteOverlaps(window); break;
    // Every other id is the host's: the grid, snap and tracking keys 1011, 1012 and 1015 among them (the
    // view's own keys toggle those directly).
    default:
        // The TIN commands work on the current TIN of the view's block.
        if (id >= 301 && id <= 327)
            window.RunTinCommand(id, param);
        break;
    }
    if (window.IsValid())
        FireCommandRun(static_cast<VzWindow*>(&window), id, param);
    return result;
}
