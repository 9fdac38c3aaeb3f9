// The undo records of a block's drawing order and of its base point: appending them and replaying the
// order moves.

#include <utility>

#include "database/block.h"
#include "database/undo.h"

void VzUndoList::AddEntOrder(std::vector<CUndoEntOrder::Move> moves) {
    if (!moves.empty())
        Append(new CUndoEntOrder(std::move(moves)));
}

void VzUndoList::AddBlockFlags(uint32_t oldFlags, uint32_t newFlags) {
    Append(new CUndoBlockFlags(oldFlags, newFlags));
}

void VzUndoList::AddBlockBase(double oldX, double oldY, double newX, double newY) {
    Append(new CUndoBlockBase(oldX, oldY, newX, newY));
}

void VzUndoList::ReplayEntOrder(const CUndoEntOrder& record, bool redo) {
    // Each move puts its entity after the entity it followed (before the move for undo, after it for redo);
    // undo walks the moves backwards, so every move meets the order it left. An entity gone meanwhile is
    // skipped, and so is a move whose neighbour is gone.
    auto place = [this](uint64_t id, uint64_t after) {
        VzDbEntity* e = FindInBlock(id);
        if (!e)
            return;
        if (after == 0) {
            block_->MoveEntityToBottom(e);
        } else if (VzDbEntity* ref = FindInBlock(after)) {
            block_->MoveEntityAfter(e, ref);
        }
    };
    const std::vector<CUndoEntOrder::Move>& moves = record.moves;
    if (redo) {
        for (const CUndoEntOrder::Move& m : moves)
            place(m.id, m.afterAfter);
    } else {
        for (auto it = moves.rbegin(); it != moves.rend(); ++it)
            place(it->id, it->afterBefore);
    }
}
