/*
 * Checks the operations on a single segment: which side or part of it a point falls on, distances
 * and projections, edits of length, angle and position, division, splitting, and comparison with
 * another segment. Most tests use a horizontal segment of length 10 or a 3-4-5 triangle, so that
 * expected values can be worked out by hand. Editing calls change the segment in place, so the
 * edit tests assign it anew or deliberately carry on from the last result. Point and end
 * comparisons use PointTolerance from the library state, which the last test sets to 0 to get
 * exact comparison.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/foundation/geometry/geometry_test_support.h"
#include "foundation/geometry/ge_point.h"
#include "foundation/geometry/ge_segment.h"
#include "foundation/geometry/geom_state.h"

namespace {

using namespace geomtest;

using GeSegmentTest = GeometryTest;

// Row shared by both classification tests, though tol means different things in them: a bound on
// the raw cross product for ClassifyPoint, a distance for ClassifyPointTol.
struct ClassifyCase {
    CGeLine seg;
    CGePoint p;
    double tol;
    int expected;
};

TEST_F(GeSegmentTest, ClassifyPointEveryCode)
{
    const CGeLine h{0, 0, 10, 0};
    // Runs down to the left, so left and right swap compared with an upward diagonal. For (0, 10)
    // the cross product is (-10)(0) - (-10)(-10) = -100, and negative means right.
    const CGeLine diag{10, 10, 0, 0};
    const ClassifyCase cases[] = {
        {h, {5, 1}, 0, kGeSideLeft},      {h, {5, -1}, 0, kGeSideRight},    {h, {-1, 0}, 0, kGeSideBehind},
        {h, {11, 0}, 0, kGeSideBeyond},   {h, {5, 0}, 0, kGeSideBetween},   {h, {0, 0}, 0, kGeSideAtStart},
        {h, {10, 0}, 0, kGeSideAtEnd},
        // ends within the point tolerance (a square window)
        {h, {1e-7, -1e-7}, 0, kGeSideAtStart},
        {h, {10 + 5e-8, 5e-8}, 0, kGeSideAtEnd},
        // the tolerance is compared with the raw cross product, length x distance: 10 x 0.05 = 0.5
        {h, {5, 0.05}, 1.0, kGeSideBetween},
        {h, {5, 0.2}, 1.0, kGeSideLeft},
        {h, {12, -0.05}, 1.0, kGeSideBeyond},
        // a reversed diagonal
        {diag, {0, 10}, 0, kGeSideRight},
        {diag, {12, 12}, 0, kGeSideBehind},
        {diag, {-1, -1}, 0, kGeSideBeyond},
        {diag, {3, 3}, 0, kGeSideBetween},
    };
    for (const ClassifyCase& c : cases)
        EXPECT_EQ(c.seg.ClassifyPoint(c.p, c.tol), c.expected) << c.p.x << ", " << c.p.y;
}

// The tolerance is a plain distance, measured along and across the segment, so its length does not
// scale it. With 0.5, a point 0.3 to the side still counts as on the line.
TEST_F(GeSegmentTest, ClassifyPointTolInTheSegmentFrame)
{
    const CGeLine h{0, 0, 10, 0};
    const CGeLine up{2, 2, 2, 12};  // direction pi/2
    // The windows at the ends are square: (0.4, 0.4) is about 0.57 from the start, yet it is
    // AtStart because neither offset exceeds 0.5.
    const ClassifyCase cases[] = {
        {h, {5, 1}, 0.5, kGeSideLeft},        {h, {5, -1}, 0.5, kGeSideRight},
        {h, {5, 0.3}, 0.5, kGeSideBetween},   {h, {-1, 0.2}, 0.5, kGeSideBehind},
        {h, {11, 0}, 0.5, kGeSideBeyond},     {h, {0.4, 0.4}, 0.5, kGeSideAtStart},
        {h, {9.6, -0.4}, 0.5, kGeSideAtEnd},  {up, {1, 7}, 0.5, kGeSideLeft},
        {up, {3, 7}, 0.5, kGeSideRight},      {up, {2, -1}, 0.5, kGeSideBehind},
        {up, {2, 14}, 0.5, kGeSideBeyond},    {up, {2.3, 7}, 0.5, kGeSideBetween},
    };
    for (const ClassifyCase& c : cases)
        EXPECT_EQ(ClassifyPointTol(c.seg, c.p, c.tol), c.expected) << c.p.x << ", " << c.p.y;
}

TEST_F(GeSegmentTest, SignedDistanceIsPositiveToTheRight)
{
    const CGeLine h{0, 0, 10, 0};
    EXPECT_DOUBLE_EQ(h.SignedDistTo({5, -2}), 2.0);
    EXPECT_DOUBLE_EQ(h.SignedDistTo({5, 2}), -2.0);
    EXPECT_DOUBLE_EQ(h.SignedDistTo({50, 2}), -2.0);  // the unbounded line
    // A zero-length segment has no sides, so the result is the plain distance to its start, here 5
    // from offsets 3 and 4.
    EXPECT_DOUBLE_EQ((CGeLine{1, 1, 1, 1}).SignedDistTo({4, 5}), 5.0);
}

// The foot is clamped to the segment: (-3, 4) is measured to the start, giving 5 and along 0, and
// (13, -4) to the end, giving 5 and along 10.
TEST_F(GeSegmentTest, DistanceToTheBoundedSegment)
{
    const CGeLine h{0, 0, 10, 0};
    struct Case {
        CGePoint p;
        double dist, nx, ny, along;
    } cases[] = {
        {{5, 3}, 3, 5, 0, 5},
        {{-3, 4}, 5, 0, 0, 0},
        {{13, -4}, 5, 10, 0, 10},
        {{10, 0}, 0, 10, 0, 10},
    };
    for (const Case& c : cases) {
        CGePoint nearest;
        double along = -1;
        EXPECT_DOUBLE_EQ(DistToSegment(h, c.p, &nearest, &along), c.dist);
        ExpectPoint(nearest, c.nx, c.ny);
        EXPECT_DOUBLE_EQ(along, c.along);
    }
    // The foot is (2, 2), the middle of the diagonal. Both output pointers may be left out.
    EXPECT_DOUBLE_EQ(DistToSegment({0, 0, 4, 4}, {0, 4}), std::sqrt(8.0));
    EXPECT_DOUBLE_EQ(DistToSegment({1, 1, 1, 1}, {4, 5}), 5.0);
}

TEST_F(GeSegmentTest, ProjectionAndPerpendicularFoot)
{
    CGePoint foot;
    double along = 0, across = 0;
    // The foot is not clamped here, so along can be negative. A point on the left gives across =
    // 3, the opposite sign to SignedDistTo.
    EXPECT_DOUBLE_EQ(ProjectOnLine({0, 0, 10, 0}, {-4, 3}, &foot, &along, &across), 3.0);
    ExpectPoint(foot, -4, 0);
    EXPECT_DOUBLE_EQ(along, -4.0);
    EXPECT_DOUBLE_EQ(across, 3.0);

    // The code tells where the foot lies along the segment, not which side the point is on: (5, 3)
    // is Between, though it lies 3 to the left.
    const CGeLine h{0, 0, 10, 0};
    struct Case {
        CGePoint p;
        int code;
        double fx;
    } cases[] = {
        {{5, 3}, kGeSideBetween, 5}, {{-2, 1}, kGeSideBehind, -2}, {{12, 1}, kGeSideBeyond, 12},
        {{0, 5}, kGeSideAtStart, 0}, {{10, -5}, kGeSideAtEnd, 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PerpendicularFoot(c.p, h, &foot), c.code) << c.p.x;
        ExpectPoint(foot, c.fx, 0);
    }
    // NaN gives 0, which is none of the side codes, and the foot pointer may be null.
    EXPECT_EQ(PerpendicularFoot({kNaN, 0}, h, nullptr), 0);
    // With no direction to project on, the start serves as the foot.
    EXPECT_EQ(PerpendicularFoot({3, 3}, {1, 1, 1, 1}, &foot), kGeSideAtStart);
    ExpectPoint(foot, 1, 1);
}

TEST_F(GeSegmentTest, LengthAndEndEdits)
{
    CGeLine s{0, 0, 3, 4};
    // The sign picks the end that moves. A length of 10 doubles (3, 4) to (6, 8) from a fixed
    // start; -10 keeps the end and puts the start at (3, 4) - (6, 8) = (-3, -4). Zero changes
    // nothing.
    SetSegmentLength(s, 10);
    ExpectLine(s, 0, 0, 6, 8);
    s = {0, 0, 3, 4};
    SetSegmentLength(s, -10);
    ExpectLine(s, -3, -4, 3, 4);
    s = {0, 0, 3, 4};
    SetSegmentLength(s, 0);
    ExpectLine(s, 0, 0, 3, 4);

    s = {0, 0, 10, 0};
    s.ExtendEnds(1, 2);
    ExpectLine(s, -1, 0, 12, 0);
    s = {0, 0, 10, 0};
    // A negative amount shortens that end: 10 - 4 = 6.
    s.ExtendEnds(0, -4);
    ExpectLine(s, 0, 0, 6, 0);
    s = {0, 0, 10, 0};
    // The amounts are fractions of the length: 0.5 x 10 = 5 before the start and 0.1 x 10 = 1 past
    // the end.
    ExtendSegmentByFractions(s, 0.5, 0.1);
    ExpectLine(s, -5, 0, 11, 0);
    CGeLine z{2, 2, 2, 2};
    z.ExtendEnds(1, 1);  // no direction: nothing moves
    ExpectLine(z, 2, 2, 2, 2);

    s = {1, 1, 4, 5};
    // Turns the segment about its start and keeps its length of 5, so the end lands at 1 - 5 = -4.
    // The next call starts from this result and replaces both angle and length.
    SetSegmentAngle(s, kPi);
    ExpectLine(s, 1, 1, -4, 1);
    SetSegmentEndPolar(s, kPi / 2, 2);
    ExpectLine(s, 1, 1, 1, 3);
    // The given point lies inside the new segment: the start is 2 behind it and the end 3 ahead
    // along the angle.
    SegmentFromPolar(s, {1, 1}, 0, 2, 3);
    ExpectLine(s, -1, 1, 4, 1);

    s = {0, 0, 10, 0};
    OffsetSegmentRight(s, 1);
    ExpectLine(s, 0, -1, 10, -1);
    s = {0, 0, 0, 10};
    // A negative offset goes to the left, which for an upward segment is towards smaller x.
    OffsetSegmentRight(s, -2);
    ExpectLine(s, -2, 0, -2, 10);

    s = {0, 0, 10, 0};
    s.Reverse();
    ExpectLine(s, 10, 0, 0, 0);
}

TEST_F(GeSegmentTest, RotateAndMirrorSegments)
{
    // The selector names the pivot: 0 the start, 1 the middle, 2 the end; 3 and -1 leave the
    // segment alone. About the middle (5, 0), the start offset (-5, 0) turns to (0, -5), which
    // gives (5, -5).
    struct Case {
        int which;
        CGeLine expected;
    } cases[] = {
        {0, {0, 0, 0, 10}},
        {1, {5, -5, 5, 5}},
        {2, {10, -10, 10, 0}},
        {3, {0, 0, 10, 0}},
        {-1, {0, 0, 10, 0}},
    };
    for (const Case& c : cases) {
        CGeLine s{0, 0, 10, 0};
        RotateSegmentAt(s, c.which, kPi / 2);
        ExpectLine(s, c.expected.x1, c.expected.y1, c.expected.x2, c.expected.y2);
    }
    CGeLine s{1, 0, 3, 0};
    RotateSegmentAbout(s, {0, 0}, kPi);
    ExpectLine(s, -1, 0, -3, 0);
    // Mirroring across the y axis undoes the half turn, because the segment lies on the x axis.
    MirrorSegmentAboutLine(s, {0, 0, 0, 1});
    ExpectLine(s, 1, 0, 3, 0);
}

TEST_F(GeSegmentTest, PointsAlongAndDivision)
{
    const CGeLine s{1, 1, 4, 5};
    CGePoint p;
    SegmentPointAt(s, 0.5, p);
    ExpectPoint(p, 2.5, 3);
    // Fractions outside 0 to 1 extrapolate. In the distance form below, 10 is twice the length of
    // 5, so the point is (1, 1) + 2 x (3, 4) = (7, 9).
    SegmentPointAt(s, -1, p);
    ExpectPoint(p, -2, -3);
    SegmentPointAtDistance(s, 10, p);
    ExpectPoint(p, 7, 9);

    // Dividing into n parts writes n + 1 points, so the largest accepted count, 1000, needs 1001
    // places. Counts of 1 and 1001 are refused with 0.
    CGePoint pts[1001];
    ASSERT_EQ(DivideSegment({0, 0, 0.3, 0.9}, 3, pts), 4);
    ExpectPoint(pts[1], 0.1, 0.3, 1e-15);
    ExpectPoint(pts[2], 0.2, 0.6, 1e-15);
    // Compared exactly, because a last point reached by stepping could miss the end by a rounding
    // error.
    EXPECT_EQ(pts[3].x, 0.3);  // the last point is the end itself
    EXPECT_EQ(pts[3].y, 0.9);
    EXPECT_EQ(DivideSegment(s, 1000, pts), 1001);
    // Marker showing that the refused calls below leave the array untouched.
    pts[0] = {-7, -7};
    EXPECT_EQ(DivideSegment(s, 1, pts), 0);
    EXPECT_EQ(DivideSegment(s, 1001, pts), 0);
    EXPECT_EQ(DivideSegment(s, 5, nullptr), 0);
    EXPECT_EQ(pts[0].x, -7);
}

TEST_F(GeSegmentTest, SplitAtPointRules)
{
    const CGeLine s{0, 0, 10, 0};
    // Both pieces must be longer than minLength: at (4, 0) the shorter one is 4, so a minimum of 4
    // fails and 3.999 passes. Even with a minimum of 0, a split within 0.001 of an end is refused.
    struct Case {
        CGePoint p;
        double minLength;
        bool ok;
    } cases[] = {
        {{4, 0}, 0.001, true},
        {{4, 0.0009}, 0.001, true},     // within 0.001 across
        {{4, 0.002}, 0.001, false},     // too far across
        {{0.0005, 0}, 0, false},        // within 0.001 of the start
        {{9.9995, 0.0005}, 0, false},   // of the end
        {{-1, 0}, 0, false},            // outside the extent
        {{11, 0}, 0, false},
        {{4, 0}, 4, false},             // not longer than the minimum
        {{4, 0}, 3.999, true},
        {{kNaN, 0}, 0, false},
    };
    for (const Case& c : cases) {
        CGeLine a{-9, -9, -9, -9}, b = a;
        EXPECT_EQ(SplitSegmentAtPoint(s, c.p, c.minLength, a, b), c.ok) << c.p.x << ", " << c.p.y;
        if (c.ok) {
            // The pieces meet at the given point itself, not at its foot on the segment.
            ExpectLine(a, 0, 0, c.p.x, c.p.y);
            ExpectLine(b, c.p.x, c.p.y, 10, 0);
        } else {
            // A refused split leaves both outputs as they were.
            EXPECT_EQ(a.x1, -9);
            EXPECT_EQ(b.x2, -9);
        }
    }
    // A slanted segment: the tests run in its own frame.
    CGeLine a, b;
    // On a 45 degree line the distance across is the offset in y over sqrt(2): 0.0005 gives about
    // 0.00035 and passes, 0.002 gives about 0.0014 and fails.
    EXPECT_TRUE(SplitSegmentAtPoint({0, 0, 10, 10}, {5, 5.0005}, 0.001, a, b));
    EXPECT_FALSE(SplitSegmentAtPoint({0, 0, 10, 10}, {5, 5.002}, 0.001, a, b));
}

TEST_F(GeSegmentTest, SharedEndsAndEquality)
{
    const CGeLine s{0, 0, 1, 0};
    // Codes 1 and 2 mean the start of s equals the other's start or end, 3 and 4 the same for the
    // end of s. They are tried in that order, so the reversed segment, which fits both 2 and 3,
    // gives 2. Without tol the ends must match exactly.
    struct Case {
        CGeLine other;
        bool tol;
        int expected;
    } cases[] = {
        {{0, 0, 5, 5}, false, 1}, {{5, 5, 0, 0}, false, 2}, {{1, 0, 5, 5}, false, 3}, {{5, 5, 1, 0}, false, 4},
        {{0, 0, 1, 0}, false, 1},  // the first match wins
        {{1, 0, 0, 0}, false, 2},  {{5, 5, 6, 6}, false, 0},
        {{5e-8, 0, 5, 5}, false, 0}, {{5e-8, 0, 5, 5}, true, 1},
        {{5, 5, 1, 2e-7}, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SegmentSharedEnd(s, c.other, c.tol), c.expected) << c.other.x1 << " " << c.other.y1;

    EXPECT_TRUE(SegmentsEqual(s, {5e-8, 0, 1, -5e-8}));
    // Equality respects direction; a reversed copy matches only through SegmentsEqualReversed.
    EXPECT_FALSE(SegmentsEqual(s, {1, 0, 0, 0}));
    EXPECT_TRUE(SegmentsEqualReversed(s, {1, 0, 0, 5e-8}));
    EXPECT_FALSE(SegmentsEqualReversed(s, s));
    GeState().PointTolerance = 0;
    EXPECT_FALSE(SegmentsEqual(s, {5e-8, 0, 1, 0}));
    EXPECT_TRUE(SegmentsEqual(s, s));
}
}  // namespace
