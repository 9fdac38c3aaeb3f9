#pragma once

// Writes Tolmar drawings (.tmv) field by field for the tests: the 8-byte file header, the 6.x drawing header,
// table sections with their records, every entity record kind, the tail and the extra data blocks, each
// laid out for the format version it is written for. Values not given take the earlier product's defaults.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tmv_test {

// Little-endian fields appended to a byte string.
class TmvBytes {
public:
    template <typename T>
    TmvBytes& Put(T value) {
        char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        bytes.append(raw, sizeof(T));
        return *this;
    }
    TmvBytes& U8(uint8_t v) { return Put(v); }
    TmvBytes& U16(uint16_t v) { return Put(v); }
    TmvBytes& I16(int16_t v) { return Put(v); }
    TmvBytes& U32(uint32_t v) { return Put(v); }
    TmvBytes& I32(int32_t v) { return Put(v); }
    TmvBytes& F32(float v) { return Put(v); }
    TmvBytes& F64(double v) { return Put(v); }
    TmvBytes& Zeros(size_t n) {
        bytes.append(n, '\0');
        return *this;
    }
    TmvBytes& Raw(const std::string& b) {
        bytes += b;
        return *this;
    }
    // u16 byte count and the bytes.
    TmvBytes& Text8(const std::string& t) {
        U16(static_cast<uint16_t>(t.size()));
        return Raw(t);
    }
    // u16 unit count and the UTF-16LE units.
    TmvBytes& WText(const std::u16string& t) {
        U16(static_cast<uint16_t>(t.size()));
        for (char16_t c : t)
            U16(c);
        return *this;
    }
    // u32 unit count and the units.
    TmvBytes& WChars(const std::u16string& t) {
        U32(static_cast<uint32_t>(t.size()));
        for (char16_t c : t)
            U16(c);
        return *this;
    }
    // A u32 length and the bytes.
    TmvBytes& Block(const std::string& b) {
        U32(static_cast<uint32_t>(b.size()));
        return Raw(b);
    }
    std::string bytes;
};

// "TMV", the version as four digits and one reserved byte.
std::string TmvFileHeader(int version);

// ---- 6.x entities ----

// The common header of an entity record.
struct Ent6 {
    uint32_t id = 0, layerId = 0, linetypeId = 0, pageId = 1;
    int16_t color = 256, fillColor = 7;
    float ltScale = 1.0f;
    uint16_t flags = 0;
    int16_t lineWeight = -1;
    uint32_t key = 0;
    std::string ext;  // extension data (versions from 641)
};

struct P3 {
    double x = 0.0, y = 0.0, z = 0.0;
};

// Each returns the kind code followed by the record, as it stands in a layer's entity list.
std::string Point6(int v, const Ent6& h, P3 p, const std::u16string* label = nullptr);
std::string Line6(int v, const Ent6& h, uint8_t lineKind, P3 a, P3 b);
struct Vertex6 {
    double x = 0.0, y = 0.0, z = 0.0, bulge = 0.0;
    float startWidth = 0.0f, endWidth = 0.0f;
};
struct Pline6 {
    uint8_t kind = 1;
    int16_t fitType = 0;
    uint8_t closed = 0;
    double constWidth = 0.0;
    uint8_t hasConstWidth = 0;
    std::vector<Vertex6> vertices;
    uint32_t values = 0, items = 0;
};
std::string Polyline6(int v, const Ent6& h, const Pline6& p);
struct Arc6 {
    uint8_t kind = 1;
    P3 center;
    double radius = 1.0, minorRadius = 1.0, start = 0.0, sweep = 0.0, rotation = 0.0;
};
std::string Arc6Record(int v, const Ent6& h, const Arc6& a);
struct Text6 {
    uint8_t kind = 0;
    P3 position;
    std::u16string text;
    double height = 2.5, rotation = 0.0, widthFactor = 1.0, oblique = 0.0;
    uint8_t textFlags = 0, hAlign = 0, vAlign = 0;
    uint32_t styleId = 0;
    double wrapWidth = 0.0;
    uint8_t attachment = 1;
    double arcRadius = 0.0, arcAngle = 0.0;
    uint8_t clockwise = 0;
};
std::string Text6Record(int v, const Ent6& h, const Text6& t);
struct Attrib6 {
    P3 position;
    double height = 2.5, rotation = 0.0, widthFactor = 1.0, oblique = 0.0;
    uint8_t textFlags = 0, hAlign = 0, vAlign = 0;
    uint32_t styleId = 0;
    std::u16string tag, prompt, value, defaultValue;
    // The short prefix of an insert's attributes.
    uint32_t id = 0, layerId = 0, linetypeId = 0;
    int16_t color = 256, lineWeight = -1;
};
std::string AttDef6(int v, const Ent6& h, const Attrib6& a);
struct Insert6 {
    uint32_t blockId = 0;
    P3 position;
    P3 scale{1.0, 1.0, 1.0};
    double rotation = 0.0;
    std::string obsoleteName;
    std::vector<Attrib6> attributes;
};
std::string Insert6Record(int v, const Ent6& h, const Insert6& ins);
struct Image6 {
    std::string path;
    P3 position;
    double width = 10.0, height = 10.0, scaleX = 1.0, scaleY = 1.0;
    uint32_t points = 0;
};
std::string Image6Record(int v, const Ent6& h, const Image6& img);
struct Rect6 {
    P3 center;
    double width = 1.0, height = 1.0, rotation = 0.0, cornerRadius = 0.0;
};
std::string Rect6Record(int v, const Ent6& h, const Rect6& r);
struct MText6 {
    P3 position;
    std::u16string text;
    double height = 2.5, rotation = 0.0, widthFactor = 1.0, wrapWidth = 0.0, lineSpacing = 1.0;
    uint8_t align = 0;
    uint32_t styleId = 0;
};
std::string MText6Record(int v, const Ent6& h, const MText6& m);
struct WinText6 {
    P3 position;
    std::u16string text;
    uint32_t styleId = 0;
    double height = 1.0, rotation = 0.0;
    uint8_t placement = 0;
};
std::string WinText6Record(int v, const Ent6& h, const WinText6& w);
// The kinds the import leaves out: each with the counts of its arrays (where it has some).
std::string Shape6(int v, const Ent6& h);
std::string Face6(int v, const Ent6& h, uint8_t corners);
std::string Solid6(int v, const Ent6& h);
std::string Dim6(int v, const Ent6& h, const std::string& text);
std::string Hatch6(int v, const Ent6& h, int32_t na, int32_t nb, uint32_t nc, uint16_t nd, uint32_t nl = 0);
std::string Leader6(int v, const Ent6& h, const std::u16string& text, uint32_t points);
std::string Mline6(int v, const Ent6& h, uint32_t vertices);
std::string Vport6(int v, const Ent6& h);
std::string Custom6(int v, const Ent6& h, const std::string& data);
// One record of every kind, each with its own id from `firstId` on, on page 1 and layer `layerId`.
std::vector<std::string> EveryKind6(int v, uint32_t firstId, uint32_t layerId);

// ---- 6.x tables ----

struct Page6 {
    uint32_t id = 1;
    std::string name = "Model";
    uint8_t flags = 0x80;
    int32_t width = 0, height = 0;
};
struct Layer6 {
    uint32_t id = 1;
    std::string name = "0";
    uint8_t flags = 0x80;
    int16_t color = 7, lineWeight = -3;
    uint32_t linetypeId = 0;
    std::string extra;
    std::vector<std::string> entities;  // each a kind code and its record
};
struct LtElement6 {
    double length = 0.0;
    std::u16string text;  // a text element
    uint16_t shape = 0;   // a shape element's number (flags bit 2)
    std::string shapeFile;
    double x = 0.0, y = 0.0, scale = 1.0, rotation = 0.0;
    uint8_t flags = 0;
};
struct Linetype6 {
    uint32_t id = 1;
    std::string name;
    std::string description;
    double scale = 1.0;
    uint8_t kind = 0;
    std::vector<LtElement6> elements;
};
struct TextStyle6 {
    uint32_t id = 1;
    std::string name;
    uint8_t flags = 0;
    std::string font = "Arial", secondFont;
    double oblique = 0.0, height = 2.5, widthFactor = 1.0;
};
struct Block6 {
    uint32_t id = 1;
    std::string name;
    uint8_t flags = 0;
    double baseX = 0.0, baseY = 0.0;
    std::string path;
    std::vector<uint32_t> members;
};

// Records of the tables with their usual fields given.
inline Page6 MakePage(uint32_t id, std::string name, uint8_t flags, int32_t width = 210, int32_t height = 297) {
    Page6 p;
    p.id = id, p.name = std::move(name), p.flags = flags, p.width = width, p.height = height;
    return p;
}
inline Layer6 MakeLayer(uint32_t id, std::string name, uint8_t flags, int16_t color = 7, int16_t lineWeight = -3,
                        uint32_t linetypeId = 0) {
    Layer6 l;
    l.id = id, l.name = std::move(name), l.flags = flags, l.color = color, l.lineWeight = lineWeight;
    l.linetypeId = linetypeId;
    return l;
}
inline LtElement6 Dash(double length) {
    LtElement6 e;
    e.length = length;
    return e;
}
inline Linetype6 MakeLinetype(uint32_t id, std::string name, std::string description = {}, double scale = 1.0,
                              uint8_t kind = 0, std::vector<LtElement6> elements = {}) {
    Linetype6 l;
    l.id = id, l.name = std::move(name), l.description = std::move(description), l.scale = scale, l.kind = kind;
    l.elements = std::move(elements);
    return l;
}
inline TextStyle6 MakeTextStyle(uint32_t id, std::string name, uint8_t flags = 0, std::string font = "Arial",
                                std::string secondFont = {}, double oblique = 0.0, double height = 2.5,
                                double widthFactor = 1.0) {
    TextStyle6 t;
    t.id = id, t.name = std::move(name), t.flags = flags, t.font = std::move(font);
    t.secondFont = std::move(secondFont), t.oblique = oblique, t.height = height, t.widthFactor = widthFactor;
    return t;
}
inline Block6 MakeBlock(uint32_t id, std::string name, uint8_t flags = 0, double baseX = 0.0, double baseY = 0.0,
                        std::string path = {}, std::vector<uint32_t> members = {}) {
    Block6 b;
    b.id = id, b.name = std::move(name), b.flags = flags, b.baseX = baseX, b.baseY = baseY;
    b.path = std::move(path), b.members = std::move(members);
    return b;
}

struct Drawing6 {
    int version = 650;
    double viewX1 = 0.0, viewY1 = 0.0, viewX2 = 100.0, viewY2 = 50.0;
    int32_t lineWeightScale = 0, defaultLineWeight = 25;
    uint8_t settingsCount = 0;
    std::vector<Page6> pages{Page6{}};
    std::vector<Layer6> layers{Layer6{}};
    std::vector<Linetype6> linetypes;
    std::vector<TextStyle6> textStyles;
    uint32_t pointStyles = 1, dimStyles = 1, mlineStyles = 1;
    std::vector<Block6> blocks;
    std::string extra1, extra2;
};

// The whole file.
std::string WriteDrawing6(const Drawing6& d);
// Offsets of the sections in a written file, for tests that damage one of them.
struct Sections6 {
    size_t header = 8, pages = 0, layers = 0, linetypes = 0, textStyles = 0, pointStyles = 0, dimStyles = 0,
           blocks = 0, mlineStyles = 0, tail = 0, extra = 0, end = 0;
};
std::string WriteDrawing6(const Drawing6& d, Sections6& at);

// A 6.x file of `count` mixed entities (lines, circles, arcs, polylines, texts) on ten layers, laid out on a
// grid of a thousand columns: the large drawings of the speed checks.
std::string MixedDrawing6(int64_t count);

}  // namespace tmv_test
