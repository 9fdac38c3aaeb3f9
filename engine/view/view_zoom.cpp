// The view's zoom, pan, zoom-previous, temporary zoom and scroll-bar operations.

#include <algorithm>
#include <cmath>
#include <limits>

#include "view/view_window.h"

namespace {

// Shared by all views: the reason of the last push, so a run of wheel steps or scroll moves across
// the stack keeps one entry.
int32_t g_lastPushReason = 0;

// Whole pixels of a drawing length, rounded, kept inside the 32-bit range.
int64_t PixelCount(double length, double unitsPerPixel) {
    const double v = std::trunc(length / unitsPerPixel + 0.5);
    if (!(v > 0))
        return 0;
    return v >= double(std::numeric_limits<int64_t>::max() / 2) ? std::numeric_limits<int64_t>::max() / 2
                                                                 : static_cast<int64_t>(v);
}

}  // namespace

int32_t VzWindow::LastPushReason() { return g_lastPushReason; }
void VzWindow::ResetLastPushReason() { g_lastPushReason = 0; }

bool VzWindow::ShowRect(const VzDRect& candidate, bool refit) {
    if (s_.locked || !candidate.IsFinite())
        return false;
    const VzDRect& rect = candidate.IsZero() ? s_.extents : candidate;
    if (rect.IsZero())
        return false;
    s_.target = rect;
    if (refit)
        ZoomToRect();
    return true;
}

bool VzWindow::ZoomWindow(const VzDRect& rect, bool refit) { return ShowRect(rect, refit); }

void VzWindow::ZoomRect(double x0, double y0, double x1, double y1) {
    if (!VzDRect{x0, y0, x1, y1}.IsFinite())
        return;
    ShowRect(VzDRect{x0, y0, x1, y1}.Ordered());
}

void VzWindow::Pan(double dx, double dy) {
    const VzDRect& t = s_.target;
    ShowRect({t.x0 + dx, t.y0 + dy, t.x1 + dx, t.y1 + dy});
}

void VzWindow::PanThird(int32_t direction) {
    const double w = s_.visible.Width() * kPanThird, h = s_.visible.Height() * kPanThird;
    switch (direction) {
    case 0: Pan(-w, 0); break;
    case 1: Pan(0, h); break;
    case 2: Pan(w, 0); break;
    case 3: Pan(0, -h); break;
    default: break;
    }
}

void VzWindow::CenterAt(VzDPoint p) {
    Pan(p.x - s_.visible.CenterX(), p.y - s_.visible.CenterY());
}

void VzWindow::ZoomByFactor(double k, bool usePoint, double x, double y) {
    if (!(k > 0) || !std::isfinite(k))
        return;
    const double s = s_.unitsPerPixelX;
    if (s_.minScale > s / k) {
        k = s / s_.minScale;
    } else {
        // Without extents the zoom-out limit is 0; then there is no upper bound rather than a collapse
        // of the view to nothing.
        const double bound = s_.limitsScale > 0 ? s_.limitsScale : s_.zoomOutLimit;
        if (bound > 0 && s / k > bound)
            k = s / bound;
    }
    const VzDRect& v = s_.visible;
    const double px = usePoint ? x : s_.target.CenterX();
    const double py = usePoint ? y : s_.target.CenterY();
    const double left = px - (px - v.x0) / k, right = px + (v.x1 - px) / k;
    const double bottom = py - (py - v.y0) / k, top = py + (v.y1 - py) / k;
    const double cx = (left + right) / 2, cy = (bottom + top) / 2;
    const double hw = s_.target.Width() / k / 2, hh = s_.target.Height() / k / 2;
    ShowRect({cx - hw, cy - hh, cx + hw, cy + hh});
}

bool VzWindow::SetPixelSize(double u) {
    if (!(u > 0))
        return false;
    ZoomByFactor(s_.unitsPerPixelX / u, false, 0, 0);
    return true;
}

bool VzWindow::SetViewWidth(double w) {
    if (!(w > 0))
        return false;
    ZoomByFactor(s_.visible.Width() / w, false, 0, 0);
    return true;
}

bool VzWindow::SetViewHeight(double h) {
    if (!(h > 0))
        return false;
    ZoomByFactor(s_.visible.Height() / h, false, 0, 0);
    return true;
}

void VzWindow::ZoomCenterScale(double x, double y, double u) {
    const double w = s_.clientWidth, h = s_.clientHeight;
    // Extents without width and height give a zoom-out limit of 0, which bounds nothing (as for the zoom
    // by a factor): otherwise no scale could ever be set.
    const bool aboveLimit = s_.zoomOutLimit > 0 && u > s_.zoomOutLimit;
    if (!(u >= s_.minScale) || aboveLimit) {
        const double hw = s_.target.Width() / 2, hh = s_.target.Height() / 2;
        ShowRect({x - hw, y - hh, x + hw, y + hh});
    } else {
        ShowRect({x - w * u / 2, y - h * u / 2, x + w * u / 2, y + h * u / 2});
    }
}

void VzWindow::ZoomExtents() {
    if (s_.extents.IsZero())
        return;
    // The extents are shown whole, beyond any limits box: no upper bound and no holding for this call.
    const double keep = s_.limitsScale;
    s_.limitsScale = 0;
    ShowRect(s_.extents.Scaled(1.01));
    s_.limitsScale = keep;
}

void VzWindow::ZoomPage() {
    if (!s_.page.IsZero())
        ShowRect(s_.page.Scaled(1.01));
}

void VzWindow::ZoomLimits() {
    if (!s_.limits.IsZero())
        ShowRect(s_.limits);
}

void VzWindow::PushView(int32_t reason) {
    if (s_.tempZoomActive)
        return;
    int32_t& n = s_.zoomStackCount;
    if (n > 0) {
        if (reason != 0 && reason == g_lastPushReason)
            return;
        g_lastPushReason = reason;
        if (s_.visible == s_.zoomStack[n - 1])
            return;
    }
    if (n < kZoomStackSize) {
        s_.zoomStack[n++] = s_.visible;
    } else {
        std::move(s_.zoomStack + 1, s_.zoomStack + kZoomStackSize, s_.zoomStack);
        s_.zoomStack[kZoomStackSize - 1] = s_.visible;
    }
    if (reason == 0)
        g_lastPushReason = 0;
}

void VzWindow::ZoomPrevious() {
    if (s_.zoomStackCount <= 0)
        return;
    const VzDRect top = s_.zoomStack[--s_.zoomStackCount];
    s_.zoomStack[s_.zoomStackCount] = {};
    ShowRect(top);
}

bool VzWindow::BeginTempZoom(double k, const VzDPoint* p) {
    if (!(k >= 2 && k <= 100) || s_.tempZoomActive)
        return false;
    s_.tempZoomActive = true;
    s_.tempZoomKept = s_.visible;
    const VzDRect& kept = s_.tempZoomKept;
    const double cx = p ? p->x : kept.CenterX(), cy = p ? p->y : kept.CenterY();
    const double hw = kept.Width() / k / 2, hh = kept.Height() / k / 2;
    ShowRect({cx - hw, cy - hh, cx + hw, cy + hh});
    return true;
}

bool VzWindow::EndTempZoom() {
    if (!s_.tempZoomActive)
        return false;
    ZoomWindow(s_.tempZoomKept, true);
    DropTempZoom();
    return true;
}

void VzWindow::DropTempZoom() {
    s_.tempZoomKept = {};
    s_.tempZoomActive = false;
}

void VzWindow::ScrollByRequest(bool vertical, int32_t request, int32_t delta) {
    const double s = s_.unitsPerPixelX;
    double step = 0;
    switch (request) {
    case kLineUp: step = -kScrollLinePixels; break;
    case kLineDown: step = kScrollLinePixels; break;
    case kPageUp: step = -kScrollPagePixels; break;
    case kPageDown: step = kScrollPagePixels; break;
    case kThumbPosition:
    case kThumbTrack: step = double(delta) * (vertical ? vscroll_ : hscroll_).pixelsPerPos; break;
    default: return;
    }
    // Down the vertical bar means down the drawing, whose y grows upward.
    if (vertical)
        Pan(0, -step * s);
    else
        Pan(step * s, 0);
}

void VzWindow::UpdateScrollBars() {
    const VzDRect& v = s_.visible;
    VzDRect u = v;
    if (!s_.extents.IsZero()) {
        const VzDRect e = s_.extents.Ordered();
        u = {std::min(u.x0, e.x0), std::min(u.y0, e.y0), std::max(u.x1, e.x1), std::max(u.y1, e.y1)};
    }
    const double s = s_.unitsPerPixelX;
    auto compute = [s](double uLen, double vLen, double offset) {
        int64_t range = PixelCount(uLen, s), page = PixelCount(vLen, s), pos;
        if (range <= page) {
            pos = range / 2;
        } else {
            const double p = std::trunc(offset / s + 0.5);
            // The thumb's last position is range - page: a position beyond it would put the thumb
            // outside the bar and skew the next thumb move.
            pos = p < 0 ? 0 : p > double(range - page) ? range - page : static_cast<int64_t>(p);
        }
        // The bar's values are 16-bit: halve until the range fits, remembering how many pixels one
        // position stands for so that thumb moves pan the full distance.
        int32_t pixelsPerPos = 1;
        while (range > 65535) {
            range /= 2;
            page /= 2;
            pos /= 2;
            pixelsPerPos = pixelsPerPos < (1 << 30) ? pixelsPerPos * 2 : pixelsPerPos;
        }
        return ScrollInfo{int32_t(range), int32_t(page), int32_t(pos), pixelsPerPos};
    };
    hscroll_ = compute(u.Width(), v.Width(), v.x0 - u.x0);
    vscroll_ = compute(u.Height(), v.Height(), u.y1 - v.y1);
    ShowScrollBars();
}
