// Selecting through the block (events, frame mode, rectangle picks), iterating the selection, finding the
// grip under the cursor and applying grip drags with undo.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "database/key_state.h"
#include "database/selection.h"
#include "database/selection_settings.h"
#include "db_entity_fixture.h"
#include "support/cpu_time.h"
#include "event_log.h"

namespace {

class BlockSelectTest : public DbEntityTest {
protected:
    void SetUp() override {
        DbEntityTest::SetUp();
        EngineSelSettings().Reset();
        EngineSelectionState().Reset();
        EngineKeyState().Reset();
        drawing->undo.Clear();
    }
    void TearDown() override {
        EngineSelSettings().Reset();
        EngineSelectionState().Reset();
        EngineKeyState().Reset();
        DbEntityTest::TearDown();
    }
    VzDbLine* Line(double x1, double y1, double x2, double y2) {
        VzDbLine* l = AddLine(x1, y1, x2, y2);
        l->Update();
        return l;
    }
    std::vector<undo_test::LoggedEvent> Selects() const { return log.Of(VZ_EVENT_SELECT); }
    static std::vector<VzDbEntity*> Selected(const VzDbBlock* b) {
        std::vector<VzDbEntity*> out;
        for (const CQyObject* n = b->selection.Entities().GetFirst(); n; n = n->GetNextItem())
            out.push_back(static_cast<const VzEntPtr*>(n)->entity);
        return out;
    }
    undo_test::EventLog log;
};

TEST_F(BlockSelectTest, SelectTwiceFiresOnce) {
    VzDbLine* a = Line(0, 0, 1, 0);
    log.Listen({VZ_EVENT_SELECT});
    EXPECT_TRUE(ms->SelectEntity(a, true));
    EXPECT_FALSE(ms->SelectEntity(a, true));
    EXPECT_EQ(ms->selection.Count(), 1u);
    ASSERT_EQ(Selects().size(), 1u);
    const auto e = Selects()[0];
    EXPECT_EQ(e.entity, a);
    EXPECT_EQ(e.ints[0], 1);
    EXPECT_EQ(e.ints[1], 1);
    EXPECT_EQ(e.ints[2], 1);
    EXPECT_EQ(ms->selection.GripCount(), 3u);  // start, end, middle
    EXPECT_TRUE(ms->SelectEntity(a, false));
    EXPECT_FALSE(ms->SelectEntity(a, false));
    EXPECT_EQ(ms->selection.GripCount(), 0u);
    EXPECT_EQ(Selects().size(), 2u);
    EXPECT_EQ(Selects()[1].ints[0], 0);
    EXPECT_EQ(Selects()[1].ints[2], 0);
}

TEST_F(BlockSelectTest, UnselectEvents) {
    VzDbLine* a = Line(0, 0, 1, 0);
    VzDbLine* b = Line(0, 1, 1, 1);
    VzDbLine* c = Line(0, 2, 1, 2);
    log.Listen({VZ_EVENT_SELECT});
    ms->Unselect();
    EXPECT_TRUE(Selects().empty());

    ms->SelectEntity(a, true);
    log.events.clear();
    ms->Unselect();
    ASSERT_EQ(Selects().size(), 1u);
    EXPECT_EQ(Selects()[0].entity, a);
    EXPECT_EQ(Selects()[0].ints[1], 1);
    EXPECT_FALSE(a->IsSelected());

    for (VzDbLine* l : {a, b, c})
        ms->SelectEntity(l, true);
    a->flags |= kEntSelState;
    log.events.clear();
    ms->Unselect();
    ASSERT_EQ(Selects().size(), 1u);
    EXPECT_EQ(Selects()[0].entity, nullptr);
    EXPECT_EQ(Selects()[0].ints[0], 0);
    EXPECT_EQ(Selects()[0].ints[1], 3);
    EXPECT_EQ(Selects()[0].ints[2], 0);
    EXPECT_EQ(a->flags & (kEntSelState | kEntSelected), 0u);
    EXPECT_EQ(ms->selection.GripCount(), 0u);
}

TEST_F(BlockSelectTest, SelectAll) {
    log.Listen({VZ_EVENT_SELECT});
    EXPECT_EQ(ms->SelectAll(), 0);
    ASSERT_EQ(Selects().size(), 1u);
    EXPECT_EQ(Selects()[0].entity, nullptr);

    VzDbLine* a = Line(0, 0, 1, 0);
    VzDbLine* b = Line(0, 1, 1, 1);
    b->SetErased(true);  // erased ones are selected too
    ms->SelectEntity(a, true);
    log.events.clear();
    EXPECT_EQ(ms->SelectAll(), 2);
    EXPECT_EQ(Selected(ms), (std::vector<VzDbEntity*>{a, b}));
    EXPECT_EQ(ms->selection.GripCount(), 0u);  // not rebuilt by select-all
    const auto events = Selects();
    ASSERT_EQ(events.size(), 2u);  // the clear, then the select-all
    EXPECT_EQ(events[1].entity, a);
    EXPECT_EQ(events[1].ints[1], 2);
    EXPECT_EQ(events[1].ints[2], 2);
}

TEST_F(BlockSelectTest, ApplyPickModes) {
    struct Case {
        bool pickAdd, shift;
        std::vector<int> before, marked, after;
    };
    const Case cases[] = {
        {true, false, {0}, {0, 1}, {0, 1}},  // adds
        {true, true, {0, 1}, {1, 2}, {0}},   // removes the selected marked ones
        {false, true, {0}, {1, 2}, {0, 1, 2}},
        {false, false, {0}, {1, 2}, {1, 2}},  // replaces
    };
    for (const Case& c : cases) {
        ms->Unselect();
        ms->DestroyAllEntities();
        std::vector<VzDbLine*> lines;
        for (int i = 0; i < 3; ++i)
            lines.push_back(Line(0, i, 1, i));
        for (int i : c.before)
            ms->SelectEntity(lines[i], true);
        for (int i : c.marked)
            lines[i]->SetPickMark(true);
        ms->ApplyPick(c.shift, c.pickAdd, false);
        std::vector<VzDbEntity*> want;
        for (int i : c.after)
            want.push_back(lines[i]);
        EXPECT_EQ(Selected(ms), want) << c.pickAdd << c.shift;
        for (VzDbLine* l : lines)
            EXPECT_EQ(l->flags & kEntPickMark, 0u);
        EXPECT_FALSE(ms->selection.frameMode);  // the selection was not empty before
    }
}

TEST_F(BlockSelectTest, PickOverEmptySelectionShowsTheFrame) {
    VzDbLine* a = Line(0, 0, 4, 2);
    Line(10, 10, 11, 11);
    log.Listen({VZ_EVENT_SELECT});
    a->SetPickMark(true);
    ms->ApplyPick(false, false, false);
    EXPECT_TRUE(ms->selection.frameMode);
    EXPECT_TRUE(ms->selection.HasFrameGrips());
    ASSERT_EQ(ms->selection.GripCount(), 10u);
    const auto* centre = static_cast<const VzGrip*>(ms->selection.Grips().GetFirst());
    EXPECT_EQ(centre->point.x, 2.0);
    EXPECT_EQ(centre->point.y, 1.0);
    ASSERT_EQ(Selects().size(), 1u);
    EXPECT_EQ(Selects()[0].entity, a);
    EXPECT_EQ(Selects()[0].ints[0], 1);
    EXPECT_EQ(Selects()[0].ints[1], 1);

    // Limited to clip rectangles: no frame.
    ms->Unselect();
    a->SetPickMark(true);
    ms->ApplyPick(false, false, true);
    EXPECT_FALSE(ms->selection.frameMode);
}

TEST_F(BlockSelectTest, IterationSurvivesChanges) {
    VzDbLine* a = Line(0, 0, 1, 0);
    VzDbLine* b = Line(0, 1, 1, 1);
    VzDbLine* c = Line(0, 2, 1, 2);
    for (VzDbLine* l : {a, b, c})
        ms->SelectEntity(l, true);
    EXPECT_EQ(ms->GetSelEntity(true), a);
    EXPECT_EQ(ms->GetSelEntity(false), b);
    ms->SelectEntity(a, false);  // a change elsewhere keeps the position
    EXPECT_EQ(ms->GetSelEntity(false), c);
    EXPECT_EQ(ms->GetSelEntity(false), nullptr);
    EXPECT_EQ(ms->GetSelEntity(false), nullptr);

    EXPECT_EQ(ms->GetSelEntity(true), b);
    ms->DestroyEntity(b);  // the previous answer is freed: the iteration ends instead of reading it
    EXPECT_EQ(ms->GetSelEntity(false), nullptr);
}

// Unselecting takes out exactly the entity and keeps the others in the order they were selected in, and
// the iteration goes on from where it was.
TEST_F(BlockSelectTest, UnselectingKeepsTheRestInSelectionOrder) {
    std::vector<VzDbLine*> l;
    for (int i = 0; i < 8; ++i)
        l.push_back(Line(0, i, 1, i));
    // Selected in another order than the block holds them.
    const std::vector<VzDbEntity*> selectedOrder{l[5], l[0], l[7], l[2], l[3], l[6], l[1], l[4]};
    for (VzDbEntity* e : selectedOrder)
        ASSERT_TRUE(ms->SelectEntity(e, true));
    struct Step {
        VzDbEntity* entity;
        bool changes;
        std::vector<VzDbEntity*> after;
    };
    const std::vector<Step> steps{
        {l[3], true, {l[5], l[0], l[7], l[2], l[6], l[1], l[4]}},  // from the middle
        {l[5], true, {l[0], l[7], l[2], l[6], l[1], l[4]}},        // the first
        {l[4], true, {l[0], l[7], l[2], l[6], l[1]}},              // the last
        {l[5], false, {l[0], l[7], l[2], l[6], l[1]}},             // no longer selected
        {l[6], true, {l[0], l[7], l[2], l[1]}},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(ms->SelectEntity(step.entity, false), step.changes);
        EXPECT_FALSE(step.entity->IsSelected());
        EXPECT_EQ(Selected(ms), step.after);
        EXPECT_EQ(ms->selection.Count(), step.after.size());
    }
    // Selected again, an entity goes to the end.
    ASSERT_TRUE(ms->SelectEntity(l[3], true));
    EXPECT_EQ(Selected(ms), (std::vector<VzDbEntity*>{l[0], l[7], l[2], l[1], l[3]}));

    // Walking the selection while unselecting others, ahead of and behind the walk: it goes on in order.
    EXPECT_EQ(ms->GetSelEntity(true), l[0]);
    EXPECT_EQ(ms->GetSelEntity(false), l[7]);
    ms->SelectEntity(l[2], false);
    ms->SelectEntity(l[0], false);
    EXPECT_EQ(ms->GetSelEntity(false), l[1]);
    EXPECT_EQ(ms->GetSelEntity(false), l[3]);
    EXPECT_EQ(ms->GetSelEntity(false), nullptr);
    EXPECT_EQ(Selected(ms), (std::vector<VzDbEntity*>{l[7], l[1], l[3]}));
    // Unselecting the entity the walk stands on ends the walk.
    EXPECT_EQ(ms->GetSelEntity(true), l[7]);
    ms->SelectEntity(l[7], false);
    EXPECT_EQ(ms->GetSelEntity(false), nullptr);

    // Freeing a selected entity takes it out of the selection the same way.
    ms->DestroyEntity(l[1]);
    EXPECT_EQ(Selected(ms), (std::vector<VzDbEntity*>{l[3]}));
    EXPECT_EQ(ms->selection.Count(), 1u);
}

// One unselection costs the same however many entities are selected: 200,000 of them, unselected one by
// one in a scattered order, take a fraction of a second (a search of the selection per call took minutes).
// The bound is generous for slow machines and sanitizer builds.
TEST_F(BlockSelectTest, UnselectingOneByOneIsNotQuadratic) {
    // Processor seconds of unselecting, one by one from both ends of the selection in turn (first, last,
    // second, second last ...: a search of the selection from either end would walk half of it each time),
    // every one of `count` lines selected
    // among 100,000 (every 100,000 / count-th line) but each thousandth; the kept ones stay selected, in
    // order. Both sizes walk the same block in the same direction, so that the processor's caches serve both
    // alike: only the work per line counts.
    constexpr int kLines = 100000;
    std::vector<VzDbEntity*> lines;
    lines.reserve(kLines);
    for (int i = 0; i < kLines; ++i)
        lines.push_back(AddLine(i, 0, i, 1));
    const auto unselect = [&](int count) {
        const int step = kLines / count;
        std::vector<VzDbEntity*> doomed;
        std::vector<VzDbEntity*> kept;
        for (int i = 0; i < count; ++i) {
            VzDbEntity* e = lines[static_cast<size_t>(i * step)];
            ms->SelectEntity(e, true);
            (i % 1000 == 999 ? kept : doomed).push_back(e);
        }
        std::vector<VzDbEntity*> order;
        order.reserve(doomed.size());
        for (size_t front = 0, back = doomed.size(); front < back;) {
            order.push_back(doomed[front++]);
            if (front < back)
                order.push_back(doomed[--back]);
        }
        doomed.swap(order);
        const double seconds = cpu_time::SecondsOf([&] {
            for (VzDbEntity* e : doomed)
                ASSERT_TRUE(ms->SelectEntity(e, false));
        });
        EXPECT_EQ(Selected(ms), kept);
        for (VzDbEntity* e : kept)
            ms->SelectEntity(e, false);
        return seconds;
    };
    // Eight times the lines: a linear unselection takes about eight times as long, one that searches the
    // selection for each line sixty-four times. Processor time, the best of interleaved turns.
    const cpu_time::Turns t = cpu_time::InTurns([&] { return unselect(kLines / 8); }, [&] { return unselect(kLines); });
    EXPECT_LT(t.Ratio(), 30.0) << t.small << " s for 12,500 lines, " << t.large << " s for 100,000";
    ms->DestroyAllEntities();
}

TEST_F(BlockSelectTest, BoxesOfTheSelection) {
    VzDbLine* a = Line(1, 1, 2, 3);
    VzDbLine* b = Line(-1, 0, 0, 5);
    CGeLine box;
    EXPECT_FALSE(ms->GetSelExtents(box));
    EXPECT_FALSE(ms->GetSelCurveBounds(&box));
    ms->SelectEntity(a, true);
    ms->SelectEntity(b, true);
    ASSERT_TRUE(ms->GetSelExtents(box));
    EXPECT_EQ(box.x1, -1.0);
    EXPECT_EQ(box.y1, 0.0);
    EXPECT_EQ(box.x2, 2.0);
    EXPECT_EQ(box.y2, 5.0);
    EXPECT_FALSE(ms->GetSelCurveBounds(nullptr));  // lines are not bounded curves
}

TEST_F(BlockSelectTest, SetSelColorRecordsOneChangePerEntity) {
    VzDbLine* a = Line(0, 0, 1, 0);
    VzDbLine* b = Line(0, 1, 1, 1);
    ms->SelectEntity(a, true);
    ms->SelectEntity(b, true);
    b->color = 0x0000FF;
    drawing->undo.BeginGroup();
    ms->SetSelColor(0x0000FF);
    drawing->undo.EndGroup();
    EXPECT_EQ(a->color, 0x0000FFu);
    EXPECT_EQ(CountUndo(11), 1u);  // b already had the colour
    ASSERT_TRUE(drawing->undo.Undo(ms));
    EXPECT_EQ(a->color, kColorByLayer);
}

TEST_F(BlockSelectTest, GripAtPointNeedsTheMarkerStrictlyInside) {
    VzDbLine* a = Line(0, 0, 10, 0);
    ms->SelectEntity(a, true);
    CGePoint marker;
    const VzGrip* g = ms->GripAtPoint(CGeLine{9, -1, 11, 1}, 1.0, 4, marker);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->index, 1);
    EXPECT_EQ(marker.x, 10.0);
    EXPECT_EQ(ms->GripAtPoint(CGeLine{10, -1, 11, 1}, 1.0, 4, marker), nullptr);  // on the border
}

VzGrip* GripOf(VzDbBlock* b, int index) {
    for (CQyObject* n = b->selection.Grips().GetFirst(); n; n = n->GetNextItem())
        if (static_cast<VzGrip*>(n)->index == index)
            return static_cast<VzGrip*>(n);
    return nullptr;
}

TEST_F(BlockSelectTest, DragAnEndGripAndUndoIt) {
    VzDbLine* a = Line(0, 0, 10, 0);
    ms->SelectEntity(a, true);
    log.Listen({VZ_EVENT_GRIPDRAG, VZ_EVENT_GRIPMOVE});
    GripOf(ms, 1)->picked = 1;
    ms->DragGrip(CGePoint{10, 5}, false, false, 4, false);
    EXPECT_EQ(a->seg.End().y, 5.0);
    EXPECT_EQ(log.Of(VZ_EVENT_GRIPDRAG).size(), 1u);
    EXPECT_EQ(log.Of(VZ_EVENT_GRIPMOVE).size(), 1u);
    EXPECT_EQ(GripOf(ms, 1)->point.y, 5.0);  // rebuilt
    EXPECT_FALSE(drawing->undo.IsGroupOpen());
    ASSERT_TRUE(drawing->undo.Undo(ms));
    EXPECT_EQ(a->seg.End().y, 0.0);
    ASSERT_TRUE(drawing->undo.Redo(ms));
    EXPECT_EQ(a->seg.End().y, 5.0);
}

TEST_F(BlockSelectTest, DragWithCopyEditsACopyAndUndoTakesItAway) {
    VzDbLine* a = Line(0, 0, 10, 0);
    a->SetKey(77);
    ms->SelectEntity(a, true);
    GripOf(ms, 0)->picked = 1;
    GripOf(ms, 1)->picked = 1;  // both ends of one entity: one copy carries both edits
    ms->DragGrip(CGePoint{3, 3}, false, false, 4, true);
    EXPECT_EQ(a->seg.Start().x, 0.0);
    EXPECT_EQ(a->seg.End().x, 10.0);
    ASSERT_EQ(ms->EntityCount(), 2u);
    auto* copy = static_cast<VzDbLine*>(ms->LastEntity());
    EXPECT_EQ(copy->userKey, 77);
    EXPECT_FALSE(copy->IsSelected());
    EXPECT_EQ(copy->seg.Start().x, 3.0);
    EXPECT_EQ(copy->seg.End().x, 3.0);
    ASSERT_TRUE(drawing->undo.Undo(ms));
    EXPECT_EQ(ms->LiveEntityCount(), 1u);
    EXPECT_FALSE(drawing->undo.Undo(ms));  // one group for the drag
}

// A drop with no grip taken (the selection ended under the drag) applies nothing and leaves no undo step:
// the last step is still the one Ctrl+Z takes back.
TEST_F(BlockSelectTest, DropWithoutATakenGripRecordsNoStep) {
    VzDbLine* a = Line(0, 0, 10, 0);
    ms->SelectEntity(a, true);
    GripOf(ms, 1)->picked = 1;
    ms->DragGrip(CGePoint{10, 5}, false, false, 4, false);
    ms->Unselect();
    ms->DragGrip(CGePoint{20, 5}, false, false, 4, false);
    EXPECT_EQ(a->seg.End().y, 5.0);
    EXPECT_FALSE(drawing->undo.IsGroupOpen());
    ASSERT_TRUE(drawing->undo.Undo(ms));
    EXPECT_EQ(a->seg.End().y, 0.0) << "the first undo takes back the move";
    EXPECT_FALSE(drawing->undo.Undo(ms));
}

TEST_F(BlockSelectTest, HostSkipsTheGrip) {
    VzDbLine* a = Line(0, 0, 10, 0);
    ms->SelectEntity(a, true);
    log.Listen({VZ_EVENT_GRIPDRAG});
    log.action = [](VzEventRecord&) { SetEventReturnCode(1); };
    GripOf(ms, 1)->picked = 1;
    ms->DragGrip(CGePoint{10, 5}, false, false, 4, false);
    EXPECT_EQ(a->seg.End().y, 0.0);
    ASSERT_NE(GripOf(ms, 1), nullptr);
    EXPECT_EQ(GripOf(ms, 1)->picked, 0);  // the grips were rebuilt
}

TEST_F(BlockSelectTest, HostDeletingTheEntityDuringTheDragIsSafe) {
    VzDbLine* a = Line(0, 0, 10, 0);
    ms->SelectEntity(a, true);
    log.Listen({VZ_EVENT_GRIPDRAG});
    VzDbBlock* block = ms;
    log.action = [block, a](VzEventRecord&) { block->DestroyEntity(a); };
    GripOf(ms, 0)->picked = 1;
    GripOf(ms, 1)->picked = 1;
    ms->DragGrip(CGePoint{10, 5}, false, false, 4, false);
    EXPECT_EQ(ms->EntityCount(), 0u);
    EXPECT_EQ(ms->selection.Count(), 0u);
    EXPECT_FALSE(drawing->undo.IsGroupOpen());
}

}  // namespace
