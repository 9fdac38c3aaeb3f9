// The bilinear quadrilateral map: its shapes, both directions, their agreement and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/geometry/geometry_test_support.h"
#include "engine/foundation/text_test_python.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/quad_map.h"

namespace {

using namespace geomtest;

using QuadMapTest = GeometryTest;

struct Quad {
    CGePoint p[4];
};

bool SameCorners(const VzQuadObject& q, const Quad& expected)
{
    for (int i = 0; i < 4; ++i)
        if (q.Corner(i).x != expected.p[i].x || q.Corner(i).y != expected.p[i].y)
            return false;
    return true;
}

// A convex counter-clockwise quadrilateral: four points at sorted random directions on an ellipse around
// a centre, each direction at least 20 degrees from its neighbours so the shape is not close to a triangle.
Quad RandomConvexQuad(std::mt19937_64& random, double centre, double size)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double gap = 20.0 * std::numbers::pi / 180.0;
    double angles[4];
    for (;;) {
        for (double& a : angles)
            a = unit(random) * 2.0 * std::numbers::pi;
        std::sort(angles, angles + 4);
        bool spread = true;
        for (int i = 0; i < 4; ++i) {
            double d = (i < 3 ? angles[i + 1] : angles[0] + 2.0 * std::numbers::pi) - angles[i];
            spread = spread && d > gap;
        }
        if (spread)
            break;
    }
    const double rx = size * (0.3 + unit(random));
    const double ry = size * (0.3 + unit(random));
    const double cx = centre + size * (unit(random) - 0.5);
    const double cy = centre + size * (unit(random) - 0.5);
    Quad q;
    for (int i = 0; i < 4; ++i)
        q.p[i] = CGePoint{cx + rx * std::cos(angles[i]), cy + ry * std::sin(angles[i])};
    return q;
}

// Largest distance between corners, to scale the tolerances.
double Extent(const Quad& q)
{
    double e = 0.0;
    for (const CGePoint& a : q.p)
        for (const CGePoint& b : q.p)
            e = std::max(e, std::hypot(a.x - b.x, a.y - b.y));
    return e;
}

// Runs points of the unit square (and a margin around it when asked) through both directions.
void ExpectRoundTrip(const VzQuadObject& q, std::mt19937_64& random, double lo, double hi, double tol,
                     const std::string& what)
{
    std::uniform_real_distribution<double> param(lo, hi);
    for (int k = 0; k < 50; ++k) {
        const double u = param(random);
        const double v = param(random);
        double x = 0, y = 0, u2 = -7, v2 = -7;
        ASSERT_TRUE(q.UVtoXY(u, v, x, y)) << what;
        ASSERT_TRUE(q.XYtoUV(x, y, u2, v2)) << what << " at u=" << u << " v=" << v;
        EXPECT_NEAR(u2, u, tol) << what << " at u=" << u << " v=" << v;
        EXPECT_NEAR(v2, v, tol) << what << " at u=" << u << " v=" << v;
    }
}

TEST_F(QuadMapTest, FreshObjectIsTheHundredSquare)
{
    VzQuadObject q;
    EXPECT_TRUE(q.HasValidTag());
    double x = 0, y = 0, u = 0, v = 0;
    ASSERT_TRUE(q.UVtoXY(0.5, 0.5, x, y));
    EXPECT_DOUBLE_EQ(x, 50.0);
    EXPECT_DOUBLE_EQ(y, 50.0);
    ASSERT_TRUE(q.XYtoUV(50.0, 50.0, u, v));
    EXPECT_DOUBLE_EQ(u, 0.5);
    EXPECT_DOUBLE_EQ(v, 0.5);
    EXPECT_TRUE(q.USidesParallel());
    EXPECT_TRUE(q.VSidesParallel());
    EXPECT_DOUBLE_EQ(q.SideOf(VzQuadObject::kSideP0P3).length, 100.0);
    EXPECT_DOUBLE_EQ(q.SideOf(VzQuadObject::kSideP0P3).angle, std::numbers::pi / 2.0);
    EXPECT_DOUBLE_EQ(q.SideOf(VzQuadObject::kSideP3P2).angle, 0.0);
    q.ClearTag();
    EXPECT_FALSE(q.HasValidTag());
}

// Values worked out by hand, one quadrilateral of each of the four kinds XYtoUV tells apart.
TEST_F(QuadMapTest, HandComputedMappings)
{
    struct Case {
        const char* name;
        Quad quad;
        bool uParallel, vParallel;
        double u, v, x, y;
    };
    const Case cases[] = {
        // Rectangle 40 x 20 at (10, 20): x = 10 + 40u, y = 20 + 20v.
        {"rectangle", {{{10, 20}, {50, 20}, {50, 40}, {10, 40}}}, true, true, 0.25, 0.5, 20.0, 30.0},
        // Parallelogram: X = u (4, 0) + v (2, 3).
        {"parallelogram", {{{0, 0}, {4, 0}, {6, 3}, {2, 3}}}, true, true, 1.0, 0.5, 5.0, 1.5},
        // Trapezoid with p0p1 parallel to p3p2: X = (u (4 - 2v) + v, 2v) ... at (0.5, 0.5): (2, 1).
        {"u-trapezoid", {{{0, 0}, {4, 0}, {3, 2}, {1, 2}}}, true, false, 0.5, 0.5, 2.0, 1.0},
        // Trapezoid with p0p3 parallel to p1p2: at (0.25, 0.5): x = 1, y = 0.5 (2 + 2 * 0.25) = 1.25.
        {"v-trapezoid", {{{0, 0}, {4, 0}, {4, 4}, {0, 2}}}, false, true, 0.25, 0.5, 1.0, 1.25},
        // General: (0,0), (4,0), (5,5), (0,3); at (0.5, 0.5): 0.25 (0+4+5+0, 0+0+5+3) = (2.25, 2).
        {"general", {{{0, 0}, {4, 0}, {5, 5}, {0, 3}}}, false, false, 0.5, 0.5, 2.25, 2.0},
        // General at (0.2, 0.8): weights 0.16, 0.04, 0.16, 0.64 -> (0.16 + 0.8, 0.8 + 1.92) = (0.96, 2.72).
        {"general-2", {{{0, 0}, {4, 0}, {5, 5}, {0, 3}}}, false, false, 0.2, 0.8, 0.96, 2.72},
    };
    for (const Case& c : cases) {
        VzQuadObject q;
        ASSERT_TRUE(q.SetCorners(c.quad.p)) << c.name;
        EXPECT_EQ(q.USidesParallel(), c.uParallel) << c.name;
        EXPECT_EQ(q.VSidesParallel(), c.vParallel) << c.name;
        double x = 0, y = 0, u = 0, v = 0;
        ASSERT_TRUE(q.UVtoXY(c.u, c.v, x, y)) << c.name;
        EXPECT_NEAR(x, c.x, 1e-12) << c.name;
        EXPECT_NEAR(y, c.y, 1e-12) << c.name;
        ASSERT_TRUE(q.XYtoUV(c.x, c.y, u, v)) << c.name;
        EXPECT_NEAR(u, c.u, 1e-12) << c.name;
        EXPECT_NEAR(v, c.v, 1e-12) << c.name;
        // Every corner maps onto itself exactly.
        const double cu[4] = {0, 1, 1, 0}, cv[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(q.UVtoXY(cu[i], cv[i], x, y));
            EXPECT_EQ(x, c.quad.p[i].x) << c.name << " corner " << i;
            EXPECT_EQ(y, c.quad.p[i].y) << c.name << " corner " << i;
        }
    }
}

TEST_F(QuadMapTest, ClockwiseCornersAreStoredCounterClockwise)
{
    VzQuadObject q;
    const CGePoint a{0, 0}, b{0, 10}, c{20, 10}, d{20, 0};  // clockwise
    ASSERT_TRUE(q.SetCorners(a, b, c, d));
    double x = 0, y = 0;
    ASSERT_TRUE(q.UVtoXY(1, 0, x, y));
    EXPECT_EQ(x, d.x);
    EXPECT_EQ(y, d.y);
    ASSERT_TRUE(q.UVtoXY(0, 1, x, y));
    EXPECT_EQ(x, b.x);
    EXPECT_EQ(y, b.y);
    EXPECT_TRUE(SameCorners(q, Quad{{a, d, c, b}}));
}

TEST_F(QuadMapTest, RefusedShapesLeaveTheMapAsItWas)
{
    struct Case {
        const char* name;
        Quad quad;
    };
    const Case cases[] = {
        {"three collinear corners", {{{0, 0}, {5, 0}, {10, 0}, {0, 10}}}},
        {"concave corner", {{{0, 0}, {10, 0}, {3, 3}, {0, 10}}}},
        {"bow-tie", {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}}},
        {"repeated corner", {{{0, 0}, {10, 0}, {10, 0}, {0, 10}}}},
        {"all on one point", {{{1, 1}, {1, 1}, {1, 1}, {1, 1}}}},
        {"side of 5e-8", {{{0, 0}, {10, 0}, {5, 10}, {5 - 5e-8, 10}}}},
        {"NaN corner", {{{0, 0}, {10, kNaN}, {10, 10}, {0, 10}}}},
        {"infinite corner", {{{0, 0}, {kInf, 0}, {10, 10}, {0, 10}}}},
        {"huge corners", {{{-1e300, -1e300}, {1e300, -1e300}, {1e300, 1e300}, {-1e300, 1e300}}}},
    };
    const Quad before{{{1, 2}, {7, 1}, {8, 6}, {2, 5}}};
    for (const Case& c : cases) {
        VzQuadObject q;
        ASSERT_TRUE(q.SetCorners(before.p));
        const bool uParallel = q.USidesParallel();
        double x0 = 0, y0 = 0;
        ASSERT_TRUE(q.UVtoXY(0.3, 0.6, x0, y0));
        EXPECT_FALSE(q.SetCorners(c.quad.p)) << c.name;
        EXPECT_TRUE(SameCorners(q, before)) << c.name;
        EXPECT_EQ(q.USidesParallel(), uParallel) << c.name;
        EXPECT_DOUBLE_EQ(q.SideOf(VzQuadObject::kSideP0P1).length, std::hypot(6.0, 1.0)) << c.name;
        double x = 0, y = 0;
        ASSERT_TRUE(q.UVtoXY(0.3, 0.6, x, y));
        EXPECT_EQ(x, x0) << c.name;
        EXPECT_EQ(y, y0) << c.name;
    }
    VzQuadObject q;
    EXPECT_FALSE(q.SetCorners(nullptr));
}

TEST_F(QuadMapTest, SidesAreJudgedAgainstThePointTolerance)
{
    VzQuadObject q;
    const Quad small{{{0, 0}, {1e-3, 0}, {1e-3, 1e-3}, {0, 1e-3}}};
    EXPECT_TRUE(q.SetCorners(small.p));
    GeState().PointTolerance = 1e-3;  // a side must now be longer than 1e-3
    VzQuadObject r;
    EXPECT_FALSE(r.SetCorners(small.p));
    const Quad larger{{{0, 0}, {2e-3, 0}, {2e-3, 2e-3}, {0, 2e-3}}};
    EXPECT_TRUE(r.SetCorners(larger.p));
}

// Both directions undo each other over random convex quadrilaterals of every kind, at drawing scale and at
// the scale of georeferenced photos (coordinates in the millions), in both corner orders.
TEST_F(QuadMapTest, DirectionsAreInverseOverRandomQuadrilaterals)
{
    std::mt19937_64 random(20240613);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    struct Scale {
        double centre, size;
    };
    const Scale scales[] = {{0.0, 1.0}, {500.0, 300.0}, {5e6, 2000.0}, {0.0, 1e-3}};
    int kinds[4] = {0, 0, 0, 0};
    for (const Scale& s : scales) {
        for (int n = 0; n < 200; ++n) {
            Quad quad = RandomConvexQuad(random, s.centre, s.size);
            const int kind = n % 4;
            // Make one pair of sides (or both) parallel, moving p2 along the other side's direction.
            if (kind == 1 || kind == 3) {  // p3p2 parallel to p0p1
                const double k = 0.4 + unit(random);
                quad.p[2] = CGePoint{quad.p[3].x + k * (quad.p[1].x - quad.p[0].x),
                                     quad.p[3].y + k * (quad.p[1].y - quad.p[0].y)};
            }
            if (kind == 2) {  // p1p2 parallel to p0p3
                const double k = 0.4 + unit(random);
                quad.p[2] = CGePoint{quad.p[1].x + k * (quad.p[3].x - quad.p[0].x),
                                     quad.p[1].y + k * (quad.p[3].y - quad.p[0].y)};
            }
            if (kind == 3)  // parallelogram
                quad.p[2] = CGePoint{quad.p[1].x + quad.p[3].x - quad.p[0].x, quad.p[1].y + quad.p[3].y - quad.p[0].y};
            const bool clockwise = n % 8 >= 4;
            if (clockwise)
                std::swap(quad.p[1], quad.p[3]);
            VzQuadObject q;
            if (!q.SetCorners(quad.p))
                continue;  // moving p2 made it concave
            const int found = (q.USidesParallel() ? 1 : 0) + (q.VSidesParallel() ? 2 : 0);
            ++kinds[found];
            const double tol = 1e-9 + 1e-12 * s.centre / Extent(quad);
            ExpectRoundTrip(q, random, 0.0, 1.0, tol, "kind " + std::to_string(found));
            if (found != 0)  // maps with a parallel pair have no fold: far beyond the square as well
                ExpectRoundTrip(q, random, -0.5, 1.5, tol, "outside, kind " + std::to_string(found));
        }
    }
    for (int k = 0; k < 4; ++k)
        EXPECT_GT(kinds[k], 50) << "kind " << k;  // general, u-trapezoid, v-trapezoid, parallelogram
}

// Outside a trapezoid the parameters keep their sign: a point left of p0p3 has a negative u, so the
// parameters still map back onto the point.
TEST_F(QuadMapTest, TrapezoidParametersOutsideKeepTheirSign)
{
    VzQuadObject uTrap;
    ASSERT_TRUE(uTrap.SetCorners(CGePoint{0, 0}, CGePoint{4, 0}, CGePoint{3, 2}, CGePoint{1, 2}));
    ASSERT_TRUE(uTrap.USidesParallel());
    ASSERT_FALSE(uTrap.VSidesParallel());
    double u = 0, v = 0;
    // Row v = 0.5 runs from x = 0.5 to x = 3.5; x = -1 lies half a row width left of p0p3.
    ASSERT_TRUE(uTrap.XYtoUV(-1.0, 1.0, u, v));
    EXPECT_NEAR(u, -0.5, 1e-12);
    EXPECT_NEAR(v, 0.5, 1e-12);

    VzQuadObject vTrap;
    ASSERT_TRUE(vTrap.SetCorners(CGePoint{0, 0}, CGePoint{4, 0}, CGePoint{4, 4}, CGePoint{0, 2}));
    ASSERT_TRUE(vTrap.VSidesParallel());
    // Column u = 0.5 runs from y = 0 to y = 3; y = -1.5 lies half a column below p0p1.
    ASSERT_TRUE(vTrap.XYtoUV(2.0, -1.5, u, v));
    EXPECT_NEAR(u, 0.5, 1e-12);
    EXPECT_NEAR(v, -0.5, 1e-12);
}

// A general quadrilateral whose side p0p3 is vertical, exactly or up to rounding: points on that side
// have u = 0 and their own v, with no loss of precision.
TEST_F(QuadMapTest, PointsOnAVerticalSide)
{
    for (const double lean : {0.0, 1e-12, -1e-12, 1e-9}) {
        VzQuadObject q;
        ASSERT_TRUE(q.SetCorners(CGePoint{100, 100}, CGePoint{140, 90}, CGePoint{150, 160}, CGePoint{100 + lean, 150}));
        ASSERT_FALSE(q.USidesParallel());
        ASSERT_FALSE(q.VSidesParallel());
        for (const double t : {0.0, 0.1, 0.37, 0.5, 0.9, 1.0}) {
            double x = 0, y = 0, u = 9, v = 9;
            ASSERT_TRUE(q.UVtoXY(0.0, t, x, y));
            ASSERT_TRUE(q.XYtoUV(x, y, u, v)) << "lean " << lean << " t " << t;
            EXPECT_NEAR(u, 0.0, 1e-12) << "lean " << lean << " t " << t;
            EXPECT_NEAR(v, t, 1e-12) << "lean " << lean << " t " << t;
        }
    }
}

// Sides that are nearly but not quite parallel stay in the general case; the quadratic must not lose its
// root to cancellation. Small quadrilaterals must not be taken for parallelograms.
TEST_F(QuadMapTest, NearlyParallelAndSmallQuadrilaterals)
{
    std::mt19937_64 random(7);
    VzQuadObject nearly;
    ASSERT_TRUE(nearly.SetCorners(CGePoint{0, 0}, CGePoint{1000, 0}, CGePoint{1000 + 1e-6, 700 + 1e-6},
                                  CGePoint{0, 700}));
    EXPECT_FALSE(nearly.USidesParallel());  // cross products of 1e-3 and 7e-4
    EXPECT_FALSE(nearly.VSidesParallel());
    ExpectRoundTrip(nearly, random, 0.0, 1.0, 1e-9, "nearly parallel");

    VzQuadObject small;  // 3e-4 across: every cross product of sides is below 1e-7
    ASSERT_TRUE(small.SetCorners(CGePoint{0, 0}, CGePoint{3e-4, 0}, CGePoint{2e-4, 2e-4}, CGePoint{0, 3e-4}));
    EXPECT_FALSE(small.USidesParallel());
    EXPECT_FALSE(small.VSidesParallel());
    ExpectRoundTrip(small, random, 0.0, 1.0, 1e-9, "small");
}

TEST_F(QuadMapTest, UnmappablePointsAndValuesAreReported)
{
    VzQuadObject q;
    ASSERT_TRUE(q.SetCorners(CGePoint{0, 0}, CGePoint{4, 0}, CGePoint{5, 5}, CGePoint{0, 3}));
    double u = 42, v = 43, x = 44, y = 45;
    EXPECT_FALSE(q.XYtoUV(kNaN, 1.0, u, v));
    EXPECT_FALSE(q.XYtoUV(1.0, kInf, u, v));
    EXPECT_FALSE(q.UVtoXY(kNaN, 0.5, x, y));
    EXPECT_FALSE(q.UVtoXY(0.5, kInf, x, y));
    // Beyond the fold of this map (a negative discriminant) no parameters reach the point.
    EXPECT_FALSE(q.XYtoUV(-20.0, -20.0, u, v));
    EXPECT_EQ(u, 42);
    EXPECT_EQ(v, 43);
    EXPECT_EQ(x, 44);
    EXPECT_EQ(y, 45);
    // Parallel-sided maps report NaN input too.
    VzQuadObject square;
    EXPECT_FALSE(square.XYtoUV(kNaN, 0.0, u, v));
    VzQuadObject trap;
    ASSERT_TRUE(trap.SetCorners(CGePoint{0, 0}, CGePoint{4, 0}, CGePoint{3, 2}, CGePoint{1, 2}));
    EXPECT_FALSE(trap.XYtoUV(0.0, kNaN, u, v));
    EXPECT_EQ(u, 42);
}

TEST_F(QuadMapTest, ContainsIncludesTheBoundary)
{
    VzQuadObject q;
    ASSERT_TRUE(q.SetCorners(CGePoint{0, 0}, CGePoint{4, 0}, CGePoint{5, 5}, CGePoint{0, 3}));
    EXPECT_TRUE(q.Contains(1, 1));
    EXPECT_TRUE(q.Contains(0, 0));
    EXPECT_TRUE(q.Contains(2, 0));
    EXPECT_TRUE(q.Contains(0, 1.5));
    EXPECT_FALSE(q.Contains(-0.001, 1));
    EXPECT_FALSE(q.Contains(4.6, 0.5));
    EXPECT_FALSE(q.Contains(kNaN, 1));
    EXPECT_FALSE(q.Contains(1, kNaN));
}

// scipy solves the bilinear equations for random points numerically and shapely says which lie in the
// quadrilateral: an independent account of XYtoUV, UVtoXY and Contains.
const char* const kReferenceScript = R"PY(
import math, random
from scipy.optimize import fsolve
from shapely.geometry import Point, Polygon
random.seed(1606)
def bilinear(q, u, v):
    w = [(1-u)*(1-v), u*(1-v), u*v, (1-u)*v]
    return (sum(w[i]*q[i][0] for i in range(4)), sum(w[i]*q[i][1] for i in range(4)))
n = 0
while n < 300:
    angles = sorted(random.uniform(0, 2*math.pi) for _ in range(4))
    if min((angles[(i+1) % 4] - angles[i]) % (2*math.pi) for i in range(4)) < 0.4:
        continue
    r = [random.uniform(20, 60) for _ in range(4)]
    cx, cy = random.uniform(-100, 100), random.uniform(-100, 100)
    q = [(cx + r[i]*math.cos(a), cy + r[i]*math.sin(a)) for i, a in enumerate(angles)]
    poly = Polygon(q)
    if not poly.exterior.is_ccw:  # the centre may lie outside: keep the corners counter-clockwise
        q = [q[0], q[3], q[2], q[1]]
        poly = Polygon(q)
    if not poly.is_valid or poly.convex_hull.area - poly.area > 1e-9:
        continue
    minx, miny, maxx, maxy = poly.bounds
    x, y = random.uniform(minx, maxx), random.uniform(miny, maxy)
    inside = poly.contains(Point(x, y))
    if inside:
        f = lambda p: [bilinear(q, p[0], p[1])[0] - x, bilinear(q, p[0], p[1])[1] - y]
        sol, info, ier, msg = fsolve(f, [0.5, 0.5], full_output=True, xtol=1e-14)
        if ier != 1:
            continue
        u, v = sol
    else:
        if poly.exterior.distance(Point(x, y)) < 1e-6:
            continue
        u, v = 0.0, 0.0
    us, vs = random.uniform(0, 1), random.uniform(0, 1)
    fx, fy = bilinear(q, us, vs)
    n += 1
    fields = [c for p in q for c in p] + [x, y, 1 if inside else 0, u, v, us, vs, fx, fy]
    print(' '.join(repr(float(f)) for f in fields))
)PY";

TEST_F(QuadMapTest, AgreesWithScipyAndShapely)
{
    const auto output = RunSystemPython(kReferenceScript);
    if (!output)
        GTEST_FAIL() << "the system Python with scipy and shapely is not available";
    std::istringstream lines(*output);
    std::string line;
    int count = 0, inside = 0;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<double> f;
        for (std::string w; words >> w;)
            f.push_back(ToDouble(w));
        ASSERT_EQ(f.size(), 17u) << line;
        VzQuadObject q;
        ASSERT_TRUE(q.SetCorners(CGePoint{f[0], f[1]}, CGePoint{f[2], f[3]}, CGePoint{f[4], f[5]},
                                 CGePoint{f[6], f[7]}))
            << line;
        const bool in = f[10] == 1.0;
        EXPECT_EQ(q.Contains(f[8], f[9]), in) << line;
        if (in) {
            ++inside;
            double u = 0, v = 0;
            ASSERT_TRUE(q.XYtoUV(f[8], f[9], u, v)) << line;
            EXPECT_NEAR(u, f[11], 1e-9) << line;
            EXPECT_NEAR(v, f[12], 1e-9) << line;
        }
        double x = 0, y = 0;
        ASSERT_TRUE(q.UVtoXY(f[13], f[14], x, y));
        EXPECT_NEAR(x, f[15], 1e-10) << line;
        EXPECT_NEAR(y, f[16], 1e-10) << line;
        ++count;
    }
    EXPECT_EQ(count, 300);
    EXPECT_GT(inside, 100);
}
}  // namespace
