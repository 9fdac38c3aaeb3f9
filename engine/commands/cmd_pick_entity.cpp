// The one-entity pick of the editing commands.

#include "commands/cmd_pick_entity.h"

#include <cmath>

#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/entity.h"
#include "foundation/live_registry.h"
#include "view/view_pick_scope.h"

// Turns a drawing point into the entity under it: the point becomes a square box, the block is
// searched with that box inside a pick scope, and a hit is handed out only after the view, the
// block and the entity have been checked again.
CGeLine CommandPickBox(const VzCmdView& view, const VzDPoint& point) {
    const double half = view.PickTolerance();
    return CGeLine{point.x - half, point.y - half, point.x + half, point.y + half};
}

VzDbEntity* PickCommandEntity(VzCmdView& view, VzDbBlock& block, const VzDPoint& point) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return nullptr;
    VzDbEntity* hit = nullptr;
    bool blockLives = false;
    {
        VzViewPickScope scope(view, block);
        hit = block.PickEntByPoint(CommandPickBox(view, point), view.PickTolerance(), false);
        // Read while the scope still exists; the block may be gone by now, so nothing below
        // touches it before this flag is tested.
        blockLives = scope.Block() != nullptr;
    }
    // The host heard of the hit (event 152) and may have closed the view or freed the drawing meanwhile.
    if (!blockLives || !hit || hit == VzDbBlock::PickRefused() || !view.IsValid() || view.ShownBlock() != &block ||
        !LiveObjects().IsLive(hit, VzLiveKind::Entity) || !block.IsMember(hit))
        return nullptr;
    return hit;
}

VzDbEntity* PickEntityAt(VzCmdView& view, const VzDPoint& point) {
    VzDbBlock* block = view.ShownBlock();
    return block ? PickCommandEntity(view, *block, point) : nullptr;
}
