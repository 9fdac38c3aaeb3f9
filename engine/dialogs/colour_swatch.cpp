/*
 * Paints a colour into an owner-drawn frame and lets the user replace it through the system
 * chooser, with the top byte masked off.
 */
#include "dialogs/colour_swatch.h"

#include "dialogs/dialogs_state.h"
#include "platform/common_dialogs.h"
#include "platform/dc.h"
#include "platform/dialog.h"

void PaintColourSwatch(const VzDrawItem& item, COLORREF color) {
    VzDC& dc = *item.dc;
    const VzPen oldPen = dc.SelectPen(VzPen{PS_SOLID, 1, RGB(0, 0, 0)});
    const VzBrush oldBrush = dc.SelectBrush(VzBrush{BS_SOLID, 0, color & 0xFFFFFF});
    dc.Rectangle(item.rect.left, item.rect.top, item.rect.right, item.rect.bottom);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

bool ChooseSwatchColour(HWND dialog, uint32_t& color) {
    // The chooser works on a copy, so a cancelled choice cannot touch the caller's value.
    COLORREF chosen = color & 0xFFFFFF;
    if (!RunColorChooser(dialog, chosen, EngineDialogsState().customColors, nullptr))
        return false;
    color = chosen & 0xFFFFFF;
    return true;
}
