/*
 * Records a TIN edit as one undo entry by comparing snapshots from before and after it; an empty
 * snapshot means there is nothing to record, so Commit leaves at once.
 */
#include "view/view_tin_undo.h"

#include <utility>

#include "database/drawing.h"
#include "database/undo.h"
#include "database/undo_step.h"
#include "entities/tin/tin_entity.h"

std::vector<uint8_t> VzTinUndo::StateOf(VzDrawing* drawing, const VzDbTIN& tin) {
    if (!drawing || !drawing->undo.IsRecording() || drawing->undo.IsReplaying())
        return {};
    return tin.TakeGeometrySnapshot();
}

VzTinUndo::VzTinUndo(VzDrawing* drawing, VzDbTIN& tin) : VzTinUndo(drawing, tin, StateOf(drawing, tin)) {}

VzTinUndo::VzTinUndo(VzDrawing* drawing, VzDbTIN& tin, std::vector<uint8_t> before)
    : drawing_(drawing), tin_(&tin), before_(std::move(before)) {}

void VzTinUndo::Commit() {
    VzDrawing* drawing = drawing_;
    // Cleared first, so that the destructor's call after an explicit Commit returns without
    // recording twice.
    drawing_ = nullptr;
    if (!drawing || before_.empty())
        return;
    std::vector<uint8_t> after = tin_->TakeGeometrySnapshot();
    // An unchanged surface returns here, before a step is opened.
    if (after.empty() || after == before_)
        return;
    VzUndoStep step(drawing);
    if (drawing->undo.IsCollecting())
        drawing->undo.AddEntGeometry(tin_, std::move(before_), std::move(after));
}
