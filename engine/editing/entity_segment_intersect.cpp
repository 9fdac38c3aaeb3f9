// Crossings of an entity with a straight segment: the polar tracking of the view and the block's
// nearest-crossing search ask it with a box around the place they look at.

#include "database/entity.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/intersect.h"
#include "foundation/geometry/polyline.h"

bool VzDbEntity::IntersectSegment(const CGeLine& segment, const CGeLine& box, CGePoint& out) const {
    GeIntersectionTable& table = GeState().IntersectionTable;
    switch (type) {
    case kEntTypeLine:
        IntersectSegmentPair(segment, static_cast<const VzDbLine*>(this)->seg, kGeBothBounded);
        break;
    case kEntTypePolyline: {
        CGePolyline points;
        if (!static_cast<const VzDbPolyline*>(this)->GetPoints(points, true, false)) {
            table.count = 0;
            return false;
        }
        IntersectLine(points, segment, 0);
        break;
    }
    // Circles, arcs and construction lines join here once their classes exist: the segment against the
    // circle (bounded), the arc's circle keeping the points within its sweep, the construction line.
    default:
        return false;
    }
    for (size_t i = 0; i < table.count && i < GeIntersectionTable::kCapacity; ++i) {
        const CGePoint& p = table.points[i];
        if (p.x > box.x1 && p.x < box.x2 && p.y > box.y1 && p.y < box.y2) {
            out = p;
            return true;
        }
    }
    return false;
}
