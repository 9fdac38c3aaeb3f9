// Resampling a point buffer with one of the geometry library's polyline fits.

#include <algorithm>
#include <cstdint>

#include "api/api_frame.h"
#include "api/paint_objects.h"
#include "api/vizenta.h"
#include "foundation/geometry/polyline.h"

namespace {

// Most points a resampling may make; a request that could make more leaves the figure as it is instead of
// exhausting memory (a million points resampled four times over still fits).
constexpr uint64_t kMaxResampledPoints = 4000000;
// The finest subdivision the quadratic and B-spline fits hold per span; a finer count would leave only the
// figure's two ends, so it is brought down to this.
constexpr int kFinestQuadCount = 99;
constexpr int kFinestCubicCount = 119;
// Most points of one bulge or corner arc: a whole turn at 512 segments and its end.
constexpr uint64_t kArcPoints = 513;

bool KnownMethod(int method) {
    switch (method) {
    case 0: case 5: case 6: case 7: case 99: case 101: case 102: return true;
    default: return false;
    }
}

// An upper bound of the points the fit makes, within one pass over the source.
uint64_t ResultBound(const CGePolyline& source, int method, int count) {
    const uint64_t n = source.Count();
    if (method == 0 || method == 101) {
        uint64_t arcs = 0;
        for (const CGeVertex* v = source.First(); v; v = v->Next())
            arcs += v->bulge != 0.0;
        return n + arcs * kArcPoints;
    }
    return (n + 1) * static_cast<uint64_t>(std::max(count, 1));
}

// Fits the source into `out` with the method.
void FitByMethod(CGePolyline& source, bool closed, int method, int count, CGePolyline& out) {
    switch (method) {
    case 0: source.FitBulge(out, closed, count); break;
    case 5: source.FitQuad(out, closed, std::min(count, kFinestQuadCount)); break;
    case 6: source.FitCubic(out, closed, std::min(count, kFinestCubicCount)); break;
    case 7: source.FitBezier(out, closed, count); break;
    case 99: source.FitSplineCopy(out, count); break;
    case 101: source.FitRound(out, closed, count); break;
    case 102: source.FitLinQuad(out, closed, std::min(count, kFinestQuadCount)); break;
    default: break;
    }
}

}  // namespace

VZ_API BOOL vzPaint_PtbufInterpolate(HANDLE hPtbufSource, BOOL bClosed, HANDLE hPtbufDest, int Method, int Count) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* source = PtbufFromHandle(hPtbufSource);
        if (!source)
            return 0;
        // An unknown method or an impossibly large result makes nothing and changes nothing, whether the
        // result was meant for a destination or for the source.
        if (!KnownMethod(Method) || ResultBound(source->vertices, Method, Count) > kMaxResampledPoints)
            return 1;
        CPtsBuffer* destination = PtbufFromHandle(hPtbufDest);
        // The result is made apart first, so the destination may be the source itself.
        CGePolyline result;
        FitByMethod(source->vertices, bClosed != 0, Method, Count, result);
        (destination ? destination : source)->vertices.CopyFrom(result);
        return 1;
    });
}
