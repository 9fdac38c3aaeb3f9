// Selection by the mouse (a pick box, a window or crossing rectangle, clearing), the selection centre,
// and what a running command hears of the mouse: its point adjustment and its button calls.

#include <cmath>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/events_view.h"
#include "database/selection_settings.h"
#include "foundation/lang_table.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "view/view_pick_scope.h"
#include "view/view_window.h"

namespace {

VzEventBox BoxOf(const VzDRect& r) {
    return VzEventBox{r.x0, r.y0, r.x1, r.y1};
}

bool Finite(const VzDRect& r) {
    return std::isfinite(r.x0) && std::isfinite(r.y0) && std::isfinite(r.x1) && std::isfinite(r.y1);
}

}  // namespace

// ---- selection ----------------------------------------------------------------------------------------------

int32_t VzWindow::SelectByPick(const VzDRect& box, bool shift, bool ctrl) {
    VzDbBlock* block = LiveBlock();
    if (!block)
        return FireSelPoint(this, BoxOf(box), shift, ctrl) ? 1 : 0;
    if (!Finite(box))
        return 0;
    const VzSelSettings& sel = EngineSelSettings();
    VzDbEntity* e = nullptr;
    {
        VzViewPickScope scope(*this, *block);
        const double margin = double(std::max(sel.pickBoxSize, 0)) * UnitsPerPixel();
        e = block->PickEntByPoint(CGeLine{box.x0, box.y0, box.x1, box.y1}, margin, clipRectMode_);
    }
    // The host heard of the hit and may have closed the view or its drawing meanwhile.
    if (!IsValid() || LiveBlock() != block)
        return 1;
    if (e == VzDbBlock::PickRefused())
        return 2;
    if (!e)
        return 0;
    if (clipRectMode_ && drawing_)
        drawing_->SetCurrentClipRect(e);
    bool select = true;
    if (sel.pickAdd) {
        select = !shift;  // Shift takes the entity out
    } else if (shift) {
        select = !e->IsSelected();  // Shift toggles it
    } else {
        // A plain pick replaces the selection; picking the only selected entity again keeps it.
        const VzSelection& s = block->selection;
        if (!(s.Count() == 1 && e->IsSelected()))
            block->Unselect();
        if (!IsValid() || LiveBlock() != block || !block->IsMember(e))
            return 1;
    }
    if (!block->SelectEntity(e, select))
        return 1;
    if (!IsValid())
        return 1;
    Redraw();
    return 1;
}

void VzWindow::SelectByRect(const VzDRect& rect, bool crossing, bool shift, bool ctrl) {
    VzDbBlock* block = LiveBlock();
    if (!block) {
        FireSelRect(this, BoxOf(rect), shift, ctrl, crossing);
        return;
    }
    if (!Finite(rect))
        return;
    const bool pickAdd = EngineSelSettings().pickAdd;
    const CGeLine box{rect.x0, rect.y0, rect.x1, rect.y1};
    // A large block answers through its spatial index: only the entities near the rectangle can be marked,
    // so only they are cleared before and walked after (the same result as walking the whole list).
    std::vector<VzDbEntity*> near;
    const bool indexed = !clipRectMode_ && block->IndexedCandidates(box, near, false);
    const uint64_t listStamp = block->Entities().ChangeCount();
    size_t hits = 0;
    {
        VzViewPickScope scope(*this, *block);
        if (indexed) {
            for (VzDbEntity* e : near)
                e->SetPickMark(false);
        } else {
            block->ClearPickMarks();
        }
        hits = block->PickEntsByRect(box, crossing ? 1 : 0, 0, clipRectMode_);
    }
    if (!IsValid() || LiveBlock() != block) {
        return;
    }
    if (hits != 0) {
        // The host heard of each hit and may have changed the list meanwhile: then the list is walked.
        if (indexed && block->Entities().ChangeCount() == listStamp)
            block->ApplyPickAmong(shift, pickAdd, clipRectMode_, near);
        else
            block->ApplyPick(shift, pickAdd, clipRectMode_);
    } else if (!pickAdd) {
        block->Unselect();
    }
    if (!IsValid())
        return;
    Redraw();
}

void VzWindow::UnselectAll(bool ask) {
    VzDbBlock* block = LiveBlock();
    if (block) {
        bool closed = false;
        if (ask && IsEditingBlock() && block->selection.Count() == 0 && !CommandRunning()) {
            const char16_t* key = block->GetEditShape() ? u"EDITSHAPE_EXIT" : u"EDITBLOCK_EXIT";
            const std::u16string question(EngineLangTable().Lookup(key));
            InUse hold(this);  // the box runs a message loop, in which the host may delete the view
            const int answer = ShowMessage(question, MB_YESNO | MB_ICONQUESTION);
            if (!IsValid())
                return;
            if (answer == IDYES)
                closed = CloseBlockEdit();
        }
        if (!closed) {
            if (VzDbBlock* shown = LiveBlock())
                shown->Unselect();
            ClearHostGrips();
        }
    }
    // What the selection left behind: the one-shot snap kind, the tracking segment (kept as the previous
    // one) and the context menu's targets.
    OsnapSettings().ClearOverride();
    EndTrackingSegment();
    ClearMenuTargets();
    Redraw();
}

// ---- the running command ------------------------------------------------------------------------------------

bool VzWindow::AdjustPoint(VzDPoint& point, bool click) {
    VzDPoint out = point;
    // While the view waits for a point the command is not asked: the wait's caller takes the point.
    if (command_ && CommandRunning() && !waitingForPoint_ && command_->AdjustPoint(point, out, click)) {
        if (std::isfinite(out.x) && std::isfinite(out.y)) {
            point = out;
            return true;
        }
        out = point;  // a command's point that is no number is not taken
    }
    if (!IsValid())
        return false;
    if (ObjectSnap(point, out, click) && std::isfinite(out.x) && std::isfinite(out.y)) {
        point = out;
        return true;
    }
    return false;
}

void VzWindow::CommandButton(uint32_t message, bool shift, bool ctrl) {
    VzViewCommand* c = command_;
    if (!c)
        return;
    switch (message) {
    case WM_LBUTTONDOWN: c->OnLButtonDown(cursorPoint_, cursorPixel_, shift, ctrl); break;
    case WM_LBUTTONUP: c->OnLButtonUp(cursorPoint_, cursorPixel_, shift, ctrl); break;
    case WM_RBUTTONDOWN: c->OnRButtonDown(cursorPoint_, cursorPixel_, shift, ctrl); break;
    case WM_RBUTTONUP: c->OnRButtonUp(cursorPoint_, cursorPixel_, shift, ctrl); break;
    default: break;
    }
}
