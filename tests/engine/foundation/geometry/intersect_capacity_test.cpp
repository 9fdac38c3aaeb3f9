/*
 * Drives the intersection functions past their limits and with degenerate shapes. Results go into
 * a shared table in the library's state or, when the caller passes one, into an out array with a
 * capacity. Zigzag and Star build polylines with more crossings than either can hold, and marker
 * values placed beside the storage show whether anything was written beyond its end. The last test
 * feeds in NaN, infinite and zero-size shapes, checks that the table holds finite points only, and
 * limits the processor time used.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/geometry/arc.h"
#include "foundation/geometry/circle.h"
#include "foundation/geometry/ellipse.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/intersect.h"
#include "foundation/geometry/polyline.h"
#include "intersect_test_support.h"
#include "support/cpu_time.h"

// The shared table keeps its 1000 points, out arrays their capacity, and degenerate input ends promptly
// with no point or with finite points only.
namespace {
using namespace intersect_test;
constexpr size_t kCapacity = GeIntersectionTable::kCapacity;

// An open zigzag between y = -1 and y = 1 with `teeth` segments from x = 0 on.
void Zigzag(CGePolyline& p, int teeth)
{
    p.Clear();
    // The end is inclusive: 50 teeth need 51 vertices. They cross y = 0 at x = 0.5, 1.5 up to
    // 49.5, one point per segment.
    for (int i = 0; i <= teeth; ++i)
        p.AddVertexXY(i, (i % 2 == 0) ? -1.0 : 1.0);
}

// An open polyline running round a centre, alternately at 0.9 and 1.1 times the radius.
void Star(CGePolyline& p, double r, int n)
{
    p.Clear();
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * i / n;
        // Successive vertices lie on opposite sides of the circle of radius r, so each segment
        // crosses it exactly once: n vertices, left open, give n - 1 crossings.
        const double k = (i % 2 == 0) ? 0.9 : 1.1;
        p.AddVertexXY(k * r * std::cos(a), k * r * std::sin(a));
    }
}

class IntersectCapacity : public IntersectTest {
protected:
    // Whatever follows the table in the library's state must stay as it was.
    void SetUp() override
    {
        IntersectTest::SetUp();
        // A marker that ExpectFullTable looks for again after an operation has filled the table.
        GeState().SharedPointBuffer[0] = CGePoint{12345, 6789};
    }
    void ExpectFullTable()
    {
        EXPECT_EQ(GeState().IntersectionTable.count, kCapacity);
        EXPECT_EQ(GeState().SharedPointBuffer[0].x, 12345);
        EXPECT_EQ(GeState().SharedPointBuffer[0].y, 6789);
    }
};

TEST_F(IntersectCapacity, TableStopsAtItsCapacityKeepingTheFirstPoints)
{
    CGePolyline zig;
    // 1500 crossings, half as many again as the table holds.
    Zigzag(zig, 1500);
    CGePolyline flat;
    flat.AddVertexXY(-1, 0);
    flat.AddVertexXY(1501, 0);

    EXPECT_EQ(IntersectPolyline(zig, flat, 0), static_cast<int>(kCapacity));
    ExpectFullTable();
    EXPECT_NEAR(GeState().IntersectionTable.points[0].x, 0.5, 1e-12);
    // Entry i lies at x = i + 0.5, so the last one kept is 999.5. Keeping the last points instead
    // of the first would end at 1499.5.
    EXPECT_NEAR(GeState().IntersectionTable.points[kCapacity - 1].x, 999.5, 1e-12);

    // The same crossings through the other overloads and argument orders, each of which has to
    // respect the limit.
    const CGeLine across{-1, 0, 1501, 0};
    EXPECT_EQ(IntersectPolyline(across, zig, 0), static_cast<int>(kCapacity));
    ExpectFullTable();
    EXPECT_EQ(IntersectLine(zig, across, 0), static_cast<int>(kCapacity));
    ExpectFullTable();
    EXPECT_EQ((CGeXline{0, 0, 0, 0}).IntersectPolyline(zig, 0), static_cast<int>(kCapacity));
    ExpectFullTable();

    CGePolyline star;
    // 3000 vertices give 2999 crossings with the circle, about 1500 of them on the upper half, so
    // the half arc below overfills the table too.
    Star(star, 50, 3000);
    EXPECT_EQ(IntersectCircle(star, CGeCircle{50, 0, 0}, 0), static_cast<int>(kCapacity));
    ExpectFullTable();
    // Only the points on the upper half survive; the first 1000 of them are kept.
    CGeArc upper;
    upper.radius = 50;
    upper.sweep = kPi;
    EXPECT_EQ(IntersectArc(star, upper, 0), static_cast<int>(kCapacity));
    ExpectFullTable();
    for (const CGePoint& p : TablePoints())
        EXPECT_GE(p.y, -1e-9);
    // Equal radii make this the same circle, now handled by the ellipse code.
    CGeEllipse e;
    e.r1 = 50;
    e.r2 = 50;
    EXPECT_EQ(IntersectEllipse(star, e, 0), static_cast<int>(kCapacity));
    ExpectFullTable();

    // The next operation starts again from the first entry.
    EXPECT_EQ(IntersectCircle(CGeLine{-5, 0, 5, 0}, CGeCircle{1, 0, 0}, 0), 2);
    // Two points, not 1000 or 1002: the new operation resets the count instead of appending to the
    // full table.
    EXPECT_EQ(GeState().IntersectionTable.count, 2u);
}

TEST_F(IntersectCapacity, OutArraysNeverTakeMoreThanTheirCapacity)
{
    CGePolyline zig;
    Zigzag(zig, 50);
    // The zigzag has 50 crossings, so each of these capacities is too small for them, down to one
    // short.
    for (size_t capacity : {0u, 1u, 5u, 49u}) {
        // Larger than the 50 possible points, so that a write past the capacity still lands inside
        // the array and is seen as a lost marker.
        CGePoint out[60];
        for (CGePoint& p : out)
            p = CGePoint{-77, -77};
        // A made-up count: an operation that writes to an out array must leave the table alone.
        GeState().IntersectionTable.count = 3;
        const int n = IntersectPolyline(CGeLine{-1, 0, 51, 0}, zig, 0, out, capacity);
        EXPECT_EQ(n, static_cast<int>(capacity));
        for (size_t i = capacity; i < 60; ++i)
            EXPECT_EQ(out[i].x, -77) << capacity << " " << i;
        EXPECT_EQ(GeState().IntersectionTable.count, 3u);
    }
    // Capacity 0 with a real array means no room at all, unlike the null array below, which
    // selects the table.
    CGePoint none[1] = {{-77, -77}};
    EXPECT_EQ(IntersectArc(CGeLine{-5, 0, 5, 0}, CGeArc{1, 0, kPi * 2 - 0.1, 0, 0, false}, 2, none, 0), 0);
    EXPECT_EQ(none[0].x, -77);
    EXPECT_EQ(IntersectPolyline(CGeLine{-1, 0, 51, 0}, zig, 0, nullptr, 0), 50);  // no array: the table
}

TEST_F(IntersectCapacity, DegenerateInputEndsPromptlyWithFinitePoints)
{
    const double start = cpu_time::ThreadSeconds();  // processor time, which a busy machine does not lengthen
    // Accepts any number of points, none included, but no NaN or infinity among them.
    const auto expectFinite = [] {
        EXPECT_LE(GeState().IntersectionTable.count, kCapacity);
        for (const CGePoint& p : TablePoints()) {
            EXPECT_TRUE(std::isfinite(p.x));
            EXPECT_TRUE(std::isfinite(p.y));
        }
    };

    CGePolyline nanPoly;
    // One vertex is finite, yet every segment of the closed polyline touches a NaN.
    nanPoly.AddVertexXY(0, 0);
    nanPoly.AddVertexXY(kNaN, 1);
    nanPoly.AddVertexXY(2, kNaN);
    nanPoly.closed = 1;
    CGePolyline square;
    Fill(square, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, true);
    // Runs through all four combinations of the two lowest flag bits.
    for (int flags = 0; flags < 4; ++flags) {
        IntersectPolyline(nanPoly, square, flags);
        expectFinite();
        IntersectCircle(nanPoly, CGeCircle{1, 0, 0}, flags);
        expectFinite();
        IntersectPolyline(CGeLine{kNaN, kNaN, 1, 1}, square, flags);
        EXPECT_EQ(GeState().IntersectionTable.count, 0u);
        IntersectLine(CGeCircle{kInf, 0, 0}, CGeLine{-5, 0, 5, 0}, flags);
        EXPECT_EQ(GeState().IntersectionTable.count, 0u);
        (CGeXline{0, 0, kInf, 1}).IntersectPolyline(square, flags);
        EXPECT_EQ(GeState().IntersectionTable.count, 0u);
    }

    // Repeated vertices kept on purpose: zero-length segments everywhere.
    GeState().SkipRepeatedVertices = false;
    CGePolyline stuck;
    // Twenty vertices on one spot that lies both on the test line and on the unit circle, so that
    // every zero-length segment is a candidate hit.
    for (int i = 0; i < 20; ++i)
        stuck.AddVertexXY(1, 0);
    stuck.closed = 1;
    for (int flags = 0; flags < 4; ++flags) {
        IntersectPolyline(CGeLine{-5, 0, 5, 0}, stuck, flags);
        expectFinite();
        // However many segments share the spot, it may be reported once at most.
        EXPECT_LE(GeState().IntersectionTable.count, 1u);
        IntersectCircle(stuck, CGeCircle{1, 0, 0}, flags);
        expectFinite();
        IntersectPolyline(stuck, stuck, flags);
        expectFinite();
    }
    // Switched back so that the cases below run with repeated vertices skipped again.
    GeState().SkipRepeatedVertices = true;

    // Zero radius ellipse, zero sweep arc, NaN ellipse.
    CGeEllipse point;
    point.r1 = 0;
    point.r2 = 0;
    // Whether a single point on the line counts as a hit is left open; only the values are
    // checked.
    IntersectEllipse(CGeLine{-5, 0, 5, 0}, point, 3);
    expectFinite();
    IntersectEllipse(point, point);
    expectFinite();
    CGeEllipse nanEllipse;
    nanEllipse.cx = kNaN;
    EXPECT_EQ(IntersectCircleEllipse(CGeCircle{1, 0, 0}, nanEllipse), 0);
    EXPECT_EQ(IntersectEllipse(nanEllipse, nanEllipse), 0);
    CGeArc flat;
    flat.radius = 1;
    EXPECT_EQ(IntersectArc(CGeLine{-5, 0, 5, 0}, flat, 0), 0);
    EXPECT_EQ(IntersectArc(flat, flat, 0), 0);
    // Copied from the arc above, so the sweep is the only thing that differs.
    CGeArc nanArc = flat;
    nanArc.sweep = kNaN;
    EXPECT_EQ(IntersectArc(CGeLine{-5, 0, 5, 0}, nanArc, 2), 0);
    EXPECT_EQ(IntersectArc(CGeCircle{1, 0, 0}, nanArc, 2), 0);

    EXPECT_LT(cpu_time::ThreadSeconds() - start, 5.0);
}

}  // namespace
