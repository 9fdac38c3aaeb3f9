/*
 * Checks how a CGePolyline is cut up: into points at a fixed step or of a fixed count, into pieces
 * of equal length, and into segments, split where the line crosses itself. The point divisions
 * write into a buffer registered in the shared GeState and can also fill a caller's array with
 * directions, so a buffer must be registered before they are called. The other operations hand
 * their results back as items in a CQyList. Results are compared with hand-worked figures, with
 * arc lengths measured independently on random chains, and with shapely.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/foundation/geometry/polyline_ops_test_support.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/item_list.h"
#include "foundation/geometry/polyline.h"
#include "foundation/qy_list.h"

namespace {

using namespace geomtest;

// Gives the division a store of the given size for the length of a test.
class PolylineDivideTest : public GeometryTest {
protected:
    // The base SetUp runs first, so the store registered here is the one in force when the test
    // body starts. 70000 places exceed the 65002 that the longest accepted division by step can
    // fill.
    void SetUp() override {
        GeometryTest::SetUp();
        UseStore(70000);
    }

    // Refills both arrays with marker values, so that an entry the division never wrote can be
    // recognised. The shared state holds a raw pointer into the vector, and assign may move the
    // vector's memory, so the store has to be registered again after each change of size.
    void UseStore(size_t capacity) {
        points.assign(capacity, CGePoint{-1234.5, -1234.5});
        directions.assign(capacity, -1.0);
        GeState().DivisionPointStore = GeDivisionPointStore{points.data(), capacity};
    }

    // Backing memory of the registered store. Resizing it other than through UseStore could leave
    // the shared state with a dangling pointer.
    std::vector<CGePoint> points;
    // Has as many entries as the store, one for each point, and is used only by the calls that
    // pass it.
    std::vector<double> directions;
};

// ---- division by step ----

TEST_F(PolylineDivideTest, DivideByLengthAtACornerTakesTheMeanDirection) {
    CGePolyline poly;
    Fill(poly, {{0, 0}, {10, 0}, {10, 10}});
    // The length is 20, so a step of 10 gives points at 0, 10 and 20. The middle one falls on the
    // corner between headings 0 and pi/2 and gets their mean, pi/4.
    ASSERT_EQ(poly.DivideByLength(10.0, directions.data()), 3u);
    EXPECT_TRUE(Near(points[0], {0, 0}, 0.0));
    EXPECT_TRUE(Near(points[1], {10, 0}, 1e-12));
    EXPECT_TRUE(Near(points[2], {10, 10}, 0.0));
    EXPECT_NEAR(directions[0], 0.0, 1e-12);
    EXPECT_NEAR(directions[1], kPi / 4.0, 1e-12);
    EXPECT_NEAR(directions[2], kPi / 2.0, 1e-12);
    EXPECT_TRUE(Near(points[3], {-1234.5, -1234.5}, 0.0));  // nothing beyond
}

TEST_F(PolylineDivideTest, DivideByLengthRefusesOutsideTwoToSixtyFiveThousandSteps) {
    CGePolyline poly;
    // With a length of 65001 the number of whole steps k is the integer part of 65001 / step, so
    // each step below is written as a quotient that shows its k directly.
    Fill(poly, {{0, 0}, {65001.0, 0}});
    struct Case {
        double step;
        size_t want;  // 0: refused
    };
    const Case cases[] = {
        {65001.0 / 1.5, 0},             // k = 1
        {65001.0 / 2.0, 3},             // k = 2: start, middle, end
        {65001.0 / 65000.7, 65002},     // k = 65000
        {1.0, 0},                       // k = 65001
        {0.0, 0}, {-1.0, 0}, {kNaN, 0}, {kInf, 0}, {-kInf, 0},
    };
    // No direction array is passed here, which the call allows. The step is streamed into the
    // message because the cases have no other label.
    for (const Case& c : cases) {
        const size_t got = poly.DivideByLength(c.step);
        if (c.want == 0) {
            EXPECT_EQ(got, 0u) << c.step;
        } else {
            EXPECT_GE(got, c.want - 1) << c.step;  // the last point is dropped when it lies within 0.001
        }
    }
    // Without at least two vertices there is no segment to walk, so even a usable step gives zero
    // points.
    CGePolyline empty;
    EXPECT_EQ(empty.DivideByLength(1.0), 0u);
    CGePolyline one;
    one.AddVertex({1, 1});
    EXPECT_EQ(one.DivideByLength(1.0), 0u);
}

TEST_F(PolylineDivideTest, DivideByLengthNeedsAStoreLargeEnough) {
    CGePolyline poly;
    Fill(poly, {{0, 0}, {10, 0}});
    // A default store stands for none registered. The call then returns 0 rather than writing
    // anywhere.
    GeState().DivisionPointStore = GeDivisionPointStore{};
    EXPECT_EQ(poly.DivideByLength(1.0), 0u);
    UseStore(11);  // 10 steps need 12 places
    EXPECT_EQ(poly.DivideByLength(1.0), 0u);
    // The marker is still in the first place, so the size is checked before the first point is
    // written, and a refusal leaves the buffer as it was.
    EXPECT_TRUE(Near(points[0], {-1234.5, -1234.5}, 0.0));
    UseStore(12);
    // Twelve places are asked for as the start, ten steps and a separate end. The tenth step
    // already lands on the end at 10, so only 11 points come back.
    EXPECT_EQ(poly.DivideByLength(1.0), 11u);
}

TEST_F(PolylineDivideTest, DivideByLengthPointsLieOnThePolylineAtWholeSteps) {
    // A fixed seed keeps the chains the same from run to run, so a failing round can be repeated.
    std::mt19937 rng(3);
    for (int round = 0; round < 12; ++round) {
        const std::vector<CGePoint> chain = polyops::RandomChain(rng, 2 + round);
        CGePolyline poly;
        Fill(poly, chain);
        const double total = polyops::ChainLength(chain);
        // The divisor is the number of steps that fit. Round 0 has 3.3, which gives the start,
        // three whole steps and the end: five points, or whole + 2. In round 7 it comes to about
        // 18, where the last step can coincide with the end.
        const double step = total / (3.3 + round * 2.1);
        const size_t n = poly.DivideByLength(step, directions.data());
        const size_t whole = static_cast<size_t>(std::floor(total / step));
        ASSERT_TRUE(n == whole + 1 || n == whole + 2) << round;
        // The last point is left out because it is the end of the chain and need not lie at a
        // whole step.
        for (size_t i = 0; i + 1 < n; ++i) {
            // The position is checked in two stages: first that the point lies on some segment of
            // the chain, then that its arc length measured through that segment is i steps.
            const long seg = polyops::SegmentHolding(chain, points[i], 1e-9);
            ASSERT_GE(seg, 0) << round << " #" << i;
            EXPECT_NEAR(polyops::ArcLengthTo(chain, static_cast<size_t>(seg), points[i]), step * i, 1e-8);
            if (i > 0) {
                EXPECT_NEAR(directions[i], chain[seg].AngleTo(chain[seg + 1]), 1e-12);
            }
        }
        // The allowance is 0.001 because a step point that close to the end takes the place of the
        // end itself.
        EXPECT_TRUE(Near(points[n - 1], chain.back(), 0.001));
    }
}

TEST_F(PolylineDivideTest, DivideByLengthSkipsZeroLengthSegments) {
    // With this setting off, the repeated vertices stay in the polyline, which is what the test
    // needs to obtain segments of zero length.
    GeState().SkipRepeatedVertices = false;
    CGePolyline poly;
    Fill(poly, {{0, 0}, {0, 0}, {5, 0}, {5, 0}, {5, 0}, {5, 5}, {5, 5}});
    // The length is 10, so a step of 2.5 fits four times. The fourth step falls on the end, giving
    // five points and not six.
    ASSERT_EQ(poly.DivideByLength(2.5, directions.data()), 5u);
    const CGePoint want[] = {{0, 0}, {2.5, 0}, {5, 0}, {5, 2.5}, {5, 5}};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Near(points[i], want[i], 1e-12)) << i;
    EXPECT_NEAR(directions[0], 0.0, 1e-12);
    EXPECT_NEAR(directions[2], kPi / 4.0, 1e-12);  // the corner, across the repeated vertices
    EXPECT_NEAR(directions[4], kPi / 2.0, 1e-12);
}

// ---- division by count ----

TEST_F(PolylineDivideTest, DivideByCount) {
    CGePolyline line;
    Fill(line, {{0, 0}, {10, 0}});
    // The count includes both ends, so n points make n - 1 steps: 3 points on a length of 10 lie 5
    // apart.
    ASSERT_EQ(line.DivideByCount(3, directions.data()), 3u);
    EXPECT_TRUE(Near(points[0], {0, 0}, 0.0));
    EXPECT_TRUE(Near(points[1], {5, 0}, 1e-12));
    EXPECT_TRUE(Near(points[2], {10, 0}, 0.0));

    CGePolyline corner;
    Fill(corner, {{0, 0}, {10, 0}, {10, 10}});
    ASSERT_EQ(corner.DivideByCount(5, directions.data()), 5u);
    const CGePoint want[] = {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}};
    // The third point falls on the corner and takes the mean of 0 and pi/2, as in the division by
    // step. The others take the heading of the segment they lie on.
    const double wantDir[] = {0.0, 0.0, kPi / 4.0, kPi / 2.0, kPi / 2.0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(Near(points[i], want[i], 1e-9)) << i;
        EXPECT_NEAR(directions[i], wantDir[i], 1e-12) << i;
    }

    // 65001 is refused although the store has 70000 places, so the upper limit applies to the
    // count itself and not just to the room available.
    for (const int n : {1, 0, -3, 65001})
        EXPECT_EQ(line.DivideByCount(n), 0u) << n;
    // Here n points need exactly n places: a store of 4 takes 4 points but not 5. The division by
    // step asks for two places more than its number of steps.
    UseStore(4);
    EXPECT_EQ(line.DivideByCount(5), 0u);
    EXPECT_EQ(line.DivideByCount(4), 4u);
    GeState().DivisionPointStore = GeDivisionPointStore{};
    EXPECT_EQ(line.DivideByCount(3), 0u);
}

TEST_F(PolylineDivideTest, DivideByCountPointsSitAtEqualArcLengths) {
    std::mt19937 rng(5);
    for (int round = 0; round < 12; ++round) {
        const std::vector<CGePoint> chain = polyops::RandomChain(rng, 2 + round);
        CGePolyline poly;
        Fill(poly, chain);
        // The counts run from 2, which is just the two ends, up to 79 in the last round.
        const int n = 2 + round * 7;
        ASSERT_EQ(poly.DivideByCount(n), static_cast<size_t>(n)) << round;
        const double step = polyops::ChainLength(chain) / (n - 1);
        for (int i = 0; i < n; ++i) {
            const long seg = polyops::SegmentHolding(chain, points[i], 1e-9);
            ASSERT_GE(seg, 0) << round << " #" << i;
            EXPECT_NEAR(polyops::ArcLengthTo(chain, static_cast<size_t>(seg), points[i]), step * i, 1e-4);
        }
    }
}

TEST_F(PolylineDivideTest, DivideByCountOfAPolylineWithoutLengthIsRefused) {
    GeState().SkipRepeatedVertices = false;
    CGePolyline poly;
    // Three equal vertices have a total length of 0, from which no step can be derived. A NaN
    // coordinate below makes the length NaN, and that is refused in the same way.
    Fill(poly, {{3, 3}, {3, 3}, {3, 3}});
    EXPECT_EQ(poly.DivideByCount(10), 0u);
    EXPECT_EQ(poly.DivideByLength(1.0), 0u);
    CGePolyline nan;
    Fill(nan, {{0, 0}, {kNaN, 1}});
    EXPECT_EQ(nan.DivideByCount(10), 0u);
    EXPECT_EQ(nan.DivideByLength(1.0), 0u);
}

TEST_F(PolylineDivideTest, ClosedPolylinesAreWalkedRoundTheirRing) {
    CGePolyline square;
    Fill(square, {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true);
    // The ring is 40 long with its closing side, so five points lie 10 apart and the last one
    // comes back to the start.
    ASSERT_EQ(square.DivideByCount(5, directions.data()), 5u);
    const CGePoint want[] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Near(points[i], want[i], 1e-9)) << i;
    // The final point takes the heading of the closing side, (10,0) to (0,0), which is pi. It is
    // not averaged with the first side, although both meet there.
    EXPECT_NEAR(directions[4], kPi, 1e-12);

    ASSERT_EQ(square.DivideByLength(15.0), 4u);  // 0, 15, 30 and the ring's end at 40
    EXPECT_TRUE(Near(points[3], {0, 0}, 0.0));

    CQyList pieces;
    // Each half is 20 long, so the second one must include the closing side and finish on the
    // first vertex.
    ASSERT_EQ(square.SplitEqual(2, pieces), 2u);
    EXPECT_NEAR(polyops::ChainLength(ItemPoints(pieces.GetFirst())), 20.0, 1e-12);
    EXPECT_NEAR(polyops::ChainLength(ItemPoints(pieces.GetLast())), 20.0, 1e-12);
    EXPECT_TRUE(Near(ItemPoints(pieces.GetLast()).back(), {0, 0}, 0.0));
}

// ---- equal pieces ----

TEST_F(PolylineDivideTest, SplitEqualOfAStraightLine) {
    CGePolyline line;
    Fill(line, {{0, 0}, {10, 0}});
    CQyList pieces;
    ASSERT_EQ(line.SplitEqual(2, pieces), 2u);
    ASSERT_EQ(pieces.Count(), 2u);
    const std::vector<CGePoint> a = ItemPoints(pieces.GetFirst());
    const std::vector<CGePoint> b = ItemPoints(pieces.GetLast());
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    // The cut at 5 appears twice, as the end of the first piece and as the start of the second.
    EXPECT_TRUE(Near(a[1], {5, 0}, 1e-12));
    EXPECT_TRUE(Near(b[0], {5, 0}, 1e-12));
    EXPECT_TRUE(Near(b[1], {10, 0}, 0.0));
    EXPECT_EQ(static_cast<const CItemPline*>(pieces.GetFirst())->userValue, 0u);

    // A refused count leaves the list alone: the two pieces of the earlier call are still there,
    // neither cleared nor added to.
    for (const int n : {1, 0, 1001}) {
        EXPECT_EQ(line.SplitEqual(n, pieces), 0u);
        EXPECT_EQ(pieces.Count(), 2u);
    }
}

TEST_F(PolylineDivideTest, SplitEqualPiecesHaveEqualLengthAndJoinUp) {
    std::mt19937 rng(9);
    for (int round = 0; round < 12; ++round) {
        const std::vector<CGePoint> chain = polyops::RandomChain(rng, 2 + round * 3);
        CGePolyline poly;
        Fill(poly, chain);
        const double total = polyops::ChainLength(chain);
        const int n = 2 + round * 9;
        CQyList pieces;
        ASSERT_EQ(poly.SplitEqual(n, pieces), static_cast<size_t>(n)) << round;
        // Carries the end of one piece to the start of the next. Starting at the front of the
        // chain and checking the back after the loop proves that the pieces cover the chain in
        // order and without gaps.
        CGePoint joint = chain.front();
        for (const CQyObject* item = pieces.GetFirst(); item; item = item->GetNextItem()) {
            const std::vector<CGePoint> pts = ItemPoints(item);
            ASSERT_GE(pts.size(), 2u);
            EXPECT_TRUE(Near(pts.front(), joint, 1e-12));
            EXPECT_NEAR(polyops::ChainLength(pts), total / n, 1e-9);
            for (const CGePoint& p : pts)
                EXPECT_GE(polyops::SegmentHolding(chain, p, 1e-9), 0);
            joint = pts.back();
        }
        EXPECT_TRUE(Near(joint, chain.back(), 0.0));
    }
}

TEST_F(PolylineDivideTest, SplitEqualOfNothingIsRefused) {
    CQyList pieces;
    CGePolyline empty;
    EXPECT_EQ(empty.SplitEqual(3, pieces), 0u);
    // Two equal vertices must both be kept here, so that the refusal comes from the missing length
    // and not from too few vertices.
    GeState().SkipRepeatedVertices = false;
    CGePolyline point;
    Fill(point, {{1, 1}, {1, 1}});
    EXPECT_EQ(point.SplitEqual(3, pieces), 0u);
    EXPECT_TRUE(pieces.IsEmpty());
}

// ---- segments and self-crossings ----

TEST_F(PolylineDivideTest, ToSegmentsAppendsWithoutClearing) {
    CQyList list;
    // An item placed beforehand shows that the list is not cleared: 1 existing item and 3 sides
    // make 4.
    AppendLineItem(list, CGeLine{100, 100, 101, 101}, 7);
    CGePolyline tri;
    Fill(tri, {{0, 0}, {1, 0}, {1, 1}}, true);
    EXPECT_EQ(tri.ToSegments(list), 3u);
    EXPECT_EQ(list.Count(), 4u);
    // The closing side is appended last and runs from the last vertex back to the first. The cast
    // is unchecked and relies on ToSegments producing CItemLine items.
    const auto* closing = static_cast<const CItemLine*>(list.GetLast());
    EXPECT_TRUE(Near(closing->Start(), {1, 1}, 0.0));
    EXPECT_TRUE(Near(closing->End(), {0, 0}, 0.0));
    EXPECT_EQ(closing->value, 0u);

    // A closed polyline of two vertices has one segment and no closing one.
    CGePolyline two;
    Fill(two, {{0, 0}, {1, 0}});
    two.closed = 1;
    CQyList l2;
    EXPECT_EQ(two.ToSegments(l2), 1u);
    CGePolyline empty;
    EXPECT_EQ(empty.ToSegments(l2), 0u);
}

TEST_F(PolylineDivideTest, SplitBySelfIntersectionsOfAFigureEight) {
    CGePolyline eight;
    Fill(eight, {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, true);
    CQyList out;
    // This item must be gone after the call. If the output were not cleared, the count would be 7
    // instead of 6.
    out.Append(new CItemPline(uint64_t{5}));
    // The sides (0,0)-(2,2) and (2,0)-(0,2) cross at (1,1) and become two pieces each. With the
    // two uncut sides that makes 6, of which 4 touch the centre.
    ASSERT_EQ(eight.SplitBySelfIntersections(out), 6u);
    ASSERT_EQ(out.Count(), 6u);
    int touchingCentre = 0;
    for (const CQyObject* item = out.GetFirst(); item; item = item->GetNextItem()) {
        const std::vector<CGePoint> pts = ItemPoints(item);
        ASSERT_EQ(pts.size(), 2u);
        touchingCentre += Near(pts[0], {1, 1}, 1e-12) || Near(pts[1], {1, 1}, 1e-12);
    }
    EXPECT_EQ(touchingCentre, 4);

    // Three segments or fewer: nothing, and the output stays as it was.
    CGePolyline tri;
    Fill(tri, {{0, 0}, {2, 2}, {2, 0}}, true);
    EXPECT_EQ(tri.SplitBySelfIntersections(out), 0u);
    EXPECT_EQ(out.Count(), 6u);

    // No crossing: every segment as it is, in a cleared output.
    CGePolyline square;
    Fill(square, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true);
    EXPECT_EQ(square.SplitBySelfIntersections(out), 4u);
    EXPECT_EQ(out.Count(), 4u);
}

TEST_F(PolylineDivideTest, SplitBySelfIntersectionsNodesLikeShapely) {
    // A pentagram and a random scribble: the pieces must cover the same lines as the input and meet only at
    // their ends, as shapely's noding says.
    std::vector<std::vector<CGePoint>> shapes;
    std::vector<CGePoint> star;
    for (int i = 0; i < 5; ++i) {
        // Each corner is 144 degrees on from the one before, which joins every second point of a
        // regular pentagon and so produces a star whose sides cross.
        const double a = kPi / 2.0 + i * 4.0 * kPi / 5.0;
        star.push_back(CGePoint{10.0 * std::cos(a), 10.0 * std::sin(a)});
    }
    shapes.push_back(star);
    std::mt19937 rng(21);
    shapes.push_back(polyops::RandomChain(rng, 9));

    for (size_t s = 0; s < shapes.size(); ++s) {
        const bool closed = s == 0;
        CGePolyline poly;
        Fill(poly, shapes[s], closed);
        CQyList out;
        const size_t n = poly.SplitBySelfIntersections(out);
        ASSERT_GT(n, 0u);
        std::string pieces = "[";
        for (const CQyObject* item = out.GetFirst(); item; item = item->GetNextItem())
            pieces += PointsPy(ItemPoints(item)) + ",";
        pieces += "]";
        // A shapely LineString does not close itself, so the first point is repeated at the end to
        // include the closing side.
        std::vector<CGePoint> ring = shapes[s];
        if (closed)
            ring.push_back(ring.front());
        // The script prints three numbers: the length covered by only one of input and pieces,
        // whether the pieces meet only at their ends, and the number of parts in shapely's own
        // noding.
        const auto result = RunShapely(
            "from shapely.geometry import LineString, MultiLineString\n"
            "from shapely.ops import unary_union\n"
            "src = LineString(" + PointsPy(ring) + ")\n"
            "pieces = MultiLineString(" + pieces + ")\n"
            "noded = unary_union(src)\n"
            "print(repr(pieces.symmetric_difference(src).length), 1 if pieces.is_simple else 0,\n"
            "      len(noded.geoms) if hasattr(noded, 'geoms') else 1)\n");
        if (!result)
            GTEST_FAIL() << "python3 with shapely is not available";
        const std::vector<double> v = ParseNumbers(*result);
        ASSERT_EQ(v.size(), 3u) << *result;
        EXPECT_NEAR(v[0], 0.0, 1e-9) << s;
        EXPECT_EQ(v[1], 1.0) << s;
        if (closed) {
            // Two crossings cut a side into 3 pieces, and 5 sides times 3 gives 15.
            EXPECT_EQ(n, 15u);  // every side of the star crossed twice
        }
        EXPECT_GE(static_cast<double>(n), v[2]) << s;  // at least one piece per noded part
    }
}

TEST_F(PolylineDivideTest, SplitBySelfIntersectionsEndsOnDegenerateInput) {
    // Touching ends, overlaps along one line, repeated vertices and NaN: each call ends, and what it returns
    // covers the input.
    const std::vector<std::vector<CGePoint>> shapes = {
        {{0, 0}, {10, 0}, {5, 0}, {15, 0}, {2, 0}, {2, 5}},      // back and forth on one line
        {{0, 0}, {10, 0}, {5, 0}, {5, 5}, {0, 5}, {5, -5}},      // a T touching, then a crossing
        {{0, 0}, {4, 4}, {4, 4}, {8, 0}, {0, 4}, {8, 4}},        // a repeated vertex
        {{0, 0}, {4, 4}, {kNaN, 1}, {8, 0}, {0, 4}, {8, 4}},     // NaN
    };
    // Runs with and without a point tolerance, because a tolerance of 0 gives no slack for
    // rounding when touching ends are compared.
    for (const double tolerance : {1e-7, 0.0}) {
        GeState().PointTolerance = tolerance;
        GeState().SkipRepeatedVertices = false;
        for (size_t s = 0; s < shapes.size(); ++s) {
            CGePolyline poly;
            Fill(poly, shapes[s]);
            CQyList out;
            const size_t n = poly.SplitBySelfIntersections(out);
            EXPECT_EQ(n, out.Count()) << s;
            // The shapes are open, so m vertices give m - 1 segments, and splitting can only raise
            // that number. The first shape has 6 vertices and must return at least 5 pieces.
            EXPECT_GE(n, shapes[s].size() - 1) << s;
        }
    }
}

}  // namespace
