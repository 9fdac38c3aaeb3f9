// The one-entity pick of the editing commands.

#include "commands/cmd_pick_entity.h"

#include <cmath>

#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/entity.h"
#include "foundation/live_registry.h"

VzDbEntity* PickCommandEntity(VzCmdView& view, VzDbBlock& block, const VzDPoint& point) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return nullptr;
    const double e = view.PickTolerance();
    const CGeLine box{point.x - e, point.y - e, point.x + e, point.y + e};
    const VzLiveWatch<VzDbBlock> blockWatch(&block, VzLiveKind::Block);
    void* const savedWindow = block.pickWindow;
    block.pickWindow = &view;
    EntityState().hitPixelSize = view.UnitsPerPixel();
    VzDbEntity* hit = block.PickEntByPoint(box, e, false);
    EntityState().hitPixelSize = 0.0;
    // The host heard of the hit (event 152) and may have closed the view or freed the drawing meanwhile.
    if (!blockWatch.Get())
        return nullptr;
    block.pickWindow = savedWindow;
    if (!view.IsValid() || view.ShownBlock() != &block || hit == VzDbBlock::PickRefused())
        return nullptr;
    return hit && block.IsMember(hit) ? hit : nullptr;
}
