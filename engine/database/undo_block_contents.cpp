// The undo record of the block definitions a step replaced, and the undo list's keeping of them while a
// step runs.

#include "database/undo_block_contents.h"

#include <string>
#include <utility>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/table_record.h"

// What a refill changes of the block record besides its entities.
struct CUndoBlockContents::Values {
    Values() : common(nullptr, 0) {}
    VzDbTableRecord common;  // a plain record of no kind: only its common part is used
    CGePoint basePoint;
    int32_t units = 0;
    bool noNotify = false;
    std::u16string sourcePath;

    void Take(const VzDbBlock& block) {
        common.CopyCommon(block);
        basePoint = block.basePoint;
        units = block.units;
        noNotify = block.NoNotify;
        sourcePath = block.sourcePath;
    }
    void Put(VzDbBlock& block) const {
        block.CopyCommon(common);
        block.basePoint = basePoint;
        block.units = units;
        block.NoNotify = noNotify;
        block.sourcePath = sourcePath;
    }
};

namespace {

// The entities leave the block for the record: nothing may keep naming them there. Undo records of other
// steps that name them are forgotten (those steps keep their other records), and so is the drawing's
// active clip rectangle when it is one of them.
void LetGoOfContents(VzDrawing& drawing, VzDbBlock& block) {
    std::vector<VzDbEntity*> leaving;
    for (VzDbEntity* e = block.FirstEntity(); e; e = block.NextEntity(e)) {
        leaving.push_back(e);
        if (e == drawing.CurrentClipRect())
            drawing.SetCurrentClipRect(nullptr);
    }
    drawing.undo.ForgetEntities(leaving);
}

}  // namespace

CUndoBlockContents::CUndoBlockContents(VzDrawing* drawing) : CQyObject(0, kUndoBlockContents), drawing_(drawing) {}

// The holders free their entities (the block's deletion path makes the event records forget them).
CUndoBlockContents::~CUndoBlockContents() = default;

bool CUndoBlockContents::Keep(VzDbBlock& block) {
    if (!drawing_ || block.GetDrawing() != drawing_)
        return false;
    for (const Kept& k : kept_)
        if (k.blockId == block.key)
            return false;
    Kept kept;
    kept.blockId = block.key;
    kept.holder = std::make_unique<VzDbBlock>(drawing_, kVzBlockDefinition);
    kept.holder->NoNotify = true;  // its entities record nothing and fire nothing
    kept.values = std::make_unique<Values>();
    kept.values->Take(block);
    LetGoOfContents(*drawing_, block);
    block.ExchangeEntities(*kept.holder);
    block.UpdateExtents(nullptr);
    kept_.push_back(std::move(kept));
    return true;
}

void CUndoBlockContents::Exchange(VzDbBlock& block, Kept& kept) {
    LetGoOfContents(*drawing_, block);
    block.ExchangeEntities(*kept.holder);
    auto now = std::make_unique<Values>();
    now->Take(block);
    kept.values->Put(block);
    kept.values = std::move(now);
}

void CUndoBlockContents::Replay(bool redo) {
    if (!drawing_)
        return;
    bool exchanged = false;
    // Undo walks the blocks back from the last kept; redo from the first.
    const size_t n = kept_.size();
    for (size_t i = 0; i < n; ++i) {
        Kept& k = kept_[redo ? i : n - 1 - i];
        if (k.holdsOld == redo)
            continue;  // this way done already
        // Looked up by id: a block purged since then is no longer there, and its contents stay held.
        VzDbBlock* block = drawing_->Blocks().FindBlockById(k.blockId);
        if (!block)
            continue;
        Exchange(*block, k);
        k.holdsOld = !k.holdsOld;
        exchanged = true;
    }
    if (exchanged)
        drawing_->UpdateAllBlocks();
}

void VzUndoList::StartKeepingReplaced() {
    replaced_.reset();
    keepingReplaced_ = true;
}

void VzUndoList::EndKeepingReplaced(bool record) {
    keepingReplaced_ = false;
    std::unique_ptr<CUndoBlockContents> kept = std::move(replaced_);
    if (record && kept && !kept->IsEmpty())
        Append(kept.release());
}

bool VzUndoList::KeepReplacedBlock(VzDbBlock& block) {
    if (!keepingReplaced_)
        return false;
    if (!replaced_)
        replaced_ = std::make_unique<CUndoBlockContents>(block.GetDrawing());  // made at the first one
    return replaced_->Keep(block);
}
