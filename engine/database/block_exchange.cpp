// Exchanging the whole entity lists of two blocks: an undo step that replaced a block definition keeps the
// old contents in a block of its own and exchanges them back on undo (and forward again on redo), so that
// the same entities, with their ids, come back.

#include <utility>
#include <vector>

#include "database/block.h"
#include "database/entity.h"

void VzDbBlock::ExchangeEntities(VzDbBlock& other) {
    if (&other == this)
        return;
    VzDbBlock* const blocks[2] = {this, &other};
    std::vector<VzDbEntity*> lists[2];
    for (int i = 0; i < 2; ++i) {
        VzDbBlock& b = *blocks[i];
        b.selection.Clear();
        b.DropPickIndex();     // both hold entity pointers
        b.entityGrid.Free();
        lists[i].reserve(b.entityCount_);
        for (CQyObject* item = b.entities_.GetFirst(); item; item = item->GetNextItem())
            lists[i].push_back(static_cast<VzDbEntity*>(item));
        b.entities_.DetachAll();
        b.entityCount_ = 0;
        b.clipRectCount_ = 0;
        b.idIndex_.Clear();
        b.duplicateIds_.clear();
        b.keyIndex_.clear();
        b.attdefIndex_.clear();
        b.nextStamp_ = 1;
        b.orderStale_ = false;
    }
    for (int i = 0; i < 2; ++i) {
        VzDbBlock& to = *blocks[1 - i];
        for (VzDbEntity* e : lists[i]) {
            e->owner = &to;
            e->listed_ = false;
            to.LinkEntity(e);
        }
    }
    std::swap(currentTin, other.currentTin);
}
