// Every entity kind the writer converts, written through the engine's save and read back with ezdxf:
// counts, coordinates, texts, handles and block structure agree with the drawing.

#include <cmath>
#include <numbers>

#include "dxf_fixture.h"

namespace dxf_entities_test {

using namespace dxf_test;

constexpr double kPi = std::numbers::pi;

// Relative agreement of a written coordinate (10 decimals by default).
void ExpectClose(const std::string& text, double expected, double tolerance = 1e-9) {
    EXPECT_NEAR(Num(text), expected, tolerance * std::max(1.0, std::fabs(expected))) << text;
}

// The entity's engine id, which the writer gives it as its handle.
std::string Hex(HANDLE e) {
    const char16_t* id = vzPropGetStr(e, VZ_PROP_ENT_ID);
    const std::u16string text = id ? id : u"";
    return std::string(text.begin(), text.end());
}

class DxfEntitiesTest : public DxfTest {};

TEST_F(DxfEntitiesTest, EveryConvertedKindIsReadBackWithItsGeometry) {
    HANDLE line = vzBlockAddLine(model, 1.25, -2.5, 1e6 + 0.125, 3.0);
    HANDLE circle = vzBlockAddCircle(model, 10, 20, 2.5, 0);
    HANDLE arc = vzBlockAddArc(model, -5, 5, 3, kPi / 6, kPi / 2);
    HANDLE point = vzBlockAddPoint3d(model, 7, 8, 9);
    HANDLE xline = vzBlockAddXline(model, 0, 0, 1, 0);  // no record in the file
    HANDLE rect = vzBlockAddRect(model, 100, 50, 20, 10, kPi / 2, 0);
    HANDLE ellipse = vzBlockAddEllipse(model, 0, 0, 4, 2, kPi / 4, 0, 0);
    vzPlineAddVer(nullptr, reinterpret_cast<HANDLE>(1), 0.0, 0.0);
    vzPlineAddVer2(nullptr, nullptr, 0, 0, 0.5, 0.25, 0.75);
    vzPlineAddVer2(nullptr, nullptr, 10, 0, 0, 0, 0);
    vzPlineAddVer2(nullptr, nullptr, 10, 10, -1, 0, 0);
    HANDLE pline = vzBlockAddPolyline(model, 0, 1, 0);
    ASSERT_TRUE(line && circle && arc && point && xline && rect && ellipse && pline);
    ASSERT_EQ(vzPropGetInt(pline, VZ_PROP_PLINE_NVERS), 3);

    const std::vector<Row> rows = SaveAndRead();
    const std::vector<Row> ents = RowsOf(rows, "ENT", "*MODEL");
    for (const Row& e : ents)
        EXPECT_NE(e[kType], "XLINE");
    ASSERT_EQ(ents.size(), 7u);  // the construction line is left out

    const Row l = Find(ents, "ENT", kHandle, Hex(line));
    ASSERT_EQ(l.size(), kOwn + 6u);
    EXPECT_EQ(l[kType], "LINE");
    ExpectClose(l[kOwn], 1.25);
    ExpectClose(l[kOwn + 1], -2.5);
    ExpectClose(l[kOwn + 3], 1e6 + 0.125);
    ExpectClose(l[kOwn + 4], 3.0);

    const Row c = Find(ents, "ENT", kHandle, Hex(circle));
    ASSERT_EQ(c.size(), kOwn + 4u);
    EXPECT_EQ(c[kType], "CIRCLE");
    ExpectClose(c[kOwn], 10);
    ExpectClose(c[kOwn + 1], 20);
    ExpectClose(c[kOwn + 3], 2.5);

    const Row a = Find(ents, "ENT", kHandle, Hex(arc));
    ASSERT_EQ(a.size(), kOwn + 6u);
    EXPECT_EQ(a[kType], "ARC");
    ExpectClose(a[kOwn + 3], 3);
    ExpectClose(a[kOwn + 4], 30);
    ExpectClose(a[kOwn + 5], 120);

    const Row p = Find(ents, "ENT", kHandle, Hex(point));
    ASSERT_EQ(p.size(), kOwn + 3u);
    EXPECT_EQ(p[kType], "POINT");
    ExpectClose(p[kOwn], 7);
    ExpectClose(p[kOwn + 1], 8);

    // The rectangle: a closed polyline of its four corners, turned about its centre.
    const Row r = Find(ents, "ENT", kHandle, Hex(rect));
    ASSERT_EQ(r.size(), kOwn + 4u);
    EXPECT_EQ(r[kType], "POLYLINE");
    EXPECT_EQ(r[kOwn + 1], "1");  // closed
    EXPECT_EQ(r[kOwn + 2], "4");

    // The polyline keeps its closed flag, its widths and bulges.
    const Row pl = Find(ents, "ENT", kHandle, Hex(pline));
    ASSERT_EQ(pl.size(), kOwn + 4u);
    EXPECT_EQ(pl[kOwn], "129");
    EXPECT_EQ(pl[kOwn + 2], "3");

    // The full ellipse: a closed polyline whose points lie on the ellipse.
    const Row el = Find(ents, "ENT", kHandle, Hex(ellipse));
    ASSERT_EQ(el.size(), kOwn + 4u);
    EXPECT_EQ(el[kOwn], "129");
    EXPECT_GE(Num(el[kOwn + 2]), 128);

    // The vertices come in the order of the polylines in the file: rectangle, ellipse, polyline.
    const std::vector<Row> vertices = RowsOf(rows, "VERTEX", "*MODEL");
    ASSERT_EQ(vertices.size(), 4u + static_cast<size_t>(Num(el[kOwn + 2])) + 3u);
    const double corners[4][2] = {{105, 40}, {95, 40}, {95, 60}, {105, 60}};  // turned a quarter
    for (size_t i = 0; i < 4; ++i) {
        ExpectClose(vertices[i][4], corners[i][0]);
        ExpectClose(vertices[i][5], corners[i][1]);
    }
    const size_t ellipseCount = static_cast<size_t>(Num(el[kOwn + 2]));
    for (size_t i = 4; i < 4 + ellipseCount; ++i) {
        // Back into the ellipse's own axes: (u/4)^2 + (v/2)^2 = 1.
        const double x = Num(vertices[i][4]), y = Num(vertices[i][5]);
        const double u = x * std::cos(kPi / 4) + y * std::sin(kPi / 4);
        const double v = -x * std::sin(kPi / 4) + y * std::cos(kPi / 4);
        EXPECT_NEAR(u * u / 16 + v * v / 4, 1.0, 1e-9) << i;
    }
    const Row* pv = &vertices[4 + ellipseCount];
    ExpectClose(pv[0][4], 0);
    EXPECT_EQ(pv[0][7], "0.25");
    EXPECT_EQ(pv[0][8], "0.75");
    EXPECT_EQ(pv[0][9], "0.5");
    ExpectClose(pv[1][4], 10);
    EXPECT_EQ(pv[1][9], "-");  // no bulge written
    ExpectClose(pv[2][5], 10);
    EXPECT_EQ(pv[2][9], "-1.0");
}

TEST_F(DxfEntitiesTest, ClockwiseArcAndEllipticArc) {
    HANDLE cw = vzBlockAddArc(model, 0, 0, 2, kPi / 2, -kPi / 2);  // from 90 down to 0 degrees
    HANDLE earc = vzBlockAddEllipse(model, 1, 1, 3, 1, 0, 0, kPi / 2);
    ASSERT_TRUE(cw && earc);
    const std::vector<Row> rows = SaveAndRead();
    const Row a = Find(rows, "ENT", kHandle, Hex(cw));
    ASSERT_EQ(a.size(), kOwn + 6u);
    ExpectClose(a[kOwn + 4], 0);
    ExpectClose(a[kOwn + 5], 90);

    // The elliptic arc is an open polyline from (4, 1) to (1, 2).
    const Row e = Find(rows, "ENT", kHandle, Hex(earc));
    ASSERT_EQ(e.size(), kOwn + 4u);
    EXPECT_EQ(e[kOwn], "128");
    const std::vector<Row> v = RowsOf(rows, "VERTEX");
    ASSERT_GE(v.size(), 3u);
    ExpectClose(v.front()[4], 4);
    ExpectClose(v.front()[5], 1);
    EXPECT_NEAR(Num(v.back()[4]), 1, 1e-9);
    ExpectClose(v.back()[5], 2);
}

TEST_F(DxfEntitiesTest, TextsKeepTheirAccentsAndAlignment) {
    // Windows-1252 holds the accents and the euro sign; the Greek letter becomes '?'.
    HANDLE plain = vzBlockAddText2(model, u"Fa\u00e7ade \u00e9t\u00e9 \u20ac \u03a9", 1, 2, 0, 2.5, 1, 0, 0);
    HANDLE centred = vzBlockAddText2(model, u"Centre", 10, 20, 6, 1.5, 0.8, kPi / 6, 0);
    HANDLE window = vzBlockAddTextWin2(model, u"Fen\u00eatre 30%%d", 5, 6, 0, 3, 1, 0);
    // A line break inside a text would end the value's line and break the file: it becomes a blank.
    HANDLE broken = vzBlockAddText2(model, u"two\r\nlines", 0, 0, 0, 1, 1, 0, 0);
    ASSERT_TRUE(plain && centred && window && broken);
    const std::vector<Row> rows = SaveAndRead();
    EXPECT_EQ(RowsOf(rows, "ENT").size(), 4u);
    const Row b = Find(rows, "ENT", kHandle, Hex(broken));
    ASSERT_EQ(b.size(), kOwn + 14u);
    const char16_t* kept = vzPropGetStr(broken, VZ_PROP_TEXT_TEXT);
    ASSERT_NE(kept, nullptr);
    std::string expected;
    for (const char16_t* c = kept; *c; ++c)
        expected += *c < 0x20 ? ' ' : static_cast<char>(*c);
    EXPECT_EQ(b[kOwn], expected);
    EXPECT_NE(expected.find("two"), std::string::npos);
    EXPECT_NE(expected.find("lines"), std::string::npos);

    // Fields after the header: text, x, y, z, height, rotation, width, oblique, style, halign, valign,
    // generation flags, alignment point x, y.
    const Row t = Find(rows, "ENT", kHandle, Hex(plain));
    ASSERT_EQ(t.size(), kOwn + 14u);
    EXPECT_EQ(t[kOwn], "Fa\u00e7ade \u00e9t\u00e9 \u20ac ?");
    ExpectClose(t[kOwn + 4], 2.5);
    EXPECT_EQ(t[kOwn + 5], "-");  // rotation 0 not written
    EXPECT_EQ(t[kOwn + 9], "-");  // alignment 0: no 72, 73 or second point
    EXPECT_EQ(t[kOwn + 10], "-");
    EXPECT_EQ(t[kOwn + 12], "-");

    const Row c = Find(rows, "ENT", kHandle, Hex(centred));
    ASSERT_EQ(c.size(), kOwn + 14u);
    EXPECT_EQ(c[kOwn], "Centre");
    ExpectClose(c[kOwn + 5], 30);
    ExpectClose(c[kOwn + 6], 0.8);
    EXPECT_EQ(c[kOwn + 9], "-");   // alignment 6: no 72
    EXPECT_EQ(c[kOwn + 10], "3");  // 73 is 3
    ExpectClose(c[kOwn + 12], vzPropGetFloat(centred, VZ_PROP_TEXT_POSX));
    ExpectClose(c[kOwn + 13], vzPropGetFloat(centred, VZ_PROP_TEXT_POSY));
    ExpectClose(c[kOwn + 1], vzPropGetFloat(centred, VZ_PROP_TEXT_INSX));

    const Row w = Find(rows, "ENT", kHandle, Hex(window));
    ASSERT_EQ(w.size(), kOwn + 14u);
    EXPECT_EQ(w[kType], "TEXT");
    EXPECT_EQ(w[kOwn], "Fen\u00eatre 30\u00b0");  // the text as shown, its codes replaced
    ExpectClose(w[kOwn + 1], 5);
    ExpectClose(w[kOwn + 2], 6);
    ExpectClose(w[kOwn + 4], 3);
}

TEST_F(DxfEntitiesTest, BlockReferencesPointAtTheirDefinitions) {
    HANDLE block = vzDrwAddBlock(drawing, u"door frame", 1, 2);
    ASSERT_NE(block, nullptr);
    vzBlockAddLine(block, 0, 0, 1, 0);
    vzBlockAddCircle(block, 0, 0, 0.5, 0);
    HANDLE plainRef = vzBlockAddBlockRef(model, block, 10, 10, 1, 0);
    HANDLE turned = vzBlockAddBlockRef(model, block, 20, 5, 2, kPi / 2);
    ASSERT_TRUE(plainRef && turned);

    const std::vector<Row> rows = SaveAndRead();
    const Row b = Find(rows, "BLOCK", 1, "DOOR_FRAME");
    ASSERT_EQ(b.size(), 5u);
    ExpectClose(b[2], 1);
    ExpectClose(b[3], 2);
    EXPECT_EQ(b[4], "2");
    const std::vector<Row> inBlock = RowsOf(rows, "ENT", "DOOR_FRAME");
    ASSERT_EQ(inBlock.size(), 2u);
    EXPECT_EQ(inBlock[0][kType], "LINE");
    EXPECT_EQ(inBlock[1][kType], "CIRCLE");

    // Fields after the header: block name, x, y, z, x scale, y scale, rotation.
    const Row p = Find(rows, "ENT", kHandle, Hex(plainRef));
    ASSERT_EQ(p.size(), kOwn + 7u);
    EXPECT_EQ(p[kOwn], "DOOR_FRAME");
    ExpectClose(p[kOwn + 1], 10);
    EXPECT_EQ(p[kOwn + 4], "-");  // scale 1 and angle 0 not written
    EXPECT_EQ(p[kOwn + 5], "-");
    EXPECT_EQ(p[kOwn + 6], "-");
    const Row t = Find(rows, "ENT", kHandle, Hex(turned));
    ASSERT_EQ(t.size(), kOwn + 7u);
    ExpectClose(t[kOwn + 4], 2);
    ExpectClose(t[kOwn + 5], 2);
    ExpectClose(t[kOwn + 6], 90);
    // Only the model space's own entities are in it: the block's live in its definition.
    EXPECT_EQ(RowsOf(rows, "ENT", "*MODEL").size(), 2u);
}

TEST_F(DxfEntitiesTest, NestedBlocksAndLayoutsAreWrittenAsTheyShould) {
    // A reference inside a block to a block made after it, and a layout, which is no block of the file.
    HANDLE outer = vzDrwAddBlock(drawing, u"outer", 0, 0);
    HANDLE inner = vzDrwAddBlock(drawing, u"inner part", 0, 0);
    ASSERT_TRUE(outer && inner);
    vzBlockAddLine(inner, 0, 0, 2, 2);
    HANDLE nested = vzBlockAddBlockRef(outer, inner, 3, 4, 1, 0);
    ASSERT_NE(nested, nullptr);
    vzBlockAddBlockRef(model, outer, 0, 0, 1, 0);
    HANDLE layout = vzDrwAddBlockPaper(drawing, u"Sheet", 0, 1, 0, 0);
    ASSERT_NE(layout, nullptr);
    ASSERT_NE(vzBlockAddCircle(layout, 1, 1, 1, 0), nullptr);

    const std::vector<Row> rows = SaveAndRead();
    std::vector<std::string> blocks;
    for (const Row& b : RowsOf(rows, "BLOCK"))
        blocks.push_back(b[1]);
    EXPECT_EQ(blocks, (std::vector<std::string>{"OUTER", "INNER_PART"}));
    const Row n = Find(rows, "ENT", kHandle, Hex(nested));
    ASSERT_EQ(n.size(), kOwn + 7u);
    EXPECT_EQ(n[kOwner], "OUTER");
    EXPECT_EQ(n[kOwn], "INNER_PART");
    EXPECT_EQ(RowsOf(rows, "ENT", "INNER_PART").size(), 1u);
    EXPECT_EQ(RowsOf(rows, "ENT").size(), 3u);  // the layout's circle is not written
}

TEST_F(DxfEntitiesTest, PolylinesOfFewerThanTwoVerticesAreLeftOut) {
    vzPlineAddVer(nullptr, reinterpret_cast<HANDLE>(1), 0.0, 0.0);
    vzPlineAddVer(nullptr, nullptr, 3, 4);
    HANDLE single = vzBlockAddPolyline(model, 0, 0, 0);
    vzPlineAddVer(nullptr, reinterpret_cast<HANDLE>(1), 0.0, 0.0);
    vzPlineAddVer(nullptr, nullptr, 0, 0);
    vzPlineAddVer(nullptr, nullptr, 1, 1);
    HANDLE two = vzBlockAddPolyline(model, 0, 0, 0);
    ASSERT_NE(two, nullptr);
    if (!single)
        GTEST_SKIP() << "the engine makes no polyline of one vertex";
    const std::vector<Row> rows = SaveAndRead();
    EXPECT_EQ(RowsOf(rows, "ENT").size(), 1u);
    EXPECT_EQ(Find(rows, "ENT", kHandle, Hex(single)).size(), 0u);
    EXPECT_EQ(RowsOf(rows, "VERTEX").size(), 2u);
}

}  // namespace dxf_entities_test
