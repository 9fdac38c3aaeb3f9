// The picture's own BMP reader and writer and the other bitmap forms it reads from memory (packed bitmap,
// clipboard block, packed picture block), and the choice between them and the image library by extension.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "database/qy_dib.h"
#include "database/qy_dib_hooks.h"
#include "foundation/compression.h"
#include "foundation/regular_file.h"
#include "foundation/path_text.h"
#include "foundation/safe_file.h"
#include "foundation/utf_convert.h"

namespace {

uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
uint8_t* Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    return p + 2;
}
uint8_t* Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
    return p + 4;
}

constexpr uint32_t kBitFields = 3;
constexpr size_t kBitFieldMasks = 12;  // three colour masks after a 40-byte header of a bit-field bitmap
// zlib packs at most about 1032:1, so a packed block cannot honestly claim more than this many times its size.
constexpr uint64_t kMaxInflateRatio = 1100;
constexpr char16_t kReadCaption[] = u"CQyDib::Load";

// A bitmap file cut short is read when it holds at least this fraction (1/n) of its rows' bytes.
constexpr uint64_t kShortFileShare = 64;

// How a form of bitmap counts its palette and which depths and headers it takes.
struct DibRules {
    bool shortRows = false;  // a file cut short: rows that lie beyond its end are allowed (they are not read)
    bool allow16 = true;
    bool largerHeaders = false;  // info headers above 40 bytes (the clipboard's newer header forms)
    bool paletteOfColorsUsed = true;  // else exactly the entries of the depth
};

// Where the parts of a bitmap in memory lie, every one checked to lie inside the bytes.
struct DibLayout {
    VzBitmapInfoHeader info;
    const uint8_t* palette = nullptr;
    uint32_t entries = 0;
    const uint8_t* pixels = nullptr;
    uint32_t rows = 0;
    uint32_t stride = 0;
};

bool ParseDib(const uint8_t* data, size_t size, bool withFileHeader, const DibRules& rules, DibLayout& out) {
    if (!data)
        return false;
    size_t at = 0;
    uint64_t pixelOffset = 0;
    if (withFileHeader) {
        if (size < CQyDib::kFileHeaderSize || data[0] != 'B' || data[1] != 'M')
            return false;
        pixelOffset = Read32(data + 10);
        at = CQyDib::kFileHeaderSize;
    }
    if (size - at < CQyDib::kInfoHeaderSize)
        return false;
    const uint8_t* h = data + at;
    VzBitmapInfoHeader& info = out.info;
    info.size = Read32(h);
    info.width = static_cast<int32_t>(Read32(h + 4));
    info.height = static_cast<int32_t>(Read32(h + 8));
    info.planes = Read16(h + 12);
    info.bitCount = Read16(h + 14);
    info.compression = Read32(h + 16);
    info.imageSize = Read32(h + 20);
    info.xPelsPerMeter = static_cast<int32_t>(Read32(h + 24));
    info.yPelsPerMeter = static_cast<int32_t>(Read32(h + 28));
    info.colorsUsed = Read32(h + 32);
    info.colorsImportant = Read32(h + 36);

    const uint32_t depth = info.bitCount;
    const bool depthOk = depth == 1 || depth == 4 || depth == 8 || depth == 24 || depth == 32 ||
                         (depth == 16 && rules.allow16);
    const bool headerOk = info.size == CQyDib::kInfoHeaderSize ||
                          (rules.largerHeaders && info.size > CQyDib::kInfoHeaderSize && info.size <= size - at);
    if (!headerOk || !depthOk || (info.compression != 0 && info.compression != kBitFields) || info.width <= 0 ||
        info.height == 0 || info.height == INT32_MIN)
        return false;
    at += info.size;
    // A packed bit-field bitmap with the 40-byte header carries its masks before the palette; a file says
    // where its rows begin itself.
    if (!withFileHeader && info.compression == kBitFields && info.size == CQyDib::kInfoHeaderSize)
        at += kBitFieldMasks;

    uint32_t entries = CQyDib::PaletteEntriesOf(depth);
    if (entries != 0 && rules.paletteOfColorsUsed && info.colorsUsed != 0)
        entries = info.colorsUsed;
    if (entries > 256 || at > size || (size - at) / 4 < entries)
        return false;
    out.palette = data + at;
    out.entries = entries;
    at += size_t{entries} * 4;

    // Rows begin where the file header says, which must not be inside the headers or the palette.
    if (withFileHeader) {
        if (pixelOffset < at || pixelOffset > size)
            return false;
        at = static_cast<size_t>(pixelOffset);
    }
    const uint64_t rowCount = info.height < 0 ? uint64_t{0} - static_cast<uint64_t>(int64_t{info.height})
                                              : static_cast<uint64_t>(info.height);
    const uint64_t rowStride = CQyDib::RowStride(static_cast<uint64_t>(info.width), depth);
    const uint64_t imageSize = rowStride * rowCount;
    if (imageSize < 4 || imageSize > CQyDib::kMaxImageSize || (imageSize > size - at && !rules.shortRows))
        return false;
    out.pixels = data + at;
    out.rows = static_cast<uint32_t>(rowCount);
    out.stride = static_cast<uint32_t>(rowStride);
    return true;
}

// Premultiplies 32-bit pixels by their alpha; alpha 0 (a bitmap without alpha) is read as opaque.
void PremultiplyRows(CQyDib& picture) {
    for (uint32_t r = 0; r < picture.Rows(); ++r) {
        uint8_t* p = picture.Row(r);
        for (int32_t x = 0; x < picture.Width(); ++x, p += 4) {
            const uint8_t a = p[3];
            if (a == 0) {
                p[3] = 255;
            } else if (a != 255) {
                p[0] = PremultiplyByAlpha(a, p[0]);
                p[1] = PremultiplyByAlpha(a, p[1]);
                p[2] = PremultiplyByAlpha(a, p[2]);
            }
        }
    }
}

void ShowReadFailure(std::u16string_view text, std::u16string* error) {
    if (error)
        error->assign(text);
    if (const auto show = EnginePictureMessages().show)
        show(text, kReadCaption);
}

// A read-only mapping of a whole file, undone when it goes.
class MappedFile {
public:
    ~MappedFile() {
        if (data_)
            ::munmap(data_, size_);
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool Open(std::u16string_view path) {
        fd_ = OpenRegularFile(path);
        if (fd_ < 0)
            return false;
        struct stat st {};
        if (::fstat(fd_, &st) != 0)
            return false;
        size_ = static_cast<size_t>(st.st_size);
        return true;
    }
    bool Map() {
        void* p = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd_, 0);
        if (p == MAP_FAILED)
            return false;
        data_ = p;
        return true;
    }
    size_t Size() const { return size_; }
    int Descriptor() const { return fd_; }
    const uint8_t* Data() const { return static_cast<const uint8_t*>(data_); }

private:
    int fd_ = -1;
    void* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace

bool CQyDib::LoadFromMemory(const uint8_t* data, size_t size, bool withFileHeader, bool to24) {
    Clear();
    DibLayout layout;
    if (!ParseDib(data, size, withFileHeader, DibRules{}, layout))
        return false;
    if (!to24 || layout.info.bitCount != 32)
        return TakePixels(layout.info, layout.palette, layout.entries, layout.pixels, layout.rows, layout.stride);
    // Each pixel keeps its blue, green and red bytes.
    const uint64_t stride24 = RowStride(static_cast<uint64_t>(layout.info.width), 24);
    VzBitmapInfoHeader info = layout.info;
    info.bitCount = 24;
    if (!AllocateBits(stride24 * layout.rows))
        return false;
    for (uint32_t r = 0; r < layout.rows; ++r) {
        const uint8_t* s = layout.pixels + size_t{r} * layout.stride;
        uint8_t* d = bits.get() + size_t{r} * stride24;
        for (int32_t x = 0; x < info.width; ++x, s += 4, d += 3) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    }
    header = info;
    header.size = kInfoHeaderSize;
    header.compression = 0;
    header.imageSize = static_cast<uint32_t>(stride24 * layout.rows);
    stride = static_cast<uint32_t>(stride24);
    rows = layout.rows;
    return true;
}

bool CQyDib::LoadFromHGlobal(const uint8_t* data, size_t size) {
    Clear();
    DibRules rules;
    rules.allow16 = false;
    rules.largerHeaders = true;
    DibLayout layout;
    return ParseDib(data, size, false, rules, layout) &&
           TakePixels(layout.info, layout.palette, layout.entries, layout.pixels, layout.rows, layout.stride);
}

bool CQyDib::LoadPackedPicture(const uint8_t* block, size_t size) {
    Clear();
    if (!block || size < 8)
        return false;
    const uint64_t unpacked = Read32(block);
    const uint64_t packed = Read32(block + 4);
    if (packed > size - 8 || unpacked < kFileHeaderSize + kInfoHeaderSize || unpacked > packed * kMaxInflateRatio)
        return false;
    const uint64_t capacity = unpacked + 32;
    std::unique_ptr<uint8_t[]> image(new (std::nothrow) uint8_t[capacity]);
    if (!image || InflateBuffer(image.get(), capacity, block + 8, packed) != static_cast<int64_t>(unpacked))
        return false;
    DibRules rules;
    rules.paletteOfColorsUsed = false;
    DibLayout layout;
    return ParseDib(image.get(), static_cast<size_t>(unpacked), true, rules, layout) &&
           TakePixels(layout.info, layout.palette, layout.entries, layout.pixels, layout.rows, layout.stride);
}

size_t CQyDib::SaveToMemory(uint8_t* target, bool headersOnly) const {
    if (!bits)
        return 0;
    const uint32_t entries = PaletteEntriesOf(header.bitCount);
    const uint32_t offset = static_cast<uint32_t>(kFileHeaderSize + kInfoHeaderSize + 4 * entries);
    const uint64_t total = uint64_t{offset} + header.imageSize;
    if (target) {
        uint8_t* p = target;
        *p++ = 'B';
        *p++ = 'M';
        p = Put32(p, static_cast<uint32_t>(total));
        p = Put16(p, 0);
        p = Put16(p, 0);
        p = Put32(p, offset);
        p = Put32(p, kInfoHeaderSize);
        p = Put32(p, static_cast<uint32_t>(header.width));
        p = Put32(p, static_cast<uint32_t>(header.height));
        p = Put16(p, header.planes);
        p = Put16(p, header.bitCount);
        p = Put32(p, header.compression);
        p = Put32(p, header.imageSize);
        p = Put32(p, static_cast<uint32_t>(header.xPelsPerMeter));
        p = Put32(p, static_cast<uint32_t>(header.yPelsPerMeter));
        // The whole palette of the depth is written, or none: colours used 0 says exactly that. A smaller
        // count kept from a file read would make a reader take pixel rows from inside the palette, a larger
        // one make it look for a colour table that is not there.
        p = Put32(p, 0);
        p = Put32(p, header.colorsImportant);
        std::memcpy(p, palette.data(), size_t{entries} * 4);
        p += size_t{entries} * 4;
        if (!headersOnly)
            std::memcpy(p, bits.get(), header.imageSize);
    }
    return headersOnly ? offset : static_cast<size_t>(total);
}

std::vector<uint8_t> CQyDib::SaveToMemory() const {
    std::vector<uint8_t> out(SaveToMemory(nullptr, false));
    if (!out.empty())
        SaveToMemory(out.data(), false);
    return out;
}

bool CQyDib::ReadBmp(std::u16string_view fileName, std::u16string* error) {
    Clear();
    MappedFile file;
    if (!file.Open(fileName))
        return false;
    // An empty file has nothing to map.
    if (file.Size() == 0) {
        ShowReadFailure(u"CreateFileMapping() error", error);
        return false;
    }
    if (!file.Map()) {
        ShowReadFailure(u"MapViewOfFile() error", error);
        return false;
    }
    // The headers and the palette are read from the mapping; the rows go straight from the file into the
    // picture, so that a large photo is held once in memory rather than once more in the mapping's pages.
    // A file cut short gives the rows it holds, the others grey.
    DibLayout layout;
    if (!ParseDib(file.Data(), file.Size(), true, DibRules{true}, layout))
        return false;
    const uint64_t size = uint64_t{layout.rows} * layout.stride;
    const uint64_t offset = static_cast<uint64_t>(layout.pixels - file.Data());
    const uint64_t present = std::min<uint64_t>(size, file.Size() - offset);
    // A file cut short must still hold a fair share of its picture: the header alone would otherwise make
    // a few bytes ask for gigabytes of grey.
    if (present < layout.stride || present < size / kShortFileShare || !AllocateBits(size))
        return false;
    SetLayout(layout.info, layout.palette, layout.entries, layout.rows, layout.stride);
    const PictureProgressHook& progress = EnginePictureProgress();
    constexpr uint64_t kChunk = uint64_t{8} << 20;
    uint64_t done = 0;
    while (done < present) {
        const size_t want = static_cast<size_t>(std::min(kChunk, present - done));
        const ssize_t got = ::pread(file.Descriptor(), bits.get() + done, want, static_cast<off_t>(offset + done));
        if (got <= 0)
            break;
        done += static_cast<uint64_t>(got);
        progress.Report(done, size);
    }
    if (done < size) {
        std::memset(bits.get() + done, 0x80, static_cast<size_t>(size - done));
        damaged = true;
    }
    if (header.bitCount == 32)
        PremultiplyRows(*this);
    return true;
}

bool CQyDib::WriteBmp(std::u16string_view fileName) const {
    if (!bits)
        return false;
    std::vector<uint8_t> headers(SaveToMemory(nullptr, true));
    SaveToMemory(headers.data(), true);
    SafeFileWriter writer;
    if (!writer.Open(fileName))
        return false;
    writer.Write(headers.data(), headers.size());
    writer.Write(bits.get(), header.imageSize);
    return writer.Commit();
}

bool CQyDib::LoadFile(std::u16string_view fileName) {
    Clear();
    struct stat st {};
    if (::stat(ToNativePath(fileName).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const PictureLibraryHooks& library = EnginePictureLibrary();
    bool ok = false;
    if (GetFileExtension(fileName) == u"bmp")
        ok = ReadBmp(fileName);
    else if (library.load)
        ok = library.load(*this, fileName) && IsValid();
    if (!ok) {
        Clear();
        return false;
    }
    fileSize = static_cast<uint32_t>(static_cast<uint64_t>(st.st_size));
    return true;
}

bool CQyDib::SaveFile(std::u16string_view fileName) const {
    if (GetFileExtension(fileName) == u"bmp")
        return WriteBmp(fileName);
    const PictureLibraryHooks& library = EnginePictureLibrary();
    return library.save && IsValid() && library.save(*this, fileName);
}
