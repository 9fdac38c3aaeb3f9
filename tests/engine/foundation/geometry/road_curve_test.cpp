#include "foundation/geometry/road_curve.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>
#include <tuple>
#include <utility>

#include "engine/foundation/geometry/geometry_test_support.h"
#include "engine/foundation/text_test_python.h"
#include "foundation/geometry/geom_state.h"

namespace {

using namespace geomtest;

using RoadCurveTest = GeometryTest;

// Difference of two directions, brought into (-pi, pi].
double AngleGap(double a, double b)
{
    double d = std::fmod(a - b, 2 * kPi);
    if (d > kPi)
        d -= 2 * kPi;
    if (d <= -kPi)
        d += 2 * kPi;
    return d;
}

double ClothoidX(double radius, double length, double s, double* y = nullptr)
{
    VzRPlanCurve c;
    c.radius = radius;
    double x = 0, yy = 0;
    c.ClothoidXY(length, s, x, yy);
    if (y)
        *y = yy;
    return x;
}

// ---- clothoid points

TEST_F(RoadCurveTest, ClothoidPointsMatchTheFresnelIntegrals)
{
    // Reference values from SciPy: with a = 1 / (2 R L) and k = sqrt(2a / pi),
    //   S, C = scipy.special.fresnel(s * k);  x = C / k,  y = S / k
    // and cross-checked with scipy.integrate.quad of cos(a t^2) and sin(a t^2) over [0, s] (agreeing to 3e-14).
    struct Case {
        double length, radius, s, x, y;
    };
    const Case cases[] = {
        {50, 200, 50, 49.921931493660253, 2.0810093401773631},      // end angle 0.125
        {80, 250, 37.5, 37.495365408023346, 0.43941433028813331},   // 0.035, inside the transition
        {100, 100, 100, 97.528768820034458, 16.371404737570057},    // 0.5
        {200, 100, 150, 145.32292366090999, 27.495726476521963},    // 0.5625
        {300, 100, 300, 239.17715920137124, 127.55255288624288},    // 1.5
        {10, 1, 10, 1.8409964973503417, 2.6115979967301839},        // 5
        {60, 3, 60, 10.390986971533088, 14.468592206436217},        // 10: the spiral has wound round
        {100, 2, 100, 12.229335327929252, 10.558345623306447},      // 25
    };
    for (const Case& k : cases) {
        double y = 0;
        const double x = ClothoidX(k.radius, k.length, k.s, &y);
        EXPECT_NEAR(x, k.x, 1e-11 * k.length) << k.length << " " << k.radius << " " << k.s;
        EXPECT_NEAR(y, k.y, 1e-11 * k.length) << k.length << " " << k.radius << " " << k.s;
    }
}

TEST_F(RoadCurveTest, ClothoidPointsMatchScipyOverAWideRange)
{
    // SciPy evaluates the Fresnel integrals for random clothoids, from nearly straight to wound many times.
    const std::string script =
        "import math, random\n"
        "from scipy.special import fresnel\n"
        "random.seed(11)\n"
        "for i in range(400):\n"
        "    L = 10 ** random.uniform(-1, 3)\n"
        "    tau_end = 10 ** random.uniform(-4, 2.3)\n"
        "    R = L / (2 * tau_end)\n"
        "    s = L * random.uniform(0, 1)\n"
        "    a = 1 / (2 * R * L)\n"
        "    k = math.sqrt(2 * a / math.pi)\n"
        "    S, C = fresnel(s * k)\n"
        "    print(repr(L), repr(R), repr(s), repr(float(C / k)), repr(float(S / k)))\n";
    const auto output = RunSystemPython(script);
    if (!output)
        GTEST_FAIL() << "system Python with scipy not available";
    const char* p = output->data();
    const char* end = p + output->size();
    int checked = 0;
    while (p < end) {
        double v[5];
        for (double& value : v) {
            while (p < end && (*p == ' ' || *p == '\n'))
                ++p;
            const auto r = std::from_chars(p, end, value);
            ASSERT_EQ(r.ec, std::errc());
            p = r.ptr;
        }
        while (p < end && (*p == ' ' || *p == '\n'))
            ++p;
        double y = 0;
        const double x = ClothoidX(v[1], v[0], v[2], &y);
        EXPECT_NEAR(x, v[3], 1e-10 * v[0]) << "L " << v[0] << " R " << v[1] << " s " << v[2];
        EXPECT_NEAR(y, v[4], 1e-10 * v[0]) << "L " << v[0] << " R " << v[1] << " s " << v[2];
        ++checked;
    }
    EXPECT_EQ(checked, 400);
}

TEST_F(RoadCurveTest, ClothoidArgumentsOutsideTheCurve)
{
    double y = 0;
    const double xEnd = ClothoidX(200, 50, 50, &y);
    const double yEnd = y;
    // s is clamped to the length when negative or beyond it.
    EXPECT_EQ(ClothoidX(200, 50, -3, &y), xEnd);
    EXPECT_EQ(y, yEnd);
    EXPECT_EQ(ClothoidX(200, 50, 70, &y), xEnd);
    EXPECT_EQ(y, yEnd);
    // No clothoid: (0, 0).
    for (const auto& [r, l, s] : {std::tuple{200.0, 0.0, 10.0}, {200.0, -5.0, 10.0}, {200.0, 50.0, 0.0},
                                  {0.0, 50.0, 10.0}, {kNaN, 50.0, 10.0}, {200.0, kNaN, 10.0}, {200.0, 50.0, kNaN}}) {
        y = 9;
        EXPECT_EQ(ClothoidX(r, l, s, &y), 0.0) << r << " " << l << " " << s;
        EXPECT_EQ(y, 0.0);
    }
}

// ---- curves

void ExpectEmpty(const VzRPlanCurve& c)
{
    const VzRPlanCurve zero;
    const size_t tail = sizeof(VzRPlanCurve) - offsetof(VzRPlanCurve, deflection);
    EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(&c) + offsetof(VzRPlanCurve, deflection),
                          reinterpret_cast<const char*>(&zero) + offsetof(VzRPlanCurve, deflection), tail),
              0);
}

TEST_F(RoadCurveTest, EmptyCurves)
{
    VzRPlanCurve c;
    EXPECT_EQ(c.turn, 1);
    ExpectEmpty(c);
    ASSERT_TRUE(ComputeRoadCurve(c, false, 0.8, 100, 10, 20));
    EXPECT_GT(c.curveLength, 0);
    // A deflection or radius of 0 or less empties everything but the turn flag.
    for (const auto& [delta, r] : {std::pair{0.0, 100.0}, {-0.3, 100.0}, {0.8, 0.0}, {0.8, -4.0}}) {
        ASSERT_TRUE(ComputeRoadCurve(c, false, delta, r, 10, 20));
        EXPECT_EQ(c.turn, 0);
        ExpectEmpty(c);
        ASSERT_TRUE(ComputeRoadCurve(c, false, 0.8, 100, 10, 20));
    }
    c.Clear();
    EXPECT_EQ(c.turn, 1);
    ExpectEmpty(c);
}

TEST_F(RoadCurveTest, PlainCircularArc)
{
    const double delta = 0.9, r = 150;
    for (const bool left : {true, false}) {
        const double sigma = left ? 1 : -1;
        VzRPlanCurve c;
        ASSERT_TRUE(ComputeRoadCurve(c, left, delta, r, 0, 0));
        const double t = r * std::tan(delta / 2);
        EXPECT_NEAR(c.tangent1, t, 1e-9);
        EXPECT_NEAR(c.tangent2, t, 1e-9);
        EXPECT_NEAR(c.curveLength, r * delta, 1e-9);
        EXPECT_NEAR(c.arcLength, r * delta, 1e-9);
        EXPECT_NEAR(c.arcAngle, delta, 1e-15);
        EXPECT_NEAR(c.external, r * (1 / std::cos(delta / 2) - 1), 1e-9);
        EXPECT_NEAR(c.shortening, 2 * t - r * delta, 1e-9);
        ExpectPoint(c.ts, {-t, 0}, 1e-9);
        ExpectPoint(c.sc, c.ts, 0);
        ExpectPoint(c.st, {t * std::cos(delta), sigma * t * std::sin(delta)}, 1e-9);
        ExpectPoint(c.cs, c.st, 0);
        ExpectPoint(c.centre, {-t, sigma * r}, 1e-9);
        EXPECT_EQ(c.xM1, 0);
        EXPECT_EQ(c.shift1, 0);
    }
}

TEST_F(RoadCurveTest, TransitionsMustFitTheDeflection)
{
    VzRPlanCurve c;
    ASSERT_TRUE(ComputeRoadCurve(c, true, 0.1, 100, 10, 10));  // tau1 + tau2 = 0.1 exactly
    EXPECT_EQ(c.arcAngle, 0);
    EXPECT_EQ(c.arcLength, 0);
    EXPECT_NEAR(c.curveLength, 20, 1e-12);
    ExpectPoint(c.sc, c.cs, 1e-9);
    EXPECT_NEAR(Dist(c.centre, c.sc), 100, 1e-9);

    // Too long: the inputs are stored, everything derived stays as it was.
    const VzRPlanCurve before = c;
    EXPECT_FALSE(ComputeRoadCurve(c, false, 0.1, 100, 11, 11));
    EXPECT_EQ(c.turn, 0);
    EXPECT_EQ(c.transition1, 11);
    EXPECT_EQ(c.transition2, 11);
    EXPECT_EQ(c.tangent1, before.tangent1);
    EXPECT_EQ(c.curveLength, before.curveLength);
    ExpectPoint(c.st, before.st, 0);

    // Negative transitions and a deflection of pi or more are refused the same way.
    EXPECT_FALSE(ComputeRoadCurve(c, true, 0.5, 100, -1, 0));
    EXPECT_FALSE(ComputeRoadCurve(c, true, kPi, 100, 0, 0));
    EXPECT_FALSE(ComputeRoadCurve(c, true, 4.0, 100, 0, 0));
    EXPECT_EQ(c.tangent1, before.tangent1);
    EXPECT_EQ(c.deflection, 4.0);

    // NaN or infinite input leaves the record alone.
    const VzRPlanCurve kept = c;
    EXPECT_FALSE(ComputeRoadCurve(c, false, kNaN, 100, 0, 0));
    EXPECT_FALSE(ComputeRoadCurve(c, false, 0.5, std::numeric_limits<double>::infinity(), 0, 0));
    EXPECT_FALSE(ComputeRoadCurve(c, false, 0.5, 100, kNaN, 0));
    EXPECT_EQ(c.turn, kept.turn);
    EXPECT_EQ(c.deflection, kept.deflection);
    EXPECT_EQ(c.radius, kept.radius);
}

struct CurveCase {
    bool left;
    double delta, radius, l1, l2;
};

const CurveCase kCurves[] = {
    {true, 0.8, 200, 50, 50},   {false, 0.8, 200, 50, 50},  {true, 1.2, 120, 30, 90},
    {false, 2.5, 80, 100, 40},  {true, 0.6, 100, 0, 100},   {false, 0.6, 100, 100, 0},
    {true, 3.0, 50, 150, 140},  {false, 0.05, 1000, 20, 30},
};

// Every element meets the next one with the same direction, the arc's points are R from the centre, and TS and
// ST lie on the two straights.
TEST_F(RoadCurveTest, CurveElementsJoinTangentially)
{
    for (const CurveCase& k : kCurves) {
        SCOPED_TRACE(testing::Message() << k.left << " " << k.delta << " " << k.radius << " " << k.l1 << " " << k.l2);
        VzRPlanCurve c;
        ASSERT_TRUE(ComputeRoadCurve(c, k.left, k.delta, k.radius, k.l1, k.l2));
        const double sigma = k.left ? 1 : -1;
        const double tol = 1e-9 * k.radius;
        EXPECT_NEAR(Dist(c.centre, c.sc), k.radius, tol);
        EXPECT_NEAR(Dist(c.centre, c.cs), k.radius, tol);
        // The radius at SC and CS is at right angles to the clothoid's end tangent.
        const double inSC = sigma * k.l1 / (2 * k.radius);
        const double inCS = sigma * (k.delta - k.l2 / (2 * k.radius));
        EXPECT_NEAR((c.centre.x - c.sc.x) * std::cos(inSC) + (c.centre.y - c.sc.y) * std::sin(inSC), 0, tol);
        EXPECT_NEAR((c.centre.x - c.cs.x) * std::cos(inCS) + (c.centre.y - c.cs.y) * std::sin(inCS), 0, tol);
        // The centre is on the inside.
        EXPECT_GT(sigma * ((c.cs.x - c.sc.x) * (c.centre.y - c.sc.y) - (c.cs.y - c.sc.y) * (c.centre.x - c.sc.x)),
                  -tol);
        EXPECT_NEAR(c.ts.y, 0, 0);
        EXPECT_NEAR(c.ts.x, -c.tangent1, 0);
        EXPECT_NEAR(Dist(c.st, {}), c.tangent2, tol);
        EXPECT_NEAR(AngleGap(std::atan2(c.st.y, c.st.x), sigma * k.delta), 0, 1e-12);
        EXPECT_NEAR(c.arcLength, k.radius * c.arcAngle, tol);
        EXPECT_NEAR(c.shortening, c.tangent1 + c.tangent2 - c.curveLength, tol);
        EXPECT_NEAR(c.xM1, c.centre.x - c.ts.x, tol);
        EXPECT_NEAR(c.shift1 + k.radius, sigma * c.centre.y, tol);
    }
}

TEST_F(RoadCurveTest, PointsAlongTheCurve)
{
    const CGePoint origin{1000, -250};
    const double theta = 0.7;
    const auto global = [&](const CGePoint& p) {
        return CGePoint{origin.x + p.x * std::cos(theta) - p.y * std::sin(theta),
                        origin.y + p.x * std::sin(theta) + p.y * std::cos(theta)};
    };
    for (const CurveCase& k : kCurves) {
        SCOPED_TRACE(testing::Message() << k.left << " " << k.delta << " " << k.radius << " " << k.l1 << " " << k.l2);
        VzRPlanCurve c;
        ASSERT_TRUE(ComputeRoadCurve(c, k.left, k.delta, k.radius, k.l1, k.l2));
        const double sigma = k.left ? 1 : -1;
        // A direction is the chord over 1e-4 along the curve, off the tangent by up to 1e-4 / (2R).
        const double dirTol = 1e-4 / k.radius;
        CGePoint p;
        double dir = -1;
        ASSERT_TRUE(ComputeRoadPoint(c, origin, theta, 0, p, &dir));
        ExpectPoint(p, global(c.ts), 1e-9);
        EXPECT_NEAR(AngleGap(dir, theta), 0, dirTol);
        ASSERT_TRUE(ComputeRoadPoint(c, origin, theta, -1, p, &dir));
        ExpectPoint(p, global(c.st), 1e-9);
        EXPECT_NEAR(AngleGap(dir, theta + sigma * k.delta), 0, dirTol);
        ASSERT_TRUE(ComputeRoadPoint(c, origin, theta, c.curveLength, p));
        ExpectPoint(p, global(c.st), 1e-9);
        ASSERT_TRUE(ComputeRoadPoint(c, origin, theta, c.transition1, p, &dir));
        ExpectPoint(p, global(c.sc), 1e-8);
        EXPECT_NEAR(AngleGap(dir, theta + sigma * c.tau1), 0, dirTol);
        ASSERT_TRUE(ComputeRoadPoint(c, origin, theta, c.transition1 + c.arcLength, p));
        ExpectPoint(p, global(c.cs), 1e-8);

        // Walking along, consecutive points are as far apart as the distance walked (a chord of a gently
        // curving path), whichever end each point is measured from.
        const double step = c.curveLength / 400;
        CGePoint prev;
        ASSERT_TRUE(ComputeRoadPoint(c, origin, theta, 0, prev));
        for (int i = 1; i <= 400; ++i) {
            ASSERT_TRUE(ComputeRoadPoint(c, origin, theta, i * step, p));
            const double gap = Dist(prev, p);
            EXPECT_LE(gap, step * (1 + 1e-9)) << "at " << i * step;
            EXPECT_GE(gap, step * (1 - step * step / (20 * k.radius * k.radius)) - 1e-9) << "at " << i * step;
            prev = p;
        }
    }
}

TEST_F(RoadCurveTest, SymmetricCurvesAndRightTurns)
{
    // Without transitions the middle of the curve is E from the intersection point, on the bisector.
    VzRPlanCurve c;
    ASSERT_TRUE(ComputeRoadCurve(c, true, 1.1, 90, 0, 0));
    CGePoint p;
    ASSERT_TRUE(ComputeRoadPoint(c, {}, 0, c.curveLength / 2, p));
    EXPECT_NEAR(Dist(p, {}), c.external, 1e-9);
    EXPECT_NEAR(AngleGap(std::atan2(p.y, p.x), (kPi + 1.1) / 2), 0, 1e-12);

    // With equal transitions the middle still lies on the bisector, E plus the shift of the circle away.
    ASSERT_TRUE(ComputeRoadCurve(c, false, 1.1, 90, 40, 40));
    ASSERT_TRUE(ComputeRoadPoint(c, {}, 0, c.curveLength / 2, p));
    EXPECT_NEAR(AngleGap(std::atan2(p.y, p.x), -(kPi + 1.1) / 2), 0, 1e-12);
    EXPECT_NEAR(Dist(p, {}), c.external + c.shift1, 1e-9);

    // A right turn stays below the incoming straight.
    for (int i = 0; i <= 100; ++i) {
        ASSERT_TRUE(ComputeRoadPoint(c, {}, 0, c.curveLength * i / 100, p));
        EXPECT_LE(p.y, 1e-12);
    }
}

TEST_F(RoadCurveTest, PointRefusals)
{
    VzRPlanCurve c;
    ASSERT_TRUE(ComputeRoadCurve(c, true, 0.8, 200, 50, 50));
    CGePoint p{5, 5};
    double dir = 9;
    EXPECT_TRUE(ComputeRoadPoint(c, {}, 0, c.curveLength + 5e-6, p));
    for (const double d : {c.curveLength + 2e-5, -0.5, -1e-9, kNaN}) {
        p = CGePoint{5, 5};
        EXPECT_FALSE(ComputeRoadPoint(c, {}, 0, d, p, &dir)) << d;
        ExpectPoint(p, {5, 5}, 0);
        EXPECT_EQ(dir, 9);
    }
    EXPECT_FALSE(ComputeRoadPoint(c, {kNaN, 0}, 0, 1, p));
    EXPECT_FALSE(ComputeRoadPoint(c, {}, kNaN, 1, p));

    // An empty curve gives the intersection point, direction 0, and false.
    c.Clear();
    EXPECT_FALSE(ComputeRoadPoint(c, {3, 4}, 0.5, 0, p, &dir));
    ExpectPoint(p, {3, 4}, 0);
    EXPECT_EQ(dir, 0);
}

}  // namespace
