// Circles, spheres and the free functions beside them: tables of cases, circles through three points
// against numpy, and common points checked by their distances from every centre.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geom_fixture.h"
#include "rectify/geometry_circle.h"

namespace geom_circle_test {

// Bad input for the tables. The rows that hold either value expect a definite refusal, not a NaN
// that spreads: off the segment, angle 0, code 0 with the outputs untouched, or code 4 with 9e99
// from Cercle3P.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Computed at run time, since std::acos is not portably a constant expression.
const double kPi = std::acos(-1.0);

TEST(GeomCircleTest, PointOnSegmentTable) {
    struct Case {
        // The point first, then the two ends of the segment. The first two rows bracket the
        // tolerance off the line y = x: 0.00004 too high is 2.8e-5 away and accepted, 0.0001 too
        // high is 7.1e-5 away and refused.
        double p[6];
        int on;
    } cases[] = {
        {{1, 1.00004, 0, 0, 2, 2}, 1},
        {{1, 1.0001, 0, 0, 2, 2}, 0},
        {{3, 3, 0, 0, 2, 2}, 0},        // on the line, outside the box
        {{2, 2, 0, 0, 2, 2}, 1},        // an end point
        {{1, 1e-9, 0, 0, 2, 0}, 0},     // a horizontal segment: the box leaves no room off the line
        {{1, 0, 0, 0, 2, 0}, 1},
        {{5, 1, 5, 0, 5, 2}, 1},        // vertical, far from the origin
        {{5, 1, 5e6, 0, 5e6, 2}, 0},
        {{3, 3, 3, 3, 3, 3}, 1},        // a segment of one point
        {{kNaN, 1, 0, 0, 2, 2}, 0},
        {{1, 1, 0, 0, kInf, kInf}, 0},
    };
    for (const Case& c : cases) {
        const double* p = c.p;
        EXPECT_EQ(PointSurSegment(p[0], p[1], p[2], p[3], p[4], p[5]), c.on) << p[0] << "," << p[1];
    }
    // Only the agreement of the free function with the member is checked here, not the distance
    // itself.
    const gDroite d(1, 1, 0, 3, 5, 0);
    EXPECT_DOUBLE_EQ(DistPointDroite(d, 0, 5, 0), d.DistPoint(0, 5, 0));
}

TEST(GeomCircleTest, DirectionBetweenTwoPointsTable) {
    struct Case {
        double p[6];
        // Which two coordinates count: 1 is (x, y), 2 is (x, z), 3 is (y, z). The ignored one is
        // given a large jump in rows 2 and 3 (9 to -9), so reading it would change the angle. Any
        // other value, such as 4, is expected to give 0.
        int plane;
        // Counterclockwise from the first axis of the plane: (0, -1) is 3π/2, not -π/2. Two equal
        // points have no direction and are expected to give π/2, unlike the NaN row, which gives
        // 0.
        double angle;
    } cases[] = {
        {{0, 0, 0, -1, 0, 0}, 1, kPi},
        {{0, 0, 0, 0, -1, 0}, 1, 3 * kPi / 2},
        {{0, 0, 0, 0, 0, 0}, 1, kPi / 2},
        {{0, 0, 0, 1, 1, 0}, 1, kPi / 4},
        {{0, 0, 0, -1, -1, 0}, 1, 5 * kPi / 4},
        {{0, 0, 0, 1, -1, 0}, 1, 7 * kPi / 4},
        {{1, 9, 1, 2, -9, 2}, 2, kPi / 4},   // (x, z)
        {{9, 1, 1, -9, 1, 0}, 3, 3 * kPi / 2},  // (y, z): (0, -1)
        {{0, 0, 0, 1, 1, 1}, 4, 0},
        {{0, 0, 0, kNaN, 1, 1}, 1, 0},
    };
    for (const Case& c : cases) {
        const double* p = c.p;
        const double a = Angle2Points(p[0], p[1], p[2], p[3], p[4], p[5], c.plane);
        // Between 4 and 8 neighbouring doubles are about 8.9e-16 apart, so for the larger angles
        // this allows an error of one step at most.
        EXPECT_NEAR(a, c.angle, 1e-15) << c.plane << " " << p[3] << "," << p[4] << "," << p[5];
        // The range is half open: a full turn has to come back as 0. A NaN would fail here too.
        EXPECT_TRUE(a >= 0 && a < 2 * kPi);
    }
    double x = 2, y = 1, z = 0;
    // A quarter turn about (1, 1): the offset (1, 0) becomes (0, 1), so (2, 1) goes to (1, 2). The
    // coordinates are changed in place.
    RotatePoint(x, y, z, 1, 1, 0, kPi / 2, 1);
    EXPECT_NEAR(x, 1, 1e-15);
    EXPECT_NEAR(y, 2, 1e-15);
}

TEST(GeomCircleTest, CircleFromChordAndRadiusTable) {
    const double r3 = std::sqrt(3.0);
    struct Case {
        // The two ends of the chord, then the signed radius, whose sign picks the side of the
        // centre. For the chord (0,0)-(0,2) and radius 2, the centre is sqrt(2² - 1²) = sqrt(3)
        // from the middle (0, 1): at x = sqrt(3) for 2 and x = -sqrt(3) for -2. A radius of 0.5
        // cannot span a chord of length 2, so it is refused.
        double p[5];
        int code;
        double x, y, rayon;
    } cases[] = {
        {{0, 0, 2, 0, 1}, 1, 1, 0, 1},
        {{0, 0, 2, 0, 0.5}, 0, 7, 7, 7},
        {{0, 0, 0, 2, 2}, 1, r3, 1, 2},     // on the right going north
        {{0, 0, 0, 2, -2}, 1, -r3, 1, -2},  // on the left
        {{0, 0, 2, 0, 2}, 1, 1, -r3, 2},    // on the right going east: below
        {{1, 1, 1, 1, 0}, 0, 7, 7, 7},      // no radius
        {{0, 0, kNaN, 0, 2}, 0, 7, 7, 7},
        {{0, 0, 2, 0, kInf}, 0, 7, 7, 7},
    };
    for (const Case& c : cases) {
        // Every field starts at 7, so the rows with code 0 also prove that a refused call leaves
        // the circle as it was.
        gCercle k(7, 7, 7, 7);
        const double* p = c.p;
        EXPECT_EQ(k.CordeRayon(p[0], p[1], p[2], p[3], p[4]), c.code) << p[4];
        EXPECT_NEAR(k.x, c.x, 1e-6) << p[4];  // the bearing's factor rounds to about 1e-8
        EXPECT_NEAR(k.y, c.y, 1e-6) << p[4];
        // Exact on purpose: the radius is kept as given, sign included, and not recomputed from
        // the centre.
        EXPECT_EQ(k.Rayon, c.rayon);
    }
    // A negative radius is a legal state after CordeRayon, so perimeter and area must still come
    // out positive.
    const gCercle minus(0, 0, 0, -1);
    EXPECT_DOUBLE_EQ(minus.GetPerimetre(), 2 * kPi);
    EXPECT_DOUBLE_EQ(minus.GetSurface(), kPi);
    gCercle k;
    EXPECT_EQ(k.Rayon, 0);
    k.Init(1, 2, 3, 4);
    EXPECT_EQ(k.z, 3);
    EXPECT_EQ(k.Rayon, 4);
}

TEST(GeomCircleTest, CircleThroughThreePointsTable) {
    struct Case {
        double p[6];
        // 0 is a true circle; 1 and 2 are three points on one horizontal or one vertical; 3 is
        // three equal points, giving a circle of radius 0 there; 4 is everything else without a
        // circle. On the vertical x = 1 the y expected is the mean of 0, 5 and 4, which is 3,
        // while x and the radius are 9e99.
        int code;
        double x, y, rayon;
    } cases[] = {
        {{0, 0, 2, 0, 0, 2}, 0, 1, 1, std::sqrt(2.0)},
        {{1, 0, 0, 1, -1, 0}, 0, 0, 0, 1},
        {{3, 3, 3, 3, 3, 3}, 3, 3, 3, 0},
        {{1, 0, 1, 5, 1, 4}, 2, 9e99, 3, 9e99},
        {{0, 2, 6, 2, 3, 2}, 1, 3, 9e99, 9e99},
        {{0, 0, 1, 1, 3, 3}, 4, 9e99, 9e99, 9e99},  // one oblique line: no circle, not a far centre
        {{0, 0, 0, 0, 1, 1}, 4, 9e99, 9e99, 9e99},  // two equal points
        {{0, 0, kNaN, 0, 1, 1}, 4, 9e99, 9e99, 9e99},
    };
    for (const Case& c : cases) {
        gCercle k;
        const double* p = c.p;
        EXPECT_EQ(k.Cercle3P(p[0], p[1], p[2], p[3], p[4], p[5]), c.code) << p[0] << "," << p[1];
        // For the 9e99 rows this amounts to equality, because doubles of that size lie far more
        // than 1e-12 apart.
        EXPECT_NEAR(k.x, c.x, 1e-12);
        EXPECT_NEAR(k.y, c.y, 1e-12);
        EXPECT_NEAR(k.Rayon, c.rayon, 1e-12);
    }
}

TEST(GeomCircleTest, CircleThroughThreePointsAgreesWithNumpy) {
    std::mt19937_64 random(23);
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < 200; ++i)
        rows.push_back(geom_fixture::Uniform(random, 6, -500, 500));
    // The script solves for the centre as a linear system and prints x, y, the radius and the
    // absolute determinant, the last only to judge how well the answer is conditioned.
    const auto expected = geom_fixture::RunPython(R"(import sys, numpy as np
for line in sys.stdin:
    x1, y1, x2, y2, x3, y3 = [float(t) for t in line.split()]
    # |C|^2 - 2 C.P = -|P|^2 for the three points: two linear equations after subtracting the first
    m = np.array([[2 * (x2 - x1), 2 * (y2 - y1)], [2 * (x3 - x1), 2 * (y3 - y1)]])
    rhs = np.array([x2**2 + y2**2 - x1**2 - y1**2, x3**2 + y3**2 - x1**2 - y1**2])
    c = np.linalg.solve(m, rhs)
    print(repr(c[0]), repr(c[1]), repr(float(np.hypot(c[0] - x1, c[1] - y1))), repr(abs(np.linalg.det(m))))
)",
                                                  geom_fixture::Rows(rows));
    // Must stop the test: RunPython returns no rows when python cannot run, and the loop below
    // would then read past the end.
    ASSERT_EQ(expected.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& p = rows[i];
        const auto& e = expected[i];
        // The determinant is 8 times the triangle's area, so triangles under 125 square units are
        // left out; there rounding moves the centre too much to compare.
        if (e[3] < 1000)
            continue;  // nearly on one line
        gCercle k;
        ASSERT_EQ(k.Cercle3P(p[0], p[1], p[2], p[3], p[4], p[5]), 0);
        // The error grows with the size of the circle, so the tolerance follows the radius; the 1
        // keeps it from vanishing for small ones.
        const double scale = 1 + std::fabs(e[2]);
        EXPECT_NEAR(k.x, e[0], 1e-9 * scale);
        EXPECT_NEAR(k.y, e[1], 1e-9 * scale);
        EXPECT_NEAR(k.Rayon, e[2], 1e-9 * scale);
    }
}

TEST(GeomCircleTest, TwoCirclesTable) {
    const double h = std::sqrt(0.75);
    struct Case {
        const char* what;
        gCercle a, b;
        // The number of distinct points. With 1, the touching point is expected in both pairs of
        // outputs; with 0, the outputs keep their 7. The order of two points is fixed as well: the
        // upper one first when the centres are level, the right one first when they are stacked.
        int code;
        double x1, y1, x2, y2;
    } cases[] = {
        {"centres on one horizontal", {0, 0, 0, 1}, {1, 0, 0, 1}, 2, 0.5, h, 0.5, -h},
        {"centres on one vertical", {0, 0, 0, 1}, {0, 1, 0, 1}, 2, h, 0.5, -h, 0.5},
        {"oblique", {0, 0, 0, 5}, {4, 8, 0, 5}, 2, 4, 3, 0, 5},
        {"touching outside", {0, 0, 0, 1}, {2, 0, 0, 1}, 1, 1, 0, 1, 0},
        {"touching inside", {0, 0, 0, 2}, {0, 1, 0, 1}, 1, 0, 2, 0, 2},
        {"apart", {0, 0, 0, 1}, {3, 0, 0, 1}, 0, 7, 7, 7, 7},
        {"one inside the other", {0, 0, 0, 5}, {1, 1, 0, 1}, 0, 7, 7, 7, 7},
        {"concentric", {1, 1, 0, 1}, {1, 1, 0, 1}, 0, 7, 7, 7, 7},
        {"not a number", {0, 0, 0, kNaN}, {1, 0, 0, 1}, 0, 7, 7, 7, 7},
    };
    for (const Case& c : cases) {
        double x1 = 7, y1 = 7, x2 = 7, y2 = 7;
        EXPECT_EQ(c.a.Inter(c.b, x1, y1, x2, y2), c.code) << c.what;
        EXPECT_NEAR(x1, c.x1, 1e-12) << c.what;
        EXPECT_NEAR(y1, c.y1, 1e-12) << c.what;
        EXPECT_NEAR(x2, c.x2, 1e-12) << c.what;
        EXPECT_NEAR(y2, c.y2, 1e-12) << c.what;
    }
    // Random pairs: every point reported lies on both circles.
    std::mt19937_64 random(31);
    // Counts the pairs that meet, so that the loop cannot pass by skipping them all.
    int met = 0;
    for (int i = 0; i < 500; ++i) {
        const auto v = geom_fixture::Uniform(random, 6, 1, 100);
        const gCercle a(v[0], v[1], 0, v[2]), b(v[3], v[4], 0, v[5]);
        double pts[4];
        if (a.Inter(b, pts[0], pts[1], pts[2], pts[3]) == 0)
            continue;
        ++met;
        // Both points are checked even when the code is 1, since a touching point is written
        // twice.
        for (int k = 0; k < 4; k += 2) {
            EXPECT_NEAR(Distance(pts[k] - a.x, pts[k + 1] - a.y), a.Rayon, 1e-9 * a.Rayon);
            EXPECT_NEAR(Distance(pts[k] - b.x, pts[k + 1] - b.y), b.Rayon, 1e-9 * b.Rayon);
        }
    }
    EXPECT_GT(met, 100);
}

TEST(GeomCircleTest, CircleAndLineTable) {
    const double h = std::sqrt(0.75);
    const gCercle unit(0, 0, 0, 1);
    struct Case {
        const char* what;
        double l[4];
        // Unlike two circles, a tangent line fills only the first point: the second keeps its 7.
        int code;
        double x1, y1, x2, y2;
    } cases[] = {
        {"vertical", {0.5, -3, 0.5, 3}, 2, 0.5, h, 0.5, -h},
        {"horizontal", {-3, 0.5, 3, 0.5}, 2, h, 0.5, -h, 0.5},
        {"diagonal", {-1, -1, 2, 2}, 2, std::sqrt(0.5), std::sqrt(0.5), -std::sqrt(0.5), -std::sqrt(0.5)},
        {"tangent", {-5, 1, 5, 1}, 1, 0, 1, 7, 7},
        {"missing", {-5, 2, 5, 2}, 0, 7, 7, 7, 7},
        {"no direction", {0, 0, 0, 0}, 0, 7, 7, 7, 7},
        {"not a number", {0, kNaN, 0, 1}, 0, 7, 7, 7, 7},
    };
    for (const Case& c : cases) {
        gPoint p1(7, 7, 7), p2(7, 7, 7);
        EXPECT_EQ(unit.InterDroite(gDroite(c.l[0], c.l[1], 0, c.l[2], c.l[3], 0), p1, p2), c.code) << c.what;
        EXPECT_NEAR(p1.x, c.x1, 1e-12) << c.what;
        EXPECT_NEAR(p1.y, c.y1, 1e-12) << c.what;
        EXPECT_NEAR(p2.x, c.x2, 1e-12) << c.what;
        EXPECT_NEAR(p2.y, c.y2, 1e-12) << c.what;
    }
}

TEST(GeomCircleTest, ThreeSpheresTable) {
    const double h = std::sqrt(0.5);
    struct Case {
        const char* what;
        gCercle a, b, c;
        int code;
        // The order of the two answers follows the order of the spheres: the first lies on the
        // side of (b - a) x (c - a). For the unit spheres that is +z, so z = sqrt(1 - 0.5) comes
        // first; exchanging b and c turns it to -z. A single touching point is written twice.
        double p[6];
    } cases[] = {
        {"unit spheres", {0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, 2, {0.5, 0.5, h, 0.5, 0.5, -h}},
        {"turned order", {0, 0, 0, 1}, {0, 1, 0, 1}, {1, 0, 0, 1}, 2, {0.5, 0.5, -h, 0.5, 0.5, h}},
        {"touching in one point", {0, 0, 0, 1}, {2, 0, 0, 1}, {1, 1, 0, 1}, 1, {1, 0, 0, 1, 0, 0}},
        {"too far apart", {0, 0, 0, 1}, {5, 0, 0, 1}, {0, 5, 0, 1}, 0, {7, 7, 7, 7, 7, 7}},
        {"centres on one line", {0, 0, 0, 2}, {1, 1, 1, 2}, {2, 2, 2, 2}, 0, {7, 7, 7, 7, 7, 7}},
        {"two equal centres", {0, 0, 0, 2}, {0, 0, 0, 2}, {1, 0, 0, 2}, 0, {7, 7, 7, 7, 7, 7}},
        {"not a number", {0, 0, 0, 1}, {1, 0, 0, 1}, {0, kNaN, 0, 1}, 0, {7, 7, 7, 7, 7, 7}},
    };
    for (const Case& c : cases) {
        double p[6] = {7, 7, 7, 7, 7, 7};
        EXPECT_EQ(Inter3Spheres(c.a, c.b, c.c, p[0], p[1], p[2], p[3], p[4], p[5]), c.code) << c.what;
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(p[k], c.p[k], 1e-12) << c.what << " " << k;
    }
    // Random centres around a known point: it is one of the two answers, and both lie on every sphere.
    std::mt19937_64 random(41);
    for (int i = 0; i < 300; ++i) {
        const auto v = geom_fixture::Uniform(random, 12, -100, 100);
        const double px = v[9], py = v[10], pz = v[11];
        gCercle s[3];
        // Each radius is the distance from its centre to the known point, so the three spheres
        // surely meet there, and again at its mirror image in the plane of the centres.
        for (int k = 0; k < 3; ++k)
            s[k].Init(v[3 * k], v[3 * k + 1], v[3 * k + 2],
                      Distance3D(v[3 * k] - px, v[3 * k + 1] - py, v[3 * k + 2] - pz));
        double q[6];
        ASSERT_EQ(s[0].InterSpheres(s[1], s[2], q[0], q[1], q[2], q[3], q[4], q[5]), 2);
        const double d1 = Distance3D(q[0] - px, q[1] - py, q[2] - pz), d2 = Distance3D(q[3] - px, q[4] - py, q[5] - pz);
        // Either answer may be the known point, depending on its side of that plane. The tolerance
        // is wider than the 1e-8 below because the height above the plane is a square root: near
        // the plane, an error of 1e-12 under the root can become 1e-6 in the height, yet hardly
        // changes the distances to the centres.
        EXPECT_LT(std::min(d1, d2), 1e-6) << i;
        for (int k = 0; k < 3; ++k)
            for (int m = 0; m < 6; m += 3)
                EXPECT_NEAR(Distance3D(q[m] - s[k].x, q[m + 1] - s[k].y, q[m + 2] - s[k].z), s[k].Rayon, 1e-8);
    }
}

}  // namespace geom_circle_test
