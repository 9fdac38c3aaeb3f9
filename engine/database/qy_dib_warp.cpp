// Pictures made from parts of others: the warp of a quadrilateral onto a rectangle, and the window copy and
// difference map the view's drawing comparison uses.
#include <cstring>

#include "database/qy_dib.h"
#include "foundation/geometry/quad_map.h"

namespace {

// Both pictures 24-bit, this one with rows, and the window at the offsets inside the other's rows.
bool WindowFits(const CQyDib& picture, const CQyDib& other, uint32_t columnOffset, uint32_t rowOffset) {
    return picture.IsValid() && other.IsValid() && picture.BitCount() == 24 && other.BitCount() == 24 &&
           uint64_t{other.Rows()} >= uint64_t{picture.Rows()} + rowOffset &&
           uint64_t{other.Stride()} >= uint64_t{picture.Stride()} + 3 * uint64_t{columnOffset};
}

}  // namespace

bool CQyDib::CopyQuad(const CQyDib& source, uint32_t width, uint32_t height, const CGePoint& a, const CGePoint& b,
                      const CGePoint& c, const CGePoint& d) {
    if (&source == this) {
        CQyDib copy(source);
        return copy.IsValid() && CopyQuad(copy, width, height, a, b, c, d);
    }
    // Corners the map refuses leave it the 100 x 100 square it starts as.
    VzQuadObject map;
    if (!source.IsValid() || (source.BitCount() != 24 && source.BitCount() != 32))
        return false;
    if (!Create(width, height, 24, nullptr, source.IsTopDown()))
        return false;
    map.SetCorners(a, b, c, d);

    const double sourceWidth = source.Width();
    const double sourceRows = source.Rows();
    const uint32_t step = source.BitCount() / 8;
    for (uint32_t i = 0; i < height; ++i) {
        const double v = (i + 0.5) / height;
        uint8_t* out = Row(i);
        for (uint32_t j = 0; j < width; ++j, out += 3) {
            double x = 0.0, y = 0.0;
            const bool mapped = map.UVtoXY((j + 0.5) / width, v, x, y);
            // Truncation toward zero: a sample point just left of or below the picture takes its edge pixel.
            if (mapped && x > -1.0 && x < sourceWidth && y > -1.0 && y < sourceRows) {
                const uint8_t* s = source.Row(static_cast<uint32_t>(y)) + size_t{static_cast<uint32_t>(x)} * step;
                out[0] = s[0];
                out[1] = s[1];
                out[2] = s[2];
            } else {
                out[0] = out[1] = out[2] = 255;
            }
        }
    }
    return true;
}

bool CQyDib::MarkDifferences(const CQyDib& other, uint32_t columnOffset, uint32_t rowOffset) {
    if (!WindowFits(*this, other, columnOffset, rowOffset))
        return false;
    const uint32_t width = static_cast<uint32_t>(Width());
    for (uint32_t r = 0; r < rows; ++r) {
        uint8_t* p = Row(r);
        const uint8_t* o = other.Row(r + rowOffset) + size_t{columnOffset} * 3;
        for (uint32_t x = 0; x < width; ++x, p += 3, o += 3) {
            const bool thisWhite = p[2] == 255;
            const bool otherWhite = o[2] == 255;
            uint8_t blue = 0, green = 0, red = 0;
            if (thisWhite && otherWhite)
                blue = green = red = 64;
            else if (otherWhite)
                red = 255;
            else if (thisWhite)
                green = 255;
            p[0] = blue;
            p[1] = green;
            p[2] = red;
        }
    }
    return true;
}

bool CQyDib::CopyWindow(const CQyDib& source, uint32_t columnOffset, uint32_t rowOffset) {
    if (!WindowFits(*this, source, columnOffset, rowOffset))
        return false;
    const size_t rowBytes = size_t{static_cast<uint32_t>(Width())} * 3;
    for (uint32_t r = 0; r < rows; ++r)
        std::memmove(Row(r), source.Row(r + rowOffset) + size_t{columnOffset} * 3, rowBytes);
    return true;
}
