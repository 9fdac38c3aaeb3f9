// BREAK: entities, then break points, then every entity broken at the points on it.

#include "commands/cmd_break.h"

#include <cmath>
#include <vector>

#include "commands/cmd_classes.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/curve_kinds.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/selection.h"
#include "database/undo_step.h"
#include "foundation/live_registry.h"
#include "view/view_pick_scope.h"

bool CCmd_BREAK::Start(int32_t /*param*/) {
    BreakCount = 0;
    return StartPicking(u"CMD_BREAK", true);
}

void CCmd_BREAK::Finish() {
    // Points not yet applied (a cancelled run) are dropped.
    BreakCount = 0;
    FinishPicking();
}

void CCmd_BREAK::OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint /*pixel*/, bool /*shift*/,
                             bool /*ctrl*/, COLORREF /*color*/) {
    if (Step == 1) {
        SetCursorText(u"BREAK_SEL_ENTS");
        DrawPickSquare(dc, point, false);
        return;
    }
    SetCursorText(u"BREAK_POINT");
    // A cross through the whole view at the cursor, and the points stored so far.
    const VzPixelRect client = Window->GetClientRect();
    Window->DrawCross(dc, point, 2 * (client.right - client.left));
    const double size = kPointPixels * Window->UnitsPerPixel();
    for (int32_t i = 0; i < BreakCount; ++i)
        Window->DrawPoint(dc, VzDPoint{BreakPoints[i].x, BreakPoints[i].y}, kPointStyle, size);
}

void CCmd_BREAK::OnLButtonDown(const VzDPoint& point, VzPixelPoint /*pixel*/, bool /*shift*/, bool /*ctrl*/) {
    VzDbBlock* block = EditBlock();
    if (!block || !std::isfinite(point.x) || !std::isfinite(point.y))
        return;
    if (Step == 1) {
        VzDbEntity* picked = PickOne(point);
        if (picked && IsPlainCurveType(picked->type) && block->SelectEntity(picked, true))
            Window->Redraw();
        return;
    }
    if (BreakCount >= kMaxBreakPoints)
        return;
    // The point counts when it lies on one of the selected entities.
    const CGeLine box = PickBox(point);
    const VzViewPickScope scope(*Window, *block);
    for (const CQyObject* n = block->selection.Entities().GetFirst(); n; n = n->GetNextItem()) {
        VzDbEntity* e = static_cast<const VzEntPtr*>(n)->entity;
        if (e && !e->IsErased() && e->HitTest(box, 1, 0)) {
            BreakPoints[BreakCount++] = CGePoint{point.x, point.y};
            Window->Redraw();
            return;
        }
    }
}

void CCmd_BREAK::OnRButtonDown(const VzDPoint& /*point*/, VzPixelPoint /*pixel*/, bool /*shift*/, bool /*ctrl*/) {
    VzDbBlock* block = EditBlock();
    if (Step == 1 && block && block->selection.Count() > 0) {
        Step = 2;
        BreakCount = 0;
        // The first break point may be where the last entity was picked.
        ResetLastPoint();
        Window->Redraw();
        return;
    }
    if (Step == 2 && BreakCount > 0 && BreakSelection() && Window->IsValid())
        Window->Redraw();
    Done();
}

bool CCmd_BREAK::BreakSelection() {
    VzDbBlock* block = EditBlock();
    VzDrawing* drawing = block ? block->GetDrawing() : nullptr;
    if (!block || !drawing)
        return false;
    // The entities are taken first: each break erases one selected entity and adds its pieces, and a host
    // answering the events may change the selection meanwhile.
    std::vector<VzLiveWatch<VzDbEntity>> entities;
    for (const CQyObject* n = block->selection.Entities().GetFirst(); n; n = n->GetNextItem())
        if (VzDbEntity* e = static_cast<const VzEntPtr*>(n)->entity)
            entities.emplace_back(e, VzLiveKind::Entity);
    // One step for the whole break, however many entities it cuts.
    VzUndoStep step(drawing);
    bool broken = false;
    for (const VzLiveWatch<VzDbEntity>& watch : entities) {
        VzDbBlock* live = EditBlock();
        VzDbEntity* e = watch.Get();
        if (live && e && live->BreakEntity(e, BreakPoints, size_t(BreakCount), PickSize()))
            broken = true;
    }
    step.End();
    return broken;
}

CBaseCmd* NewCCmd_BREAK(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_BREAK(v, id, w, k);
}
