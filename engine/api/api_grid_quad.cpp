// The host's plane maps: quadrilateral maps (vzQuad...) carry the unit square bilinearly onto a convex
// quadrilateral and back; grids (vzGrid...) are rubber sheets whose cells each carry a source rectangle
// onto the quadrilateral of four moved nodes. The mathematics is the geometry library's (quad_map.h,
// rubber_sheet.h); this file recognises the handles, checks the arguments and attaches grids to views.
//
// The objects are registered as live from their create call to their delete call, so a freed or foreign
// handle is refused without being read. None of these functions sets the engine error code except
// vzGridSetView, which checks a view.

#include <cmath>
#include <memory>

#include "api/api_window_check.h"
#include "api/paint_context.h"
#include "api/prop_dispatch.h"
#include "api/prop_families.h"
#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "foundation/geometry/quad_map.h"
#include "foundation/geometry/rubber_sheet.h"
#include "foundation/live_registry.h"
#include "platform/dc.h"
#include "view/view_window.h"

namespace {

VzQuadObject* QuadFromHandle(const void* handle) {
    if (!LiveObjects().IsLive(handle, VzLiveKind::QuadMap))
        return nullptr;
    auto* quad = static_cast<VzQuadObject*>(const_cast<void*>(handle));
    return quad->HasValidTag() ? quad : nullptr;
}

VzGridObject* GridFromHandle(const void* handle) {
    if (!LiveObjects().IsLive(handle, VzLiveKind::GridObject))
        return nullptr;
    auto* grid = static_cast<VzGridObject*>(const_cast<void*>(handle));
    return grid->HasValidTag() ? grid : nullptr;
}

// Column values of vzGridSetDest that ask for the built-in radial distortion instead of one node.
constexpr int kRadialDistortion = -1;
// The developer variant that read the nodes from a test file; this engine has no such file and applies
// the radial distortion.
constexpr int kRadialDistortionFromFile = -2;

}  // namespace

// ---- quadrilateral maps ------------------------------------------------------------------------------------

VZ_API HANDLE vzQuadCreate() {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        auto quad = std::make_unique<VzQuadObject>();
        LiveObjects().Add(quad.get(), VzLiveKind::QuadMap);
        return quad.release();
    });
}

VZ_API BOOL vzQuadDelete(HANDLE hQuad) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzQuadObject* quad = QuadFromHandle(hQuad);
        if (!quad)
            return 0;
        LiveObjects().Remove(quad);
        quad->ClearTag();
        delete quad;
        return 1;
    });
}

VZ_API BOOL vzQuadSet(HANDLE hQuad, double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4,
                      double Y4) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzQuadObject* quad = QuadFromHandle(hQuad);
        return quad && quad->SetCorners(CGePoint{X1, Y1}, CGePoint{X2, Y2}, CGePoint{X3, Y3}, CGePoint{X4, Y4})
                   ? 1
                   : 0;
    });
}

VZ_API BOOL vzQuadTransXYtoUV(HANDLE hQuad, double X, double Y, double* pU, double* pV) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        const VzQuadObject* quad = QuadFromHandle(hQuad);
        double u = 0, v = 0;
        // A point with no parameters (beyond the fold of the map, or not finite) fails rather than
        // answering with made-up values.
        if (!quad || !pU || !pV || !quad->XYtoUV(X, Y, u, v))
            return 0;
        *pU = u;
        *pV = v;
        return 1;
    });
}

VZ_API BOOL vzQuadTransUVtoXY(HANDLE hQuad, double U, double V, double* pX, double* pY) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        const VzQuadObject* quad = QuadFromHandle(hQuad);
        double x = 0, y = 0;
        if (!quad || !pX || !pY || !quad->UVtoXY(U, V, x, y))
            return 0;
        *pX = x;
        *pY = y;
        return 1;
    });
}

VZ_API BOOL vzQuadContains(HANDLE hQuad, double X, double Y) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        const VzQuadObject* quad = QuadFromHandle(hQuad);
        return quad && quad->Contains(X, Y) ? 1 : 0;
    });
}

// ---- grids ---------------------------------------------------------------------------------------------------

VZ_API HANDLE vzGridCreate() {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        auto grid = std::make_unique<VzGridObject>();
        LiveObjects().Add(grid.get(), VzLiveKind::GridObject);
        return grid.release();
    });
}

VZ_API BOOL vzGridDelete(HANDLE hGrid) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzGridObject* grid = GridFromHandle(hGrid);
        if (!grid)
            return 0;
        // Unregistered first: a view the host forgot to detach sees the grid gone and stops drawing it.
        LiveObjects().Remove(grid);
        grid->Clear();
        delete grid;
        return 1;
    });
}

VZ_API BOOL vzGridSet(HANDLE hGrid, double X, double Y, double Width, double Height, int nCols, int nRows) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzGridObject* grid = GridFromHandle(hGrid);
        if (!grid)
            return 0;
        if (nCols < 1 || nRows < 1) {
            // Refused like every other bad argument: the grid is left not set.
            grid->Set(0, 0, 0, 0, 0, 0);
            return 0;
        }
        return grid->Set(X, Y, Width, Height, unsigned(nCols), unsigned(nRows)) ? 1 : 0;
    });
}

VZ_API BOOL vzGridSetDest(HANDLE hGrid, int Col, int Row, double X, double Y) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzGridObject* grid = GridFromHandle(hGrid);
        if (!grid || !grid->IsDefined())
            return 0;
        if (Col == kRadialDistortion || Col == kRadialDistortionFromFile) {
            // Every cell is rebuilt; one the distortion folds stays refused for vzGridTrans.
            grid->BulgeDest();
            return 1;
        }
        if (Col < 0 || Row < 0)
            return 0;
        return grid->SetNodeDest(unsigned(Col), unsigned(Row), X, Y) ? 1 : 0;
    });
}

VZ_API BOOL vzGridUpdate(HANDLE hGrid) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzGridObject* grid = GridFromHandle(hGrid);
        if (!grid || !grid->IsDefined())
            return 0;
        // A cell whose moved corners cannot be mapped stays refused; the others work.
        grid->Update();
        return 1;
    });
}

VZ_API BOOL vzGridTrans(HANDLE hGrid, double X, double Y, double* pX, double* pY) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        const VzGridObject* grid = GridFromHandle(hGrid);
        double x = 0, y = 0;
        if (!grid || !pX || !pY || !grid->Trans(X, Y, x, y))
            return 0;
        *pX = x;
        *pY = y;
        return 1;
    });
}

VZ_API BOOL vzGridGetNode(HANDLE hGrid, BOOL bDest, int Col, int Row, double* pX, double* pY) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        const VzGridObject* grid = GridFromHandle(hGrid);
        double x = 0, y = 0;
        if (!grid || !pX || !pY || Col < 0 || Row < 0 ||
            !grid->GetNode(bDest != 0, unsigned(Col), unsigned(Row), x, y))
            return 0;
        *pX = x;
        *pY = y;
        return 1;
    });
}

VZ_API BOOL vzGridGetCell(HANDLE hGrid, double X, double Y, int* pCol, int* pRow) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        const VzGridObject* grid = GridFromHandle(hGrid);
        unsigned column = 0, row = 0;
        if (!grid || !pCol || !pRow || !grid->GetCell(X, Y, column, row))
            return 0;
        *pCol = int(column);
        *pRow = int(row);
        return 1;
    });
}

VZ_API BOOL vzGridSetView(HANDLE hGrid, int Mode, HANDLE hVzWnd, COLORREF LineColor, COLORREF NodeColor) {
    return OnView(hVzWnd, [&](VzWindow& view) -> BOOL {
        view.SetGridObjectDisplay(VzWindow::GridObjectDisplay{nullptr, 0, 0, 0});
        if (!hGrid)
            return 1;
        const VzGridObject* grid = GridFromHandle(hGrid);
        if (!grid || Mode <= 0)
            return 0;
        view.SetGridObjectDisplay(VzWindow::GridObjectDisplay{grid, Mode, LineColor, NodeColor});
        return 1;
    });
}

VZ_API BOOL vzPaint_DrawGrid(HANDLE hVzWnd, HANDLE hGrid, BOOL bFlag, COLORREF Color1, COLORREF Color2) {
    return OnPaintingView(hVzWnd, [&](VzWindow& view, VzDC& dc) -> BOOL {
        const VzGridObject* grid = GridFromHandle(hGrid);
        if (!grid)
            return 0;
        view.DrawGrid(dc, grid, bFlag != 0, Color1, Color2);
        return 1;
    });
}

// ---- grid properties 1882..1889 (read only) ----------------------------------------------------------------

int32_t GridObjectPropGet(void* handle, int32_t id) {
    const VzGridObject* grid = GridFromHandle(handle);
    if (!grid)
        return 0;
    VzPropExchange& x = EnginePropExchange();
    const CGeLine& r = grid->SourceRect();
    switch (id) {
    case vzapi::VZ_PROP_GRID_XMIN: x.doubleValue = r.x1; return 1;
    case vzapi::VZ_PROP_GRID_XMAX: x.doubleValue = r.x2; return 1;
    case vzapi::VZ_PROP_GRID_YMIN: x.doubleValue = r.y1; return 1;
    case vzapi::VZ_PROP_GRID_YMAX: x.doubleValue = r.y2; return 1;
    case vzapi::VZ_PROP_GRID_WIDTH: x.doubleValue = r.x2 - r.x1; return 1;
    case vzapi::VZ_PROP_GRID_HEIGHT: x.doubleValue = r.y2 - r.y1; return 1;
    case vzapi::VZ_PROP_GRID_NCOLS: x.intValue = int32_t(grid->Columns()); return 1;
    case vzapi::VZ_PROP_GRID_NROWS: x.intValue = int32_t(grid->Rows()); return 1;
    default: return 0;
    }
}
