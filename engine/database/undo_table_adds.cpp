// The undo record of the table records a step added: unlinked from their tables by an undo, linked back by
// a redo, so that undo gives back the drawing exactly as it was before the step.

#include <utility>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/symbol_table.h"
#include "database/table_record.h"
#include "database/undo.h"

CUndoTableAdds::CUndoTableAdds(VzDrawing* drawing, std::vector<Added> added)
    : CQyObject(0, kUndoTableAdds), drawing(drawing), added(std::move(added)) {}

namespace {

// Whether an undo record still names one of the block's entities.
bool NamedByUndo(const VzDbBlock& block) {
    for (VzDbEntity* e = block.FirstEntity(); e; e = block.NextEntity(e))
        if (e->undoRefs > 0)
            return true;
    return false;
}

}  // namespace

CUndoTableAdds::~CUndoTableAdds() {
    // The step can no longer be redone. Later records may point to earlier ones (a layer to its linetype, a
    // block's entities to a layer): the last added goes first.
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
        VzDbTableRecord* r = *it;
        VzDbSymbolTable* table = drawing ? drawing->TableOfKind(r->Kind()) : nullptr;
        if (drawing && r->Kind() == kVzRecBlock && r->RefCount() == 0) {
            // A block the step brought stays out of the drawing. The step's erased references may still
            // name it, so it is kept, emptied of what nothing else names (its entities let go of the
            // records the step brought, which then go too), until the drawing is emptied.
            auto* block = static_cast<VzDbBlock*>(r);
            if (!NamedByUndo(*block))
                block->DestroyAllEntities();
            drawing->KeepDetachedBlock(block);
        } else if (table && (r->Kind() == kVzRecBlock || r->RefCount() > 0)) {
            table->ReattachRecord(r);
        } else {
            delete r;
        }
    }
}

void CUndoTableAdds::Replay(bool redo) {
    if (!drawing)
        return;
    if (redo) {
        for (VzDbTableRecord* r : held)
            if (VzDbSymbolTable* table = drawing->TableOfKind(r->Kind()))
                table->ReattachRecord(r);
        held.clear();
        return;
    }
    if (!held.empty())
        return;  // undone already
    // Unlinked from the last added back, so that a redo appends them again in their order.
    for (auto it = added.rbegin(); it != added.rend(); ++it) {
        VzDbSymbolTable* table = drawing->TableOfKind(it->kind);
        VzDbTableRecord* r = table ? table->FindRecordById(it->id) : nullptr;
        if (r && table->DetachRecord(r))
            held.insert(held.begin(), r);
    }
}

void VzUndoList::AddTableAdds(VzDrawing* drawing, std::vector<CUndoTableAdds::Added> added) {
    if (!added.empty())
        Append(new CUndoTableAdds(drawing, std::move(added)));
}
