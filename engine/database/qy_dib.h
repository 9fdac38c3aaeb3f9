#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/geometry/ge_point.h"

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

// How a picture is drawn into a device context.
enum : uint32_t {
    kDibDrawOpaque = 0,
    kDibDrawTransparent = 1,  // the transparent colour is left out
    kDibDrawAlpha = 2,        // blended with the constant alpha
};

// How a picture lets its pixels go: freed, or handed back to the object they were adopted from.
struct CQyDibPixelRelease {
    void (*release)(void* owner) = nullptr;
    void* owner = nullptr;
    void operator()(uint8_t* p) const;
};

// The engine's in-memory raster picture, a device-independent bitmap: info header, 256 palette entries
// (blue, green, red, reserved), pixel rows padded to 4 bytes, plus the attributes its owners draw it with.
// Rows are addressed in storage order everywhere: row 0 is the first stored row, the bottom one of a
// picture with a positive height. Pixel and palette access does no range check; callers keep inside.
//
// Other image formats, rotation, mirroring and the library's resampling go through the image library
// binding of the engine's services (EnginePictureLibrary in database/qy_dib_hooks.h); without it those
// operations fail and BMP still reads and writes here.
class CQyDib {
public:
    static constexpr uint64_t kMaxImageSize = 4200100099ull;
    static constexpr int32_t kDefaultResolution = 5905;  // pixels per metre (150 dots per inch)
    static constexpr size_t kFileHeaderSize = 14;
    static constexpr size_t kInfoHeaderSize = 40;

    CQyDib() = default;
    CQyDib(const CQyDib& other) { Copy(other); }
    CQyDib& operator=(const CQyDib&) = delete;

    // Header and palette zeroed, pixels freed, image size, file size and rows zeroed; the drawing
    // attributes stay.
    void Clear();
    // A picture of w x h pixels (both above 1) of 1, 4, 8, 24 or 32 bits per pixel: resolution 5905 pixels
    // per metre, the palette black/white (1 bit) or a grey ramp (4 and 8 bits), pixels copied from `pixels`
    // (rows x stride bytes) or zero. The height is stored negative for top-down rows. False (picture empty)
    // for other sizes or depths, or pixel data above 4,200,100,099 bytes.
    bool Create(uint32_t width, uint32_t height, uint32_t bitCount, const void* pixels, bool topDown);
    // A deep copy with the drawing attributes but the extents; false (picture empty) when the source has no
    // pixels to copy or they cannot be allocated.
    bool Copy(const CQyDib& source);
    // Pixel data, a positive width and at least one row.
    bool IsValid() const { return bits != nullptr && header.width > 0 && rows > 0; }

    // ---- files ----
    // By extension: "bmp" through ReadBmp, every other one through the image library (false without it).
    // The file size is kept.
    bool LoadFile(std::u16string_view fileName);
    // By extension: "bmp" through WriteBmp, every other one through the image library (false without it).
    bool SaveFile(std::u16string_view fileName) const;
    // A BMP file through a read-only mapping: "BM", a 40-byte info header, compression 0 or 3, 1, 4, 8, 16,
    // 24 or 32 bits per pixel, the palette and the rows inside the file. 32-bit pixels are premultiplied
    // by their alpha (alpha 0 read as opaque). When the file cannot be mapped the text of the failure is
    // shown through the engine's picture message hook (and left in `error` when given).
    bool ReadBmp(std::u16string_view fileName, std::u16string* error = nullptr);
    // The BMP file image of SaveToMemory, written whole or not at all. False for an empty picture or a
    // failed write.
    bool WriteBmp(std::u16string_view fileName) const;

    // ---- bitmaps in memory ----
    // A BMP image of `size` bytes, with the 14-byte file header ("BM") or starting at the info header.
    // Header 40 bytes, compression 0 or 3 (held as 0), 1, 4, 8, 16, 24 or 32 bits per pixel; the palette
    // (colours-used entries, or 2, 16, 256) and the rows must lie inside the bytes. With `to24` a 32-bit
    // picture keeps the first three bytes of each pixel. No premultiplying. False (picture empty) otherwise.
    bool LoadFromMemory(const uint8_t* data, size_t size, bool withFileHeader, bool to24 = false);
    // A packed bitmap (info header first), 32-bit pictures turned into 24-bit ones.
    bool LoadPackedDib24(const uint8_t* data, size_t size) { return LoadFromMemory(data, size, false, true); }
    // The clipboard's packed bitmap: info header of at least 40 bytes (its own size gives the palette's
    // place), 1, 4, 8, 24 or 32 bits per pixel. False when it is not one or runs short.
    bool LoadFromHGlobal(const uint8_t* data, size_t size);
    // A packed picture block: unpacked size (u32), packed size (u32), zlib stream of a complete BMP file
    // image whose palette has exactly the entries of its depth. False unless it unpacks to exactly the
    // declared size and holds such a picture.
    bool LoadPackedPicture(const uint8_t* block, size_t size);
    // The BMP file image: file header, info header, the palette entries of the depth (2, 16, 256 or none),
    // the pixel rows. Empty for an empty picture.
    std::vector<uint8_t> SaveToMemory() const;
    // The same written to `target` when it is not null (the headers and palette only with `headersOnly`);
    // the byte count, 0 for an empty picture.
    size_t SaveToMemory(uint8_t* target, bool headersOnly) const;
    // 40 plus the palette bytes of the depth: 48, 104, 1064, else 40.
    uint32_t InfoSize() const;
    // Copies the image-size bytes of pixel rows to `target`, in reversed row order with `reverse`.
    void CopyBitsOut(uint8_t* target, bool reverse) const;
    // Fills the pixel rows from `source`, taking its rows in reversed order.
    void SetBitsReversed(const uint8_t* source);

    // ---- pixels and palette (no range check) ----
    uint8_t GetPixel1(uint32_t x, uint32_t row) const;
    uint8_t GetPixel8(uint32_t x, uint32_t row) const;
    void GetPixel24(uint32_t x, uint32_t row, uint8_t& red, uint8_t& green, uint8_t& blue) const;
    void GetPixel32(uint32_t x, uint32_t row, uint8_t& red, uint8_t& green, uint8_t& blue, uint8_t& alpha) const;
    void SetPixel8(uint32_t x, uint32_t row, uint8_t index);
    void SetPixel24(uint32_t x, uint32_t row, uint8_t red, uint8_t green, uint8_t blue);
    // Copies a block of 24-bit pixels into a 24-bit picture; nothing for a null source.
    void PutBlock24(uint32_t x, uint32_t row, uint32_t width, uint32_t height, const uint8_t* source,
                    uint32_t sourceStride);
    // Palette access: false unless the picture is 1-, 4- or 8-bit and the index below 2, 16 or 256.
    bool GetPaletteEntry(uint32_t index, uint8_t& red, uint8_t& green, uint8_t& blue) const;
    bool GetPaletteColor(uint32_t index, uint32_t& color) const;  // 0x00BBGGRR
    bool SetPaletteEntry(uint32_t index, uint8_t red, uint8_t green, uint8_t blue);
    // Width / rows; 1e9 without rows.
    double AspectRatio() const;

    // ---- conversions ----
    // This becomes the 8-bit grey picture of a 1-, 8-, 16-, 24- or 32-bit source (16-bit: all black).
    bool GreyFrom(const CQyDib& source);
    bool ToGrey();
    // This becomes the 1-bit picture of a 24-bit source: a pixel is white unless all three bytes are 0.
    bool MonochromeFrom(const CQyDib& source);
    // This becomes the source resampled to width x height: through the image library when it is loaded
    // (mode 0 box, 1 bilinear, 2 B-spline, 3 bicubic, 4 Catmull-Rom, 5 Lanczos 3, other modes copy);
    // without it 8-bit sources bilinearly, others refused.
    bool ResizeFrom(const CQyDib& source, uint32_t width, uint32_t height, uint32_t mode);
    bool Resize(uint32_t width, uint32_t height, uint32_t mode);
    // Rotation by an angle in radians through the image library; an angle of exactly 0 is done at once.
    bool Rotate(double angle);
    bool Rotate180();
    bool Rotate180(const CQyDib& source);
    // Mirroring through the image library; the forms with a source copy it first.
    bool FlipVertical();
    bool FlipHorizontal();
    bool FlipVertical(const CQyDib& source);
    bool FlipHorizontal(const CQyDib& source);
    // This becomes a 24-bit width x height picture (the source's row order) of the quadrilateral A, B, C,
    // D of a 24- or 32-bit source (x = column, y = stored row): u runs from A towards B, v from A towards D,
    // nearest source pixel, white outside the source. Corners that do not form a convex quadrilateral map
    // the 100 x 100 square at the origin instead.
    bool CopyQuad(const CQyDib& source, uint32_t width, uint32_t height, const CGePoint& a, const CGePoint& b,
                  const CGePoint& c, const CGePoint& d);
    // Recolours this 24-bit picture as the difference map against the window of the 24-bit `other` at
    // the offsets: grey where both are white, red where only the other is, green where only this is, black
    // where neither is ("white" is a red byte of 255).
    bool MarkDifferences(const CQyDib& other, uint32_t columnOffset, uint32_t rowOffset);
    // Fills this 24-bit picture from the window of the 24-bit `source` at the offsets.
    bool CopyWindow(const CQyDib& source, uint32_t columnOffset, uint32_t rowOffset);

    // Exchanges the pixels, header and palette with `other`; the drawing attributes stay with each picture.
    void SwapPixels(CQyDib& other);

    // Set by a file reader when the file lacked part of the picture (cut short, or with damaged data): what
    // the file did not give is filled with one colour (grey, bytes 0x80) rather than left as it happened to
    // be. Cleared with the pixels.
    bool damaged = false;
    // What the decoding library said while it read the file (its messages, which it would otherwise print on
    // the error output): how many, and the first one. Cleared with the pixels.
    uint32_t libraryMessages = 0;
    std::u16string libraryMessage;

    // Bytes of one stored row: ceil(width x bit count / 8) rounded up to a multiple of 4.
    static uint64_t RowStride(uint64_t width, uint32_t bitCount);
    // Palette entries the depth uses in files: 2, 16, 256, or 0.
    static uint32_t PaletteEntriesOf(uint32_t bitCount);

    int32_t Width() const { return header.width; }
    uint32_t Rows() const { return rows; }
    uint32_t BitCount() const { return header.bitCount; }
    uint32_t ImageSize() const { return header.imageSize; }
    uint32_t Stride() const { return stride; }
    uint32_t FileSize() const { return fileSize; }
    bool IsTopDown() const { return header.height < 0; }
    uint8_t* Bits() { return bits.get(); }
    const uint8_t* Bits() const { return bits.get(); }
    uint8_t* Row(uint32_t row) { return bits.get() + size_t{row} * stride; }
    const uint8_t* Row(uint32_t row) const { return bits.get() + size_t{row} * stride; }

    VzBitmapInfoHeader header;
    std::array<uint8_t, 1024> palette{};

    // Drawing attributes, set by the picture's owners and kept by Clear and every load.
    uint32_t drawMode = kDibDrawOpaque;
    uint32_t transparentColor = 0xFFFFFF;  // 0x00BBGGRR left out by kDibDrawTransparent
    uint8_t constantAlpha = 128;           // used by kDibDrawAlpha
    uint32_t outline = 0;                  // non-zero: the view outlines the picture after drawing it
    double rotation = 0.0;                 // angle of the view's rotated drawing
    std::array<double, 4> extents{};       // x min, y min, x max, y max (tiles of a tiled raster)

    // Takes a bitmap's parts: the header (held as 40 bytes, compression 0, the image size rows x stride),
    // `entries` palette entries and rows x stride bytes of pixels (zero when `pixels` is null). The caller
    // has checked that the stride suits the width and depth. False (picture empty) when the pixels cannot
    // be allocated.
    bool TakePixels(const VzBitmapInfoHeader& info, const uint8_t* paletteBytes, uint32_t entries,
                    const uint8_t* pixels, uint32_t rowCount, uint32_t rowStride);
    // The same without a copy: the rows x stride bytes at `pixels` become the picture's own, and when the
    // picture lets them go, `release` is called with `owner` instead of freeing them (a decoder's bitmap that
    // holds them is released whole). A picture taken over this way is held once in memory. False (nothing
    // taken, `release` not called) for a null pointer.
    bool AdoptPixels(const VzBitmapInfoHeader& info, const uint8_t* paletteBytes, uint32_t entries, uint8_t* pixels,
                     uint32_t rowCount, uint32_t rowStride, void (*release)(void* owner), void* owner);

private:
    // Frees the old pixels and allocates `size` bytes (uninitialised); false when that fails.
    bool AllocateBits(uint64_t size);

    using FreePixels = CQyDibPixelRelease;
    // Sets the header, palette and row layout of pixels just placed in `bits`.
    void SetLayout(const VzBitmapInfoHeader& info, const uint8_t* paletteBytes, uint32_t entries, uint32_t rowCount,
                   uint32_t rowStride);
    std::unique_ptr<uint8_t[], FreePixels> bits;
    uint32_t stride = 0;
    uint32_t fileSize = 0;
    uint32_t rows = 0;
};

// The grey level of a colour: 0.299 red + 0.587 green + 0.114 blue, rounded, at most 255.
uint8_t GreyLevel(uint8_t red, uint8_t green, uint8_t blue);
// A colour value premultiplied by an alpha: floor(alpha x value / 255 + 0.5).
inline uint8_t PremultiplyByAlpha(uint8_t alpha, uint8_t value) {
    return static_cast<uint8_t>((uint32_t{alpha} * value + 127) / 255);
}
