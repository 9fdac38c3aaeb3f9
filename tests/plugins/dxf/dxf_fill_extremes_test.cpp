// Fills at the edges of what the export takes: a solid hatch whose coordinates come near the largest number a
// double holds is written with its fill, and a filled polyline of as many vertices as the engine's drawing
// buffer holds keeps its fill as those of one vertex fewer or more do.
// The areas are measured with shapely on what ezdxf reads of the saved file.

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "dxf_fill_measure.h"
#include "dxf_fixture.h"
#include "dxf_hatch_loop_files.h"
#include "engine/foundation/geometry/crossing_star.h"

namespace dxf_fill_extremes_test {

using namespace dxf_test;
using dxf_hatch_loop_files::Loop;

class DxfFillExtremesTest : public DxfTest {};

// The area of loops that neither cross nor hold one another, each scaled by `scale` first.
double SeparateLoopsArea(const std::vector<Loop>& loops, double scale) {
    double area = 0.0;
    for (const Loop& loop : loops) {
        double twice = 0.0;
        for (size_t i = 0; i < loop.size(); ++i) {
            const auto& p = loop[i];
            const auto& q = loop[(i + 1) % loop.size()];
            twice += (p[0] * scale) * (q[1] * scale) - (q[0] * scale) * (p[1] * scale);
        }
        area += std::fabs(twice) / 2.0;
    }
    return area;
}

// A pentagram and random loops, crossing each other and themselves, within a square of side 20 `size`.
std::vector<Loop> CrossingLoops(double size) {
    std::vector<Loop> loops(1);
    for (const CGePoint& p : CrossingStar(5, 0.0, 0.0, 10.0))
        loops[0].push_back({p.x * size, p.y * size});
    std::mt19937 rng(105);
    std::uniform_real_distribution<double> coordinate(-10.0, 10.0);
    for (int loop = 0; loop < 3; ++loop) {
        Loop& l = loops.emplace_back();
        for (int i = 0; i < 9; ++i)
            l.push_back({coordinate(rng) * size, coordinate(rng) * size});
    }
    return loops;
}

// Each case a file of one solid hatch: opened and saved again, the saved file fills what the file's hatch
// fills (measured in a frame 2^-1000 times the drawing's, where such areas are numbers), and the export names
// nothing as left out.
TEST_F(DxfFillExtremesTest, AHatchNearTheLargestNumbersIsWrittenWithItsFill) {
    const double kScale = std::ldexp(1.0, -1000);
    constexpr double kMax = 1.7976931348623157e308;
    const struct {
        const char* what;
        std::vector<Loop> loops;
        bool apart;  // no loop crosses or holds another: the area is the sum of theirs
    } cases[] = {
        {"two triangles reaching 1e308",
         {{{1e308, -1e308}, {123456789.123, 1e308}, {1e-308, -1e308}},
          {{-1e308, 1e308}, {-123456789.123, -1e308}, {-1e-308, 1e308}}},
         true},
        {"the largest numbers", {{{-kMax, -kMax}, {kMax, -kMax}, {kMax, kMax}, {-kMax, kMax}}}, true},
        {"a triangle beside a square at the far corner",
         {{{-1e308, -1e308}, {-9e307, -1e308}, {-1e308, -9e307}}, {{1e300, 1e300}, {1e307, 1e300}, {1e307, 1e307}, {1e300, 1e307}}},
         true},
        {"loops crossing one another and themselves", CrossingLoops(std::ldexp(1.0, 1010)), false},
    };
    std::vector<fs::path> files;
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].what);
        const fs::path original = TempDir() / ("extreme_" + std::to_string(k) + ".dxf");
        WriteBytes(original, dxf_hatch_loop_files::LoopHatchText(cases[k].loops, 0, true));
        ASSERT_TRUE(Open(original));
        files.push_back(Save(("extreme_" + std::to_string(k) + "_saved.dxf").c_str()));
        ASSERT_EQ(saved, 1);
        EXPECT_EQ(ExportReport(), u"");
        files.push_back(original);
    }
    const FillAreas m = MeasureFills(files, false, kScale);
    ASSERT_EQ(m.fileAreas.size(), files.size());
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].what);
        // ezdxf's reading of the file's own hatch, filled by the even-odd rule as the normal style fills it.
        const double area = m.fileAreas[2 * k + 1];
        ASSERT_TRUE(std::isfinite(area) && area > 0.0);
        if (cases[k].apart)
            EXPECT_NEAR(area, SeparateLoopsArea(cases[k].loops, kScale), 1e-9 * area);
        EXPECT_NEAR(m.fileAreas[2 * k], area, 1e-9 * area);
        EXPECT_LT(m.apart[2 * k].first + m.apart[2 * k].second, 1e-9 * area);
    }
}

// A filled polyline of n vertices made through the exports, for n one below, at and one above the number of
// points the engine's drawing buffer holds: the file fills it beside its outline, and the export names nothing.
// The polyline is a rectangle whose vertices lie along its bottom and top sides, so that its fill is a few
// pieces that shapely measures at once (a regular polygon of as many vertices fills as well, in as many pieces).
TEST_F(DxfFillExtremesTest, APolylineOfAsManyVerticesAsTheBufferHoldsKeepsItsFill) {
    constexpr double kWidth = 100.0, kHeight = 50.0;
    const int sizes[] = {63'999, 64'000, 64'001};
    std::vector<fs::path> files;
    for (int n : sizes) {
        SCOPED_TRACE(n);
        ASSERT_EQ(vzDrwNew(drawing, nullptr, 0), 1);
        model = vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL);
        vzPlineAddVer(nullptr, reinterpret_cast<HANDLE>(1), 0.0, 0.0);
        const int bottom = n / 2, top = n - bottom;
        for (int i = 0; i < bottom; ++i)
            vzPlineAddVer(nullptr, nullptr, kWidth * i / (bottom - 1), 0.0);
        for (int i = 0; i < top; ++i)
            vzPlineAddVer(nullptr, nullptr, kWidth - kWidth * i / (top - 1), kHeight);
        HANDLE polyline = vzBlockAddPolyline(model, 0, 1, 0);
        ASSERT_NE(polyline, nullptr);
        ASSERT_EQ(vzPropGetInt(polyline, VZ_PROP_PLINE_NVERS), n);
        vzPropPutBool(polyline, VZ_PROP_ENT_FILLED, 1);
        files.push_back(Save(("filled_" + std::to_string(n) + ".dxf").c_str()));
        ASSERT_EQ(saved, 1);
        EXPECT_EQ(ExportReport(), u"");
    }
    const FillAreas m = MeasureFills(files);
    ASSERT_EQ(m.fileAreas.size(), files.size());
    for (size_t k = 0; k < std::size(sizes); ++k) {
        SCOPED_TRACE(sizes[k]);
        EXPECT_NEAR(m.fileAreas[k], kWidth * kHeight, 1e-9 * kWidth * kHeight);
        EXPECT_EQ(m.fileFills[k], 1);
    }
}

}  // namespace dxf_fill_extremes_test
