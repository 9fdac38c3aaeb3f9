// One undo step around an edit of a drawing, with the records the edit added to the drawing's tables.

#include "database/undo_step.h"

#include <vector>

#include "database/block.h"
#include "database/symbol_table.h"
#include "database/table_record.h"

namespace {

// The table kinds that hold records (VzDrawing::TableOfKind).
constexpr int32_t kUndoStepTableKinds[] = {kVzRecLayer,   kVzRecLinetype,    kVzRecTextStyle, kVzRecDimStyle,
                                           kVzRecPointStyle, kVzRecImage,    kVzRecMlineStyle, kVzRecFilling,
                                           kVzRecBlock};

}  // namespace

VzUndoStep::VzUndoStep(VzDrawing* drawing, VzDbBlock* block)
    : drawing_(drawing, VzLiveKind::Drawing), block_(block, VzLiveKind::Block) {
    if (!drawing || drawing->undo.IsGroupOpen())
        return;
    drawing->undo.BeginGroup();
    open_ = drawing->undo.IsGroupOpen();
    if (!open_)
        return;
    for (int32_t kind : kUndoStepTableKinds)
        if (const VzDbSymbolTable* table = drawing->TableOfKind(kind))
            lastRecords_[static_cast<size_t>(kind)] = table->Last();
    firstNewId_ = drawing->nextId + 1;
    if (block)
        blockFlags_ = block->flags;
    drawing->undo.StartKeepingReplaced();
}

void VzUndoStep::RecordTableAdds(VzDrawing& drawing) {
    std::vector<CUndoTableAdds::Added> added;
    for (int32_t kind : kUndoStepTableKinds) {
        const VzDbSymbolTable* table = drawing.TableOfKind(kind);
        if (!table)
            continue;
        const VzDbTableRecord* last = lastRecords_[static_cast<size_t>(kind)];
        // A last record the edit removed leaves nothing that can be told apart as added.
        if (last && !table->IsMember(last))
            continue;
        for (const VzDbTableRecord* r = last ? table->Next(last) : table->First(); r; r = table->Next(r))
            if (r->key >= firstNewId_)
                added.push_back({kind, r->key});
    }
    drawing.undo.AddTableAdds(&drawing, std::move(added));
}

bool VzUndoStep::End() {
    if (!open_)
        return false;
    open_ = false;
    VzDrawing* drawing = drawing_.Get();
    if (!drawing)
        return false;
    if (drawing->undo.IsCollecting()) {
        RecordTableAdds(*drawing);
        // After the records the step added, so that an undo gives the old contents back while the blocks
        // the new ones use are still there, and a redo brings those blocks back first.
        drawing->undo.EndKeepingReplaced(true);
        constexpr uint32_t held = kVzBlockHasRefs | kVzBlockHasAttdefs;
        if (const VzDbBlock* block = block_.Get(); block && (block->flags & held) != (blockFlags_ & held) &&
                                                  !drawing->undo.Records().IsEmpty() &&
                                                  drawing->undo.Records().GetLast()->type != kUndoGroupBegin)
            drawing->undo.AddBlockFlags(blockFlags_, block->flags);
    }
    drawing->undo.EndKeepingReplaced(false);  // a group gone meanwhile: nothing can be recorded
    return drawing->undo.EndGroupOrDrop();
}

void VzUndoStep::Cancel(VzDbBlock* block) {
    if (!open_)
        return;
    open_ = false;
    if (VzDrawing* drawing = drawing_.Get()) {
        // The kept definitions join the group, so that taking it back gives them their old contents.
        drawing->undo.EndKeepingReplaced(drawing->undo.IsCollecting());
        drawing->undo.CancelGroup(block);
    }
}
