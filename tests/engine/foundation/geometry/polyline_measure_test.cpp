/*
 * Checks measuring along and across a CGePolyline: the distance and foot of a point, the width to
 * the opposite side, and the lookup, insertion, extraction and trimming of places given by arc
 * length. The operations that take a place by its arc length work from distances stored in the
 * vertices, so ComputeDistances is called after the vertices are filled in and before those
 * operations. Expected values come from shapely, from arc lengths measured separately on the same
 * chain, or from small figures worked by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/foundation/geometry/polyline_ops_test_support.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/polyline.h"

namespace {

using namespace geomtest;

using PolylineMeasureTest = GeometryTest;

// ---- distance to a point ----

TEST_F(PolylineMeasureTest, DistToPointMatchesShapelyDistanceAndProjection) {
    // The fixed seed gives the same chain and query points in each run, so a failing index can be
    // looked up again.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(-60.0, 60.0);
    const std::vector<CGePoint> chain = polyops::RandomChain(rng, 9);
    std::vector<CGePoint> queries;
    for (int i = 0; i < 60; ++i)
        queries.push_back(CGePoint{coord(rng), coord(rng)});

    // One line is printed per query with two numbers, the distance and the arc length of the
    // nearest point. The parsed list therefore holds query i at 2 * i and 2 * i + 1.
    const auto out = RunShapely(
        "from shapely.geometry import LineString, Point\n"
        "l = LineString(" + PointsPy(chain) + ")\n"
        "for q in " + PointsPy(queries) + ":\n"
        "    p = Point(q)\n"
        "    print(repr(l.distance(p)), repr(l.project(p)))\n");
    if (!out)
        GTEST_FAIL() << "python3 with shapely is not available";
    const std::vector<double> want = ParseNumbers(*out);
    ASSERT_EQ(want.size(), 2 * queries.size());

    CGePolyline poly;
    Fill(poly, chain);
    for (size_t i = 0; i < queries.size(); ++i) {
        CGePoint nearest;
        double along = -1.0;
        const double d = poly.DistToPoint(queries[i], &nearest, &along);
        EXPECT_NEAR(d, want[2 * i], 1e-9) << i;
        EXPECT_NEAR(along, want[2 * i + 1], 1e-9) << i;
        // Ties the outputs together: the returned point must itself be as far from the query as
        // the returned distance says.
        EXPECT_NEAR(std::hypot(nearest.x - queries[i].x, nearest.y - queries[i].y), d, 1e-9);
    }
}

TEST_F(PolylineMeasureTest, DistToPointIgnoresClosingSegmentAndHandlesDegenerateInput) {
    CGePolyline square;
    Fill(square, {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true);
    // Next to the closing segment (10,0)-(0,0), which is not measured: the sides x = 0 and x = 10 are
    // nearest, and of equal candidates the first wins.
    CGePoint near{99, 99};
    double along = -1.0;
    // The sides x = 0 and x = 10 are both 5 away. The first gives the foot (0,1), which lies 1
    // along the polyline.
    EXPECT_NEAR(square.DistToPoint({5, 1}, &near, &along), 5.0, 1e-12);
    EXPECT_TRUE(Near(near, {0, 1}, 1e-12));
    EXPECT_NEAR(along, 1.0, 1e-12);
    // This point lies on the closing segment, so the distance would be 0 if that segment were
    // measured.
    EXPECT_NEAR(square.DistToPoint({5, 0}, &near, &along), 5.0, 1e-12);
    EXPECT_TRUE(Near(near, {0, 0}, 1e-12));
    EXPECT_EQ(along, 0.0);

    CGePolyline one;
    one.AddVertex({3, 4});
    // Preset values show which outputs a polyline of one vertex writes: the distance along is set
    // to 0, while the nearest point is left alone. A result of 0 therefore does not mean that the
    // query lies on the polyline.
    near = CGePoint{7, 7};
    along = 5.0;
    EXPECT_EQ(one.DistToPoint({0, 0}, &near, &along), 0.0);
    EXPECT_EQ(along, 0.0);
    EXPECT_TRUE(Near(near, {7, 7}, 0.0));  // not written

    CGePolyline empty;
    EXPECT_EQ(empty.DistToPoint({1, 1}), 0.0);

    // A zero-length segment is its point; the first of equal candidates wins.
    GeState().SkipRepeatedVertices = false;
    CGePolyline repeated;
    Fill(repeated, {{0, 0}, {0, 0}, {10, 0}});
    along = -1.0;
    // The offset from (0,0) is 3 by 4, hence the distance 5. The zero-length segment and the start
    // of the next one tie at that point.
    EXPECT_NEAR(repeated.DistToPoint({-3, 4}, &near, &along), 5.0, 1e-12);
    EXPECT_EQ(along, 0.0);
    EXPECT_TRUE(Near(near, {0, 0}, 0.0));
}

TEST_F(PolylineMeasureTest, SignedDistToIsPositiveOnTheRight) {
    CGePolyline line;
    Fill(line, {{0, 0}, {10, 0}, {10, 10}});
    struct Case {
        CGePoint p;
        double want;
    };
    // Only segments on which the perpendicular foot falls take part, and the distance to a bare
    // corner never does. For (-1,5) the first segment drops out because x = -1 is before its
    // start, leaving the second one 11 away on its right, with the point on the left. A result of
    // 0 can therefore also mean that no foot exists.
    const Case cases[] = {
        {{5, -2}, 2.0},    // right of the first segment
        {{5, 3}, -3.0},    // left of the first, the second segment's foot is outside it
        {{12, 5}, 2.0},    // right of the second segment (heading north, east is right)
        {{9, 1}, -1.0},    // left of both, the smaller magnitude wins
        {{-1, 5}, -11.0},  // the foot on the second segment counts, however far away
        {{15, -3}, 0.0},   // no foot on any segment
        {{20, -5}, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(line.SignedDistTo(c.p), c.want, 1e-12) << c.p.x << "," << c.p.y;

    // The closing segment counts for a closed polyline: a clockwise square has its inside on the right.
    CGePolyline square;
    Fill(square, {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true);
    // The closing side runs west from (10,0) to (0,0), so its right is north. That makes (5,1) +1
    // and (5,-2) below it -2.
    EXPECT_NEAR(square.SignedDistTo({5, 1}), 1.0, 1e-12);
    EXPECT_NEAR(square.SignedDistTo({5, -2}), -2.0, 1e-12);
    square.closed = 0;
    // Opened, the square loses that side. The top runs east at y = 10 with south on its right, so
    // (5,-2) is +12 from it.
    EXPECT_NEAR(square.SignedDistTo({5, -2}), 12.0, 1e-12);  // now only the top side has its foot

    CGePolyline empty;
    EXPECT_EQ(empty.SignedDistTo({1, 1}), 0.0);
}

TEST_F(PolylineMeasureTest, SnapPerpendicularTakesTheFootNearestTheReference) {
    CGePolyline line;
    // The two segments meet at a right angle, so a point between them has a foot on each, and the
    // reference decides which one is returned.
    Fill(line, {{0, 0}, {10, 0}, {10, 10}});
    CGePoint foot;
    // From (5, 5): feet (5, 0) on the first segment and (10, 5) on the second.
    ASSERT_TRUE(line.SnapPerpendicular({5, 5}, {6, 0}, 0.0, foot));
    EXPECT_TRUE(Near(foot, {5, 0}, 1e-12));
    // The reference (10,6) is 1 from the foot (10,5) but about 7.8 from (5,0), so the choice
    // changes although the point itself has not moved.
    ASSERT_TRUE(line.SnapPerpendicular({5, 5}, {10, 6}, 0.0, foot));
    EXPECT_TRUE(Near(foot, {10, 5}, 1e-12));

    // A point on a segment's line has no perpendicular on that segment.
    ASSERT_TRUE(line.SnapPerpendicular({5, 0}, {5, 0}, 0.1, foot));
    EXPECT_TRUE(Near(foot, {10, 0}, 1e-12));  // the foot on the second segment's line
    CGePolyline single;
    Fill(single, {{0, 0}, {10, 0}});
    // An offset of 0.00005 still counts as lying on the line. With no other segment to offer a
    // foot, the call fails.
    EXPECT_FALSE(single.SnapPerpendicular({5, 0.00005}, {5, 0}, 1.0, foot));

    // The aperture lengthens the segments at both ends.
    EXPECT_FALSE(single.SnapPerpendicular({-1, 3}, {0, 0}, 0.5, foot));
    // The foot at x = -1 lies 1 before the start. An aperture of 0.5 reaches only to -0.5 and
    // fails, while 1.5 reaches to -1.5 and succeeds.
    ASSERT_TRUE(single.SnapPerpendicular({-1, 3}, {0, 0}, 1.5, foot));
    EXPECT_TRUE(Near(foot, {-1, 0}, 1e-12));
    ASSERT_TRUE(single.SnapPerpendicular({10.5, 3}, {0, 0}, 1.0, foot));
    EXPECT_TRUE(Near(foot, {10.5, 0}, 1e-12));
}

TEST_F(PolylineMeasureTest, WidthAcrossFindsTheOppositeSide) {
    // Both orders are tried because the interior is on the right of a clockwise outline and on the
    // left of a counter-clockwise one, and the ray must go inward in either case.
    for (const bool clockwise : {true, false}) {
        CGePolyline rect;
        if (clockwise)
            Fill(rect, {{0, 0}, {0, 4}, {10, 4}, {10, 0}}, true);
        else
            Fill(rect, {{0, 0}, {10, 0}, {10, 4}, {0, 4}}, true);
        // WidthAcross finds its start from the stored distances, so they have to be computed
        // first.
        rect.ComputeDistances();
        CGePoint opposite;
        CGePoint start;
        SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
        // 2 along the first side.
        ASSERT_TRUE(rect.WidthAcross(2.0, 0.0, opposite, &start));
        // The start differs because the first side differs: clockwise it is the left side of
        // length 4, and the ray crosses the width of 10. Otherwise it is the bottom side, and the
        // ray crosses the height of 4. A length of 0.0 does not limit the ray, whereas 3.0 below
        // is too short for both.
        if (clockwise) {
            EXPECT_TRUE(Near(start, {0, 2}, 1e-12));
            EXPECT_TRUE(Near(opposite, {10, 2}, 1e-9));
        } else {
            EXPECT_TRUE(Near(start, {2, 0}, 1e-12));
            EXPECT_TRUE(Near(opposite, {2, 4}, 1e-9));
        }
        // A ray too short to reach across.
        EXPECT_FALSE(rect.WidthAcross(2.0, 3.0, opposite));
        // Beyond the stored distances (the closing segment carries none).
        EXPECT_FALSE(rect.WidthAcross(100.0, 0.0, opposite));
        // NaN is refused like a distance beyond the end.
        EXPECT_FALSE(rect.WidthAcross(kNaN, 0.0, opposite));
    }
    CGePolyline open;
    // The same corners without closing enclose nothing to measure across, so the call is refused.
    Fill(open, {{0, 0}, {0, 4}, {10, 4}, {10, 0}});
    open.ComputeDistances();
    CGePoint opposite;
    EXPECT_FALSE(open.WidthAcross(2.0, 0.0, opposite));
}

TEST_F(PolylineMeasureTest, WidthAcrossAtAnOddDistanceIgnoresItsOwnStart) {
    // Points chosen so that the ray's own start comes back from the intersection a rounding error away.
    CGePolyline poly;
    Fill(poly, {{0.1, 0.3}, {0.7, 9.1}, {7.3, 8.9}, {6.9, 0.2}}, true);
    poly.ComputeDistances();
    // The distance stored in the last vertex stops short of the closing side, so all the starts
    // lie on the first three sides.
    const double total = poly.Last()->distance;
    for (int i = 1; i < 50; ++i) {
        const double along = total * i / 50.0;
        CGePoint opposite;
        CGePoint start;
        ASSERT_TRUE(poly.WidthAcross(along, 0.0, opposite, &start)) << along;
        // The outline is several units wide, so a gap above 1 rules out the ray's own start being
        // returned as the opposite point.
        EXPECT_GT(std::hypot(opposite.x - start.x, opposite.y - start.y), 1.0) << along;
        EXPECT_NEAR(poly.SignedDistTo(opposite), 0.0, 1e-9);  // on the outline
    }
}

// ---- stored distances ----

TEST_F(PolylineMeasureTest, PointAtDistanceLiesOnThePolylineAtThatArcLength) {
    std::mt19937 rng(11);
    for (int round = 0; round < 10; ++round) {
        const std::vector<CGePoint> chain = polyops::RandomChain(rng, 3 + round);
        CGePolyline poly;
        Fill(poly, chain);
        poly.ComputeDistances();
        const double total = polyops::ChainLength(chain);
        EXPECT_NEAR(poly.Last()->distance, total, 1e-9);
        std::uniform_real_distribution<double> at(0.0, total);
        for (int k = 0; k < 40; ++k) {
            // The first two rounds take the exact start and end, the places where a range check is
            // most likely to go wrong. The rest are random.
            const double x = k == 0 ? 0.0 : k == 1 ? total : at(rng);
            CGePoint p;
            double dir = -1.0;
            // The stored end and the separately summed length can differ by a rounding error.
            // Asking for the stored value keeps the end from falling just outside and being
            // refused.
            const double xs = k == 1 ? poly.Last()->distance : x;
            ASSERT_TRUE(poly.PointAtDistance(xs, p, &dir)) << x;
            const long seg = polyops::SegmentHolding(chain, p, 1e-9);
            ASSERT_GE(seg, 0) << x;
            EXPECT_NEAR(polyops::ArcLengthTo(chain, static_cast<size_t>(seg), p), x, 1e-8);
            EXPECT_NEAR(dir, chain[seg].AngleTo(chain[seg + 1]), 1e-12);
        }
    }
}

TEST_F(PolylineMeasureTest, PointAtDistanceOffThePolylineGivesAnEnd) {
    CGePolyline poly;
    Fill(poly, {{0, 0}, {10, 0}, {10, 10}});
    poly.ComputeDistances();
    CGePoint p;
    // A direction of 5 is preset so that the 0 expected after the failed call proves that it was
    // written.
    double dir = 5.0;
    EXPECT_FALSE(poly.PointAtDistance(-1.0, p, &dir));
    EXPECT_TRUE(Near(p, {0, 0}, 0.0));
    EXPECT_EQ(dir, 0.0);
    // The length is 20, so 20.5 is past the end. The result is false, but the point is still set
    // to the last vertex.
    EXPECT_FALSE(poly.PointAtDistance(20.5, p, &dir));
    EXPECT_TRUE(Near(p, {10, 10}, 0.0));
    EXPECT_FALSE(poly.PointAtDistance(kNaN, p, &dir));
    // 10 is both the end of the first segment and the start of the second, whose heading is pi/2.
    // The 0 expected below shows that the first one is taken and no mean is formed.
    ASSERT_TRUE(poly.PointAtDistance(10.0, p, &dir));
    EXPECT_TRUE(Near(p, {10, 0}, 0.0));
    EXPECT_EQ(dir, 0.0);  // the first segment holding the distance

    CGePolyline empty;
    EXPECT_FALSE(empty.PointAtDistance(0.0, p, &dir));
    CGePolyline one;
    one.AddVertex({2, 3});
    one.ComputeDistances();
    // One vertex gives no segment and hence false, yet the point is set to that vertex.
    EXPECT_FALSE(one.PointAtDistance(0.0, p));
    EXPECT_TRUE(Near(p, {2, 3}, 0.0));
}

TEST_F(PolylineMeasureTest, InsertVertexAtDistance) {
    CGePolyline poly;
    Fill(poly, {{0, 0}, {10, 0}, {10, 10}}, true);
    poly.ComputeDistances();
    // A distance that falls on an existing vertex returns that vertex and inserts nothing, which
    // the count of 4 after the next insertion confirms.
    EXPECT_EQ(poly.InsertVertexAtDistance(0.0), poly.First());
    EXPECT_EQ(poly.InsertVertexAtDistance(10.0), poly.VertexAt(1));
    EXPECT_EQ(poly.InsertVertexAtDistance(20.0), poly.VertexAt(2));

    CGeVertex* v = poly.InsertVertexAtDistance(4.0);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(poly.Count(), 4u);
    EXPECT_EQ(poly.VertexAt(1), v);
    EXPECT_TRUE(Near(v->Point(), {4, 0}, 0.0));
    // The new vertex carries its own distance, so the stored distances stay in rising order and
    // further calls need no new ComputeDistances.
    EXPECT_EQ(v->distance, 4.0);
    EXPECT_EQ(v->flags, 0);
    EXPECT_EQ(v->bulge, 0.0);

    // The closing segment (10,10) -> (0,0), of length 10*sqrt(2): the first vertex stands for its end.
    const double ring = 20.0 + 10.0 * std::sqrt(2.0);
    // This is halfway along the closing segment, at (5,5). The new vertex goes to the end of the
    // list, since that segment runs from the last vertex to the first.
    v = poly.InsertVertexAtDistance(20.0 + 5.0 * std::sqrt(2.0));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(poly.Last(), v);
    EXPECT_EQ(poly.Count(), 5u);
    EXPECT_TRUE(Near(v->Point(), {5, 5}, 1e-12));
    // After an insertion on the closing segment the first vertex stores the length of the whole
    // ring, about 34.14, and no longer 0.
    EXPECT_NEAR(poly.First()->distance, ring, 1e-12);

    EXPECT_EQ(poly.InsertVertexAtDistance(ring + 1.0), nullptr);
    EXPECT_EQ(poly.InsertVertexAtDistance(-1.0), nullptr);
    EXPECT_EQ(poly.InsertVertexAtDistance(kNaN), nullptr);
    EXPECT_EQ(poly.Count(), 5u);

    CGePolyline open;
    Fill(open, {{0, 0}, {10, 0}});
    open.ComputeDistances();
    // An open polyline has no closing segment to continue on, so 11 on a length of 10 gives null.
    EXPECT_EQ(open.InsertVertexAtDistance(11.0), nullptr);
    CGePolyline empty;
    EXPECT_EQ(empty.InsertVertexAtDistance(0.0), nullptr);
}

TEST_F(PolylineMeasureTest, ExtractRange) {
    CGePolyline poly;
    Fill(poly, {{0, 0}, {10, 0}, {10, 10}, {20, 10}});
    poly.ComputeDistances();
    // Here reached tells whether the polyline extends as far as b. It can be false although points
    // were extracted: 5 to 40 on a length of 30 still gives everything from 5 to the end.
    struct Case {
        double a, b;
        bool reached;
        std::vector<CGePoint> want;
    };
    const Case cases[] = {
        {2, 8, true, {{2, 0}, {8, 0}}},
        {0, 10, true, {{0, 0}, {10, 0}}},
        {5, 15, true, {{5, 0}, {10, 0}, {10, 5}}},
        {10, 25, true, {{10, 0}, {10, 10}, {15, 10}}},
        {5, 30, true, {{5, 0}, {10, 0}, {10, 10}, {20, 10}}},
        {5, 40, false, {{5, 0}, {10, 0}, {10, 10}, {20, 10}}},
        {35, 40, false, {}},
        {kNaN, 5, false, {}},
    };
    for (const Case& c : cases) {
        CGePolyline out;
        // A stray vertex and the closed flag show that the output is emptied and opened first,
        // even when nothing is extracted.
        out.AddVertex({99, 99});
        out.closed = 1;
        EXPECT_EQ(poly.ExtractRange(c.a, c.b, out), c.reached) << c.a << ".." << c.b;
        EXPECT_FALSE(out.IsClosed());
        const std::vector<CGePoint> got = Points(out);
        ASSERT_EQ(got.size(), c.want.size()) << c.a << ".." << c.b;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(Near(got[i], c.want[i], 1e-12)) << c.a << ".." << c.b << " #" << i;
    }
}

TEST_F(PolylineMeasureTest, TrimAndSplitAtDistance) {
    const std::vector<CGePoint> pts{{0, 0}, {10, 0}, {10, 10}, {20, 10}};
    {
        CGePolyline poly;
        Fill(poly, pts);
        poly.ComputeDistances();
        // The vertices lie at 0, 10, 20 and 30. Those at 20 and 30 are beyond 15: one is removed
        // and the other is moved to the given point, leaving 3. The point is used as passed and
        // not derived from the distance.
        EXPECT_TRUE(poly.TrimEndAtDistance(15.0, {10, 5}));
        EXPECT_EQ(Points(poly).size(), 3u);
        EXPECT_TRUE(Near(poly.Last()->Point(), {10, 5}, 0.0));
    }
    {
        // Exactly at a vertex: the vertices beyond go, nothing is moved, and the result is false.
        CGePolyline poly;
        Fill(poly, pts);
        poly.ComputeDistances();
        EXPECT_FALSE(poly.TrimEndAtDistance(10.0, {99, 99}));
        EXPECT_EQ(Points(poly).size(), 2u);
        EXPECT_TRUE(Near(poly.Last()->Point(), {10, 0}, 0.0));
        // Past the end there is nothing to remove, and NaN removes nothing either, so both leave
        // the two vertices in place.
        EXPECT_FALSE(poly.TrimEndAtDistance(40.0, {99, 99}));
        EXPECT_FALSE(poly.TrimEndAtDistance(kNaN, {99, 99}));
        EXPECT_FALSE(poly.TrimEndAtDistance(-5.0, {99, 99}));  // stops at the first vertex
        EXPECT_EQ(poly.Count(), 1u);
    }
    {
        CGePolyline poly;
        Fill(poly, pts);
        poly.ComputeDistances();
        // The mirror case: of the vertices at 0 and 10, both before 12, one goes and the other is
        // moved to (10,2), leaving 3.
        EXPECT_TRUE(poly.TrimStartAtDistance(12.0, {10, 2}));
        EXPECT_EQ(Points(poly).size(), 3u);
        EXPECT_TRUE(Near(poly.First()->Point(), {10, 2}, 0.0));
        EXPECT_FALSE(poly.TrimStartAtDistance(-1.0, {99, 99}));
    }
    {
        CGePolyline poly;
        Fill(poly, pts);
        poly.ComputeDistances();
        // Every vertex lies before 100, but the last one is kept, so the polyline is not emptied.
        EXPECT_FALSE(poly.TrimStartAtDistance(100.0, {99, 99}));  // runs out of vertices
        EXPECT_EQ(poly.Count(), 1u);
    }
    {
        CGePolyline poly;
        Fill(poly, pts);
        poly.ComputeDistances();
        CGePolyline second;
        // The first distance and point end this polyline, the second pair starts the other one.
        // Passing the same place twice cuts without a gap: 2 vertices here, 4 there, and lengths
        // that add up to the original 30.
        EXPECT_TRUE(poly.SplitAtDistance(5.0, {5, 0}, 5.0, {5, 0}, second));
        const std::vector<CGePoint> a = Points(poly);
        const std::vector<CGePoint> b = Points(second);
        ASSERT_EQ(a.size(), 2u);
        ASSERT_EQ(b.size(), 4u);
        EXPECT_TRUE(Near(a[1], {5, 0}, 0.0));
        EXPECT_TRUE(Near(b[0], {5, 0}, 0.0));
        EXPECT_NEAR(polyops::ChainLength(a) + polyops::ChainLength(b), 30.0, 1e-12);
    }
    {
        CGePolyline poly;
        Fill(poly, pts);
        poly.ComputeDistances();
        CGePolyline second;
        // A place beyond the end fails, but the second polyline has been filled by then, so
        // callers must look at the result before using it.
        EXPECT_FALSE(poly.SplitAtDistance(50.0, {0, 0}, 50.0, {0, 0}, second));
        EXPECT_EQ(second.Count(), 4u);  // the copy, untrimmed
    }
}

}  // namespace
