// The crossing of a segment with a block's entities nearest a place: the polar tracking of the view asks it
// with a box around the place it looks at. Large blocks answer through the block's pick index.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "database/block.h"
#include "database/block_spatial_index.h"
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
    const bool finite = std::isfinite(box.x1) && std::isfinite(box.y1) && std::isfinite(box.x2) &&
                        std::isfinite(box.y2);
    if (entityCount_ >= pickIndexMinEntities && finite) {
        if (!pickIndex_) {
            pickIndex_ = std::make_shared<VzBlockSpatialIndex>();
            pickIndex_->Build(entities_);
        }
        // The index offers every entity whose box may meet the pick box; list order keeps the choice
        // between equally near points the one a walk makes.
        const double mag = std::max({std::fabs(box.x1), std::fabs(box.y1), std::fabs(box.x2), std::fabs(box.y2), 1.0});
        const double slack = 2.0 * std::fabs(GeState().PointTolerance) + mag * 1e-12;
        std::vector<VzDbEntity*> storage;
        pickIndex_->Query(CGeLine{box.x1 - slack, box.y1 - slack, box.x2 + slack, box.y2 + slack}, storage);
        if (orderStale_)
            RefreshOrder();
        std::sort(storage.begin(), storage.end(),
                  [](const VzDbEntity* a, const VzDbEntity* b) { return a->orderStamp_ < b->orderStamp_; });
        for (VzDbEntity* e : storage)
            consider(e);
        return found;
    }
    for (CQyObject* item = entities_.GetFirst(); item; item = item->GetNextItem())
        consider(static_cast<VzDbEntity*>(item));
    return found;
}
