// The two single-entity exports that sit with the polyline functions: a rectangle's outline as polyline
// vertices, and a construction line's direction from a vector.

#include <cmath>

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/entity.h"
#include "entities/linear/rect.h"
#include "entities/linear/xline.h"

namespace {

// tan(22.5 degrees): the bulge of a quarter circle.
constexpr double kQuarterBulge = 0.41421356;

}  // namespace

VZ_API int vzRectGetPolyline(HANDLE hRect, double* pX, double* pY, double* pBulge) {
    return ApiGuard<int>(0, [&]() -> int {
        const auto* rect = static_cast<VzDbRect*>(AsEntityOfType(hRect, kEntTypeRect));
        if (!rect || !pX || !pY)
            return 0;
        // With a corner size the outline has two points per corner (the corner cut), 8 in all: the host
        // provides room for 8.
        CGePoint points[VzDbRect::kMaxOutlinePoints];
        const int n = rect->MakeOutline(points, true, 0);
        if (n != 4 && n != 8)
            return 0;
        const bool rounded = n == 8 && !rect->IsChamfered();
        // Each corner arc runs from the first point of its pair to the second, turning with the outline.
        const double arcBulge = rect->IsClockwise() ? -kQuarterBulge : kQuarterBulge;
        for (int i = 0; i < n; ++i) {
            pX[i] = points[i].x;
            pY[i] = points[i].y;
            if (pBulge)
                pBulge[i] = rounded && i % 2 == 0 ? arcBulge : 0.0;
        }
        return n;
    });
}

VZ_API BOOL vzXlinePutDir(HANDLE hXline, double dX, double dY) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        auto* xline = static_cast<VzDbXline*>(AsEntityOfType(hXline, kEntTypeXline));
        if (!xline)
            return 0;
        // The setters announce a change of the angle (5154) unless the block is silent; an unchanged angle
        // announces nothing. The zero vector gives the angle 0.
        if (dX == 0.0 && dY == 0.0)
            xline->SetAngle(0.0);
        else
            xline->SetDirection(CGePoint{dX, dY});
        return 1;
    });
}
