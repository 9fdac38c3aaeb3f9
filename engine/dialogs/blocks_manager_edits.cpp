// The Blocks manager's changes to the block table: renaming a block with a new comment, and marking blocks
// deleted that nothing refers to (a marked block stops being the current block). The manager's dialogs call
// these; they make no undo record.

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/table_record.h"
#include "dialogs/block_dialogs.h"

namespace {

// A block marked deleted is no longer anyone's choice: it stops being the table's current block.
void MarkManagedBlockDeleted(VzDbBlockTable& table, VzDbBlock* block) {
    block->SetDeleted(true);
    if (table.GetCurrent() == block)
        table.ClearCurrent();
}

}  // namespace

bool RenameManagedBlock(VzDbBlockTable& table, VzDbBlock* block, std::u16string_view name,
                        std::u16string_view comment) {
    if (!block || !table.IsMember(block))
        return false;
    const std::u16string stored = VzDbTableRecord::NameForm(name);
    VzDbBlock* bearer = stored.empty() ? nullptr : FindAnyBlock(table, stored);
    if (bearer && bearer != block)
        return false;
    // The block's own name (in any letters) stays as it is stored.
    if (!bearer && !table.SetBlockName(block, stored))
        return false;
    block->SetDescription(comment);
    return true;
}

bool MarkBlockDeleted(VzDrawing& drawing, VzDbBlock* block) {
    VzDbBlockTable& table = drawing.Blocks();
    if (!block || !table.IsMember(block) || block->kind != kVzBlockDefinition)
        return false;
    drawing.CountRecordUse();
    if (block->useCount > 0)
        return false;
    MarkManagedBlockDeleted(table, block);
    return true;
}

int MarkUnusedBlocksDeleted(VzDrawing& drawing) {
    drawing.CountRecordUse();
    VzDbBlockTable& table = drawing.Blocks();
    int count = 0;
    for (VzDbBlock* b = table.FirstBlock(); b; b = table.NextBlock(b)) {
        if (b->kind != kVzBlockDefinition || b->useCount > 0 || b->GetName() == kPreviewBlockName)
            continue;
        MarkManagedBlockDeleted(table, b);
        ++count;
    }
    return count;
}
