// Fills at the edges of what the export takes: a solid hatch whose coordinates come near the largest number a
// double holds is written with its fill. The areas are measured with shapely on what ezdxf reads of the saved
// file.

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "dxf_fill_measure.h"
#include "dxf_fixture.h"
#include "dxf_hatch_loop_files.h"

namespace dxf_fill_extremes_test {

using namespace dxf_test;
using dxf_hatch_loop_files::Loop;

class DxfFillExtremesTest : public DxfTest {
protected:
    std::u16string Report() {
        char16_t value[512] = {};
        plugin.Entry<int (*)(const char16_t*, char16_t*)>("VzPlug_GetOption")(u"EXP_REPORT", value);
        return value;
    }
};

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
    for (int i = 0; i < 5; ++i) {
        const double a = std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
        loops[0].push_back({10 * size * std::cos(a), 10 * size * std::sin(a)});
    }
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
        EXPECT_EQ(Report(), u"");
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

}  // namespace dxf_fill_extremes_test
