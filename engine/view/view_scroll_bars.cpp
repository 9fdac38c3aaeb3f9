// The view's scroll bars on the screen: the values UpdateScrollBars computed, shown on the bars the style
// asked for.

#include <algorithm>

#include "platform/window.h"
#include "view/view_window.h"

void VzWindow::ShowScrollBars() {
    if (!window_ || !IsWindow(window_))
        return;
    // Positions 0 .. range - 1, the same numbers the thumb arithmetic stores: a thumb message's position
    // minus the stored one is the distance moved.
    auto show = [this](int bar, const ScrollInfo& info) {
        VzScrollInfo shown;
        shown.mask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        shown.min = 0;
        shown.max = std::max(info.range - 1, 0);
        shown.page = unsigned(std::max(info.page, 0));
        shown.pos = info.pos;
        SetScrollInfo(window_, bar, shown, true);
    };
    if (styleFlags_ & kStyleHScroll)
        show(SB_HORZ, hscroll_);
    if (styleFlags_ & kStyleVScroll)
        show(SB_VERT, vscroll_);
}
