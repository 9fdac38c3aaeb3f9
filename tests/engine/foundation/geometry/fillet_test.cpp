#include "foundation/geometry/fillet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/foundation/geometry/geometry_test_support.h"
#include "foundation/geometry/ge_segment.h"
#include "foundation/geometry/geom_state.h"

namespace {

using namespace geomtest;

using FilletTest = GeometryTest;

CGeArc FilletSentinel()
{
    CGeArc arc;
    arc.radius = -7.0;
    arc.startAngle = 1.25;
    arc.sweep = 0.5;
    arc.cx = 42.0;
    arc.cy = -42.0;
    arc.sector = true;
    return arc;
}

void ExpectSentinel(const CGeArc& arc)
{
    EXPECT_EQ(arc.radius, -7.0);
    EXPECT_EQ(arc.cx, 42.0);
    EXPECT_EQ(arc.cy, -42.0);
    EXPECT_TRUE(arc.sector);
}

// ---- corners

TEST_F(FilletTest, CornerFilletArcOnARightAngle)
{
    const CGePoint a{0, 0}, b{10, 0}, c{10, 10};
    CGeArc arc = FilletSentinel();
    // Radius 10 needs the whole side, but only 95 % of it may be used.
    EXPECT_FALSE(CornerFilletArc(a, b, c, 10, arc));
    ExpectSentinel(arc);

    // Radius <= 0: the largest fillet that fits.
    for (const double r : {0.0, -3.0}) {
        arc = FilletSentinel();
        ASSERT_TRUE(CornerFilletArc(a, b, c, r, arc));
        EXPECT_NEAR(arc.radius, 9.5, 1e-12);
        ExpectPoint(arc.Centre(), 0.5, 9.5, 1e-12);
        EXPECT_NEAR(arc.startAngle, 1.5 * kPi, 1e-12);
        EXPECT_NEAR(arc.sweep, kPi / 2, 1e-12);
        EXPECT_FALSE(arc.sector);
    }

    // A right turn runs clockwise.
    ASSERT_TRUE(CornerFilletArc(a, b, {10, -10}, 2, arc));
    ExpectPoint(arc.Centre(), 8, -2, 1e-9);
    ExpectPoint(arc.StartPoint(), 8, 0, 1e-9);
    ExpectPoint(arc.EndPoint(), 10, -2, 1e-9);
    EXPECT_NEAR(arc.sweep, -kPi / 2, 1e-12);

    // An overshoot of less than 1e-4 is shrunk away in one step, a larger one refused.
    ASSERT_TRUE(CornerFilletArc(a, b, c, 9.50005, arc));
    EXPECT_NEAR(arc.radius, 9.49995, 1e-12);
    EXPECT_FALSE(CornerFilletArc(a, b, c, 9.5002, arc));
}

// The fillet arc touches both sides: its centre is r from each side's line, it starts on BA and ends on BC,
// and it turns as the corner does.
TEST_F(FilletTest, CornerFilletArcIsTangentToBothSides)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coord(-50.0, 50.0);
    int placed = 0;
    for (int i = 0; i < 300; ++i) {
        const CGePoint a{coord(random), coord(random)}, b{coord(random), coord(random)}, c{coord(random), coord(random)};
        const double r = std::fabs(coord(random)) / 5.0;
        CGeArc arc;
        if (!CornerFilletArc(a, b, c, r, arc))
            continue;
        ++placed;
        const CGeLine ab{a.x, a.y, b.x, b.y}, bc{b.x, b.y, c.x, c.y};
        const double tol = 1e-9 * (1.0 + arc.radius);
        EXPECT_NEAR(arc.Centre().DistToLine(ab), arc.radius, tol);
        EXPECT_NEAR(arc.Centre().DistToLine(bc), arc.radius, tol);
        EXPECT_NEAR(DistToSegment(ab, arc.StartPoint()), 0.0, tol);
        EXPECT_NEAR(DistToSegment(bc, arc.EndPoint()), 0.0, tol);
        EXPECT_LE(Dist(b, arc.StartPoint()), 0.95 * std::min(ab.Length(), bc.Length()) + tol);
        // The sweep is the corner's turn.
        double turn = b.AngleTo(c) - a.AngleTo(b);
        if (turn > kPi)
            turn -= 2 * kPi;
        if (turn < -kPi)
            turn += 2 * kPi;
        EXPECT_NEAR(arc.sweep, turn, 1e-12);
    }
    EXPECT_GT(placed, 50);
}

TEST_F(FilletTest, CornerFilletArcRefusesDegenerateCorners)
{
    struct Case {
        CGePoint a, b, c;
        double r;
    };
    const Case cases[] = {
        {{0, 0}, {10, 0}, {20, 0}, 1},          // straight on
        {{0, 0}, {10, 0}, {20, 0}, 0},          // straight on, largest fillet
        {{0, 0}, {10, 0}, {20, 0.0005}, 0},     // a turn below 1e-4
        {{0, 0}, {0, 0}, {10, 10}, 1},          // zero-length side
        {{0, 0}, {10, 0}, {10, 0.00005}, 1},    // side shorter than 1e-4
        {{0, 0}, {10, 0}, {10, 10}, kNaN},
        {{0, 0}, {10, 0}, {10, 10}, std::numeric_limits<double>::infinity()},
        {{kNaN, 0}, {10, 0}, {10, 10}, 1},
        {{0, 0}, {10, kNaN}, {10, 10}, 0},
    };
    for (const Case& k : cases) {
        CGeArc arc = FilletSentinel();
        EXPECT_FALSE(CornerFilletArc(k.a, k.b, k.c, k.r, arc)) << k.c.x << " " << k.c.y << " r " << k.r;
        ExpectSentinel(arc);
    }
}

TEST_F(FilletTest, RoundCornerAgreesWithTheFilletArc)
{
    // The corner rounding and the fillet arc describe the same arc.
    const CGePoint a{-3, -8}, b{4, 1}, c{15, -2};
    CGePoint t1, t2, mid;
    double bulge = 0;
    ASSERT_TRUE(GetRoundCornerPrm(a, b, c, 3, t1, t2, &bulge, &mid));
    CGeArc arc;
    ASSERT_TRUE(CornerFilletArc(a, b, c, 3, arc));
    ExpectPoint(t1, arc.StartPoint().x, arc.StartPoint().y, 1e-9);
    ExpectPoint(t2, arc.EndPoint().x, arc.EndPoint().y, 1e-9);
    ExpectPoint(mid, arc.MidPoint().x, arc.MidPoint().y, 1e-9);
    EXPECT_NEAR(bulge, arc.GetBulge(), 1e-12);
}

TEST_F(FilletTest, RoundCornerNeverReturnsANegativeRadius)
{
    // A corner turned almost all the way back, with a short side: one shrinking step of 1e-4 would take the
    // radius below zero and put the tangent points behind the corner.
    const double back = kPi - 0.02;
    const CGePoint a{-1, 0}, b{0, 0}, c{0.001 * std::cos(back), 0.001 * std::sin(back)};
    const double e = std::tan(back / 2);
    const double r = 0.001 / e + 5e-9;  // overshoots the 0.001 side by about 5e-7
    CGePoint t1{123, 456}, t2{789, 0};
    EXPECT_FALSE(GetRoundCornerPrm(a, b, c, r, t1, t2));
    ExpectPoint(t1, 123, 456, 0);
    CGeArc arc = FilletSentinel();
    EXPECT_FALSE(CornerFilletArc(a, b, c, 0.95 * 0.001 / e + 5e-9, arc));
    ExpectSentinel(arc);

    // NaN refuses.
    EXPECT_FALSE(GetRoundCornerPrm({0, 0}, {10, 0}, {10, 10}, kNaN, t1, t2));
    EXPECT_FALSE(GetRoundCornerPrm({0, 0}, {kNaN, 0}, {10, 10}, 1, t1, t2));
}

// ---- conversions

TEST_F(FilletTest, TangentAndDistanceConversions)
{
    const CGePoint a{0, 0}, b{10, 0}, c{10, 10};
    double t = -1, d = -1;
    ASSERT_TRUE(FilletTangentAndDistance(a, b, c, 1, &t, &d));
    EXPECT_NEAR(t, 1, 1e-12);
    EXPECT_NEAR(d, std::sqrt(2.0) - 1, 1e-12);
    EXPECT_NEAR(FilletRadiusFromTangent(a, b, c, 3), 3, 1e-12);
    EXPECT_NEAR(FilletRadiusFromDistance(a, b, c, std::sqrt(2.0) - 1), 1, 1e-12);

    // Straight on: nothing to round.
    ASSERT_TRUE(FilletTangentAndDistance({0, 0}, {10, 0}, {20, 0}, 5, &t, &d));
    EXPECT_EQ(t, 0);
    EXPECT_EQ(d, 0);
    EXPECT_EQ(FilletRadiusFromTangent({0, 0}, {10, 0}, {20, 0}, 3), 0);
    EXPECT_EQ(FilletRadiusFromDistance({0, 0}, {10, 0}, {20, 0}, 3), 0);

    // Refusals.
    t = d = 77;
    EXPECT_FALSE(FilletTangentAndDistance(a, b, c, 0, &t, &d));
    EXPECT_FALSE(FilletTangentAndDistance(a, b, c, -1, &t, &d));
    EXPECT_FALSE(FilletTangentAndDistance(a, b, c, kNaN, &t, &d));
    EXPECT_FALSE(FilletTangentAndDistance(a, {kNaN, 0}, c, 1, &t, &d));
    EXPECT_EQ(t, 77);
    EXPECT_EQ(d, 77);
    EXPECT_TRUE(FilletTangentAndDistance(a, b, c, 1));  // outputs optional
    for (const double v : {0.0, -2.0, kNaN}) {
        EXPECT_EQ(FilletRadiusFromTangent(a, b, c, v), 0);
        EXPECT_EQ(FilletRadiusFromDistance(a, b, c, v), 0);
    }
}

TEST_F(FilletTest, ConversionsRoundTripAndMatchTheArc)
{
    // Radius -> tangent length and distance -> radius again, from sharp corners to nearly straight ones; the
    // distance is where the middle of the fillet arc lies.
    const double r = 2.5;
    for (const double turn : {3.0, 2.0, 1.0, 0.3, 1e-2, 1e-4, -0.7, -2.9}) {
        const CGePoint a{-20, 0}, b{0, 0}, c{20 * std::cos(turn), 20 * std::sin(turn)};
        double t = 0, d = 0;
        ASSERT_TRUE(FilletTangentAndDistance(a, b, c, r, &t, &d));
        EXPECT_NEAR(t, r * std::tan(std::fabs(turn) / 2), 1e-12 * (1 + t));
        EXPECT_NEAR(FilletRadiusFromTangent(a, b, c, t), r, 1e-9);
        EXPECT_NEAR(FilletRadiusFromDistance(a, b, c, d), r, 1e-9);
        CGePoint t1, t2, mid;
        if (GetRoundCornerPrm(a, b, c, r, t1, t2, nullptr, &mid)) {
            EXPECT_NEAR(Dist(b, t1), t, 1e-9);
            EXPECT_NEAR(Dist(b, mid), d, 1e-9);
        }
    }
}

// ---- candidate arcs

// Checks every written slot against the two inputs by substitution: the arc's centre is its radius away from
// each input, the start lies on the first input and the end on the second, and it goes the short way round.
struct Input {
    bool isCircle = false;
    CGeLine segment;
    CGeCircle circle;

    // Distance from p to the input (bounded segment or circle line).
    double DistTo(const CGePoint& p) const
    {
        if (isCircle)
            return std::fabs(Dist(p, circle.Centre()) - circle.radius);
        return DistToSegment(segment, p);
    }
};

void ExpectTangentArcs(const CGeArc* arcs, int n, const Input& first, const Input& second, double r)
{
    for (int i = 0; i < n; ++i) {
        const CGeArc& arc = arcs[i];
        SCOPED_TRACE(i);
        EXPECT_NEAR(arc.radius, r, 1e-9);
        EXPECT_NEAR(first.DistTo(arc.Centre()), r, 1e-9);
        EXPECT_NEAR(second.DistTo(arc.Centre()), r, 1e-9);
        EXPECT_NEAR(first.DistTo(arc.StartPoint()), 0.0, 1e-9);
        EXPECT_NEAR(second.DistTo(arc.EndPoint()), 0.0, 1e-9);
        EXPECT_LE(std::fabs(arc.sweep), kPi);
        EXPECT_GT(std::fabs(arc.sweep), 1e-4);
        EXPECT_GE(arc.startAngle, 0.0);
        EXPECT_LT(arc.startAngle, 2 * kPi);
    }
}

Input Seg(double x1, double y1, double x2, double y2)
{
    Input in;
    in.segment = CGeLine{x1, y1, x2, y2};
    return in;
}

Input Circ(double radius, double cx, double cy)
{
    Input in;
    in.isCircle = true;
    in.circle = CGeCircle{radius, cx, cy};
    return in;
}

TEST_F(FilletTest, LineLineCornerOfTwoSegments)
{
    CGeArc arcs[kFilletMaxCandidates];
    for (CGeArc& a : arcs)
        a = FilletSentinel();
    ASSERT_EQ(ComputeFilletLineLine({0, 0, 10, 0}, {0, 0, 0, 10}, 1, arcs), 1);
    EXPECT_NEAR(arcs[0].radius, 1, 1e-12);
    ExpectPoint(arcs[0].Centre(), 1, 1, 1e-12);
    ExpectPoint(arcs[0].StartPoint(), 1, 0, 1e-12);
    ExpectPoint(arcs[0].EndPoint(), 0, 1, 1e-12);
    EXPECT_NEAR(arcs[0].startAngle, 1.5 * kPi, 1e-12);
    EXPECT_NEAR(arcs[0].sweep, -kPi / 2, 1e-12);
    EXPECT_TRUE(arcs[0].sector);  // the caller's sixth field stands
    for (int i = 1; i < kFilletMaxCandidates; ++i)
        ExpectSentinel(arcs[i]);
}

TEST_F(FilletTest, CandidatesAreTangentToBothInputs)
{
    struct Case {
        const char* name;
        Input first, second;
        double r;
        int expected;
    };
    const Case cases[] = {
        {"crossing segments", Seg(-10, 0, 10, 0), Seg(0, -10, 0, 10), 1, 4},
        {"slanted segments", Seg(-3, -7, 12, 5), Seg(8, -9, -4, 11), 1.5, 4},
        {"corner", Seg(0, 0, 10, 0), Seg(0, 0, 0, 10), 1, 1},
        {"two circles apart", Circ(5, 0, 0), Circ(3, 10, 0), 2, 2},
        {"overlapping circles", Circ(5, 0, 0), Circ(4, 6, 1), 1, 8},
        {"segment and circle", Seg(-10, 0, 10, 0), Circ(3, 0, 4), 1, 2},
        {"segment through circle", Seg(-10, -1, 10, 2), Circ(4, 1, 0), 0.75, 8},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CGeArc arcs[kFilletMaxCandidates];
        int n = 0;
        if (!k.first.isCircle && !k.second.isCircle)
            n = ComputeFilletLineLine(k.first.segment, k.second.segment, k.r, arcs);
        else if (k.first.isCircle && k.second.isCircle)
            n = ComputeFilletArcArc(k.first.circle, k.second.circle, k.r, arcs);
        else
            n = ComputeFilletLineArc(k.first.segment, k.second.circle, k.r, arcs);
        EXPECT_EQ(n, k.expected);
        ExpectTangentArcs(arcs, n, k.first, k.second, k.r);
    }
}

TEST_F(FilletTest, CandidatesFailOnDegenerateInput)
{
    const CGeLine s1{0, 0, 10, 0}, s2{0, 0, 0, 10};
    const CGeCircle c1{5, 0, 0}, c2{3, 7, 0};
    CGeArc arcs[kFilletMaxCandidates];
    for (CGeArc& a : arcs)
        a = FilletSentinel();
    for (const double r : {0.0, -1.0, kNaN, std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(ComputeFilletLineLine(s1, s2, r, arcs), 0) << r;
        EXPECT_EQ(ComputeFilletArcArc(c1, c2, r, arcs), 0) << r;
        EXPECT_EQ(ComputeFilletLineArc(s1, c2, r, arcs), 0) << r;
    }
    // Parallel segments, a zero-length segment, a point for a circle, NaN, no array.
    EXPECT_EQ(ComputeFilletLineLine(s1, {0, 2, 10, 2}, 1, arcs), 0);
    EXPECT_EQ(ComputeFilletLineLine(s1, {10, 2, 0, 2}, 1, arcs), 0);
    EXPECT_EQ(ComputeFilletLineLine(s1, {3, 3, 3, 3}, 1, arcs), 0);
    EXPECT_EQ(ComputeFilletLineArc({3, 3, 3, 3}, c1, 1, arcs), 0);
    EXPECT_EQ(ComputeFilletLineArc(s1, {0, 5, 0}, 1, arcs), 0);
    EXPECT_EQ(ComputeFilletArcArc(c1, {0, 7, 0}, 1, arcs), 0);
    EXPECT_EQ(ComputeFilletLineLine(s1, {kNaN, 0, 0, 10}, 1, arcs), 0);
    EXPECT_EQ(ComputeFilletArcArc(c1, {3, kNaN, 0}, 1, arcs), 0);
    EXPECT_EQ(ComputeFilletLineLine(s1, s2, 1, nullptr), 0);
    // Two circles too far apart for either offset pair to meet.
    EXPECT_EQ(ComputeFilletArcArc({1, 0, 0}, {1, 100, 0}, 2, arcs), 0);
    // A circle against itself: its offsets meet themselves, but no arc joins two tangent points that are one
    // point; such candidates take no slot.
    EXPECT_EQ(ComputeFilletArcArc(c1, c1, 1, arcs), 0);
    for (const CGeArc& a : arcs)
        ExpectSentinel(a);
}

}  // namespace
