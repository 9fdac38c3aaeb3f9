// Lines, planes and 3 × 3 matrices of the geometry library: tables of cases, and the crossings, normals and
// inverses checked against numpy.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geom_fixture.h"
#include "rectify/geometry.h"

namespace geom_plane_test {

// Checks lines, planes and matrices first against values worked out by hand, then against a Python
// script's results. The types build on each other: a gPlan takes three points and derives its unit
// normal A1, A2, A3, its offset A4 and a frame matrix with its inverse, and InterDroite crosses it
// with a gDroite and writes the result to a gPoint. For InterDroite and for the matrix inverse,
// refused input must show in the return value and leave the target as it was.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The constructor taking coordinates sets IsSeg to 1, while Affecte on a default line leaves it at
// 0, so the two ways of filling a line are not interchangeable.
TEST(GeomPlaneTest, LineFromTwoPoints) {
    const gDroite empty;
    EXPECT_EQ(empty.IsSeg, 0);
    EXPECT_EQ(empty.A, 0);
    EXPECT_EQ(empty.C, 0);

    // A vertical line has no finite slope: A is expected as dy = 5 times 1e20, and C = -1 tells it
    // from the C = 1 of other lines. Err stays 0, as this is no error.
    const gDroite vertical(0, 0, 0, 0, 5, 0);
    EXPECT_EQ(vertical.IsSeg, 1);
    EXPECT_DOUBLE_EQ(vertical.A, 5e20);
    EXPECT_EQ(vertical.C, -1);
    EXPECT_EQ(vertical.Err, 0);

    gDroite d;
    d.Affecte(1, 1, 2, 3, 5, 7);
    EXPECT_EQ(d.IsSeg, 0);
    EXPECT_DOUBLE_EQ(d.dx, 2);
    EXPECT_DOUBLE_EQ(d.dy, 4);
    EXPECT_DOUBLE_EQ(d.dz, 5);
    // Slope (5 - 1) / (3 - 1) = 2 and intercept 1 - 2 * 1 = -1. The distance below is then (2 * 0
    // - 5 - 1) / sqrt(2 * 2 + 1), and the z of 99 does not enter it.
    EXPECT_DOUBLE_EQ(d.A, 2);
    EXPECT_DOUBLE_EQ(d.B, -1);
    EXPECT_EQ(d.C, 1);
    // Signed distance in the plane: the point (0, 5) lies above y = 2x - 1.
    EXPECT_NEAR(d.DistPoint(0, 5, 99), -6 / std::sqrt(5.0), 1e-12);
    EXPECT_NEAR(d.DistPoint(1, 1, 0), 0, 1e-12);
    gDroite back(3, 5, 0, 1, 1, 0);  // the same line run the other way: the sign turns
    EXPECT_NEAR(back.DistPoint(0, 5, 0), 6 / std::sqrt(5.0), 1e-12);

    double x, y;
    // At y = 3 the line y = 2x - 1 has x = 2, which lies inside both segments (1 to 3 and 0 to 4),
    // hence kInterBoth.
    EXPECT_EQ(d.Inter(gDroite(0, 3, 0, 4, 3, 0), x, y), kInterBoth);
    EXPECT_DOUBLE_EQ(x, 2);
    EXPECT_DOUBLE_EQ(y, 3);
    EXPECT_EQ(d.Inter(gDroite(0, 0, 0, 1, 2, 0), x, y), kInterParallel);
    EXPECT_EQ(gDroite(kNaN, 0, 0, 1, 1, 0).C, 1);
}

TEST(GeomPlaneTest, PlaneCrossingsTable) {
    // The normal is the cross product of the edges from the first point to the second and to the
    // third, so the order of the points sets its sign: X then Y gives +Z here, Y then X gives -Z
    // for the raised plane.
    const gPlan xy(0, 0, 0, 1, 0, 0, 0, 1, 0);
    EXPECT_DOUBLE_EQ(xy.A1, 0);
    EXPECT_DOUBLE_EQ(xy.A2, 0);
    EXPECT_DOUBLE_EQ(xy.A3, 1);
    EXPECT_DOUBLE_EQ(xy.A4, 0);
    EXPECT_EQ(xy.IsValid(), 1);
    const gPlan raised(0, 0, 2, 0, 1, 2, 1, 0, 2);  // z = 2, normal downwards
    const gPlan line(0, 0, 0, 1, 1, 1, 2, 2, 2);      // three points on one line: no plane
    const gPlan notNumber(0, 0, 0, kNaN, 0, 0, 0, 1, 0);
    const gPlan empty;

    // l holds the two points of the line, which counts as unbounded: the slanted one goes (1, 2,
    // 3) + 3 * (1, 2, -1) = (4, 8, 0), past its second point. In the last row dz is some 1e16
    // times smaller than z, so x would be about 1e16 * 1e300, which overflows and is reported as
    // parallel.
    struct Case {
        const char* what;
        const gPlan& plan;
        double l[6];
        int code;
        double x, y, z;
    } cases[] = {
        {"through the origin", xy, {0, 0, 5, 0, 0, 4}, kPlanCrossing, 0, 0, 0},
        {"slanted line", xy, {1, 2, 3, 2, 4, 2}, kPlanCrossing, 4, 8, 0},
        {"beside the plane", xy, {0, 0, 5, 1, 0, 5}, kPlanParallel, 7, 7, 7},
        {"in the plane", xy, {0, 0, 0, 1, 0, 0}, kPlanInPlane, 7, 7, 7},
        {"plane z = 2", raised, {1, 1, 0, 1, 1, 1}, kPlanCrossing, 1, 1, 2},
        {"no plane", line, {0, 0, 5, 0, 0, 4}, kPlanUndefined, 7, 7, 7},
        {"empty plane", empty, {0, 0, 5, 0, 0, 4}, kPlanUndefined, 7, 7, 7},
        {"plane not numbers", notNumber, {0, 0, 5, 0, 0, 4}, kPlanUndefined, 7, 7, 7},
        {"line not numbers", xy, {0, kNaN, 5, 0, 0, 4}, kPlanUndefined, 7, 7, 7},
        {"line infinite", xy, {0, 0, kInf, 0, 0, 4}, kPlanUndefined, 7, 7, 7},
        {"line of one point", xy, {1, 1, 1, 1, 1, 1}, kPlanUndefined, 7, 7, 7},
        {"crossing beyond the range", xy, {0, 0, 1e300, 1e300, 0, 1e300 - 1e284}, kPlanParallel, 7, 7, 7},
    };
    for (const Case& c : cases) {
        // The sevens are a marker: rows without a crossing expect them back, which proves that
        // InterDroite did not write to p.
        gPoint p(7, 7, 7);
        const double* l = c.l;
        EXPECT_EQ(c.plan.InterDroite(gDroite(l[0], l[1], l[2], l[3], l[4], l[5]), p), c.code) << c.what;
        EXPECT_NEAR(p.x, c.x, 1e-12) << c.what;
        EXPECT_NEAR(p.y, c.y, 1e-12) << c.what;
        EXPECT_NEAR(p.z, c.z, 1e-12) << c.what;
    }
    EXPECT_EQ(line.IsValid(), 0);
    EXPECT_EQ(notNumber.IsValid(), 0);
}

TEST(GeomPlaneTest, NormaliseAndTheFrameWhenTheFirstAxisIsVertical) {
    double x = 3, y = 0, z = 4;
    EXPECT_EQ(gPlan::Normalise(x, y, z), 1);
    EXPECT_DOUBLE_EQ(x, 0.6);
    EXPECT_DOUBLE_EQ(z, 0.8);
    x = y = z = 0;
    EXPECT_EQ(gPlan::Normalise(x, y, z), 0);  // a zero vector stays zero, no NaN
    EXPECT_EQ(x, 0);
    // One coordinate that is not a number is enough for the return value 0.
    x = kNaN;
    EXPECT_EQ(gPlan::Normalise(x, y, z), 0);

    // The first axis along Z: the second axis is X, the frame is orthonormal and its inverse exists.
    const gPlan wall(0, 0, 0, 0, 0, 3, 1, 0, 0);
    // The edge to the second point is (0, 0, 3), so the first axis is (0, 0, 1). A horizontal
    // second axis found by dividing by the first axis's x would be 0/0 here, so this case needs
    // its own choice.
    EXPECT_DOUBLE_EQ(wall.dz1, 1);
    EXPECT_DOUBLE_EQ(wall.dx2, 1);
    EXPECT_DOUBLE_EQ(wall.dy2, 0);
    EXPECT_DOUBLE_EQ(wall.dz2, 0);
    // Only the size of the determinant is fixed; its sign depends on the handedness of the frame.
    EXPECT_NEAR(std::fabs(wall.Ma.Determinant()), 1, 1e-12);
    for (double v : wall.Ma1.a)
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(wall.DroiteSol, nullptr);
}

TEST(GeomPlaneTest, MatrixInverseAndItsRefusals) {
    gMatrice m;
    m.a = {2, 0, 0, 0, 3, 0, 1, 0, 4};
    EXPECT_DOUBLE_EQ(m.Determinant(), 24);
    gMatrice inv;
    // A successful Inverse returns the determinant of its argument, so 0 is free to mean refusal.
    EXPECT_DOUBLE_EQ(inv.Inverse(m), 24);
    // The cofactors over the determinant: the inverse with rows and columns exchanged.
    const double expected[9] = {0.5, 0, -0.125, 0, 1.0 / 3, 0, 0, 0, 0.25};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(inv.a[i], expected[i], 1e-15) << i;

    // A determinant of 1e-10 is refused although it is not zero: the limit is a tolerance, not an
    // exact test.
    struct Case {
        const char* what;
        std::array<double, 9> a;
    } refused[] = {
        {"determinant 1e-10", {1e-10, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"singular", {1, 2, 3, 2, 4, 6, 0, 0, 1}},
        {"not a number", {kNaN, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"infinite", {kInf, 0, 0, 0, 1, 0, 0, 0, 1}},
    };
    for (const Case& c : refused) {
        gMatrice bad, target;
        bad.a = c.a;
        // Distinct values in the target show whether a refused call has overwritten it.
        target.a = {9, 8, 7, 6, 5, 4, 3, 2, 1};
        EXPECT_EQ(target.Inverse(bad), 0) << c.what;
        EXPECT_EQ(target.a[0], 9) << c.what;
        EXPECT_EQ(target.a[8], 1) << c.what;
    }
}

// Random planes and lines: the unit normal, A4, the crossing and the frame's inverse as numpy finds them.
TEST(GeomPlaneTest, PlanesAgreeWithNumpy) {
    std::mt19937_64 random(5);
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < 200; ++i)
        rows.push_back(geom_fixture::Uniform(random, 15, -50, 50));  // three points, then a line
    // Each output line holds 16 numbers: the normal (0 to 2), A4 (3), the crossing (4 to 6) and
    // the transposed inverse of the frame row by row (7 to 15). The second axis is horizontal and
    // need not lie in the plane, so the frame is generally not orthonormal and its inverse is
    // worth checking by itself.
    const auto expected = geom_fixture::RunPython(R"(import sys, numpy as np
for line in sys.stdin:
    v = np.array([float(t) for t in line.split()])
    p1, p2, p3, l1, l2 = v[0:3], v[3:6], v[6:9], v[9:12], v[12:15]
    n = np.cross(p2 - p1, p3 - p1)
    n = n / np.linalg.norm(n)
    d = l2 - l1
    # p1 + s (p2 - p1) + t (p3 - p1) = l1 + u d, solved by least squares
    m = np.column_stack([p2 - p1, p3 - p1, -d])
    sol = np.linalg.lstsq(m, l1 - p1, rcond=None)[0]
    x = l1 + sol[2] * d
    d1 = (p2 - p1) / np.linalg.norm(p2 - p1)
    d2 = np.array([-d1[1] / d1[0], 1.0, 0.0])
    d2 = d2 / np.linalg.norm(d2)
    inv_t = np.linalg.inv(np.column_stack([d1, d2, n])).T
    print(*[repr(float(t)) for t in list(n) + [-n.dot(p1)] + list(x) + list(inv_t.flatten())])
)",
                                                  geom_fixture::Rows(rows));
    // Asserted, not just expected, because the loop indexes expected by the row number.
    ASSERT_EQ(expected.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& v = rows[i];
        const auto& e = expected[i];
        ASSERT_EQ(e.size(), 16u);
        const gPlan plan(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
        EXPECT_NEAR(plan.A1, e[0], 1e-9);
        EXPECT_NEAR(plan.A2, e[1], 1e-9);
        EXPECT_NEAR(plan.A3, e[2], 1e-9);
        EXPECT_NEAR(plan.A4, e[3], 1e-8 * (1 + std::fabs(e[3])));
        gPoint p;
        // Without a crossing p would hold no result, so the comparisons below would mean nothing.
        ASSERT_EQ(plan.InterDroite(gDroite(v[9], v[10], v[11], v[12], v[13], v[14]), p), kPlanCrossing);
        const double scale = 1 + std::fabs(e[4]) + std::fabs(e[5]) + std::fabs(e[6]);
        EXPECT_NEAR(p.x, e[4], 1e-7 * scale) << i;
        EXPECT_NEAR(p.y, e[5], 1e-7 * scale) << i;
        EXPECT_NEAR(p.z, e[6], 1e-7 * scale) << i;
        // The crossing lies on the plane.
        EXPECT_NEAR(plan.A1 * p.x + plan.A2 * p.y + plan.A3 * p.z + plan.A4, 0, 1e-9 * scale);
        for (int k = 0; k < 9; ++k)
            EXPECT_NEAR(plan.Ma1.a[k], e[7 + k], 1e-8 * (1 + std::fabs(e[7 + k]))) << i << " " << k;
    }
}

}  // namespace geom_plane_test
