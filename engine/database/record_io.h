#pragma once

#include <cstdint>
#include <limits>

#include "foundation/vz_stream.h"

// Small helpers of the database's record readers and writers over the engine stream.

// Writes a value as its raw little-endian bytes.
template <class T>
void PutValue(VzStream& s, T value) {
    StreamWrite(s, &value, sizeof value);
}

// Reads a value; 0 when the read fails (the stream's error flag tells).
template <class T>
T GetValue(VzStream& s) {
    T value{};
    if (!StreamRead(s, &value, sizeof value))
        return T{};
    return value;
}

// Bytes left to read in the stream, so that counts and lengths from a file can be checked before use;
// the largest value when the stream cannot tell.
inline uint64_t RecordBytesLeft(const VzStream& s) {
    return StreamBytesLeft(s).value_or(std::numeric_limits<uint64_t>::max());
}

// Sets the stream's error flag and returns false: a record that cannot be read.
inline bool FailRecord(VzStream& s) {
    s.error = true;
    return false;
}
