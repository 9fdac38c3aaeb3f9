// The import of one large shape takes a time that grows with the shape, not with its square: a hatch of many
// boundary loops in the island styles that leave inner loops out, nested deep (apart or at a shared corner),
// side by side, inside an outline of many points, about a shared corner (alone, inside
// one or two outlines, or about a point of the outline's side, as triangles or spokes), a hatch of more loops
// or points than one engine hatch holds, and a long bulged polyline in a tilted plane. Files of four times the
// size take well under ten times the processor time, by the best of a few loads made side by side (a cost of
// every loop against every other takes sixteen times).

#include <algorithm>
#include <string>
#include <vector>

#include "dxf_fixture.h"
#include "dxf_hatch_loop_files.h"
#include "dxf_hatch_pieces.h"
#include "dxf_shape_files.h"
#include "support/cpu_time.h"
#include "support/process_memory.h"

namespace dxf_shape_linear_time_test {

using namespace dxf_test;

class DxfShapeLinearTimeTest : public DxfTest {
protected:
    // The best processor time of a few loads of each file, made by turns, each into an emptied drawing; every
    // load must succeed.
    cpu_time::Turns BestLoads(const std::string& small, const std::string& large) {
        const fs::path files[2] = {TempDir() / "small.dxf", TempDir() / "large.dxf"};
        WriteBytes(files[0], small);
        WriteBytes(files[1], large);
        auto load = [&](const fs::path& file) {
            vzDrwNew(drawing, nullptr, nullptr);
            return cpu_time::SecondsOf([&] { EXPECT_TRUE(Open(file)); });
        };
        return cpu_time::InTurns([&] { return load(files[0]); }, [&] { return load(files[1]); }, 5);
    }
    // The peak of memory a load of the larger file (of four times `count` loops) takes, each into an emptied
    // drawing: well under ten times the smaller's (every loop against every other takes sixteen).
    void ExpectPeaksInLine(const std::string& small, const std::string& large, int count) {
        MemoryTaken peak[2];
        for (int k = 0; k < 2; ++k) {
            const fs::path file = TempDir() / "peak.dxf";
            WriteBytes(file, k == 0 ? small : large);
            vzDrwNew(drawing, nullptr, nullptr);
            peak[k] = MeasureMemory([&] { EXPECT_TRUE(Open(file)); });
        }
        if (peak[0].peak > 0 && peak[1].peak > 0)
            EXPECT_LT(peak[1].peak, 10 * std::max<int64_t>(peak[0].peak, 1 << 20))
                << peak[0].peak << " bytes at the peak for " << count << " loops, " << peak[1].peak << " for "
                << 4 * count;
    }
    // The loops the hatches of the model space hold together: those a layout keeps, exactly where they are
    // one or two, at least that many where more (past what one hatch holds, they are cut where they must be).
    // Wedges and spokes meeting at a point may come in joined there, past what one hatch holds: then each keeps
    // its three or four points.
    void ExpectHeldLoops(int loops, bool meetAtAPoint) {
        int held = 0, points = 0;
        for (HANDLE hatch = vzBlockGetFirstEnt(model); hatch; hatch = vzBlockGetNextEnt(model, hatch)) {
            held += vzPropGetInt(hatch, VZ_PROP_HATCH_NLOOPS);
            points += vzPropGetInt(hatch, VZ_PROP_HATCH_NPOINTS);
        }
        if (loops <= 2)
            EXPECT_EQ(held, loops);
        else
            EXPECT_TRUE(held >= loops || (meetAtAPoint && points >= 3 * (loops - 1))) << held << " loops, " << points
                                                                                       << " points";
    }
};

TEST_F(DxfShapeLinearTimeTest, HatchIslandsLoadInLinearTime) {
    using dxf_shape_files::IslandHatchText;
    using dxf_shape_files::IslandLayout;
    constexpr int kSmall = 2000;
    constexpr int kLarge = 4 * kSmall;
    // Strips crossing one another are left out: their fill has as many cells as pairs of strips, and past what
    // one hatch holds they come in as tiles of the plane in a time in line with those cells
    // (CrossingStripsLoadInTimeInLineWithTheirCells).
    for (IslandLayout layout : {IslandLayout::Nested, IslandLayout::SideBySide, IslandLayout::LongOutline,
                                IslandLayout::CornerSquares, IslandLayout::Fan,
                                IslandLayout::FanInOutline, IslandLayout::FanOnOutline, IslandLayout::FanInTwoSquares,
                                IslandLayout::SpokesInOutline}) {
        for (int style : {1, 2}) {
            const char* kinds[] = {"nested",
                                   "side by side",
                                   "in a long outline",
                                   "nested at a shared corner",
                                   "crossing",
                                   "in a fan",
                                   "in a fan in an outline",
                                   "in a fan about a point of the outline",
                                   "in a fan in two squares",
                                   "spokes in an outline"};
            const std::string what = std::string(kinds[static_cast<int>(layout)]) + ", style " + std::to_string(style);
            SCOPED_TRACE(what);
            const cpu_time::Turns best =
                BestLoads(IslandHatchText(kSmall, style, layout), IslandHatchText(kLarge, style, layout));
            // Nested, at a shared corner or not: the outermost loop, and the first island in the outer style;
            // side by side: the outline and the polygon beside it, with the squares in the outer style; in a
            // long outline: the outline, with the squares in the outer style; crossing strips and a fan, which
            // lie in no other loop: all; a fan or spokes in an outline: the outline, with the wedges in the outer
            // style; about a point of the outline's side: the outline and the wedges outside it, with those
            // inside in the outer style; in two squares: the squares in the outer style, the outer one in the
            // ignore style. Past what one hatch holds, they come in as several hatches, cut where they must be.
            const int cells = (kLarge - 1) / 2;
            int loops = kLarge;
            if (layout == IslandLayout::Nested || layout == IslandLayout::CornerSquares ||
                layout == IslandLayout::FanInTwoSquares)
                loops = style == 1 ? 2 : 1;
            else if (layout == IslandLayout::FanInOutline || layout == IslandLayout::SpokesInOutline)
                loops = style == 1 ? kLarge : 1;
            else if (layout == IslandLayout::FanOnOutline)
                loops = style == 1 ? kLarge : kLarge / 2 - 2;
            else if (layout == IslandLayout::SideBySide)
                loops = style == 1 ? kLarge - cells : 2;
            else if (layout == IslandLayout::LongOutline)
                loops = style == 1 ? kLarge : 1;
            ExpectHeldLoops(loops, layout != IslandLayout::Nested && layout != IslandLayout::SideBySide &&
                                       layout != IslandLayout::LongOutline && layout != IslandLayout::CornerSquares);
            EXPECT_LT(best.Ratio(), 10.0) << best.small << " s for " << kSmall << " loops, " << best.large << " s for "
                                          << kLarge;
        }
    }
}

// The same with the points the loops share given a little apart, as a program that rounds its coordinates
// writes them (squares nested at a corner rounded to ten decimals, fans whose tips differ by a billionth of a
// thousand; and the squares past a billionth of their size, where the points stay apart but each loop keeps its
// place in the nest): those points are one, and the loops cost what their exact twins cost, in time and in memory (the
// peak of the larger load well under ten times the smaller's: every loop against every other takes sixteen).
TEST_F(DxfShapeLinearTimeTest, RoundedHatchIslandsLoadInLinearTime) {
    using dxf_shape_files::IslandHatchText;
    using dxf_shape_files::IslandLayout;
    constexpr int kSmall = 2000;
    constexpr int kLarge = 4 * kSmall;
    const struct {
        const char* what;
        IslandLayout layout;
        double rounding;
        int loops[2];  // held in the outer and the ignore style
    } cases[] = {
        {"nested at a shared corner", IslandLayout::CornerSquares, 1e-10, {2, 1}},
        {"in a fan in an outline", IslandLayout::FanInOutline, 1e-9, {kLarge, 1}},
        {"in a fan about a point of the outline", IslandLayout::FanOnOutline, 1e-9, {kLarge, kLarge / 2 - 2}},
        {"spokes in an outline", IslandLayout::SpokesInOutline, 1e-9, {kLarge, 1}},
        // Rounded past a billionth of their size: the loops keep their places in the nest all the same.
        {"nested at a shared corner, past a billionth", IslandLayout::CornerSquares, 1e-5, {2, 1}},
    };
    for (const auto& c : cases) {
        for (int style : {1, 2}) {
            SCOPED_TRACE(std::string(c.what) + ", style " + std::to_string(style));
            const std::string small = IslandHatchText(kSmall, style, c.layout, c.rounding);
            const std::string large = IslandHatchText(kLarge, style, c.layout, c.rounding);
            const cpu_time::Turns best = BestLoads(small, large);
            ExpectHeldLoops(c.loops[style - 1], c.layout != IslandLayout::CornerSquares);
            EXPECT_LT(best.Ratio(), 10.0) << best.small << " s for " << kSmall << " loops, " << best.large << " s for "
                                          << kLarge;
            ExpectPeaksInLine(small, large, kSmall);
        }
    }
}

// A hatch of more loops than one engine hatch holds, which comes in as several: squares side by side, islands
// in an outline given last (outer style), cells of three nested squares, wedges, spokes and slats in an outline.
TEST_F(DxfShapeLinearTimeTest, HatchesPastTheEnginesLimitsLoadInLinearTime) {
    using dxf_hatch_loop_files::LoopHatchText;
    using dxf_hatch_loop_files::LoopLayout;
    using dxf_hatch_loop_files::Loops;
    const struct {
        const char* what;
        LoopLayout layout;
        int count;
        int style;
        size_t hatches = 4;  // at least, of the larger file
    } cases[] = {
        {"squares", LoopLayout::Squares, 4000, 0},
        {"islands, outline last", LoopLayout::IslandsThenOutline, 4000, 1},
        {"nested squares", LoopLayout::Nested, 1000, 0},
        // Wedges about their tips in an outline, which no line across x or y parts: joined at the tips, past
        // what one hatch holds parted first through the tips between them, two halves of 24,000 points.
        {"wedges about their tips", LoopLayout::Fan, 4000, 0, 2},
        // Spokes about a centre and slats along a diagonal in an outline: parted by slanted lines between them,
        // which cut the outline alone (tiles of the plane cut each long thin loop many times).
        {"spokes about a centre", LoopLayout::Spokes, 4000, 0},
        {"slats along a diagonal", LoopLayout::Slats, 4000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const cpu_time::Turns best = BestLoads(LoopHatchText(Loops(c.count, c.layout), c.style, true),
                                               LoopHatchText(Loops(4 * c.count, c.layout), c.style, true));
        size_t hatches = 0;
        for (HANDLE e = vzBlockGetFirstEnt(model); e; e = vzBlockGetNextEnt(model, e))
            ++hatches;
        EXPECT_GE(hatches, c.hatches);
        EXPECT_LT(best.Ratio(), 10.0) << best.small << " s for " << c.count << ", " << best.large << " s for "
                                      << 4 * c.count;
    }
}

// Wedges at random directions about a shared tip in a square (written exactly, or with tips a rounding apart),
// and squares of random sizes nested at a shared corner, past what one engine hatch holds even joined there: a
// file four times larger loads in well under ten times the processor time, at a peak of memory well under ten
// times as large (fans cut along lines across x and y went from 0.09 to 8.4 s and from 34 to 287 MB, and 16,000
// squares took a minute).
TEST_F(DxfShapeLinearTimeTest, RandomFansAndNestsPastTheEnginesLimitsLoadInLinearTime) {
    using dxf_hatch_loop_files::LoopHatchText;
    using dxf_hatch_loop_files::RandomLayout;
    using dxf_hatch_loop_files::RandomLoops;
    using dxf_hatch_loop_files::Rounded;
    const struct {
        const char* what;
        RandomLayout layout;
        int count;
        double rounding = 0.0;  // of the size of the fan, 2,200, or of the largest square, 1,000
    } cases[] = {
        {"wedges about their tips", RandomLayout::Wedges, 11000},
        {"squares nested at a corner", RandomLayout::CornerSquares, 9000},
        // Written apart by up to a billionth of the size: 1,500 wedges took 5 ms, 6,000 a second; 4,000 squares
        // 0.05 s, 16,000 7 s.
        {"wedges about tips a rounding apart", RandomLayout::Wedges, 1500, 1e-9},
        {"squares nested at a corner a rounding apart", RandomLayout::CornerSquares, 4000, 1e-9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const double by = c.rounding * (c.layout == RandomLayout::CornerSquares ? 1000.0 : 2200.0);
        const std::string small = LoopHatchText(Rounded(RandomLoops(c.count, c.layout, 7).loops, by, 7), 0, true);
        const std::string large = LoopHatchText(Rounded(RandomLoops(4 * c.count, c.layout, 8).loops, by, 8), 0, true);
        const cpu_time::Turns best = BestLoads(small, large);
        EXPECT_LT(best.Ratio(), 10.0) << best.small << " s for " << c.count << ", " << best.large << " s for "
                                      << 4 * c.count;
        ExpectPeaksInLine(small, large, c.count);
    }
}

// The same wedges in the outer and the ignore style, apart or each starting where the one before ends: each
// wedge looks for the loops that may hold it among the points of its own directions from the shared tip (found
// in a tree of all the points, which the long sides of every wedge cross cell after cell, they took a time that
// grows as the loops' count to the power 1.5: a square root more for each loop takes eight times, and 3,000 ->
// 12,000 wedges went from 0.14 to 1.3 s). Those loads take well under ten times the processor time (about six
// times here).
TEST_F(DxfShapeLinearTimeTest, RandomFansInTheOuterAndIgnoreStylesLoadInLinearTime) {
    using dxf_hatch_loop_files::LoopHatchText;
    using dxf_hatch_loop_files::RandomLayout;
    using dxf_hatch_loop_files::RandomLoops;
    constexpr int kSmall = 3000;
    for (const RandomLayout layout : {RandomLayout::Wedges, RandomLayout::Burst}) {
        for (const int style : {1, 2}) {
            SCOPED_TRACE(std::string(layout == RandomLayout::Wedges ? "wedges apart" : "wedges end to end") +
                         ", style " + std::to_string(style));
            const std::string small = LoopHatchText(RandomLoops(kSmall, layout, 3).loops, style, true);
            const std::string large = LoopHatchText(RandomLoops(4 * kSmall, layout, 4).loops, style, true);
            const cpu_time::Turns best = BestLoads(small, large);
            EXPECT_LT(best.Ratio(), 10.0) << best.small << " s for " << kSmall << ", " << best.large << " s for "
                                         << 4 * kSmall;
        }
    }
}

// Strips crossing one another all over, of more loops than one engine hatch holds: cut into tiles of the
// plane, in a time in line with the cells of the fill, four times as many when the strips are twice as many.
TEST_F(DxfShapeLinearTimeTest, CrossingStripsLoadInTimeInLineWithTheirCells) {
    using dxf_hatch_loop_files::LoopHatchText;
    using dxf_hatch_loop_files::LoopLayout;
    using dxf_hatch_loop_files::Loops;
    constexpr int kSmall = 1200;
    const cpu_time::Turns best = BestLoads(LoopHatchText(Loops(kSmall, LoopLayout::Grid), 0, true),
                                           LoopHatchText(Loops(2 * kSmall, LoopLayout::Grid), 0, true));
    size_t hatches = 0;
    double area = 0.0;
    for (HANDLE e = vzBlockGetFirstEnt(model); e; e = vzBlockGetNextEnt(model, e)) {
        ++hatches;
        area += vzPropGetFloat(e, VZ_PROP_HATCH_AREA);
    }
    EXPECT_GE(hatches, 4u);
    // The larger file: kSmall strips each way, of length 2 kSmall + 2, their crossings left empty.
    EXPECT_NEAR(area, 2.0 * kSmall * (2.0 * kSmall + 2.0) - 2.0 * kSmall * kSmall, 1e-9 * area);
    EXPECT_LT(best.Ratio(), 10.0) << best.small << " s for " << kSmall << " strips, " << best.large << " s for "
                                  << 2 * kSmall;
}

// A round loop of more points than one engine hatch holds is cut into pieces that each fit, in a time in line
// with its points (a file of such a loop spends most of its import reading it).
TEST(DxfHatchPiecesTime, ALongLoopIsCutInLinearTime) {
    using dxf_hatch_loop_files::LoopLayout;
    auto loops = [](int64_t points) {
        std::vector<DxfHatchLoopPoints> out;
        for (const auto& loop : dxf_hatch_loop_files::Loops(points, LoopLayout::Circle)) {
            DxfHatchLoopPoints& given = out.emplace_back();
            for (const auto& [x, y] : loop)
                given.push_back({x, y});
        }
        return out;
    };
    constexpr int64_t kSmall = 100000;
    const std::vector<DxfHatchLoopPoints> small = loops(kSmall), large = loops(4 * kSmall);
    size_t pieces[2] = {0, 0};
    const cpu_time::Turns t = cpu_time::InTurns([&] { pieces[0] = DxfHatchPieces(small, {}).size(); },
                                                [&] { pieces[1] = DxfHatchPieces(large, {}).size(); }, 5);
    EXPECT_GE(pieces[0], 4u);
    EXPECT_GE(pieces[1], 16u);
    EXPECT_LT(t.Ratio(), 10.0) << t.small << " s for " << kSmall << " points, " << t.large << " s for " << 4 * kSmall;
}

TEST_F(DxfShapeLinearTimeTest, TiltedPolylineLoadsInLinearTime) {
    using dxf_shape_files::TiltedPolylineText;
    constexpr int kSmall = 10000;
    constexpr int kLarge = 4 * kSmall;
    const cpu_time::Turns best = BestLoads(TiltedPolylineText(kSmall), TiltedPolylineText(kLarge));
    HANDLE pline = vzBlockGetFirstEnt(model);
    ASSERT_NE(pline, nullptr);
    EXPECT_GT(vzPropGetInt(pline, VZ_PROP_PLINE_NVERS), kLarge);
    EXPECT_LT(best.Ratio(), 10.0) << best.small << " s for " << kSmall << " vertices, " << best.large << " s for "
                                  << kLarge;
}

}  // namespace dxf_shape_linear_time_test
