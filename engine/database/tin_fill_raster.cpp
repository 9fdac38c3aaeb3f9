#include "database/tin_fill_raster.h"

#include "database/qy_bri.h"
#include "tin/qy_tin.h"
#include "tin/tin_color_fill.h"

bool RenderTinColourFill(CQyTIN& tin, CQyBri& raster) {
    if (tin.triangles.IsEmpty()) return false;
    // Every pixel looks for its triangle: large surfaces need the grid index for that.
    if (tin.triangles.Count() > 1000 && !tin.GetGridCell(0)) tin.BuildTriangleGrid(nullptr, nullptr);
    bool ok = false;
    if (TinFillBegin(&tin)) {
        const CGeLine extents{tin.xmin, tin.ymin, tin.xmax, tin.ymax};
        ok = raster.RenderFromCallback(extents, tin.fillCellSize, TinFillTileHasTriangle, TinFillColourAt, nullptr);
    }
    TinFillEnd();
    if (ok) tin.show[kTinShowFill] = true;
    return ok;
}
