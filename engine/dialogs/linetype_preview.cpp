#include "dialogs/linetype_preview.h"

#include <algorithm>
#include <cmath>

#include "database/block.h"
#include "database/drawing.h"
#include "database/linetype.h"
#include "entities/linear/line.h"
#include "platform/dc.h"
#include "platform/dialog.h"

namespace {

// Palette colour 7: drawn in the view's foreground colour.
constexpr uint32_t kForegroundColorValue = 0x80000007u;
// The preview shows this many repetitions of the pattern.
constexpr double kPatternRepeats = 8.0;

}  // namespace

VzLinetypePreview::VzLinetypePreview() {
    VzDialogPreview::Quiet quiet;
    VzDrawing& drawing = preview_.Drawing();
    VzDbBlock* model = preview_.Model();
    pattern_ = drawing.Linetypes().Add(u"Preview");
    line_ = model ? model->AddLine({0.0, 0.0}, {100.0, 0.0}) : nullptr;
    if (line_) {
        line_->color = kForegroundColorValue;
        if (VzDbLinetype* continuous = drawing.Linetypes().FindContinuous())
            line_->SetLinetype(continuous);
    }
}

VzLinetypePreview::~VzLinetypePreview() = default;

void VzLinetypePreview::Show(const VzDbLinetype* linetype) {
    if (!linetype || !line_)
        return;
    VzDialogPreview::Quiet quiet;
    // The special linetypes draw the line solid; any other lends its pattern and scale to the copy, with
    // its texts and shapes as the edited drawing's styles and fonts rendered them (the preview's drawing
    // has none of those styles).
    VzDbLinetype* shown = preview_.Drawing().Linetypes().FindContinuous();
    if (!linetype->IsSpecial() && pattern_) {
        pattern_->CopyRenderedFrom(*linetype);
        shown = pattern_;
    }
    const double scaled = linetype->IsSpecial() ? 0.0 : linetype->scale * linetype->PatternLength();
    const double length = std::isfinite(scaled) && scaled > 0.0 ? kPatternRepeats * scaled : 1.0;
    line_->SetLinetype(shown);
    line_->seg = CGeLine{0.0, 0.0, length, 0.0};
    line_->MarkChanged();
}

void VzLinetypePreview::Paint(VzDC& dc, const VzRect& rect) {
    preview_.Paint(dc, rect, VzDialogPreview::ShowExtents);
}

void VzLinetypePreview::Paint(const VzDrawItem& item) {
    if (item.dc)
        Paint(*item.dc, item.rect);
}
