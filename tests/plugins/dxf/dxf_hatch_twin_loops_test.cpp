// Loops that lie on one another within their rounding, in the outer and ignore island styles: squares nested
// at a shared corner whose sides differ by a few billionths. The smaller lies inside the larger as drawn, so
// the engine's area is that of the file (shapely, dxf_hatch_style_area.py, and the areas worked out from the
// sides), exactly where the file rounds nothing and but for slivers along the sides where it does.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "dxf_fixture.h"
#include "dxf_hatch_loop_files.h"

namespace dxf_hatch_twin_loops_test {

using namespace dxf_test;
using dxf_hatch_loop_files::Loop;

class DxfHatchTwinLoopsTest : public DxfTest {};

// Squares of the given sides with their lower left corner at (x, y), every other one drawn the other way.
std::vector<Loop> CornerSquares(const std::vector<double>& sides, double x, double y) {
    std::vector<Loop> loops;
    for (size_t k = 0; k < sides.size(); ++k) {
        const double s = sides[k];
        Loop square{{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}};
        if (k % 2 == 1)
            std::reverse(square.begin(), square.end());
        loops.push_back(square);
    }
    return loops;
}

TEST_F(DxfHatchTwinLoopsTest, SquaresAFewBillionthsApartFillAsDrawn) {
    constexpr double d = 2e-8;  // four billionths of the side of 5: past the rounding of its corners
    struct Case {
        std::string what;
        std::vector<double> sides;
        double outer, ignore;  // the areas the file fills in the outer and ignore styles
    };
    const std::vector<Case> cases = {
        {"twins deep in the nest", {6, 10, 5 + d, 3, 8, 5}, 100.0 - 64.0, 100.0},
        {"twins outermost", {8, 10, 6, 10 + d}, (10 + d) * (10 + d) - 100.0, (10 + d) * (10 + d)},
        {"twins second", {8, 6, 8 + d, 10}, 100.0 - (8 + d) * (8 + d), 100.0},
    };
    std::string files;
    std::vector<double> engine, formula;
    std::vector<std::string> what;
    for (size_t k = 0; k < cases.size(); ++k)
        for (int style : {1, 2}) {
            const Case& c = cases[k];
            what.push_back(c.what + ", style " + std::to_string(style));
            SCOPED_TRACE(what.back());
            const fs::path file = TempDir() / ("twins_" + std::to_string(k) + "_" + std::to_string(style) + ".dxf");
            WriteBytes(file, dxf_hatch_loop_files::LoopHatchText(CornerSquares(c.sides, 100.0, -40.0), style, true));
            files += "'" + file.string() + "' ";
            ASSERT_TRUE(Open(file));
            engine.push_back(ModelHatchArea());
            formula.push_back(style == 1 ? c.outer : c.ignore);
        }
    const std::vector<Row> expected = RunScriptRows("dxf_hatch_style_area.py", files);
    ASSERT_EQ(expected.size(), engine.size());
    for (size_t k = 0; k < engine.size(); ++k) {
        SCOPED_TRACE(what[k]);
        ASSERT_EQ(expected[k].size(), 3u);
        EXPECT_NEAR(Num(expected[k][2]), formula[k], 1e-11);
        EXPECT_NEAR(engine[k], formula[k], 1e-11);
    }
}

// Thousands of squares of random sides at a shared corner, among which sides a few billionths apart: drawn
// exactly, the engine fills what the sides give; with every coordinate moved by up to a billionth of the
// largest side, but for slivers along the sides moved.
TEST_F(DxfHatchTwinLoopsTest, RandomNestsAtACornerFillAsTheirSidesGive) {
    struct Case {
        int count;
        unsigned seed;
        double rounding;  // of the largest side
        int style;
    };
    for (const Case& c : {Case{16000, 5, 0.0, 1}, Case{8000, 11, 1e-9, 1}, Case{8000, 11, 1e-9, 2}}) {
        char rounded[32];
        std::snprintf(rounded, sizeof rounded, "%.0e", c.rounding);
        SCOPED_TRACE(std::to_string(c.count) + " squares, seed " + std::to_string(c.seed) + ", rounded by " + rounded +
                     ", style " + std::to_string(c.style));
        dxf_hatch_loop_files::RandomHatch h =
            dxf_hatch_loop_files::RandomLoops(c.count, dxf_hatch_loop_files::RandomLayout::CornerSquares, c.seed);
        // Slivers along the sides: each side moved by the rounding at the most.
        double perimeter = 0.0;
        for (const Loop& loop : h.loops)
            for (size_t i = 0; i < loop.size(); ++i)
                perimeter += std::hypot(loop[(i + 1) % loop.size()][0] - loop[i][0],
                                        loop[(i + 1) % loop.size()][1] - loop[i][1]);
        const double by = 1000.0 * c.rounding;
        std::mt19937_64 random(c.seed + 1);
        std::uniform_real_distribution<double> move(-by, by);
        if (by > 0.0)
            for (Loop& loop : h.loops)
                for (auto& [x, y] : loop)
                    x += move(random), y += move(random);
        const fs::path file = TempDir() / "random_twins.dxf";
        WriteBytes(file, dxf_hatch_loop_files::LoopHatchText(h.loops, c.style, true));
        ASSERT_TRUE(Open(file));
        EXPECT_NEAR(ModelHatchArea(), h.area[c.style], 1e-11 * h.area[c.style] + 4.0 * by * perimeter);
    }
}

}  // namespace dxf_hatch_twin_loops_test
