// Layout viewports in the render pass: the model space seen through the viewport's frame, placed on the
// paper by the viewport's view, with the viewport's own layer switches and colours.

#include <algorithm>
#include <cstdint>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/layer.h"
#include "entities/layout/viewport.h"
#include "foundation/transform_chain.h"
#include "platform/dc.h"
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
    dc.IntersectClipRect(a.x, a.y, b.x, b.y);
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
