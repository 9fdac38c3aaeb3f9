#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The records of one DXF import besides the entities: the HEADER variables and the records of the LTYPE,
// LAYER, STYLE and BLOCK_RECORD tables and of the BLOCKS section. Names are compared without regard to
// case everywhere in the reader; record names are cut to kMaxName characters.

class CDxfEntity;  // dxf_entities.h
class CDxfReader;  // dxf_reader.h
class CDxfLtype;
class CDxfStyle;

using DxfPoint = std::array<double, 3>;  // x, y, z

inline constexpr size_t kDxfMaxName = 255;

// True when the two names are equal without regard to case (the engine's case folding, EqualsNoCase).
bool DxfSameName(std::u16string_view a, std::u16string_view b);
// The name with its letters folded as DxfSameName folds them: equal folded names are the same name.
std::u16string DxfFoldedName(std::u16string_view name);

// The HEADER variables the import keeps, at their defaults until read.
struct CDxfHeader {
    int m_version = 1021;
    double m_angBase = 0.0;  // radians
    int m_angDir = 0;
    int m_aUnits = 0;
    int m_auPrec = 4;
    int m_ceColor = 256;
    double m_celtScale = 1.0;
    std::u16string m_celType = u"BYLAYER";
    int m_celWeight = -1;
    std::u16string m_cLayer = u"0";
    std::u16string m_comments;
    int m_codePage = 0;
    DxfPoint m_extMax{};
    DxfPoint m_extMin{};
    uint64_t m_handSeed = 0;
    DxfPoint m_insBase{};
    int m_insUnits = 4;
    double m_ltScale = 1.0;
    int m_lUnits = 4;
    int m_luPrec = 3;
    int m_lwDisplay = 0;
    int m_pdMode = 0;
    double m_pdSize = 0.0;
    DxfPoint m_pExtMax{};
    DxfPoint m_pExtMin{};
    DxfPoint m_pInsBase{};
    int m_pLimCheck = 0;
    DxfPoint m_pLimMax{};
    DxfPoint m_pLimMin{};
    int m_pLineGen = 0;
    double m_pLineWid = 0.0;
    double m_textSize = 2.5;
    std::u16string m_textStyle = u"Standard";

    void Reset() { *this = CDxfHeader{}; }
    // Sets m_codePage from a $DWGCODEPAGE name (0 for a name not listed); returns it.
    int SetCodePage(std::u16string_view name);
};

// Common part of the four table records.
class CDxfTableRecord {
public:
    virtual ~CDxfTableRecord() = default;
    const std::u16string& Name() const { return m_name; }

    // Frees the record's texts and lists once the import has made its engine record: the entities still
    // name the record (by pointer), but need nothing of it besides m_converted.
    virtual void ReleaseTexts();

    CDxfReader* m_owner = nullptr;  // the reader that created the record
    uint64_t m_handle = 0;          // 0: none
    void* m_converted = nullptr;    // the engine record the import made of it; null before, or none made

protected:
    std::u16string m_name;  // at most kDxfMaxName characters
};

class CDxfLayer : public CDxfTableRecord {
public:
    // The name; m_isLayer0 is set when it is exactly "0".
    void SetName(std::u16string_view name);
    // Setters that keep the invariants below; a value out of range changes nothing.
    void SetColor(int color);          // 1..255
    void SetTrueColor(int color);      // negative: -1; else its low 24 bits
    void SetLineWeight(int weight);    // -3 or 0..1000
    void SetLtypeName(std::u16string_view name);  // also clears m_ltype
    void ReleaseTexts() override;

    std::u16string m_ltypeName = u"Continuous";
    bool m_isLayer0 = false;
    int m_color = 7;
    int m_trueColor = -1;  // 0x00BBGGRR, -1 none
    bool m_off = false;
    bool m_frozen = false;
    bool m_frozenNewVp = false;
    bool m_locked = false;
    bool m_plot = true;
    int m_lineWeight = -3;
    CDxfLtype* m_ltype = nullptr;  // linked after the parse
};

struct CDxfLtypeElement {
    double m_length = 0.0;
    std::u16string m_text;  // at most 15 characters
    int m_shape = 0;
    uint64_t m_styleHandle = 0;
    CDxfStyle* m_style = nullptr;  // linked after the parse
    double m_scale = 0.0;
    double m_rotation = 0.0;  // as read
    bool m_absRotation = false;
    double m_offsetX = 0.0;
    double m_offsetY = 0.0;
};

class CDxfLtype : public CDxfTableRecord {
public:
    // Longest pattern text handed to the engine, in characters.
    static constexpr size_t kMaxPatternText = 1019;
    // The name; also sets m_kind (1 "Continuous", 2 "ByLayer", 3 "ByBlock", 0 any other; any case).
    void SetName(std::u16string_view name);
    // A new array of `count` zeroed elements (a negative count gives none).
    void SetElementCount(int count);
    int Count() const { return static_cast<int>(m_elements.size()); }
    // The engine's pattern text of the elements ("12.7,-6.35", shapes and texts in brackets); false with
    // an empty text when there are no elements or the text would be shorter than 2 characters.
    bool PatternText(std::u16string& out) const;
    void ReleaseTexts() override;

    std::u16string m_description;
    int m_kind = 0;
    std::vector<CDxfLtypeElement> m_elements;
    int m_flags = 0;
    double m_patternLength = 0.0;
};

class CDxfStyle : public CDxfTableRecord {
public:
    // The name; sets m_isStandard when it is "Standard" (any case), never clears it.
    void SetName(std::u16string_view name);
    void ReleaseTexts() override;

    std::u16string m_font;
    std::u16string m_bigFont;
    double m_height = 0.0;
    double m_lastHeight = 0.0;
    double m_widthFactor = 1.0;
    double m_oblique = 0.0;  // radians
    bool m_backward = false;
    bool m_upsideDown = false;
    int m_fontFlags = 0;
    bool m_shapeFile = false;
    bool m_vertical = false;
    bool m_isStandard = false;
};

class CDxfBlock : public CDxfTableRecord {
public:
    CDxfBlock();
    ~CDxfBlock() override;
    // The name; sets m_space: 1 for "*Model_Space", 2 when its first 12 characters are "*Paper_Space",
    // 0 otherwise (any case).
    void SetName(std::u16string_view name);
    // The texts go; the entity records stay (they are converted after the tables).
    void ReleaseTexts() override;

    std::u16string m_description;
    std::u16string m_xrefPath;
    DxfPoint m_base{};
    int m_recordFlags = 0;
    int m_explodable = 1;
    int m_scalable = 0;
    int m_flags = 0;
    int m_space = 0;
    std::vector<std::unique_ptr<CDxfEntity>> m_entities;  // the block owns its entity records
};
