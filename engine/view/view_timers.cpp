// The timers of a view: print preview blinking (349), the hover watch (350), camera pictures (18223) and
// the check of external drawings (18224).

#include <chrono>

#include "database/events_view.h"
#include "platform/window.h"
#include "view/view_window.h"

namespace {

int32_t g_cameraPeriod = 0;

uint64_t NowMs() {
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

}  // namespace

bool VzWindow::SetCameraPeriod(int32_t milliseconds) {
    // Faster than 25 pictures a second is refused; 0 means every tick.
    if (milliseconds < 0 || (milliseconds >= 1 && milliseconds <= 39))
        return false;
    g_cameraPeriod = milliseconds;
    return true;
}

int32_t VzWindow::CameraPeriod() { return g_cameraPeriod; }

void VzWindow::StartHoverWatch() {
    if (window_ && IsWindow(window_))
        SetTimer(window_, kTimerHover, kHoverMs);
}

void VzWindow::NoteRenderEnd() { lastRenderEnd_ = NowMs(); }

bool VzWindow::OnTimer(uintptr_t id) {
    switch (id) {
    case kTimerPreviewBlink:
        // The blinking part of the preview overlay shows every other tick; the paint draws it.
        if (printPreview_) {
            previewBlinkOn_ = !previewBlinkOn_;
            InvalidateRect(window_, nullptr, false);
        }
        return true;
    case kTimerHover: {
        // Runs until the cursor is first seen strictly inside the client area (the last position the mouse
        // reported, while it has not left the window).
        const VzPixelPoint p = cursorPixel_;
        if (!mouseOutside_ && p.x > 0 && p.x < int32_t(state().clientWidth) && p.y > 0 &&
            p.y < int32_t(state().clientHeight)) {
            KillTimer(window_, kTimerHover);
            FireHover(this);
        }
        return true;
    }
    case kTimerCamera:
        if (const uint64_t now = NowMs(); now > lastRenderEnd_ && now - lastRenderEnd_ > uint64_t(g_cameraPeriod)) {
            TakeCameraPicture();
            KillTimer(window_, kTimerCamera);
            Redraw();
        }
        return false;
    case kTimerXrefCheck:
        if (block_ && ReloadChangedXrefs() > 0)
            Redraw();
        return false;
    default:
        return false;
    }
}
