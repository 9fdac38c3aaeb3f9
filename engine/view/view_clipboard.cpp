// The drawing clipboard of a view: copy and cut of the selection as drawing data, paste of drawing data or
// of plain polylines, and the polylines under a clip rectangle. The data goes through the system clipboard
// under the engine's named formats, so that another view, another drawing or another process takes it.

#include <span>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/drawing_clipboard.h"
#include "database/entity.h"
#include "database/undo.h"
#include "database/undo_step.h"
#include "entities/linear/polyline.h"
#include "foundation/geometry/item_list.h"
#include "foundation/geometry/polygon_list.h"
#include "foundation/lang_table.h"
#include "platform/clipboard.h"
#include "platform/message_box.h"
#include "view/view_window.h"

namespace {

uint32_t DrawingFormat() { return RegisterClipboardFormat(kDrawingClipboardFormat); }
uint32_t PolylinesFormat() { return RegisterClipboardFormat(kPolygonListClipboardFormat); }

// The pasted entities as copies made (undo erases them, redo brings them back), in the paste's undo step.
void RecordPasteStep(VzDrawing& drawing, std::span<VzDbEntity* const> pasted) {
    if (!pasted.empty() && drawing.undo.IsCollecting())
        drawing.undo.AddSelCopy(pasted);
}

// The polylines of the clipboard's list, each added to the block as an open polyline with the drawing's
// current properties and selected. Items of fewer than two points make no polyline.
void AddClipboardPolylines(VzDbBlock& block, const PolygonList& list, std::vector<VzDbEntity*>& added) {
    for (const CItemPline* item = FirstPolygonItem(list); item; item = NextPolygonItem(item)) {
        if (item->Count() < 2)
            continue;
        VzDbEntity* pline = block.AddPolylineFromPoints(*item);
        if (!pline || !block.IsMember(pline))
            continue;
        pline->Update();
        block.UpdateExtents(pline);
        block.SelectEntity(pline, true);
        added.push_back(pline);
    }
}

}  // namespace

bool VzWindow::ClipboardHasData() {
    return IsClipboardFormatAvailable(DrawingFormat()) || IsClipboardFormatAvailable(PolylinesFormat());
}

bool VzWindow::CopySelectionToClipboard(bool cut) {
    VzDbBlock* block = LiveBlock();
    if (!block || block->selection.Count() == 0)
        return false;
    InUse hold(this);
    std::vector<uint8_t> data;
    const bool written = WriteSelectionClipboardData(*block, data) &&
                         SetClipboardData({{DrawingFormat(), std::move(data)}});
    if (!written) {
        EmptyClipboard();
        ShowMessage(EngineLangTable().Lookup(u"CB_ERRWRITE"), MB_OK | MB_ICONERROR);
        if (IsValid())
            Redraw();
        return false;
    }
    if (VzDbBlock* shown = LiveBlock()) {
        if (cut) {
            const VzUndoStep step(shown->GetDrawing());
            shown->SelErase();
        } else {
            shown->Unselect();
        }
    }
    Redraw();
    return true;
}

bool VzWindow::PasteFromClipboard(const VzDPoint* point) {
    VzDbBlock* block = LiveBlock();
    if (!block)
        return false;
    InUse hold(this);
    block->Unselect();
    VzDrawing* drawing = block->GetDrawing();
    std::vector<uint8_t> data;
    std::vector<VzDbEntity*> pasted;
    bool ok = false;
    bool unreadable = false;
    // One step: the entities added (which record nothing one by one: the paste is one record of them all)
    // and the layers, linetypes, styles and blocks the paste made for them.
    VzUndoStep step(drawing, block);
    if (GetClipboardData(DrawingFormat(), data)) {
        {
            const VzUndoRecordingOffScope quiet(drawing->undo);
            const VzPasteResult result = PasteSelectionClipboardData(*block, data.data(), data.size(), window_, pasted);
            ok = result == VzPasteResult::kPasted;
            unreadable = result == VzPasteResult::kUnreadable;
        }
        RecordPasteStep(*drawing, pasted);
    } else if (GetClipboardData(PolylinesFormat(), data)) {
        PolygonList list;
        if (PolygonListFromClipboardData(list, data.data(), data.size())) {
            {
                const VzUndoRecordingOffScope quiet(drawing->undo);
                AddClipboardPolylines(*block, list, pasted);
            }
            RecordPasteStep(*drawing, pasted);
            ok = true;
        } else {
            unreadable = true;
        }
    }
    step.End();
    if (unreadable)
        ShowMessage(EngineLangTable().Lookup(u"CB_ERRREAD"), MB_OK | MB_ICONERROR);
    if (!IsValid())
        return ok;
    block = LiveBlock();
    if (ok && block) {
        CGeLine box;
        if (point && !pasted.empty() && block->GetSelExtents(box)) {
            // The move needs no record of its own: undo takes the entities away wherever they are.
            const VzUndoRecordingOffScope quiet(block->GetDrawing()->undo);
            block->SelMove(CGePoint{point->x - box.x1, point->y - box.y1}, false, false);
        }
        block->selection.BuildGrips(true);
    }
    Redraw();
    return ok;
}

bool VzWindow::CopyPolylinesToClipboard() {
    VzDbBlock* block = LiveBlock();
    if (!block)
        return false;
    PolygonList list;
    bool anyClipRect = false;
    for (VzDbEntity* e = block->FirstEntity(); e; e = block->NextEntity(e)) {
        if (e->IsErased() || e->type != kEntTypeClipRect)
            continue;
        anyClipRect = true;
        CGePoint centre;
        double width = 0.0, height = 0.0, angle = 0.0;
        if (!e->IsSelected() || !e->GetClipFrame(centre, width, height, angle))
            continue;
        const CGeLine rect{centre.x - width / 2.0, centre.y - height / 2.0, centre.x + width / 2.0,
                           centre.y + height / 2.0};
        if (block->ClipToRect(list, &rect, angle) != 0)
            break;
    }
    if (!anyClipRect || !FirstPolygonItem(list))
        return false;
    std::vector<uint8_t> data = PolygonListToClipboardData(list);
    if (data.empty() || !SetClipboardData({{PolylinesFormat(), std::move(data)}}))
        return false;
    InUse hold(this);
    CancelCommand(false);
    UnselectAll(false);
    LeavePrintPreview();
    promptText_.clear();
    Redraw();
    return true;
}
