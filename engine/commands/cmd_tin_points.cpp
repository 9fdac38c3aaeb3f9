// TINPT, TINEDITPT, TINDELPT: the commands on the points of a triangulated surface.

#include <algorithm>
#include <cmath>
#include <vector>

#include "commands/cmd_classes.h"
#include "commands/cmd_draw_common.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_tin.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/color_text.h"
#include "database/drawing.h"
#include "database/notify.h"
#include "database/undo_step.h"
#include "entities/tin/tin_entity.h"
#include "foundation/lang_table.h"
#include "platform/dc.h"
#include "platform/menu.h"
#include "platform/win_defs.h"
#include "platform/window.h"

// ---- TINPT -----------------------------------------------------------------------------------------------

bool CCmd_TIN_ADDPT::Start(int32_t param) {
    Recent = false;
    TargetTin = param == 1 ? BlockCurrentTin(Block()) : nullptr;
    Step = 1;
    Points.Clear();
    SetPromptText(u"CMD_TIN_ADDPT");
    return true;
}

void CCmd_TIN_ADDPT::Finish() {
    // Only Esc asks, and only once more than four points would be lost.
    if (Cancelled && CancelByUser && Points.Count() > 4 &&
        Message(u"TIN_ASKDEL", MB_YESNO | MB_ICONQUESTION) == IDNO)
        BuildTin();
    Points.Clear();
    TargetTin = nullptr;
}

void CCmd_TIN_ADDPT::OnText(std::u16string_view text) { ClickTypedPoint(*this, text, true); }

void CCmd_TIN_ADDPT::OnLButtonDown(const VzDPoint& point, VzPixelPoint /*pixel*/, bool /*shift*/, bool /*ctrl*/) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return;
    // A click on the point just added adds nothing.
    if (!Points.AddVertex(CGePoint{point.x, point.y}))
        return;
    Window->Redraw();
    SetRefPoint(&point);
}

void CCmd_TIN_ADDPT::OnRButtonDown(const VzDPoint& /*point*/, VzPixelPoint /*pixel*/, bool /*shift*/,
                                   bool /*ctrl*/) {
    const VzLangTable& texts = EngineLangTable();
    VzMenuItem finalize, separator, cancel;
    finalize.id = kItemFinalize;
    finalize.text = std::u16string(texts.Lookup(u"TIN_MENU_ENTER"));
    separator.separator = true;
    cancel.id = kItemCancel;
    cancel.text = std::u16string(texts.Lookup(u"TIN_MENU_EXIT"));
    const int32_t chosen = Window->TrackCommandPopup({finalize, separator, cancel}, true);
    if (chosen == kItemFinalize) {
        BuildTin();
        Done();
    } else if (chosen == kItemCancel) {
        Done();
    }
}

void CCmd_TIN_ADDPT::OnMouseMove(VzDC& /*dc*/, const VzDPoint& point, VzPixelPoint /*pixel*/, bool /*shift*/,
                                 bool /*ctrl*/, COLORREF /*color*/) {
    if (Step == 1)
        SetCursorText(ReadoutPoint(Drawing(), point));
}

void CCmd_TIN_ADDPT::OnPaint(VzDC& dc, COLORREF /*color*/) {
    if (Points.Count() == 0)
        return;
    const VzDrawing* drawing = Drawing();
    // The drawing's current entity colour; the by-forms and the view's own colours show white.
    const COLORREF color = ColorToRgb(drawing ? drawing->color : 0xFFFFFFu, nullptr);
    VzWindow::PointDisplay& display = VzWindow::PointDisplaySettings();
    const bool inPixels = display.negativeInPixels;
    display.negativeInPixels = true;
    const VzPen old = dc.SelectPen(VzPen{PS_SOLID, 1, color});
    for (const CGeVertex* v = Points.First(); v; v = v->Next())
        Window->DrawPoint(dc, VzDPoint{v->x, v->y}, 3, -5.0);
    dc.SelectPen(old);
    display.negativeInPixels = inPixels;
}

void CCmd_TIN_ADDPT::BuildTin() {
    VzDbBlock* block = Block();
    VzDrawing* drawing = Drawing();
    if (!block || Points.Count() == 0)
        return;
    VzDbTIN* tin = Held(TargetTin);
    if (tin) {
        // One undo step: the surface's record before and after the points went in.
        std::vector<uint8_t> before = tin->TakeGeometrySnapshot();
        size_t added = 0;
        for (const CGeVertex* v = Points.First(); v; v = v->Next())
            if (tin->AddPoint(v->x, v->y, 0.0))
                ++added;
        if (added == 0)
            return;
        tin->flags |= kEntChanged;
        if (drawing) {
            VzUndoStep step(drawing, block);
            if (drawing->undo.IsCollecting())
                drawing->undo.AddEntGeometry(tin, std::move(before), tin->TakeGeometrySnapshot());
        }
    } else {
        if (Points.Count() < 3)
            return;
        tin = VzDbTIN::Create(block);
        if (!block->AddEntity(tin)) {
            delete tin;
            return;
        }
        tin->GetDefaultPtype();
        for (const CGeVertex* v = Points.First(); v; v = v->Next())
            tin->AddPoint(v->x, v->y, 0.0);
        tin->Update();
        // Announced like every new entity: the host hears of it and one undo step takes it away again.
        NotifyEntityAdded(drawing, tin, true);
        if (!EntityInBlock(tin))
            return;
    }
    tin->Update();
    block->UpdateExtents(nullptr);
    if (Window->IsValid())
        Window->UpdateFromBlock();
    if (drawing)
        drawing->changed = 1;
}

// ---- TINEDITPT -------------------------------------------------------------------------------------------

namespace tin_points_cmd {

bool HasPoints(const VzDbTIN& tin) { return !tin.points.IsEmpty(); }

}  // namespace tin_points_cmd

bool CCmd_TIN_EDITPT::Start(int32_t /*param*/) {
    return TakeCurrentTinWith(&tin_points_cmd::HasPoints, u"TIN_NOPOINTS") && BeginFirstStep(u"CMD_TIN_EDITPT");
}

bool CCmd_TIN_EDITPT::AdjustPoint(const VzDPoint& in, VzDPoint& out, bool /*click*/) { return PickTinPoint(in, out); }

void CCmd_TIN_EDITPT::OnLButtonDown(const VzDPoint& /*point*/, VzPixelPoint pixel, bool /*shift*/,
                                    bool /*ctrl*/) {
    VzDbTIN* tin = HeldTin();
    if (!tin || !PickedPoint || !tin->points.Contains(PickedPoint))
        return;
    CTinPoint& point = *PickedPoint;
    VzPoint screen{pixel.x, pixel.y};
    ClientToScreen(Window->Window(), &screen);
    // The dialog changes the point only when confirmed (a type it offers is always one of the surface's).
    BeforeEdit();
    const bool confirmed = Window->RunTinPointDialog(screen.x, screen.y, point, *tin);
    if (confirmed && HeldTin() && tin->points.Contains(&point)) {
        tin->UpdateTriangles();
        tin->ClearIsolines();
        Edited();
    }
    if (Window->IsValid()) {
        Window->Redraw();
        Window->RestoreFocus();
    }
}

void CCmd_TIN_EDITPT::OnMouseMove(VzDC& dc, const VzDPoint& /*point*/, VzPixelPoint /*pixel*/, bool /*shift*/,
                                  bool /*ctrl*/, COLORREF /*color*/) {
    Window->DrawPickBox(dc);
    SetCursorText(u"TIN_PICKPT");
}

// ---- TINDELPT --------------------------------------------------------------------------------------------

bool CCmd_TIN_DELPT::Start(int32_t /*param*/) {
    return TakeCurrentTinWith(&tin_points_cmd::HasPoints, u"TIN_NOPOINTS") && BeginFirstStep(u"CMD_TIN_DELPT");
}

bool CCmd_TIN_DELPT::AdjustPoint(const VzDPoint& in, VzDPoint& out, bool /*click*/) {
    // No snapping while a rectangle is dragged.
    if (Dragging) {
        PickedPoint = nullptr;
        return false;
    }
    return PickTinPoint(in, out);
}

void CCmd_TIN_DELPT::OnLButtonDown(const VzDPoint& point, VzPixelPoint /*pixel*/, bool /*shift*/, bool /*ctrl*/) {
    VzDbTIN* tin = HeldTin();
    if (!tin)
        return;
    if (!PickedPoint || !tin->points.Contains(PickedPoint)) {
        BeginDrag(point);
        return;
    }
    if (tin->points.Count() < 4) {
        Refuse(u"TIN_MUST3PT");
        return;
    }
    BeforeEdit();
    // Deleting a boundary point drops the boundary; the point's triangles go with it.
    tin->DeletePoint(PickedPoint);
    PickedPoint = nullptr;
    tin->UpdateTriangles();
    tin->ClearIsolines();
    Edited();
}

void CCmd_TIN_DELPT::OnLButtonUp(const VzDPoint& point, VzPixelPoint /*pixel*/, bool /*shift*/, bool /*ctrl*/) {
    if (!Dragging)
        return;
    VzDbTIN* tin = HeldTin();
    if (tin && BeyondDragStart(point, 5.0) && tin->points.Count() > 3) {
        // At least three points stay: those beyond the limit, in point order, are kept.
        const double x0 = std::min(DragStart.x, point.x), x1 = std::max(DragStart.x, point.x);
        const double y0 = std::min(DragStart.y, point.y), y1 = std::max(DragStart.y, point.y);
        BeforeEdit();
        if (tin->DeletePointsInRect(x0, y0, x1, y1, tin->points.Count() - 3) > 0) {
            tin->UpdateTriangles();
            tin->ClearIsolines();
            Edited();
        }
        Window->Redraw();
    }
    EndDrag();
}

void CCmd_TIN_DELPT::OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint /*pixel*/, bool /*shift*/,
                                 bool /*ctrl*/, COLORREF /*color*/) {
    if (Dragging) {
        if (BeyondDragStart(point, 2.0))
            Window->DrawRect(dc, DragStart.x, DragStart.y, point.x, point.y);
        SetCursorText(u"TIN_SELPTS");
        return;
    }
    Window->DrawPickBox(dc);
    SetCursorText(u"TIN_PICKPT");
}

// clang-format off
CBaseCmd* NewCCmd_TIN_ADDPT(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) { return new CCmd_TIN_ADDPT(v, id, w, k); }
CBaseCmd* NewCCmd_TIN_EDITPT(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) { return new CCmd_TIN_EDITPT(v, id, w, k); }
CBaseCmd* NewCCmd_TIN_DELPT(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) { return new CCmd_TIN_DELPT(v, id, w, k); }
// clang-format on
