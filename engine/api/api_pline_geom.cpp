// The polyline exports that measure along the fitted curve: points and directions at a distance, the
// distance from a point, the point across an outline, rounded corners, point containment and division into
// the shared division buffers. None of them sets the error code.

#include <cstddef>

#include "api/api_frame.h"
#include "api/api_pline_handles.h"
#include "api/vizenta.h"
#include "entities/linear/polyline.h"
#include "entities/linear/polyline_divide.h"

namespace {

// Writes a value through an output pointer the host may leave null.
void Put(double* out, double value) {
    if (out)
        *out = value;
}

}  // namespace

VZ_API BOOL vzPlineGetPoint(HANDLE hPline, double Dist, double* pX, double* pY, double* pAngle) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        VzDbPolyline* pl = AsPolyline(hPline);
        if (!pl)
            return 0;
        CGePoint p{};
        double direction = 0.0;
        if (!pl->GetPointAtDist(Dist, p, direction))
            return 0;
        Put(pX, p.x);
        Put(pY, p.y);
        Put(pAngle, direction);
        return 1;
    });
}

VZ_API BOOL vzPlineGetPointOpp(HANDLE hPline, double Dist, double* pX, double* pY, double* pAngle, double* pX2,
                               double* pY2) {
    (void)pAngle;  // kept in the signature for hosts; nothing is written through it
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        VzDbPolyline* pl = AsPolyline(hPline);
        if (!pl)
            return 0;
        CGePoint opposite{}, base{};
        // A ray length of 0 lets the library reach across the whole outline.
        if (!pl->GetPointOpposite(Dist, 0.0, opposite, base))
            return 0;
        Put(pX, base.x);
        Put(pY, base.y);
        Put(pX2, opposite.x);
        Put(pY2, opposite.y);
        return 1;
    });
}

VZ_API double vzPlineGetDist(HANDLE hPline, double X, double Y, double* pX2, double* pY2, double* pDist) {
    return ApiGuard<double>(-1.0, [&]() -> double {
        VzDbPolyline* pl = AsPolyline(hPline);
        if (!pl)
            return -1.0;
        CGePoint nearest{X, Y};
        double along = 0.0;
        const double distance = pl->DistToPoint(CGePoint{X, Y}, &nearest, &along);
        Put(pX2, nearest.x);
        Put(pY2, nearest.y);
        Put(pDist, along);
        return distance;
    });
}

VZ_API BOOL vzPlineGetRoundPrm(HANDLE hPline, HANDLE hVer, double* pX1, double* pY1, double* pBulge, double* pX2,
                               double* pY2) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        VzDbPolyline* pl = AsPolyline(hPline);
        if (!pl)
            return 0;
        const VzVertex* v = AsVertexOf(*pl, hVer);
        if (!v)
            return 0;
        // Not rounded: both points are the vertex's point and the bulge is 0.
        CGePoint t1 = v->Point(), t2 = v->Point();
        double bulge = 0.0;
        const bool rounded = pl->GetRoundCorner(v, t1, bulge, t2);
        if (!rounded) {
            t1 = t2 = v->Point();
            bulge = 0.0;
        }
        Put(pX1, t1.x);
        Put(pY1, t1.y);
        Put(pBulge, bulge);
        Put(pX2, t2.x);
        Put(pY2, t2.y);
        return rounded ? 1 : 0;
    });
}

VZ_API int vzPlineContainPoint(HANDLE hPline, double X, double Y) {
    return ApiGuard<int>(0, [&]() -> int {
        VzDbPolyline* pl = AsPolyline(hPline);
        return pl ? pl->ClassifyPointDrawn(CGePoint{X, Y}) : 0;
    });
}

VZ_API int vzPlineDivide(HANDLE hPline, int nParts, BOOL bAngles) {
    return ApiGuard<int>(0, [&]() -> int {
        VzDbPolyline* pl = AsPolyline(hPline);
        if (!pl)
            return 0;
        return static_cast<int>(pl->DivideByCount(nParts, bAngles != 0));
    });
}

VZ_API int vzPlineDivide2(HANDLE hPline, double Step, BOOL bAngles) {
    return ApiGuard<int>(0, [&]() -> int {
        VzDbPolyline* pl = AsPolyline(hPline);
        if (!pl)
            return 0;
        return static_cast<int>(pl->DivideByLength(Step, bAngles != 0));
    });
}

VZ_API BOOL vzGetDivPt(int Index, double* pX, double* pY, double* pAngle) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        const VzDivideBuffers& b = DivideBuffers();
        if (Index < 0 || static_cast<size_t>(Index) >= b.count || static_cast<size_t>(Index) >= b.points.size())
            return 0;
        const size_t i = static_cast<size_t>(Index);
        Put(pX, b.points[i].x);
        Put(pY, b.points[i].y);
        // A division made without directions leaves them 0.
        Put(pAngle, i < b.directions.size() ? b.directions[i] : 0.0);
        return 1;
    });
}
