#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "database/table_record.h"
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

// The format version of the data being read: the stream's, or the version the writers produce when the
// stream's version is not set, so that what a writer wrote to memory reads back.
inline int32_t RecordVersion(const VzStream& s) { return s.version > 0 ? s.version : kVzDrawingFormatVersion; }

// Reads and drops `length` bytes in pieces, so that a huge length in a damaged file costs no memory and
// fails at the end of the input (the stream's error flag tells).
inline void SkipRecordBytes(VzStream& s, uint64_t length) {
    uint8_t buffer[4096];
    while (length > 0 && !s.error) {
        const size_t piece = static_cast<size_t>(std::min<uint64_t>(length, sizeof buffer));
        StreamRead(s, buffer, piece);
        length -= piece;
    }
}

// Sets the stream's error flag and returns false: a record that cannot be read.
inline bool FailRecord(VzStream& s) {
    s.error = true;
    return false;
}

// Reads a double; a value that is no finite number reads as 0 (a damaged coordinate must not reach the
// geometry, and the record still stands).
inline double ReadFiniteOrZero(VzStream& s) {
    const double v = StreamReadDouble(s);
    return std::isfinite(v) ? v : 0.0;
}
