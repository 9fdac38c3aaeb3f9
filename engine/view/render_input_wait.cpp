// Whether input waits that a long entity pass should give way to: the next pass, after that input was
// handled, shows what the user asked for sooner than finishing this one would.

#include <cstdint>

#include "platform/window.h"
#include "platform/win_defs.h"
#include "view/view_window.h"

namespace {

// A wheel turn, or a key that pans (arrows, digits 2, 4, 6, 8 of either keyboard) or zooms (A, numeric
// plus and minus).
bool MovesTheView(uint32_t message, uintptr_t wParam, intptr_t) {
    if (message == WM_MOUSEWHEEL)
        return true;
    if (message != WM_KEYDOWN)
        return false;
    switch (wParam) {
    case 37: case 38: case 39: case 40:      // arrows
    case 50: case 52: case 54: case 56:      // 2, 4, 6, 8
    case 65:                                 // A
    case 98: case 100: case 102: case 104:   // numeric pad 2, 4, 6, 8
    case 107: case 109:                      // numeric pad plus and minus
        return true;
    default:
        return false;
    }
}

}  // namespace

bool VzWindow::RenderInputWaiting() {
    // Only a pass on screen gives way: a picture or a printed page cut short would be wrong for good.
    if (rasterMode_ != kRasterScreen || printMode_)
        return false;
    return window_ && HasPendingInput(window_, MovesTheView);
}
