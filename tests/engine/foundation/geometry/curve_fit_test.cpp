#include "foundation/geometry/curve_fit.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "engine/foundation/geometry/geometry_test_support.h"
#include "engine/foundation/text_test_python.h"
#include "foundation/geometry/fillet.h"
#include "foundation/geometry/geom_state.h"

namespace {

using namespace geomtest;

using CurveFitTest = GeometryTest;

// Reference curves written in the plain basis form, independent of the library's own evaluation.
CGePoint CubicBezierRef(const CGePoint& a, const CGePoint& b, const CGePoint& c, const CGePoint& d, double t) {
    const double u = 1 - t;
    return {u * u * u * a.x + 3 * t * u * u * b.x + 3 * t * t * u * c.x + t * t * t * d.x,
            u * u * u * a.y + 3 * t * u * u * b.y + 3 * t * t * u * c.y + t * t * t * d.y};
}

CGePoint BSplineRef(const CGePoint& a, const CGePoint& b, const CGePoint& c, const CGePoint& d, double t) {
    const double b0 = (1 - t) * (1 - t) * (1 - t);
    const double b1 = 3 * t * t * t - 6 * t * t + 4;
    const double b2 = -3 * t * t * t + 3 * t * t + 3 * t + 1;
    const double b3 = t * t * t;
    return {(b0 * a.x + b1 * b.x + b2 * c.x + b3 * d.x) / 6, (b0 * a.y + b1 * b.y + b2 * c.y + b3 * d.y) / 6};
}


}  // namespace

TEST_F(CurveFitTest, EveryFitCopiesATwoVertexPolyline) {
    for (int kind : {0, 5, 6, 7, 99, 101, 102}) {
        CGePolyline in;
        Fill(in, {{0, 0}, {3, 4}}, true);
        in.First()->bulge = 0.5;
        CGePolyline out;
        out.AddVertexXY(7, 7);
        EXPECT_FALSE(FitByKind(in, kind, out, true, 8)) << kind;
        EXPECT_EQ(out.count, 2u) << kind;
        EXPECT_TRUE(out.IsClosed()) << kind;
        EXPECT_EQ(out.First()->bulge, 0.5) << kind;
    }
    CGePolyline in, out;
    Fill(in, kSquare);
    EXPECT_FALSE(FitByKind(in, 42, out, false, 8));
}

TEST_F(CurveFitTest, FitQuadOpenSamplesEachSpan) {
    CGePolyline in, out;
    Fill(in, {{0, 0}, {10, 0}, {10, 10}});
    EXPECT_TRUE(in.FitQuad(out, false, 4));
    const auto pts = Points(out);
    ASSERT_EQ(pts.size(), 5u);
    ExpectPoint(pts[0], 0, 0);
    ExpectPoint(pts[1], 4.375, 0.625);
    ExpectPoint(pts[2], 7.5, 2.5);
    ExpectPoint(pts[3], 9.375, 5.625);
    ExpectPoint(pts[4], 10, 10);
    EXPECT_FALSE(out.IsClosed());

    // Interior spans run between segment midpoints.
    Fill(in, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_TRUE(in.FitQuad(out, false, 2));
    const auto four = Points(out);
    ASSERT_EQ(four.size(), 5u);
    ExpectPoint(four[1], 7.5, 1.25);   // B(1/2) of (0,0), (10,0), (10,5)
    ExpectPoint(four[2], 10, 5);       // start of the second span
    ExpectPoint(four[3], 7.5, 8.75);   // B(1/2) of (10,5), (10,10), (0,10)

    // The span array holds 100 points: 99 segments fit, 100 leave only the ends.
    EXPECT_TRUE(in.FitQuad(out, false, 99));
    EXPECT_EQ(out.count, 1 + 2 * 99u);
    EXPECT_TRUE(in.FitQuad(out, false, 100));
    EXPECT_EQ(out.count, 2u);
    EXPECT_FALSE(in.FitQuad(out, false, 1));  // too few segments: a copy
    EXPECT_EQ(out.count, 4u);
}

TEST_F(CurveFitTest, FitQuadClosedRunsOnceAround) {
    CGePolyline in, out;
    Fill(in, kSquare);
    EXPECT_TRUE(in.FitQuad(out, true, 4));
    EXPECT_EQ(out.count, 16u);
    EXPECT_FALSE(out.IsClosed());
    ExpectPoint(out.First()->Point(), 0, 5);  // midpoint of the last and first vertex
    const CGePoint last = out.Last()->Point();
    EXPECT_FALSE(last.x == 0 && last.y == 5);
}

TEST_F(CurveFitTest, FitLinQuadKeepsFlaggedCorners) {
    CGePolyline in, out;
    Fill(in, {{0, 0}, {10, 0}, {10, 10}, {20, 10}});
    in.VertexAt(2)->flags = 4;
    EXPECT_TRUE(in.FitLinQuad(out, false, 4));
    EXPECT_EQ(in.First()->flags, 1);  // the open input's ends become corners
    EXPECT_EQ(in.Last()->flags, 1);
    const auto pts = Points(out);
    ASSERT_EQ(pts.size(), 6u);
    ExpectPoint(pts[1], 4.375, 0.625);
    ExpectPoint(pts[3], 9.375, 5.625);
    ExpectPoint(pts[4], 10, 10);  // the corner itself
    ExpectPoint(pts[5], 20, 10);

    // Closed, without flags: the same as the quadratic fit.
    CGePolyline quad;
    Fill(in, kSquare);
    in.FitLinQuad(out, true, 4);
    in.FitQuad(quad, true, 4);
    const auto a = Points(out), b = Points(quad);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        ExpectPoint(a[i], b[i].x, b[i].y, 0.0);
    // Segments below 2 copy and leave the input alone.
    Fill(in, {{0, 0}, {1, 0}, {1, 1}});
    EXPECT_FALSE(in.FitLinQuad(out, false, 1));
    EXPECT_EQ(in.First()->flags, 0);
}

TEST_F(CurveFitTest, FitCubicClosedSquareGivesFourSpans) {
    CGePolyline in, out;
    Fill(in, kSquare, true);
    const int n = 6;
    EXPECT_TRUE(in.FitCubic(out, true, n));
    const auto pts = Points(out);
    ASSERT_EQ(pts.size(), 4u * n);
    EXPECT_FALSE(out.IsClosed());
    for (int span = 0; span < 4; ++span) {
        const CGePoint& p0 = kSquare[(span + 3) % 4];
        const CGePoint& p1 = kSquare[span];
        const CGePoint& p2 = kSquare[(span + 1) % 4];
        const CGePoint& p3 = kSquare[(span + 2) % 4];
        for (int k = 0; k < n; ++k) {
            const CGePoint ref = BSplineRef(p0, p1, p2, p3, static_cast<double>(k) / n);
            ExpectPoint(pts[span * n + k], ref.x, ref.y, 1e-12);
        }
    }
}

TEST_F(CurveFitTest, FitCubicOpenDoublesItsEnds) {
    CGePolyline in, out;
    const std::vector<CGePoint> v = {{0, 0}, {4, 8}, {10, 0}};
    Fill(in, v);
    EXPECT_TRUE(in.FitCubic(out, false, 4));
    const auto pts = Points(out);
    ASSERT_EQ(pts.size(), 2u + 8u);
    ExpectPoint(pts[0], 0, 0);
    const CGePoint first = BSplineRef(v[0], v[0], v[1], v[2], 0.25);
    ExpectPoint(pts[2], first.x, first.y);
    const CGePoint second = BSplineRef(v[0], v[1], v[2], v[2], 0.5);
    ExpectPoint(pts[7], second.x, second.y);
    ExpectPoint(pts.back(), 10, 0);
    // 120 segments overflow the span array: only the ends remain.
    EXPECT_TRUE(in.FitCubic(out, false, 120));
    EXPECT_EQ(out.count, 2u);
    EXPECT_TRUE(in.FitCubic(out, false, 119));
    EXPECT_EQ(out.count, 2u + 2 * 119u);
}

TEST_F(CurveFitTest, FitBezierGroups) {
    const CGePoint a{0, 0}, b{2, 6}, c{8, 6}, d{10, 0};
    CGePolyline in, out;
    Fill(in, {a, b, c, d});
    EXPECT_TRUE(in.FitBezier(out, false, 4));
    auto pts = Points(out);
    ASSERT_EQ(pts.size(), 5u);
    for (int k = 1; k < 4; ++k) {
        const CGePoint ref = CubicBezierRef(a, b, c, d, k / 4.0);
        ExpectPoint(pts[k], ref.x, ref.y);
    }
    ExpectPoint(pts[4], 10, 0);

    // Weights: equal weights give the plain cubic; a heavier control pulls the curve toward it.
    for (CGeVertex* v = in.First(); v; v = v->Next())
        v->bulge = 2.5;
    in.FitBezier(out, false, 4);
    const CGePoint ref = CubicBezierRef(a, b, c, d, 0.5);
    ExpectPoint(Points(out)[2], ref.x, ref.y);
    in.VertexAt(1)->bulge = 10;
    in.VertexAt(0)->bulge = 0;  // reads as 1
    in.VertexAt(2)->bulge = 0;
    in.VertexAt(3)->bulge = 0;
    in.FitBezier(out, false, 2);
    const double w = 10 * 3 * 0.125;  // weighted basis of the heavy control at t = 1/2
    const double sum = 0.125 + w + 0.375 + 0.125;
    ExpectPoint(Points(out)[1], (w * b.x + 0.375 * c.x + 0.125 * d.x) / sum, (w * b.y + 0.375 * c.y) / sum);

    // Three vertices open: a quadratic span, then the last vertex.
    Fill(in, {a, b, c});
    in.FitBezier(out, false, 2);
    pts = Points(out);
    ASSERT_EQ(pts.size(), 3u);
    ExpectPoint(pts[1], 3.0, 4.5);
    ExpectPoint(pts[2], 8, 6);

    // Closed: four vertices give one cubic group and a straight closing segment back to the first.
    Fill(in, {a, b, c, d});
    in.FitBezier(out, true, 4);
    pts = Points(out);
    ASSERT_EQ(pts.size(), 6u);
    ExpectPoint(pts[4], 10, 0);
    ExpectPoint(pts[5], 0, 0);
    // Five: after the group one vertex remains, a quadratic control back to the first vertex.
    const CGePoint e{5, -5};
    Fill(in, {a, b, c, d, e});
    in.FitBezier(out, true, 2);
    pts = Points(out);
    ASSERT_EQ(pts.size(), 4u);
    ExpectPoint(pts[2], 10, 0);
    ExpectPoint(pts[3], 0.25 * d.x + 0.5 * e.x, 0.5 * e.y);
    // Three: a weighted cubic back to the first vertex.
    Fill(in, {a, b, c});
    in.FitBezier(out, true, 2);
    pts = Points(out);
    ASSERT_EQ(pts.size(), 2u);
    ExpectPoint(pts[1], 0.375 * b.x + 0.375 * c.x, 0.375 * b.y + 0.375 * c.y);
}

TEST_F(CurveFitTest, FitBulgeSamplesArcs) {
    CGePolyline in, out;
    Fill(in, {{0, 0}, {2, 0}, {2, 5}});
    in.First()->bulge = 1.0;  // half circle through (1, -1)
    EXPECT_TRUE(in.FitBulge(out, false, 64));
    const auto pts = Points(out);
    ASSERT_EQ(pts.size(), 34u);  // 33 arc points, of which the ends are the vertices, and the last vertex
    for (size_t i = 1; i < 32; ++i) {
        EXPECT_NEAR(std::hypot(pts[i].x - 1, pts[i].y), 1.0, 1e-12);
        EXPECT_LT(pts[i].y, 0.0);
    }
    ExpectPoint(pts[32], 2, 0);
    // Clamped to at least 16 per turn; a flat bulge gives no arc.
    in.FitBulge(out, false, 3);
    EXPECT_EQ(out.count, 3u + 7u);
    in.First()->bulge = 0.0005;
    in.FitBulge(out, false, 64);
    EXPECT_EQ(out.count, 3u);
    // Closed: the last vertex's bulge bends the closing segment.
    in.First()->bulge = 0;
    in.Last()->bulge = -0.5;
    in.FitBulge(out, true, 64);
    EXPECT_GT(out.count, 3u);
    EXPECT_FALSE(out.IsClosed());
    EXPECT_NE(out.Last()->x, 0.0);  // the first point is not repeated
}

TEST_F(CurveFitTest, FitRoundReplacesCorners) {
    CGePolyline in, out;
    Fill(in, {{0, 0}, {10, 0}, {10, 10}});
    in.VertexAt(1)->bulge = 2.0;  // corner radius
    EXPECT_TRUE(in.FitRound(out, false, 8));
    auto pts = Points(out);
    ASSERT_EQ(pts.size(), 4u);
    ExpectPoint(pts[1], 8, 0);
    ExpectPoint(pts[2], 10, 2);

    for (int segments : {16, 64, 2000}) {
        in.FitRound(out, false, segments);
        pts = Points(out);
        ASSERT_GE(pts.size(), 7u) << segments;
        ExpectPoint(pts[1], 8, 0, 1e-12);
        ExpectPoint(pts[pts.size() - 2], 10, 2, 1e-12);
        for (size_t i = 1; i + 1 < pts.size(); ++i)
            EXPECT_NEAR(std::hypot(pts[i].x - 8, pts[i].y - 2), 2.0, 1e-12);
    }
    in.FitRound(out, false, 16);
    EXPECT_EQ(out.count, 2u + 5u);  // a quarter turn at 16 per turn: five points computed directly

    // Closed square, every corner rounded: the output runs once round without repeating its start.
    Fill(in, kSquare);
    for (CGeVertex* v = in.First(); v; v = v->Next())
        v->bulge = 1.0;
    in.FitRound(out, true, 8);
    EXPECT_EQ(out.count, 8u);
    ExpectPoint(out.First()->Point(), 0, 1);
    ExpectPoint(out.Last()->Point(), 0, 9);

    // A corner that cannot be rounded (radius 0, too large, or straight on) stays a vertex.
    Fill(in, {{0, 0}, {10, 0}, {10, 10}, {20, 10}, {30, 10}});
    in.VertexAt(1)->bulge = 10.001;
    in.VertexAt(2)->bulge = 0;
    in.VertexAt(3)->bulge = 1;
    in.FitRound(out, false, 8);
    EXPECT_EQ(out.count, 5u);
}

TEST_F(CurveFitTest, RoundCornerParameters) {
    CGePoint t1, t2, mid;
    double bulge = 0;
    ASSERT_TRUE(GetRoundCornerPrm({0, 0}, {10, 0}, {10, 10}, 2, t1, t2, &bulge, &mid));
    ExpectPoint(t1, 8, 0);
    ExpectPoint(t2, 10, 2);
    EXPECT_NEAR(bulge, std::tan(std::numbers::pi / 8), 1e-12);
    ExpectPoint(mid, 8 + std::sqrt(2.0), 2 - std::sqrt(2.0), 1e-12);
    // Right turn: negative bulge, midpoint on the other side.
    ASSERT_TRUE(GetRoundCornerPrm({0, 0}, {10, 0}, {10, -10}, 2, t1, t2, &bulge, &mid));
    EXPECT_NEAR(bulge, -std::tan(std::numbers::pi / 8), 1e-12);
    ExpectPoint(mid, 8 + std::sqrt(2.0), -2 + std::sqrt(2.0), 1e-12);

    EXPECT_TRUE(GetRoundCornerPrm({0, 0}, {10, 0}, {10, 10}, 10, t1, t2));
    EXPECT_FALSE(GetRoundCornerPrm({0, 0}, {10, 0}, {10, 10}, 10.001, t1, t2));
    ASSERT_TRUE(GetRoundCornerPrm({0, 0}, {10, 0}, {10, 10}, 10.00005, t1, t2));
    ExpectPoint(t1, 10 - 9.99995, 0, 1e-9);
    EXPECT_FALSE(GetRoundCornerPrm({0, 0}, {10, 0}, {20, 0}, 1, t1, t2));
    EXPECT_FALSE(GetRoundCornerPrm({0, 0}, {10, 0}, {10, 10}, 0, t1, t2));
    EXPECT_FALSE(GetRoundCornerPrm({0, 0}, {10, 0}, {10, 0.00005}, 1, t1, t2));
    // A nearly straight corner with a radius just too large ends (no endless shrinking).
    const double turn = 1e-12;
    const double r = 10.0 / std::tan(turn / 2) + 0.5;
    EXPECT_TRUE(GetRoundCornerPrm({-10, 0}, {0, 0}, {10 * std::cos(turn), 10 * std::sin(turn)}, r, t1, t2));
}

TEST_F(CurveFitTest, FitSplineWithOnePointPerSpanReturnsTheVertices) {
    CGePolyline in, out;
    Fill(in, {{0, 0}, {3, 1}, {4, 5}, {9, 2}});
    in.FitSpline(out, 1);
    const auto pts = Points(out);
    ASSERT_EQ(pts.size(), 4u);
    ExpectPoint(pts[2], 4, 5, 0.0);
    in.FitSpline(out, 5);
    EXPECT_EQ(out.count, 1 + 3 * 5u);
    ExpectPoint(out.VertexAt(5)->Point(), 3, 1, 0.0);

    CGePolyline one;
    Fill(one, {{1, 1}});
    out.AddVertexXY(5, 5);
    one.FitSpline(out, 4);
    EXPECT_EQ(out.count, 0u);
    EXPECT_FALSE(one.FitSplineCopy(out, 4));
    EXPECT_EQ(out.count, 1u);
    EXPECT_FALSE(in.FitSplineCopy(out, 1));  // too few points per span: a copy
    EXPECT_EQ(out.count, 4u);
    EXPECT_TRUE(in.FitSplineCopy(out, 3));
    EXPECT_EQ(out.count, 1 + 3 * 3u);
}

TEST_F(CurveFitTest, FitSplineMatchesScipyNaturalSpline) {
    const std::vector<CGePoint> v = {{0, 0}, {3, 1}, {4, 5}, {4, 5}, {9, 2}, {12, 8}, {11, 12}};
    GeState().SkipRepeatedVertices = false;  // keep the zero-length chord in the input
    CGePolyline in;
    Fill(in, v);
    GeState().SkipRepeatedVertices = true;
    const int a = 4;
    size_t count = 0;
    ASSERT_TRUE(SplineToBuffer(in, a, count));
    ASSERT_EQ(count, 1 + 6 * static_cast<size_t>(a));

    std::string script = "import numpy as np\nfrom scipy.interpolate import CubicSpline\npts = np.array(" +
                         PointsPy(v) + ")\n";
    script += "h = np.hypot(*np.diff(pts, axis=0).T)\nh[h == 0] = 1e-7\n"
              "t = np.concatenate(([0.0], np.cumsum(h)))\n"
              "sx = CubicSpline(t, pts[:, 0], bc_type='natural')\nsy = CubicSpline(t, pts[:, 1], bc_type='natural')\n"
              "a = " + std::to_string(a) + "\n"
              "for i in range(len(h)):\n"
              "    for k in range(1, a):\n"
              "        u = t[i] + k * h[i] / a\n"
              "        print(repr(float(sx(u))), repr(float(sy(u))))\n";
    const auto output = RunSystemPython(script);
    if (!output)
        GTEST_FAIL() << "system Python with scipy not available";
    const CGePoint* buffer = GeState().SharedPointBuffer;
    const char* p = output->data();
    const char* end = p + output->size();
    for (size_t span = 0; span + 1 < v.size(); ++span) {
        ExpectPoint(buffer[span * a], v[span].x, v[span].y, 0.0);
        for (int k = 1; k < a; ++k) {
            double x = 0, y = 0;
            auto r = std::from_chars(p, end, x);
            ASSERT_EQ(r.ec, std::errc());
            r = std::from_chars(r.ptr + 1, end, y);
            ASSERT_EQ(r.ec, std::errc());
            p = r.ptr + 1;
            ExpectPoint(buffer[span * a + k], x, y, 1e-9);
        }
    }
    ExpectPoint(buffer[count - 1], 11, 12, 0.0);

    // Without repeated vertices the polyline fit gives exactly the buffer's points.
    CGePolyline plain, fitted;
    Fill(plain, {{0, 0}, {3, 1}, {4, 5}, {9, 2}, {12, 8}});
    count = 100;
    ASSERT_TRUE(SplineToBuffer(plain, a, count));
    plain.FitSpline(fitted, a);
    ASSERT_EQ(fitted.count, count - 100);
    size_t i = 100;
    for (const CGeVertex* v = fitted.First(); v; v = v->Next(), ++i)
        ExpectPoint(v->Point(), buffer[i].x, buffer[i].y, 0.0);
}

TEST_F(CurveFitTest, SplineToBufferNeverRunsPastTheBuffer) {
    CGePolyline two;
    Fill(two, {{0, 0}, {1, 1}});
    size_t count = 63989 - 10;
    EXPECT_TRUE(SplineToBuffer(two, 10, count));
    EXPECT_EQ(count, 63989u - 10 + 11);
    count = 63989 - 9;
    EXPECT_FALSE(SplineToBuffer(two, 10, count));
    EXPECT_EQ(count, 63989u - 9);

    // 641 vertices at 100 points per span write 64001 points: they fit from 15, not from 16.
    CGePolyline many;
    for (int i = 0; i < 641; ++i)
        many.AddVertexXY(i, (i % 7) * 0.5);
    CGePoint* buffer = GeState().SharedPointBuffer;
    constexpr size_t kCapacity = GeLibraryState::kSharedPointCapacity;
    buffer[kCapacity - 1] = CGePoint{-1, -1};
    buffer[16] = CGePoint{-2, -2};
    count = 16;
    EXPECT_FALSE(SplineToBuffer(many, 100, count));
    EXPECT_EQ(count, 16u);
    EXPECT_EQ(buffer[16].x, -2.0);  // nothing written
    EXPECT_EQ(buffer[kCapacity - 1].x, -1.0);
    count = 15;
    EXPECT_TRUE(SplineToBuffer(many, 100, count));
    EXPECT_EQ(count, kCapacity);
    ExpectPoint(buffer[kCapacity - 1], 640, (640 % 7) * 0.5, 0.0);

    // Far too many spans for any count, fewer than 2 vertices, or no points per span: refused.
    count = 0;
    EXPECT_FALSE(SplineToBuffer(many, 1000, count));
    CGePolyline one;
    Fill(one, {{0, 0}});
    EXPECT_FALSE(SplineToBuffer(one, 4, count));
    EXPECT_FALSE(SplineToBuffer(two, 0, count));
    count = 70000;
    EXPECT_FALSE(SplineToBuffer(two, 1, count));
    EXPECT_EQ(count, 70000u);
}

TEST_F(CurveFitTest, BezierBufferRoutines) {
    const CGePoint a{0, 0}, b{0, 4}, c{4, 4}, d{4, 0};
    size_t count = 10;
    ASSERT_TRUE(CubicBezierToBuffer(a, b, c, d, 4, count));
    EXPECT_EQ(count, 13u);
    const CGePoint mid = CubicBezierRef(a, b, c, d, 0.5);
    ExpectPoint(GeState().SharedPointBuffer[11], mid.x, mid.y);
    ASSERT_TRUE(QuadBezierToBuffer(a, b, c, 2, count));
    EXPECT_EQ(count, 14u);
    ExpectPoint(GeState().SharedPointBuffer[13], 1, 3);
    EXPECT_TRUE(QuadBezierToBuffer(a, b, c, 1, count));  // no interior points
    EXPECT_EQ(count, 14u);

    count = 63989 - 20;
    EXPECT_TRUE(CubicBezierToBuffer(a, b, c, d, 20, count));
    EXPECT_EQ(count, 63989u - 1);
    count = 63989 - 19;
    EXPECT_FALSE(CubicBezierToBuffer(a, b, c, d, 20, count));
    EXPECT_FALSE(QuadBezierToBuffer(a, b, c, 20, count));
    EXPECT_EQ(count, 63989u - 19);
    count = 1000000;
    EXPECT_FALSE(QuadBezierToBuffer(a, b, c, -999000, count));
}

TEST_F(CurveFitTest, ArrayEvaluatorsCheckCapacity) {
    CGePoint out[8];
    size_t pos = 2;
    EXPECT_FALSE(QuadBezierToArray({0, 0}, {1, 2}, {2, 0}, 6, out, pos, 8));  // 2 + 6 reaches the capacity
    EXPECT_EQ(pos, 2u);
    EXPECT_TRUE(QuadBezierToArray({0, 0}, {1, 2}, {2, 0}, 5, out, pos, 8));
    EXPECT_EQ(pos, 7u);
    ExpectPoint(out[2], 0, 0);
    ExpectPoint(out[4], 0.8, 0.96);
    pos = 0;
    EXPECT_FALSE(CubicBSplineToArray({0, 0}, {1, 0}, {2, 0}, {3, 0}, 8, out, pos, 8));
    EXPECT_FALSE(CubicBSplineToArray({0, 0}, {1, 0}, {2, 0}, {3, 0}, 0, out, pos, 8));
    EXPECT_TRUE(CubicBSplineToArray({0, 0}, {1, 0}, {2, 0}, {3, 0}, 4, out, pos, 8));
    EXPECT_EQ(pos, 4u);
    ExpectPoint(out[2], 1.5, 0);  // a straight, evenly spaced control polygon is reproduced
    pos = 9;
    EXPECT_FALSE(QuadBezierToArray({0, 0}, {1, 2}, {2, 0}, 1, out, pos, 8));

    // The vertex forms: P0 is skipped when it equals the last vertex exactly.
    CGePolyline poly;
    poly.AddVertexXY(0, 0);
    CGeVertex* last = QuadBezierToVertices({0, 0}, {1, 2}, {2, 0}, 4, poly);
    EXPECT_EQ(poly.count, 4u);
    EXPECT_EQ(last, poly.Last());
    CubicBezierToVertices({5, 5}, {5, 6}, {6, 6}, {6, 5}, 2, poly);
    EXPECT_EQ(poly.count, 6u);
    QuadBezierToPolyline({0, 0}, {1, 2}, {2, 0}, 1, poly);
    EXPECT_EQ(poly.count, 6u);
    CubicBSplineToVertices({0, 0}, {1, 0}, {2, 0}, {3, 0}, 3, poly);
    EXPECT_EQ(poly.count, 9u);
}

TEST_F(CurveFitTest, QuadSplineToArray) {
    CGePoint out[200];
    const CGePoint three[] = {{0, 0}, {2, 4}, {4, 0}};
    size_t pos = 5;
    EXPECT_TRUE(QuadSplineToArray(three, 3, 2, out, pos, 200));
    EXPECT_EQ(pos, 8u);
    ExpectPoint(out[5], 0, 0);
    ExpectPoint(out[6], 2, 2);
    ExpectPoint(out[7], 4, 0);

    // Four points: two spans meeting at the midpoint of the two controls.
    const CGePoint four[] = {{0, 0}, {0, 4}, {4, 4}, {4, 0}};
    pos = 0;
    EXPECT_TRUE(QuadSplineToArray(four, 4, 2, out, pos, 200));
    EXPECT_EQ(pos, 5u);
    ExpectPoint(out[1], 0.5, 3);
    ExpectPoint(out[2], 2, 4);
    ExpectPoint(out[3], 3.5, 3);

    // Two points are written without moving the position; n <= 1 copies.
    pos = 10;
    EXPECT_TRUE(QuadSplineToArray(four, 2, 5, out, pos, 200));
    EXPECT_EQ(pos, 10u);
    ExpectPoint(out[11], 0, 4);
    EXPECT_TRUE(QuadSplineToArray(four, 4, 1, out, pos, 200));
    EXPECT_EQ(pos, 14u);
    EXPECT_TRUE(QuadSplineToArray(four, 1, 5, out, pos, 200));
    EXPECT_EQ(pos, 14u);

    // Not enough room: refused, nothing written.
    out[3] = CGePoint{-7, -7};
    pos = 0;
    EXPECT_FALSE(QuadSplineToArray(three, 3, 4, out, pos, 4));
    EXPECT_EQ(pos, 0u);
    EXPECT_EQ(out[3].x, -7.0);
    EXPECT_FALSE(QuadSplineToArray(three, 3, 4, nullptr, pos, 4));

    // The 140-interior-point limit: 9 points give 7 spans; 20 interior points each reach 140 in the last
    // span, which stops the contour without moving the position. 147 entries are written.
    std::vector<CGePoint> nine;
    for (int i = 0; i < 9; ++i)
        nine.push_back(CGePoint{static_cast<double>(i), static_cast<double>(i % 2)});
    pos = 0;
    EXPECT_FALSE(QuadSplineToArray(nine.data(), 9, 21, out, pos, 146));
    EXPECT_TRUE(QuadSplineToArray(nine.data(), 9, 21, out, pos, 147));
    EXPECT_EQ(pos, 0u);
    EXPECT_TRUE(QuadSplineToArray(nine.data(), 8, 21, out, pos, 200));
    EXPECT_EQ(pos, 6u * 21 + 1);
}
