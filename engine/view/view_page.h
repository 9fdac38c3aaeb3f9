#pragma once

#include "view/coord_space.h"

struct VzPagePrintSettings;

// The printer's sheet as the print settings keep it, in paper units (millimetres): its orientation, its
// size and its margins. One for the process; the print settings fill it from the printer.
struct VzPrinterPage {
    bool landscape = false;
    double width = 210.0;
    double height = 297.0;
    double marginLeft = 0.0, marginBottom = 0.0, marginRight = 0.0, marginTop = 0.0;

    void Reset() { *this = VzPrinterPage{}; }
};

VzPrinterPage& EnginePrinterPage();

// Which rectangle of the drawing lands on the printed sheet for a page's print settings: the print
// window's left x, bottom y and top y (drawing units), the offsets (paper units) and the scale (paper units
// per drawing unit). The offsets are measured from the sheet's top-left corner (portrait) or bottom-left
// corner (landscape, the paper's width running along drawing y); an offset smaller than its margin counts
// as the margin, since nothing prints there. The print places the area the same way.
// Both give x0 <= x1 and y0 <= y1, and false (rectangle untouched) when the scale is not a finite number
// above 0 or a result is no finite number.
bool GetPrintPageRect(const VzPagePrintSettings& settings, const VzPrinterPage& page, VzDRect& out);
bool GetPrintableRect(const VzPagePrintSettings& settings, const VzPrinterPage& page, VzDRect& out);
