// The magnifier: an inset in the lower-right corner of the view showing the drawing around the cursor
// enlarged, drawn last by the cursor overlay on every mouse move. The view lends itself for the inset's
// render (its mapping set to the inset and put back), as the off-screen renders do.

#include <cstdint>
#include <memory>
#include <utility>

#include "database/events_view.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "view/view_window.h"

void VzWindow::SetMagnifier(bool shown, int32_t width, int32_t height, int32_t level, int32_t flags) {
    magnifier_.shown = shown;
    if (width >= 50 && width <= 500 && height >= 50 && height <= 500 &&
        (width != magnifier_.width || height != magnifier_.height)) {
        magnifier_.width = width;
        magnifier_.height = height;
        magnifierBitmap_.Reset(width, height, 0u);
    }
    // Taken as unsigned: a negative level is out of range like 6.
    if (uint32_t(level) <= 5u)
        magnifier_.level = level;
    if (flags >= 0)
        magnifier_.flags = flags;
}

bool VzWindow::CursorInMagnifier(int32_t x, int32_t y) const {
    if (!magnifier_.shown)
        return false;
    const int64_t w = s_.clientWidth, h = s_.clientHeight;
    return w - magnifier_.width < x && x < w && h - magnifier_.height < y && y < h;
}

void VzWindow::FireMagnifierEvent() {
    FireMagnifier(this, drawing_, block_, magnifier_.shown, magnifier_.width, magnifier_.height, magnifier_.level,
                  magnifier_.flags);
}

void VzWindow::DrawMagnifier(VzDC& dc) {
    // A host painting into the inset's own render cannot start another one.
    if (magnifierDrawing_)
        return;
    const int32_t w = magnifier_.width, h = magnifier_.height;
    if (magnifierBitmap_.Width() != w || magnifierBitmap_.Height() != h)
        magnifierBitmap_.Reset(w, h, 0u);
    const int32_t clientWidth = int32_t(s_.clientWidth), clientHeight = int32_t(s_.clientHeight);
    const double factor = kMagnifierFactors[magnifier_.level >= 0 && magnifier_.level <= 8 ? magnifier_.level : 2];
    magnifierDrawing_ = true;
    {
        VzDC inset(magnifierBitmap_);
        inset.FillSolidRect(VzRect{0, 0, w, h}, background_);
        // A copy of our own rather than SaveState: an off-screen render may hold that copy already.
        const State kept = s_;
        if (!IsLocked()) {
            const double halfWidth = w * UnitsPerPixel() / factor / 2;
            const double halfHeight = h * UnitsPerPixel() / factor / 2;
            VzDRect target{cursorPoint_.x - halfWidth, cursorPoint_.y - halfHeight, cursorPoint_.x + halfWidth,
                           cursorPoint_.y + halfHeight};
            if (target.IsZero())
                target = s_.extents;
            s_.target = target;
        }
        s_.clientLeft = s_.clientTop = 0;
        SetClientSize(uint32_t(w), uint32_t(h), true);
        // Translucent fills need their scratch picture at the inset's size; the view's own one (if a pass
        // holds it) is kept aside meanwhile.
        std::unique_ptr<VzBitmap> viewAlpha = std::move(alphaBuffer_);
        const bool alpha = settings_.translucent && CreateAlphaBuffer(inset);
        RenderView(inset, kRenderSecondary);
        if (alpha)
            FreeAlphaBuffer();
        alphaBuffer_ = std::move(viewAlpha);
        s_ = kept;
    }
    const int x = clientWidth - w, y = clientHeight - h;
    dc.BitBlt(x, y, w, h, magnifierBitmap_, 0, 0, SRCCOPY);
    const VzPen oldPen = dc.SelectPen(VzPen{PS_SOLID, 1, settings_.foregroundColor});
    const VzPoint edges[3] = {{x, clientHeight - 1}, {x, y}, {clientWidth - 1, y}};
    dc.Polyline(edges, 3);
    if (magnifier_.flags & 1) {
        // Arms from 8 to 2 pixels off the centre: a polyline leaves out its last point, so a 4-pixel gap
        // stays in the middle.
        const int cx = x + w / 2, cy = y + h / 2;
        const VzPoint arms[4][2] = {{{cx, cy - 8}, {cx, cy - 2}},
                                    {{cx, cy + 2}, {cx, cy + 8}},
                                    {{cx - 8, cy}, {cx - 2, cy}},
                                    {{cx + 2, cy}, {cx + 8, cy}}};
        for (const auto& arm : arms)
            dc.Polyline(arm, 2);
    }
    dc.SelectPen(oldPen);
    magnifierDrawing_ = false;
}
