// Block references must never make a block draw itself: a loop would send drawing, extents and explode
// into endless recursion. The walks here keep their own stacks and a visited set, so they end on any data,
// loops included, and cost no call stack however deep the nesting.

#include <unordered_map>
#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/entity.h"

bool VzDbBlock::ReachesBlock(const VzDbBlock* target) const {
    if (!target)
        return false;
    // Only a block some reference was ever bound to can be reached from another block.
    if (target != this && !target->everReferenced)
        return false;
    // Every reference added asks this of the block it names, so a deep nesting asks it again and again:
    // the blocks seen are marked with the walk's number rather than gathered in a set.
    static uint64_t walks = 0;
    const uint64_t walk = ++walks;
    reachWalk = walk;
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
            if (next && next->reachWalk != walk) {
                next->reachWalk = walk;
                pending.push_back(next);
            }
        }
    }
    return false;
}

bool VzDbBlock::CanReferenceBlock(const VzDbBlock* referenced) const {
    return referenced && !referenced->ReachesBlock(this);
}

size_t VzDrawing::BreakBlockReferenceLoops() {
    size_t broken = 0;
    BlocksAfterTheirReferences(&broken);
    return broken;
}

std::vector<VzDbBlock*> VzDrawing::BlocksAfterTheirReferences(size_t* loopsBroken) {
    // Blocks on the walk's current path are "open": a reference to an open block closes a loop.
    enum class Mark { Open, Done };
    std::unordered_map<const VzDbBlock*, Mark> marks;
    struct Step {
        VzDbBlock* block;
        VzDbEntity* next;  // the entity whose reference is looked at next
    };
    std::vector<VzDbBlock*> order;
    std::vector<Step> stack;
    VzDbBlockTable& table = Blocks();
    for (VzDbBlock* root = table.FirstBlock(); root; root = table.NextBlock(root)) {
        if (!marks.emplace(root, Mark::Open).second)
            continue;
        stack.push_back(Step{root, root->FirstEntity()});
        while (!stack.empty()) {
            Step& top = stack.back();
            if (!top.next) {
                marks[top.block] = Mark::Done;
                order.push_back(top.block);
                stack.pop_back();
                continue;
            }
            VzDbEntity* e = top.next;
            top.next = top.block->NextEntity(e);
            VzDbBlock* referenced = e->IsErased() ? nullptr : e->ReferencedBlock();
            if (!referenced)
                continue;
            const auto [it, isNew] = marks.emplace(referenced, Mark::Open);
            if (isNew) {
                stack.push_back(Step{referenced, referenced->FirstEntity()});  // `top` is not used again
            } else if (it->second == Mark::Open && loopsBroken) {
                e->flags |= kEntErased;  // quietly: the drawing has not been shown yet
                ++*loopsBroken;
            }
        }
    }
    return order;
}
