// What a release 10 file can hold of a drawing's heights, line patterns and fill colours, kept through the
// export as readers see it (ezdxf, an independent DXF library, reads the files: dxf_line_patterns.py prints
// the dashes each entity is drawn with and the heights of each POLYLINE), and what it cannot, named in the
// export's report: a polyline whose vertices lie at heights of their own is a 3D polyline there, an entity's
// linetype scale its group 48 beside its linetype's own name, the drawing's scale $LTSCALE; the shapes and
// texts of complex linetypes and the heights of a polyline that needs a 2D one are told. A SOLID of a true
// colour fills in that colour. Scaled dashes are counted as LibreCAD draws them too (dxf_dash_counts.py).

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dxf_fixture.h"
#include "test_paths.h"

namespace dxf_heights_patterns_test {

using namespace dxf_test;

const fs::path kRealFiles = fs::path(kVzTestSourceDir) / ".." / "shared" / "data" / "dxf-real";

std::vector<double> Numbers(const std::string& list) {
    std::vector<double> out;
    if (list == "-")
        return out;
    for (size_t from = 0; from <= list.size();) {
        size_t comma = list.find(',', from);
        if (comma == std::string::npos)
            comma = list.size();
        out.push_back(Num(list.substr(from, comma - from)));
        from = comma + 1;
    }
    return out;
}

// What dxf_line_patterns.py reads of a file.
struct LinePatterns {
    struct Drawn {
        std::string type, linetype;
        double factor = 1.0;
        std::vector<double> dashes;
    };
    struct Polyline {
        bool threeD = false;
        std::vector<double> heights;
    };
    std::map<std::string, Drawn> entities;  // by handle
    std::map<std::string, Polyline> polylines;
    std::map<std::string, int> shapes;  // by linetype name: its elements that draw a shape or a text
    double globalScale = 1.0;           // $LTSCALE
};

LinePatterns ReadLinePatterns(const fs::path& file) {
    LinePatterns out;
    const std::vector<Row> rows = RunScriptRows("dxf_line_patterns.py", "'" + file.string() + "'");
    EXPECT_FALSE(rows.empty()) << "ezdxf could not read " << file;
    for (const Row& r : rows) {
        if (r[0] == "ENT" && r.size() == 6)
            out.entities[r[1]] = {r[2], r[3], Num(r[4]), Numbers(r[5])};
        else if (r[0] == "PLINE" && r.size() == 4)
            out.polylines[r[1]] = {r[2] == "1", Numbers(r[3])};
        else if (r[0] == "LTYPE" && r.size() == 4)
            out.shapes[r[1]] = std::stoi(r[3]);
        else if (r[0] == "LTSCALE" && r.size() == 2)
            out.globalScale = Num(r[1]);
    }
    return out;
}

// Whether two patterns draw the same dashes: the import keeps a linetype's lengths to 5 decimals, those of
// the original, which the entity's factor stretches, and from the second trip on those already stretched.
bool SameDashes(const std::vector<double>& a, const std::vector<double>& b, double factor) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] - b[i]) > 6e-6 * (std::fabs(factor) + 1.0) + 1e-9 * std::fabs(a[i]))
            return false;
    return true;
}

std::string Join(const std::vector<double>& v) {
    std::string s;
    for (double x : v)
        s += (s.empty() ? "" : ",") + NumberText(x);
    return s.empty() ? "-" : s;
}

// The kinds whose records keep the entity's handle in the written file.
bool KeepsItsHandle(const std::string& type) {
    static const std::set<std::string> kinds = {"LINE", "ARC", "CIRCLE", "LWPOLYLINE", "POLYLINE", "SPLINE", "ELLIPSE"};
    return kinds.count(type) != 0;
}

// Every entity of `original` drawn with dashes is drawn with the same dashes in `written`; the number of
// those drawn at a factor other than 1.
size_t ExpectSameDashes(const LinePatterns& original, const LinePatterns& written) {
    size_t scaled = 0;
    for (const auto& [handle, drawn] : original.entities) {
        if (drawn.dashes.empty())
            continue;
        const auto it = written.entities.find(handle);
        if (it == written.entities.end()) {
            EXPECT_FALSE(KeepsItsHandle(drawn.type)) << drawn.type << " " << handle << " is not in the written file";
            continue;
        }
        EXPECT_TRUE(SameDashes(drawn.dashes, it->second.dashes, drawn.factor))
            << drawn.type << " " << handle << " in " << drawn.linetype << " at " << drawn.factor << ": "
            << Join(drawn.dashes) << " written as " << it->second.linetype << " " << Join(it->second.dashes);
        if (drawn.factor != 1.0)
            ++scaled;
    }
    return scaled;
}

class DxfHeightsPatternsTest : public DxfTest {
protected:
    void Sample(const char* mode, const fs::path& out) {
        const std::string command = std::string(VZ_TEST_SYSTEM_PYTHON) + " '" + kVzTestSourceDir +
                                    "/tests/plugins/dxf/dxf_line_pattern_sample.py' " + mode + " '" +
                                    out.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << "ezdxf could not write the sample";
    }
    static std::string IdOf(HANDLE e) {
        const char16_t* id = vzPropGetStr(e, VZ_PROP_ENT_ID);
        return ToUtf8(id ? id : u"");
    }
    // The dashes LibreCAD and ezdxf draw for the scaled entities of the original and of the written file.
    static void ExpectSameDashCounts(const fs::path& original, const fs::path& written, size_t scaled, bool curves) {
        const fs::path folder = written.parent_path() / "dashes";
        fs::create_directories(folder);
        const std::vector<Row> rows = RunScriptRows(
            "dxf_dash_counts.py", "'" + original.string() + "' '" + written.string() + "' '" + folder.string() + "'");
        const Row entities = Find(rows, "ENTITIES", 0, "ENTITIES");
        const Row librecad = Find(rows, "LIBRECAD", 0, "LIBRECAD");
        const Row ezdxf = Find(rows, "EZDXF", 0, "EZDXF");
        ASSERT_EQ(entities.size(), 2u) << "dxf_dash_counts.py failed";
        ASSERT_EQ(librecad.size(), 3u);
        ASSERT_EQ(ezdxf.size(), 3u);
        EXPECT_EQ(std::stoul(entities[1]), scaled);
        std::cout << "dashes of " << original.filename().string() << ": LibreCAD " << librecad[1] << " / "
                  << librecad[2] << ", ezdxf " << ezdxf[1] << " / " << ezdxf[2] << "\n";
        if (curves) {
            // A curve written as a polyline is dashed along its pieces, each reader starting the pattern again
            // at each vertex or not, and the original along the reader's own pieces of the curve: the counts
            // differ by how finely each curve is cut, never by a line drawn solid (a few strokes where the
            // original draws hundreds).
            EXPECT_GE(std::stod(librecad[2]), 0.8 * std::stod(librecad[1]));
            EXPECT_GE(std::stod(ezdxf[2]), 0.8 * std::stod(ezdxf[1]));
        } else {
            EXPECT_GE(std::stod(librecad[2]), std::stod(librecad[1]));
            // A dash more or less where a line ends a hair apart (the file's reals have 10 decimals).
            EXPECT_NEAR(std::stod(ezdxf[2]), std::stod(ezdxf[1]), 0.001 * std::stod(ezdxf[1]) + 1);
        }
    }
    static std::vector<double> Heights(HANDLE pline) {
        std::vector<double> z;
        for (HANDLE v = vzPlineGetFirstVer(pline); v; v = vzPlineGetNextVer(pline, v))
            z.push_back(vzPropGetFloat(v, VZ_PROP_VER_Z));
        return z;
    }
};

// Polylines of four vertices at heights 0, 5, 10 and 3: with straight sides and no widths it is written as
// a 3D polyline (ezdxf reads the heights, and so does the engine when the file is opened again); at one
// height it stays a 2D polyline; with an arc, widths or a fitted curve it needs a 2D polyline, and its
// heights are named in the report.
TEST_F(DxfHeightsPatternsTest, PolylinesAtHeightsOfTheirOwnAreWrittenIn3D) {
    struct Case {
        const char* name;
        std::vector<double> z;
        double bulge, width;
        int fit;
        bool closed, threeD;
    } const cases[] = {
        {"3D open", {0, 5, 10, 3}, 0, 0, 0, false, true},
        {"3D closed", {0, 5, 10, 3}, 0, 0, 0, true, true},
        {"level", {4, 4, 4, 4}, 0, 0, 0, false, false},
        {"with an arc", {0, 5, 10, 3}, 0.5, 0, 0, false, false},
        {"with widths", {0, 5, 10, 3}, 0, 0.25, 0, false, false},
        {"fitted", {0, 5, 10, 3}, 0, 0, 6, false, false},
    };
    std::map<std::string, const Case*> byId;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        HANDLE pl = vzBlockAddPolyline(model, c.fit, c.closed ? 1 : 0, 0);
        ASSERT_NE(pl, nullptr);
        const double y = 20.0 * static_cast<double>(i);
        const double xy[4][2] = {{0, y}, {10, y}, {10, y + 10}, {0, y + 15}};
        for (size_t k = 0; k < 4; ++k) {
            HANDLE v = vzPlineAddVer2(pl, nullptr, xy[k][0], xy[k][1], k == 0 ? c.bulge : 0.0, c.width, c.width);
            ASSERT_NE(v, nullptr);
            vzPropPutFloat(v, VZ_PROP_VER_Z, c.z[k]);
        }
        vzPlineEnd(pl);
        if (c.z[0] == c.z[1])
            vzPropPutFloat(pl, VZ_PROP_ENT_Z, c.z[0]);  // a level polyline at its elevation
        byId[IdOf(pl)] = &c;
    }
    const fs::path path = Save();
    ASSERT_EQ(saved, 1);
    EXPECT_EQ(ExportReport(), u"Non écrit dans le fichier DXF : 3 polylignes 3D (écrites à plat).");
    const LinePatterns read = ReadLinePatterns(path);
    ASSERT_TRUE(Open(path));
    const std::map<std::string, HANDLE> reopened = EntitiesById(drawing);
    for (const auto& [id, c] : byId) {
        SCOPED_TRACE(c->name);
        if (c->fit != 0)
            continue;  // written as the curve the engine draws
        const auto it = read.polylines.find(id);
        ASSERT_NE(it, read.polylines.end());
        EXPECT_EQ(it->second.threeD, c->threeD);
        if (c->threeD || c->z[0] == c->z[1]) {
            EXPECT_EQ(it->second.heights, c->z);
            const auto e = reopened.find(id);
            ASSERT_NE(e, reopened.end());
            EXPECT_EQ(Heights(e->second), c->z);
            EXPECT_EQ(vzPropGetBool(e->second, VZ_PROP_PLINE_CLOSED), c->closed ? 1 : 0);
        }
    }
}

// A real file's 3D polyline (CloudCompare's, at heights of its own: the file's only entity, without a
// handle) goes out as a 3D polyline with its heights, and comes back with them, through two round trips.
TEST_F(DxfHeightsPatternsTest, ThreeDPolylinesOfARealFileKeepTheirHeights) {
    const fs::path original = kRealFiles / "cloudcompare_r12.dxf";
    const LinePatterns source = ReadLinePatterns(original);
    ASSERT_EQ(source.polylines.size(), 1u);
    const LinePatterns::Polyline& pline = source.polylines.begin()->second;
    ASSERT_TRUE(pline.threeD);
    ASSERT_GE(pline.heights.size(), 3u);
    fs::path from = original;
    for (int trip = 1; trip <= 2; ++trip) {
        SCOPED_TRACE(trip);
        ASSERT_TRUE(Open(from)) << from;
        HANDLE e = vzBlockGetFirstEnt(model);
        ASSERT_NE(e, nullptr);
        const std::vector<double> heights = Heights(e);
        ASSERT_EQ(heights.size(), pline.heights.size());
        for (size_t i = 0; i < heights.size(); ++i)
            EXPECT_NEAR(heights[i], pline.heights[i], 1e-9);  // the file's reals have 10 decimals
        const fs::path path = Save(("trip" + std::to_string(trip) + ".dxf").c_str());
        ASSERT_EQ(saved, 1);
        EXPECT_EQ(ExportReport(), u"");
        const LinePatterns written = ReadLinePatterns(path);
        ASSERT_EQ(written.polylines.size(), 1u);
        const LinePatterns::Polyline& out = written.polylines.begin()->second;
        EXPECT_TRUE(out.threeD);
        ASSERT_EQ(out.heights.size(), pline.heights.size());
        for (size_t i = 0; i < pline.heights.size(); ++i)
            EXPECT_NEAR(out.heights[i], pline.heights[i], 1e-9);
        from = path;
    }
}

// Entities drawn at linetype scales of their own (group 48) and a drawing's scale ($LTSCALE 2): each one
// is drawn with the dashes of the original in the written file, in its own linetype (whose name readers that
// draw by name know) at its own scale, the drawing's scale kept. The file holds the drawing's linetypes
// alone, the second trip's as the first's.
TEST_F(DxfHeightsPatternsTest, ScaledLinetypesOfASampleDrawAsTheOriginal) {
    const fs::path original = TempDir() / "linetypes.dxf";
    Sample("linetypes", original);
    const LinePatterns source = ReadLinePatterns(original);
    ASSERT_TRUE(Open(original));
    const fs::path first = Save("first.dxf");
    ASSERT_EQ(saved, 1);
    EXPECT_EQ(ExportReport(), u"");
    const LinePatterns written = ReadLinePatterns(first);
    EXPECT_EQ(ExpectSameDashes(source, written), 5u);
    const int linetypes = vzDrwCountObjects(drawing, VZ_TABLE_LINETYPE);
    EXPECT_EQ(written.shapes.size(), static_cast<size_t>(linetypes));
    EXPECT_EQ(written.entities.size(), source.entities.size());
    for (const auto& [handle, drawn] : source.entities) {
        const auto it = written.entities.find(handle);
        ASSERT_NE(it, written.entities.end()) << handle;
        EXPECT_EQ(it->second.linetype, drawn.linetype) << handle;
    }
    EXPECT_EQ(written.globalScale, 2.0);

    ASSERT_TRUE(Open(first));
    const fs::path second = Save("second.dxf");
    ASSERT_EQ(saved, 1);
    const LinePatterns again = ReadLinePatterns(second);
    ExpectSameDashes(source, again);
    EXPECT_EQ(again.shapes.size(), written.shapes.size());
}

// A drawing's scale and entities' scales whose products lie beyond what the engine holds (0.001 to 1000):
// each entity is held at the nearest scale the engine has, never at 1, and the drawing keeps the file's
// scale (held likewise) as its own; the file written keeps the original's $LTSCALE, even one the engine
// holds at a bound, and draws each entity at the scale the drawing holds, in its own linetype.
TEST_F(DxfHeightsPatternsTest, ScalesBeyondTheEngineAreHeldAtTheNearest) {
    struct Case {
        const char* sample;
        double drawing;              // the drawing's scale once opened
        double file;                 // the original's $LTSCALE, the written one
        std::vector<double> scales;  // each line's, in the sample's order
    } const cases[] = {
        {"small", 0.01, 0.01, {0.001, 0.01, 0.1}},   // 0.05 × 0.01 is below 0.001
        {"large", 1000.0, 2000.0, {500.0, 1000.0}},  // 2000 is above 1000
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample);
        const fs::path original = TempDir() / (std::string(c.sample) + ".dxf");
        Sample(c.sample, original);
        ASSERT_TRUE(Open(original));
        EXPECT_DOUBLE_EQ(vzPropGetFloat(drawing, VZ_PROP_DRW_LTSCALE), c.drawing);
        std::vector<std::string> ids;
        for (HANDLE e = vzBlockGetFirstEnt(model); e; e = vzBlockGetNextEnt(model, e)) {
            const size_t i = ids.size();
            ids.push_back(IdOf(e));
            ASSERT_LT(i, c.scales.size());
            EXPECT_NEAR(vzPropGetFloat(e, VZ_PROP_ENT_LTSCALE), c.scales[i], 1e-7 * c.scales[i]) << i;
        }
        ASSERT_EQ(ids.size(), c.scales.size());
        const fs::path path = Save((std::string(c.sample) + "_out.dxf").c_str());
        ASSERT_EQ(saved, 1);
        const LinePatterns written = ReadLinePatterns(path);
        EXPECT_DOUBLE_EQ(written.globalScale, c.file);
        for (size_t i = 0; i < ids.size(); ++i) {
            const auto it = written.entities.find(ids[i]);
            ASSERT_NE(it, written.entities.end()) << ids[i];
            EXPECT_EQ(it->second.linetype, "TIRETS");
            EXPECT_NEAR(it->second.factor, c.scales[i], 1e-6 * c.scales[i]) << ids[i];
        }
        // A scale the user gives the drawing is the file's from then on.
        vzPropPutFloat(drawing, VZ_PROP_DRW_LTSCALE, 10.0);
        const LinePatterns changed = ReadLinePatterns(Save((std::string(c.sample) + "_changed.dxf").c_str()));
        EXPECT_DOUBLE_EQ(changed.globalScale, 10.0);
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_NEAR(changed.entities.at(ids[i]).factor, c.scales[i], 1e-6 * c.scales[i]) << ids[i];
    }
}

// The entities of real files drawn at linetype scales of their own (a plan's 0.25 and 0.5, an
// architectural drawing's 0.3, the spline file's 0.01 to 0.05 in linetypes of shapes, axes at 100) are
// drawn with the dashes of the original in the written file, and again after a second trip, with as many
// linetypes; the linetypes whose shapes and texts the file cannot hold are named in the first trip's report.
// Both readers draw the first trip's scaled entities as they drew the original's: ezdxf as many dashes
// (the splines, written as polylines whose pattern starts again at each vertex, no fewer), LibreCAD, which
// draws a linetype by its name, no fewer (a name it did not know would draw each one solid).
TEST_F(DxfHeightsPatternsTest, ScaledLinetypesOfRealFilesDrawAsTheOriginal) {
    struct File {
        const char* name;
        int trips;               // the large files' first trip stands for the others
        const char16_t* report;  // what the report says of linetypes, or null
        size_t scaled;           // the model space's entities drawn at a scale of their own
        bool curves;             // splines, written as polylines
    } const files[] = {
        {"dxfjson_a000217.dxf", 1, nullptr, 156, false},
        {"sky_ceco_architecture.dxf", 2, nullptr, 7, false},
        {"zcad_spline_1251.dxf", 2,
         u"2 types de ligne complexes (seuls leurs tirets sont écrits : зигзаг et горячая_вода)", 3, true},
        {"zcad_unsupported_entities_1251.dxf", 1, nullptr, 21, false},
    };
    for (const File& f : files) {
        SCOPED_TRACE(f.name);
        const LinePatterns source = ReadLinePatterns(kRealFiles / f.name);
        fs::path from = kRealFiles / f.name;
        for (int trip = 1; trip <= f.trips; ++trip) {
            SCOPED_TRACE(trip);
            ASSERT_TRUE(Open(from)) << from;
            const fs::path path = Save(("trip" + std::to_string(trip) + ".dxf").c_str());
            ASSERT_EQ(saved, 1);
            const std::u16string report = ExportReport();
            // The shapes and texts are gone after the first trip: only the first names them.
            if (f.report && trip == 1)
                EXPECT_NE(report.find(f.report), std::u16string::npos) << ToUtf8(report);
            else
                EXPECT_EQ(report.find(u"type de ligne"), std::u16string::npos) << ToUtf8(report);
            const LinePatterns written = ReadLinePatterns(path);
            EXPECT_GT(ExpectSameDashes(source, written), 0u);
            EXPECT_EQ(written.shapes.size(), static_cast<size_t>(vzDrwCountObjects(drawing, VZ_TABLE_LINETYPE)));
            if (trip == 1)
                ExpectSameDashCounts(kRealFiles / f.name, path, f.scaled, f.curves);
            from = path;
        }
    }
}

// A linetype of shapes or texts keeps its dashes in the file, and the report names it; past three, the
// others are counted.
TEST_F(DxfHeightsPatternsTest, LinetypesOfShapesAndTextsAreNamed) {
    struct Case {
        std::vector<const char16_t*> names;
        const char16_t* report;
    } const cases[] = {
        {{u"GAZ"}, u"Non écrit dans le fichier DXF : 1 type de ligne complexe (seuls ses tirets sont écrits : GAZ)."},
        {{u"GAZ", u"EAU", u"CLOTURE_TRES_LONGUE_DU_JARDIN_DU_FOND", u"VOIE", u"HAIE"},
         u"Non écrit dans le fichier DXF : 5 types de ligne complexes (seuls leurs tirets sont écrits : GAZ, EAU, "
         u"CLOTURE_TRES_LONGUE_DU_… et 2 autres)."},
        // A name is cut before a character of two units rather than between them.
        {{u"GAZ", u"CLOTURE_TRES_LONGUE_DU\U0001F333_JARDIN"},
         u"Non écrit dans le fichier DXF : 2 types de ligne complexes (seuls leurs tirets sont écrits : GAZ et "
         u"CLOTURE_TRES_LONGUE_DU…)."},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(vzDrwNew(drawing, nullptr, nullptr), 1);
        model = vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL);
        for (const char16_t* name : c.names)
            ASSERT_NE(vzDrwAddLinetype(drawing, name, u"0.5,-0.2,[\"G\",Standard,S=0.1],-0.25"), nullptr);
        ASSERT_NE(vzDrwAddLinetype(drawing, u"TIRETS", u"0.5,-0.25"), nullptr);
        const fs::path path = Save();
        ASSERT_EQ(saved, 1);
        EXPECT_EQ(ExportReport(), c.report);
        const std::vector<Row> rows = ReadWithEzdxf(path);
        const Row gaz = Find(rows, "LTYPE", 1, "GAZ");
        ASSERT_EQ(gaz.size(), 6u);
        EXPECT_EQ(Num(gaz[3]), 0.5);
        EXPECT_EQ(Num(gaz[4]), -0.2);
        EXPECT_EQ(Num(gaz[5]), -0.25);
    }
}

// SOLID and TRACE records of a true colour arrive filled in that colour, as their outlines are, and go out
// as SOLIDs of the nearest palette colour, which come back filled in their outline's colour; the second
// file writes them as the first.
TEST_F(DxfHeightsPatternsTest, TrueColourSolidsFillInTheirColour) {
    const fs::path original = TempDir() / "truecolor.dxf";
    Sample("truecolor", original);
    ASSERT_TRUE(Open(original));
    // 0x00BBGGRR of the sample's 0xRRGGBB, in its order; -1 for its SOLID of a palette colour.
    const int colours[] = {0x3C1EC8, 0x40A010, 0xF05020, -1};
    std::vector<HANDLE> solids;
    for (HANDLE e = vzBlockGetFirstEnt(model); e; e = vzBlockGetNextEnt(model, e))
        solids.push_back(e);
    ASSERT_EQ(solids.size(), std::size(colours));
    std::vector<std::string> ids;
    std::vector<int> indexes;
    for (size_t i = 0; i < solids.size(); ++i) {
        SCOPED_TRACE(i);
        HANDLE e = solids[i];
        ids.push_back(IdOf(e));
        EXPECT_EQ(vzPropGetBool(e, VZ_PROP_ENT_FCOLORBYLAYER), 0);
        if (colours[i] >= 0) {
            EXPECT_EQ(vzPropGetInt(e, VZ_PROP_ENT_COLORT), colours[i]);
            EXPECT_EQ(vzPropGetInt(e, VZ_PROP_ENT_FCOLORT), colours[i]);
        } else {
            EXPECT_EQ(vzPropGetInt(e, VZ_PROP_ENT_FCOLORI), 3);
        }
        EXPECT_EQ(Text(vzPropGetStr(e, VZ_PROP_ENT_FCOLOR)), Text(vzPropGetStr(e, VZ_PROP_ENT_COLOR)));
        indexes.push_back(vzColorGetIndex(vzPropGetStr(e, VZ_PROP_ENT_COLOR), 1));
    }
    std::vector<std::vector<Row>> files;
    for (int trip = 1; trip <= 2; ++trip) {
        SCOPED_TRACE(trip);
        const fs::path path = Save(("trip" + std::to_string(trip) + ".dxf").c_str());
        ASSERT_EQ(saved, 1);
        EXPECT_EQ(ExportReport(), u"");
        files.push_back(ReadWithEzdxf(path));
        const std::vector<Row> records = RowsOf(files.back(), "ENT", "*MODEL");
        ASSERT_EQ(records.size(), ids.size());
        for (size_t i = 0; i < ids.size(); ++i) {
            EXPECT_EQ(records[i][2], "SOLID") << ids[i];
            EXPECT_EQ(records[i][3], ids[i]);
            EXPECT_EQ(records[i][6], std::to_string(indexes[i])) << ids[i];
        }
        ASSERT_TRUE(Open(path));
        for (HANDLE e = vzBlockGetFirstEnt(model); e; e = vzBlockGetNextEnt(model, e)) {
            EXPECT_EQ(vzPropGetBool(e, VZ_PROP_ENT_FILLED), 1) << IdOf(e);
            EXPECT_EQ(Text(vzPropGetStr(e, VZ_PROP_ENT_FCOLOR)), Text(vzPropGetStr(e, VZ_PROP_ENT_COLOR))) << IdOf(e);
        }
    }
    EXPECT_EQ(RowsOf(files[0], "ENT", "*MODEL"), RowsOf(files[1], "ENT", "*MODEL"));
}

}  // namespace dxf_heights_patterns_test
