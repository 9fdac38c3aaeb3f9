// The export walk: an entity turned into plain point polylines (EntityToPolylines) that the host reads
// back polyline by polyline and vertex by vertex through two engine-wide cursors.

#include <cmath>

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/entity.h"
#include "database/entity_outline.h"
#include "foundation/geometry/item_list.h"
#include "foundation/geometry/polyline.h"

VZ_API int vzExpEntity(HANDLE hEnt, int Part, int Flags, BOOL bKeepFrame) {
    return ApiGuard(0, [&]() -> int {
        VzExportState& state = ExportState();
        VzDbEntity* e = MainHandle(AsEntity(hEnt));
        if (!e) {
            // A bad handle leaves an empty list, so that no earlier entity's polylines are read for it.
            PolygonListClear(state.exportList);
            state.ResetCursors();
            return 0;
        }
        const int64_t part = Part >= 0 ? Part : -1;
        return static_cast<int>(EntityToPolylines(e, part, static_cast<uint32_t>(Flags), bKeepFrame != 0));
    });
}

VZ_API int vzExpGetPline(double Tolerance) {
    return ApiGuard(0, [&]() -> int {
        VzExportState& state = ExportState();
        if (!state.itemStarted)
            state.currentItem = FirstPolygonItem(state.exportList);
        else if (state.currentItem)
            state.currentItem = NextPolygonItem(state.currentItem);
        state.itemStarted = true;
        state.currentVertex = nullptr;
        state.vertexStarted = false;
        CItemPline* item = state.currentItem;
        if (!item)
            return 0;
        if (Tolerance > 0.0 && item->Count() > 2) {
            // Thinning: the vertices that keep every dropped one within the tolerance of its chord, as
            // plain points.
            CGePolyline kept;
            item->Reduce(kept, Tolerance);
            item->Clear();
            for (const CGeVertex* v = kept.First(); v; v = v->Next())
                item->AddVertex(v->Point());
        }
        return static_cast<int>(item->Count());
    });
}

VZ_API BOOL vzExpGetVertex(double* pX, double* pY) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzExportState& state = ExportState();
        CGeVertex* v = nullptr;
        if (state.currentItem) {
            if (!state.vertexStarted)
                v = state.currentItem->First();
            else if (state.currentVertex)
                v = state.currentVertex->Next();
            state.vertexStarted = true;
            state.currentVertex = v;
        }
        if (pX)
            *pX = v ? v->x : 0.0;
        if (pY)
            *pY = v ? v->y : 0.0;
        return v ? 1 : 0;
    });
}
