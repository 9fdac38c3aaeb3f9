// The multiline's vertex functions: walking the vertex list, finding, deleting and reversing (the adding
// functions live with the creators). None of them sets the error code: a wrong handle gives 0 or null.

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "entities/linear/mline.h"

namespace {

VzDbMline* AsMline(const void* handle) { return static_cast<VzDbMline*>(AsEntityOfType(handle, kEntTypeMline)); }

// A vertex handle of this multiline: a live vertex whose owner is the multiline. A vertex of another
// multiline or polyline is refused, so a walk never strays into a foreign list.
VzVertex* AsMlineVertex(const VzDbMline& mline, const void* handle) {
    auto* vertex = static_cast<VzVertex*>(AsTaggedObject(handle, VzLiveKind::Vertex, VzVertex::kTag));
    return vertex && vertex->Owner() == &mline ? vertex : nullptr;
}

}  // namespace

VZ_API HANDLE vzMlineGetFirstVer(HANDLE hMline) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        const VzDbMline* mline = AsMline(hMline);
        return mline ? mline->FirstVertex() : nullptr;
    });
}

VZ_API HANDLE vzMlineGetLastVer(HANDLE hMline) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        const VzDbMline* mline = AsMline(hMline);
        return mline ? mline->LastVertex() : nullptr;
    });
}

VZ_API HANDLE vzMlineGetNextVer(HANDLE hMline, HANDLE hVer) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        const VzDbMline* mline = AsMline(hMline);
        const VzVertex* vertex = mline ? AsMlineVertex(*mline, hVer) : nullptr;
        return vertex ? vertex->Next() : nullptr;
    });
}

VZ_API HANDLE vzMlineGetPrevVer(HANDLE hMline, HANDLE hVer) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        const VzDbMline* mline = AsMline(hMline);
        const VzVertex* vertex = mline ? AsMlineVertex(*mline, hVer) : nullptr;
        return vertex ? vertex->Prev() : nullptr;
    });
}

VZ_API HANDLE vzMlineGetVer(HANDLE hMline, int Index) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        const VzDbMline* mline = AsMline(hMline);
        return mline ? mline->VertexAt(Index) : nullptr;
    });
}

VZ_API HANDLE vzMlineGetVerPt(HANDLE hMline, double X, double Y, double Tolerance) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        const VzDbMline* mline = AsMline(hMline);
        return mline ? mline->FindVertexAt(CGePoint{X, Y}, Tolerance) : nullptr;
    });
}

// Multilines offer no segment search.
VZ_API HANDLE vzMlineGetSeg(HANDLE hMline, double X, double Y, double Tolerance) {
    (void)hMline, (void)X, (void)Y, (void)Tolerance;
    return nullptr;
}

VZ_API BOOL vzMlineDeleteVer(HANDLE hMline, HANDLE hVer) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbMline* mline = AsMline(hMline);
        VzVertex* vertex = mline ? AsMlineVertex(*mline, hVer) : nullptr;
        return vertex && mline->DeleteVertex(vertex) ? 1 : 0;
    });
}

VZ_API BOOL vzMlineReverse(HANDLE hMline) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbMline* mline = AsMline(hMline);
        if (!mline)
            return 0;
        mline->Reverse();
        return 1;
    });
}
