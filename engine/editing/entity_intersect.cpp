// The nearest-intersection snap: of the crossing points of two entities (VzDbEntity::Intersect, with the
// geometry editing operations), the one nearest the centre of the pick rectangle.

#include <cmath>

#include "database/entity.h"
#include "foundation/geometry/geom_state.h"

bool VzDbEntity::NearestIntersection(const VzDbEntity& other, const CGeLine& pick, CGePoint& out) const {
    const int count = Intersect(other, 0);
    if (count < 1)
        return false;
    const GeIntersectionTable& table = GeState().IntersectionTable;
    const double cx = (pick.x1 + pick.x2) / 2.0;
    const double cy = (pick.y1 + pick.y2) / 2.0;
    double best = 1e30;
    bool found = false;
    CGePoint chosen;
    for (size_t i = 0; i < table.count && i < GeIntersectionTable::kCapacity; ++i) {
        const CGePoint& p = table.points[i];
        if (!(p.x > pick.x1 && p.x < pick.x2 && p.y > pick.y1 && p.y < pick.y2))
            continue;
        const double d = std::hypot(p.x - cx, p.y - cy);
        if (d < best) {
            best = d;
            chosen = p;
            found = true;
        }
    }
    if (found)
        out = chosen;
    return found;
}
