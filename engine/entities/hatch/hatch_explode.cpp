// Exploding a patterned hatch: its segments become lines of a block of their own, placed by one block
// reference where the hatch stood.
#include "entities/hatch/hatch.h"

#include <string>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/notify.h"
#include "entities/blockref/block_ref.h"
#include "entities/linear/line.h"

namespace {

constexpr int kMaxExplodeBlockNumber = 999;

std::u16string ExplodeBlockName(int number) {
    std::u16string name = u"Hatch_";
    const std::string digits = std::to_string(number);
    name.append(digits.begin(), digits.end());
    return name;
}

// The first free "Hatch_<n>" block (n 1..999, names compared without regard to case), made in the table;
// when all are taken, the block "Hatch_999" itself. Null when no block can be had.
VzDbBlock* ExplodeBlock(VzDrawing& drawing) {
    VzDbBlockTable& blocks = drawing.Blocks();
    for (int n = 1; n <= kMaxExplodeBlockNumber; ++n) {
        const std::u16string name = ExplodeBlockName(n);
        if (!blocks.FindBlock(name))
            return blocks.FindOrAdd(name, nullptr);
    }
    VzDbBlock* last = blocks.FindBlock(ExplodeBlockName(kMaxExplodeBlockNumber));
    return last && last->kind == kVzBlockDefinition ? last : nullptr;
}

}  // namespace

bool VzDbHatch::Explode(int& count, VzDbEntity*& first) {
    count = 0;
    first = nullptr;
    if (solid_)
        return false;
    if (segments_.empty())
        return true;
    VzDrawing* drawing = GetDrawing();
    if (!owner || !drawing)
        return false;
    VzDbBlock* block = ExplodeBlock(*drawing);
    if (!block || block == owner)
        return false;
    VzDbBlockRef* ref = nullptr;
    {
        // The block's lines and the reference are made as parts of one creation: no events of their own.
        VzQuietSetterScope quietBlock(block);
        for (const VzHatchDash& dash : segments_) {
            VzDbLine* line = block->AddLine(dash.start, dash.end);
            if (!line)
                continue;
            PassCommonTo(*line);
            line->flags &= ~(kEntSelected | kEntPickMark);
            line->Update();
        }
        block->SetBasePoint(centroid_);
        block->Update();
        VzQuietSetterScope quietOwner(owner);
        ref = VzDbBlockRef::Create(owner);
        if (!owner->AddEntity(ref)) {
            delete ref;
            return false;
        }
        PassCommonTo(*ref);
        ref->flags &= ~(kEntSelected | kEntPickMark);
        if (!ref->SetBlock(block) || !ref->SetPos(centroid_, true)) {
            VzDbEntity* const made[] = {ref};
            owner->DestroyEntities(made);
            return false;
        }
        ref->Update();
    }
    NotifyEntityAdded(drawing, ref, false);
    count = 1;
    first = ref;
    return true;
}
