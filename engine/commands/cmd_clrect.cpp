// CLRECT: the clip rectangles of the model space. The command shows the model space in the clip-rectangle
// edit mode and opens the clip-rectangle manager; its "Add OnScreen" places a rectangle by two opposite
// corners (one undo step), which becomes the drawing's active clip rectangle, and the manager opens again.
// Closing the manager otherwise ends the command with the edit mode chosen in it.

#include <cmath>
#include <cstdint>

#include "commands/cmd_base.h"
#include "commands/cmd_classes.h"
#include "commands/cmd_clip_rects_manager.h"
#include "commands/cmd_draw_common.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "entities/linear/clip_rect.h"
#include "foundation/live_registry.h"

namespace clrect_cmd {

class CCmd_CLRECT : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;

    // Param 1: the view is only brought to the model space; no manager opens.
    bool Start(int32_t param) override {
        RunEditMode = View().ClipRectMode();
        Reopened = false;
        return OpenManager(param);
    }

    // A rectangle still being placed (Esc or the right button) is taken away again: it was never added.
    // Without a manager the view leaves the run in the edit mode it found, as nothing else could change it.
    void Finish() override {
        VzDbEntity* placing = ClipRect;
        ClipRect = nullptr;
        DropTempEntity(placing);
        if (!ClipRectsManagerRunner() && View().IsValid() && Block())
            View().SetClipRectMode(RunEditMode);
    }

    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF) override {
        if (Step != 2) {
            SetCursorText(ReadoutPoint(Drawing(), point));
            return;
        }
        VzDbClipRect* rect = HeldRect();
        if (!rect)
            return;
        Shape(*rect, point);
        SetCursorText(ReadoutOffset(Drawing(), FirstCorner, point));
        DrawTempEntity(dc, *rect);
    }

    void OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool, bool) override {
        VzDbClipRect* rect = HeldRect();
        if (!rect)
            return;
        if (Step != 2) {
            FirstCorner = point;
            SetRefPoint(&point);
            Step = 2;
            View().Redraw();
            return;
        }
        Shape(*rect, point);
        VzDbEntity* added = rect;
        ClipRect = nullptr;
        // Committed as one undo step of its own; the host hears of it and may take it away at once.
        VzDbEntity* committed = added;
        if (!CommitTempEntity(committed) || !View().IsValid())
            return;
        if (VzDrawing* drawing = Drawing(); drawing && EntityInBlock(added))
            drawing->SetCurrentClipRect(added);
        if (VzDbBlock* shown = Block()) {
            const CGeLine box = shown->GetDisplayExtents();
            View().SetViewExtents(VzDRect{box.x1, box.y1, box.x2, box.y2}, true);
        }
        Reopened = true;
        if (!OpenManager(0))
            Done();
    }

    void OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) override { Done(); }

private:
    // One opening of the manager: the view shows the model space in the clip-rectangle edit mode while it
    // is open; "Add OnScreen" starts placing a rectangle (true), any other end puts the edit mode the user
    // chose in the manager on the view (false: the command is over).
    bool OpenManager(int32_t param) {
        SetPromptText(u"CMD_CLRECTS");
        SavedEditMode = View().ClipRectMode();
        if (Block() && !View().ClipRectMode())
            EnterEditMode();
        ManagerResult = param == 1 ? kClipRectsNoManager : RunManager();
        if (!View().IsValid())
            return false;
        View().RestoreFocus();
        if (ManagerResult == kClipRectsAddOnScreen && HeldRect()) {
            Step = 1;
            return true;
        }
        if (Block() && SavedEditMode != View().ClipRectMode())
            View().SetClipRectMode(SavedEditMode);
        return false;
    }

    // The view in the clip-rectangle edit mode, which shows the model space. Showing another block ends the
    // running command, as an entity under construction belongs to the block shown so far; this command holds
    // none while it switches, so it stays the running one.
    void EnterEditMode() {
        VzViewCommand* running = View().RunningCommand();
        View().SetRunningCommand(nullptr);
        View().SetClipRectMode(true);
        if (View().IsValid() && !View().RunningCommand())
            View().SetRunningCommand(running);
    }

    // The manager's result; it edits SavedEditMode. Without a registered manager the run places one
    // rectangle ("Add OnScreen" at its first opening) and ends as the manager's OK would, with the edit mode
    // the run found.
    int32_t RunManager() {
        if (!Block())
            return 0;
        if (VzClipRectsManagerRunner run = ClipRectsManagerRunner()) {
            bool mode = SavedEditMode;
            const int32_t result = run(View(), mode);
            SavedEditMode = mode;
            return result;
        }
        if (!Reopened)
            return kClipRectsAddOnScreen;
        SavedEditMode = RunEditMode;
        return kClipRectsOk;
    }

    // The rectangle being placed: a new temporary clip rectangle of the model space shown when none is held
    // (or the one held was deleted behind the command's back); null when the view shows another block.
    VzDbClipRect* HeldRect() {
        if (Held(ClipRect))
            return ClipRect;
        VzDbBlock* block = Block();
        if (!block)
            return nullptr;
        ClipRect = block->NewClipRect();  // null outside the model space
        if (ClipRect)
            BeginTempEntity(ClipRect);
        else
            Step = 1;
        return ClipRect;
    }

    // The rectangle from the first corner to `corner`, axis-parallel; sizes of 1e-5 or less keep the
    // previous ones. Quiet: the rectangle is not announced yet.
    void Shape(VzDbClipRect& rect, const VzDPoint& corner) const {
        const VzQuietSetterScope quiet(rect.owner);
        rect.SetRect(CGePoint{(FirstCorner.x + corner.x) / 2.0, (FirstCorner.y + corner.y) / 2.0},
                     std::fabs(corner.x - FirstCorner.x), std::fabs(corner.y - FirstCorner.y), 0.0);
    }

    VzDbClipRect* ClipRect = nullptr;
    VzDPoint FirstCorner{};
    bool SavedEditMode = false;
    int32_t ManagerResult = 0;
    bool RunEditMode = false;  // the edit mode when the run began
    bool Reopened = false;     // the manager opened again after a rectangle was added
};

}  // namespace clrect_cmd

CBaseCmd* NewCCmd_CLRECT(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new clrect_cmd::CCmd_CLRECT(v, id, w, k);
}
