// Resampling a point buffer with one of the geometry library's polyline fits.

#include "api/api_frame.h"
#include "api/paint_objects.h"
#include "api/vizenta.h"
#include "foundation/geometry/polyline.h"

namespace {

// Fits the source into `out` with the method; false for a method the engine does not know (out untouched).
bool FitByMethod(CGePolyline& source, bool closed, int method, int count, CGePolyline& out) {
    switch (method) {
    case 0: source.FitBulge(out, closed, count); return true;
    case 5: source.FitQuad(out, closed, count); return true;
    case 6: source.FitCubic(out, closed, count); return true;
    case 7: source.FitBezier(out, closed, count); return true;
    case 99: source.FitSplineCopy(out, count); return true;
    case 101: source.FitRound(out, closed, count); return true;
    case 102: source.FitLinQuad(out, closed, count); return true;
    default: return false;
    }
}

}  // namespace

VZ_API BOOL vzPaint_PtbufInterpolate(HANDLE hPtbufSource, BOOL bClosed, HANDLE hPtbufDest, int Method, int Count) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* source = PtbufFromHandle(hPtbufSource);
        if (!source)
            return 0;
        CPtsBuffer* destination = PtbufFromHandle(hPtbufDest);
        // The result is made apart first, so the destination may be the source itself. An unknown method
        // makes no result and changes nothing, whether the result was meant for a destination or for the
        // source.
        CGePolyline result;
        if (!FitByMethod(source->vertices, bClosed != 0, Method, Count, result))
            return 1;
        (destination ? destination : source)->vertices.CopyFrom(result);
        return 1;
    });
}
