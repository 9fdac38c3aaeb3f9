#pragma once

// The undo record of the block definitions a step replaced (kind 26): a paste from another drawing
// replaces a definition of the same name with the copied one. The old contents (the entities, whole, and
// what the refill changes of the block record: base point, units, flags, description, extra values,
// extended data, order, source file) are kept aside in a block of the record's own; undo exchanges them
// back and keeps the step's contents aside, redo exchanges them forward again. The same entities come back
// each time, so the drawing saves to the same bytes as before the step (after its undo) and as after it
// (after its redo).
//
// Nothing may name the entities held aside: the undo records that name them are forgotten when they are
// put aside, and the block that holds them has notifications off (its entities record nothing). The
// record frees what it holds when it is deleted, through the block's one deletion path.

#include <cstdint>
#include <memory>
#include <vector>

#include "database/undo.h"

class CUndoBlockContents : public CQyObject {
public:
    explicit CUndoBlockContents(VzDrawing* drawing);
    ~CUndoBlockContents() override;
    CUndoBlockContents(const CUndoBlockContents&) = delete;
    CUndoBlockContents& operator=(const CUndoBlockContents&) = delete;

    // Takes the block's entities and record values aside, leaving the block empty (as an import empties
    // it before refilling it). False, nothing done, for a block this record holds already.
    bool Keep(VzDbBlock& block);
    bool IsEmpty() const { return kept_.empty(); }
    // Undo gives each block its kept contents back and keeps the step's; redo the other way round. The
    // blocks of the drawing (the references that draw a replaced block) are then recomputed.
    void Replay(bool redo);

private:
    struct Values;
    struct Kept {
        uint64_t blockId = 0;
        std::unique_ptr<VzDbBlock> holder;  // holds the contents that are not in the block
        std::unique_ptr<Values> values;     // the record values that go with them
        bool holdsOld = true;               // the holder has the contents from before the step
    };
    // Exchanges the block's contents and record values with the kept ones.
    void Exchange(VzDbBlock& block, Kept& kept);

    VzDrawing* drawing_;
    std::vector<Kept> kept_;
};
