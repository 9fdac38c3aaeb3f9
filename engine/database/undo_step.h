#pragma once

// One undo step around an edit of a drawing: the scope opens a group unless one is open already (the edit
// then joins that group, whose owner closes it) and closes it at its end. A group that recorded nothing (an
// edit that was refused or changed nothing) leaves no step, and the steps that could be redone stay. The
// records the edit added to the drawing's tables (layers, linetypes, styles, blocks) are part of the step,
// and so are the block definitions it replaced (their old contents are kept aside while the step runs, see
// VzUndoList::KeepReplacedBlock), so that its undo gives back the drawing exactly. The drawing is watched:
// a host procedure may free it from inside an event of the edit.

#include <array>
#include <cstdint>

#include "database/drawing.h"
#include "foundation/live_registry.h"

class VzDbBlock;
class VzDbTableRecord;

class VzUndoStep {
public:
    // With a block, the step also gives back what the block is marked as holding (block references,
    // attribute definitions), which adding such entities sets.
    explicit VzUndoStep(VzDrawing* drawing, VzDbBlock* block = nullptr);
    ~VzUndoStep() { End(); }
    VzUndoStep(const VzUndoStep&) = delete;
    VzUndoStep& operator=(const VzUndoStep&) = delete;

    // Closes the group now (later calls do nothing); true when the edit left a step of its own.
    bool End();
    // An edit refused after it had changed something: what the group recorded is taken back (replayed as
    // an undo against the block) and the group leaves no step. Inside another owner's group it does
    // nothing.
    void Cancel(VzDbBlock* block);

private:
    // The records added to the tables since the scope opened, as one undo record.
    void RecordTableAdds(VzDrawing& drawing);

    VzLiveWatch<VzDrawing> drawing_;
    bool open_ = false;  // this scope opened the group and has not closed it yet
    // Per table kind, the last record when the scope opened, and the drawing's id counter then: the records
    // after it with a larger id were added by the edit.
    std::array<const VzDbTableRecord*, 11> lastRecords_{};
    uint64_t firstNewId_ = 0;
    VzLiveWatch<VzDbBlock> block_;
    uint32_t blockFlags_ = 0;
};
