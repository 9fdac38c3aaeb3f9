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
    EXPECT_EQ(t[kOwn], "Fa\u00e7ade \u00e9t\u00e9 \u20ac \u03a9");  // the Omega by its escape, decoded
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
        GTEST_FAIL() << "the engine makes no polyline of one vertex";
    const std::vector<Row> rows = SaveAndRead();
    EXPECT_EQ(RowsOf(rows, "ENT").size(), 1u);
    EXPECT_EQ(Find(rows, "ENT", kHandle, Hex(single)).size(), 0u);
    EXPECT_EQ(RowsOf(rows, "VERTEX").size(), 2u);
}

}  // namespace dxf_entities_test

namespace dxf_entities_test {

// ---- every kind a user draws ----

// The box of what the file shows of an entity (ezdxf's, through its block for a reference or a
// dimension), as xmin, ymin, xmax, ymax.
std::vector<double> FileBox(const std::vector<Row>& rows, const std::string& handle) {
    const Row box = Find(rows, "BOX", 1, handle);
    if (box.size() != 6)
        return {};
    return {Num(box[2]), Num(box[3]), Num(box[4]), Num(box[5])};
}

// The engine's chains of an entity, as its exporters receive them: (number of points, length) each.
std::vector<std::pair<int, double>> EngineChains(HANDLE e) {
    std::vector<std::pair<int, double>> chains;
    vzExpEntity(e, -1, 1, 0);
    while (const int n = vzExpGetPline(0)) {
        double x = 0, y = 0, px = 0, py = 0, length = 0;
        for (int i = 0; vzExpGetVertex(&x, &y); ++i, px = x, py = y)
            if (i > 0)
                length += std::hypot(x - px, y - py);
        chains.emplace_back(n, length);
    }
    return chains;
}

class DxfDrawnEntitiesTest : public DxfTest {
protected:
    // Stages the vertices of the next polyline or multi-line.
    static void Vertices(std::initializer_list<std::pair<double, double>> points) {
        vzPlineAddVer(nullptr, reinterpret_cast<HANDLE>(1), 0.0, 0.0);
        for (const auto& [x, y] : points)
            vzPlineAddVer2(nullptr, nullptr, x, y, 0, 0, 0);
    }
    // A plain hatch of the square 0..10 with a 2 x 2 hole, on a layer of its own, in colour 3.
    HANDLE SquareHatch(const char16_t* pattern) {
        HANDLE h = vzBlockAddHatch(model, nullptr, pattern, 1, 0);
        EXPECT_NE(h, nullptr);
        vzHatchBoundStart(h);
        for (auto [x, y] : {std::pair{0, 0}, {10, 0}, {10, 10}, {0, 10}})
            vzHatchBoundPoint(h, x, y);
        vzHatchBoundEndLoop(h);
        for (auto [x, y] : {std::pair{4, 4}, {4, 6}, {6, 6}, {6, 4}})
            vzHatchBoundPoint(h, x, y);
        vzHatchBoundEndLoop(h);
        vzHatchBoundEnd(h);
        vzPropPutHandle(h, VZ_PROP_ENT_LAYER, hatchLayer);
        vzPropPutInt(h, VZ_PROP_ENT_COLORI, 3);
        return h;
    }
    void SetUp() override {
        DxfTest::SetUp();
        hatchLayer = vzDrwAddLayer(drawing, u"Hachures", u"7", nullptr, 0);
        ASSERT_NE(hatchLayer, nullptr);
    }
    HANDLE hatchLayer = nullptr;
};

// Every kind of entity a user draws is in the file, once, under its handle: as a record of its kind where
// release 10 has one, else as a DIMENSION or an INSERT of a block holding what it draws, or as the one chain
// it draws; and what the file shows of it covers what the drawing shows.
TEST_F(DxfDrawnEntitiesTest, EveryKindADrawingHoldsIsInTheFile) {
    HANDLE door = vzDrwAddBlock(drawing, u"Door", 0, 0);
    ASSERT_NE(door, nullptr);
    ASSERT_NE(vzBlockAddLine(door, 0, 0, 1, 2), nullptr);
    HANDLE patterned = SquareHatch(u"");
    ASSERT_TRUE(vzHatchPatStart(patterned));
    ASSERT_TRUE(vzHatchPatLine(patterned, kPi / 4, 0, 0, 0, 0.7, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    ASSERT_TRUE(vzHatchPatEnd(patterned));
    vzEntUpdate(patterned);

    struct Case {
        const char* what;
        HANDLE entity;
        const char* record;
        bool box;  // what the file shows is compared with the entity's extents
        double slack = 0.02;  // how far apart they may be, as a part of the entity's size
    };
    std::vector<Case> cases = {
        {"line", vzBlockAddLine(model, 1, 1, 4, 5), "LINE", true},
        {"circle", vzBlockAddCircle(model, 30, 30, 2, 0), "CIRCLE", true},
        {"arc", vzBlockAddArc(model, 40, 30, 3, 0.2, 1.5), "ARC", false},
        {"point", vzBlockAddPoint(model, 7, 8), "POINT", false},
        {"ellipse", vzBlockAddEllipse(model, 50, 30, 4, 2, 0.3, 0, 0), "POLYLINE", true},
        {"text", vzBlockAddText(model, u"Plan", 60, 30), "TEXT", false},
        {"window text", vzBlockAddTextWin(model, u"Note", 70, 30), "TEXT", false},
        {"rectangle", vzBlockAddRect(model, 80, 30, 6, 3, 0.4, 0), "POLYLINE", true},
        {"regular polygon", vzBlockAddRPolygon(model, 6, 90, 30, 3, 0, 1, 0), "POLYLINE", true},
        {"block reference", vzBlockAddBlockRef(model, door, 100, 30, 2, 0), "INSERT", true},
        {"3D face", vzBlockAddFace4(model, 0, 110, 30, 0, 114, 30, 1, 114, 33, 2, 110, 33, 3), "3DFACE", true},
        {"pattern hatch", patterned, "INSERT", true},
        {"solid hatch", SquareHatch(u"SOLID"), "INSERT", true},
        {"linear dimension", vzBlockAddDimLin(model, 0, 50, 10, 52, 5, 56, 0, nullptr), "DIMENSION", true},
        {"aligned dimension", vzBlockAddDimAli(model, 20, 50, 30, 55, 24, 58, nullptr), "DIMENSION", true},
        {"radial dimension", vzBlockAddDimRad(model, 40, 50, 45, 50, 48, 52, nullptr), "DIMENSION", true},
        {"diametric dimension", vzBlockAddDimDia(model, 60, 50, 65, 50, 68, 52, u"%%C10"), "DIMENSION", true},
        {"angular dimension", vzBlockAddDimAng(model, 80, 50, 85, 50, 80, 55, 84, 54, 0, nullptr), "DIMENSION", true},
        {"ordinate dimension", vzBlockAddDimOrd(model, 100, 50, 104, 56, 1, nullptr), "INSERT", true},
        {"leader", vzBlockAddLeader(model, u"note", 10, 80, 2, 0, 70, 0, 0), "INSERT", true},
        // Texts drawn as their characters' outlines: the ink lies inside the character cells of the extents.
        {"multi-line text", vzBlockAddMText(model, u"Ab\ncd", 30, 70, 10, 0, 0, 1, 1), "INSERT", true, 0.15},
        {"arc text", vzBlockAddArcText(model, u"Ab", 50, 70, 5, 1, 0, 1, 1, 0), "INSERT", true, 0.15},
        {"arrow", vzBlockAddArrow(model, 60, 70, 65, 75), "POLYLINE", true},
        {"spiral", vzBlockAddSpiral(model, 80, 70, 5, 2, 0, 0), "POLYLINE", true},
        // The bars only: the quiet zones at the ends draw nothing.
        {"barcode", vzBlockAddBarcode(model, 0, 100, 70, 10, 5, u"123"), "INSERT", true, 0.07},
    };
    Vertices({{0, 90}, {5, 92}, {9, 90}});
    cases.push_back({"polyline", vzBlockAddPolyline(model, 0, 0, 0), "POLYLINE", true});
    HANDLE mline = vzBlockAddMline(model, 0, 0);
    for (auto [x, y] : {std::pair{20.0, 90.0}, {25.0, 92.0}, {29.0, 90.0}})
        vzMlineAddVer(mline, nullptr, x, y);
    cases.push_back({"multi-line", mline, "INSERT", true});
    HANDLE bezier = vzBlockAddBezier(model);
    for (auto [x, y] : {std::pair{40.0, 90.0}, {43.0, 95.0}, {47.0, 85.0}, {50.0, 90.0}})
        vzBezierAddVer(bezier, nullptr, x, y);
    vzBezierEnd(bezier);
    cases.push_back({"bezier curve", bezier, "POLYLINE", true});

    const std::vector<Row> rows = SaveAndRead();
    const std::vector<Row> ents = RowsOf(rows, "ENT", "*MODEL");
    EXPECT_EQ(ents.size(), cases.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.entity, nullptr);
        const std::string handle = Hex(c.entity);
        size_t found = 0;
        for (const Row& r : ents)
            found += r[kHandle] == handle ? 1 : 0;
        EXPECT_EQ(found, 1u);
        const Row row = Find(ents, "ENT", kHandle, handle);
        ASSERT_FALSE(row.empty());
        EXPECT_EQ(row[kType], c.record);
        if (!c.box)
            continue;
        const std::vector<double> box = FileBox(rows, handle);
        ASSERT_EQ(box.size(), 4u);
        const double extents[4] = {vzPropGetFloat(c.entity, VZ_PROP_ENT_XMIN), vzPropGetFloat(c.entity, VZ_PROP_ENT_YMIN),
                                   vzPropGetFloat(c.entity, VZ_PROP_ENT_XMAX), vzPropGetFloat(c.entity, VZ_PROP_ENT_YMAX)};
        const double size = std::max({extents[2] - extents[0], extents[3] - extents[1], 1.0});
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(box[k], extents[k], c.slack * size) << "side " << k;
    }
}

// A patterned hatch is its pattern's lines, a solid hatch its filled area, each in a block of its own placed
// at the origin, on the hatch's layer and in its colour.
TEST_F(DxfDrawnEntitiesTest, HatchesAreTheirLinesOrTheirFilledArea) {
    HANDLE patterned = SquareHatch(u"");
    ASSERT_TRUE(vzHatchPatStart(patterned));
    ASSERT_TRUE(vzHatchPatLine(patterned, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    ASSERT_TRUE(vzHatchPatEnd(patterned));
    vzEntUpdate(patterned);
    HANDLE solid = SquareHatch(u"SOLID");
    vzEntUpdate(solid);
    // The lines the engine gives exporters: the boundary's two loops, then the segments.
    std::vector<std::pair<int, double>> segments = EngineChains(patterned);
    ASSERT_GT(segments.size(), 20u);
    segments.erase(segments.begin(), segments.begin() + 2);
    double segmentsLength = 0;
    for (const auto& [n, length] : segments) {
        EXPECT_EQ(n, 2);
        segmentsLength += length;
    }
    // Selected in a view, the hatch is still written with its lines.
    ASSERT_TRUE(vzBlockSelectEnt(model, patterned, 1));

    const std::vector<Row> rows = SaveAndRead();
    for (HANDLE h : {patterned, solid}) {
        const bool lines = h == patterned;
        SCOPED_TRACE(lines ? "patterned" : "solid");
        const Row insert = Find(RowsOf(rows, "ENT", "*MODEL"), "ENT", kHandle, Hex(h));
        ASSERT_EQ(insert.size(), kOwn + 7u);
        EXPECT_EQ(insert[kType], "INSERT");
        EXPECT_EQ(insert[kLayer], "HACHURES");
        EXPECT_EQ(insert[kColor], "3");
        const std::string block = insert[kOwn];
        EXPECT_EQ(block.rfind("*X", 0), 0u) << block;
        EXPECT_EQ(Num(insert[kOwn + 1]), 0.0);
        EXPECT_EQ(Num(insert[kOwn + 2]), 0.0);
        const std::vector<Row> parts = RowsOf(rows, "ENT", block);
        ASSERT_FALSE(parts.empty());
        double total = 0;
        for (const Row& p : parts) {
            EXPECT_EQ(p[kType], lines ? "LINE" : "SOLID");
            EXPECT_EQ(p[kLayer], "HACHURES");
            EXPECT_EQ(p[kColor], "3");
            if (lines) {
                total += std::hypot(Num(p[kOwn + 3]) - Num(p[kOwn]), Num(p[kOwn + 4]) - Num(p[kOwn + 1]));
            } else {
                // Corners: the bottom side's ends, then the top side's.
                const double y0 = Num(p[kOwn + 1]), y2 = Num(p[kOwn + 7]);
                EXPECT_EQ(Num(p[kOwn + 4]), y0);
                EXPECT_EQ(Num(p[kOwn + 10]), y2);
                total += 0.5 * ((Num(p[kOwn + 3]) - Num(p[kOwn])) + (Num(p[kOwn + 9]) - Num(p[kOwn + 6]))) * (y2 - y0);
            }
        }
        if (lines) {
            EXPECT_EQ(parts.size(), segments.size());
            EXPECT_NEAR(total, segmentsLength, 1e-6);
        } else {
            // The square less its hole, as the engine measures the hatch.
            EXPECT_NEAR(total, vzPropGetFloat(h, 5645), 1e-9);
            EXPECT_NEAR(total, 96.0, 1e-9);
        }
    }
}

// A dimension is a DIMENSION record of its kind with its definition points, its text when the user gave
// one, and the block of the lines, arrows and text it draws; its layer and colour are the dimension's.
TEST_F(DxfDrawnEntitiesTest, DimensionsKeepTheirKindPointsAndText) {
    HANDLE linear = vzBlockAddDimLin(model, 0, 0, 10, 2, 5, 6, 0, nullptr);
    HANDLE aligned = vzBlockAddDimAli(model, 20, 0, 30, 5, 24, 8, u"<> m");
    HANDLE radial = vzBlockAddDimRad(model, 40, 0, 45, 0, 48, 2, nullptr);
    HANDLE diametric = vzBlockAddDimDia(model, 60, 0, 65, 0, 68, 2, nullptr);
    HANDLE angular = vzBlockAddDimAng(model, 80, 0, 85, 0, 80, 5, 84, 4, 0, nullptr);
    ASSERT_TRUE(linear && aligned && radial && diametric && angular);
    vzPropPutHandle(linear, VZ_PROP_ENT_LAYER, hatchLayer);
    const std::vector<Row> rows = SaveAndRead();
    struct Case {
        const char* what;
        HANDLE dim;
        const char* kind;
        std::vector<std::pair<size_t, double>> points;  // field after the block name and kind, value
        const char* text;
    };
    // The radius point lies on the ray from the centre through the text point, at the radius 5.
    const double ux = 8 / std::hypot(8.0, 2.0), uy = 2 / std::hypot(8.0, 2.0);
    // Fields: 10 x, y, 11 x, y, 13 x, y, 14 x, y, 15 x, y, then the text.
    const Case cases[] = {
        {"linear", linear, "0", {{0, 10}, {1, 6}, {4, 0}, {5, 0}, {6, 10}, {7, 2}}, "-"},
        {"aligned", aligned, "1", {{4, 20}, {5, 0}, {6, 30}, {7, 5}}, "<> m"},
        {"radial", radial, "4", {{0, 40}, {1, 0}, {2, 48}, {3, 2}, {8, 40 + 5 * ux}, {9, 5 * uy}}, "-"},
        {"diametric", diametric, "3", {{0, 60 - 5 * ux}, {1, -5 * uy}, {8, 60 + 5 * ux}, {9, 5 * uy}}, "-"},
        {"angular", angular, "2", {}, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Row row = Find(RowsOf(rows, "ENT", "*MODEL"), "ENT", kHandle, Hex(c.dim));
        ASSERT_EQ(row.size(), kOwn + 13u);
        EXPECT_EQ(row[kType], "DIMENSION");
        EXPECT_EQ(row[kOwn + 1].substr(0, 1), c.kind);
        for (const auto& [field, value] : c.points)
            EXPECT_NEAR(Num(row[kOwn + 2 + field]), value, 1e-9) << "field " << field;
        EXPECT_EQ(row[kOwn + 12], c.text);
        const std::string block = row[kOwn];
        EXPECT_EQ(block.rfind("*D", 0), 0u) << block;
        const std::vector<Row> parts = RowsOf(rows, "ENT", block);
        EXPECT_EQ(parts.size(), EngineChains(c.dim).size());
        for (const Row& p : parts)
            EXPECT_EQ(p[kLayer], row[kLayer]);
    }
    EXPECT_EQ(Find(RowsOf(rows, "ENT", "*MODEL"), "ENT", kHandle, Hex(linear))[kLayer], "HACHURES");
}

// What a program reading the file measures from a dimension's definition points (ezdxf's measurement) is
// what the engine measured, for every kind and form: both angular forms, with the arc on either side of the
// legs and the legs given in either order or direction, and the reflex angle of three points.
TEST_F(DxfDrawnEntitiesTest, EveryDimensionIsMeasuredInTheFileAsInTheDrawing) {
    const double c60 = 0.5, s60 = std::sqrt(3.0) / 2, c45 = std::sqrt(0.5);
    struct Case {
        const char* what;
        HANDLE dim;
        double expected;  // a length, or an angle in degrees
    };
    const Case cases[] = {
        {"linear, level", vzBlockAddDimLin(model, 0, 0, 10, 2, 5, 6, 0, nullptr), 10},
        {"linear, upright", vzBlockAddDimLin(model, 0, 0, 10, 2, 14, 1, kPi / 2, nullptr), 2},
        {"linear, turned", vzBlockAddDimLin(model, 0, 0, 10, 0, 5, 8, kPi / 6, nullptr), 10 * std::cos(kPi / 6)},
        {"aligned", vzBlockAddDimAli(model, 20, 0, 26, 8, 20, 8, nullptr), 10},
        {"radial", vzBlockAddDimRad(model, 40, 0, 43, 4, 48, 2, nullptr), 5},
        {"diametric", vzBlockAddDimDia(model, 60, 0, 63, 4, 68, 2, nullptr), 10},
        {"centre, 45 degrees", vzBlockAddDimAng(model, 0, 0, 10, 0, 10 * c45, 10 * c45, 8, 3, 0.5, nullptr), 45},
        {"centre, legs given clockwise",
         vzBlockAddDimAng(model, 0, 0, 10 * c45, 10 * c45, 10, 0, 8, 3, 0.5, nullptr), 45},
        {"centre, reflex angle", vzBlockAddDimAng(model, 0, 0, 10, 0, 10 * c45, 10 * c45, -8, -3, 0.5, nullptr), 315},
        {"centre, away from the origin",
         vzBlockAddDimAng(model, 100, 50, 110, 50, 100 + 10 * c60, 50 + 10 * s60, 106, 53, 0.5, nullptr), 60},
        {"two lines, right angle", vzBlockAddDimAng2(model, 10, 0, 20, 0, 0, 10, 0, 20, 25, 25, 0.5, nullptr), 90},
        {"two lines, the acute angle",
         vzBlockAddDimAng2(model, 2, 0, 10, 0, c60, s60, 6 * c60, 6 * s60, 5, 3, 0.5, nullptr), 60},
        {"two lines, the obtuse angle",
         vzBlockAddDimAng2(model, 2, 0, 10, 0, c60, s60, 6 * c60, 6 * s60, -5, 3, 0.5, nullptr), 120},
        {"two lines, the acute angle opposite",
         vzBlockAddDimAng2(model, 2, 0, 10, 0, c60, s60, 6 * c60, 6 * s60, -5, -3, 0.5, nullptr), 60},
        {"two lines, the obtuse angle below",
         vzBlockAddDimAng2(model, 2, 0, 10, 0, c60, s60, 6 * c60, 6 * s60, 5, -3, 0.5, nullptr), 120},
        {"two lines drawn towards their crossing",
         vzBlockAddDimAng2(model, 10, 0, 2, 0, 6 * c60, 6 * s60, c60, s60, 5, 3, 0.5, nullptr), 60},
        {"two lines given second first",
         vzBlockAddDimAng2(model, c60, s60, 6 * c60, 6 * s60, 2, 0, 10, 0, 5, 3, 0.5, nullptr), 60},
    };
    const std::vector<Row> rows = SaveAndRead();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.dim, nullptr);
        const bool angular = vzPropGetInt(c.dim, VZ_PROP_ENT_TYPE) == VZ_ENT_DIMANG;
        const double engine = vzPropGetFloat(c.dim, VZ_PROP_DIM_MEAS) * (angular ? 180 / kPi : 1.0);
        EXPECT_NEAR(engine, c.expected, 1e-9);
        const Row row = Find(RowsOf(rows, "ENT", "*MODEL"), "ENT", kHandle, Hex(c.dim));
        ASSERT_FALSE(row.empty());
        EXPECT_EQ(row[kType], "DIMENSION");
        const Row measure = Find(rows, "MEASURE", 1, Hex(c.dim));
        ASSERT_EQ(measure.size(), 3u);
        EXPECT_NEAR(Num(measure[2]), engine, 1e-7);
    }
}

}  // namespace dxf_entities_test
