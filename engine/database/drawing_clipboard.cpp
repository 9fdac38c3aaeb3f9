// The drawing data of the clipboard: writing the selection inside an image of its drawing, and pasting the
// marked entities of such an image into a block.

#include "database/drawing_clipboard.h"

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/table_record.h"

namespace {

// Every entity of the block carries the copy mark exactly when `on` and it is selected.
void MarkSelectedForCopy(VzDbBlock& block, bool on) {
    for (VzDbEntity* e = block.FirstEntity(); e; e = block.NextEntity(e))
        e->SetCopyMark(on && e->IsSelected());
}

// The clipboard mark on the block only (with `on`), or on no block of the drawing.
void MarkClipboardBlock(VzDrawing& drawing, VzDbBlock& block, bool on) {
    VzDbBlockTable& table = drawing.Blocks();
    for (VzDbBlock* b = table.FirstBlock(); b; b = table.NextBlock(b))
        b->flags &= ~kVzBlockClipboardMark;
    if (on)
        block.flags |= kVzBlockClipboardMark;
}

// What a copy into the block changes of the block itself and a paste must leave as it was.
class KeptBlockRecord {
public:
    explicit KeptBlockRecord(const VzDbBlock& block)
        : common_(nullptr, 0), basePoint_(block.basePoint), units_(block.units),
          noNotify_(block.NoNotify) {
        common_.CopyCommon(block);
    }
    void Restore(VzDbBlock& block, const std::vector<VzDbEntity*>& added) const {
        block.CopyCommon(common_);
        block.basePoint = basePoint_;
        block.units = units_;
        block.NoNotify = noNotify_;
        // What the block holds now, with the entities added.
        for (const VzDbEntity* e : added) {
            if (e->type == kEntTypeBlockRef)
                block.flags |= kVzBlockHasRefs;
            else if (e->type == kEntTypeAttdef)
                block.flags |= kVzBlockHasAttdefs;
        }
    }

private:
    VzDbTableRecord common_;  // a plain record of no kind: only its common part is used
    CGePoint basePoint_;
    int32_t units_;
    bool noNotify_;
};

}  // namespace

bool WriteSelectionClipboardData(VzDbBlock& block, std::vector<uint8_t>& out) {
    out.clear();
    VzDrawing* drawing = block.GetDrawing();
    if (!drawing || block.selection.Count() == 0)
        return false;
    MarkSelectedForCopy(block, true);
    MarkClipboardBlock(*drawing, block, true);
    // Measuring pass, then the writing pass into a block with room for the image and the zero tail (the
    // memory stream needs room for more than it writes).
    bool ok = false;
    drawing->writingClipboardImage = true;
    const int64_t measured = drawing->SaveToMemory(nullptr, 0);
    if (measured > 8) {
        const size_t imageSize = static_cast<size_t>(measured - 8);
        out.assign(imageSize + kClipboardDataTail, 0);
        ok = drawing->SaveToMemory(out.data(), imageSize + 8) == measured;
    }
    drawing->writingClipboardImage = false;
    MarkSelectedForCopy(block, false);
    MarkClipboardBlock(*drawing, block, false);
    if (!ok)
        out.clear();
    return ok;
}

VzPasteResult PasteSelectionClipboardData(VzDbBlock& target, const uint8_t* data, size_t size, void* window,
                                          std::vector<VzDbEntity*>& pasted) {
    pasted.clear();
    VzDrawing* drawing = target.GetDrawing();
    VzDrawing copied;
    if (!drawing || !copied.LoadFromMemory(data, size))
        return VzPasteResult::kUnreadable;
    const VzDbBlockTable& blocks = copied.Blocks();
    const VzDbBlock* marked = blocks.FirstBlock();
    while (marked && !(marked->flags & kVzBlockClipboardMark))
        marked = blocks.NextBlock(marked);
    if (!marked)
        return VzPasteResult::kNothingMarked;

    // The copies are appended: they are the entities after the last one of now.
    VzDbEntity* last = target.LastEntity();
    const KeptBlockRecord kept(target);
    target.CopyEntitiesFrom(marked, false, true, 1, window);
    for (VzDbEntity* e = last ? target.NextEntity(last) : target.FirstEntity(); e; e = target.NextEntity(e))
        pasted.push_back(e);
    kept.Restore(target, pasted);
    drawing->UpdateAllBlocks();
    drawing->Blocks().ClearImportMarks();
    return VzPasteResult::kPasted;
}
