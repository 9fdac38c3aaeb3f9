#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/win_defs.h"

class CQyDib;

// A 32-bit picture held top row first, one 32-bit value a pixel: 0xAARRGGBB as a number, which in memory is
// the blue, green, red, alpha byte order of a 32-bit device-independent bitmap's pixels. Drawing surfaces
// (VzDC) draw into one; windows keep their back buffer in one; tests read pixels back from one.
//
// The alpha byte is 0xFF on every pixel a surface drew, except where a blit copied a source's own alpha.
class VzBitmap {
public:
    VzBitmap() = default;
    // A bitmap of width x height pixels, every pixel `fill`; a size below 1 gives an empty bitmap.
    VzBitmap(int width, int height, uint32_t fill = 0xFFFFFFFFu);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsEmpty() const { return width_ <= 0 || height_ <= 0; }

    uint32_t* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_); }
    const uint32_t* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_); }
    uint32_t* Bits() { return pixels_.data(); }
    const uint32_t* Bits() const { return pixels_.data(); }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // The pixel value, 0 outside the bitmap.
    uint32_t Pixel(int x, int y) const { return Contains(x, y) ? Row(y)[x] : 0; }
    // The pixel as a colour 0x00BBGGRR; CLR_INVALID outside the bitmap.
    COLORREF PixelColor(int x, int y) const;
    // Sets an opaque pixel of the colour; nothing outside the bitmap.
    void SetPixelColor(int x, int y, COLORREF color);
    void Fill(uint32_t value);
    // Resizes to width x height, every pixel `fill` (an empty bitmap for a size below 1).
    void Reset(int width, int height, uint32_t fill = 0xFFFFFFFFu);

    // Pixel values and colours.
    static constexpr uint32_t FromColor(COLORREF c) {
        return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
    }
    static constexpr COLORREF ToColor(uint32_t v) {
        return ((v >> 16) & 0xFFu) | (v & 0xFF00u) | ((v & 0xFFu) << 16);
    }

    // The picture of an engine bitmap of any depth (palette pictures through their palette); false and an
    // empty bitmap for a picture without pixels.
    bool FromDib(const CQyDib& dib);
    // A 32-bit engine bitmap of this picture, bottom row first unless `topDown`.
    bool ToDib(CQyDib& dib, bool topDown = false) const;

    // PNG files through the toolkit's image codecs (tests and screenshots). False on any failure.
    bool SavePng(std::u16string_view path) const;
    bool LoadImageFile(std::u16string_view path);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
};
