#include "commands/cmd_pick_entity.h"

#include <cmath>

#include "commands/cmd_view.h"
#include "database/block.h"
#include "foundation/live_registry.h"
#include "view/view_pick_scope.h"

VzDbEntity* PickEntityAt(VzCmdView& view, const VzDPoint& point) {
    VzDbBlock* block = view.ShownBlock();
    if (!block || !std::isfinite(point.x) || !std::isfinite(point.y))
        return nullptr;
    const double half = view.PickTolerance();
    const CGeLine box{point.x - half, point.y - half, point.x + half, point.y + half};
    VzDbEntity* e = nullptr;
    {
        VzViewPickScope scope(view, *block);
        e = block->PickEntByPoint(box, half, false);
    }
    // The host heard of the hit and may have closed the view or freed the entity meanwhile.
    if (!e || e == VzDbBlock::PickRefused() || !view.IsValid() || view.ShownBlock() != block ||
        !LiveObjects().IsLive(e, VzLiveKind::Entity) || !block->IsMember(e))
        return nullptr;
    return e;
}
