/*
 * Turns plain structures into the bytes of a 6.x drawing, with the version deciding which fields
 * exist and how wide they are. An entity function starts its record with Begin, appends its own
 * fields and returns a finished string; callers put these strings into a layer, and WriteDrawing6
 * pastes them in unchanged between its tables. Entities must therefore be made for the same
 * version as the drawing that holds them. Nothing is shared between calls, and fields a version
 * lacks are dropped silently, so a value set in a structure may not reach the file.
 */
#include "tmv_test_writer.h"

namespace tmv_test {

namespace {

void PutP3(TmvBytes& b, P3 p) { b.F64(p.x).F64(p.y).F64(p.z); }

// Writes the kind code and the header common to the entity records. Its size depends on the
// version: 46 bytes at 613, and 53 at 650 with empty extension data, from the second colour (2),
// the wider flags (1) and the length of the extension block (4).
TmvBytes Begin(uint8_t code, int v, const Ent6& h) {
    TmvBytes b;
    b.U8(code).U32(h.id).U32(h.layerId).U32(h.linetypeId).U32(h.pageId).I16(h.color);
    if (v >= 622)
        b.I16(h.fillColor);
    b.U32(0).U32(0).U32(0).F32(1.0f).F32(h.ltScale);
    // Before 643 only the low eight flag bits reach the file.
    if (v < 643)
        b.U8(static_cast<uint8_t>(h.flags));
    else
        b.U16(h.flags);
    b.I16(h.lineWeight).U32(h.key);
    if (v >= 641)
        b.Block(h.ext);
    return b;
}

// Shared by attribute definitions and the attributes of an insert. The constants 9 and -7 stand in
// fields with no counterpart in Attrib6, so a reader that takes the wrong field gets a value
// unlike the defaults.
void PutAttribute(TmvBytes& b, const Attrib6& a) {
    b.F64(9).F64(9).F64(9);  // a first point nobody uses
    PutP3(b, a.position);
    b.U8(0).F64(a.height).F64(a.rotation).F64(a.widthFactor).F64(a.oblique);
    b.U8(a.textFlags).U8(a.hAlign).U8(a.vAlign).F64(-7).F64(-7).U32(a.styleId);
    b.WText(a.tag).WText(a.prompt).WText(a.value).WText(a.defaultValue);
}

// Used for text styles and point styles alike. Up to 616 the font is not written at all, only a
// zero u32; 617 and 618 put two other strings before it; from 619 it stands alone.
void PutSettingsText(TmvBytes& b, int v, const std::string& font) {
    if (v <= 616) {
        b.U32(0);
        return;
    }
    if (v <= 618)
        b.Text8("old").Text8("older");
    b.Text8(font);
}

}  // namespace

// Pads to four digits, so 649 gives "TMV0649x". Cutting at four digits keeps the header at 8 bytes
// for longer numbers too.
std::string TmvFileHeader(int version) {
    std::string digits = std::to_string(version);
    while (digits.size() < 4)
        digits.insert(digits.begin(), '0');
    return "TMV" + digits.substr(0, 4) + "x";
}

std::string Point6(int v, const Ent6& h, P3 p, const std::u16string* label) {
    TmvBytes b = Begin(1, v, h);
    PutP3(b, p);
    // Without a label the record ends after this zero.
    b.U32(label ? 1 : 0);
    if (label) {
        b.U32(0).F32(0).F32(1).F32(1);
        if (v >= 637)
            b.U32(0);
        // The length is a single byte here, unlike the other texts, so a label must stay below 256
        // units.
        b.U8(static_cast<uint8_t>(label->size()));
        for (char16_t c : *label)
            b.U16(c);
    }
    return b.bytes;
}

std::string Line6(int v, const Ent6& h, uint8_t lineKind, P3 a, P3 c) {
    TmvBytes b = Begin(2, v, h);
    b.U8(lineKind);
    PutP3(b, a);
    PutP3(b, c);
    return b.bytes;
}

std::string Polyline6(int v, const Ent6& h, const Pline6& p) {
    TmvBytes b = Begin(3, v, h);
    b.U8(p.kind).I16(p.fitType).U8(p.closed).U8(0).U32(0).U8(1).F64(0).F64(p.constWidth).U8(p.hasConstWidth).U8(0);
    b.F64(0).F64(0).Zeros(48).U16(16).U16(16).U16(1).U16(1).U8(0);
    // The three counts stand together ahead of the arrays, which must follow in the same order. A
    // vertex takes 40 bytes, a value 8 and an item 9, so the 3, 2 and 1 of EveryKind6 make 145
    // bytes.
    b.U32(static_cast<uint32_t>(p.vertices.size())).U32(p.values).U32(p.items);
    for (const Vertex6& x : p.vertices)
        b.F64(x.x).F64(x.y).F64(x.z).F64(x.bulge).F32(x.startWidth).F32(x.endWidth);
    // These four floats per vertex have no count of their own; a reader has to derive their
    // presence from the version and the fit type.
    if (v >= 627 && p.fitType == 8)
        for (size_t i = 0; i < p.vertices.size(); ++i)
            b.F32(0.5f).F32(1).F32(0.5f).F32(1);
    for (uint32_t i = 0; i < p.values; ++i)
        b.F64(i);
    for (uint32_t i = 0; i < p.items; ++i)
        b.U8(1).U16(2).U16(3).U16(4).U16(5);
    return b.bytes;
}

std::string Arc6Record(int v, const Ent6& h, const Arc6& a) {
    TmvBytes b = Begin(4, v, h);
    b.U8(a.kind);
    PutP3(b, a.center);
    b.F64(a.radius).F64(a.minorRadius).F64(a.start).F64(a.sweep).F64(a.rotation).U8(0);
    if (v >= 645)
        b.U8(0).F64(0).F64(0);
    return b.bytes;
}

std::string Text6Record(int v, const Ent6& h, const Text6& t) {
    TmvBytes b = Begin(5, v, h);
    b.U8(t.kind).F64(1).F64(2).F64(3);
    PutP3(b, t.position);
    // The length is a u32 here, while the texts of attributes use a u16.
    b.WChars(t.text).F64(t.height).F64(t.rotation).F64(t.widthFactor).F64(t.oblique);
    b.U8(t.textFlags).U8(t.hAlign).U8(t.vAlign).F64(-5).F64(-5).U32(t.styleId).F64(t.wrapWidth).F64(0.5);
    b.U8(t.attachment).F64(t.arcRadius).F64(t.arcAngle).F64(0).U8(t.clockwise).F64(0);
    if (v >= 649)
        b.U8(0);
    return b.bytes;
}

std::string AttDef6(int v, const Ent6& h, const Attrib6& a) {
    TmvBytes b = Begin(17, v, h);
    PutAttribute(b, a);
    return b.bytes;
}

std::string Insert6Record(int v, const Ent6& h, const Insert6& ins) {
    TmvBytes b = Begin(6, v, h);
    b.U32(ins.blockId);
    PutP3(b, ins.position);
    PutP3(b, ins.scale);
    b.F64(ins.rotation).F64(0).F64(0).U16(1).U16(1);
    // The name exists from 615 to 638 and attributes from 633, so 633 to 638 carry both. At 630
    // the attributes given are left out, and at 613 both are.
    if (v >= 615 && v < 639)
        b.Text8(ins.obsoleteName);
    if (v >= 633) {
        b.U16(static_cast<uint16_t>(ins.attributes.size()));
        for (const Attrib6& a : ins.attributes) {
            // At 633 an attribute has its layer, linetype, colour and line weight but no id yet.
            if (v >= 634)
                b.U32(a.id);
            b.U32(a.layerId).U32(a.linetypeId).I16(a.color).I16(a.lineWeight);
            PutAttribute(b, a);
        }
    }
    return b.bytes;
}

std::string Image6Record(int v, const Ent6& h, const Image6& img) {
    TmvBytes b = Begin(10, v, h);
    b.Text8(img.path);
    PutP3(b, img.position);
    b.F64(img.width).F64(img.height).F64(img.scaleX).F64(img.scaleY).U8(0);
    if (v >= 647)
        b.U32(0);
    b.U8(0).U8(0).U32(img.points);
    for (uint32_t i = 0; i < img.points; ++i)
        b.F64(i).F64(i);
    return b.bytes;
}

std::string Rect6Record(int v, const Ent6& h, const Rect6& r) {
    TmvBytes b = Begin(18, v, h);
    PutP3(b, r.center);
    b.F64(r.width).F64(r.height).F64(r.rotation).F64(r.cornerRadius);
    if (v >= 650)
        b.U8(0).Text8("label");
    return b.bytes;
}

std::string MText6Record(int v, const Ent6& h, const MText6& m) {
    TmvBytes b = Begin(19, v, h);
    PutP3(b, m.position);
    b.WChars(m.text);
    // The two layouts differ in order as well as in fields: the wrap width moves from behind the
    // style id to the front, and the alignment is written only from 640 on.
    if (v < 640) {
        b.F64(m.height).F64(m.rotation).F64(m.widthFactor).F64(0).U8(0).U8(0).U8(0).F64(0).F64(0);
        b.U32(m.styleId).F64(m.wrapWidth).F64(m.lineSpacing);
    } else {
        b.F64(m.wrapWidth).F64(m.height).F64(m.rotation).F64(m.widthFactor).F64(0).U8(m.align).U32(m.styleId);
        b.F64(m.lineSpacing).F64(20);
    }
    return b.bytes;
}

std::string WinText6Record(int v, const Ent6& h, const WinText6& w) {
    TmvBytes b = Begin(20, v, h);
    PutP3(b, w.position);
    b.WChars(w.text).U32(w.styleId).F64(w.height).F64(w.rotation).U8(w.placement).U8(0).U8(0).U8(0);
    return b.bytes;
}

std::string Shape6(int v, const Ent6& h) {
    TmvBytes b = Begin(7, v, h);
    b.F64(1).F64(2).F64(0).U16(3).F64(1).F64(1).F64(0).F64(0).U32(0);
    if (v >= 649)
        b.U8(0);
    return b.bytes;
}

std::string Face6(int v, const Ent6& h, uint8_t corners) {
    TmvBytes b = Begin(8, v, h);
    b.U16(0).U8(corners);
    // Other counts are written without any corner data, which lets a test produce a record with a
    // count outside 3 and 4.
    if (corners == 3 || corners == 4)
        b.Zeros(size_t{corners} * 24);
    return b.bytes;
}

std::string Solid6(int v, const Ent6& h) {
    TmvBytes b = Begin(9, v, h);
    b.U8(0).Zeros(96);
    return b.bytes;
}

std::string Dim6(int v, const Ent6& h, const std::string& text) {
    TmvBytes b = Begin(11, v, h);
    b.U8(0).U8(0).Zeros(26 * 8).U16(1).U16(2).F64(0.5).F64(0).U32(0).U32(0).F64(0).Text8(text);
    if (v >= 626)
        b.U8(0);
    if (v >= 644)
        b.F64(1).F64(0);
    return b.bytes;
}

// The counts are written as given, so a test can pass bad ones: a negative na or nb goes into the
// file while its loop runs zero times. From 631 nl is unused; before that na is unused, nb is only
// a number in the record, and nl is a count of zero bytes.
std::string Hatch6(int v, const Ent6& h, int32_t na, int32_t nb, uint32_t nc, uint16_t nd, uint32_t nl) {
    TmvBytes b = Begin(12, v, h);
    auto settings = [&b] { b.U8(1).U8(1).U16(0).U16(1).F64(0).F64(1).U8(0).F64(1); };
    // A pattern line takes 114 bytes. Its eight doubles are written whatever the u16 before them
    // says, so changing that 2 does not change the size.
    auto patternLines = [&b, nd] {
        for (uint16_t i = 0; i < nd; ++i) {
            b.F64(0).F64(0).F64(0).F64(0.0005).F64(0).U16(2);
            for (int k = 0; k < 8; ++k)
                b.F64(k);
            b.F64(0);
        }
    };
    if (v >= 631) {
        b.Text8("ANSI31");
        settings();
        b.I32(na).I32(nb).U32(nc).U16(nd);
        for (int32_t i = 0; i < na; ++i)
            b.F64(i).F64(i);
        for (int32_t i = 0; i < nb; ++i)
            b.I32(i);
        for (uint32_t i = 0; i < nc; ++i)
            b.F64(i).F64(-1.0 * i);
        patternLines();
    } else {
        b.F64(0).F64(0).F64(0).Text8("ANSI31");
        settings();
        // All four counts come first, then nl bytes, nc points of three doubles and the pattern
        // lines. With 2, 2, 1 and 5 for nb, nc, nd and nl the arrays take 5 + 48 + 114 = 167
        // bytes.
        b.U32(static_cast<uint32_t>(nb)).U32(nl).U32(nc).U16(nd).Zeros(nl);
        for (uint32_t i = 0; i < nc; ++i)
            b.F64(i).F64(i).F64(0);
        patternLines();
        if (v >= 628)
            b.F64(0).F64(0);
    }
    return b.bytes;
}

std::string Leader6(int v, const Ent6& h, const std::u16string& text, uint32_t points) {
    TmvBytes b = Begin(13, v, h);
    // Before 625 the record has no text, and the argument is ignored.
    if (v >= 625) {
        b.U8(0).U32(0).WChars(text);
        if (v >= 642)
            b.F64(2.5).U16(0).F64(0.625).I16(-2).U8(0).F64(1).U8(1).F64(2.5).U32(0).U32(0);
        b.U32(points);
    } else {
        b.U8(0).Zeros(3 + 4 + 88 + 4).U32(0).U32(points);
    }
    for (uint32_t i = 0; i < points; ++i)
        b.F64(i).F64(i).F64(0);
    return b.bytes;
}

std::string Mline6(int v, const Ent6& h, uint32_t vertices) {
    TmvBytes b = Begin(14, v, h);
    b.F64(1).U16(1).U16(0).U16(0).F64(0).F64(0).F64(0).U32(0).U32(vertices);
    for (uint32_t i = 0; i < vertices; ++i)
        b.F64(i).F64(0).F64(0);
    return b.bytes;
}

std::string Vport6(int v, const Ent6& h) {
    TmvBytes b = Begin(15, v, h);
    b.Zeros(40);
    return b.bytes;
}

std::string Custom6(int v, const Ent6& h, const std::string& data) {
    TmvBytes b = Begin(77, v, h);
    // The data carries its own length, so the record can be stepped over without knowing its
    // content.
    b.U32(0).Block(data);
    return b.bytes;
}

std::vector<std::string> EveryKind6(int v, uint32_t firstId, uint32_t layerId) {
    uint32_t id = firstId;
    // Hands out the next id on each call. The braced list below is evaluated from left to right,
    // so the ids follow its order: with firstId 10 the point gets 10 and the custom record 29.
    auto head = [&id, layerId] {
        Ent6 h;
        h.id = id++;
        h.layerId = layerId;
        return h;
    };
    const std::u16string label = u"P1";
    Pline6 pl;
    pl.vertices = {{0, 0, 0, 0.5, 0, 0}, {10, 0, 0, 0, 0, 0}, {10, 10, 0, 0, 0, 0}};
    pl.values = 2;
    pl.items = 1;
    Arc6 arc;
    arc.kind = 2;
    arc.radius = 5;
    arc.sweep = 1.5;
    Text6 text;
    text.text = u"Façade";
    Attrib6 att;
    att.tag = u"ref";
    Insert6 ins;  // block 0 does not exist: the insert creates nothing
    ins.attributes = {att};
    Image6 img;
    img.path = "photo.png";
    img.points = 2;
    MText6 mt;
    mt.text = u"deux\\Plignes";
    WinText6 wt;
    wt.text = u"fenêtre";
    return {Point6(v, head(), {1, 2, 0}, &label), Line6(v, head(), 0, {0, 0, 0}, {5, 5, 0}),
            Polyline6(v, head(), pl), Arc6Record(v, head(), arc), Text6Record(v, head(), text),
            Insert6Record(v, head(), ins), Shape6(v, head()), Face6(v, head(), 3), Solid6(v, head()),
            Image6Record(v, head(), img), Dim6(v, head(), "12.5"), Hatch6(v, head(), 3, 2, 2, 1, 5),
            Leader6(v, head(), u"note", 2), Mline6(v, head(), 2), Vport6(v, head()), AttDef6(v, head(), att),
            Rect6Record(v, head(), Rect6{}), MText6Record(v, head(), mt), WinText6Record(v, head(), wt),
            Custom6(v, head(), "abc")};
}

std::string WriteDrawing6(const Drawing6& d) {
    // The offsets are filled in and discarded.
    Sections6 at;
    return WriteDrawing6(d, at);
}

// Appends the sections in file order and notes the length so far before each one, so the offsets
// in `at` point at a section's first byte, which for a table is its count.
std::string WriteDrawing6(const Drawing6& d, Sections6& at) {
    const int v = d.version;
    TmvBytes b;
    b.Raw(TmvFileHeader(v));
    at.header = b.bytes.size();
    if (v >= 629)
        b.Block("skip");
    b.U32(0).U32(0).F64(0).F64(0).F64(0).U32(0).Zeros(48);
    // The corners go out as x1, y2, x2, y1; the defaults give 0, 50, 100, 0.
    b.F64(d.viewX1).F64(d.viewY2).F64(d.viewX2).F64(d.viewY1);
    b.F64(1).F64(1).F64(1).U8(10).U8(10).U8(10).U8(0).U8(0).U8(0);
    b.I32(d.lineWeightScale).I32(d.defaultLineWeight).F64(0).U16(0).F64(0).Zeros(128).Zeros(48);
    if (v >= 621) {
        b.U8(0).U16(0).U8(0).U8(1).U8(0).U8(0).U8(0).F32(1).U8(d.settingsCount);
        for (unsigned i = 0; i < d.settingsCount; ++i)
            b.U32(i);
    }
    if (v >= 623)
        b.Zeros(1024);
    b.U32(0);
    if (v >= 636)
        b.F64(0).F64(0).F64(0);

    at.pages = b.bytes.size();
    b.U32(static_cast<uint32_t>(d.pages.size()));
    for (const Page6& p : d.pages) {
        b.U32(p.id).Text8(p.name);
        if (v >= 616)
            b.U8(p.flags);
        if (v >= 620)
            b.U16(255);
        b.I32(p.width).I32(p.height);
        if (v >= 617)
            b.F64(0).F64(0).F64(100).F64(100);
    }
    at.layers = b.bytes.size();
    b.U32(static_cast<uint32_t>(d.layers.size()));
    for (const Layer6& l : d.layers) {
        b.U32(l.id).Text8(l.name).U8(l.flags).I16(l.color);
        if (v >= 622)
            b.I16(7);
        b.I16(l.lineWeight).U32(l.linetypeId).U32(0);
        if (v >= 624)
            b.Block(l.extra);
        // Entities lie inside their layer's record. The count is the number of strings, so each
        // string must hold exactly one record or the reader loses its place.
        b.U32(static_cast<uint32_t>(l.entities.size()));
        for (const std::string& e : l.entities)
            b.Raw(e);
    }
    at.linetypes = b.bytes.size();
    b.U32(static_cast<uint32_t>(d.linetypes.size()));
    for (const Linetype6& l : d.linetypes) {
        b.U32(l.id).Text8(l.name).U8(0).Text8(l.description);
        if (v <= 631)
            b.Text8("a").Text8("b");
        // The element count is one byte, so a linetype can hold at most 255 elements.
        b.F64(0).F64(0).F64(l.scale).U8(l.kind).U8(static_cast<uint8_t>(l.elements.size()));
        for (const LtElement6& e : l.elements) {
            // A fixed field of 30 bytes holds either a shape number in its first two bytes, low
            // byte first, or up to 15 UTF-16 units padded with zeros. "GAZ" fills 6 bytes; a
            // longer text is cut, and one of 15 units has no zero after it.
            std::string field(30, '\0');
            if (e.flags & 4) {
                field[0] = static_cast<char>(e.shape & 0xFF);
                field[1] = static_cast<char>(e.shape >> 8);
            } else {
                for (size_t i = 0; i < e.text.size() && i < 15; ++i) {
                    field[2 * i] = static_cast<char>(e.text[i] & 0xFF);
                    field[2 * i + 1] = static_cast<char>(e.text[i] >> 8);
                }
            }
            b.F64(e.length);
            if (v >= 638) {
                b.Raw(field).Text8(e.shapeFile).F64(e.x).F64(e.y).F64(e.scale).F64(e.rotation).U8(e.flags);
            } else if (v >= 632) {
                b.Raw(field).U32(0).F64(e.x).F64(e.y).F64(e.scale).F64(e.rotation).U8(e.flags);
            } else {
                // Before 632 only the first two bytes of the field are kept, so "GAZ" shrinks to
                // its G. Scale and rotation come before the offsets here, and the element's flags
                // are written as zero.
                b.Raw(field.substr(0, 2)).F64(e.scale).F64(e.rotation).F64(e.x).F64(e.y).U32(0).U16(0).U8(0);
            }
        }
    }
    at.textStyles = b.bytes.size();
    b.U32(static_cast<uint32_t>(d.textStyles.size()));
    for (const TextStyle6& t : d.textStyles) {
        b.U32(t.id).Text8(t.name).U8(t.flags);
        PutSettingsText(b, v, t.font);
        if (v >= 646)
            b.Text8(t.secondFont);
        b.F64(t.oblique).F64(t.height).F64(t.widthFactor).F64(2.5);
    }
    at.pointStyles = b.bytes.size();
    // Only a number of styles is given; the records are alike but for their ids, which count from
    // 1. The dimension and multiline styles below work the same way.
    b.U32(d.pointStyles);
    for (uint32_t i = 0; i < d.pointStyles; ++i) {
        b.U32(i + 1).Text8("PS").U8(0).I32(0).F64(1);
        PutSettingsText(b, v, "pts.shx");
        b.F64(2.5).F64(1).U8(3);
    }
    at.dimStyles = b.bytes.size();
    b.U32(d.dimStyles);
    for (uint32_t i = 0; i < d.dimStyles; ++i)
        b.U32(i + 1).Text8("Standard").U16(0).U8(0x80).Zeros(257);
    at.blocks = b.bytes.size();
    b.U32(static_cast<uint32_t>(d.blocks.size()));
    for (const Block6& bl : d.blocks) {
        b.U32(bl.id).Text8(bl.name).U8(bl.flags).Text8("description").F64(bl.baseX).F64(bl.baseY).F64(0);
        if (v >= 648)
            b.Block("xx");
        // The flag decides which of the two follows. With it set the members are ignored, without
        // it the path is. Members are ids only; their records stand in the layers.
        if (bl.flags & 0x80) {
            b.Text8(bl.path);
        } else {
            b.U32(static_cast<uint32_t>(bl.members.size()));
            for (uint32_t m : bl.members)
                b.U32(m);
        }
    }
    at.mlineStyles = b.bytes.size();
    b.U32(d.mlineStyles);
    for (uint32_t i = 0; i < d.mlineStyles; ++i) {
        b.U32(i + 1).Text8("Standard").U16(0x8000).Text8("").I16(256).F64(0).F64(0).U8(2);
        b.I16(1).U32(0).F64(0.5).I16(2).U32(0).F64(-0.5);
    }
    at.tail = b.bytes.size();
    b.Zeros(16).U32(0).U32(0);
    if (v >= 618)
        b.U32(0);
    if (v >= 635)
        b.U32(0);
    // At 613 neither block exists, so this offset equals the end of the file. From 614 to 623 only
    // the first is written.
    at.extra = b.bytes.size();
    if (v >= 614)
        b.Block(d.extra1);
    if (v >= 624)
        b.Block(d.extra2);
    at.end = b.bytes.size();
    return b.bytes;
}

// Repeats five kinds over ten layers. Because 10 is a multiple of 5, a layer holds a single kind:
// the first and sixth only lines, the second and seventh only circles. A count of 0 gives ten
// empty layers.
std::string MixedDrawing6(int64_t count) {
    Drawing6 d;
    d.layers.clear();
    for (uint32_t l = 0; l < 10; ++l)
        d.layers.push_back(MakeLayer(l + 1, "L" + std::to_string(l), l == 0 ? 0x80 : 0, static_cast<int16_t>(l + 1)));
    d.textStyles = {MakeTextStyle(31, "Standard", 0x80)};
    // The shapes made here are templates; inside the loop only their position changes.
    Pline6 pl;
    pl.vertices = {{0, 0, 0, 0.5}, {1, 0, 0, 0}, {1, 0.5, 0, 0}};
    Arc6 arc;
    arc.kind = 2;
    arc.radius = 0.5;
    arc.start = 0.25;
    arc.sweep = 3.0;
    Text6 text;
    text.text = u"Façade";
    text.styleId = 31;
    for (int64_t i = 0; i < count; ++i) {
        Ent6 h;
        h.id = static_cast<uint32_t>(i + 1000);
        h.layerId = static_cast<uint32_t>(i % 10 + 1);
        // The remainder gives the column and the whole division the row: entity 1003 lies at x = 3
        // * 1.5 = 4.5 and y = 1 * 0.75, with id 2003 on layer 4.
        const double x = static_cast<double>(i % 1000) * 1.5, y = static_cast<double>(i / 1000) * 0.75;
        std::string& out = d.layers[static_cast<size_t>(i % 10)].entities.emplace_back();
        // The 650 in these calls must match the default version of Drawing6, which is not set
        // here.
        switch (i % 5) {
        case 0: out = Line6(650, h, 0, {x, y, 0}, {x + 1.25, y + 0.5, 0}); break;
        case 1: out = Arc6Record(650, h, Arc6{1, {x, y, 0}, 0.5}); break;
        case 2: arc.center = {x, y, 0}, out = Arc6Record(650, h, arc); break;
        case 3: {
            // Works on a copy, since the offsets are added to the vertices and would pile up in
            // the template.
            Pline6 p = pl;
            for (Vertex6& v : p.vertices)
                v.x += x, v.y += y;
            out = Polyline6(650, h, p);
            break;
        }
        default: text.position = {x, y, 0}, out = Text6Record(650, h, text); break;
        }
    }
    return WriteDrawing6(d);
}

}  // namespace tmv_test
