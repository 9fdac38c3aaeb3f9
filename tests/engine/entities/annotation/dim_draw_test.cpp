// The dimension line cut around the text frame, worked out by hand on a box of known corners.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

#include "entities/annotation/dim.h"
#include "foundation/geometry/draw_buffer.h"

namespace {

using Segment2 = std::array<double, 4>;  // x1, y1, x2, y2

// Reads the buffer back as segments. The points of all runs lie one after another, so p moves on
// by each run's length to reach the next run.
std::vector<Segment2> Runs(const VzDrawBuffer& b) {
    std::vector<Segment2> out;
    uint64_t p = 0;
    for (uint64_t r = 0; r < b.runCount; ++r) {
        EXPECT_EQ(b.runLengths[r], 2u);
        out.push_back({b.points[p].x, b.points[p].y, b.points[p + 1].x, b.points[p + 1].y});
        p += b.runLengths[r];
    }
    return out;
}

// The frame's corners as the text outline gives them: bottom-left, top-left, top-right, bottom-right.
constexpr std::array<CGePoint, 4> kFrame = {CGePoint{0, 0}, CGePoint{0, 2}, CGePoint{4, 2}, CGePoint{4, 0}};
// The same box the other way round.
constexpr std::array<CGePoint, 4> kFrameCcw = {CGePoint{0, 0}, CGePoint{4, 0}, CGePoint{4, 2}, CGePoint{0, 2}};

// An empty expected list means that no part of the segment may be drawn.
struct ClipCase {
    const char* name;
    CGePoint a, b;
    double gap;
    std::vector<Segment2> expected;
};

// The box is 4 wide and 2 high. A line at height 1 enters at x = 0 and leaves at x = 4, so two
// pieces remain, and they keep the direction in which the line was given. The diagonal enters at
// the corner (0, 0) and leaves through the top edge at (2, 2).
TEST(DimDrawTest, SegmentsAreCutAroundTheTextFrame) {
    const ClipCase cases[] = {
        {"through", {-2, 1}, {6, 1}, 0.0, {{-2, 1, 0, 1}, {4, 1, 6, 1}}},
        {"through backwards", {6, 1}, {-2, 1}, 0.0, {{6, 1, 4, 1}, {0, 1, -2, 1}}},
        {"beside", {-2, 5}, {6, 5}, 0.0, {{-2, 5, 6, 5}}},
        {"starts inside", {1, 1}, {6, 1}, 0.0, {{4, 1, 6, 1}}},
        {"ends inside", {-2, 1}, {1, 1}, 0.0, {{-2, 1, 0, 1}}},
        {"inside", {1, 1}, {2, 1}, 0.0, {}},
        {"diagonal", {-1, -1}, {3, 3}, 0.0, {{-1, -1, 0, 0}, {2, 2, 3, 3}}},
        // A line along the frame's edge stays whole: the frame is drawn in by 0.003 of the gap.
        {"along the edge", {-2, 0}, {6, 0}, 1.0, {{-2, 0, 6, 0}}},
        {"point outside", {7, 7}, {7, 7}, 0.0, {{7, 7, 7, 7}}},
    };
    // Both corner orders must give the same pieces, so the cut cannot rely on one winding.
    for (const auto& frame : {kFrame, kFrameCcw}) {
        for (const ClipCase& c : cases) {
            VzDrawBuffer b;
            b.Allocate(100, 10);
            VzDbDim::AddClippedSegment(b, c.a, c.b, frame, c.gap);
            const std::vector<Segment2> runs = Runs(b);
            // Fatal, because the loop below indexes both lists by this count.
            ASSERT_EQ(runs.size(), c.expected.size()) << c.name;
            for (size_t i = 0; i < runs.size(); ++i)
                for (size_t k = 0; k < 4; ++k)
                    EXPECT_NEAR(runs[i][k], c.expected[i][k], 1e-12) << c.name << " run " << i;
        }
    }
}

// A polyline (an arc's chords) keeps its pieces between cuts as one run each.
TEST(DimDrawTest, PolylinesAreCutIntoRunsBetweenTheCuts) {
    using Points = std::vector<CGePoint>;
    // Points outside the box stay in their run and points inside are dropped. In "dips in" the
    // line falls from y = 4 to 1 and crosses the top edge, y = 2, after two thirds of the way, at
    // x = 1 + 2/3 = 5/3. A lone point draws nothing here, while a segment of no length outside the
    // box keeps its run.
    struct Case {
        const char* name;
        Points line;
        std::vector<Points> expected;
    } const cases[] = {
        {"around", {{-2, -1}, {2, -1}, {6, -1}}, {{{-2, -1}, {2, -1}, {6, -1}}}},
        {"through", {{-2, 1}, {2, 1}, {6, 1}}, {{{-2, 1}, {0, 1}}, {{4, 1}, {6, 1}}}},
        {"dips in", {{1, 4}, {2, 1}, {3, 4}}, {{{1, 4}, {5.0 / 3, 2}}, {{7.0 / 3, 2}, {3, 4}}}},
        {"inside", {{1, 1}, {2, 1}, {3, 1}}, {}},
        {"starts inside", {{1, 1}, {2, 1}, {6, 1}, {6, 5}}, {{{4, 1}, {6, 1}, {6, 5}}}},
        {"one point", {{7, 7}}, {}},
    };
    for (const auto& frame : {kFrame, kFrameCcw}) {
        for (const Case& c : cases) {
            VzDrawBuffer b;
            b.Allocate(100, 10);
            VzDbDim::AddClippedPolyline(b, c.line, frame, 0.0);
            ASSERT_EQ(b.runCount, c.expected.size()) << c.name;
            // Runs on through all runs of the case, as their points are stored back to back.
            uint64_t p = 0;
            for (size_t r = 0; r < c.expected.size(); ++r) {
                ASSERT_EQ(b.runLengths[r], c.expected[r].size()) << c.name << " run " << r;
                for (const CGePoint& want : c.expected[r]) {
                    EXPECT_NEAR(b.points[p].x, want.x, 1e-12) << c.name << " run " << r;
                    EXPECT_NEAR(b.points[p].y, want.y, 1e-12) << c.name << " run " << r;
                    ++p;
                }
            }
        }
    }
}

// Neither frame has an inside to cut by: one has all corners in a single point, the other a corner
// that is not a number. The line must then stay in one piece rather than vanish.
TEST(DimDrawTest, FrameWithoutAreaOrNaNCutsNothing) {
    const std::array<CGePoint, 4> flat = {CGePoint{1, 1}, CGePoint{1, 1}, CGePoint{1, 1}, CGePoint{1, 1}};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::array<CGePoint, 4> bad = {CGePoint{nan, 0}, CGePoint{0, 2}, CGePoint{4, 2}, CGePoint{4, 0}};
    for (const auto& frame : {flat, bad}) {
        VzDrawBuffer b;
        b.Allocate(100, 10);
        VzDbDim::AddClippedSegment(b, CGePoint{0, 1}, CGePoint{5, 1}, frame, 1.0);
        EXPECT_EQ(b.runCount, 1u);
    }
}

// The cut leaves two pieces of two points each, but the buffer has room for one run and two
// points. What does not fit must be dropped without passing either limit.
TEST(DimDrawTest, RunsThatDoNotFitAreLeftOut) {
    VzDrawBuffer b;
    b.Allocate(2, 1);
    VzDbDim::AddClippedSegment(b, CGePoint{-2, 1}, CGePoint{6, 1}, kFrame, 0.0);
    EXPECT_LE(b.runCount, 1u);
    EXPECT_LE(b.pointCount, 2u);
}

}  // namespace
