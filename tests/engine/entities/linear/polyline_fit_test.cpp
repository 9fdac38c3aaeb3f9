// The curve fits of polylines: the points of each fit kind, the limits of the shared buffer, the step counts,
// and the curve checked against independent computations (SciPy's natural spline, Shapely's areas).

#include <cmath>
#include <numbers>
#include <sstream>

#include "polyline_test_support.h"
#include "foundation/geometry/curve_util.h"

namespace {

using gecurve::kPi;

double Dist(const CGePoint& a, const CGePoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

std::vector<CGePoint> Fit(const VzDbPolyline& pl, int32_t requested, double unitsPerPixel = 0.0) {
    std::vector<CGePoint> pts;
    std::vector<int32_t> numbers;
    VzFitSink sink(pts, numbers);
    pl.RunFit(VzFitRequest{nullptr, requested, unitsPerPixel}, sink);
    return pts;
}

}  // namespace

TEST_F(PolylineTest, TinyBulgeIsStraightAndBulgeOneIsAHalfCircle) {
    VzDbPolyline* flat = Pline({{0, 0, 0.0005}, {2, 0}});
    CGePolyline out;
    ASSERT_TRUE(flat->GetPoints(out, true, false));
    EXPECT_EQ(out.Count(), 2u);

    VzDbPolyline* half = Pline({{0, 0, 1.0}, {2, 0}});
    ASSERT_TRUE(half->GetPoints(out, true, false));
    const std::vector<CGePoint> pts = Points(out);
    ASSERT_GT(pts.size(), 100u);  // 512 segments per turn when fine
    for (const CGePoint& p : pts) {
        EXPECT_NEAR(Dist(p, CGePoint{1, 0}), 1.0, 1e-12);
        EXPECT_LE(p.y, 1e-12);  // counter-clockwise from (0, 0) to (2, 0) runs below the chord
    }
    EXPECT_NEAR(half->CurrentLength(), kPi, 1e-12);
}

TEST_F(PolylineTest, ClosedTriangleGivesThreePointsAndTheClosingRepeatOnRequest) {
    VzDbPolyline* tri = Pline({{0, 0}, {4, 0}, {0, 3}}, kFitBulge, true);
    tri->FitBulge(nullptr, 0, 0.0);
    EXPECT_EQ(GeState().SharedPointCount, 3u);

    CGePolyline out;
    ASSERT_TRUE(tri->GetPoints(out, false, true));
    const std::vector<CGePoint> pts = Points(out);
    ASSERT_EQ(pts.size(), 4u);
    EXPECT_EQ(pts.front().x, pts.back().x);
    EXPECT_EQ(pts.front().y, pts.back().y);
    EXPECT_FALSE(out.IsClosed());

    ASSERT_TRUE(tri->GetPoints(out, false, false));
    EXPECT_EQ(out.Count(), 3u);
    EXPECT_TRUE(out.IsClosed());
}

TEST_F(PolylineTest, SplineOfTwoVerticesLeavesThePointListAlone) {
    VzDbPolyline* pl = Pline({{0, 0}, {5, 5}}, kFitSpline);
    CGePolyline out;
    out.AddVertexXY(9, 9);
    out.AddVertexXY(8, 8);
    EXPECT_FALSE(pl->GetPoints(out, true, true));
    const std::vector<CGePoint> pts = Points(out);
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[0].x, 9);
}

TEST_F(PolylineTest, BezierGroupsOfFourFiveAndSixVertices) {
    struct Case {
        size_t vertices;
        size_t points;
    };
    // Step count 10: a cubic adds 9 inner points, a quadratic too.
    for (const Case c : {Case{4, 11}, Case{5, 12}, Case{6, 21}}) {
        std::vector<PlVertexSpec> vs;
        for (size_t i = 0; i < c.vertices; ++i)
            vs.push_back({double(i), (i % 3 == 0) ? 0.0 : 2.0});
        VzDbPolyline* pl = Pline(vs, kFitBezier);
        const std::vector<CGePoint> pts = Fit(*pl, 10);
        ASSERT_EQ(pts.size(), c.points) << c.vertices << " vertices";
        EXPECT_EQ(pts.back().x, double(c.vertices - 1));
        if (c.vertices == 5) {
            // A straight segment from the fourth vertex to the fifth.
            EXPECT_EQ(pts[10].x, 3.0);
            EXPECT_EQ(pts[11].x, 4.0);
        }
        if (c.vertices == 6) {
            // The middle of the closing quadratic D, E, F.
            const CGePoint mid = pts[11 + 4];
            EXPECT_NEAR(mid.x, 0.25 * 3 + 0.5 * 4 + 0.25 * 5, 1e-12);
            EXPECT_NEAR(mid.y, 0.25 * 0 + 0.5 * 2 + 0.25 * 2, 1e-12);
        }
    }
}

TEST_F(PolylineTest, FinePointsOfABezierPolylineDoNotDependOnTheLastDrawing) {
    VzDbPolyline* pl = Pline({{0, 0}, {1, 2}, {2, 2}, {3, 0}}, kFitBezier);
    CurveState().Reset();
    CGePolyline before;
    ASSERT_TRUE(pl->GetPoints(before, true, false));
    EXPECT_EQ(before.Count(), 51u);  // 50 steps of the one cubic curve
    // A draw at the drawing's resolution remembers its count for the Bezier routines ...
    VzDrawBuffer buffer = Buffer();
    buffer.segmentCount = 0;
    pl->Draw(buffer);
    EXPECT_EQ(CurveState().BezierStepCache, drawing->units.splineResolution);
    // ... which the fine points do not take.
    CGePolyline after;
    ASSERT_TRUE(pl->GetPoints(after, true, false));
    EXPECT_EQ(after.Count(), before.Count());
    CurveState().Reset();
    EXPECT_EQ(CurveState().BezierStepCache, 0);
}

TEST_F(PolylineTest, BezierStepCountFollowsTheControlPolygonOnScreen) {
    const CGePoint c[4] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    struct Case {
        double unitsPerPixel;
        int32_t steps;
    };
    // 30 units of control polygon: 30 px -> 3, 3 px -> 3, 0.3 -> 100 px -> 5, 0.1 -> 300 px -> 20, tiny -> 50.
    for (const Case k : {Case{1.0, 3}, Case{0.3, 5}, Case{0.1, 20}, Case{0.001, 50}})
        EXPECT_EQ(BezierStepCount(4, c, nullptr, -1, k.unitsPerPixel, 20), k.steps) << k.unitsPerPixel;
    EXPECT_EQ(BezierStepCount(4, c, nullptr, -1, -1.0, 20), 50);  // the cache
    EXPECT_EQ(BezierStepCount(4, c, nullptr, 7, 1.0, 20), 7);
    EXPECT_EQ(BezierStepCount(4, c, nullptr, 0, 1.0, 20), 20);
}

TEST_F(PolylineTest, RoundCornersArcsChamfersAndSharpCorners) {
    VzDbPolyline* pl = Pline({{0, 0}, {10, 0, 2.0}, {10, 10}}, kFitRound);
    std::vector<CGePoint> pts = Fit(*pl, 64);
    ASSERT_GE(pts.size(), 5u);
    EXPECT_EQ(pts.front().x, 0);
    EXPECT_EQ(pts.back().y, 10);
    for (size_t i = 1; i + 1 < pts.size(); ++i)
        EXPECT_NEAR(Dist(pts[i], CGePoint{8, 2}), 2.0, 1e-9) << i;
    EXPECT_NEAR(pl->CurrentLength(), 8 + kPi + 8, 1e-9);

    pl->plineFlags |= kPlineChamfer;
    pts = Fit(*pl, 64);
    ASSERT_EQ(pts.size(), 4u);
    EXPECT_NEAR(pts[1].x, 8, 1e-12);
    EXPECT_NEAR(pts[2].y, 2, 1e-12);

    // A radius whose tangent would be longer than the shorter side leaves the corner sharp.
    VzDbPolyline* sharp = Pline({{0, 0}, {1, 0, 5.0}, {1, 10}}, kFitRound);
    pts = Fit(*sharp, 64);
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_EQ(pts[1].x, 1);
    EXPECT_EQ(pts[1].y, 0);
}

TEST_F(PolylineTest, QuadraticCubicAndLinearQuadraticSpans) {
    // Quadratic: one curve from the first vertex to the last, the second vertex its control point.
    VzDbPolyline* quad = Pline({{0, 0}, {4, 4}, {8, 0}}, kFitQuad);
    std::vector<CGePoint> pts = Fit(*quad, 4);
    ASSERT_EQ(pts.size(), 5u);
    EXPECT_NEAR(pts[2].x, 4, 1e-12);
    EXPECT_NEAR(pts[2].y, 2, 1e-12);  // 0.25 * 0 + 0.5 * 4 + 0.25 * 0

    // Cubic, closed square: one span per vertex, starting at (P3 + 4 P0 + P1) / 6.
    VzDbPolyline* cubic = Pline({{0, 0}, {6, 0}, {6, 6}, {0, 6}}, kFitCubic, true);
    pts = Fit(*cubic, 5);
    ASSERT_EQ(pts.size(), 20u);
    EXPECT_NEAR(pts[0].x, (0 + 0 + 6) / 6.0, 1e-12);
    EXPECT_NEAR(pts[0].y, (6 + 0 + 0) / 6.0, 1e-12);

    // Linear-quadratic: the middle vertex (bulge 1) is a control point, the others lie on the curve.
    VzDbPolyline* lq = Pline({{0, 0}, {5, 5, 1.0}, {10, 0}}, kFitLinQuad);
    pts = Fit(*lq, 4);
    ASSERT_EQ(pts.size(), 5u);
    EXPECT_EQ(pts[0].x, 0);
    EXPECT_NEAR(pts[2].x, 5, 1e-12);
    EXPECT_NEAR(pts[2].y, 2.5, 1e-12);
    EXPECT_EQ(pts[4].x, 10);
}

TEST_F(PolylineTest, SharedBufferStopsAt64000PointsButGetPointsGivesEvery) {
    VzDbPolyline* pl = ZigZag(70000);
    pl->FitBulge(nullptr, 0, 0.0);
    EXPECT_EQ(GeState().SharedPointCount, 64000u);

    CGePolyline out;
    ASSERT_TRUE(pl->GetPoints(out, true, false));
    EXPECT_EQ(out.Count(), 70000u);
    EXPECT_EQ(out.Last()->x, 69999.0);
    // Length over every segment, not only those the shared buffer held.
    EXPECT_NEAR(pl->CurrentLength(), 69999 * std::sqrt(2.0), 1e-6);
}

TEST_F(PolylineTest, PointsCarryTheNumberOfTheirVertex) {
    VzDbPolyline* pl = Pline({{0, 0}, {2, 0, 1.0}, {4, 0}, {6, 0}});
    std::vector<CGePoint> pts;
    std::vector<int32_t> numbers;
    ASSERT_TRUE(pl->GetPointsWithVertices(pts, numbers, false, false));
    ASSERT_EQ(pts.size(), numbers.size());
    EXPECT_EQ(numbers.front(), 0);
    EXPECT_EQ(numbers.back(), 3);
    for (size_t i = 0; i < pts.size(); ++i)
        if (pts[i].x > 2 && pts[i].x < 4)
            EXPECT_EQ(numbers[i], 1) << i;  // the arc points belong to the vertex that starts the arc
}

TEST_F(PolylineTest, AdaptiveArcCountFollowsTheRadiusOnScreen) {
    VzFitRequest rq{nullptr, -1, 1.0};
    EXPECT_EQ(ArcSegmentCount(kFitBulge, false, 1.0, rq, 128), 0);    // below 2 px
    EXPECT_EQ(ArcSegmentCount(kFitBulge, false, 3.0, rq, 128), 1);    // middle point only
    EXPECT_EQ(ArcSegmentCount(kFitBulge, false, 10.0, rq, 128), 16);
    EXPECT_EQ(ArcSegmentCount(kFitBulge, false, 100.0, rq, 128), 64);
    EXPECT_EQ(ArcSegmentCount(kFitBulge, false, 5000.0, rq, 128), 512);
    EXPECT_EQ(ArcSegmentCount(kFitBulge, true, 3.0, rq, 128), 0);     // the multiline has no middle point
    EXPECT_EQ(ArcSegmentCount(kFitRound, false, 5.0, rq, 128), 0);
    EXPECT_EQ(ArcSegmentCount(kFitBulge, false, 3.0, VzFitRequest{nullptr, 0, 1.0}, 128), 128);
    EXPECT_EQ(ArcSegmentCount(kFitBulge, false, 3.0, VzFitRequest{nullptr, -1, -1.0}, 128), 512);

    // The middle point of a small arc.
    VzDbPolyline* pl = Pline({{0, 0, 1.0}, {6, 0}});
    const std::vector<CGePoint> pts = Fit(*pl, -1, 1.0);
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_NEAR(pts[1].x, 3, 1e-12);
    EXPECT_NEAR(pts[1].y, -3, 1e-12);
}

TEST_F(PolylineTest, FitSplineMatchesSciPysNaturalSpline) {
    if (!HasPythonModule("scipy"))
        GTEST_FAIL() << "scipy is not installed";
    const std::vector<PlVertexSpec> vs = {{0, 0}, {3, 4}, {7, 3}, {9, -2}, {14, 0}};
    VzDbPolyline* pl = Pline(vs, kFitSpline);
    const int n = 8;
    const std::vector<CGePoint> pts = Fit(*pl, n);
    ASSERT_EQ(pts.size(), 1 + 4u * n);

    std::ostringstream prog;
    prog.precision(17);
    prog << "import numpy as np\nfrom scipy.interpolate import CubicSpline\n";
    prog << "x=np.array([";
    for (const auto& v : vs)
        prog << v.x << ",";
    prog << "])\ny=np.array([";
    for (const auto& v : vs)
        prog << v.y << ",";
    prog << "])\n";
    prog << "t=np.concatenate([[0],np.cumsum(np.hypot(np.diff(x),np.diff(y)))])\n"
            "sx=CubicSpline(t,x,bc_type='natural'); sy=CubicSpline(t,y,bc_type='natural')\n"
            "s=[t[0]]\n"
            "for i in range(len(t)-1):\n"
            "    h=t[i+1]-t[i]\n"
            "    s += [t[i]+k*h/"
         << n << " for k in range(1," << n << ")] + [t[i+1]]\n"
         << "for v in s: print('%.17g %.17g' % (sx(v), sy(v)))\n";
    std::istringstream out(RunSystemPython(prog.str()).value_or(""));
    size_t i = 0;
    double x = 0, y = 0;
    while (out >> x >> y) {
        ASSERT_LT(i, pts.size());
        EXPECT_NEAR(pts[i].x, x, 1e-9) << i;
        EXPECT_NEAR(pts[i].y, y, 1e-9) << i;
        ++i;
    }
    EXPECT_EQ(i, pts.size());
}

TEST_F(PolylineTest, BulgeAndRoundPolylineMeasuresMatchShapely) {
    if (!HasPythonModule("shapely"))
        GTEST_FAIL() << "shapely is not installed";
    // A closed outline with an outward arc, an inward arc and straight sides.
    const std::vector<PlVertexSpec> vs = {{0, 0, 0.4}, {10, 0}, {10, 6, -0.3}, {4, 8}, {0, 6}};
    VzDbPolyline* pl = Pline(vs, kFitBulge, true);
    std::ostringstream prog;
    prog.precision(17);
    prog << "import math\nfrom shapely.geometry import Polygon, box\n";
    prog << "v=[";
    for (const auto& p : vs)
        prog << "(" << p.x << "," << p.y << "," << p.bulge << "),";
    prog << "]\n"
            "pts=[]; length=0.0\n"
            "for i,(x,y,b) in enumerate(v):\n"
            "    nx,ny,_=v[(i+1)%len(v)]\n"
            "    pts.append((x,y))\n"
            "    c=math.hypot(nx-x,ny-y)\n"
            "    if b==0: length+=c; continue\n"
            "    sw=4*math.atan(b); r=c/(2*math.sin(abs(sw)/2))\n"
            "    length+=r*abs(sw)\n"
            "    mx,my=(x+nx)/2,(y+ny)/2; dx,dy=(nx-x)/c,(ny-y)/c\n"
            "    s=r*math.cos(sw/2)*(1 if b>0 else -1)\n"
            "    cx,cy=mx-dy*s,my+dx*s\n"
            "    a0=math.atan2(y-cy,x-cx)\n"
            "    N=20000\n"
            "    for k in range(1,N): a=a0+sw*k/N; pts.append((cx+r*math.cos(a),cy+r*math.sin(a)))\n"
            "poly=Polygon(pts)\n"
            "print('%.17g %.17g' % (poly.area, length))\n"
            "rounded=box(2,2,8,8).buffer(2,resolution=4096)\n"
            "print('%.17g %.17g' % (rounded.area, rounded.length))\n";
    std::istringstream out(RunSystemPython(prog.str()).value_or(""));
    double area = 0, length = 0, roundArea = 0, roundLength = 0;
    ASSERT_TRUE(out >> area >> length >> roundArea >> roundLength);
    pl->Update();
    EXPECT_NEAR(pl->area, area, 1e-6);
    EXPECT_NEAR(pl->length, length, 1e-9);

    // A square of side 10 whose corners are rounded with radius 2.
    VzDbPolyline* rounded = Pline({{0, 0, 2}, {10, 0, 2}, {10, 10, 2}, {0, 10, 2}}, kFitRound, true);
    EXPECT_NEAR(rounded->area, roundArea, 1e-5);
    EXPECT_NEAR(rounded->length, roundLength, 1e-5);
    EXPECT_NEAR(rounded->area, 84 + 4 * kPi, 1e-9);
}

TEST_F(PolylineTest, MeasuresDoNotDependOnAnEarlierDraw) {
    for (int32_t kind : {kFitQuad, kFitCubic, kFitSpline, kFitBezier, kFitLinQuad}) {
        VzDbPolyline* pl = Pline({{0, 0}, {3, 5, 1.0}, {8, 4}, {12, -1, 1.0}, {15, 3}}, kind, true);
        pl->MarkChanged();
        const double before = pl->CurrentLength();
        const double areaBefore = pl->CurrentArea();
        EXPECT_GT(before, 0.0) << kind;
        VzDrawBuffer buffer = Buffer();
        buffer.segmentCount = 5;
        pl->Draw(buffer);
        pl->Update();
        EXPECT_DOUBLE_EQ(pl->length, before) << kind;
        EXPECT_DOUBLE_EQ(pl->area, areaBefore) << kind;
        EXPECT_DOUBLE_EQ(pl->GetLength(), before) << kind;
        // A vertex moved behind the cache's back shows in the next read of a changed polyline.
        pl->LastVertex()->x += 10;
        pl->MarkChanged();
        EXPECT_GT(pl->GetLength(), before) << kind;
    }
}

TEST_F(PolylineTest, TwoHalfCirclesEncloseTheFullCircle) {
    // Two vertices joined by two half circles: the circle of radius 2 around (2, 0), either way round.
    for (double b : {1.0, -1.0}) {
        VzDbPolyline* pl = Pline({{0, 0, b}, {4, 0, b}}, kFitBulge, true);
        EXPECT_NEAR(pl->area, 4 * kPi, 1e-12) << b;
        EXPECT_NEAR(pl->length, 4 * kPi, 1e-12) << b;
    }
}

TEST_F(PolylineTest, AreaOfALargeBulgeOutlineIsComputedInOnePass) {
    // A regular 100000-gon with every side bowed outwards: the area of the polygon plus every arc segment.
    const size_t n = 100000;
    std::vector<PlVertexSpec> vs(n);
    const double r = 1000.0;
    for (size_t i = 0; i < n; ++i) {
        const double a = 2 * kPi * double(i) / double(n);
        vs[i] = PlVertexSpec{r * std::cos(a), r * std::sin(a), -0.01};
    }
    VzDbPolyline* pl = Pline(vs, kFitBulge, true);
    const double side = 2 * r * std::sin(kPi / double(n));
    const double sweep = 4 * std::atan(0.01);
    const double radius = side / (2 * std::sin(sweep / 2));
    const double segment = radius * radius / 2 * (sweep - std::sin(sweep));
    const double polygon = 0.5 * double(n) * r * r * std::sin(2 * kPi / double(n));
    EXPECT_NEAR(pl->area, polygon + double(n) * segment, 1e-6 * polygon);
}

// Measuring a fit as its points come gives exactly the figures of its points kept in a list (length with and
// without the closing segment, area, box, count and last point), for every fit kind, on outlines that turn
// back on themselves, lie far from the origin, repeat their points or have too few vertices.
TEST_F(PolylineTest, AFitMeasuredAsItComesGivesTheFiguresOfItsPoints) {
    std::vector<PlVertexSpec> zigzag, far, bezier;
    for (int i = 0; i < 200; ++i)
        zigzag.push_back({i * 1.5, i % 2 ? 50.0 : -50.0, i % 3 == 0 ? 0.5 : 0.0});
    for (int i = 0; i < 40; ++i)
        far.push_back({1e9 + std::cos(i * 0.7) * 3.0, -1e9 + std::sin(i * 1.3) * 2.0, i % 4 == 0 ? -0.8 : 0.0});
    for (int i = 0; i < 301; ++i)
        bezier.push_back({std::fmod(i * 7.3, 500.0), std::fmod(i * 11.9, 700.0)});
    const std::vector<std::vector<PlVertexSpec>> shapes = {
        zigzag, far, bezier, {{1, 1}, {1, 1}, {1, 1, 0.3}, {5, 2}, {5, 2}}, {{0, 0}, {3, 4}}, {{2, 2}}};
    for (const std::vector<PlVertexSpec>& vs : shapes) {
        for (int32_t kind : {kFitBulge, kFitQuad, kFitCubic, kFitBezier, kFitSpline, kFitRound, kFitLinQuad}) {
            for (bool closed : {false, true}) {
                for (int32_t requested : {30, 64}) {
                    SCOPED_TRACE(::testing::Message() << vs.size() << " vertices, kind " << kind << ", closed "
                                                      << closed << ", " << requested);
                    VzDbPolyline* pl = Pline(vs, kind, closed);
                    const std::vector<CGePoint> pts = Fit(*pl, requested);
                    VzFitMeasure m;
                    VzFitSink sink(m);
                    pl->RunFit(VzFitRequest{nullptr, requested, 0.0}, sink);
                    ASSERT_EQ(m.count, pts.size());
                    ASSERT_EQ(sink.Count(), pts.size());
                    double len = -1, area = -1;
                    m.Result(closed, len, area);
                    // The figures of the kept points, added up in their order.
                    double refLen = 0, cross = 0;
                    CGeLine box{};
                    for (size_t i = 0; i < pts.size(); ++i) {
                        if (i == 0) {
                            box = CGeLine{pts[i].x, pts[i].y, pts[i].x, pts[i].y};
                            continue;
                        }
                        refLen += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
                        cross += pts[i - 1].x * pts[i].y - pts[i].x * pts[i - 1].y;
                        box = CGeLine{std::min(box.x1, pts[i].x), std::min(box.y1, pts[i].y),
                                      std::max(box.x2, pts[i].x), std::max(box.y2, pts[i].y)};
                    }
                    double refArea = 0;
                    if (pts.size() >= 2 && closed)
                        refLen += std::hypot(pts[0].x - pts.back().x, pts[0].y - pts.back().y);
                    if (pts.size() > 2)
                        refArea = std::fabs(cross + (pts.back().x * pts[0].y - pts[0].x * pts.back().y)) / 2;
                    EXPECT_EQ(len, pts.size() >= 2 ? refLen : 0.0);
                    EXPECT_EQ(area, refArea);
                    if (pts.empty())
                        continue;
                    EXPECT_EQ(m.box.x1, box.x1);
                    EXPECT_EQ(m.box.y1, box.y1);
                    EXPECT_EQ(m.box.x2, box.x2);
                    EXPECT_EQ(m.box.y2, box.y2);
                    CGePoint last;
                    ASSERT_TRUE(sink.LastPoint(last));
                    EXPECT_EQ(last.x, pts.back().x);
                    EXPECT_EQ(last.y, pts.back().y);
                    EXPECT_EQ(sink.Points(), nullptr);
                }
            }
        }
    }
}
