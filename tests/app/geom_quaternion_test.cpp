// Quaternions: the Hamilton product, rotations built from three angles checked against
// scipy.spatial.transform.Rotation, and the exact inverse rotation that turns points back.

#include <gtest/gtest.h>

#include <cmath>

#include "geom_fixture.h"
#include "rectify/quaternion.h"

namespace geom_quaternion_test {

// Checks quaternion algebra and the rotations built on it, from the bare product up to turning
// points there and back. Angles and AnglesGrades build a quaternion from three angles, Rotation
// applies it to a point, and the inverse is reached in two ways: a quaternion from the Inverse
// builders, or RotationInverse on the forward one. The builders are called on a default quaternion
// that only serves as the object of the call. Hand-made tables fix the axis order and directions,
// and scipy confirms them on random input.
const double kPi = std::acos(-1.0);

// Compares component by component, so q and -q count as different here although they turn points
// alike. The label what names the failing table row.
void ExpectQuaternion(const cQuaternion& q, double w, double x, double y, double z, const char* what) {
    EXPECT_NEAR(q.w, w, 1e-15) << what;
    EXPECT_NEAR(q.x, x, 1e-15) << what;
    EXPECT_NEAR(q.y, y, 1e-15) << what;
    EXPECT_NEAR(q.z, z, 1e-15) << what;
}

// The product does not commute: i j = k but j i = -k, so swapped operands would show in the table.
// In the general row w = 1*5 - 2*6 - 3*7 - 4*8 = -60 and x = 1*6 + 2*5 + 3*8 - 4*7 = 12.
TEST(GeomQuaternionTest, ProductTable) {
    // A default quaternion is all zeros, not the identity (1, 0, 0, 0).
    const cQuaternion zero;
    ExpectQuaternion(zero, 0, 0, 0, 0, "empty");
    const cQuaternion one(1, 0, 0, 0), i(0, 1, 0, 0), j(0, 0, 1, 0), k(0, 0, 0, 1);
    struct Case {
        const char* what;
        cQuaternion a, b;
        double w, x, y, z;
    } cases[] = {
        {"i j", i, j, 0, 0, 0, 1},   {"j i", j, i, 0, 0, 0, -1}, {"j k", j, k, 0, 1, 0, 0},
        {"k i", k, i, 0, 0, 1, 0},   {"i i", i, i, -1, 0, 0, 0}, {"1 k", one, k, 0, 0, 0, 1},
        {"general", cQuaternion(1, 2, 3, 4), cQuaternion(5, 6, 7, 8), -60, 12, 30, 24},
    };
    for (const Case& c : cases) {
        const cQuaternion r = c.a * c.b;
        ExpectQuaternion(r, c.w, c.x, c.y, c.z, c.what);
    }
    cQuaternion copy;
    copy = cQuaternion(1, 2, 3, 4);
    ExpectQuaternion(copy, 1, 2, 3, 4, "assigned");
    ExpectQuaternion(copy.Conjugue(), 1, -2, -3, -4, "conjugate");
    // Norme is the length with its square root taken: 1 + 4 + 9 + 16 = 30.
    EXPECT_DOUBLE_EQ(copy.Norme(), std::sqrt(30.0));
}

TEST(GeomQuaternionTest, AxisRotationsTable) {
    const cQuaternion q;
    ExpectQuaternion(q.Angles(0, 0, 0), 1, 0, 0, 0, "no turn");
    // v is the point and r its expected image. The single quarter turns fix the positive
    // directions: x to y about Z, y to z about X, z to x about Y. The row with two turns fixes
    // their order.
    struct Case {
        const char* what;
        double alpha, beta, gamma;
        double v[3], r[3];
    } cases[] = {
        {"none", 0, 0, 0, {1, 2, 3}, {1, 2, 3}},
        {"z quarter", 0, 0, kPi / 2, {1, 0, 0}, {0, 1, 0}},
        {"x quarter", kPi / 2, 0, 0, {0, 1, 0}, {0, 0, 1}},
        {"y quarter", 0, kPi / 2, 0, {0, 0, 1}, {1, 0, 0}},
        // About Z first, then Y, then X: x -> y (Z), y stays (Y), y -> z (X).
        {"z then x", kPi / 2, 0, kPi / 2, {1, 0, 0}, {0, 0, 1}},
        {"half about y", 0, kPi, 0, {1, 2, 3}, {-1, 2, -3}},
    };
    for (const Case& c : cases) {
        double X, Y, Z;
        q.Angles(c.alpha, c.beta, c.gamma).Rotation(c.v[0], c.v[1], c.v[2], X, Y, Z);
        EXPECT_NEAR(X, c.r[0], 1e-15) << c.what;
        EXPECT_NEAR(Y, c.r[1], 1e-15) << c.what;
        EXPECT_NEAR(Z, c.r[2], 1e-15) << c.what;
    }
    // Grades: 100 grades are a quarter turn.
    double X, Y, Z;
    q.AnglesGrades(0, 0, 100).Rotation(1, 0, 0, X, Y, Z);
    EXPECT_NEAR(X, 0, 1e-15);
    EXPECT_NEAR(Y, 1, 1e-15);
}

// Angles(a, b, g) is the intrinsic X-Y-Z rotation Rx(a)·Ry(b)·Rz(g): scipy's from_euler("XYZ", ...).
TEST(GeomQuaternionTest, RotationsAgreeWithScipy) {
    std::mt19937_64 random(17);
    std::vector<std::vector<double>> rows;
    // Angles up to two half turns past zero on either side (-2π to 2π) also cover results whose
    // quaternion has a negative w. Each row is the three angles followed by the point.
    for (int i = 0; i < 200; ++i) {
        auto angles = geom_fixture::Uniform(random, 3, -2 * kPi, 2 * kPi);
        auto v = geom_fixture::Uniform(random, 3, -1000, 1000);
        angles.insert(angles.end(), v.begin(), v.end());
        rows.push_back(angles);
    }
    // Output order: the turned point (0 to 2), the point turned by the inverse (3 to 5), then the
    // quaternion. scipy returns its scalar part last, so the script moves qw to the front to match
    // w, x, y, z.
    const auto expected = geom_fixture::RunPython(R"(import sys
from scipy.spatial.transform import Rotation
for line in sys.stdin:
    a, b, g, x, y, z = [float(t) for t in line.split()]
    r = Rotation.from_euler('XYZ', [a, b, g])
    v = r.apply([x, y, z])
    w = r.inv().apply([x, y, z])
    qx, qy, qz, qw = r.as_quat()
    print(*[repr(float(t)) for t in list(v) + list(w) + [qw, qx, qy, qz]])
)",
                                                  geom_fixture::Rows(rows));
    ASSERT_EQ(expected.size(), rows.size());
    const cQuaternion q;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        const auto& e = expected[i];
        ASSERT_EQ(e.size(), 10u);
        const cQuaternion turn = q.Angles(r[0], r[1], r[2]);
        EXPECT_NEAR(turn.Norme(), 1, 1e-15);
        // The same rotation up to the quaternion's sign.
        const double sign = turn.w * e[6] + turn.x * e[7] + turn.y * e[8] + turn.z * e[9] < 0 ? -1 : 1;
        // A negative dot product means that the two quaternions lie on opposite sides; flipping
        // scipy's then makes the components comparable. A full turn, for example, is w = -1 as
        // well as w = 1.
        EXPECT_NEAR(turn.w, sign * e[6], 1e-12);
        EXPECT_NEAR(turn.x, sign * e[7], 1e-12);
        EXPECT_NEAR(turn.y, sign * e[8], 1e-12);
        EXPECT_NEAR(turn.z, sign * e[9], 1e-12);
        double X, Y, Z;
        turn.Rotation(r[3], r[4], r[5], X, Y, Z);
        EXPECT_NEAR(X, e[0], 1e-9);
        EXPECT_NEAR(Y, e[1], 1e-9);
        EXPECT_NEAR(Z, e[2], 1e-9);
        // The inverse builder takes the same angles in the same order as the forward one; the
        // caller neither negates nor reverses them.
        q.AnglesInverse(r[0], r[1], r[2]).Rotation(r[3], r[4], r[5], X, Y, Z);
        EXPECT_NEAR(X, e[3], 1e-9);
        EXPECT_NEAR(Y, e[4], 1e-9);
        EXPECT_NEAR(Z, e[5], 1e-9);
    }
}

// Rotating a point of the plane by the angles of the rectification (grades) and turning it back gives the
// point again; negating the angles alone does not (the rotations do not commute).
TEST(GeomQuaternionTest, TurningBackGivesThePointAgain) {
    struct Case {
        double ax, ay, az;
    } cases[] = {{0, 0, 0}, {12.5, -33.25, 0}, {100, 100, 100}, {-399.9, 250, 7}, {3.7, 0.001, 0}, {50, 50, 0}};
    const double points[][3] = {{1, 0, 0}, {-1500.25, 800.5, 0}, {3000, -2000, 0}, {0.001, 1e-4, 0}, {10, 20, 30}};
    const cQuaternion q;
    for (const Case& c : cases) {
        const cQuaternion turn = q.AnglesGrades(c.ax, c.ay, c.az);
        const cQuaternion back = q.AnglesGradesInverse(c.ax, c.ay, c.az);
        for (const auto& p : points) {
            double x, y, z, bx, by, bz, cx, cy, cz;
            turn.Rotation(p[0], p[1], p[2], x, y, z);
            back.Rotation(x, y, z, bx, by, bz);
            // Rounding errors grow with the coordinates, so the tolerance follows the largest one
            // but never drops below 1e-12: for (3000, -2000, 0) it is 3e-9.
            const double scale = std::max({1.0, std::fabs(p[0]), std::fabs(p[1]), std::fabs(p[2])});
            EXPECT_NEAR(bx, p[0], 1e-12 * scale) << c.ax << " " << c.ay << " " << c.az;
            EXPECT_NEAR(by, p[1], 1e-12 * scale);
            EXPECT_NEAR(bz, p[2], 1e-12 * scale);
            // The second way back needs only the forward quaternion and must agree with the one
            // through AnglesGradesInverse.
            turn.RotationInverse(x, y, z, cx, cy, cz);
            EXPECT_NEAR(cx, p[0], 1e-12 * scale);
            EXPECT_NEAR(cy, p[1], 1e-12 * scale);
            EXPECT_NEAR(cz, p[2], 1e-12 * scale);
        }
    }
    // The negated angles in the same order are not the inverse when two axes turn.
    double x, y, z, bx, by, bz;
    // 50 grades are 45 degrees. (1, 0, 0) goes to about (0.707, 0.5, -0.5), and the negated angles
    // bring that to about (0.854, 0.457, -0.25). The differences from the start add up to about
    // 0.85, far above the limit of 0.1.
    q.AnglesGrades(50, 50, 0).Rotation(1, 0, 0, x, y, z);
    q.AnglesGrades(-50, -50, 0).Rotation(x, y, z, bx, by, bz);
    EXPECT_GT(std::fabs(bx - 1) + std::fabs(by) + std::fabs(bz), 0.1);
}

}  // namespace geom_quaternion_test
