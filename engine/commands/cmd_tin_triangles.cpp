// TINDELTR and TINSWAPTR: the commands on the triangles of a triangulated surface.

#include <algorithm>
#include <cmath>

#include "commands/cmd_classes.h"
#include "commands/cmd_tin.h"
#include "commands/cmd_view.h"
#include "entities/tin/tin_entity.h"
#include "foundation/geometry/ge_box.h"
#include "platform/dc.h"
#include "platform/win_defs.h"

namespace tin_triangles_cmd {

// Lets the user swap the shared edge of two triangles or delete triangles by click or by
// rectangle. A swap click looks for a triangle edge under the pick box and then for the triangle
// on its other side, and both must be found before anything changes. A delete click acts at once
// when it lands in a triangle; otherwise it starts a drag that the button release turns into a
// rectangle deletion. Edits follow one order: BeforeEdit, the change, UpdateTriangles,
// ClearIsolines, Edited.
constexpr COLORREF kRectangleColor = 0x0000FF;  // red

// The first triangle, in the surface's order, whose box overlaps the pick box and one of whose edges meets
// it, with that edge (its corners in the order p1-p2, p2-p3, p3-p1).
CTinTrian* PickTriangleEdge(const VzDbTIN& tin, const CGeLine& box, CTinPoint*& a, CTinPoint*& b) {
    for (auto* o = tin.triangles.GetFirst(); o; o = o->GetNextItem()) {
        auto* t = static_cast<CTinTrian*>(o);
        // The cheap box test comes first. Its comparisons are strict, so a triangle that merely
        // touches the pick box still has its edges tested.
        if (t->xmax < box.x1 || t->xmin > box.x2 || t->ymax < box.y1 || t->ymin > box.y2)
            continue;
        for (int edge = 0; edge < 3; ++edge) {
            CTinPoint *u = nullptr, *v = nullptr;
            // The edge test is needed as well: a pick box lying wholly inside a large triangle
            // overlaps its box but meets none of its edges.
            if (t->GetEdge(edge, u, v) && BoxCrossesSegment(box, CGeLine{u->x, u->y, v->x, v->y})) {
                a = u;
                b = v;
                return t;
            }
        }
    }
    return nullptr;
}

// The first other triangle that has both ends of the edge among its corners.
CTinTrian* EdgeNeighbour(const VzDbTIN& tin, const CTinTrian* picked, const CTinPoint* a, const CTinPoint* b) {
    for (auto* o = tin.triangles.GetFirst(); o; o = o->GetNextItem()) {
        auto* t = static_cast<CTinTrian*>(o);
        if (t != picked && t->HasEdge(a, b))
            return t;
    }
    return nullptr;
}

}  // namespace tin_triangles_cmd

// ---- TINSWAPTR -------------------------------------------------------------------------------------------

bool CCmd_TIN_SWAPTR::Start(int32_t /*param*/) {
    // A swap takes two triangles, so a surface with fewer is refused at the start.
    return TakeCurrentTinWith([](const VzDbTIN& tin) { return tin.triangles.Count() >= 2; }, u"TIN_NOTRI") &&
           BeginFirstStep(u"CMD_TIN_SWAPTR");
}

void CCmd_TIN_SWAPTR::OnLButtonDown(const VzDPoint& point, VzPixelPoint /*pixel*/, bool /*shift*/, bool /*ctrl*/) {
    VzDbTIN* tin = HeldTin();
    if (!tin)
        return;
    const double t = PickTolerance();
    // A square around the click, with the tolerance as half its side: a click at (10, 4) with
    // tolerance 0.5 gives (9.5, 3.5) to (10.5, 4.5).
    const CGeLine box{point.x - t, point.y - t, point.x + t, point.y + t};
    CTinPoint *a = nullptr, *b = nullptr;
    CTinTrian* picked = tin_triangles_cmd::PickTriangleEdge(*tin, box, a, b);
    if (!picked)
        return;
    CTinTrian* neighbour = tin_triangles_cmd::EdgeNeighbour(*tin, picked, a, b);
    // An edge on the rim of the surface belongs to one triangle only, so there is nothing to swap
    // with.
    if (!neighbour)
        return;
    // The snapshot must come before the swap. If the swap is then refused, the snapshot does no
    // harm, as EndEdits records nothing when the geometry is unchanged.
    BeforeEdit();
    if (!tin->SwapTriangles(picked, neighbour))
        return;
    tin->UpdateTriangles();
    tin->ClearIsolines();
    Edited();
}

void CCmd_TIN_SWAPTR::OnMouseMove(VzDC& dc, const VzDPoint& /*point*/, VzPixelPoint /*pixel*/, bool /*shift*/,
                                  bool /*ctrl*/, COLORREF /*color*/) {
    Window->DrawPickBox(dc);
    SetCursorText(u"TIN_PICKTRE");
}

// ---- TINDELTR --------------------------------------------------------------------------------------------

bool CCmd_TIN_DELTR::Start(int32_t /*param*/) {
    return TakeCurrentTinWith([](const VzDbTIN& tin) { return !tin.triangles.IsEmpty(); }, u"TIN_NOTRI") &&
           BeginFirstStep(u"CMD_TIN_DELTR");
}

void CCmd_TIN_DELTR::OnLButtonDown(const VzDPoint& point, VzPixelPoint /*pixel*/, bool shift, bool ctrl) {
    VzDbTIN* tin = HeldTin();
    if (!tin)
        return;
    // Shift or Ctrl skips the direct deletion, so that a rectangle can be started inside a
    // triangle.
    if (!shift && !ctrl) {
        if (CTinTrian* t = tin->FindTriangle(point.x, point.y)) {
            BeforeEdit();
            tin->DeleteTriangle(t);
            tin->UpdateTriangles();
            tin->ClearIsolines();
            Edited();
            return;
        }
    }
    BeginDrag(point);
}

void CCmd_TIN_DELTR::OnLButtonUp(const VzDPoint& point, VzPixelPoint /*pixel*/, bool /*shift*/, bool /*ctrl*/) {
    if (!Dragging)
        return;
    VzDbTIN* tin = HeldTin();
    // A release within 5 pixels of the start counts as a plain click and deletes nothing.
    if (tin && BeyondDragStart(point, 5.0)) {
        // The direction must be read before the corners are sorted: a drag from x = 8 to x = 3 is
        // crossing, one from 3 to 8 is not, yet both give x0 = 3 and x1 = 8.
        const bool crossing = DragStart.x > point.x;
        const double x0 = std::min(DragStart.x, point.x), x1 = std::max(DragStart.x, point.x);
        const double y0 = std::min(DragStart.y, point.y), y1 = std::max(DragStart.y, point.y);
        BeforeEdit();
        if (tin->DeleteTrianglesInRect(x0, y0, x1, y1, crossing) > 0) {
            tin->UpdateTriangles();
            tin->ClearIsolines();
            Edited();
        }
        Window->Redraw();
    }
    EndDrag();
}

void CCmd_TIN_DELTR::OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint /*pixel*/, bool /*shift*/,
                                 bool /*ctrl*/, COLORREF /*color*/) {
    if (Dragging && BeyondDragStart(point, 2.0)) {
        // The same direction test as on release, so the dotted outline announces a crossing
        // selection and the solid one the other kind.
        Crossing = DragStart.x > point.x;
        if (Crossing) {
            Window->DrawDottedRect(dc, DragStart.x, DragStart.y, point.x, point.y, tin_triangles_cmd::kRectangleColor);
        } else {
            const VzPen old = dc.SelectPen(VzPen{PS_SOLID, 1, tin_triangles_cmd::kRectangleColor});
            Window->DrawRect(dc, DragStart.x, DragStart.y, point.x, point.y);
            dc.SelectPen(old);
        }
        SetCursorText(u"TIN_SELTRS");
        return;
    }
    SetCursorText(u"TIN_PICKTR");
}

// clang-format off
CBaseCmd* NewCCmd_TIN_DELTR(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) { return new CCmd_TIN_DELTR(v, id, w, k); }
CBaseCmd* NewCCmd_TIN_SWAPTR(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) { return new CCmd_TIN_SWAPTR(v, id, w, k); }
// clang-format on
