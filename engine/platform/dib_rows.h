#pragma once

#include <cstdint>

class CQyDib;

// Reading the rows of an engine bitmap (any depth, rows stored bottom-up or top-down) as 32-bit pixel
// values 0xAARRGGBB, one row at a time, so a picture can be drawn without a whole copy of it.

// The picture has pixels of a depth these functions read (1, 4, 8, 16, 24 or 32 bits) in rows long
// enough for its width.
bool DibRowsReadable(const CQyDib& dib);

// Row y counted from the top, into out[0 .. width - 1]. Palette and 16-, 24-bit pixels are opaque;
// 32-bit pixels keep their alpha byte. The picture must be readable.
void ReadDibRow(const CQyDib& dib, int y, uint32_t* out);
