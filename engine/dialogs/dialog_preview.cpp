/*
 * Builds a private drawing and a view of its model space, and paints that view into a rectangle of
 * a device context on request. The constructor makes the drawing before the view that shows it.
 * Construction, destruction and painting each hold a Quiet guard, which turns the engine's events
 * off and afterwards restores the setting it found. At a paint the caller's `frame` chooses the
 * zoom, for which ShowBox, ShowExtents and ExtentsOrSquare are the helpers.
 */
#include "dialogs/dialog_preview.h"

#include "database/block.h"
#include "database/drawing.h"
#include "database/events.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "view/view_window.h"

// Guards may nest: an inner one finds the events off and leaves them off, and the outermost
// restores the first setting.
VzDialogPreview::Quiet::Quiet() : were_(SetEventsEnabled(false)) {}

VzDialogPreview::Quiet::~Quiet() { SetEventsEnabled(were_); }

VzDialogPreview::VzDialogPreview() {
    Quiet quiet;
    drawing_ = std::make_unique<VzDrawing>();
    drawing_->ResetToDefaults();
    drawing_->units.modelForeColor = kForeground;
    drawing_->units.modelBackColor = kBackground;
    view_ = MakeView();
    if (VzDbBlock* model = Model())
        view_->SetBlock(model, false);
}

VzDialogPreview::~VzDialogPreview() {
    Quiet quiet;
    // Detached first, so the view holds no block while the two are destroyed.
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
    if (view_)
        PaintView(*view_, dc, rect, frame);
}

std::unique_ptr<VzWindow> VzDialogPreview::MakeView() {
    Quiet quiet;
    auto view = std::make_unique<VzWindow>();
    // No host hears of the preview's zooms, and none of them repaints a window: it has none.
    view->SuspendViewNotifications(true);
    view->SetInputMode(VzWindow::kInputPaintOnly);
    view->Settings().basePointMarker = false;
    view->SetClientSize(100, 50, false);
    return view;
}

void VzDialogPreview::PaintView(VzWindow& view, VzDC& dc, const VzRect& rect,
                                const std::function<void(VzWindow&)>& frame) {
    Quiet quiet;
    dc.FillSolidRect(rect, kBackground);
    const int width = rect.Width(), height = rect.Height();
    // Tested before the casts below, which would turn a negative size into a huge unsigned one.
    if (width <= 0 || height <= 0)
        return;
    view.SetClientSize(static_cast<uint32_t>(width), static_cast<uint32_t>(height), false);
    // Size and block content are brought up to date before `frame`, whose zooms depend on both.
    view.UpdateFromBlock();
    if (frame)
        frame(view);
    dc.SaveDC();
    // Puts the view's (0, 0) at the rectangle's corner; RestoreDC takes the shift back.
    dc.SetViewportOrg(rect.left, rect.top);
    view.RenderView(dc, VzWindow::kRenderSecondary);
    dc.RestoreDC(-1);
}

void VzDialogPreview::ShowBox(VzWindow& view, const CGeLine& box, double zoomOut) {
    view.ZoomRect(box.x1, box.y1, box.x2, box.y2);
    view.ZoomByFactor(zoomOut, false, 0.0, 0.0);
}

CGeLine VzDialogPreview::ExtentsOrSquare(const CGeLine& extents, double side) {
    const CGeLine& e = extents;
    // A box of no size elsewhere than at the origin still counts as drawn and is returned as it
    // is.
    const bool none = e.x1 == 0.0 && e.y1 == 0.0 && e.x2 == 0.0 && e.y2 == 0.0;
    return none ? CGeLine{0.0, 0.0, side, side} : e;
}

void VzDialogPreview::ShowExtents(VzWindow& view) {
    // The view zooms out by this factor for a margin.
    constexpr double kMarginZoom = 0.95;
    view.ZoomExtents();
    view.ZoomByFactor(kMarginZoom, false, 0.0, 0.0);
}
