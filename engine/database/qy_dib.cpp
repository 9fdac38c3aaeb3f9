/*
 * Holds a bitmap's storage: computes row layout, allocates or adopts pixel memory, and gives
 * access to rows, pixels and palette entries. Each way of filling a picture first empties it
 * through Clear, then puts the pixels in place, and sets header, stride and row count last, so a
 * failed call leaves an empty picture. The pixel holder carries its own deleter, which lets
 * malloc'ed and adopted memory share the same paths. The process-wide image library, message and
 * progress hooks are also defined here.
 */
#include "database/qy_dib.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#include "database/qy_dib_hooks.h"

namespace {

// 2 MiB: the size from which AllocateBits asks for huge pages, and also its alignment and rounding
// unit.
constexpr uint64_t kHugePage = 2u * 1024 * 1024;

// Depths Create can make. 16 bits is missing here, yet TakePixels and AdoptPixels do not test the
// depth, so a picture may still hold it.
bool IsCreateDepth(uint32_t bitCount) {
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24 || bitCount == 32;
}

PictureLibraryHooks g_pictureLibrary;
PictureMessageHook g_pictureMessages;
PictureProgressHook g_pictureProgress;

}  // namespace

// The three accessors return references, so assigning through one replaces the hook for the whole
// process.
PictureLibraryHooks& EnginePictureLibrary() { return g_pictureLibrary; }
PictureMessageHook& EnginePictureMessages() { return g_pictureMessages; }
PictureProgressHook& EnginePictureProgress() { return g_pictureProgress; }

uint8_t GreyLevel(uint8_t red, uint8_t green, uint8_t blue) {
    // The added 0.5 turns the truncating cast into rounding: pure red gives 76.245 + 0.5, stored
    // as 76. White reaches about 255.5, which the next line caps at 255.
    const double level = 0.299 * red + 0.587 * green + 0.114 * blue + 0.5;
    return level >= 255.0 ? uint8_t{255} : static_cast<uint8_t>(level);
}

uint64_t CQyDib::RowStride(uint64_t width, uint32_t bitCount) {
    // Bits are rounded up to bytes, then bytes to a multiple of 4: 5 pixels of 24 bits take 15
    // bytes and a stride of 16; 10 pixels of 1 bit take 2 bytes and a stride of 4.
    const uint64_t rowBytes = (width * bitCount + 7) / 8;
    return (rowBytes + 3) / 4 * 4;
}

uint32_t CQyDib::PaletteEntriesOf(uint32_t bitCount) {
    switch (bitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

void CQyDib::Clear() {
    header = VzBitmapInfoHeader{};
    palette.fill(0);
    // Runs the holder's deleter, so adopted pixels go back to their owner at this point.
    bits.reset();
    stride = 0;
    fileSize = 0;
    rows = 0;
    damaged = false;
    libraryMessages = 0;
    libraryMessage.clear();
}

void CQyDibPixelRelease::operator()(uint8_t* p) const {
    // A default-made holder has no release function and ends in free, which suits both malloc and
    // posix_memalign memory.
    if (release)
        release(owner);
    else
        std::free(p);
}

bool CQyDib::AllocateBits(uint64_t size) {
    // The old pixels go before the new ones are requested, so both are never held at once; a
    // failure therefore leaves none.
    bits.reset();
    if (size == 0 || size > kMaxImageSize)
        return false;
    // Photos take tens of megabytes: in huge pages their first touch costs a few hundred page faults instead
    // of tens of thousands, which is most of the time of copying a decoded photo in.
    void* p = nullptr;
    if (size >= kHugePage) {
        // Rounded up to whole huge pages: 5,000,000 bytes become 3 pages, 6,291,456 bytes. The
        // madvise result is ignored because it is only a hint; the memory is usable either way.
        const uint64_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
        if (::posix_memalign(&p, kHugePage, rounded) == 0)
            ::madvise(p, rounded, MADV_HUGEPAGE);
        else
            p = nullptr;
    } else {
        p = std::malloc(size);
    }
    // A fresh holder: pixels adopted before were given back through their own release, these are freed.
    bits = std::unique_ptr<uint8_t[], FreePixels>(static_cast<uint8_t*>(p));
    return bits != nullptr;
}

bool CQyDib::Create(uint32_t width, uint32_t height, uint32_t bitCount, const void* pixels, bool topDown) {
    // Clearing comes first, so `pixels` must not point into this picture's own rows.
    Clear();
    // Heights are stored signed: a height beyond the 32-bit signed range has no header form.
    if (width < 2 || height < 2 || !IsCreateDepth(bitCount) || width > INT32_MAX || height > INT32_MAX)
        return false;
    const uint64_t rowStride = RowStride(width, bitCount);
    // Cannot wrap in 64 bits: the stride stays below 2^33 and the height below 2^31. The size
    // limit is below 2^32, so the later casts to 32 bits lose nothing.
    const uint64_t size = rowStride * height;
    if (size > kMaxImageSize || !AllocateBits(size))
        return false;
    if (pixels)
        std::memcpy(bits.get(), pixels, size);
    else
        std::memset(bits.get(), 0, size);

    header.size = kInfoHeaderSize;
    header.width = static_cast<int32_t>(width);
    header.height = topDown ? -static_cast<int32_t>(height) : static_cast<int32_t>(height);
    header.planes = 1;
    header.bitCount = static_cast<uint16_t>(bitCount);
    header.imageSize = static_cast<uint32_t>(size);
    header.xPelsPerMeter = kDefaultResolution;
    header.yPelsPerMeter = kDefaultResolution;
    if (bitCount == 1) {
        for (int c = 0; c < 3; ++c)
            palette[4 + c] = 255;  // entry 1 white, entry 0 black
    } else if (bitCount == 4 || bitCount == 8) {
        // Blue, green and red of entry i all become i, so in an 8-bit picture the pixel index is
        // itself the grey level.
        for (int i = 0; i < 256; ++i)
            for (int c = 0; c < 3; ++c)
                palette[static_cast<size_t>(4 * i + c)] = static_cast<uint8_t>(i);
    }
    stride = static_cast<uint32_t>(rowStride);
    rows = height;
    return true;
}

bool CQyDib::TakePixels(const VzBitmapInfoHeader& info, const uint8_t* paletteBytes, uint32_t entries,
                        const uint8_t* pixels, uint32_t rowCount, uint32_t rowStride) {
    Clear();
    const uint64_t size = uint64_t{rowCount} * rowStride;
    // More than 256 entries would run past the 1024-byte palette. Zero rows or a zero stride are
    // refused by AllocateBits.
    if (entries > 256 || !AllocateBits(size))
        return false;
    if (pixels)
        std::memcpy(bits.get(), pixels, size);
    else
        std::memset(bits.get(), 0, size);
    SetLayout(info, paletteBytes, entries, rowCount, rowStride);
    return true;
}

bool CQyDib::AdoptPixels(const VzBitmapInfoHeader& info, const uint8_t* paletteBytes, uint32_t entries,
                         uint8_t* pixels, uint32_t rowCount, uint32_t rowStride, void (*release)(void* owner),
                         void* owner) {
    Clear();
    // Checked before ownership moves: on failure the caller still owns the pixels. After success a
    // null `release` means they end in free.
    if (!pixels || entries > 256 || uint64_t{rowCount} * rowStride > kMaxImageSize)
        return false;
    bits = std::unique_ptr<uint8_t[], FreePixels>(pixels, FreePixels{release, owner});
    SetLayout(info, paletteBytes, entries, rowCount, rowStride);
    return true;
}

void CQyDib::SetLayout(const VzBitmapInfoHeader& info, const uint8_t* paletteBytes, uint32_t entries,
                       uint32_t rowCount, uint32_t rowStride) {
    // With no entries `paletteBytes` may be null. Entries beyond those given stay zero from the
    // caller's Clear.
    if (entries != 0)
        std::memcpy(palette.data(), paletteBytes, size_t{entries} * 4);
    // The whole header is taken first, then the fields this class fixes are overwritten; width,
    // height and depth stay as given.
    header = info;
    header.size = kInfoHeaderSize;
    header.compression = 0;
    header.imageSize = static_cast<uint32_t>(uint64_t{rowCount} * rowStride);
    stride = rowStride;
    rows = rowCount;
}

bool CQyDib::Copy(const CQyDib& source) {
    // Without this test Clear would destroy the source before it is read.
    if (&source == this)
        return IsValid();
    Clear();
    if (!source.bits || source.header.imageSize == 0 || !AllocateBits(source.header.imageSize))
        return false;
    // The copy gets its own allocation even when the source's pixels were adopted, so it does not
    // depend on that owner.
    std::memcpy(bits.get(), source.bits.get(), source.header.imageSize);
    header = source.header;
    palette = source.palette;
    stride = source.stride;
    fileSize = source.fileSize;
    rows = source.rows;
    damaged = source.damaged;
    libraryMessages = source.libraryMessages;
    libraryMessage = source.libraryMessage;
    drawMode = source.drawMode;
    transparentColor = source.transparentColor;
    constantAlpha = source.constantAlpha;
    outline = source.outline;
    rotation = source.rotation;
    return true;
}

void CQyDib::SwapPixels(CQyDib& other) {
    std::swap(header, other.header);
    std::swap(palette, other.palette);
    // The deleters move along with the pointers, so adopted pixels still reach the right owner.
    std::swap(bits, other.bits);
    std::swap(stride, other.stride);
    std::swap(fileSize, other.fileSize);
    std::swap(rows, other.rows);
    std::swap(damaged, other.damaged);
    std::swap(libraryMessages, other.libraryMessages);
    std::swap(libraryMessage, other.libraryMessage);
}

uint32_t CQyDib::InfoSize() const { return static_cast<uint32_t>(kInfoHeaderSize) + 4 * PaletteEntriesOf(header.bitCount); }

void CQyDib::CopyBitsOut(uint8_t* target, bool reverse) const {
    if (!target || !bits)
        return;
    if (!reverse) {
        std::memcpy(target, bits.get(), header.imageSize);
        return;
    }
    // The last stored row goes out first. `target` needs room for rows x stride bytes, padding
    // included.
    for (uint32_t r = 0; r < rows; ++r)
        std::memcpy(target + size_t{r} * stride, Row(rows - 1 - r), stride);
}

void CQyDib::SetBitsReversed(const uint8_t* source) {
    if (!source || !bits)
        return;
    // `source` must use this picture's stride and be a separate buffer: in place, the first rows
    // would be overwritten before being read as the last ones.
    for (uint32_t r = 0; r < rows; ++r)
        std::memcpy(Row(r), source + size_t{rows - 1 - r} * stride, stride);
}

// ---- pixels and palette ------------------------------------------------------------------------------

uint8_t CQyDib::GetPixel1(uint32_t x, uint32_t row) const { return (Row(row)[x >> 3] >> (7 - (x & 7))) & 1; }

uint8_t CQyDib::GetPixel8(uint32_t x, uint32_t row) const { return Row(row)[x]; }

void CQyDib::GetPixel24(uint32_t x, uint32_t row, uint8_t& red, uint8_t& green, uint8_t& blue) const {
    const uint8_t* p = Row(row) + size_t{x} * 3;
    blue = p[0];
    green = p[1];
    red = p[2];
}

void CQyDib::GetPixel32(uint32_t x, uint32_t row, uint8_t& red, uint8_t& green, uint8_t& blue,
                        uint8_t& alpha) const {
    const uint8_t* p = Row(row) + size_t{x} * 4;
    blue = p[0];
    green = p[1];
    red = p[2];
    alpha = p[3];
}

void CQyDib::SetPixel8(uint32_t x, uint32_t row, uint8_t index) { Row(row)[x] = index; }

void CQyDib::SetPixel24(uint32_t x, uint32_t row, uint8_t red, uint8_t green, uint8_t blue) {
    uint8_t* p = Row(row) + size_t{x} * 3;
    p[0] = blue;
    p[1] = green;
    p[2] = red;
}

void CQyDib::PutBlock24(uint32_t x, uint32_t row, uint32_t width, uint32_t height, const uint8_t* source,
                        uint32_t sourceStride) {
    if (!source || !bits || header.bitCount != 24)
        return;
    // Only width x 3 bytes of each row are copied, so padding in the source is skipped and pixels
    // beside the block stay. Nothing is clipped; the block must fit.
    for (uint32_t r = 0; r < height; ++r)
        std::memcpy(Row(row + r) + size_t{x} * 3, source + size_t{r} * sourceStride, size_t{width} * 3);
}

bool CQyDib::GetPaletteEntry(uint32_t index, uint8_t& red, uint8_t& green, uint8_t& blue) const {
    // The limit is the depth's count, not the array's size: entry 16 of a 4-bit picture is
    // refused. The outputs are then left untouched.
    if (index >= PaletteEntriesOf(header.bitCount))
        return false;
    blue = palette[4 * index];
    green = palette[4 * index + 1];
    red = palette[4 * index + 2];
    return true;
}

bool CQyDib::GetPaletteColor(uint32_t index, uint32_t& color) const {
    uint8_t r = 0, g = 0, b = 0;
    if (!GetPaletteEntry(index, r, g, b))
        return false;
    // Red lands in the low byte: red 255, green 128, blue 0 gives 0x000080FF.
    color = uint32_t{r} | (uint32_t{g} << 8) | (uint32_t{b} << 16);
    return true;
}

bool CQyDib::SetPaletteEntry(uint32_t index, uint8_t red, uint8_t green, uint8_t blue) {
    if (index >= PaletteEntriesOf(header.bitCount))
        return false;
    // The entry's fourth, reserved byte is left as it was.
    palette[4 * index] = blue;
    palette[4 * index + 1] = green;
    palette[4 * index + 2] = red;
    return true;
}

// Divides by the row count rather than the header's height, which is negative for top-down
// pictures.
double CQyDib::AspectRatio() const { return rows == 0 ? 1e9 : static_cast<double>(header.width) / rows; }
