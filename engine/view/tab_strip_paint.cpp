// Drawing of the tab strip: the ordinary tabs as cards hanging from the base line (or standing on it), the
// base line with its frame, the current tab on top, the buttons at the right end and the outer frame.

#include <algorithm>

#include "view/tab_strip.h"

namespace {

// Button glyphs: 8 x 9 pixel masks, rows from the top, bit 7 the leftmost pixel.
using Glyph = uint8_t[9];
constexpr Glyph kScrollLeftGlyph = {0x04, 0x0C, 0x1C, 0x3C, 0x7C, 0x3C, 0x1C, 0x0C, 0x04};
constexpr Glyph kScrollLeftOffGlyph = {0x04, 0x0C, 0x14, 0x24, 0x44, 0x24, 0x14, 0x0C, 0x04};
constexpr Glyph kScrollRightGlyph = {0x20, 0x30, 0x38, 0x3C, 0x3E, 0x3C, 0x38, 0x30, 0x20};
constexpr Glyph kScrollRightOffGlyph = {0x20, 0x30, 0x28, 0x24, 0x22, 0x24, 0x28, 0x30, 0x20};
constexpr Glyph kCloseGlyph = {0x00, 0xC3, 0x66, 0x3C, 0x18, 0x3C, 0x66, 0xC3, 0x00};

void DrawGlyph(VzDC& dc, const Glyph& glyph, int x, int y, COLORREF color) {
    for (int row = 0; row < 9; ++row)
        for (int bit = 0; bit < 8; ++bit)
            if (glyph[row] & (0x80 >> bit))
                dc.SetPixel(x + bit, y + row, color);
}

void DrawLine(VzDC& dc, int x0, int y0, int x1, int y1) {
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}

}  // namespace

VzFontSpec CQyCtrlTabs::TabFont(bool bold) const {
    VzFontSpec font;
    font.face = fontFace_;
    font.height = fontHeight_;
    font.weight = bold ? FW_BOLD : FW_NORMAL;
    return font;
}

COLORREF CQyCtrlTabs::HoverColor() const {
    const COLORREF c = colors_[kTabFill];
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    // A fill already near white cannot be lightened visibly: it is darkened instead.
    if (r >= 245 && g > 243 && b > 242)
        return RGB(r - 11, g - 12, b - 13);
    return RGB(std::min(r + 11, 255), std::min(g + 12, 255), std::min(b + 13, 255));
}

void CQyCtrlTabs::PaintTab(VzDC& dc, const CQyBaseTab& tab, bool current) {
    const int L = tab.left - offset_;
    const int R = tab.right - offset_;
    const int h = StripHeight();
    int textY;
    if (!current) {
        const int a = tabsPointUp_ ? lowerMargin1_ + lowerMargin2_ + tabHeight_ - 1 : topMargin_;
        const int f = tabsPointUp_ ? lowerMargin1_ + lowerMargin2_ : topMargin_ + tabHeight_ - 1;
        const int cut = tabsPointUp_ ? f + 2 : f - 2;
        const VzPoint card[6] = {{R, a}, {R, cut}, {R - 2, f}, {L + 2, f}, {L, cut}, {L, a}};
        dc.SelectPen(VzPen{PS_SOLID, 1, colors_[kTabOutline]});
        dc.SelectBrush(VzBrush{BS_SOLID, 0, tab.hover ? HoverColor() : colors_[kTabFill]});
        dc.Polygon(card, 6);
        textY = tabsPointUp_ ? a - textOffset_ : a + textOffset_;
        dc.SetTextColor(colors_[kTabText]);
    } else {
        // The current card is longer and wider, reaches over the base line and covers its neighbours.
        const int s = tabsPointUp_ ? -1 : 1;
        const int b = tabsPointUp_ ? h - topMargin_ - 1 : topMargin_;
        const int e = tabsPointUp_ ? lowerMargin2_ : b + tabHeight_ + lowerMargin1_ - 1;
        const VzPoint card[8] = {{R + 3, b - s}, {R, b + 2 * s}, {R, e - 2 * s}, {R - 2, e},
                                 {L + 2, e},     {L, e - 2 * s}, {L, b + 2 * s}, {L - 3, b - s}};
        dc.SelectPen(VzPen{PS_SOLID, 1, colors_[kCurrentOutline]});
        dc.SelectBrush(VzBrush{BS_SOLID, 0, colors_[kCurrentFill]});
        dc.Polygon(card, 8);
        textY = b + s * currentTextOffset_;
        dc.SetTextColor(colors_[kCurrentText]);
    }
    dc.SelectFont(TabFont(current));
    dc.SetTextAlign(TA_CENTER | (tabsPointUp_ ? TA_BOTTOM : TA_TOP));
    dc.TextOut((L + R) / 2 + 2, textY, tab.DisplayText());
}

void CQyCtrlTabs::PaintButtons(VzDC& dc) {
    const int w = stripWidth_;
    const int y0 = tabsPointUp_ ? 1 : topMargin_ + 1;
    // Without any frame the area reaches the right edge; a frame there is kept.
    const int areaWidth = outerFrame_ || baseLineFrame_ ? kButtonAreaWidth : kButtonAreaWidth + 1;
    dc.FillSolidRect(VzRect{w - kButtonAreaWidth - 1, y0, w - kButtonAreaWidth - 1 + areaWidth,
                            y0 + tabHeight_ + lowerMargin1_ + lowerMargin2_ - 2},
                     colors_[kBackground]);
    auto frame = [&](int button) {
        const VzRect box = ButtonBox(button);
        const int right = box.left + 13, bottom = box.top + 14;
        const COLORREF light = colors_[kTabFill], dark = RGB(0, 0, 0);
        const COLORREF topLeft = buttonPressed_ ? dark : light;
        const COLORREF bottomRight = buttonPressed_ ? light : dark;
        dc.SelectPen(VzPen{PS_SOLID, 1, topLeft});
        DrawLine(dc, box.left, bottom, box.left, box.top);
        DrawLine(dc, box.left, box.top, right, box.top);
        dc.SelectPen(VzPen{PS_SOLID, 1, bottomRight});
        DrawLine(dc, right, box.top, right, bottom);
        DrawLine(dc, right, bottom, box.left - 1, bottom);
    };
    auto glyph = [&](int button, const Glyph& mask) {
        const VzRect box = ButtonBox(button);
        const int shift = hoveredButton_ == button && buttonPressed_ ? 1 : 0;
        DrawGlyph(dc, mask, box.left + 3 + shift, box.top + 2 + shift, colors_[kTabText]);
    };
    if (Overflows()) {
        const bool left = CanScrollLeft(), right = CanScrollRight();
        if (hoveredButton_ == kScrollLeft && left)
            frame(kScrollLeft);
        if (hoveredButton_ == kScrollRight && right)
            frame(kScrollRight);
        glyph(kScrollLeft, left ? kScrollLeftGlyph : kScrollLeftOffGlyph);
        glyph(kScrollRight, right ? kScrollRightGlyph : kScrollRightOffGlyph);
    }
    if (closeButtonShown_) {
        if (hoveredButton_ == kClose)
            frame(kClose);
        glyph(kClose, kCloseGlyph);
    }
}

void CQyCtrlTabs::Paint(VzDC& dc) {
    const int w = stripWidth_;
    const int h = StripHeight();
    dc.FillSolidRect(VzRect{0, 0, w, h}, colors_[kBackground]);
    dc.SetBkMode(TRANSPARENT);

    // Ordinary cards from the last to the first, so that each one's left edge lies over its neighbour.
    for (auto* tab = static_cast<CQyBaseTab*>(tabs_.GetLast()); tab;
         tab = static_cast<CQyBaseTab*>(tab->GetPrevItem())) {
        if (tab->right - offset_ > 0 && tab->left - offset_ < tabAreaWidth_)
            PaintTab(dc, *tab, false);
    }

    const int base = tabsPointUp_ ? h - topMargin_ - 1 : topMargin_;
    const int outer = tabsPointUp_ ? 0 : h - 1;
    dc.SelectPen(VzPen{PS_SOLID, 1, colors_[kCurrentOutline]});
    DrawLine(dc, 0, base, w, base);
    if (baseLineFrame_) {
        const VzPoint frame[4] = {{w - 1, base}, {w - 1, outer}, {0, outer}, {0, base}};
        dc.Polyline(frame, 4);
    }

    // The current card over the base line (the buttons, drawn later, cover what reaches into their area).
    if (current_ && current_->right - offset_ > 0 && current_->left - offset_ < tabAreaWidth_)
        PaintTab(dc, *current_, true);

    if (topMargin_ > 0) {
        const int top = tabsPointUp_ ? h - topMargin_ : 0;
        const VzRect band = baseLineFrame_ ? VzRect{1, top, w - 1, top + topMargin_} : VzRect{0, top, w, top + topMargin_};
        dc.FillSolidRect(band, colors_[kCurrentFill]);
    }

    PaintButtons(dc);

    if (outerFrame_) {
        const int opposite = tabsPointUp_ ? 0 : h - 1;
        const int near = tabsPointUp_ ? h - 1 : 0;
        const VzPoint frame[4] = {{0, near}, {0, opposite}, {w - 1, opposite}, {w - 1, near - (tabsPointUp_ ? -1 : 1)}};
        dc.SelectPen(VzPen{PS_SOLID, 1, colors_[kTabOutline]});
        dc.Polyline(frame, 4);
    }
}
