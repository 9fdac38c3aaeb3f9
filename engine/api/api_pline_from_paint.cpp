// Replacing a polyline's vertices by the points of a host's point buffer or multi-polygon.

#include <cmath>
#include <vector>

#include "api/api_frame.h"
#include "api/api_pline_handles.h"
#include "api/paint_objects.h"
#include "api/vizenta.h"
#include "entities/linear/polyline.h"
#include "foundation/geometry/polygon_list.h"

VZ_API BOOL vzPlineFromPtbuf(HANDLE hPline, HANDLE hPtbuf) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        VzDbPolyline* pl = AsPolyline(hPline);
        CPtsBuffer* buffer = PtbufFromHandle(hPtbuf);
        if (!pl || !buffer)
            return 0;
        const bool closed = pl->IsClosed();
        if (!pl->SetFromPointList(buffer->vertices))
            return 0;
        pl->SetClosed(closed);
        pl->MarkChanged();
        pl->Update();
        return 1;
    });
}

VZ_API BOOL vzPlineFromMpgon(HANDLE hPline, HANDLE hMpgon) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        VzDbPolyline* pl = AsPolyline(hPline);
        CMpgon* mpgon = MpgonFromHandle(hMpgon);
        if (!pl || !mpgon)
            return 0;
        const bool closed = pl->IsClosed();
        // The points are gathered first: a multi-polygon without a usable contour leaves the polyline as it
        // was instead of without vertices.
        std::vector<CGePoint> points;
        for (const CItemPline* item = FirstPolygonItem(mpgon->polygons); item; item = NextPolygonItem(item)) {
            if (item->Count() < (closed ? 3u : 2u))
                continue;
            const CGeVertex* first = item->First();
            const CGeVertex* last = item->Last();
            // A closed polyline closes each contour itself: a last point repeating the first is left out.
            const bool dropLast = closed && std::fabs(last->x - first->x) <= 1e-5 && std::fabs(last->y - first->y) <= 1e-5;
            for (const CGeVertex* v = first; v; v = v->Next())
                if (!(dropLast && v == last))
                    points.push_back(v->Point());
        }
        if (points.empty())
            return 0;
        pl->ClearVertices();
        for (const CGePoint& p : points)
            pl->AddVertex(p);
        pl->SetClosed(closed);
        pl->MarkChanged();
        pl->Update();
        return 1;
    });
}
