// Measuring entities through the exports: points along them, nearest points, intersections and the
// shared intersection table, and extending to a boundary line.

#include <cmath>
#include <numbers>
#include <string>

#include "entity_test_util.h"
#include "foundation/geometry/curve_util.h"

using namespace entity_test;

namespace {
using gecurve::kPi;
}

TEST_F(HostTest, LineGetPointByFlags) {
    HANDLE line = vzBlockAddLine(model, 0, 0, 10, 0);
    ASSERT_NE(line, nullptr);
    struct Case {
        int flags;
        double value, x, y;
    };
    const Case cases[] = {
        {0, 3, 3, 0},         // a distance from the start
        {1, 0.5, 5, 0},       // a fraction of the length
        {1, 1.5, 15, 0},      // fractions beyond 1 extrapolate
        {0, -2, -2, 0},       // so do negative distances
        {2, 2, 0, -2},        // to the right of +x is -y, from the start
        {2 | 4, 2, 10, -2},   // from the end
        {2 | 8, 2, 5, -2},    // from the midpoint
        {2 | 8 | 4, 2, 5, -2},  // the midpoint wins over the end
        {2 | 1, 0.1, 0, -1},  // the offset as a fraction of the length
        {2, -3, 0, 3},        // a negative offset lies to the left
    };
    for (const Case& c : cases) {
        double x = 99, y = 99;
        EXPECT_EQ(vzLineGetPoint(line, c.flags, c.value, &x, &y), 1) << c.flags;
        EXPECT_NEAR(x, c.x, 1e-12) << c.flags << " " << c.value;
        EXPECT_NEAR(y, c.y, 1e-12) << c.flags << " " << c.value;
    }
    // Null outputs are allowed.
    EXPECT_EQ(vzLineGetPoint(line, 0, 1, nullptr, nullptr), 1);
}

TEST_F(HostTest, LineGetPointLeavesTheErrorCodeForOtherEntities) {
    HANDLE circle = vzBlockAddCircle(model, 0, 0, 1, 0);
    double x = 7, y = 7;
    vzEntType(nullptr, 101);  // error code 1
    ASSERT_EQ(vzGetErrorCode(), 1);
    EXPECT_EQ(vzLineGetPoint(circle, 0, 1, &x, &y), 0);
    EXPECT_EQ(vzGetErrorCode(), 1);
    vzEntType(circle, 103);  // error code 0
    EXPECT_EQ(vzLineGetPoint(nullptr, 0, 1, &x, &y), 0);
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_EQ(x, 7);
}

TEST_F(HostTest, EntGetPointOnLineCircleAndPolyline) {
    HANDLE line = vzBlockAddLine(model, 0, 0, 6, 8);  // length 10
    double x = 0, y = 0, a = 0;
    ASSERT_EQ(vzEntGetPoint(line, 10, &x, &y, &a), 1);
    EXPECT_NEAR(x, 6, 1e-12);
    EXPECT_NEAR(y, 8, 1e-12);
    EXPECT_NEAR(a, std::atan2(8, 6), 1e-12);
    EXPECT_EQ(vzEntGetPoint(line, 10.0001, &x, &y, &a), 0);
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_EQ(vzEntGetPoint(line, -0.1, &x, &y, &a), 0);
    EXPECT_EQ(vzEntGetPoint(line, 5, nullptr, nullptr, nullptr), 1);

    HANDLE circle = vzBlockAddCircle(model, 1, 2, 3, 0);  // start angle 0, counter-clockwise
    ASSERT_EQ(vzEntGetPoint(circle, 0, &x, &y, &a), 1);
    EXPECT_NEAR(x, 4, 1e-12);
    EXPECT_NEAR(y, 2, 1e-12);
    EXPECT_NEAR(a, kPi / 2, 1e-12);
    ASSERT_EQ(vzEntGetPoint(circle, 3 * kPi / 2, &x, &y, &a), 1);  // a quarter turn
    EXPECT_NEAR(x, 1, 1e-9);
    EXPECT_NEAR(y, 5, 1e-9);
    EXPECT_EQ(vzEntGetPoint(circle, 6 * kPi + 1e-6, &x, &y, &a), 0);

    HANDLE pl = AddPolyline(model, {{0, 0}, {4, 0}, {4, 3}}, false);
    ASSERT_NE(pl, nullptr);
    ASSERT_EQ(vzEntGetPoint(pl, 5, &x, &y, &a), 1);
    EXPECT_NEAR(x, 4, 1e-12);
    EXPECT_NEAR(y, 1, 1e-12);
    EXPECT_NEAR(a, kPi / 2, 1e-12);
    EXPECT_EQ(vzEntGetPoint(pl, 7.5, &x, &y, &a), 0);

    // A rectangle is measured along its outline from its first outline point.
    HANDLE rect = vzBlockAddRect(model, 0, 0, 4, 2, 0, 0);
    ASSERT_NE(rect, nullptr);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_EQ(vzEntGetPoint(rect, 0, &x0, &y0, nullptr), 1);
    EXPECT_NEAR(std::fabs(x0), 2, 1e-9);
    EXPECT_NEAR(std::fabs(y0), 1, 1e-9);
    ASSERT_EQ(vzEntGetPoint(rect, 12, &x1, &y1, nullptr), 1);  // the perimeter brings it back
    EXPECT_NEAR(x1, x0, 1e-9);
    EXPECT_NEAR(y1, y0, 1e-9);
    EXPECT_EQ(vzEntGetPoint(rect, 12.001, &x1, &y1, nullptr), 0);

    HANDLE point = vzBlockAddPoint(model, 1, 1);
    EXPECT_EQ(vzEntGetPoint(point, 0, &x, &y, &a), 0);
    EXPECT_EQ(vzGetErrorCode(), 0);
}

TEST_F(HostTest, EntGetDistOnLine) {
    HANDLE line = vzBlockAddLine(model, 0, 0, 10, 0);
    struct Case {
        double px, py, d, nx, ny, along;
    };
    const Case cases[] = {
        {-3, 4, 5, 0, 0, 0},     // behind the start: the start
        {13, -4, 5, 10, 0, 10},  // beyond the end: the end
        {4, 2, 2, 4, 0, 4},      // the foot of the perpendicular
    };
    for (const Case& c : cases) {
        double nx = 0, ny = 0, along = -1;
        EXPECT_NEAR(vzEntGetDist(line, c.px, c.py, &nx, &ny, &along), c.d, 1e-12);
        EXPECT_NEAR(nx, c.nx, 1e-12);
        EXPECT_NEAR(ny, c.ny, 1e-12);
        EXPECT_NEAR(along, c.along, 1e-12);
    }
}

TEST_F(HostTest, EntGetDistOnCircleFollowsItsDirection) {
    HANDLE circle = vzBlockAddCircle(model, 0, 0, 1, 0);
    double nx = 0, ny = 0, along = 0;
    EXPECT_NEAR(vzEntGetDist(circle, 0, 2, &nx, &ny, &along), 1, 1e-12);
    EXPECT_NEAR(nx, 0, 1e-12);
    EXPECT_NEAR(ny, 1, 1e-12);
    EXPECT_NEAR(along, kPi / 2, 1e-12);
    ASSERT_EQ(vzEntReverse(circle), 1);
    EXPECT_NEAR(vzEntGetDist(circle, 0, 2, &nx, &ny, &along), 1, 1e-12);
    EXPECT_NEAR(along, 3 * kPi / 2, 1e-12);
}

TEST_F(HostTest, ArcsAreMeasuredAlongTheirSweep) {
    // Clockwise from the top of the unit circle about (1, 1) to its right.
    HANDLE arc = vzBlockAddArc(model, 1, 1, 1, kPi / 2, -kPi / 2);
    ASSERT_NE(arc, nullptr);
    double x = 0, y = 0, a = 0;
    ASSERT_EQ(vzEntGetPoint(arc, kPi / 4, &x, &y, &a), 1);
    EXPECT_NEAR(x, 1 + std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(y, 1 + std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(a, 1.75 * kPi, 1e-12);  // heading down to the right
    EXPECT_EQ(vzEntGetPoint(arc, kPi / 2 + 1e-9, &x, &y, &a), 0);
    double nx = 0, ny = 0, along = 0;
    // Within the sweep: on the ray from the centre; outside it: the nearer end.
    EXPECT_NEAR(vzEntGetDist(arc, 3, 3, &nx, &ny, &along), 2 * std::sqrt(2.0) - 1, 1e-12);
    EXPECT_NEAR(along, kPi / 4, 1e-12);
    EXPECT_NEAR(vzEntGetDist(arc, 1, -2, &nx, &ny, &along), std::sqrt(1 + 9.0), 1e-12);
    EXPECT_NEAR(nx, 2, 1e-12);
    EXPECT_NEAR(ny, 1, 1e-12);
    EXPECT_NEAR(along, kPi / 2, 1e-12);
    // Reversed, it is measured from the other end.
    ASSERT_EQ(vzEntReverse(arc), 1);
    ASSERT_EQ(vzEntGetPoint(arc, 0, &x, &y, nullptr), 1);
    EXPECT_NEAR(x, 2, 1e-12);
    EXPECT_NEAR(y, 1, 1e-12);
}

TEST_F(HostTest, EntGetDistOnPolylineAndUnsupportedTypes) {
    HANDLE pl = AddPolyline(model, {{0, 0}, {4, 0}, {4, 3}}, false);
    double nx = 0, ny = 0, along = 0;
    EXPECT_NEAR(vzEntGetDist(pl, 6, 1, &nx, &ny, &along), 2, 1e-12);
    EXPECT_NEAR(nx, 4, 1e-12);
    EXPECT_NEAR(ny, 1, 1e-12);
    EXPECT_NEAR(along, 5, 1e-12);

    HANDLE point = vzBlockAddPoint(model, 1, 1);
    nx = ny = along = 42;
    EXPECT_EQ(vzEntGetDist(point, 0, 0, &nx, &ny, &along), -1);
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_EQ(nx, 42);
    EXPECT_EQ(ny, 42);
    EXPECT_EQ(along, 42);
    EXPECT_EQ(vzEntGetDist(model, 0, 0, &nx, &ny, &along), -1);
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_EQ(nx, 42);
}

TEST_F(HostTest, IntersectionOfLinesAndTheSharedTable) {
    HANDLE a = vzBlockAddLine(model, 0, 0, 10, 10);
    HANDLE b = vzBlockAddLine(model, 0, 10, 10, 0);
    ASSERT_EQ(vzIntersection(a, b, 0), 1);
    EXPECT_EQ(vzGetErrorCode(), 0);
    double x = 0, y = 0;
    ASSERT_EQ(vzInterGetPoint(0, &x, &y), 1);
    EXPECT_NEAR(x, 5, 1e-12);
    EXPECT_NEAR(y, 5, 1e-12);
    for (int bad : {-1, 1, 1000, 100000}) {
        x = y = 3;
        EXPECT_EQ(vzInterGetPoint(bad, &x, &y), 0) << bad;
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
    }
    EXPECT_EQ(vzInterGetPoint(5, nullptr, nullptr), 0);

    // Short of each other: only the unbounded flag of the short one finds the point.
    HANDLE c = vzBlockAddLine(model, 0, 20, 1, 20);
    HANDLE d = vzBlockAddLine(model, 5, 0, 5, 10);
    EXPECT_EQ(vzIntersection(c, d, 0), 0);
    EXPECT_EQ(vzIntersection(c, d, 2), 0);
    ASSERT_EQ(vzIntersection(c, d, 1), 0);  // the vertical one still ends at 10
    ASSERT_EQ(vzIntersection(c, d, 3), 1);
    ASSERT_EQ(vzInterGetPoint(0, &x, &y), 1);
    EXPECT_NEAR(x, 5, 1e-12);
    EXPECT_NEAR(y, 20, 1e-12);
}

// A pair no intersection handles (a point entity) gives 0 and leaves the table with the last result.
TEST_F(HostTest, IntersectionWithAPointEntityKeepsTheLastResult) {
    HANDLE line = vzBlockAddLine(model, -10, 0, 10, 0);
    HANDLE circle = vzBlockAddCircle(model, 0, 0, 5, 0);
    HANDLE point = vzBlockAddPoint(model, 0, 0);
    ASSERT_NE(point, nullptr);
    ASSERT_EQ(vzIntersection(circle, line, 0), 2);
    EXPECT_EQ(vzIntersection(line, point, 3), 0);
    EXPECT_EQ(vzIntersection(point, line, 0), 0);
    double x = 0, y = 0;
    ASSERT_EQ(vzInterGetPoint(1, &x, &y), 1);
    EXPECT_NEAR(x, 5, 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);
    EXPECT_EQ(vzInterGetPoint(2, &x, &y), 0);
}

TEST_F(HostTest, IntersectionWrongHandles) {
    HANDLE a = vzBlockAddLine(model, 0, 0, 10, 10);
    HANDLE other = vzCreateDrawing();
    ASSERT_EQ(vzDeleteDrawing(other), 1);
    for (HANDLE bad : {HANDLE{nullptr}, model, drawing, other}) {
        EXPECT_EQ(vzIntersection(a, bad, 0), 0);
        EXPECT_EQ(vzGetErrorCode(), 1);
        EXPECT_EQ(vzIntersection(bad, a, 0), 0);
        EXPECT_EQ(vzGetErrorCode(), 1);
    }
}

TEST_F(HostTest, IntersectionsAgreeWithShapely) {
    if (!HaveShapely())
        GTEST_FAIL() << "python3 with shapely is not available";
    HANDLE circle = vzBlockAddCircle(model, 1, 1, 3, 0);
    HANDLE line = vzBlockAddLine(model, -5, 0, 6, 2);
    HANDLE pl = AddPolyline(model, {{-4, -3}, {5, 4}, {-1, 6}, {3, -4}}, false);
    HANDLE rect = vzBlockAddRect(model, 0, 0, 6, 4, 0.3, 0);
    struct Pair {
        HANDLE a, b;
        std::string geomA, geomB;
    };
    const std::string circleGeom = "Point(1,1).buffer(3, 1024).exterior";
    const std::string lineGeom = "LineString([(-5,0),(6,2)])";
    const std::string plGeom = "LineString([(-4,-3),(5,4),(-1,6),(3,-4)])";
    const std::string rectGeom =
        "affinity.rotate(box(-3,-2,3,2), 0.3, origin=(0,0), use_radians=True).exterior";
    const Pair pairs[] = {{line, circle, lineGeom, circleGeom},
                          {pl, circle, plGeom, circleGeom},
                          {circle, pl, circleGeom, plGeom},
                          {line, pl, lineGeom, plGeom},
                          {pl, rect, plGeom, rectGeom},
                          {rect, line, rectGeom, lineGeom}};
    for (const Pair& p : pairs) {
        const int n = vzIntersection(p.a, p.b, 0);
        std::string script =
            "from shapely.geometry import Point, LineString, box\nfrom shapely import affinity\n"
            "g = (" + p.geomA + ").intersection(" + p.geomB + ")\n"
            "pts = [g] if g.geom_type == 'Point' else list(getattr(g, 'geoms', []))\n"
            "print(len(pts))\nfor q in pts: print(q.x, q.y)\n";
        const std::vector<double> want = Numbers(RunPython(script));
        ASSERT_FALSE(want.empty()) << p.geomA;
        ASSERT_EQ(n, static_cast<int>(want[0])) << p.geomA << " x " << p.geomB;
        for (int i = 0; i < n; ++i) {
            double x = 0, y = 0;
            ASSERT_EQ(vzInterGetPoint(i, &x, &y), 1);
            // Each engine point is one of shapely's (curves are approximated on both sides).
            double best = 1e9;
            for (int k = 0; k < n; ++k)
                best = std::min(best, std::hypot(x - want[1 + 2 * k], y - want[2 + 2 * k]));
            EXPECT_LT(best, 2e-3) << p.geomA << " x " << p.geomB << " point " << i;
        }
    }
}

TEST_F(HostTest, ExtendLineToBoundary) {
    HANDLE boundary = vzBlockAddLine(model, 10, -5, 10, 5);
    // The end points towards the boundary: the end moves.
    HANDLE towards = vzBlockAddLine(model, 0, 0, 2, 0);
    ASSERT_EQ(vzEntExtend(towards, boundary, 0), 1);
    EXPECT_EQ(LineEnds(towards), (std::array<double, 4>{0, 0, 10, 0}));
    double x = 0, y = 0;
    ASSERT_EQ(vzInterGetPoint(0, &x, &y), 1);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(vzInterGetPoint(1, &x, &y), 0);
    // The end points away: the start moves instead.
    HANDLE away = vzBlockAddLine(model, 2, 1, 0, 1);
    ASSERT_EQ(vzEntExtend(away, boundary, 0), 1);
    EXPECT_EQ(LineEnds(away), (std::array<double, 4>{10, 1, 0, 1}));
    // Passing beside the bounded boundary: only the unbounded boundary is met.
    HANDLE beside = vzBlockAddLine(model, 0, 8, 1, 8);
    EXPECT_EQ(vzEntExtend(beside, boundary, 0), 0);
    EXPECT_EQ(vzInterGetPoint(0, &x, &y), 0);
    EXPECT_EQ(LineEnds(beside), (std::array<double, 4>{0, 8, 1, 8}));
    ASSERT_EQ(vzEntExtend(beside, boundary, 1), 1);
    EXPECT_EQ(LineEnds(beside), (std::array<double, 4>{0, 8, 10, 8}));
    // Parallel lines never meet.
    HANDLE parallel = vzBlockAddLine(model, 0, -5, 0, 5);
    EXPECT_EQ(vzEntExtend(parallel, boundary, 1), 0);
    // The boundary must be a line.
    HANDLE circle = vzBlockAddCircle(model, 10, 0, 1, 0);
    EXPECT_EQ(vzEntExtend(towards, circle, 1), 0);
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_EQ(vzEntExtend(circle, boundary, 1), 0);
    EXPECT_EQ(vzEntExtend(model, boundary, 1), 0);
    EXPECT_EQ(vzGetErrorCode(), 1);
}

TEST_F(HostTest, ExtendPolylineEnds) {
    HANDLE boundary = vzBlockAddLine(model, -5, -10, -5, 10);
    // The first segment runs from the second vertex back through the first: towards x = -5.
    HANDLE pl = AddPolyline(model, {{0, 0}, {2, 0}, {2, 2}}, false);
    ASSERT_EQ(vzEntExtend(pl, boundary, 0), 1);
    double x = 0, y = 0;
    ASSERT_EQ(vzEntGetPoint(pl, 0, &x, &y, nullptr), 1);
    EXPECT_NEAR(x, -5, 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);
    EXPECT_NEAR(vzPropGetFloat(pl, VZ_PROP_ENT_XMIN), -5, 1e-12);  // recomputed

    // The last segment goes on beyond the last vertex when the first cannot reach.
    HANDLE top = vzBlockAddLine(model, -10, 7, 10, 7);
    HANDLE pl2 = AddPolyline(model, {{0, 0}, {2, 0}, {2, 2}}, false);
    ASSERT_EQ(vzEntExtend(pl2, top, 0), 1);
    EXPECT_NEAR(vzPropGetFloat(pl2, VZ_PROP_ENT_YMAX), 7, 1e-12);
    EXPECT_NEAR(vzPropGetFloat(pl2, VZ_PROP_ENT_XMIN), 0, 1e-12);

    HANDLE far = vzBlockAddLine(model, 100, 100, 101, 100);
    EXPECT_EQ(vzEntExtend(pl2, far, 0), 0);
}
