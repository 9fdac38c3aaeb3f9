#include "database/qy_dib.h"

#include <cstring>
#include <new>

namespace {

// Little-endian reads and writes of the BMP headers.
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
void Write16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Write32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

bool IsCreateDepth(uint32_t bitCount) {
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24 || bitCount == 32;
}

bool IsReadDepth(uint32_t bitCount) { return IsCreateDepth(bitCount) || bitCount == 16; }

}  // namespace

uint64_t CQyDib::RowStride(uint64_t width, uint32_t bitCount) {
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
    bits.reset();
    stride = 0;
    fileSize = 0;
    rows = 0;
}

bool CQyDib::Create(uint32_t width, uint32_t height, uint32_t bitCount, const void* pixels, bool topDown) {
    Clear();
    // Heights are stored signed: a height beyond the 32-bit signed range has no header form.
    if (width < 2 || height < 2 || !IsCreateDepth(bitCount) || width > INT32_MAX || height > INT32_MAX)
        return false;
    const uint64_t rowStride = RowStride(width, bitCount);
    const uint64_t size = rowStride * height;
    if (size > kMaxImageSize)
        return false;
    bits.reset(new (std::nothrow) uint8_t[size]);
    if (!bits)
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
        for (int i = 0; i < 256; ++i)
            for (int c = 0; c < 3; ++c)
                palette[static_cast<size_t>(4 * i + c)] = static_cast<uint8_t>(i);
    }
    stride = static_cast<uint32_t>(rowStride);
    rows = height;
    return true;
}

bool CQyDib::Copy(const CQyDib& source) {
    if (&source == this)
        return IsValid();
    Clear();
    if (!source.bits || source.header.imageSize == 0)
        return false;
    bits.reset(new (std::nothrow) uint8_t[source.header.imageSize]);
    if (!bits)
        return false;
    std::memcpy(bits.get(), source.bits.get(), source.header.imageSize);
    header = source.header;
    palette = source.palette;
    stride = source.stride;
    fileSize = source.fileSize;
    rows = source.rows;
    return true;
}

bool CQyDib::LoadFromMemory(const uint8_t* data, size_t size, bool withFileHeader) {
    Clear();
    if (!data)
        return false;
    size_t at = 0;
    if (withFileHeader) {
        if (size < kFileHeaderSize || data[0] != 'B' || data[1] != 'M')
            return false;
        at = kFileHeaderSize;
    }
    if (size - at < kInfoHeaderSize)
        return false;
    const uint8_t* h = data + at;
    VzBitmapInfoHeader read;
    read.size = Read32(h);
    read.width = static_cast<int32_t>(Read32(h + 4));
    read.height = static_cast<int32_t>(Read32(h + 8));
    read.planes = Read16(h + 12);
    read.bitCount = Read16(h + 14);
    read.compression = Read32(h + 16);
    read.imageSize = Read32(h + 20);
    read.xPelsPerMeter = static_cast<int32_t>(Read32(h + 24));
    read.yPelsPerMeter = static_cast<int32_t>(Read32(h + 28));
    read.colorsUsed = Read32(h + 32);
    read.colorsImportant = Read32(h + 36);
    if (read.size != kInfoHeaderSize || (read.compression != 0 && read.compression != 3) ||
        !IsReadDepth(read.bitCount) || read.width <= 0 || read.height == 0 || read.height == INT32_MIN)
        return false;
    at += kInfoHeaderSize;

    uint32_t entries = PaletteEntriesOf(read.bitCount);
    if (entries != 0 && read.colorsUsed != 0)
        entries = read.colorsUsed;
    if (entries > 256)
        return false;
    if ((size - at) / 4 < entries)
        return false;
    std::array<uint8_t, 1024> readPalette{};
    std::memcpy(readPalette.data(), data + at, size_t{entries} * 4);
    at += size_t{entries} * 4;

    const uint64_t rowCount = static_cast<uint64_t>(read.height < 0 ? -static_cast<int64_t>(read.height) : read.height);
    const uint64_t rowStride = RowStride(static_cast<uint64_t>(read.width), read.bitCount);
    const uint64_t imageSize = rowStride * rowCount;
    if (imageSize < 4 || imageSize > kMaxImageSize || imageSize > size - at)
        return false;
    bits.reset(new (std::nothrow) uint8_t[imageSize]);
    if (!bits)
        return false;
    std::memcpy(bits.get(), data + at, imageSize);
    read.compression = 0;
    read.imageSize = static_cast<uint32_t>(imageSize);
    header = read;
    palette = readPalette;
    stride = static_cast<uint32_t>(rowStride);
    rows = static_cast<uint32_t>(rowCount);
    return true;
}

std::vector<uint8_t> CQyDib::SaveToMemory() const {
    std::vector<uint8_t> out;
    if (!bits)
        return out;
    const uint32_t entries = PaletteEntriesOf(header.bitCount);
    const uint32_t offset = static_cast<uint32_t>(kFileHeaderSize + kInfoHeaderSize + 4 * entries);
    const uint64_t total = uint64_t{offset} + header.imageSize;
    out.reserve(static_cast<size_t>(total));
    out.push_back('B');
    out.push_back('M');
    Write32(out, static_cast<uint32_t>(total));
    Write16(out, 0);
    Write16(out, 0);
    Write32(out, offset);
    Write32(out, kInfoHeaderSize);
    Write32(out, static_cast<uint32_t>(header.width));
    Write32(out, static_cast<uint32_t>(header.height));
    Write16(out, header.planes);
    Write16(out, header.bitCount);
    Write32(out, header.compression);
    Write32(out, header.imageSize);
    Write32(out, static_cast<uint32_t>(header.xPelsPerMeter));
    Write32(out, static_cast<uint32_t>(header.yPelsPerMeter));
    // The whole palette of the depth is written, so colours used is 0 ("all of them"): a smaller count kept
    // from a file read would make a reader take pixel rows from inside the palette.
    Write32(out, entries != 0 ? 0 : header.colorsUsed);
    Write32(out, header.colorsImportant);
    out.insert(out.end(), palette.begin(), palette.begin() + 4 * entries);
    out.insert(out.end(), bits.get(), bits.get() + header.imageSize);
    return out;
}
