// The keys of a step-by-step triangulation: Space and Enter step until the new triangle's point is in view,
// Page Up and Down step 10 (100 with Shift or Ctrl, 1,000 with both), Esc ends it keeping the triangles
// shown so far.

#include "database/block.h"
#include "database/drawing.h"
#include "entities/tin/tin_entity.h"
#include "platform/win_defs.h"
#include "view/view_tin_text.h"
#include "view/view_tin_undo.h"
#include "view/view_window.h"

bool VzWindow::TinStepKey(uintptr_t key, bool shift, bool ctrl) {
    VzDbTIN* tin = CurrentTin();
    if (!tin)
        return false;
    if (!tin->InStepMode())
        return true;
    bool cancelled = false;
    if (key == VK_SPACE || key == VK_RETURN) {
        // Steps until the chosen point lies strictly inside the visible rectangle.
        const VzDRect view = Visible().Ordered();
        CTinPoint* chosen = nullptr;
        while (tin->TriangulateStep(&chosen)) {
            if (chosen && chosen->x > view.x0 && chosen->x < view.x1 && chosen->y > view.y0 && chosen->y < view.y1)
                break;
        }
    } else if (key == VK_PRIOR || key == VK_NEXT) {
        const int steps = shift && ctrl ? 1000 : (shift || ctrl ? 100 : 10);
        for (int i = 0; i < steps && tin->TriangulateStep(nullptr); ++i) {
        }
    } else if (key == VK_ESCAPE) {
        ShowMessage(TinLangText(u"TIN_TRICANCELLED"), MB_OK | MB_ICONINFORMATION);
        cancelled = true;
    } else {
        return true;
    }
    if (cancelled || tin->stepNext >= tin->stepFaces.size()) {
        VzTinUndo undo(drawing_, *tin, std::move(tinStepBefore_));
        tin->TriangulateStepFinish();
        tin->RenumberPoints();
        tin->RenumberTriangles();
        if (!cancelled) {
            TinMakeTiles();
            if (drawing_)
                drawing_->changed = 1;
        }
        tin->Update();
        undo.Commit();
        tinStepBefore_.clear();
        // The edit mode back (which drops the selection), the TIN still the current one.
        if (tinStepEditMode_ && !EditMode())
            SetEditMode(true);
        SetCrossHairShown(tinStepCrossHair_);
        if (VzDbBlock* block = LiveBlock())
            block->SetCurrentTIN(tin, false);
    }
    Redraw();
    return true;
}
