#pragma once

// Helpers of the drawing-surface tests: small bitmaps read back as sets of pixels and as pictures.

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/bitmap.h"
#include "platform/dc.h"

using DcPixelSet = std::set<std::pair<int, int>>;  // (x, y)

inline constexpr uint32_t kDcWhite = 0xFFFFFFFFu;
inline constexpr uint32_t kDcBlack = 0xFF000000u;

// The pixels that differ from the background value.
inline DcPixelSet DcPainted(const VzBitmap& b, uint32_t background = kDcWhite) {
    DcPixelSet out;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixel(x, y) != background)
                out.insert({x, y});
    return out;
}

// The bounding box of the pixels that differ from the background (empty when none do).
inline VzRect DcPaintedBox(const VzBitmap& b, uint32_t background = kDcWhite) {
    VzRect r{b.Width(), b.Height(), 0, 0};
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixel(x, y) != background) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
    return r.IsEmpty() ? VzRect{} : r;
}

// The bitmap as rows of characters: '.' for the background, '#' for anything else; shown by failing
// comparisons so a wrong figure can be seen.
inline std::string DcPicture(const VzBitmap& b, uint32_t background = kDcWhite) {
    std::string out;
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x)
            out += b.Pixel(x, y) == background ? '.' : '#';
        out += '\n';
    }
    return out;
}

// A picture given as rows of '.' and '#', for comparisons with DcPicture.
inline std::string DcRows(std::initializer_list<const char*> rows) {
    std::string out;
    for (const char* r : rows) {
        out += r;
        out += '\n';
    }
    return out;
}

inline VzPen DcPenOf(COLORREF color, int style = PS_SOLID, int width = 1) {
    VzPen pen;
    pen.color = color;
    pen.style = style;
    pen.width = width;
    return pen;
}

inline VzBrush DcBrushOf(COLORREF color, int style = BS_SOLID, int hatch = HS_HORIZONTAL) {
    VzBrush brush;
    brush.color = color;
    brush.style = style;
    brush.hatch = hatch;
    return brush;
}

// A bitmap with a few colours in it, so raster operations have something to work on.
inline VzBitmap DcPatternedBitmap(int w, int h) {
    VzBitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixelColor(x, y, RGB((x * 37 + y * 11) & 0xFF, (x * 5 + y * 71) & 0xFF, (x * y * 13) & 0xFF));
    return b;
}

inline bool DcSameBitmap(const VzBitmap& a, const VzBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    return std::equal(a.Bits(), a.Bits() + static_cast<size_t>(a.Width()) * a.Height(), b.Bits());
}
