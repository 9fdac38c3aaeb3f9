#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

// An allocator for large arrays of plain values that start at zero, of which a use may touch only the first
// part (the draw buffers: capacities of tens of thousands of points for an entity that writes a few). The
// memory comes zeroed without being written, and a value made without arguments is not written again: a page
// of the array costs memory only once something is written on it. Only for types whose value with every byte
// zero is their default value.
//
// Arrays of kMapBytes or more are mapped from the system directly, whose fresh pages are zero and cost
// nothing until written. calloc cannot promise that for them: it writes zeros over memory it hands out again,
// and the C library serves ever larger requests from memory used before (its threshold for mapping rises as
// large blocks are freed, such as a file read whole), so that a buffer of a megabyte made in the middle of a
// file's import would cost its megabyte at once. So are the sub-buffers of the shared draw buffers (a
// thousand arrays of 2,000 points, 32 KB each, made at every start of the engine), which calloc would clear
// whole wherever it hands out memory used before. Smaller arrays come from calloc.
template <class T>
class ZeroedAllocator {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "zeroed bytes must be a value of the type");

public:
    using value_type = T;
    static constexpr size_t kMapBytes = size_t{16} << 10;

    ZeroedAllocator() noexcept = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}

    T* allocate(size_t n) {
        if (n > SIZE_MAX / sizeof(T))
            throw std::bad_array_new_length();
        const size_t bytes = Bytes(n);
        if (bytes >= kMapBytes) {
            void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED)
                throw std::bad_alloc();
            return static_cast<T*>(p);
        }
        void* p = std::calloc(bytes / sizeof(T), sizeof(T));
        if (!p)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t n) noexcept {
        const size_t bytes = Bytes(n);
        if (bytes >= kMapBytes)
            ::munmap(p, bytes);
        else
            std::free(p);
    }

    // A value made without arguments is already there: the memory came zeroed.
    template <class U>
    void construct(U*) noexcept {}
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    template <class U>
    bool operator==(const ZeroedAllocator<U>&) const noexcept { return true; }

private:
    // The bytes of `n` values; an empty array still takes one value, so that it has an address of its own.
    static size_t Bytes(size_t n) { return (n == 0 ? 1 : n) * sizeof(T); }
};
