/*
 * Turns one stored row of a bitmap into 32-bit pixels, whatever its depth and row order.
 * DibRowsReadable comes first, once per picture; ReadDibRow then relies on its answer and checks
 * nothing itself. The caller provides room for a full width of pixels.
 */
#include "platform/dib_rows.h"

#include <climits>
#include <cstring>

#include "database/qy_dib.h"

bool DibRowsReadable(const CQyDib& dib) {
    const uint32_t depth = dib.BitCount();
    const bool known = depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
    // ReadDibRow counts rows in an int, hence the INT_MAX limit.
    return dib.IsValid() && known && dib.Rows() <= static_cast<uint32_t>(INT_MAX) &&
           CQyDib::RowStride(static_cast<uint64_t>(dib.Width()), depth) <= dib.Stride();
}

void ReadDibRow(const CQyDib& dib, int y, uint32_t* out) {
    const int width = dib.Width();
    const int height = static_cast<int>(dib.Rows());
    const size_t stored = static_cast<size_t>(dib.header.height < 0 ? y : height - 1 - y);
    const uint8_t* src = dib.Bits() + stored * dib.Stride();
    const auto paletteColor = [&](unsigned index) {
        // Palette entries hold blue, green, red in that order.
        const uint8_t* e = dib.palette.data() + 4 * (index & 0xFFu);
        return 0xFF000000u | (uint32_t(e[2]) << 16) | (uint32_t(e[1]) << 8) | e[0];
    };
    switch (dib.BitCount()) {
    case 1:
        // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
        for (int x = 0; x < width; ++x)
            out[x] = paletteColor((src[x >> 3] >> (7 - (x & 7))) & 1u);
        break;
    case 4:
        for (int x = 0; x < width; ++x)
            out[x] = paletteColor((x & 1) ? src[x >> 1] & 0x0Fu : src[x >> 1] >> 4);
        break;
    case 8:
        for (int x = 0; x < width; ++x)
            out[x] = paletteColor(src[x]);
        break;
    case 16:
        // Five bits each of red, green and blue.
        for (int x = 0; x < width; ++x) {
            const unsigned v = src[2 * x] | (src[2 * x + 1] << 8);
            const unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
            // Repeating the top bits at the bottom spreads 0..31 over 0..255: 31 gives 255, 16
            // gives 132.
            out[x] = 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
        }
        break;
    case 24:
        for (int x = 0; x < width; ++x)
            out[x] = 0xFF000000u | (uint32_t(src[3 * x + 2]) << 16) | (uint32_t(src[3 * x + 1]) << 8) | src[3 * x];
        break;
    case 32:
        std::memcpy(out, src, static_cast<size_t>(width) * 4);
        break;
    default:
        break;
    }
}
