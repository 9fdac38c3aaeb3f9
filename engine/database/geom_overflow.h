#pragma once

// The private copy of an entity's geometry record for callers whose buffer is too small.
//
// Callers that snapshot an entity (drag previews, transforms) hand GetGeom a buffer of a fixed size. An
// entity whose record can be larger writes it into a block of its own instead, and SetGeom reads that copy
// back first. This class holds that block: GetGeom asks Target where to write, SetGeom asks Source what to
// read.

#include <cstddef>
#include <cstdint>
#include <memory>

class VzGeomOverflow {
public:
    // What SetGeom reads: the kept copy (owned here, freed when this goes) or the caller's record.
    struct Record {
        const uint8_t* data = nullptr;
        size_t size = 0;
        std::unique_ptr<uint8_t[]> kept;
    };

    // Where GetGeom writes a record of `need` bytes: `out` when its `size` holds the record, else a new
    // private block of `need` bytes. Any earlier private copy is dropped first, so SetGeom never reads a
    // stale one. Null (nothing written, no copy kept) when `out` is null or the block cannot be allocated.
    uint8_t* Target(void* out, size_t size, size_t need);

    // What SetGeom reads: the private copy when there is one (handed over; the entity keeps none after
    // this), else `record` with `size` bytes. The data is null when both are absent.
    Record Source(const void* record, size_t size);

    // Drops the private copy.
    void Clear() {
        block_.reset();
        size_ = 0;
    }

    bool HasCopy() const { return block_ != nullptr; }

private:
    std::unique_ptr<uint8_t[]> block_;
    size_t size_ = 0;
};
