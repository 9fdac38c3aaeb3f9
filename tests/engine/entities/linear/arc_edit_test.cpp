// Entities made from an arc (offset, split, explode) with their announcements and undo, the end moves of the
// geometry edits, and the block's split of arcs.

#include <cmath>
#include <numbers>
#include <vector>

#include "arc_test_support.h"
#include "database/drawing.h"
#include "database/layer.h"
#include "database/sel_edit.h"
#include "entities/linear/polyline.h"
#include "entities/linear/shape.h"
#include "entities/linear/vertex.h"
#include "foundation/geometry/polyline.h"
#include "foundation/qy_list.h"
#include "foundation/transform_chain.h"

namespace undo_test {
namespace {

using std::numbers::pi;

TEST_F(ArcTest, OffsetMakesOneAnnouncedConcentricArc) {
    VzDbArc* a = Arc(1, 2, 2, 0.5, -1.25);
    a->SetSector(true);
    a->SetColor(0x00FF00);
    a->SetXDataText(u"tag");
    a->SetSelectedFlag(true);
    a->Update();
    // The setters above may be heard as well, SetSector for one, so the log is emptied here to let
    // the check for exactly one event count only what Offset raises.
    log.events.clear();
    drawing.undo.BeginGroup();
    int count = 0;
    VzDbEntity* first = nullptr;
    ASSERT_TRUE(a->Offset(-1, count, first));
    drawing.undo.EndGroup();
    ASSERT_EQ(count, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->type, kEntTypeArc);
    auto* made = static_cast<VzDbArc*>(first);
    EXPECT_EQ(ArcState::Of(*made), (ArcState{1, 2, 1, 0.5, -1.25, true}));
    EXPECT_TRUE(made->flags & kEntClosed);
    EXPECT_EQ(made->color, 0x00FF00u);
    EXPECT_TRUE(made->HasXDataText());
    // Colour and extra data are carried over, but selection and the changed mark are not: the new
    // arc starts unselected although its source was selected.
    EXPECT_FALSE(made->IsSelected());
    EXPECT_FALSE(made->IsChanged());
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].id, VZ_EVENT_ADDENTITY);
    EXPECT_EQ(log.events[0].entity, made);
    // The group is framed by a 1 and a 2, with one 12 between them for each entity made. Undoing
    // it therefore erases the new arc and leaves the source alone.
    EXPECT_EQ(RecordKinds(drawing.undo), (std::vector<int32_t>{1, 12, 2}));
    ASSERT_TRUE(drawing.undo.Undo(model));
    EXPECT_TRUE(made->IsErased());
    EXPECT_FALSE(a->IsErased());

    // Refusals make nothing: no positive radius, a locked drawing or layer.
    const size_t before = model->EntityCount();
    // The radii asked for are 2 - 3 = -1, then 2 - 2 = 0. Both outputs still hold the earlier
    // success, so the checks after the first call prove that a refusal resets them.
    EXPECT_FALSE(a->Offset(-3, count, first));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(first, nullptr);
    EXPECT_FALSE(a->Offset(-2, count, first));
    // Every ordered comparison with NaN is false, so a bare test for a radius at or below zero
    // would let this one through.
    EXPECT_FALSE(a->Offset(std::nan(""), count, first));
    drawing.locked = 1;
    // A distance of 1 would give the valid radius 3, so only the lock can be the cause of this
    // refusal. Each lock is lifted again before the next one is tried.
    EXPECT_FALSE(a->Offset(1, count, first));
    drawing.locked = 0;
    a->GetLayer()->SetLocked(true);
    EXPECT_FALSE(a->Offset(1, count, first));
    a->GetLayer()->SetLocked(false);
    EXPECT_EQ(model->EntityCount(), before);
}

TEST_F(ArcTest, SplitMakesEqualArcsInTheArcsSense) {
    // Four pieces of a half turn sweep pi / 4 each. Four pieces of -1.5 * pi sweep -0.375 * pi
    // each, so the sign of the source must reach each piece.
    for (const double sweep : {pi, -1.5 * pi}) {
        VzDbArc* a = Arc(3, 4, 2, 1, sweep);
        a->SetColor(0x0000FF);
        a->SetSelectedFlag(true);
        log.events.clear();
        drawing.undo.BeginGroup();
        int count = 0;
        VzDbEntity* first = nullptr;
        ASSERT_TRUE(a->Split(4, count, first));
        drawing.undo.EndGroup();
        ASSERT_EQ(count, 4);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(log.Of(VZ_EVENT_ADDENTITY).size(), 4u);
        std::vector<int32_t> kinds = {1, 12, 12, 12, 12, 2};
        EXPECT_EQ(RecordKinds(drawing.undo), kinds);
        VzDbEntity* e = first;
        // The source is the newest entity in the block, so its pieces end the list. The walk from
        // the first piece must meet the four in sweep order and then run out.
        for (int k = 0; k < 4; ++k, e = model->NextEntity(e)) {
            ASSERT_NE(e, nullptr);
            ASSERT_EQ(e->type, kEntTypeArc);
            auto* piece = static_cast<VzDbArc*>(e);
            ExpectArcNear(*piece, ArcState{3, 4, 2, 1 + k * sweep / 4, sweep / 4, false});
            EXPECT_EQ(piece->color, 0x0000FFu);
            EXPECT_FALSE(piece->IsSelected());
        }
        EXPECT_EQ(e, nullptr);
        EXPECT_FALSE(a->IsErased());  // the split arc stays; the caller decides
        ASSERT_TRUE(drawing.undo.Undo(model));
        EXPECT_TRUE(first->IsErased());
    }
    VzDbArc* a = Arc(0, 0, 1, 0, 1);
    // Both outputs start with values that are neither 0 nor null, so a refusal that left them
    // alone would show.
    int count = 9;
    VzDbEntity* first = a;
    // Part counts from 2 to 1000 are accepted. The values here lie just outside both ends of that
    // range, plus zero and a negative count.
    for (const int parts : {1, 0, -3, 1001}) {
        EXPECT_FALSE(a->Split(parts, count, first)) << parts;
        EXPECT_EQ(count, 0);
        EXPECT_EQ(first, nullptr);
    }
    EXPECT_TRUE(a->Split(1000, count, first));
    EXPECT_EQ(count, 1000);
    // Pieces too short for an arc are not made.
    VzDbArc* tiny = Arc(0, 0, 1, 0, 3e-4);
    const size_t before = model->EntityCount();
    // Each piece would sweep 3e-4 / 4 = 7.5e-5 radians. The whole split is refused, so no partial
    // set of pieces is left in the block.
    EXPECT_FALSE(tiny->Split(4, count, first));
    EXPECT_EQ(model->EntityCount(), before);
    // A sector's pieces are sectors.
    VzDbArc* pie = Arc(0, 0, 1, 0, pi);
    pie->SetSector(true);
    ASSERT_TRUE(pie->Split(2, count, first));
    EXPECT_TRUE(static_cast<VzDbArc*>(first)->sector);
    EXPECT_TRUE(first->flags & kEntClosed);
}

TEST_F(ArcTest, BlockSplitPutsThePiecesInTheArcsPlace) {
    VzDbLine* before = Line(0, 0, 1, 0);
    VzDbArc* a = Arc(0, 0, 1, 0, pi);
    VzDbLine* after = Line(0, 0, 0, 1);
    int count = 0;
    VzDbEntity* first = nullptr;
    // Unlike the arc's own Split, which keeps its source and appends the pieces, the block's split
    // erases the source and puts the pieces directly behind it. The drawing order against the
    // neighbouring lines stays as it was.
    ASSERT_TRUE(model->SplitEntity(a, 3, true, count, first));
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(a->IsErased());
    // NextEntity also steps onto and from erased entities, which is why the erased arc can still
    // be used to find its pieces.
    EXPECT_EQ(model->NextEntity(a), first);
    VzDbEntity* third = model->NextEntity(model->NextEntity(first));
    EXPECT_EQ(model->NextEntity(third), after);
    EXPECT_EQ(model->NextEntity(before), a);

    // The selection's split takes arcs too, as one undo step.
    VzDbArc* b = Arc(5, 5, 1, 0, 1);
    model->selection.Clear();
    model->SelectEntity(b, true);
    const size_t entities = model->EntityCount();
    drawing.undo.Clear();
    drawing.undo.BeginGroup();
    model->SelSplit(2);
    drawing.undo.EndGroup();
    EXPECT_TRUE(b->IsErased());
    // Two pieces come in and the erased arc is still counted, hence a rise of 2 and not of 1.
    EXPECT_EQ(model->EntityCount(), entities + 2);
    ASSERT_TRUE(drawing.undo.Undo(model));
    EXPECT_FALSE(b->IsErased());
}

TEST_F(ArcTest, ExplodeMakesOnePolylineWhileTheSwitchIsOn) {
    // The arc runs clockwise from (1, 4) to (3, 2) about (1, 2), so the first vertex of the
    // polyline must be (1, 4).
    VzDbArc* a = Arc(1, 2, 2, pi / 2, -pi / 2);
    a->SetSector(true);
    a->SetStartElevation(5);
    a->SetColor(0x0000FF);
    a->SetSelectedFlag(true);
    drawing.units.circleResolution = 32;
    drawing.units.explodeArcs = 0;
    int count = 5;
    VzDbEntity* first = a;
    const size_t before = model->EntityCount();
    // With the switch off nothing is made, and the preset count and pointer are cleared as for any
    // other refusal.
    EXPECT_FALSE(a->Explode(count, first));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(model->EntityCount(), before);

    drawing.units.explodeArcs = 1;
    log.events.clear();
    drawing.undo.BeginGroup();
    ASSERT_TRUE(a->Explode(count, first));
    drawing.undo.EndGroup();
    ASSERT_EQ(count, 1);
    ASSERT_EQ(first->type, kEntTypePolyline);
    auto* pl = static_cast<VzDbPolyline*>(first);
    EXPECT_TRUE(pl->IsClosed());
    EXPECT_FALSE(pl->IsSelected());
    EXPECT_EQ(pl->color, 0x0000FFu);
    EXPECT_EQ(pl->GetClassByte(), 0);  // the arc's elevation bit means nothing to a polyline
    EXPECT_EQ(pl->underConstruction, 0);
    // A quarter at 32 per turn: 9 points on the arc, then the centre.
    ASSERT_EQ(pl->VertexCount(), 10);
    const VzVertex* v = pl->FirstVertex();
    EXPECT_NEAR(v->Point().x, 1, 1e-12);
    EXPECT_NEAR(v->Point().y, 4, 1e-12);
    // The centre closes the sector's outline and is compared exactly, while points on the arc come
    // from sine and cosine and need a tolerance.
    EXPECT_EQ(pl->LastVertex()->Point().x, 1);
    EXPECT_EQ(pl->LastVertex()->Point().y, 2);
    // The loop stops before the last vertex, because that is the centre, at distance 0 instead of
    // 2. Zero bulge means that the segments are straight.
    for (; v != pl->LastVertex(); v = v->Next()) {
        EXPECT_NEAR(std::hypot(v->Point().x - 1, v->Point().y - 2), 2, 1e-12);
        EXPECT_EQ(v->bulge, 0);
    }
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(RecordKinds(drawing.undo), (std::vector<int32_t>{1, 12, 2}));

    // An open arc of 10 degrees still gets five points.
    VzDbArc* shortArc = Arc(0, 0, 1, 0, pi / 18);
    // At 32 segments per turn, 10 degrees would need only 32 * 10 / 360 = 0.89 of a segment. Five
    // points show that at least four segments are used.
    ASSERT_TRUE(shortArc->Explode(count, first));
    EXPECT_FALSE(static_cast<VzDbPolyline*>(first)->IsClosed());
    EXPECT_EQ(static_cast<VzDbPolyline*>(first)->VertexCount(), 5);
}

TEST_F(ArcTest, EndMovesTakeTheNearerEnd) {
    struct Case {
        const char* name;
        CGePoint p;
        bool moved;
        ArcState want;
    };
    // The arc runs from +x counter-clockwise to +y, radius 2 about the origin.
    const Case cases[] = {
        {"end extended", {-2, 0}, true, {0, 0, 2, 0, pi, false}},
        {"end shortened", {std::sqrt(2.0), std::sqrt(2.0)}, true, {0, 0, 2, 0, pi / 4, false}},
        {"start extended", {0, -2}, true, {0, 0, 2, 1.5 * pi, pi, false}},
        {"start on the end side of a tie", {-2, -2}, true, {0, 0, 2, 0, 1.25 * pi, false}},
        {"the centre", {0, 0}, false, {0, 0, 2, 0, pi / 2, false}},
    };
    // A new arc is made for each case, since a move changes the arc. From (-2, 0) the end (0, 2)
    // is 2.83 away and the start (2, 0) is 4 away, so the end moves. From (-2, -2) both are
    // sqrt(20) away, and the tie goes to the end.
    for (const Case& c : cases) {
        VzDbArc* a = Arc(0, 0, 2, 0, pi / 2);
        EXPECT_EQ(a->MoveNearestEnd(c.p), c.moved) << c.name;
        ExpectArcNear(*a, c.want);
    }
    // A clockwise arc keeps its sense.
    VzDbArc* cw = Arc(0, 0, 1, pi / 2, -pi / 2);
    // The end (1, 0) is nearer than the start (0, 1). It goes to angle -pi / 2, so the sweep grows
    // from -pi / 2 to -pi instead of turning positive.
    ASSERT_TRUE(cw->MoveNearestEnd(CGePoint{0, -1}));
    ExpectArcNear(*cw, ArcState{0, 0, 1, pi / 2, -pi, false});
    // Of two points the one nearer the arc is taken: here the second (on the circle), not the far first.
    VzDbArc* a = Arc(0, 0, 2, 0, pi / 2);
    ASSERT_TRUE(a->MoveEndToNearest(CGePoint{-9, 0}, CGePoint{-2, 0}));
    ExpectArcNear(*a, ArcState{0, 0, 2, 0, pi, false});
    // (0, -2) lies off the sweep, as far from both ends: the end (not strictly farther) moves.
    ASSERT_TRUE(a->MoveEndToNearest(CGePoint{0, -2}, CGePoint{0, 9}));
    ExpectArcNear(*a, ArcState{0, 0, 2, 0, 1.5 * pi, false});
}

TEST_F(ArcTest, BlockEditsTreatArcsAsRound) {
    // Reversing runs the same points the other way, as one undo step.
    VzDbArc* a = Arc(0, 0, 2, 0.5, 1);
    const CGePoint start = a->StartPoint(), end = a->EndPoint();
    drawing.undo.BeginGroup();
    // The arc ran from 0.5 to 1.5 radians and now starts at 1.5 with sweep -1. Centre and radius
    // stay, so only the start angle and the sweep are heard.
    EXPECT_TRUE(ReverseEntity(a));
    drawing.undo.EndGroup();
    EXPECT_NEAR(a->StartPoint().x, end.x, 1e-12);
    EXPECT_NEAR(a->StartPoint().y, end.y, 1e-12);
    EXPECT_NEAR(a->EndPoint().x, start.x, 1e-12);
    EXPECT_EQ(a->sweep, -1);
    EXPECT_EQ(PropEvents(), (std::vector<int32_t>{5235, 5236}));
    ASSERT_TRUE(drawing.undo.Undo(model));
    EXPECT_EQ(ArcState::Of(*a), (ArcState{0, 0, 2, 0.5, 1, false}));
    // An arc counts as its full circle for the tangent lines.
    VzDbArc* b = Arc(10, 0, 2, pi, 0.5);
    CGePoint p1, p2;
    // With equal radii the tangent touches at x = 0 and x = 10, at height 2 or -2. Neither arc's
    // sweep reaches those points, so a result proves that the full circles are used. The absolute
    // value leaves open which side is returned.
    ASSERT_TRUE(model->AddLineTan(a, b, 0, p1, p2));
    EXPECT_NEAR(std::fabs(p1.y), 2, 1e-12);
    EXPECT_NEAR(p1.x, 0, 1e-12);
    EXPECT_NEAR(p2.x, 10, 1e-12);
}

TEST_F(ArcTest, ShapeMembersThatAreArcsFollowTheChain) {
    VzDbShape* shape = model->NewShape();
    ASSERT_NE(shape, nullptr);
    VzDbArc* source = Arc(0, 0, 1, 0, pi / 2);
    auto* member = dynamic_cast<VzDbArc*>(shape->AddEntity(source));
    ASSERT_NE(member, nullptr);
    CQyList chain;
    chain.Append(new CAffineLink(3, 0, 0, 3, 1, 2));  // x' = 3x + 1, y' = 3y + 2
    // The centre (0, 0) goes to (1, 2) and the radius 1 to 3. Uniform scaling without rotation
    // leaves the start angle and sweep alone. The checks use the member the shape returned, not
    // the source arc.
    shape->ApplyTransformChain(&chain);
    ExpectArcNear(*member, ArcState{1, 2, 3, 0, pi / 2, false}, 1e-12);
    EXPECT_TRUE(member->IsChanged());
}

}  // namespace
}  // namespace undo_test
