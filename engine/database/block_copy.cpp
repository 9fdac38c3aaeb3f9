// Copying the whole contents of one block into another, within a drawing or between drawings: block
// imports, drawing insertion and block copies.

#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"

namespace {

// Empties a block: no selection, no entities, empty extents.
void EmptyBlock(VzDbBlock& block) {
    block.selection.Clear();
    block.DestroyAllEntities();
    block.UpdateExtents(nullptr);
}

}  // namespace

size_t VzDbBlock::CopyEntitiesFrom(const VzDbBlock* source, bool clearFirst, bool onlyMarked, int32_t importMode,
                                   void* window) {
    (void)importMode;
    (void)window;
    if (!source || source == this)
        return 0;
    for (VzDbEntity* e = FirstEntity(); e; e = NextEntity(e))
        e->flags &= ~kEntCopied;
    if (clearFirst)
        EmptyBlock(*this);

    const VzDrawing* target = GetDrawing();
    const bool sameDrawing = source->GetDrawing() == target;
    // Copying adds to this block only; when the source is this drawing's block, the entities it holds now
    // are the ones copied.
    std::vector<const VzDbEntity*> originals;
    for (const VzDbEntity* e = source->FirstEntity(); e; e = source->NextEntity(e)) {
        if (e->IsErased())
            continue;
        if (onlyMarked && !(e->flags & kEntCopyMark))
            continue;
        originals.push_back(e);
    }
    size_t count = 0;
    for (const VzDbEntity* e : originals) {
        VzDbEntity* copy = sameDrawing ? e->Clone(this, nullptr) : e->CopyToDrawing(this);
        if (!copy)
            continue;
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
        if (e->IsErased())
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
