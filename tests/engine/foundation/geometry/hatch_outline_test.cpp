/*
 * Checks how closed runs in a draw buffer become hatch outlines appended to a polygon list. A test
 * fills the fixture's buffer, calls BuildOutlinesFromSegments and reads the items back as point
 * lists in list order. The expected points come from arithmetic on a 10 x 10 square, or from
 * GenerateHatchLines run over the same buffer with the same parameters. The return value counts
 * the outlines added by the call, not those already in the list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/foundation/geometry/geometry_test_support.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/hatch_outline.h"
#include "foundation/geometry/hatch_scan.h"
#include "foundation/geometry/item_list.h"
#include "foundation/geometry/polygon_list.h"

namespace {

using namespace geomtest;

using HatchOutlineTest = OutlineBufferTest;


TEST_F(HatchOutlineTest, SquareGivesOneZigzag) {
    AddClosedRun(kSquare);
    PolygonList outlines;
    ASSERT_EQ(BuildOutlinesFromSegments(CGeHatchParams(1, 0, 0), buffer, outlines), 1u);
    ASSERT_EQ(outlines.Count(), 1u);
    // The bottom edge, then every hatch line once, joined alternately on the right and on the left by the
    // side pieces between successive lines, then the top edge.
    std::vector<CGePoint> expected = {{0, 0}, {10, 0}, {10, 1}, {0, 1}};
    // Even y runs rightwards and odd y leftwards: y = 2 adds (0, 2), (10, 2) and y = 3 adds (10,
    // 3), (0, 3). With four points before the loop and two after it the outline has 22.
    for (int y = 2; y <= 9; ++y) {
        const bool right = y % 2 == 0;
        expected.push_back({right ? 0.0 : 10.0, static_cast<double>(y)});
        expected.push_back({right ? 10.0 : 0.0, static_cast<double>(y)});
    }
    expected.push_back({0, 10});
    expected.push_back({10, 10});
    const std::vector<CGePoint> got = ItemPoints(outlines.GetFirst());
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].x, expected[i].x) << i;
        EXPECT_EQ(got[i].y, expected[i].y) << i;
    }
}

TEST_F(HatchOutlineTest, AngleRotatesOnlyTheNewOutlines) {
    AddClosedRun(kSquare);
    PolygonList outlines;
    // This item is in the list before the call. A quarter turn applied to the whole list would
    // show at once: (100, 100) would become (-100, 100).
    const std::vector<CGePoint> earlier = {{100, 100}, {200, 100}};
    AddPointsPolygon(outlines, earlier.data(), earlier.size(), false, 9);
    ASSERT_EQ(BuildOutlinesFromSegments(CGeHatchParams(1, std::numbers::pi / 2, 0), buffer, outlines), 1u);
    ASSERT_EQ(outlines.Count(), 2u);
    const std::vector<CGePoint> kept = ItemPoints(outlines.GetFirst());
    EXPECT_EQ(kept[0].x, 100);
    EXPECT_EQ(kept[1].x, 200);
    // Vertical hatch lines: the outline starts along the right edge and zigzags leftwards.
    const std::vector<CGePoint> got = ItemPoints(outlines.GetFirst()->GetNextItem());
    // Nine hatch lines and two edges, with two points each.
    ASSERT_EQ(got.size(), 22u);
    const CGePoint expected[] = {{10, 0}, {10, 10}, {9, 10}, {9, 0}, {8, 0}, {8, 10}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_NEAR(got[i].x, expected[i].x, 1e-12) << i;
        EXPECT_NEAR(got[i].y, expected[i].y, 1e-12) << i;
    }
}

// Every hatch line appears exactly once in the outlines, as two successive vertices.
TEST_F(HatchOutlineTest, SquareWithHoleUsesEveryHatchLineOnce) {
    AddClosedRun(kSquare);
    AddClosedRun({{3.5, 3.5}, {3.5, 6.5}, {6.5, 6.5}, {6.5, 3.5}});
    const CGeHatchParams params(1, 0.2, 0);
    CQyList hatch;
    // With no boundary list the lines come back turned to the buffer's own frame, the frame of the
    // outlines, so the two can be compared directly.
    const size_t lineCount = GenerateHatchLines(params, buffer, hatch, nullptr);
    // Across the lines the square measures 10 (cos 0.2 + sin 0.2) = 11.79, which gives eleven scan
    // lines even before the hole splits some of them.
    ASSERT_GT(lineCount, 10u);
    PolygonList outlines;
    const size_t n = BuildOutlinesFromSegments(params, buffer, outlines);
    ASSERT_GE(n, 1u);
    ASSERT_EQ(outlines.Count(), n);
    std::vector<int> uses(lineCount, 0);
    const std::vector<CGeLine> lines = LineListSegments(hatch);
    auto near = [](const CGePoint& a, const CGePoint& b) { return std::hypot(a.x - b.x, a.y - b.y) < 1e-9; };
    for (const CQyObject* o = outlines.GetFirst(); o; o = o->GetNextItem()) {
        const std::vector<CGePoint> pts = ItemPoints(o);
        ASSERT_GE(pts.size(), 2u);
        // A zigzag may run along a hatch line either way, so a pair of successive vertices is
        // matched in both directions. Pairs that are side pieces match no line and count for
        // nothing.
        for (size_t i = 1; i < pts.size(); ++i)
            for (size_t k = 0; k < lines.size(); ++k)
                if ((near(pts[i - 1], lines[k].Start()) && near(pts[i], lines[k].End())) ||
                    (near(pts[i - 1], lines[k].End()) && near(pts[i], lines[k].Start())))
                    ++uses[k];
    }
    // A 0 here is a hatch line missing from the outlines, a 2 one that was drawn twice.
    for (size_t k = 0; k < lines.size(); ++k)
        EXPECT_EQ(uses[k], 1) << k;
}

TEST_F(HatchOutlineTest, TrimmedLinesStandAlone) {
    // Trimmed hatch lines end off the boundary: no side pieces join them, each is an outline of its own.
    AddClosedRun(kSquare);
    // Spacing 2 puts lines at y = 2, 4, 6 and 8, hence four outlines. The trims cut 0..10 down to
    // 1..9, a length of 8.
    CGeHatchParams params(2, 0, 0);
    params.leftTrim = 1;
    params.rightTrim = 1;
    PolygonList outlines;
    ASSERT_EQ(BuildOutlinesFromSegments(params, buffer, outlines), 4u);
    for (const CQyObject* o = outlines.GetFirst(); o; o = o->GetNextItem()) {
        const std::vector<CGePoint> pts = ItemPoints(o);
        ASSERT_EQ(pts.size(), 2u);
        EXPECT_EQ(std::fabs(pts[1].x - pts[0].x), 8);
    }
}

TEST_F(HatchOutlineTest, NothingToHatch) {
    PolygonList outlines;
    EXPECT_EQ(BuildOutlinesFromSegments(CGeHatchParams(1, 0, 0), buffer, outlines), 0u);
    AddClosedRun(kSquare);
    for (double spacing : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), 1e-9})
        EXPECT_EQ(BuildOutlinesFromSegments(CGeHatchParams(spacing, 0, 0), buffer, outlines), 0u);
    // The list is shared by all the calls above, so one stray outline from a single refused
    // request would show here.
    EXPECT_TRUE(outlines.IsEmpty());
}

}  // namespace
