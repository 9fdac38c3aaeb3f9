// The view's own page record: the paper outline's size, place and visibility.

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
