#pragma once

// Direct access to the pixels of an engine image record: rows one after the other, each padded to a
// multiple of 4 bytes; pixel (column c, row r) starts at byte r × stride + c × (bits per pixel div 8).
// Row r is the row the engine's own pixel calls name r.

#include <cstdint>

#include "api/vizenta_types.h"

// Bytes of one stored row: width × bits rounded up to whole bytes, then up to a multiple of 4.
inline int64_t RowStride(int64_t width, int bitCount) { return ((width * bitCount + 7) / 8 + 3) / 4 * 4; }

// The pixel buffer of an engine image record and its layout.
struct PixelBuffer {
    uint8_t* bits = nullptr;  // null when the record has no pixels or its buffer is shorter than its rows
    int width = 0;
    int height = 0;
    int bitCount = 0;
    int64_t stride = 0;
    const uint8_t* palette = nullptr;  // 4 bytes an entry (blue, green, red, unused) for 1-, 4- and 8-bit
};

PixelBuffer BufferOf(HANDLE record);
