// Conversions of pictures: grey levels, black and white, resampling, and the rotations and mirrors that
// the image library does.
#include <array>
#include <cmath>

#include "database/qy_dib.h"
#include "database/qy_dib_hooks.h"

namespace {

// Runs `make(target, source)` into a new picture and takes its pixels only when it succeeds, so a failed
// operation leaves the picture as it was.
template <class Make>
bool ReplaceFrom(CQyDib& picture, const CQyDib& source, Make make) {
    // The work goes into a separate picture, so `source` may be the very picture being replaced:
    // `make` still reads its old pixels while it fills `result`.
    CQyDib result;
    if (!make(result, source))
        return false;
    // After the swap the old pixels belong to `result` and go with it on return.
    picture.SwapPixels(result);
    return true;
}

}  // namespace

// Gives an 8-bit picture of grey levels. Called on itself it goes through ToGrey, which calls back
// with a fresh target, so the two do not loop. A 4-bit source is refused, and this check comes
// before Create, so the target is still untouched then.
bool CQyDib::GreyFrom(const CQyDib& source) {
    if (&source == this)
        return ToGrey();
    const uint32_t depth = source.BitCount();
    if (!source.IsValid() || (depth != 1 && depth != 8 && depth != 16 && depth != 24 && depth != 32))
        return false;
    // The target takes the source's row order as well as its size, because rows are paired by
    // index below; a different order would turn the picture upside down.
    if (!Create(static_cast<uint32_t>(source.Width()), source.Rows(), 8, nullptr, source.IsTopDown()))
        return false;
    const uint32_t width = static_cast<uint32_t>(source.Width());
    std::array<uint8_t, 256> paletteGrey{};
    // Palette entries lie as blue, green, red and a fourth byte, while GreyLevel is given red
    // first. Working out the 256 levels once leaves a single table lookup per pixel.
    if (depth == 8)
        for (size_t i = 0; i < 256; ++i)
            paletteGrey[i] = GreyLevel(source.palette[4 * i + 2], source.palette[4 * i + 1], source.palette[4 * i]);
    for (uint32_t r = 0; r < rows; ++r) {
        const uint8_t* s = source.Row(r);
        uint8_t* d = Row(r);
        switch (depth) {
        case 1:
            // The bit itself, whatever the source palette says.
            for (uint32_t x = 0; x < width; ++x)
                d[x] = ((s[x >> 3] >> (7 - (x & 7))) & 1) ? 255 : 0;
            break;
        case 8:
            for (uint32_t x = 0; x < width; ++x)
                d[x] = paletteGrey[s[x]];
            break;
        case 24:
        case 32: {
            // Steps 3 or 4 bytes per pixel; the fourth byte of a 32-bit pixel is not looked at.
            const uint32_t step = depth / 8;
            for (uint32_t x = 0; x < width; ++x, s += step)
                d[x] = GreyLevel(s[2], s[1], s[0]);
            break;
        }
        default:  // 16 bits: no conversion, the pixels stay black
            break;
        }
    }
    return true;
}

bool CQyDib::ToGrey() {
    return ReplaceFrom(*this, *this, [](CQyDib& target, const CQyDib& source) { return target.GreyFrom(source); });
}

// Turns a 24-bit picture into one bit per pixel. There is no brightness threshold: a pixel's bit
// stays 0 only when its three bytes are all 0, so even (1, 0, 0) sets it.
bool CQyDib::MonochromeFrom(const CQyDib& source) {
    if (&source == this)
        return ReplaceFrom(*this, *this, [](CQyDib& t, const CQyDib& s) { return t.MonochromeFrom(s); });
    if (!source.IsValid() || source.BitCount() != 24)
        return false;
    if (!Create(static_cast<uint32_t>(source.Width()), source.Rows(), 1, nullptr, source.IsTopDown()))
        return false;
    const uint32_t width = static_cast<uint32_t>(source.Width());
    for (uint32_t r = 0; r < rows; ++r) {
        const uint8_t* s = source.Row(r);
        uint8_t* d = Row(r);
        for (uint32_t x = 0; x < width; ++x, s += 3)
            if (s[0] | s[1] | s[2])
                d[x >> 3] |= static_cast<uint8_t>(0x80u >> (x & 7));
    }
    return true;
}

bool CQyDib::ResizeFrom(const CQyDib& source, uint32_t width, uint32_t height, uint32_t mode) {
    if (&source == this)
        return Resize(width, height, mode);
    const PictureLibraryHooks& library = EnginePictureLibrary();
    // When the library is there its answer is final; a failure does not fall through to the
    // resampling below, which ignores `mode`.
    if (library.rescale)
        return source.IsValid() && library.rescale(*this, source, width, height, mode);

    // The engine's own bilinear resampling of 8-bit pictures.
    if (!source.IsValid() || source.BitCount() != 8)
        return false;
    if (!Create(width, height, 8, nullptr, source.IsTopDown()))
        return false;
    const uint32_t sw = static_cast<uint32_t>(source.Width());
    const uint32_t sh = source.Rows();
    // Dividing by the target width keeps every sample left of the last source column, which is
    // reached only as a neighbour. From 5 columns to 8 the step is 0.5: j = 3 samples 1.5, an even
    // blend of columns 1 and 2, and j = 7 samples 3.5.
    const double stepX = static_cast<double>(sw - 1) / width;
    const double stepY = static_cast<double>(sh - 1) / height;
    for (uint32_t i = 0; i < height; ++i) {
        const double sy = i * stepY;
        const uint32_t y0 = static_cast<uint32_t>(sy);
        // A source of one row (or column) has no neighbour to blend with: it is its own.
        const uint32_t y1 = y0 + 1 < sh ? y0 + 1 : y0;
        const double fy = sy - y0;
        const uint8_t* row0 = source.Row(y0);
        const uint8_t* row1 = source.Row(y1);
        uint8_t* d = Row(i);
        for (uint32_t j = 0; j < width; ++j) {
            const double sx = j * stepX;
            const uint32_t x0 = static_cast<uint32_t>(sx);
            const uint32_t x1 = x0 + 1 < sw ? x0 + 1 : x0;
            const double fx = sx - x0;
            // The four weights add up to 1, so the result stays within a byte; the cast drops the
            // fraction, and halfway between 100 and 103 gives 101.
            const double value = row0[x0] * (1 - fx) * (1 - fy) + row0[x1] * fx * (1 - fy) +
                                 row1[x0] * (1 - fx) * fy + row1[x1] * fx * fy;
            d[j] = static_cast<uint8_t>(value);
        }
    }
    return true;
}

bool CQyDib::Resize(uint32_t width, uint32_t height, uint32_t mode) {
    return ReplaceFrom(*this, *this, [&](CQyDib& target, const CQyDib& source) {
        return target.ResizeFrom(source, width, height, mode);
    });
}

// An angle of exactly 0 succeeds before the library or the picture is checked, so it returns true
// even for an empty picture.
bool CQyDib::Rotate(double angle) {
    if (angle == 0.0)
        return true;
    const auto rotate = EnginePictureLibrary().rotate;
    if (!rotate || !IsValid())
        return false;
    return ReplaceFrom(*this, *this, [&](CQyDib& target, const CQyDib& source) { return rotate(target, source, angle); });
}

bool CQyDib::Rotate180() {
    const auto rotate180 = EnginePictureLibrary().rotate180;
    if (!rotate180 || !IsValid())
        return false;
    // The hook already has the (target, source) form that ReplaceFrom calls, so it is passed
    // without a wrapper.
    return ReplaceFrom(*this, *this, rotate180);
}

bool CQyDib::Rotate180(const CQyDib& source) {
    if (&source == this)
        return Rotate180();
    const auto rotate180 = EnginePictureLibrary().rotate180;
    return rotate180 && source.IsValid() && rotate180(*this, source);
}

// The hook works in place on this picture, without the spare copy that ReplaceFrom gives the
// rotations.
bool CQyDib::FlipVertical() {
    const auto flip = EnginePictureLibrary().flip;
    return flip && IsValid() && flip(*this, true);
}

bool CQyDib::FlipHorizontal() {
    const auto flip = EnginePictureLibrary().flip;
    return flip && IsValid() && flip(*this, false);
}

// The copy is made first, so when the library is missing this returns false with the picture
// already holding the unmirrored source.
bool CQyDib::FlipVertical(const CQyDib& source) { return Copy(source) && FlipVertical(); }

bool CQyDib::FlipHorizontal(const CQyDib& source) { return Copy(source) && FlipHorizontal(); }
