#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/font_index.h"
#include "fonts/qy_glyph.h"
#include "foundation/live_registry.h"
#include "foundation/qy_object.h"

// Family tag that the exported API tests before it trusts a font handle.
inline constexpr uint16_t kQyTagFont = 3241;

// Name of the source of a font opened from memory.
inline constexpr char16_t kEmbeddedFontFile[] = u"<embedded>";

struct TrueTypeFace;

// One font: either a font in the engine's vector format (read from a file, kept open to read glyphs on
// demand, or read whole from a file or a memory image) or a TrueType/OpenType face of the system, whose
// outlines FreeType reads. It hands out glyphs by character code, building each on first use.
class CQyFont : public CQyObject {
public:
    static constexpr size_t kMaxName = 63;       // characters of the name
    static constexpr size_t kMaxTableName = 62;  // characters SetName keeps
    static constexpr size_t kMaxFileName = 255;

    // A closed font: no name, no source, units 1.0, TrueType scale 10000.
    explicit CQyFont(uint64_t id = 0);
    ~CQyFont() override;

    // Opens a vector font file; with `readAll` every glyph is read now and the file closed, otherwise the
    // file stays open and glyphs are read when asked for. False (the font closed) for a file that cannot be
    // read or is not a vector font.
    bool Open(std::u16string_view fileName, bool readAll);
    // Opens a vector font image of `size` bytes and reads every glyph; the file name becomes "<embedded>".
    // False for an image that is not a vector font. A glyph whose record lies beyond the image is left out.
    bool OpenMem(const void* data, size_t size);
    // Opens a system face. `fileName`, when it names an existing font file, is opened directly; otherwise the
    // face name (with the bold and italic fields) is resolved through the system's font configuration, which
    // maps names such as "Arial" to an installed face. The file name is the one given, else the name of the
    // face's file. False only when no face can be opened; the font then answers every glyph request with the
    // framed box or null. The face itself is shared with the other fonts of the same file (font_face_cache.h);
    // the glyphs built from it are this font's own.
    bool OpenTT(std::u16string_view faceName, std::u16string_view fileName);
    // Frees every glyph and the index, closes the file and the face, clears name and file name.
    void Close();
    // Closes this font and copies the other's name, file name, flags, counts, version, units, memory use,
    // index and built glyphs (index and glyphs shared, not copied). A copy of a font that reads its glyphs on
    // demand opens its own handle on the same file. False (this font closed) when the other has no index
    // entry; TrueType faces are not copied.
    bool CopyFrom(const CQyFont& other);
    // Closes this font and takes over everything the other holds (vector font or face), leaving the other
    // closed. The object keeps its identity, so handles to it stay valid.
    void TakeFrom(CQyFont& other);

    // The glyph of a character code, built on first use. A code the font lacks gives the missing-character
    // box when `placeholder` is set, else null; so does a glyph that cannot be read.
    const CQyGlyph* GetGlyph(uint32_t code, bool placeholder);
    // Reads the glyph of index entry `entry` from the open file (record null) or from the record bytes (at
    // most `recordSize` of them) and stores it in the entry. False when the record is short or damaged.
    bool ReadGlyph(size_t entry, const uint8_t* record = nullptr, size_t recordSize = 0);

    // The advance width of a character in glyph units (the height of the letter I is 1), as a text measured
    // in this font moves on after it. A TrueType face answers from its metrics without building the outline,
    // for any code point (a synthesised bold included); a code the face lacks takes the advance of its
    // missing-character glyph. A vector font answers with the glyph's advance, the placeholder's for a
    // missing code. 0 for a closed font.
    double AdvanceOf(uint32_t code);
    // TrueType: the face is open. Vector font: the font's file is open (a font read whole into memory counts
    // as not open).
    bool IsOpen() const;
    // A font with an index or an open face.
    bool HasSource() const { return !index.empty() || IsTrueType(); }
    bool IsTrueType() const { return trueType != 0; }
    // A non-empty text replaces the name, cut to 62 characters.
    void SetName(std::u16string_view text);
    // True when the file name without folder and extension equals the font's, without regard to case; for
    // an "<embedded>" font the font's name stands for its file name.
    bool MatchesFileName(std::u16string_view fileName) const;
    // TrueType: the face has a glyph for the code. Vector font: the index holds the code.
    bool HasChar(uint32_t code) const;
    // The family and style FreeType reports for an open face (empty otherwise).
    std::u16string FaceFamily() const;
    std::u16string FaceStyle() const;

    // One entry of the glyph index of a vector font.
    using IndexEntry = CQyFontIndexEntry;

    std::u16string name;
    std::u16string fileName;
    uint8_t filled = 0;         // closed outlines that may be filled (always for TrueType)
    uint8_t widePoints = 0;     // five-byte point records
    uint8_t trueType = 0;
    uint8_t bold = 0;           // set by the caller before OpenTT
    uint8_t italic = 0;
    uint32_t loadedGlyphs = 0;
    int version = 0;
    double units = 1.0;
    double monoWidth = 0.0;     // the text style's monospace character width (0..3), kept with its font
    CQyFontIndex index;
    uint64_t memoryUsed = 0;
    CQyGlyph missingGlyph;

    // Metrics of a TrueType face in the units of a font whose cell is 10000 high (ascent + descent).
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t internalLeading = 0;
    int32_t externalLeading = 0;
    int32_t averageCharWidth = 0;  // the face's average character width (that of 'x' when it gives none)
    // Height of the letter I in those units: glyph coordinates are divided by it, so the cap height is 1.
    double scale = 10000.0;

private:
    // Common part of Open and OpenMem once the header is read.
    bool TakeHeader(const uint8_t* header);
    const CQyGlyph* GetTrueTypeGlyph(uint32_t code, bool placeholder);
    void StoreGlyph(IndexEntry& entry, std::unique_ptr<CQyGlyph> glyph);
    std::unique_ptr<CQyGlyph> BuildTrueTypeGlyph(uint32_t code);

    std::FILE* file = nullptr;
    std::unique_ptr<TrueTypeFace> face;
    // Glyphs of a TrueType face, by code: 256 pages of 256 entries, the pages listed and each made on first
    // use (a vector font, as most text styles hold, needs none of them).
    using GlyphPage = std::array<std::unique_ptr<CQyGlyph>, 256>;
    std::vector<std::unique_ptr<GlyphPage>> ttGlyphs;
    std::vector<uint8_t> ttAbsent;  // one bit per code: the face has no outline for it
    VzLiveMark live{this, VzLiveKind::Other};
};

// The font a host handle stands for: a live engine object with the font tag; null otherwise.
CQyFont* FontFromHandle(const void* handle);

// The font name of a vector font file (offset 8 of its first 100 bytes, at most 30 characters), whatever
// its tag. False when the file cannot be read or is shorter than 100 bytes.
bool ReadFontFileName(std::u16string_view fileName, std::u16string& out);

// The size of a vector font image in memory as its header, index and glyph records describe it, reading no
// further than `limit` bytes; 0 when the bytes are not a vector font. For images handed over without a
// size.
size_t MeasureVectorFontImage(const uint8_t* data, size_t limit);
