// The undo record of the table records a step added: unlinked from their tables by an undo, linked back by
// a redo, so that undo gives back the drawing exactly as it was before the step.

#include <utility>

#include "database/drawing.h"
#include "database/symbol_table.h"
#include "database/table_record.h"
#include "database/undo.h"

CUndoTableAdds::CUndoTableAdds(VzDrawing* drawing, std::vector<Added> added)
    : CQyObject(0, kUndoTableAdds), drawing(drawing), added(std::move(added)) {}

CUndoTableAdds::~CUndoTableAdds() {
    // Later records may point to earlier ones (a layer to its linetype): the last added goes first.
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
        VzDbTableRecord* r = *it;
        VzDbSymbolTable* table = drawing ? drawing->TableOfKind(r->Kind()) : nullptr;
        if (table && (r->Kind() == kVzRecBlock || r->RefCount() > 0))
            table->ReattachRecord(r);
        else
            delete r;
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
