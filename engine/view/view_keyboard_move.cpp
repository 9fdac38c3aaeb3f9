// Keyboard moves of the selection: the arrow keys move it, Page Up and Page Down rotate it, Home and End
// scale it about the selection centre, each key press one undo step.

#include "database/block.h"
#include "database/drawing.h"
#include "database/selection.h"
#include "platform/win_defs.h"
#include "view/view_window.h"

void VzWindow::SetKeyMoveMode(bool on) { settings_.keyMove = on; }

bool VzWindow::SetKeyMoveStep(double step) { return settings_.SetKeyStep(step); }

bool VzWindow::SetKeyMoveAngle(double angle) { return settings_.SetKeyAngle(angle); }

bool VzWindow::SetKeyMoveScale(double factor) { return settings_.SetKeyScale(factor); }

VzDPoint VzWindow::SelectionCentre() {
    VzDbBlock* block = LiveBlock();
    if (!block)
        return VzDPoint{};
    // The centre of the selection's extents, taken again whenever the selection changed since.
    if (selectionCentreBlock_ != block || selectionCentreStamp_ != block->selection.Stamp()) {
        CGeLine box;
        selectionCentre_ =
            block->GetSelExtents(box) ? VzDPoint{(box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2} : VzDPoint{};
        selectionCentreBlock_ = block;
        selectionCentreStamp_ = block->selection.Stamp();
    }
    return selectionCentre_;
}

bool VzWindow::KeyboardMove(uintptr_t key, bool shift, bool ctrl) {
    VzDbBlock* block = LiveBlock();
    if (!block)
        return false;
    double d = settings_.keyStep, a = settings_.keyAngle, f = settings_.keyScale;
    if (shift) {
        d *= 10;
        a *= 10;
        f = (f - 1) * 10 + 1;
    } else if (ctrl) {
        d /= 10;
        a /= 10;
        f = (f - 1) / 10 + 1;
    }
    enum { kMove, kRotate, kScale } op;
    CGePoint vector;
    double amount = 0.0;
    switch (key) {
    case VK_PRIOR: op = kRotate; amount = a; break;
    case VK_NEXT: op = kRotate; amount = -a; break;
    case VK_END: op = kScale; amount = 1 / f; break;
    case VK_HOME: op = kScale; amount = f; break;
    case VK_LEFT: op = kMove; vector = {-d, 0}; break;
    case VK_RIGHT: op = kMove; vector = {d, 0}; break;
    case VK_UP: op = kMove; vector = {0, d}; break;
    case VK_DOWN: op = kMove; vector = {0, -d}; break;
    default: return false;
    }
    const VzDPoint pivot = SelectionCentre();
    const CGePoint base{pivot.x, pivot.y};
    // Host procedures hearing of the edit may free the block or its drawing.
    const VzLiveWatch<VzDbBlock> blockWatch(block, VzLiveKind::Block);
    VzDrawing* drawing = drawing_;
    const VzLiveWatch<VzDrawing> drawingWatch(drawing, VzLiveKind::Drawing);
    // One undo step a key; inside a group someone else opened, the move joins that group.
    const bool ownGroup = drawing && !drawing->undo.IsGroupOpen();
    if (ownGroup)
        drawing->undo.BeginGroup();
    int32_t changed = 0;
    switch (op) {
    case kMove: changed = block->SelMove(vector, false, false); break;
    case kRotate: changed = block->SelRotate(base, amount, false, false); break;
    case kScale: changed = block->SelScale(base, amount, false, false); break;
    }
    if (ownGroup && drawingWatch.Get())
        drawing->undo.EndGroup();
    if (deletePending_ || !blockWatch.Get())
        return true;
    if (op == kMove) {
        selectionCentre_.x += vector.x;
        selectionCentre_.y += vector.y;
    }
    if (changed > 0) {
        block->selection.BuildGrips(false);
        Redraw();
    }
    return true;
}
