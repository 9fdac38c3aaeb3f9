// The engine-wide lists of the host's point buffers and multi-polygons.

#include "api/paint_objects.h"

#include <algorithm>
#include <cmath>

#include "foundation/geometry/geom_state.h"

#include "foundation/qy_list.h"

namespace {

// The list is built on the first call, so a caller does not depend on the initialisation order of
// other sources.
CQyList& PointBufferList() {
    static CQyList list;
    return list;
}

CQyList& MpgonList() {
    static CQyList list;
    return list;
}

}  // namespace

size_t CPtsBuffer::AppendPoints(const CGePolyline& figure) {
    const CGeVertex* v = figure.First();
    if (!v)
        return 0;
    // A buffer ending at (10, 0) that receives the figure (10, 0), (20, 0) gains only (20, 0), and
    // the result is 1. If the skipped point was the figure's only one, v becomes null and the loop
    // below adds nothing.
    if (const CGeVertex* last = vertices.Last()) {
        const double tolerance = GeState().PointTolerance;
        if (std::fabs(v->x - last->x) <= tolerance && std::fabs(v->y - last->y) <= tolerance)
            v = v->Next();
    }
    size_t appended = 0;
    for (; v; v = v->Next())
        if (vertices.AddVertexXY(v->x, v->y))
            ++appended;
    return appended;
}

void CMpgon::UpdateExtents() {
    if (boxValid_)
        return;
    bool any = false;
    double box[4] = {0.0, 0.0, 0.0, 0.0};
    for (CItemPline* item = FirstPolygonItem(polygons); item; item = NextPolygonItem(item)) {
        for (const CGeVertex* v = item->First(); v; v = v->Next()) {
            // The first vertex seeds the box. Starting from the zeros would pull the origin in:
            // (5, 5) and (8, 9) must give 5, 5, 8, 9, not 0, 0, 8, 9.
            if (!any) {
                box[0] = box[2] = v->x;
                box[1] = box[3] = v->y;
                any = true;
                continue;
            }
            box[0] = std::min(box[0], v->x);
            box[1] = std::min(box[1], v->y);
            box[2] = std::max(box[2], v->x);
            box[3] = std::max(box[3], v->y);
        }
    }
    std::copy(box, box + 4, box_);
    // Set for an empty multi-polygon as well, so its zero box is not recomputed until
    // InvalidateExtents is called.
    boxValid_ = true;
}

CPtsBuffer* PtbufFromHandle(const void* handle) {
    // The registry must be asked before the key is read, because a stale handle may point to freed
    // memory. Point buffers and multi-polygons register under the same live kind, so the key then
    // tells them apart.
    if (!LiveObjects().IsLive(handle, VzLiveKind::Other))
        return nullptr;
    const CQyObject* object = static_cast<const CQyObject*>(handle);
    return object->key == CPtsBuffer::kKey ? const_cast<CPtsBuffer*>(static_cast<const CPtsBuffer*>(object))
                                           : nullptr;
}

CMpgon* MpgonFromHandle(const void* handle) {
    if (!LiveObjects().IsLive(handle, VzLiveKind::Other))
        return nullptr;
    const CQyObject* object = static_cast<const CQyObject*>(handle);
    return object->key == CMpgon::kKey ? const_cast<CMpgon*>(static_cast<const CMpgon*>(object)) : nullptr;
}

CPtsBuffer* NewPointBuffer() {
    auto* buffer = new CPtsBuffer();
    PointBufferList().Append(buffer);
    // DeletePointBuffer acts only on objects with this flag, so it must be set together with the
    // append.
    buffer->listed = true;
    return buffer;
}

CMpgon* NewMpgon() {
    auto* mpgon = new CMpgon();
    MpgonList().Append(mpgon);
    mpgon->listed = true;
    return mpgon;
}

void DeletePointBuffer(CPtsBuffer* buffer) {
    if (buffer && buffer->listed)
        PointBufferList().Delete(buffer);
}

void DeleteMpgon(CMpgon* mpgon) {
    if (mpgon && mpgon->listed)
        MpgonList().Delete(mpgon);
}
