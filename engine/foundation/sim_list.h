#pragma once

#include <cstddef>

// Singly linked list of plain memory nodes for scratch work (the entities gathered per layer while a block
// is ordered by layers, the points gathered for a triangulation). A node is a raw memory block whose first
// pointer-sized word is the link to the next node; the list frees its nodes as raw memory and runs no
// destructor, so nodes hold plain data only and are made with NewNode.
class CSimList {
public:
    CSimList() = default;
    virtual ~CSimList();  // Clear

    CSimList(const CSimList&) = delete;
    CSimList& operator=(const CSimList&) = delete;

    // A zero-filled node of `size` bytes (at least a link word), to be appended to a CSimList; null when
    // memory runs out.
    static void* NewNode(size_t size);
    // The node that follows `node`, or null.
    static void* NextNode(const void* node);

    // Sets the node's link to null, links it after the tail and makes it the cursor; returns it.
    void* Append(void* node);
    // Frees every node from the head and empties the list.
    void Clear();

    void* GetFirst() const { return head; }
    void* GetLast() const { return tail; }
    void* GetCursor() const { return cursor; }
    bool IsEmpty() const { return head == nullptr; }
    size_t Count() const;

private:
    void* head = nullptr;
    void* tail = nullptr;
    void* cursor = nullptr;
};
