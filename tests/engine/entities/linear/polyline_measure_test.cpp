// Measuring along a polyline: the queries at a vertex, the rectangle test, distance, division, points at
// a distance and across an outline, splitting, the segment under a point, and the same on very long
// polylines. Expected distances and points of the irregular pentagon were computed with shapely
// (LineString.distance, project, interpolate).

#include <cmath>
#include <numbers>

#include "polyline_edit_support.h"
#include "support/cpu_time.h"

namespace {

using std::numbers::pi;

void ExpectMeasuredPoint(const CGePoint& p, double x, double y, double tol = 1e-9) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
}

class PlineMeasureTest : public PlineEditTest {
protected:
    // The irregular pentagon of the shapely checks; its perimeter is 34.509981783206.
    VzDbPolyline* Pentagon() { return Closed({{0, 0}, {10, 0}, {12, 5}, {6, 9}, {1, 6}}); }

    static std::vector<CGePoint> DividePoints() {
        const VzDivideBuffers& b = DivideBuffers();
        return std::vector<CGePoint>(b.points.begin(), b.points.begin() + static_cast<std::ptrdiff_t>(b.count));
    }
};

// ---- queries at a vertex ----

TEST_F(PlineMeasureTest, TurnAngleWrapsOnlyWhenClosed) {
    VzDbPolyline* open = Pline({{0, 0}, {1, 0}, {1, 1}});
    double angle = 9;
    EXPECT_FALSE(open->GetVertexTurnAngle(open->FirstVertex(), angle));
    EXPECT_EQ(angle, 0.0);
    EXPECT_FALSE(open->GetVertexTurnAngle(open->LastVertex(), angle));
    EXPECT_TRUE(open->GetVertexTurnAngle(open->GetVertex(1), angle));
    EXPECT_NEAR(angle, pi / 2, 1e-12);
    VzDbPolyline* square = Closed({{0, 0}, {0, 1}, {1, 1}, {1, 0}});  // clockwise: right turns
    for (VzVertex* v = square->FirstVertex(); v; v = v->Next()) {
        EXPECT_TRUE(square->GetVertexTurnAngle(v, angle));
        EXPECT_NEAR(angle, -pi / 2, 1e-12);
    }
}

TEST_F(PlineMeasureTest, ArcMidpoint) {
    VzDbPolyline* pl = Closed({{0, 0, 1}, {2, 0}, {2, 2, -1}});
    CGePoint mid;
    ASSERT_TRUE(pl->GetArcMidpoint(pl->FirstVertex(), mid));
    ExpectMeasuredPoint(mid, 1, -1);  // counter-clockwise half circle under the chord
    ASSERT_TRUE(pl->GetArcMidpoint(pl->LastVertex(), mid));  // the closing segment back to (0, 0)
    ExpectMeasuredPoint(mid, 2, 0);  // clockwise round (1, 1), through (2, 0)
    EXPECT_FALSE(pl->GetArcMidpoint(pl->GetVertex(1), mid));
    pl->fit = kFitQuad;
    EXPECT_FALSE(pl->GetArcMidpoint(pl->FirstVertex(), mid));
}

TEST_F(PlineMeasureTest, RoundCorner) {
    VzDbPolyline* pl = Pline({{0, 0}, {10, 0, 2}, {10, 10}}, kFitRound);
    CGePoint t1, t2;
    double bulge = 9;
    ASSERT_TRUE(pl->GetRoundCorner(pl->GetVertex(1), t1, bulge, t2));
    ExpectMeasuredPoint(t1, 8, 0);
    ExpectMeasuredPoint(t2, 10, 2);
    EXPECT_NEAR(bulge, std::tan(pi / 8), 1e-9);
    EXPECT_FALSE(pl->GetRoundCorner(pl->FirstVertex(), t1, bulge, t2));
    ExpectMeasuredPoint(t1, 0, 0);
    ExpectMeasuredPoint(t2, 0, 0);
    EXPECT_EQ(bulge, 0.0);
    pl->fit = kFitBulge;
    EXPECT_FALSE(pl->GetRoundCorner(pl->GetVertex(1), t1, bulge, t2));
    ExpectMeasuredPoint(t1, 10, 0);
}

TEST_F(PlineMeasureTest, RectangleTest) {
    CGePoint centre;
    double w = 0, h = 0, angle = 0, radius = 9;
    int32_t kind = 9;
    VzDbPolyline* square = Closed({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    ASSERT_TRUE(square->GetRectangle(centre, w, h, angle, radius, kind));
    ExpectMeasuredPoint(centre, 2, 2);
    EXPECT_NEAR(w, 4, 1e-12);
    EXPECT_NEAR(h, 4, 1e-12);
    EXPECT_NEAR(angle, pi / 2, 1e-12);  // from the first vertex to the last
    EXPECT_EQ(radius, 0.0);
    EXPECT_EQ(kind, 0);

    // 10 by 5, turned by 30 degrees.
    const CGePoint v3{10 * std::cos(pi / 6), 10 * std::sin(pi / 6)};
    const CGePoint v1{5 * std::cos(2 * pi / 3), 5 * std::sin(2 * pi / 3)};
    VzDbPolyline* turned = Closed({{0, 0}, {v1.x, v1.y}, {v1.x + v3.x, v1.y + v3.y}, {v3.x, v3.y}});
    ASSERT_TRUE(turned->GetRectangle(centre, w, h, angle, radius, kind));
    EXPECT_NEAR(w, 10, 1e-9);
    EXPECT_NEAR(h, 5, 1e-9);
    EXPECT_NEAR(angle, pi / 6, 1e-12);
    ExpectMeasuredPoint(centre, (v1.x + v3.x) / 2, (v1.y + v3.y) / 2);

    const double s = std::sqrt(3.0);
    VzDbPolyline* rhombus = Closed({{0, 0}, {2, 0}, {3, s}, {1, s}});  // 60 and 120 degrees
    EXPECT_FALSE(rhombus->GetRectangle(centre, w, h, angle, radius, kind));
    EXPECT_FALSE(Pline({{0, 0}, {4, 0}, {4, 4}, {0, 4}})->GetRectangle(centre, w, h, angle, radius, kind));
    EXPECT_FALSE(Closed({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 2}})->GetRectangle(centre, w, h, angle, radius, kind));
    // Arcs and fitted curves are no rectangle; nor are coinciding corners.
    EXPECT_FALSE(Closed({{0, 0, 0.2}, {4, 0}, {4, 4}, {0, 4}})->GetRectangle(centre, w, h, angle, radius, kind));
    EXPECT_FALSE(Closed({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, kFitCubic)->GetRectangle(centre, w, h, angle, radius, kind));
    EXPECT_FALSE(Closed({{1, 1}, {1, 1}, {1, 1}, {1, 1}})->GetRectangle(centre, w, h, angle, radius, kind));
}

// ---- distance, points along the curve ----

TEST_F(PlineMeasureTest, DistanceFromAPointMatchesShapely) {
    VzDbPolyline* pl = Pentagon();
    struct Case {
        CGePoint p;
        double distance, along;
        CGePoint nearest;
    };
    const Case cases[] = {
        {{15, 3}, 3.528211425363985, 14.642383454426296, {11.724137931034482, 4.310344827586206}},
        {{5, 4}, 3.772968873135195, 26.026239060912662, {3.0588235294117636, 7.235294117647058}},
        {{-2, -3}, 3.605551275463989, 0.0, {0, 0}},
        {{6, 12}, 3.0, 22.596267358062484, {6, 9}},
    };
    for (const Case& c : cases) {
        CGePoint nearest;
        double along = -1;
        EXPECT_NEAR(pl->DistToPoint(c.p, &nearest, &along), c.distance, 1e-9);
        EXPECT_NEAR(along, c.along, 1e-9);
        ExpectMeasuredPoint(nearest, c.nearest.x, c.nearest.y);
    }
    VzDbPolyline* single = Pline({{3, 4}});
    CGePoint nearest;
    EXPECT_NEAR(single->DistToPoint(CGePoint{0, 0}, &nearest), 5.0, 1e-12);
    ExpectMeasuredPoint(nearest, 3, 4);
}

TEST_F(PlineMeasureTest, DistanceFollowsTheArcs) {
    // Counter-clockwise half circle of radius 1 round (1, 0), under the chord.
    VzDbPolyline* pl = Pline({{0, 0, 1}, {2, 0}});
    CGePoint nearest;
    double along = 0;
    EXPECT_NEAR(pl->DistToPoint(CGePoint{1, -3}, &nearest, &along), 2.0, 1e-4);
    ExpectMeasuredPoint(nearest, 1, -1, 1e-4);
    EXPECT_NEAR(along, pi / 2, 1e-4);
}

TEST_F(PlineMeasureTest, PointAtADistanceMatchesShapely) {
    VzDbPolyline* pl = Pentagon();
    CGePoint p;
    double dir = 9;
    ASSERT_TRUE(pl->GetPointAtDist(7.5, p, dir));
    ExpectMeasuredPoint(p, 7.5, 0);
    EXPECT_EQ(dir, 0.0);
    ASSERT_TRUE(pl->GetPointAtDist(20.0, p, dir));
    ExpectMeasuredPoint(p, 8.160225019455623, 7.559849987029583);
    EXPECT_NEAR(dir, std::atan2(4.0, -6.0), 1e-12);  // the side from (12, 5) to (6, 9)
    ASSERT_TRUE(pl->GetPointAtDist(33.0, p, dir));
    ExpectMeasuredPoint(p, 0.2482394760086043, 1.4894368560516256);
    // Beyond the end: the last point (the first, repeated), direction 0; before the start: the first.
    EXPECT_FALSE(pl->GetPointAtDist(40.0, p, dir));
    ExpectMeasuredPoint(p, 0, 0);
    EXPECT_EQ(dir, 0.0);
    VzDbPolyline* open = Pline({{0, 0}, {3, 4}, {3, 10}});
    EXPECT_FALSE(open->GetPointAtDist(-1.0, p, dir));
    ExpectMeasuredPoint(p, 0, 0);
    EXPECT_FALSE(open->GetPointAtDist(11.5, p, dir));
    ExpectMeasuredPoint(p, 3, 10);
}

TEST_F(PlineMeasureTest, PointAcrossAClosedOutline) {
    CGePoint opposite, base;
    VzDbPolyline* ccw = Closed({{0, 0}, {10, 0}, {10, 4}, {0, 4}});
    ASSERT_TRUE(ccw->GetPointOpposite(5, 0, opposite, base));
    ExpectMeasuredPoint(base, 5, 0);
    ExpectMeasuredPoint(opposite, 5, 4);
    // Clockwise: the ray turns to the right of the travel, still inwards.
    VzDbPolyline* cw = Closed({{0, 0}, {0, 4}, {10, 4}, {10, 0}});
    ASSERT_TRUE(cw->GetPointOpposite(5, 0, opposite, base));
    ExpectMeasuredPoint(base, 1, 4);
    ExpectMeasuredPoint(opposite, 1, 0);
    // The closing side is part of the outline.
    ASSERT_TRUE(ccw->GetPointOpposite(26, 0, opposite, base));
    ExpectMeasuredPoint(base, 0, 2);
    ExpectMeasuredPoint(opposite, 10, 2);
    EXPECT_FALSE(ccw->GetPointOpposite(5, 3, opposite, base));  // a ray too short
    VzDbPolyline* open = Pline({{0, 0}, {10, 0}, {10, 4}, {0, 4}});
    EXPECT_FALSE(open->GetPointOpposite(5, 0, opposite, base));
}

TEST_F(PlineMeasureTest, InsideTheDrawnOutline) {
    VzDbPolyline* pl = Pentagon();
    EXPECT_TRUE(pl->ContainsPointDrawn(CGePoint{5, 4}));
    EXPECT_FALSE(pl->ContainsPointDrawn(CGePoint{15, 3}));
    // A full circle of two half arcs: inside near the rim, outside beyond it.
    VzDbPolyline* circle = Closed({{0, 0, 1}, {2, 0, 1}});
    EXPECT_TRUE(circle->ContainsPointDrawn(CGePoint{1, 0.99}));
    EXPECT_FALSE(circle->ContainsPointDrawn(CGePoint{1.8, 0.8}));
    // A wide outline is drawn as its band: inside the band, not in the middle of the square.
    VzDbPolyline* wide = Closed({{0, 0, 0, 2, 2}, {10, 0, 0, 2, 2}, {10, 10, 0, 2, 2}, {0, 10, 0, 2, 2}});
    wide->width = 2;
    wide->plineFlags |= kPlineConstWidth | kPlineHasWidths;
    EXPECT_TRUE(wide->ContainsPointDrawn(CGePoint{0.5, 5}));
    EXPECT_FALSE(wide->ContainsPointDrawn(CGePoint{5, 5}));
}

// ---- division ----

TEST_F(PlineMeasureTest, DivisionByCount) {
    VzDbPolyline* square = Closed({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    EXPECT_EQ(square->DivideByCount(1, false), 0u);
    EXPECT_EQ(square->DivideByCount(65001, false), 0u);
    ASSERT_EQ(square->DivideByCount(5, true), 5u);
    const std::vector<CGePoint> pts = DividePoints();
    const CGePoint want[5] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}};
    for (size_t i = 0; i < 5; ++i)
        ExpectMeasuredPoint(pts[i], want[i].x, want[i].y);
    EXPECT_EQ(DivideBuffers().points.size(), 13u);  // the count and 8 more
    EXPECT_NEAR(DivideBuffers().directions[1], pi / 4, 1e-12);  // the corner: between the two sides

    VzDbPolyline* open = Pline({{0, 0}, {3, 4}, {3, 10}});
    ASSERT_EQ(open->DivideByCount(2, false), 2u);
    ExpectMeasuredPoint(DividePoints()[0], 0, 0);
    ExpectMeasuredPoint(DividePoints()[1], 3, 10);
    EXPECT_EQ(open->DivideByCount(0, false), 0u);
    EXPECT_TRUE(DivideBuffers().points.empty());
}

TEST_F(PlineMeasureTest, DivisionByLength) {
    VzDbPolyline* pl = Pline({{0, 0}, {10, 0}});
    ASSERT_EQ(pl->DivideByLength(4, true), 4u);
    const std::vector<CGePoint> pts = DividePoints();
    ExpectMeasuredPoint(pts[1], 4, 0);
    ExpectMeasuredPoint(pts[2], 8, 0);
    ExpectMeasuredPoint(pts[3], 10, 0);
    EXPECT_EQ(DivideBuffers().points.size(), 12u);  // floor(10 / 4) + 2, and 8 more
    EXPECT_EQ(DivideBuffers().directions[3], 0.0);
    EXPECT_EQ(pl->DivideByLength(-4, false), 0u);
    EXPECT_EQ(pl->DivideByLength(1e-4, false), 0u);  // 100,000 points: too many
    EXPECT_EQ(pl->DivideByLength(0, false), 0u);
    EXPECT_TRUE(DivideBuffers().points.empty());
    // The library's rule: at least two whole steps.
    EXPECT_EQ(pl->DivideByLength(6, false), 0u);
}

// ---- splitting ----

TEST_F(PlineMeasureTest, SplitMakesAnnouncedPiecesOfEqualLength) {
    VzDbPolyline* pl = Pline({{0, 0}, {6, 0}, {6, 6}});
    pl->color = 0x80000005;
    pl->elevation = 3;
    pl->SetSelectedFlag(true);
    int count = -1;
    VzDbEntity* first = nullptr;
    EXPECT_FALSE(pl->Split(1, count, first));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(pl->Split(1001, count, first));
    const size_t before = ms->EntityCount();
    log.Listen({VZ_EVENT_ADDENTITY});
    Begin();
    ASSERT_TRUE(pl->Split(3, count, first));
    End();
    EXPECT_EQ(count, 3);
    EXPECT_EQ(ms->EntityCount(), before + 3);
    EXPECT_EQ(log.Of(VZ_EVENT_ADDENTITY).size(), 3u);
    EXPECT_EQ(RecordKinds(), (std::vector<int32_t>{12, 12, 12}));
    const std::vector<std::vector<XY>> want = {{{0, 0}, {4, 0}}, {{4, 0}, {6, 0}, {6, 2}}, {{6, 2}, {6, 6}}};
    VzDbEntity* e = first;
    for (const std::vector<XY>& piece : want) {
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->type, kEntTypePolyline);
        auto* p = static_cast<VzDbPolyline*>(e);
        EXPECT_EQ(VertexPoints(*p), piece);
        EXPECT_NEAR(p->GetLength(), 4.0, 1e-9);
        EXPECT_EQ(p->color, 0x80000005u);
        EXPECT_EQ(p->elevation, 3.0);
        EXPECT_FALSE(p->IsSelected());
        EXPECT_FALSE(p->IsChanged());
        e = ms->NextEntity(e);
    }
    EXPECT_EQ(pl->vertexCount, 3);  // the source stays
    ASSERT_TRUE(Undo());
    EXPECT_TRUE(first->IsErased());
}

TEST_F(PlineMeasureTest, SplitOfAClosedOutline) {
    VzDbPolyline* pl = Closed({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    int count = 0;
    VzDbEntity* first = nullptr;
    ASSERT_TRUE(pl->Split(2, count, first));
    ASSERT_EQ(count, 2);
    auto* a = static_cast<VzDbPolyline*>(first);
    auto* b = static_cast<VzDbPolyline*>(ms->NextEntity(first));
    EXPECT_EQ(VertexPoints(*a), (std::vector<XY>{{0, 0}, {4, 0}, {4, 4}}));
    EXPECT_EQ(VertexPoints(*b), (std::vector<XY>{{4, 4}, {0, 4}, {0, 0}}));
    EXPECT_FALSE(a->IsClosed());
}

// ---- the segment under a point ----

TEST_F(PlineMeasureTest, SegmentUnderAPoint) {
    VzDbPolyline* pl = Closed({{0, 0}, {10, 0}, {10, 10, 1}, {0, 10}});
    EXPECT_EQ(pl->FindSegmentAt(CGePoint{5, 0.05}, 0.1), pl->FirstVertex());
    EXPECT_EQ(pl->FindSegmentAt(CGePoint{10.05, 5}, 0.1), pl->GetVertex(1));
    EXPECT_EQ(pl->FindSegmentAt(CGePoint{5, 15}, 0.1), pl->GetVertex(2));  // the top of the half circle
    EXPECT_EQ(pl->FindSegmentAt(CGePoint{0, 5}, 0.1), pl->GetVertex(3));    // the closing segment
    EXPECT_EQ(pl->FindSegmentAt(CGePoint{5, 5}, 0.1), nullptr);
}

// ---- measures of fitted curves ----

TEST_F(PlineMeasureTest, FittedMeasuresDoNotDependOnDrawing) {
    for (int32_t fit : {kFitBezier, kFitQuad, kFitCubic, kFitSpline, kFitLinQuad}) {
        VzDbPolyline* pl = Pline({{0, 0}, {3, 6, 1}, {7, 6}, {10, 0}, {14, 2}}, fit);
        CurveState().BezierStepCache = 0;
        CGePoint p1;
        double d1 = 0;
        pl->GetPointAtDist(5.0, p1, d1);
        const size_t n1 = pl->DivideByCount(7, false);
        const std::vector<CGePoint> pts1 = DividePoints();
        // A drawing at some size on screen chooses its own step counts.
        VzDrawBuffer buffer = Buffer();
        buffer.segmentCount = -1;
        buffer.scale = 0.37;
        pl->Draw(buffer);
        CurveState().BezierStepCache = 3;
        CGePoint p2;
        double d2 = 0;
        pl->GetPointAtDist(5.0, p2, d2);
        EXPECT_EQ(p1.x, p2.x) << fit;
        EXPECT_EQ(p1.y, p2.y) << fit;
        EXPECT_EQ(d1, d2) << fit;
        ASSERT_EQ(pl->DivideByCount(7, false), n1) << fit;
        const std::vector<CGePoint> pts2 = DividePoints();
        for (size_t i = 0; i < n1; ++i) {
            EXPECT_EQ(pts1[i].x, pts2[i].x) << fit;
            EXPECT_EQ(pts1[i].y, pts2[i].y) << fit;
        }
    }
}

TEST_F(PlineMeasureTest, FittedPointListHasNoRepeatedClosingPoint) {
    VzDbPolyline* pl = Closed({{0, 0}, {4, 0}, {4, 4}});
    CGePolyline out;
    ASSERT_TRUE(pl->FillPointList(out));
    EXPECT_EQ(out.Count(), 3u);
    EXPECT_TRUE(out.IsClosed());
    VzDbPolyline* empty = Pline({});
    CGePolyline untouched;
    EXPECT_FALSE(empty->FillPointList(untouched));
}

// ---- long polylines ----

class PlineMeasureLongTest : public PlineMeasureTest {
protected:
    static constexpr int64_t kCount = 100000;
};

TEST_F(PlineMeasureLongTest, MeasuresOfAHundredThousandVertices) {
    // A zig-zag: x = i, y = i % 2, each side sqrt(2) long.
    VzDbPolyline* pl = ZigZag(kCount);
    const double side = std::sqrt(2.0);
    const double length = (kCount - 1) * side;
    const double start = cpu_time::ThreadSeconds();

    ASSERT_EQ(pl->DivideByCount(1001, false), 1001u);
    ExpectMeasuredPoint(DividePoints()[1000], kCount - 1, 1);
    ExpectMeasuredPoint(DividePoints()[500], 49999.5, 0.5, 1e-6);
    ASSERT_EQ(pl->DivideByLength(100 * side, true), 1001u);
    ExpectMeasuredPoint(DividePoints()[999], 99900, 0, 1e-6);

    CGePoint p;
    double dir = 0;
    ASSERT_TRUE(pl->GetPointAtDist(length - side / 2, p, dir));
    ExpectMeasuredPoint(p, kCount - 1.5, 0.5, 1e-6);
    CGePoint nearest;
    double along = 0;
    EXPECT_NEAR(pl->DistToPoint(CGePoint{99991, 5}, &nearest, &along), 4.0, 1e-9);
    ExpectMeasuredPoint(nearest, 99991, 1);
    EXPECT_NEAR(along, 99991 * side, 1e-6);
    EXPECT_EQ(pl->FindSegmentAt(CGePoint{99998.5, 0.5}, 0.01), pl->GetVertex(99998));

    int count = 0;
    VzDbEntity* first = nullptr;
    ASSERT_TRUE(pl->Split(4, count, first));
    EXPECT_EQ(count, 4);
    EXPECT_NEAR(static_cast<VzDbPolyline*>(first)->GetLength(), length / 4, 1e-6);
    // One walk per measure: far below what a walk from the head per vertex would take (processor time, which a
    // busy machine does not lengthen).
    EXPECT_LT(cpu_time::ThreadSeconds() - start, 20.0);
}

TEST_F(PlineMeasureLongTest, AcrossALongOutline) {
    // A regular polygon of 100,000 corners on a circle of radius 1000.
    std::vector<PlVertexSpec> vs(kCount);
    for (int64_t i = 0; i < kCount; ++i) {
        const double a = 2 * pi * double(i) / double(kCount);
        vs[i] = PlVertexSpec{1000 * std::cos(a), 1000 * std::sin(a)};
    }
    VzDbPolyline* ring = Pline(vs, kFitBulge, true);
    CGePoint opposite, base;
    ASSERT_TRUE(ring->GetPointOpposite(0.0, 0.0, opposite, base));
    ExpectMeasuredPoint(base, 1000, 0, 1e-9);
    // The first side leaves (1000, 0) a hair off vertical, so the ray meets the far side just below the axis.
    ExpectMeasuredPoint(opposite, -1000, 0, 0.1);
    EXPECT_TRUE(ring->ContainsPointDrawn(CGePoint{999, 0}));
    EXPECT_FALSE(ring->ContainsPointDrawn(CGePoint{1001, 0}));
    EXPECT_NEAR(ring->DistToPoint(CGePoint{0, 0}), 1000, 1e-3);
}

}  // namespace
