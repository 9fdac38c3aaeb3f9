/*
 * Keeps one hatch entity inside a private preview drawing and rebuilds it when its area or pattern
 * is set; painting only draws what is there. The scale in Show is computed from the width SetArea
 * stored, and SetArea does not recompute it, so a new size needs SetArea first and Show after it.
 */
#include "dialogs/hatch_preview.h"

#include <cmath>

#include "database/block.h"
#include "database/entity_create.h"
#include "entities/hatch/hatch.h"
#include "platform/dialog.h"

VzHatchPreview::VzHatchPreview(COLORREF color) {
    VzDialogPreview::Quiet quiet;
    VzDbBlock* model = preview_.Model();
    // Stays null when there is no model block; SetArea and Show then return without doing
    // anything.
    hatch_ = model ? static_cast<VzDbHatch*>(NewEntityOfType(model, kEntTypeHatch)) : nullptr;
    if (hatch_)
        hatch_->color = color & 0xFFFFFF;
    SetArea(100, 50);
}

VzHatchPreview::~VzHatchPreview() = default;

void VzHatchPreview::SetArea(int width, int height) {
    if (!hatch_ || width <= 0 || height <= 0)
        return;
    VzDialogPreview::Quiet quiet;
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
    VzDialogPreview::Quiet quiet;
    if (lines.empty()) {
        hatch_->ResetPattern();
    } else {
        hatch_->SetPatternLines(lines);
        hatch_->SetPatternName(name);
        const double size = HatchPatternExtent(lines);
        // With a width of 100 and an extent of 10 this gives 100 / 10 / 5.123, about 1.95.
        const double scale = size > 0.0 ? width_ / size / kRepeatsAcross : 1.0;
        hatch_->SetScale(std::isfinite(scale) && scale > 0.0 ? scale : 1.0);
    }
    hatch_->SetAngle(std::isfinite(angle) ? angle : 0.0);
    hatch_->Regenerate();
    hatch_->Update();
}

void VzHatchPreview::Paint(VzDC& dc, const VzRect& rect) { preview_.Paint(dc, rect, VzDialogPreview::ShowExtents); }

void VzHatchPreview::Paint(const VzDrawItem& item) {
    if (item.dc)
        Paint(*item.dc, item.rect);
}
