/*
 * Exercises CQyList, a doubly linked list that owns its items and tracks a cursor, and CSimList,
 * which holds raw memory nodes. The CQyList tests typically build a list, run some operations and
 * compare Keys with the expected order, while Consistent checks the links, ends, count and cursor.
 * Deletions show up in a vector that Item's destructor writes to, so that vector has to outlive
 * the items that refer to it. Sorting is checked against ReferenceSort, a plain model on a vector,
 * and then for its number of comparisons on a large list.
 */
#include "foundation/qy_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "foundation/sim_list.h"

namespace {

// An item that records its deletion and carries a sequence number for stability checks.
class Item : public CQyObject {
public:
    explicit Item(uint64_t key, std::vector<uint64_t>* deleted = nullptr, uint32_t seq = 0)
        : CQyObject(key), seq(seq), deleted(deleted) {}
    ~Item() override {
        // The vector is optional; items made without one die unrecorded.
        if (deleted)
            deleted->push_back(key);
    }
    uint32_t seq;

private:
    std::vector<uint64_t>* deleted;
};

class NamedItem : public CQyObject {
public:
    NamedItem(uint64_t key, std::u16string name) : CQyObject(key), name(std::move(name)) {}
    // The pointer leads into the item's own string, so it is good only while the item lives.
    const char16_t* ListName() const override { return name.c_str(); }

private:
    std::u16string name;
};

// Walks forward only, so a wrong back link does not show in the result; Consistent is there for
// that.
std::vector<uint64_t> Keys(const CQyList& list) {
    std::vector<uint64_t> keys;
    for (const CQyObject* p = list.GetFirst(); p; p = list.GetNext(p))
        keys.push_back(p->key);
    return keys;
}

// Checks every link both ways, the ends, the count, and that the cursor is null or a member.
::testing::AssertionResult Consistent(const CQyList& list) {
    // Trails the walk by one item. Starting at null demands a null back link on the head, and
    // after the loop it holds the last item reached, which must be the tail (null for an empty
    // list).
    const CQyObject* before = nullptr;
    bool cursorFound = list.GetCursor() == nullptr;
    size_t n = 0;
    for (const CQyObject* p = list.GetFirst(); p; p = p->GetNextItem()) {
        if (p->GetPrevItem() != before)
            return ::testing::AssertionFailure() << "bad back link at item " << n;
        if (p == list.GetCursor())
            cursorFound = true;
        before = p;
        // A backstop for the length of the walk. A forward link leading back into the list already
        // fails the back link check, because an item entered twice has only one predecessor to
        // match.
        if (++n > 10'000'000)
            return ::testing::AssertionFailure() << "ring";
    }
    if (list.GetLast() != before)
        return ::testing::AssertionFailure() << "tail is not the last item";
    if (list.Count() != n)
        return ::testing::AssertionFailure() << "count " << list.Count() << " for " << n << " items";
    if (!cursorFound)
        return ::testing::AssertionFailure() << "cursor is not a member";
    if (list.IsEmpty() && list.GetCursor())
        return ::testing::AssertionFailure() << "empty list with a cursor";
    return ::testing::AssertionSuccess();
}

// A list of items with keys 1..n; items[k] is the item with key k (items[0] unused).
struct Fixture {
    // The null at index 0 shifts the pointers so that index and key agree: items[3] has key 3.
    explicit Fixture(int n) {
        items.push_back(nullptr);
        for (int k = 1; k <= n; ++k)
            items.push_back(list.Append(new Item(static_cast<uint64_t>(k), &deleted)));
    }
    // Empties the list while all the members still exist; the pointers in items dangle afterwards
    // and are just dropped.
    ~Fixture() { list.Clear(); }
    std::vector<uint64_t> deleted;  // declared first: the list's items report to it when it is destroyed
    CQyList list;
    std::vector<CQyObject*> items;
};

// Compares instead of subtracting, because the keys are 64-bit and unsigned: 1 - 2 would wrap to a
// huge positive number, and a difference cut down to int could lose its sign.
int ByKey(const CQyObject* a, const CQyObject* b) {
    return a->key > b->key ? 1 : (a->key < b->key ? -1 : 0);
}

using Keys_ = std::vector<uint64_t>;

}  // namespace

// The order grows as 1; 2 1; 2 1 3; 4 2 1 3; 4 2 1 5 3; 4 2 6 1 5 3; then 7 goes behind the tail
// and 8 before the head. The cursor is on the newest item at each point where it is checked.
TEST(QyList, AddingPlacesItemsAndMovesCursor) {
    CQyList list;
    CQyObject* a = list.InsertBefore(nullptr, new Item(1));  // null position appends
    EXPECT_EQ(list.GetCursor(), a);
    list.InsertAfter(nullptr, new Item(2));                  // null position prepends
    list.Append(new Item(3));
    list.Prepend(new Item(4));
    CQyObject* five = list.InsertAfter(a, new Item(5));      // between 1 and 3
    EXPECT_EQ(list.GetCursor(), five);
    list.InsertBefore(a, new Item(6));                        // between 2 and 1
    list.InsertAfter(list.GetLast(), new Item(7));            // after the tail
    list.InsertBefore(list.GetFirst(), new Item(8));          // before the head
    EXPECT_EQ(Keys(list), (Keys_{8, 4, 2, 6, 1, 5, 3, 7}));
    EXPECT_EQ(list.GetCursor()->key, 8u);
    EXPECT_EQ(list.Count(), 8u);
    EXPECT_TRUE(Consistent(list));

    EXPECT_EQ(list.Append(nullptr), nullptr);
    EXPECT_EQ(list.InsertAfter(a, nullptr), nullptr);
    EXPECT_EQ(list.Count(), 8u);
    EXPECT_TRUE(Consistent(list));
}

// From 1 2 3 4, removing 2 leaves the cursor on 3. Removing 4 then has no successor to offer, so
// the cursor is on 3 again, this time as the predecessor. Only when the last item goes does it
// become null.
TEST(QyList, RemoveMovesCursorToANeighbour) {
    Fixture f(4);
    EXPECT_TRUE(f.list.Remove(f.items[2]));
    EXPECT_EQ(f.list.GetCursor(), f.items[3]);  // the successor
    EXPECT_TRUE(f.list.Remove(f.items[4]));
    EXPECT_EQ(f.list.GetCursor(), f.items[3]);  // the tail's predecessor
    EXPECT_EQ(Keys(f.list), (Keys_{1, 3}));
    EXPECT_EQ(f.deleted, (Keys_{2, 4}));
    EXPECT_TRUE(Consistent(f.list));

    EXPECT_TRUE(f.list.Remove(f.items[1]));
    EXPECT_TRUE(f.list.Remove(f.items[3]));
    EXPECT_TRUE(f.list.IsEmpty());
    EXPECT_EQ(f.list.GetCursor(), nullptr);
    EXPECT_TRUE(Consistent(f.list));
}

TEST(QyList, RemoveOfNonMemberChangesNoItemAndClearsCursor) {
    Fixture f(3);
    // This item lives on the stack, so a Remove that deleted it without first finding it in the
    // list would free memory that never came from new. The failed calls leave the cursor null, so
    // code that relies on the cursor has to set it again after a false result.
    Item stranger(99, &f.deleted);
    EXPECT_FALSE(f.list.Remove(&stranger));
    EXPECT_FALSE(f.list.Remove(nullptr));
    EXPECT_EQ(f.list.GetCursor(), nullptr);
    EXPECT_EQ(Keys(f.list), (Keys_{1, 2, 3}));
    EXPECT_TRUE(f.deleted.empty());
}

// The cursor moves only if it stands on the item that goes. Removing head 1 takes it to 2,
// removing tail 4 takes it to 3, and removing tail 3 leaves it on 2. Item 2 is then both head and
// tail, so its removal clears the cursor, and further calls on the empty list return false.
TEST(QyList, RemoveFirstAndTailKeepCursorOnAMember) {
    Fixture f(4);
    f.list.SetCursor(f.items[1]);
    EXPECT_TRUE(f.list.RemoveFirst());
    EXPECT_EQ(f.list.GetCursor(), f.items[2]);
    f.list.SetCursor(f.items[4]);
    EXPECT_TRUE(f.list.RemoveTail());
    EXPECT_EQ(f.list.GetCursor(), f.items[3]);
    f.list.SetCursor(f.items[2]);
    EXPECT_TRUE(f.list.RemoveTail());
    EXPECT_EQ(f.list.GetCursor(), f.items[2]);  // not on the tail: stays
    EXPECT_TRUE(f.list.RemoveFirst());
    EXPECT_EQ(f.list.GetCursor(), nullptr);
    EXPECT_FALSE(f.list.RemoveFirst());
    EXPECT_FALSE(f.list.RemoveTail());
    EXPECT_EQ(f.deleted, (Keys_{1, 4, 3, 2}));
    EXPECT_TRUE(Consistent(f.list));
}

TEST(QyList, RemoveByIdDeletesEveryMatch) {
    std::vector<uint64_t> deleted;
    CQyList list;
    for (uint64_t k : {7, 0, 7, 3, 0, 7})
        list.Append(new Item(k, &deleted));
    // The matches include the head and the tail, so both ends have to be relinked: 7 0 7 3 0 7
    // becomes 0 3 0, with the cursor on the new head.
    EXPECT_EQ(list.RemoveById(7), 3u);
    EXPECT_EQ(Keys(list), (Keys_{0, 3, 0}));
    EXPECT_EQ(list.GetCursor(), list.GetFirst());
    EXPECT_EQ(list.RemoveZeroIds(), 2u);
    EXPECT_EQ(Keys(list), (Keys_{3}));
    // Even a call that finds nothing to remove puts the cursor on the head, which starting from a
    // null cursor makes visible.
    list.SetCursor(nullptr);
    EXPECT_EQ(list.RemoveZeroIds(), 0u);
    EXPECT_EQ(list.GetCursor(), list.GetFirst());
    EXPECT_EQ(list.RemoveById(3), 1u);
    EXPECT_EQ(list.GetCursor(), nullptr);
    EXPECT_EQ(deleted.size(), 6u);
    EXPECT_TRUE(Consistent(list));
}

TEST(QyList, ClearDeletesFromTailAndDetachAllDeletesNothing) {
    {
        Fixture f(3);
        // Whoever caches positions compares this count to notice changes, so emptying the list
        // must raise it too.
        const uint64_t changes = f.list.ChangeCount();
        f.list.Clear();
        EXPECT_EQ(f.deleted, (Keys_{3, 2, 1}));
        EXPECT_TRUE(f.list.IsEmpty());
        EXPECT_EQ(f.list.Count(), 0u);
        EXPECT_GT(f.list.ChangeCount(), changes);
        EXPECT_EQ(f.list.GetCursor(), nullptr);
        EXPECT_EQ(f.list.GetLast(), nullptr);
    }
    std::vector<uint64_t> deleted;
    std::vector<CQyObject*> detached;
    {
        // The block destroys the list before the vector is checked, which shows that neither
        // DetachAll nor the destructor deleted the items. The links are expected to be null
        // afterwards, so a detached item keeps no pointer to its former neighbours, and the test
        // has to free each one itself.
        CQyList list;
        for (uint64_t k = 1; k <= 3; ++k)
            detached.push_back(list.Append(new Item(k, &deleted)));
        const uint64_t changes = list.ChangeCount();
        list.DetachAll();
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_EQ(list.Count(), 0u);
        EXPECT_GT(list.ChangeCount(), changes);
        EXPECT_EQ(list.GetCursor(), nullptr);
    }
    EXPECT_TRUE(deleted.empty());
    for (CQyObject* p : detached) {
        EXPECT_EQ(p->GetNextItem(), nullptr);
        EXPECT_EQ(p->GetPrevItem(), nullptr);
        delete p;
    }
    {
        std::vector<uint64_t> byDestructor;
        {
            CQyList list;
            list.Append(new Item(1, &byDestructor));
            list.Append(new Item(2, &byDestructor));
        }
        EXPECT_EQ(byDestructor, (Keys_{2, 1}));
    }
}

// Key 5 occurs twice and the names differ only in case, so returning the head proves that the
// first match wins. Name search ignores case, for É as well, but wants the whole name: "Calq"
// finds nothing, although that search also passes the nameless item at the end. Read as signed,
// the largest key would be -16 and lose to 9.
TEST(QyList, SearchingFindsFirstMatchWithoutMovingCursor) {
    CQyList list;
    list.Append(new NamedItem(5, u"Calque"));
    list.Append(new NamedItem(0xFFFFFFFFFFFFFFF0u, u"Élan"));
    CQyObject* third = list.Append(new NamedItem(5, u"calque"));
    list.Append(new Item(9));  // no name
    CQyObject* cursor = list.GetCursor();

    EXPECT_EQ(list.FindById(5), list.GetFirst());
    EXPECT_EQ(list.FindById(6), nullptr);
    EXPECT_EQ(list.FindByName(u"CALQUE"), list.GetFirst());
    EXPECT_EQ(list.FindByName(u"élan"), list.GetNext(list.GetFirst()));
    EXPECT_EQ(list.FindByName(u"Calq"), nullptr);
    EXPECT_EQ(list.FindByName(nullptr), nullptr);
    EXPECT_EQ(list.MaxId(), 0xFFFFFFFFFFFFFFF0u);  // compared unsigned
    EXPECT_TRUE(list.Contains(third));
    EXPECT_FALSE(list.Contains(nullptr));
    EXPECT_EQ(list.GetCursor(), cursor);

    NamedItem stranger(1, u"x");
    // SetCursor refuses an item that is not in the list and leaves the cursor where it was; null,
    // by contrast, is used elsewhere here to clear it.
    EXPECT_FALSE(list.SetCursor(&stranger));
    EXPECT_EQ(list.GetCursor(), cursor);
    EXPECT_TRUE(list.SetCursor(third));
    EXPECT_EQ(list.GetCursor(), third);

    CQyList empty;
    EXPECT_EQ(empty.MaxId(), 0u);
    EXPECT_EQ(empty.Count(), 0u);
}

// Reordering operations on the list 1..5 with the cursor on item 3 beforehand.
TEST(QyList, ReorderingTable) {
    struct Case {
        const char* what;
        // The vector is the fixture's, so it[4] is item 4. Where the lambda itself returns true,
        // the result says nothing about the operation, and the order and the cursor are the test.
        std::function<bool(CQyList&, std::vector<CQyObject*>&)> op;
        bool result;
        Keys_ order;
        uint64_t cursorKey;  // 0: no cursor
    };
    // A move that changes the order puts the cursor on the moved item, for a run on its first
    // item. An item already at the requested end counts as success with the cursor unmoved, but
    // MoveBefore and MoveAfter return false for an item already in place. MoveTailRunAfter(4, 1)
    // takes 4 and everything behind it: 1 2 3 4 5 becomes 1 4 5 2 3. A successful SwapItems leaves
    // the cursor on the head, even when both arguments are the same item, as does Reverse.
    // SwapWithPrev does not move it.
    const std::vector<Case> cases = {
        {"MoveToHead middle", [](CQyList& l, auto& it) { return l.MoveToHead(it[4]); }, true, {4, 1, 2, 3, 5}, 4},
        {"MoveToHead head", [](CQyList& l, auto& it) { return l.MoveToHead(it[1]); }, true, {1, 2, 3, 4, 5}, 3},
        {"MoveToHead null", [](CQyList& l, auto&) { return l.MoveToHead(nullptr); }, false, {1, 2, 3, 4, 5}, 3},
        {"MoveToTail middle", [](CQyList& l, auto& it) { return l.MoveToTail(it[2]); }, true, {1, 3, 4, 5, 2}, 2},
        {"MoveToTail tail", [](CQyList& l, auto& it) { return l.MoveToTail(it[5]); }, true, {1, 2, 3, 4, 5}, 3},
        {"MoveBefore its successor", [](CQyList& l, auto& it) { return l.MoveBefore(it[3], it[4]); }, false, {1, 2, 3, 4, 5}, 3},
        {"MoveBefore head", [](CQyList& l, auto& it) { return l.MoveBefore(it[4], it[1]); }, true, {4, 1, 2, 3, 5}, 4},
        {"MoveBefore middle", [](CQyList& l, auto& it) { return l.MoveBefore(it[5], it[2]); }, true, {1, 5, 2, 3, 4}, 5},
        {"MoveBefore itself", [](CQyList& l, auto& it) { return l.MoveBefore(it[2], it[2]); }, false, {1, 2, 3, 4, 5}, 3},
        {"MoveBefore null ref", [](CQyList& l, auto& it) { return l.MoveBefore(it[2], nullptr); }, false, {1, 2, 3, 4, 5}, 3},
        {"MoveAfter its predecessor", [](CQyList& l, auto& it) { return l.MoveAfter(it[3], it[2]); }, false, {1, 2, 3, 4, 5}, 3},
        {"MoveAfter tail", [](CQyList& l, auto& it) { return l.MoveAfter(it[1], it[5]); }, true, {2, 3, 4, 5, 1}, 1},
        {"MoveAfter middle", [](CQyList& l, auto& it) { return l.MoveAfter(it[1], it[3]); }, true, {2, 3, 1, 4, 5}, 1},
        {"MoveAfter backwards", [](CQyList& l, auto& it) { return l.MoveAfter(it[5], it[1]); }, true, {1, 5, 2, 3, 4}, 5},
        {"MoveTailRunAfter", [](CQyList& l, auto& it) { return l.MoveTailRunAfter(it[4], it[1]); }, true, {1, 4, 5, 2, 3}, 4},
        {"MoveTailRunAfter tail only", [](CQyList& l, auto& it) { return l.MoveTailRunAfter(it[5], it[2]); }, true, {1, 2, 5, 3, 4}, 5},
        {"MoveTailRunAfter in place", [](CQyList& l, auto& it) { return l.MoveTailRunAfter(it[3], it[2]); }, true, {1, 2, 3, 4, 5}, 3},
        {"MoveTailRunAfter after in run", [](CQyList& l, auto& it) { return l.MoveTailRunAfter(it[2], it[4]); }, false, {1, 2, 3, 4, 5}, 3},
        {"MoveTailRunAfter from head", [](CQyList& l, auto& it) { return l.MoveTailRunAfter(it[1], it[3]); }, false, {1, 2, 3, 4, 5}, 3},
        {"MoveTailRunAfter same", [](CQyList& l, auto& it) { return l.MoveTailRunAfter(it[3], it[3]); }, false, {1, 2, 3, 4, 5}, 3},
        {"SwapItems apart", [](CQyList& l, auto& it) { return l.SwapItems(it[2], it[4]); }, true, {1, 4, 3, 2, 5}, 1},
        {"SwapItems ends", [](CQyList& l, auto& it) { return l.SwapItems(it[5], it[1]); }, true, {5, 2, 3, 4, 1}, 5},
        {"SwapItems neighbours", [](CQyList& l, auto& it) { return l.SwapItems(it[3], it[2]); }, true, {1, 3, 2, 4, 5}, 1},
        {"SwapItems neighbours at tail", [](CQyList& l, auto& it) { return l.SwapItems(it[4], it[5]); }, true, {1, 2, 3, 5, 4}, 1},
        {"SwapItems same", [](CQyList& l, auto& it) { return l.SwapItems(it[2], it[2]); }, true, {1, 2, 3, 4, 5}, 1},
        {"SwapItems non-member", [](CQyList& l, auto& it) { Item s(9); return l.SwapItems(it[2], &s); }, false, {1, 2, 3, 4, 5}, 3},
        {"SwapWithPrev", [](CQyList& l, auto& it) { l.SwapWithPrev(it[2]); return true; }, true, {2, 1, 3, 4, 5}, 3},
        {"SwapWithPrev tail", [](CQyList& l, auto& it) { l.SwapWithPrev(it[5]); return true; }, true, {1, 2, 3, 5, 4}, 3},
        {"SwapWithPrev head", [](CQyList& l, auto& it) { l.SwapWithPrev(it[1]); return true; }, true, {1, 2, 3, 4, 5}, 3},
        {"Reverse", [](CQyList& l, auto&) { l.Reverse(); return true; }, true, {5, 4, 3, 2, 1}, 5},
        {"MoveHeadToTail cursor inside", [](CQyList& l, auto&) { l.MoveHeadToTail(); return true; }, true, {2, 3, 4, 5, 1}, 3},
        {"MoveHeadToTail cursor on head", [](CQyList& l, auto& it) { l.SetCursor(it[1]); l.MoveHeadToTail(); return true; }, true, {2, 3, 4, 5, 1}, 2},
        {"MoveHeadToTail cursor on tail", [](CQyList& l, auto& it) { l.SetCursor(it[5]); l.MoveHeadToTail(); return true; }, true, {2, 3, 4, 5, 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f(5);
        // Item 3 is neither an end nor the target of a refused move's neighbour rule, so a cursor
        // still on 3 reads as untouched, except where item 3 itself is moved. Two MoveHeadToTail
        // cases set their own cursor first.
        f.list.SetCursor(f.items[3]);
        const uint64_t changes = f.list.ChangeCount();
        EXPECT_EQ(c.op(f.list, f.items), c.result);
        EXPECT_EQ(Keys(f.list), c.order);
        // Whoever keeps positions of the items learns of every new order.
        if (c.order != Keys_{1, 2, 3, 4, 5}) {
            EXPECT_GT(f.list.ChangeCount(), changes);
        }
        // Stops at the first broken list, so the later cases do not bury the cause.
        ASSERT_TRUE(Consistent(f.list));
        EXPECT_EQ(f.list.GetCursor() ? f.list.GetCursor()->key : 0u, c.cursorKey);
        // Reordering only relinks: no item may be deleted, in refused calls either.
        EXPECT_TRUE(f.deleted.empty());
    }
}

TEST(QyList, ShortListsReorder) {
    Fixture two(2);
    // With no cursor to keep, the rotation puts it on the new head.
    two.list.SetCursor(nullptr);
    two.list.MoveHeadToTail();
    EXPECT_EQ(Keys(two.list), (Keys_{2, 1}));
    EXPECT_EQ(two.list.GetCursor(), two.items[2]);  // the new head
    EXPECT_TRUE(Consistent(two.list));

    // A single item is head and tail at once, so a careless relink could make it its own
    // neighbour, which Consistent would report.
    Fixture one(1);
    one.list.MoveHeadToTail();
    one.list.Reverse();
    one.list.Sort(ByKey);
    EXPECT_EQ(Keys(one.list), (Keys_{1}));
    EXPECT_TRUE(Consistent(one.list));

    CQyList empty;
    empty.MoveHeadToTail();
    empty.Reverse();
    empty.Sort(ByKey);
    EXPECT_TRUE(Consistent(empty));
}

// The sort as the list has always done it: neighbour exchanges, each backward walk running to the head.
std::vector<uint32_t> ReferenceSort(std::vector<const Item*> v, int (*cmp)(const CQyObject*, const CQyObject*)) {
    // Here a is the last item of the sorted front and b its right neighbour. For keys 3 1 2, the
    // first exchange gives 1 3 2, then 3 is exchanged with 2 and the result is 1 2 3. Fewer than
    // two items skip the loop.
    size_t a = 0;
    size_t b = 1;
    while (b < v.size()) {
        // Ties count as in order, and the walk below exchanges only on a strictly greater result,
        // so equal items keep their sequence.
        if (cmp(v[a], v[b]) <= 0) {
            a = b;
            ++b;
            continue;
        }
        std::swap(v[a], v[b]);
        // Carries the smaller item towards the head. The front was sorted before, so once the item
        // has found its place the remaining comparisons change nothing for a consistent
        // comparison.
        for (size_t i = a; i > 0; --i) {
            if (cmp(v[i - 1], v[i]) > 0)
                std::swap(v[i - 1], v[i]);
        }
        ++a;  // the item `a` now stands one place further on
        b = a + 1;
    }
    std::vector<uint32_t> seqs;
    for (const Item* p : v)
        seqs.push_back(p->seq);
    return seqs;
}

int ByKeyDescending(const CQyObject* a, const CQyObject* b) { return ByKey(b, a); }
// Makes keys of the same ten equal, such as 12 and 17, so that stability decides much of the
// order. The subtraction is fine here because the keys used with it are below 40 and the quotients
// at most 3.
int ByKeyTens(const CQyObject* a, const CQyObject* b) {
    return static_cast<int>(a->key / 10) - static_cast<int>(b->key / 10);
}

// The fixed seed makes a failing round repeatable. Sizes run from 0 to 69 and keys from 0 to 39,
// so empty lists and duplicate keys are both possible.
TEST(QyListSort, GivesTheOrderOfTheNeighbourExchangeSort) {
    std::mt19937 random(12345);
    for (auto cmp : {&ByKey, &ByKeyDescending, &ByKeyTens}) {
        for (int round = 0; round < 300; ++round) {
            const int n = static_cast<int>(random() % 70);
            CQyList list;
            std::vector<const Item*> items;
            CQyObject* cursor = nullptr;
            const int cursorAt = n > 0 ? static_cast<int>(random() % n) : -1;
            for (int i = 0; i < n; ++i) {
                auto* item = new Item(random() % 40, nullptr, static_cast<uint32_t>(i));
                list.Append(item);
                items.push_back(item);
                if (i == cursorAt)
                    cursor = item;
            }
            // Set only after the list is complete, because adding items moves the cursor.
            if (cursor)
                list.SetCursor(cursor);
            const auto expected = ReferenceSort(items, cmp);
            const uint64_t changes = list.ChangeCount();
            list.Sort(cmp);
            // With two or more items the count must rise even if they were in order already; for
            // shorter lists nothing is demanded.
            if (n > 1) {
                ASSERT_GT(list.ChangeCount(), changes);
            }
            std::vector<uint32_t> got;
            for (const CQyObject* p = list.GetFirst(); p; p = list.GetNext(p))
                got.push_back(static_cast<const Item*>(p)->seq);
            // Sequence numbers are compared, not keys, since two equal items in the wrong order
            // would look right by key.
            ASSERT_EQ(got, expected) << "round " << round << ", " << n << " items";
            ASSERT_TRUE(Consistent(list));
            ASSERT_EQ(list.GetCursor(), cursor);
        }
    }
}

TEST(QyListSort, AllEqualKeepsOrderAndNullComparisonDoesNothing) {
    Fixture f(6);
    f.list.Sort([](const CQyObject*, const CQyObject*) { return 0; });
    EXPECT_EQ(Keys(f.list), (Keys_{1, 2, 3, 4, 5, 6}));
    f.list.Sort(ByKeyDescending);
    EXPECT_EQ(Keys(f.list), (Keys_{6, 5, 4, 3, 2, 1}));
    // A null comparison is ignored, and the descending order from the previous sort stays.
    f.list.Sort(nullptr);
    EXPECT_EQ(Keys(f.list), (Keys_{6, 5, 4, 3, 2, 1}));
    EXPECT_TRUE(Consistent(f.list));
}

// Comparisons made by the sort of the test below (a sort's cost, counted whatever the machine is doing).
uint64_t g_comparisons = 0;
// A plain function has no state of its own, so the tally is global and has to be zeroed right
// before the sort it measures.
int CountedByKey(const CQyObject* a, const CQyObject* b) {
    ++g_comparisons;
    return ByKey(a, b);
}

TEST(QyListSort, HalfAMillionItemsSortStablyAndFast) {
    constexpr uint32_t kItems = 500'000;
    CQyList list;
    std::mt19937 random(777);
    // Only 5000 different keys for 500,000 items gives about a hundred items to a key, plenty of
    // ties for the stability check.
    for (uint32_t i = 0; i < kItems; ++i)
        list.Append(new Item(random() % 5000, nullptr, i));
    // The cursor starts on the head, whose random key will usually sort elsewhere, so the later
    // check tells following the item from keeping the position.
    CQyObject* cursor = list.GetFirst();
    list.SetCursor(cursor);
    // A merge sort compares at most n log2 n times (about 9.5 million here); a quadratic sort would compare
    // some hundred thousand million times. Counted, not timed: the time is the benchmark's.
    g_comparisons = 0;
    list.Sort(CountedByKey);
    // The factor 19 is log2 of 500,000, about 18.9, rounded up.
    EXPECT_LE(g_comparisons, uint64_t{kItems} * 19) << g_comparisons << " comparisons for 500,000 items";

    // One walk checks the order, the stability, the back links and the cursor (walks of a million scattered
    // items are what cost time here).
    size_t n = 0;
    bool cursorSeen = false;
    const Item* before = nullptr;
    for (const CQyObject* p = list.GetFirst(); p; p = list.GetNext(p), ++n) {
        const auto* item = static_cast<const Item*>(p);
        // In the first round before is null, so this also requires the head to have no back link.
        ASSERT_EQ(p->GetPrevItem(), before) << "at " << n;
        if (before) {
            ASSERT_LE(before->key, item->key) << "at " << n;
            if (before->key == item->key) {
                // The sequence numbers follow the order of insertion, so among equal keys they
                // must strictly rise.
                ASSERT_LT(before->seq, item->seq) << "equal keys out of order at " << n;
            }
        }
        cursorSeen = cursorSeen || p == cursor;
        before = item;
    }
    // The number walked shows that the merging neither lost nor repeated an item.
    EXPECT_EQ(n, kItems);
    EXPECT_EQ(list.GetLast(), before);
    EXPECT_EQ(list.GetCursor(), cursor);
    EXPECT_TRUE(cursorSeen);
}

TEST(SimList, AppendsAndFreesRawNodes) {
    // A node is plain memory with the link at its front and the payload behind it; no constructor
    // runs, so fields have to be written before they are read.
    struct PointNode {
        void* link;
        char16_t name[16];
        double x, y, z;
    };
    CSimList list;
    EXPECT_EQ(list.Append(nullptr), nullptr);
    for (int i = 0; i < 3; ++i) {
        auto* node = static_cast<PointNode*>(CSimList::NewNode(sizeof(PointNode)));
        ASSERT_NE(node, nullptr);
        // If Append left this in place, the node would be its own successor and the walk below
        // would never end.
        node->link = node;  // Append resets the link
        node->x = i;
        EXPECT_EQ(list.Append(node), node);
        EXPECT_EQ(list.GetCursor(), node);
        EXPECT_EQ(list.GetLast(), node);
    }
    EXPECT_EQ(list.Count(), 3u);
    double sum = 0;
    for (void* p = list.GetFirst(); p; p = CSimList::NextNode(p))
        sum += static_cast<PointNode*>(p)->x;
    EXPECT_EQ(sum, 3.0);
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetCursor(), nullptr);
    EXPECT_EQ(list.GetLast(), nullptr);
    // The cleared list takes nodes again. The size asked for is 1, less than a link pointer
    // occupies.
    list.Append(CSimList::NewNode(1));  // freed by the destructor
}

namespace {

// Relinking in an order computed outside: every link follows the order, the cursor stays on its item, and an
// order of another size leaves the list as it is.
TEST(QyList, RelinkFollowsTheGivenOrderAndKeepsTheCursor) {
    Fixture f(5);
    f.list.SetCursor(f.items[2]);
    const uint64_t changes = f.list.ChangeCount();
    // Each item appears exactly once, and head, tail and cursor item all change neighbours.
    std::vector<CQyObject*> order = {f.items[4], f.items[2], f.items[5], f.items[1], f.items[3]};
    f.list.Relink(order.data(), order.size());
    EXPECT_TRUE(Consistent(f.list));
    EXPECT_EQ(Keys(f.list), (std::vector<uint64_t>{4, 2, 5, 1, 3}));
    EXPECT_EQ(f.list.GetCursor(), f.items[2]);
    EXPECT_GT(f.list.ChangeCount(), changes);
    // Four pointers for five items: relinking them would leave item 3 out of the chain, so the
    // call has to change nothing.
    order.pop_back();
    f.list.Relink(order.data(), order.size());
    EXPECT_EQ(Keys(f.list), (std::vector<uint64_t>{4, 2, 5, 1, 3}));
    EXPECT_TRUE(Consistent(f.list));
}

}  // namespace
