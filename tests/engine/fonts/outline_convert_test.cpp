#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fonts/outline_convert.h"
#include "fonts/qy_font.h"
#include "font_test_support.h"

using namespace fonttest;

namespace {

CGePoint Cubic(const CGePoint& a, const CGePoint& b, const CGePoint& c, const CGePoint& d, double t) {
    const double u = 1 - t;
    return {u * u * u * a.x + 3 * u * u * t * b.x + 3 * u * t * t * c.x + t * t * t * d.x,
            u * u * u * a.y + 3 * u * u * t * b.y + 3 * u * t * t * c.y + t * t * t * d.y};
}

// Largest distance between the quadratic pieces and the cubic at the same parameter: piece k of n stands
// for the cubic's parameters k / n to (k + 1) / n. This bounds the distance between the curves.
double LargestDeviation(const CGePoint& p0, const CGePoint& c1, const CGePoint& c2, const CGePoint& p3,
                        const std::vector<CGePoint>& pts) {
    const size_t pieces = pts.size() / 2;
    double worst = 0;
    CGePoint start = p0;
    for (size_t k = 0; k < pieces; ++k) {
        for (int i = 0; i <= 64; ++i) {
            const double s = i / 64.0;
            const CGePoint q = Quad(start, pts[2 * k], pts[2 * k + 1], s);
            const CGePoint c = Cubic(p0, c1, c2, p3, (k + s) / pieces);
            worst = std::max(worst, std::hypot(q.x - c.x, q.y - c.y));
        }
        start = pts[2 * k + 1];
    }
    return worst;
}

}  // namespace

TEST(OutlineConvert, CubicsBecomeQuadraticsWithinTheTolerance) {
    struct Case {
        CGePoint p0, c1, c2, p3;
        double tolerance;
    } cases[] = {
        {{0, 0}, {0, 600}, {400, 100}, {400, 700}, 1.0},     // S-curve
        {{0, 0}, {0, 600}, {400, 100}, {400, 700}, 0.05},
        {{0, 0}, {100, 100}, {200, 200}, {300, 300}, 1.0},   // straight: one piece
        {{0, 0}, {1000, 0}, {-1000, 0}, {10, 0}, 0.5},       // turns back on itself
    };
    for (const Case& c : cases) {
        std::vector<CGePoint> pts;
        std::vector<uint8_t> flags;
        CubicToQuadratics(c.p0, c.c1, c.c2, c.p3, c.tolerance, pts, flags);
        ASSERT_EQ(pts.size(), flags.size());
        ASSERT_EQ(pts.size() % 2, 0u);
        for (size_t k = 0; k < flags.size(); ++k)
            EXPECT_EQ(flags[k], k % 2 == 0 ? 0 : 1);
        EXPECT_EQ(pts.back().x, c.p3.x);
        EXPECT_EQ(pts.back().y, c.p3.y);
        EXPECT_LE(LargestDeviation(c.p0, c.c1, c.c2, c.p3, pts), c.tolerance * 1.001);
    }
    std::vector<CGePoint> pts;
    std::vector<uint8_t> flags;
    CubicToQuadratics({0, 0}, {100, 100}, {200, 200}, {300, 300}, 1.0, pts, flags);
    EXPECT_EQ(pts.size(), 2u);
    pts.clear();
    CubicToQuadratics({0, 0}, {0, 600}, {400, 100}, {400, 700}, 0.05, pts, flags);
    EXPECT_GT(pts.size(), 8u);
}

TEST(OutlineConvert, TrueTypeContoursKeepTheirQuadraticPoints) {
    using K = OutlinePointKind;
    // Starts with a control point; two controls in a row; the closing edge is a curve back to the start.
    const OutlinePoint contour[] = {{0, 10, K::Conic}, {10, 10, K::OnCurve}, {10, 0, K::Conic},
                                    {0, 0, K::Conic},  {-5, 5, K::OnCurve}};
    std::vector<CGePoint> pts;
    std::vector<uint8_t> flags;
    ASSERT_EQ(ConvertOutlineContour(contour, 5, 1.0, pts, flags), 6u);
    // From the first on-curve point round to it again.
    const std::vector<uint8_t> want{1, 0, 0, 1, 0, 1};
    EXPECT_EQ(flags, want);
    EXPECT_EQ(pts.front().x, 10);
    EXPECT_EQ(pts.back().x, 10);
    EXPECT_EQ(pts.back().y, 10);
}

TEST(OutlineConvert, StraightClosingEdgeIsImplied) {
    using K = OutlinePointKind;
    const OutlinePoint square[] = {{0, 0, K::OnCurve}, {0, 10, K::OnCurve}, {10, 10, K::OnCurve},
                                   {10, 10, K::OnCurve}, {10, 0, K::OnCurve}};
    std::vector<CGePoint> pts;
    std::vector<uint8_t> flags;
    EXPECT_EQ(ConvertOutlineContour(square, 5, 1.0, pts, flags), 4u);  // the repeated corner is dropped

    // Only control points: the start is implied halfway between the last and the first.
    const OutlinePoint round[] = {{0, 10, K::Conic}, {10, 0, K::Conic}, {0, -10, K::Conic}, {-10, 0, K::Conic}};
    pts.clear();
    flags.clear();
    ASSERT_EQ(ConvertOutlineContour(round, 4, 1.0, pts, flags), 6u);
    EXPECT_EQ(pts.front().x, -5);
    EXPECT_EQ(pts.front().y, 5);
    EXPECT_EQ(flags.front(), 1);
    EXPECT_EQ(flags.back(), 1);

    // Fewer than 2 points: nothing.
    pts.clear();
    flags.clear();
    EXPECT_EQ(ConvertOutlineContour(square, 1, 1.0, pts, flags), 0u);
    const OutlinePoint same[] = {{3, 3, K::OnCurve}, {3, 3, K::OnCurve}};
    EXPECT_EQ(ConvertOutlineContour(same, 2, 1.0, pts, flags), 0u);
    EXPECT_TRUE(pts.empty());
}

TEST(OutlineConvert, CubicContoursBecomeQuadratic) {
    using K = OutlinePointKind;
    const OutlinePoint contour[] = {{0, 0, K::OnCurve}, {0, 600, K::Cubic}, {400, 100, K::Cubic},
                                    {400, 700, K::OnCurve}, {0, 700, K::OnCurve}};
    std::vector<CGePoint> pts;
    std::vector<uint8_t> flags;
    const size_t n = ConvertOutlineContour(contour, 5, 1.0, pts, flags);
    ASSERT_GE(n, 6u);
    // Start, the quadratic pieces alternating control and on-curve points, then the corner (0, 700).
    EXPECT_EQ(flags.front(), 1);
    for (size_t k = 1; k + 1 < n; ++k)
        EXPECT_EQ(flags[k], k % 2 == 1 ? 0 : 1) << k;
    EXPECT_EQ(pts.back().x, 0);
    EXPECT_EQ(pts.back().y, 700);
    // A lone cubic point is taken as a quadratic control point.
    const OutlinePoint lone[] = {{0, 0, K::OnCurve}, {5, 5, K::Cubic}, {10, 0, K::OnCurve}};
    pts.clear();
    flags.clear();
    ASSERT_EQ(ConvertOutlineContour(lone, 3, 1.0, pts, flags), 3u);
    EXPECT_EQ(flags[1], 0);
}

TEST(OutlineConvert, PostScriptFontOutlinesComeOutQuadratic) {
    // A CFF font with one cubic glyph, read through the system face path.
    const TempFolder scratch("vz_fonts_");
    const fs::path& dir = scratch.Path();
    WriteBytes(dir / "test.cff", BuildCffFont());
    CQyFont font;
    ASSERT_TRUE(font.OpenTT(u"TestCff", U(dir / "test.cff")));
    ASSERT_TRUE(font.IsOpen());
    EXPECT_TRUE(font.HasChar(u'A'));
    const CQyGlyph* a = font.GetGlyph(u'A', false);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->ContourCount(), 1u);
    ASSERT_TRUE(a->HasFlags());
    // The font has no letter I: coordinates are font units / 1000 (a 1000-unit em, scale 10000 of a cell
    // ten times the em).
    const double unit = 1.0 / 1000.0;
    const CGePoint p0{100 * unit, 0}, c1{100 * unit, 600 * unit}, c2{500 * unit, 100 * unit}, p3{500 * unit, 700 * unit};
    size_t controls = 0;
    for (size_t i = 0; i < a->points.size(); ++i) {
        if (a->pointFlags[i] == 0) {
            ++controls;
            continue;
        }
        // Every on-curve point lies on the cubic or on the straight closing part.
        const CGePoint& p = a->points[i];
        double best = 1e300;
        for (int k = 0; k <= 4000; ++k) {
            const CGePoint c = Cubic(p0, c1, c2, p3, k / 4000.0);
            best = std::min(best, std::hypot(p.x - c.x, p.y - c.y));
        }
        if (std::fabs(p.y - 0.7) > 1e-9)
            EXPECT_LT(best, 1e-3) << i;
    }
    EXPECT_GE(controls, 2u);  // an S-curve needs several quadratic pieces
    EXPECT_NEAR(a->advance, 0.5, 1e-9);
    EXPECT_NEAR(a->right, 0.5, 1e-9);
}
