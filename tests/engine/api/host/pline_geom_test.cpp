// Measuring along polylines through the exports, checked against shapely where it applies.

#include "pline_test_util.h"

namespace {

// An open zig-zag and a closed concave outline (an L), straight segments only.
const std::vector<PlinePt> kZigZag{{0, 0}, {30, 0}, {30, 40}, {-5, 12.5}, {-5, -7}};
const std::vector<PlinePt> kLShape{{0, 0}, {20, 0}, {20, 5}, {6, 5}, {6, 15}, {0, 15}};

}  // namespace

TEST_F(HostTest, PlinePointAtDistanceMatchesShapely) {
    HANDLE pl = MakePline(model, kZigZag);
    const double length = vzPropGetFloat(pl, VZ_PROP_PLINE_LENGTH);
    std::vector<double> dists;
    for (double d = 0.0; d <= length; d += length / 17.0)
        dists.push_back(d);
    std::string script = "from shapely.geometry import LineString\nl = LineString(" + PyPoints(kZigZag) +
                         ")\nprint(l.length)\n";
    for (double d : dists)
        script += "p = l.interpolate(" + Num(d) + "); print(p.x, p.y)\n";
    const std::vector<double> ref = Numbers(RunPython(script));
    ASSERT_EQ(ref.size(), 1 + 2 * dists.size()) << "python3 with shapely is needed";
    EXPECT_NEAR(length, ref[0], 1e-9);
    for (size_t i = 0; i < dists.size(); ++i) {
        double x = 0, y = 0, a = 0;
        ASSERT_EQ(vzPlineGetPoint(pl, dists[i], &x, &y, &a), 1) << dists[i];
        EXPECT_NEAR(x, ref[1 + 2 * i], 1e-9);
        EXPECT_NEAR(y, ref[2 + 2 * i], 1e-9);
    }
    // The direction is that of the segment holding the point; null outputs are skipped.
    double a = 0;
    ASSERT_EQ(vzPlineGetPoint(pl, 35.0, nullptr, nullptr, &a), 1);
    EXPECT_NEAR(a, M_PI / 2, 1e-12);
    // Beyond the length: 0.
    EXPECT_EQ(vzPlineGetPoint(pl, length + 1.0, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(vzPlineGetPoint(model, 1.0, nullptr, nullptr, nullptr), 0);
}

TEST_F(HostTest, PlineDistanceFromPointMatchesShapely) {
    HANDLE pl = MakePline(model, kZigZag);
    const std::vector<PlinePt> probes{{10, 5}, {31, 20}, {-20, -20}, {0, 30}, {12, 0}, {50, 50}};
    std::string script = "from shapely.geometry import LineString, Point\nl = LineString(" + PyPoints(kZigZag) +
                         ")\n";
    for (const PlinePt& p : probes) {
        script += "q = Point(" + Num(p.x) + ", " + Num(p.y) + "); n = l.interpolate(l.project(q)); ";
        script += "print(l.distance(q), n.x, n.y, l.project(q))\n";
    }
    const std::vector<double> ref = Numbers(RunPython(script));
    ASSERT_EQ(ref.size(), 4 * probes.size()) << "python3 with shapely is needed";
    for (size_t i = 0; i < probes.size(); ++i) {
        double nx = 0, ny = 0, along = 0;
        const double d = vzPlineGetDist(pl, probes[i].x, probes[i].y, &nx, &ny, &along);
        EXPECT_NEAR(d, ref[4 * i], 1e-9) << i;
        EXPECT_NEAR(nx, ref[4 * i + 1], 1e-9) << i;
        EXPECT_NEAR(ny, ref[4 * i + 2], 1e-9) << i;
        EXPECT_NEAR(along, ref[4 * i + 3], 1e-9) << i;
    }
    EXPECT_EQ(vzPlineGetDist(nullptr, 0, 0, nullptr, nullptr, nullptr), -1.0);
    EXPECT_EQ(vzPlineGetDist(model, 0, 0, nullptr, nullptr, nullptr), -1.0);
    EXPECT_NEAR(vzPlineGetDist(pl, 10, 5, nullptr, nullptr, nullptr), 5.0, 1e-12);
}

TEST_F(HostTest, PlineContainPointMatchesShapelyAndReportsTheOutline) {
    HANDLE pl = MakePline(model, kLShape, true);
    std::vector<PlinePt> probes;
    for (double x = -1.5; x <= 21.5; x += 2.3)
        for (double y = -1.25; y <= 16; y += 1.7)
            probes.push_back(PlinePt{x, y});
    std::string script = "from shapely.geometry import Polygon, Point\ng = Polygon(" + PyPoints(kLShape) + ")\n";
    script += "for p in " + PyPoints(probes) + ":\n    print(1 if g.contains(Point(p)) else 0)\n";
    const std::vector<double> ref = Numbers(RunPython(script));
    ASSERT_EQ(ref.size(), probes.size()) << "python3 with shapely is needed";
    for (size_t i = 0; i < probes.size(); ++i)
        EXPECT_EQ(vzPlineContainPoint(pl, probes[i].x, probes[i].y), static_cast<int>(ref[i]))
            << probes[i].x << ", " << probes[i].y;
    // On an edge, on the closing edge and on a vertex: 2.
    EXPECT_EQ(vzPlineContainPoint(pl, 10, 0), 2);
    EXPECT_EQ(vzPlineContainPoint(pl, 0, 7), 2);
    EXPECT_EQ(vzPlineContainPoint(pl, 6, 10), 2);
    EXPECT_EQ(vzPlineContainPoint(model, 1, 1), 0);
    // An open polyline is taken as drawn and closed for the test, as the outline a fill would take.
    EXPECT_EQ(vzPlineContainPoint(MakePline(model, {{0, 0}, {10, 0}}), 5, 0), 0);
}

TEST_F(HostTest, PlineContainPointFollowsArcs) {
    // A closed polyline of two half circles (bulge 1): a circle of radius 5 about (5, 0).
    vzPlineAddVer(nullptr, reinterpret_cast<HANDLE>(1), 0.0, 0.0);
    vzPlineAddVer2(nullptr, nullptr, 0, 0, 1.0, 0, 0);
    vzPlineAddVer2(nullptr, nullptr, 10, 0, 1.0, 0, 0);
    HANDLE circle = vzBlockAddPolyline(model, 0, 1, 0);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(vzPlineContainPoint(circle, 5, 4.9), 1);
    EXPECT_EQ(vzPlineContainPoint(circle, 5, -4.9), 1);
    EXPECT_EQ(vzPlineContainPoint(circle, 5, 5.1), 0);
    EXPECT_EQ(vzPlineContainPoint(circle, 9.9, 3), 0);
}

TEST_F(HostTest, PlineDivideByCountMatchesShapely) {
    HANDLE pl = MakePline(model, kZigZag);
    ASSERT_EQ(vzPlineDivide(pl, 7, 1), 7);
    std::string script = "from shapely.geometry import LineString\nl = LineString(" + PyPoints(kZigZag) + ")\n";
    script += "for i in range(7):\n    p = l.interpolate(l.length * i / 6)\n    print(p.x, p.y)\n";
    const std::vector<double> ref = Numbers(RunPython(script));
    ASSERT_EQ(ref.size(), 14u) << "python3 with shapely is needed";
    for (int i = 0; i < 7; ++i) {
        double x = 0, y = 0, a = 0;
        ASSERT_EQ(vzGetDivPt(i, &x, &y, &a), 1);
        EXPECT_NEAR(x, ref[2 * i], 1e-9) << i;
        EXPECT_NEAR(y, ref[2 * i + 1], 1e-9) << i;
    }
    double a = 7;
    vzGetDivPt(0, nullptr, nullptr, &a);
    EXPECT_NEAR(a, 0.0, 1e-12);  // along the first segment
    EXPECT_EQ(vzGetDivPt(7, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(vzGetDivPt(-1, nullptr, nullptr, nullptr), 0);

    // Without angles the directions read 0.
    ASSERT_EQ(vzPlineDivide(pl, 3, 0), 3);
    a = 7;
    EXPECT_EQ(vzGetDivPt(1, nullptr, nullptr, &a), 1);
    EXPECT_EQ(a, 0.0);
}

TEST_F(HostTest, PlineDivideRefusesCountsAndFreesBuffers) {
    HANDLE pl = MakePline(model, kZigZag);
    struct Case {
        int parts;
        int result;
    };
    for (const Case c : {Case{1, 0}, Case{65001, 0}, Case{-5, 0}, Case{0, 0}, Case{2, 2}, Case{65000, 65000}}) {
        ASSERT_EQ(vzPlineDivide(pl, 5, 0), 5);
        EXPECT_EQ(vzPlineDivide(pl, c.parts, 0), c.result) << c.parts;
        // A refused division leaves no points of the earlier one.
        EXPECT_EQ(vzGetDivPt(0, nullptr, nullptr, nullptr), c.result > 0 ? 1 : 0) << c.parts;
    }
    // A wrong handle changes nothing.
    ASSERT_EQ(vzPlineDivide(pl, 5, 0), 5);
    EXPECT_EQ(vzPlineDivide(model, 3, 0), 0);
    EXPECT_EQ(vzGetDivPt(4, nullptr, nullptr, nullptr), 1);
}

TEST_F(HostTest, PlineDivideByStepPlacesPointsEveryStep) {
    // Length 25 + closing 25 ... an open polyline of length 25.
    HANDLE pl = MakePline(model, {{0, 0}, {10, 0}, {10, 15}});
    const int n = vzPlineDivide2(pl, 4.0, 1);
    // Points at 0, 4, ..., 24 and the end point 25.
    ASSERT_EQ(n, 8);
    const double expect[8][2] = {{0, 0}, {4, 0}, {8, 0}, {10, 2}, {10, 6}, {10, 10}, {10, 14}, {10, 15}};
    for (int i = 0; i < n; ++i) {
        double x = 0, y = 0;
        ASSERT_EQ(vzGetDivPt(i, &x, &y, nullptr), 1);
        EXPECT_NEAR(x, expect[i][0], 1e-9) << i;
        EXPECT_NEAR(y, expect[i][1], 1e-9) << i;
    }
    EXPECT_EQ(vzPlineDivide2(pl, 0.0, 0), 0);
    EXPECT_EQ(vzGetDivPt(0, nullptr, nullptr, nullptr), 0);
    // Too many points for one division, and a negative step.
    EXPECT_EQ(vzPlineDivide2(pl, 25.0 / 70000.0, 0), 0);
    EXPECT_EQ(vzPlineDivide2(pl, -1.0, 0), 0);
}

TEST_F(HostTest, PlineRoundCornerParameters) {
    // Round kind (101): the corner radius is the vertex's bulge field.
    vzPlineAddVer(nullptr, reinterpret_cast<HANDLE>(1), 0.0, 0.0);
    vzPlineAddVer2(nullptr, nullptr, 0, 0, 0, 0, 0);
    vzPlineAddVer2(nullptr, nullptr, 10, 0, 2.0, 0, 0);
    vzPlineAddVer2(nullptr, nullptr, 10, 10, 0, 0, 0);
    HANDLE pl = vzBlockAddPolyline(model, 101, 0, 0);
    ASSERT_NE(pl, nullptr);
    HANDLE corner = vzPlineGetVer(pl, 1);
    double x1 = 0, y1 = 0, b = 0, x2 = 0, y2 = 0;
    ASSERT_EQ(vzPlineGetRoundPrm(pl, corner, &x1, &y1, &b, &x2, &y2), 1);
    // Tangent length r tan(45 deg) = 2 on both sides; a left turn gives a positive bulge tan(22.5 deg).
    EXPECT_NEAR(x1, 8.0, 1e-9);
    EXPECT_NEAR(y1, 0.0, 1e-9);
    EXPECT_NEAR(x2, 10.0, 1e-9);
    EXPECT_NEAR(y2, 2.0, 1e-9);
    EXPECT_NEAR(b, std::tan(M_PI / 8), 1e-9);

    // An end vertex of the open polyline: the vertex's point twice, bulge 0, result 0.
    b = 5;
    ASSERT_EQ(vzPlineGetRoundPrm(pl, vzPlineGetVer(pl, 0), &x1, &y1, &b, &x2, &y2), 0);
    EXPECT_EQ(x1, 0.0);
    EXPECT_EQ(x2, 0.0);
    EXPECT_EQ(b, 0.0);
    // Another fit kind: 0 with the vertex's point.
    HANDLE plain = MakePline(model, {{0, 0}, {10, 0}, {10, 10}});
    ASSERT_EQ(vzPlineGetRoundPrm(plain, vzPlineGetVer(plain, 1), &x1, &y1, &b, &x2, &y2), 0);
    EXPECT_EQ(x1, 10.0);
    EXPECT_EQ(y2, 0.0);
    // Not a vertex of the polyline: 0 and nothing written.
    x1 = 99;
    EXPECT_EQ(vzPlineGetRoundPrm(pl, vzPlineGetVer(plain, 1), &x1, &y1, &b, &x2, &y2), 0);
    EXPECT_EQ(vzPlineGetRoundPrm(pl, pl, &x1, &y1, &b, &x2, &y2), 0);
    EXPECT_EQ(x1, 99.0);
}

TEST_F(HostTest, PlinePointOppositeAcrossClosedOutline) {
    HANDLE pl = MakePline(model, {{0, 0}, {10, 0}, {10, 6}, {0, 6}}, true);
    double x = 0, y = 0, x2 = 0, y2 = 0;
    ASSERT_EQ(vzPlineGetPointOpp(pl, 4.0, &x, &y, nullptr, &x2, &y2), 1);
    EXPECT_NEAR(x, 4.0, 1e-9);
    EXPECT_NEAR(y, 0.0, 1e-9);
    EXPECT_NEAR(x2, 4.0, 1e-9);
    EXPECT_NEAR(y2, 6.0, 1e-9);
    // On the second side (distance 13: the point (10, 3)) the normal reaches the left side.
    ASSERT_EQ(vzPlineGetPointOpp(pl, 13.0, &x, &y, nullptr, &x2, &y2), 1);
    EXPECT_NEAR(x, 10.0, 1e-9);
    EXPECT_NEAR(y, 3.0, 1e-9);
    EXPECT_NEAR(x2, 0.0, 1e-9);
    EXPECT_NEAR(y2, 3.0, 1e-9);
    EXPECT_EQ(vzPlineGetPointOpp(model, 4.0, &x, &y, nullptr, &x2, &y2), 0);
    // An open polyline has no inside to reach across.
    HANDLE open = MakePline(model, {{0, 0}, {10, 0}, {10, 6}, {0, 6}});
    EXPECT_EQ(vzPlineGetPointOpp(open, 4.0, &x, &y, nullptr, &x2, &y2), 0);
}

TEST_F(HostTest, PlineContainPointOfWideOutlineSkipsTheHole) {
    // A wide closed square is drawn as a band: its middle lies outside the drawn figure.
    HANDLE pl = MakePline(model, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    ASSERT_EQ(vzPropPutFloat(pl, 5305, 2.0), 1);  // the constant width
    EXPECT_EQ(vzPlineContainPoint(pl, 5, 5), 0);
    EXPECT_EQ(vzPlineContainPoint(pl, 5, 0.5), 1);
    EXPECT_EQ(vzPlineContainPoint(pl, 5, -0.5), 1);
    EXPECT_EQ(vzPlineContainPoint(pl, 5, -1.5), 0);
    EXPECT_EQ(vzPlineContainPoint(pl, 5, -1.0), 2);
}
