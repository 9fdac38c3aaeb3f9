// Waiting for a picked point, the base point of rubber bands, and the cursor position the mouse leaves.

#include "foundation/lang_table.h"
#include "platform/press_wait.h"
#include "view/view_window.h"

void VzWindow::NoteCursor(int32_t x, int32_t y) {
    cursorPixel_ = {x, y};
    cursorPoint_ = PixelToDrawing(x, y);
}

bool VzWindow::TakePickedPoint(int32_t x, int32_t y) {
    if (!waitingForPoint_)
        return false;
    NoteCursor(x, y);
    pickedPoint_ = cursorPoint_;
    return true;
}

bool VzWindow::WaitPoint(std::u16string_view promptKey, VzDPoint* point) {
    // One wait at a time: a second one (from a host procedure called inside the first) is refused.
    if (waitingForPoint_ || !window_)
        return false;
    waitingForPoint_ = true;
    pickedPoint_ = {};
    waitPixel_ = cursorPixel_;
    prompt_.clear();
    if (!promptKey.empty())
        prompt_.assign(EngineLangTable().Lookup(promptKey).substr(0, kPromptMax));
    Redraw();
    const VzPressWaitEnd end = WaitForUserPress(window_, prompt_);
    waitingForPoint_ = false;
    prompt_.clear();
    Redraw();
    if (point)
        *point = pickedPoint_;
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
