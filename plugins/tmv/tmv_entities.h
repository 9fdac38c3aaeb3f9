#pragma once

// The entities of a 6.x Tolmar drawing as the reader holds them: one object per record of a layer's
// entity list, read field by field. The eleven kinds the import turns into engine entities keep the fields
// the conversion uses; the nine others are read in step and keep nothing of their own.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CTmvStream;
class CLayer;

struct TmvPoint3 {
    double x = 0.0, y = 0.0, z = 0.0;
};

// Kind codes of the entity records.
enum TmvEntityKind : uint8_t {
    kTmvPoint = 1, kTmvLine = 2, kTmvPolyline = 3, kTmvArc = 4, kTmvText = 5, kTmvInsBlock = 6, kTmvShape = 7,
    kTmvFace = 8, kTmvSolid = 9, kTmvImage = 10, kTmvDim = 11, kTmvHatch = 12, kTmvLeader = 13, kTmvMline = 14,
    kTmvVport = 15, kTmvAttrib = 17, kTmvRect = 18, kTmvMText = 19, kTmvWinText = 20, kTmvCustom = 77,
};

// Flag bits of an entity.
inline constexpr uint16_t kTmvEntInBlock = 2;   // a member of a block definition
inline constexpr uint16_t kTmvEntFilled = 16;
inline constexpr uint16_t kTmvEntBorder = 32;   // an image drawn with its border

class CEntity {
public:
    explicit CEntity(uint8_t entityKind) : kind(entityKind) {}
    virtual ~CEntity() = default;
    CEntity(const CEntity&) = delete;
    CEntity& operator=(const CEntity&) = delete;

    // Reads the record (the common header, then the kind's own fields); false at the first failed read,
    // with the fields read so far kept.
    virtual bool Read(CTmvStream& s) = 0;

    uint32_t id = 0;
    uint8_t kind;
    uint32_t layerId = 0, linetypeId = 0, pageId = 0;
    int16_t color = 0;
    int16_t fillColor = 256;
    float ltScale = 1.0f;
    uint16_t flags = 0;
    int16_t lineWeight = -1;
    uint32_t key = 0;
    std::vector<unsigned char> extData;
    CLayer* ownerLayer = nullptr;

protected:
    // The header every record but an insert's attributes begins with.
    bool ReadHeader(CTmvStream& s);
};

// Creates the object of a kind code, or null for a code no record has.
std::unique_ptr<CEntity> CreateTmvEntity(uint8_t kind);

// The engine text alignment of a horizontal and a vertical alignment of the file.
int TmvTextAlign(uint8_t hAlign, uint8_t vAlign);

class CEntPoint : public CEntity {
public:
    CEntPoint() : CEntity(kTmvPoint) {}
    bool Read(CTmvStream& s) override;
    TmvPoint3 position;
    std::u16string label;
};

class CEntLine : public CEntity {
public:
    CEntLine() : CEntity(kTmvLine) {}
    bool Read(CTmvStream& s) override;
    uint8_t lineKind = 0;  // 0 segment, 1 construction line, 2 ray
    TmvPoint3 p1, p2;
};

struct TmvVertex {
    double x = 0.0, y = 0.0, z = 0.0, bulge = 0.0;
    float startWidth = 0.0f, endWidth = 0.0f;
};

class CEntPolyline : public CEntity {
public:
    CEntPolyline() : CEntity(kTmvPolyline) {}
    bool Read(CTmvStream& s) override;
    uint8_t plineKind = 0;  // 1 flat, 2 with vertex elevations
    int16_t fitType = 0;
    uint8_t closed = 0;
    double constWidth = 0.0;
    uint8_t hasConstWidth = 0;
    std::vector<TmvVertex> vertices;
};

class CEntArc : public CEntity {
public:
    CEntArc() : CEntity(kTmvArc) {}
    bool Read(CTmvStream& s) override;
    uint8_t arcKind = 1;  // 1 circle, 2 arc, 3 ellipse
    TmvPoint3 center;
    double radius = 1.0, minorRadius = 1.0, startAngle = 0.0, arcAngle = 0.0, rotation = 0.0;
};

class CEntText : public CEntity {
public:
    CEntText() : CEntity(kTmvText) {}
    bool Read(CTmvStream& s) override;
    uint8_t textKind = 0;  // 0 single line, 1 box text, 2 text on an arc
    TmvPoint3 position;
    std::u16string text;
    double height = 0.0, rotation = 0.0, widthFactor = 0.0, oblique = 0.0;
    uint8_t textFlags = 0, hAlign = 0, vAlign = 0, align = 0;
    uint32_t textStyleId = 0;
    double wrapWidth = 0.0;
    uint8_t attachment = 1;
    double arcRadius = 0.0, arcAngle = 0.0;
    uint8_t clockwise = 0;
};

class CEntAttrib : public CEntity {
public:
    explicit CEntAttrib(bool definition) : CEntity(kTmvAttrib), isDefinition(definition) {}
    bool Read(CTmvStream& s) override;
    // The tag as the engine keeps it: upper case, blanks turned into '_'.
    void SetTag(std::u16string_view text);

    bool isDefinition;
    TmvPoint3 position;
    double height = 2.5, rotation = 0.0, widthFactor = 1.0, oblique = 0.0;
    uint8_t textFlags = 0, hAlign = 0, vAlign = 0, align = 0;
    uint32_t textStyleId = 0;
    std::u16string tag, prompt, value, defaultValue;
};

class CEntInsBlock : public CEntity {
public:
    CEntInsBlock() : CEntity(kTmvInsBlock) {}
    bool Read(CTmvStream& s) override;
    uint32_t blockId = 0;
    TmvPoint3 position;
    TmvPoint3 scale{1.0, 1.0, 1.0};
    double rotation = 0.0;
    std::vector<std::unique_ptr<CEntAttrib>> attributes;
};

class CEntImage : public CEntity {
public:
    // Bits of imageFlags, set after reading.
    static constexpr uint8_t kPlaceholder = 1, kEcw = 3, kAbsoluteSize = 4;
    CEntImage() : CEntity(kTmvImage) {}
    bool Read(CTmvStream& s) override;
    double ActualWidth() const { return (imageFlags & kAbsoluteSize) ? width : width * scaleX; }
    double ActualHeight() const { return (imageFlags & kAbsoluteSize) ? height : height * scaleY; }
    std::string path;
    TmvPoint3 position;
    double width = 10.0, height = 10.0, scaleX = 1.0, scaleY = 1.0;
    uint8_t imageFlags = 0;
};

class CEntRect : public CEntity {
public:
    CEntRect() : CEntity(kTmvRect) {}
    bool Read(CTmvStream& s) override;
    TmvPoint3 center;
    double width = 1.0, height = 1.0, rotation = 0.0, cornerRadius = 0.0;
};

class CEntMText : public CEntity {
public:
    CEntMText() : CEntity(kTmvMText) {}
    bool Read(CTmvStream& s) override;
    TmvPoint3 position;
    std::u16string text;
    double height = 0.0, rotation = 0.0, widthFactor = 0.0, wrapWidth = 0.0, lineSpacing = 0.5;
    uint8_t align = 0;
    uint32_t textStyleId = 0;
};

class CEntWinText : public CEntity {
public:
    CEntWinText() : CEntity(kTmvWinText) {}
    bool Read(CTmvStream& s) override;
    TmvPoint3 position;
    std::u16string text;
    uint32_t textStyleId = 0;
    double height = 1.0, rotation = 0.0;
    uint8_t placement = 0;
};

// The kinds the import leaves out of the engine drawing: read in step, nothing kept.
class CEntSkipped : public CEntity {
public:
    explicit CEntSkipped(uint8_t entityKind) : CEntity(entityKind) {}
    bool Read(CTmvStream& s) override;
};
