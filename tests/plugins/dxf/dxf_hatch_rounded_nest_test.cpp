// Nests rounded past a billionth: squares nested at a shared corner whose every corner a program moved by up
// to a hundred-millionth of the largest side (or wrote with 6 decimals), and fans of wedges at random angles
// in an outline whose tips differ by up to a billionth of their size, in the three island styles. Which loop
// lies in which is that of the exact twin, so the engine's area differs from shapely's fill of the exact file
// (dxf_hatch_style_area.py) by slivers along the rounded sides only.

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "dxf_fixture.h"
#include "dxf_hatch_loop_files.h"

namespace dxf_hatch_rounded_nest_test {

using namespace dxf_test;
using dxf_hatch_loop_files::Loop;

class DxfHatchRoundedNestTest : public DxfTest {};

// Squares of the given sides with their lower left corner at the origin, turned by `turn` radians.
std::vector<Loop> CornerSquares(const std::vector<double>& sides, double turn) {
    std::vector<Loop> loops;
    const double c = std::cos(turn), s = std::sin(turn);
    for (double side : sides) {
        Loop& loop = loops.emplace_back();
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {side, 0.0}, {side, side}, {0.0, side}})
            loop.push_back({x * c - y * s, x * s + y * c});
    }
    return loops;
}

TEST_F(DxfHatchRoundedNestTest, RoundedNestsFillAsTheirExactTwins) {
    struct Case {
        std::string what;
        std::vector<Loop> exact, rounded;
        double rounding;  // the most a coordinate moved
    };
    std::vector<Case> cases;
    {
        // A plan in metres: 20 squares of sides 10 down to 0.5, turned 30 degrees, written with 6 decimals.
        std::vector<double> sides;
        for (int k = 0; k < 20; ++k)
            sides.push_back(10.0 - 0.5 * k);
        Case c{"20 squares turned 30 degrees, 6 decimals", CornerSquares(sides, 3.14159265358979323846 / 6.0), {}, 5e-7};
        c.rounded = c.exact;
        for (Loop& loop : c.rounded)
            for (auto& [x, y] : loop)
                x = std::round(x * 1e6) / 1e6, y = std::round(y * 1e6) / 1e6;
        cases.push_back(c);
    }
    for (unsigned seed : {3u, 17u}) {
        // Squares of random sides in random order, every coordinate moved by up to 1e-12..1e-8 of the largest.
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::vector<double> sides;
        for (int k = 0; k < 60; ++k)
            sides.push_back(1000.0 * (0.02 + unit(random)));
        const double by = 1000.0 * std::pow(10.0, -12.0 + 4.0 * unit(random));
        Case c{"60 squares of random sides, seed " + std::to_string(seed), CornerSquares(sides, unit(random)), {}, by};
        c.rounded = c.exact;
        std::uniform_real_distribution<double> move(-by, by);
        for (Loop& loop : c.rounded)
            for (auto& [x, y] : loop)
                x += move(random), y += move(random);
        cases.push_back(c);
    }
    for (unsigned seed : {5u, 23u}) {
        // A fan of 40 wedges at random angles and of random radii about one tip in a square outline, every
        // coordinate moved by up to 1e-12..1e-9 of the fan's size.
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::vector<double> angles;
        for (int k = 0; k < 40; ++k)
            angles.push_back(2.0 * 3.14159265358979323846 * unit(random));
        std::sort(angles.begin(), angles.end());
        Case c{"a fan of 40 wedges at random angles, seed " + std::to_string(seed),
               {{{-1001, -1001}, {1001, -1001}, {1001, 1001}, {-1001, 1001}}}, {}, 0.0};
        for (size_t k = 0; k < angles.size(); ++k) {
            const double a = angles[k];
            const double b = a + 0.5 * ((k + 1 < angles.size() ? angles[k + 1] : angles[0] + 2.0 * 3.14159265358979323846) - a);
            const double r = 500.0 + 500.0 * unit(random), q = 500.0 + 500.0 * unit(random);
            c.exact.push_back({{0.0, 0.0}, {r * std::cos(a), r * std::sin(a)}, {q * std::cos(b), q * std::sin(b)}});
        }
        c.rounding = 2000.0 * std::pow(10.0, -12.0 + 3.0 * unit(random));
        c.rounded = c.exact;
        std::uniform_real_distribution<double> move(-c.rounding, c.rounding);
        for (Loop& loop : c.rounded)
            for (auto& [x, y] : loop)
                x += move(random), y += move(random);
        cases.push_back(c);
    }
    std::string exactFiles;
    std::vector<double> engineAreas, bounds;
    for (size_t k = 0; k < cases.size(); ++k)
        for (int style : {0, 1, 2}) {
            const Case& c = cases[k];
            SCOPED_TRACE(c.what + ", style " + std::to_string(style));
            const std::string name = std::to_string(k) + "_" + std::to_string(style) + ".dxf";
            const fs::path exact = TempDir() / ("exact_" + name), rounded = TempDir() / ("rounded_" + name);
            WriteBytes(exact, dxf_hatch_loop_files::LoopHatchText(c.exact, style, true));
            WriteBytes(rounded, dxf_hatch_loop_files::LoopHatchText(c.rounded, style, true));
            exactFiles += "'" + exact.string() + "' ";
            ASSERT_TRUE(Open(rounded));
            engineAreas.push_back(ModelHatchArea());
            // Slivers along the sides: each side moved by the rounding at the most.
            double perimeter = 0.0;
            for (const Loop& loop : c.exact)
                for (size_t i = 0; i < loop.size(); ++i)
                    perimeter += std::hypot(loop[(i + 1) % loop.size()][0] - loop[i][0],
                                            loop[(i + 1) % loop.size()][1] - loop[i][1]);
            bounds.push_back(4.0 * c.rounding * perimeter);
        }
    const std::vector<Row> expected = RunScriptRows("dxf_hatch_style_area.py", exactFiles);
    ASSERT_EQ(expected.size(), engineAreas.size());
    for (size_t k = 0; k < engineAreas.size(); ++k) {
        SCOPED_TRACE(cases[k / 3].what + ", style " + std::to_string(k % 3));
        ASSERT_EQ(expected[k].size(), 3u);
        EXPECT_NEAR(engineAreas[k], Num(expected[k][2]), bounds[k]);
    }
    // The outer style of the plan fills the band between its two largest squares.
    EXPECT_NEAR(Num(expected[1][2]), 9.75, 1e-9);
}

// A loop that crosses another still lies inside the loops around both: in the ignore style neither is kept,
// in the outer style neither where both lie inside two others. Two squares crossing each other inside a third;
// and thousands of squares nested at a corner, whose corners a program moved by up to a hundred-millionth of
// the largest, so that squares of nearly the same size cross. (Both were kept as loops that cross: the ignore
// style filled 580,000 of the outer square's 1,000,000, the nest 15 % of the largest square.)
TEST_F(DxfHatchRoundedNestTest, LoopsThatCrossStillLieInsideTheLoopsAroundThem) {
    struct Case {
        std::string what;
        std::vector<Loop> loops;
        int style;
        double area, slivers;
    };
    std::vector<Case> cases;
    const std::vector<Loop> crossing = {{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}},
                                        {{100, 100}, {600, 100}, {600, 600}, {100, 600}},
                                        {{400, 400}, {900, 400}, {900, 900}, {400, 900}}};
    cases.push_back({"two squares crossing in a third, ignore style", crossing, 2, 1e6, 1e-6});
    std::vector<Loop> twice = crossing;
    twice.insert(twice.begin(), Loop{{-1, -1}, {1001, -1}, {1001, 1001}, {-1, 1001}});
    cases.push_back({"two squares crossing in a third in a fourth, outer style", twice, 1, 1002.0 * 1002.0 - 1e6, 1e-6});
    {
        const dxf_hatch_loop_files::RandomHatch nest =
            dxf_hatch_loop_files::RandomLoops(10000, dxf_hatch_loop_files::RandomLayout::CornerSquares, 172602);
        const double by = 1e-8 * 1000.0;
        cases.push_back({"10,000 squares at a corner, a hundred-millionth, ignore style",
                         dxf_hatch_loop_files::Rounded(nest.loops, by, 172602 * 7 + 1), 2, nest.area[2],
                         dxf_hatch_loop_files::SliverBound(nest.loops, by)});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = TempDir() / "crossing.dxf";
        WriteBytes(file, dxf_hatch_loop_files::LoopHatchText(c.loops, c.style, true));
        ASSERT_TRUE(Open(file));
        EXPECT_NEAR(ModelHatchArea(), c.area, c.slivers);
    }
}

}  // namespace dxf_hatch_rounded_nest_test
