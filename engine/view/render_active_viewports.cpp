// Active viewports seen from model space: their frames with the orientation mark and the six handles, the
// preview of a handle drag, and the view commands that activate, deactivate and switch between a layout
// viewport and the model-space area it shows.

#include <algorithm>
#include <cmath>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/selection_settings.h"
#include "entities/layout/active_viewport.h"
#include "entities/layout/viewport.h"
#include "foundation/geometry/ge_box.h"
#include "platform/dc.h"
#include "platform/win_defs.h"
#include "view/view_window.h"

namespace {

// Zooming to a viewport shows its frame with this much room around it.
constexpr double kViewportZoomMargin = 1.5;

VzActVport* FirstEntry(VzDbBlock* model) {
    return model ? static_cast<VzActVport*>(model->ActiveViewports().GetFirst()) : nullptr;
}

VzActVport* NextEntry(const VzActVport* entry) { return static_cast<VzActVport*>(entry->GetNextItem()); }

// The rectangle with the box's centre and `factor` times its width and height.
VzDRect Grown(const CGeLine& box, double factor) {
    CGeLine grown = box;
    ScaleBoxAboutCentre(grown, factor);
    return VzDRect{grown.x1, grown.y1, grown.x2, grown.y2}.Ordered();
}

}  // namespace

bool VzWindow::HasActiveViewports() {
    VzDbBlock* block = LiveBlock();
    return block && ::HasActiveViewports(block);
}

void VzWindow::DrawActiveViewports(VzDC& dc) {
    VzDbBlock* block = LiveBlock();
    if (!block || block->kind != kVzBlockModel)
        return;
    const VzSelSettings& sel = EngineSelSettings();
    const VzDRect v = Visible().Ordered();
    const int s = sel.gripSize;
    const auto pixel = [&](const CGePoint& p) {
        const VzPixelPoint q = DrawingToPixel(p.x, p.y);
        return VzPoint{q.x, q.y};
    };
    for (VzActVport* entry = FirstEntry(block); entry; entry = NextEntry(entry)) {
        if (!entry->Viewport())
            continue;  // its viewport is gone: nothing to show
        const CGeLine& box = entry->Box();
        if (!(box.x2 >= v.x0 && box.x1 <= v.x1 && box.y1 <= v.y1 && box.y2 >= v.y0))
            continue;
        // The frame and the orientation mark: up marker, centre, rotation handle.
        const VzPen oldPen = dc.SelectPen(VzPen{PS_SOLID, 3, COLORREF(sel.colorLine1)});
        const VzPoint frame[5] = {pixel(entry->Corner(0)), pixel(entry->Corner(1)), pixel(entry->Corner(2)),
                                  pixel(entry->Corner(3)), pixel(entry->Corner(0))};
        dc.Polyline(frame, 5);
        const VzPoint mark[3] = {pixel(entry->Upright()), pixel(entry->Centre()), pixel(entry->RotationHandle())};
        dc.Polyline(mark, 3);
        // The handles, wherever they lie: a dragged one may be far outside the view.
        dc.SelectPen(VzPen{PS_SOLID, 1, COLORREF(sel.gripColorBorder)});
        const VzBrush oldBrush = dc.SelectBrush(VzBrush{BS_SOLID, HS_HORIZONTAL, COLORREF(sel.gripColorFill)});
        for (int h = 0; h < VzActVport::kHandleCount; ++h) {
            const VzPoint c = pixel(entry->Handle(h));
            if (s != 0) {
                const VzPoint square[4] = {
                    {c.x - s, c.y - s}, {c.x - s, c.y + s}, {c.x + s, c.y + s}, {c.x + s, c.y - s}};
                dc.Polygon(square, 4);
            } else {
                const VzPoint dot[2] = {c, {c.x + 1, c.y + 1}};
                dc.Polyline(dot, 2);
            }
        }
        dc.SelectBrush(oldBrush);
        dc.SelectPen(oldPen);
    }
}

void VzWindow::DrawActiveViewportDrag(VzDC& dc, VzPixelPoint cursor) {
    VzActVport* entry = GetDraggedEntry(LiveBlock());
    if (!entry || !entry->Viewport())
        return;
    const int h = entry->selected;
    if (h < 0 || h >= VzActVport::kHandleCount)
        return;
    const VzDPoint c = PixelToDrawing(cursor.x, cursor.y);
    // The line runs to the centre for a move or a turn, to the corner's place before the drag otherwise.
    const CGePoint anchor = h <= 1 ? entry->Centre() : entry->Corner(h - 2);
    const VzPixelPoint a = DrawingToPixel(anchor.x, anchor.y);
    const VzPoint line[2] = {{cursor.x, cursor.y}, {a.x, a.y}};
    dc.Polyline(line, 2);
    VzActVportPreview next;
    if (!entry->DragTo(CGePoint{c.x, c.y}, &next))
        return;  // a turn about the cursor's own point has no direction
    VzPoint frame[5];
    for (int i = 0; i < 5; ++i) {
        const CGePoint& p = next.corners[i % 4];
        const VzPixelPoint q = DrawingToPixel(p.x, p.y);
        frame[i] = VzPoint{q.x, q.y};
    }
    dc.Polyline(frame, 5);
}

void VzWindow::ToggleViewportAtCursor(bool activate) {
    VzDbBlock* layout = LiveBlock();
    if (!layout || layout->kind != kVzBlockLayout || !drawing_)
        return;
    VzDbViewport* v = layout->FindViewportAt(CGePoint{cursorPoint_.x, cursorPoint_.y});
    VzDbBlock* model = drawing_->ModelSpace();
    if (!v || !model)
        return;
    if (v->IsActive()) {
        if (activate)
            return;
        SetViewportActive(model, v, false);
        // A flag without its entry would keep the viewport marked active for good: it could be neither
        // activated (already active) nor deactivated (no entry) again.
        v->SetActiveFlag(false);
        CancelAll(false, true);
        return;
    }
    if (!activate)
        return;
    ShowViewportInModel(model, v);
}

void VzWindow::ShowViewportInModel(VzDbBlock* model, VzDbViewport* v) {
    ShowModelSpace();
    model->Unselect();
    SetViewportActive(model, v, true);
    CGeLine frame;
    v->GetModelFrame(frame);
    if (!IsLocked())
        ShowRect(Grown(frame, kViewportZoomMargin));
}

void VzWindow::ZoomToViewportAtCursor() {
    VzDbBlock* block = LiveBlock();
    if (!block || !drawing_)
        return;
    if (block->kind == kVzBlockLayout) {
        VzDbViewport* v = block->FindViewportAt(CGePoint{cursorPoint_.x, cursorPoint_.y});
        VzDbBlock* model = drawing_->ModelSpace();
        if (!v || !model)
            return;
        ShowViewportInModel(model, v);
        return;
    }
    VzActVport* entry = FindActiveViewportAt(block, CGePoint{cursorPoint_.x, cursorPoint_.y}, UnitsPerPixel());
    VzDbViewport* v = entry ? entry->Viewport() : nullptr;
    VzDbBlock* layout = v ? v->owner : nullptr;
    if (!layout || !SetBlock(layout, true))
        return;
    const CGeLine paper{std::min(v->Left(), v->Right()), std::min(v->Bottom(), v->Top()),
                        std::max(v->Left(), v->Right()), std::max(v->Bottom(), v->Top())};
    if (!IsLocked())
        ShowRect(Grown(paper, kViewportZoomMargin));
}
