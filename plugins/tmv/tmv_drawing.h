#pragma once

// A 6.x Tolmar drawing read whole into memory before anything reaches the engine: the drawing header
// values the import uses, the eight tables in file order (the layers holding the entities) and the two
// extra data blocks.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tmv_entities.h"

class CTmvStream;

// The names of the records are compared as 8-bit texts without regard to ASCII case.
bool TmvNamesEqual(const std::string& a, const char* b);

class CTableRec {
public:
    virtual ~CTableRec() = default;
    virtual bool Read(CTmvStream& s) = 0;
    uint32_t id = 0;
    std::string name;
};

class CPage : public CTableRec {
public:
    static constexpr uint8_t kModel = 0x80;
    bool Read(CTmvStream& s) override;
    void MakeModel();
    uint8_t flags = 0;
    int32_t paperWidth = 210, paperHeight = 297;
};

class CLayer : public CTableRec {
public:
    static constexpr uint8_t kStandard = 0x80;
    bool Read(CTmvStream& s) override;
    uint8_t flags = 0;  // bit 1 locked, bit 2 printed, bit 3 switched off, bit 7 the layer "0"
    int16_t color = 7;
    int16_t lineWeight = -3;
    uint32_t linetypeId = 4000032765u;
    std::vector<std::unique_ptr<CEntity>> entities;
};

struct TmvLinetypeElement {
    double length = 0.0;
    unsigned char textOrShape[30] = {};  // UTF-16 text of a text element, or the u16 shape number
    std::string shapeFile;
    double x = 0.0, y = 0.0, scale = 1.0, rotation = 0.0;
    uint8_t flags = 0;  // bit 2: a shape element
};

class CLinetype : public CTableRec {
public:
    static constexpr size_t kMaxElements = 15;
    enum Kind : uint8_t { kPattern = 0, kByLayer = 1, kByBlock = 2, kContinuous = 3 };
    bool Read(CTmvStream& s) override;
    std::string description;
    double patternScale = 1.0;
    uint8_t kind = kPattern;
    std::vector<TmvLinetypeElement> elements;
};

class CTextStyle : public CTableRec {
public:
    static constexpr uint8_t kStandard = 0x80;
    bool Read(CTmvStream& s) override;
    uint8_t flags = 0;  // bit 1 upside down, bit 2 backward, bit 7 the style "Standard"
    std::string font, secondFont;
    double oblique = 0.0, height = 2.5, widthFactor = 1.0;
};

class CPntStyle : public CTableRec {
public:
    bool Read(CTmvStream& s) override;
};

class CDimStyle : public CTableRec {
public:
    bool Read(CTmvStream& s) override;
    uint8_t flags = 0;
};

class CBlock : public CTableRec {
public:
    static constexpr uint8_t kXref = 0x80;
    bool Read(CTmvStream& s) override;
    uint8_t flags = 0;
    double baseX = 0.0, baseY = 0.0;
    std::string referencePath;
    // The members in file order: the entity ids, and the entities once the load has found them.
    std::vector<uint32_t> memberIds;
    std::vector<CEntity*> members;
};

class CMlineStyle : public CTableRec {
public:
    static constexpr size_t kMaxElements = 10;
    bool Read(CTmvStream& s) override;
    uint16_t flags = 0;
};

// Table kinds, the reader's own numbering.
enum TmvTableKind { kTmvPages = 1, kTmvLayers = 2, kTmvLinetypes = 3, kTmvTextStyles = 4, kTmvDimStyles = 5,
                    kTmvBlocks = 6, kTmvMlineStyles = 7, kTmvPntStyles = 8 };

template <typename Rec>
struct CTable {
    std::vector<std::unique_ptr<Rec>> records;
};

class CTmvDrawing {
public:
    // Reads everything after the file header. A damaged header, table or tail ends the reading early with
    // success (what was read before the damage is imported); a damaged extra data block fails.
    bool Load(CTmvStream& s);

    CTable<CPage> pages;
    CTable<CLayer> layers;
    CTable<CLinetype> linetypes;
    CTable<CTextStyle> textStyles;
    CTable<CPntStyle> pntStyles;
    CTable<CDimStyle> dimStyles;
    CTable<CBlock> blocks;
    CTable<CMlineStyle> mlineStyles;

    // View rectangle of the model: the x of both corners, the y of both corners.
    double viewX1 = 0.0, viewY1 = 0.0, viewX2 = 0.0, viewY2 = 0.0;
    int32_t lineWeightScale = 0;
    int32_t defaultLineWeight = 0;
    uint32_t entityCount = 0;
    std::vector<unsigned char> extraData1, extraData2;

    // Number of entities in all layers.
    size_t CountEntities() const;

private:
    bool ReadHeader(CTmvStream& s);
    bool ReadTables(CTmvStream& s);
    bool ReadTail(CTmvStream& s);
    void ResolveBlockMembers();
};
