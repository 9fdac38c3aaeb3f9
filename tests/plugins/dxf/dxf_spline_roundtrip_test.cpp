// Splines through a round trip: a DXF file opened through the engine and saved again, the original and the
// saved file read with ezdxf, an independent DXF library, and each original curve evaluated with scipy's
// B-splines (dxf_spline_check.py). Every spline with control points arrives. A planar cubic that is not
// rational arrives as the engine's own Bezier curve (or, straight, as a polyline) on the curve its knots
// define, and is saved as the curve the engine draws of it; any other one arrives, and is saved, as points
// along the curve its knots and weights define, each with its z.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "dxf_fixture.h"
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

class DxfSplineRoundTripTest : public DxfTest {};

TEST_F(DxfSplineRoundTripTest, SplinesArriveAndSaveAsTheirCurves) {
    const SplineFile files[] = {
        {"zcad_spline_1251.dxf", 3, 3},        // clamped, uneven knots
        {"qcad_entities_utf8.dxf", 6, 4},      // in blocks: two of degree 2, a Bezier curve, an unclamped one, two
                                               // with fit points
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
        ASSERT_EQ(vzDrwLoad(drawing, U16(source).c_str(), nullptr), 1);
        const std::map<std::string, HANDLE> engine = EntitiesById(drawing);
        // What the engine draws of each entity, as the user sees it.
        std::string drawnRows;
        for (const auto& [id, e] : engine)
            for (const std::array<double, 2>& p : DrawnPoints(e))
                drawnRows += id + "\t" + NumberText(p[0]) + "\t" + NumberText(p[1]) + "\n";
        const fs::path drawn = TempDir() / "drawn.txt";
        WriteBytes(drawn, drawnRows);
        const fs::path saved = Save("splines_again.dxf");
        ASSERT_EQ(this->saved, 1);
        const std::vector<Row> rows = RunScriptRows(
            "dxf_spline_check.py", "compare '" + source.string() + "' '" + saved.string() + "' '" + drawn.string() + "'");
        std::map<std::string, std::vector<std::array<double, 3>>> vertices;
        for (const Row& r : RowsOf(rows, "VTX"))
            vertices[r[1]].push_back({Num(r[2]), Num(r[3]), Num(r[4])});
        int splines = 0, own = 0;
        for (const Row& r : RowsOf(rows, "SPLINE")) {
            ++splines;
            const std::string& handle = r[1];
            SCOPED_TRACE("spline " + handle);
            const auto it = engine.find(handle);
            ASSERT_NE(it, engine.end()) << "the spline did not arrive";
            ASSERT_EQ(r[2], "POLYLINE") << "saved as";
            const size_t count = static_cast<size_t>(Num(r[3]));
            const double deviation = Num(r[5]), size = Num(r[6]), seen = Num(r[8]);
            HANDLE e = it->second;
            const int type = vzPropGetInt(e, VZ_PROP_ENT_TYPE);
            if (r[7] == "1") {
                // The engine's Bezier curve, or a polyline of its straight segments, on the file's curve as the
                // engine draws it and as it is saved, within half a hundredth of its size.
                ++own;
                EXPECT_TRUE(type == VZ_ENT_BEZIER || (type == VZ_ENT_POLYLINE && vzPropGetInt(e, VZ_PROP_PLINE_FIT) == 0))
                    << "type " << type;
                EXPECT_LE(seen, 5e-3 * size) << "drawn, size " << size;
                EXPECT_LE(deviation, 5e-3 * size) << "saved, size " << size;
                if (type == VZ_ENT_BEZIER) {
                    // Saved as the engine draws it, point for point, at the height of the spline's plane.
                    const std::vector<std::array<double, 2>> points = DrawnPoints(e);
                    const std::vector<std::array<double, 3>>& got = vertices[handle];
                    ASSERT_EQ(got.size(), points.size());
                    const double z = vzPropGetFloat(e, VZ_PROP_ENT_Z);
                    for (size_t i = 0; i < got.size(); ++i) {
                        EXPECT_NEAR(got[i][0], points[i][0], 1e-7 * (1 + size)) << "vertex " << i;
                        EXPECT_NEAR(got[i][1], points[i][1], 1e-7 * (1 + size)) << "vertex " << i;
                        EXPECT_EQ(got[i][2], z) << "vertex " << i;
                    }
                }
            } else {
                // Along the curve the file defines, within a thousandth of its size, z included.
                EXPECT_EQ(type, VZ_ENT_POLYLINE);
                EXPECT_GE(count, 2u);
                EXPECT_LE(deviation, 1e-3 * size) << "size " << size;
                EXPECT_LE(seen, 1e-3 * size) << "drawn, size " << size;
            }
        }
        EXPECT_EQ(splines, f.splines);
        EXPECT_EQ(own, f.own);
    }
}

}  // namespace dxf_spline_roundtrip_test
