// Filled areas through DXF round trips, as a user who exchanges drawings sees them: solid hatches, SOLID
// records and the entities a drawing shows filled keep their filled area in the file (measured with shapely
// on what ezdxf reads), however many times the drawing travels, without the drawing growing from one trip
// to the next; the export's report has no fill to name. A hatch whose pattern draws nothing is named, and so
// is a fill of an outline that crosses itself over and over, written as that outline.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "dxf_fill_measure.h"
#include "dxf_fixture.h"
#include "engine/foundation/geometry/crossing_star.h"
#include "test_paths.h"

namespace dxf_fill_roundtrip_test {

using namespace dxf_test;

// The entity's engine id, which the writer gives it as its handle.
std::string IdOf(HANDLE e) {
    const char16_t* id = vzPropGetStr(e, VZ_PROP_ENT_ID);
    return ToUtf8(id ? id : u"");
}

class DxfFillRoundTripTest : public DxfTest {
protected:
    // The live entities of every block of the drawing.
    size_t EntityCount() {
        size_t n = 0;
        for (HANDLE b = vzDrwGetFirstObject(drawing, VZ_TABLE_BLOCK); b; b = vzDrwGetNextObject(drawing, b))
            for (HANDLE e = vzBlockGetFirstEnt(b); e; e = vzBlockGetNextEnt(b, e))
                ++n;
        return n;
    }
    // Opens `original` and saves it `trips` times, each save opened again for the next; the saved files.
    // Each save tells no fill it could not write; `counts` gets the entities of each drawing opened.
    std::vector<fs::path> RoundTrips(const fs::path& original, int trips, std::vector<size_t>& counts) {
        std::vector<fs::path> saves;
        fs::path from = original;
        for (int trip = 1; trip <= trips; ++trip) {
            SCOPED_TRACE(trip);
            EXPECT_TRUE(Open(from)) << from;
            counts.push_back(EntityCount());
            saves.push_back(Save((original.stem().string() + "_trip" + std::to_string(trip) + ".dxf").c_str()));
            EXPECT_EQ(saved, 1);
            EXPECT_EQ(ExportReport().find(u"remplissage"), std::u16string::npos) << ToUtf8(ExportReport());
            from = saves.back();
        }
        EXPECT_TRUE(Open(from));
        counts.push_back(EntityCount());
        return saves;
    }
};

// Solid hatches of hard boundaries (a comb of teeth ending at heights of their own, a hole, an outline
// touching or crossing itself, sides on each other, a spike, repeated points), SOLIDs of three and four
// corners (a bow tie among them, and one in a mirrored plane), a TRACE and a block of a SOLID placed twice: after one, two and three
// round trips each fill covers the area it covers in the original, under its handle, and the file as a
// whole fills the same area; from the first trip on, the drawing opened again holds as many entities.
TEST_F(DxfFillRoundTripTest, FillsOfHardShapesSurviveEveryRoundTrip) {
    const fs::path original = TempDir() / "fills.dxf";
    const std::string command = std::string(VZ_TEST_SYSTEM_PYTHON) + " '" + kVzTestSourceDir +
                                "/tests/plugins/dxf/dxf_fill_sample.py' R2000 '" + original.string() + "'";
    if (std::system(command.c_str()) != 0)
        GTEST_FAIL() << "ezdxf could not write the sample";
    std::vector<size_t> counts;
    std::vector<fs::path> files = RoundTrips(original, 3, counts);
    EXPECT_EQ(counts[1], counts[2]);
    EXPECT_EQ(counts[2], counts[3]);
    files.insert(files.begin(), original);
    const FillAreas m = MeasureFills(files);
    ASSERT_EQ(m.fileAreas.size(), 4u);
    const double total = m.fileAreas[0];
    ASSERT_GT(total, 2700.0);
    for (size_t i = 1; i < 4; ++i) {
        SCOPED_TRACE(files[i].filename().string());
        EXPECT_NEAR(m.fileAreas[i], total, 1e-6 * total);
        EXPECT_LT(m.apart[i - 1].first, 1e-6 * total);
        EXPECT_LT(m.apart[i - 1].second, 1e-6 * total);
    }
    // 7 hatches, 4 SOLIDs, a TRACE and two references.
    ASSERT_EQ(m.fills.size(), 14u);
    for (const Fill& f : m.fills) {
        SCOPED_TRACE(f.handle + " " + f.kind);
        for (double area : f.areas)
            EXPECT_NEAR(area, f.areas[0], 1e-6 * std::max(1.0, f.areas[0]));
    }
}

// Every kind of entity a drawing shows filled keeps its fill: the file fills the area the entity encloses
// (a concave polyline, one with an arc among its sides, a circle, a sector, an ellipse, a
// rectangle, a 3D face, a triangle and a square drawn as polylines), beside its outline. A wide polyline's
// fill is the band its widths give, which the file holds: its fill alone is named. A pattern hatch of a
// pattern the engine does not know draws nothing, and is named.
TEST_F(DxfFillRoundTripTest, EveryFilledKindKeepsItsFill) {
    auto polyline = [&](std::initializer_list<std::array<double, 3>> points, bool filled, double width = 0.0) {
        vzPlineAddVer(nullptr, reinterpret_cast<HANDLE>(1), 0.0, 0.0);
        for (const auto& [x, y, bulge] : points)
            vzPlineAddVer2(nullptr, nullptr, x, y, bulge, width, width);
        HANDLE pl = vzBlockAddPolyline(model, 0, 1, 0);
        if (pl && filled)
            vzPropPutBool(pl, VZ_PROP_ENT_FILLED, 1);
        return pl;
    };
    auto filled = [](HANDLE e) {
        if (e)
            vzPropPutBool(e, VZ_PROP_ENT_FILLED, 1);
        return e;
    };
    constexpr double kPi = std::numbers::pi;
    HANDLE sector = vzBlockAddArc(model, 80, 0, 4, 0, kPi / 2);
    ASSERT_NE(sector, nullptr);
    vzPropPutBool(sector, VZ_PROP_ARC_SECTOR, 1);
    const struct {
        const char* what;
        HANDLE entity;
        double area;
    } cases[] = {
        {"concave polyline", polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5, 3, 0}, {0, 10, 0}}, true), 65.0},
        {"triangle", polyline({{20, 0, 0}, {24, 0, 0}, {22, 3, 0}}, true), 6.0},
        {"square", polyline({{30, 0, 0}, {33, 0, 0}, {33, 3, 0}, {30, 3, 0}}, true), 9.0},
        // Bulge 1 on the side from (44, 0) to (44, 4): a half disc outside the square.
        {"polyline with a bulge", polyline({{40, 0, 0}, {44, 0, 1}, {44, 4, 0}, {40, 4, 0}}, true), 16 + 2 * kPi},
        {"circle", vzBlockAddCircle(model, 60, 0, 3, 1), kPi * 9},
        {"sector", filled(sector), kPi * 4},
        {"ellipse", filled(vzBlockAddEllipse(model, 100, 0, 4, 2, 0.3, 0, 0)), kPi * 8},
        {"rectangle", vzBlockAddRect(model, 120, 0, 4, 2, 0.4, 1), 8.0},
        {"3D face", filled(vzBlockAddFace4(model, 0, 140, 0, 0, 144, 0, 0, 145, 3, 0, 140, 2, 0)), 11.0},
    };
    double expected = 0.0;
    for (const auto& c : cases) {
        ASSERT_NE(c.entity, nullptr) << c.what;
        expected += c.area;
    }
    const fs::path path = Save();
    ASSERT_EQ(saved, 1);
    EXPECT_EQ(ExportReport(), u"");
    FillAreas m = MeasureFills({path});
    ASSERT_EQ(m.fileAreas.size(), 1u);
    // The curves' fills are polygons of the engine's drawing: a little less than the curves enclose.
    EXPECT_NEAR(m.fileAreas[0], expected, 0.005 * expected);
    EXPECT_LE(m.fileAreas[0], expected + 1e-9);
    // One fill each: the SOLID of the triangle and of the square under their own handles, the others
    // through the INSERT of a block of their own.
    EXPECT_EQ(m.fileFills[0], 9);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string handle = IdOf(c.entity);
        const bool solid = std::string(c.what) == "triangle" || std::string(c.what) == "square";
        const auto own = std::find_if(m.fills.begin(), m.fills.end(), [&](const Fill& f) { return f.handle == handle; });
        EXPECT_EQ(own != m.fills.end(), solid);
        if (solid && own != m.fills.end()) {
            EXPECT_EQ(own->kind, "SOLID");
            EXPECT_NEAR(own->areas[0], c.area, 1e-9);
        }
    }

    // The wide polyline: the band of its widths is in the file; its fill is named.
    HANDLE wide = polyline({{0, 20, 0}, {10, 20, 0}, {10, 30, 0}, {0, 30, 0}}, true, 0.5);
    ASSERT_NE(wide, nullptr);
    Save();
    EXPECT_EQ(ExportReport(), u"Non écrit dans le fichier DXF : 1 remplissage (seul son contour est écrit).");
    vzEntErase(wide, 1);

    // A hatch of a pattern the engine does not know, and one of no boundary (nothing to lose).
    for (bool bounded : {true, false}) {
        HANDLE h = vzBlockAddHatch(model, nullptr, u"", 1, 0);
        ASSERT_NE(h, nullptr);
        // As the import gives it a name the engine's pattern file lacks.
        vzPropPutStr(h, VZ_PROP_HATCH_NAME, u"MOTIF_INCONNU");
        vzPropPutBool(h, VZ_PROP_HATCH_SOLID, 0);
        if (bounded) {
            vzHatchBoundStart(h);
            for (auto [x, y] : {std::pair{0, 50}, {10, 50}, {10, 60}, {0, 60}})
                vzHatchBoundPoint(h, x, y);
            vzHatchBoundEndLoop(h);
            vzHatchBoundEnd(h);
        }
        vzEntUpdate(h);
        ASSERT_EQ(vzPropGetBool(h, VZ_PROP_HATCH_SOLID), 0);
        ASSERT_EQ(vzPropGetInt(h, VZ_PROP_HATCH_NPATLINES), 0);
    }
    Save();
    EXPECT_EQ(ExportReport(), u"Non écrit dans le fichier DXF : 1 hachure de motif inconnu (sans aucun trait).");
}

// A fill keeps its colour: a filled square whose fill has a colour of its own goes in as its outline in its
// colour and the block of its pieces in the fill's colour; filled in its outline's colour, as the SOLID it
// is; by layer, as a SOLID by layer (no colour group).
TEST_F(DxfFillRoundTripTest, FillsKeepTheirColour) {
    auto square = [&](double x, int color, int fillColor) {
        HANDLE pl = vzBlockAddPolyline(model, 0, 1, 1);
        for (auto [dx, dy] : {std::pair{0.0, 0.0}, {3.0, 0.0}, {3.0, 3.0}, {0.0, 3.0}})
            vzPlineAddVer(pl, nullptr, x + dx, dy);
        vzPlineEnd(pl);
        if (color > 0)
            vzPropPutInt(pl, VZ_PROP_ENT_COLORI, color);
        if (fillColor > 0)
            vzPropPutInt(pl, VZ_PROP_ENT_FCOLORI, fillColor);
        return pl;
    };
    HANDLE apart = square(0, 1, 3), same = square(10, 5, 5), byLayer = square(20, 0, 0);
    ASSERT_TRUE(apart && same && byLayer);
    const std::vector<Row> rows = SaveAndRead();
    EXPECT_EQ(ExportReport(), u"");
    const std::vector<Row> model = RowsOf(rows, "ENT", "*MODEL");
    const Row outline = Find(model, "ENT", kHandle, IdOf(apart));
    ASSERT_FALSE(outline.empty());
    EXPECT_EQ(outline[kType], "POLYLINE");
    EXPECT_EQ(outline[kColor], "1");
    size_t inserts = 0;
    for (const Row& r : model) {
        if (r[kType] != "INSERT")
            continue;
        ++inserts;
        EXPECT_EQ(r[kColor], "1");
        const std::vector<Row> pieces = RowsOf(rows, "ENT", r[kOwn]);
        ASSERT_FALSE(pieces.empty());
        for (const Row& p : pieces) {
            EXPECT_EQ(p[kType], "SOLID");
            EXPECT_EQ(p[kColor], "3");
        }
    }
    EXPECT_EQ(inserts, 1u);
    for (const auto& [e, color] : {std::pair{same, "5"}, {byLayer, "-"}}) {
        const Row solid = Find(model, "ENT", kHandle, IdOf(e));
        ASSERT_FALSE(solid.empty());
        EXPECT_EQ(solid[kType], "SOLID");
        EXPECT_EQ(solid[kColor], color);
    }
}

// A fill whose outline crosses itself over and over, a star of 4,001 corners drawn by one line (each corner
// joined to the one nearly opposite, so that its even-odd area comes in 8 million pieces), is written as its
// outline and named, a solid hatch and a filled polyline alike; the file stays the size of the outline.
// Fills that cross themselves less (a pentagram, a bow tie) keep their fill, measured by shapely.
TEST_F(DxfFillRoundTripTest, ATangledFillIsWrittenAsItsOutlineAndNamed) {
    auto star = [](int corners, double cx, double radius) { return CrossingStar(corners, cx, 0.0, radius); };
    auto hatch = [&](const std::vector<CGePoint>& points) {
        HANDLE h = vzBlockAddHatch(model, nullptr, u"SOLID", 1, 0);
        if (!h)
            return h;
        vzHatchBoundStart(h);
        for (const CGePoint& p : points)
            EXPECT_TRUE(vzHatchBoundPoint(h, p.x, p.y));
        vzHatchBoundEndLoop(h);
        vzHatchBoundEnd(h);
        return h;
    };
    auto polyline = [&](const std::vector<CGePoint>& points) {
        vzPlineAddVer(nullptr, reinterpret_cast<HANDLE>(1), 0.0, 0.0);
        for (const CGePoint& p : points)
            vzPlineAddVer(nullptr, nullptr, p.x, p.y);
        HANDLE pl = vzBlockAddPolyline(model, 0, 1, 0);
        if (pl)
            vzPropPutBool(pl, VZ_PROP_ENT_FILLED, 1);
        return pl;
    };
    // The outline each entity has in the file: its own polyline, or the one polyline of the block it places.
    auto outline = [&](const std::vector<Row>& rows, HANDLE e) {
        Row own = Find(RowsOf(rows, "ENT", "*MODEL"), "ENT", kHandle, IdOf(e));
        if (!own.empty() && own[kType] == "INSERT") {
            const std::vector<Row> inBlock = RowsOf(rows, "ENT", own[kOwn]);
            EXPECT_EQ(inBlock.size(), 1u);
            own = inBlock.empty() ? Row{} : inBlock[0];
        }
        return own;
    };
    constexpr int kCorners = 4001;
    HANDLE tangled[2] = {hatch(star(kCorners, 0.0, 100.0)), polyline(star(kCorners, 300.0, 100.0))};
    ASSERT_TRUE(tangled[0] && tangled[1]);
    vzEntErase(tangled[1], 1);
    for (int count : {1, 2}) {
        SCOPED_TRACE(count);
        if (count == 2)
            vzEntErase(tangled[1], 0);
        // The size first: the pieces of such a fill would make a file of gigabytes.
        const fs::path path = Save();
        ASSERT_EQ(saved, 1);
        ASSERT_LT(fs::file_size(path), 2'000'000u);
        const std::vector<Row> rows = ReadWithEzdxf(path);
        ASSERT_FALSE(rows.empty());
        const Row audit = Find(rows, "AUDIT", 0, "AUDIT");
        EXPECT_EQ(audit.size() > 1 ? audit[1] : "?", "0");
        EXPECT_EQ(ExportReport(), count == 1 ? u"Non écrit dans le fichier DXF : 1 remplissage trop morcelé pour le "
                                         u"fichier (seul son contour est écrit)."
                                       : u"Non écrit dans le fichier DXF : 2 remplissages trop morcelés pour le "
                                         u"fichier (seuls leurs contours sont écrits).");
        for (const Row& r : rows)
            EXPECT_FALSE(r.size() > kType && r[0] == "ENT" && r[kType] == "SOLID") << r[1];
        for (int k = 0; k < count; ++k) {
            SCOPED_TRACE(k);
            const Row line = outline(rows, tangled[k]);
            ASSERT_GT(line.size(), size_t{kOwn + 2});
            EXPECT_EQ(line[kType], "POLYLINE");
            EXPECT_EQ(line[kOwn + 1], "1");                          // closed
            EXPECT_EQ(line[kOwn + 2], std::to_string(kCorners));  // every corner
        }
    }
    vzEntErase(tangled[0], 1);
    vzEntErase(tangled[1], 1);

    // R = 10: the pentagram's five tips, the ten triangles from its centre less the pentagon between them.
    const double inner = 10.0 * std::cos(0.4 * std::numbers::pi) / std::cos(0.2 * std::numbers::pi);
    const double tips = 50.0 * inner * std::sin(0.2 * std::numbers::pi) - 2.5 * inner * inner * std::sin(0.4 * std::numbers::pi);
    const std::vector<CGePoint> bowTie = {{0, 30}, {10, 40}, {10, 30}, {0, 40}};
    const struct {
        const char* what;
        HANDLE entity;
        double area;
    } kept[] = {
        {"pentagram hatch", hatch(star(5, 0.0, 10.0)), tips},
        {"pentagram polyline", polyline(star(5, 30.0, 10.0)), tips},
        {"bow tie hatch", hatch(bowTie), 50.0},
    };
    double expected = 0.0;
    for (const auto& c : kept) {
        ASSERT_NE(c.entity, nullptr) << c.what;
        expected += c.area;
    }
    const fs::path path = Save();
    ASSERT_EQ(saved, 1);
    EXPECT_EQ(ExportReport(), u"");
    const FillAreas m = MeasureFills({path});
    ASSERT_EQ(m.fileAreas.size(), 1u);
    EXPECT_NEAR(m.fileAreas[0], expected, 1e-6 * expected);
    EXPECT_EQ(m.fileFills[0], 3);
}

// The real files' SOLIDs (all in blocks here: arrows, marks) and solid hatches: after one round trip the
// file fills the area the original fills (but for the chords of the hatches' arcs); after a second, the area
// the first filled, entity by entity, and the drawing opened again holds as many entities as after the
// first.
TEST_F(DxfFillRoundTripTest, RealFilesKeepTheirFillsThroughTwoRoundTrips) {
    const fs::path real = fs::path(kVzTestSourceDir).parent_path() / "shared" / "data" / "dxf-real";
    for (const char* file : {"qcad_entities_utf8.dxf", "dxfparser_cw750_details.dxf"}) {
        SCOPED_TRACE(file);
        const fs::path original = real / file;
        ASSERT_TRUE(fs::exists(original)) << original;
        std::vector<size_t> counts;
        const std::vector<fs::path> saves = RoundTrips(original, 2, counts);
        EXPECT_EQ(counts[1], counts[2]);
        const FillAreas m = MeasureFills({original, saves[0], saves[1]});
        ASSERT_EQ(m.fileAreas.size(), 3u);
        for (const Fill& f : m.fills) {
            SCOPED_TRACE(f.handle + " " + f.kind);
            if (f.kind == "SOLID" || f.kind == "TRACE")
                EXPECT_NEAR(f.areas[1], f.areas[0], 1e-6 * std::max(1.0, f.areas[0]));
            EXPECT_NEAR(f.areas[2], f.areas[1], 1e-6 * std::max(1.0, f.areas[1]));
        }
        const double area = m.fileAreas[1];
        EXPECT_GT(area, 0.0);
        // The first trip: the original's fills where they were (the hatches' arcs drawn as chords).
        EXPECT_NEAR(area, m.fileAreas[0], 1e-3 * area);
        EXPECT_LT(m.apart[0].first + m.apart[0].second, 1e-3 * area);
        EXPECT_NEAR(m.fileAreas[2], area, 1e-6 * area);
        EXPECT_LT(m.apart[1].first, 1e-6 * area);
        EXPECT_LT(m.apart[1].second, 1e-6 * area);
        EXPECT_EQ(m.fileFills[1], m.fileFills[2]);
    }
}

}  // namespace dxf_fill_roundtrip_test
