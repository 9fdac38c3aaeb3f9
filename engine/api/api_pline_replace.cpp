// Replacing a polyline's vertices from a coordinate text file.

#include <vector>

#include "api/api_frame.h"
#include "api/api_pline_handles.h"
#include "api/vizenta.h"
#include "entities/linear/polyline.h"
#include "foundation/coord_file.h"

VZ_API BOOL vzPlineFromFile(HANDLE hPline, const char16_t* szFileName) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        VzDbPolyline* pl = AsPolyline(hPline);
        if (!pl || !szFileName)
            return 0;
        std::vector<VzCoordPoint> points;
        // Fewer than two points leave the polyline as it is.
        if (ReadCoordFile(HostText(szFileName), points) < 2)
            return 0;
        pl->ClearVertices();
        for (const VzCoordPoint& p : points)
            pl->AddVertex(CGePoint{p.x, p.y});
        pl->MarkChanged();
        pl->Update();
        return 1;
    });
}
