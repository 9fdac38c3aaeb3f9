// The host's point buffers: life, copying, reading back through the two vertex cursors, and transforms.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "api/api_frame.h"
#include "api/paint_objects.h"
#include "api/vizenta.h"
#include "foundation/geometry/curve_util.h"
#include "foundation/live_registry.h"
#include "service/paint_settings.h"

namespace {

using gecurve::AllFinite;

// A walk position shared by all buffers: the vertex it stands on and the buffer that holds it. Clearing,
// copying over or deleting a buffer frees its vertices without telling the cursor, so the cursor checks
// before every use that the vertex still exists: the buffer must be the same live object, and its vertex
// list must have changed by appends only since the cursor was set. Every link of an item raises the list's
// change count and its item count by one each; an unlink, a clear or a reordering raises the change count
// while the item count falls or stays, so the two differences agree exactly when nothing was taken away.
// The check costs one registry look-up, whatever the size of the buffers.
class VertexCursor {
public:
    // The vertex, or null when none is set or it may be gone.
    CGeVertex* Get() const {
        CPtsBuffer* buffer = buffer_.Get();
        if (!buffer || !vertex_)
            return nullptr;
        const CQyList& list = buffer->vertices.vertices;
        const uint64_t changed = list.ChangeCount() - changes_;
        const uint64_t grown = static_cast<uint64_t>(list.Count()) - count_;
        return changed == grown ? vertex_ : nullptr;
    }
    CPtsBuffer* Buffer() const { return buffer_.Get(); }
    void Set(CPtsBuffer* buffer, CGeVertex* vertex) {
        if (!buffer || !vertex) {
            Clear();
            return;
        }
        buffer_ = VzLiveWatch<CPtsBuffer>(buffer, VzLiveKind::Other);
        vertex_ = vertex;
        changes_ = buffer->vertices.vertices.ChangeCount();
        count_ = buffer->vertices.vertices.Count();
    }
    void Clear() { *this = VertexCursor{}; }

private:
    VzLiveWatch<CPtsBuffer> buffer_;
    CGeVertex* vertex_ = nullptr;
    uint64_t changes_ = 0;
    uint64_t count_ = 0;
};

VertexCursor& PointCursor() {
    static VertexCursor cursor;
    return cursor;
}

VertexCursor& PointCursor2() {
    static VertexCursor cursor;
    return cursor;
}

// Moves the cursor by the mode (0 first, 1 next, 2 last, 3 previous) and returns its new vertex, or null
// (the cursor cleared) when there is no such vertex or the mode is unknown.
CGeVertex* MoveCursor(VertexCursor& cursor, CPtsBuffer& buffer, int mode) {
    CGeVertex* v = nullptr;
    CPtsBuffer* owner = &buffer;
    switch (mode) {
    case 0: v = buffer.vertices.First(); break;
    case 2: v = buffer.vertices.Last(); break;
    case 1:
    case 3:
        // From the cursor wherever it stands, also on another buffer.
        if (CGeVertex* at = cursor.Get()) {
            owner = cursor.Buffer();
            v = mode == 1 ? at->Next() : at->Prev();
        }
        break;
    default: break;
    }
    cursor.Set(owner, v);
    return v;
}

double FurtherValue(const CGeVertex& v) {
    double value = 0.0;
    std::memcpy(&value, &v.userValue, sizeof value);
    return value;
}

}  // namespace

VZ_API HANDLE vzPaint_CreatePtbuf() {
    return ApiGuard<HANDLE>(nullptr, [&]() -> HANDLE { return NewPointBuffer(); });
}

VZ_API BOOL vzPaint_DeletePtbuf(HANDLE hPtbuf) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* buffer = PtbufFromHandle(hPtbuf);
        if (!buffer)
            return 0;
        DeletePointBuffer(buffer);
        return 1;
    });
}

VZ_API BOOL vzPaint_PtbufClear(HANDLE hPtbuf) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* buffer = PtbufFromHandle(hPtbuf);
        if (!buffer)
            return 0;
        buffer->vertices.Clear();
        EnginePaintSettings().pointsAdded = 0;
        return 1;
    });
}

VZ_API BOOL vzPaint_PtbufCopy(HANDLE hPtbufSource, HANDLE hPtbufDest) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* source = PtbufFromHandle(hPtbufSource);
        CPtsBuffer* destination = PtbufFromHandle(hPtbufDest);
        if (!source || !destination)
            return 0;
        // A buffer copied onto itself keeps its vertices (a copy would clear its own source first).
        if (source != destination)
            destination->vertices.CopyFrom(source->vertices);
        return 1;
    });
}

VZ_API BOOL vzPaint_PtbufAddPtbuf(HANDLE hPtbufDest, HANDLE hPtbufSource) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        VzPaintSettings& settings = EnginePaintSettings();
        settings.pointsAdded = 0;
        CPtsBuffer* destination = PtbufFromHandle(hPtbufDest);
        CPtsBuffer* source = PtbufFromHandle(hPtbufSource);
        if (!destination || !source || source->vertices.Count() == 0)
            return 0;
        size_t added = 0;
        if (source == destination) {
            // Appending a list to itself would walk into the points it appends.
            CGePolyline copy;
            copy.AppendVertices(source->vertices);
            added = destination->AppendPoints(copy);
        } else {
            added = destination->AppendPoints(source->vertices);
        }
        if (added == 0)
            return 0;
        settings.pointsAdded = static_cast<int32_t>(std::min<size_t>(added, INT32_MAX));
        return 1;
    });
}

VZ_API BOOL vzPaint_PtbufGetPoint(HANDLE hPtbuf, int Mode, double* pX, double* pY) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* buffer = PtbufFromHandle(hPtbuf);
        if (!buffer)
            return 0;
        const CGeVertex* v = MoveCursor(PointCursor(), *buffer, Mode);
        if (!v)
            return 0;
        if (pX)
            *pX = v->x;
        if (pY)
            *pY = v->y;
        return 1;
    });
}

VZ_API BOOL vzPaint_PtbufGetPoint2(HANDLE hPtbuf, int Mode, double* pX, double* pY, double* pBulge,
                                   double* pWidth, int* pFlags) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* buffer = PtbufFromHandle(hPtbuf);
        if (!buffer)
            return 0;
        const CGeVertex* v = MoveCursor(PointCursor2(), *buffer, Mode);
        if (!v)
            return 0;
        if (pX)
            *pX = v->x;
        if (pY)
            *pY = v->y;
        if (pBulge)
            *pBulge = v->bulge;
        if (pWidth)
            *pWidth = FurtherValue(*v);
        if (pFlags)
            *pFlags = v->flags;
        return 1;
    });
}

VZ_API BOOL vzPaint_PtbufMove(HANDLE hPtbuf, double dX, double dY) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* buffer = PtbufFromHandle(hPtbuf);
        if (!buffer || !AllFinite({dX, dY}))
            return 0;
        buffer->vertices.Move(dX, dY);
        return 1;
    });
}

VZ_API BOOL vzPaint_PtbufRotate(HANDLE hPtbuf, double X, double Y, double Angle) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* buffer = PtbufFromHandle(hPtbuf);
        if (!buffer || !AllFinite({X, Y, Angle}))
            return 0;
        buffer->vertices.Rotate(CGePoint{X, Y}, Angle);
        return 1;
    });
}

VZ_API BOOL vzPaint_PtbufScale(HANDLE hPtbuf, double X, double Y, double ScaleX, double ScaleY) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* buffer = PtbufFromHandle(hPtbuf);
        if (!buffer || !AllFinite({X, Y, ScaleX, ScaleY}))
            return 0;
        buffer->vertices.Scale(CGePoint{X, Y}, ScaleX, ScaleY);
        return 1;
    });
}

VZ_API BOOL vzPaint_PtbufMirror(HANDLE hPtbuf, double X1, double Y1, double X2, double Y2) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CPtsBuffer* buffer = PtbufFromHandle(hPtbuf);
        if (!buffer || (X1 == X2 && Y1 == Y2) || !AllFinite({X1, Y1, X2, Y2}))
            return 0;
        buffer->vertices.Mirror(X1, Y1, X2, Y2);
        return 1;
    });
}
