#include "foundation/compression.h"

#include <zlib.h>

#include <limits>

namespace {

// Sizes reach zlib as uLong; every size must also fit the signed result.
bool FitsZlibSize(uint64_t n) {
    return n <= std::numeric_limits<uLong>::max() &&
           n <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
}

}  // namespace

int64_t CompressBuffer(void* destination, uint64_t capacity, const void* source, uint64_t sourceLength,
                       int level) {
    if (!destination || capacity == 0 || (!source && sourceLength > 0))
        return -1;
    if (!FitsZlibSize(capacity) || !FitsZlibSize(sourceLength))
        return -1;
    if (level < Z_DEFAULT_COMPRESSION || level > Z_BEST_COMPRESSION)
        return -1;
    const Bytef empty = 0;
    uLongf packed = static_cast<uLongf>(capacity);
    const int rc = compress2(static_cast<Bytef*>(destination), &packed,
                             source ? static_cast<const Bytef*>(source) : &empty,
                             static_cast<uLong>(sourceLength), level);
    if (rc != Z_OK || packed > capacity)
        return -1;
    return static_cast<int64_t>(packed);
}

int64_t InflateBuffer(void* destination, uint64_t capacity, const void* source, uint64_t sourceLength) {
    if (!source || sourceLength == 0 || (!destination && capacity > 0))
        return -1;
    if (!FitsZlibSize(capacity) || !FitsZlibSize(sourceLength))
        return -1;
    // uncompress2 feeds sizes beyond 32 bits to zlib in chunks and fails when the stream is cut short,
    // damaged, or does not end within the room given. With no room at all, the stream goes into a scratch
    // byte: only an empty stream then succeeds, and one that unpacks to a single byte is caught below.
    Bytef scratch = 0;
    uLongf unpacked = capacity > 0 ? static_cast<uLongf>(capacity) : 1;
    uLong consumed = static_cast<uLong>(sourceLength);
    const int rc = uncompress2(capacity > 0 ? static_cast<Bytef*>(destination) : &scratch, &unpacked,
                               static_cast<const Bytef*>(source), &consumed);
    if (rc != Z_OK || unpacked > capacity)
        return -1;
    return static_cast<int64_t>(unpacked);
}
