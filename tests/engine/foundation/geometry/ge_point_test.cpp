#include <gtest/gtest.h>

#include <cmath>

#include "engine/foundation/geometry/geometry_test_support.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/ge_point.h"
#include "foundation/geometry/geom_state.h"

namespace {

using namespace geomtest;

using GePointTest = GeometryTest;

struct VectorCase {
    double x, y, expected;
};

TEST_F(GePointTest, VectorAngleAtQuadrantBoundariesAndDiagonals)
{
    const VectorCase cases[] = {
        {1, 0, 0},           {1, 1, kPi / 4},         {0, 1, kPi / 2},         {-1, 1, 3 * kPi / 4},
        {-1, 0, kPi},        {-1, -1, 5 * kPi / 4},   {0, -1, 3 * kPi / 2},    {1, -1, 7 * kPi / 4},
        {0, 0, 0},           {-0.0, 2, kPi / 2},      {3, -0.0, 0},            {-2, -0.0, kPi},
        {kNaN, 1, 0},        {1, kNaN, 0},            {kNaN, 0, 0},            {0, kNaN, 0},
        {kNaN, kNaN, 0},
    };
    for (const VectorCase& c : cases)
        EXPECT_DOUBLE_EQ(VectorAngle(c.x, c.y), c.expected) << c.x << ", " << c.y;
    EXPECT_DOUBLE_EQ(VectorAngle(0, -1), 4.71238898038469);
}

TEST_F(GePointTest, VectorAngleStaysBelowTwoPiForDirectionsJustUnderTheAxis)
{
    // atan(-1e-17) + 2pi rounds to 2pi; the direction is 0.
    const double a = VectorAngle(1, -1e-17);
    EXPECT_GE(a, 0.0);
    EXPECT_LT(a, 2 * kPi);
    EXPECT_EQ(a, 0.0);
    EXPECT_LT(VectorAngle(1, -1e-9), 2 * kPi);
    EXPECT_GT(VectorAngle(1, -1e-9), 6.28);
}

TEST_F(GePointTest, AngleToIsDirectionOfTheDifference)
{
    EXPECT_DOUBLE_EQ((CGePoint{2, 3}).AngleTo(CGePoint{2, 1}), 3 * kPi / 2);
    EXPECT_DOUBLE_EQ((CGePoint{2, 3}).AngleTo(CGePoint{1, 3}), kPi);
}

struct ThreePointCase {
    CGePoint p1, vertex, p2;
    double sweep, sweepCw, turn;
};

TEST_F(GePointTest, SweepAndTurnAngles)
{
    const CGePoint o{0, 0};
    const ThreePointCase cases[] = {
        // straight on
        {{-1, 0}, o, {1, 0}, kPi, kPi, 0},
        // left and right quarter turns
        {{-1, 0}, o, {0, 1}, 3 * kPi / 2, kPi / 2, kPi / 2},
        {{-1, 0}, o, {0, -1}, kPi / 2, 3 * kPi / 2, -kPi / 2},
        // going back the same way: a half turn, reported as +pi
        {{-1, 0}, o, {-1, 0}, 0, 0, kPi},
        {{1, 0}, o, {0, 1}, kPi / 2, 3 * kPi / 2, -kPi / 2},
        // across the 0 / 2pi seam
        {{1, -1}, o, {1, 1}, kPi / 2, 3 * kPi / 2, -kPi / 2},
    };
    for (const ThreePointCase& c : cases) {
        EXPECT_NEAR(SweepAngle(c.p1, c.vertex, c.p2), c.sweep, 1e-12);
        EXPECT_NEAR(SweepAngleCw(c.p1, c.vertex, c.p2), c.sweepCw, 1e-12);
        EXPECT_NEAR(TurnAngle(c.p1, c.vertex, c.p2), c.turn, 1e-12);
    }
}

TEST_F(GePointTest, BisectorHalvesTheLargerAngle)
{
    bool flag = false;
    // Directions 0 and pi/2: the larger angle is the reflex one, halved at 5pi/4.
    EXPECT_NEAR(BisectorAngle({1, 0}, {0, 0}, {0, 1}, flag), 5 * kPi / 4, 1e-12);
    EXPECT_TRUE(flag);
    EXPECT_NEAR(BisectorAngle({0, 1}, {0, 0}, {1, 0}, flag), 5 * kPi / 4, 1e-12);
    EXPECT_FALSE(flag);
    // Two equal halves: the clockwise form is taken.
    EXPECT_NEAR(BisectorAngle({1, 0}, {0, 0}, {-1, 0}, flag), kPi / 2, 1e-12);
    EXPECT_FALSE(flag);
    // Around a vertex away from the origin.
    EXPECT_NEAR(BisectorAngle({6, 5}, {5, 5}, {5, 4}, flag), 3 * kPi / 4, 1e-12);
    EXPECT_FALSE(flag);
}

TEST_F(GePointTest, AngleCacheRecomputesOnlyOnChangeAndAfterNaN)
{
    double c, s;
    CachedCosSin(0.5, c, s);
    EXPECT_DOUBLE_EQ(c, std::cos(0.5));
    EXPECT_DOUBLE_EQ(s, std::sin(0.5));
    EXPECT_EQ(GeState().AngleCache.angle, 0.5);

    CachedCosSin(kNaN, c, s);
    EXPECT_TRUE(std::isnan(c));
    // A NaN never matches, so the next angle is computed afresh even if it were NaN again.
    CachedCosSin(0.0, c, s);
    EXPECT_EQ(c, 1.0);
    EXPECT_EQ(s, 0.0);
}

TEST_F(GePointTest, RotationPolarAndMove)
{
    CGePoint p{3, 1};
    p.RotateAbout({1, 1}, kPi / 2);
    EXPECT_NEAR(p.x, 1, 1e-12);
    EXPECT_NEAR(p.y, 3, 1e-12);

    CGePoint out;
    (CGePoint{2, 0}).RotatedAbout(out, {0, 0}, kPi);
    EXPECT_NEAR(out.x, -2, 1e-12);
    EXPECT_NEAR(out.y, 0, 1e-12);

    CGePoint q{1, 1};
    q.MovePolar(kPi / 2, 2);
    EXPECT_NEAR(q.x, 1, 1e-12);
    EXPECT_NEAR(q.y, 3, 1e-12);

    PolarPoint({1, 1}, out, 3 * kPi / 2, 4);
    EXPECT_NEAR(out.x, 1, 1e-12);
    EXPECT_NEAR(out.y, -3, 1e-12);
    EXPECT_EQ(GeState().AngleCache.angle, 3 * kPi / 2);
}

TEST_F(GePointTest, SignedProjectedDistanceLeavesTheAngleCacheAlone)
{
    CGePoint before;
    (CGePoint{5, 2}).RotatedAbout(before, {1, 1}, 0.3);
    EXPECT_DOUBLE_EQ(SignedProjectedDistance({0, 0}, {3, 4}, 0.0), 5.0);
    EXPECT_DOUBLE_EQ(SignedProjectedDistance({0, 0}, {-3, 4}, 0.0), -5.0);
    EXPECT_DOUBLE_EQ(SignedProjectedDistance({1, 1}, {1, -2}, kPi / 2), -3.0);
    EXPECT_EQ(GeState().AngleCache.angle, 0.3);
    CGePoint after;
    (CGePoint{5, 2}).RotatedAbout(after, {1, 1}, 0.3);
    EXPECT_EQ(before.x, after.x);
    EXPECT_EQ(before.y, after.y);
}

struct MirrorCase {
    CGeLine line;
    CGePoint p, expected;
};

TEST_F(GePointTest, MirrorAcrossLines)
{
    const MirrorCase cases[] = {
        {{2, 0, 2, 5}, {5, 1}, {-1, 1}},     // vertical
        {{0, 1, 7, 1}, {0, 3}, {0, -1}},     // horizontal
        {{0, 0, 1, 1}, {2, 0}, {0, 2}},      // y = x
        {{0, 1, 1, 3}, {0, 0}, {-0.8, 0.4}}, // y = 2x + 1
    };
    for (const MirrorCase& c : cases) {
        CGePoint p = c.p;
        MirrorPointAboutLine(p, c.line);
        EXPECT_NEAR(p.x, c.expected.x, 1e-12);
        EXPECT_NEAR(p.y, c.expected.y, 1e-12);
    }
    // y = 2x + 1 against the general reflection formula across a*x + b*y + c = 0 (2x - y + 1 = 0).
    CGePoint p{3, -2};
    MirrorPointAboutSlopeLine(p, 2, 1);
    const double k = 2 * (2 * 3 - 1 * -2 + 1) / 5.0;
    EXPECT_NEAR(p.x, 3 - k * 2, 1e-12);
    EXPECT_NEAR(p.y, -2 - k * -1, 1e-12);
    // A horizontal slope line needs no special case.
    CGePoint h{1, 1};
    MirrorPointAboutSlopeLine(h, 0, 3);
    EXPECT_NEAR(h.x, 1, 1e-12);
    EXPECT_NEAR(h.y, 5, 1e-12);
}

TEST_F(GePointTest, TransformChainAndItsInverse)
{
    TransformLink inner = TransformLink::Placement(1, 1, 10, 0, 2, 3, kPi / 2);
    TransformLink outer = TransformLink::Placement(0, 0, 0, 5, 1, 1, kPi);
    inner.next = &outer;

    // (2, 2): u = 2, v = 3; rotated a quarter turn (-3, 2) + (10, 0) = (7, 2); then a half turn, + (0, 5).
    CGePoint out;
    TransformPointByChain({2, 2}, out, &inner);
    EXPECT_NEAR(out.x, -7, 1e-12);
    EXPECT_NEAR(out.y, 3, 1e-12);
    CGePoint p{2, 2};
    p.TransformByChain(&inner);
    EXPECT_EQ(p.x, out.x);
    EXPECT_EQ(p.y, out.y);
    p.TransformByChain(nullptr);
    EXPECT_EQ(p.x, out.x);

    // Undoing the links from the outermost gives the point back.
    GeState().AngleCache = GeAngleCache{0.25, std::cos(0.25), std::sin(0.25)};
    ASSERT_TRUE(InverseLinkTransform(p, outer));
    ASSERT_TRUE(InverseLinkTransform(p, inner));
    EXPECT_NEAR(p.x, 2, 1e-12);
    EXPECT_NEAR(p.y, 2, 1e-12);
    EXPECT_EQ(GeState().AngleCache.angle, 0.25);  // its own cache, not the library's angle cache
    EXPECT_EQ(GeState().InverseLinkCache.angle, -kPi / 2);

    TransformLink flat = TransformLink::Placement(0, 0, 0, 0, 0, 1, 0);
    CGePoint q{4, 5};
    EXPECT_FALSE(InverseLinkTransform(q, flat));
    EXPECT_EQ(q.x, 4);
    EXPECT_EQ(q.y, 5);
}

TEST_F(GePointTest, DistancesToLinesAndIn3D)
{
    EXPECT_DOUBLE_EQ((CGePoint{20, 3}).DistToLine({0, 0, 10, 0}), 3.0);  // foot beyond the end
    EXPECT_DOUBLE_EQ((CGePoint{3, 4}).DistToLine({0, 0, 0, 0}), 5.0);    // zero length: to the start
    EXPECT_DOUBLE_EQ((CGePoint{0, 2}).DistToLine({0, 0, 2, 2}), std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(Distance3D(1, 2, 3, 3, 5, 9), 7.0);
}

TEST_F(GePointTest, NearestInArrayTakesTheFirstOfEquals)
{
    const CGePoint pts[] = {{5, 5}, {1, 0}, {-1, 0}, {0, 1}};
    CGePoint nearest;
    int index = -7;
    EXPECT_EQ((CGePoint{0, 0}).NearestInArray(pts, 4, &nearest, &index), 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(nearest.x, 1);
    EXPECT_EQ((CGePoint{-0.9, 0.1}).NearestInArray(pts, 4), 2);

    // Points 1e12 or farther are never chosen: index 0 stands.
    const CGePoint far[] = {{2e12, 0}, {1e12, 0}};
    EXPECT_EQ((CGePoint{0, 0}).NearestInArray(far, 2, &nearest), 0);
    EXPECT_EQ(nearest.x, 2e12);

    EXPECT_EQ((CGePoint{0, 0}).NearestInArray(nullptr, 3, &nearest, &index), -1);
    EXPECT_EQ((CGePoint{0, 0}).NearestInArray(pts, 0, &nearest, &index), -1);
    EXPECT_EQ(index, 1);
}

struct OriginCase {
    CGePoint origin, target, query;
    int expected;
};

TEST_F(GePointTest, ClassifyFromOriginCodes)
{
    const OriginCase cases[] = {
        {{0, 0}, {10, 0}, {5, -1}, 0},   // right of origin -> target
        {{0, 0}, {10, 0}, {5, 1}, 1},    // left
        {{0, 0}, {10, 0}, {-1, 0}, 3},   // the other way from the origin
        {{0, 0}, {10, 0}, {5, 0}, 2},    // between
        {{0, 0}, {10, 0}, {0, 0}, 2},    // the origin itself is nearer than the target
        {{0, 0}, {0, 0}, {0, 0}, 5},     // origin, target and query together
        {{0, 0}, {10, 0}, {15, 0}, 4},   // beyond the target
        {{0, 0}, {10, 0}, {10, 0}, 6},   // on the target
        {{1, 1}, {11, 1}, {6, 2}, 1},    // the origin is the library's, not (0, 0)
        {{1, 1}, {11, 1}, {6, 1}, 2},
        {{0, 0}, {10, 0}, {kNaN, 0}, 4},
    };
    for (const OriginCase& c : cases) {
        GeState().ClassifyOrigin = c.origin;
        EXPECT_EQ(ClassifyFromOrigin(c.target, c.query), c.expected) << c.query.x << ", " << c.query.y;
    }
    ResetGeometryState();
    EXPECT_EQ(GeState().ClassifyOrigin.x, 0.0);
    EXPECT_EQ(GeState().InverseLinkCache.cos, 1.0);
}

TEST_F(GePointTest, PointToleranceIsASquareWindowAndExactAtZero)
{
    EXPECT_TRUE(PointsSameWithinTolerance({0, 0}, {1e-7, -1e-7}));
    EXPECT_FALSE(PointsSameWithinTolerance({0, 0}, {2e-7, 0}));
    GeState().PointTolerance = 0.0;
    EXPECT_FALSE(PointsSameWithinTolerance({0, 0}, {1e-300, 0}));
    EXPECT_TRUE(PointsSameWithinTolerance({1, 2}, {1, 2}));
    GeState().PointTolerance = -1.0;
    EXPECT_TRUE(PointsSameWithinTolerance({1, 2}, {1, 2}));
    EXPECT_FALSE(PointsSameWithin({kNaN, 0}, {kNaN, 0}, 1.0));
}
}  // namespace
