// Hatch lines of a multi-polygon: parallel spans filling its areas, appended to another multi-polygon.

#include <cmath>

#include "api/api_frame.h"
#include "api/paint_objects.h"
#include "api/vizenta.h"
#include "foundation/geometry/hatch_scan.h"
#include "foundation/geometry/item_list.h"
#include "foundation/geometry/polygon_list.h"

VZ_API BOOL vzPaint_HatchGen(HANDLE hMpgonSource, HANDLE hMpgonDest, double Spacing, double Angle, double Margin) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CMpgon* source = MpgonFromHandle(hMpgonSource);
        CMpgon* destination = MpgonFromHandle(hMpgonDest);
        // A spacing that is not above 0 would never reach the top of the areas.
        if (!source || !destination || !(Spacing > 0.0) || !std::isfinite(Angle) || !std::isfinite(Margin))
            return 0;
        // The spans are made apart from both lists, so the destination may be the source itself and stays
        // as it was when nothing results.
        CQyList lines;
        if (HatchPolygonList(CGeHatchParams(Spacing, Angle, Margin), source->polygons, lines) == 0)
            return 0;
        for (const CQyObject* o = lines.GetFirst(); o; o = o->GetNextItem())
            if (const auto* line = dynamic_cast<const CItemLine*>(o))
                AddTwoPointPolygon(destination->polygons, line->Start(), line->End());
        destination->InvalidateExtents();
        return 1;
    });
}
