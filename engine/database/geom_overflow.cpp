/*
 * Lends a geometry record a private block when the caller's buffer is too small, say 256 bytes for
 * a 300-byte record, and gives that block up on the first read, so a second read takes the
 * caller's record.
 */
#include "database/geom_overflow.h"

#include <new>
#include <utility>

uint8_t* VzGeomOverflow::Target(void* out, size_t size, size_t need) {
    Clear();
    if (!out)
        return nullptr;
    if (size >= need)
        return static_cast<uint8_t*>(out);
    block_.reset(new (std::nothrow) uint8_t[need]);
    if (!block_)
        return nullptr;
    size_ = need;
    return block_.get();
}

VzGeomOverflow::Record VzGeomOverflow::Source(const void* record, size_t size) {
    Record r;
    if (block_) {
        r.data = block_.get();
        r.size = size_;
        r.kept = std::move(block_);
        size_ = 0;
        return r;
    }
    r.data = static_cast<const uint8_t*>(record);
    r.size = record ? size : 0;
    return r;
}
