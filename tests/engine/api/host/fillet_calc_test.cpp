// The fillet calculator: the corner of two lines, the rounding arc by radius, by distance from the corner or
// by tangent length, and reading its points.

#include <cmath>
#include <numbers>

#include "host_fixture.h"

namespace {

struct CalcPoint {
    double x, y;
};

CalcPoint Get(int index) {
    CalcPoint p{-99, -99};
    EXPECT_EQ(vzFilletGetPoint(index, &p.x, &p.y), 1) << "point " << index;
    return p;
}

void ExpectPt(const CalcPoint& got, double x, double y, const char* what, double tol = 1e-9) {
    EXPECT_NEAR(got.x, x, tol) << what;
    EXPECT_NEAR(got.y, y, tol) << what;
}

double Dist(const CalcPoint& a, const CalcPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

using FilletCalcTest = HostTest;

}  // namespace

TEST_F(FilletCalcTest, CornerAndFarEndsBeforeAnyRounding) {
    // The first line reaches past the corner; the second stops short of it.
    ASSERT_EQ(vzFilletSetLines(0, 0, 12, 0, 10, 2, 10, 10), 1);
    ExpectPt(Get(6), 10, 0, "corner");
    ExpectPt(Get(0), 0, 0, "far end of the first line");
    ExpectPt(Get(4), 10, 10, "far end of the second line");
    for (int i : {1, 2, 3, 5})
        ExpectPt(Get(i), 10, 0, "reads as the corner");
    // Nothing asked: 1, and the points stay.
    EXPECT_EQ(vzFillet(0, 0, 0), 1);
    for (int i : {1, 2, 3, 5})
        ExpectPt(Get(i), 10, 0, "still the corner");
}

TEST_F(FilletCalcTest, RoundingByRadiusDistanceAndTangentLength) {
    const double kRoot2 = std::numbers::sqrt2;
    struct Case {
        const char* what;
        double r, g, t;
        double radius;  // expected
    };
    const Case cases[] = {
        {"radius", 2, 0, 0, 2},
        {"tangent length 2 at a right angle: radius 2", 0, 0, 2, 2},
        // The arc's middle lies d from the corner: r = d sin 45 / (1 - sin 45).
        {"distance", 0, 1, 0, 1 * (kRoot2 / 2) / (1 - kRoot2 / 2)},
        {"the radius wins over the others", 3, 1, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(vzFilletSetLines(0, 0, 10, 0, 10, 0, 10, 10), 1);
        ASSERT_EQ(vzFillet(c.r, c.g, c.t), 1);
        const CalcPoint corner = Get(6), t1 = Get(1), mid = Get(2), t2 = Get(3), centre = Get(5);
        ExpectPt(t1, 10 - c.radius, 0, "tangent point on the first line");
        ExpectPt(t2, 10, c.radius, "tangent point on the second line");
        ExpectPt(centre, 10 - c.radius, c.radius, "centre");
        EXPECT_NEAR(Dist(centre, mid), c.radius, 1e-9);
        EXPECT_NEAR(Dist(centre, t1), c.radius, 1e-9);
        if (c.g > 0 && c.r <= 0) {
            EXPECT_NEAR(Dist(corner, mid), c.g, 1e-9);
        }
        ExpectPt(Get(0), 0, 0, "far ends stay");
        ExpectPt(Get(4), 10, 10, "far ends stay");
    }
}

TEST_F(FilletCalcTest, AnObtuseCornerKeepsTheArcTangent) {
    // 120 degrees between the lines; the centre lies r from both lines.
    const double c = std::cos(std::numbers::pi / 3), s = std::sin(std::numbers::pi / 3);
    ASSERT_EQ(vzFilletSetLines(-10, 0, 0, 0, 0, 0, 10 * c, 10 * s), 1);
    ASSERT_EQ(vzFillet(1.5, 0, 0), 1);
    const CalcPoint centre = Get(5);
    EXPECT_NEAR(std::fabs(centre.y), 1.5, 1e-9);  // distance to the first line
    EXPECT_NEAR(std::fabs(centre.x * s - centre.y * c), 1.5, 1e-9);  // distance to the second
    EXPECT_NEAR(Dist(centre, Get(1)), 1.5, 1e-9);
    EXPECT_NEAR(Dist(centre, Get(3)), 1.5, 1e-9);
}

TEST_F(FilletCalcTest, FailuresLeaveThePoints) {
    ASSERT_EQ(vzFilletSetLines(0, 0, 10, 0, 10, 0, 10, 10), 1);
    ASSERT_EQ(vzFillet(2, 0, 0), 1);
    // A radius whose tangent points would fall beyond the lines, and negative values: 0, points kept.
    EXPECT_EQ(vzFillet(50, 0, 0), 0);
    EXPECT_EQ(vzFillet(0, 0, -1), 1);  // nothing asked
    EXPECT_EQ(vzFillet(std::nan(""), 0, 0), 1);
    ExpectPt(Get(1), 8, 0, "tangent point kept");
    ExpectPt(Get(5), 8, 2, "centre kept");
    // Indexes out of range leave the outputs alone.
    double x = 7, y = 7;
    EXPECT_EQ(vzFilletGetPoint(-1, &x, &y), 0);
    EXPECT_EQ(vzFilletGetPoint(7, &x, &y), 0);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 7);
    EXPECT_EQ(vzFilletGetPoint(0, nullptr, nullptr), 1);
    // Parallel lines clear the calculator: nothing can be rounded or read until lines meet again.
    EXPECT_EQ(vzFilletSetLines(0, 0, 10, 0, 0, 5, 10, 5), 0);
    EXPECT_EQ(vzFilletGetPoint(0, &x, &y), 0);
    EXPECT_EQ(vzFillet(1, 0, 0), 0);
    EXPECT_EQ(vzFilletSetLines(0, 0, 1, 0, std::nan(""), 0, 0, 1), 0);
    EXPECT_EQ(vzFilletGetPoint(6, &x, &y), 0);
}
