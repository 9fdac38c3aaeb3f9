// The view's own page record: the paper outline's size, place and visibility, and the magnifier's settings.

#include <cmath>

#include "view/view_window.h"

VzLayoutPage VzWindow::InitialPage() {
    // A view's page is not a layout's; its paper is the sixth size of the table when there is one, portrait.
    VzLayoutPage page(false);
    page.paper.SetById(6);
    return page;
}

bool VzWindow::SetPaperPosition(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    page_.originX = x;
    page_.originY = y;
    return true;
}

bool VzWindow::SetPaperSizeById(int32_t id, bool landscape) {
    if (!page_.paper.SetById(id))
        return false;
    page_.paper.SetLandscape(landscape ? 1 : 0);
    return true;
}

bool VzWindow::SetPaperSize(double width, double height) { return page_.paper.SetBySize(width, height); }

void VzWindow::ShowPaper(bool on) {
    paperShown_ = on;
    if (on)
        page_.unit = VzLayoutPage::kUnitMillimetres;
}

void VzWindow::SetMagnifier(bool shown, int32_t width, int32_t height, int32_t level, int32_t flags) {
    magnifier_.shown = shown;
    if (width >= 50 && width <= 500 && height >= 50 && height <= 500) {
        magnifier_.width = width;
        magnifier_.height = height;
    }
    if (level >= 0 && level <= 5)
        magnifier_.level = level;
    if (flags >= 0)
        magnifier_.flags = flags;
}
