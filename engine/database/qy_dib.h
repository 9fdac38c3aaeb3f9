#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The Windows bitmap info header as pictures keep it (40 bytes in files).
struct VzBitmapInfoHeader {
    uint32_t size = 0;
    int32_t width = 0;
    int32_t height = 0;  // positive: bottom row stored first; negative: top row first
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t imageSize = 0;  // rows x row stride
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t colorsUsed = 0;
    uint32_t colorsImportant = 0;
};

// The engine's in-memory raster picture, a device-independent bitmap: info header, 256 palette entries
// (blue, green, red, reserved) and pixel rows padded to 4 bytes. This is the part the image records need
// (creation, copies, the BMP file image in memory); drawing, conversions and file formats through the image
// library build on it.
class CQyDib {
public:
    static constexpr uint64_t kMaxImageSize = 4200100099ull;
    static constexpr int32_t kDefaultResolution = 5905;  // pixels per metre (150 dots per inch)
    static constexpr size_t kFileHeaderSize = 14;
    static constexpr size_t kInfoHeaderSize = 40;

    CQyDib() = default;
    CQyDib(const CQyDib& other) { Copy(other); }
    CQyDib& operator=(const CQyDib&) = delete;

    // Header and palette zeroed, pixels freed, image size, file size and rows zeroed.
    void Clear();
    // A picture of w x h pixels (both above 1) of 1, 4, 8, 24 or 32 bits per pixel: resolution 5905 pixels
    // per metre, the palette black/white (1 bit) or a grey ramp (4 and 8 bits), pixels copied from `pixels`
    // (rows x stride bytes) or zero. The height is stored negative for top-down rows. False (picture empty)
    // for other sizes or depths, or pixel data above 4,200,100,099 bytes.
    bool Create(uint32_t width, uint32_t height, uint32_t bitCount, const void* pixels, bool topDown);
    // A deep copy; false (picture empty) when the source has no pixels to copy.
    bool Copy(const CQyDib& source);
    // Pixel data, a positive width and at least one row.
    bool IsValid() const { return bits != nullptr && header.width > 0 && rows > 0; }

    // Reads a BMP image from `size` bytes: with the 14-byte file header ("BM") or starting at the info
    // header. The header must be 40 bytes with compression 0 or 3 (held as 0), 1, 4, 8, 16, 24 or 32 bits
    // per pixel; the palette (colours-used entries, or 2, 16, 256) and the pixel rows must lie inside the
    // bytes. False (picture empty) otherwise.
    bool LoadFromMemory(const uint8_t* data, size_t size, bool withFileHeader);
    // The BMP file image: file header, info header, the palette entries of the depth (2, 16, 256 or none),
    // the pixel rows. Empty for an empty picture.
    std::vector<uint8_t> SaveToMemory() const;

    // Bytes of one stored row: ceil(width x bit count / 8) rounded up to a multiple of 4.
    static uint64_t RowStride(uint64_t width, uint32_t bitCount);
    // Palette entries the depth uses in files: 2, 16, 256, or 0.
    static uint32_t PaletteEntriesOf(uint32_t bitCount);

    int32_t Width() const { return header.width; }
    uint32_t Rows() const { return rows; }
    uint32_t BitCount() const { return header.bitCount; }
    uint32_t ImageSize() const { return header.imageSize; }
    uint32_t Stride() const { return stride; }
    uint8_t* Bits() { return bits.get(); }
    const uint8_t* Bits() const { return bits.get(); }

    VzBitmapInfoHeader header;
    std::array<uint8_t, 1024> palette{};

private:
    std::unique_ptr<uint8_t[]> bits;
    uint32_t stride = 0;
    uint32_t fileSize = 0;
    uint32_t rows = 0;
};
