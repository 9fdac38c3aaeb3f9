// The viewport exports: the creator on a layout, the view, and the commands on the viewport's layer
// overrides (the layer-property redirection among them).
//
// The creator makes the viewport quietly and announces it once (event 132 and one add-entity record, or
// the block's skip-announcement flag cleared instead), like the other layout-only creators: a viewport
// that undo could not take back would outlive the step that made it.

#include <algorithm>
#include <cmath>

#include "api/api_create_state.h"
#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_edit.h"
#include "database/layer.h"
#include "entities/layout/layer_prop_viewport.h"
#include "entities/layout/viewport.h"

namespace {

VzDbViewport* AsViewport(HANDLE h) { return static_cast<VzDbViewport*>(AsEntityOfType(h, kEntTypeViewport)); }

// The view that shows the whole model space in a paper rectangle of the size: its centre and the scale
// (with a little margin) at which the larger of its two proportions fits.
void FitModelSpace(const VzDbBlock& layout, double width, double height, CGePoint& centre, double& scale) {
    const VzDrawing* drawing = layout.GetDrawing();
    const VzDbBlock* model = drawing ? drawing->ModelSpace() : nullptr;
    const CGeLine box = model ? model->GetDisplayExtents() : CGeLine{0.0, 0.0, 100.0, 100.0};
    centre = CGePoint{(box.x1 + box.x2) / 2.0, (box.y1 + box.y2) / 2.0};
    const double fit = std::max((box.x2 - box.x1) / width, (box.y2 - box.y1) / height) * 1.02;
    // A model space of one point keeps the scale 1 of a new viewport.
    scale = fit > 0.0 && std::isfinite(fit) ? fit : 1.0;
}

enum LayerCmdMode { kClearEntries = 1, kAddEntry = 2, kRemoveEntry = 3, kRedirect = 4, kEndRedirect = 5 };

// The layer of the viewport's drawing that the handle names, or null.
VzDbLayer* LayerOfViewport(HANDLE h, const VzDbViewport& vp) {
    auto* layer = static_cast<VzDbLayer*>(AsTableRecordOfKind(h, kVzRecLayer));
    return layer && layer->GetDrawing() == vp.GetDrawing() ? layer : nullptr;
}

}  // namespace

VZ_API HANDLE vzBlockAddViewport(HANDLE hBlock, double X, double Y, double Width, double Height,
                                 double ViewCenterX, double ViewCenterY, double ViewScale, double ViewAngle) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block || block->kind != kVzBlockLayout)
            return nullptr;
        // The rectangle normalised: a negative width or height counts from the other corner.
        const CGePoint corner{std::min(X, X + Width), std::min(Y, Y + Height)};
        const double w = std::fabs(Width), h = std::fabs(Height);
        CGePoint centre{ViewCenterX, ViewCenterY};
        double scale = ViewScale, angle = ViewAngle;
        if (!(ViewScale > 0.0) && w > 0.0 && h > 0.0) {
            FitModelSpace(*block, w, h, centre, scale);
            angle = 0.0;
        }
        // AddViewport refuses what has no area and what is not finite.
        VzDbViewport* vp = block->AddViewport(corner, w, h, centre, scale, angle);
        return FinishCreation(block, vp, true, false);
    });
}

VZ_API BOOL vzVportSetView(HANDLE hVport, double CenterX, double CenterY, double Scale, double Angle) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbViewport* vp = AsViewport(hVport);
        if (!vp || !std::isfinite(CenterX) || !std::isfinite(CenterY) || !std::isfinite(Angle))
            return 0;
        // The setter reports the change: the host hearing it may free the viewport.
        const VzEntityWatch watch = ApplyEdits(*vp, [&](VzDbEntity& e) {
            static_cast<VzDbViewport&>(e).SetView(CGePoint{CenterX, CenterY}, Scale, Angle);
        });
        if (auto* still = static_cast<VzDbViewport*>(watch.Entity()))
            still->UpdateActive();
        return 1;
    });
}

VZ_API BOOL vzVportLayerCmd(HANDLE hVport, int Mode, HANDLE hLayer) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbViewport* vp = AsViewport(hVport);
        if (!vp || Mode < kClearEntries || Mode > kEndRedirect)
            return 0;
        if (Mode == kRedirect) {
            SetLayerPropViewport(vp);
            return 1;
        }
        // Every other command first ends the redirection, so that the layers themselves answer again.
        SetLayerPropViewport(nullptr);
        switch (Mode) {
        case kClearEntries:
            vp->EditLayers([](VzDbViewport& v) {
                v.ClearLayers();
                return true;
            });
            return 1;
        case kAddEntry: {
            const VzDbLayer* layer = LayerOfViewport(hLayer, *vp);
            if (!layer)
                return 0;
            vp->EditLayers([&](VzDbViewport& v) { return v.AddLayer(*layer) != nullptr; });
            return 1;
        }
        case kRemoveEntry: {
            const VzDbLayer* layer = LayerOfViewport(hLayer, *vp);
            if (!layer)
                return 0;
            return vp->EditLayers([&](VzDbViewport& v) { return v.RemoveLayer(*layer); }) ? 1 : 0;
        }
        default:
            return 1;  // kEndRedirect
        }
    });
}
