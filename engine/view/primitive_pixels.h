#pragma once

#include <array>

#include "platform/dc.h"
#include "view/view_window.h"

// The one pixel list of the view's drawing primitives, shared by every view: a primitive builds its
// polyline here from index 0 and hands it to the surface; valid during one primitive call only (GUI
// thread, one primitive at a time). One entry more than a list keeps, for its closing point.
using VzPrimitivePixels = std::array<VzPoint, VzWindow::kPrimitivePoints + 1>;
VzPrimitivePixels& PrimitivePixels();

// Narrows [t0, t1] to the parameters t where start + t * step lies in [low, high] (one axis of a line
// clipped to a box); false when nothing is left.
bool ClipLineParameter(double start, double step, double low, double high, double& t0, double& t1);

// The one-pixel dot: a polyline paints every pixel but its last point.
void DrawPixelDot(VzDC& dc, int x, int y);

// Collects a polyline in the shared pixel list: at most kPrimitivePoints pixels, with `dropRepeats` a
// pixel equal to the previous kept one is left out.
class VzPixelChain {
public:
    explicit VzPixelChain(bool dropRepeats) : pixels_(PrimitivePixels()), dropRepeats_(dropRepeats) {}
    // False once the list is full (the pixel is not kept then).
    bool Add(VzPoint p) {
        if (count_ >= VzWindow::kPrimitivePoints)
            return false;
        if (!dropRepeats_ || count_ == 0 || p.x != pixels_[count_ - 1].x || p.y != pixels_[count_ - 1].y)
            pixels_[count_++] = p;
        return true;
    }
    // Appends the first pixel unless the last one equals it (the list keeps one entry for it).
    void Close() {
        if (count_ > 1 && (pixels_[count_ - 1].x != pixels_[0].x || pixels_[count_ - 1].y != pixels_[0].y))
            pixels_[count_++] = pixels_[0];
    }
    // Empties the list for the next piece of a long polyline.
    void Restart() { count_ = 0; }
    int Count() const { return count_; }
    const VzPoint* Data() const { return pixels_.data(); }
    const VzPoint& Last() const { return pixels_[count_ - 1]; }
    const VzPoint& First() const { return pixels_[0]; }

private:
    VzPrimitivePixels& pixels_;
    bool dropRepeats_;
    int count_ = 0;
};
