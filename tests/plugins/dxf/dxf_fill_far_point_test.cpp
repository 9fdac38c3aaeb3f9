// A point far from the rest of a fill (a mistyped exponent) takes nothing from the other loops: points are one
// point only within a billionth of the sides that meet there, so a square and its hole beside a triangle
// reaching 1e12 keep their fill in the engine's area and in the saved file, as does a filled polyline with
// one spike reaching that far. The areas are shapely's, on what ezdxf reads of the files.

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "dxf_fill_measure.h"
#include "dxf_fixture.h"
#include "dxf_hatch_loop_files.h"

namespace dxf_fill_far_point_test {

using namespace dxf_test;
using dxf_hatch_loop_files::Loop;

class DxfFillFarPointTest : public DxfTest {};

// A solid hatch of the island style of the case: a 100 x 100 square with a 20 x 20 hole, and a triangle of base
// 100 and the height of the case beside them (of its loops, in the order of the case). Opened, the engine's
// area is the file's; saved, the file fills that area, and the export names nothing as left out.
TEST_F(DxfFillFarPointTest, AFarPointTakesNothingFromTheOtherLoops) {
    const struct {
        const char* what;
        double apex;
        bool triangleFirst;
        int style = 0;
    } cases[] = {
        {"a triangle reaching 1e12", 1e12, false},
        {"a triangle reaching 1e11, first", 1e11, true},
        {"a triangle reaching 1e10", 1e10, false},
        {"a triangle reaching 1e15", 1e15, false},
        // The hole is an island of the outline in either style: the outer style leaves it empty, the ignore
        // style fills it.
        {"a triangle reaching 1e12, outer style", 1e12, false, 1},
        {"a triangle reaching 1e12, first, ignore style", 1e12, true, 2},
    };
    std::vector<fs::path> files;
    std::vector<double> engineAreas;
    for (size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        SCOPED_TRACE(c.what);
        std::vector<Loop> loops = {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{40, 40}, {60, 40}, {60, 60}, {40, 60}}};
        const Loop triangle = {{5000, 0}, {5100, 0}, {5000, c.apex}};
        loops.insert(c.triangleFirst ? loops.begin() : loops.end(), triangle);
        const fs::path original = TempDir() / ("far_" + std::to_string(k) + ".dxf");
        WriteBytes(original, dxf_hatch_loop_files::LoopHatchText(loops, c.style, true));
        ASSERT_TRUE(Open(original));
        engineAreas.push_back(ModelHatchArea());
        files.push_back(Save(("far_" + std::to_string(k) + "_saved.dxf").c_str()));
        ASSERT_EQ(saved, 1);
        EXPECT_EQ(ExportReport(), u"");
        files.push_back(original);
    }
    const FillAreas m = MeasureFills(files);
    ASSERT_EQ(m.fileAreas.size(), files.size());
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].what);
        const double exact = 100.0 * 100.0 - (cases[k].style == 2 ? 0.0 : 20.0 * 20.0) + 0.5 * 100.0 * cases[k].apex;
        // Within a part in 1e13 of the triangle: far less than the square or its hole.
        const double within = 1e-13 * exact + 1e-3;
        if (cases[k].style != 2)  // the file's own hatch, filled by the even-odd rule
            EXPECT_NEAR(m.fileAreas[2 * k + 1], exact, within);
        EXPECT_NEAR(engineAreas[k], exact, within);
        EXPECT_NEAR(m.fileAreas[2 * k], exact, within);
    }
}

// A filled square of side 100 whose top side has a spike of base 2 reaching y = 1e12, made through the
// exports: the saved file fills the square and the spike beside the outline, and the export names nothing.
TEST_F(DxfFillFarPointTest, AFilledPolylineWithAFarSpikeKeepsItsFill) {
    constexpr double kApex = 1e12;
    ASSERT_EQ(vzDrwNew(drawing, nullptr, 0), 1);
    model = vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL);
    vzPlineAddVer(nullptr, reinterpret_cast<HANDLE>(1), 0.0, 0.0);
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {100.0, 100.0}, {51.0, 100.0}, {50.0, kApex}, {49.0, 100.0},
                               {0.0, 100.0}})
        vzPlineAddVer(nullptr, nullptr, x, y);
    HANDLE polyline = vzBlockAddPolyline(model, 0, 1, 0);
    ASSERT_NE(polyline, nullptr);
    vzPropPutBool(polyline, VZ_PROP_ENT_FILLED, 1);
    const fs::path file = Save("far_spike.dxf");
    ASSERT_EQ(saved, 1);
    EXPECT_EQ(ExportReport(), u"");
    const FillAreas m = MeasureFills({file});
    ASSERT_EQ(m.fileAreas.size(), 1u);
    const double exact = 100.0 * 100.0 + 0.5 * 2.0 * (kApex - 100.0);
    EXPECT_NEAR(m.fileAreas[0], exact, 1e-12 * exact + 1e-3);
    EXPECT_EQ(m.fileFills[0], 1);
}

}  // namespace dxf_fill_far_point_test
