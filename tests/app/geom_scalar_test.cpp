// The geometry library's scalar functions, bearings, distances and the crossing of two lines, by tables of
// cases and against numpy.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geom_fixture.h"
#include "rectify/geometry.h"

namespace geom_scalar_test {

// Pins down the scalar helpers, above all what they return at their edges: zero, equal points,
// parallels, overflow and values that are not numbers. Tables worked out by hand cover these
// special cases, while random input compared with numpy covers the general position for the
// distance from a line and the crossing of two lines. The last test turns to gPoint: its label,
// its equality within a tolerance and its rotation in a coordinate plane.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(GeomScalarTest, MinMaxAndSign) {
    EXPECT_EQ(min(1, 2), 1);
    EXPECT_EQ(min(2, 1), 1);
    EXPECT_EQ(max(1, 2), 2);
    EXPECT_EQ(max(-3, -4), -3);
    // There is no third result for zero: both 0.0 and -0.0 count as positive. NaN gives -1, as it
    // would from a test for v >= 0 that fails.
    struct Case {
        double v;
        int sign;
    } cases[] = {{0.0, 1}, {-0.0, 1}, {2.5, 1}, {-1e-300, -1}, {kInf, 1}, {-kInf, -1}, {kNaN, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(sgn(c.v), c.sign) << c.v;
}

TEST(GeomScalarTest, BearingsInGradesClockwiseFromNorth) {
    // The arguments are the differences dx (east) and dy (north), so (1, 0) is 100 grades and (0,
    // -1) is 200. A zero vector has no direction and is expected to give 100, unlike the 0 for
    // input that is not finite.
    struct Case {
        double dx, dy, grades;
    } cases[] = {
        {1, 1, 50.0000006}, {0, 1, 0},   {1, 0, 100},        {0, -1, 200},       {-1, 0, 300},
        {0, 0, 100},        {1, -1, 150}, {-1, -1, 250},     {-1, 1, 350.0000000}, {3, 4, std::atan(0.75) * 63.661978},
        {-1e-9, 1, 400 - 1e-9 * 63.661978},
        // Not numbers: a bearing of 0, never NaN.
        {kNaN, 1, 0}, {1, kNaN, 0}, {kInf, 1, 0}, {1, -kInf, 0},
    };
    for (const Case& c : cases) {
        const double g = Gisement(c.dx, c.dy);
        // The tolerance lets the table hold round values such as 350; the separate check after the
        // loop is tight enough to tell 50.0000006 from 50.
        EXPECT_NEAR(g, c.grades, 2e-6) << c.dx << "," << c.dy;
        // The range is half open: a direction just west of north must stay below 400 and not be
        // rounded up to it.
        EXPECT_TRUE(g >= 0.0 && g < 400.0) << g;
    }
    // The bearing's factor is the literal 63.661978, not 200/π.
    EXPECT_NEAR(Gisement(1, 1), 50.0000006, 1e-7);
}

TEST(GeomScalarTest, CompareAndBetween) {
    // Values closer than about 1e-5 compare as equal: a gap of 9e-6 gives 0, a gap of 2e-5 gives
    // -1 or 1. With NaN on either side the result is 1, so swapping the arguments does not always
    // change the sign.
    struct Cmp {
        double a, b;
        int r;
    } cmp[] = {{1.0, 1.000009, 0}, {1.0, 1.00002, -1}, {1.00002, 1.0, 1}, {-5, -5, 0}, {kNaN, 1, 1}, {1, kNaN, 1}};
    for (const Cmp& c : cmp)
        EXPECT_EQ(Compare(c.a, c.b), c.r) << c.a << " " << c.b;
    // The bounds may come in either order and belong to the range. Unlike Compare there is no
    // tolerance at this scale: 1.9999999 is outside 2 to 5.
    struct Between {
        double x, x1, x2;
        bool in;
    } between[] = {{2, 5, 2, true},         {5, 2, 5, true},         {3, 5, 2, true},
                   {1.9999999, 2, 5, false}, {5.0000001, 5, 2, false}, {0, 0, 0, true}};
    for (const Between& b : between)
        EXPECT_EQ(EstEntre(b.x, b.x1, b.x2), b.in) << b.x << " in " << b.x1 << ".." << b.x2;
    EXPECT_DOUBLE_EQ(Distance(3, 4), 5);
    EXPECT_DOUBLE_EQ(Distance3D(2, 3, 6), 7);
}

TEST(GeomScalarTest, DistanceFromALineTable) {
    // p holds the point and then the two points of the line, three coordinates each. A result of 0
    // can mean that the point is on the line, but also that the line has no direction or that a
    // coordinate is not finite, so callers cannot tell these apart by the distance.
    struct Case {
        double p[9];
        double d;
    } cases[] = {
        {{0, 1, 0, 0, 0, 0, 2, 0, 0}, 1},
        {{0, 1, 0, 0, 0, 0, 0, 0, 0}, 0},          // the two line points equal
        {{1, 1, 1, 0, 0, 0, 0, 0, 5}, std::sqrt(2)},
        {{7, 0, 0, 0, 0, 0, 2, 0, 0}, 0},          // on the line beyond P2
        // On a long line far from the origin: exactly 0, where the triangle's semi-perimeter products cancel.
        {{1e8 + 0.5, 2e8 + 1, 0, 1e8, 2e8, 0, 1e8 + 1, 2e8 + 2, 0}, 0},
        {{kNaN, 0, 0, 0, 0, 0, 1, 0, 0}, 0},
        {{0, 1, 0, 0, 0, 0, kInf, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        const double* p = c.p;
        const double d = DistToLine3D(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
        EXPECT_FALSE(std::isnan(d));
        EXPECT_NEAR(d, c.d, 1e-9) << p[0] << "," << p[1] << "," << p[2];
    }
}

TEST(GeomScalarTest, DistanceFromALineAgreesWithNumpy) {
    std::mt19937_64 random(11);
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < 200; ++i)
        rows.push_back(geom_fixture::Uniform(random, 9, -1000, 1000));
    // The reference is the area of the parallelogram spanned by P0 - P1 and P2 - P1, divided by
    // the length of its base P2 - P1.
    const auto expected = geom_fixture::RunPython(R"(import sys, numpy as np
for line in sys.stdin:
    v = np.array([float(t) for t in line.split()])
    p0, p1, p2 = v[0:3], v[3:6], v[6:9]
    print(repr(np.linalg.norm(np.cross(p0 - p1, p2 - p1)) / np.linalg.norm(p2 - p1)))
)",
                                                  geom_fixture::Rows(rows));
    ASSERT_EQ(expected.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& p = rows[i];
        EXPECT_NEAR(DistToLine3D(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]), expected[i][0],
                    1e-9 * (1 + expected[i][0]));
    }
}

TEST(GeomScalarTest, CrossingOfTwoLinesTable) {
    // p holds two points for each line. The code says which segments contain the crossing: y = x
    // meets x = 3 at (3, 3), beyond the first segment but within the second, hence kInterSecond. A
    // crossing at an end of the first segment gets its own code even if it also lies inside the
    // second. In the last row the slopes differ by 1e-13, so x would be 1e300 / 1e-13 = 1e313,
    // which overflows and is reported as parallel.
    struct Case {
        const char* what;
        double p[8];
        int code;
        double x, y;
    } cases[] = {
        {"diagonals of a square", {0, 0, 2, 2, 0, 2, 2, 0}, kInterBoth, 1, 1},
        {"second segment only", {0, 0, 1, 1, 3, 0, 3, 5}, kInterSecond, 3, 3},
        {"first segment only", {0, 0, 2, 2, 1, 5, 1, 6}, kInterFirst, 1, 1},
        {"outside both", {0, 0, 1, 1, 5, 0, 5, 1}, kInterOutside, 5, 5},
        {"at the first point", {1, 1, 3, 2, 0, 2, 2, 0}, kInterP1, 1, 1},
        {"at the second point", {0, 0, 1, 1, 1, 0, 1, 5}, kInterP2, 1, 1},
        {"first line vertical", {2, -1, 2, 5, 0, 0, 4, 4}, kInterBoth, 2, 2},
        {"first line horizontal", {0, 3, 6, 3, 0, 0, 1, 1}, kInterFirst, 3, 3},
        {"second line horizontal", {0, 0, 1, 2, -5, 4, 5, 4}, kInterSecond, 2, 4},
        {"two verticals", {0, 0, 0, 1, 3, 0, 3, 1}, kInterParallel, 0, 0},
        {"two horizontals", {0, 0, 1, 0, 0, 3, 1, 3}, kInterParallel, 0, 0},
        {"oblique parallels", {0, 0, 1, 1, 0, 1, 1, 2}, kInterParallel, 0, 0},
        {"the same oblique line", {0, 0, 1, 2, 2, 4, 3, 6}, kInterParallel, 0, 0},
        {"parallels of opposite directions", {0, 0, 2, 1, 5, 3, 1, 1}, kInterParallel, 0, 0},
        {"first line of one point", {1, 1, 1, 1, 0, 0, 4, 4}, kInterNone, 0, 0},
        {"second line of one point", {0, 0, 4, 4, 2, 3, 2, 3}, kInterNone, 0, 0},
        {"not a number", {0, 0, 1, 1, kNaN, 0, 1, 5}, kInterNone, 0, 0},
        {"infinite", {0, 0, kInf, 1, 3, 0, 3, 5}, kInterNone, 0, 0},
        {"crossing beyond the number range", {0, 0, 1, 1, 0, 1e300, 1e300, 1.9999999999999e300}, kInterParallel, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting from 99 shows that InterDroites writes to x and y even without a crossing:
        // those rows expect 0, 0. The crossing of a plane and a line behaves differently and
        // leaves its point alone.
        double x = 99, y = 99;
        const double* p = c.p;
        const int code = InterDroites(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], x, y);
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_NEAR(x, c.x, 1e-9) << c.what;
        EXPECT_NEAR(y, c.y, 1e-9) << c.what;
    }
}

TEST(GeomScalarTest, CrossingOfTwoLinesAgreesWithNumpy) {
    std::mt19937_64 random(7);
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < 300; ++i)
        rows.push_back(geom_fixture::Uniform(random, 8, -100, 100));
    // Solves P1 + t (P2 - P1) = P3 + s (P4 - P3) for t and s. The third number printed is the size
    // of the determinant, which approaches 0 as the lines become parallel.
    const auto expected = geom_fixture::RunPython(R"(import sys, numpy as np
for line in sys.stdin:
    x1, y1, x2, y2, x3, y3, x4, y4 = [float(t) for t in line.split()]
    m = np.array([[x2 - x1, x3 - x4], [y2 - y1, y3 - y4]])
    t = np.linalg.solve(m, np.array([x3 - x1, y3 - y1]))
    print(repr(x1 + t[0] * (x2 - x1)), repr(y1 + t[0] * (y2 - y1)), repr(abs(np.linalg.det(m))))
)",
                                                  geom_fixture::Rows(rows));
    ASSERT_EQ(expected.size(), rows.size());
    // Counts the rows really compared, so that the test cannot pass by skipping nearly all of
    // them.
    int checked = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& p = rows[i];
        if (expected[i][2] < 1.0)
            continue;  // nearly parallel: both answers are ill-conditioned
        double x, y;
        const int code = InterDroites(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], x, y);
        // Only the existence of a crossing is checked here; numpy's answer does not say which
        // segments contain it.
        EXPECT_TRUE(code == kInterBoth || code == kInterFirst || code == kInterSecond || code == kInterOutside ||
                    code == kInterP1 || code == kInterP2)
            << code;
        const double scale = 1 + std::fabs(expected[i][0]) + std::fabs(expected[i][1]);
        EXPECT_NEAR(x, expected[i][0], 1e-8 * scale) << i;
        EXPECT_NEAR(y, expected[i][1], 1e-8 * scale) << i;
        ++checked;
    }
    EXPECT_GT(checked, 250);
}

TEST(GeomScalarTest, PointNumberEqualityAndRotation) {
    gPoint p(1, 2, 3);
    EXPECT_EQ(p.ID, 0);
    EXPECT_EQ(p.Mode, 0);
    EXPECT_EQ(p.h[3], nullptr);
    // The label is the text before the first bar, with the spaces around it removed.
    p.Txp = QStringLiteral("  P12 |3.5|x");
    EXPECT_EQ(p.GetNo(), QStringLiteral("P12"));
    EXPECT_EQ(gPoint().GetNo(), QString());
    // Equality is within a tolerance, between 5e-11 and 2e-10 as tested here, and looks at x and y
    // only: z = 3 plays no part.
    EXPECT_EQ(p.Egal(1 + 5e-11, 2 - 5e-11), 1);
    EXPECT_EQ(p.Egal(1 + 2e-10, 2), 0);
    EXPECT_EQ(p.Egal(1, 2), 1);

    const double q = std::acos(0.0);  // a quarter turn
    // A quarter turn takes an offset (u, v) from the centre to (-v, u), and the coordinate outside
    // the plane stays. In plane 2 the offset (0, 2) becomes (-2, 0), so x = -1 and z = 1 while y
    // remains 2.
    struct Case {
        int plane;
        double x, y, z;
    } cases[] = {
        // (1, 2, 3) turned a quarter about the centre (1, 1, 1).
        {1, 0, 1, 3},  // (x, y) about (1, 1): (0, 1)
        {2, -1, 2, 1}, // (x, z) about (1, 1): (1 - 2, 1 + 0)
        {3, 1, -1, 2}, // (y, z) about (1, 1): (1 - 2, 1 + 1)
        {0, 1, 2, 3},  // no such plane: unchanged
        {4, 1, 2, 3},
    };
    for (const Case& c : cases) {
        // RotatePoint changes the point itself, so each case starts from a new one.
        gPoint r(1, 2, 3);
        r.RotatePoint(1, 1, 1, q, c.plane);
        EXPECT_NEAR(r.x, c.x, 1e-12) << c.plane;
        EXPECT_NEAR(r.y, c.y, 1e-12) << c.plane;
        EXPECT_NEAR(r.z, c.z, 1e-12) << c.plane;
    }
}

}  // namespace geom_scalar_test
