// Mapping a shape's members through an affine chain.

#include "entities/linear/arc.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "entities/linear/shape.h"
#include "entities/linear/vertex.h"
#include "foundation/transform_chain.h"

void VzDbShape::ApplyTransformChain(const CQyList* chain) {
    if (!chain || !chain->GetFirst())
        return;
    const AffineMap map = ComposeAffineChain(chain);
    const CGePoint oldBase = basePoint, oldDir = dirPoint;
    for (VzDbEntity* m = FirstMember(); m; m = NextMember(m)) {
        if (m->type == kEntTypeLine) {
            if (auto* line = dynamic_cast<VzDbLine*>(m)) {
                map.Apply(line->seg.x1, line->seg.y1);
                map.Apply(line->seg.x2, line->seg.y2);
                line->MarkChanged();
            }
        } else if (m->type == kEntTypePolyline) {
            if (auto* pl = dynamic_cast<VzDbPolyline*>(m)) {
                for (VzVertex* v = pl->FirstVertex(); v; v = static_cast<VzVertex*>(v->GetNextItem()))
                    map.Apply(v->x, v->y);
                pl->FinishGeometryChange();
            }
        } else if (m->type == kEntTypeArc) {
            // An arc goes through its three mapped points.
            if (auto* arc = dynamic_cast<VzDbArc*>(m)) {
                CGeArc mapped;
                if (arc->MappedGeometry(map, mapped)) {
                    static_cast<CGeArc&>(*arc) = mapped;
                    arc->MarkChanged();
                }
            }
        }
        // Circles, ellipses and rectangles stay where they are.
    }
    map.Apply(basePoint.x, basePoint.y);
    map.Apply(dirPoint.x, dirPoint.y);
    // As every transform of the shape: undo of the handle, changed mark, the block's pick index.
    FinishTransform(oldBase, oldDir);
}
