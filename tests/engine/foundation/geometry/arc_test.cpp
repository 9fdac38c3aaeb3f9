/*
 * Exercises the arc type through its constructors, measurements, edits, sampling and picking. An
 * arc is a centre, a radius, a start angle and a signed sweep, positive for counter-clockwise
 * travel, with a flag that turns it into a sector. Successful constructions are checked by reading
 * the end points, radius or sweep back from the built arc. Refused ones start from a known arc and
 * must leave it exactly as it was, so a caller can keep using its old arc after a false return.
 * Expected values are worked out by hand from simple figures, with tolerances that widen where the
 * radius or a search magnifies rounding.
 */
#include "foundation/geometry/arc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/foundation/geometry/geometry_test_support.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/circle.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/polyline.h"

namespace {

using namespace geomtest;

// Compares with plain equality and no tolerance, because a refused call must not even rewrite a
// field with a nearly equal value. A NaN in a field makes the result false, even for an arc
// compared with itself.
bool SameArc(const CGeArc& a, const CGeArc& b) {
    return a.radius == b.radius && a.startAngle == b.startAngle && a.sweep == b.sweep && a.cx == b.cx &&
           a.cy == b.cy && a.sector == b.sector;
}

// An arc whose fields no refused construction may touch.
CGeArc Sentinel() {
    CGeArc a;
    a.radius = 7.0;
    a.startAngle = 0.25;
    a.sweep = -1.5;
    a.cx = 3.0;
    a.cy = -4.0;
    // Set and FromCentreRadiusAngles leave this flag false on success, so starting from true
    // exposes a refusal that still cleared it.
    a.sector = true;
    return a;
}

using ArcTest = GeometryTest;

TEST_F(ArcTest, ThreePointsGiveCentreRadiusAndSense) {
    CGeArc a;
    ASSERT_TRUE(a.FromThreePoints({1, 0}, {0, 1}, {-1, 0}));
    EXPECT_NEAR(a.cx, 0.0, 1e-12);
    EXPECT_NEAR(a.cy, 0.0, 1e-12);
    EXPECT_NEAR(a.radius, 1.0, 1e-12);
    EXPECT_NEAR(a.startAngle, 0.0, 1e-12);
    EXPECT_NEAR(a.sweep, kPi, 1e-12);

    // The same three points in reverse order describe the same half circle travelled the other
    // way: the start moves to angle pi and the sweep turns negative.
    ASSERT_TRUE(a.FromThreePoints({-1, 0}, {0, 1}, {1, 0}));
    EXPECT_NEAR(a.startAngle, kPi, 1e-12);
    EXPECT_NEAR(a.sweep, -kPi, 1e-12);
}

TEST_F(ArcTest, ThreePointsSubstituteBackOnTheArc) {
    // Mixes both senses of travel with a tiny arc far from the origin. For the points near (100,
    // 100) the half chord is 0.1 and the height 0.05, so the radius is (0.01 + 0.0025) / 0.1 =
    // 0.125, and the solution has to survive subtracting large, nearly equal coordinates.
    const struct {
        CGePoint p1, p2, p3;
    } cases[] = {
        {{3, 1}, {5, 4}, {2, 7}},         {{2, 7}, {5, 4}, {3, 1}},        {{-10, 0.5}, {0, 9}, {10, 0.5}},
        {{100, 100}, {100.1, 100.05}, {100.2, 100}}, {{0, 0}, {1, -3}, {-2, -1}},
    };
    for (const auto& c : cases) {
        CGeArc a;
        ASSERT_TRUE(a.FromThreePoints(c.p1, c.p2, c.p3));
        const CGePoint centre = a.Centre();
        for (const CGePoint& p : {c.p1, c.p2, c.p3})
            EXPECT_NEAR(Dist(p, centre), a.radius, 1e-9 * a.radius);
        EXPECT_PT_NEAR(a.StartPoint(), c.p1.x, c.p1.y, 1e-9);
        EXPECT_PT_NEAR(a.EndPoint(), c.p3.x, c.p3.y, 1e-9);
        // The middle point lies on the arc, not on the rest of the circle.
        EXPECT_TRUE(a.ContainsAngleOf(c.p2));
        // The free function has to return the very same numbers as the member, hence the exact
        // comparisons; a second formula that differs in the last bit would fail here.
        CGePoint centre2;
        double r2 = 0;
        ASSERT_TRUE(ArcCentreThroughThreePoints(c.p1, c.p2, c.p3, &centre2, &r2));
        EXPECT_EQ(centre2.x, a.cx);
        EXPECT_EQ(r2, a.radius);
    }
}

TEST_F(ArcTest, ThreePointsRefuseDegenerateInput) {
    const struct {
        CGePoint p1, p2, p3;
    } cases[] = {
        {{0, 0}, {1, 1}, {2, 2}},     // collinear
        {{0, 0}, {2, 2}, {1, 1}},     // collinear, middle point outside
        {{1, 1}, {1, 1}, {3, 0}},     // coincident
        {{1, 1}, {2, 5}, {1, 1}},     // end on start
        {{4, 4}, {4, 4}, {4, 4}},     // all the same
        {{kNaN, 0}, {1, 1}, {2, 0}},  // not a number
    };
    for (const auto& c : cases) {
        CGeArc a = Sentinel();
        EXPECT_FALSE(a.FromThreePoints(c.p1, c.p2, c.p3));
        EXPECT_TRUE(SameArc(a, Sentinel()));
        // Both output pointers are null, so these refusals also have to come without a write
        // through them.
        EXPECT_FALSE(ArcCentreThroughThreePoints(c.p1, c.p2, c.p3, nullptr, nullptr));
    }
}

TEST_F(ArcTest, BulgeRoundTripsAndGivesTheSense) {
    CGeArc a;
    // The bulge is the tangent of a quarter of the sweep, so 1.0 means a sweep of pi.
    // Counter-clockwise travel from (0, 0) to (2, 0) starts at angle pi about the centre (1, 0)
    // and passes through the bottom, which puts the middle at (1, -1).
    ASSERT_TRUE(a.FromStartBulgeEnd({0, 0}, 1.0, {2, 0}));
    EXPECT_PT_NEAR(a.Centre(), 1.0, 0.0, 1e-12);
    EXPECT_NEAR(a.sweep, kPi, 1e-12);
    EXPECT_PT_NEAR(a.MidPoint(), 1.0, -1.0, 1e-12);

    ASSERT_TRUE(a.FromStartBulgeEnd({0, 0}, -1.0, {2, 0}));
    EXPECT_NEAR(a.sweep, -kPi, 1e-12);
    EXPECT_PT_NEAR(a.MidPoint(), 1.0, 1.0, 1e-12);

    a = Sentinel();
    // A bulge of 0.0005 stands for a sweep of about 0.002 and counts as straight, whereas 0.01 in
    // the loop below is accepted. Coincident ends are refused whatever the bulge.
    EXPECT_FALSE(a.FromStartBulgeEnd({0, 0}, 0.0005, {2, 0}));
    EXPECT_FALSE(a.FromStartBulgeEnd({1, 1}, 0.5, {1, 1}));
    EXPECT_FALSE(a.FromStartBulgeEnd({0, 0}, kNaN, {2, 0}));
    EXPECT_TRUE(SameArc(a, Sentinel()));

    // Magnitudes above 1 are arcs longer than a half circle: 2.5 gives 4 * atan(2.5), about 4.76
    // radians. The sign must survive the round trip because it holds the sense.
    for (double bulge : {0.01, 0.3, -0.3, 0.9, 2.5, -7.0}) {
        const CGePoint p1{1.5, -2}, p2{-3, 4};
        ASSERT_TRUE(a.FromStartBulgeEnd(p1, bulge, p2)) << bulge;
        EXPECT_NEAR(a.GetBulge(), bulge, 1e-9 * std::fabs(bulge));
        EXPECT_PT_NEAR(a.StartPoint(), p1.x, p1.y, 1e-9);
        EXPECT_PT_NEAR(a.EndPoint(), p2.x, p2.y, 1e-9);
        // The height over the chord is the half chord times the bulge magnitude. The chord here is
        // 7.5 long, so a bulge of 2.5 gives 3.75 * 2.5 = 9.375, more than the radius because the
        // arc passes the half circle.
        EXPECT_NEAR(a.Sagitta(), Dist(p1, p2) / 2 * std::fabs(bulge), 1e-9);
    }
    // The sagitta form is the bulge form with bulge = sagitta / half chord.
    ASSERT_TRUE(a.FromStartSagittaEnd({0, 0}, {4, 0}, 1.0));
    EXPECT_NEAR(a.GetBulge(), 0.5, 1e-12);
    EXPECT_FALSE(a.FromStartSagittaEnd({0, 0}, {0, 0}, 1.0));
}

TEST_F(ArcTest, StartEndRadiusPicksTheSideBySenseAndWay) {
    CGeArc a;
    // No circle of radius 0.5 reaches across a chord of 2. The radius is raised to half the chord
    // instead of being refused, which leaves a half circle of radius 1.
    ASSERT_TRUE(a.FromStartEndRadius({0, 0}, {2, 0}, 0.5, false, false));
    EXPECT_NEAR(a.radius, 1.0, 1e-12);
    EXPECT_NEAR(a.sweep, kPi, 1e-12);
    EXPECT_PT_NEAR(a.EndPoint(), 2.0, 0.0, 1e-12);

    const CGePoint p1{1, 2}, p2{4, 6};  // chord 5
    // Two centres fit a given chord and radius, and each offers two ways round, so the two flags
    // select one of four arcs. With chord 5 and radius 4 the short sweep is 2 * asin(2.5 / 4),
    // about 1.35, and the long one about 4.93. The sign must follow the sense flag and the size
    // the other flag, independently.
    for (bool cw : {false, true}) {
        for (bool longWay : {false, true}) {
            ASSERT_TRUE(a.FromStartEndRadius(p1, p2, 4.0, cw, longWay));
            EXPECT_NEAR(a.radius, 4.0, 1e-12);
            EXPECT_EQ(a.sweep < 0, cw);
            EXPECT_EQ(std::fabs(a.sweep) > kPi, longWay);
            EXPECT_PT_NEAR(a.StartPoint(), p1.x, p1.y, 1e-9);
            EXPECT_PT_NEAR(a.EndPoint(), p2.x, p2.y, 1e-9);
        }
    }
    a = Sentinel();
    EXPECT_FALSE(a.FromStartEndRadius(p1, p1, 4.0, false, false));
    EXPECT_FALSE(a.FromStartEndRadius(p1, p2, kNaN, false, false));
    EXPECT_TRUE(SameArc(a, Sentinel()));
}

TEST_F(ArcTest, CentreStartChord) {
    // The sweep follows from 2 * asin(chord / (2 * radius)) with radius 1, so a chord of sqrt(2)
    // gives a quarter turn. A chord of 0 or one longer than the diameter falls back to a half
    // turn, and a negative chord counts by its magnitude. At the diameter both ways are equally
    // long, and the long way is told apart by a negative sweep.
    const struct {
        double chord;
        bool longWay;
        double sweep;
    } cases[] = {
        {2.0, false, kPi}, {2.0, true, -kPi}, {std::sqrt(2.0), false, kPi / 2}, {std::sqrt(2.0), true, 3 * kPi / 2},
        {0.0, false, kPi}, {5.0, false, kPi},  {-std::sqrt(2.0), false, kPi / 2},
    };
    for (const auto& c : cases) {
        CGeArc a;
        ASSERT_TRUE(a.FromCentreStartChord({0, 0}, {1, 0}, c.chord, c.longWay));
        EXPECT_NEAR(a.sweep, c.sweep, 1e-12) << c.chord << " " << c.longWay;
        EXPECT_NEAR(a.radius, 1.0, 1e-15);
    }
    CGeArc a = Sentinel();
    EXPECT_FALSE(a.FromCentreStartChord({1, 1}, {1, 1}, 1.0, false));
    EXPECT_TRUE(SameArc(a, Sentinel()));
}

TEST_F(ArcTest, CentreRadiusAnglesAndSet) {
    CGeArc a = Sentinel();
    // Angles that differ by nothing or by a whole turn give no arc, and neither does a zero
    // radius. A full circle can therefore not be built from two angles here.
    EXPECT_FALSE(a.FromCentreRadiusAngles({0, 0}, 1.0, 0.0, 2 * kPi, false));
    EXPECT_FALSE(a.FromCentreRadiusAngles({0, 0}, 1.0, 1.0, 1.0, true));
    EXPECT_FALSE(a.FromCentreRadiusAngles({0, 0}, 0.0, 0.0, 1.0, false));
    EXPECT_TRUE(SameArc(a, Sentinel()));

    // The start angle is brought into the range of one positive turn, so -pi/2 is stored as 3 * pi
    // / 2. Set, further down, keeps its start angle untouched.
    ASSERT_TRUE(a.FromCentreRadiusAngles({1, 2}, 3.0, -kPi / 2, kPi / 2, false));
    EXPECT_NEAR(a.startAngle, 3 * kPi / 2, 1e-12);
    EXPECT_NEAR(a.sweep, kPi, 1e-12);
    EXPECT_FALSE(a.sector);
    // Clockwise from 0 to pi/2 has to go round the other three quarters, hence -3 * pi / 2 and not
    // pi/2.
    ASSERT_TRUE(a.FromCentreRadiusAngles({1, 2}, 3.0, 0.0, kPi / 2, true));
    EXPECT_NEAR(a.sweep, -3 * kPi / 2, 1e-12);

    a = Sentinel();
    EXPECT_FALSE(a.Set({0, 0}, -1.0, 0.0, 1.0));
    EXPECT_FALSE(a.Set({0, 0}, 1.0, 0.0, 0.00005));
    EXPECT_TRUE(SameArc(a, Sentinel()));
    // Sweeps beyond a turn lose whole turns, so 7.0 becomes about 0.717, while the start angle may
    // stay negative. Code that reads startAngle must not assume a normalised value.
    ASSERT_TRUE(a.Set({0, 0}, 2.0, -1.0, 7.0));
    EXPECT_EQ(a.startAngle, -1.0);  // stored as given
    EXPECT_NEAR(a.sweep, 7.0 - 2 * kPi, 1e-15);
    EXPECT_FALSE(a.sector);
}

TEST_F(ArcTest, SetSweepRemovesWholeTurns) {
    CGeArc a;
    a.sweep = 1.0;
    EXPECT_TRUE(a.SetSweep(7.0));
    EXPECT_NEAR(a.sweep, 7.0 - 2 * kPi, 1e-15);
    EXPECT_TRUE(a.SetSweep(-7.0));
    EXPECT_NEAR(a.sweep, -(7.0 - 2 * kPi), 1e-15);
    // A whole multiple of a turn comes out as one full turn and not as zero, since a zero sweep
    // would be refused.
    EXPECT_TRUE(a.SetSweep(4 * kPi));
    EXPECT_NEAR(a.sweep, 2 * kPi, 1e-12);
    // Taking off one turn at a time would never end here: 2 * pi is far below the spacing of
    // doubles near 1e300, so each subtraction would leave the value unchanged.
    EXPECT_TRUE(a.SetSweep(1e300));  // bounded work for any finite value
    EXPECT_GT(a.sweep, 0.0);
    EXPECT_LE(a.sweep, 2 * kPi);
    // Puts a known value back so that the refusals below can be shown to leave the sweep alone.
    a.sweep = 1.0;
    EXPECT_FALSE(a.SetSweep(0.00005));
    EXPECT_FALSE(a.SetSweep(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(a.SetSweep(kNaN));
    EXPECT_EQ(a.sweep, 1.0);
}

TEST_F(ArcTest, StartEndAngleEndsOnBothPoints) {
    const CGePoint p1{2, -1}, p2{-1, 3};
    // The sweep fixes the radius as half the chord over sin(sweep / 2). The chord is 5, so a sweep
    // of pi gives 2.5 while 0.01 gives about 500. At that size a small angle error moves the end
    // noticeably, which is why the end point has a looser tolerance than the start.
    for (double x : {kPi / 2, -kPi / 2, kPi, -kPi, 3 * kPi / 2, -3 * kPi / 2, 0.01, 6.2}) {
        CGeArc a;
        ASSERT_TRUE(a.FromStartEndAngle(p1, p2, x)) << x;
        EXPECT_NEAR(a.sweep, x, 1e-12);
        EXPECT_PT_NEAR(a.StartPoint(), p1.x, p1.y, 1e-9);
        EXPECT_PT_NEAR(a.EndPoint(), p2.x, p2.y, 1e-7);
    }
    CGeArc a = Sentinel();
    // With no sweep or a full turn the arc would end where it starts, so it cannot span two
    // different points. In the same way equal points leave no chord to work from.
    EXPECT_FALSE(a.FromStartEndAngle(p1, p2, 0.0));
    EXPECT_FALSE(a.FromStartEndAngle(p1, p2, 2 * kPi));
    EXPECT_FALSE(a.FromStartEndAngle(p1, p1, 1.0));
    EXPECT_TRUE(SameArc(a, Sentinel()));
}

TEST_F(ArcTest, StartDirectionForms) {
    CGeArc a;
    // Leaving the origin along the x axis puts the centre straight above it. The point (1, 1) is
    // equally far from (0, 1), so the arc is a quarter of the unit circle.
    ASSERT_TRUE(a.FromStartDirEnd({0, 0}, 0.0, {1, 1}));
    EXPECT_PT_NEAR(a.Centre(), 0.0, 1.0, 1e-12);
    EXPECT_NEAR(a.radius, 1.0, 1e-12);
    EXPECT_NEAR(a.sweep, kPi / 2, 1e-12);
    EXPECT_PT_NEAR(a.EndPoint(), 1.0, 1.0, 1e-12);

    // The tangent at the start is the given direction; the arc ends on the end point.
    for (double dir : {0.3, 2.0, -1.0, 4.0}) {
        const CGePoint p1{1, 1}, p2{4, -2};
        if (!a.FromStartDirEnd(p1, dir, p2))
            continue;
        // The sweep is twice the angle from the start direction to the chord. The chord points at
        // -pi/4, so the direction 0.3 turns clockwise by 2 * 1.085, about 2.17 radians.
        EXPECT_PT_NEAR(a.EndPoint(), p2.x, p2.y, 1e-9);
        // The backward tangent points against the travel, so pi is added before comparing. Cosine
        // and sine are compared instead of the angles because the two may differ by whole turns.
        const double back = a.StartTangentBack();
        EXPECT_NEAR(std::cos(back + kPi), std::cos(dir), 1e-9);
        EXPECT_NEAR(std::sin(back + kPi), std::sin(dir), 1e-9);
    }
    a = Sentinel();
    EXPECT_FALSE(a.FromStartDirEnd({0, 0}, 0.0, {5, 0}));  // along the tangent: no arc
    EXPECT_FALSE(a.FromStartDirEnd({0, 0}, kPi, {5, 0}));
    EXPECT_FALSE(a.FromStartDirEnd({0, 0}, 1.0, {0, 0}));
    EXPECT_TRUE(SameArc(a, Sentinel()));

    for (double sweep : {1.0, -1.0}) {
        // The sweep's sign decides on which side of the start direction the centre lies, left for
        // positive and right for negative. The tangent at length 0 must equal the given direction
        // in both cases.
        ASSERT_TRUE(a.FromStartDirSweepRadius({2, 3}, kPi / 4, sweep, 5.0));
        EXPECT_PT_NEAR(a.StartPoint(), 2.0, 3.0, 1e-12);
        CGePoint p;
        double tangent = 0;
        a.PointAtLength(0.0, &p, nullptr, &tangent);
        EXPECT_NEAR(tangent, kPi / 4, 1e-12);
    }
    a = Sentinel();
    EXPECT_FALSE(a.FromStartDirSweepRadius({0, 0}, 0.0, 0.0, 1.0));
    EXPECT_FALSE(a.FromStartDirSweepRadius({0, 0}, 0.0, 1.0, 0.0));
    EXPECT_TRUE(SameArc(a, Sentinel()));
}

TEST_F(ArcTest, CentreDistanceAndCentreStartEnd) {
    CGeArc a;
    // The centre lies on the third point's side of the chord, at its distance.
    ASSERT_TRUE(a.FromStartEndCentreDist({0, 0}, {4, 0}, {7, -1.5}, false));
    // The centre sits over the chord's middle, 1.5 below it, so the radius is sqrt(2 * 2 + 1.5 *
    // 1.5) = 2.5. Counter-clockwise travel then runs the long way under the centre, about 4.43
    // radians.
    EXPECT_PT_NEAR(a.Centre(), 2.0, -1.5, 1e-12);
    EXPECT_NEAR(a.radius, 2.5, 1e-12);
    EXPECT_GT(a.sweep, 0.0);
    EXPECT_PT_NEAR(a.EndPoint(), 4.0, 0.0, 1e-12);
    a = Sentinel();
    // A third point on the chord's own line names no side, so the call is refused even though a
    // half circle would fit.
    EXPECT_FALSE(a.FromStartEndCentreDist({0, 0}, {4, 0}, {9, 0}, false));
    EXPECT_TRUE(SameArc(a, Sentinel()));

    // The end point supplies just its direction from the centre: it lies 5 away, but the radius
    // stays 2 as given by the start point.
    ASSERT_TRUE(a.FromCentreStartEnd({0, 0}, {2, 0}, {0, 5}, true));
    EXPECT_NEAR(a.sweep, -3 * kPi / 2, 1e-12);
    EXPECT_NEAR(a.radius, 2.0, 1e-15);
    // Start and end lie in the same direction from the centre, which leaves no sweep.
    EXPECT_FALSE(a.FromCentreStartEnd({0, 0}, {2, 0}, {5, 0}, false));
}

TEST_F(ArcTest, StartEndLengthReachesTheLength) {
    const CGePoint p1{1, 1}, p2{4, 5};  // chord 5
    // Length over chord equals h / sin(h), with h half the sweep, and that cannot be solved for h
    // directly; hence the tolerance on the length. 7.853981633974483 is 5 * pi / 2, the half
    // circle over this chord, so the list covers lengths on both sides of it. At 1000 the sweep is
    // already within about 0.03 of a full turn.
    for (double length : {5.001, 6.0, 7.853981633974483, 12.0, 100.0, 1000.0}) {
        for (bool cw : {false, true}) {
            CGeArc a;
            ASSERT_TRUE(a.FromStartEndLength(p1, p2, length, cw)) << length;
            EXPECT_NEAR(a.Length(), length, 1e-5 * length);
            EXPECT_EQ(a.sweep < 0, cw);
            EXPECT_PT_NEAR(a.StartPoint(), p1.x, p1.y, 1e-8);
            EXPECT_PT_NEAR(a.EndPoint(), p2.x, p2.y, 1e-6);
        }
    }
    // Lengths it cannot reach end the search with a refusal instead of searching for ever.
    CGeArc a = Sentinel();
    // A length equal to the chord would be a straight line and a shorter one cannot join the
    // points.
    EXPECT_FALSE(a.FromStartEndLength(p1, p2, 5.0, false));
    EXPECT_FALSE(a.FromStartEndLength(p1, p2, 4.0, false));
    EXPECT_FALSE(a.FromStartEndLength(p1, p2, 1e9, false));
    EXPECT_FALSE(a.FromStartEndLength(p1, p2, kNaN, false));
    EXPECT_FALSE(a.FromStartEndLength(p1, p1, 3.0, false));
    EXPECT_TRUE(SameArc(a, Sentinel()));
}

// The longest reachable arc turns by pi - 0.001 at its start: for the chord 5 that is 15702.97 units.
// Lengths up to it are found; longer ones are refused at once, without a search.
TEST_F(ArcTest, StartEndLengthRefusesLengthsBeyondTheLongestTurn) {
    const CGePoint p1{0, 0}, p2{5, 0};
    for (double length : {2000.0, 10000.0, 15000.0}) {
        CGeArc a;
        ASSERT_TRUE(a.FromStartEndLength(p1, p2, length, false)) << length;
        EXPECT_NEAR(a.Length(), length, 1e-5 * length);
        // Even close to the limit the arc must not close or overlap itself.
        EXPECT_LT(std::fabs(a.sweep), 2 * kPi);
    }
    // The first length is just 0.03 above the limit, so it pins down the bound itself; 1e300
    // checks that the test for it copes with huge values.
    for (double length : {15703.0, 20000.0, 1e300}) {
        CGeArc a = Sentinel();
        EXPECT_FALSE(a.FromStartEndLength(p1, p2, length, true)) << length;
        EXPECT_TRUE(SameArc(a, Sentinel()));
    }
}

TEST_F(ArcTest, Measures) {
    CGeArc a;
    // A quarter circle of radius 2. The segment area is r * r / 2 * (sweep - sin(sweep)), here 2 *
    // (pi / 2 - 1), about 1.14. The end tangent is the end angle plus pi/2, which gives pi, and
    // the backward tangent at the start points straight down.
    ASSERT_TRUE(a.Set({0, 0}, 2.0, 0.0, kPi / 2));
    EXPECT_NEAR(a.Length(), kPi, 1e-15);
    EXPECT_NEAR(a.ChordLength(), 2 * std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(a.GetBulge(), std::tan(kPi / 8), 1e-15);
    EXPECT_NEAR(a.SegmentArea(), 4 * (kPi / 4 - 0.5), 1e-12);
    EXPECT_NEAR(a.EndTangentAngle(), kPi, 1e-15);
    EXPECT_NEAR(a.StartTangentBack(), 3 * kPi / 2, 1e-15);

    // The same chord cut off by the other three quarters, travelled clockwise. The area uses the
    // sweep's size, 2 * (3 * pi / 2 + 1), about 11.42, and the bulge turns negative. The end angle
    // -3 * pi / 2 is reported as pi/2.
    ASSERT_TRUE(a.Set({0, 0}, 2.0, 0.0, -3 * kPi / 2));
    EXPECT_NEAR(a.ChordLength(), 2 * std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(a.SegmentArea(), 4 * (3 * kPi / 4 + 0.5), 1e-12);
    EXPECT_NEAR(a.EndAngle(), kPi / 2, 1e-15);
    EXPECT_NEAR(a.EndTangentAngle(), 0.0, 1e-15);
    EXPECT_NEAR(a.StartTangentBack(), kPi / 2, 1e-15);
    EXPECT_LT(a.GetBulge(), 0.0);

    ASSERT_TRUE(a.Set({0, 0}, 2.0, 1.0, kPi));
    // Exact on purpose: a half circle's chord must be the diameter with no rounding error.
    EXPECT_EQ(a.ChordLength(), 4.0);
    EXPECT_NEAR(a.SegmentArea(), 2 * kPi, 1e-12);
}

TEST_F(ArcTest, DirectionTestsIncludeTheStartAndNotTheEnd) {
    CGeArc a;
    // Covers directions 0.5 to 2.5, closed at the start and open at the end, so arcs joined end to
    // start do not both claim the shared direction.
    ASSERT_TRUE(a.Set({1, 1}, 2.0, 0.5, 2.0));
    EXPECT_TRUE(a.ContainsAngleOf(a.StartPoint()));
    EXPECT_FALSE(a.ContainsAngleOf(a.EndPoint()));
    EXPECT_TRUE(a.ContainsAngleOf(a.MidPoint()));
    EXPECT_TRUE(a.IsOnArc(a.MidPoint(), 1e-9));
    // The direction 1.0 is inside the sweep, but the point lies 3 from the centre, 1 off the
    // circle, and that exceeds the tolerance of 0.5.
    EXPECT_FALSE(a.IsOnArc(CGePoint{1 + 3 * std::cos(1.0), 1 + 3 * std::sin(1.0)}, 0.5));
    // Now the arc runs down from 0.5 to -1.5, so the direction 1.0 falls outside. The included end
    // stays the start of travel, not the smaller angle.
    ASSERT_TRUE(a.Set({1, 1}, 2.0, 0.5, -2.0));
    EXPECT_TRUE(a.ContainsAngleOf(a.StartPoint()));
    EXPECT_FALSE(a.ContainsAngleOf(a.EndPoint()));
    EXPECT_TRUE(a.ContainsAngleOf(a.MidPoint()));
    EXPECT_FALSE(a.ContainsAngleOf(CGePoint{1 + std::cos(1.0), 1 + std::sin(1.0)}));

    CGePoint on;
    // Just the point's direction counts, not its distance of 5 from the centre. From 0.5 clockwise
    // to -0.5 is 1 radian, which at radius 2 is a length of 2.
    EXPECT_NEAR(a.LengthToPoint(CGePoint{1 + 5 * std::cos(-0.5), 1 + 5 * std::sin(-0.5)}, &on), 2.0, 1e-12);
    EXPECT_PT_NEAR(on, 1 + 2 * std::cos(-0.5), 1 + 2 * std::sin(-0.5), 1e-12);
}

TEST_F(ArcTest, NearestPointAndSignedDistance) {
    CGeArc a;
    ASSERT_TRUE(a.Set({0, 0}, 1.0, 0.0, kPi / 2));
    CGePoint n;
    double along = -1;
    // Both ends are sqrt(5) away from this point, and the tie goes to the end of the arc, so the
    // length along is the full pi/2.
    EXPECT_NEAR(a.NearestPoint({-1, -1}, &n, &along), std::sqrt(5.0), 1e-12);
    EXPECT_PT_NEAR(n, 0.0, 1.0, 1e-12);
    EXPECT_NEAR(along, kPi / 2, 1e-12);
    EXPECT_NEAR(a.NearestPoint({2, 2}, &n, &along), 2 * std::sqrt(2.0) - 1, 1e-12);
    EXPECT_PT_NEAR(n, std::sqrt(0.5), std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(along, kPi / 4, 1e-12);
    // The direction lies outside the sweep, so the nearer end is taken in place of the foot on the
    // circle. That is the start, where the length along is exactly 0.
    EXPECT_NEAR(a.NearestPoint({3, -1}, &n, &along), std::sqrt(5.0), 1e-12);
    EXPECT_PT_NEAR(n, 1.0, 0.0, 1e-12);
    EXPECT_EQ(along, 0.0);

    // Positive to the right of travel: outside a counter-clockwise arc, inside a clockwise one.
    EXPECT_NEAR(a.SignedDistTo({2, 2}), 2 * std::sqrt(2.0) - 1, 1e-12);
    EXPECT_NEAR(a.SignedDistTo({0.3, 0.3}), std::sqrt(0.18) - 1, 1e-12);
    // Beyond the sweep the size is the distance to the nearest end, and the sign still tells
    // outside from inside.
    EXPECT_NEAR(a.SignedDistTo({3, -1}), std::sqrt(5.0), 1e-12);
    a.Reverse();
    EXPECT_NEAR(a.SignedDistTo({2, 2}), -(2 * std::sqrt(2.0) - 1), 1e-12);
}

TEST_F(ArcTest, TangentPointsLieOnTheCircleAndWithinTheSweep) {
    CGeArc a;
    // Leaving out a gap of just 0.001 lets both tangent points fall within the sweep.
    ASSERT_TRUE(a.Set({1, -2}, 3.0, 0.0, 2 * kPi - 0.001));
    const CGePoint p{9, 4};
    CGePoint t[2];
    ASSERT_EQ(a.TangentPointsFrom(p, t), 2);
    for (const CGePoint& q : t) {
        EXPECT_NEAR(Dist(q, a.Centre()), 3.0, 1e-12);
        // The radius is perpendicular to the tangent from p.
        EXPECT_NEAR((q.x - a.cx) * (q.x - p.x) + (q.y - a.cy) * (q.y - p.y), 0.0, 1e-9);
    }
    // Half the circle keeps one of the two.
    ASSERT_TRUE(a.Set({1, -2}, 3.0, VectorAngle(t[0].x - 1, t[0].y + 2) - 0.1, 0.2));
    CGePoint u[2];
    // The arc is now 0.2 radians wide and centred on the first tangent point, which leaves the
    // other one far outside.
    ASSERT_EQ(a.TangentPointsFrom(p, u), 1);
    EXPECT_PT_NEAR(u[0], t[0].x, t[0].y, 1e-12);
    // No tangent leaves a point inside the circle, so the count is 0; NaN coordinates give the
    // same answer.
    EXPECT_EQ(a.TangentPointsFrom(CGePoint{1, -1}, u), 0);
    EXPECT_EQ(a.TangentPointsFrom(CGePoint{kNaN, 0}, u), 0);
}

TEST_F(ArcTest, ExtentsTakeInAxisCrossings) {
    CGeArc a;
    const double d10 = 10 * kPi / 180;
    // Runs from 350 to 10 degrees, through the angle 0. The end points alone reach x = 0.985, so
    // the right edge of 1.0 has to come from the axis crossing.
    ASSERT_TRUE(a.Set({0, 0}, 1.0, 2 * kPi - d10, 2 * d10));
    CGeLine box;
    a.GetExtents(box);
    EXPECT_NEAR(box.x1, std::cos(d10), 1e-12);
    EXPECT_NEAR(box.y1, -std::sin(d10), 1e-12);
    EXPECT_NEAR(box.x2, 1.0, 1e-15);
    EXPECT_NEAR(box.y2, std::sin(d10), 1e-12);

    // Three quarters clockwise from the top: takes in the left, bottom and right extremes.
    ASSERT_TRUE(a.Set({5, 5}, 2.0, kPi / 2, -3 * kPi / 2));
    a.GetExtents(box);
    EXPECT_NEAR(box.x1, 3.0, 1e-12);
    EXPECT_NEAR(box.y1, 3.0, 1e-12);
    EXPECT_NEAR(box.x2, 7.0, 1e-12);
    EXPECT_NEAR(box.y2, 7.0, 1e-12);

    // A narrow sector takes in its centre.
    ASSERT_TRUE(a.Set({0, 0}, 1.0, 0.2, 0.5));
    a.sector = true;
    // Without the centre the box would begin at about x = 0.76 and y = 0.20.
    a.GetExtents(box);
    EXPECT_EQ(box.x1, 0.0);
    EXPECT_EQ(box.y1, 0.0);
}

TEST_F(ArcTest, EditsKeepTheGeometry) {
    CGeArc a;
    ASSERT_TRUE(a.Set({1, 2}, 3.0, 0.5, 2.0));
    const CGePoint s = a.StartPoint(), e = a.EndPoint();

    CGeArc r = a;
    r.Reverse();
    EXPECT_PT_NEAR(r.StartPoint(), e.x, e.y, 1e-12);
    EXPECT_PT_NEAR(r.EndPoint(), s.x, s.y, 1e-12);
    EXPECT_EQ(r.sweep, -2.0);

    CGeArc c = a;
    // The complement is the rest of the circle in the same sense, from the old end to the old
    // start: 2 * pi - 2, about 4.28. Reverse, in contrast, keeps the same points and flips the
    // sense.
    c.Complement();
    EXPECT_PT_NEAR(c.StartPoint(), e.x, e.y, 1e-12);
    EXPECT_PT_NEAR(c.EndPoint(), s.x, s.y, 1e-12);
    EXPECT_NEAR(c.sweep, 2 * kPi - 2.0, 1e-15);
    c = r;
    c.Complement();
    EXPECT_NEAR(c.sweep, -(2 * kPi - 2.0), 1e-15);

    CGeArc x = a;
    // The length is added at both ends, so 6 grows to 9 and the middle stays in place.
    x.ExtendBy(1.5);
    EXPECT_NEAR(x.Length(), a.Length() + 3.0, 1e-12);
    EXPECT_NEAR(x.MidPoint().x, a.MidPoint().x, 1e-12);
    x = a;
    x.ExtendBy(-3.0);  // shortens to 0 length: refused whole
    EXPECT_TRUE(SameArc(x, a));
    // Adding 10 at each end would make 26, more than the circumference of about 18.85, so the arc
    // is left unchanged.
    x.ExtendBy(10.0);  // beyond a full turn
    EXPECT_TRUE(SameArc(x, a));

    CGeArc rot = a;
    rot.Rotate({0, 0}, kPi / 2);
    EXPECT_PT_NEAR(rot.StartPoint(), -s.y, s.x, 1e-12);
    EXPECT_PT_NEAR(rot.EndPoint(), -e.y, e.x, 1e-12);

    CGeArc m = a;
    m.Mirror(CGeLine{0, 0, 1, 1});  // y = x
    EXPECT_PT_NEAR(m.StartPoint(), s.y, s.x, 1e-12);
    EXPECT_PT_NEAR(m.EndPoint(), e.y, e.x, 1e-12);
    // A reflection swaps left and right, so the sense of travel flips along with the points.
    EXPECT_EQ(m.sweep, -2.0);

    CGeArc sc = a;
    // The centre is scaled by both factors, y from 2 to 1 + 3 * 1 = 4, but the radius follows the
    // first factor alone, 3 * 2 = 6, so the result remains a circular arc.
    sc.Scale({1, 1}, 2.0, 3.0);
    EXPECT_PT_NEAR(sc.Centre(), 1.0, 4.0, 1e-12);
    EXPECT_EQ(sc.radius, 6.0);
    sc = a;
    sc.Scale({1, 1}, -2.0, -2.0);  // a half turn about the base, doubled
    EXPECT_PT_NEAR(sc.StartPoint(), 1 - 2 * (s.x - 1), 1 - 2 * (s.y - 1), 1e-12);
    EXPECT_PT_NEAR(sc.EndPoint(), 1 - 2 * (e.x - 1), 1 - 2 * (e.y - 1), 1e-12);
    EXPECT_NEAR(sc.sweep, 2.0, 1e-12);
    sc = a;
    sc.Scale({0, 0}, -1.0, 1.0);  // mirror across the y axis
    EXPECT_PT_NEAR(sc.StartPoint(), -s.x, s.y, 1e-12);
    EXPECT_PT_NEAR(sc.EndPoint(), -e.x, e.y, 1e-12);
    EXPECT_NEAR(sc.sweep, -2.0, 1e-12);
    sc = a;
    // A zero factor would collapse the arc, so the whole edit is refused.
    sc.Scale({0, 0}, 0.0, 2.0);
    EXPECT_TRUE(SameArc(sc, a));
}

TEST_F(ArcTest, ComputePointsUsesTheSharedDirections) {
    CGeArc a;
    ASSERT_TRUE(a.Set({0, 0}, 1.0, 0.0, kPi));
    CGePoint pts[CGeArc::kMaxPoints];
    // The density of 100 drops to the next lower power of two. Half a turn is then 32 steps, which
    // makes 33 points with both ends.
    EXPECT_EQ(a.ComputePoints(pts, 100, false), 33);  // 64 per turn
    EXPECT_PT_NEAR(pts[32], -1.0, 0.0, 1e-15);
    // The arc's points are the circle's points of the same density.
    CGeCircle circle;
    circle.radius = 1.0;
    CGePoint cpts[kTableCurveMaxPoints];
    ASSERT_EQ(circle.ComputePoints(cpts, 64, 0.0, false), 65);
    // Exact equality ensures that an arc drawn over a circle shares its vertices without hairline
    // gaps.
    for (int i = 0; i < 33; ++i) {
        EXPECT_EQ(pts[i].x, cpts[i].x);
        EXPECT_EQ(pts[i].y, cpts[i].y);
    }

    ASSERT_TRUE(a.Set({0, 0}, 1.0, 0.0, 0.5));
    // At 16 per turn this sweep covers little more than one step of 0.39. With the last argument
    // true it is divided into five points of its own, whereas false keeps the coarse steps.
    EXPECT_EQ(a.ComputePoints(pts, 16, true), 5);
    EXPECT_PT_NEAR(pts[4], std::cos(0.5), std::sin(0.5), 1e-15);
    EXPECT_EQ(a.ComputePoints(pts, 16, false), 3);  // entries 0 and 1 of 16, then the end

    ASSERT_TRUE(a.Set({2, 3}, 1.0, 1.0, -kPi / 2));
    a.sector = true;
    const int n = a.ComputePoints(pts, 512, false);
    // A quarter turn at 512 per turn makes 128 steps, plus one for the closing end and one for the
    // sector's centre. Code that wants the arc's end must look one entry before the last.
    EXPECT_EQ(n, 128 + 1 + 1);
    EXPECT_PT_NEAR(pts[0], a.StartPoint().x, a.StartPoint().y, 1e-12);
    EXPECT_PT_NEAR(pts[n - 2], a.EndPoint().x, a.EndPoint().y, 1e-12);
    EXPECT_PT_NEAR(pts[n - 1], 2.0, 3.0, 0.0);
}

TEST_F(ArcTest, VertexListOfASectorIsClosedThroughTheCentre) {
    CGeArc a;
    ASSERT_TRUE(a.Set({2, 3}, 1.0, 0.0, kPi / 2));
    a.sector = true;
    CGePolyline list;
    const int n = a.ToVertexList(list, 64);
    // A quarter at 64 per turn has 16 steps and 17 points, and the centre is the eighteenth.
    EXPECT_EQ(n, 18);
    EXPECT_EQ(list.Count(), 18u);
    EXPECT_TRUE(list.IsClosed());
    EXPECT_PT_NEAR(list.Last()->Point(), 2.0, 3.0, 0.0);

    a.sector = false;
    // The list still holds the closed sector, so refilling it with an open arc must also clear the
    // closed state.
    EXPECT_EQ(a.ToVertexList(list, 1), 5);  // raised to 16 per turn: five direct points
    EXPECT_FALSE(list.IsClosed());
    EXPECT_EQ(a.ToVertexList(list, 100000), 129);  // lowered to 512 per turn
}

TEST_F(ArcTest, PointArraysAndDivision) {
    CGeArc a;
    ASSERT_TRUE(a.Set({0, 0}, 2.0, 0.0, -kPi));
    CGePoint pts[1001];
    // A count of 1 is raised to 3, giving the start, the middle and the end.
    EXPECT_EQ(a.ToPointArray(pts, 1), 3);
    EXPECT_PT_NEAR(pts[1], 0.0, -2.0, 1e-12);
    EXPECT_PT_NEAR(pts[2], -2.0, 0.0, 1e-12);
    a.sector = true;
    // For a sector the count includes the centre, so four points share the arc at steps of pi/3
    // and the fifth is the centre.
    EXPECT_EQ(a.ToPointArray(pts, 5), 5);
    EXPECT_PT_NEAR(pts[3], -2.0, 0.0, 1e-12);
    EXPECT_PT_NEAR(pts[4], 0.0, 0.0, 0.0);

    // The number of parts must be at least 2 and at most 1000. The array has 1001 entries because
    // n parts need n + 1 points.
    EXPECT_EQ(a.DivideByCount(1, pts), 0);
    EXPECT_EQ(a.DivideByCount(1001, pts), 0);
    // The sector flag is still set, yet the division yields points on the arc alone, without the
    // centre.
    ASSERT_EQ(a.DivideByCount(4, pts), 5);
    // Equal parts have equal chords, 2 * r * sin(step / 2). With a step of pi/4 and radius 2 that
    // is about 1.53.
    for (int k = 1; k <= 4; ++k)
        EXPECT_NEAR(Dist(pts[k - 1], pts[k]), 2 * 2 * std::sin(kPi / 8), 1e-12);
    EXPECT_PT_NEAR(pts[2], 0.0, -2.0, 1e-12);
    EXPECT_EQ(a.DivideByCount(1000, pts), 1001);
}

TEST_F(ArcTest, CrossesBox) {
    CGeArc a;
    ASSERT_TRUE(a.Set({0, 0}, 5.0, 0.0, kPi / 2));
    // The corners lie about 4.24 and 5.66 from the centre, on either side of the radius 5.
    EXPECT_TRUE(a.CrossesBox(CGeLine{3, 3, 4, 4}, false));    // straddles the arc
    EXPECT_FALSE(a.CrossesBox(CGeLine{-4, 3, -3, 4}, false)); // on the circle, outside the sweep
    EXPECT_FALSE(a.CrossesBox(CGeLine{1, 1, 2, 2}, false));   // inside the circle
    EXPECT_TRUE(a.CrossesBox(CGeLine{3.4, 3.4, 3.6, 3.6}, true));
    // The free picking function must agree with the member.
    EXPECT_TRUE(BoxPicksArc(CGeLine{3.4, 3.4, 3.6, 3.6}, a));
    EXPECT_FALSE(a.CrossesBox(CGeLine{-3.6, 3.4, -3.4, 3.6}, true));
    EXPECT_FALSE(a.CrossesBox(CGeLine{1, 1, 2, 2}, false));
    a.sector = true;
    // The curve itself is 3 units away from this box. A plain arc would not be hit, but a sector's
    // straight edges belong to its outline.
    EXPECT_TRUE(a.CrossesBox(CGeLine{1, -0.5, 2, 0.5}, false));  // cut by the radius to the start
    EXPECT_TRUE(a.CrossesBox(CGeLine{1, -0.5, 2, 0.5}, true));
}

TEST_F(ArcTest, CenterRecordRoundTrip) {
    // The sentinel's numbers all differ, so two fields swapped on the way through the record would
    // show up in the comparison.
    CGeArc a = Sentinel();
    CGeArcCenterRecord rec;
    a.ToCenterRecord(rec);
    EXPECT_EQ(rec.cx, 3.0);
    EXPECT_EQ(rec.radius, 7.0);
    CGeArc b;
    b.FromCenterRecord(rec);
    EXPECT_TRUE(SameArc(a, b));
}

}  // namespace
