// The block's entity grid: cell layout, placement in both modes, candidates, limits, and the placement
// compared with a plain walk of every entity for every cell.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "database/layer.h"
#include "db_entity_fixture.h"

namespace {

class BlockGridTest : public DbEntityTest {
protected:
    void TearDown() override {
        // The cells hold plain pointers to the block's entities, so the grid is released before
        // the base class takes the fixture down.
        ms->FreeEntityGrid();
        DbEntityTest::TearDown();
    }
    // A plain entity with the given box.
    VzDbEntity* Box(double x1, double y1, double x2, double y2, int16_t type = 1001) {
        // The box is set directly after the entity has been added, so each test decides exactly
        // what the grid sees, with no geometry behind it.
        auto* e = new VzDbEntity(ms, 0, type);
        EXPECT_EQ(ms->AddEntity(e), e);
        e->SetExtents(CGeLine{x1, y1, x2, y2});
        return e;
    }
    static std::vector<VzDbEntity*> In(const VzGridCell& cell) {
        return std::vector<VzDbEntity*>(cell.entities.get(), cell.entities.get() + cell.count);
    }
};

// Serves as a pair test that counts its calls and gives a preset answer. The grid hands the user
// pointer back to the static function, which is how the counts reach the object in the test.
struct PairCounter {
    int calls = 0;
    bool answer = true;
    static bool Test(VzDbEntity*, const CQyList& edges, void* user, int32_t) {
        auto* self = static_cast<PairCounter*>(user);
        ++self->calls;
        EXPECT_EQ(edges.Count(), 4u);
        return self->answer;
    }
};

TEST_F(BlockGridTest, EmptyBlockGetsAFifteenSquareGrid) {
    // Empty extents do not make the build fail: a square of side 100 is used instead, giving 15
    // cells of 100 / 15 each way.
    ms->extents = CGeLine{};
    ASSERT_TRUE(ms->BuildEntityGrid(kVzGridOneCell, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    const VzEntityGrid& g = ms->entityGrid;
    EXPECT_EQ(g.columns, 15u);
    EXPECT_EQ(g.rows, 15u);
    EXPECT_EQ(g.cellCount, 225u);
    EXPECT_DOUBLE_EQ(g.cellSize, 100.0 / 15.0);
    EXPECT_DOUBLE_EQ(g.Cell(14, 14)->box.x2, 100.0);  // 15 cell sides add up to the width, up to rounding
    for (uint64_t i = 0; i < g.cellCount; ++i)
        EXPECT_EQ(g.cells[i].count, 0u);
    // The reference g still names the block's own grid, so the two checks after this call see its
    // state once freed.
    ms->FreeEntityGrid();
    EXPECT_EQ(g.cellCount, 0u);
    EXPECT_EQ(g.cells, nullptr);
}

TEST_F(BlockGridTest, CellCountsAndProgress) {
    struct Case {
        CGeLine box;
        uint64_t columns, rows;
    };
    // The shape of the box decides the split: 2 by 1 gives 20 by 10 cells, a square gives 15 by
    // 15, and a box without height gives 30 columns but no rows, hence no cells.
    const Case cases[] = {{{0, 0, 2, 1}, 20, 10}, {{-5, -5, 5, 5}, 15, 15}, {{0, 0, 3, 0}, 30, 0}};
    for (const Case& c : cases) {
        ms->extents = c.box;
        std::vector<std::pair<int32_t, uint64_t>> calls;
        auto progress = [](int32_t phase, uint64_t value, void* data) {
            static_cast<std::vector<std::pair<int32_t, uint64_t>>*>(data)->push_back({phase, value});
        };
        ASSERT_TRUE(ms->BuildEntityGrid(kVzGridTouching, nullptr, nullptr, nullptr, nullptr, progress, &calls));
        EXPECT_EQ(ms->entityGrid.columns, c.columns);
        EXPECT_EQ(ms->entityGrid.rows, c.rows);
        // Progress is called once in phase 0 with the total and then once per cell in phase 1 with
        // the running count. For 20 by 10 cells that makes 201 calls; without cells only the first
        // remains.
        ASSERT_EQ(calls.size(), 1 + c.columns * c.rows);
        EXPECT_EQ(calls[0], (std::pair<int32_t, uint64_t>{0, c.columns * c.rows}));
        if (calls.size() > 1)
            EXPECT_EQ(calls.back(), (std::pair<int32_t, uint64_t>{1, c.columns * c.rows}));
    }
    ms->extents = CGeLine{5, 5, 5, 5};  // a point away from the origin: no cell size
    EXPECT_FALSE(ms->BuildEntityGrid(kVzGridOneCell, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    ms->extents = CGeLine{5, 5, 1, 1};  // inverted
    EXPECT_FALSE(ms->BuildEntityGrid(kVzGridOneCell, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
}

TEST_F(BlockGridTest, ZeroHeightBoxSendsEverythingToOverflowInModeZero) {
    VzDbEntity* a = Box(1, 0, 2, 0);
    ms->extents = CGeLine{0, 0, 30, 0};
    // With no rows there is no cell to hold the entity, so one-cell mode puts it in the overflow
    // and clears its mark.
    ASSERT_TRUE(ms->BuildEntityGrid(kVzGridOneCell, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(In(ms->entityGrid.overflow), std::vector<VzDbEntity*>{a});
    EXPECT_EQ(a->gridMark, 0);
    // Touching mode has no overflow to fall back on, so here the entity ends up nowhere and its
    // mark stays set.
    ASSERT_TRUE(ms->BuildEntityGrid(kVzGridTouching, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(ms->entityGrid.overflow.count, 0u);
    EXPECT_EQ(a->gridMark, 1);  // never placed
}

TEST_F(BlockGridTest, ModeZeroPlacesEachEntityOnce) {
    ms->extents = CGeLine{0, 0, 15, 15};  // cells of 1 x 1
    VzDbEntity* inside = Box(2.2, 3.2, 2.8, 3.8);
    // It spans x = 5, the border between columns 4 and 5, so neither cell holds it whole and it
    // goes to the overflow.
    VzDbEntity* crossing = Box(4.5, 0.5, 5.5, 0.8);
    VzDbEntity* onBorder = Box(1.0, 1.0, 1.0, 1.5);  // borders count as inside: the first cell in order
    ASSERT_TRUE(ms->BuildEntityGrid(kVzGridOneCell, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    const VzEntityGrid& g = ms->entityGrid;
    EXPECT_EQ(In(*g.Cell(2, 3)), std::vector<VzDbEntity*>{inside});
    // At x = 1.0 the entity fits both column 0 and column 1 of row 1. Column 0 comes first and
    // claims it, which leaves cell (1, 1) empty.
    EXPECT_EQ(In(*g.Cell(0, 1)), std::vector<VzDbEntity*>{onBorder});
    EXPECT_EQ(g.Cell(1, 1)->count, 0u);
    EXPECT_EQ(In(g.overflow), std::vector<VzDbEntity*>{crossing});
    EXPECT_EQ(g.overflow.box.x2, 15.0);
    // A cleared mark means the entity has been dealt with, and that includes the one in the
    // overflow.
    for (VzDbEntity* e : {inside, crossing, onBorder})
        EXPECT_EQ(e->gridMark, 0);
}

TEST_F(BlockGridTest, ModeOneBorderLineNeedsNoPairTest) {
    ms->extents = CGeLine{0, 0, 15, 15};
    VzDbEntity* border = Box(3.0, 5.2, 3.0, 5.8);  // on the line between columns 2 and 3
    VzDbEntity* crossing = Box(6.5, 6.5, 7.5, 6.6);
    VzDbEntity* inner = Box(9.2, 9.2, 9.4, 9.4);
    PairCounter pair;
    ASSERT_TRUE(ms->BuildEntityGrid(kVzGridTouching, nullptr, &PairCounter::Test, &pair, nullptr, nullptr, nullptr));
    const VzEntityGrid& g = ms->entityGrid;
    EXPECT_EQ(In(*g.Cell(2, 5)), std::vector<VzDbEntity*>{border});
    EXPECT_EQ(In(*g.Cell(3, 5)), std::vector<VzDbEntity*>{border});
    EXPECT_EQ(In(*g.Cell(6, 6)), std::vector<VzDbEntity*>{crossing});
    EXPECT_EQ(In(*g.Cell(7, 6)), std::vector<VzDbEntity*>{crossing});
    EXPECT_EQ(In(*g.Cell(9, 9)), std::vector<VzDbEntity*>{inner});
    // The crossing entity reaches columns 6 and 7 and is tested once for each. The border line and
    // the inner box are placed without a test.
    EXPECT_EQ(pair.calls, 2);  // only the crossing entity, once per cell
    // The mark is cleared only for an entity that lies wholly within one cell. The border line
    // belongs to two cells, so its mark stays set.
    EXPECT_EQ(border->gridMark, 1);
    EXPECT_EQ(inner->gridMark, 0);

    pair = PairCounter{};
    // When the pair test says no, the entity is kept out of the cell although its box reaches into
    // it.
    pair.answer = false;
    ASSERT_TRUE(ms->BuildEntityGrid(kVzGridTouching, nullptr, &PairCounter::Test, &pair, nullptr, nullptr, nullptr));
    EXPECT_EQ(ms->entityGrid.Cell(6, 6)->count, 0u);
}

TEST_F(BlockGridTest, OnlyLiveShownFilteredEntitiesTakePart) {
    ms->extents = CGeLine{0, 0, 15, 15};
    VzDbEntity* live = Box(1.2, 1.2, 1.4, 1.4);
    VzDbEntity* erased = Box(1.2, 1.2, 1.4, 1.4);
    erased->flags |= kEntErased;
    VzDbEntity* hidden = Box(1.2, 1.2, 1.4, 1.4);
    hidden->flags |= kEntHidden;
    VzDbEntity* refused = Box(1.2, 1.2, 1.4, 1.4);
    // The filter gets the same user pointer that the pair test would get. Here it carries the one
    // entity to turn away; the four boxes are identical, so only their state can separate them.
    auto filter = [](VzDbEntity* e, void* user, int32_t) { return e != static_cast<VzDbEntity*>(user); };
    ASSERT_TRUE(ms->BuildEntityGrid(kVzGridOneCell, filter, nullptr, refused, nullptr, nullptr, nullptr));
    EXPECT_EQ(In(*ms->entityGrid.Cell(1, 1)), std::vector<VzDbEntity*>{live});

    // A layer that is off keeps its entities out, except viewports.
    VzDbEntity* viewport = Box(1.2, 1.2, 1.4, 1.4, kEntTypeViewport);
    VzDbLayer* layer = live->GetLayer();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(viewport->GetLayer(), layer);
    layer->flags |= kVzLayerOff;
    ASSERT_TRUE(ms->BuildEntityGrid(kVzGridOneCell, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(In(*ms->entityGrid.Cell(1, 1)), std::vector<VzDbEntity*>{viewport});
    layer->flags &= ~kVzLayerOff;
}

TEST_F(BlockGridTest, TooManyEntitiesInOneCellFail) {
    ms->extents = CGeLine{0, 0, 15, 15};
    // The loop runs up to and including the limit, so it adds one entity more than a cell may
    // hold, all of them in cell (0, 0).
    for (uint64_t i = 0; i <= kVzGridCellLimit; ++i)
        Box(0.5, 0.5, 0.6, 0.6);
    EXPECT_FALSE(ms->BuildEntityGrid(kVzGridOneCell, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    // A failed build leaves no partial grid behind: the cells already made are released too.
    EXPECT_EQ(ms->entityGrid.cellCount, 0u);
    EXPECT_EQ(ms->entityGrid.cells, nullptr);
    // Removing one entity brings the cell to exactly the limit, which is still accepted.
    ms->DestroyEntity(ms->LastEntity());
    EXPECT_TRUE(ms->BuildEntityGrid(kVzGridOneCell, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(ms->entityGrid.Cell(0, 0)->count, kVzGridCellLimit);
}

// The reference: every cell walks every still-marked entity of the list.
std::vector<std::vector<VzDbEntity*>> PlainWalk(VzDbBlock* b, int mode, std::vector<VzDbEntity*>& overflow) {
    // The cell boxes are taken from the grid just built, so this walk checks which entities go
    // where and not how the cells are laid out.
    const VzEntityGrid& g = b->entityGrid;
    const double s = g.cellSize, e = s / 1000.0;
    std::vector<VzDbEntity*> all;
    // The marks are kept in a local array, so the reference neither reads nor changes the gridMark
    // values set by the build.
    std::vector<char> mark;
    for (VzDbEntity* x = b->FirstEntity(); x; x = b->NextEntity(x)) {
        all.push_back(x);
        mark.push_back(x->IsVisible() ? 1 : 0);
    }
    auto inside = [](const CGeLine& a, const CGeLine& o) {
        return a.x1 >= o.x1 && a.x2 <= o.x2 && a.y1 >= o.y1 && a.y2 <= o.y2;
    };
    std::vector<std::vector<VzDbEntity*>> cells(g.cellCount);
    for (uint64_t i = 0; i < g.cellCount; ++i) {
        const CGeLine c = g.cells[i].box;
        // The tolerance is a thousandth of the cell side. For a cell from 2 to 3 the wide box runs
        // from 1.999 to 3.001 and the narrow one from 2.001 to 2.999, so a line at x = 3 touches
        // the cells on both sides and lies inside neither.
        const CGeLine w{c.x1 - e, c.y1 - e, c.x2 + e, c.y2 + e};
        const CGeLine n{c.x1 + e, c.y1 + e, c.x2 - e, c.y2 - e};
        for (size_t k = 0; k < all.size(); ++k) {
            if (!mark[k])
                continue;
            const CGeLine& x = all[k]->extents;
            if (mode == 0) {
                // Borders count as inside, and clearing the mark stops later cells from taking the
                // same entity, so the order of the cells decides ties.
                if (inside(x, c))
                    cells[i].push_back(all[k]), mark[k] = 0;
            } else if (x.x1 <= w.x2 && x.x2 >= w.x1 && x.y1 <= w.y2 && x.y2 >= w.y1) {
                // An entity inside the narrow box cannot touch another cell, so it is done.
                // Otherwise its mark stays set and the neighbouring cells may list it as well.
                if (inside(x, n))
                    cells[i].push_back(all[k]), mark[k] = 0;
                else
                    cells[i].push_back(all[k]);  // the pair test of this comparison accepts everything
            }
        }
    }
    // Only one-cell mode collects leftovers; in touching mode a mark that is still set may belong
    // to an entity already placed in several cells.
    for (size_t k = 0; k < all.size(); ++k)
        if (mode == 0 && mark[k])
            overflow.push_back(all[k]);
    return cells;
}

TEST_F(BlockGridTest, SameCellsAsAPlainWalk) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> pos(-50.0, 150.0), size(0.0, 20.0);
    std::uniform_int_distribution<int> snap(0, 3);
    for (int i = 0; i < 600; ++i) {
        double x = pos(rng), y = pos(rng);
        if (snap(rng) == 0)  // some boxes start exactly on cell borders
            x = std::floor(x / 10.0) * 10.0;
        // About a quarter of the boxes have no width, which covers degenerate entities as well as
        // ordinary ones.
        const double w = snap(rng) == 0 ? 0.0 : size(rng);
        VzDbEntity* e = Box(x, y, x + w, y + size(rng) / 4);
        if (i % 17 == 0)
            e->flags |= kEntErased;
    }
    ms->extents = CGeLine{-50, -50, 170, 160};
    // The pair test accepts everything, as the reference does, so both sides use the boxes alone.
    auto always = [](VzDbEntity*, const CQyList&, void*, int32_t) { return true; };
    // Both modes run over the same entities, so the second build has to set the marks afresh after
    // the first one cleared them.
    for (int mode : {0, 1}) {
        ASSERT_TRUE(ms->BuildEntityGrid(mode, nullptr, always, nullptr, nullptr, nullptr, nullptr));
        std::vector<VzDbEntity*> overflow;
        const auto want = PlainWalk(ms, mode, overflow);
        for (uint64_t i = 0; i < ms->entityGrid.cellCount; ++i)
            EXPECT_EQ(In(ms->entityGrid.cells[i]), want[i]) << "mode " << mode << " cell " << i;
        EXPECT_EQ(In(ms->entityGrid.overflow), overflow);
    }
}

}  // namespace
