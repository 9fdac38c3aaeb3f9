// The block's typed polyline creators: the empty polyline, the polyline copied from a vertex source (or
// left pending for vertices to come) and the polyline made from a point list.
#include "database/block.h"
#include "database/entity.h"
#include "database/entity_create.h"
#include "entities/linear/polyline.h"
#include "foundation/geometry/polyline.h"

VzDbPolyline* VzDbBlock::NewPolyline() {
    return static_cast<VzDbPolyline*>(NewEntityOfType(this, kEntTypePolyline));
}

VzDbPolyline* VzDbBlock::AddPolyline(int32_t fit, bool closed, const VzDbPolyline* source) {
    VzDbPolyline* pl = NewPolyline();
    if (!pl)
        return nullptr;
    {
        VzQuietSetterScope quiet(this);
        pl->SetFit(fit);
        pl->SetClosed(closed);
        if (source && source != pl) {
            pl->ClearVertices();
            // The addition is recorded as a whole when it is announced: the copied vertices get no vertex
            // records of their own.
            pl->SetPendingAdd(true);
            bool widths = false;
            for (const VzVertex* v = source->FirstVertex(); v; v = v->Next()) {
                if (pl->AddVertexCopy(*v) && (v->startWidth > 0.0 || v->endWidth > 0.0))
                    widths = true;
            }
            pl->SetPendingAdd(false);
            if (widths)
                pl->plineFlags |= kPlineHasWidths;
        }
    }
    if (!source) {
        pl->SetPendingAdd(true);
        return pl;
    }
    AnnounceEntity(pl);
    return pl;
}

VzDbPolyline* VzDbBlock::AddPolylineFromPoints(const CGePolyline& points) {
    VzDbPolyline* pl = NewPolyline();
    if (!pl)
        return nullptr;
    {
        VzQuietSetterScope quiet(this);
        pl->SetFit(kFitBulge);
        pl->SetClosed(points.IsClosed());
        for (const CGeVertex* v = points.First(); v; v = v->Next())
            pl->AddVertex(v->Point());
    }
    AnnounceEntity(pl);
    return pl;
}
