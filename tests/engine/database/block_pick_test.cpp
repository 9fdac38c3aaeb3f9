/*
 * Picks entities by rectangle, by point and as snap candidates, and requires the same answer
 * whether the block walks its list or uses its spatial index. The threshold pickIndexMinEntities
 * switches between the two: 0 forces the index, SIZE_MAX the walk. A rectangle pick leaves its
 * result as mark flags on the entities and returns a count, whereas a point pick returns the
 * topmost hit. Edits, event handlers that free entities, and layer settings are applied in between
 * to check that both ways still agree.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "database/entity.h"
#include "database/events.h"
#include "database/layer.h"
#include "database/selection_settings.h"
#include "db_entity_fixture.h"

namespace {

class BlockPickTest : public DbEntityTest {
protected:
    // The selection settings are shared by the whole process, so a changed value would carry over
    // into the next test if it were not reset.
    void TearDown() override {
        EngineSelSettings().Reset();
        DbEntityTest::TearDown();
    }

    std::set<VzDbEntity*> Marked() const {
        std::set<VzDbEntity*> out;
        for (VzDbEntity* e = ms->FirstEntity(); e; e = ms->NextEntity(e))
            if (e->flags & kEntPickMark)
                out.insert(e);
        return out;
    }

    // The rectangle pick's marks and count, by walk (index off) or through the index.
    std::set<VzDbEntity*> RectPick(const CGeLine& box, bool indexed, size_t& count) {
        ms->pickIndexMinEntities = indexed ? 0 : SIZE_MAX;
        // Marks stay on the entities after a pick, so hits from the previous one would be mixed in
        // without this.
        ms->ClearPickMarks();
        count = ms->PickEntsByRect(box, 1, 1, false);
        return Marked();
    }

    VzDbEntity* PointPick(const CGeLine& box, double margin, bool indexed) {
        ms->pickIndexMinEntities = indexed ? 0 : SIZE_MAX;
        return ms->PickEntByPoint(box, margin, false);
    }

    // Compares walk and index over a table of pick boxes.
    void ExpectSameAnswers(std::mt19937& rng) {
        // Positions reach 10 beyond the area where the lines start, so some boxes lie partly or
        // wholly outside it, and sizes go down to nearly 0.
        std::uniform_real_distribution<double> pos(-10.0, 110.0);
        std::uniform_real_distribution<double> size(0.0, 8.0);
        for (int i = 0; i < 200; ++i) {
            const double x = pos(rng), y = pos(rng), w = size(rng), h = size(rng);
            const CGeLine box{x, y, x + w, y + h};
            size_t nWalk = 0, nIndex = 0;
            const auto walk = RectPick(box, false, nWalk);
            const auto indexed = RectPick(box, true, nIndex);
            // A failed ASSERT leaves this helper only; the calling test carries on with its next
            // step.
            ASSERT_EQ(walk, indexed) << "rectangle " << i;
            ASSERT_EQ(nWalk, nIndex);
            const CGeLine small{x, y, x + 0.5, y + 0.5};
            ASSERT_EQ(PointPick(small, 0.2, false), PointPick(small, 0.2, true)) << "point " << i;
        }
    }
};

TEST_F(BlockPickTest, IndexAnswersEqualTheWalkThroughEdits) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> pos(0.0, 100.0);
    std::uniform_real_distribution<double> len(-3.0, 3.0);
    std::vector<VzDbLine*> lines;
    for (int i = 0; i < 3000; ++i) {
        const double x = pos(rng), y = pos(rng), dx = len(rng), dy = len(rng);
        lines.push_back(AddLine(x, y, x + dx, y + dy));
    }
    // A few long lines that cover many cells, and a zero-length one.
    lines.push_back(AddLine(0, 0, 100, 100));
    lines.push_back(AddLine(0, 50, 100, 50));
    lines.push_back(AddLine(42, 42, 42, 42));
    ms->Update();
    ExpectSameAnswers(rng);
    ASSERT_TRUE(ms->HasPickIndex());

    // Edits after the index was built: moved lines (marked changed, not yet recomputed), erased, hidden,
    // new lines, a reordered list.
    for (int i = 0; i < 300; ++i) {
        // The three edits take indexes with remainders 0, 1 and 2 modulo 7, so no line is edited
        // twice. The highest is 299 * 7 + 2 = 2095, within the list.
        lines[size_t(i) * 7]->SetStartX(pos(rng));
        lines[size_t(i) * 7 + 1]->SetErased(true);
        lines[size_t(i) * 7 + 2]->SetHiddenFlag(true);
    }
    for (int i = 0; i < 200; ++i) {
        const double x = pos(rng), y = pos(rng);
        AddLine(x, y, x + 1, y + 1);
    }
    // Reorders the list without touching geometry. A point pick through the index must still
    // follow the new order when it chooses the topmost hit.
    ms->EntitiesForReorder().SwapItems(ms->FirstEntity(), ms->LastEntity());
    // Compared once while the moved lines are still waiting to be recomputed, and again after
    // Update.
    ExpectSameAnswers(rng);
    ms->Update();
    ExpectSameAnswers(rng);

    // Deleting entities drops the index; the next pick builds it again.
    ms->DestroyEntity(lines[5]);
    EXPECT_FALSE(ms->HasPickIndex());
    ExpectSameAnswers(rng);
    EXPECT_TRUE(ms->HasPickIndex());
}

// A view picking fires an event for each hit, and the host may free entities from inside it: the rectangle
// pick goes on over the entities still there, by walk and through the index.
TEST_F(BlockPickTest, RectanglePickSkipsWhatTheHostFreesWhileHearingOfAHit) {
    struct Host {
        VzDbBlock* block = nullptr;
        std::vector<VzDbEntity*> toFree;
        int heard = 0;
        static void Proc(void* record) {
            auto* r = static_cast<VzEventRecord*>(record);
            auto* host = static_cast<Host*>(r->userPtr);
            // Frees the entities on the first hit only; on later hits the pointers in the list
            // would no longer be valid.
            if (host->heard++ == 0)
                for (VzDbEntity* e : host->toFree)
                    host->block->DestroyEntity(e);
        }
    };
    for (bool indexed : {false, true}) {
        ms->DestroyAllEntities();
        VzDbLine* first = AddLine(0, 0, 10, 0);
        VzDbLine* second = AddLine(0, 1, 10, 1);
        VzDbLine* third = AddLine(0, 2, 10, 2);
        VzDbLine* fourth = AddLine(0, 3, 10, 3);
        ms->Update();
        Host host;
        host.block = ms;
        host.toFree = {second, third};
        EngineEventState().Reset();
        SetEventProc(VZ_EVENT_PICKENT, &Host::Proc, 0, &host);
        EntityState().hitPixelSize = 1.0;  // as while a view picks: the host hears of each hit
        size_t count = 0;
        const std::set<VzDbEntity*> marked = RectPick(CGeLine{-1, -1, 11, 4}, indexed, count);
        EntityState().hitPixelSize = 0.0;
        // The host object lives for one pass of the loop, so its registration has to end before it
        // goes out of scope.
        EngineEventState().Reset();
        // The first hit frees the second and third lines, so just the first and fourth are
        // counted, marked and reported.
        EXPECT_EQ(count, 2u) << indexed;
        EXPECT_EQ(marked, (std::set<VzDbEntity*>{first, fourth})) << indexed;
        EXPECT_EQ(host.heard, 2) << indexed;
    }
}

TEST_F(BlockPickTest, PointPickReturnsTheEntityDrawnOnTop) {
    VzDbLine* under = AddLine(0, 0, 10, 0);
    VzDbLine* over = AddLine(0, 0, 10, 0);
    ms->Update();
    const CGeLine box{4.9, -0.1, 5.1, 0.1};
    for (bool indexed : {false, true}) {
        // The centre must lie strictly inside the box widened by the margin: a horizontal line's box has
        // no height, so a margin of 0 passes it over.
        EXPECT_EQ(PointPick(box, 0.0, indexed), nullptr);
        EXPECT_EQ(PointPick(box, 0.1, indexed), over);
        over->SetErased(true);
        EXPECT_EQ(PointPick(box, 0.1, indexed), under);
        // Restores the upper line so the indexed pass begins with both lines present.
        over->SetErased(false);
        EXPECT_EQ(PointPick(CGeLine{20, 20, 21, 21}, 0.1, indexed), nullptr);
    }
}

TEST_F(BlockPickTest, LayerRules) {
    VzDbLayer* other = drawing->Layers().Add(u"Other", 1, nullptr, -3);
    ASSERT_NE(other, nullptr);
    VzDbLine* mine = AddLine(0, 0, 10, 0);
    VzDbLine* theirs = AddLine(0, 1, 10, 1);
    theirs->SetLayer(other);
    ms->Update();
    const CGeLine all{-1, -1, 11, 2};
    for (bool indexed : {false, true}) {
        size_t n = 0;
        // With this set, a pick finds only entities on the current layer. With it cleared, a
        // locked layer is passed over unless pickOnLocked allows it, and a layer that is off is
        // passed over even then.
        EngineSelSettings().pickByLayer = true;
        EXPECT_EQ(RectPick(all, indexed, n), (std::set<VzDbEntity*>{mine}));
        EngineSelSettings().pickByLayer = false;
        other->flags |= kVzLayerLocked;
        drawing->pickOnLocked = 0;
        EXPECT_EQ(RectPick(all, indexed, n), (std::set<VzDbEntity*>{mine}));
        drawing->pickOnLocked = 1;
        EXPECT_EQ(RectPick(all, indexed, n), (std::set<VzDbEntity*>{mine, theirs}));
        other->flags &= ~kVzLayerLocked;
        other->flags |= kVzLayerOff;
        EXPECT_EQ(RectPick(all, indexed, n), (std::set<VzDbEntity*>{mine}));
        // Clears the flag so the second pass meets the layer in its original state.
        other->flags &= ~kVzLayerOff;
    }
}

// Ten lines cross the box but the output array holds eight, so the search must stop there. The
// first candidate is the lowest entity in the draw order, unlike a point pick, which prefers the
// top.
TEST_F(BlockPickTest, SnapCandidatesSkipLayersWithoutSnapAndStopAtEight) {
    for (int i = 0; i < 10; ++i)
        AddLine(0, i * 0.01, 10, i * 0.01);
    ms->Update();
    VzDbEntity* out[8] = {};
    for (bool indexed : {false, true}) {
        ms->pickIndexMinEntities = indexed ? 0 : SIZE_MAX;
        EXPECT_EQ(ms->PickSnapCandidates(CGeLine{4, -1, 6, 1}, out), 8);
        EXPECT_EQ(out[0], ms->FirstEntity());
    }
    drawing->Layers().CurrentLayer()->flags |= kVzLayerNoOsnap;
    EXPECT_EQ(ms->PickSnapCandidates(CGeLine{4, -1, 6, 1}, out), 0);
}

// A hidden entity does not count towards the extents, so they end at 1. UnhideAll returns how many
// entities it showed and extends the extents to 60 itself, without another UpdateExtents call.
TEST_F(BlockPickTest, UnhideAllShowsAndGrowsExtents) {
    AddLine(0, 0, 1, 1);
    VzDbLine* far = AddLine(50, 50, 60, 60);
    far->SetHiddenFlag(true);
    ms->Update();
    ms->UpdateExtents(nullptr);
    EXPECT_EQ(ms->extents.x2, 1.0);
    EXPECT_EQ(ms->UnhideAll(), 1u);
    EXPECT_EQ(ms->extents.x2, 60.0);
    EXPECT_FALSE(far->flags & kEntHidden);
}

}  // namespace
