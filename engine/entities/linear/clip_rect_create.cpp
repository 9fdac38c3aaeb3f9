// The block's creator of clip rectangles and the defaults a new one takes.
#include <limits>

#include "database/block.h"
#include "database/drawing.h"
#include "database/layer.h"
#include "entities/linear/clip_rect.h"

// Numbers new clip rectangles and gives them their defaults, by two routes that meet in
// ApplyNewClipRectDefaults. NewClipRect asks its block for the highest number before the new
// rectangle is added, while TakeNewClipDefaults gets that number from its caller.
int32_t NextClipRectNumber(int32_t highest) {
    if (highest < 0)
        return 1;
    // 7 gives 8 and 0 gives 1; at 2147483647 adding one would overflow, so that number is given
    // again.
    return highest == std::numeric_limits<int32_t>::max() ? highest : highest + 1;
}

void ApplyNewClipRectDefaults(VzDbClipRect& rect, int32_t number) {
    // Without a drawing the colour and layer stay as they were; number and line weight are still
    // set.
    if (VzDrawing* drawing = rect.GetDrawing()) {
        rect.SetColor(drawing->units.clipRectColor & 0xFFFFFFu);
        if (VzDbLayer* layer = drawing->Layers().FindDefaultLayer())
            rect.SetLayer(layer);
    }
    rect.SetNumber(number);
    rect.lineWeight = 0;
}

bool VzDbClipRect::GetClipFrame(CGePoint& centre, double& width, double& height, double& angle) const {
    centre = GetCenter();
    width = GetWidth();
    height = GetHeight();
    angle = GetAngle();
    return true;
}

void VzDbClipRect::TakeNewClipDefaults(int32_t highestInUse) {
    ApplyNewClipRectDefaults(*this, NextClipRectNumber(highestInUse));
}

VzDbClipRect* VzDbBlock::NewClipRect() {
    if (kind != kVzBlockModel)
        return nullptr;
    const int32_t number = NextClipRectNumber(MaxClipRectNumber());
    auto* rect = VzDbClipRect::Create(this);
    if (!AddEntity(rect)) {
        // A rectangle the block did not take is still owned here.
        delete rect;
        return nullptr;
    }
    ApplyNewClipRectDefaults(*rect, number);
    return rect;
}
