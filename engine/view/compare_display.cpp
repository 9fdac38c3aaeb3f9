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

void VzWindow::DrawCompareRaster(VzDC& dc) { DrawRasterTilesInView(dc, BriShared().raster, false); }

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
