/*
 * Checks the circle type together with the table of 512 unit directions and the curve sampler that
 * reads it. The table comes first because the sampled points inherit its exactness and symmetry.
 * Point lists, box picking, tangents, construction and transforms follow, each checked against
 * hand-made figures or by testing the geometric property of the result. Refused input must leave
 * the circle or the output points as they were.
 */
#include "foundation/geometry/circle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/foundation/geometry/geometry_test_support.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/polyline.h"

namespace {

using namespace geomtest;

// Writes the fields directly and skips the checks of the radius setters, so tests can also build
// circles with a zero radius or a NaN centre.
CGeCircle MakeCircle(double cx, double cy, double r) {
    CGeCircle c;
    c.cx = cx;
    c.cy = cy;
    c.radius = r;
    return c;
}

using CircleTest = GeometryTest;

TEST_F(CircleTest, UnitTableIsExactAtQuarterTurnsAndSymmetric) {
    const GeUnitCircleEntry* t = GeState().UnitCircleTable.entries;
    // Entry k stands for the angle k * 360 / 512 degrees, so quarter turns fall on multiples of
    // 128 and 45 degrees on entry 64. Exact zeros and ones there keep axis points free of
    // rounding. The number field counts from 1, one more than the index.
    EXPECT_EQ(t[0].cos, 1.0);
    EXPECT_EQ(t[128].cos, 0.0);
    EXPECT_EQ(t[128].sin, 1.0);
    EXPECT_EQ(t[256].cos, -1.0);
    EXPECT_EQ(t[384].sin, -1.0);
    EXPECT_EQ(t[511].number, 512);
    EXPECT_NEAR(t[64].degrees, 45.0, 1e-12);
    // Starts at 1 because the mirrored index 512 - k would run past the table for k = 0.
    for (int k = 1; k < 512; ++k) {
        // Within an ulp of the values at the exact angle (long double keeps the angle's rounding out).
        const long double exact = k * 2 * std::numbers::pi_v<long double> / 512;
        EXPECT_NEAR(t[k].cos, static_cast<double>(std::cos(exact)), 1.2e-16);
        EXPECT_NEAR(t[k].sin, static_cast<double>(std::sin(exact)), 1.2e-16);
        EXPECT_EQ(t[k].cos, t[512 - k].cos);
        EXPECT_EQ(t[k].sin, -t[512 - k].sin);
        // The mirrored direction is 128 - k, since cos(x) equals sin(pi / 2 - x). Adding 512
        // before the modulo keeps the index from going negative: k = 200 gives 440.
        EXPECT_EQ(t[k].cos, t[(640 - k) % 512].sin);  // mirror in the diagonal y = x
    }
}

TEST_F(CircleTest, TableCurvePointsForArcs) {
    const double entry64 = GeState().UnitCircleTable.entries[64].angle;
    CGePoint out[kTableCurveMaxPoints];
    TableCurveSpec spec;
    EXPECT_TRUE(spec.clockwise);  // a new request runs clockwise
    spec.clockwise = false;
    spec.radius = 1.0;
    // Each level doubles the stride through the table: level 0 takes every entry, level 3 every
    // eighth for 64 segments, and level 6 leaves 8 segments.
    spec.level = 0;
    spec.sweep = entry64;
    EXPECT_EQ(TableCurvePoints(spec, out), 65);
    EXPECT_PT_NEAR(out[64], std::sqrt(0.5), std::sqrt(0.5), 1e-15);
    // The sweep now ends one rounding step past entry 64, so that entry stays and the exact end is
    // added after it. When the sweep ends right on an entry, the point is not doubled.
    spec.sweep = std::nextafter(entry64, 1.0);
    EXPECT_EQ(TableCurvePoints(spec, out), 66);

    // At this level a step is about 0.098, longer than the sweep, so just the start and the end
    // remain. The end is computed from the sweep itself and must match cos and sin bit for bit.
    spec.level = 3;
    spec.sweep = 0.05;
    ASSERT_EQ(TableCurvePoints(spec, out), 2);
    EXPECT_EQ(out[0].x, 1.0);
    EXPECT_EQ(out[0].y, 0.0);
    EXPECT_EQ(out[1].x, std::cos(0.05));
    EXPECT_EQ(out[1].y, std::sin(0.05));

    // Past the last entry the end is computed directly; a full turn closes on the first point.
    spec.level = 6;
    // Steps of 45 degrees put the last entry at about 5.50, so all 8 entries fit below 6.28 and
    // the end makes 9.
    spec.sweep = 6.28;
    EXPECT_EQ(TableCurvePoints(spec, out), 9);
    // Zero, negative and NaN sweeps mean a full turn, as does a sweep within about 0.0001 of one.
    // The count is 8 segments plus the repeated first point.
    for (double full : {0.0, -1.0, 6.2831, kNaN}) {
        spec.sweep = full;
        EXPECT_EQ(TableCurvePoints(spec, out), 9);
    }
    spec.level = 99;  // counts as 512 segments
    EXPECT_EQ(TableCurvePoints(spec, out), 513);

    // Scaling, start rotation and the rotation about the centre: an ellipse quarter.
    spec = TableCurveSpec{};
    spec.cx = 10;
    spec.cy = 20;
    spec.radius = 4;
    // The squash along y comes after the start angle and before the rotation. Rotating first would
    // send the start point to (6, 20) instead of (8, 20).
    spec.yRatio = 0.5;
    spec.startAngle = kPi / 2;
    spec.sweep = kPi / 2;
    spec.clockwise = false;
    spec.rotation = kPi / 2;
    spec.level = 3;
    ASSERT_EQ(TableCurvePoints(spec, out), 17);
    // Unit points from (0, 1) to (-1, 0), scaled to (0, 2) and (-4, 0), turned a quarter about the centre.
    EXPECT_PT_NEAR(out[0], 8.0, 20.0, 1e-12);
    EXPECT_PT_NEAR(out[16], 10.0, 16.0, 1e-12);
}

TEST_F(CircleTest, ComputePoints) {
    const CGeCircle c = MakeCircle(2, 3, 5);
    CGePoint out[kTableCurveMaxPoints];
    // A power of two reads the table and repeats the first point at the end, hence 65. The zero
    // tolerances hold because points 0, 16 and 64 lie on quarter turns.
    ASSERT_EQ(c.ComputePoints(out, 64, 0.0, false), 65);
    EXPECT_PT_NEAR(out[0], 7.0, 3.0, 0.0);
    EXPECT_PT_NEAR(out[64], 7.0, 3.0, 0.0);
    EXPECT_PT_NEAR(out[16], 2.0, 8.0, 0.0);
    ASSERT_EQ(c.ComputePoints(out, 64, 0.0, true), 65);
    EXPECT_PT_NEAR(out[16], 2.0, -2.0, 0.0);
    // The start angle shifts the whole sequence, so index 2 of 8, a quarter turn on from the top,
    // is the leftmost point.
    ASSERT_EQ(c.ComputePoints(out, 8, kPi / 2, false), 9);
    EXPECT_PT_NEAR(out[0], 2.0, 8.0, 1e-12);
    EXPECT_PT_NEAR(out[2], -3.0, 3.0, 1e-12);

    // A count that is no power of two is spaced evenly by direct computation and returns exactly
    // that many points, with no repeated first one. Callers must use the returned count and not
    // assume closure.
    ASSERT_EQ(c.ComputePoints(out, 100, 0.0, false), 100);
    EXPECT_PT_NEAR(out[25], 2.0, 8.0, 1e-12);
    EXPECT_PT_NEAR(out[99], 2 + 5 * std::cos(2 * kPi * 0.99), 3 + 5 * std::sin(2 * kPi * 0.99), 1e-12);
    // Counts below 8, negative ones included, are raised to 8 points, again without the closing
    // one.
    EXPECT_EQ(c.ComputePoints(out, 5, 0.0, false), 8);
    EXPECT_EQ(c.ComputePoints(out, -3, 0.0, false), 8);
}

TEST_F(CircleTest, VertexListIsClosedWithoutARepeatedVertex) {
    const CGeCircle c = MakeCircle(0, 0, 1);
    CGePolyline list;
    c.ToVertexList(list, 4, 0.0, false);
    // The request for 4 is raised to 8 and the one for 1000 lowered to 512. The closing point is
    // left out because the closed flag already joins the last vertex to the first.
    EXPECT_EQ(list.Count(), 8u);
    EXPECT_TRUE(list.IsClosed());
    c.ToVertexList(list, 1000, 0.0, false);
    EXPECT_EQ(list.Count(), 512u);
    EXPECT_TRUE(list.IsClosed());
    c.ToVertexList(list, 100, 0.0, true);
    EXPECT_EQ(list.Count(), 100u);
    EXPECT_PT_NEAR(list.VertexAt(25)->Point(), 0.0, -1.0, 1e-12);

    // A circle without size is no closed figure.
    MakeCircle(1, 1, 0).ToVertexList(list, 64, 0.0, false);
    // With radius 0 all points coincide and a single vertex is kept.
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_FALSE(list.IsClosed());
}

TEST_F(CircleTest, PointsByStep) {
    const CGeCircle c = MakeCircle(1, 1, 2);
    CGePoint out[1000];
    // Accepts up to 1000 points and at least 2; outside that range it returns 0.
    EXPECT_EQ(c.PointsByStep(0.0, false, 1, out), 0);
    EXPECT_EQ(c.PointsByStep(0.0, false, 1001, out), 0);
    // Four points a quarter turn apart; the start is not repeated at the end.
    ASSERT_EQ(c.PointsByStep(kPi, true, 4, out), 4);
    EXPECT_PT_NEAR(out[0], -1.0, 1.0, 1e-12);
    EXPECT_PT_NEAR(out[1], 1.0, 3.0, 1e-12);  // clockwise from the left: the top
    EXPECT_EQ(c.PointsByStep(0.0, false, 1000, out), 1000);
}

TEST_F(CircleTest, CrossesBox) {
    const CGeCircle c = MakeCircle(0, 0, 10);
    EXPECT_FALSE(c.CrossesBox(CGeLine{-1, -1, 1, 1}, false));     // wholly inside the disc
    EXPECT_TRUE(c.CrossesBox(CGeLine{5, -1, 15, 1}, false));      // two corners inside
    // The lower corners are about 10.25 from the centre, just outside, while the top of the circle
    // at (0, 10) lies within the box. Testing corners alone would miss this.
    EXPECT_TRUE(c.CrossesBox(CGeLine{-3, 9.8, 3, 12}, false));    // corners outside, a side cut
    EXPECT_FALSE(c.CrossesBox(CGeLine{20, 20, 30, 30}, false));   // far away
    EXPECT_FALSE(c.CrossesBox(CGeLine{-20, -20, 20, 20}, false)); // the circle inside the box
    EXPECT_TRUE(c.CrossesBox(CGeLine{9.5, -0.5, 10.5, 0.5}, true));
    EXPECT_FALSE(c.CrossesBox(CGeLine{4.5, -0.5, 5.5, 0.5}, true));
}

TEST_F(CircleTest, ContainsPointIsStrict) {
    const CGeCircle c = MakeCircle(1, 1, 2);
    EXPECT_TRUE(c.ContainsPoint({2, 2}));
    // This point is exactly 2 from the centre, on the circle itself, and does not count as inside.
    EXPECT_FALSE(c.ContainsPoint({3, 1}));
    EXPECT_FALSE(c.ContainsPoint({4, 4}));
}

// Each tangent line starts on this circle and ends on the other, perpendicular to both radii.
void ExpectTangent(const CGeCircle& a, const CGeCircle& b, const CGeLine& l) {
    const CGePoint s{l.x1, l.y1}, e{l.x2, l.y2};
    EXPECT_NEAR(Dist(s, a.Centre()), a.radius, 1e-9);
    EXPECT_NEAR(Dist(e, b.Centre()), b.radius, 1e-9);
    const double dx = e.x - s.x, dy = e.y - s.y;
    // Dividing the dot product by both lengths gives the cosine of the angle, so one tolerance
    // suits circles of any size.
    EXPECT_NEAR(((s.x - a.cx) * dx + (s.y - a.cy) * dy) / (Dist(s, e) * a.radius), 0.0, 1e-9);
    EXPECT_NEAR(((e.x - b.cx) * dx + (e.y - b.cy) * dy) / (Dist(s, e) * b.radius), 0.0, 1e-9);
}

TEST_F(CircleTest, TangentLines) {
    CGeLine lines[4];
    int count = -1;
    const CGeCircle a = MakeCircle(0, 0, 1), b = MakeCircle(10, 0, 1);
    ASSERT_TRUE(a.TangentLines(b, lines, &count));
    // The count is two per line, 8 for four lines, so loops over the lines run to half of it.
    EXPECT_EQ(count, 8);
    // The outer tangents come first, here the one to the left of the way from a to b, then the one
    // to its right. The inner pair follows when there is one.
    EXPECT_PT_NEAR((CGePoint{lines[0].x1, lines[0].y1}), 0.0, 1.0, 1e-12);
    EXPECT_PT_NEAR((CGePoint{lines[0].x2, lines[0].y2}), 10.0, 1.0, 1e-12);
    EXPECT_PT_NEAR((CGePoint{lines[1].x1, lines[1].y1}), 0.0, -1.0, 1e-12);
    for (const CGeLine& l : lines)
        ExpectTangent(a, b, l);

    // Separate circles have four common tangents. Once they touch or overlap the inner pair is
    // left out and the count drops to 4. Two cases swap the radii, since the larger circle may be
    // on either side of the call.
    const struct {
        CGeCircle a, b;
        int count;
    } cases[] = {
        {MakeCircle(1, 2, 3), MakeCircle(-6, 9, 1.5), 8},
        {MakeCircle(1, 2, 1.5), MakeCircle(-6, 9, 3), 8},
        {MakeCircle(0, 0, 2), MakeCircle(0, -3, 2), 4},   // overlapping: outer tangents only
        {MakeCircle(0, 0, 1), MakeCircle(2, 0, 1), 4},    // touching from outside
        {MakeCircle(5, 5, 0.5), MakeCircle(5, 20, 4), 8}, // straight above
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.a.TangentLines(c.b, lines, &count));
        EXPECT_EQ(count, c.count);
        for (int i = 0; i < count / 2; ++i)
            ExpectTangent(c.a, c.b, lines[i]);
    }
    // Nested, touching from inside, concentric, not a number.
    for (const CGeCircle& other : {MakeCircle(0.5, 0, 3), MakeCircle(1, 0, 2), MakeCircle(0, 0, 3), MakeCircle(kNaN, 0, 1)}) {
        // Starting from -1 proves that a refusal really writes 0 into the count.
        count = -1;
        EXPECT_FALSE(a.TangentLines(other, lines, &count));
        EXPECT_EQ(count, 0);
    }
}

TEST_F(CircleTest, TangentPointsFromAPoint) {
    const CGeCircle c = MakeCircle(1, -2, 3);
    const CGePoint p{9, 4};
    CGePoint t1, t2;
    ASSERT_TRUE(c.TangentPointsFrom(p, &t1, &t2));
    for (const CGePoint& q : {t1, t2}) {
        EXPECT_NEAR(Dist(q, c.Centre()), 3.0, 1e-12);
        // The radius to a tangent point is at right angles to the tangent line, so the two
        // directions have a dot product of zero.
        EXPECT_NEAR((q.x - c.cx) * (q.x - p.x) + (q.y - c.cy) * (q.y - p.y), 0.0, 1e-9);
    }
    // The first lies to the left of the way from the point to the centre.
    EXPECT_GT((c.cx - p.x) * (t1.y - p.y) - (c.cy - p.y) * (t1.x - p.x), 0.0);
    // The point is 10 from the centre, which puts the two tangent points about 5.72 apart. The
    // check rules out one solution returned twice.
    EXPECT_GT(Dist(t1, t2), 1.0);
    CGePoint u1 = t1;
    EXPECT_FALSE(c.TangentPointsFrom({1, 1}, &u1, nullptr));  // on the circle
    EXPECT_FALSE(c.TangentPointsFrom({2, -1}, &u1, nullptr)); // inside
    // u1 held the earlier tangent point, and neither refusal may overwrite it.
    EXPECT_EQ(u1.x, t1.x);
}

TEST_F(CircleTest, ConstructionAndRadii) {
    CGeCircle c = MakeCircle(9, 9, 9);
    EXPECT_FALSE(c.FromThreePoints({0, 0}, {1, 1}, {2, 2}));
    EXPECT_FALSE(c.FromThreePoints({0, 0}, {0, 0}, {2, 2}));
    EXPECT_FALSE(c.FromThreePoints({0, 0}, {1, kNaN}, {2, 2}));
    // Points 1e-8 apart count as coincident and are too close to serve as a diameter.
    EXPECT_FALSE(c.FromTwoPoints({1, 1}, {1, 1 + 1e-8}));
    EXPECT_EQ(c.radius, 9.0);
    // The corner at the origin is a right angle, so the side from (2, 0) to (0, 2) is the diameter
    // and its middle (1, 1) the centre.
    ASSERT_TRUE(c.FromThreePoints({0, 0}, {2, 0}, {0, 2}));
    EXPECT_PT_NEAR(c.Centre(), 1.0, 1.0, 1e-12);
    EXPECT_NEAR(c.radius, std::sqrt(2.0), 1e-12);
    // The two points are the ends of a diameter of length 10.
    ASSERT_TRUE(c.FromTwoPoints({0, 0}, {6, 8}));
    EXPECT_PT_NEAR(c.Centre(), 3.0, 4.0, 0.0);
    EXPECT_EQ(c.radius, 5.0);

    EXPECT_FALSE(c.SetRadius(0.0));
    EXPECT_FALSE(c.SetRadiusFromArea(-1.0));
    EXPECT_FALSE(c.SetRadiusFromLength(kNaN));
    EXPECT_EQ(c.radius, 5.0);
    // The radius is sqrt(area / pi), so 4 * pi gives 2; from the length it is length / (2 * pi),
    // so 6 * pi gives 3.
    EXPECT_TRUE(c.SetRadiusFromArea(4 * kPi));
    EXPECT_NEAR(c.radius, 2.0, 1e-15);
    EXPECT_TRUE(c.SetRadiusFromLength(6 * kPi));
    EXPECT_NEAR(c.radius, 3.0, 1e-15);
}

TEST_F(CircleTest, Transforms) {
    CGeCircle c = MakeCircle(2, 1, 1.5);
    // Each coordinate of the centre uses its own factor, but the radius takes the size of the
    // first one, 1.5 * 2 = 3. Negative factors must not make the radius negative.
    c.Scale({0, 0}, 2.0, -3.0);
    EXPECT_PT_NEAR(c.Centre(), 4.0, -3.0, 0.0);
    EXPECT_EQ(c.radius, 3.0);
    c.Scale({0, 0}, -2.0, -2.0);
    EXPECT_EQ(c.radius, 6.0);
    // A zero factor is refused, otherwise the radius would vanish.
    c.Scale({0, 0}, 0.0, 1.0);
    EXPECT_EQ(c.radius, 6.0);
    // The steps build on each other: the centre was (-8, 6) after the scaling, and a quarter turn
    // about the origin takes (x, y) to (-y, x).
    c.Rotate({0, 0}, kPi / 2);
    EXPECT_PT_NEAR(c.Centre(), -6.0, -8.0, 1e-12);
    c.Mirror(CGeLine{0, 0, 1, 0});
    EXPECT_PT_NEAR(c.Centre(), -6.0, 8.0, 1e-12);
    c.Move(1, 1);
    CGeLine box;
    c.GetExtents(box);
    // The centre is now (-5, 9) with radius 6, so the box reaches from x = -11 up to y = 15.
    EXPECT_NEAR(box.x1, -11.0, 1e-12);
    EXPECT_NEAR(box.y2, 15.0, 1e-12);
    CGeCircleCenterRecord rec;
    c.ToCenterRecord(rec);
    CGeCircle d;
    d.FromCenterRecord(rec);
    EXPECT_EQ(d.cx, c.cx);
    EXPECT_EQ(d.radius, c.radius);

    CGePoint p;
    double tangent = 0;
    const CGeCircle u = MakeCircle(0, 0, 2);
    // From the top a quarter turn clockwise leads to the rightmost point. Clockwise travel heads
    // straight down there, so the tangent is -pi/2.
    u.PointAtAngleOffset(kPi / 2, kPi / 2, true, &p, &tangent);
    EXPECT_PT_NEAR(p, 2.0, 0.0, 1e-12);
    EXPECT_NEAR(tangent, -kPi / 2, 1e-15);
}

}  // namespace
