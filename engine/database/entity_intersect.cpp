// Intersections between entities, for object snap.

#include <cmath>

#include "database/entity.h"
#include "entities/linear/line.h"
#include "foundation/geometry/geom_state.h"

int VzDbEntity::Intersect(const VzDbEntity& other, int flags) const {
    // The curve classes bring their own intersections with the geometry editing; the line with the line
    // is the case the database core has.
    (void)flags;
    GeIntersectionTable& table = GeState().IntersectionTable;
    // Drops the previous call's points; NearestIntersection reads the new ones from this same
    // table, so they last only until the next call.
    table.count = 0;
    if (type == kEntTypeLine && other.type == kEntTypeLine) {
        const auto& a = static_cast<const VzDbLine&>(*this);
        const auto& b = static_cast<const VzDbLine&>(other);
        CGePoint p;
        if (a.seg.Intersect(b.seg, p, kGeBothBounded))
            table.points[table.count++] = p;
    }
    return static_cast<int>(table.count);
}

// The pick is used as a box and needs x1 < x2 and y1 < y2, or no point passes; on false, out is
// left unchanged.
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
        // Points on the border are rejected, and so are NaN coordinates, because the whole test is
        // negated.
        if (!(p.x > pick.x1 && p.x < pick.x2 && p.y > pick.y1 && p.y < pick.y2))
            continue;
        const double d = std::hypot(p.x - cx, p.y - cy);
        // With a pick from (0,0) to (10,10), points (4,5) and (9,5) lie 1 and 4 from the centre,
        // so (4,5) wins; a tie keeps the earlier point.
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
