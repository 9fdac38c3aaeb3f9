// Copying the whole contents of one block into another, within a drawing or between drawings: block
// imports, drawing insertion and block copies.

#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/entity.h"

namespace {

// Empties a block: no selection, no entities, empty extents.
void EmptyBlock(VzDbBlock& block) {
    block.selection.Clear();
    block.DestroyAllEntities();
    block.UpdateExtents(nullptr);
}

// The block of the target drawing that a copy of a reference to `from` (a block of another drawing) is
// bound to: the block of that name, kept, or emptied and refilled from `from` as the mode says, or a new
// block definition of that name filled from `from`. Null when none can be had.
VzDbBlock* ImportReferencedBlock(VzDrawing& target, const VzDbBlock& from, int32_t mode, void* window) {
    bool fill = false;
    VzDbBlock* block = target.Blocks().TakeImportTarget(from.GetName(), &from, mode, window, fill);
    if (block && fill)
        block->CopyEntitiesFrom(&from, true, false, mode, window);
    return block;
}

}  // namespace

size_t VzDbBlock::CopyEntitiesFrom(const VzDbBlock* source, bool clearFirst, bool onlyMarked, int32_t importMode,
                                   void* window) {
    if (!source || source == this)
        return 0;
    for (VzDbEntity* e = FirstEntity(); e; e = NextEntity(e))
        e->flags &= ~kEntCopied;
    if (clearFirst)
        EmptyBlock(*this);

    VzDrawing* target = GetDrawing();
    const VzDrawing* from = source->GetDrawing();
    const bool sameDrawing = from == target;
    // Between a drawing and a copy of itself (same identifier) the blocks of the same name are the same
    // blocks: they are used as they are.
    if (from && target && from->identifier == target->identifier)
        importMode = 0;
    // Marked as filled from the start, so that a nested reference to a block of this block's name finds it
    // as it is instead of emptying it while it is being filled (the copy of such a reference is then
    // refused, as it would make the block draw itself).
    if (!sameDrawing)
        flags |= kVzBlockImportFilled;
    // Copying adds to this block only; when the source is this drawing's block, the entities it holds now
    // are the ones copied.
    std::vector<const VzDbEntity*> originals;
    for (const VzDbEntity* e = source->FirstEntity(); e; e = source->NextEntity(e)) {
        if (!e->IsDrawingContent())
            continue;
        if (onlyMarked && !(e->flags & kEntCopyMark))
            continue;
        originals.push_back(e);
    }
    size_t count = 0;
    for (const VzDbEntity* e : originals) {
        // A reference into another drawing needs its block there first (by name, made when missing).
        const VzDbBlock* referenced = sameDrawing ? nullptr : e->ReferencedBlock();
        if (referenced && target && !ImportReferencedBlock(*target, *referenced, importMode, window))
            continue;
        VzDbEntity* copy = sameDrawing ? e->Clone(this, nullptr) : e->CopyToDrawing(this);
        if (!copy)
            continue;
        // Bound to its block only now, the copy is checked again: a reference that found no block, or one
        // whose block leads back to this block (which would then draw itself without end), is dropped.
        if (referenced && (!copy->ReferencedBlock() || !CanReferenceBlock(copy->ReferencedBlock()))) {
            DestroyEntity(copy);
            continue;
        }
        if (onlyMarked && !sameDrawing && IsMember(copy))
            selection.Add(copy);
        ++count;
    }

    basePoint = source->basePoint;
    units = source->units;
    NoNotify = false;
    CopyCommon(*source);
    flags |= kVzBlockImportFilled | kVzBlockImportReloaded;
    flags &= ~0x8u;
    selection.ClearGrips();
    for (VzDbEntity* e = FirstEntity(); e; e = NextEntity(e)) {
        if (e->IsSelected()) {
            e->flags &= ~kEntCopyMark;
            e->flags |= kEntCopied;
        }
    }
    return count;
}

size_t VzDbBlock::ReplaceContents(const VzDbBlock* source) {
    if (!source || source == this)
        return 0;
    EmptyBlock(*this);
    const bool sameDrawing = source->GetDrawing() == GetDrawing();
    size_t count = 0;
    for (const VzDbEntity* e = source->FirstEntity(); e; e = source->NextEntity(e)) {
        if (!e->IsDrawingContent())
            continue;
        ++count;  // counted even when the class cannot copy itself
        if (sameDrawing)
            e->Clone(this, nullptr);
        else
            e->CopyToDrawing(this);
    }
    basePoint = source->basePoint;
    units = source->units;
    NoNotify = false;
    return count;
}
