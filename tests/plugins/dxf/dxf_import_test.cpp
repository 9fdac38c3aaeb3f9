// The conversion of DXF records into an engine drawing: records are built directly in a reader, converted through the
// engine's exports as the plug-in does, and the engine entities read back through the exports.

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dxf_fixture.h"
#include "dxf_import.h"
#include "dxf_reader.h"
#include "foundation/object_id.h"

namespace dxf_import_test {

using namespace dxf_test;

// Each fixture test fills a CDxfReader with records by hand, runs ConvertReader through Convert,
// and checks what the engine then holds in the drawing. The import driver's tests start from a
// file path instead. Settings, records and event procedures have to be in place before the
// conversion, since the results are read only after it. Entities are mostly matched with their
// records by position, so the order in which a test adds records matters. Two function-local lists
// collect what the callbacks report; they outlive a test and are cleared before use.
constexpr double kPi = 3.14159265358979323846;

// The construction line's property ids (the engine's own numbers; the API header does not name them).
constexpr int kXlineXBase = 5151;
constexpr int kXlineAngle = 5154;
constexpr int kXlineRay = 5157;

// The engine looks objects up by the handle as hexadecimal text, so the tests format a record's
// handle just as the import code does.
std::u16string FormatHex(uint64_t handle) { return FormatHandleHex(handle); }
// Each UTF-16 unit becomes one char, which suits the plain ASCII case names it prints in failure
// messages.
std::string Utf8(const char16_t* text) { return std::string(text, text + std::char_traits<char16_t>::length(text)); }

// The events a host progress procedure received, in order.
std::vector<std::pair<int, int>>& Events() {
    // The list is static because the progress procedure is a plain function and cannot reach the
    // fixture.
    static std::vector<std::pair<int, int>> events;
    return events;
}
// The context pointer is unused; the tests pass the procedure through settings.progress or
// straight to RelayReaderProgress.
void RecordEvent(int event, int value, void*) { Events().emplace_back(event, value); }

// Holds the bound engine calls, the reader whose records are converted, and the import settings.
// The helpers come in two groups: those that add records before Convert, and those that read
// engine entities after it.
class DxfImportTest : public HostTest {
protected:
    // The reader is reset before any record is added, because Add takes layer "0", the by-layer
    // linetype and the model space from it. Clearing the events keeps those of an earlier test out
    // of the comparison.
    void SetUp() override {
        HostTest::SetUp();
        ASSERT_TRUE(BindEngineCalls(engine));
        reader.Reset();
        Events().clear();
    }

    // A new entity record in the block (the model space by default), on layer "0", with a fresh handle.
    template <typename Record>
    Record& Add(CDxfBlock* block = nullptr) {
        auto record = std::make_unique<Record>();
        record->m_layer = reader.m_layer0;
        record->m_ltype = reader.m_ltByLayer;
        record->m_handle = reader.TakeHandle();
        // The reference is taken before the pointer moves into the block. It stays good while the
        // block holds the record, even when more are added, because a growing vector moves the
        // pointers and not the records.
        Record& kept = *record;
        (block ? block : reader.m_modelSpace)->m_entities.push_back(std::move(record));
        return kept;
    }
    // The reader owns the style, and entity records point to it by address. The fresh handle
    // becomes its engine id.
    CDxfStyle& AddStyle(const char16_t* name) {
        auto style = std::make_unique<CDxfStyle>();
        style->SetName(name);
        style->m_handle = reader.TakeHandle();
        reader.m_styles.push_back(std::move(style));
        return *reader.m_styles.back();
    }
    CDxfLtype& AddLtype(const char16_t* name) {
        auto ltype = std::make_unique<CDxfLtype>();
        ltype->SetName(name);
        ltype->m_handle = reader.TakeHandle();
        reader.m_ltypes.push_back(std::move(ltype));
        return *reader.m_ltypes.back();
    }

    // Reads the reader and the settings as they stand at the call. A test may convert several
    // times into one drawing if it resets the reader and erases the earlier entities in between.
    void Convert() { ConvertReader(engine, drawing, reader, settings); }

    // The entities of an engine block in order.
    std::vector<HANDLE> Entities(HANDLE block) {
        // The handles are collected first, so a caller can erase entities while it goes through
        // the result. Tests that do so check VZ_PROP_ENT_DELETED afterwards to pick out the live
        // ones.
        std::vector<HANDLE> out;
        for (HANDLE e = vzBlockGetFirstEnt(block); e; e = vzBlockGetNextEnt(block, e))
            out.push_back(e);
        return out;
    }
    // The one entity the conversion made in the model space; null (and a failure) otherwise.
    HANDLE Only() {
        // The count is only expected here, not asserted, so callers must test the result for null
        // before they read properties from it.
        const std::vector<HANDLE> all = Entities(model);
        EXPECT_EQ(all.size(), 1u);
        return all.size() == 1 ? all[0] : nullptr;
    }
    static double F(HANDLE h, int id) { return vzPropGetFloat(h, id); }
    static int I(HANDLE h, int id) { return vzPropGetInt(h, id); }
    // The vertices (x, y) of an engine polyline.
    static std::vector<std::pair<double, double>> Vertices(HANDLE pline) {
        // Gives x and y alone; tests that need z, widths or bulges use VertexHandles.
        std::vector<std::pair<double, double>> out;
        for (HANDLE v = vzPlineGetFirstVer(pline); v; v = vzPlineGetNextVer(pline, v))
            out.emplace_back(F(v, VZ_PROP_VER_X), F(v, VZ_PROP_VER_Y));
        return out;
    }
    // The points the engine draws of an entity, as its export gives them.
    static std::vector<std::pair<double, double>> Drawn(HANDLE e) {
        std::vector<std::pair<double, double>> out;
        double x = 0.0, y = 0.0;
        // The calls depend on each other: the entity is exported first, then one polyline is
        // opened, then its vertices are fetched until none is left. Only the first polyline is
        // read, and an entity that exports nothing gives an empty list.
        if (vzExpEntity(e, -1, 1, 0) == 1 && vzExpGetPline(0.0) > 0)
            while (vzExpGetVertex(&x, &y))
                out.emplace_back(x, y);
        return out;
    }
    static std::vector<HANDLE> VertexHandles(HANDLE pline) {
        std::vector<HANDLE> out;
        for (HANDLE v = vzPlineGetFirstVer(pline); v; v = vzPlineGetNextVer(pline, v))
            out.push_back(v);
        return out;
    }

    VzEngineCalls engine;
    CDxfReader reader;
    DxfImportSettings settings;
};

using Points = std::vector<std::pair<double, double>>;

void ExpectPoints(const Points& got, const Points& want, const char* what) {
    // The assertion ends this helper and not the calling test, but it keeps the loop from indexing
    // past the shorter list. The order of the points counts, not just the set.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].first, want[i].first, 1e-9) << what << " vertex " << i;
        EXPECT_NEAR(got[i].second, want[i].second, 1e-9) << what << " vertex " << i;
    }
}

// ---- tables ----

TEST_F(DxfImportTest, RecordsKeepTheirHandlesAsEngineIds) {
    CDxfLayer* walls = reader.AddLayer(u"Walls");
    ASSERT_NE(walls, nullptr);
    CDxfBlock* door = reader.AddBlock(u"Door");
    door->m_base = {1.5, 2.5, 0};
    door->m_description = u"a door";
    auto& line = Add<CDxfEntLine>();
    // Replaces the handle that Add gave, so that the id read back below has a known text, "ABC".
    line.m_handle = 0xABC;
    line.m_layer = walls;
    line.m_end = {1, 1, 0};
    Add<CDxfEntPoint>(door).m_handle = 0x2F0;
    Convert();

    // The second argument picks the table: 1 for layers, 2 for linetypes, 3 for text styles and 10
    // for blocks. The handle is searched for in that table.
    HANDLE layer = vzDrwGetObjectByIDH(drawing, 1, FormatHex(walls->m_handle).c_str());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(RecordName(layer), u"Walls");
    HANDLE block = vzDrwGetObjectByIDH(drawing, 10, FormatHex(door->m_handle).c_str());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(RecordName(block), u"Door");
    EXPECT_EQ(Text(vzPropGetStr(block, VZ_PROP_TREC_DESCR)), u"a door");
    EXPECT_EQ(F(block, VZ_PROP_BLOCK_XBASE), 1.5);
    EXPECT_EQ(F(block, VZ_PROP_BLOCK_YBASE), 2.5);
    // These records are not added by the test: they come with the reset reader under fixed
    // handles. They must take over the engine's own model space, layer "0", standard style and
    // by-layer linetype rather than stand beside them as second objects.
    EXPECT_EQ(vzDrwGetObjectByIDH(drawing, 10, u"1F"), model);
    EXPECT_EQ(vzDrwGetObjectByIDH(drawing, 1, u"10"), vzPropGetHandle(drawing, VZ_PROP_DRW_LAYER0));
    EXPECT_EQ(vzDrwGetObjectByIDH(drawing, 3, u"11"), vzPropGetHandle(drawing, VZ_PROP_DRW_TSTYLE_STANDARD));
    EXPECT_EQ(vzDrwGetObjectByIDH(drawing, 2, u"15"), vzPropGetHandle(drawing, VZ_PROP_DRW_LTYPE_BYLAYER));

    HANDLE e = Only();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Text(vzPropGetStr(e, VZ_PROP_ENT_ID)), u"ABC");
    EXPECT_EQ(vzPropGetHandle(e, VZ_PROP_ENT_LAYER), layer);
    // The point was added to the block's record, so it must appear there and not in the model
    // space, where Only has already found a single entity.
    const std::vector<HANDLE> inDoor = Entities(block);
    ASSERT_EQ(inDoor.size(), 1u);
    EXPECT_EQ(I(inDoor[0], VZ_PROP_ENT_TYPE), VZ_ENT_POINT);
}

TEST_F(DxfImportTest, LayerFlagsColoursAndAMissingLinetype) {
    // A trueColor of -1 means that the layer has none and its colour index counts; otherwise the
    // true colour wins, as in the row with index 2 and 0x00336699. The engine has one visibility
    // flag for two DXF states, so either off or frozen hides the layer.
    struct Case {
        const char16_t* name;
        int color, trueColor;
        bool off, frozen, locked, plot;
        bool hasLtype;
    } const cases[] = {
        {u"Plain", 3, -1, false, false, false, true, true},
        {u"NoPlot", 5, -1, false, false, true, false, false},
        {u"Off", 1, -1, true, false, false, true, false},
        {u"Frozen", 2, 0x00336699, false, true, false, true, false},
    };
    CDxfLtype& dashed = AddLtype(u"Dashed");
    for (const Case& c : cases) {
        CDxfLayer* layer = reader.AddLayer(c.name);
        layer->m_color = c.color;
        layer->m_trueColor = c.trueColor;
        layer->m_off = c.off;
        layer->m_frozen = c.frozen;
        layer->m_locked = c.locked;
        layer->m_plot = c.plot;
        layer->m_lineWeight = 35;
        if (c.hasLtype)
            layer->m_ltype = &dashed;
        else
            layer->m_ltype = nullptr;  // its linetype is not in the file
    }
    Convert();
    HANDLE engineDashed = vzDrwGetObjectByIDH(drawing, 2, FormatHex(dashed.m_handle).c_str());
    // The layers are looked up by name, since the loop above kept no pointer to their records.
    for (const Case& c : cases) {
        HANDLE layer = vzDrwGetObjectByName(drawing, 1, c.name);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(vzPropGetBool(layer, VZ_PROP_LAYER_LOCKED) != 0, c.locked) << Utf8(c.name);
        EXPECT_EQ(vzPropGetBool(layer, VZ_PROP_LAYER_VISIBLE) != 0, !(c.off || c.frozen)) << Utf8(c.name);
        EXPECT_EQ(vzPropGetBool(layer, VZ_PROP_LAYER_PRINT) != 0, c.plot) << Utf8(c.name);
        EXPECT_EQ(I(layer, VZ_PROP_LAYER_LWIDTH), 35);
        if (c.trueColor >= 0)
            EXPECT_EQ(I(layer, VZ_PROP_LAYER_COLORT), c.trueColor) << Utf8(c.name);
        else
            EXPECT_EQ(I(layer, VZ_PROP_LAYER_COLORI), c.color) << Utf8(c.name);
        if (c.hasLtype)
            EXPECT_EQ(vzPropGetHandle(layer, VZ_PROP_LAYER_LINETYPE), engineDashed);
        else
            EXPECT_NE(vzPropGetHandle(layer, VZ_PROP_LAYER_LINETYPE), engineDashed);
    }
    EXPECT_EQ(Text(vzPropGetStr(engineDashed, VZ_PROP_TREC_NAME)), u"Dashed");
}

TEST_F(DxfImportTest, ShapeFileStylesAreLeftOutAndTheirTextsUseStandard) {
    // A style marked as a shape file has no engine counterpart, so the text that refers to it
    // needs a replacement, while the ordinary style beside it must be kept.
    CDxfStyle& shapes = AddStyle(u"Symbols");
    shapes.m_shapeFile = true;
    CDxfStyle& roman = AddStyle(u"Roman");
    roman.m_font = u"C:\\Fonts\\romans.shx";
    roman.m_bigFont = u"big.shx";
    roman.m_height = 2.5;
    roman.m_widthFactor = 0.8;
    auto& t1 = Add<CDxfEntText>();
    t1.m_text = u"shape";
    t1.m_style = &shapes;
    auto& t2 = Add<CDxfEntText>();
    t2.m_text = u"roman";
    t2.m_style = &roman;
    Convert();
    EXPECT_EQ(vzDrwGetObjectByName(drawing, 3, u"Symbols"), nullptr);
    HANDLE engineRoman = vzDrwGetObjectByName(drawing, 3, u"Roman");
    ASSERT_NE(engineRoman, nullptr);
    // The font is named by its file, without the folder.
    EXPECT_EQ(Text(vzPropGetStr(engineRoman, VZ_PROP_TSTYLE_FONT)).rfind(u"romans", 0), 0u);
    // The description keeps the full path and the big font, which the font property has no room
    // for.
    EXPECT_EQ(Text(vzPropGetStr(engineRoman, VZ_PROP_TREC_DESCR)), u"C:\\Fonts\\romans.shx + big.shx");
    EXPECT_EQ(F(engineRoman, VZ_PROP_TSTYLE_HEIGHT), 2.5);
    EXPECT_EQ(F(engineRoman, VZ_PROP_TSTYLE_WSCALE), 0.8);
    const std::vector<HANDLE> texts = Entities(model);
    // The first text survives although its style is left out.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(vzPropGetHandle(texts[0], VZ_PROP_TEXT_TEXTSTYLE), vzPropGetHandle(drawing, VZ_PROP_DRW_TSTYLE_STANDARD));
    EXPECT_EQ(vzPropGetHandle(texts[1], VZ_PROP_TEXT_TEXTSTYLE), engineRoman);
}

TEST_F(DxfImportTest, EntityColoursLinetypeAndCommonProperties) {
    CDxfLtype& dashed = AddLtype(u"Dashed");
    // Index 0 means by block and 256 by layer; neither may arrive as an ordinary colour number. In
    // the last row the true colour takes precedence over index 7.
    struct Case {
        int color, trueColor;
    } const cases[] = {{0, -1}, {256, -1}, {5, -1}, {7, 0x00112233}};
    for (const Case& c : cases) {
        auto& line = Add<CDxfEntLine>();
        line.m_end = {1, 0, 0};
        line.m_color = c.color;
        line.m_trueColor = c.trueColor;
        line.m_ltype = &dashed;
        line.m_ltScale = 2.0;
        line.m_lineWeight = 50;
        // Only the third line is hidden, so the checks below can tell a flag that is carried over
        // from one that is set for every line.
        line.m_invisible = c.color == 5;
    }
    Convert();
    const std::vector<HANDLE> lines = Entities(model);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(vzPropGetBool(lines[0], VZ_PROP_ENT_COLORBYBLOCK));
    EXPECT_TRUE(vzPropGetBool(lines[1], VZ_PROP_ENT_COLORBYLAYER));
    EXPECT_EQ(I(lines[2], VZ_PROP_ENT_COLORI), 5);
    EXPECT_EQ(I(lines[3], VZ_PROP_ENT_COLORT), 0x00112233);
    HANDLE engineDashed = vzDrwGetObjectByName(drawing, 2, u"Dashed");
    for (HANDLE e : lines) {
        EXPECT_EQ(vzPropGetHandle(e, VZ_PROP_ENT_LINETYPE), engineDashed);
        EXPECT_EQ(F(e, VZ_PROP_ENT_LTSCALE), 2.0);
        EXPECT_EQ(I(e, VZ_PROP_ENT_LWIDTH), 50);
    }
    EXPECT_TRUE(vzPropGetBool(lines[2], VZ_PROP_ENT_HIDDEN));
    EXPECT_FALSE(vzPropGetBool(lines[3], VZ_PROP_ENT_HIDDEN));
}

// ---- plain entities ----

TEST_F(DxfImportTest, ArcCases) {
    // An arc comes out as one of four things. Equal angles mean a full turn and give a circle. A
    // very short arc, here 2 * 0.005 = 0.01 long, gives a line between its ends. A radius that is
    // zero, negative or not a number gives nothing, and the rest stay arcs. From 6.0 to 1.0 the
    // sweep passes zero: 1.0 + 2 pi - 6.0, about 1.283.
    struct Case {
        const char* what;
        double cx, cy, r, start, end, extrusionZ;
        int type;  // engine type, 0: nothing
        double ex, ey, estart, esweep;
    } const cases[] = {
        {"ordinary", 1, 2, 3, 0.5, 2.0, 1, VZ_ENT_ARC, 1, 2, 0.5, 1.5},
        {"across zero", 1, 2, 3, 6.0, 1.0, 1, VZ_ENT_ARC, 1, 2, 6.0, 1.0 + 2 * kPi - 6.0},
        {"equal angles", 1, 2, 3, 1.0, 1.0, 1, VZ_ENT_CIRCLE, 1, 2, 0, 0},
        {"short sweep", 0, 0, 2, 0.0, 0.005, 1, VZ_ENT_LINE, 2, 0, 0, 0},
        {"mirrored", 3, 4, 2, 0.0, kPi / 2, -1, VZ_ENT_ARC, -3, 4, kPi, -kPi / 2},
        {"radius 0", 3, 4, 0, 0.0, 1.0, 1, 0, 0, 0, 0, 0},
        {"negative radius", 3, 4, -1, 0.0, 1.0, 1, 0, 0, 0, 0, 0},
        {"radius not a number", 3, 4, std::nan(""), 0.0, 1.0, 1, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from an empty reader, or the arcs of earlier rows would be converted
        // again.
        reader.Reset();
        for (HANDLE e : Entities(model))
            vzEntErase(e, 1);
        auto& arc = Add<CDxfEntArc>();
        arc.m_center = {c.cx, c.cy, 7.0};
        arc.m_radius = c.r;
        arc.m_startAngle = c.start;
        arc.m_endAngle = c.end;
        // With (0, 0, -1) the x axis is reversed: the centre (3, 4) goes to (-3, 4), the start
        // angle 0 to pi - 0, and the sweep changes its sign to -pi / 2.
        arc.m_extrusion = {0, 0, c.extrusionZ};
        Convert();
        // Erased entities of earlier rows may still be met on the walk, so only those not marked
        // as deleted are counted.
        std::vector<HANDLE> live;
        for (HANDLE e : Entities(model))
            if (!vzPropGetBool(e, VZ_PROP_ENT_DELETED))
                live.push_back(e);
        if (c.type == 0) {
            EXPECT_TRUE(live.empty());
            continue;
        }
        ASSERT_EQ(live.size(), 1u);
        HANDLE e = live[0];
        EXPECT_EQ(I(e, VZ_PROP_ENT_TYPE), c.type);
        if (c.type == VZ_ENT_ARC) {
            EXPECT_NEAR(F(e, VZ_PROP_ARC_XCEN), c.ex, 1e-12);
            EXPECT_NEAR(F(e, VZ_PROP_ARC_YCEN), c.ey, 1e-12);
            EXPECT_NEAR(F(e, VZ_PROP_ARC_ANGSTA), c.estart, 1e-12);
            EXPECT_NEAR(F(e, VZ_PROP_ARC_ANGARC), c.esweep, 1e-12);
            // The z is expected as stored for the mirrored arc too.
            EXPECT_EQ(F(e, VZ_PROP_ENT_Z), 7.0);
        } else if (c.type == VZ_ENT_CIRCLE) {
            EXPECT_EQ(F(e, VZ_PROP_CIRCLE_XCEN), c.ex);
            EXPECT_EQ(F(e, VZ_PROP_CIRCLE_RADIUS), c.r);
            EXPECT_EQ(F(e, VZ_PROP_ENT_Z), 7.0);
        } else {
            EXPECT_NEAR(F(e, VZ_PROP_LINE_XSTA), 2.0, 1e-12);
            EXPECT_NEAR(F(e, VZ_PROP_LINE_YSTA), 0.0, 1e-12);
            // The line must end where the arc did, at angle 0.005 on the radius of 2.
            EXPECT_NEAR(F(e, VZ_PROP_LINE_XEND), 2.0 * std::cos(0.005), 1e-12);
            EXPECT_NEAR(F(e, VZ_PROP_LINE_YEND), 2.0 * std::sin(0.005), 1e-12);
        }
    }
}

TEST_F(DxfImportTest, TextAlignmentPositionAndElevation) {
    // Without an alignment the first point places the text; with centre or right it is the second,
    // and z comes from the same point, so "centre middle" lands at (4, 6) with z 3. An aligned
    // text starts at its first point and takes its direction from both: (1, 1) to (3, 3) gives pi
    // / 4 instead of the stored 0.3. When the two points coincide there is no direction, and 0.3
    // remains.
    struct Case {
        const char* what;
        int h, v;
        DxfPoint pos, alignPos;
        int align;
        double x, y, z, rotation;
    } const cases[] = {
        {"left baseline", 0, 0, {1, 2, 5}, {0, 0, 0}, 0, 1, 2, 5, 0.3},
        {"centre middle", 1, 2, {1, 2, 0}, {4, 6, 3}, 4, 4, 6, 3, 0.3},
        {"right top", 2, 3, {1, 2, 0}, {4, 6, 0}, 8, 4, 6, 0, 0.3},
        {"aligned", 3, 0, {1, 1, 0}, {3, 3, 0}, 11, 1, 1, 0, kPi / 4},
        {"fitted, points together", 5, 0, {1, 1, 0}, {1, 1, 0}, 12, 1, 1, 0, 0.3},
    };
    for (const Case& c : cases) {
        auto& text = Add<CDxfEntText>();
        text.m_text = u"T";
        text.m_hAlign = c.h;
        text.m_vAlign = c.v;
        text.m_pos = c.pos;
        text.m_alignPos = c.alignPos;
        text.m_rotation = 0.3;
        text.m_height = 2.0;
    }
    // A text without characters makes no entity. It is added last, so that the indices of the
    // others still match the table.
    auto& empty = Add<CDxfEntText>();
    empty.m_text.clear();
    Convert();
    const std::vector<HANDLE> texts = Entities(model);
    ASSERT_EQ(texts.size(), std::size(cases));
    for (size_t i = 0; i < texts.size(); ++i) {
        const Case& c = cases[i];
        HANDLE e = texts[i];
        // The align of -1 that DxfTextAlignment gives for left baseline reaches the engine as 0.
        EXPECT_EQ(I(e, VZ_PROP_TEXT_ALIGN), c.align) << c.what;
        EXPECT_NEAR(F(e, VZ_PROP_TEXT_POSX), c.x, 1e-9) << c.what;
        EXPECT_NEAR(F(e, VZ_PROP_TEXT_POSY), c.y, 1e-9) << c.what;
        EXPECT_EQ(F(e, VZ_PROP_ENT_Z), c.z) << c.what;
        EXPECT_NEAR(F(e, VZ_PROP_TEXT_ROTATION), c.rotation, 1e-9) << c.what;
        EXPECT_EQ(F(e, VZ_PROP_TEXT_HEIGHT), 2.0) << c.what;
    }
}

TEST_F(DxfImportTest, RayXlineHatchSolidTraceAndPoint) {
    auto& ray = Add<CDxfEntRay>();
    ray.m_base = {1, 2, 0};
    // Straight down is expected as 1.5 pi, not as -pi / 2: the angle is brought into the range
    // from 0 up.
    ray.m_dir = {0, -1, 0};
    auto& xline = Add<CDxfEntXline>();
    xline.m_base = {3, 4, 0};
    xline.m_dir = {1, 1, 0};
    auto& hatch = Add<CDxfEntHatch>();
    hatch.m_pattern = u"ANSI31";
    // The pattern angle of the record is in degrees, unlike the angles of arcs and texts, and is
    // converted to radians: 45 becomes pi / 4.
    hatch.m_patternAngle = 45.0;
    hatch.m_patternScale = 2.0;
    DxfHatchLoop loop;
    // The third value of a boundary point is its bulge, not a z; 0 makes the sides straight.
    loop.m_points = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    loop.m_closed = true;
    hatch.m_loops.push_back(loop);
    // The fourth corner repeats the third, which is how a triangle is stored, so the outline must
    // have three vertices and not a doubled fourth.
    auto& triangle = Add<CDxfEntSolid>();
    triangle.m_corners[0] = {0, 0, 0};
    triangle.m_corners[1] = {1, 0, 0};
    triangle.m_corners[2] = {0, 1, 0};
    triangle.m_corners[3] = {0, 1, 0};
    auto& quad = Add<CDxfEntSolid>();
    quad.m_corners[0] = {0, 0, 0};
    quad.m_corners[1] = {1, 0, 0};
    quad.m_corners[2] = {0, 1, 0};
    quad.m_corners[3] = {1, 1, 0};
    // The corners go in the order 1, 2, 4, 3 and the x values change sign: (0, 0), (1, 0), (1, 1),
    // (0, 1) become (0, 0), (-1, 0), (-1, 1), (0, 1). In stored order the outline would cross
    // itself.
    quad.m_extrusion = {0, 0, -1};
    auto& trace = Add<CDxfEntTrace>();
    trace.m_corners[0] = {0, 0, 0};
    trace.m_corners[1] = {1, 0, 0};
    trace.m_corners[2] = {0, 1, 0};
    trace.m_corners[3] = {1, 1, 0};
    auto& point = Add<CDxfEntPoint>();
    point.m_pos = {5, 6, 7};
    // The viewport stands last, so leaving it out does not shift the indices used below.
    Add<CDxfEntViewport>();
    Convert();
    const std::vector<HANDLE> all = Entities(model);
    ASSERT_EQ(all.size(), 7u);  // the viewport gives nothing

    EXPECT_EQ(I(all[0], VZ_PROP_ENT_TYPE), VZ_ENT_XLINE);
    EXPECT_TRUE(vzPropGetBool(all[0], kXlineRay));
    EXPECT_NEAR(F(all[0], kXlineAngle), 1.5 * kPi, 1e-12);
    EXPECT_EQ(F(all[0], kXlineXBase), 1.0);
    EXPECT_FALSE(vzPropGetBool(all[1], kXlineRay));
    EXPECT_NEAR(F(all[1], kXlineAngle), kPi / 4, 1e-12);

    EXPECT_EQ(I(all[2], VZ_PROP_ENT_TYPE), VZ_ENT_HATCH);
    EXPECT_NEAR(F(all[2], VZ_PROP_HATCH_ANGLE), kPi / 4, 1e-12);
    EXPECT_EQ(F(all[2], VZ_PROP_HATCH_SCALE), 2.0);
    EXPECT_EQ(Text(vzPropGetStr(all[2], VZ_PROP_HATCH_NAME)), u"ANSI31");

    ExpectPoints(Vertices(all[3]), {{0, 0}, {1, 0}, {0, 1}}, "solid triangle");
    EXPECT_TRUE(vzPropGetBool(all[3], VZ_PROP_ENT_FILLED));
    EXPECT_TRUE(vzPropGetBool(all[3], VZ_PROP_PLINE_CLOSED));
    ExpectPoints(Vertices(all[4]), {{0, 0}, {-1, 0}, {-1, 1}, {0, 1}}, "mirrored solid, corners 1 2 4 3");
    // A TRACE stores its corners crosswise as a SOLID does (ezdxf draws it 1, 2, 4, 3 too).
    ExpectPoints(Vertices(all[5]), {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, "trace outline");

    EXPECT_EQ(F(all[6], VZ_PROP_POINT_POSX), 5.0);
    EXPECT_EQ(F(all[6], VZ_PROP_ENT_Z), 7.0);
}

TEST_F(DxfImportTest, CircleEllipseMTextAndDimension) {
    auto& circle = Add<CDxfEntCircle>();
    circle.m_center = {3, 4, 1};
    circle.m_radius = 2;
    circle.m_extrusion = {0, 0, -1};
    auto& ellipse = Add<CDxfEntEllipse>();
    ellipse.m_center = {1, 1, 0};
    // The major axis gives radius and direction at once: length 4 and angle pi / 2. The ratio 0.5
    // makes the other radius 2.
    ellipse.m_majorAxis = {0, 4, 0};
    ellipse.m_ratio = 0.5;
    ellipse.m_startParam = 0.0;
    ellipse.m_endParam = kPi / 2;
    auto& mtext = Add<CDxfEntMText>();
    mtext.m_text = u"line one\\Pline two";
    mtext.m_pos = {2, 3, 4};
    mtext.m_height = 1.5;
    // Attachment 5 is the middle of the attachment grid and becomes alignment 4 in the engine.
    mtext.m_attach = 5;
    // A dimension with a picture block is shown through a reference to that block. The line in the
    // picture goes into the block, so it is not among the five entities of the model space.
    CDxfBlock* picture = reader.AddBlock(u"*D1");
    Add<CDxfEntLine>(picture).m_end = {1, 0, 0};
    auto& dim = Add<CDxfEntDim>();
    dim.m_block = picture;
    // Without a picture block: the engine's own dimension of its kind (here a rotated one, level).
    auto& own = Add<CDxfEntDim>();
    own.m_point13 = {0, 0, 0};
    own.m_point14 = {4, 0, 0};
    own.m_defPoint = {4, 2, 0};
    own.m_textPoint = {2, 2.5, 0};
    Convert();
    const std::vector<HANDLE> all = Entities(model);
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(F(all[0], VZ_PROP_CIRCLE_XCEN), -3.0);  // seen from below
    EXPECT_EQ(F(all[0], VZ_PROP_CIRCLE_YCEN), 4.0);
    EXPECT_EQ(I(all[1], VZ_PROP_ENT_TYPE), VZ_ENT_ELLIPSE);
    EXPECT_NEAR(F(all[1], VZ_PROP_ELL_R1), 4.0, 1e-12);
    EXPECT_NEAR(F(all[1], VZ_PROP_ELL_R2), 2.0, 1e-12);
    EXPECT_NEAR(F(all[1], VZ_PROP_ELL_ROTATION), kPi / 2, 1e-12);
    EXPECT_NEAR(F(all[1], VZ_PROP_ELL_ANGARC), kPi / 2, 1e-12);
    EXPECT_EQ(I(all[2], VZ_PROP_ENT_TYPE), VZ_ENT_MTEXT);
    EXPECT_EQ(I(all[2], VZ_PROP_MTEXT_ALIGN), 4);
    EXPECT_EQ(F(all[2], VZ_PROP_ENT_Z), 4.0);
    EXPECT_EQ(I(all[3], VZ_PROP_ENT_TYPE), VZ_ENT_BLOCKREF);
    EXPECT_EQ(vzPropGetHandle(all[3], VZ_PROP_BLKREF_NAME), vzDrwGetObjectByName(drawing, 10, u"*D1"));
    EXPECT_EQ(I(all[4], VZ_PROP_ENT_TYPE), VZ_ENT_DIMLIN);
    // The second measured point is m_point14, and the measurement is the level distance from (0,
    // 0) to (4, 0).
    EXPECT_EQ(F(all[4], VZ_PROP_DIMLIN_DP2X), 4.0);
    EXPECT_NEAR(F(all[4], VZ_PROP_DIM_MEAS), 4.0, 1e-12);
}

TEST_F(DxfImportTest, EllipseArcSeenFromBelowKeepsItsPoints) {
    // With the extrusion (0, 0, -1) the parameters run clockwise: 0 to pi/2 covers the quarter below the
    // major axis, which is the quarter from 3 pi/2 to 2 pi counter-clockwise.
    auto& below = Add<CDxfEntEllipse>();
    below.m_majorAxis = {2, 0, 0};
    below.m_ratio = 0.5;
    below.m_startParam = 0.0;
    below.m_endParam = kPi / 2;
    below.m_extrusion = {0, 0, -1};
    Convert();
    HANDLE e = Only();
    ASSERT_NE(e, nullptr);
    // The minor axis points down when seen from below, so parameter 0 lies at (2, 0) and pi / 2 at
    // (0, -1). Counter-clockwise the stored end becomes the start, at 1.5 pi, and the sweep stays
    // positive.
    EXPECT_NEAR(F(e, VZ_PROP_ELL_ANGSTA), 1.5 * kPi, 1e-12);
    EXPECT_NEAR(F(e, VZ_PROP_ELL_ANGARC), kPi / 2, 1e-12);
}

TEST_F(DxfImportTest, HatchBoundaryOfBulgedSegmentsKeepsItsArcs) {
    // A circle of radius 2 about (5, 5) as a boundary of two points with bulges.
    auto& hatch = Add<CDxfEntHatch>();
    hatch.m_solid = true;
    DxfHatchLoop loop;
    // Two half circles form the loop. Without their bulges it would be a line traced twice with y
    // at 5 throughout, so the extents of 3 and 7 show that the arcs were followed.
    loop.m_points = {{3, 5, 1}, {7, 5, 1}};
    loop.m_closed = true;
    hatch.m_loops.push_back(loop);
    Convert();
    HANDLE e = Only();
    ASSERT_NE(e, nullptr);
    EXPECT_NEAR(F(e, VZ_PROP_ENT_YMIN), 3.0, 1e-9);
    EXPECT_NEAR(F(e, VZ_PROP_ENT_YMAX), 7.0, 1e-9);
    EXPECT_NEAR(F(e, VZ_PROP_ENT_XMIN), 3.0, 1e-9);
}

TEST_F(DxfImportTest, WipeoutOutlineFromItsClipVertices) {
    // Adds a wipeout with a stated number of clip vertices and a separately chosen number that it
    // really holds.
    auto wipeout = [this](int count, int held) {
        auto& w = Add<CDxfEntWipeout>();
        w.m_insPoint = {10, 20, 0};
        w.m_uVector = {2, 0, 0};
        w.m_vVector = {0, 4, 0};
        w.m_clipCount = count;
        // Clip vertices are measured from the middle of the image, whose sides have length 1, with
        // y pointing down. So x = 10 + 2 * (px + 0.5) and y = 20 + 4 * (0.5 - py), and the first
        // corner (-0.5, -0.5) lands at (10, 24).
        const DxfPoint corners[4] = {{-0.5, -0.5, 0}, {0.5, -0.5, 0}, {0.5, 0.5, 0}, {-0.5, 0.5, 0}};
        for (int i = 0; i < held; ++i) {
            CVertex v;
            v.m_pos = corners[i];
            w.m_clipVertices.push_back(v);
        }
    };
    wipeout(4, 4);
    wipeout(2, 2);  // too few: nothing
    wipeout(4, 2);  // fewer held than counted (a damaged file): nothing
    Convert();
    HANDLE e = Only();
    ASSERT_NE(e, nullptr);
    ExpectPoints(Vertices(e), {{10, 24}, {12, 24}, {12, 20}, {10, 20}}, "wipeout");
    EXPECT_TRUE(vzPropGetBool(e, VZ_PROP_PLINE_CLOSED));
    // The outline takes the colour of the drawing's background, which is what makes it cover the
    // things beneath it.
    EXPECT_EQ(I(e, VZ_PROP_ENT_COLORT), I(drawing, VZ_PROP_DRW_COLORBACKM));
    // The outline is complete: its length is known.
    EXPECT_NEAR(F(e, VZ_PROP_PLINE_LENGTH), 12.0, 1e-9);
    EXPECT_EQ(F(e, VZ_PROP_ENT_XMIN), 10.0);
    EXPECT_EQ(F(e, VZ_PROP_ENT_YMAX), 24.0);
}

// The entities the engine announced as added, in order.
std::vector<HANDLE>& Announced() {
    // Static for the same reason as the progress events: the engine calls a plain function.
    static std::vector<HANDLE> announced;
    return announced;
}
// The event is itself an object of the engine, and the entity is read from it as a property.
void RecordAdded(void* event) { Announced().push_back(vzPropGetHandle(event, VZ_PROP_EVENT_ENTITY)); }

TEST_F(DxfImportTest, EveryPolylineMadeIsAnnouncedToTheHost) {
    // Polylines are made empty and filled vertex by vertex; each one is announced once complete.
    CVertex v;
    // The four kinds of record here each lead to a polyline by their own path, so a path that
    // forgets the announcement leaves a hole in the list.
    auto& solid = Add<CDxfEntSolid>();
    solid.m_corners[1] = {1, 0, 0};
    solid.m_corners[2] = {0, 1, 0};
    auto& trace = Add<CDxfEntTrace>();
    trace.m_corners[1] = {1, 0, 0};
    trace.m_corners[2] = {0, 1, 0};
    trace.m_corners[3] = {1, 1, 0};
    auto& pline = Add<CDxfEntPolyline>();
    v.m_pos = {0, 0, 0};
    pline.m_vertices.push_back(v);
    v.m_pos = {1, 0, 0};
    pline.m_vertices.push_back(v);
    auto& wipeout = Add<CDxfEntWipeout>();
    // The count has to agree with the three vertices pushed below, or the wipeout would be dropped
    // as damaged.
    wipeout.m_clipCount = 3;
    wipeout.m_uVector = {1, 0, 0};
    wipeout.m_vVector = {0, 1, 0};
    for (double x : {0.0, 1.0, 0.5}) {
        v.m_pos = {x, x == 0.5 ? 1.0 : 0.0, 0};
        wipeout.m_clipVertices.push_back(v);
    }
    Announced().clear();
    vzEventsEnable(1);
    // The procedure is set just before the conversion and removed right after it, so only entities
    // made in between are recorded.
    vzEventSetProc(VZ_EVENT_ADDENTITY, &RecordAdded, 0, nullptr);
    Convert();
    vzEventSetProc(VZ_EVENT_ADDENTITY, nullptr, 0, nullptr);
    // The comparison covers order and repetition: an entity announced twice or out of turn fails.
    // The count after it rules out two lists that agree because both are empty.
    EXPECT_EQ(Announced(), Entities(model));
    EXPECT_EQ(Announced().size(), 4u);
}

TEST_F(DxfImportTest, RecordsSharingAHandleKeepTheirOwnLayers) {
    // A damaged file may give two layers one handle; each entity still lands on the layer it names.
    CDxfLayer* first = reader.AddLayer(u"First");
    CDxfLayer* second = reader.AddLayer(u"Second");
    // With equal handles a search by handle finds one layer for both points, so the link from
    // entity to layer has to follow the record itself.
    second->m_handle = first->m_handle;
    Add<CDxfEntPoint>().m_layer = first;
    Add<CDxfEntPoint>().m_layer = second;
    Convert();
    const std::vector<HANDLE> points = Entities(model);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(vzPropGetHandle(points[0], VZ_PROP_ENT_LAYER), vzDrwGetObjectByName(drawing, 1, u"First"));
    EXPECT_EQ(vzPropGetHandle(points[1], VZ_PROP_ENT_LAYER), vzDrwGetObjectByName(drawing, 1, u"Second"));
}

// ---- polylines, splines, block references ----

TEST_F(DxfImportTest, CircularLWPolylineFollowsTheOption) {
    // The same closed pair of half circles is converted with the option on and then off, into one
    // drawing; the earlier result is erased in between.
    for (bool option : {true, false}) {
        SCOPED_TRACE(option);
        reader.Reset();
        for (HANDLE e : Entities(model))
            vzEntErase(e, 1);
        auto& pl = Add<CDxfEntLWPolyline>();
        CVertex a, b;
        a.m_pos = {3, 5, 0};
        a.m_bulge = 1;
        b.m_pos = {7, 5, 0};
        b.m_bulge = 1;
        pl.m_vertices = {a, b};
        pl.m_count = 2;
        pl.m_closed = true;
        // Must be set before Convert, which reads the settings on each run.
        settings.plineCircle = option;
        Convert();
        std::vector<HANDLE> live;
        for (HANDLE e : Entities(model))
            if (!vzPropGetBool(e, VZ_PROP_ENT_DELETED))
                live.push_back(e);
        ASSERT_EQ(live.size(), 1u);
        if (option) {
            EXPECT_EQ(I(live[0], VZ_PROP_ENT_TYPE), VZ_ENT_CIRCLE);
            EXPECT_NEAR(F(live[0], VZ_PROP_CIRCLE_XCEN), 5.0, 1e-12);
            EXPECT_NEAR(F(live[0], VZ_PROP_CIRCLE_YCEN), 5.0, 1e-12);
            EXPECT_NEAR(F(live[0], VZ_PROP_CIRCLE_RADIUS), 2.0, 1e-12);
        } else {
            EXPECT_EQ(I(live[0], VZ_PROP_ENT_TYPE), VZ_ENT_POLYLINE);
            EXPECT_TRUE(vzPropGetBool(live[0], VZ_PROP_PLINE_CLOSED));
            const std::vector<HANDLE> v = VertexHandles(live[0]);
            ASSERT_EQ(v.size(), 2u);
            // With the option off the bulges have to arrive unchanged, as they alone make the two
            // vertices a circle.
            EXPECT_EQ(F(v[0], VZ_PROP_VER_BULGE), 1.0);
            EXPECT_EQ(F(v[1], VZ_PROP_VER_BULGE), 1.0);
        }
    }
}

TEST_F(DxfImportTest, LWPolylineVerticesWidthsElevationAndMirroredBulges) {
    auto& pl = Add<CDxfEntLWPolyline>();
    CVertex a, b, c;
    a.m_pos = {0, 0, 0};
    // Only the first vertex has widths of its own. It keeps them, while the second falls back to
    // the polyline's constant width of 0.1.
    a.m_startWidth = 0.5;
    a.m_endWidth = 0.25;
    a.m_bulge = 0.5;
    b.m_pos = {4, 0, 0};
    c.m_pos = {4, 3, 0};
    pl.m_vertices = {a, b, c};
    pl.m_count = 3;
    pl.m_elevation = 2.0;
    pl.m_width = 0.1;
    auto& below = Add<CDxfEntLWPolyline>();
    below.m_vertices = {a, b};
    below.m_count = 2;
    // Seen from below, x changes its sign and so does the bulge: a counter-clockwise arc runs
    // clockwise once mirrored. Turning the points alone would bend the arc to the wrong side.
    below.m_extrusion = {0, 0, -1};
    Convert();
    const std::vector<HANDLE> all = Entities(model);
    ASSERT_EQ(all.size(), 2u);
    ExpectPoints(Vertices(all[0]), {{0, 0}, {4, 0}, {4, 3}}, "plain");
    EXPECT_FALSE(vzPropGetBool(all[0], VZ_PROP_PLINE_CLOSED));
    EXPECT_EQ(F(all[0], VZ_PROP_ENT_Z), 2.0);
    const std::vector<HANDLE> v = VertexHandles(all[0]);
    EXPECT_EQ(F(v[0], VZ_PROP_VER_WSTA), 0.5);
    EXPECT_EQ(F(v[0], VZ_PROP_VER_WEND), 0.25);
    EXPECT_EQ(F(v[0], VZ_PROP_VER_BULGE), 0.5);
    EXPECT_EQ(F(v[1], VZ_PROP_VER_WSTA), 0.1);  // the constant width
    // The vertices were stored with z 0; their height comes from the elevation of the record.
    EXPECT_EQ(F(v[2], VZ_PROP_VER_Z), 2.0);
    ExpectPoints(Vertices(all[1]), {{0, 0}, {-4, 0}}, "seen from below");
    EXPECT_EQ(F(VertexHandles(all[1])[0], VZ_PROP_VER_BULGE), -0.5);
}

TEST_F(DxfImportTest, PolylinesIn2dAnd3dAndMeshes) {
    auto vertex = [](double x, double y, double z) {
        CVertex v;
        v.m_pos = {x, y, z};
        return v;
    };
    auto& flat = Add<CDxfEntPolyline>();
    flat.m_elevation = 3.0;
    // The z of 9 is there to be ignored: a flat polyline takes its height from the elevation, 3,
    // at each vertex.
    flat.m_vertices = {vertex(0, 0, 9), vertex(1, 0, 9), vertex(1, 1, 9)};
    flat.m_flagBits[0] = true;
    auto& space = Add<CDxfEntPolyline>();
    // Bit 3 marks a polyline in space, whose vertices keep their own z.
    space.m_flagBits[3] = true;
    space.m_vertices = {vertex(0, 0, 1), vertex(1, 0, 2), vertex(1, 1, 3)};
    auto& mesh = Add<CDxfEntPolyline>();
    // Bits 4 and 6 mark the two kinds of mesh, which use the same record but do not describe a
    // line, so no entity is made.
    mesh.m_flagBits[4] = true;
    mesh.m_vertices = {vertex(0, 0, 1), vertex(1, 0, 2)};
    auto& faces = Add<CDxfEntPolyline>();
    faces.m_flagBits[6] = true;
    faces.m_vertices = {vertex(0, 0, 1), vertex(1, 0, 2)};
    auto& fitted = Add<CDxfEntPolyline>();
    // A spline-fitted polyline stores the computed curve points together with its frame. The
    // engine fits the curve itself from the fit type, so only the three frame points may be passed
    // on; the curve point (0.5, 0.4) must be gone.
    fitted.m_flagBits[2] = true;
    fitted.m_smoothType = 6;
    fitted.m_vertices = {vertex(0, 0, 0), vertex(0.5, 0.4, 0), vertex(1, 1, 0), vertex(2, 0, 0)};
    fitted.m_vertices[1].m_flagBits[2] = true;  // a point of the fitted curve
    for (CVertex* v : {&fitted.m_vertices[0], &fitted.m_vertices[2], &fitted.m_vertices[3]})
        v->m_flagBits[3] = true;  // frame points
    Convert();
    const std::vector<HANDLE> all = Entities(model);
    ASSERT_EQ(all.size(), 3u);  // the meshes give nothing
    EXPECT_TRUE(vzPropGetBool(all[0], VZ_PROP_PLINE_CLOSED));
    for (HANDLE v : VertexHandles(all[0]))
        EXPECT_EQ(F(v, VZ_PROP_VER_Z), 3.0);
    const std::vector<HANDLE> v3 = VertexHandles(all[1]);
    ASSERT_EQ(v3.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(F(v3[i], VZ_PROP_VER_Z), static_cast<double>(i + 1));
    EXPECT_EQ(I(all[2], VZ_PROP_PLINE_FIT), 6);
    ExpectPoints(Vertices(all[2]), {{0, 0}, {1, 1}, {2, 0}}, "the spline frame");
}

TEST_F(DxfImportTest, SplineForms) {
    // Returns the record, so that a caller can add knots; the others state a number of knots and
    // hold none.
    auto spline = [this](std::vector<DxfPoint> points, uint32_t knots, bool planar = true) -> CDxfEntSpline& {
        auto& s = Add<CDxfEntSpline>();
        s.m_ctrlPoints = std::move(points);
        s.m_ctrlCount = static_cast<uint32_t>(s.m_ctrlPoints.size());
        s.m_knotCount = knots;
        s.m_degree = 3;
        s.m_flagBits[3] = planar;
        return s;
    };
    spline({{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}}, 8);  // a Bezier curve
    spline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 8);  // straight
    spline({{0, 0, 0}, {1, 1, 1}, {2, 1, 2}, {3, 0, 3}}, 8,
           false);  // not planar: the curve as points, each with its z
    spline({{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {3, 0, 0}, {4, -1, 0}, {5, -1, 0}, {6, 0, 0}}, 8);
    // Two Bezier segments apart (each knot four times): joined by a straight one.
    spline({{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {3, 2, 0}, {4, 3, 0}, {5, 3, 0}, {6, 2, 0}}, 12).m_knots = {
        0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2};
    Convert();
    const std::vector<HANDLE> all = Entities(model);
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(I(all[0], VZ_PROP_ENT_TYPE), VZ_ENT_BEZIER);
    EXPECT_EQ(I(all[1], VZ_PROP_ENT_TYPE), VZ_ENT_POLYLINE);
    EXPECT_EQ(I(all[1], VZ_PROP_PLINE_FIT), 0);
    ExpectPoints(Vertices(all[1]), {{0, 0}, {3, 0}}, "straight");
    // Without knots of its own the spline is the clamped one of its four points: one Bezier curve, from
    // (0, 0, 0) to (3, 0, 3), at (3t, 3t (1 - t), 3t).
    EXPECT_EQ(I(all[2], VZ_PROP_ENT_TYPE), VZ_ENT_POLYLINE);
    EXPECT_EQ(I(all[2], VZ_PROP_PLINE_FIT), 0);
    const std::vector<HANDLE> curve = VertexHandles(all[2]);
    ASSERT_GE(curve.size(), 5u);
    EXPECT_EQ(F(curve.front(), VZ_PROP_VER_X), 0.0);
    EXPECT_EQ(F(curve.back(), VZ_PROP_VER_X), 3.0);
    EXPECT_EQ(F(curve.back(), VZ_PROP_VER_Z), 3.0);
    for (HANDLE v : curve) {
        // x is 3t on this curve, so the parameter can be taken back from each vertex and used to
        // check y and z, wherever the engine code chose its points. At x = 1.5, t is 0.5, y is
        // 0.75 and z is 1.5.
        const double t = F(v, VZ_PROP_VER_X) / 3.0;
        EXPECT_NEAR(F(v, VZ_PROP_VER_Y), 3 * t * (1 - t), 1e-9);
        EXPECT_NEAR(F(v, VZ_PROP_VER_Z), 3 * t, 1e-9);
    }
    // Knots that do not fit the points (8 for 8 points) give way to the clamped, evenly spaced ones: a Bezier
    // curve of five segments from the first point to the last.
    EXPECT_EQ(I(all[3], VZ_PROP_ENT_TYPE), VZ_ENT_BEZIER);
    const Points drawn = Drawn(all[3]);
    // Eight control points joined by straight lines would give 8 points, so more than that shows a
    // real curve.
    ASSERT_GT(drawn.size(), 8u);
    ExpectPoints({drawn.front(), drawn.back()}, {{0, 0}, {6, 0}}, "the ends");
    EXPECT_EQ(I(all[4], VZ_PROP_ENT_TYPE), VZ_ENT_BEZIER);
    const Points apart = Drawn(all[4]);
    // The search begins at 1 so that the point before the match exists. It looks for the exact
    // start (3, 2) of the second segment; the point before it must be the end (3, 0) of the first,
    // which leaves the straight join between them.
    size_t start = 1;
    while (start < apart.size() && !(apart[start].first == 3.0 && apart[start].second == 2.0))
        ++start;
    ASSERT_LT(start, apart.size()) << "the second segment's start";
    ExpectPoints({apart[start - 1]}, {{3, 0}}, "the first segment's end, before it");
}

TEST_F(DxfImportTest, InsertWithScaleRotationAndAttribute) {
    CDxfBlock* block = reader.AddBlock(u"Tag");
    Add<CDxfEntLine>(block).m_end = {1, 0, 0};
    auto& insert = Add<CDxfEntInsert>();
    insert.m_block = block;
    insert.m_pos = {10, 20, 0};
    insert.m_scale = {2, 1, 1};
    insert.m_rotation = kPi / 2;
    CDxfEntAttrib attrib;
    attrib.m_tag = u"NUMBER";
    attrib.m_value = u"42";
    // Attribute positions in the record are those of the drawing, not of the block; PlaceAttrib
    // turns them into the block's own coordinates.
    attrib.m_pos = {12, 20, 0};
    attrib.m_rotation = kPi / 2;
    attrib.m_widthFactor = 1.0;
    attrib.m_height = 3.0;
    insert.m_attribs.push_back(attrib);
    // A copy with another tag, so the second attribute differs in nothing but the length of its
    // name.
    CDxfEntAttrib longTag = attrib;
    longTag.m_tag.assign(300, u'A');
    insert.m_attribs.push_back(longTag);
    auto& orphan = Add<CDxfEntInsert>();  // its block is missing: nothing
    // The attribute must vanish with its insert: without a block there is no reference that could
    // carry it.
    orphan.m_attribs.push_back(attrib);
    Convert();
    HANDLE ref = Only();
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(I(ref, VZ_PROP_ENT_TYPE), VZ_ENT_BLOCKREF);
    EXPECT_EQ(F(ref, VZ_PROP_BLKREF_SCX), 2.0);
    EXPECT_EQ(F(ref, VZ_PROP_BLKREF_SCY), 1.0);
    EXPECT_NEAR(F(ref, VZ_PROP_BLKREF_ROTATION), kPi / 2, 1e-12);
    HANDLE att = vzBlkRefGetFirstAtt(ref);
    ASSERT_NE(att, nullptr);
    EXPECT_EQ(Text(vzPropGetStr(att, VZ_PROP_ATTDEF_TAG)), u"NUMBER");
    EXPECT_EQ(Text(vzPropGetStr(att, VZ_PROP_ATTDEF_VALUE)), u"42");
    // A tag longer than 255 characters is cut.
    HANDLE second = vzBlkRefGetNextAtt(ref, att);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Text(vzPropGetStr(second, VZ_PROP_ATTDEF_TAG)), std::u16string(255, u'A'));
}

TEST_F(DxfImportTest, DamagedRecordsConvertWithoutHarm) {
    const double nan = std::nan(""), inf = INFINITY;
    // A block that holds a reference of itself, and a dimension that shows the block it lies in.
    CDxfBlock* loop = reader.AddBlock(u"Loop");
    // The block contains a reference to itself, so a conversion that followed references into
    // their blocks would never end.
    Add<CDxfEntInsert>(loop).m_block = loop;
    Add<CDxfEntDim>(loop).m_block = loop;
    Add<CDxfEntInsert>().m_block = loop;
    auto& flat = Add<CDxfEntEllipse>();
    // A ratio of 0 leaves no minor axis, and the axis below that is not a number leaves no
    // direction either.
    flat.m_majorAxis = {2, 0, 0};
    flat.m_ratio = 0.0;
    auto& lost = Add<CDxfEntEllipse>();
    lost.m_majorAxis = {nan, 0, 0};
    auto& arc = Add<CDxfEntArc>();
    arc.m_radius = 1;
    arc.m_startAngle = nan;
    arc.m_endAngle = inf;
    auto& text = Add<CDxfEntText>();
    text.m_text = u"x";
    text.m_height = nan;
    // Alignment 3 takes the rotation from two points, one of which is infinite here.
    text.m_hAlign = 3;
    text.m_alignPos = {inf, 0, 0};
    auto& pline = Add<CDxfEntLWPolyline>();
    CVertex v;
    v.m_pos = {nan, inf, 0};
    v.m_bulge = nan;
    pline.m_vertices = {v, v};
    pline.m_count = 2;
    pline.m_closed = true;
    auto& spline = Add<CDxfEntSpline>();
    // The two false counts agree with each other, 1000004 being 1000000 + 4 as a Bezier chain
    // requires. Only a comparison with the points really held shows that reading on would leave
    // the vector.
    spline.m_ctrlCount = 1000000;  // as the file said; four points were held
    spline.m_ctrlPoints = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}};
    spline.m_knotCount = 1000004;
    spline.m_degree = 3;
    spline.m_flagBits[3] = true;
    auto& hatch = Add<CDxfEntHatch>();
    hatch.m_loops.resize(3);  // loops without points
    // The bulges of the second loop are not a number and infinite; the other two loops stay empty.
    hatch.m_loops[1].m_points = {{0, 0, nan}, {1, 0, inf}};
    auto& insert = Add<CDxfEntInsert>();
    insert.m_block = loop;
    // Zero scales meet attributes here, so their placement has to avoid dividing by zero.
    insert.m_scale = {0, 0, 0};
    CDxfEntAttrib attrib;
    attrib.m_tag = u"T";
    insert.m_attribs.assign(3, attrib);
    Convert();
    // Whatever the engine accepted, the conversion came through and the drawing is usable.
    EXPECT_GE(Entities(model).size(), 1u);
    EXPECT_LE(Entities(model).size(), 10u);
    EXPECT_LE(Entities(vzDrwGetObjectByName(drawing, 10, u"Loop")).size(), 2u);
}

TEST_F(DxfImportTest, ConversionSendsEntityProgress) {
    // Has to be set before Convert, because the total is sent first.
    settings.progress = &RecordEvent;
    CDxfBlock* block = reader.AddBlock(u"B");
    Add<CDxfEntPoint>(block);
    Add<CDxfEntPoint>();
    Add<CDxfEntViewport>();
    Convert();
    // Event 2 carries the number of entities over all blocks, 1 + 2 = 3. An event 3 follows for
    // each record, also for the viewport that makes nothing, so a host's counter reaches its
    // total.
    const std::vector<std::pair<int, int>> expected = {{2, 3}, {3, 0}, {3, 0}, {3, 0}};
    EXPECT_EQ(Events(), expected);
}

TEST(DxfImportProgress, ReaderPhasesBecomeHostEvents) {
    // This test does not use the fixture, so nothing else clears the list for it.
    Events().clear();
    RelayReaderProgress(&RecordEvent, nullptr, 0, 120);
    RelayReaderProgress(&RecordEvent, nullptr, 1, 7);
    // 2 to the power of 40 does not fit an int and is held at INT_MAX rather than wrapped.
    RelayReaderProgress(&RecordEvent, nullptr, 1, uint64_t{1} << 40);
    // Phase 2 has no event of its own, and without a procedure the call does nothing; neither may
    // add an entry.
    RelayReaderProgress(&RecordEvent, nullptr, 2, 0);
    RelayReaderProgress(nullptr, nullptr, 0, 5);
    const std::vector<std::pair<int, int>> expected = {{2, 120}, {4, 7}, {4, INT_MAX}};
    EXPECT_EQ(Events(), expected);
}

// ---- the import driver ----

TEST_F(DxfImportTest, AFailedLoadLeavesTheDrawingUntouched) {
    // The line and the file name stand for a user's open drawing. The load has to succeed before
    // the drawing is emptied, or both would be lost.
    HANDLE line = vzBlockAddLine(model, 0, 0, 1, 1);
    vzPropPutStr(drawing, VZ_PROP_DRW_FILENAME, u"/plans/before.vzd");
    settings.progress = &RecordEvent;
    EXPECT_EQ(ImportDxfFile(engine, drawing, U16(TempDir() / "missing.dxf"), settings), 0);
    EXPECT_EQ(Entities(model), std::vector<HANDLE>{line});
    EXPECT_EQ(Text(vzPropGetStr(drawing, VZ_PROP_DRW_FILENAME)), u"/plans/before.vzd");
    // No progress may be sent either, as a host would show a job that never began.
    EXPECT_TRUE(Events().empty());
}

TEST_F(DxfImportTest, ASuccessfulLoadEmptiesTheDrawingAndNamesIt) {
    vzBlockAddLine(model, 0, 0, 1, 1);
    const fs::path path = TempDir() / "plan.dxf";
    // A valid file without entities: four pairs of code and value, which is the 4 expected in the
    // first event.
    WriteBytes(path, "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
    settings.progress = &RecordEvent;
    ASSERT_EQ(ImportDxfFile(engine, drawing, U16(path), settings), 1);
    // The drawing was emptied, so the model space is fetched again rather than trusting the handle
    // from before the import.
    model = vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL);
    EXPECT_TRUE(Entities(model).empty());
    EXPECT_EQ(Text(vzPropGetStr(drawing, VZ_PROP_DRW_FILENAME)), U16(path));
    // 2 (groups), 4 ... 4, then 2 (entities) and no 3 for an empty file.
    ASSERT_GE(Events().size(), 2u);
    EXPECT_EQ(Events().front(), std::make_pair(2, 4));  // four groups
    EXPECT_EQ(Events().back(), std::make_pair(2, 0));
    // Written as i + 1 < size so that the unsigned size is never reduced below zero. The first and
    // last events are checked above; those between must all be reading progress.
    for (size_t i = 1; i + 1 < Events().size(); ++i)
        EXPECT_EQ(Events()[i].first, 4);
}

// 3D faces: three corners (the fourth repeating the third), four corners with their z values, and the
// hidden-edge flags.
TEST_F(DxfImportTest, ThreeAndFourCornerFacesWithHiddenEdges) {
    auto& triangle = Add<CDxfEnt3dFace>();
    triangle.m_corners[0] = {0, 0, 0};
    triangle.m_corners[1] = {1, 0, 0};
    triangle.m_corners[2] = {0, 1, 5};
    // A face needs four corners in the engine, so the repeated corner is kept, unlike in a SOLID,
    // and no edge is hidden on its account.
    triangle.m_corners[3] = {0, 1, 5};
    auto& quad = Add<CDxfEnt3dFace>();
    quad.m_corners[0] = {10, 0, 1};
    quad.m_corners[1] = {14, 0, 2};
    quad.m_corners[2] = {14, 3, 3};
    quad.m_corners[3] = {10, 3, 4};
    // 5 is 1 + 4, the bits of the first and third edges; the value is passed on unchanged.
    quad.m_edgeFlags = 5;
    // Only z tells the fourth corner from the third: four corners all the same.
    auto& lifted = Add<CDxfEnt3dFace>();
    lifted.m_corners[0] = {0, 0, 0};
    lifted.m_corners[1] = {2, 0, 0};
    lifted.m_corners[2] = {2, 2, 0};
    lifted.m_corners[3] = {2, 2, 9};
    Convert();
    const std::vector<HANDLE> all = Entities(model);
    ASSERT_EQ(all.size(), 3u);
    for (HANDLE e : all)
        EXPECT_EQ(I(e, VZ_PROP_ENT_TYPE), VZ_ENT_FACE);
    EXPECT_EQ(I(all[0], VZ_PROP_FACE_HIDDEN), 0);
    EXPECT_EQ(F(all[0], VZ_PROP_FACE_Z2), 5.0);
    EXPECT_EQ(F(all[0], VZ_PROP_FACE_Z3), 5.0);
    const double quadCorners[12] = {10, 0, 1, 14, 0, 2, 14, 3, 3, 10, 3, 4};
    // The property ids run on from VZ_PROP_FACE_X0 as x, y, z of each corner in turn, so i = 5 is
    // the z of the second corner, 2.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(F(all[1], VZ_PROP_FACE_X0 + i), quadCorners[i]) << "value " << i;
    EXPECT_EQ(I(all[1], VZ_PROP_FACE_HIDDEN), 5);
    EXPECT_EQ(F(all[2], VZ_PROP_FACE_Z3), 9.0);
}

}  // namespace dxf_import_test
