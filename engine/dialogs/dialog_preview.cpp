#include "dialogs/dialog_preview.h"

#include "database/block.h"
#include "database/drawing.h"
#include "database/events.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "view/view_window.h"

VzDialogPreview::Quiet::Quiet() : were_(SetEventsEnabled(false)) {}

VzDialogPreview::Quiet::~Quiet() { SetEventsEnabled(were_); }

VzDialogPreview::VzDialogPreview() {
    Quiet quiet;
    drawing_ = std::make_unique<VzDrawing>();
    drawing_->ResetToDefaults();
    drawing_->units.modelForeColor = kForeground;
    drawing_->units.modelBackColor = kBackground;
    view_ = std::make_unique<VzWindow>();
    // No host hears of the preview's zooms, and none of them repaints a window: it has none.
    view_->SuspendViewNotifications(true);
    view_->SetInputMode(VzWindow::kInputPaintOnly);
    view_->Settings().basePointMarker = false;
    view_->SetClientSize(100, 50, false);
    if (VzDbBlock* model = Model())
        view_->SetBlock(model, false);
}

VzDialogPreview::~VzDialogPreview() {
    Quiet quiet;
    if (view_)
        view_->SetBlock(nullptr, false);
    // The view first, then the drawing it showed.
    view_.reset();
    drawing_.reset();
}

VzDbBlock* VzDialogPreview::Model() const { return drawing_ ? drawing_->ModelSpace() : nullptr; }

void VzDialogPreview::Paint(const VzDrawItem& item, const std::function<void(VzWindow&)>& frame) {
    if (item.dc)
        Paint(*item.dc, item.rect, frame);
}

void VzDialogPreview::Paint(VzDC& dc, const VzRect& rect, const std::function<void(VzWindow&)>& frame) {
    if (!view_)
        return;
    Quiet quiet;
    dc.FillSolidRect(rect, kBackground);
    const int width = rect.Width(), height = rect.Height();
    if (width <= 0 || height <= 0)
        return;
    view_->SetClientSize(static_cast<uint32_t>(width), static_cast<uint32_t>(height), false);
    view_->UpdateFromBlock();
    if (frame)
        frame(*view_);
    dc.SaveDC();
    dc.SetViewportOrg(rect.left, rect.top);
    view_->RenderView(dc, VzWindow::kRenderSecondary);
    dc.RestoreDC(-1);
}

void VzDialogPreview::ShowExtents(VzWindow& view) {
    // The view zooms out by this factor for a margin.
    constexpr double kMarginZoom = 0.95;
    view.ZoomExtents();
    view.ZoomByFactor(kMarginZoom, false, 0.0, 0.0);
}
