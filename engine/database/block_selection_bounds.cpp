/*
 * Joins the extents of the selected entities into one box and returns false when that box is all
 * zero, as for an empty selection.
 */
#include <algorithm>

#include "database/block.h"
#include "database/entity.h"

namespace {

}  // namespace

bool VzDbBlock::GetSelBounds(CGeLine& box) const {
    box = CGeLine{};
    for (const CQyObject* node = selection.Entities().GetFirst(); node; node = node->GetNextItem()) {
        const CGeLine& e = static_cast<const VzEntPtr*>(node)->entity->extents;
        // An all-zero box means nothing gathered yet.
        if (box.IsAllZero()) {
            box = e;
            continue;
        }
        box.x1 = std::min(box.x1, e.x1);
        box.y1 = std::min(box.y1, e.y1);
        box.x2 = std::max(box.x2, e.x2);
        box.y2 = std::max(box.y2, e.y2);
    }
    return !box.IsAllZero();
}
