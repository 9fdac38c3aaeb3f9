/*
 * Checks offsetting and thinning of polylines against corners worked by hand, against shapely and
 * against properties that must hold for random chains. A positive distance moves a vertex to the
 * right of the direction of travel, a negative one to the left. The offset tests go from whole
 * polylines through OffsetInPlace down to single corners, where the mitre limit and missing
 * neighbours are pinned. The later tests take ChordWithinTolerance, which judges one chord, and
 * then Reduce, which drops vertices that a chord can stand for. An offset keeps the number and
 * order of vertices, so most results are compared point by point.
 */
#include "foundation/geometry/polyline_offset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/foundation/geometry/polyline_ops_test_support.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/polyline.h"

namespace {

using namespace geomtest;

using PolylineOffsetTest = GeometryTest;

// ---- offset ----

TEST_F(PolylineOffsetTest, OffsetOfARightTurn) {
    CGePolyline poly;
    // Travel runs along +x and then down, so the right-hand side is -y on the first leg and -x on
    // the second. The corner moves to (9, -1), where the shifted lines y = -1 and x = 9 cross; the
    // two ends move square to their one segment.
    Fill(poly, {{0, 0}, {10, 0}, {10, -10}});
    ASSERT_TRUE(poly.OffsetInPlace(1.0));
    ExpectPoints(Points(poly), {{0, -1}, {9, -1}, {9, -10}}, 1e-12);
    // This works on the result of the call before. The corner lies on both shifted lines, so the
    // opposite distance brings the input back up to rounding.
    ASSERT_TRUE(poly.OffsetInPlace(-1.0));
    ExpectPoints(Points(poly), {{0, 0}, {10, 0}, {10, -10}}, 1e-12);
}

TEST_F(PolylineOffsetTest, OffsetMatchesShapelyMitreOffsets) {
    // Open chains and convex outlines whose corners all stay under the mitre limit, where shapely's mitre
    // offset and this one are the same curve.
    struct Shape {
        std::vector<CGePoint> pts;
        bool closed;
    };
    const std::vector<Shape> shapes = {
        {{{0, 0}, {10, 0}, {15, 8}, {25, 9}, {30, -4}, {42, -6}}, false},
        {{{0, 0}, {3, 7}, {11, 9}, {19, 4}, {20, -6}}, false},
        {{{0, 0}, {10, 0}, {14, 6}, {9, 13}, {1, 11}, {-3, 5}}, true},   // counter-clockwise
        {{{0, 0}, {-3, 5}, {1, 11}, {9, 13}, {14, 6}, {10, 0}}, true},   // clockwise
    };
    const double distances[] = {1.0, -1.0, 2.5, -0.75};

    std::string script =
        "from shapely.geometry import LineString, Polygon\n"
        "def show(coords):\n"
        "    print(' '.join(repr(c) for p in coords for c in p))\n";
    // The script prints one line per shape and distance in the order of these two loops. The
    // comparison below runs the same loops and takes the lines by a running index, so both pairs
    // of loops must change together.
    for (const Shape& s : shapes) {
        for (const double d : distances) {
            if (!s.closed) {
                // parallel_offset takes a length and a side instead of a signed distance, so -0.75
                // becomes 0.75 on the left.
                script += "show(LineString(" + PointsPy(s.pts) + ").parallel_offset(" +
                          PyNum(std::fabs(d)) + ", '" + (d > 0 ? "right" : "left") +
                          "', join_style=2, mitre_limit=10).coords)\n";
            } else {
                // To the right of a clockwise outline is inside, of a counter-clockwise one outside.
                script += "pg = Polygon(" + PointsPy(s.pts) + ")\n"
                          "sign = -1 if pg.exterior.is_ccw else 1\n"
                          "show(pg.buffer(-sign * " + PyNum(d) +
                          ", join_style=2, mitre_limit=10).exterior.coords[:-1])\n";
            }
        }
    }
    const auto out = RunShapely(script);
    // Without shapely there is nothing to compare with, and the test fails rather than passing
    // unseen.
    if (!out)
        GTEST_FAIL() << "python3 with shapely is not available";
    std::vector<std::vector<double>> lines;
    for (size_t start = 0; start < out->size();) {
        const size_t end = out->find('\n', start);
        // If the last line has no newline, end is npos and the length runs past the text; substr
        // cuts it to what is left, and the next line then ends the loop.
        lines.push_back(ParseNumbers(out->substr(start, end - start)));
        start = end == std::string::npos ? out->size() : end + 1;
    }
    // Fatal on a mismatch, because the loops below index lines without a check of their own.
    ASSERT_EQ(lines.size(), shapes.size() * std::size(distances));

    size_t line = 0;
    for (const Shape& s : shapes) {
        for (const double d : distances) {
            const std::vector<double>& v = lines[line++];
            std::vector<CGePoint> want;
            for (size_t k = 0; k + 1 < v.size(); k += 2)
                want.push_back(CGePoint{v[k], v[k + 1]});
            CGePolyline poly;
            Fill(poly, s.pts, s.closed);
            ASSERT_TRUE(poly.OffsetInPlace(d));
            const std::vector<CGePoint> got = Points(poly);
            SCOPED_TRACE("shape " + std::to_string(line / std::size(distances)) + " distance " + PyNum(d));
            EXPECT_EQ(poly.IsClosed(), s.closed);
            ASSERT_EQ(got.size(), want.size());
            if (!s.closed) {
                // Older shapely gives right-hand offsets backwards.
                if (!Near(got.front(), want.front(), 1e-9))
                    std::reverse(want.begin(), want.end());
                ExpectPoints(got, want, 1e-9);
            } else {
                // The two rings may start at different vertices or run in opposite directions, so
                // each vertex is looked up anywhere in the expected ring. The sizes have already
                // been compared.
                for (const CGePoint& g : got)
                    EXPECT_TRUE(std::any_of(want.begin(), want.end(), [&](const CGePoint& w) {
                        return Near(g, w, 1e-9);
                    })) << g.x << ", " << g.y;
            }
        }
    }
}

// A mitred vertex lies on both neighbouring segments' shifted lines, so its signed distance to
// either line is the offset itself. A turn of at most 1.6 radians stretches the corner by no more
// than 1 / cos(0.8), about 1.44, far below the limit of 10 that would break this property.
TEST_F(PolylineOffsetTest, OffsetVerticesKeepTheDistanceFromBothNeighbouringSegments) {
    std::mt19937 rng(13);
    std::uniform_real_distribution<double> turn(-1.6, 1.6);  // below 92 degrees each way
    std::uniform_real_distribution<double> length(4.0, 15.0);
    std::vector<CGePoint> chain{{0, 0}};
    double heading = 0.0;
    for (int i = 0; i < 40; ++i) {
        heading += turn(rng);
        const double l = length(rng);
        chain.push_back(CGePoint{chain.back().x + l * std::cos(heading), chain.back().y + l * std::sin(heading)});
    }
    for (const double d : {0.5, -1.25}) {
        CGePolyline poly;
        Fill(poly, chain);
        ASSERT_TRUE(poly.OffsetInPlace(d));
        const std::vector<CGePoint> got = Points(poly);
        ASSERT_EQ(got.size(), chain.size());
        for (size_t i = 0; i < chain.size(); ++i) {
            // The first vertex has no incoming segment and the last no outgoing one, so the ends
            // are checked against one line and the rest against two.
            if (i > 0) {
                const CGeLine in{chain[i - 1].x, chain[i - 1].y, chain[i].x, chain[i].y};
                EXPECT_NEAR(in.SignedDistTo(got[i]), d, 1e-9) << i;
            }
            if (i + 1 < chain.size()) {
                const CGeLine out{chain[i].x, chain[i].y, chain[i + 1].x, chain[i + 1].y};
                EXPECT_NEAR(out.SignedDistTo(got[i]), d, 1e-9) << i;
            }
        }
    }
}

// At distance 1 the full mitre is 1 / sin(half the angle between the segments) long. For a next
// point of (0, 1) the angle is about 0.1, which gives 20 and is cut to 10; for (0, 0.1) it is
// about 0.01, which gives 200 and drops the mitre altogether. In an exact reversal the two normals
// cancel, so there is no mitre direction left.
TEST_F(PolylineOffsetTest, SharpCornersAreLimited) {
    struct Case {
        CGePoint next;
        double wantDistanceFromVertex;  // how far the offset vertex moves
        bool fallback;                  // the incoming segment's normal stands instead
    };
    // Incoming along +x to (10, 0), then back towards the start at ever sharper angles.
    const Case cases[] = {
        {{10, -10}, std::sqrt(2.0), false},  // a right angle: the plain mitre
        {{0, 1}, 10.0, false},               // 1/g about 20: the length is held at 10 times the distance
        {{0, 0.1}, 1.0, true},               // 1/g about 200: the normal of the incoming segment
        {{0, 0}, 1.0, true},                 // an exact reversal
    };
    for (const Case& c : cases) {
        const CGePoint prev{0, 0};
        const CGePoint v{10, 0};
        CGePoint out;
        OffsetVertexRight(&prev, v, &c.next, 1.0, out);
        EXPECT_NEAR(std::hypot(out.x - v.x, out.y - v.y), c.wantDistanceFromVertex, 1e-9) << c.next.y;
        // The length alone would accept a step of 1 in any direction. (10, -1) is the vertex plus
        // the right-hand normal of travel along +x.
        if (c.fallback) {
            EXPECT_TRUE(Near(out, {10, -1}, 1e-12)) << c.next.y;
        }
    }
}

TEST_F(PolylineOffsetTest, EndsAndMissingNeighbours) {
    const CGePoint a{0, 0};
    const CGePoint v{10, 0};
    const CGePoint b{10, 10};
    CGePoint out;
    OffsetVertexRight(nullptr, v, &b, 2.0, out);  // start: the normal of v -> b
    EXPECT_TRUE(Near(out, {12, 0}, 1e-12));
    OffsetVertexRight(&a, v, nullptr, 2.0, out);  // end: the normal of a -> v
    EXPECT_TRUE(Near(out, {10, -2}, 1e-12));
    OffsetVertexRight(&v, v, &b, 2.0, out);       // a neighbour on the vertex itself counts as missing
    EXPECT_TRUE(Near(out, {12, 0}, 1e-12));
    // With no neighbour there is no direction to offset from, so the vertex itself is written. out
    // still held (12, 0) from the call before, which shows that it is set and not left alone.
    OffsetVertexRight(nullptr, v, nullptr, 2.0, out);
    EXPECT_TRUE(Near(out, v, 0.0));
}

TEST_F(PolylineOffsetTest, BothSidesMirrorTheRightHandPosition) {
    const CGePoint v{3, 4};
    const CGePoint others[] = {{-5, 4}, {3, 12}, {9, -2}, {2.9, 4.5}, {-10, 4.01}};
    // Pairing the list with itself includes equal neighbours, which are exact reversals, and (-5,
    // 4) with (-10, 4.01), which is nearly one. The mirror rule therefore has to hold in the
    // fallback as well as for plain mitres; the null pointer adds the case of a start vertex.
    for (const CGePoint& p : others) {
        for (const CGePoint& n : others) {
            for (const CGePoint* pp : {&p, static_cast<const CGePoint*>(nullptr)}) {
                CGePoint left, right, rightOnly, negated;
                OffsetVertexBothSides(pp, v, &n, 1.5, left, right);
                OffsetVertexRight(pp, v, &n, 1.5, rightOnly);
                OffsetVertexRight(pp, v, &n, -1.5, negated);
                EXPECT_TRUE(Near(right, rightOnly, 0.0));
                EXPECT_TRUE(Near(left, negated, 1e-12));
                EXPECT_TRUE(Near(CGePoint{(left.x + right.x) / 2, (left.y + right.y) / 2}, v, 1e-12));
            }
        }
    }
}

TEST_F(PolylineOffsetTest, RepeatedVerticesDoNotBendTheOffset) {
    // With the repeat rule on, the doubled points would not get into the polyline. Both copies of
    // (10, 0) must land on (9, -1), so each has to look past its twin for a neighbour with a
    // direction.
    GeState().SkipRepeatedVertices = false;
    CGePolyline poly;
    Fill(poly, {{0, 0}, {10, 0}, {10, 0}, {10, -10}, {10, -10}});
    ASSERT_TRUE(poly.OffsetInPlace(1.0));
    ExpectPoints(Points(poly), {{0, -1}, {9, -1}, {9, -1}, {9, -10}, {9, -10}}, 1e-12);

    // A closed ring whose first and last vertices coincide.
    CGePolyline ring;
    // This order is clockwise, so the right-hand side is the inside and the square shrinks by 1
    // all round. The first and last vertices share a place, and both have to look past each other
    // across the joint to reach (1, 1).
    Fill(ring, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, true);
    ASSERT_TRUE(ring.OffsetInPlace(1.0));
    ExpectPoints(Points(ring), {{1, 1}, {1, 9}, {9, 9}, {9, 1}, {1, 1}}, 1e-12);
}

TEST_F(PolylineOffsetTest, RefusedOffsetsLeaveThePolylineAlone) {
    CGePolyline one;
    one.AddVertex({1, 2});
    EXPECT_FALSE(one.OffsetInPlace(1.0));
    ExpectPoints(Points(one), {{1, 2}}, 0.0);
    CGePolyline empty;
    EXPECT_FALSE(empty.OffsetInPlace(1.0));

    CGePolyline poly;
    Fill(poly, {{0, 0}, {10, 0}, {10, 10}});
    poly.First()->bulge = 0.5;
    // A distance that is not finite must be refused before a vertex is written, since the points
    // are compared with zero tolerance afterwards.
    for (const double d : {kNaN, std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(poly.OffsetInPlace(d));
        ExpectPoints(Points(poly), {{0, 0}, {10, 0}, {10, 10}}, 0.0);
    }
    // A done offset leaves plain vertices and keeps the polyline's own values.
    poly.carriedValue = 4.5;
    poly.closed = 1;
    // Distance zero counts as a done offset, not a refused one: the points stay where they are,
    // but the bulge is still cleared.
    ASSERT_TRUE(poly.OffsetInPlace(0.0));
    EXPECT_EQ(poly.First()->bulge, 0.0);
    EXPECT_EQ(poly.carriedValue, 4.5);
    EXPECT_TRUE(poly.IsClosed());
}

// ---- chords and reduction ----

TEST_F(PolylineOffsetTest, ChordWithinTolerance) {
    CGePolyline poly;
    Fill(poly, {{0, 0}, {1, 0.05}, {2, -0.08}, {3, 0}});
    const CGeVertex* v0 = poly.VertexAt(0);
    const CGeVertex* v3 = poly.VertexAt(3);
    // Neighbouring vertices have nothing between them, so even a tolerance of zero passes. From
    // the first to the last vertex the chord is y = 0 and the farthest point is 0.08 away, a
    // distance that still counts as within.
    EXPECT_TRUE(ChordWithinTolerance(v0, v0->Next(), 0.0));
    EXPECT_TRUE(ChordWithinTolerance(v0, v3, 0.08));
    EXPECT_FALSE(ChordWithinTolerance(v0, v3, 0.079));
    EXPECT_FALSE(ChordWithinTolerance(v3, v0, 100.0));  // not ahead
    EXPECT_FALSE(ChordWithinTolerance(nullptr, v0, 1.0));
    EXPECT_FALSE(ChordWithinTolerance(v0, nullptr, 1.0));

    // A chord of no length measures from its point.
    CGePolyline loop;
    // The middle point is hypot(0.6, 0.8) = 1 away from the shared end. A chord with equal ends
    // has no line to measure from.
    Fill(loop, {{0, 0}, {0.6, 0.8}, {0, 0}});
    EXPECT_TRUE(ChordWithinTolerance(loop.First(), loop.Last(), 1.0));
    EXPECT_FALSE(ChordWithinTolerance(loop.First(), loop.Last(), 0.99));
}

TEST_F(PolylineOffsetTest, ReduceKeepsCorners) {
    struct Case {
        std::vector<CGePoint> in;
        double tolerance;
        std::vector<CGePoint> want;
    };
    // The fourth case shows why a corner survives: a chord from (0, 0) to (10, 5) would leave (10,
    // 0) about 4.47 away, far over 0.1, while (5, 0) lies on the chord to the corner and goes. A
    // plain pair of vertices comes back as it is.
    const Case cases[] = {
        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0.01, {{0, 0}, {3, 0}}},
        {{{0, 0}, {1, 0.05}, {2, 0}, {3, 0.05}, {4, 0}}, 0.1, {{0, 0}, {4, 0}}},
        {{{0, 0}, {1, 0.05}, {2, 0}, {3, 0.05}, {4, 0}}, 0.01, {{0, 0}, {1, 0.05}, {2, 0}, {3, 0.05}, {4, 0}}},
        {{{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}}, 0.1, {{0, 0}, {10, 0}, {10, 10}}},
        {{{0, 0}, {5, 0}}, 0.1, {{0, 0}, {5, 0}}},
    };
    for (const Case& c : cases) {
        CGePolyline poly;
        Fill(poly, c.in);
        CGePolyline out;
        EXPECT_EQ(poly.Reduce(out, c.tolerance), c.want.size());
        ExpectPoints(Points(out), c.want, 0.0);
    }
    CGePolyline one;
    one.AddVertex({1, 1});
    CGePolyline out;
    // Zero means that no reduced polyline was made, and the output stays empty. Fewer than two
    // vertices and a NaN tolerance both end this way.
    EXPECT_EQ(one.Reduce(out, 1.0), 0u);
    EXPECT_EQ(out.Count(), 0u);
    CGePolyline poly;
    Fill(poly, {{0, 0}, {1, 5}, {2, 0}});
    EXPECT_EQ(poly.Reduce(out, kNaN), 0u);
    EXPECT_EQ(out.Count(), 0u);
}

TEST_F(PolylineOffsetTest, ReducedPolylineStaysWithinTheTolerance) {
    std::mt19937 rng(17);
    std::normal_distribution<double> noise(0.0, 0.2);
    std::vector<CGePoint> chain;
    for (int i = 0; i < 400; ++i) {
        const double t = i * 0.05;
        // x grows by 0.15 at every step, so no two points are equal and the exact comparison below
        // finds one place for each kept vertex.
        chain.push_back(CGePoint{t * 3.0, 4.0 * std::sin(t) + noise(rng)});
    }
    CGePolyline poly;
    Fill(poly, chain);
    for (const double tol : {0.05, 0.3, 1.0}) {
        CGePolyline out;
        const size_t n = poly.Reduce(out, tol);
        ASSERT_EQ(n, out.Count());
        EXPECT_LT(n, chain.size());
        // The kept vertices are input vertices in order; every dropped one lies within the tolerance of the
        // line of the chord that replaces it.
        const std::vector<CGePoint> kept = Points(out);
        EXPECT_TRUE(Near(kept.front(), chain.front(), 0.0));
        EXPECT_TRUE(Near(kept.back(), chain.back(), 0.0));
        // i moves through the input alongside the kept vertices. The points it passes before the
        // next kept one are those dropped, and they are measured against that chord; running off
        // the end would mean a kept vertex is not in the input or is out of order.
        size_t i = 0;
        for (size_t k = 1; k < kept.size(); ++k) {
            const CGeLine chord{kept[k - 1].x, kept[k - 1].y, kept[k].x, kept[k].y};
            for (++i; i < chain.size() && !Near(chain[i], kept[k], 0.0); ++i)
                EXPECT_LE(std::fabs(chord.SignedDistTo(chain[i])), tol + 1e-12) << tol;
            ASSERT_LT(i, chain.size());
        }
    }
}

}  // namespace
