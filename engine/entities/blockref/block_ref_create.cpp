// The block's block-reference creators.
//
// Everything a reference would refuse (a block it may not place, a scale outside its range, a value that is
// not a number) is refused before anything is added, so a failed creation leaves the block and the drawing's
// id counter as they were.
#include <cmath>
#include <initializer_list>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "entities/blockref/block_ref.h"

namespace {

bool AllValuesFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// A new, empty reference of the block with the placement applied quietly (the block is bound by the caller).
VzDbBlockRef* NewPlacedBlockRef(VzDbBlock* owner, const CGePoint& position, double scaleX, double scaleY, double angle) {
    auto* ref = static_cast<VzDbBlockRef*>(NewEntityOfType(owner, kEntTypeBlockRef));
    if (!ref)
        return nullptr;
    ref->SetPos(position, true);
    ref->SetScale(scaleX, scaleY);
    ref->SetAngle(angle);
    return ref;
}

}  // namespace

VzDbBlockRef* VzDbBlock::AddBlockRef(VzDbBlock* referenced, const CGePoint& position, double scaleX, double scaleY,
                                     double angle) {
    if (!referenced || referenced->kind != kVzBlockDefinition || referenced->GetDrawing() != GetDrawing() ||
        !CanReferenceBlock(referenced))
        return nullptr;
    if (!AllValuesFinite({position.x, position.y, scaleX, scaleY, angle}) || !VzDbBlockRef::IsValidScale(scaleX) ||
        !VzDbBlockRef::IsValidScale(scaleY))
        return nullptr;
    // A reference takes its box from its block's entities: they are brought up to date first (a block
    // built bottom-up through references is then computed once, level by level).
    if (!referenced->upToDate)
        referenced->Update();
    VzDbBlockRef* ref = nullptr;
    {
        VzQuietSetterScope quiet(this);
        ref = NewPlacedBlockRef(this, position, scaleX, scaleY, angle);
        if (!ref)
            return nullptr;
        if (!ref->SetBlock(referenced)) {
            RemoveFailedCreation(this, ref);
            return nullptr;
        }
        ref->Update();
    }
    AnnounceEntity(ref);
    return ref;
}

VzDbBlockRef* VzDbBlock::AddBlockRefById(uint64_t blockId, const CGePoint& position, double scale, double angle) {
    if (blockId == 0 || !AllValuesFinite({position.x, position.y, scale, angle}) || !VzDbBlockRef::IsValidScale(scale))
        return nullptr;
    // An id that already names a block is held only when that block may be placed here; an id of no block
    // yet is held as it is (the reader's binding breaks any loop it closes later).
    VzDrawing* drawing = GetDrawing();
    const VzDbBlock* named = drawing ? drawing->Blocks().FindBlockById(blockId) : nullptr;
    if (named && (named->kind != kVzBlockDefinition || !CanReferenceBlock(named)))
        return nullptr;
    VzDbBlockRef* ref = nullptr;
    {
        VzQuietSetterScope quiet(this);
        ref = NewPlacedBlockRef(this, position, scale, scale, angle);
        if (!ref)
            return nullptr;
        ref->SetBlockId(blockId);
    }
    AnnounceEntity(ref);
    return ref;
}
