/*
 * Turns a colour value into a swatch with text for a list line or a grid cell. Both drawing
 * functions choose the swatch's RGB colour and pass it to one shared painter. They differ only in
 * the foreground value: the list draws it in the colour the caller gives, the grid takes white
 * from DialogColorRgb.
 */
#include "dialogs/color_items.h"

#include "database/color_text.h"

namespace {

// Swatch at the left of the item, vertically centred, then the text.
void DrawColorItem(VzDC& dc, const VzRect& rect, uint32_t color, COLORREF swatch) {
    dc.FillRect(rect, VzBrush{BS_SOLID, HS_HORIZONTAL, RGB(255, 255, 255)});
    // Centres a height of 9: an item from 0 to 17 gives (17 - 9) / 2 = 4, so the swatch is drawn
    // from 4 to 14.
    const int y = rect.top + (rect.bottom - rect.top - 9) / 2;
    const VzPen oldPen = dc.SelectPen(VzPen{PS_SOLID, 1, RGB(0, 0, 0)});
    const VzBrush oldBrush = dc.SelectBrush(VzBrush{BS_SOLID, HS_HORIZONTAL, swatch});
    dc.Rectangle(rect.left + 2, y, rect.left + 12, y + 10);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldText = dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(rect.left + 18, rect.top + 2, ColorDisplayText(color));
    dc.SetTextColor(oldText);
    dc.SetBkMode(oldMode);
}

}  // namespace

COLORREF DialogColorRgb(uint32_t color) {
    if (ColorIsRgb(color))
        return color & kVzRgbMask;
    if (color == kVzColorByBlockValue || color == kVzColorByLayerValue || color == kVzColorByColorValue ||
        color == kVzColorBackgroundValue || color == kVzColorForegroundValue)
        return kVzRgbWhite;
    return GetPaletteEntry(ColorGetIndex(color)) & kVzRgbMask;
}

void DrawColorListItem(VzDC& dc, const VzRect& rect, uint32_t color, COLORREF foreground) {
    DrawColorItem(dc, rect, color, color == kVzColorForegroundValue ? foreground : DialogColorRgb(color));
}

void DrawColorGridCell(VzDC& dc, const VzRect& rect, uint32_t color) {
    DrawColorItem(dc, rect, color, DialogColorRgb(color));
}
