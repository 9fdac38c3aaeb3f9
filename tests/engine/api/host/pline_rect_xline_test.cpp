// The rectangle outline and construction-line direction exports.

#include "pline_test_util.h"

TEST_F(HostTest, RectOutlineSharpAndRoundedCorners) {
    HANDLE sharp = vzBlockAddRect(model, 5, 3, 10, 6, 0, 0);
    ASSERT_NE(sharp, nullptr);
    double x[8], y[8], b[8];
    ASSERT_EQ(vzRectGetPolyline(sharp, x, y, b), 4);
    // The extremes are compared, not single vertices, so the test holds for any start corner and
    // either direction.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (int i = 0; i < 4; ++i) {
        minX = std::min(minX, x[i]), maxX = std::max(maxX, x[i]);
        minY = std::min(minY, y[i]), maxY = std::max(maxY, y[i]);
        EXPECT_EQ(b[i], 0.0);
    }
    EXPECT_NEAR(minX, 0.0, 1e-12);
    EXPECT_NEAR(maxX, 10.0, 1e-12);
    EXPECT_NEAR(minY, 0.0, 1e-12);
    EXPECT_NEAR(maxY, 6.0, 1e-12);

    HANDLE round = vzBlockAddRect2(model, 0, 0, 10, 6, 1.0, 0);
    ASSERT_NE(round, nullptr);
    ASSERT_EQ(vzRectGetPolyline(round, x, y, b), 8);
    // A polyline through these vertices with these bulges has the rectangle's perimeter and area.
    vzPlineAddVer(nullptr, reinterpret_cast<HANDLE>(1), 0.0, 0.0);
    for (int i = 0; i < 8; ++i) {
        // The sign of the first bulge sets the expected one, so either winding passes as long as
        // all four corner arcs turn the same way. The comparison is exact: the bulge is tan(22.5
        // deg) cut to eight decimals, which is why the length and area below get a tolerance of
        // 1e-6.
        EXPECT_EQ(b[i], i % 2 == 0 ? (b[0] < 0 ? -0.41421356 : 0.41421356) : 0.0) << i;
        vzPlineAddVer2(nullptr, nullptr, x[i], y[i], b[i], 0, 0);
    }
    // Closed, because the straight side from vertex 7 back to vertex 0 belongs to the perimeter.
    HANDLE pl = vzBlockAddPolyline(model, 0, 1, 0);
    ASSERT_NE(pl, nullptr);
    EXPECT_NEAR(vzPropGetFloat(pl, VZ_PROP_PLINE_LENGTH), vzPropGetFloat(round, VZ_PROP_RECT_PERIM), 1e-6);
    EXPECT_NEAR(vzPropGetFloat(pl, VZ_PROP_PLINE_AREA), vzPropGetFloat(round, VZ_PROP_RECT_AREA), 1e-6);

    HANDLE line = vzBlockAddLine(model, 0, 0, 1, 1);
    EXPECT_EQ(vzRectGetPolyline(line, x, y, b), 0);
    EXPECT_EQ(vzRectGetPolyline(nullptr, x, y, b), 0);
    EXPECT_EQ(vzRectGetPolyline(round, nullptr, y, b), 0);
}

TEST_F(HostTest, XlineDirectionFromVector) {
    constexpr int kAngle = 5154;
    HANDLE xl = vzBlockAddXline(model, 1, 2, 0.3, 0);
    ASSERT_NE(xl, nullptr);
    struct Case {
        double dx, dy, angle;
    };
    // Angles are expected from 0 up to 2 pi: (1, -1) gives 315 degrees, not -45. The zero vector
    // follows it so that a result of 0 proves the angle was reset, not kept.
    for (const Case c : {Case{0, 1, M_PI / 2}, Case{-1, 0, M_PI}, Case{1, -1, 1.75 * M_PI}, Case{0, 0, 0.0},
                         Case{3, 3, M_PI / 4}}) {
        EXPECT_EQ(vzXlinePutDir(xl, c.dx, c.dy), 1);
        EXPECT_NEAR(vzPropGetFloat(xl, kAngle), c.angle, 1e-12) << c.dx << ", " << c.dy;
    }
    EXPECT_EQ(vzXlinePutDir(model, 1, 0), 0);
    EXPECT_EQ(vzXlinePutDir(vzBlockAddLine(model, 0, 0, 1, 1), 1, 0), 0);
}
