// Splines through a round trip: a DXF file opened through the engine and saved again, the original and the
// saved file read with ezdxf, an independent DXF library, and each original curve evaluated with scipy's
// B-splines (dxf_spline_check.py). Every spline with control points arrives. A planar cubic that is not
// rational arrives as the engine's own Bezier curve (or, straight, as a polyline; closed, as a closed
// polyline along it) on the curve its knots define, and is saved along that curve; any other one arrives, and
// is saved, as points along the curve its knots and weights define, each with its z.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "dxf_fixture.h"
#include "dxf_spline_files.h"
#include "foundation/utf_convert.h"
#include "test_paths.h"

namespace dxf_spline_roundtrip_test {

using namespace dxf_test;

const fs::path kRealFiles = fs::path(kVzTestSourceDir) / ".." / "shared" / "data" / "dxf-real";

struct SplineFile {
    std::string name;  // a file of the real files' folder, or "" for the small file the test writes
    int splines;       // SPLINE entities the file holds
    int own;           // of them planar cubics that are not rational
};

class DxfSplineRoundTripTest : public DxfTest {
protected:
    struct Counts {
        int splines = 0;  // SPLINE entities the file holds
        int own = 0;      // of them planar cubics that are not rational
    };

    // Opens `source`, saves it again and checks every spline of it against the curve scipy evaluates from
    // the file: what the engine draws and what it saved lie on that curve, and a spline marked closed whose
    // curve ends where it starts stays closed in the engine and in the saved file.
    Counts CheckSplines(const fs::path& source) {
        Counts counts;
        EXPECT_EQ(vzDrwLoad(drawing, U16(source).c_str(), nullptr), 1);
        const std::map<std::string, HANDLE> engine = EntitiesById(drawing);
        // What the engine draws of each entity, as the user sees it.
        std::string drawnRows;
        for (const auto& [id, e] : engine)
            for (const std::array<double, 2>& p : DrawnPoints(e))
                drawnRows += id + "\t" + NumberText(p[0]) + "\t" + NumberText(p[1]) + "\n";
        const fs::path drawn = TempDir() / "drawn.txt";
        WriteBytes(drawn, drawnRows);
        const fs::path saved = Save("splines_again.dxf");
        EXPECT_EQ(this->saved, 1);
        const std::vector<Row> rows = RunScriptRows(
            "dxf_spline_check.py", "compare '" + source.string() + "' '" + saved.string() + "' '" + drawn.string() + "'");
        std::map<std::string, std::vector<std::array<double, 3>>> vertices;
        for (const Row& r : RowsOf(rows, "VTX"))
            vertices[r[1]].push_back({Num(r[2]), Num(r[3]), Num(r[4])});
        for (const Row& r : RowsOf(rows, "SPLINE")) {
            ++counts.splines;
            const std::string& handle = r[1];
            SCOPED_TRACE("spline " + handle);
            const auto it = engine.find(handle);
            if (it == engine.end()) {
                ADD_FAILURE() << "the spline did not arrive";
                continue;
            }
            EXPECT_EQ(r[2], "POLYLINE") << "saved as";
            const size_t count = static_cast<size_t>(Num(r[3]));
            const double deviation = Num(r[5]), size = Num(r[6]), seen = Num(r[8]);
            HANDLE e = it->second;
            const int type = vzPropGetInt(e, VZ_PROP_ENT_TYPE);
            if (r[9] == "1") {
                EXPECT_TRUE(vzPropGetBool(e, VZ_PROP_PLINE_CLOSED)) << "closed in the engine, type " << type;
                EXPECT_EQ(r[10], "1") << "closed in the saved file";
            }
            if (r[7] == "1") {
                // The engine's Bezier curve, or a polyline of its straight segments or, closed, along its
                // curve, on the file's curve as the engine draws it and as it is saved, within half a
                // hundredth of its size.
                ++counts.own;
                EXPECT_TRUE(type == VZ_ENT_BEZIER || (type == VZ_ENT_POLYLINE && vzPropGetInt(e, VZ_PROP_PLINE_FIT) == 0))
                    << "type " << type;
                EXPECT_LE(seen, 5e-3 * size) << "drawn, size " << size;
                EXPECT_LE(deviation, 5e-3 * size) << "saved, size " << size;
                if (type == VZ_ENT_BEZIER) {
                    // Saved from the start the engine draws to its end, at the height of the spline's plane.
                    const std::vector<std::array<double, 2>> points = DrawnPoints(e);
                    const std::vector<std::array<double, 3>>& got = vertices[handle];
                    if (points.empty() || got.size() < 2) {
                        ADD_FAILURE() << "drawn " << points.size() << ", saved " << got.size();
                        continue;
                    }
                    const double z = vzPropGetFloat(e, VZ_PROP_ENT_Z);
                    EXPECT_NEAR(got.front()[0], points.front()[0], 1e-7 * (1 + size));
                    EXPECT_NEAR(got.front()[1], points.front()[1], 1e-7 * (1 + size));
                    if (r[10] != "1") {
                        EXPECT_NEAR(got.back()[0], points.back()[0], 1e-7 * (1 + size));
                        EXPECT_NEAR(got.back()[1], points.back()[1], 1e-7 * (1 + size));
                    }
                    for (size_t i = 0; i < got.size(); ++i)
                        EXPECT_EQ(got[i][2], z) << "vertex " << i;
                }
            } else {
                // Along the curve the file defines, within a thousandth of its size, z included.
                EXPECT_EQ(type, VZ_ENT_POLYLINE);
                EXPECT_GE(count, 2u);
                EXPECT_LE(deviation, 1e-3 * size) << "size " << size;
                EXPECT_LE(seen, 1e-3 * size) << "drawn, size " << size;
            }
        }
        return counts;
    }
};

TEST_F(DxfSplineRoundTripTest, SplinesArriveAndSaveAsTheirCurves) {
    const SplineFile files[] = {
        {"zcad_spline_1251.dxf", 3, 3},        // clamped, uneven knots; one closed
        {"qcad_entities_utf8.dxf", 6, 4},      // in blocks: two of degree 2, a Bezier curve, an unclamped one, two
                                               // with fit points; one closed
        {"qcad_dl3dl_symbole.dxf", 204, 204},  // Bezier curves and clamped splines of even knots, in blocks
        {"librecad_ansi1256.dxf", 2, 2},       // marked closed and periodic, clamped, even knots
        {"sky_issue53_r14.dxf", 121, 0},       // cubics without the planar flag
        {"", 8, 4},                            // degrees 2 and 5, in space, rational; planar cubics of even,
                                               // uneven, unclamped and periodic knots
    };
    for (const SplineFile& f : files) {
        SCOPED_TRACE(f.name.empty() ? "small file" : f.name);
        fs::path source = kRealFiles / f.name;
        if (f.name.empty()) {
            source = TempDir() / "splines.dxf";
            RunScriptRows("dxf_spline_check.py", "make '" + source.string() + "'");
            ASSERT_TRUE(fs::exists(source));
        }
        const Counts counts = CheckSplines(source);
        EXPECT_EQ(counts.splines, f.splines);
        EXPECT_EQ(counts.own, f.own);
    }
}

// Planar cubics with the counts of a chain of Bezier segments (4k control points, 4k + 4 knots, the points
// where segments would meet equal) whose knots are not those of a chain are drawn along the curve of their
// knots: 4 points of unclamped knots from (10, 8.33) to (20, 8.33), not from the first point to the last; 8
// points of clamped even knots with a corner in their control polygon. True chains, of knots equal or
// within the knot tolerance, stay on their curves, and closed splines (a periodic one, a closed chain) stay
// closed.
TEST_F(DxfSplineRoundTripTest, KnotsThatAreNotAChainGiveTheirCurve) {
    const fs::path source = TempDir() / "knots.dxf";
    RunScriptRows("dxf_spline_check.py", "knots '" + source.string() + "'");
    ASSERT_TRUE(fs::exists(source));
    const Counts counts = CheckSplines(source);
    EXPECT_EQ(counts.splines, 6);
    EXPECT_EQ(counts.own, 6);
}

// A spline of more Bezier segments than a draw buffer holds points of (a digitised contour of 5,000 control
// points, 4,997 segments) comes in as the engine's own Bezier curve: drawn whole, and saved whole.
TEST_F(DxfSplineRoundTripTest, ALongSplineIsDrawnAndSavedWhole) {
    constexpr int kControls = 5000;
    const fs::path source = TempDir() / "long.dxf";
    WriteBytes(source, dxf_spline_files::LongSplineText(kControls));
    const Counts counts = CheckSplines(source);
    EXPECT_EQ(counts.splines, 1);
    EXPECT_EQ(counts.own, 1);
    HANDLE spline = vzBlockGetFirstEnt(vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL));
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(vzPropGetInt(spline, VZ_PROP_ENT_TYPE), VZ_ENT_BEZIER);
    EXPECT_EQ(vzPropGetFloat(spline, VZ_PROP_ENT_XMIN), 0);
    EXPECT_EQ(vzPropGetFloat(spline, VZ_PROP_ENT_XMAX), kControls - 1);
}

}  // namespace dxf_spline_roundtrip_test
