/*
 * Reads vector fonts from a file or a memory image and hands out their glyphs by character code.
 * The header sizes the index, the index bytes are decoded and sorted by code, and glyph records go
 * through one parser that serves both sources before they are scaled and stored in their index
 * entries. A font that keeps its file open reads a glyph when it is first asked for; one read
 * whole has only the glyphs stored while opening. Opening, copying and taking over all close what
 * the font held before they fill it again. Requests on a TrueType font are passed on to the face
 * code.
 */
#include "fonts/qy_font.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "fonts/truetype_face.h"
#include "fonts/vector_font_format.h"
#include "foundation/ansi_text.h"
#include "foundation/path_text.h"
#include "foundation/regular_file.h"
#include "foundation/text_case.h"
#include "foundation/utf_convert.h"

namespace {

// Little-endian and signed: the bytes FE FF give 0xFFFE, which is -2.
int16_t I16(const uint8_t* p) { return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))); }

// Sequential reading of a glyph record from the font file or from memory; every read is all or nothing.
class RecordReader {
public:
    RecordReader(std::FILE* file) : file_(file) {}
    RecordReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool Read(void* out, size_t n) {
        // The stream keeps its own place here and pos_ stays 0, so Position() means something for
        // memory records only.
        if (file_)
            return std::fread(out, 1, n, file_) == n;
        // pos_ never exceeds size_, so the subtraction cannot wrap, whereas pos_ + n could for a
        // huge n.
        if (n > size_ - pos_)
            return false;
        std::memcpy(out, data_ + pos_, n);
        pos_ += n;
        return true;
    }
    // Bytes the record took so far (memory records).
    size_t Position() const { return pos_; }

private:
    std::FILE* file_ = nullptr;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t pos_ = 0;
};

// Reads one glyph record into `glyph` (coordinates still in file units). False for a short record.
bool ParseGlyphRecord(RecordReader& in, int version, bool widePoints, CQyGlyph& glyph, int16_t& right,
                      int16_t& advance) {
    uint8_t head[8];
    uint8_t contours = 0;
    uint8_t nameLength = 0;
    if (version == 1) {
        if (!in.Read(head, 5))
            return false;
        // A version 1 record has a five-byte head with a single width, which serves as both right
        // edge and advance, and it carries no glyph name.
        right = advance = I16(head);
        contours = head[4];
    } else {
        if (!in.Read(head, 8))
            return false;
        // The longer head keeps the two widths apart. Bytes 4 and 5 are read with it but not used.
        right = I16(head);
        advance = I16(head + 2);
        contours = head[6];
        nameLength = head[7];
    }
    if (nameLength > 0) {
        char name[256];
        // All nameLength bytes are consumed even when fewer are kept, because the contour sizes
        // follow directly after them. A one-byte length is at most 255, so the buffer always holds
        // it.
        if (!in.Read(name, nameLength))
            return false;
        size_t length = std::min<size_t>(nameLength, kVectorFontMaxGlyphName);
        length = std::find(name, name + length, '\0') - name;
        glyph.name = AnsiToWide(std::string_view(name, length));
    }
    uint8_t sizes[256];
    if (contours > 0 && !in.Read(sizes, contours))
        return false;
    // At most 255 contours of 255 points, that is 65025 points or 325125 bytes of wide records, so
    // a damaged record cannot ask for an unbounded buffer.
    size_t total = 0;
    glyph.contourSizes.resize(contours);
    for (size_t c = 0; c < contours; ++c) {
        glyph.contourSizes[c] = sizes[c];
        total += sizes[c];
    }
    const size_t pointSize = widePoints ? 5 : 4;
    std::vector<uint8_t> raw(total * pointSize);
    // A glyph without contours has no point bytes; its record is complete with the widths alone.
    if (total > 0 && !in.Read(raw.data(), raw.size()))
        return false;
    glyph.points.resize(total);
    if (widePoints)
        glyph.pointFlags.resize(total);
    for (size_t i = 0; i < total; ++i) {
        // With five-byte records point 3 starts at byte 15: x in bytes 15 and 16, y in 17 and 18,
        // the flag in 19. Four-byte records have no flag, and pointFlags is then left unsized.
        const uint8_t* p = raw.data() + i * pointSize;
        glyph.points[i] = CGePoint{static_cast<double>(I16(p)), static_cast<double>(I16(p + 2))};
        if (widePoints)
            glyph.pointFlags[i] = p[4];
    }
    return true;
}

// The end of the glyph record at `offset` of a memory image, or 0 when it does not lie within `size`.
size_t RecordEnd(const uint8_t* data, size_t size, size_t offset, int version, bool widePoints) {
    // This test also keeps size - offset from wrapping. The result 0 suits the caller, which takes
    // a maximum, so a bad record simply does not count.
    if (offset >= size)
        return 0;
    RecordReader in(data + offset, size - offset);
    CQyGlyph glyph;
    int16_t right = 0;
    int16_t advance = 0;
    if (!ParseGlyphRecord(in, version, widePoints, glyph, right, advance))
        return 0;
    return offset + in.Position();
}

}  // namespace

CQyFont::CQyFont(uint64_t id) : CQyObject(id, 0, kQyTagFont) { missingGlyph.MakeMissingGlyph(false); }

CQyFont::~CQyFont() { Close(); }

// Flags, version, units and scale are left as they were; whoever fills the font next sets those it
// needs. Closing twice does no harm, since the file pointer is nulled.
void CQyFont::Close() {
    index.clear();
    ttGlyphs.clear();
    ttAbsent.clear();
    face.reset();
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
    name.clear();
    fileName.clear();
    loadedGlyphs = 0;
    memoryUsed = 0;
}

// Expects a full header's worth of bytes and a font just closed, as it adds to memoryUsed. Nothing
// in the font changes when it returns false. On success the index has its final length but still
// holds no codes or offsets.
bool CQyFont::TakeHeader(const uint8_t* bytes) {
    VectorFontHeader header;
    // A font without units could not scale its coordinates; it is refused like a damaged header.
    if (!ParseVectorFontHeader(bytes, header) || header.units == 0)
        return false;
    version = header.version;
    name = header.name;
    units = header.units;
    filled = (header.flags & 1) ? 1 : 0;
    widePoints = header.widePoints ? 1 : 0;
    index.Edit().resize(header.glyphCount);
    memoryUsed += kVectorFontIndexEntrySize * header.glyphCount;
    return true;
}

namespace {
// Fills the index from its bytes; the index is kept in ascending code order for the look-up.
void FillIndex(std::vector<CQyFont::IndexEntry>& index, const uint8_t* bytes, uint64_t dataBase) {
    for (size_t i = 0; i < index.size(); ++i) {
        const uint8_t* e = bytes + i * kVectorFontIndexEntrySize;
        index[i].code = FontU16(e);
        // The stored offset counts from dataBase. The sum is made in 64 bits, so two large 32-bit
        // values cannot wrap round to a small, plausible offset.
        index[i].offset = dataBase + FontU32(e + 2);
    }
    // Stable, so entries with the same code stay in file order, and the look-up, which finds the
    // first of them, uses the one the file lists first.
    std::stable_sort(index.begin(), index.end(),
                     [](const CQyFont::IndexEntry& a, const CQyFont::IndexEntry& b) { return a.code < b.code; });
}
}  // namespace

bool CQyFont::Open(std::u16string_view path, bool readAll) {
    Close();
    trueType = 0;
    filled = 0;
    missingGlyph.MakeMissingGlyph(false);

    file = OpenRegularFileStream(path);
    if (!file)
        return false;
    uint8_t header[kVectorFontHeaderSize];
    if (std::fread(header, 1, sizeof header, file) != sizeof header || !TakeHeader(header)) {
        Close();
        return false;
    }
    // A short index means a damaged file: its entries would point anywhere, so the font is refused.
    std::vector<uint8_t> indexBytes(index.size() * kVectorFontIndexEntrySize);
    if (!indexBytes.empty() && std::fread(indexBytes.data(), 1, indexBytes.size(), file) != indexBytes.size()) {
        Close();
        return false;
    }
    FillIndex(index.Edit(), indexBytes.data(), FontU32(header + 64));
    if (readAll) {
        // The results are ignored on purpose of the loop: a damaged record leaves its own entry
        // without a glyph and the others still load. Once the file is closed such an entry is not
        // tried again.
        for (size_t i = 0; i < index.size(); ++i)
            ReadGlyph(i);
        std::fclose(file);
        file = nullptr;
    }
    fileName.assign(path.substr(0, kMaxFileName));
    return true;
}

bool CQyFont::OpenMem(const void* data, size_t size) {
    Close();
    trueType = 0;
    filled = 0;
    missingGlyph.MakeMissingGlyph(false);
    const auto* bytes = static_cast<const uint8_t*>(data);
    // TakeHeader gets no size, so the length must be tested before it. The same test keeps the
    // subtraction below from wrapping.
    if (!bytes || size < kVectorFontHeaderSize || !TakeHeader(bytes)) {
        Close();
        return false;
    }
    const size_t indexSize = index.size() * kVectorFontIndexEntrySize;
    if (indexSize > size - kVectorFontHeaderSize) {
        Close();
        return false;
    }
    FillIndex(index.Edit(), bytes + kVectorFontHeaderSize, FontU32(bytes + 64));
    for (size_t i = 0; i < index.size(); ++i) {
        // Each record may run up to the end of the image but not past it. Everything is copied
        // out, so the font does not need the image after this call.
        if (index[i].offset < size)
            ReadGlyph(i, bytes + index[i].offset, size - index[i].offset);
    }
    fileName = kEmbeddedFontFile;
    return true;
}

bool CQyFont::ReadGlyph(size_t entry, const uint8_t* record, size_t recordSize) {
    if (entry >= index.size())
        return false;
    // Edit() may replace a shared index, so the reference is taken from its result and not from an
    // earlier look-up.
    IndexEntry& e = index.Edit()[entry];
    auto glyph = std::make_unique<CQyGlyph>();
    int16_t right = 0;
    int16_t advance = 0;
    bool ok;
    if (record) {
        RecordReader in(record, recordSize);
        ok = ParseGlyphRecord(in, version, widePoints != 0, *glyph, right, advance);
    } else {
        // Glyphs are asked for in any order, so the file is positioned anew for each record.
        if (!file || e.offset > static_cast<uint64_t>(INT64_MAX) ||
            std::fseek(file, static_cast<long>(e.offset), SEEK_SET) != 0)
            return false;
        RecordReader in(file);
        ok = ParseGlyphRecord(in, version, widePoints != 0, *glyph, right, advance);
    }
    if (!ok)
        return false;
    // Brings file units to glyph units: with units 20, a coordinate of 15 becomes 0.75. TakeHeader
    // has ruled out a zero divisor.
    for (CGePoint& p : glyph->points) {
        p.x /= units;
        p.y /= units;
    }
    glyph->right = right / units;
    glyph->advance = advance / units;
    StoreGlyph(e, std::move(glyph));
    return true;
}

void CQyFont::StoreGlyph(IndexEntry& entry, std::unique_ptr<CQyGlyph> glyph) {
    // The size is added before the move, which leaves the local pointer null. Both counters only
    // grow here, so storing into an entry that already has a glyph would count it twice.
    memoryUsed += glyph->MemorySize();
    ++loadedGlyphs;
    entry.glyph = std::move(glyph);
}

const CQyGlyph* CQyFont::GetGlyph(uint32_t code, bool placeholder) {
    if (trueType)
        return GetTrueTypeGlyph(code, placeholder);
    const CQyGlyph* found = nullptr;
    // Index codes are 16 bits wide, so a larger code cannot be present.
    if (code <= 0xFFFF) {
        // Finds the first entry not below the code, which need not be a match: among 65, 66 and 70
        // a search for 68 stops at 70, and the comparison below turns it down.
        auto it = std::lower_bound(index.begin(), index.end(), code,
                                   [](const IndexEntry& e, uint32_t c) { return e.code < c; });
        if (it != index.end() && it->code == code) {
            // Reading the glyph may give this font an index of its own: the entry is found again by number.
            const size_t entry = static_cast<size_t>(it - index.begin());
            // An entry whose read failed stays empty, so it is read again at the next request
            // while the file is open.
            if (!it->glyph && file)
                ReadGlyph(entry);
            found = index[entry].glyph.get();
        }
    }
    if (!found && placeholder)
        return &missingGlyph;
    return found;
}

bool CQyFont::CopyFrom(const CQyFont& other) {
    // Must come before Close(), which would otherwise destroy the very font to be copied.
    if (&other == this)
        return !index.empty();
    Close();
    // Tested after Close(), so a refused copy leaves this font closed, not with its old content.
    if (other.index.empty() || other.trueType)
        return false;
    name = other.name;
    fileName = other.fileName;
    filled = other.filled;
    widePoints = other.widePoints;
    trueType = 0;
    loadedGlyphs = other.loadedGlyphs;
    version = other.version;
    units = other.units;
    memoryUsed = other.memoryUsed;
    missingGlyph.MakeMissingGlyph(false);
    index.ShareWith(other.index);
    // A font that reads its glyphs on demand keeps doing so from its own handle on the same file.
    if (other.file)
        file = OpenRegularFileStream(fileName);
    return true;
}

bool CQyFont::IsOpen() const { return trueType ? face != nullptr : file != nullptr; }

void CQyFont::SetName(std::u16string_view text) {
    if (text.empty())
        return;
    name.assign(text.substr(0, SurrogateSafeLength(text, kMaxTableName)));
}

bool CQyFont::MatchesFileName(std::u16string_view other) const {
    const std::u16string title = GetFileTitle(other, false);
    // An embedded font has no path to strip, so its name is compared as it stands.
    if (fileName == kEmbeddedFontFile)
        return EqualsNoCase(title, name);
    return EqualsNoCase(title, GetFileTitle(fileName, false));
}

bool ReadFontFileName(std::u16string_view path, std::u16string& out) {
    std::FILE* f = OpenRegularFileStream(path);
    if (!f)
        return false;
    uint8_t header[kVectorFontHeaderSize];
    const bool ok = std::fread(header, 1, sizeof header, f) == sizeof header;
    // Closed before the length is judged, so a short file does not leak the handle; `out` is then
    // left untouched.
    std::fclose(f);
    if (!ok)
        return false;
    out = VectorFontHeaderName(header);
    return true;
}

size_t MeasureVectorFontImage(const uint8_t* data, size_t limit) {
    VectorFontHeader header;
    if (!data || limit < kVectorFontHeaderSize || !ParseVectorFontHeader(data, header))
        return 0;
    const size_t indexEnd = kVectorFontHeaderSize + header.glyphCount * kVectorFontIndexEntrySize;
    if (indexEnd > limit)
        return 0;
    // Records may lie in any order, so the furthest end counts: with the index ending at 160 and
    // records ending at 220, 0 (unreadable) and 190, the result is 220. A font without readable
    // records measures to the end of its index.
    size_t end = indexEnd;
    for (size_t i = 0; i < header.glyphCount; ++i) {
        const uint8_t* e = data + kVectorFontHeaderSize + i * kVectorFontIndexEntrySize;
        const uint64_t offset = static_cast<uint64_t>(header.dataBase) + FontU32(e + 2);
        if (offset >= limit)
            continue;
        end = std::max(end, RecordEnd(data, limit, static_cast<size_t>(offset), header.version, header.widePoints));
    }
    return end;
}

void CQyFont::TakeFrom(CQyFont& other) {
    if (&other == this)
        return;
    Close();
    name = std::move(other.name);
    fileName = std::move(other.fileName);
    filled = other.filled;
    widePoints = other.widePoints;
    trueType = other.trueType;
    bold = other.bold;
    italic = other.italic;
    loadedGlyphs = other.loadedGlyphs;
    version = other.version;
    units = other.units;
    monoWidth = other.monoWidth;
    index = std::move(other.index);
    memoryUsed = other.memoryUsed;
    missingGlyph.CopyFrom(other.missingGlyph);
    ascent = other.ascent;
    descent = other.descent;
    internalLeading = other.internalLeading;
    externalLeading = other.externalLeading;
    averageCharWidth = other.averageCharWidth;
    scale = other.scale;
    file = other.file;
    // Ownership has passed to this font; without the null, other.Close() below would close the
    // handle now used here.
    other.file = nullptr;
    face = std::move(other.face);
    ttGlyphs = std::move(other.ttGlyphs);
    ttAbsent = std::move(other.ttAbsent);
    // Moved-from strings and containers have no guaranteed content, and the counters were only
    // copied; closing brings them all to the empty state.
    other.Close();
}

// The registry is asked before the pointer is followed, so a stale or foreign handle gives null
// without being read. The tag is checked before the cast to the font type, since other kinds of
// object share the same registry kind.
CQyFont* FontFromHandle(const void* handle) {
    // Every engine object registered as VzLiveKind::Other is a CQyObject, so its tag can be read.
    if (!LiveObjects().IsLive(handle, VzLiveKind::Other))
        return nullptr;
    auto* object = static_cast<CQyObject*>(const_cast<void*>(handle));
    return object->tag == kQyTagFont ? static_cast<CQyFont*>(object) : nullptr;
}
