// The parting of a hatch's loops into groups that each fit an engine hatch, with limits small enough that
// hard shapes are cut many times: a comb, a loop crossing itself all along, loops crossing one another at
// random, squares nested deep, loops of repeated and flat points. The union of the groups, each filled by the
// even-odd rule, fills what the loops fill, by shapely's measure (dxf_hatch_pieces_area.py).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "dxf_fixture.h"
#include "dxf_hatch_loop_files.h"
#include "dxf_hatch_pieces.h"

namespace dxf_hatch_pieces_parts_test {

using namespace dxf_test;
using Loops = std::vector<DxfHatchLoopPoints>;

constexpr double kPi = 3.14159265358979323846;

Loops Comb(int teeth) {
    DxfHatchLoopPoints comb{{0, -5}, {2.0 * teeth, -5}};
    for (int i = teeth - 1; i >= 0; --i) {
        comb.push_back({2.0 * i + 2, 0});
        comb.push_back({2.0 * i + 1, 20 + 0.37 * i});
    }
    comb.push_back({0, 0});
    return {comb};
}

// A wave there and a wave back, shifted: the loop crosses itself twice a period, all along.
Loops CrossingWaves(int points) {
    DxfHatchLoopPoints wave;
    for (int k = 0; k < points / 2; ++k)
        wave.push_back({0.1 * k, std::sin(0.1 * k)});
    for (int k = points / 2 - 1; k >= 0; --k)
        wave.push_back({0.1 * k, 0.3 - std::sin(0.1 * k + 1.0)});
    return {wave};
}

// Loops of random points, each within a square of side 10 somewhere in a square of side 100: they cross
// themselves and their neighbours.
Loops RandomLoops(int count, int points) {
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> at(0.0, 90.0), near(0.0, 10.0);
    Loops loops(static_cast<size_t>(count));
    for (DxfHatchLoopPoints& loop : loops) {
        const double x = at(random), y = at(random);
        for (int k = 0; k < points; ++k)
            loop.push_back({x + near(random), y + near(random)});
    }
    return loops;
}

// Squares about (0, 0), each in the next, given inside out.
Loops Nested(int count) {
    Loops loops;
    for (int k = 1; k <= count; ++k)
        loops.push_back({{-1.0 * k, -1.0 * k}, {1.0 * k, -1.0 * k}, {1.0 * k, 1.0 * k}, {-1.0 * k, 1.0 * k}});
    return loops;
}

// Squares side by side, some with repeated points, flat runs and a spike, and loops of one and two points.
Loops Degenerate() {
    Loops loops;
    for (int k = 0; k < 30; ++k) {
        const double x = 3.0 * (k % 6), y = 3.0 * (k / 6);
        loops.push_back({{x, y}, {x + 1, y}, {x + 1, y}, {x + 2, y}, {x + 2, y + 2}, {x + 1, y + 1e-7}, {x, y + 2}});
    }
    loops.push_back({{50, 50}});
    loops.push_back({{60, 60}, {61, 61}});
    return loops;
}

// Loops of the files, as points.
Loops AsPoints(const std::vector<dxf_hatch_loop_files::Loop>& given) {
    Loops loops;
    for (const auto& loop : given) {
        DxfHatchLoopPoints& points = loops.emplace_back();
        for (const auto& [x, y] : loop)
            points.push_back({x, y});
    }
    return loops;
}

// A layout of the files of many loops, as points.
Loops Layout(int count, dxf_hatch_loop_files::LoopLayout layout) {
    return AsPoints(dxf_hatch_loop_files::Loops(count, layout));
}

// Loops at random of the files, as points.
Loops AtRandom(int count, dxf_hatch_loop_files::RandomLayout layout, uint64_t seed) {
    return AsPoints(dxf_hatch_loop_files::RandomLoops(count, layout, seed).loops);
}

TEST(DxfHatchPiecesParts, GroupsFillWhatTheLoopsFill) {
    using dxf_hatch_loop_files::LoopLayout;
    using dxf_hatch_loop_files::RandomLayout;
    const struct {
        const char* what;
        Loops loops;
        DxfHatchLimits limits;
        size_t groups = 2;  // at least
    } cases[] = {
        {"comb", Comb(100), {4, 40}},
        {"loop crossing itself all along", CrossingWaves(400), {4, 40}},
        {"loops crossing at random", RandomLoops(60, 7), {5, 40}},
        {"squares nested deep", Nested(21), {4, 100}},
        {"repeated and flat points", Degenerate(), {4, 30}},
        // Past the limits, loops no line across x or y parts: wedges meeting at their tips (more in each
        // quarter than a group holds), spokes, slats along a diagonal, each in an outline, and strips all
        // crossing one another.
        {"wedges about their tips", Layout(120, LoopLayout::Fan), {10, 400}, 1},
        {"spokes", Layout(120, LoopLayout::Spokes), {10, 400}},
        {"slats along a diagonal", Layout(120, LoopLayout::Slats), {10, 400}},
        {"strips across strips", Layout(80, LoopLayout::Grid), {10, 400}},
        // Wedges at random directions about their tips in an outline, of more points than a group holds even
        // joined there (parted through the tips), apart or side by side; squares of random sizes nested at a
        // corner (by turns).
        {"wedges at random directions", AtRandom(120, RandomLayout::Wedges, 5), {10, 150}},
        {"wedges side by side at random directions", AtRandom(120, RandomLayout::Burst, 6), {10, 150}},
        {"squares nested at a corner", AtRandom(30, RandomLayout::CornerSquares, 7), {10, 400}},
    };
    // Every case in one file for the script: the loops as given under group -1, each group under its number.
    const fs::path file = fs::path(testing::TempDir()) / "dxf_hatch_pieces_parts.txt";
    std::ofstream out(file);
    out.precision(17);
    auto write = [&](size_t which, int group, const DxfHatchLoopPoints& loop) {
        out << which << '\t' << group;
        for (const CGePoint& p : loop)
            out << '\t' << p.x << '\t' << p.y;
        out << '\n';
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        SCOPED_TRACE(c.what);
        const std::vector<Loops> groups = DxfHatchPieces(c.loops, c.limits);
        EXPECT_GE(groups.size(), c.groups);
        for (const DxfHatchLoopPoints& loop : c.loops)
            write(k, -1, loop);
        for (size_t g = 0; g < groups.size(); ++g) {
            size_t points = 0;
            for (const DxfHatchLoopPoints& loop : groups[g]) {
                points += loop.size();
                write(k, static_cast<int>(g), loop);
            }
            EXPECT_LE(groups[g].size(), c.limits.loops);
            EXPECT_LE(points, c.limits.points);
        }
    }
    out.close();
    const std::vector<Row> rows = RunScriptRows("dxf_hatch_pieces_area.py", "'" + file.string() + "'");
    ASSERT_EQ(rows.size(), std::size(cases));
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].what);
        ASSERT_EQ(rows[k].size(), 5u);
        const double given = Num(rows[k][1]);
        EXPECT_GT(given, 0.0);
        EXPECT_NEAR(Num(rows[k][2]), given, 1e-9 * given);
        EXPECT_LT(Num(rows[k][3]), 1e-9 * given);
        // No two groups fill the same place: the engine's area of the hatches adds up theirs.
        EXPECT_NEAR(Num(rows[k][4]), given, 1e-9 * given);
    }
}

}  // namespace dxf_hatch_pieces_parts_test
