#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

// An allocator for large arrays of plain values that start at zero, of which a use may touch only the first
// part (the draw buffers: capacities of tens of thousands of points for an entity that writes a few). The
// memory comes zeroed from calloc, which leaves the fresh pages the system hands out untouched, and a value
// made without arguments is not written again: a page of the array costs memory only once something is
// written on it. Only for types whose value with every byte zero is their default value.
template <class T>
class ZeroedAllocator {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "zeroed bytes must be a value of the type");

public:
    using value_type = T;

    ZeroedAllocator() noexcept = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}

    T* allocate(size_t n) {
        if (n == 0)
            n = 1;
        void* p = std::calloc(n, sizeof(T));
        if (!p)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t) noexcept { std::free(p); }

    // A value made without arguments is already there: calloc zeroed its bytes.
    template <class U>
    void construct(U*) noexcept {}
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    template <class U>
    bool operator==(const ZeroedAllocator<U>&) const noexcept { return true; }
};
