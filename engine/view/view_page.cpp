// The printed page rectangle: where the sheet of paper and its printable area lie in the drawing.

#include "view/view_page.h"

#include <algorithm>
#include <cmath>

#include "database/layout_page.h"

namespace {

// Places a rectangle of lengthX x lengthY paper units whose corner lies beforeX paper units left of the
// print window's left x and beforeY paper units above its top y (portrait) or below its bottom y
// (landscape), the rectangle reaching down (portrait) or up (landscape) from there.
bool Place(const VzPagePrintSettings& settings, double beforeX, double beforeY, double lengthX, double lengthY,
           bool landscape, VzDRect& out) {
    const double s = settings.scale;
    if (!(s > 0.0) || !std::isfinite(s))
        return false;
    const double leftX = settings.window.x1;
    const double bottomY = settings.window.y1;
    const double topY = settings.window.y2;
    VzDRect r;
    r.x0 = leftX - beforeX / s;
    r.x1 = r.x0 + lengthX / s;
    if (landscape) {
        r.y0 = bottomY - beforeY / s;
        r.y1 = r.y0 + lengthY / s;
    } else {
        r.y1 = topY + beforeY / s;
        r.y0 = r.y1 - lengthY / s;
    }
    if (!r.IsFinite())
        return false;
    out = VzDRect{std::min(r.x0, r.x1), std::min(r.y0, r.y1), std::max(r.x0, r.x1), std::max(r.y0, r.y1)};
    return true;
}

}  // namespace

VzPrinterPage& EnginePrinterPage() {
    static VzPrinterPage page;
    return page;
}

bool GetPrintPageRect(const VzPagePrintSettings& settings, const VzPrinterPage& page, VzDRect& out) {
    // The offsets place the print area on the sheet, measured from the sheet's edges, and never inside the
    // margins the printer cannot reach: the printed area starts at the larger of the offset and the margin,
    // as the print itself does.
    const double ox = settings.offsetX, oy = settings.offsetY;
    // Landscape: the paper's width runs along drawing y, the left margin lies below the anchor and the
    // top margin to its left.
    if (page.landscape)
        return Place(settings, std::max(page.marginTop, oy), std::max(page.marginLeft, ox), page.height, page.width,
                     true, out);
    return Place(settings, std::max(page.marginLeft, ox), std::max(page.marginTop, oy), page.width, page.height,
                 false, out);
}

bool GetPrintableRect(const VzPagePrintSettings& settings, const VzPrinterPage& page, VzDRect& out) {
    const double ox = settings.offsetX, oy = settings.offsetY;
    const double across = page.width - page.marginLeft - page.marginRight;
    const double down = page.height - page.marginTop - page.marginBottom;
    if (page.landscape)
        return Place(settings, std::max(0.0, oy - page.marginTop), std::max(0.0, ox - page.marginLeft), down, across,
                     true, out);
    return Place(settings, std::max(0.0, ox - page.marginLeft), std::max(0.0, oy - page.marginTop), across, down,
                 false, out);
}
