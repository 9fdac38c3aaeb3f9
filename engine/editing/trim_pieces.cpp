// Pieces of trims and extends.

#include "editing/trim_pieces.h"

#include "database/entity.h"
#include "editing/replace_edit.h"
#include "entities/linear/polyline.h"
#include "entities/linear/vertex.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/polyline.h"

bool IsPieceLongEnough(double length) { return length > GeState().PointTolerance; }

std::unique_ptr<CGePolyline> PathPiece(const CGePolyline& path, const VzKeptRange& range) {
    if (path.Count() < 2)
        return nullptr;
    const double total = path.Last()->distance;
    const double d0 = range.from ? range.from->param : 0.0;
    const double d1 = range.to ? range.to->param : total;
    auto out = std::make_unique<CGePolyline>();
    if (!range.wraps) {
        if (!IsPieceLongEnough(d1 - d0))
            return nullptr;
        path.ExtractRange(d0, d1, *out);
    } else {
        // From the first cut to the end of the list, on from its start (the same point) to the last cut.
        if (!IsPieceLongEnough(total - d0 + d1))
            return nullptr;
        if (d0 < total)
            path.ExtractRange(d0, total, *out);
        if (d1 > 0.0) {
            CGePolyline head;
            path.ExtractRange(0.0, d1, head);
            out->AppendVertices(head);
        }
    }
    if (out->Count() < 2)
        return nullptr;
    if (range.from) {
        out->First()->x = range.from->x;
        out->First()->y = range.from->y;
    }
    if (range.to) {
        out->Last()->x = range.to->x;
        out->Last()->y = range.to->y;
    }
    if (!IsPieceLongEnough(out->Length()))
        return nullptr;
    return out;
}

bool AddPolylinePiece(VzReplaceEdit& edit, const CGePolyline& points, double elevation) {
    auto* pl = edit.NewPieceAs<VzDbPolyline>(kEntTypePolyline);
    if (!pl)
        return false;
    for (const CGeVertex* v = points.First(); v; v = v->Next())
        if (VzVertex* added = pl->AddVertex(v->Point()))
            added->z = elevation;
    pl->SetClosed(false);
    return true;
}
