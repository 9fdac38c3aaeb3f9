// Closing a group that may have changed nothing, or whose change is taken back: an edit that was refused
// leaves no step, and the steps that could be redone before it stay.

#include "database/undo.h"

#include "database/block.h"
#include "foundation/live_registry.h"

bool VzUndoList::EndGroupOrDrop() {
    if (!groupOpen_ || replaying_)
        return false;
    if (recording_ && openBegin_ && records_.GetLast() == openBegin_) {
        if (position_ == openBegin_)
            position_ = nullptr;
        records_.Delete(openBegin_);
        openBegin_ = nullptr;
        groupOpen_ = false;
        return false;
    }
    EndGroup();
    return recording_;
}

bool VzUndoList::CancelGroup(VzDbBlock* block) {
    if (!groupOpen_ || replaying_)
        return false;
    CQyObject* begin = openBegin_;
    if (!recording_ || !begin) {
        EndGroupOrDrop();
        return false;
    }
    groupOpen_ = false;
    openBegin_ = nullptr;
    bool cleared = false;
    if (records_.GetLast() != begin) {
        block_ = block;
        drawing_ = LiveObjects().IsLive(block, VzLiveKind::Block) ? block->GetDrawing() : nullptr;
        replaying_ = true;
        for (CQyObject* r = records_.GetLast(); r && r != begin; r = r->GetPrevItem())
            ReplayRecord(r, false);
        // A host procedure that emptied the list from inside the replay took the group's records with it.
        cleared = clearPending_;
        FinishReplay();
    }
    if (!cleared) {
        if (position_ == begin)
            position_ = nullptr;
        for (CQyObject* r = begin; r;) {
            CQyObject* next = r->GetNextItem();
            records_.Delete(r);
            r = next;
        }
    }
    return true;
}
