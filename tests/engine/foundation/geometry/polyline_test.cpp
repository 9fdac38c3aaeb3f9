/*
 * Pins the behaviour of the polyline class: editing its vertex list, closing and opening,
 * measuring, queries and transforms, together with the free helpers for points, angles and device
 * lengths. Most tests fill a polyline from the corners A to D, call one operation and compare the
 * vertex order as text or the numbers by hand. Adding vertices depends on shared state in
 * GeState(): a switch that drops repeated points and the tolerance that decides what a repeat is.
 * Tests that change either do so before filling or appending, because the rule acts at that
 * moment. Area signs are checked against shapely as well.
 */
#include "foundation/geometry/polyline.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/foundation/geometry/geometry_test_support.h"
#include "engine/foundation/text_test_python.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/transform_chain.h"

namespace {

using namespace geomtest;

using PolylineTest = GeometryTest;

// The vertices' points as text, so that a failing order shows at once.
std::string Order(const CGePolyline& poly) {
    std::string s;
    for (const CGeVertex* v = poly.First(); v; v = v->Next()) {
        // The shortest text of a double takes at most 24 characters, so two of them and the comma
        // fit. to_chars writes no terminator, which is why the text is appended by its end
        // pointer.
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, v->x);
        *r.ptr++ = ',';
        r = std::to_chars(r.ptr, buf + sizeof buf, v->y);
        s.append(buf, r.ptr);
        s += ' ';
    }
    return s;
}

// The count field must always agree with the list.
void ExpectConsistent(const CGePolyline& poly) {
    EXPECT_EQ(poly.count, poly.vertices.Count());
}

// Corners of a 4 by 3 rectangle in counter-clockwise order, so lengths come out whole: 11 along
// the open chain and 14 all round.
const CGePoint A{0, 0}, B{4, 0}, C{4, 3}, D{0, 3};

}  // namespace

// The two axes are compared separately. With the tolerance at 1e-7, a point 5e-8 off on both axes
// is a repeat, while 2e-7 on one axis is enough to make it a new vertex. With the switch off even
// an identical point is added.
TEST_F(PolylineTest, RepeatedPointRuleUsesInclusiveSquareWindow) {
    struct Case {
        CGePoint p;
        bool skip;
        bool added;
    } cases[] = {
        {{1 + 5e-8, 1 - 5e-8}, true, false},
        {{1 + 2e-7, 1}, true, true},
        {{1, 1 - 2e-7}, true, true},
        {{1 + 5e-8, 1 - 5e-8}, false, true},
        {{1, 1}, false, true},
    };
    for (const Case& c : cases) {
        // The switch lives in shared state, so each case starts again from the defaults before
        // setting its own.
        ResetGeometryState();
        GeState().SkipRepeatedVertices = c.skip;
        CGePolyline poly;
        ASSERT_NE(poly.AddVertexXY(1, 1), nullptr);
        EXPECT_EQ(poly.AddVertex(c.p) != nullptr, c.added) << c.p.x << " " << c.p.y;
        EXPECT_EQ(poly.count, c.added ? 2u : 1u);
        ExpectConsistent(poly);
    }
    // The bounds belong to the window: a difference of exactly the tolerance is a repeat.
    GeState().SkipRepeatedVertices = true;
    // 0.5 and 1.5 are exact in binary, so the difference is the tolerance itself on both axes. The
    // straight distance is about 0.71, which a round window would have let through as a new
    // vertex.
    GeState().PointTolerance = 0.5;
    CGePolyline poly;
    poly.AddVertexXY(1, 1);
    EXPECT_EQ(poly.AddVertexXY(1.5, 0.5), nullptr);
    EXPECT_NE(poly.AddVertexXY(1.5000001, 1), nullptr);
}

TEST_F(PolylineTest, VertexDataAndCopies) {
    CGePolyline poly;
    CGeVertex* v = poly.AddVertex(CGePoint{1, 2}, 7, 0.5, 0x1234567890ull);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->tag, kQyTagVertex);
    EXPECT_EQ(v->distance, 0.0);
    v->distance = 9.0;

    // The copy constructor takes flags, bulge and user value but starts the distance at zero.
    // AppendVertexCopy below carries the distance too, so the two are not interchangeable when a
    // vertex has to keep it.
    CGeVertex plainCopy(*v);
    EXPECT_EQ(plainCopy.flags, 7);
    EXPECT_EQ(plainCopy.bulge, 0.5);
    EXPECT_EQ(plainCopy.userValue, 0x1234567890ull);
    EXPECT_EQ(plainCopy.distance, 0.0);

    CGePolyline other;
    CGeVertex* full = other.AppendVertexCopy(*v);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->distance, 9.0);
    EXPECT_EQ(full->flags, 7);
    EXPECT_EQ(other.AppendVertexCopy(*v), nullptr);  // repeat

    poly.AddVertexXY(3, 4);
    poly.closed = 1;
    poly.carriedValue = 2.5;
    poly.carriedFlag = 3;
    CGePolyline copy;
    // The vertex already there must be gone after CopyFrom, which replaces the list instead of
    // adding to it.
    copy.AddVertexXY(100, 100);
    EXPECT_TRUE(copy.CopyFrom(poly));
    EXPECT_EQ(copy.count, 2u);
    EXPECT_EQ(copy.First()->distance, 9.0);
    EXPECT_EQ(copy.First()->userValue, 0x1234567890ull);
    EXPECT_EQ(copy.carriedValue, 2.5);
    EXPECT_EQ(copy.carriedFlag, 3);
    EXPECT_TRUE(copy.CopyFrom(copy));  // copying onto itself changes nothing
    EXPECT_EQ(copy.count, 2u);

    // AppendVertices takes points only, and appending a polyline to itself ends.
    CGePolyline plain;
    EXPECT_EQ(plain.AppendVertices(poly), 2u);
    EXPECT_EQ(plain.First()->flags, 0);
    EXPECT_EQ(plain.First()->bulge, 0.0);
    // The list grows while it is being read, so the walk has to stop at the two vertices present
    // at the start. The joint goes from (3, 4) to (1, 2), which is no repeat, and all four
    // vertices stay.
    EXPECT_EQ(plain.AppendVertices(plain), 2u);
    EXPECT_EQ(plain.count, 4u);
    ExpectConsistent(plain);
}

TEST_F(PolylineTest, SetFromPointsAndPrepend) {
    const CGePoint pts[] = {A, B, C};
    CGePolyline poly;
    // Closing needs at least three points: with two the request is ignored and an open chain
    // results. A single point or a null array leaves the polyline empty, and the vertices of the
    // call before are gone as well.
    poly.SetFromPoints(pts, 2, true);
    EXPECT_EQ(poly.count, 2u);
    EXPECT_FALSE(poly.IsClosed());
    poly.SetFromPoints(pts, 1, true);
    EXPECT_EQ(poly.count, 0u);
    EXPECT_EQ(poly.First(), nullptr);
    poly.SetFromPoints(pts, 3, true);
    EXPECT_EQ(poly.count, 3u);
    EXPECT_TRUE(poly.IsClosed());
    poly.SetFromPoints(nullptr, 3, true);
    EXPECT_EQ(poly.count, 0u);

    Fill(poly, {A, B});
    // The bulge comes straight after the point here, whereas AddVertex takes the flags first. Both
    // are plain numbers, so swapped arguments would still compile.
    poly.PrependVertex(B, 0.25, 5);  // no repeat rule at the front
    EXPECT_EQ(Order(poly), "4,0 0,0 4,0 ");
    EXPECT_EQ(poly.First()->bulge, 0.25);
    ExpectConsistent(poly);
}

TEST_F(PolylineTest, RemovingEnds) {
    CGePolyline poly;
    Fill(poly, {A});
    // The last remaining vertex cannot be removed from either end; null reports the refusal and
    // the vertex stays.
    EXPECT_EQ(poly.RemoveLastVertex(), nullptr);
    EXPECT_EQ(poly.RemoveFirstVertex(), nullptr);
    EXPECT_EQ(poly.count, 1u);

    Fill(poly, {A, B}, true);
    // The pointer returned is the new end of the list, not the vertex taken away. Removing B
    // leaves A, whose x is 0, and a single vertex cannot remain closed. In the next block two
    // vertices are left and the closed mark survives.
    CGeVertex* last = poly.RemoveLastVertex();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->x, 0.0);
    EXPECT_EQ(poly.count, 1u);
    EXPECT_FALSE(poly.IsClosed());

    Fill(poly, {A, B, C}, true);
    CGeVertex* first = poly.RemoveFirstVertex();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->x, 4.0);
    EXPECT_TRUE(poly.IsClosed());
    ExpectConsistent(poly);

    Fill(poly, {A, B, C, D});
    poly.VertexAt(1)->key = 77;
    poly.VertexAt(3)->key = 77;
    // Every vertex with the key goes, not just the first one found, and the result is the number
    // removed.
    EXPECT_EQ(poly.RemoveById(77), 2u);
    EXPECT_EQ(Order(poly), "0,0 4,3 ");
    EXPECT_EQ(poly.count, 2u);
}

// An end is compared with the whole polyline and not just with the other end. In the last case the
// final A repeats the second vertex and the leading B repeats the third, so one goes from each end
// and the count is 2.
TEST_F(PolylineTest, TrimRepeatedEnds) {
    struct Case {
        std::vector<CGePoint> in;
        int trimmed;
        const char* order;
    } cases[] = {
        {{}, 0, ""},
        {{A, B, C}, 0, "0,0 4,0 4,3 "},
        {{A, B, C, B}, 1, "0,0 4,0 4,3 "},           // last repeats an earlier vertex
        {{B, A, B, C}, 1, "0,0 4,0 4,3 "},           // first repeats a later vertex
        {{B, A, B, C, A}, 2, "0,0 4,0 4,3 "},        // both
    };
    for (const Case& c : cases) {
        CGePolyline poly;
        Fill(poly, c.in);
        EXPECT_EQ(poly.TrimRepeatedEnds(), c.trimmed);
        EXPECT_EQ(Order(poly), c.order);
        ExpectConsistent(poly);
    }
}

TEST_F(PolylineTest, ClosingAndOpening) {
    CGePolyline poly;
    // The fourth point is 5e-8 from A on both axes, inside the tolerance of 1e-7. It is dropped
    // and the closed mark takes its place, so the start is not stored twice.
    Fill(poly, {A, B, C, CGePoint{5e-8, -5e-8}});
    EXPECT_TRUE(poly.CloseIfEndsMeet());
    EXPECT_EQ(Order(poly), "0,0 4,0 4,3 ");
    EXPECT_TRUE(poly.IsClosed());
    EXPECT_TRUE(poly.CloseIfEndsMeet());  // already closed: nothing else
    EXPECT_EQ(poly.count, 3u);

    Fill(poly, {A, B, C});
    EXPECT_FALSE(poly.CloseIfEndsMeet());
    EXPECT_FALSE(poly.IsClosed());
    Fill(poly, {A});
    EXPECT_FALSE(poly.CloseIfEndsMeet());

    // AppendFirstVertex ignores the repeat switch but not an end that already meets the first.
    Fill(poly, {A, B, C}, true);
    // Turned off to show that the second call below is refused by the method's own check on the
    // ends and not by the general repeat rule.
    GeState().SkipRepeatedVertices = false;
    CGeVertex* v = poly.AppendFirstVertex();
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(poly.IsClosed());
    EXPECT_EQ(Order(poly), "0,0 4,0 4,3 0,0 ");
    EXPECT_EQ(poly.AppendFirstVertex(), nullptr);
    CGePolyline empty;
    EXPECT_EQ(empty.AppendFirstVertex(), nullptr);

    // OpenExplicitly repeats the first vertex with its data, through the repeat rule.
    GeState().SkipRepeatedVertices = true;
    Fill(poly, {A, B, C}, true);
    poly.First()->flags = 3;
    poly.First()->bulge = 0.5;
    poly.OpenExplicitly();
    EXPECT_FALSE(poly.IsClosed());
    EXPECT_EQ(Order(poly), "0,0 4,0 4,3 0,0 ");
    EXPECT_EQ(poly.Last()->flags, 3);
    EXPECT_EQ(poly.Last()->bulge, 0.5);
    // The end already lies on A, so the repeat rule stops a fifth vertex from being added.
    Fill(poly, {A, B, C, A}, true);
    poly.closed = 1;
    poly.OpenExplicitly();
    EXPECT_EQ(poly.count, 4u);
    ExpectConsistent(poly);
}

// A closed ring keeps A in front and turns the rest round, so the start of the ring does not move.
// An open chain has no such anchor and is reversed from end to end.
TEST_F(PolylineTest, ReverseKeepsFirstVertexOfClosedPolyline) {
    CGePolyline poly;
    Fill(poly, {A, B, C, D}, true);
    poly.VertexAt(1)->bulge = 0.3;
    poly.Reverse();
    EXPECT_EQ(Order(poly), "0,0 0,3 4,3 4,0 ");
    EXPECT_EQ(poly.Last()->bulge, 0.3);  // data moves with its vertex
    Fill(poly, {A, B, C, D});
    poly.Reverse();
    EXPECT_EQ(Order(poly), "0,3 4,3 4,0 0,0 ");
}

TEST_F(PolylineTest, RotateStartTo) {
    CGePolyline poly;
    Fill(poly, {A, B, C, D}, true);
    poly.VertexAt(0)->distance = 1.5;
    // Vertices move from the front to the back until the target leads: A and then B go behind D. A
    // is now at index 2 and still has its distance, which a plain copy would have reset. False
    // means that the target was already in front.
    EXPECT_TRUE(poly.RotateStartTo(poly.VertexAt(2)));
    EXPECT_EQ(Order(poly), "4,3 0,3 0,0 4,0 ");
    EXPECT_EQ(poly.VertexAt(2)->distance, 1.5);  // moved as full copies
    EXPECT_FALSE(poly.RotateStartTo(poly.First()));
    ExpectConsistent(poly);

    // A vertex that is not ours moves them all round: the order stays.
    CGeVertex stranger(9, 9);
    EXPECT_TRUE(poly.RotateStartTo(&stranger));
    EXPECT_EQ(Order(poly), "4,3 0,3 0,0 4,0 ");

    // The repeat rule applies at the joint.
    Fill(poly, {A, B, C, A});
    // A moves behind the A that ends the chain and is dropped there as a repeat, so a rotation can
    // shorten the polyline.
    EXPECT_TRUE(poly.RotateStartTo(poly.VertexAt(1)));
    EXPECT_EQ(Order(poly), "4,0 4,3 0,0 ");
    EXPECT_EQ(poly.count, 3u);
    ExpectConsistent(poly);

    CGePolyline empty;
    EXPECT_FALSE(empty.RotateStartTo(nullptr));
}

TEST_F(PolylineTest, LengthAndArea) {
    CGePolyline poly;
    Fill(poly, {A, B, C, D});
    // The open chain is 4 + 3 + 4 = 11; marking it closed adds the side from D to A, which is 3.
    EXPECT_DOUBLE_EQ(poly.Length(), 11.0);
    poly.closed = 1;
    EXPECT_DOUBLE_EQ(poly.Length(), 14.0);
    poly.First()->bulge = 1.0;  // bulges are ignored
    EXPECT_DOUBLE_EQ(poly.Length(), 14.0);
    CGePolyline empty;
    EXPECT_EQ(empty.Length(), 0.0);

    // Positive for a clockwise order, whether or not the polyline is marked closed.
    struct Case {
        std::vector<CGePoint> pts;
        double area;
    } cases[] = {
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, -1.0},
        {{{0, 1}, {1, 1}, {1, 0}, {0, 0}}, 1.0},
        {{{0, 0}, {0, 3}, {4, 0}}, 6.0},                               // right triangle, clockwise
        {{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}}, -6.0},       // L shape, counter-clockwise
        {{{0, 0}, {2, 0}}, 0.0},
        {{{0, 0}, {1, 1}, {2, 2}}, 0.0},
    };
    // An area of zero is not clockwise, so points on one line and degenerate pairs answer false.
    // The L shape is a 4 by 1 bar plus a 1 by 2 one, 6 in all.
    for (const Case& c : cases) {
        Fill(poly, c.pts);
        EXPECT_DOUBLE_EQ(poly.Area(false), c.area);
        EXPECT_DOUBLE_EQ(poly.Area(true), std::fabs(c.area));
        EXPECT_EQ(poly.IsClockwise(), c.area > 0.0);
    }
}

TEST_F(PolylineTest, SignedAreaAgreesWithShapelyWithOppositeSign) {
    // Random simple polygons (star-shaped around the origin) in both orders; shapely's signed area is positive
    // for a counter-clockwise ring, ours for a clockwise one.
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> radius(1.0, 50.0);
    std::vector<std::vector<CGePoint>> polygons;
    for (int k = 0; k < 20; ++k) {
        const int n = 3 + k % 9;
        std::vector<CGePoint> pts;
        for (int i = 0; i < n; ++i) {
            // The angles go round once in equal steps, so the outline cannot cross itself whatever
            // the radii are. Odd k runs clockwise and even k counter-clockwise.
            const double a = (k % 2 ? -1.0 : 1.0) * 2.0 * kPi * i / n;
            const double r = radius(random);
            // Moves the centre to (k, -k), so that an area which wrongly depended on the origin
            // would show.
            pts.push_back(CGePoint{r * std::cos(a) + k, r * std::sin(a) - k});
        }
        polygons.push_back(pts);
    }
    std::string script =
        "from shapely.geometry import LinearRing\nfrom shapely.algorithms.cga import signed_area\nrings = [\n";
    for (const auto& pts : polygons) {
        script += PointsPy(pts) + ",\n";
    }
    script += "]\nfor ring in rings:\n    print(repr(signed_area(LinearRing(ring))))\n";
    const auto output = RunSystemPython(script);
    if (!output)
        GTEST_FAIL() << "system Python with shapely not available";
    const char* p = output->data();
    const char* end = p + output->size();
    for (const auto& pts : polygons) {
        double expected = 0.0;
        // from_chars stops at the newline and does not skip leading blanks, so stepping one past
        // r.ptr puts p on the next number.
        const auto r = std::from_chars(p, end, expected);
        ASSERT_EQ(r.ec, std::errc());
        p = r.ptr + 1;
        CGePolyline poly;
        Fill(poly, pts);
        // The tolerance scales with the area, since the radii make polygons of very different
        // sizes.
        EXPECT_NEAR(poly.Area(false), -expected, 1e-9 * std::fabs(expected));
        EXPECT_EQ(poly.IsClockwise(), expected < 0.0);
    }
}

TEST_F(PolylineTest, QueriesOnPointsAndEnds) {
    CGePolyline poly;
    Fill(poly, {A, B, C, D});
    CGePoint p;
    EXPECT_EQ(poly.VertexAt(3)->y, 3.0);
    EXPECT_EQ(poly.VertexAt(4), nullptr);
    EXPECT_TRUE(poly.PointAt(2, p));
    EXPECT_EQ(p.x, 4.0);
    EXPECT_FALSE(poly.PointAt(4, p));
    CGePoint buf[3];
    EXPECT_EQ(poly.CopyPointsTo(buf, 3), 3u);
    EXPECT_EQ(buf[2].y, 3.0);
    EXPECT_EQ(poly.FindVertexNear(CGePoint{4.05, 2.95}, 0.1), poly.VertexAt(2));
    EXPECT_EQ(poly.FindVertexNear(CGePoint{4.2, 2.95}, 0.1), nullptr);
    EXPECT_FALSE(poly.IsSingleVertex());

    double angle = -1;
    // The angle is that of the first segment. At the end it is that of the last segment, and once
    // the polyline is closed the end is A again, reached from D straight down at 3 * pi / 2.
    EXPECT_TRUE(poly.StartPointAndDirection(p, &angle));
    EXPECT_EQ(angle, 0.0);
    EXPECT_TRUE(poly.EndPointAndDirection(p, &angle));
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 3.0);
    EXPECT_DOUBLE_EQ(angle, kPi);  // from (4, 3) to (0, 3)
    poly.closed = 1;
    EXPECT_TRUE(poly.EndPointAndDirection(p, &angle));
    EXPECT_EQ(p.y, 0.0);  // the first vertex
    EXPECT_DOUBLE_EQ(angle, 3 * kPi / 2);
    EXPECT_TRUE(poly.MiddleSegmentPoint(p, angle));  // vertices 1 -> 2
    EXPECT_EQ(p.x, 4.0);
    EXPECT_EQ(p.y, 1.5);
    EXPECT_DOUBLE_EQ(angle, kPi / 2);

    Fill(poly, {A}, true);
    EXPECT_TRUE(poly.IsSingleVertex());
    // A single vertex has a place but no direction: the call succeeds when no angle is asked for
    // and fails when one is. A closed single vertex has no end at all, not even its point, until
    // the mark is taken off.
    EXPECT_TRUE(poly.StartPointAndDirection(p, nullptr));
    EXPECT_FALSE(poly.StartPointAndDirection(p, &angle));
    EXPECT_FALSE(poly.EndPointAndDirection(p, nullptr));
    EXPECT_FALSE(poly.MiddleSegmentPoint(p, angle));
    poly.closed = 0;
    EXPECT_TRUE(poly.EndPointAndDirection(p, nullptr));
    EXPECT_FALSE(poly.EndPointAndDirection(p, &angle));
    CGePolyline empty;
    EXPECT_FALSE(empty.StartPointAndDirection(p, nullptr));
    EXPECT_FALSE(empty.IsSingleVertex());
    CGeLine box{1, 1, 1, 1};
    // The box starts with ones to show that an empty polyline overwrites it with zeros.
    empty.GetExtents(box);
    EXPECT_EQ(box.x1, 0.0);
    EXPECT_EQ(box.y2, 0.0);
}

TEST_F(PolylineTest, ExtentsAndPerimeterCentroid) {
    CGePolyline poly;
    Fill(poly, {{1, -2}, {5, 0}, {3, 7}});
    const CGeLine box = poly.GetExtents();
    EXPECT_EQ(box.x1, 1.0);
    EXPECT_EQ(box.y1, -2.0);
    EXPECT_EQ(box.x2, 5.0);
    EXPECT_EQ(box.y2, 7.0);

    // A square's edges weigh equally: its centre. An L-shaped ring, computed by hand.
    Fill(poly, {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    CGePoint c;
    poly.PerimeterCentroid(c);
    EXPECT_DOUBLE_EQ(c.x, 1.0);
    EXPECT_DOUBLE_EQ(c.y, 1.0);
    // Each edge counts at its midpoint with its length as weight, and the closing edge takes part
    // although the polyline is not marked closed. The sums are 18 / 12 = 1.5 for x and 12 / 12 = 1
    // for y.
    Fill(poly, {{0, 0}, {4, 0}, {0, 3}});  // edges 4, 5, 3
    poly.PerimeterCentroid(c);
    EXPECT_DOUBLE_EQ(c.x, (4 * 2 + 5 * 2 + 3 * 0) / 12.0);
    EXPECT_DOUBLE_EQ(c.y, (4 * 0 + 5 * 1.5 + 3 * 1.5) / 12.0);
    // Two vertices, or a ring without length: the first vertex.
    Fill(poly, {{3, 4}, {5, 6}});
    poly.PerimeterCentroid(c);
    EXPECT_EQ(c.x, 3.0);
    // Keeps the three equal points in the list. Their edges have no length, so there is no weight
    // to divide by.
    GeState().SkipRepeatedVertices = false;
    Fill(poly, {{3, 4}, {3, 4}, {3, 4}});
    poly.PerimeterCentroid(c);
    EXPECT_EQ(c.x, 3.0);
    EXPECT_EQ(c.y, 4.0);
}

TEST_F(PolylineTest, FirstSegmentInBox) {
    CGePolyline poly;
    Fill(poly, {{-5, 20}, {-5, 5}, {20, 5}, {20, 20}});
    const CGeLine box{0, 0, 10, 10};
    CGeVertex* first = nullptr;
    CGeVertex* second = nullptr;
    // The segment at y = 5 crosses the box from x = -5 to x = 20 with neither end inside, so
    // testing vertices alone would miss it. The two output pointers may be left out.
    EXPECT_TRUE(poly.FirstSegmentInBox(box));
    EXPECT_TRUE(poly.FirstSegmentInBox(box, &first, &second));
    EXPECT_EQ(first, poly.VertexAt(1));
    EXPECT_EQ(second, poly.VertexAt(2));
    // A vertex strictly inside: true, but no vertices are reported.
    poly.VertexAt(1)->x = 5;
    // The pointers still hold the answer of the call before, so null here shows that they were
    // cleared. A caller must check them even when the result is true.
    EXPECT_TRUE(poly.FirstSegmentInBox(box, &first, &second));
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);
    // Only the closing segment meets the box.
    Fill(poly, {{-5, 5}, {-5, 20}, {20, 20}, {20, 5}});
    EXPECT_FALSE(poly.FirstSegmentInBox(box));
    poly.closed = 1;
    EXPECT_TRUE(poly.FirstSegmentInBox(box, &first, &second));
    EXPECT_EQ(first, poly.VertexAt(3));
    EXPECT_EQ(second, poly.VertexAt(0));
}

TEST_F(PolylineTest, Transforms) {
    CGePolyline poly;
    Fill(poly, {{1, 0}, {2, 1}});
    poly.First()->bulge = 0.4;
    poly.First()->flags = 2;
    // (1, 0) is (0, -1) from the centre; a quarter turn counter-clockwise makes that (1, 0), which
    // lands on (2, 1). The bulge and flags stay with the vertex.
    poly.Rotate(CGePoint{1, 1}, kPi / 2);
    EXPECT_NEAR(poly.First()->x, 2.0, 1e-15);
    EXPECT_NEAR(poly.First()->y, 1.0, 1e-15);
    EXPECT_NEAR(poly.Last()->x, 1.0, 1e-15);
    EXPECT_NEAR(poly.Last()->y, 2.0, 1e-15);
    EXPECT_EQ(poly.First()->bulge, 0.4);
    EXPECT_EQ(poly.First()->flags, 2);
    poly.RotateMove(CGePoint{0, 0}, 0.0, CGePoint{10, 20});
    EXPECT_NEAR(poly.First()->x, 12.0, 1e-15);
    poly.Move(-12, -21);
    EXPECT_NEAR(poly.First()->x, 0.0, 1e-15);
    EXPECT_NEAR(poly.First()->y, 0.0, 1e-15);
    // From (0, 0) the offset to the base is (-1, -1); scaled by 2 and -3 it becomes (-2, 3), which
    // gives (-1, 4).
    poly.Scale(CGePoint{1, 1}, 2, -3);
    EXPECT_NEAR(poly.First()->x, -1.0, 1e-15);
    EXPECT_NEAR(poly.First()->y, 4.0, 1e-15);

    // Mirror: vertical, horizontal and slanted lines.
    struct Case {
        CGeLine line;
        CGePoint in, out;
    } cases[] = {
        {{3, 0, 3, 5}, {1, 7}, {5, 7}},
        {{0, -1, 5, -1}, {1, 7}, {1, -9}},
        {{0, 1, 1, 2}, {3, 0}, {-1, 4}},  // y = x + 1
        {{0, 0, 2, -2}, {1, 0}, {0, -1}},  // y = -x
    };
    for (const Case& c : cases) {
        Fill(poly, {c.in});
        poly.Mirror(c.line.x1, c.line.y1, c.line.x2, c.line.y2);
        EXPECT_NEAR(poly.First()->x, c.out.x, 1e-12);
        EXPECT_NEAR(poly.First()->y, c.out.y, 1e-12);
    }

    // Chain: the inner link scales about its base, the outer one moves.
    TransformLink outer = TransformLink::Placement(0, 0, 100, 0, 1, 1, 0);
    // The base is taken off first, then the scale is applied and then the turn: (2, 2) becomes (1,
    // 1), then (2, 3), then (-3, 2). The base is not added back. Turning before scaling would give
    // (-2, 3) instead.
    TransformLink inner = TransformLink::Placement(1, 1, 0, 0, 2, 3, kPi / 2);
    inner.next = &outer;
    Fill(poly, {{2, 2}});
    poly.ApplyTransformChain(&inner);
    EXPECT_NEAR(poly.First()->x, 97.0, 1e-12);  // (2, 3) turned a quarter: (-3, 2), then moved
    EXPECT_NEAR(poly.First()->y, 2.0, 1e-12);
}

TEST_F(PolylineTest, PointArrayHelpers) {
    CGePoint pts[] = {{2, 1}, {1, 1}};
    RotatePoints(pts, 2, CGePoint{1, 1}, kPi);
    EXPECT_NEAR(pts[0].x, 0.0, 1e-15);
    EXPECT_NEAR(pts[0].y, 1.0, 1e-15);
    EXPECT_EQ(GeState().AngleCache.angle, kPi);  // cosine and sine went through the cache
    TranslatePoints(pts, 2, 1, -1);
    EXPECT_NEAR(pts[0].x, 1.0, 1e-15);
    EXPECT_NEAR(pts[1].y, 0.0, 1e-15);

    // Both axes may differ by the full tolerance; a little more on one of them is enough to fail.
    EXPECT_TRUE(PointsSameWithin({0, 0}, {0.5, -0.5}, 0.5));
    EXPECT_FALSE(PointsSameWithin({0, 0}, {0.5, -0.50001}, 0.5));
    // Positive here means counter-clockwise, the opposite of the sign that Area uses.
    EXPECT_GT(TriangleOrientation({0, 0}, {1, 0}, {0, 1}), 0.0);
    EXPECT_LT(TriangleOrientation({0, 0}, {0, 1}, {1, 0}), 0.0);
    EXPECT_EQ(TriangleOrientation({0, 0}, {1, 1}, {2, 2}), 0.0);

    struct Ortho {
        CGePoint target;
        double step;
        bool ok;
        CGePoint out;
    } cases[] = {
        {{10, 10}, 1, false, {}},
        {{17.4, 12}, 5, true, {15, 10}},     // |dx| wins: 7.4 is 1.48 steps of 5, one step
        {{12.6, 10.5}, 1, true, {13, 10}},   // 2.6 -> 3 steps
        {{7.5, 11}, 1, true, {7, 10}},       // -2.5 rounds away from zero
        {{10.2, 3.7}, 2, true, {10, 4}},     // vertical: -6.3/2 = -3.15 -> -3
        {{10.2, 3.7}, 0, true, {10, 3.7}},   // no step: the target's coordinate
        {{13, 10}, -1, true, {13, 10}},
    };
    // The longer of the two differences picks the axis, and the other coordinate stays at the
    // start's 10. A target on the start itself has no direction and is refused, in which case the
    // output is not looked at.
    for (const Ortho& c : cases) {
        CGePoint out{-99, -99};
        EXPECT_EQ(OrthoStepPoint(CGePoint{10, 10}, c.target, c.step, out), c.ok);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(out.x, c.out.x) << c.target.x << " " << c.target.y;
            EXPECT_DOUBLE_EQ(out.y, c.out.y) << c.target.x << " " << c.target.y;
        }
    }
}

TEST_F(PolylineTest, LengthToDeviceSteps) {
    // The length is divided by the step, a half is added and the fraction cut off: 10 / 4 + 0.5 =
    // 3. A step of zero or less, a negative length and NaN all give zero instead of reaching the
    // conversion to an unsigned number.
    EXPECT_EQ(LengthToDeviceSteps(10, nullptr, 4), 3u);
    EXPECT_EQ(LengthToDeviceSteps(10, nullptr, 0), 0u);
    EXPECT_EQ(LengthToDeviceSteps(10, nullptr, -1), 0u);
    EXPECT_EQ(LengthToDeviceSteps(-10, nullptr, 4), 0u);
    EXPECT_EQ(LengthToDeviceSteps(std::nan(""), nullptr, 4), 0u);
    // Through a chain: the x scale 2 doubles the length; with different scales the larger image counts.
    TransformLink link = TransformLink::Placement(5, 5, -3, 8, 2, 2, 0.7);
    // The move and the turn of 0.7 do not affect a length; the scale makes it 20, and 20 / 4 + 0.5
    // = 5.5 is cut to 5.
    EXPECT_EQ(LengthToDeviceSteps(10, &link, 4), 5u);
    link = TransformLink::Placement(0, 0, 0, 0, 0.5, 3, 0.0);
    EXPECT_EQ(LengthToDeviceSteps(10, &link, 4), 8u);  // 30 / 4 + 0.5
}

TEST_F(PolylineTest, NormalizeAngleAndDifferences) {
    struct Case {
        double in, out;
    } cases[] = {
        {2 * kPi, 0.0},
        {-kPi / 2, 3 * kPi / 2},
        {1e-8, 0.0},
        {2e6, 0.0},
        {-2e6, 0.0},
        {7.0, 7.0 - 2 * kPi},
        {-7.0, -7.0 + 4 * kPi},
        {2 * kPi - 5e-8, 0.0},
        {6.283185207179586 - 1e-9, 6.283185207179586 - 1e-9},
        {kPi, kPi},
        {0.0, 0.0},
    };
    // Values close to a full turn become zero, so both sides of the seam give one answer: 5e-8
    // below 2 * pi is snapped, while a value just over 1e-7 below it is kept. A size of 2e6 is
    // answered with zero instead of being reduced. The allowed error of 1e-12 is far smaller than
    // the snapped amounts, so a missing snap would show.
    for (const Case& c : cases)
        EXPECT_NEAR(NormalizeAngle(c.in), c.out, 1e-12) << c.in;
    EXPECT_TRUE(std::isnan(NormalizeAngle(std::nan(""))));
    EXPECT_EQ(NormalizeAngle(999999.0), NormalizeAngle(999999.0));  // large values end

    // The difference is taken the shorter way across zero: 0.1 on either side makes 0.2, not
    // nearly a full turn. AnglesMatch measures the same way, so angles 0.1 apart pass at 0.11 and
    // fail at 0.09.
    EXPECT_NEAR(AngleDifference(0.1, 2 * kPi - 0.1), 0.2, 1e-14);
    EXPECT_NEAR(AngleDifference(2 * kPi - 0.1, 0.1), 0.2, 1e-14);
    EXPECT_DOUBLE_EQ(AngleDifference(1.0, 2.5), 1.5);
    EXPECT_TRUE(AnglesMatch(1.0, 1.0, 0.0));
    EXPECT_TRUE(AnglesMatch(0.05, 2 * kPi - 0.05, 0.11));
    EXPECT_FALSE(AnglesMatch(0.05, 2 * kPi - 0.05, 0.09));
}

TEST_F(PolylineTest, AppendBufferRunUsesItsToleranceForTheCall) {
    const CGePoint run[] = {{0, 0}, {0.05, 0}, {1, 0}, {1, 0.2}, {1, 0.2}};
    CGePolyline poly;
    // (0.05, 0) is within 0.1 of the first point and is dropped, as is the doubled last point,
    // which leaves three. With a negative tolerance the current 1e-7 applies, and (0.05, 0) is
    // kept as well.
    EXPECT_EQ(poly.AppendBufferRun(run, 5, 0.1), 3u);
    EXPECT_EQ(Order(poly), "0,0 1,0 1,0.2 ");
    EXPECT_EQ(GeState().PointTolerance, 1e-7);  // restored
    poly.Clear();
    EXPECT_EQ(poly.AppendBufferRun(run, 5, -1), 4u);  // the current tolerance
    // With the switch off the tolerance passed in has no effect, and all five points go in.
    GeState().SkipRepeatedVertices = false;
    poly.Clear();
    EXPECT_EQ(poly.AppendBufferRun(run, 5, 0.1), 5u);
    EXPECT_EQ(poly.AppendBufferRun(nullptr, 5, 0.1), 0u);
    ExpectConsistent(poly);
}
