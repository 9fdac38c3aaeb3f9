#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/foundation/geometry/geometry_test_support.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/item_list.h"
#include "foundation/geometry/polygon_list.h"
#include "foundation/geometry/polyline.h"
#include "foundation/transform_chain.h"

namespace {

using namespace geomtest;

class DrawBufferTest : public GeometryTest {
protected:
    void SetUp() override {
        GeometryTest::SetUp();
        buffer.Allocate(1000, 100);
    }

    // A run of the points, closed or not.
    void AddRun(std::vector<CGePoint> pts, bool closed) {
        ASSERT_TRUE(buffer.AddPoints(pts.data(), pts.size(), closed ? kRunClosed : 0));
    }

    // Square from (x0, y0) with side s, counter-clockwise, or clockwise when asked.
    static std::vector<CGePoint> Square(double x0, double y0, double s, bool clockwise = false) {
        std::vector<CGePoint> p = {{x0, y0}, {x0 + s, y0}, {x0 + s, y0 + s}, {x0, y0 + s}};
        if (clockwise)
            std::swap(p[1], p[3]);
        return p;
    }

    // The shared point buffer filled with the polyline that the wide-line operations draw.
    static void SetSharedPolyline(const std::vector<CGePoint>& pts) {
        GeLibraryState& s = GeState();
        for (size_t i = 0; i < pts.size(); ++i)
            s.SharedPointBuffer[i] = pts[i];
        s.SharedPointCount = pts.size();
    }

    std::vector<CGePoint> RunPoints(uint64_t run) const {
        const uint64_t start = buffer.RunStart(run);
        return {buffer.points.begin() + static_cast<std::ptrdiff_t>(start),
                buffer.points.begin() + static_cast<std::ptrdiff_t>(start + buffer.RunPointCount(run))};
    }

    VzDrawBuffer buffer;
};

TEST(DrawBufferAllocate, DefaultsAndSpareEntries) {
    VzDrawBuffer b;
    EXPECT_FALSE(b.AddPoint({1, 1}));  // nothing allocated yet
    b.Allocate(9, 0);
    EXPECT_EQ(b.pointCapacity, 64000u);
    EXPECT_EQ(b.runCapacity, 30000u);
    EXPECT_EQ(b.points.size(), 64010u);
    EXPECT_EQ(b.runLengths.size(), 30002u);
    EXPECT_EQ(b.runFlags.size(), 30002u);
    b.Allocate(2000, 100);
    EXPECT_EQ(b.pointCapacity, 2000u);
    EXPECT_EQ(b.runCapacity, 100u);

    b.AddSegment({0, 0}, {1, 1});
    b.viewWords[0] = b.viewWords[1] = b.viewWords[2] = b.viewWords[3] = 7;
    b.Reset();
    EXPECT_EQ(b.pointCount, 0u);
    EXPECT_EQ(b.runCount, 0u);
    EXPECT_EQ(b.viewWords[0], 0u);
    EXPECT_EQ(b.viewWords[1], 0u);
    EXPECT_EQ(b.viewWords[2], 7u);
    EXPECT_EQ(b.pointCapacity, 2000u);
    b.ClearHeader();
    EXPECT_EQ(b.pointCapacity, 0u);
    EXPECT_EQ(b.viewWords[3], 0u);
    EXPECT_TRUE(b.points.empty());
    EXPECT_FALSE(b.AddPoint({1, 1}));
}

TEST_F(DrawBufferTest, AreaAndLengthOfClosedAndOpenSquare) {
    AddRun(Square(0, 0, 2), true);
    EXPECT_DOUBLE_EQ(buffer.Area(), 4.0);
    EXPECT_DOUBLE_EQ(buffer.Length(), 8.0);
    buffer.Reset();
    AddRun(Square(0, 0, 2), false);
    EXPECT_DOUBLE_EQ(buffer.Area(), 4.0);
    EXPECT_DOUBLE_EQ(buffer.Length(), 6.0);
}

TEST_F(DrawBufferTest, NestedSquaresSubtractOnlyWhenOppositelyOriented) {
    AddRun(Square(0, 0, 4), true);
    AddRun(Square(1, 1, 2, true), true);
    EXPECT_DOUBLE_EQ(buffer.Area(), 12.0);
    buffer.Reset();
    AddRun(Square(0, 0, 4), true);
    AddRun(Square(1, 1, 2), true);
    EXPECT_DOUBLE_EQ(buffer.Area(), 20.0);
}

TEST_F(DrawBufferTest, ContainsPointOnNestedSquares) {
    AddRun(Square(0, 0, 4), true);
    AddRun(Square(1, 1, 2, true), true);
    struct Case {
        CGePoint p;
        bool parity;
        bool report;
        int expected;
    };
    const Case cases[] = {
        {{2, 2}, false, false, 1},      // inner square: the outer run already contains it
        {{2, 2}, true, false, 0},       // even-odd: a hole
        {{0.5, 2}, true, false, 1},     // between the squares
        {{5, 2}, true, false, 0},       // outside
        {{1, 2}, false, true, 1},       // on the inner square's left edge: the outer run answers first
        {{1, 2}, true, true, 2},
        {{1, 2}, true, false, 1},       // the same point: the inner run is ignored, the outer contains it
        {{4, 2}, true, false, 0},       // on the outer edge, no other run contains it
        {{4, 2}, true, true, 2},
        // Level with the outer square's top and bottom, to the left: outside (a vertex level with the point
        // must not count once).
        {{-5, 4}, false, false, 0},
        {{-5, 0}, false, false, 0},
        {{-5, 3}, false, true, 0},
        {{2, 3.5}, true, true, 1},      // level with no vertex, inside the ring
    };
    for (const Case& c : cases)
        EXPECT_EQ(buffer.ContainsPoint(c.p, c.parity, c.report), c.expected)
            << c.p.x << "," << c.p.y << " parity " << c.parity << " report " << c.report;
}

TEST_F(DrawBufferTest, ContainsPointAtDiamondTipLevel) {
    // A point level with the top vertex but beside it lies outside.
    AddRun({{5, 0}, {10, 5}, {5, 10}, {0, 5}}, true);
    EXPECT_EQ(buffer.ContainsPoint({2, 10}, false, false), 0);
    EXPECT_EQ(buffer.ContainsPoint({8, 0}, false, false), 0);
    EXPECT_EQ(buffer.ContainsPoint({2, 5}, false, false), 1);
    EXPECT_EQ(buffer.ContainsPoint({12, 5}, false, false), 0);
}

TEST_F(DrawBufferTest, CapacitiesAreKept) {
    std::vector<CGePoint> ten(10, CGePoint{1, 1});
    buffer.Allocate(20, 3);
    std::vector<CGePoint> fifteen(15, CGePoint{2, 2});
    ASSERT_TRUE(buffer.AddPoints(fifteen.data(), fifteen.size(), 0));
    // 5 points free: 10 points are refused whole, the vertex list stores what fits.
    EXPECT_FALSE(buffer.AddPoints(ten.data(), ten.size(), 0));
    EXPECT_EQ(buffer.pointCount, 15u);
    CGePolyline poly;
    for (int i = 0; i < 10; ++i)
        poly.AddVertexXY(i, 0);
    EXPECT_TRUE(buffer.AddVertexList(poly, 1));
    EXPECT_EQ(buffer.pointCount, 20u);
    EXPECT_EQ(buffer.RunPointCount(1), 5u);
    EXPECT_FALSE(buffer.AddPoint({0, 0}));
    EXPECT_FALSE(buffer.AddSegment({0, 0}, {1, 1}));
    EXPECT_FALSE(buffer.AddWideSegment({0, 0}, {1, 1}, 1));
    EXPECT_EQ(buffer.points.size(), 30u);

    // AddPoints refuses a run that would reach the capacity; single points fill it.
    buffer.Allocate(20, 100);
    std::vector<CGePoint> twenty(20, CGePoint{3, 3});
    EXPECT_FALSE(buffer.AddPoints(twenty.data(), 20, 0));
    EXPECT_TRUE(buffer.AddPoints(twenty.data(), 19, 0));
    EXPECT_FALSE(buffer.AddSegment({0, 0}, {1, 1}));
    EXPECT_TRUE(buffer.AddPoint({0, 0}));
    EXPECT_FALSE(buffer.AddPoint({0, 0}));

    // The run capacity.
    buffer.Allocate(100, 2);
    EXPECT_TRUE(buffer.AddPoint({0, 0}));
    EXPECT_TRUE(buffer.AddSegment({0, 0}, {1, 0}));
    EXPECT_FALSE(buffer.AddPoint({0, 0}));
    EXPECT_FALSE(buffer.AddVertexList(poly, 0));
    EXPECT_EQ(buffer.runCount, 2u);
    EXPECT_EQ(buffer.pointCount, 3u);
}

TEST_F(DrawBufferTest, AppendOnlyWhenBothTotalsStayBelowCapacities) {
    VzDrawBuffer other;
    other.Allocate(100, 10);
    other.AddSegment({0, 0}, {1, 0});
    other.AddPoint({5, 5});
    buffer.Allocate(10, 10);
    buffer.AddSegment({9, 9}, {8, 8});
    ASSERT_TRUE(buffer.Append(other));
    EXPECT_EQ(buffer.pointCount, 5u);
    EXPECT_EQ(buffer.runCount, 3u);
    EXPECT_EQ(buffer.runLengths[2], 1u);
    ExpectPoint(buffer.points[4], 5, 5);
    ASSERT_TRUE(buffer.Append(other));  // 8 points
    EXPECT_FALSE(buffer.Append(other)); // 11 would pass the capacity
    EXPECT_EQ(buffer.pointCount, 8u);

    VzDrawBuffer runs;
    runs.Allocate(100, 3);
    runs.AddPoint({0, 0});
    EXPECT_FALSE(runs.Append(other));   // 1 + 2 runs reaches the run capacity
}

TEST_F(DrawBufferTest, WideSegmentRectangle) {
    ASSERT_TRUE(buffer.AddWideSegment({0, 0}, {10, 0}, 2));
    EXPECT_EQ(buffer.runFlags[0], 23);
    const std::vector<CGePoint> q = RunPoints(0);
    ASSERT_EQ(q.size(), 4u);
    ExpectPoint(q[0], 0, -1);
    ExpectPoint(q[1], 0, 1);
    ExpectPoint(q[2], 10, 1);
    ExpectPoint(q[3], 10, -1);
    for (double w : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(buffer.AddWideSegment({0, 0}, {10, 0}, w));
    EXPECT_EQ(buffer.runCount, 1u);
}

// The corner offsets of a wide polyline turning at (10, 0) by the given angle (degrees, left turn).
TEST_F(DrawBufferTest, WidePolylineCornerMiters) {
    struct Case {
        double turnDegrees;
        double expectedOffset;  // length of the corner offset for half width 1
    };
    const Case cases[] = {
        {0.0, 1.0},
        {90.0, std::sqrt(2.0)},
        {170.0, 10.0},   // miter limited
        {179.5, 1.0},    // falls back to the perpendicular of the incoming segment
    };
    for (const Case& c : cases) {
        buffer.Reset();
        const double a = c.turnDegrees * std::numbers::pi / 180.0;
        SetSharedPolyline({{0, 0}, {10, 0}, {10 + 10 * std::cos(a), 10 * std::sin(a)}});
        ASSERT_EQ(buffer.AddWidePolyline(false, 2.0, nullptr, 0.0), 2u);
        const std::vector<CGePoint> first = RunPoints(0);
        const std::vector<CGePoint> second = RunPoints(1);
        ExpectPoint(first[0], 0, -1);
        ExpectPoint(first[1], 0, 1);
        const double off = std::hypot(first[2].x - 10, first[2].y);
        EXPECT_NEAR(off, c.expectedOffset, 1e-9) << c.turnDegrees;
        // Neighbouring outlines share the corner points.
        ExpectPoint(second[0], first[3].x, first[3].y);
        ExpectPoint(second[1], first[2].x, first[2].y);
        if (c.turnDegrees == 179.5) {
            ExpectPoint(first[2], 10, 1, 1e-9);
            ExpectPoint(first[3], 10, -1, 1e-9);
        }
        // The far end of an open polyline takes its segment's perpendicular.
        EXPECT_NEAR(std::hypot(second[2].x - second[3].x, second[2].y - second[3].y), 2.0, 1e-9);
    }
}

TEST_F(DrawBufferTest, WidePolylineClosedAndThin) {
    SetSharedPolyline(Square(0, 0, 10));
    ASSERT_EQ(buffer.AddWidePolyline(true, 2.0, nullptr, 0.0), 4u);
    // Each corner of the closed square is mitred; the last outline ends where the first begins.
    const std::vector<CGePoint> first = RunPoints(0);
    ExpectPoint(first[0], -1, -1, 1e-9);
    ExpectPoint(first[1], 1, 1, 1e-9);
    ExpectPoint(first[2], 9, 1, 1e-9);
    ExpectPoint(first[3], 11, -1, 1e-9);
    const std::vector<CGePoint> last = RunPoints(3);
    ExpectPoint(last[2], first[1].x, first[1].y, 1e-9);
    ExpectPoint(last[3], first[0].x, first[0].y, 1e-9);

    // A half width of 1 spans one device step of 1: thin, one run of the points with the closed flag.
    buffer.Reset();
    EXPECT_EQ(buffer.AddWidePolyline(true, 2.0, nullptr, 1.0), 1u);
    EXPECT_EQ(buffer.runFlags[0], kRunClosed);
    EXPECT_EQ(buffer.pointCount, 4u);
    // Through a chain that scales by 4 the same width is wide again.
    buffer.Reset();
    TransformLink link = TransformLink::Placement(0, 0, 0, 0, 4, 4, 0);
    EXPECT_EQ(buffer.AddWidePolyline(false, 2.0, &link, 1.0), 3u);
    EXPECT_EQ(buffer.runFlags[0], 23);

    // Fewer than two shared points draw nothing.
    buffer.Reset();
    SetSharedPolyline({{1, 1}});
    EXPECT_EQ(buffer.AddWidePolyline(false, 2.0, nullptr, 0.0), 0u);
    EXPECT_EQ(buffer.runCount, 0u);
}

TEST_F(DrawBufferTest, TaperedPolyline) {
    SetSharedPolyline({{0, 0}, {10, 0}, {20, 0}, {30, 0}});
    // Pairs (incoming, outgoing): a taper from 4 to 2 on the first segment, nothing on the second, a taper
    // up from 0 on the third.
    const double widths[] = {0, 4, 2, 0, 0, 0, 6, 0};
    EXPECT_EQ(buffer.AddWidePolylineTapered(false, widths, 3, nullptr, 0.0), 0u);  // too few pairs
    ASSERT_EQ(buffer.AddWidePolylineTapered(false, widths, 4, nullptr, 0.0), 3u);
    std::vector<CGePoint> q = RunPoints(0);
    EXPECT_EQ(buffer.runFlags[0], 23);
    ExpectPoint(q[0], 0, -2, 1e-9);
    ExpectPoint(q[1], 0, 2, 1e-9);
    ExpectPoint(q[2], 10, 1, 1e-9);
    ExpectPoint(q[3], 10, -1, 1e-9);
    EXPECT_EQ(buffer.runFlags[1], 0);
    EXPECT_EQ(buffer.RunPointCount(1), 2u);
    q = RunPoints(2);
    EXPECT_EQ(buffer.runFlags[2], 23);
    ExpectPoint(q[0], 20, 0, 1e-9);
    ExpectPoint(q[2], 30, 3, 1e-9);

    // With a device step of 1, half widths of 1 are thin: the second point collapses (both its widths
    // are thin), so the first outline narrows to it.
    buffer.Reset();
    const double thin[] = {0, 8, 2, 2, 0, 0, 0, 0};
    ASSERT_EQ(buffer.AddWidePolylineTapered(false, thin, 4, nullptr, 1.0), 3u);
    q = RunPoints(0);
    ExpectPoint(q[2], 10, 0, 1e-9);
    ExpectPoint(q[3], 10, 0, 1e-9);
    EXPECT_EQ(buffer.RunPointCount(1), 2u);
    EXPECT_EQ(buffer.RunPointCount(2), 2u);
}

TEST_F(DrawBufferTest, ReadingAnEmptyBuffer) {
    CGePoint p{3, 3};
    EXPECT_FALSE(buffer.FirstPoint(p));
    EXPECT_FALSE(buffer.LastPoint(p));
    CGeLine box{1, 2, 3, 4};
    buffer.GetExtents(box);
    EXPECT_EQ(box.x1, 0.0);
    EXPECT_EQ(box.y2, 0.0);
    EXPECT_EQ(buffer.Area(), 0.0);
    EXPECT_EQ(buffer.Length(), 0.0);
    EXPECT_EQ(buffer.ContainsPoint({0, 0}, true, true), 0);
    EXPECT_FALSE(buffer.CrossesBox({-1, -1, 1, 1}));
}

TEST_F(DrawBufferTest, ExtentsEndsAndReverse) {
    AddRun({{1, 5}, {-2, 3}}, false);
    AddRun(Square(4, -1, 2), true);
    buffer.AddPoint({0, 9});
    CGeLine box;
    buffer.GetExtents(box);
    EXPECT_EQ(box.x1, -2);
    EXPECT_EQ(box.y1, -1);
    EXPECT_EQ(box.x2, 6);
    EXPECT_EQ(box.y2, 9);
    CGePoint p;
    ASSERT_TRUE(buffer.FirstPoint(p));
    ExpectPoint(p, 1, 5);
    ASSERT_TRUE(buffer.LastPoint(p));
    ExpectPoint(p, 0, 9);

    const std::vector<CGePoint> before(buffer.points.begin(), buffer.points.begin() + 7);
    buffer.Reverse();
    EXPECT_EQ(buffer.runLengths[0], 1u);
    EXPECT_EQ(buffer.runFlags[1], kRunClosed);
    EXPECT_EQ(buffer.runLengths[2], 2u);
    ExpectPoint(buffer.points[0], 0, 9);
    buffer.Reverse();
    for (size_t i = 0; i < before.size(); ++i)
        ExpectPoint(buffer.points[i], before[i].x, before[i].y);
    EXPECT_EQ(buffer.runLengths[0], 2u);
    EXPECT_EQ(buffer.runFlags[1], kRunClosed);
}

TEST_F(DrawBufferTest, CrossesBoxCountsTheClosingSegmentOfClosedRunsOnly) {
    // An L whose closing segment (from (10, 10) back to (0, 0)) passes the box at (5, 5).
    const CGeLine box{4.5, 4.5, 5.5, 5.5};
    AddRun({{0, 0}, {10, 0}, {10, 10}}, false);
    EXPECT_FALSE(buffer.CrossesBox(box));
    buffer.Reset();
    AddRun({{0, 0}, {10, 0}, {10, 10}}, true);
    EXPECT_TRUE(buffer.CrossesBox(box));
    buffer.Reset();
    buffer.AddPoint({5, 5});  // one-point runs are not segments
    EXPECT_FALSE(buffer.CrossesBox(box));
}

TEST_F(DrawBufferTest, TransformMapsEveryPoint) {
    AddRun({{1, 0}, {2, 0}}, false);
    TransformLink inner = TransformLink::Placement(0, 0, 10, 0, 2, 2, 0);
    TransformLink outer = TransformLink::Placement(0, 0, 0, 0, 1, 1, std::numbers::pi / 2);
    inner.next = &outer;
    buffer.Transform(&inner);
    ExpectPoint(buffer.points[0], 0, 12, 1e-12);
    ExpectPoint(buffer.points[1], 0, 14, 1e-12);
}

TEST_F(DrawBufferTest, PolygonListRoundTrip) {
    AddRun({{0, 0}, {1, 0}, {1, 0}, {1, 1}}, true);
    ASSERT_TRUE(buffer.AddPoints(std::vector<CGePoint>{{5, 5}, {6, 6}}.data(), 2, kRunItemMark));
    PolygonList list;
    EXPECT_EQ(buffer.ToPolygonList(list), 2u);
    ASSERT_EQ(list.Count(), 2u);
    const auto* a = static_cast<const CItemPline*>(list.GetFirst());
    const auto* b = static_cast<const CItemPline*>(a->GetNextItem());
    EXPECT_EQ(a->Count(), 3u);  // the repeated point is dropped
    EXPECT_TRUE(a->IsClosed());
    EXPECT_EQ(a->userValue, 0u);
    EXPECT_FALSE(b->IsClosed());
    EXPECT_EQ(b->userValue, 1u);
    EXPECT_EQ(a->tag, kPolygonItemTag);

    // Back into a buffer as a filled group: the first run 19, the middle ones 17, the last 21.
    AddPointsPolygon(list, Square(0, 0, 3).data(), 4, true, 0);
    buffer.Reset();
    EXPECT_EQ(buffer.AddPolygons(list, 16), 3u);
    EXPECT_EQ(buffer.runFlags[0], 19);
    EXPECT_EQ(buffer.runFlags[1], 17);
    EXPECT_EQ(buffer.runFlags[2], 21);
    EXPECT_EQ(buffer.pointCount, 9u);
    buffer.Reset();
    EXPECT_EQ(buffer.AddPolygons(list, 1), 3u);
    EXPECT_EQ(buffer.runFlags[0], kRunClosed);
    EXPECT_EQ(buffer.runFlags[1], kRunClosed);
    buffer.Reset();
    EXPECT_EQ(buffer.AddPolygons(list, 0), 3u);
    EXPECT_EQ(buffer.runFlags[2], 0);

    // A group cut short by the run capacity still ends with its last flag.
    buffer.Allocate(100, 2);
    EXPECT_EQ(buffer.AddPolygons(list, 16), 2u);
    EXPECT_EQ(buffer.runFlags[0], 19);
    EXPECT_EQ(buffer.runFlags[1], 21);
}

TEST_F(DrawBufferTest, AppendRunToPolyline) {
    AddRun({{0, 0}, {1, 0}}, false);
    AddRun({{5, 5}, {5, 5.05}, {6, 5}}, false);
    CGePolyline poly;
    EXPECT_EQ(buffer.AppendRunTo(poly, 1, 0.1), 2u);  // the second point repeats the first within 0.1
    EXPECT_EQ(poly.Count(), 2u);
    EXPECT_EQ(buffer.AppendRunTo(poly, 7), 0u);
}

}  // namespace
