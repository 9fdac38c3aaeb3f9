// What other programs' drawings show and a count of entities does not: pattern hatches and wide polylines,
// imported through the engine, looked at in the engine's own picture, saved again as DXF and compared with
// the original by ezdxf, an independent DXF library: the pattern lines ezdxf's own hatching computes for
// each hatch of the original against the lines written for it (dxf_hatch_lines.py), the widths of each
// polyline's vertices (dxf_pline_widths.py), and how much ink ezdxf's drawing add-on puts on a picture of
// the original and of the round trip (dxf_render_ink.py). A small drawing written by ezdxf
// (dxf_pattern_width_sample.py) shows each case; the real files live beside the checkout (../shared/data).

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "dxf_entity_read_fixture.h"
#include "dxf_fixture.h"
#include "dxf_reader.h"
#include "foundation/utf_convert.h"

namespace dxf_pattern_width_test {

using namespace dxf_test;

const fs::path kRealFiles = fs::path(kVzTestSourceDir) / ".." / "shared" / "data" / "dxf-real";

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// A row of dxf_hatch_lines.py: one pattern hatch of the original.
struct HatchLines {
    std::string handle, pattern;
    double drawn = 0.0, written = 0.0;  // the length ezdxf draws of the original, the length written
    double onDrawn = 0.0, onWritten = 0.0;  // share of the written on ezdxf's lines, and the other way
    int solids = 0;                     // filled pieces written for it
};

std::vector<HatchLines> CompareHatchLines(const fs::path& original, const fs::path& exported) {
    std::vector<HatchLines> out;
    for (const Row& r : RunScriptRows("dxf_hatch_lines.py", Quoted(original) + " " + Quoted(exported))) {
        if (r[0] == "FAILED")
            ADD_FAILURE() << "ezdxf: " << (r.size() > 1 ? r[1] : "");
        if (r[0] != "HATCH" || r.size() != 8)
            continue;
        out.push_back({r[1], r[2], Num(r[3]), Num(r[4]), Num(r[5]), Num(r[6]), std::stoi(r[7])});
    }
    return out;
}

const HatchLines* FindHatch(const std::vector<HatchLines>& rows, const std::string& handle) {
    for (const HatchLines& h : rows)
        if (h.handle == handle)
            return &h;
    return nullptr;
}

class DxfPatternWidthTest : public DxfTest {
protected:
    // Opens a DXF file through the engine, as a user does.
    void OpenOrFail(const fs::path& file) { ASSERT_TRUE(Open(file)) << file; }
    // The small drawing, written by ezdxf into the test's folder.
    fs::path Sample() {
        const fs::path path = TempDir() / "pattern_width.dxf";
        RunScriptRows("dxf_pattern_width_sample.py", Quoted(path));
        EXPECT_TRUE(fs::exists(path)) << "ezdxf did not write the sample";
        return path;
    }
    // The model space entity whose id is the file's handle.
    HANDLE Entity(const std::string& handle) {
        for (HANDLE e = vzBlockGetFirstEnt(model); e; e = vzBlockGetNextEnt(model, e)) {
            const char16_t* id = vzPropGetStr(e, VZ_PROP_ENT_ID);
            if (id && ToUtf8(id) == handle)
                return e;
        }
        ADD_FAILURE() << "no entity " << handle;
        return nullptr;
    }
    // The share of the engine's picture of an area that is not the background (the colour of its corner,
    // which the area's margin leaves empty).
    double EngineInk(double x1, double y1, double x2, double y2) {
        const int width = 300;
        const int size = vzBlockRasterizeMem(model, nullptr, x1, y1, x2, y2, width, 0);
        EXPECT_GT(size, 40);
        if (size <= 40)
            return -1.0;
        std::vector<uint8_t> bitmap(static_cast<size_t>(size));
        EXPECT_EQ(vzBlockRasterizeMem(model, bitmap.data(), x1, y1, x2, y2, width, 0), size);
        const size_t row = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
        const size_t rows = (bitmap.size() - 40) / row;
        const uint8_t* first = bitmap.data() + 40;
        size_t ink = 0;
        for (size_t y = 0; y < rows; ++y)
            for (size_t x = 0; x < static_cast<size_t>(width); ++x) {
                const uint8_t* p = first + y * row + x * 3;
                ink += (p[0] != first[0] || p[1] != first[1] || p[2] != first[2]) ? 1 : 0;
            }
        return static_cast<double>(ink) / static_cast<double>(rows * static_cast<size_t>(width));
    }
};

// The HATCH reader keeps the pattern lines the record carries, each from its 53 on, with every dash its 49
// groups give; values of a line that comes before any 53 belong to none.
TEST(DxfPatternLinesReadTest, PatternLinesOfTheRecord) {
    dxf_entity_read::Reader reader(dxf_entity_read::Entity(
        "HATCH", {{2, "P"}, {70, "0"}, {91, "0"}, {75, "0"}, {76, "1"}, {52, "30"}, {41, "2"}, {77, "0"},
                  {78, "2"}, {49, "9"}, {43, "9"}, {53, "75"}, {43, "1.5"}, {44, "-2"}, {45, "-0.25"},
                  {46, "0.75"}, {79, "3"}, {49, "1"}, {49, "-0.5"}, {49, "0"}, {53, "120"}, {43, "0"}, {44, "0"},
                  {45, "0"}, {46, "1"}, {79, "0"}, {98, "1"}, {10, "4"}, {20, "5"}}));
    ASSERT_TRUE(reader.ReadOne());
    const CDxfEntHatch* h = reader.Get<CDxfEntHatch>();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->m_patternDefs.size(), 2u);
    const DxfHatchPatternLine& a = h->m_patternDefs[0];
    EXPECT_EQ(a.m_angle, 75.0);
    EXPECT_EQ(a.m_base[0], 1.5);
    EXPECT_EQ(a.m_base[1], -2.0);
    EXPECT_EQ(a.m_offset[0], -0.25);
    EXPECT_EQ(a.m_offset[1], 0.75);
    EXPECT_EQ(a.m_dashes, (std::vector<double>{1.0, -0.5, 0.0}));
    const DxfHatchPatternLine& b = h->m_patternDefs[1];
    EXPECT_EQ(b.m_angle, 120.0);
    EXPECT_EQ(b.m_offset[1], 1.0);
    EXPECT_TRUE(b.m_dashes.empty());
    EXPECT_EQ(h->m_patternAngle, 30.0);
    EXPECT_EQ(h->m_patternScale, 2.0);
}

// A hatch the file does not mark solid keeps its pattern: the lines the record carries (a family of eight
// dashes included, which the engine takes in parts, and one whose next line lies to the right), at the
// hatch's own angle and scale, also under a name the engine's pattern file holds with other spacing; a
// record that gives a name alone takes the engine's pattern of that name; one whose name the engine's
// pattern file lacks keeps its name and covers nothing, as ezdxf draws it. Only the hatch marked solid is
// solid. The engine draws the patterns as lines, and the saved file holds the lines ezdxf draws of the
// original.
TEST_F(DxfPatternWidthTest, HatchesKeepTheirPatternOfTheSmallFile) {
    const fs::path original = Sample();
    OpenOrFail(original);
    struct Expected {
        const char* handle;
        const char16_t* name;
        bool solid;
        int lines;  // pattern line families the engine holds
    } const expected[] = {
        {"100", u"MOTIF_ESSAI", false, 4},
        {"101", u"SOLID", true, 0},
        {"102", u"LINE", false, 1},
        {"103", u"NET", false, 2},
        {"104", u"MOTIF_INCONNU", false, 0},
    };
    for (const Expected& x : expected) {
        SCOPED_TRACE(x.handle);
        HANDLE h = Entity(x.handle);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(vzPropGetBool(h, VZ_PROP_HATCH_SOLID), x.solid ? 1 : 0);
        EXPECT_EQ(Text(vzPropGetStr(h, VZ_PROP_HATCH_NAME)), x.solid ? u"" : x.name);
        EXPECT_EQ(vzPropGetInt(h, VZ_PROP_HATCH_NPATLINES), x.lines);
    }
    HANDLE motif = Entity("100");
    EXPECT_DOUBLE_EQ(vzPropGetFloat(motif, VZ_PROP_HATCH_SCALE), 2.0);
    EXPECT_NEAR(vzPropGetFloat(motif, VZ_PROP_HATCH_ANGLE), std::numbers::pi / 6, 1e-12);

    // The engine's picture: lines over the patterned hatch, a filled area over the solid one, nothing over
    // the one of a name alone that the engine does not know.
    const double patterned = EngineInk(-0.63, -0.59, 13.37, 10.41);
    const double filled = EngineInk(19.3, -0.7, 25.3, 5.3);
    EXPECT_GT(patterned, 0.02);
    EXPECT_LT(patterned, 0.4);
    EXPECT_GT(filled, 0.3);
    EXPECT_EQ(EngineInk(69.3, -0.7, 75.3, 5.3), 0.0);

    const fs::path exported = Save("pattern_width_saved.dxf");
    ASSERT_EQ(saved, 1);
    const std::vector<HatchLines> rows = CompareHatchLines(original, exported);
    ASSERT_EQ(rows.size(), 4u);
    for (const char* handle : {"100", "102"}) {
        SCOPED_TRACE(handle);
        const HatchLines* h = FindHatch(rows, handle);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->solids, 0);
        EXPECT_NEAR(h->written, h->drawn, 0.01 * h->drawn);
        EXPECT_GE(h->onDrawn, 0.99);
        EXPECT_GE(h->onWritten, 0.99);
    }
    // The name alone: ezdxf draws nothing of it; the file holds the engine's lines of it.
    const HatchLines* net = FindHatch(rows, "103");
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(net->solids, 0);
    EXPECT_GT(net->written, 0.0);
    // A name the engine does not know: nothing is written, as nothing is drawn.
    const HatchLines* unknown = FindHatch(rows, "104");
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->solids, 0);
    EXPECT_EQ(unknown->written, 0.0);
}

// The real files the fault showed on: every pattern hatch is written as lines, never as a fill, and (all
// but a few whose boundary ezdxf reads otherwise or whose pattern the engine scales down to fit a hatch
// smaller than one pattern) as the lines ezdxf draws of the original.
TEST_F(DxfPatternWidthTest, PatternHatchesOfRealFilesAreWrittenAsTheirLines) {
    struct Case {
        const char* file;
        size_t hatches;        // pattern hatches of the model space
        double matchingShare;  // of those, the share whose lines match ezdxf's both ways
    } const cases[] = {
        {"zcad_hatch_r2000.dxf", 82, 1.0},        {"dxfjson_a000217.dxf", 120, 0.95},
        {"dxfparser_cw750_details.dxf", 60, 1.0}, {"sky_floorplan.dxf", 13, 1.0},
        {"qcad_flange.dxf", 1, 1.0},              {"sky_hatch.dxf", 1, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        OpenOrFail(kRealFiles / c.file);
        const fs::path exported = Save((std::string(c.file) + ".saved.dxf").c_str());
        ASSERT_EQ(saved, 1);
        const std::vector<HatchLines> rows = CompareHatchLines(kRealFiles / c.file, exported);
        EXPECT_EQ(rows.size(), c.hatches);
        size_t matching = 0;
        for (const HatchLines& h : rows) {
            EXPECT_EQ(h.solids, 0) << "hatch " << h.handle << " (" << h.pattern << ") written filled";
            EXPECT_GT(h.written, 0.0) << "hatch " << h.handle << " (" << h.pattern << ") written without lines";
            matching += h.onDrawn >= 0.9 && h.onWritten >= 0.9 ? 1 : 0;
        }
        EXPECT_GE(static_cast<double>(matching), c.matchingShare * static_cast<double>(rows.size()));
        fs::remove(exported);
    }
}

// The look: ezdxf's drawing add-on puts about as much ink on the round trip's picture as on the original's
// (a pattern drawn as a filled area, or a wide polyline drawn thin, shows at once). The flange's dimensions
// have no picture blocks in the original, which ezdxf therefore leaves out, while the round trip draws them:
// their layer is left out of both pictures.
TEST_F(DxfPatternWidthTest, RoundTripLooksLikeTheOriginal) {
    const std::pair<const char*, const char*> cases[] = {
        {"sky_hatch.dxf", ""}, {"qcad_flange.dxf", "--hide-layer dimensions "}, {"poli_all210_r12.dxf", ""}};
    for (const auto& [file, options] : cases) {
        SCOPED_TRACE(file);
        OpenOrFail(kRealFiles / file);
        const fs::path exported = Save((std::string(file) + ".saved.dxf").c_str());
        ASSERT_EQ(saved, 1);
        const std::vector<Row> rows =
            RunScriptRows("dxf_render_ink.py", std::string(options) + "- " + Quoted(kRealFiles / file) + " " + Quoted(exported));
        ASSERT_EQ(rows.size(), 2u);
        ASSERT_EQ(rows[0][0], "INK") << rows[0].back();
        ASSERT_EQ(rows[1][0], "INK") << rows[1].back();
        const double before = Num(rows[0][2]), after = Num(rows[1][2]);
        EXPECT_GT(before, 0.0);
        EXPECT_NEAR(after, before, 0.1 * before);
        fs::remove(exported);
    }
}

// A POLYLINE's vertex without widths of its own takes the polyline's default widths, and a LWPOLYLINE's
// constant width reaches every vertex: in the engine and in the saved file.
TEST_F(DxfPatternWidthTest, PolylineWidthsOfTheSmallFile) {
    const fs::path original = Sample();
    OpenOrFail(original);
    HANDLE pline = Entity("200");
    ASSERT_NE(pline, nullptr);
    const double widths[4][2] = {{0.5, 0.25}, {1.0, 2.0}, {0.5, 0.25}, {0.5, 0.25}};
    size_t i = 0;
    for (HANDLE v = vzPlineGetFirstVer(pline); v; v = vzPlineGetNextVer(pline, v), ++i) {
        ASSERT_LT(i, 4u);
        EXPECT_DOUBLE_EQ(vzPropGetFloat(v, VZ_PROP_VER_WSTA), widths[i][0]) << i;
        EXPECT_DOUBLE_EQ(vzPropGetFloat(v, VZ_PROP_VER_WEND), widths[i][1]) << i;
    }
    EXPECT_EQ(i, 4u);

    const fs::path exported = Save("widths_saved.dxf");
    ASSERT_EQ(saved, 1);
    const std::vector<Row> rows = RowsOf(
        RunScriptRows("dxf_pline_widths.py", Quoted(original) + " " + Quoted(exported)), "PLINE");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (Row{"PLINE", "200", "2", "4", "4"}));
    EXPECT_EQ(rows[1], (Row{"PLINE", "201", "0.3", "3", "3"}));
}

// The real file of wide polylines: all 16 keep the widths of every vertex.
TEST_F(DxfPatternWidthTest, WidePolylinesOfARealFileKeepTheirWidths) {
    const fs::path original = kRealFiles / "poli_all210_r12.dxf";
    OpenOrFail(original);
    const fs::path exported = Save("poli_saved.dxf");
    ASSERT_EQ(saved, 1);
    size_t wide = 0;
    for (const Row& r : RowsOf(RunScriptRows("dxf_pline_widths.py", Quoted(original) + " " + Quoted(exported)),
                               "PLINE")) {
        wide += Num(r[2]) > 0.0 ? 1 : 0;
        EXPECT_EQ(r[4], r[3]) << "polyline " << r[1] << ": vertices whose widths came back";
    }
    EXPECT_EQ(wide, 16u);
}

}  // namespace dxf_pattern_width_test
