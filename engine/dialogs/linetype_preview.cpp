#include "dialogs/linetype_preview.h"

#include <algorithm>
#include <cmath>

#include "database/block.h"
#include "database/drawing.h"
#include "database/events.h"
#include "database/linetype.h"
#include "entities/linear/line.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "view/view_window.h"

namespace {

// Palette colour 7: drawn in the view's foreground colour.
constexpr uint32_t kForegroundColorValue = 0x80000007u;
// The preview shows this many repetitions of the pattern, and zooms out by this factor for a margin.
constexpr double kPatternRepeats = 8.0;
constexpr double kMarginZoom = 0.95;

// The host hears nothing of the preview's drawing and view: they are the dialog's own.
class EventsOff {
public:
    EventsOff() : were_(SetEventsEnabled(false)) {}
    ~EventsOff() { SetEventsEnabled(were_); }
    EventsOff(const EventsOff&) = delete;
    EventsOff& operator=(const EventsOff&) = delete;

private:
    bool were_;
};

}  // namespace

VzLinetypePreview::VzLinetypePreview() {
    EventsOff quiet;
    drawing_ = std::make_unique<VzDrawing>();
    drawing_->ResetToDefaults();
    drawing_->units.modelForeColor = kForeground;
    drawing_->units.modelBackColor = kBackground;
    VzDbBlock* model = drawing_->ModelSpace();
    pattern_ = drawing_->Linetypes().Add(u"Preview");
    line_ = model ? model->AddLine({0.0, 0.0}, {100.0, 0.0}) : nullptr;
    if (line_) {
        line_->color = kForegroundColorValue;
        if (VzDbLinetype* continuous = drawing_->Linetypes().FindContinuous())
            line_->SetLinetype(continuous);
    }
    view_ = std::make_unique<VzWindow>();
    // No host hears of the preview's zooms, and none of them repaints a window: it has none.
    view_->SuspendViewNotifications(true);
    view_->SetInputMode(VzWindow::kInputPaintOnly);
    view_->Settings().basePointMarker = false;
    view_->SetClientSize(100, 50, false);
    if (model)
        view_->SetBlock(model, false);
}

VzLinetypePreview::~VzLinetypePreview() {
    EventsOff quiet;
    if (view_)
        view_->SetBlock(nullptr, false);
    view_.reset();
    drawing_.reset();
}

void VzLinetypePreview::Show(const VzDbLinetype* linetype) {
    if (!linetype || !line_ || !view_)
        return;
    EventsOff quiet;
    // The special linetypes draw the line solid; any other lends its pattern and scale to the copy, with
    // its texts and shapes as the edited drawing's styles and fonts rendered them (the preview's drawing
    // has none of those styles).
    VzDbLinetype* shown = drawing_->Linetypes().FindContinuous();
    if (!linetype->IsSpecial() && pattern_) {
        pattern_->CopyRenderedFrom(*linetype);
        shown = pattern_;
    }
    const double scaled = linetype->IsSpecial() ? 0.0 : linetype->scale * linetype->PatternLength();
    const double length = std::isfinite(scaled) && scaled > 0.0 ? kPatternRepeats * scaled : 1.0;
    line_->SetLinetype(shown);
    line_->seg = CGeLine{0.0, 0.0, length, 0.0};
    line_->MarkChanged();
    view_->UpdateFromBlock();
}

void VzLinetypePreview::Paint(VzDC& dc, const VzRect& rect) {
    if (!view_)
        return;
    EventsOff quiet;
    dc.FillSolidRect(rect, kBackground);
    const int width = rect.Width(), height = rect.Height();
    if (width <= 0 || height <= 0)
        return;
    view_->SetClientSize(static_cast<uint32_t>(width), static_cast<uint32_t>(height), false);
    view_->ZoomExtents();
    view_->ZoomByFactor(kMarginZoom, false, 0.0, 0.0);
    dc.SaveDC();
    dc.SetViewportOrg(rect.left, rect.top);
    view_->RenderView(dc, VzWindow::kRenderSecondary);
    dc.RestoreDC(-1);
}

void VzLinetypePreview::Paint(const VzDrawItem& item) {
    if (item.dc)
        Paint(*item.dc, item.rect);
}
