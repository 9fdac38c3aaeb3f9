/*
 * Chains calloc'ed blocks through a link word inside each one, so appending needs neither an
 * allocation nor a walk, while counting follows the whole chain.
 */
#include "foundation/sim_list.h"

#include <cstdlib>
#include <cstring>

namespace {

// The link lives in the node's first word; memcpy keeps the access free of aliasing assumptions.
void* LoadLink(const void* node) {
    void* link;
    std::memcpy(&link, node, sizeof link);
    return link;
}

void StoreLink(void* node, void* link) { std::memcpy(node, &link, sizeof link); }

}  // namespace

CSimList::~CSimList() { Clear(); }

void* CSimList::NewNode(size_t size) {
    // A 3-byte request becomes 8 bytes where pointers take 8, because StoreLink writes a full
    // pointer into the node.
    return std::calloc(1, size < sizeof(void*) ? sizeof(void*) : size);
}

void* CSimList::NextNode(const void* node) { return node ? LoadLink(node) : nullptr; }

void* CSimList::Append(void* node) {
    if (!node)
        return nullptr;
    StoreLink(node, nullptr);
    if (tail)
        StoreLink(tail, node);
    else
        head = node;
    tail = node;
    cursor = node;
    return node;
}

void CSimList::Clear() {
    void* node = head;
    head = tail = cursor = nullptr;
    while (node) {
        // The link is read before the free, since it lies inside the block being freed.
        void* following = LoadLink(node);
        std::free(node);
        node = following;
    }
}

size_t CSimList::Count() const {
    size_t n = 0;
    for (const void* node = head; node; node = LoadLink(node))
        ++n;
    return n;
}
