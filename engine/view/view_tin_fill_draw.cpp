// The colour fill of a TIN: the tiles of its raster that meet the view, cut at the raster's frame, with
// the tile outlines in red while the TIN's grid cells are shown.

#include <cmath>
#include <memory>

#include "entities/tin/tin_entity.h"
#include "platform/dc.h"
#include "view/picture_look.h"
#include "view/view_window.h"

void VzWindow::DrawTinFillRaster(VzDC& dc, VzDbTIN& tin) {
    CQyBri& raster = tin.fillRaster;
    VzPictureLook look;
    look.mode = raster.transparent ? kDibDrawTransparent : kDibDrawOpaque;
    look.transparentColor = raster.transparentColor & 0xFFFFFFu;
    const VzDRect v = Visible().Ordered();
    CGeLine frame;
    raster.GetExtents(frame);
    const VzPixelPoint topLeft = DrawingToPixel(frame.x1, frame.y2), bottomRight = DrawingToPixel(frame.x2, frame.y1);
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    const bool outlines = tin.show[kTinShowGridCells];
    const VzPen oldPen = dc.SelectPen(VzPen{PS_SOLID, 0, 0x0000FF});
    for (const CQyBri::TileRef& t : raster.VisibleTiles(CGeLine{v.x0, v.y0, v.x1, v.y1})) {
        const std::shared_ptr<const CQyDib> tile = raster.GetTile(t.level, t.column, t.row);
        if (tile)
            DrawBriTile(dc, tile.get(), look, t.rect, false, raster.pixelSize * std::pow(3.0, t.level) / 2);
        if (outlines) {
            const VzPixelPoint a = DrawingToPixel(t.rect.x1, t.rect.y2), b = DrawingToPixel(t.rect.x2, t.rect.y1);
            const VzPoint ring[5] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}, {a.x, a.y}};
            dc.Polyline(ring, 5);
        }
    }
    dc.SelectPen(oldPen);
    dc.RestoreDC(saved);
}
