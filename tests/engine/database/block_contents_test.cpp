#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "database/layer.h"
#include "database/undo.h"
#include "db_entity_fixture.h"

namespace {

class BlockContentsTest : public DbEntityTest {
protected:
    VzDbLayer* NewLayer(const char16_t* name) {
        return drawing->Layers().Add(name, 0x80000001u, nullptr, -1);
    }

    std::vector<VzDbEntity*> ListOf() const {
        std::vector<VzDbEntity*> out;
        for (VzDbEntity* e = ms->FirstEntity(); e; e = ms->NextEntity(e))
            out.push_back(e);
        return out;
    }
};

}  // namespace

// Each deletion that bypasses undo, on a block whose undo list points to (kind 11) and names by id (kind 15)
// the entities it frees, with them selected: undo and redo afterwards never touch freed memory (the test
// program is also run under AddressSanitizer).
TEST_F(BlockContentsTest, DeletionsLeaveUndoAndSelectionSound) {
    struct Case {
        const char* name;
        std::function<size_t(VzDbBlock*, VzDbLayer*, VzDbEntity*)> run;
        size_t deleted;
    } cases[] = {
        {"clear", [](VzDbBlock* b, VzDbLayer*, VzDbEntity*) { return b->Clear(nullptr); }, 3},
        {"clear layer", [](VzDbBlock* b, VzDbLayer* l, VzDbEntity*) { return b->Clear(l); }, 2},
        {"purge marked", [](VzDbBlock* b, VzDbLayer*, VzDbEntity*) { return b->PurgeMarked(); }, 1},
        {"purge erased", [](VzDbBlock* b, VzDbLayer*, VzDbEntity*) { return b->PurgeErased(); }, 1},
        {"remove one",
         [](VzDbBlock* b, VzDbLayer*, VzDbEntity* e) { return size_t(b->RemoveEntity(e) ? 1 : 0); }, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        VzDbLayer* layer = NewLayer(u"doomed");
        VzDbLine* a = AddLine(0, 0, 1, 0);
        VzDbLine* b = AddLine(0, 0, 2, 0);
        VzDbLine* keep = AddLine(0, 0, 3, 0);
        a->SetLayer(layer);
        b->SetLayer(layer);
        a->SetPickMark(true);
        ms->selection.Add(a);
        ms->selection.Add(b);
        drawing->undo.BeginGroup();
        a->SetColor(0x80000003u);
        b->SetColor(0x80000004u);
        keep->SetColor(0x80000005u);
        std::vector<VzDbEntity*> all = {a, b, keep};
        drawing->undo.AddSelErase(all);
        drawing->undo.EndGroup();
        // Deleted entities are gone: membership is asked by id, never through a pointer that may dangle.
        const uint64_t aId = a->key, bId = b->key, keepId = keep->key;
        const auto alive = [&](uint64_t id) { return ms->FindEntityById(id) != nullptr; };
        if (std::string(c.name) == "purge erased")
            a->flags |= kEntErased;

        EXPECT_EQ(c.run(ms, layer, a), c.deleted) << c.name;
        EXPECT_FALSE(alive(aId)) << c.name;
        EXPECT_EQ(ms->selection.Count(), alive(bId) ? 1u : 0u) << c.name;
        EXPECT_TRUE(drawing->undo.Undo(ms)) << c.name;
        EXPECT_TRUE(drawing->undo.Redo(ms)) << c.name;
        if (alive(keepId)) {
            EXPECT_EQ(keep->color, 0x80000005u) << c.name;
            EXPECT_TRUE(keep->IsErased()) << c.name;  // the id record still replays for what is left
        }
    }
}

TEST_F(BlockContentsTest, ClearWithLayerKeepsTheOthersInOrder) {
    VzDbLayer* layer = NewLayer(u"gone");
    VzDbLine* a = AddLine(0, 0, 1, 0);
    VzDbLine* b = AddLine(0, 0, 2, 0);
    VzDbLine* c = AddLine(0, 0, 3, 0);
    VzDbLine* d = AddLine(0, 0, 4, 0);
    b->SetLayer(layer);
    d->SetLayer(layer);
    d->SetErased(true);
    EXPECT_EQ(ms->Clear(layer), 2u);
    EXPECT_EQ(ListOf(), (std::vector<VzDbEntity*>{a, c}));
    ms->Update();
    EXPECT_EQ(ms->extents.x2, 3.0);
}

TEST_F(BlockContentsTest, RemoveEntityRefusesWhatIsNotItsEntity) {
    VzDbLine* a = AddLine(0, 0, 1, 0);
    VzDrawing other;
    other.ResetToDefaults();
    VzDbLine* foreign = other.ModelSpace()->AddLine({0, 0}, {1, 1});
    EXPECT_FALSE(ms->RemoveEntity(nullptr));
    EXPECT_FALSE(ms->RemoveEntity(foreign));
    EXPECT_FALSE(ms->RemoveEntity(drawing->Layers().CurrentLayer()));
    EXPECT_TRUE(other.ModelSpace()->IsMember(foreign));
    ms->selection.Add(a);
    EXPECT_TRUE(ms->RemoveEntity(a));
    EXPECT_EQ(ms->EntityCount(), 0u);
    EXPECT_EQ(ms->selection.Count(), 0u);
}

TEST_F(BlockContentsTest, CopyLayerEntitiesCopiesOntoTheOtherLayer) {
    VzDbLayer* from = NewLayer(u"from");
    VzDbLayer* to = NewLayer(u"to");
    VzDbLine* a = AddLine(0, 0, 1, 0);
    VzDbLine* b = AddLine(0, 0, 2, 0);
    a->SetLayer(from);
    EXPECT_EQ(ms->CopyLayerEntities(from, from), 0u);
    EXPECT_EQ(ms->EntityCount(), 2u);
    EXPECT_EQ(ms->CopyLayerEntities(from, to), 1u);
    ASSERT_EQ(ms->EntityCount(), 3u);
    VzDbEntity* copy = ms->LastEntity();
    EXPECT_EQ(copy->GetLayer(), to);
    EXPECT_EQ(static_cast<VzDbLine*>(copy)->End().x, 1.0);
    EXPECT_EQ(a->GetLayer(), from);
    EXPECT_NE(b->GetLayer(), to);
    VzDrawing other;
    other.ResetToDefaults();
    EXPECT_EQ(ms->CopyLayerEntities(from, other.Layers().CurrentLayer()), 0u);
}

TEST_F(BlockContentsTest, RecomputeAllSkipsLayersThatAreOffAndInvalidateAllMarks) {
    VzDbLayer* off = NewLayer(u"off");
    VzDbLine* a = AddLine(0, 0, 1, 0);
    VzDbLine* b = AddLine(0, 0, 2, 0);
    b->SetLayer(off);
    off->flags |= kVzLayerOff;
    ms->InvalidateAll();
    EXPECT_FALSE(ms->upToDate);
    EXPECT_EQ(ms->extents.x2, 0.0);
    EXPECT_TRUE(a->IsChanged());
    EXPECT_TRUE(b->IsChanged());
    ms->RecomputeAll();
    EXPECT_FALSE(a->IsChanged());
    EXPECT_TRUE(b->IsChanged());
    EXPECT_EQ(ms->CountLive(), 2u);
    EXPECT_NE(ms->CloneInto(a), nullptr);
    EXPECT_EQ(ms->CloneInto(nullptr), nullptr);
    EXPECT_EQ(ms->CountLive(), 3u);
}

// Clearing a whole block empties its indexes at once: the entities that come after are found by id and by
// key, also under the ids and keys of those cleared (two of which shared an id), and the cleared ones are
// never found again.
TEST_F(BlockContentsTest, ClearedBlockFindsOnlyTheEntitiesAddedAfter) {
    VzDbLine* a = AddLine(0, 0, 1, 0);
    VzDbLine* b = AddLine(0, 0, 2, 0);
    VzDbLine* c = AddLine(0, 0, 3, 0);
    a->SetId(500);
    b->SetId(500);
    c->SetId(501);
    c->SetKey(7);
    ASSERT_EQ(ms->FindEntityById(500), a);
    ASSERT_EQ(ms->FindEntityByKey(7), c);
    EXPECT_EQ(ms->Clear(nullptr), 3u);
    EXPECT_EQ(ms->FindEntityById(500), nullptr);
    EXPECT_EQ(ms->FindEntityById(501), nullptr);
    EXPECT_EQ(ms->FindEntityByKey(7), nullptr);

    VzDbLine* d = AddLine(0, 0, 4, 0);
    VzDbLine* e = AddLine(0, 0, 5, 0);
    d->SetId(500);
    e->SetId(501);
    e->SetKey(7);
    EXPECT_EQ(ms->FindEntityById(500), d);
    EXPECT_EQ(ms->FindEntityById(501), e);
    EXPECT_EQ(ms->FindEntityByKey(7), e);
    // The id 500 is no longer shared: moving d off it leaves nothing under it.
    d->SetId(502);
    EXPECT_EQ(ms->FindEntityById(500), nullptr);
    EXPECT_EQ(ms->FindEntityById(502), d);
    EXPECT_EQ(ListOf(), (std::vector<VzDbEntity*>{d, e}));
}
