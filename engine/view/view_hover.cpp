// The hover text a host places over a view: its state and its drawing over every paint.

#include "view/view_window.h"

// Kinds 1 to 8 are matched exactly; 0, negatives and anything above 8 fall to bottom-left.
uint32_t VzWindow::HoverAlignOfKind(int32_t kind) {
    switch (kind) {
    case 1: return TA_BOTTOM | TA_CENTER;
    case 2: return TA_BOTTOM | TA_RIGHT;
    case 3: return TA_BASELINE | TA_LEFT;
    case 4: return TA_BASELINE | TA_CENTER;
    case 5: return TA_BASELINE | TA_RIGHT;
    case 6: return TA_TOP | TA_LEFT;
    case 7: return TA_TOP | TA_CENTER;
    case 8: return TA_TOP | TA_RIGHT;
    default: return TA_BOTTOM | TA_LEFT;
    }
}

void VzWindow::SetHoverText(std::u16string_view text, int32_t x, int32_t y, int32_t kind) {
    if (text.empty()) {
        // Nothing to hide: no repaint.
        if (hoverText_.empty())
            return;
        hoverText_.clear();
        hoverAt_ = {};
        // TA_LEFT is zero, so this equals the bottom-left alignment that kind 0 gives.
        hoverAlign_ = TA_BOTTOM;
    } else {
        // Text beyond kHoverTextMax UTF-16 units is dropped; shorter text is kept whole.
        hoverText_.assign(text.substr(0, kHoverTextMax));
        hoverAt_ = {x, y};
        hoverAlign_ = HoverAlignOfKind(kind);
    }
    Redraw();
}

void VzWindow::DrawHoverText(VzDC& dc) const {
    if (hoverText_.empty())
        return;
    const int saved = dc.SaveDC();
    dc.SelectFont(DefaultGuiFont());
    // The fill colour set next shows behind the text only in opaque mode.
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(settings_.promptFill);
    dc.SetTextColor(settings_.promptText);
    // The alignment decides which part of the text sits at hoverAt_: with kind 8 its top right
    // corner does, so the text extends left and down.
    dc.SetTextAlign(hoverAlign_);
    dc.TextOut(hoverAt_.x, hoverAt_.y, hoverText_);
    dc.RestoreDC(saved);
}
