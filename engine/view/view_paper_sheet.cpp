// The paper sheet under a view's drawing: the page's sheet filled in the paper colour.

#include "database/block.h"
#include "database/layout_page.h"
#include "platform/dc.h"
#include "view/view_window.h"

bool VzWindow::PaperEnabled() const {
    // Either ShowPaper or a layout block with a page enables the sheet; DrawPaper also needs the
    // view's own paper setting.
    return paperShown_ || (block_ && block_->kind == kVzBlockLayout && block_->page);
}

VzDRect VzWindow::PageRect() const {
    // Unlimited paper has no edges of its own, so the sheet is whatever the view shows and follows
    // every zoom and pan.
    if (page_.paper.unlimited)
        return Visible().Ordered();
    const CGeLine r = page_.GetPaperRect();
    return VzDRect{r.x1, r.y1, r.x2, r.y2}.Ordered();
}

// Returns true only when the sheet was painted; the context's previous pen and brush are selected
// again before that.
bool VzWindow::DrawPaper(VzDC& dc) {
    if (!PaperEnabled() || !settings_.paper)
        return false;
    const VzDRect page = PageRect();
    if (!page.IsFinite())
        return false;
    const VzPen previousPen = dc.SelectPen(VzPen{PS_SOLID, 1, paperOutlineColor_ & 0xFFFFFF});
    const VzBrush previousBrush = dc.SelectBrush(VzBrush{BS_SOLID, HS_HORIZONTAL, paperColor_ & 0xFFFFFF});
    const VzPixelPoint a = DrawingToPixel(page.x0, page.y0), b = DrawingToPixel(page.x1, page.y1);
    const VzPoint corners[4] = {{a.x, a.y}, {a.x, b.y}, {b.x, b.y}, {b.x, a.y}};
    dc.Polygon(corners, 4);
    dc.SelectBrush(previousBrush);
    dc.SelectPen(previousPen);
    return true;
}
