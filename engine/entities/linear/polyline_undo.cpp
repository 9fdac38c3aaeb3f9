// Undo and redo of what only the polyline knows: its vertex edits (records of kind 13) here, its own and
// its vertex properties (kind 11) through the property code. The undo list calls in here and recomputes the
// polyline afterwards. A replay never records (the list takes no records while it replays).
#include "entities/linear/polyline.h"

#include "database/undo.h"

namespace {

// Puts back a vertex at its index: before the vertex now there, or at the end when there is none, with
// everything the record kept of it.
void InsertAt(VzDbPolyline& pl, const CUndoPlineVer& r) {
    VzVertex* v = pl.InsertVertex(pl.GetVertex(r.index), CGePoint{r.x, r.y});
    if (!v)
        return;
    if (r.hasData) {
        v->z = r.data.z;
        v->bulge = r.data.bulge;
        v->startWidth = r.data.startWidth;
        v->endWidth = r.data.endWidth;
        v->flags = r.data.flags;
        return;
    }
    // A round polyline with one radius for every corner gives the new corner that radius, as it had.
    if (pl.fit == kFitRound && (pl.plineFlags & kPlineConstRadius))
        v->bulge = pl.roundRadius;
}

// Takes the vertex at the index out again. Unlike DeleteVertex this may empty the polyline (undoing the
// addition of its first vertex) and leaves the closed flag alone: a change of it has its own record.
bool RemoveAt(VzDbPolyline& pl, int32_t index) {
    VzVertex* v = pl.GetVertex(index);
    if (!v)
        return false;
    pl.UnlinkVertex(v);
    pl.MarkChanged();
    return true;
}

bool ReplayVertexRecord(VzDbPolyline& pl, const CUndoPlineVer& r, bool redo) {
    if (r.index < 0 && r.mode != CUndoPlineVer::kReversed)
        return false;  // the vertex was not in the list when the record was made
    switch (r.mode) {
    case CUndoPlineVer::kAdded:
        if (redo) {
            InsertAt(pl, r);
            return true;
        }
        return RemoveAt(pl, r.index);
    case CUndoPlineVer::kDeleted:
        if (redo)
            return RemoveAt(pl, r.index);
        InsertAt(pl, r);
        return true;
    case CUndoPlineVer::kReversed:
        pl.Reverse();
        return true;
    case CUndoPlineVer::kStartChanged: {
        // The new start vertex came from index k: undo brings the former first vertex, now at n - k, back
        // to the front; redo moves the vertex at k to the front again.
        const int64_t n = pl.VertexCount();
        if (r.index <= 0 || r.index >= n)
            return false;
        pl.RotateVerticesToFront(redo ? r.index : n - r.index);
        return true;
    }
    default:
        return false;
    }
}

}  // namespace

VzUndoVertexData VzDbPolyline::UndoDataOf(const VzVertex& vertex) {
    VzUndoVertexData data;
    data.z = vertex.z;
    data.bulge = vertex.bulge;
    data.startWidth = vertex.startWidth;
    data.endWidth = vertex.endWidth;
    data.flags = vertex.flags;
    return data;
}

bool VzDbPolyline::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    switch (record.type) {
    case kUndoPlineVer:
        return ReplayVertexRecord(*this, static_cast<const CUndoPlineVer&>(record), redo);
    case kUndoEntProp:
        return ReplayPropertyUndo(record, redo);
    default:
        return false;
    }
}
