/*
 * Keeps a chain of engine objects linked through pointers stored in the objects themselves, so
 * adding, moving and removing allocate nothing. Single-item changes run through a few relinking
 * helpers that keep the head, the tail, the item count and the change counter in step; the public
 * methods around them check arguments and decide where the cursor goes. Work on the whole list or
 * on a run rewrites the links directly and raises the change counter itself. An item is unlinked
 * before it is deleted, so its destructor meets a list that no longer holds it.
 */
#include "foundation/qy_list.h"

#include "foundation/text_case.h"

CQyList::~CQyList() { Clear(); }

// ---- raw relinking ----

void CQyList::LinkAfter(CQyObject* pos, CQyObject* item) {
    // `item` must not be linked anywhere: its links are overwritten unread, and former neighbours
    // would go on pointing at it.
    ++count_;
    ++changes_;
    if (!pos) {
        item->prev = nullptr;
        item->next = head;
        if (head)
            head->prev = item;
        else
            tail = item;
        head = item;
        return;
    }
    item->prev = pos;
    item->next = pos->next;
    if (pos->next)
        pos->next->prev = item;
    else
        tail = item;
    pos->next = item;
}

void CQyList::LinkBefore(CQyObject* pos, CQyObject* item) {
    if (!pos) {
        LinkAfter(tail, item);
        return;
    }
    // When `pos` is the head its `prev` is null, which LinkAfter takes as "at the head", so this
    // needs no case of its own.
    LinkAfter(pos->prev, item);
}

void CQyList::Unlink(CQyObject* item) {
    --count_;
    ++changes_;
    if (item->prev)
        item->prev->next = item->next;
    else
        head = item->next;
    if (item->next)
        item->next->prev = item->prev;
    else
        tail = item->prev;
    // Null links leave the item ready for another list; callers that need its old neighbours must
    // read them before this call.
    item->next = nullptr;
    item->prev = nullptr;
}

// ---- adding ----

CQyObject* CQyList::Append(CQyObject* item) {
    if (!item)
        return nullptr;
    LinkAfter(tail, item);
    cursor = item;
    return item;
}

CQyObject* CQyList::Prepend(CQyObject* item) {
    if (!item)
        return nullptr;
    LinkAfter(nullptr, item);
    cursor = item;
    return item;
}

CQyObject* CQyList::InsertAfter(CQyObject* pos, CQyObject* item) {
    if (!pos)
        return Prepend(item);
    if (!item)
        return nullptr;
    LinkAfter(pos, item);
    cursor = item;
    return item;
}

CQyObject* CQyList::InsertBefore(CQyObject* pos, CQyObject* item) {
    if (!pos)
        return Append(item);
    if (!item)
        return nullptr;
    LinkBefore(pos, item);
    cursor = item;
    return item;
}

// ---- removing ----

bool CQyList::Remove(CQyObject* item) {
    // The search compares addresses without reading through `item`, so nothing of a non-member is
    // touched.
    if (!Contains(item)) {
        cursor = nullptr;
        return false;
    }
    // Chosen before Unlink, which clears the links. Unlike Detach, this moves the cursor wherever
    // it stood: removing B from A B C leaves it on C, removing C leaves it on B.
    cursor = item->next ? item->next : item->prev;
    Unlink(item);
    delete item;
    return true;
}

void CQyList::Detach(CQyObject* item) {
    if (!item)
        return;
    if (cursor == item)
        cursor = item->next ? item->next : item->prev;
    Unlink(item);
}

void CQyList::Delete(CQyObject* item) {
    if (!item)
        return;
    Detach(item);
    delete item;
}

bool CQyList::RemoveFirst() {
    if (!head)
        return false;
    CQyObject* item = head;
    Unlink(item);
    // `head` is already the successor here, or null when the last item went.
    if (cursor == item)
        cursor = head;
    delete item;
    return true;
}

bool CQyList::RemoveTail() {
    if (!tail)
        return false;
    CQyObject* item = tail;
    Unlink(item);
    if (cursor == item)
        cursor = tail;
    delete item;
    return true;
}

size_t CQyList::RemoveById(uint64_t id) {
    size_t removed = 0;
    CQyObject* item = head;
    while (item) {
        // Read ahead, since the item and its links may be gone after the delete.
        CQyObject* following = item->next;
        if (item->key == id) {
            Unlink(item);
            delete item;
            ++removed;
        }
        item = following;
    }
    cursor = head;
    return removed;
}

size_t CQyList::RemoveZeroIds() { return RemoveById(0); }

void CQyList::Clear() {
    // Empty the list first, so that no destructor finds it holding an item being deleted.
    CQyObject* item = tail;
    head = tail = cursor = nullptr;
    count_ = 0;
    ++changes_;
    while (item) {
        CQyObject* before = item->prev;
        item->next = item->prev = nullptr;
        delete item;
        item = before;
    }
}

void CQyList::DetachAll() {
    CQyObject* item = head;
    head = tail = cursor = nullptr;
    count_ = 0;
    ++changes_;
    while (item) {
        CQyObject* following = item->next;
        item->next = item->prev = nullptr;
        item = following;
    }
}

// ---- reading and searching ----

bool CQyList::Contains(const CQyObject* item) const {
    // Without this test a null would still give false, but only after a walk through the whole
    // list.
    if (!item)
        return false;
    for (const CQyObject* p = head; p; p = p->next) {
        if (p == item)
            return true;
    }
    return false;
}

bool CQyList::SetCursor(CQyObject* item) {
    if (!Contains(item))
        return false;
    cursor = item;
    return true;
}

CQyObject* CQyList::FindById(uint64_t id) const {
    for (CQyObject* item = head; item; item = item->next) {
        if (item->key == id)
            return item;
    }
    return nullptr;
}

CQyObject* CQyList::FindByName(const char16_t* name) const {
    if (!name)
        return nullptr;
    // Starts at the head, so of several items with the same name the one nearest the head is
    // found; items without a name are passed over.
    for (CQyObject* item = head; item; item = item->next) {
        const char16_t* itemName = item->ListName();
        if (itemName && EqualsNoCase(itemName, name))
            return item;
    }
    return nullptr;
}

uint64_t CQyList::MaxId() const {
    // An empty list gives 0, the same answer as a list whose keys are all 0.
    uint64_t best = 0;
    for (const CQyObject* item = head; item; item = item->next) {
        if (item->key > best)
            best = item->key;
    }
    return best;
}

// ---- reordering ----

bool CQyList::MoveToHead(CQyObject* item) {
    if (!item)
        return false;
    if (item == head)
        return true;
    // Unlink and LinkAfter cancel out in `count_` but raise `changes_` by two, so the counter
    // shows that something changed, not how many operations ran.
    Unlink(item);
    LinkAfter(nullptr, item);
    cursor = item;
    return true;
}

bool CQyList::MoveToTail(CQyObject* item) {
    if (!item)
        return false;
    if (item == tail)
        return true;
    Unlink(item);
    LinkAfter(tail, item);
    cursor = item;
    return true;
}

bool CQyList::MoveBefore(CQyObject* item, CQyObject* ref) {
    if (!item || !ref || item == ref)
        return false;
    if (ref == head)
        return MoveToHead(item);
    // Already in place: false here means that nothing moved, whereas MoveToHead and MoveToTail
    // answer true for an item already at its end.
    if (ref->prev == item)
        return false;
    Unlink(item);
    LinkBefore(ref, item);
    cursor = item;
    return true;
}

bool CQyList::MoveAfter(CQyObject* item, CQyObject* ref) {
    if (!item || !ref || item == ref)
        return false;
    if (ref == tail)
        return MoveToTail(item);
    if (ref->next == item)
        return false;
    Unlink(item);
    LinkAfter(ref, item);
    cursor = item;
    return true;
}

void CQyList::MoveHeadToTail() {
    if (!head || head == tail)
        return;
    CQyObject* oldHead = head;
    CQyObject* oldTail = tail;
    const bool two = head->next == tail;
    Unlink(oldHead);
    LinkAfter(tail, oldHead);
    // The cursor goes to the new head if it stood on either old end: A B C with the cursor on A or
    // C becomes B C A with the cursor on B. On B it stays. With two items it goes to the new head
    // in any case.
    if (two || cursor == oldHead || cursor == oldTail)
        cursor = head;
}

bool CQyList::MoveTailRunAfter(CQyObject* from, CQyObject* after) {
    if (!from || !after || from == after)
        return false;
    if (after == from->prev)
        return true;
    // `after` must lie before `from`: the head cannot follow anything, and an `after` inside the run would
    // close the list into a ring. The run holds the few items just appended, so walking it is cheap.
    if (from == head)
        return false;
    for (const CQyObject* p = from; p; p = p->next) {
        if (p == after)
            return false;
    }
    CQyObject* runLast = tail;
    CQyObject* newTail = from->prev;
    CQyObject* afterNext = after->next;  // not null: `after` lies before `from`

    // Example: A B C D E with `from` D and `after` A. The run D E is cut off behind C, which
    // becomes the tail, and is spliced in between A and B, giving A D E B C. The membership is the
    // same, so `count_` stays.
    ++changes_;
    newTail->next = nullptr;
    tail = newTail;

    after->next = from;
    from->prev = after;
    runLast->next = afterNext;
    afterNext->prev = runLast;
    cursor = from;
    return true;
}

bool CQyList::SwapItems(CQyObject* a, CQyObject* b) {
    if (!Contains(a) || !Contains(b))
        return false;
    if (a != b) {
        // Neighbours need their own case: the predecessor saved for one would be the other,
        // already unlinked, and relinking after it would lose the chain.
        if (a->next == b) {
            Unlink(a);
            LinkAfter(b, a);
        } else if (b->next == a) {
            Unlink(b);
            LinkAfter(a, b);
        } else {
            // Apart: each takes the other's place between neighbours that neither of them is.
            CQyObject* beforeA = a->prev;
            CQyObject* beforeB = b->prev;
            // Example: X A Y B saves X and Y, shrinks to X Y, then becomes X Y A and X B Y A. A
            // saved null means that the other item goes to the head.
            Unlink(a);
            Unlink(b);
            LinkAfter(beforeB, a);
            LinkAfter(beforeA, b);
        }
    }
    cursor = head;
    return true;
}

void CQyList::SwapWithPrev(CQyObject* item) {
    if (!item || !item->prev)
        return;
    // Saved first because Unlink clears it: for C in A B C, C is taken out and put back before B,
    // giving A C B. The cursor stays on its item.
    CQyObject* before = item->prev;
    Unlink(item);
    LinkBefore(before, item);
}

void CQyList::Reverse() {
    if (!head || head == tail)
        return;
    // Relinking in place needs no memory, so the reversal cannot fail half-way.
    ++changes_;
    CQyObject* item = head;
    while (item) {
        CQyObject* following = item->next;
        // Exchanging the two links turns the item round; the walk goes on through `following`,
        // since `next` now points backwards.
        item->next = item->prev;
        item->prev = following;
        item = following;
    }
    CQyObject* oldHead = head;
    head = tail;
    tail = oldHead;
    cursor = head;
}

// Merges two runs linked through `next`; on equal items the left one comes first, so the sort is stable.
CQyObject* CQyList::MergeRuns(CQyObject* left, CQyObject* right, QyCompareFn cmp) {
    // A placeholder on the stack, so that the first item is linked like the later ones. Only
    // `next` is written; the `prev` links stay stale until Sort rebuilds them.
    CQyObject start;
    CQyObject* last = &start;
    while (left && right) {
        if (cmp(left, right) > 0) {
            last->next = right;
            right = right->next;
        } else {
            last->next = left;
            left = left->next;
        }
        last = last->next;
    }
    // At most one run has items left, already sorted and linked, so it is attached whole. This
    // also serves a null run: the other comes back unchanged.
    last->next = left ? left : right;
    CQyObject* merged = start.next;
    start.next = nullptr;
    return merged;
}

void CQyList::Sort(QyCompareFn cmp) {
    if (!cmp || !head || head == tail)
        return;
    // Bottom-up merge sort over the `next` links. bins[i] holds a sorted run of 2^i items; a bin of a
    // higher index always holds earlier items, so merging it as the left run keeps equal items in order.
    // This gives the order of a stable insertion sort in O(n log n) comparisons and without allocating.
    constexpr int kBins = 64;
    CQyObject* bins[kBins] = {};
    CQyObject* item = head;
    // From here until the back links are rebuilt the list is in pieces, so `cmp` must judge by its
    // two items alone and not walk the list.
    while (item) {
        CQyObject* following = item->next;
        item->next = nullptr;
        CQyObject* carry = item;
        int i = 0;
        // Works like adding one to a binary number: the fourth item merges with bin 0, then with
        // bin 1, and lands in bin 2 as a run of four. After five items bin 2 holds the first four
        // and bin 0 the fifth.
        for (; i < kBins - 1 && bins[i]; ++i) {
            carry = MergeRuns(bins[i], carry, cmp);
            bins[i] = nullptr;
        }
        bins[i] = bins[i] ? MergeRuns(bins[i], carry, cmp) : carry;
        item = following;
    }
    CQyObject* sorted = nullptr;
    // Goes from the latest items to the earliest, so each bin is rightly the left run of its
    // merge.
    for (int i = 0; i < kBins; ++i) {
        if (bins[i])
            sorted = MergeRuns(bins[i], sorted, cmp);
    }

    // Rebuild the back links; the cursor stays on its item.
    ++changes_;
    head = sorted;
    CQyObject* before = nullptr;
    for (CQyObject* p = sorted; p; p = p->next) {
        p->prev = before;
        before = p;
    }
    tail = before;
}

void CQyList::Relink(CQyObject* const* order, size_t count) {
    // Only the number is checked; a repeated or foreign item in `order` would go unnoticed and
    // corrupt the chain.
    if (count != count_)
        return;  // not the list's items: left as it is
    ++changes_;
    CQyObject* before = nullptr;
    for (size_t i = 0; i < count; ++i) {
        // The forward link of an item is set one turn later, when its successor is known; the last
        // one is ended after the loop.
        order[i]->prev = before;
        if (before)
            before->next = order[i];
        before = order[i];
    }
    if (before)
        before->next = nullptr;
    head = count ? order[0] : nullptr;
    tail = before;
}
