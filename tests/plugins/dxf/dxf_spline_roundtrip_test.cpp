// Splines through a round trip: a DXF file opened through the engine and saved again, the original and the
// saved file read with ezdxf, an independent DXF library, and each original curve evaluated with scipy's
// B-splines (dxf_spline_check.py). Every spline with control points arrives; one the engine keeps as its
// own cubic B-spline polyline is saved as the curve the engine draws of it, not as its control points joined
// by straight lines; any other one arrives, and is saved, as points along the curve its knots and weights
// define, each with its z.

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
};

class DxfSplineRoundTripTest : public DxfTest {};

TEST_F(DxfSplineRoundTripTest, SplinesArriveAndSaveAsTheirCurves) {
    const SplineFile files[] = {
        {"zcad_spline_1251.dxf", 3},    // planar cubics: the engine's own B-spline polylines
        {"qcad_entities_utf8.dxf", 6},  // in blocks: two of degree 2, a Bezier curve, three planar cubics
        {"sky_issue53_r14.dxf", 121},   // cubics without the planar flag
        {"", 5},                        // degrees 2 and 5, in space, rational, a planar cubic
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
        const fs::path saved = Save("splines_again.dxf");
        ASSERT_EQ(this->saved, 1);
        const std::vector<Row> rows =
            RunScriptRows("dxf_spline_check.py", "compare '" + source.string() + "' '" + saved.string() + "'");
        const std::map<std::string, HANDLE> engine = EntitiesById(drawing);
        std::map<std::string, std::vector<std::array<double, 3>>> vertices;
        for (const Row& r : RowsOf(rows, "VTX"))
            vertices[r[1]].push_back({Num(r[2]), Num(r[3]), Num(r[4])});
        int splines = 0, ownCurves = 0;
        for (const Row& r : RowsOf(rows, "SPLINE")) {
            ++splines;
            const std::string& handle = r[1];
            SCOPED_TRACE("spline " + handle);
            const auto it = engine.find(handle);
            ASSERT_NE(it, engine.end()) << "the spline did not arrive";
            ASSERT_EQ(r[2], "POLYLINE") << "saved as";
            const size_t count = static_cast<size_t>(Num(r[3]));
            const size_t controls = static_cast<size_t>(Num(r[4]));
            const double deviation = Num(r[5]), size = Num(r[6]);
            HANDLE e = it->second;
            const bool ownCurve = vzPropGetInt(e, VZ_PROP_ENT_TYPE) == VZ_ENT_POLYLINE &&
                                  vzPropGetInt(e, VZ_PROP_PLINE_FIT) == 6;
            if (ownCurve) {
                // Saved as the engine draws it, point for point.
                ++ownCurves;
                const std::vector<std::array<double, 2>> drawn = DrawnPoints(e);
                const std::vector<std::array<double, 3>>& got = vertices[handle];
                ASSERT_GT(drawn.size(), 2 * controls);
                ASSERT_EQ(got.size(), drawn.size());
                // At the height of the spline's plane (its first control point's).
                const double z = vzPropGetFloat(vzPlineGetFirstVer(e), VZ_PROP_VER_Z);
                for (size_t i = 0; i < got.size(); ++i) {
                    EXPECT_NEAR(got[i][0], drawn[i][0], 1e-7 * (1 + size)) << "vertex " << i;
                    EXPECT_NEAR(got[i][1], drawn[i][1], 1e-7 * (1 + size)) << "vertex " << i;
                    EXPECT_EQ(got[i][2], z) << "vertex " << i;
                }
                // A periodic spline as files write it (its first three control points again at its end, knots
                // even and not clamped): the engine's closed B-spline of the others, which is its curve.
                if (f.name == "qcad_entities_utf8.dxf" && handle == "123") {
                    EXPECT_TRUE(vzPropGetBool(e, VZ_PROP_PLINE_CLOSED));
                    EXPECT_EQ(vzPropGetInt(e, VZ_PROP_PLINE_NVERS), 7);
                    EXPECT_LE(deviation, 1e-3 * size) << "size " << size;
                }
            } else if (vzPropGetInt(e, VZ_PROP_ENT_TYPE) == VZ_ENT_BEZIER) {
                // A chain of Bezier curves: the engine's own curve, saved as it draws it.
                EXPECT_GE(count, controls);
                EXPECT_LE(deviation, 5e-3 * size) << "size " << size;
            } else {
                // Along the curve the file defines, within a thousandth of its size, z included.
                EXPECT_LE(deviation, 1e-3 * size) << "size " << size;
            }
        }
        EXPECT_EQ(splines, f.splines);
        if (f.name == "zcad_spline_1251.dxf")
            EXPECT_EQ(ownCurves, 3);
        if (f.name == "qcad_entities_utf8.dxf")
            EXPECT_EQ(ownCurves, 3);
    }
}

}  // namespace dxf_spline_roundtrip_test
