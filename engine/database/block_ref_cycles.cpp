// Block references must never make a block draw itself: a loop would send drawing, extents and explode
// into endless recursion. The walks here follow references breadth-first with a visited set, so they end
// on any data, loops included.

#include <unordered_set>
#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/entity.h"

bool VzDbBlock::ReachesBlock(const VzDbBlock* target) const {
    if (!target)
        return false;
    std::unordered_set<const VzDbBlock*> seen{this};
    std::vector<const VzDbBlock*> pending{this};
    while (!pending.empty()) {
        const VzDbBlock* b = pending.back();
        pending.pop_back();
        if (b == target)
            return true;
        for (const VzDbEntity* e = b->FirstEntity(); e; e = b->NextEntity(e)) {
            if (e->IsErased())
                continue;
            const VzDbBlock* next = e->ReferencedBlock();
            if (next && seen.insert(next).second)
                pending.push_back(next);
        }
    }
    return false;
}

bool VzDbBlock::CanReferenceBlock(const VzDbBlock* referenced) const {
    return referenced && !referenced->ReachesBlock(this);
}

size_t VzDrawing::BreakBlockReferenceLoops() {
    size_t broken = 0;
    VzDbBlockTable& table = Blocks();
    for (VzDbBlock* b = table.FirstBlock(); b; b = table.NextBlock(b)) {
        for (VzDbEntity* e = b->FirstEntity(); e; e = b->NextEntity(e)) {
            if (e->IsErased())
                continue;
            const VzDbBlock* referenced = e->ReferencedBlock();
            if (referenced && referenced->ReachesBlock(b)) {
                e->flags |= kEntErased;  // quietly: the drawing has not been shown yet
                ++broken;
            }
        }
    }
    return broken;
}
