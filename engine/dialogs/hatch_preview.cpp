#include "dialogs/hatch_preview.h"

#include <cmath>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/events.h"
#include "entities/hatch/hatch.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "view/view_window.h"

namespace {

// The preview zooms out by this factor for a margin.
constexpr double kHatchPreviewMargin = 0.95;

}  // namespace

VzHatchPreview::VzHatchPreview(COLORREF color) {
    VzEventsOffScope quiet;
    drawing_ = std::make_unique<VzDrawing>();
    drawing_->ResetToDefaults();
    drawing_->units.modelBackColor = kBackground;
    VzDbBlock* model = drawing_->ModelSpace();
    hatch_ = model ? static_cast<VzDbHatch*>(NewEntityOfType(model, kEntTypeHatch)) : nullptr;
    if (hatch_)
        hatch_->color = color & 0xFFFFFF;
    view_ = std::make_unique<VzWindow>();
    // No host hears of the preview's zooms, and none of them repaints a window: it has none.
    view_->SuspendViewNotifications(true);
    view_->SetInputMode(VzWindow::kInputPaintOnly);
    view_->Settings().basePointMarker = false;
    view_->SetClientSize(100, 50, false);
    if (model)
        view_->SetBlock(model, false);
    SetArea(100, 50);
}

VzHatchPreview::~VzHatchPreview() {
    VzEventsOffScope quiet;
    if (view_)
        view_->SetBlock(nullptr, false);
    view_.reset();
    drawing_.reset();
}

void VzHatchPreview::SetArea(int width, int height) {
    if (!hatch_ || width <= 0 || height <= 0)
        return;
    VzEventsOffScope quiet;
    width_ = width;
    height_ = height;
    const CGePoint corners[4] = {{-0.01, 0.0}, {-0.01, height_}, {width_, height_}, {width_, 0.0}};
    HatchPreviewSetBoundary(*hatch_, corners);
    hatch_->Regenerate();
    hatch_->Update();
}

void VzHatchPreview::Show(const std::vector<VzHatchPatternLine>& lines, std::u16string_view name, double angle) {
    if (!hatch_)
        return;
    VzEventsOffScope quiet;
    if (lines.empty()) {
        hatch_->ResetPattern();
    } else {
        hatch_->SetPatternLines(lines);
        hatch_->SetPatternName(name);
        const double size = HatchPatternExtent(lines);
        const double scale = size > 0.0 ? width_ / size / kRepeatsAcross : 1.0;
        hatch_->SetScale(std::isfinite(scale) && scale > 0.0 ? scale : 1.0);
    }
    hatch_->SetAngle(std::isfinite(angle) ? angle : 0.0);
    hatch_->Regenerate();
    hatch_->Update();
    if (view_)
        view_->UpdateFromBlock();
}

void VzHatchPreview::Paint(VzDC& dc, const VzRect& rect) {
    if (!view_)
        return;
    VzEventsOffScope quiet;
    dc.FillSolidRect(rect, kBackground);
    const int width = rect.Width(), height = rect.Height();
    if (width <= 0 || height <= 0)
        return;
    view_->SetClientSize(static_cast<uint32_t>(width), static_cast<uint32_t>(height), false);
    view_->ZoomExtents();
    view_->ZoomByFactor(kHatchPreviewMargin, false, 0.0, 0.0);
    dc.SaveDC();
    dc.SetViewportOrg(rect.left, rect.top);
    dc.IntersectClipRect(0, 0, width, height);
    view_->RenderView(dc, VzWindow::kRenderSecondary);
    dc.RestoreDC(-1);
}

void VzHatchPreview::Paint(const VzDrawItem& item) {
    if (item.dc)
        Paint(*item.dc, item.rect);
}
