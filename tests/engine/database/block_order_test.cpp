/*
 * Changes the draw order of a block's entities and checks the resulting list, in which the first
 * entity is at the bottom and the last is on top. Sorting by layer or by sort value, single moves,
 * swaps and selection moves are covered. The tests also check what depends on the order: the key
 * lookup, the point pick and the progress display for large blocks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/block_order.h"
#include "database/layer.h"
#include "foundation/lang_table.h"
#include "db_entity_fixture.h"

namespace {

class BlockOrderTest : public DbEntityTest {
protected:
    VzDbLine* Line(double x) {
        VzDbLine* l = AddLine(x, 0, x + 1, 1);
        l->Update();
        return l;
    }
    // Reads the block's own list from bottom to top, erased entities included.
    std::vector<VzDbEntity*> Order() const {
        std::vector<VzDbEntity*> out;
        for (VzDbEntity* e = ms->FirstEntity(); e; e = ms->NextEntity(e))
            out.push_back(e);
        return out;
    }
};

// Counts what the block tells its progress display.
struct CountingProgress : VzOrderProgress {
    int opened = 0, closed = 0;
    uint64_t steps = 0, range = 0, start = 0;
    std::u16string text;
    // Keeps the range and start position of the latest Open call, so a test can compare them with
    // the number of steps that follow.
    void Open(std::u16string_view, std::u16string_view t, uint64_t rangeEnd, uint64_t position) override {
        ++opened;
        range = rangeEnd;
        start = position;
        text = t;
    }
    void Step() override { ++steps; }
    void Close() override { ++closed; }
};

TEST_F(BlockOrderTest, OrderByLayersGroupsInLayerTableOrder) {
    VzDbLayer* l1 = drawing->Layers().Add(u"L1", 1, nullptr, 0);
    VzDbLayer* l2 = drawing->Layers().Add(u"L2", 1, nullptr, 0);
    VzDbLine* a = Line(0);
    VzDbLine* b = Line(1);
    VzDbLine* c = Line(2);
    VzDbLine* d = Line(3);  // stays on the current layer, which comes first in the table
    a->SetLayer(l2);
    b->SetLayer(l1);
    c->SetLayer(l2);
    // Two entities share key 7 on purpose: the lookup returns the one lower in the draw order, so
    // it shows whether the key index was brought in line after a sort.
    a->SetKey(7);
    c->SetKey(7);
    ASSERT_EQ(ms->FindEntityByKey(7), a);
    CountingProgress progress;
    ASSERT_TRUE(ms->OrderByLayers(true, &progress));
    EXPECT_EQ(Order(), (std::vector<VzDbEntity*>{d, b, a, c}));
    EXPECT_EQ(progress.opened, 0);  // below 10000 entities
    EXPECT_EQ(ms->FindEntityByKey(7), a);
    // Sorting gathers entities in a list kept on each layer; those lists must be empty again
    // afterwards.
    EXPECT_TRUE(l1->entityScratch.IsEmpty());
    EXPECT_TRUE(l2->entityScratch.IsEmpty());

    // By sort value: ascending, equal values keep their order.
    a->userValue = 5, b->userValue = 1, c->userValue = 5, d->userValue = 3;
    ASSERT_TRUE(ms->OrderByLayers(false, nullptr));
    EXPECT_EQ(Order(), (std::vector<VzDbEntity*>{b, d, a, c}));
    // With value 0 this line now sorts to the bottom, ahead of the other entity with key 7.
    c->userValue = 0;
    ms->OrderByLayers(false, nullptr);
    EXPECT_EQ(ms->FindEntityByKey(7), c);  // the key index follows the new order
}

TEST_F(BlockOrderTest, OrderByLayersKeepsEntitiesWithoutATableLayer) {
    // A layer of another drawing (a damaged copy) and no layer at all: such entities must not be lost.
    VzDrawing other;
    other.ResetToDefaults();
    VzDbLayer* foreign = other.Layers().Add(u"F", 1, nullptr, 0);
    VzDbLine* a = Line(0);
    VzDbLine* b = Line(1);
    VzDbLine* c = Line(2);
    b->SetLayer(foreign);
    auto* loose = new VzDbLine(ms);
    ASSERT_EQ(ms->AppendLoadedEntity(loose), loose);
    ASSERT_EQ(loose->GetLayer(), nullptr);
    ASSERT_TRUE(ms->OrderByLayers(true, nullptr));
    // Entities whose layer is in the table come first. The one on the foreign layer and the one
    // without a layer follow in their earlier order.
    EXPECT_EQ(Order(), (std::vector<VzDbEntity*>{a, c, b, loose}));
    EXPECT_EQ(ms->EntityCount(), 4u);
    // The other drawing is local to this test and goes away before the fixture's drawing, so the
    // line must let go of that drawing's layer first.
    b->SetLayer(nullptr);
}

// Sorting takes two passes over 10005 entities, a range of 20010. The display opens at position
// 10000, so 5 steps of the first pass and 10005 of the second remain: 10010 steps, which end
// exactly at the range.
TEST_F(BlockOrderTest, OrderByLayersShowsProgressFromTheTenThousandthEntity) {
    constexpr size_t kCount = 10005;
    EngineLangTable().Add(u"LAYERS_SORTING", u"Tri des entités...");
    for (size_t i = 0; i < kCount; ++i)
        AddLine(0, 0, 1, 1);
    CountingProgress progress;
    ASSERT_TRUE(ms->OrderByLayers(true, &progress));
    EXPECT_EQ(progress.opened, 1);
    EXPECT_EQ(progress.closed, 1);
    EXPECT_EQ(progress.range, 2 * kCount);
    EXPECT_EQ(progress.start, 10000u);
    EXPECT_EQ(progress.text, u"Tri des entités...");
    EXPECT_EQ(progress.steps, (kCount - 10000) + kCount);
}

TEST_F(BlockOrderTest, DrawOrderMoves) {
    struct Case {
        const char* name;
        int op;  // 0 swap, 1 before, 2 after, 3 bottom, 4 top
        // Indexes into the four lines of the case. Index 4 is a line outside the block, and -1
        // stands for no second entity.
        int a, b;
        bool ok;
        std::vector<int> order;
    } cases[] = {
        {"swap", 0, 0, 3, true, {3, 1, 2, 0}},
        {"swap neighbours", 0, 1, 2, true, {0, 2, 1, 3}},
        {"before", 1, 3, 1, true, {0, 3, 1, 2}},
        {"after", 2, 0, 2, true, {1, 2, 0, 3}},
        {"to bottom", 3, 2, -1, true, {2, 0, 1, 3}},
        {"to top", 4, 1, -1, true, {0, 2, 3, 1}},
        {"before itself", 1, 1, 1, false, {0, 1, 2, 3}},
        {"non-member", 2, 0, 4, false, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        ms->DestroyAllEntities();
        std::vector<VzDbEntity*> e;
        for (int i = 0; i < 4; ++i)
            e.push_back(Line(i));
        // Lives on the stack and is never added to the block, so the block must refuse it as a
        // partner and leave the order alone.
        VzDbLine stray(nullptr);  // belongs to no block
        e.push_back(&stray);
        VzDbEntity* b = c.b >= 0 ? e[c.b] : nullptr;
        bool ok = false;
        switch (c.op) {
        case 0: ok = ms->SwapEntities(e[c.a], b); break;
        case 1: ok = ms->MoveEntityBefore(e[c.a], b); break;
        case 2: ok = ms->MoveEntityAfter(e[c.a], b); break;
        case 3: ok = ms->MoveEntityToBottom(e[c.a]); break;
        default: ok = ms->MoveEntityToTop(e[c.a]); break;
        }
        EXPECT_EQ(ok, c.ok) << c.name;
        std::vector<VzDbEntity*> want;
        for (int i : c.order)
            want.push_back(e[i]);
        EXPECT_EQ(Order(), want) << c.name;
    }
}

TEST_F(BlockOrderTest, PointPickFollowsTheDrawOrderThroughTheIndex) {
    // Two lines over each other: the one on top wins, before and after a move, by walk and by index.
    VzDbLine* a = AddLine(0, 0, 10, 10);
    VzDbLine* b = AddLine(0, 0, 10, 10);
    a->Update();
    b->Update();
    for (int i = 0; i < 50; ++i)
        Line(100 + i);
    const CGeLine box{4.9, 4.9, 5.1, 5.1};
    // A threshold of 0 makes the pick use the index, SIZE_MAX makes it walk the list. The swap at
    // the end of a pass puts the second line back on top, so the next pass starts from the same
    // situation.
    for (size_t threshold : {size_t{0}, SIZE_MAX}) {
        ms->pickIndexMinEntities = threshold;
        EXPECT_EQ(ms->PickEntByPoint(box, 0.1, false), b);
        ASSERT_TRUE(ms->MoveEntityToTop(a));
        EXPECT_EQ(ms->PickEntByPoint(box, 0.1, false), a);
        ASSERT_TRUE(ms->SwapEntities(a, b));
        EXPECT_EQ(ms->PickEntByPoint(box, 0.1, false), b);
    }
}

TEST_F(BlockOrderTest, SelectionToBottomAndTop) {
    VzDbLine* x = Line(0);
    VzDbLine* a = Line(1);
    VzDbLine* y = Line(2);
    VzDbLine* b = Line(3);
    ms->SelectEntity(a, true);
    ms->SelectEntity(b, true);
    ms->SelToBottom();
    // Entities go to the bottom one after another, so the last one moved ends up lowest and the
    // pair comes out reversed.
    EXPECT_EQ(Order(), (std::vector<VzDbEntity*>{b, a, x, y}));
    EXPECT_EQ(ms->selection.Count(), 0u);
    EXPECT_FALSE(a->IsSelected());

    ms->SelectEntity(a, true);
    ms->SelectEntity(b, true);
    ms->SelToTop();
    // The list held b below a at this point, but a was selected first. The result a, b shows that
    // the moves follow the order of selection.
    EXPECT_EQ(Order(), (std::vector<VzDbEntity*>{x, y, a, b}));
    EXPECT_EQ(ms->selection.Count(), 0u);
}

}  // namespace
