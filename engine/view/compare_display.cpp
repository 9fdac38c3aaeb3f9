// The drawing comparison's result on screen: the difference raster drawn behind the model space of every
// view while it exists, the keys that show the entities over it or drop it, and the second comparison
// pass, which lets the view show the other drawing for the time of its renders.

#include "view/compare_display.h"

#include <cmath>
#include <memory>

#include "database/block.h"
#include "database/drawing.h"
#include "database/qy_bri.h"
#include "database/qy_dib.h"
#include "foundation/live_registry.h"
#include "platform/dc.h"
#include "platform/win_defs.h"
#include "view/picture_look.h"
#include "view/view_window.h"

namespace {

VzCompareDisplay g_compareDisplay;

}  // namespace

VzCompareDisplay& CompareDisplay() { return g_compareDisplay; }

bool CompareRasterHasPixels() {
    const CQyBri& raster = BriShared().raster;
    return raster.width != 0 && raster.height != 0 && !raster.IsEmpty();
}

void ClearCompareRaster() { BriShared().raster.Clear(); }

bool VzWindow::CompareRasterShown() {
    const VzDbBlock* block = LiveBlock();
    // Only the screen shows it: pictures and pages made of the view keep to the drawing.
    return block && block->kind == kVzBlockModel && rasterMode_ == kRasterScreen && !printMode_ &&
           !g_compareDisplay.running && CompareRasterHasPixels();
}

void VzWindow::DrawCompareRaster(VzDC& dc) {
    CQyBri& raster = BriShared().raster;
    VzPictureLook look;
    look.mode = raster.transparent ? kDibDrawTransparent : kDibDrawOpaque;
    look.transparentColor = raster.transparentColor & 0xFFFFFFu;
    const VzDRect v = Visible().Ordered();
    CGeLine frame;
    raster.GetExtents(frame);
    // The last tiles of a row or column reach past the raster: they are cut at its frame.
    const VzPixelPoint topLeft = DrawingToPixel(frame.x1, frame.y2), bottomRight = DrawingToPixel(frame.x2, frame.y1);
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    for (const CQyBri::TileRef& t : raster.VisibleTiles(CGeLine{v.x0, v.y0, v.x1, v.y1})) {
        const std::shared_ptr<const CQyDib> tile = raster.GetTile(t.level, t.column, t.row);
        DrawBriTile(dc, tile.get(), look, t.rect, false, raster.pixelSize * std::pow(3.0, t.level) / 2);
    }
    dc.RestoreDC(saved);
}

bool VzWindow::HandleCompareKey(uintptr_t key, bool shift, bool ctrl) {
    if (key != VK_SPACE || CommandRunning() || !typedText_.empty() || !CompareRasterShown())
        return false;
    if (shift || ctrl)
        ClearCompareRaster();
    else
        g_compareDisplay.showEntities = !g_compareDisplay.showEntities;
    Redraw();
    return true;
}

bool VzWindow::RenderCompareDifferencesOf(VzDbBlock* other, CQyBri& raster) {
    if (!other || !LiveObjects().IsLive(other, VzLiveKind::Block))
        return false;
    // The view's own block and drawing come back on every path; a freed own block is left to LiveBlock.
    struct Restore {
        VzWindow& view;
        VzDbBlock* block;
        VzDrawing* drawing;
        ~Restore() { view.block_ = block, view.drawing_ = drawing; }
    } restore{*this, block_, drawing_};
    block_ = other;
    drawing_ = other->GetDrawing();
    return RenderCompareDifferences(raster);
}
