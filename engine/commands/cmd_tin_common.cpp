// What the TIN editing commands share: the current surface, the pick tolerance, the selection rectangle
// and one undo step per run.

#include <cmath>
#include <utility>

#include "commands/cmd_classes.h"
#include "commands/cmd_tin.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/selection_settings.h"
#include "database/undo_step.h"
#include "entities/tin/tin_entity.h"
#include "platform/win_defs.h"

// Carries one run of a surface editing command from taking the block's current TIN to its single
// undo step. A derived command takes the surface at the start, calls BeforeEdit ahead of each
// change and Edited after it. Finish then ends a pending drag, and EndEdits compares the first
// snapshot with the final geometry to decide whether a step is recorded. Tin, PickedPoint, the
// drag state and the snapshot are shared by all of these, so TakeCurrentTin resets them first.
CTinEditCmd::CTinEditCmd(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key)
    : CBaseCmd(view, id, word, key) {
    Recent = false;
}

VzDbTIN* CTinEditCmd::TakeCurrentTin() {
    PickedPoint = nullptr;
    before_.clear();
    keptBefore_ = false;
    Dragging = false;
    Tin = BlockCurrentTin(Block());
    if (!Tin)
        Refuse(u"TIN_NOTSEL");
    else
        Window->Redraw();  // the view shows the TIN banner while the command runs
    return Tin;
}

bool CTinEditCmd::TakeCurrentTinWith(bool (*enough)(const VzDbTIN&), const char16_t* refusal) {
    if (!TakeCurrentTin())
        return false;
    // TakeCurrentTin has already refused when there is no surface, so the test only sees a real
    // one. A surface that fails it is let go again before the message.
    if (enough(*Tin))
        return true;
    Tin = nullptr;
    return Refuse(refusal);
}

bool CTinEditCmd::BeginFirstStep(const char16_t* key) {
    Step = 1;
    SetPromptText(key);
    return true;
}

bool CTinEditCmd::PickTinPoint(const VzDPoint& in, VzDPoint& out) {
    PickedPoint = HeldTin() ? Tin->FindPointNear(in.x, in.y, PickTolerance()) : nullptr;
    if (!PickedPoint)
        return false;
    out = VzDPoint{PickedPoint->x, PickedPoint->y};
    return true;
}

void CTinEditCmd::Finish() {
    EndDrag();
    PickedPoint = nullptr;
    EndEdits();
}

void CTinEditCmd::OnRButtonDown(const VzDPoint& /*point*/, VzPixelPoint /*pixel*/, bool /*shift*/, bool /*ctrl*/) {
    Done();
}

bool CTinEditCmd::Refuse(const char16_t* key) {
    Message(key, MB_OK | MB_ICONERROR);
    return false;
}

double CTinEditCmd::PixelSize() const { return Window->UnitsPerPixel(); }

// The pick box is set in pixels: a size of 5 at 0.2 units per pixel reaches 1.0 drawing units.
double CTinEditCmd::PickTolerance() const { return EngineSelSettings().pickBoxSize * PixelSize(); }

void CTinEditCmd::BeforeEdit() {
    // Only the first edit of a run takes the snapshot. Taking it again would make the undo step go
    // back to the last edit, not to the start.
    if (keptBefore_ || !HeldTin())
        return;
    before_ = Tin->TakeGeometrySnapshot();
    keptBefore_ = true;
}

void CTinEditCmd::Edited() {
    if (VzDrawing* drawing = Drawing())
        drawing->changed = 1;
    if (HeldTin())
        Tin->flags |= kEntChanged;
    Window->Redraw();
}

void CTinEditCmd::EndEdits() {
    VzDbTIN* tin = HeldTin();
    VzDbBlock* block = Block();
    if (tin && keptBefore_) {
        std::vector<uint8_t> after = tin->TakeGeometrySnapshot();
        VzDrawing* drawing = Drawing();
        // A run that ended where it began leaves no step.
        if (drawing && !before_.empty() && !after.empty() && after != before_) {
            VzUndoStep step(drawing, block);
            if (drawing->undo.IsCollecting())
                drawing->undo.AddEntGeometry(tin, std::move(before_), std::move(after));
        }
    }
    before_.clear();
    keptBefore_ = false;
    if (tin) {
        tin->Update();
        if (block)
            block->UpdateExtents(nullptr);
    }
    Tin = nullptr;
    if (Window->IsValid()) {
        Window->UpdateFromBlock();
        Window->Redraw();
    }
}

void CTinEditCmd::BeginDrag(const VzDPoint& point) {
    Dragging = true;
    DragStart = point;
    SavedCrosshair = Window->CrossHairShown();
    SavedOwnCursor = Window->CursorShown();
    // The cursor first: the cross-hair may only go while the cursor shows.
    Window->SetCursorShown(true);
    Window->SetCrossHairShown(false);
    Window->ApplyCursor();
}

void CTinEditCmd::EndDrag() {
    if (!Dragging)
        return;
    Dragging = false;
    // The reverse of BeginDrag: the cross-hair returns while the cursor still shows, and only then
    // may the cursor be hidden.
    Window->SetCrossHairShown(SavedCrosshair);
    Window->SetCursorShown(SavedOwnCursor);
    Window->ApplyCursor();
}

bool CTinEditCmd::BeyondDragStart(const VzDPoint& point, double pixels) const {
    // Each axis is tested by itself: 5 pixels at 0.5 units reach 2.5, so a move of 3 across
    // passes, but one of 2 across and 2 up does not.
    const double reach = pixels * PixelSize();
    return std::fabs(point.x - DragStart.x) > reach || std::fabs(point.y - DragStart.y) > reach;
}
