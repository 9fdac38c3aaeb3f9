// The colour fill of a TIN: the tiles of its raster that meet the view, cut at the raster's frame, with
// the tile outlines in red while the TIN's grid cells are shown.

#include "entities/tin/tin_entity.h"
#include "view/view_window.h"

void VzWindow::DrawTinFillRaster(VzDC& dc, VzDbTIN& tin) {
    DrawRasterTilesInView(dc, tin.fillRaster, tin.show[kTinShowGridCells]);
}
