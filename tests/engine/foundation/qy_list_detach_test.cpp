/*
 * Checks how CQyList lets go of single members given only their pointer, whether it destroys them
 * with Delete or hands them back with Detach. Each Tracked item writes its key to a shared vector
 * as it dies, which tells the two apart, and DetachKeys reads the surviving order along the
 * forward links.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/qy_list.h"

namespace {

class Tracked : public CQyObject {
public:
    Tracked(uint64_t key, std::vector<uint64_t>* deleted) : CQyObject(key), deleted(deleted) {}
    ~Tracked() override { deleted->push_back(key); }

private:
    std::vector<uint64_t>* deleted;
};

std::vector<uint64_t> DetachKeys(const CQyList& list) {
    std::vector<uint64_t> out;
    for (const CQyObject* p = list.GetFirst(); p; p = p->GetNextItem())
        out.push_back(p->key);
    return out;
}

}  // namespace

TEST(QyListDetach, DetachAndDeleteUnlinkMembersInPlace) {
    std::vector<uint64_t> deleted;
    CQyList list;
    CQyObject* items[5];
    for (uint64_t k = 0; k < 5; ++k)
        items[k] = list.Append(new Tracked(k + 1, &deleted));

    // Head, middle and tail; the cursor moves off an item that leaves.
    list.SetCursor(items[2]);
    list.Delete(items[2]);
    EXPECT_EQ(DetachKeys(list), (std::vector<uint64_t>{1, 2, 4, 5}));
    EXPECT_EQ(list.GetCursor(), items[3]);
    EXPECT_EQ(deleted, (std::vector<uint64_t>{3}));

    list.SetCursor(items[4]);
    list.Detach(items[4]);
    EXPECT_EQ(list.GetLast(), items[3]);
    // Key 5 was the tail, so with no successor the cursor falls back to the predecessor.
    EXPECT_EQ(list.GetCursor(), items[3]);
    EXPECT_EQ(items[4]->GetNextItem(), nullptr);
    EXPECT_EQ(items[4]->GetPrevItem(), nullptr);
    EXPECT_EQ(deleted.size(), 1u);  // detached, not deleted
    // Detach gave up ownership, so the caller must free the item.
    delete items[4];

    list.SetCursor(items[1]);
    list.Delete(items[0]);
    EXPECT_EQ(list.GetFirst(), items[1]);
    EXPECT_EQ(list.GetCursor(), items[1]);  // a cursor elsewhere stays where it is
    list.Delete(items[1]);
    list.Delete(items[3]);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetCursor(), nullptr);
    EXPECT_EQ(list.GetLast(), nullptr);
    // Both calls accept null, here on an empty list.
    list.Delete(nullptr);
    list.Detach(nullptr);
    EXPECT_TRUE(list.IsEmpty());
}
