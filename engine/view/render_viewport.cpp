// Layout viewports in the render pass: the model space seen through the viewport's frame, placed on the
// paper by the viewport's view, with the viewport's own layer switches and colours.

#include <algorithm>
#include <optional>
#include <cstdint>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/layer.h"
#include "entities/layout/viewport.h"
#include "foundation/transform_chain.h"
#include "platform/dc.h"
#include "platform/draw_helpers.h"
#include "platform/win_defs.h"
#include "view/buffer_paint.h"
#include "view/run_pixels.h"
#include "view/view_window.h"

const VzVpLayer* VzWindow::ViewportLayerEntry(const VzDbEntity& e) const {
    const VzDbLayer* layer = e.GetLayer();
    if (!viewportDrawn_ || !layer)
        return nullptr;
    return static_cast<VzDbViewport*>(viewportDrawn_)->FindLayerEntry(layer->GetId());
}

void VzWindow::DrawViewportModel(VzDC& dc, VzDbEntity& entity) {
    auto& viewport = static_cast<VzDbViewport&>(entity);
    VzDrawing* drawing = viewport.GetDrawing();
    VzDbBlock* model = drawing ? drawing->ModelSpace() : nullptr;
    // A viewport inside a viewport's picture (or in the model space itself) would show itself again.
    if (!model || viewport.owner == model || viewportDrawn_ || !(viewport.ViewScale() > 0.0))
        return;
    const CGePoint centre = viewport.ViewCenter(), paper = viewport.PaperCenter();
    const double scale = 1.0 / viewport.ViewScale();
    TransformLink link =
        TransformLink::Placement(centre.x, centre.y, paper.x, paper.y, scale, scale, viewport.ViewAngle());
    const VzPixelPoint a = DrawingToPixel(std::min(viewport.Left(), viewport.Right()),
                                          std::max(viewport.Top(), viewport.Bottom()));
    const VzPixelPoint b = DrawingToPixel(std::max(viewport.Left(), viewport.Right()),
                                          std::min(viewport.Top(), viewport.Bottom()));
    const int saved = dc.SaveDC();
    dc.IntersectDrawingClipRect(a.x, a.y, b.x, b.y);
    viewportDrawn_ = &viewport;
    for (VzDbEntity* e = model->FirstEntity(); e; e = model->NextEntity(e)) {
        if (e->flags & (kEntErased | kEntHidden))
            continue;
        const VzDbLayer* layer = e->GetLayer();
        const VzVpLayer* entry = ViewportLayerEntry(*e);
        if (entry ? !entry->on : (layer && !layer->IsOn()))
            continue;
        if (layer && !layer->IsPrintable())
            continue;
        DrawEntity(dc, *e, false, &link);
    }
    viewportDrawn_ = nullptr;
    dc.RestoreDC(saved);
}

void VzWindow::DrawViewport(VzDC& dc, VzDbEntity& entity, bool preview, const TransformLink* chain) {
    auto& viewport = static_cast<VzDbViewport&>(entity);
    if (!preview) {
        DrawViewportModel(dc, viewport);
        if (!pens_.selectedLook) {  // the model's entities left their pens: the frame takes the viewport's
            SetEntityPen(viewport);
            SetEntityFill(viewport);
        }
    }
    double x0 = std::min(viewport.Left(), viewport.Right()), y0 = std::min(viewport.Bottom(), viewport.Top());
    double x1 = std::max(viewport.Left(), viewport.Right()), y1 = std::max(viewport.Bottom(), viewport.Top());
    MapThroughChain(chain, x0, y0);
    MapThroughChain(chain, x1, y1);
    const bool border = viewport.HasBorder();
    if (viewport.IsActive()) {
        // The active viewport of its layout: a dotted frame three pixels wide that shows on any paper.
        const VzPixelPoint a = DrawingToPixel(x0, y1), b = DrawingToPixel(x1, y0);
        const VzPen oldPen = dc.SelectPen(VzPen{PS_DOT, 1, 0x000000});
        const int oldRop = dc.SetROP2(R2_NOTXORPEN);
        const int oldMode = dc.SetBkMode(TRANSPARENT);
        DrawThickRect(dc, VzRect{a.x, a.y, b.x, b.y});
        dc.SetBkMode(oldMode);
        dc.SetROP2(oldRop);
        dc.SelectPen(oldPen);
    } else if (border) {
        // In a preview the caller's pen draws it.
        std::optional<VzStylePenScope> pen;
        if (!preview)
            pen.emplace(dc, EntityPaintStyle());
        DrawRect(dc, x0, y0, x1, y1);
    }
    if (pens_.selectedLook && !preview) {
        const VzStylePenScope pen(dc, EntityPaintStyle());
        DrawRectGrid(dc, VzDPoint{(x0 + x1) / 2, (y0 + y1) / 2}, x1 - x0, y1 - y0, 0.0);
        if (!border)
            DrawRect(dc, x0, y0, x1, y1);
    }
}
