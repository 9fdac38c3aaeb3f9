// Transforms of the polyline with their events (each change announced once), copying, explode and offset.

#include <cmath>
#include <numbers>

#include "database/selection.h"
#include "database/snap_request.h"
#include "entities/linear/arc.h"
#include "entities/linear/line.h"
#include "polyline_test_support.h"
#include "foundation/geometry/curve_util.h"

namespace {

using gecurve::kPi;

// The property number is the first integer of each event, so one log can be split by property:
// after a Move the X and Y events are told apart only by it.
size_t CountProp(const undo_test::EventLog& log, int32_t prop) {
    size_t n = 0;
    for (const auto& e : log.Of(VZ_EVENT_ENTPROP))
        n += e.ints[0] == prop ? 1 : 0;
    return n;
}

}  // namespace

// The shift (2, 0) leaves y unchanged, so the three vertices give three X events and no Y event. A
// coordinate that keeps its value must stay silent.
TEST_F(PolylineTest, MoveAnnouncesEachChangedCoordinateOnce) {
    VzDbPolyline* pl = Pline({{0, 0}, {1, 0}, {1, 1}});
    pl->SetKey(77);
    undo_test::EventLog log;
    log.Listen({VZ_EVENT_ENTPROP});
    pl->Move(CGePoint{2, 0});
    EXPECT_EQ(CountProp(log, kPropVertexX), 3u);
    EXPECT_EQ(CountProp(log, kPropVertexY), 0u);
    EXPECT_EQ(log.events.size(), 3u);
    const auto events = log.Of(VZ_EVENT_ENTPROP);
    // An event carries the property and the vertex index as integers, then the old and the new
    // value as floats: vertex 2 goes from x = 1 to 1 + 2 = 3.
    EXPECT_EQ(events[2].ints[1], 2);  // vertex index
    EXPECT_EQ(events[2].floats[0], 1.0);
    EXPECT_EQ(events[2].floats[1], 3.0);
    EXPECT_EQ(pl->LastVertex()->x, 3);
    EXPECT_TRUE(pl->IsChanged());
    EXPECT_EQ(pl->userKey, 77);
    // A move must not disturb the block's lookup by user key, so the key set before it still leads
    // to the same object.
    EXPECT_EQ(ms->FindEntityByKey(77), pl);
}

TEST_F(PolylineTest, QuietBlockTransformsWithoutEventsOrChangedMark) {
    VzDbPolyline* pl = Pline({{0, 0, 0.5}, {1, 0}, {1, 1}});
    undo_test::EventLog log;
    log.Listen({VZ_EVENT_ENTPROP});
    // The flag belongs to the block while the log keeps listening, so an empty log shows that the
    // transforms raised nothing. It is cleared again before the checks.
    ms->NoNotify = true;
    pl->Move(CGePoint{1, 1});
    // One negative factor mirrors, so the 0.5 bulge changes sign here and that path has to stay
    // quiet too.
    pl->Scale(CGePoint{}, -1, 1);
    pl->Rotate(CGePoint{}, 1.0);
    pl->Mirror(0, 0, 1, 0);
    ms->NoNotify = false;
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(pl->IsChanged());
}

TEST_F(PolylineTest, ScaleFlipsBulgesOnlyWhenItMirrors) {
    VzDbPolyline* pl = Pline({{0, 0, 0.5}, {10, 0, -0.25}, {10, 10}});
    undo_test::EventLog log;
    log.Listen({VZ_EVENT_ENTPROP});
    // With both factors positive the turning sense is kept, so the bulges stay as they are even
    // though 2 and 3 differ, and no bulge event is raised.
    pl->Scale(CGePoint{}, 2, 3);
    EXPECT_EQ(pl->FirstVertex()->bulge, 0.5);
    EXPECT_EQ(CountProp(log, kPropVertexBulge), 0u);
    EXPECT_EQ(pl->GetVertex(1)->x, 20);
    EXPECT_EQ(pl->LastVertex()->y, 30);

    // Emptied so that the counts below belong to the second scale alone.
    log.events.clear();
    // About x = 5 with factor -1 the first vertex goes from 0 to 5 - (0 - 5) = 10. The bulges 0.5
    // and -0.25 change sign; the last one is 0 and stays 0, which is why two bulge events are
    // expected and not three.
    pl->Scale(CGePoint{5, 5}, -1, 1);
    EXPECT_EQ(pl->FirstVertex()->bulge, -0.5);
    EXPECT_EQ(pl->GetVertex(1)->bulge, 0.25);
    EXPECT_EQ(pl->LastVertex()->bulge, 0.0);
    EXPECT_EQ(CountProp(log, kPropVertexBulge), 2u);
    EXPECT_EQ(pl->FirstVertex()->x, 10);
}

TEST_F(PolylineTest, RotateTurnsSplineTangentsAndScaleKeepsThem) {
    VzDbPolyline* pl = Pline({{0, 0}, {5, 5}, {10, 0}}, kFitSpline);
    pl->plineFlags |= kPlineHasStartAngle | kPlineHasEndAngle;
    pl->startAngle = 0.25;
    pl->endAngle = 6.0;
    pl->Rotate(CGePoint{}, kPi / 2);
    EXPECT_NEAR(pl->startAngle, 0.25 + kPi / 2, 1e-12);
    // The sum is about 7.571, past a full turn, so the stored angle is brought back by 2 pi to
    // about 1.288.
    EXPECT_NEAR(pl->endAngle, 6.0 + kPi / 2 - 2 * kPi, 1e-12);
    EXPECT_NEAR(pl->LastVertex()->x, 0, 1e-12);
    EXPECT_NEAR(pl->LastVertex()->y, 10, 1e-12);
    const double before = pl->startAngle;
    pl->Scale(CGePoint{}, 2, 3);
    EXPECT_EQ(pl->startAngle, before);
}

TEST_F(PolylineTest, MirrorTogglesOrientationAndMirrorsBulgesAndTangents) {
    VzDbPolyline* pl = Pline({{0, 0, 0.5}, {10, 0}, {10, 10}}, kFitBulge, true);
    const uint8_t cw = pl->clockwise;
    undo_test::EventLog log;
    log.Listen({VZ_EVENT_ENTPROP});
    pl->Mirror(0, 0, 0, 1);  // about the y axis
    // Checked before Update, so the mirror itself has to toggle the orientation. The check after
    // Update then makes sure that bringing the polyline up to date does not undo it.
    EXPECT_NE(pl->clockwise, cw);
    EXPECT_EQ(pl->FirstVertex()->bulge, -0.5);
    EXPECT_EQ(pl->GetVertex(1)->x, -10);
    EXPECT_EQ(CountProp(log, kPropVertexBulge), 1u);
    EXPECT_EQ(CountProp(log, kPropVertexX), 2u);  // the first vertex stays on the axis
    pl->Update();
    EXPECT_EQ(pl->clockwise != 0, !(cw != 0));

    VzDbPolyline* spline = Pline({{0, 0}, {5, 5}, {10, 0}}, kFitSpline);
    spline->plineFlags |= kPlineHasStartAngle;
    spline->startAngle = kPi / 4;
    spline->Mirror(0, 0, 1, 0);  // about the x axis
    // Mirroring about the x axis negates a direction: pi/4 becomes -pi/4, stored within one turn
    // as 7 pi/4.
    EXPECT_NEAR(spline->startAngle, 7 * kPi / 4, 1e-9);
}

TEST_F(PolylineTest, CopyTakesEveryVertexAndFieldAndIsAnnouncedOnce) {
    VzDbPolyline* pl = Pline({{0, 0, 0.5, 1, 2}, {10, 0}, {10, 10}}, kFitRound, true);
    pl->plineFlags |= kPlineChamfer;
    pl->roundRadius = 2;
    undo_test::EventLog log;
    log.Listen({VZ_EVENT_ADDENTITY});
    auto* copy = static_cast<VzDbPolyline*>(pl->CopyToBlock(ms));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(log.Of(VZ_EVENT_ADDENTITY).size(), 1u);
    EXPECT_EQ(copy->vertexCount, 3);
    EXPECT_EQ(copy->fit, kFitRound);
    EXPECT_EQ(copy->plineFlags, pl->plineFlags);
    EXPECT_EQ(copy->roundRadius, 2);
    EXPECT_EQ(copy->FirstVertex()->endWidth, 2);
    // Being closed is kept twice, in plineFlags and in the entity's own flags, so a copy has to
    // carry both.
    EXPECT_TRUE(copy->flags & kEntClosed);
    // The current vertex and the owner must point into the copy; a pointer taken over from the
    // source would tie the two polylines together.
    EXPECT_EQ(copy->current, copy->LastVertex());
    EXPECT_EQ(copy->FirstVertex()->Owner(), copy);
}

TEST_F(PolylineTest, ExplodeFollowsTheDrawingSettings) {
    VzDbPolyline* straight = Pline({{0, 0}, {10, 0}, {10, 10}});
    int count = -1;
    VzDbEntity* first = nullptr;
    const size_t entities = ms->EntityCount();
    // A straight polyline is refused while arcs-and-lines is off. The count starts at -1 to show
    // that a refusal writes 0, and the block gains no entity.
    EXPECT_FALSE(straight->Explode(count, first));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(ms->EntityCount(), entities);

    // A curve kind becomes one straight polyline of its points.
    VzDbPolyline* quad = Pline({{0, 0}, {10, 10}, {20, 0}}, kFitQuad);
    quad->SetKey(5);
    undo_test::EventLog log;
    log.Listen({VZ_EVENT_ADDENTITY});
    ASSERT_TRUE(quad->Explode(count, first));
    EXPECT_EQ(count, 1);
    ASSERT_NE(first, nullptr);
    auto* made = static_cast<VzDbPolyline*>(first);
    EXPECT_EQ(made->fit, kFitBulge);
    // A curve cut into splineResolution pieces has one point more than pieces, as both ends count.
    EXPECT_EQ(made->vertexCount, drawing->units.splineResolution + 1);
    EXPECT_EQ(log.Of(VZ_EVENT_ADDENTITY).size(), 1u);
    EXPECT_EQ(quad->userKey, 5);
    EXPECT_FALSE(made->IsChanged());

    // With arcs-and-lines on, a bulge polyline becomes separate pieces.
    drawing->units.explodeBulgePlines = 1;
    VzDbPolyline* bulged = Pline({{0, 0, 0.5}, {10, 0}, {10, 10}}, kFitBulge, true);
    log.events.clear();
    ASSERT_TRUE(bulged->Explode(count, first));
    // Closed, the three vertices give three sides: the arc from (0, 0) to (10, 0), a line to (10,
    // 10) and the closing line back.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(log.Of(VZ_EVENT_ADDENTITY).size(), 3u);
    EXPECT_EQ(first->type, kEntTypeArc);  // the arc piece
    EXPECT_EQ(ms->NextEntity(first)->type, kEntTypeLine);

    // A round polyline: line, corner arc, line.
    VzDbPolyline* round = Pline({{0, 0}, {10, 0, 2.0}, {10, 10}}, kFitRound);
    // Under kFitRound a vertex's third number is its corner radius, not a bulge. Radius 2 at this
    // right angle cuts the sides at (8, 0) and (10, 2).
    EXPECT_EQ(round->ExplodeToSegments(ms), 3);
}

// A closed round polyline is walked once around: the runs between the corners' tangent points and one arc
// (or, chamfered, one chord) per corner, chained end to start, measuring together what the polyline measures.
TEST_F(PolylineTest, ClosedRoundOutlineExplodesIntoChainedPiecesOfItsLength) {
    for (const bool chamfer : {false, true}) {
        VzDbPolyline* round = Pline({{0, 0, 2}, {10, 0, 2}, {10, 10, 2}, {0, 10, 2}}, kFitRound, true);
        if (chamfer)
            round->plineFlags |= kPlineChamfer;
        // Four runs of 10 - 2 * 2 and four quarter circles of radius 2 (or their chords).
        const double expected = 24.0 + (chamfer ? 4.0 * 2.0 * std::sqrt(2.0) : 4.0 * kPi);
        // That is about 36.566 with arcs and 35.314 with chords, each chord being 2 * sqrt(2)
        // long.
        EXPECT_NEAR(round->ComputeLength(), expected, 1e-9) << chamfer;
        VzDbEntity* first = nullptr;
        ASSERT_EQ(round->ExplodeToSegments(ms, &first), 8) << chamfer;
        double total = 0.0;
        CGePoint start, end;
        // The walk runs to the end of the block, so it relies on the new pieces being its last
        // entities, in the order of travel.
        for (VzDbEntity* e = first; e; e = ms->NextEntity(e)) {
            CGePoint a, b;
            if (e->type == kEntTypeLine) {
                a = static_cast<VzDbLine*>(e)->seg.Start();
                b = static_cast<VzDbLine*>(e)->seg.End();
            } else {
                ASSERT_FALSE(chamfer);
                ASSERT_EQ(e->type, kEntTypeArc);
                a = static_cast<VzDbArc*>(e)->StartPoint();
                b = static_cast<VzDbArc*>(e)->EndPoint();
            }
            if (e == first) {
                start = a;
            } else {
                EXPECT_NEAR(a.x, end.x, 1e-9);
                EXPECT_NEAR(a.y, end.y, 1e-9);
            }
            end = b;
            total += e->GetLength();
        }
        // The last end must meet the first start, which the comparison of neighbours inside the
        // loop does not cover.
        EXPECT_NEAR(end.x, start.x, 1e-9);
        EXPECT_NEAR(end.y, start.y, 1e-9);
        EXPECT_NEAR(total, expected, 1e-9) << chamfer;
    }
}

TEST_F(PolylineTest, OffsetMakesAParallelPolyline) {
    VzDbPolyline* pl = Pline({{0, 0}, {10, 0}, {10, 10}});
    int count = 0;
    VzDbEntity* first = nullptr;
    ASSERT_TRUE(pl->Offset(1.0, count, first));
    EXPECT_EQ(count, 1);
    auto* off = static_cast<VzDbPolyline*>(first);
    ASSERT_EQ(off->vertexCount, 3);
    // Right of the travel: below the first side, right of the second.
    EXPECT_NEAR(off->FirstVertex()->y, -1, 1e-12);
    // The corner moves to (11, -1), where the two shifted sides meet, so the vertex count stays at
    // three.
    EXPECT_NEAR(off->LastVertex()->x, 11, 1e-12);

    drawing->locked = 1;
    EXPECT_FALSE(pl->Offset(1.0, count, first));
    // Unlocked first, so that the next refusal comes from the single vertex, which has no side to
    // run parallel to, and not from the lock.
    drawing->locked = 0;
    VzDbPolyline* single = Pline({{0, 0}});
    EXPECT_FALSE(single->Offset(1.0, count, first));
}

TEST_F(PolylineTest, EmptyPolylineDrawsSnapsAndGripsNothing) {
    auto* pl = static_cast<VzDbPolyline*>(NewEntityOfType(ms, kEntTypePolyline));
    VzDrawBuffer b = Buffer(100, 10);
    pl->Draw(b);
    EXPECT_EQ(b.pointCount, 0u);
    VzSnapRequest rq;
    // All sixteen low mode bits are set, so the refusal cannot come from a snap mode being off.
    rq.modes = 0xFFFF;
    EXPECT_FALSE(pl->Snap(rq));
    VzGrip g;
    EXPECT_FALSE(pl->GetGrip(0, g));
    EXPECT_FALSE(pl->HitTest(CGeLine{-1, -1, 1, 1}, 1, 1));
    pl->Move(CGePoint{1, 1});
    pl->Update();
    EXPECT_EQ(pl->extentsSize, 0.0);
    EXPECT_EQ(pl->GetLength(), 0.0);
}

TEST_F(PolylineTest, TransformsOfAHundredThousandVerticesAnnounceEveryVertex) {
    VzDbPolyline* pl = ZigZag(100000);
    undo_test::EventLog log;
    log.Listen({VZ_EVENT_ENTPROP});
    pl->Move(CGePoint{1, 1});
    // Both coordinates change, so each vertex gives two events, and the last one names index
    // 99999.
    EXPECT_EQ(log.events.size(), 200000u);
    EXPECT_EQ(log.events.back().ints[1], 99999);
    EXPECT_EQ(pl->LastVertex()->x, 100000);
}
