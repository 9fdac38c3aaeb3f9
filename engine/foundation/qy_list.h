#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/qy_object.h"

// Comparison of two items for CQyList::Sort: above 0 means the first belongs after the second.
using QyCompareFn = int (*)(const CQyObject* a, const CQyObject* b);

// Intrusive doubly linked list that owns its items, with a cursor (the item most recently added or
// positioned). Database tables derive from it.
//
// The cursor is always null or a member: every operation that unlinks an item moves it off that item.
// Operations that take an item to relink (the Move... functions, MoveTailRunAfter, SwapWithPrev) do not
// search the list and require members; SwapItems, SetCursor, Contains and Remove search and accept any
// pointer. Nothing here is thread-safe.
class CQyList {
public:
    CQyList() = default;
    virtual ~CQyList();  // deletes every item still linked

    CQyList(const CQyList&) = delete;
    CQyList& operator=(const CQyList&) = delete;

    // Adding: each returns the item it linked (null for a null item) and makes it the cursor.
    CQyObject* Append(CQyObject* item);
    CQyObject* Prepend(CQyObject* item);
    // A null `pos` prepends.
    CQyObject* InsertAfter(CQyObject* pos, CQyObject* item);
    // A null `pos` appends.
    CQyObject* InsertBefore(CQyObject* pos, CQyObject* item);

    // Removing: removed items are deleted.
    // Searches by pointer; the cursor becomes the successor (the predecessor for the tail). A non-member
    // leaves the items as they are, clears the cursor and returns false.
    bool Remove(CQyObject* item);
    bool RemoveFirst();
    // O(1) forms for an owner that knows `item` is a member (they do not search, and a non-member is
    // undefined behaviour). A cursor on the item moves to its successor (the predecessor for the tail).
    // Detach unlinks the item and hands it to the caller; Delete unlinks and deletes it.
    void Detach(CQyObject* item);
    void Delete(CQyObject* item);
    bool RemoveTail();
    // Both delete every matching item, return their number and leave the cursor on the head.
    size_t RemoveById(uint64_t id);
    size_t RemoveZeroIds();
    // Deletes all items, from the tail back to the head.
    void Clear();
    // Unlinks all items without deleting them; the caller takes them over.
    void DetachAll();

    // Reading and searching; none of them moves the cursor except SetCursor.
    CQyObject* GetFirst() const { return head; }
    CQyObject* GetLast() const { return tail; }
    CQyObject* GetNext(const CQyObject* item) const { return item ? item->next : nullptr; }
    CQyObject* GetCursor() const { return cursor; }
    bool IsEmpty() const { return head == nullptr; }
    size_t Count() const { return count_; }
    // Goes up with every change of the list's membership or order (items linked, unlinked, reordered,
    // cleared): an owner that keeps positions of the items compares it to know they still hold.
    uint64_t ChangeCount() const { return changes_; }
    bool Contains(const CQyObject* item) const;
    bool SetCursor(CQyObject* item);
    CQyObject* FindById(uint64_t id) const;
    // First item whose ListName equals `name` without regard to case.
    CQyObject* FindByName(const char16_t* name) const;
    uint64_t MaxId() const;

    // Reordering.
    bool MoveToHead(CQyObject* item);
    bool MoveToTail(CQyObject* item);
    bool MoveBefore(CQyObject* item, CQyObject* ref);
    bool MoveAfter(CQyObject* item, CQyObject* ref);
    // The head becomes the tail (a closed outline then starts at its second vertex).
    void MoveHeadToTail();
    // Relinks the run from `from` to the tail right after `after`, which must lie before `from`.
    bool MoveTailRunAfter(CQyObject* from, CQyObject* after);
    bool SwapItems(CQyObject* a, CQyObject* b);
    void SwapWithPrev(CQyObject* item);
    void Reverse();
    // Stable sort (items comparing equal keep their order) in O(n log n); the cursor stays on its item.
    void Sort(QyCompareFn cmp);
    // Links the items in the given order, which must hold every item of the list once and nothing else
    // (an order computed outside, e.g. by sorting keys read once); the cursor stays on its item.
    void Relink(CQyObject* const* order, size_t count);

protected:
    CQyObject* head = nullptr;
    CQyObject* tail = nullptr;
    CQyObject* cursor = nullptr;

private:
    size_t count_ = 0;
    uint64_t changes_ = 0;

    // Raw relinking; none of them touches the cursor.
    void LinkAfter(CQyObject* pos, CQyObject* item);   // null pos: at the head
    void LinkBefore(CQyObject* pos, CQyObject* item);  // null pos: at the tail
    void Unlink(CQyObject* item);
    static CQyObject* MergeRuns(CQyObject* left, CQyObject* right, QyCompareFn cmp);
};
