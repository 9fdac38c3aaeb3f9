// Print preview: the view shows the sheet of its print parameters with room around it, and draws over
// every paint the sheet, the printable area and the print area as frames, with a line of help above the
// sheet; the frames blink (timer 349).

#include "foundation/lang_table.h"
#include "platform/dc.h"
#include "platform/win_defs.h"
#include "view/view_page.h"
#include "view/view_window.h"

// Turns print preview on and off and paints its frames. Switching on takes the caller's rectangle,
// or else the sheet computed from the print parameters, zooms to it and steps back by 0.8, and
// enters the preview state even when no usable sheet was found. Painting computes the sheet again
// from the print parameters, so a rectangle passed in steers the zoom alone.
void VzWindow::SetPrintPreview(bool on, const VzDRect* pageRect) {
    if (!on) {
        LeavePrintPreview();
        return;
    }
    VzDRect sheet{};
    if (pageRect)
        sheet = pageRect->Ordered();
    else if (!GetPrintPageRect(page_.print, EnginePrinterPage(), sheet))
        sheet = VzDRect{};
    if (sheet.IsFinite() && sheet.Width() > 0 && sheet.Height() > 0 && ZoomWindow(sheet, true))
        ZoomByFactor(0.8, false, 0, 0);
    EnterPrintPreview();
}

void VzWindow::DrawPrintPreview(VzDC& dc, bool withText) {
    const VzPrinterPage& printer = EnginePrinterPage();
    VzDRect sheet, printable;
    if (!GetPrintPageRect(page_.print, printer, sheet) || !GetPrintableRect(page_.print, printer, printable))
        return;
    const CGeLine& area = page_.print.window;

    // Without text the frames are combined with the pixels beneath by NOTXOR, so a second
    // identical pass restores those pixels without repainting the drawing.
    const int oldRop = dc.SetROP2(withText ? R2_COPYPEN : R2_NOTXORPEN);
    const VzBrush oldBrush = dc.SelectBrush(VzBrush{BS_NULL, HS_HORIZONTAL, 0});
    const int oldBkMode = dc.SetBkMode(TRANSPARENT);
    const VzPen oldPen = dc.SelectPen(VzPen{PS_SOLID, 3, RGB(255, 0, 0)});
    DrawRect(dc, sheet.x0, sheet.y0, sheet.x1, sheet.y1);
    // The dotted style needs a pen of width 1, and the transparent background mode set above keeps
    // the gaps between dots unpainted.
    dc.SelectPen(VzPen{PS_DOT, 1, RGB(0, 255, 0)});
    DrawRect(dc, printable.x0, printable.y0, printable.x1, printable.y1);
    dc.SelectPen(VzPen{PS_SOLID, 2, RGB(0, 0, 255)});
    DrawRect(dc, area.x1, area.y1, area.x2, area.y2);
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
    dc.SetROP2(oldRop);

    if (withText) {
        const VzPixelPoint at = DrawingToPixel(sheet.CenterX(), sheet.y1);
        const VzFontSpec oldFont = dc.SelectFont(DefaultGuiFont());
        const uint32_t oldAlign = dc.SetTextAlign(TA_BOTTOM | TA_CENTER);
        const COLORREF oldText = dc.SetTextColor(RGB(0, 0, 0));
        const COLORREF oldBack = dc.SetBkColor(RGB(255, 255, 255));
        // The opaque mode puts white behind the letters, so the help stays readable over the
        // drawing.
        dc.SetBkMode(OPAQUE);
        dc.TextOut(at.x, at.y - 5, EngineLangTable().Lookup(kPreviewTextKey));
        dc.SetBkColor(oldBack);
        dc.SetTextColor(oldText);
        dc.SetTextAlign(oldAlign);
        dc.SelectFont(oldFont);
    }
    // Restored last because the text branch changes the mode a second time; oldBkMode still holds
    // the caller's.
    dc.SetBkMode(oldBkMode);
}
