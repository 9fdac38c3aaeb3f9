// The geometry the DXF import works out before it calls the engine: text alignments, object coordinates, ellipse
// angles, circles formed by polylines and Bezier chains in splines.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "dxf_import.h"

namespace dxf_import_geometry_test {

// The tests feed the import's geometry helpers from tables of hand-worked cases and compare the
// results, without a drawing or an engine. Several tables set a case just inside a limit beside
// one just outside it, so a changed tolerance fails with the name of its row. Pline and Spline
// build the records, and can declare counts that disagree with what the record holds, as a damaged
// file does. No state passes from one test to another.
constexpr double kPi = 3.14159265358979323846;

// For h 0 to 2 the result is h + 3 with v 2 and h + 6 with v 3, so (1, 3) gives 7. With v 0 or 1
// it is h itself, except that h 0 gives -1: the text has no alignment and stands on its first
// point. For h 3, 4 and 5 the result is 11, 4 and 12 whatever the v in the table. Values outside
// these ranges give -1.
TEST(DxfImportGeometry, TextAlignmentTable) {
    struct Case {
        int h, v, align;
    } const cases[] = {
        {0, 0, -1}, {0, 1, -1}, {0, 2, 3}, {0, 3, 6},  {0, 4, -1}, {1, 0, 1},   {1, 1, 1},  {1, 2, 4},
        {1, 3, 7},  {2, 0, 2},  {2, 1, 2}, {2, 2, 5},  {2, 3, 8},  {1, -1, -1}, {2, 4, -1}, {3, 0, 11},
        {3, 7, 11}, {4, 0, 4},  {4, 3, 4}, {5, 1, 12}, {6, 0, -1}, {-1, 2, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DxfTextAlignment(c.h, c.v), c.align) << "h " << c.h << " v " << c.v;
}

// The rows run the other way round in the engine: attachments 1 to 3 become 6 to 8, and 7 to 9
// become 0 to 2. Values outside 1 to 9 fall back to 0.
TEST(DxfImportGeometry, MTextAttachmentTable) {
    const int expected[] = {0, 6, 7, 8, 3, 4, 5, 0, 1, 2, 0};
    for (int attach = 0; attach <= 10; ++attach)
        EXPECT_EQ(DxfMTextAlignment(attach), expected[attach]) << attach;
}

// With 0.015 in x and y the normal is inside the limit of 1/64 = 0.015625, so Ax is (0, 1, 0) x N
// = (1, 0, -0.015) divided by its length. Z x N would point in quite another direction, so this
// row tells the two branches apart. The normal need not have length 1.
TEST(DxfImportGeometry, ArbitraryAxesFollowTheDxfRule) {
    struct Case {
        DxfPoint n, ax, ay;
    } const cases[] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        // Not near the z axis: Ax = Z x N.
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
        // Just inside the 1/64 limit in x and y: Ax = Y x N.
        {{0.015, 0.015, 1}, {1 / std::sqrt(1 + 0.015 * 0.015), 0, -0.015 / std::sqrt(1 + 0.015 * 0.015)}, {}},
    };
    for (const Case& c : cases) {
        DxfPoint ax, ay;
        ArbitraryAxes(c.n, ax, ay);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(ax[i], c.ax[i], 1e-12) << i;
        // A zero ay in the table means that no value is given; such a row is held only to the unit
        // length and the right angle below.
        if (c.ay != DxfPoint{}) {
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(ay[i], c.ay[i], 1e-12) << i;
        }
        // The axes are unit vectors at right angles.
        EXPECT_NEAR(ax[0] * ay[0] + ax[1] * ay[1] + ax[2] * ay[2], 0.0, 1e-12);
        EXPECT_NEAR(std::hypot(ay[0], ay[1], ay[2]), 1.0, 1e-12);
    }
    // For this normal the axes are (-1, 0, 0) and (0, 1, 0), so the point is 3 * (-1, 0, 0) + 4 *
    // (0, 1, 0) + 5 * (0, 0, -1).
    const DxfPoint p = ObjectToDrawing({0, 0, -1}, {3, 4, 5});
    EXPECT_EQ(p, (DxfPoint{-3, 4, -5}));
}

TEST(DxfImportGeometry, EllipseAngleIsThePolarAngleOfTheParameterPoint) {
    const double a = 4.0, b = 1.5;
    for (double t : {0.3, 1.2, 2.0, 3.0, 3.5, 4.4, 5.0, 6.0}) {
        const double x = a * std::cos(t), y = b * std::sin(t);
        double expected = std::atan2(y, x);
        // atan2 gives negative angles below the x axis, while EllipseAngle answers from 0 up to 2
        // pi.
        if (expected < 0)
            expected += 2 * kPi;
        EXPECT_NEAR(EllipseAngle(t, a / b), expected, 1e-12) << t;
    }
    // On the axes the parameter is the angle.
    EXPECT_EQ(EllipseAngle(0.0, 3.0), 0.0);
    EXPECT_EQ(EllipseAngle(kPi, 3.0), kPi);
}

// A LWPOLYLINE record of the given vertices (x, y, bulge).
CDxfEntLWPolyline Pline(std::vector<std::array<double, 3>> vertices, bool closed, uint64_t count = 0) {
    CDxfEntLWPolyline r;
    for (const auto& v : vertices) {
        CVertex vertex;
        vertex.m_pos = {v[0], v[1], 0.0};
        vertex.m_bulge = v[2];
        r.m_vertices.push_back(vertex);
    }
    // A count of 0 stands for the true number of vertices; another value imitates a file whose
    // stated count is wrong.
    r.m_count = count ? count : vertices.size();
    r.m_closed = closed;
    return r;
}

// The circles have their centre at (5, 5) and radius 2, so R/100 is 0.02: an end 0.01 from the
// start still closes the circle, one 0.021 away does not. A bulge is the tangent of a quarter of
// the arc's angle, 1 for a half circle and 0.41421356237 for a quarter. In the row of different
// circles, bulge 0.5 over the chord of 4 gives radius 4 * 1.25 / 2 = 2.5.
TEST(DxfImportGeometry, CircularPolylines) {
    struct Case {
        const char* what;
        CDxfEntLWPolyline record;
        bool circle;
    } const cases[] = {
        {"two half circles, closed", Pline({{3, 5, 1}, {7, 5, 1}}, true), true},
        {"two half circles clockwise", Pline({{3, 5, -1}, {7, 5, -1}}, true), true},
        {"four quarter arcs",
         Pline({{7, 5, 0.41421356237}, {5, 7, 0.41421356237}, {3, 5, 0.41421356237}, {5, 3, 0.41421356237}}, true),
         true},
        {"the count says 5",
         Pline({{7, 5, 0.41421356237}, {5, 7, 0.41421356237}, {3, 5, 0.41421356237}, {5, 3, 0.41421356237}}, true, 5),
         false},
        {"open, ends together", Pline({{3, 5, 1}, {7, 5, 1}, {3.01, 5, 0}}, false), true},
        {"open, ends R/100 apart", Pline({{3, 5, 1}, {7, 5, 1}, {3.021, 5, 0}}, false), false},
        {"a single arc and a straight rest", Pline({{3, 5, 1}, {7, 5, 0}}, true), false},
        {"a straight part above R/100", Pline({{3, 5, 1}, {7, 5, 1}, {3, 5.03, 0}}, true), false},
        {"arcs of different circles", Pline({{3, 5, 1}, {7, 5, 0.5}}, true), false},
        {"a bulge too small", Pline({{3, 5, 1}, {7, 5, 0.0005}}, true), false},
        {"a zero chord", Pline({{3, 5, 1}, {3, 5, 1}}, true), false},
        {"fewer vertices than counted", Pline({{3, 5, 1}}, true, 2), false},
    };
    for (const Case& c : cases) {
        double cx = 0, cy = 0, r = 0;
        EXPECT_EQ(IsCircularPolyline(c.record, cx, cy, r), c.circle) << c.what;
        if (c.circle && IsCircularPolyline(c.record, cx, cy, r)) {
            // The tolerance is wider than elsewhere because the quarter-arc bulges are written
            // with 11 decimals only.
            EXPECT_NEAR(cx, 5.0, 1e-9) << c.what;
            EXPECT_NEAR(cy, 5.0, 1e-9) << c.what;
            EXPECT_NEAR(r, 2.0, 1e-9) << c.what;
        }
    }
}

// Only the number of knots is set, the knots themselves stay empty: BezierSplinePoints has to
// decide from the counts and the points.
CDxfEntSpline Spline(std::vector<DxfPoint> points, uint32_t knots) {
    CDxfEntSpline s;
    s.m_ctrlPoints = std::move(points);
    s.m_ctrlCount = static_cast<uint32_t>(s.m_ctrlPoints.size());
    s.m_knotCount = knots;
    s.m_degree = 3;
    s.m_flagBits[3] = true;
    return s;
}

// A chain of cubic Bezier segments holds 4 points for each segment and 4 knots more than points,
// so 8 points need 12 knots. Joints are stored twice and returned once, which makes 7 points of 8.
// Over a chord of 3, an offset of 0.002 still counts as straight and 0.0031 does not. One curved
// segment makes the whole chain kBezier, and a gap of 0.001 at a joint makes it kBSpline.
TEST(DxfImportGeometry, SplineForms) {
    struct Case {
        const char* what;
        CDxfEntSpline spline;
        DxfSplineForm form;
        std::vector<DxfPoint> points;
    } const cases[] = {
        {"one curved segment",
         Spline({{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}}, 8),
         DxfSplineForm::kBezier,
         {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}}},
        {"one straight segment",
         Spline({{0, 0, 1}, {1, 0, 1}, {2, 0.002, 1}, {3, 0, 1}}, 8),
         DxfSplineForm::kStraight,
         {{0, 0, 1}, {3, 0, 1}}},
        {"just off the chord",
         Spline({{0, 0, 0}, {1, 0, 0}, {2, 0.0031, 0}, {3, 0, 0}}, 8),
         DxfSplineForm::kBezier,
         {{0, 0, 0}, {1, 0, 0}, {2, 0.0031, 0}, {3, 0, 0}}},
        {"two curved segments",
         Spline({{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {3, 0, 0}, {4, -1, 0}, {5, -1, 0}, {6, 0, 0}}, 12),
         DxfSplineForm::kBezier,
         {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {4, -1, 0}, {5, -1, 0}, {6, 0, 0}}},
        {"two straight segments",
         Spline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 0, 0}, {3, 1, 0}, {3, 2, 0}, {3, 3, 0}}, 12),
         DxfSplineForm::kStraight,
         {{0, 0, 0}, {3, 0, 0}, {3, 3, 0}}},
        {"the last segment curved",
         Spline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 0, 0}, {4, 1, 0}, {5, 1, 0}, {6, 0, 0}}, 12),
         DxfSplineForm::kBezier,
         {}},
        {"8 points, 8 knots",
         Spline({{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {3, 0, 0}, {4, -1, 0}, {5, -1, 0}, {6, 0, 0}}, 8),
         DxfSplineForm::kBSpline,
         {}},
        {"segments apart",
         Spline({{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {3.001, 0, 0}, {4, -1, 0}, {5, -1, 0}, {6, 0, 0}}, 12),
         DxfSplineForm::kBSpline,
         {}},
        {"5 points", Spline({{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {4, 0, 0}}, 9), DxfSplineForm::kBSpline, {}},
    };
    for (const Case& c : cases) {
        std::vector<DxfPoint> points;
        EXPECT_EQ(BezierSplinePoints(c.spline, &points), c.form) << c.what;
        // Rows without points check the form alone.
        if (!c.points.empty()) {
            EXPECT_EQ(points, c.points) << c.what;
        }
    }
}

// The arc is cut into steps of 5 degrees and the ends are left out: 180 / 5 - 1 = 35 points, 90 /
// 5 - 1 = 17 and 270 / 5 - 1 = 53. A positive bulge runs counter-clockwise, so from (0, 0) to (2,
// 0) it passes below the chord.
TEST(DxfImportGeometry, BulgedSegmentsBecomeArcPoints) {
    struct Case {
        const char* what;
        double bulge;
        double cx, cy, r;
        size_t count;  // points between the ends
        double side;   // sign of y of the points (the chord lies on y = 0)
    } const cases[] = {
        {"half circle counter-clockwise", 1.0, 1, 0, 1, 35, -1},
        {"half circle clockwise", -1.0, 1, 0, 1, 35, 1},
        {"quarter circle", std::tan(kPi / 8), 1, 1, std::sqrt(2.0), 17, -1},
        {"three quarters", std::tan(3 * kPi / 8), 1, -1, std::sqrt(2.0), 53, -1},
    };
    for (const Case& c : cases) {
        std::vector<std::array<double, 2>> points;
        AppendBulgePoints(0, 0, 2, 0, c.bulge, points);
        EXPECT_EQ(points.size(), c.count) << c.what;
        for (const auto& p : points) {
            EXPECT_NEAR(std::hypot(p[0] - c.cx, p[1] - c.cy), c.r, 1e-12) << c.what;
            EXPECT_GT(p[1] * c.side, 0.0) << c.what;
        }
    }
    // A bulge of floating-point noise: the middle of the segment, at most its sagitta off it.
    for (const double bulge : {1e-17, -1e-17, 1e-300, 1e-320, 1e-9}) {
        std::vector<std::array<double, 2>> points;
        AppendBulgePoints(0, 0, 10, 0, bulge, points);
        ASSERT_EQ(points.size(), 1u) << bulge;
        EXPECT_NEAR(points[0][0], 5.0, 1e-12) << bulge;
        // The sagitta is half the chord times the bulge, here 5 * bulge. The radius is about 2.5 /
        // bulge, which swallows the coordinates at 1e-17 and overflows at 1e-320, so a point
        // reckoned from the centre would be lost.
        EXPECT_NEAR(points[0][1], -5.0 * bulge, 1e-15) << bulge;
    }
    // Without a bulge, without a chord or with a bulge that is not a number, there is no arc and
    // nothing is appended.
    std::vector<std::array<double, 2>> none;
    AppendBulgePoints(0, 0, 2, 0, 0.0, none);
    AppendBulgePoints(1, 1, 1, 1, 1.0, none);
    AppendBulgePoints(0, 0, 2, 0, std::nan(""), none);
    EXPECT_TRUE(none.empty());
}

// The offset from the insertion point is turned back by the insert's rotation and then divided by
// its scale. In the centre row (10, 24, 9) lies (0, 4, 8) away; turned back by 90 degrees that is
// (4, 0, 8), and over (2, 1, 4) it is (2, 0, 2).
TEST(DxfImportGeometry, AttributePlacementInTheBlocksOwnCoordinates) {
    CDxfEntInsert insert;
    insert.m_pos = {10, 20, 1};
    insert.m_scale = {2, 1, 4};
    insert.m_rotation = kPi / 2;
    struct Case {
        const char* what;
        int h, v;
        DxfPoint pos, alignPos;
        double x, y, z, adX, adY;
        int align;
    } const cases[] = {
        // 2 units right of the insertion point, no alignment: (0, -2) before the rotation of 90 degrees.
        {"no alignment", 0, 0, {12, 20, 1}, {0, 0, 0}, 0, -2, 0, 0, 0, -1},
        {"centre: the second point counts", 1, 0, {0, 0, 0}, {10, 24, 9}, 2, 0, 2, 0, 0, 1},
        {"aligned: both points", 3, 0, {10, 22, 1}, {12, 20, 1}, 1, 0, 0, 0, -2, 11},
        {"tiny offsets vanish", 0, 0, {10.00005, 20.00005, 1.00005}, {0, 0, 0}, 0, 0, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        CDxfEntAttrib a;
        a.m_hAlign = c.h;
        a.m_vAlign = c.v;
        a.m_pos = c.pos;
        a.m_alignPos = c.alignPos;
        a.m_rotation = kPi / 2;
        a.m_widthFactor = 1.0;
        // The negative height comes out as 3, and the width factor as 1 / 2 because the block is
        // stretched twofold in x.
        a.m_height = -3.0;
        const DxfAttribPlacement at = PlaceAttrib(a, insert);
        EXPECT_NEAR(at.x, c.x, 1e-12) << c.what;
        EXPECT_NEAR(at.y, c.y, 1e-12) << c.what;
        EXPECT_NEAR(at.z, c.z, 1e-12) << c.what;
        EXPECT_NEAR(at.adX, c.adX, 1e-12) << c.what;
        EXPECT_NEAR(at.adY, c.adY, 1e-12) << c.what;
        EXPECT_EQ(at.align, c.align) << c.what;
        EXPECT_NEAR(at.rotation, 0.0, 1e-12) << c.what;
        EXPECT_NEAR(at.widthFactor, 0.5, 1e-12) << c.what;
        EXPECT_NEAR(at.height, 3.0, 1e-12) << c.what;
    }
    // Zero scales divide by 1 rather than give infinities.
    insert.m_scale = {0, 0, 0};
    CDxfEntAttrib a;
    a.m_pos = {12, 20, 3};
    const DxfAttribPlacement at = PlaceAttrib(a, insert);
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z) && std::isfinite(at.widthFactor));
}

}  // namespace dxf_import_geometry_test
