// The Bezier form of cubic B-splines as DXF files give them: each segment's points, evaluated as a Bezier
// curve, lie on the B-spline that scipy evaluates from the same knots and control points
// (dxf_spline_check.py), for knots that repeat, that already make segments, that are uneven, not clamped or
// far from 0; values that make no curve give none. And the knots that make a spline's control points its
// chain of Bezier segments.

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "dxf_bspline.h"
#include "dxf_fixture.h"
#include "dxf_import.h"

namespace dxf_bezier_form_test {

using namespace dxf_test;

// The point of the cubic Bezier curve of four points at t (de Casteljau).
DxfBSplinePoint BezierAt(const DxfBSplinePoint* b, double t) {
    std::array<DxfBSplinePoint, 4> d{b[0], b[1], b[2], b[3]};
    for (size_t r = 1; r < 4; ++r)
        for (size_t j = 0; j + r < 4; ++j)
            for (size_t c = 0; c < 3; ++c)
                d[j][c] = (1 - t) * d[j][c] + t * d[j + 1][c];
    return d[0];
}

struct Case {
    const char* what;
    std::vector<double> knots;
    std::vector<DxfBSplinePoint> controls;
    size_t segments;
};

class DxfBezierFormTest : public HostTest {};

TEST_F(DxfBezierFormTest, SegmentsLieOnTheBSpline) {
    const std::vector<DxfBSplinePoint> seven = {{0, 0, 0}, {1, 3, 0}, {4, 4, 1}, {6, 0, 1}, {8, -2, 2}, {9, 2, 2}, {12, 1, 3}};
    const std::vector<DxfBSplinePoint> ten = {{0, 0, 0},  {1, 2, 0}, {3, 3, 0}, {4, 1, 0},  {6, 0, 0},
                                              {7, -3, 0}, {9, -1, 0}, {10, 2, 0}, {12, 3, 0}, {13, 0, 0}};
    const Case cases[] = {
        {"one segment", {0, 0, 0, 0, 1, 1, 1, 1}, {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}}, 1},
        {"clamped, uneven", {0, 0, 0, 0, 0.3, 1.7, 2, 4, 4, 4, 4}, seven, 4},
        {"a knot twice", {0, 0, 0, 0, 1, 1, 2.5, 3, 3, 3, 3}, seven, 3},
        {"knots three times: segments already",
         {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3},
         ten,
         3},
        {"a knot four times: two curves apart",
         {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2},
         {{0, 0, 0}, {1, 2, 0}, {2, 2, 0}, {3, 0, 0}, {5, 1, 0}, {6, 3, 0}, {7, 3, 0}, {8, 1, 0}},
         2},
        {"not clamped, uneven", {0, 0.5, 2, 3, 3.2, 5, 6.5, 7, 9, 10, 10.5}, seven, 4},
        {"far from 0", {1e4, 1e4, 1e4, 1e4, 1e4 + 0.25, 1e4 + 3, 1e4 + 3.5, 1e4 + 6, 1e4 + 6, 1e4 + 6, 1e4 + 6}, seven, 4},
        {"periodic", {-3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, ten, 7},
    };
    std::string file;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<DxfBSplinePoint> segments;
        ASSERT_TRUE(DxfBezierSegments(3, c.knots, c.controls, segments));
        ASSERT_EQ(segments.size(), 4 * c.segments);
        file += std::string("CASE\t") + c.what + "\nKNOTS";
        for (double k : c.knots)
            file += "\t" + NumberText(k);
        file += "\n";
        for (const DxfBSplinePoint& p : c.controls)
            file += "CTRL\t" + NumberText(p[0]) + "\t" + NumberText(p[1]) + "\t" + NumberText(p[2]) + "\n";
        // The segments span the domain's knots of different values in order; each is checked on its own span
        // (the end of the last one included), where the curve is one polynomial.
        std::vector<double> ends;
        for (size_t i = 3; i + 3 < c.knots.size(); ++i)
            if (ends.empty() || c.knots[i] > ends.back())
                ends.push_back(c.knots[i]);
        ASSERT_EQ(ends.size(), c.segments + 1);
        for (size_t s = 0; s < c.segments; ++s)
            for (int k = 0; k <= 8; ++k) {
                if (k == 8 && s + 1 < c.segments)
                    continue;
                const double t = k / 8.0;
                const DxfBSplinePoint p = BezierAt(&segments[4 * s], t);
                file += "AT\t" + NumberText(ends[s] + t * (ends[s + 1] - ends[s])) + "\t" + NumberText(p[0]) + "\t" + NumberText(p[1]) +
                        "\t" + NumberText(p[2]) + "\n";
            }
    }
    const std::filesystem::path cases_file = TempDir() / "bezier_cases.txt";
    WriteBytes(cases_file, file);
    const std::vector<Row> rows = RunScriptRows("dxf_spline_check.py", "bezier '" + cases_file.string() + "'");
    ASSERT_EQ(rows.size(), std::size(cases));
    for (const Row& r : rows) {
        ASSERT_EQ(r.size(), 4u);
        EXPECT_LE(Num(r[2]), 1e-9 * Num(r[3])) << r[1];
    }
}

TEST_F(DxfBezierFormTest, ValuesThatMakeNoCurveGiveNone) {
    const std::vector<DxfBSplinePoint> five = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}};
    const struct {
        const char* what;
        std::vector<double> knots;
    } cases[] = {
        {"knots going down", {0, 0, 0, 0, 2, 1, 1, 1, 1}},
        {"a knot too few", {0, 0, 0, 0, 1, 2, 2, 2}},
        {"no span", {0, 0, 0, 1, 1, 1, 1, 1, 2}},
        {"no knots", {}},
    };
    for (const auto& c : cases) {
        std::vector<DxfBSplinePoint> out;
        EXPECT_FALSE(DxfBezierSegments(3, c.knots, five, out)) << c.what;
        EXPECT_TRUE(out.empty()) << c.what;
    }
    std::vector<DxfBSplinePoint> out;
    EXPECT_FALSE(DxfBezierSegments(3, {0, 0, 0, 1, 1, 1}, {{0, 0, 0}, {1, 1, 0}}, out)) << "fewer points than 4";
}

// A spline's control points are its chain of Bezier segments only when its knots say so: clamped ends and
// each inner knot four times over, equal within the file's knot tolerance; counts alone do not make a chain.
TEST_F(DxfBezierFormTest, OnlyTheKnotsOfAChainMakeOne) {
    const std::vector<DxfPoint> eight = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {3, 0, 0}, {4, -1, 0}, {5, -1, 0}, {6, 0, 0}};
    const std::vector<DxfPoint> four(eight.begin(), eight.begin() + 4);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        std::vector<DxfPoint> controls;
        std::vector<double> knots;
        double tolerance;
        bool chain;
    } cases[] = {
        {"one segment", four, {0, 0, 0, 0, 1, 1, 1, 1}, 1e-7, true},
        {"two segments", eight, {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2}, 1e-7, true},
        {"far from 0, uneven", eight, {5, 5, 5, 5, 5.25, 5.25, 5.25, 5.25, 9, 9, 9, 9}, 1e-7, true},
        {"within the tolerance", eight, {0, 0, 0, 1e-9, 1, 1, 1 + 1e-9, 1 + 1e-9, 2, 2, 2, 2}, 1e-7, true},
        {"beyond the tolerance", eight, {0, 0, 0, 0, 1, 1, 1 + 1e-6, 1 + 1e-6, 2, 2, 2, 2}, 1e-7, false},
        {"within a looser tolerance", eight, {0, 0, 0, 0, 1, 1, 1 + 1e-6, 1 + 1e-6, 2, 2, 2, 2}, 1e-5, true},
        {"no usable tolerance: the default", eight, {0, 0, 0, 0, 1, 1, 1 + 1e-9, 1 + 1e-9, 2, 2, 2, 2}, nan, true},
        {"a negative tolerance: the default", eight, {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2}, -1, true},
        {"unclamped", four, {0, 1, 2, 3, 4, 5, 6, 7}, 1e-7, false},
        {"clamped, even", eight, {0, 0, 0, 0, 1, 2, 3, 4, 5, 5, 5, 5}, 1e-7, false},
        {"a tolerance that takes in every knot", four, {0, 1, 2, 3, 4, 5, 6, 7}, 100, false},
        {"a knot eight times", eight, {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2}, 1e-7, false},
        {"knots going down", eight, {0, 0, 0, 0, 1, 1, 1, 0.5, 2, 2, 2, 2}, 1e-7, false},
        {"a knot that is no number", eight, {0, 0, 0, 0, 1, 1, nan, 1, 2, 2, 2, 2}, 1e-7, false},
        {"a knot too few", eight, {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2}, 1e-7, false},
        {"five points", {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {4, 0, 0}}, {0, 0, 0, 0, 1, 1, 1, 1, 2}, 1e-7, false},
    };
    for (const auto& c : cases) {
        CDxfEntSpline spline;
        spline.m_ctrlPoints = c.controls;
        spline.m_ctrlCount = static_cast<uint32_t>(c.controls.size());
        spline.m_knots = c.knots;
        spline.m_knotCount = static_cast<uint32_t>(c.knots.size());
        spline.m_knotTol = c.tolerance;
        spline.m_degree = 3;
        spline.m_flagBits[3] = true;
        EXPECT_EQ(HasBezierChainKnots(spline), c.chain) << c.what;
    }
}

}  // namespace dxf_bezier_form_test
