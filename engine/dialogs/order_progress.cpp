/*
 * Shows the progress of a regrouping in a box over a live owner window; a box that fails to open
 * gets no range, text or position.
 */
#include "dialogs/order_progress.h"

#include "dialogs/popup_window.h"

VzBoxOrderProgress::VzBoxOrderProgress(HWND parent)
    : parent_(LiveWindowOrNull(parent)) {}

void VzBoxOrderProgress::Open(std::u16string_view caption, std::u16string_view text, uint64_t rangeEnd,
                              uint64_t position) {
    box_.SetOwner(parent_);
    if (!box_.OpenDefault(caption))
        return;
    box_.SetRange(0, static_cast<int64_t>(rangeEnd));
    box_.SetText(text);
    box_.SetPos(static_cast<int64_t>(position));
}
