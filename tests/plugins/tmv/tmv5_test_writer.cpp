/*
 * Builds 5.x drawings in memory as byte strings, so tests need no sample files. Each entity writer
 * gets a started buffer from Begin5, appends the fields of its own kind and returns the bytes,
 * which a test collects in Drawing5::entities. WriteDrawing5 then lays out the header, tables,
 * settings and blocks, and puts those records unchanged at the end. The version passed to an
 * entity writer must equal Drawing5::version, because the record layout changes at 533 and at 537.
 */
#include "tmv5_test_writer.h"

namespace tmv_test {

namespace {

// Writes the type code, then the fields that the entity kinds share, so that each caller appends
// only its own. A change here moves the fields of every entity writer.
TmvBytes Begin5(uint8_t code, int v, const Ent5& h) {
    TmvBytes b;
    b.U8(code).U32(h.id).U32(h.key);
    // The string sits between key and flags at version 537 alone; for 536 the flags follow the key
    // directly.
    if (v == 537)
        b.Text8("extra");
    b.U32(h.flags).U16(h.ownerId).U16(h.layerId).U16(h.linetypeId).U8(0).U32(h.color).U32(h.fillColor);
    b.F32(h.lineWeight);
    return b;
}

// The count is cut to 16 bits, so a table may hold at most 65535 records. Tables that have no
// current record leave the second field 0.
void TableHead(TmvBytes& b, size_t count, uint16_t current = 0) {
    b.U16(static_cast<uint16_t>(count)).U16(current);
}

}  // namespace

std::string Point5(int v, const Ent5& h, double x, double y) {
    TmvBytes b = Begin5(21, v, h);
    b.F64(x).F64(y).U16(0).U16(0).Text8("label").Zeros(16);
    return b.bytes;
}

std::string Line5(int v, const Ent5& h, double x1, double y1, double x2, double y2, uint8_t a0, uint8_t a1) {
    TmvBytes b = Begin5(22, v, h);
    b.F64(x1).F64(y1).F64(x2).F64(y2).U8(a0).U8(a1);
    return b.bytes;
}

// The vertex count is stored but no count of values, so kinds 4, 8 and 9 need exactly one value
// per vertex: three points of kind 8 take three doubles. Kind 7 writes a single double, 0 when
// values is empty, and other kinds ignore values.
std::string Polyline5(int v, const Ent5& h, uint8_t kind, const std::vector<std::pair<double, double>>& pts,
                      const std::vector<double>& values) {
    TmvBytes b = Begin5(23, v, h);
    b.U8(0).U8(0).U8(kind).Zeros(16).U32(static_cast<uint32_t>(pts.size()));
    for (const auto& p : pts)
        b.F64(p.first).F64(p.second);
    if (kind == 4)
        for (double x : values)
            b.U8(static_cast<uint8_t>(x));
    else if (kind == 7)
        b.F64(values.empty() ? 0.0 : values[0]);
    else if (kind == 8 || kind == 9)
        for (double x : values)
            b.F64(x);
    return b.bytes;
}

std::string Circle5(int v, const Ent5& h, double x, double y, double r) {
    TmvBytes b = Begin5(24, v, h);
    b.F64(x).F64(y).F64(r);
    return b.bytes;
}

std::string Arc5(int v, const Ent5& h, uint8_t kind, double x, double y, double r1, double r2, float start, float sweep,
                 float rotation) {
    TmvBytes b = Begin5(26, v, h);
    b.U8(kind).F64(x).F64(y).F64(r1).F64(r2).F32(start).F32(sweep).F32(rotation).U8(0).U8(0);
    return b.bytes;
}

std::string Text5(int v, const Ent5& h, const std::u16string& text, uint16_t styleId, uint8_t textFlags) {
    TmvBytes b = Begin5(28, v, h);
    b.U16(styleId).F64(1).F64(2).F32(2.5f).F32(1.0f).F32(0.0f).U8(0).Zeros(16).U8(0).U8(textFlags);
    // Counts UTF-16 code units, not characters: a surrogate pair counts as two.
    b.U16(static_cast<uint16_t>(text.size()));
    for (char16_t c : text)
        b.U16(c);
    // A second run as long as the text follows without a count of its own: three code units give
    // six bytes of text and six zeros.
    b.Zeros(text.size() * 2);
    // Bit 0 of the flag byte written above announces these 12 bytes, so both must come from
    // textFlags.
    if (textFlags & 1)
        b.Zeros(12);
    return b.bytes;
}

std::string BlockRef5(int v, const Ent5& h, uint16_t blockId, double x, double y, float sx, float sy) {
    TmvBytes b = Begin5(30, v, h);
    b.U16(blockId).F64(x).F64(y).F32(0.5f).F32(sx).F32(sy);
    return b.bytes;
}

std::string Skipped31(int v, const Ent5& h) {
    TmvBytes b = Begin5(31, v, h);
    b.U16(0).U32(0).U32(0).U16(0).U32(0);
    return b.bytes;
}

std::string Rect5(int v, const Ent5& h, double x, double y, float w, float hgt, float radius) {
    TmvBytes b = Begin5(34, v, h);
    b.F64(x).F64(y).F32(w).F32(hgt).F32(0).F32(radius);
    return b.bytes;
}

std::string Skipped35(int v, const Ent5& h, bool withText) {
    TmvBytes b = Begin5(35, v, h);
    // The byte after the two doubles says whether the string follows, so it has to agree with the
    // branch below.
    b.U16(0).F64(0).F64(0).U8(withText ? 1 : 0).U8(0);
    if (withText)
        b.Text8("sub");
    b.Zeros(32).U32(0);
    return b.bytes;
}

std::string Xref5(int v, const Ent5& h, const std::string& file) {
    TmvBytes b = Begin5(41, v, h);
    b.Text8(file).F64(1).F64(2).F64(1).F64(1).F64(0).U8(0);
    // Versions 531 and 532 end one field earlier.
    if (v >= 533)
        b.U16(0);
    return b.bytes;
}

std::string WriteDrawing5(const Drawing5& d) {
    TmvBytes b;
    b.Raw(TmvFileHeader(d.version));
    b.Zeros(8);
    for (float f : d.area)
        b.F32(f);
    for (float f : d.view)
        b.F32(f);
    // The 52 bytes so far are 8 of file header, 8 zeros, 32 for the two rectangles and 4 of
    // background. The padding makes the strings start at offset 256.
    b.U32(d.background).Zeros(256 - 52);
    b.Text8("a").Text8("b").Text8("c").Zeros(16);
    // 1 layouts
    TableHead(b, d.layouts.size(), d.currentLayout);
    for (const Layout5& l : d.layouts)
        b.U16(l.id).Text8(l.name).I16(l.paper).U8(l.orientation).U16(l.width).U16(l.height).U8(0);
    // 2 layers
    TableHead(b, d.layers.size(), d.currentLayer);
    for (const Layer5& l : d.layers)
        b.U16(l.id).Text8(l.name).U32(l.color).U32(l.fill).F32(l.lineWeight).U16(l.flags).U16(0);
    // 3 linetypes
    TableHead(b, d.linetypes.size());
    for (const Linetype5& l : d.linetypes) {
        // One byte holds the element count, so 255 is the limit. Each element then takes 21 bytes:
        // 1 for the kind, 4 for the length and 16 zeros.
        b.U16(l.id).Text8(l.name).U8(0).U8(static_cast<uint8_t>(l.elements.size()));
        for (const LtElement5& e : l.elements)
            b.U8(e.kind).F32(e.length).Zeros(16);
    }
    // 4 named records with sub-items
    TableHead(b, 1);
    b.U16(1).Text8("quatre").U16(0).U8(2).Zeros(12);
    // 5 text styles
    TableHead(b, d.textStyles.size());
    for (const TextStyle5& t : d.textStyles)
        b.U16(t.id).Text8(t.name).Text8(t.font).U16(0).U16(0).F32(t.widthFactor).Zeros(4).U8(0);
    // 6 hatch patterns
    TableHead(b, 1);
    // Each dash takes eight bytes, so the default of 2 adds 16. Count and block both come from
    // hatchDashes and stay in step.
    b.U16(1).Text8("ANSI31").U8(0).U8(1).Zeros(40).U8(d.hatchDashes).Zeros(size_t{d.hatchDashes} * 8);
    // 7 dimension styles
    TableHead(b, d.dimStyles.size());
    for (const DimStyle5& s : d.dimStyles) {
        b.U16(s.id).Text8(s.name).U16(0).U8(s.arrow).F32(s.arrowSize).Zeros(4).F32(0.625f).F32(1.25f).Text8(s.prefix);
        b.U16(s.textStyleId).U8(0).F32(2.5f).U8(s.precision).F32(0.5f).F32(1.0f).Zeros(8).U32(1).U32(2).U32(3);
        b.U8(s.centreMode).F32(s.centreSize).F32(0.01f);
    }
    // 8 to 11
    TableHead(b, 1);
    b.U16(1).Text8("huit").U16(0).Zeros(12).U16(0).U16(0).U16(0);
    TableHead(b, 1);
    b.U16(1).Text8("neuf").U8(0);
    TableHead(b, 1);
    // Unlike the records of the tables before it, this one opens with its text and has no leading
    // 16-bit number.
    b.Text8("dix").F64(0).F64(0).Zeros(12);
    TableHead(b, 1);
    b.Zeros(4).Text8("onze").U16(0).Zeros(16);
    // the settings record
    b.U16(0).Text8("s1").Text8("s2").F64(0).F64(0).F64(0).U16(0).U16(0).Zeros(4).U8(0).U32(2);
    // Two items, matching the 2 that ends the line above; another item would need that number
    // raised.
    b.Text8("i1").U16(0).U16(0).Text8("i2").U16(0).U16(0);
    // 12 blocks
    TableHead(b, d.blocks.size());
    for (const Block5& bl : d.blocks) {
        b.U16(bl.id).F64(bl.baseX).F64(bl.baseY).Text8(bl.name).U8(0).U32(static_cast<uint32_t>(bl.members.size()));
        for (uint32_t m : bl.members)
            b.U32(m);
    }
    // This count has 32 bits, unlike those of the tables. No length or separator stands between
    // the records, so one wrong field size misplaces everything after it.
    b.U32(static_cast<uint32_t>(d.entities.size()));
    for (const std::string& e : d.entities)
        b.Raw(e);
    return b.bytes;
}

}  // namespace tmv_test
