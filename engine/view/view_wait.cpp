// Waiting for a picked point, the base point of rubber bands, and the cursor position the mouse leaves.

#include "foundation/lang_table.h"
#include "platform/press_wait.h"
#include "view/view_window.h"

bool VzWindow::WaitPoint(std::u16string_view promptKey, VzDPoint* point) {
    // One wait at a time: a second one (from a host procedure called inside the first) is refused.
    if (waitingForPoint_ || !window_)
        return false;
    waitingForPoint_ = true;
    pickedPoint_ = {};
    waitPixel_ = cursorPixel_;
    promptText_.clear();
    if (!promptKey.empty())
        promptText_.assign(EngineLangTable().Lookup(promptKey).substr(0, kPromptTextChars));
    Redraw();
    // A click while waiting only gives the point: picking rests meanwhile.
    const int32_t pickState = pickState_;
    pickState_ = 0;
    // The loop dispatches whatever the user and the host do meanwhile, closing the view included: the
    // view is kept alive until the wait is over, and a closed view is left as it is.
    InUse hold(this);
    const VzPressWaitEnd end = WaitForUserPress(window_, promptText_);
    if (point)
        *point = pickedPoint_;
    pickState_ = pickState;
    waitingForPoint_ = false;
    promptText_.clear();
    if (IsValid())
        Redraw();
    return end == VzPressWaitEnd::LeftPress;
}

void VzWindow::SetBasePoint(bool on, double x, double y) {
    if (!on) {
        baseValid_ = previousBaseValid_ = false;
        return;
    }
    if (baseValid_) {
        previousBase_ = base_;
        previousBaseValid_ = true;
    }
    base_ = {x, y};
    baseValid_ = true;
}
