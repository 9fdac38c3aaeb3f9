// Trim cases with exact answers: the circle's kept arc, bulged polylines, and a host that frees entities
// from the events of the trim.

#include <numbers>

#include "edit_fixture.h"
#include "entities/linear/arc.h"
#include "entities/linear/vertex.h"

namespace {

using TrimCasesTest = EditTest;

// A circle of radius 5 cut by y = 3 at (4, 3) and (-4, 3), picked below: the arc over the top remains,
// counter-clockwise, reaching 0.0001 past each cut.
TEST_F(TrimCasesTest, CircleLeavesTheArcOnTheOtherSideReachingPastTheCuts) {
    VzDbCircle* circle = ms->AddCircle({0, 0}, 5);
    Edge(-6, 3, 6, 3);
    const uint64_t last = LastId();
    ASSERT_TRUE(ms->TrimEntity(circle, {0, -5}));
    const auto pieces = AddedAfter(last);
    ASSERT_EQ(pieces.size(), 1u);
    auto* arc = dynamic_cast<VzDbArc*>(pieces[0]);
    ASSERT_NE(arc, nullptr);
    const double cut = std::atan2(3.0, 4.0), extra = 1e-4 / 5.0;
    EXPECT_NEAR(arc->startAngle, cut - extra, 1e-12);
    EXPECT_NEAR(arc->sweep, std::numbers::pi - 2 * cut + 2 * extra, 1e-12);
    EXPECT_NEAR(arc->radius, 5.0, 1e-15);
    EXPECT_TRUE(circle->IsErased());
}

// An arc's pieces keep its turning sense, and its end elevations run along the sweep to the cuts.
TEST_F(TrimCasesTest, ArcPiecesCarryElevationsAlongTheSweep) {
    VzDbArc* arc = ms->AddArc({0, 0}, 5, std::numbers::pi, -std::numbers::pi);  // clockwise over the top
    arc->SetStartElevation(0.0);
    arc->SetEndElevation(6.0);
    Edge(0, -1, 0, 6);  // cuts at the top, half way along the sweep
    const uint64_t last = LastId();
    ASSERT_TRUE(ms->TrimEntity(arc, {4.9, 0.9}));
    const auto pieces = AddedAfter(last);
    ASSERT_EQ(pieces.size(), 1u);
    auto* piece = dynamic_cast<VzDbArc*>(pieces[0]);
    ASSERT_NE(piece, nullptr);
    EXPECT_LT(piece->sweep, 0.0);
    EXPECT_NEAR(piece->startAngle, std::numbers::pi, 1e-12);
    EXPECT_NEAR(piece->sweep, -std::numbers::pi / 2 - 1e-4 / 5, 1e-12);
    EXPECT_FLOAT_EQ(piece->StartElevation(), 0.0f);
    EXPECT_NEAR(piece->EndElevation(), 3.0, 1e-3);
}

// Bulge arcs become straight segments through points on the arcs.
TEST_F(TrimCasesTest, BulgedPolylinePiecesAreStraightThroughTheArcPoints) {
    VzDbPolyline* pl = ms->NewPolyline();
    pl->AddVertex({-5, 0}, 1.0);  // a half circle of radius 5 about the origin
    pl->AddVertex({5, 0});
    pl->Update();
    Edge(0, -10, 0, 10);
    const uint64_t last = LastId();
    ASSERT_TRUE(ms->TrimEntity(pl, {-4.9, 0}));
    const auto pieces = AddedAfter(last);
    ASSERT_EQ(pieces.size(), 1u);
    auto* piece = dynamic_cast<VzDbPolyline*>(pieces[0]);
    ASSERT_NE(piece, nullptr);
    EXPECT_GT(piece->VertexCount(), 4);
    for (const VzVertex* v = piece->FirstVertex(); v; v = static_cast<const VzVertex*>(v->GetNextItem())) {
        EXPECT_EQ(v->bulge, 0.0);
        EXPECT_NEAR(std::hypot(v->x, v->y), 5.0, 1e-9);
        EXPECT_GE(v->x, -1e-9);
    }
    EXPECT_NEAR(piece->LastVertex()->x, 5.0, 1e-12);
}

// A host that frees the trimmed entity, or a piece, from the event of an added piece: the trim goes on
// without touching what was freed.
TEST_F(TrimCasesTest, HostFreeingEntitiesFromTheEvents) {
    for (const bool freeSource : {true, false}) {
        SetUp();
        // The first added event frees `doomed`, or the piece it announces when `doomed` is null.
        static VzDbEntity* doomed = nullptr;
        static bool acted = false;
        acted = false;
        VzDbLine* line = Line(0, 0, 10, 0);
        Edge(3, -1, 3, 1);
        Edge(6, -1, 6, 1);
        doomed = freeSource ? line : nullptr;
        const uint64_t last = LastId();
        SetEventProc(VZ_EVENT_ADDENTITY, [](void* event) {
            auto* rec = static_cast<VzEventRecord*>(event);
            if (acted)
                return;
            acted = true;
            VzDbEntity* victim = doomed ? doomed : rec->entity;
            if (victim && rec->block)
                rec->block->DestroyEntity(victim);
        }, 0, nullptr);
        EXPECT_TRUE(ms->TrimEntity(line, {5, 0}));
        EXPECT_FALSE(drawing->undo.IsGroupOpen());
        EXPECT_EQ(AddedAfter(last).size(), freeSource ? 2u : 1u);
        TearDown();
    }
}

}  // namespace
