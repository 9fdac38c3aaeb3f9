// Drawing, extents, hit test, object snap and grips of the polyline, on small polylines and on polylines of
// 100,000 vertices.

#include <cmath>
#include <numbers>

#include "database/selection.h"
#include "database/snap_request.h"
#include "foundation/transform_chain.h"
#include "polyline_test_support.h"
#include "foundation/geometry/curve_util.h"

namespace {

using gecurve::kPi;

}  // namespace

TEST_F(PolylineTest, PlainRunFlagsFollowClosedFilledAndLineWeight) {
    struct Case {
        bool closed;
        bool filled;
        int16_t lineWeight;
        // The cases show how the value builds up: 1 for closed, 6 more when it is also filled (7),
        // and 8 more when a filled one has a line weight other than 0 (15). Filling an open
        // polyline gives 0, so it has no effect.
        uint8_t flags;
    };
    for (const Case c : {Case{false, true, 0, 0}, Case{true, false, -1, 1}, Case{true, true, 0, 7},
                         Case{true, true, -1, 15}, Case{true, true, 35, 15}}) {
        VzDbPolyline* pl = Pline({{0, 0}, {4, 0}, {4, 3}}, kFitBulge, c.closed);
        pl->SetFilledFlag(c.filled);
        pl->lineWeight = c.lineWeight;
        VzDrawBuffer b = Buffer();
        pl->Draw(b);
        ASSERT_EQ(b.runCount, 1u);
        EXPECT_EQ(b.runFlags[0], c.flags) << c.closed << c.filled << c.lineWeight;
        // Closing does not repeat the first vertex: three vertices stay three points, and the flag
        // alone tells that the run is closed.
        EXPECT_EQ(b.pointCount, 3u);
    }
}

TEST_F(PolylineTest, WidthsDrawWideOutlinesOrPlainRuns) {
    // Constant width: wide even with a bulge.
    VzDbPolyline* wide = Pline({{0, 0, 0.5}, {10, 0}, {10, 10}});
    // The fields are set directly, so the vertex widths, the common width and both flags have to
    // be brought into agreement by hand here and in the next lines.
    for (VzVertex* v = wide->FirstVertex(); v; v = v->Next())
        v->startWidth = v->endWidth = 1.0;
    wide->width = 1.0;
    wide->plineFlags |= kPlineConstWidth | kPlineHasWidths;
    VzDrawBuffer b = Buffer();
    b.segmentCount = 16;
    wide->Draw(b);
    ASSERT_GT(b.runCount, 2u);
    for (uint64_t r = 0; r < b.runCount; ++r)
        EXPECT_EQ(b.runFlags[r], kRunWideOutline) << r;

    // Differing widths with a bulge: no widths drawn.
    VzDbPolyline* bent = Pline({{0, 0, 0.5, 1, 2}, {10, 0}, {10, 10}});
    // Empties the buffer so that the runs counted next belong to this polyline only.
    b.Reset();
    bent->Draw(b);
    // A width that changes along an arc is not outlined, so the polyline falls back to one plain
    // run.
    EXPECT_EQ(b.runCount, 1u);
    EXPECT_EQ(b.runFlags[0], 0);

    // Differing widths on straight segments: a tapered outline.
    VzDbPolyline* tapered = Pline({{0, 0, 0, 1, 2}, {10, 0, 0, 2, 0.5}, {10, 10}});
    b.Reset();
    tapered->Draw(b);
    ASSERT_GE(b.runCount, 2u);
    EXPECT_EQ(b.runFlags[0], kRunWideOutline);
    // The extents take in the outline's width.
    EXPECT_LT(tapered->extents.y1, -0.4);
}

TEST_F(PolylineTest, DrawMapsOnlyItsOwnPointsThroughTheChain) {
    VzDbPolyline* pl = Pline({{1, 1}, {2, 1}});
    // Scales by 2 and shifts by 100 in x: (1, 1) becomes (102, 2) and (2, 1) becomes (104, 2).
    TransformLink link = TransformLink::Placement(0, 0, 100, 0, 2, 2, 0);
    VzDrawBuffer b = Buffer();
    b.AddSegment(CGePoint{5, 5}, CGePoint{6, 6});  // drawn earlier, already mapped
    // The buffer only points to the link, so the link has to live until drawing is done.
    b.chain = &link;
    pl->Draw(b);
    ASSERT_EQ(b.pointCount, 4u);
    EXPECT_EQ(b.points[0].x, 5);
    EXPECT_EQ(b.points[2].x, 102);
    EXPECT_EQ(b.points[3].x, 104);
    EXPECT_EQ(b.points[3].y, 2);
}

// A filled polyline of about as many vertices as the view's buffer holds (64,000 points) is drawn whole as one
// closed, filled run: one vertex fewer, exactly as many and one more, into an empty buffer and into one that
// holds a little already.
TEST_F(PolylineTest, APolylineOfAsManyVerticesAsTheBufferHoldsIsDrawnWhole) {
    constexpr uint64_t kViewPoints = 64000;
    struct Case {
        size_t vertices;
        bool drawnBefore;
    };
    // 64,001 vertices are one more than the buffer was made for, and 64,000 after a segment need
    // 64,002 points. The case of 63,990 still fits together with the segment's two points.
    for (const Case c : {Case{63'999, false}, Case{64'000, false}, Case{64'001, false}, Case{63'990, true},
                         Case{64'000, true}}) {
        SCOPED_TRACE(testing::Message() << c.vertices << (c.drawnBefore ? " after a segment" : ""));
        std::vector<PlVertexSpec> zigzag(c.vertices);
        // x equals the index, so the last check can tell from x = count - 1 that the final vertex
        // arrived.
        for (size_t i = 0; i < c.vertices; ++i)
            zigzag[i] = PlVertexSpec{double(i), double(i % 2)};
        VzDbPolyline* pl = Pline(zigzag, kFitBulge, true);
        pl->SetFilledFlag(true);
        VzDrawBuffer b = Buffer(kViewPoints);
        if (c.drawnBefore)
            ASSERT_TRUE(b.AddSegment(CGePoint{-5, -5}, CGePoint{-6, -6}));
        const uint64_t before = b.pointCount;
        pl->Draw(b);
        // A second run for the polyline would mean its outline was split, and the parts could not
        // be filled as one area.
        ASSERT_EQ(b.runCount, before == 0 ? 1u : 2u);
        EXPECT_EQ(b.pointCount - before, c.vertices);
        EXPECT_EQ(b.runFlags[b.runCount - 1], 15);
        EXPECT_EQ(b.points[b.pointCount - 1].x, static_cast<double>(c.vertices - 1));
    }
}

TEST_F(PolylineTest, ExtentsAndUnknownFitKinds) {
    // The bulge is the tangent of a quarter of the arc's angle, so 1.0 is a half circle. It runs
    // counter-clockwise from (0, 0) to (2, 0) with radius 1 and so dips to y = -1.
    VzDbPolyline* pl = Pline({{0, 0, 1.0}, {2, 0}});
    EXPECT_NEAR(pl->extents.x1, 0, 1e-12);
    EXPECT_NEAR(pl->extents.y1, -1, 1e-12);
    EXPECT_NEAR(pl->extents.x2, 2, 1e-12);
    EXPECT_NEAR(pl->extents.y2, 0, 1e-12);
    EXPECT_FALSE(pl->IsChanged());

    // A fit kind that is not known draws nothing and gives no points.
    pl->fit = 42;
    VzDrawBuffer b = Buffer();
    pl->Draw(b);
    EXPECT_EQ(b.pointCount, 0u);
    CGePolyline out;
    EXPECT_FALSE(pl->GetPoints(out, true, false));
}

TEST_F(PolylineTest, HitTestByExtentsCrossingAndInside) {
    VzDbPolyline* pl = Pline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, kFitBulge, true);
    EXPECT_TRUE(pl->HitTest(CGeLine{-1, -1, 11, 11}, 0, 0));   // the whole polyline in the box
    EXPECT_FALSE(pl->HitTest(CGeLine{20, 20, 21, 21}, 1, 1));  // far away
    EXPECT_TRUE(pl->HitTest(CGeLine{9.5, 4, 10.5, 5}, 1, 0));  // across the right side
    EXPECT_FALSE(pl->HitTest(CGeLine{4, 4, 5, 5}, 1, 1));      // inside, inner picks off
    // A pick inside needs three things at once: this setting, a filled polyline and the last
    // argument of HitTest. The checks below add or drop them one at a time.
    EngineSelSettings().pickInPolygon = true;
    EXPECT_FALSE(pl->HitTest(CGeLine{4, 4, 5, 5}, 1, 1));  // only filled ones by default
    pl->SetFilledFlag(true);
    EXPECT_TRUE(pl->HitTest(CGeLine{4, 4, 5, 5}, 1, 1));
    EXPECT_TRUE(pl->HitTest(CGeLine{4, 4, 5, 5}, 0, 1));
    EXPECT_FALSE(pl->HitTest(CGeLine{4, 4, 5, 5}, 1, 0));
}

TEST_F(PolylineTest, HitTestReachesTheFarEndOfAHundredThousandVertices) {
    VzDbPolyline* pl = ZigZag(100000);
    // Near the last segments, beyond what the shared buffers hold.
    EXPECT_TRUE(pl->HitTest(CGeLine{99998.4, 0.3, 99998.6, 0.7}, 1, 0));
    // Covers nearly the same stretch of x but lies off the segment, so overlapping extents alone
    // must not count as a hit.
    EXPECT_FALSE(pl->HitTest(CGeLine{99998.4, 0.8, 99998.45, 0.9}, 1, 0));
}

TEST_F(PolylineTest, SnapEndMidNearAndPerpendicular) {
    VzDbPolyline* pl = Pline({{0, 0}, {10, 0, 1.0}, {20, 0}, {20, 10}});
    VzSnapRequest rq;
    rq.modes = kSnapEnd;
    rq.cursor = CGePoint{19, 1};
    ASSERT_TRUE(pl->Snap(rq));
    EXPECT_EQ(rq.kind, kSnapEnd);
    EXPECT_EQ(rq.point.x, 20);
    EXPECT_EQ(rq.point.y, 0);

    rq.modes = kSnapMid;
    // The arc from (10, 0) to (20, 0) has its centre at (15, 0) and radius 5, so its middle is
    // (15, -5).
    rq.cursor = CGePoint{15, -4};
    ASSERT_TRUE(pl->Snap(rq));
    EXPECT_NEAR(rq.point.x, 15, 1e-12);  // the middle of the half circle below (10,0)-(20,0)
    EXPECT_NEAR(rq.point.y, -5, 1e-12);

    rq.modes = kSnapNear;
    rq.cursor = CGePoint{15, -7};
    ASSERT_TRUE(pl->Snap(rq));
    EXPECT_NEAR(rq.point.x, 15, 1e-12);
    EXPECT_NEAR(rq.point.y, -5, 1e-12);
    rq.cursor = CGePoint{3, 2};
    ASSERT_TRUE(pl->Snap(rq));
    EXPECT_NEAR(rq.point.x, 3, 1e-12);
    EXPECT_NEAR(rq.point.y, 0, 1e-12);

    rq.modes = kSnapPerp;
    // The perpendicular is dropped from the base point, not from the cursor: from (25, 4) onto the
    // line x = 20 it lands on (20, 4). That is about 0.54 from the cursor and so within the
    // aperture of 1.
    rq.hasBase = true;
    rq.base = CGePoint{25, 4};
    rq.cursor = CGePoint{20.2, 4.5};
    rq.aperture = 1.0;
    ASSERT_TRUE(pl->Snap(rq));
    EXPECT_EQ(rq.kind, kSnapPerp);
    EXPECT_NEAR(rq.point.x, 20, 1e-12);
    EXPECT_NEAR(rq.point.y, 4, 1e-12);

    // A curve kind: end points are the ends of an open polyline only.
    VzDbPolyline* quad = Pline({{0, 0}, {10, 10}, {20, 0}}, kFitQuad);
    // A fresh request drops the base point and the aperture left from the search above.
    rq = VzSnapRequest{};
    rq.modes = kSnapEnd;
    rq.cursor = CGePoint{10, 10};
    ASSERT_TRUE(quad->Snap(rq));
    EXPECT_NE(rq.point.x, 10);
    // A closed curve has no ends left, so the same request finds nothing.
    quad->plineFlags |= kPlineClosed;
    EXPECT_FALSE(quad->Snap(rq));
}

TEST_F(PolylineTest, GripsOfVerticesTangentsAndArcMidpoints) {
    VzDbPolyline* pl = Pline({{0, 0}, {10, 0, 1.0}, {20, 0}, {30, 0, -1.0}, {40, 0}});
    // Five vertices and two arcs: grips 0 to 4 are the vertices, and 5 and 6 are the arc midpoints
    // in the order of the segments. The sign of the bulge decides the side, so they lie at y = -5
    // and y = 5.
    EXPECT_EQ(pl->GetGripCount(), 7u);
    VzGrip g;
    ASSERT_TRUE(pl->GetGrip(5, g));
    EXPECT_NEAR(g.point.x, 15, 1e-12);
    EXPECT_NEAR(g.point.y, -5, 1e-12);
    ASSERT_TRUE(pl->GetGrip(6, g));
    EXPECT_NEAR(g.point.x, 35, 1e-12);
    EXPECT_NEAR(g.point.y, 5, 1e-12);
    EXPECT_FALSE(pl->GetGrip(7, g));
    EXPECT_FALSE(pl->GetGrip(-1, g));

    VzDbPolyline* spline = Pline({{0, 0}, {5, 5}, {10, 0}}, kFitSpline);
    // The direction grips follow the vertices, so with three vertices the start is grip 3 and the
    // end is grip 4.
    spline->plineFlags |= kPlineHasStartAngle | kPlineHasEndAngle;
    spline->startAngle = 1.0;
    spline->endAngle = 2.0;
    ASSERT_TRUE(spline->GetGrip(3, g));
    EXPECT_EQ(g.kind, 3);
    // The start grip points backwards, away from the curve, hence the half turn; the end grip
    // shows its angle unchanged.
    EXPECT_NEAR(g.angle, 1.0 - kPi, 1e-12);
    ASSERT_TRUE(spline->GetGrip(4, g));
    EXPECT_EQ(g.point.x, 10);
    EXPECT_EQ(g.angle, 2.0);
    // Dragging the start-direction grip towards +x makes the curve start towards -x.
    ASSERT_TRUE(spline->MoveGrip(3, CGePoint{3, 0}));
    EXPECT_NEAR(spline->startAngle, kPi, 1e-12);

    VzDbPolyline* bezier = ZigZag(7, kFitBezier);
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(bezier->GetGrip(i, g));
        // Each third vertex lies on the curve (0, 3, 6); the two between them are control points
        // and get kind 4.
        EXPECT_EQ(g.kind, i % 3 == 0 ? 0 : 4) << i;
    }
}

TEST_F(PolylineTest, ArcMidpointGripMovedOntoTheChordStraightensTheSegment) {
    VzDbPolyline* pl = Pline({{0, 0}, {10, 0, 1.0}, {20, 0}});
    undo_test::EventLog log;
    log.Listen({VZ_EVENT_ENTPROP});
    // With three vertices the arc's midpoint is grip 3. On the chord the arc has no height left,
    // so the bulge becomes 0.
    ASSERT_TRUE(pl->MoveGrip(3, CGePoint{15, 0}));
    EXPECT_EQ(pl->GetVertex(1)->bulge, 0.0);
    const auto events = log.Of(VZ_EVENT_ENTPROP);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].ints[0], kPropVertexBulge);
    // The event names the vertex where the arc starts, and its first float is the bulge before the
    // move.
    EXPECT_EQ(events[0].ints[1], 1);
    EXPECT_EQ(events[0].floats[0], 1.0);
    EXPECT_TRUE(pl->IsChanged());
    // A straight segment has no midpoint grip, so only the three vertices remain.
    EXPECT_EQ(pl->GetGripCount(), 3u);
}

TEST_F(PolylineTest, GripsOfAHundredThousandVertices) {
    VzDbPolyline* pl = ZigZag(100000);
    VzGrip g;
    ASSERT_TRUE(pl->GetGrip(99999, g));
    EXPECT_EQ(g.point.x, 99999);
    EXPECT_EQ(g.index, 99999);
    // Going back to an earlier grip after the last one shows that the answer does not depend on
    // asking in rising order.
    ASSERT_TRUE(pl->GetGrip(3001, g));
    EXPECT_EQ(g.point.x, 3001);

    undo_test::EventLog log;
    log.Listen({VZ_EVENT_ENTPROP});
    // The x handed in is the one the vertex already has, so only y may be reported.
    ASSERT_TRUE(pl->MoveGrip(99998, CGePoint{99998, 7}));
    EXPECT_EQ(pl->GetVertex(99998)->y, 7);
    const auto events = log.Of(VZ_EVENT_ENTPROP);
    ASSERT_EQ(events.size(), 1u);  // only y changed
    EXPECT_EQ(events[0].ints[0], kPropVertexY);
    EXPECT_EQ(events[0].ints[1], 99998);

    CQyList grips;
    // The count is a running total: the call adds its 100,000 grips to the 5 already there and
    // returns only its own number.
    size_t count = 5;
    EXPECT_EQ(pl->AddGripsFast(grips, count), 100000u);
    EXPECT_EQ(count, 100005u);
    // The grips are listed in the order of the vertices, so the last entry has to be the last
    // vertex.
    const auto* last = static_cast<const VzGrip*>(grips.GetLast());
    EXPECT_EQ(last->index, 99999);
    EXPECT_EQ(last->point.x, 99999);
    EXPECT_EQ(last->locked, 0);
}
