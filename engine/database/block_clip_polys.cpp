// A block's geometry cut to a rectangle, as polylines: saving the parts of a drawing inside clip
// rectangles and copying the polylines under a rectangle to the clipboard.

#include <algorithm>
#include <cmath>

#include "database/block.h"
#include "database/entity.h"
#include "database/entity_outline.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/item_list.h"
#include "foundation/geometry/polygon_list.h"

namespace {

bool Inside(const CGeLine& inner, const CGeLine& outer) {
    return inner.x1 >= outer.x1 && inner.y1 >= outer.y1 && inner.x2 <= outer.x2 && inner.y2 <= outer.y2;
}

bool Meet(const CGeLine& a, const CGeLine& b) {
    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

}  // namespace

size_t VzDbBlock::ClipToRect(PolygonList& out, const CGeLine* box, double angle) {
    PolygonListClear(out);
    CGeLine rect = box ? *box : GetDisplayExtents();
    rect = CGeLine{std::min(rect.x1, rect.x2), std::min(rect.y1, rect.y2), std::max(rect.x1, rect.x2),
                   std::max(rect.y1, rect.y2)};
    if (!std::isfinite(rect.x1) || !std::isfinite(rect.y1) || !std::isfinite(rect.x2) || !std::isfinite(rect.y2) ||
        !std::isfinite(angle))
        return 0;
    const CGePoint centre{(rect.x1 + rect.x2) / 2.0, (rect.y1 + rect.y2) / 2.0};

    // The rectangle is `rect` turned by the angle about its centre: its box in the drawing picks the
    // entities, and the geometry is turned by minus the angle so that `rect` itself clips it.
    CGeLine reach = rect;
    if (angle != 0.0)
        RotatedBoxExtents(reach, angle);

    PolygonList geometry;
    PolygonList& exported = ExportState().exportList;
    for (CQyObject* item = entities_.GetFirst(); item; item = item->GetNextItem()) {
        auto* e = static_cast<VzDbEntity*>(item);
        if (e->IsErased() || e->type == kEntTypeClipRect)
            continue;
        if (!e->IsChanged() && e->extentsSize > 0.0 && !Meet(e->extents, reach))
            continue;
        EntityToPolylinesClipped(e, -1, kExportOutlines, false, nullptr);
        while (CQyObject* piece = exported.GetFirst()) {
            exported.Detach(piece);
            geometry.Append(piece);
        }
    }
    ExportState().ResetCursors();
    if (angle != 0.0)
        RotatePolygonList(geometry, centre, -angle);

    for (CItemPline* pline = FirstPolygonItem(geometry); pline; pline = NextPolygonItem(pline)) {
        CGeLine extent;
        pline->GetExtents(extent);
        if (pline->First() && Inside(extent, rect)) {
            AddItemCopy(out, *pline);
            continue;
        }
        const int result = ClipPolylineToBox(rect, *pline);
        if (result == kGeClipInside) {
            AddItemCopy(out, *pline);
        } else if (result == kGeClipClipped) {
            size_t length = 0;
            for (const CGePoint* run = NextClipPiece(true, length); run; run = NextClipPiece(false, length)) {
                if (length >= 2)
                    AddPointsPolygon(out, run, length, false, 0);
            }
        }
    }
    if (angle != 0.0)
        RotatePolygonList(out, centre, angle);
    size_t count = 0;
    for (CItemPline* pline = FirstPolygonItem(out); pline; pline = NextPolygonItem(pline))
        ++count;
    return count;
}
