// The host's multi-polygons: life, copying, polygons from point buffers, transforms and the read-only box
// properties.

#include <cmath>
#include <initializer_list>

#include "api/api_frame.h"
#include "api/paint_objects.h"
#include "api/prop_families.h"
#include "api/vizenta.h"
#include "foundation/geometry/curve_util.h"
#include "database/prop_exchange.h"
#include "foundation/geometry/polygon_list.h"
#include "service/paint_settings.h"

namespace {

using gecurve::AllFinite;

// Runs the change on the multi-polygon behind the handle and marks its box stale; 0 for a refused handle.
template <class F>
BOOL ChangeMpgon(HANDLE handle, F&& change) {
    // The handle is resolved before the change runs, so a change gets a real multi-polygon and
    // needs no null test of its own. Captures by reference in the callers are fine because the
    // change runs before this call returns.
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CMpgon* mpgon = MpgonFromHandle(handle);
        if (!mpgon)
            return 0;
        const BOOL result = change(*mpgon);
        // The box is marked stale whatever the result, even when the change refused its numbers
        // and left the polygons alone. A new change passed in here therefore needs no invalidation
        // of its own.
        mpgon->InvalidateExtents();
        return result;
    });
}

}  // namespace

VZ_API HANDLE vzPaint_CreateMpgon() {
    return ApiGuard<HANDLE>(nullptr, [&]() -> HANDLE { return NewMpgon(); });
}

VZ_API BOOL vzPaint_DeleteMpgon(HANDLE hMpgon) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CMpgon* mpgon = MpgonFromHandle(hMpgon);
        if (!mpgon)
            return 0;
        DeleteMpgon(mpgon);
        return 1;
    });
}

VZ_API BOOL vzPaint_MpgonClear(HANDLE hMpgon) {
    return ChangeMpgon(hMpgon, [](CMpgon& m) -> BOOL {
        PolygonListClear(m.polygons);
        return 1;
    });
}

VZ_API BOOL vzPaint_MpgonCopy(HANDLE hMpgonSource, HANDLE hMpgonDest) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CMpgon* source = MpgonFromHandle(hMpgonSource);
        CMpgon* destination = MpgonFromHandle(hMpgonDest);
        if (!source || !destination)
            return 0;
        // A list copied onto itself keeps its items.
        CopyPolygonList(destination->polygons, source->polygons, false);
        destination->InvalidateExtents();
        // The answer tells whether the destination holds at least one item after the copy. A 0 can
        // thus mean an empty result as well as a refused handle.
        return FirstPolygonItem(destination->polygons) ? 1 : 0;
    });
}

VZ_API BOOL vzPaint_MpgonAddPgon(HANDLE hMpgon, HANDLE hPtbuf) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CMpgon* mpgon = MpgonFromHandle(hMpgon);
        CPtsBuffer* buffer = PtbufFromHandle(hPtbuf);
        if (!mpgon || !buffer)
            return 0;
        AddPolylinePolygon(mpgon->polygons, buffer->vertices, 0);
        mpgon->InvalidateExtents();
        // The buffer may be emptied only after its vertices have gone into the polygon. With the
        // setting off it keeps them, and a second call adds the same outline again.
        if (EnginePaintSettings().pointBufferAutoClear)
            buffer->vertices.Clear();
        return 1;
    });
}

VZ_API BOOL vzPaint_MpgonMove(HANDLE hMpgon, double dX, double dY) {
    return ChangeMpgon(hMpgon, [&](CMpgon& m) -> BOOL {
        // NaN and infinity are refused before any vertex is touched: an infinite offset would
        // spoil every coordinate, and no later move could bring them back.
        if (!AllFinite({dX, dY}))
            return 0;
        MovePolygonList(m.polygons, dX, dY);
        return 1;
    });
}

VZ_API BOOL vzPaint_MpgonRotate(HANDLE hMpgon, double X, double Y, double Angle) {
    return ChangeMpgon(hMpgon, [&](CMpgon& m) -> BOOL {
        if (!AllFinite({X, Y, Angle}))
            return 0;
        RotatePolygonList(m.polygons, CGePoint{X, Y}, Angle);
        return 1;
    });
}

VZ_API BOOL vzPaint_MpgonScale(HANDLE hMpgon, double X, double Y, double ScaleX, double ScaleY) {
    return ChangeMpgon(hMpgon, [&](CMpgon& m) -> BOOL {
        if (!AllFinite({X, Y, ScaleX, ScaleY}))
            return 0;
        ScalePolygonList(m.polygons, CGePoint{X, Y}, ScaleX, ScaleY);
        return 1;
    });
}

VZ_API BOOL vzPaint_MpgonMirror(HANDLE hMpgon, double X1, double Y1, double X2, double Y2) {
    return ChangeMpgon(hMpgon, [&](CMpgon& m) -> BOOL {
        // Two equal points define no mirror line. The points (3, 4) and (3, 4) are refused, while
        // (3, 4) and (3, 5) mirror in the line x = 3.
        if ((X1 == X2 && Y1 == Y2) || !AllFinite({X1, Y1, X2, Y2}))
            return 0;
        // Items are mirrored in place, so their number and order stay as they were; an empty list
        // still gives 1.
        for (CItemPline* item = FirstPolygonItem(m.polygons); item; item = NextPolygonItem(item))
            item->Mirror(X1, Y1, X2, Y2);
        return 1;
    });
}

// The return value only tells whether the handle and the id were accepted. The number itself goes
// through the engine's shared exchange slot, so the caller must read it before another property
// overwrites it. On 0 the slot is left untouched.
int32_t MpgonPropGet(void* handle, int32_t id) {
    CMpgon* mpgon = MpgonFromHandle(handle);
    if (!mpgon)
        return 0;
    double value = 0.0;
    switch (id) {
    case vzapi::VZ_PROP_MPGON_XMIN: value = mpgon->GetLeft(); break;
    case vzapi::VZ_PROP_MPGON_YMIN: value = mpgon->GetBottom(); break;
    case vzapi::VZ_PROP_MPGON_XMAX: value = mpgon->GetRight(); break;
    case vzapi::VZ_PROP_MPGON_YMAX: value = mpgon->GetTop(); break;
    case vzapi::VZ_PROP_MPGON_XCEN: value = mpgon->GetCenterX(); break;
    case vzapi::VZ_PROP_MPGON_YCEN: value = mpgon->GetCenterY(); break;
    case vzapi::VZ_PROP_MPGON_WIDTH: value = mpgon->GetWidth(); break;
    case vzapi::VZ_PROP_MPGON_HEIGHT: value = mpgon->GetHeight(); break;
    default: return 0;
    }
    EnginePropExchange().doubleValue = value;
    return 1;
}
