// Crossings of an entity with a straight segment: the polar tracking of the view and the block's
// nearest-crossing search ask it with a box around the place they look at.

#include "database/entity.h"
#include "entities/linear/line.h"
#include "foundation/geometry/geom_state.h"

bool VzDbEntity::IntersectSegment(const CGeLine& segment, const CGeLine& box, CGePoint& out) const {
    switch (type) {
    case kEntTypeLine:
    case kEntTypePolyline:
    case kEntTypeCircle:
    case kEntTypeArc:
    case kEntTypeXline:
        break;
    default:
        return false;  // the table stays as it was
    }
    // The segment as a line of no block, met as any line is (bounded, no extension): the points come in
    // this entity's order (along a polyline's segments, along the segment for a circle or arc).
    VzDbLine probe(nullptr);
    probe.seg = segment;
    Intersect(probe, 0);
    const GeIntersectionTable& table = GeState().IntersectionTable;
    for (size_t i = 0; i < table.count && i < GeIntersectionTable::kCapacity; ++i) {
        const CGePoint& p = table.points[i];
        if (p.x > box.x1 && p.x < box.x2 && p.y > box.y1 && p.y < box.y2) {
            out = p;
            return true;
        }
    }
    return false;
}
