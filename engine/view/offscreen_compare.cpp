// The drawing comparison's renders: the view's displayed block rendered tile by tile into the comparison's
// tile raster, as a mask, so that only one tile-sized picture exists besides the raster. Each tile is
// rendered grown by the comparison margin on every side and the margin is left out, so that lines just
// outside a tile still draw their width into it.

#include <cmath>
#include <cstdint>
#include <memory>

#include "database/qy_bri.h"
#include "database/qy_dib.h"
#include "foundation/geometry/ge_point.h"
#include "view/view_window.h"

namespace {

constexpr int kTilesStart = 300;
constexpr int kTileDone = 301;
constexpr int kTilesFinished = 302;

}  // namespace

bool VzWindow::RenderCompareTiles(CQyBri& raster, bool markDifferences) {
    const double s = raster.pixelSize;
    const double m = std::isfinite(compareMargin_) && compareMargin_ > 0 ? compareMargin_ : 0.0;
    const double margin = std::trunc(m / s + 0.5);
    if (!(s > 0) || !(margin < CQyBri::kTileSize))
        return false;
    const uint32_t n = uint32_t(margin);
    raster.ReportBuildProgress(kTilesStart, int64_t(raster.TileCount(0)));
    int64_t count = 0;
    for (uint32_t row = 0; row < raster.Rows(0); ++row) {
        for (uint32_t column = 0; column < raster.Columns(0); ++column) {
            const CGeLine box = raster.TileRect(0, column, row);
            CQyDib picture;
            if (!RenderRectToDib(VzDRect{box.x1 - m, box.y1 - m, box.x2 + m, box.y2 + m}, s, picture, true, true))
                return false;
            auto tile = std::make_shared<CQyDib>();
            bool made = false;
            if (markDifferences) {
                const std::shared_ptr<const CQyDib> first = raster.GetTile(0, column, row);
                made = first && tile->Copy(*first) && tile->MarkDifferences(picture, n, n);
            } else {
                made = tile->Create(CQyBri::kTileSize, CQyBri::kTileSize, 24, nullptr, false) &&
                       tile->CopyWindow(picture, n, n);
            }
            // A render that came out too small for the tile leaves the tile as it was.
            if (made)
                raster.ReplaceTile(column, row, std::move(tile));
            raster.ReportBuildProgress(kTileDone, ++count);
        }
    }
    raster.ReportBuildProgress(kTilesFinished, 0);
    return true;
}

bool VzWindow::RenderCompareBitmap(const VzDRect& rect, double unitsPerPixel, CQyBri& raster) {
    raster.buildUser2 = 1;
    const VzDRect r = rect.Ordered();
    if (!raster.RenderFromCallback(CGeLine{r.x0, r.y0, r.x1, r.y1}, unitsPerPixel, nullptr, nullptr, nullptr))
        return false;
    return RenderCompareTiles(raster, false);
}

bool VzWindow::RenderCompareDifferences(CQyBri& raster) {
    raster.buildUser2 = 2;
    if (raster.IsEmpty() || !RenderCompareTiles(raster, true))
        return false;
    raster.BuildPyramid();
    return true;
}
