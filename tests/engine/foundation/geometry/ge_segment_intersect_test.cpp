/*
 * Checks how two segments are intersected, through four entry points that differ in what they
 * count as a meeting. Tables of segment pairs go through Intersect and IntersectSegments, and
 * output points preset to -99 show whether a call wrote a result. SegmentIntersection is checked
 * for its code and its parameter along the first segment, SegmentsCross for a plain yes or no in
 * both argument orders. Shared ends and identical segments depend on PointTolerance in the library
 * state, which one test sets to 0 to change the answer.
 */
#include <gtest/gtest.h>


#include "engine/foundation/geometry/geometry_test_support.h"
#include "foundation/geometry/ge_point.h"
#include "foundation/geometry/ge_segment_intersect.h"
#include "foundation/geometry/geom_state.h"

namespace {

using namespace geomtest;

using GeSegmentIntersectTest = GeometryTest;

// One row for Intersect. Bit 0 of flags lifts the bounds of a and bit 1 those of b. The point is
// compared when ok is true, so failing rows leave it empty.
struct IntersectCase {
    const char* name;
    CGeLine a, b;
    int flags;
    bool ok;
    CGePoint point;
};

TEST_F(GeSegmentIntersectTest, IntersectTable)
{
    // Parameters run from 0 at a segment's start to 1 at its end. The vertical at x = 2 therefore
    // needs a unbounded, while b is hit at its middle and needs no flag.
    const CGeLine unit{0, 0, 1, 0};
    const CGeLine farVertical{2, -1, 2, 1};  // t = 2 on unit, u = 0.5
    // Shared ends count even where the lines are parallel, but a segment equal to the other in
    // either direction gives no point. The bounds have a small slack in the parameter: -0.000005
    // and 1.00001 pass, -0.0001 does not. The accepted point is the crossing itself, not moved to
    // the segment's end.
    const IntersectCase cases[] = {
        {"crossing beyond a, both bounded", unit, farVertical, 0, false, {}},
        {"crossing beyond a, a unbounded", unit, farVertical, 1, true, {2, 0}},
        {"crossing beyond a, b unbounded", unit, farVertical, 2, false, {}},
        {"crossing beyond a, both unbounded", unit, farVertical, 3, true, {2, 0}},
        {"other flags: bit 0 counts as 1", unit, farVertical, 5, true, {2, 0}},
        {"other flags: bit 1 counts as 2", unit, farVertical, 6, false, {}},
        {"other flags without either bit", unit, farVertical, 4, false, {}},
        {"plain crossing", {0, 0, 2, 2}, {0, 2, 2, 0}, 0, true, {1, 1}},
        {"crossing beyond b only", {0, 0, 4, 0}, {2, 1, 2, 3}, 0, false, {}},
        {"crossing beyond b, b unbounded", {0, 0, 4, 0}, {2, 1, 2, 3}, 2, true, {2, 0}},
        {"collinear, end to start", unit, {1, 0, 2, 0}, 0, true, {1, 0}},
        {"collinear, end to end", unit, {2, 0, 1, 0}, 0, true, {1, 0}},
        {"collinear, start to start", unit, {0, 0, -3, 0}, 3, true, {0, 0}},
        {"same segment reversed", unit, {1, 0, 0, 0}, 0, false, {}},
        {"same segment", unit, unit, 3, false, {}},
        {"same within the point tolerance", unit, {5e-8, 0, 1, 5e-8}, 0, false, {}},
        {"collinear apart", unit, {2, 0, 3, 0}, 3, false, {}},
        {"parallel apart", unit, {0, 1, 1, 1}, 3, false, {}},
        {"overlapping without a shared end", {0, 0, 2, 0}, {1, 0, 3, 0}, 0, false, {}},
        {"a crossing at t = -0.000005 is accepted", unit, {-0.000005, -1, -0.000005, 1}, 0, true, {-0.000005, 0}},
        {"a crossing at t = -0.0001 is not", unit, {-0.0001, -1, -0.0001, 1}, 0, false, {}},
        {"a crossing at t = 1.00001 is accepted", unit, {1.00001, -1, 1.00001, 1}, 0, true, {1.00001, 0}},
        {"NaN in a", {kNaN, 0, 1, 0}, farVertical, 3, false, {}},
        {"NaN in b", unit, {2, kNaN, 2, 1}, 3, false, {}},
        {"zero-length a", {0, 0, 0, 0}, {0, 0, 1, 1}, 0, true, {0, 0}},
    };
    for (const IntersectCase& c : cases) {
        CGePoint out{-99, -99};
        EXPECT_EQ(c.a.Intersect(c.b, out, c.flags), c.ok) << c.name;
        if (c.ok) {
            EXPECT_NEAR(out.x, c.point.x, 1e-12) << c.name;
            EXPECT_NEAR(out.y, c.point.y, 1e-12) << c.name;
        } else {
            // A failed call must leave the caller's point as it was.
            EXPECT_EQ(out.x, -99) << c.name;
        }
    }
}

TEST_F(GeSegmentIntersectTest, IdenticalSegmentsFollowThePointTolerance)
{
    // The starts are 5e-8 apart, inside the default tolerance, so the pair counts as one segment
    // and has no single meeting point.
    const CGeLine a{0, 0, 1, 0};
    const CGeLine b{5e-8, 0, 1, 0};
    CGePoint out;
    EXPECT_FALSE(a.Intersect(b, out, 0));
    // With a tolerance of 0 the two are different segments that share their end exactly.
    GeState().PointTolerance = 0;
    ASSERT_TRUE(a.Intersect(b, out, 0));
    EXPECT_EQ(out.x, 1);
}

// Code 2 means the lines cross, 1 that they are parallel and apart, and 0 that they are collinear
// or a coordinate is NaN. The segments' bounds play no part in the code.
TEST_F(GeSegmentIntersectTest, SegmentIntersectionCodes)
{
    // On a segment of length 4, x = 1 gives 1 / 4 = 0.25 and x = -8 gives -2, so the parameter is
    // not clamped. The NaN call below must keep the preset -5.
    double t = -5;
    EXPECT_EQ((CGeLine{0, 0, 4, 0}).SegmentIntersection({1, -1, 1, 1}, &t), 2);
    EXPECT_DOUBLE_EQ(t, 0.25);
    EXPECT_EQ((CGeLine{0, 0, 4, 0}).SegmentIntersection({-8, -1, -8, 1}, &t), 2);
    EXPECT_DOUBLE_EQ(t, -2);
    EXPECT_EQ((CGeLine{0, 0, 4, 0}).SegmentIntersection({0, 1, 4, 1}), 1);
    EXPECT_EQ((CGeLine{0, 0, 4, 0}).SegmentIntersection({9, 0, 12, 0}), 0);
    t = -5;
    EXPECT_EQ((CGeLine{0, 0, 4, 0}).SegmentIntersection({kNaN, 0, 12, 0}, &t), 0);
    EXPECT_EQ(t, -5);
}

// One row for IntersectSegments: lo1 to hi1 is the accepted parameter range on a, lo2 to hi2 the
// one on b.
struct MeetCase {
    const char* name;
    CGeLine a, b;
    double lo1, hi1, lo2, hi2;
    int expected;
    CGePoint point;
};

TEST_F(GeSegmentIntersectTest, IntersectSegmentsTable)
{
    const CGeLine unit{0, 0, 1, 0};
    // The point can be written even when the code is not kGeMeetInRange: folding back gives the
    // shared end, parallel lines give (0, 0), and a crossing out of range is still reported.
    // Collinear segments apart and NaN leave it at -99. In the wider range row b is hit at (0 - 1)
    // / 2 = -0.5, which -1 to 1 admits; in the narrower one a is hit at 0.5, below 0.6.
    const MeetCase cases[] = {
        {"continuing straight on", unit, {1, 0, 2, 0}, 0, 1, 0, 1, kGeMeetInRange, {1, 0}},
        {"continuing, b reversed", unit, {2, 0, 1, 0}, 0, 1, 0, 1, kGeMeetInRange, {1, 0}},
        {"folding back on itself", unit, {1, 0, 0.5, 0}, 0, 1, 0, 1, kGeMeetNone, {1, 0}},
        {"shared end, crossing lines", unit, {1, 0, 1, 1}, 0, 1, 0, 1, kGeMeetInRange, {1, 0}},
        {"shared end within the tolerance", unit, {1 + 5e-8, 0, 1, 1}, 0, 1, 0, 1, kGeMeetInRange, {1, 0}},
        {"parallel apart", unit, {0, 1, 1, 1}, 0, 1, 0, 1, kGeMeetParallel, {0, 0}},
        {"collinear apart", unit, {2, 0, 3, 0}, 0, 1, 0, 1, kGeMeetNone, {-99, -99}},
        {"plain crossing", {0, 0, 2, 2}, {0, 2, 2, 0}, 0, 1, 0, 1, kGeMeetInRange, {1, 1}},
        {"crossing beyond a", unit, {2, -1, 2, 1}, 0, 1, 0, 1, kGeMeetOutsideRange, {2, 0}},
        {"crossing beyond b", {0, 0, 4, 0}, {2, 1, 2, 3}, 0, 1, 0, 1, kGeMeetOutsideRange, {2, 0}},
        {"crossing inside a wider range of b", {0, 0, 4, 0}, {2, 1, 2, 3}, 0, 1, -1, 1, kGeMeetInRange, {2, 0}},
        {"crossing outside a narrower range of a", {0, 0, 2, 2}, {0, 2, 2, 0}, 0.6, 1, 0, 1,
         kGeMeetOutsideRange, {1, 1}},
        {"NaN", {kNaN, 0, 1, 0}, {2, -1, 2, 1}, 0, 1, 0, 1, kGeMeetNone, {-99, -99}},
    };
    for (const MeetCase& c : cases) {
        CGePoint out{-99, -99};
        EXPECT_EQ(IntersectSegments(c.a, c.b, &out, c.lo1, c.hi1, c.lo2, c.hi2), c.expected) << c.name;
        EXPECT_NEAR(out.x, c.point.x, 1e-12) << c.name;
        EXPECT_NEAR(out.y, c.point.y, 1e-12) << c.name;
        // The output point is optional, and leaving it out must not change the code.
        EXPECT_EQ(IntersectSegments(c.a, c.b, nullptr, c.lo1, c.hi1, c.lo2, c.hi2), c.expected) << c.name;
    }
}

// Ends count as part of a segment here, but collinear segments that touch do not cross, unlike in
// Intersect.
TEST_F(GeSegmentIntersectTest, SegmentsCrossWithinBothSegments)
{
    struct Case {
        CGeLine a, b;
        bool expected;
    } cases[] = {
        {{0, 0, 2, 2}, {0, 2, 2, 0}, true},
        {{0, 0, 1, 0}, {1, -1, 1, 1}, true},    // at a's end, parameters 1 and 0.5
        {{0, 0, 1, 0}, {2, -1, 2, 1}, false},   // beyond a
        {{0, 0, 4, 0}, {2, 1, 2, 3}, false},    // beyond b
        {{0, 0, 1, 0}, {1, 0, 2, 0}, false},    // collinear: not a crossing
        {{0, 0, 1, 0}, {0, 1, 1, 1}, false},
        {{kNaN, 0, 1, 0}, {0, 1, 1, -1}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SegmentsCross(c.a, c.b), c.expected);
        // Swapping the arguments must give the same answer.
        EXPECT_EQ(SegmentsCross(c.b, c.a), c.expected);
    }
}
}  // namespace
