#pragma once

#include <cstdint>
#include <string_view>

#include "database/block_order.h"
#include "dialogs/progress_box.h"
#include "platform/win_defs.h"

// The progress a regrouping of a block's entities shows: a progress box of the default size over a parent
// window, opened when the regrouping reports its first step and closed when it ends.
class VzBoxOrderProgress : public VzOrderProgress {
public:
    // `parent`: an engine window or a host widget; anything else gives no display.
    explicit VzBoxOrderProgress(HWND parent);

    // The display to hand to the regrouping: null when there is no window to show it over.
    VzOrderProgress* Display() { return parent_ ? this : nullptr; }
    const VzProgressBox& Box() const { return box_; }

    void Open(std::u16string_view caption, std::u16string_view text, uint64_t rangeEnd,
              uint64_t position) override;
    void Step() override { box_.Step(); }
    void Close() override { box_.Close(); }

private:
    HWND parent_;
    VzProgressBox box_;
};
