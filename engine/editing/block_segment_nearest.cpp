// The crossing of a segment with a block's entities nearest a place: the polar tracking of the view asks it
// with a box around the place it looks at. Large blocks answer through the block's pick index.

#include <cmath>
#include <vector>

#include "database/block.h"
#include "database/entity.h"
#include "database/layer.h"
#include "foundation/geometry/geom_state.h"

bool VzDbBlock::IntersectSegmentNearest(const CGeLine& segment, const CGeLine& box, CGePoint& out) {
    const CGePoint centre{(box.x1 + box.x2) / 2.0, (box.y1 + box.y2) / 2.0};
    double best = 1e9;
    bool found = false;
    GeIntersectionTable& table = GeState().IntersectionTable;
    auto consider = [&](VzDbEntity* e) {
        if (e->IsErased())
            return;
        if (e->type != kEntTypeViewport) {
            const VzDbLayer* layer = e->GetLayer();
            if ((e->flags & kEntHidden) || (layer && !layer->IsOn()))
                return;
        }
        if (!e->HitTest(box, 1, 0))
            return;
        // A type without segment crossings leaves the table alone: start it empty so that it never
        // offers the points of the entity before.
        table.count = 0;
        CGePoint inside;
        e->IntersectSegment(segment, box, inside);
        for (size_t i = 0; i < table.count && i < GeIntersectionTable::kCapacity; ++i) {
            const CGePoint& p = table.points[i];
            const double d = std::hypot(p.x - centre.x, p.y - centre.y);
            if (d < best) {
                best = d;
                out = p;
                found = true;
            }
        }
    };
    // The index offers every entity whose box may meet the pick box; list order keeps the choice between
    // equally near points the one a walk makes.
    std::vector<VzDbEntity*> storage;
    if (IndexedCandidates(box, storage, false)) {
        for (VzDbEntity* e : storage)
            consider(e);
        return found;
    }
    for (CQyObject* item = entities_.GetFirst(); item; item = item->GetNextItem())
        consider(static_cast<VzDbEntity*>(item));
    return found;
}
