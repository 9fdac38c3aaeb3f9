#pragma once

// One undo step around a command's change of the drawing: the group opened for the scope's lifetime.

#include "database/drawing.h"
#include "foundation/live_registry.h"

class CmdUndoStep {
public:
    explicit CmdUndoStep(VzDrawing* drawing) : drawing_(drawing, VzLiveKind::Drawing) {
        if (drawing)
            drawing->undo.BeginGroup();
    }
    ~CmdUndoStep() {
        // The host may have freed the drawing from inside an event of the change.
        if (VzDrawing* drawing = drawing_.Get())
            drawing->undo.EndGroup();
    }
    CmdUndoStep(const CmdUndoStep&) = delete;
    CmdUndoStep& operator=(const CmdUndoStep&) = delete;

private:
    VzLiveWatch<VzDrawing> drawing_;
};
