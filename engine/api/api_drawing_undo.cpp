// The host's undo grouping: vzDrwUndoRecord opens, closes and empties groups, vzDrwUndo steps back and
// forward. Neither touches the error code.

#include "api/api_drawing_state.h"
#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/drawing.h"

namespace {

// Hosts pass these numbers as Mode, so the values must stay as they are. Another number falls to
// the default case and returns 0.
enum UndoRecordMode : int {
    kUndoOpenGroup = 0,
    kUndoCloseGroup = 1,
    kUndoForgetAll = 2,
};

}  // namespace

VZ_API BOOL vzDrwUndoRecord(HANDLE hDrw, int Mode) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDrawing* d = AsDrawing(hDrw);
        if (!d)
            return 0;
        VzUndoList& undo = d->undo;
        // A group counts as collecting only while recording is on. With recording off, opening
        // therefore returns 1 although nothing is begun, and closing returns 0.
        const bool collecting = undo.IsGroupOpen() && undo.IsRecording();
        switch (Mode) {
        case kUndoOpenGroup:
            if (collecting)
                return 0;
            undo.BeginGroup();  // nothing while recording is off
            return 1;
        case kUndoCloseGroup:
            if (!collecting)
                return 0;
            undo.EndGroup();
            return 1;
        case kUndoForgetAll:
            // Tests the open group alone, not collecting: a group left open blocks the emptying
            // even while recording is off.
            if (undo.IsGroupOpen())
                return 0;
            undo.Clear();
            return 1;
        default:
            return 0;
        }
    });
}

VZ_API BOOL vzDrwUndo(HANDLE hDrw, BOOL bRedo) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDrawing* d = AsDrawing(hDrw);
        if (!d)
            return 0;
        VzDbBlock* block = UndoBlockOf(*d);
        // Stepping through the history while a group is still collecting would mix finished steps
        // with an unfinished one, so the host has to close the group first.
        if (!block || (d->undo.IsGroupOpen() && d->undo.IsRecording()))
            return 0;
        return bRedo ? d->undo.Redo(block) : d->undo.Undo(block);
    });
}
