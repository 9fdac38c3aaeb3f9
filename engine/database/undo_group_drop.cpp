// Closing a group that may have collected nothing: an edit that changed nothing leaves no empty step.

#include "database/undo.h"

bool VzUndoList::EndGroupOrDrop() {
    if (!groupOpen_ || replaying_)
        return false;
    CQyObject* last = records_.GetLast();
    if (recording_ && last && last->type == kUndoGroupBegin) {
        records_.Delete(last);
        groupOpen_ = false;
        return false;
    }
    EndGroup();
    return recording_;
}
