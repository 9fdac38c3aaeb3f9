#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/geometry/arc.h"
#include "foundation/geometry/circle.h"
#include "foundation/geometry/ellipse.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/intersect.h"
#include "foundation/geometry/polyline.h"
#include "intersect_test_support.h"

namespace {
using namespace intersect_test;

const double kRootThreeQuarters = std::sqrt(0.75);

CGeCircle Circle(double x, double y, double r) { return CGeCircle{r, x, y}; }

CGeArc Arc(double x, double y, double r, double start, double sweep)
{
    CGeArc a;
    a.cx = x;
    a.cy = y;
    a.radius = r;
    a.startAngle = start;
    a.sweep = sweep;
    return a;
}

CGeEllipse Ellipse(double x, double y, double r1, double r2, double rotation = 0.0)
{
    CGeEllipse e;
    e.cx = x;
    e.cy = y;
    e.r1 = r1;
    e.r2 = r2;
    e.rotation = rotation;
    return e;
}

CGeXline Xline(double x, double y, double angle, bool ray)
{
    return CGeXline{x, y, angle, static_cast<uint8_t>(ray ? 1 : 0)};
}

using IntersectCases = IntersectTest;

// ---- segment x circle

TEST_F(IntersectCases, ConstructionLineAndRaySegments)
{
    CGeXline line{1, 2, kPi / 2, 0};
    CGeLine seg;
    line.ToSegment(5, seg);
    EXPECT_NEAR(seg.x1, 1, 1e-12);
    EXPECT_NEAR(seg.y1, -3, 1e-12);
    EXPECT_NEAR(seg.x2, 1, 1e-12);
    EXPECT_NEAR(seg.y2, 7, 1e-12);
    line.ray = 1;
    line.ToSegment(5, seg);
    EXPECT_EQ(seg.x1, 1);
    EXPECT_EQ(seg.y1, 2);
    EXPECT_NEAR(seg.y2, 7, 1e-12);
}

TEST_F(IntersectCases, SegmentThroughCircleGivesBothPointsAlongTheSegment)
{
    EXPECT_EQ(IntersectCircle(CGeLine{-5, 0, 5, 0}, Circle(0, 0, 1), 0), 2);
    ExpectPoints(TablePoints(), {{-1, 0}, {1, 0}}, 1e-12);
    // Run the other way, the order follows the segment.
    EXPECT_EQ(IntersectCircle(CGeLine{5, 0, -5, 0}, Circle(0, 0, 1), 0), 2);
    ExpectPoints(TablePoints(), {{1, 0}, {-1, 0}}, 1e-12);
}

TEST_F(IntersectCases, SegmentOutsideCircleNeedsTheUnboundedBit)
{
    EXPECT_EQ(IntersectCircle(CGeLine{2, 0, 5, 0}, Circle(0, 0, 1), 0), 0);
    EXPECT_EQ(GeState().IntersectionTable.count, 0u);
    EXPECT_EQ(IntersectCircle(CGeLine{2, 0, 5, 0}, Circle(0, 0, 1), 1), 2);
    ExpectPoints(TablePoints(), {{-1, 0}, {1, 0}}, 1e-12);
    // One end inside: one crossing.
    EXPECT_EQ(IntersectCircle(CGeLine{0, 0, 5, 0}, Circle(0, 0, 1), 0), 1);
    ExpectPoints(TablePoints(), {{1, 0}}, 1e-12);
}

TEST_F(IntersectCases, TangentSegmentFollowsTheTangencyTolerance)
{
    EXPECT_EQ(IntersectCircle(CGeLine{-5, 1, 5, 1}, Circle(0, 0, 1), 0), 1);
    ExpectPoints(TablePoints(), {{0, 1}}, 1e-12);

    EXPECT_EQ(IntersectCircle(CGeLine{-5, 1.00001, 5, 1.00001}, Circle(0, 0, 1), 0), 0);
    SetTangencyTolerance(1e-4);
    EXPECT_EQ(GeState().TangencyTolerance, 1e-4);
    EXPECT_EQ(IntersectCircle(CGeLine{-5, 1.00001, 5, 1.00001}, Circle(0, 0, 1), 0), 1);
    ExpectPoints(TablePoints(), {{0, 1.00001}}, 1e-12);
    // A line just inside the band also counts as touching: the foot of the perpendicular.
    EXPECT_EQ(IntersectCircle(CGeLine{-5, 0.99995, 5, 0.99995}, Circle(0, 0, 1), 0), 1);
    ExpectPoints(TablePoints(), {{0, 0.99995}}, 1e-12);
}

TEST_F(IntersectCases, TangencyToleranceRefusesUnusableValues)
{
    SetTangencyTolerance(kNaN);
    SetTangencyTolerance(-1.0);
    SetTangencyTolerance(std::numeric_limits<double>::infinity());
    EXPECT_EQ(GeState().TangencyTolerance, 1e-7);
    SetTangencyTolerance(0.0);
    EXPECT_EQ(GeState().TangencyTolerance, 0.0);
}

TEST_F(IntersectCases, SegmentCircleOutArrayLeavesTheTableAndKeepsItsCapacity)
{
    GeState().IntersectionTable.count = 7;
    CGePoint out[3] = {{99, 99}, {99, 99}, {99, 99}};
    EXPECT_EQ(IntersectCircle(CGeLine{-5, 0, 5, 0}, Circle(0, 0, 1), 0, out, 1), 1);
    EXPECT_EQ(GeState().IntersectionTable.count, 7u);
    EXPECT_NEAR(out[0].x, -1, 1e-12);
    EXPECT_EQ(out[1].x, 99);
    EXPECT_EQ(IntersectCircle(CGeLine{-5, 0, 5, 0}, Circle(0, 0, 1), 0, out, 0), 0);
    EXPECT_EQ(IntersectCircle(CGeLine{-5, 0, 5, 0}, Circle(0, 0, 1), 0, out), 2);
    EXPECT_NEAR(out[1].x, 1, 1e-12);
    EXPECT_EQ(out[2].x, 99);
    EXPECT_EQ(GeState().IntersectionTable.count, 7u);
}

TEST_F(IntersectCases, DegenerateSegmentsAndCirclesGiveTheirPointOrNone)
{
    // A zero-length segment on the circle is that point; as a whole line it has no direction: none.
    EXPECT_EQ(IntersectCircle(CGeLine{1, 0, 1, 0}, Circle(0, 0, 1), 0), 1);
    ExpectPoints(TablePoints(), {{1, 0}}, 1e-12);
    EXPECT_EQ(IntersectCircle(CGeLine{1, 0, 1, 0}, Circle(0, 0, 1), 1), 0);
    EXPECT_EQ(IntersectCircle(CGeLine{0.5, 0, 0.5, 0}, Circle(0, 0, 1), 0), 0);
    // A radius that is not positive is a circle of radius 0: its centre, when the segment passes through it.
    for (double r : {0.0, -2.0}) {
        EXPECT_EQ(IntersectCircle(CGeLine{-5, 3, 5, 3}, Circle(1, 3, r), 0), 1);
        ExpectPoints(TablePoints(), {{1, 3}}, 1e-12);
        EXPECT_EQ(IntersectCircle(CGeLine{-5, 4, 5, 4}, Circle(1, 3, r), 0), 0);
    }
    // NaN anywhere: none, and the table is emptied all the same.
    GeState().IntersectionTable.count = 5;
    EXPECT_EQ(IntersectCircle(CGeLine{kNaN, 0, 5, 0}, Circle(0, 0, 1), 1), 0);
    EXPECT_EQ(GeState().IntersectionTable.count, 0u);
    EXPECT_EQ(IntersectCircle(CGeLine{-5, 0, 5, 0}, Circle(0, 0, kNaN), 1), 0);
    EXPECT_EQ(IntersectCircle(CGeLine{-5, 0, 5, 0}, Circle(kNaN, 0, 1), 0), 0);
}

// ---- segment x arc

TEST_F(IntersectCases, SegmentArcKeepsThePointsWithinTheSweep)
{
    const CGeArc upper = Arc(0, 0, 1, 0, kPi);
    EXPECT_EQ(IntersectArc(CGeLine{0, -5, 0, 5}, upper, 0), 1);
    ExpectPoints(TablePoints(), {{0, 1}}, 1e-12);
    EXPECT_EQ(IntersectArc(CGeLine{0, -5, 0, 5}, upper, 2), 2);
    ExpectPoints(TablePoints(), {{0, -1}, {0, 1}}, 1e-12);
    EXPECT_EQ(IntersectArc(CGeLine{-5, -0.5, 5, -0.5}, upper, 0), 0);
    // Bit 0: the segment's whole line.
    EXPECT_EQ(IntersectArc(CGeLine{0, 2, 0, 5}, upper, 1), 1);
    ExpectPoints(TablePoints(), {{0, 1}}, 1e-12);
    // A clockwise arc over the same half.
    EXPECT_EQ(IntersectArc(CGeLine{0, -5, 0, 5}, Arc(0, 0, 1, kPi, -kPi), 0), 1);
    ExpectPoints(TablePoints(), {{0, 1}}, 1e-12);

    CGePoint out[2] = {{7, 7}, {7, 7}};
    GeState().IntersectionTable.count = 3;
    EXPECT_EQ(IntersectArc(CGeLine{0, -5, 0, 5}, upper, 0, out, 2), 1);
    EXPECT_NEAR(out[0].y, 1, 1e-12);
    EXPECT_EQ(out[1].x, 7);
    EXPECT_EQ(GeState().IntersectionTable.count, 3u);
}

// ---- circle x circle

TEST_F(IntersectCases, CircleCircleCases)
{
    EXPECT_EQ(IntersectCircle(Circle(0, 0, 1), Circle(1, 0, 1)), 2);
    ExpectPoints(TablePoints(), {{0.5, kRootThreeQuarters}, {0.5, -kRootThreeQuarters}}, 1e-12);
    EXPECT_EQ(IntersectCircle(Circle(0, 0, 1), Circle(2, 0, 1)), 1);
    ExpectPoints(TablePoints(), {{1, 0}}, 1e-12);
    EXPECT_EQ(IntersectCircle(Circle(0, 0, 1), Circle(0, 0, 3)), 0);
    EXPECT_EQ(IntersectCircle(Circle(0, 0, 1), Circle(3, 0, 1)), 0);
    // Equal circles: one point, the centre plus (R, 0).
    EXPECT_EQ(IntersectCircle(Circle(2, 3, 1.5), Circle(2, 3, 1.5)), 1);
    ExpectPoints(TablePoints(), {{3.5, 3}, }, 1e-12);
    // Touching from inside, either circle enclosing the other.
    EXPECT_EQ(IntersectCircle(Circle(0, 0, 1), Circle(1, 0, 2)), 1);
    ExpectPoints(TablePoints(), {{-1, 0}}, 1e-12);
    EXPECT_EQ(IntersectCircle(Circle(1, 0, 2), Circle(0, 0, 1)), 1);
    ExpectPoints(TablePoints(), {{-1, 0}}, 1e-12);
    // Zero radius on the other circle: the point itself; elsewhere: none.
    EXPECT_EQ(IntersectCircle(Circle(0, 0, 1), Circle(0, 1, 0)), 1);
    ExpectPoints(TablePoints(), {{0, 1}}, 1e-12);
    EXPECT_EQ(IntersectCircle(Circle(0, 0, 1), Circle(0, 0.5, 0)), 0);
    EXPECT_EQ(IntersectCircle(Circle(0, 0, 1), Circle(kNaN, 0, 1)), 0);
}

TEST_F(IntersectCases, CircleArcAndArcArcFlags)
{
    const CGeArc quarter = Arc(1, 0, 1, kPi / 2, kPi / 2);
    EXPECT_EQ(IntersectArc(Circle(0, 0, 1), quarter, 0), 1);
    ExpectPoints(TablePoints(), {{0.5, kRootThreeQuarters}}, 1e-12);
    EXPECT_EQ(IntersectArc(Circle(0, 0, 1), quarter, 2), 2);
    ExpectPoints(TablePoints(), {{0.5, kRootThreeQuarters}, {0.5, -kRootThreeQuarters}}, 1e-12);

    // a holds the upper crossing only, b the lower one only.
    const CGeArc a = Arc(0, 0, 1, kPi / 6, kPi / 3);
    const CGeArc b = Arc(1, 0, 1, 7 * kPi / 6, kPi / 3);
    EXPECT_EQ(IntersectArc(a, b, 0), 0);
    EXPECT_EQ(IntersectArc(a, b, 1), 1);
    ExpectPoints(TablePoints(), {{0.5, -kRootThreeQuarters}}, 1e-12);
    EXPECT_EQ(IntersectArc(a, b, 2), 1);
    ExpectPoints(TablePoints(), {{0.5, kRootThreeQuarters}}, 1e-12);
    EXPECT_EQ(IntersectArc(a, b, 3), 2);
    ExpectPoints(TablePoints(), {{0.5, kRootThreeQuarters}, {0.5, -kRootThreeQuarters}}, 1e-12);
}

// ---- segment x polyline

TEST_F(IntersectCases, SegmentPolylineReportsASharedCornerOnce)
{
    CGePolyline square;
    Fill(square, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    // Through the corner (10, 10) and across the left side.
    EXPECT_EQ(IntersectPolyline(CGeLine{12, 11, -2, 4}, square, 0), 2);
    ExpectPoints(TablePoints(), {{10, 10}, {0, 5}}, 1e-9);
    // Through the first vertex as well: met by the first and by the closing segment, still reported once.
    EXPECT_EQ(IntersectPolyline(CGeLine{-5, -5, 15, 15}, square, 0), 2);
    ExpectPoints(TablePoints(), {{0, 0}, {10, 10}}, 1e-9);
    // Only touching the first vertex.
    EXPECT_EQ(IntersectPolyline(CGeLine{-5, 5, 5, -5}, square, 0), 1);
    ExpectPoints(TablePoints(), {{0, 0}}, 1e-9);
}

TEST_F(IntersectCases, SegmentPolylineFlagsAndOutArray)
{
    CGePolyline open;
    Fill(open, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}, false);
    const CGeLine vertical{5, -1, 5, 2};
    EXPECT_EQ(IntersectPolyline(vertical, open, 0), 0);
    // Bit 1: the end segments become whole lines (y = 0 and y = 1), met in the order of the segments.
    EXPECT_EQ(IntersectPolyline(vertical, open, 2), 2);
    ExpectPoints(TablePoints(), {{5, 0}, {5, 1}}, 1e-9);
    EXPECT_EQ(IntersectPolyline(CGeLine{-7, -0.5, -7, 0.5}, open, 2), 1);
    ExpectPoints(TablePoints(), {{-7, 0}}, 1e-9);
    // Bit 0: the segment's whole line.
    EXPECT_EQ(IntersectPolyline(CGeLine{1.5, 3, 1.5, 4}, open, 1), 1);
    ExpectPoints(TablePoints(), {{1.5, 0.5}}, 1e-9);

    CGePolyline zigzag;
    Fill(zigzag, {{0, -1}, {1, 1}, {2, -1}, {3, 1}, {4, -1}}, false);
    CGePoint out[4];
    for (CGePoint& p : out)
        p = CGePoint{42, 42};
    GeState().IntersectionTable.count = 9;
    EXPECT_EQ(IntersectPolyline(CGeLine{-1, 0, 5, 0}, zigzag, 0, out, 3), 3);
    EXPECT_NEAR(out[0].x, 0.5, 1e-12);
    EXPECT_NEAR(out[2].x, 2.5, 1e-12);
    EXPECT_EQ(out[3].x, 42);
    EXPECT_EQ(GeState().IntersectionTable.count, 9u);
    EXPECT_EQ(IntersectPolyline(CGeLine{-1, 0, 5, 0}, zigzag, 0), 4);

    CGePolyline single;
    Fill(single, {{0, 0}}, false);
    EXPECT_EQ(IntersectPolyline(CGeLine{-1, 0, 5, 0}, single, 3), 0);
}

// ---- ellipses

TEST_F(IntersectCases, SegmentCrossingAnEllipseInTheOrderOfItsSegments)
{
    const CGeEllipse e = Ellipse(0, 0, 4, 2);
    // The list starts at (4, 0) and runs counter-clockwise.
    EXPECT_EQ(IntersectEllipse(CGeLine{-10, 0, 10, 0}, e, 0), 2);
    ExpectPoints(TablePoints(), {{4, 0}, {-4, 0}}, 1e-9);
    EXPECT_EQ(IntersectEllipse(CGeLine{0, 10, 0, -10}, e, 0), 2);
    ExpectPoints(TablePoints(), {{0, 2}, {0, -2}}, 1e-9);
    EXPECT_EQ(IntersectEllipse(CGeLine{0, 10, 0, 5}, e, 0), 0);
    EXPECT_EQ(IntersectEllipse(CGeLine{0, 10, 0, 5}, e, 1), 2);

    // The upper half as an elliptic arc; bit 1 lengthens its ends into the lines through them.
    CGeEllipse half = e;
    half.sweep = kPi;
    EXPECT_EQ(IntersectEllipse(CGeLine{0, 10, 0, -10}, half, 0), 1);
    ExpectPoints(TablePoints(), {{0, 2}}, 1e-9);
    EXPECT_EQ(IntersectEllipse(CGeLine{10, -1, 10, 1}, half, 0), 0);
    EXPECT_EQ(IntersectEllipse(CGeLine{4, -1e6, 4, -1}, half, 2), 1);

    // Degenerate ellipses: none.
    EXPECT_EQ(IntersectEllipse(CGeLine{-10, 0, 10, 0}, Ellipse(0, 0, kNaN, 2), 1), 0);
    EXPECT_EQ(IntersectEllipse(CGeLine{-10, 0, 10, 0}, Ellipse(0, 0, 4, 2, kNaN), 1), 0);
}

TEST_F(IntersectCases, EllipsePairsCrossAtApproximationPoints)
{
    const CGeEllipse e = Ellipse(0, 0, 4, 2);
    // A circle of radius 3 crosses the 4 x 2 ellipse four times.
    EXPECT_EQ(IntersectCircleEllipse(Circle(0, 0, 3), e), 4);
    for (const CGePoint& p : TablePoints())
        EXPECT_NEAR(std::hypot(p.x, p.y), 3.0, 1e-9);
    EXPECT_EQ(IntersectCircleEllipse(Circle(0, 0, 1), e), 0);
    // The upper half of that circle crosses twice; with bit 0 its whole circle four times.
    EXPECT_EQ(IntersectArcEllipse(Arc(0, 0, 3, 0, kPi), e, 0), 2);
    for (const CGePoint& p : TablePoints())
        EXPECT_GT(p.y, 0);
    EXPECT_EQ(IntersectArcEllipse(Arc(0, 0, 3, 0, kPi), e, 1), 4);
    // The same ellipse turned a quarter turn: four crossings near (+-a, +-a), a = 4 * 2 / sqrt(20).
    EXPECT_GE(IntersectEllipse(e, Ellipse(0, 0, 4, 2, kPi / 2)), 4);
    const double a = 8.0 / std::sqrt(20.0);
    for (const CGePoint& p : TablePoints()) {
        EXPECT_NEAR(std::fabs(p.x), a, 2e-3);
        EXPECT_NEAR(std::fabs(p.y), a, 2e-3);
    }
    CGePolyline box;
    Fill(box, {{-5, -1}, {5, -1}, {5, 1}, {-5, 1}}, true);
    EXPECT_EQ(IntersectEllipse(box, e, 0), 4);
    for (const CGePoint& p : TablePoints())
        EXPECT_NEAR(std::fabs(p.y), 1.0, 1e-12);
}

// ---- construction lines and rays

TEST_F(IntersectCases, ConstructionLinesAndRays)
{
    const CGeXline line = Xline(0, 0, 0, false);
    const CGeXline ray = Xline(0, 0, 0, true);
    EXPECT_EQ(IntersectXline(CGeLine{-5, -1, -5, 1}, line, 0), 1);
    ExpectPoints(TablePoints(), {{-5, 0}}, 1e-6);
    EXPECT_EQ(IntersectXline(CGeLine{5, -1, 5, 1}, ray, 0), 1);
    ExpectPoints(TablePoints(), {{5, 0}}, 1e-6);
    // Behind the base point of the ray: none, even well within the overshoot a 1e9-long segment accepts.
    EXPECT_EQ(IntersectXline(CGeLine{-5, -1, -5, 1}, ray, 0), 0);
    EXPECT_EQ(IntersectXline(CGeLine{-5000, -1, -5000, 1}, ray, 0), 0);
    // A segment ending on the base point still meets the ray there.
    EXPECT_EQ(IntersectXline(CGeLine{0, 1, 0, 0}, ray, 0), 1);
    ExpectPoints(TablePoints(), {{0, 0}}, 1e-9);
    // Bit 0: the segment's whole line.
    EXPECT_EQ(IntersectXline(CGeLine{3, 2, 3, 1}, line, 1), 1);
    ExpectPoints(TablePoints(), {{3, 0}}, 1e-6);

    EXPECT_EQ(line.IntersectXline(Xline(3, 4, kPi / 2, false)), 1);
    ExpectPoints(TablePoints(), {{3, 0}}, 1e-6);
    EXPECT_EQ(line.IntersectXline(Xline(3, 4, 0, false)), 0);
    EXPECT_EQ(ray.IntersectXline(Xline(3, 4, kPi / 2, true)), 0);
    EXPECT_EQ(ray.IntersectXline(Xline(3, 4, 3 * kPi / 2, true)), 1);
    EXPECT_EQ(Xline(-3, 0, 0, true).IntersectXline(Xline(3, 4, 3 * kPi / 2, true)), 1);
    EXPECT_EQ(Xline(5, 0, 0, true).IntersectXline(Xline(3, 4, 3 * kPi / 2, true)), 0);

    EXPECT_EQ(line.IntersectCircle(Circle(2, 0, 1)), 2);
    ExpectPoints(TablePoints(), {{1, 0}, {3, 0}}, 1e-6);
    EXPECT_EQ(Xline(2, 0, 0, true).IntersectCircle(Circle(2, 0, 1)), 1);
    ExpectPoints(TablePoints(), {{3, 0}}, 1e-6);
    EXPECT_EQ(line.IntersectArc(Arc(2, 0, 1, kPi / 2, kPi), 0), 1);
    ExpectPoints(TablePoints(), {{1, 0}}, 1e-6);
    EXPECT_EQ(line.IntersectArc(Arc(2, 0, 1, kPi / 2, kPi), 2), 2);
    EXPECT_EQ(IntersectXline(Arc(2, 0, 1, kPi / 2, kPi), line, 1), 2);

    EXPECT_EQ(line.IntersectEllipse(Ellipse(0, 0, 4, 2), 0), 2);
    ExpectPoints(TablePoints(), {{4, 0}, {-4, 0}}, 1e-6);
    EXPECT_EQ(ray.IntersectEllipse(Ellipse(0, 0, 4, 2), 0), 1);
    ExpectPoints(TablePoints(), {{4, 0}}, 1e-6);

    CGePolyline square;
    Fill(square, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, true);
    EXPECT_EQ(line.IntersectPolyline(square, 0), 2);
    ExpectPoints(TablePoints(), {{1, 0}, {-1, 0}}, 1e-6);
    EXPECT_EQ(ray.IntersectPolyline(square, 0), 1);
    ExpectPoints(TablePoints(), {{1, 0}}, 1e-6);

    EXPECT_EQ(Xline(kNaN, 0, 0, false).IntersectCircle(Circle(0, 0, 1)), 0);
    EXPECT_EQ(Xline(0, 0, kNaN, false).IntersectPolyline(square, 0), 0);
}

// ---- polyline first

TEST_F(IntersectCases, PolylinePairsExtendOnlyTheirOwnOpenEnds)
{
    CGePolyline a;
    Fill(a, {{0, 0}, {1, 0}}, false);
    CGePolyline b;
    Fill(b, {{5, 1}, {5, 2}}, false);
    EXPECT_EQ(IntersectPolyline(a, b, 0), 0);
    EXPECT_EQ(IntersectPolyline(a, b, 1), 0);
    EXPECT_EQ(IntersectPolyline(a, b, 2), 0);
    EXPECT_EQ(IntersectPolyline(a, b, 3), 1);
    ExpectPoints(TablePoints(), {{5, 0}}, 1e-9);

    // A closed polyline is never extended.
    CGePolyline square;
    Fill(square, {{0, -1}, {1, -1}, {1, 1}, {0, 1}}, true);
    EXPECT_EQ(IntersectPolyline(square, b, 3), 0);

    // Consecutive segments meeting on the other polyline report their shared vertex twice.
    CGePolyline vee;
    Fill(vee, {{-1, 1}, {0, 0}, {1, 1}}, false);
    EXPECT_EQ(IntersectPolyline(vee, a, 0), 2);
    ExpectPoints(TablePoints(), {{0, 0}, {0, 0}}, 1e-12);

    CGePolyline single;
    Fill(single, {{0, 0}}, false);
    EXPECT_EQ(IntersectPolyline(single, a, 3), 0);
    EXPECT_EQ(IntersectPolyline(a, single, 3), 0);
}

TEST_F(IntersectCases, PolylinePairsKeepTheOvershootSegmentsAccept)
{
    // The second polyline stops 5e-5 short of the first; a bounded segment accepts up to 1e-5 of its length
    // beyond its ends, which here is 1e-4.
    CGePolyline a;
    Fill(a, {{0, 0}, {10, 0}}, false);
    CGePolyline b;
    for (int i = 0; i < 100; ++i)
        b.AddVertexXY(20 + i, 5);
    b.AddVertexXY(5, 10);
    b.AddVertexXY(5, 0.00005);
    EXPECT_EQ(IntersectPolyline(a, b, 0), 1);
    ExpectPoints(TablePoints(), {{5, 0}}, 1e-9);
    EXPECT_EQ(IntersectPolyline(b, a, 0), 1);
    // 2e-4 short is beyond it.
    b.RemoveLastVertex();
    b.AddVertexXY(5, 0.0002);
    EXPECT_EQ(IntersectPolyline(a, b, 0), 0);
}

TEST_F(IntersectCases, PolylineCircleAndArc)
{
    CGePolyline square;
    Fill(square, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, true);
    // Each side touches the unit circle: four touching points, in the order of the sides.
    EXPECT_EQ(IntersectCircle(square, Circle(0, 0, 1), 0), 4);
    ExpectPoints(TablePoints(), {{0, -1}, {1, 0}, {0, 1}, {-1, 0}}, 1e-12);
    EXPECT_EQ(IntersectArc(square, Arc(0, 0, 1, 0, kPi), 0), 2);
    ExpectPoints(TablePoints(), {{1, 0}, {0, 1}}, 1e-12);
    EXPECT_EQ(IntersectArc(square, Arc(0, 0, 1, 0, kPi), 2), 4);

    CGePolyline open;
    Fill(open, {{3, 0}, {4, 0}}, false);
    EXPECT_EQ(IntersectCircle(open, Circle(0, 0, 1), 0), 0);
    EXPECT_EQ(IntersectCircle(open, Circle(0, 0, 1), 1), 2);
    ExpectPoints(TablePoints(), {{-1, 0}, {1, 0}}, 1e-9);
    EXPECT_EQ(IntersectArc(open, Arc(0, 0, 1, kPi / 2, kPi), 1), 1);
    ExpectPoints(TablePoints(), {{-1, 0}}, 1e-9);
    EXPECT_EQ(IntersectArc(open, Arc(0, 0, 1, kPi / 2, kPi), 3), 2);
}

TEST_F(IntersectCases, IntersectionPointReadsBelowTheCount)
{
    IntersectCircle(CGeLine{-5, 0, 5, 0}, Circle(0, 0, 1), 0);
    CGePoint p{9, 9};
    EXPECT_TRUE(IntersectionPoint(1, p));
    EXPECT_NEAR(p.x, 1, 1e-12);
    p = CGePoint{9, 9};
    EXPECT_FALSE(IntersectionPoint(2, p));
    EXPECT_EQ(p.x, 9);
    IntersectCircle(CGeLine{5, 0, 6, 0}, Circle(0, 0, 1), 0);
    EXPECT_FALSE(IntersectionPoint(0, p));

    CGePoint single;
    EXPECT_EQ(IntersectSegmentPair(CGeLine{0, 0, 2, 2}, CGeLine{0, 2, 2, 0}, 0, &single), 1);
    EXPECT_NEAR(single.x, 1, 1e-12);
    EXPECT_TRUE(IntersectionPoint(0, p));
    EXPECT_NEAR(p.y, 1, 1e-12);
    single = CGePoint{5, 5};
    EXPECT_EQ(IntersectSegmentPair(CGeLine{0, 0, 2, 2}, CGeLine{3, 0, 2.5, 0.5}, 0, &single), 0);
    EXPECT_EQ(single.x, 5);
    EXPECT_EQ(IntersectSegmentPair(CGeLine{0, 0, 2, 2}, CGeLine{3, 0, 2.5, 0.5}, 2, &single), 1);
    EXPECT_NEAR(single.x, 1.5, 1e-12);
}

}  // namespace
