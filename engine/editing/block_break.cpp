// Breaking one entity at points: the points that lie on it are chosen here, then the kind's own break
// (engine/editing) replaces the entity by its pieces as one undo step.

#include <cmath>
#include <vector>

#include "database/block.h"
#include "database/entity.h"
#include "database/sel_edit_common.h"

namespace {

constexpr size_t kMaxBreakPoints = 100;

}  // namespace

bool VzDbBlock::BreakEntity(VzDbEntity* entity, const CGePoint* points, size_t count, double tolerance) {
    if (!entity || !IsStillMember(*this, entity) || !points || !std::isfinite(tolerance))
        return false;
    std::vector<CGePoint> kept;
    for (size_t i = 0; i < count && kept.size() < kMaxBreakPoints; ++i) {
        const CGePoint& p = points[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            continue;
        const CGeLine box{p.x - tolerance, p.y - tolerance, p.x + tolerance, p.y + tolerance};
        if (entity->HitTest(box, 1, 0))
            kept.push_back(p);
    }
    if (kept.empty())
        return false;
    switch (entity->type) {
    case kEntTypeLine: return BreakLine(*entity, kept);
    case kEntTypePolyline: return BreakPolyline(*entity, kept);
    case kEntTypeRect: return BreakRect(*entity, kept);
    case kEntTypeCircle: return BreakCircle(*entity, kept);
    case kEntTypeArc: return BreakArc(*entity, kept);
    case kEntTypeEllipse: return BreakEllipse(*entity, kept);
    default: return false;
    }
}
