/*
 * Checks how blocks get into a drawing's block table: from a block, from a whole drawing or from a
 * drawing file, with a mode that keeps, asks about or reloads a block already there. The fixture
 * builds a target and a source drawing in memory and puts two scripted functions in the engine's
 * import services, one answering the reload question and one standing in for the drawing reader.
 * Both reach the running test's script through a global pointer, so they work only between SetUp
 * and TearDown. The last tests cover copying, removal, the current block and the order of layouts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/layer.h"
#include "entities/linear/line.h"
#include "tables_fixture.h"

namespace {

// The reload question and the drawing reader of a test: scripted answers and drawings made in memory.
struct ImportScript {
    // Used up from the front, one per question; once the list is empty each further question gets
    // "no".
    std::vector<bool> answers;
    std::vector<std::u16string> asked;
    std::vector<void*> windows;
    // Drawings the reader "loads", by path; a path not listed fails.
    std::vector<std::pair<std::u16string, int>> files;
};
// The import services take plain functions here, which carry no test object, so the script is
// reached through this pointer. It is valid only while a fixture is set up.
ImportScript* g_script = nullptr;

bool ScriptedAsk(void* window, std::u16string_view name) {
    // Recorded before an answer is looked up, so a question the test did not plan for still shows
    // up in the list.
    g_script->asked.emplace_back(name);
    g_script->windows.push_back(window);
    if (g_script->answers.empty())
        return false;
    const bool yes = g_script->answers.front();
    g_script->answers.erase(g_script->answers.begin());
    return yes;
}

// A file holds a model space with `lines` lines and a block "Part" with one line.
bool ScriptedLoad(VzDrawing& drawing, std::u16string_view path, std::u16string& error) {
    // Paths must match exactly, and the first entry with the path wins.
    for (const auto& [name, lines] : g_script->files) {
        if (name != path)
            continue;
        // The reset comes first because the lines below go into the model space of the fresh
        // drawing.
        drawing.ResetToDefaults();
        drawing.SetFileName(path);
        // Each line has its own end point: with two lines they end at (1, 0) and (2, 0).
        for (int i = 0; i < lines; ++i)
            drawing.ModelSpace()->AddLine(CGePoint{0, 0}, CGePoint{1.0 + i, 0});
        VzDbBlock* part = drawing.Blocks().FindOrAdd(u"Part", nullptr);
        part->AddLine(CGePoint{0, 0}, CGePoint{0, 1});
        return true;
    }
    error = u"cannot open";
    return false;
}

class BlockImportTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        // The services outlive a single test, so they are reset before the scripted functions go
        // in.
        EngineBlockImportServices().Reset();
        g_script = &script;
        EngineBlockImportServices().askReload = &ScriptedAsk;
        EngineBlockImportServices().loadDrawing = &ScriptedLoad;
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        source = std::make_unique<VzDrawing>();
        source->ResetToDefaults();
        // The base name matters: DrawingAsABlock expects a block called "site" to be derived from
        // this path.
        source->SetFileName(u"/plans/site.vzd");
    }
    void TearDown() override {
        // The script is a member of the fixture, so the functions using it and the pointer to it
        // must be gone before the fixture is destroyed.
        EngineBlockImportServices().Reset();
        g_script = nullptr;
        TablesTest::TearDown();
    }

    VzDbBlockTable& Blocks() { return drawing->Blocks(); }
    // A block of the source drawing with `lines` lines on a layer "Walls".
    VzDbBlock* SourceBlock(std::u16string_view name, int lines) {
        // Calling this twice with one name adds the new lines to the same block.
        VzDbBlock* b = source->Blocks().FindOrAdd(name, nullptr);
        // Looked up first so that several source blocks share one "Walls" layer.
        VzDbLayer* walls = source->Layers().FindLayer(u"Walls");
        if (!walls)
            walls = source->Layers().Add(u"Walls", 0x80000003, nullptr, -3);
        for (int i = 0; i < lines; ++i) {
            VzDbLine* line = b->AddLine(CGePoint{0, 0}, CGePoint{1.0 + i, 1});
            line->SetLayer(walls);
        }
        return b;
    }

    ImportScript script;
    std::unique_ptr<VzDrawing> drawing;
    std::unique_ptr<VzDrawing> source;
};

TEST_F(BlockImportTest, NewBlockIsMadeAndFilled) {
    VzDbBlock* door = SourceBlock(u"Door", 2);
    door->basePoint = CGePoint{5, 6};
    // Read before the import: if the counter stands at 40 here, the copy must get key 41.
    const uint64_t nextId = drawing->nextId;
    VzDbBlock* copy = Blocks().AddFromBlock(door, kVzImportKeep, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, door);
    EXPECT_TRUE(Blocks().IsMember(copy));
    EXPECT_EQ(copy->kind, kVzBlockDefinition);
    EXPECT_EQ(copy->GetName(), u"Door");
    EXPECT_EQ(copy->key, nextId + 1);
    ASSERT_EQ(copy->LiveEntityCount(), 2u);
    EXPECT_EQ(copy->basePoint.x, 5.0);
    // The copies use this drawing's records: the layer came along by name.
    VzDbLayer* walls = copy->FirstEntity()->GetLayer();
    ASSERT_NE(walls, nullptr);
    EXPECT_TRUE(drawing->Layers().IsMember(walls));
    EXPECT_EQ(walls->GetName(), u"Walls");
    EXPECT_TRUE(copy->flags & kVzBlockImportFilled);
    EXPECT_TRUE(script.asked.empty());
}

TEST_F(BlockImportTest, ExistingBlockByMode) {
    VzDbBlock* door = SourceBlock(u"Door", 3);
    // Differs from the source's "Door" only in case, so the import must treat the two as the same
    // block. It has one line against the source's three, which makes the line count tell whether
    // it was refilled.
    VzDbBlock* mine = Blocks().FindOrAdd(u"DOOR", nullptr);
    mine->AddLine(CGePoint{0, 0}, CGePoint{9, 9});
    const uint64_t id = mine->key;

    EXPECT_EQ(Blocks().AddFromBlock(door, kVzImportKeep, nullptr), mine);
    EXPECT_EQ(mine->LiveEntityCount(), 1u);
    EXPECT_EQ(Blocks().AddFromBlock(door, 7, nullptr), mine);  // unknown modes keep
    EXPECT_EQ(mine->LiveEntityCount(), 1u);

    // Only the address counts: it must reach the question unchanged as the window.
    int marker = 0;
    script.answers = {false};
    EXPECT_EQ(Blocks().AddFromBlock(door, kVzImportAsk, &marker), mine);
    ASSERT_EQ(script.asked.size(), 1u);
    EXPECT_EQ(script.asked[0], u"DOOR");
    EXPECT_EQ(script.windows[0], &marker);
    EXPECT_EQ(mine->LiveEntityCount(), 1u);

    // A yes replaces the contents: three lines, not one plus three. The block object and its key
    // stay as they were.
    script.answers = {true};
    EXPECT_EQ(Blocks().AddFromBlock(door, kVzImportAsk, nullptr), mine);
    EXPECT_EQ(mine->LiveEntityCount(), 3u);
    EXPECT_EQ(mine->key, id);
    EXPECT_TRUE(mine->flags & kVzBlockImportReloaded);

    // Filled by the import now running: not filled again, not even with mode 1 ...
    door->AddLine(CGePoint{0, 0}, CGePoint{4, 4});
    EXPECT_EQ(Blocks().AddFromBlock(door, kVzImportReload, nullptr), mine);
    EXPECT_EQ(mine->LiveEntityCount(), 3u);
    // ... until the marks are cleared.
    Blocks().ClearImportMarks();
    EXPECT_EQ(Blocks().AddFromBlock(door, kVzImportReload, nullptr), mine);
    EXPECT_EQ(mine->LiveEntityCount(), 4u);
    EXPECT_EQ(mine->key, id);
    // Two questions in total, both from the ask mode; keep, the unknown mode and reload asked
    // nothing.
    EXPECT_EQ(script.asked.size(), 2u);
}

TEST_F(BlockImportTest, BlockOfTheSameDrawingIsNotEmptied) {
    VzDbBlock* door = Blocks().FindOrAdd(u"Door", nullptr);
    door->AddLine(CGePoint{0, 0}, CGePoint{1, 1});
    // Source and target are one block here, so emptying the target before copying would lose the
    // very line to be copied.
    EXPECT_EQ(Blocks().AddFromBlock(door, kVzImportReload, nullptr), door);
    EXPECT_EQ(door->LiveEntityCount(), 1u);
}

TEST_F(BlockImportTest, AllBlocksOfADrawing) {
    SourceBlock(u"A", 1);
    SourceBlock(u"B", 2);
    source->Blocks().AddLayout(u"");
    // Matches the source's "B", so this block is reloaded with two lines while "A" is newly made.
    VzDbBlock* b = Blocks().FindOrAdd(u"b", nullptr);

    // An empty name takes all plain blocks of the source; the result is the first of them.
    VzDbBlock* first = Blocks().AddBlocksFromDrawing(source.get(), u"", kVzImportReload, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), u"A");
    EXPECT_EQ(b->LiveEntityCount(), 2u);
    EXPECT_EQ(Blocks().CountPlainBlocks(), 2u);  // no layout came along
    // The one layout counted is the target's own model space.
    EXPECT_EQ(Blocks().CountLayouts(false), 1u);
    for (VzDbBlock* x = Blocks().FirstBlock(); x; x = Blocks().NextBlock(x))
        EXPECT_EQ(x->flags & (kVzBlockImportFilled | kVzBlockImportReloaded), 0u) << "marks cleared";

    // A given name is matched without regard to case; a layout's name, as two lines below, finds
    // nothing.
    EXPECT_EQ(Blocks().AddBlocksFromDrawing(source.get(), u"b", kVzImportKeep, nullptr), b);
    EXPECT_EQ(Blocks().AddBlocksFromDrawing(source.get(), u"Missing", kVzImportKeep, nullptr), nullptr);
    EXPECT_EQ(Blocks().AddBlocksFromDrawing(source.get(), u"*Model_Space", kVzImportKeep, nullptr), nullptr);
    EXPECT_EQ(Blocks().AddBlocksFromDrawing(nullptr, u"", kVzImportKeep, nullptr), nullptr);
}

TEST_F(BlockImportTest, DrawingAsABlock) {
    source->ModelSpace()->AddLine(CGePoint{0, 0}, CGePoint{3, 0});
    VzDbBlock* site = Blocks().AddFromDrawing(u"", source.get(), kVzImportKeep, nullptr);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->GetName(), u"site");
    EXPECT_EQ(site->kind, kVzBlockDefinition);
    EXPECT_EQ(site->LiveEntityCount(), 1u);
    EXPECT_EQ(site->sourcePath, u"/plans/site.vzd");

    // Returned unchanged: it keeps its old source path.
    source->SetFileName(u"/other/site.vzd");
    EXPECT_EQ(Blocks().AddFromDrawing(u"SITE", source.get(), kVzImportKeep, nullptr), site);
    EXPECT_EQ(site->sourcePath, u"/plans/site.vzd");
    // A fill mark left by an earlier call would stop the reload below.
    Blocks().ClearImportMarks();
    EXPECT_EQ(Blocks().AddFromDrawing(u"SITE", source.get(), kVzImportReload, nullptr), site);
    EXPECT_EQ(site->sourcePath, u"/other/site.vzd");

    // With neither a file name nor a given name there is nothing to call the block, so the import
    // returns null; a given name is enough.
    VzDrawing unnamed;
    unnamed.ResetToDefaults();
    EXPECT_EQ(Blocks().AddFromDrawing(u"", &unnamed, kVzImportKeep, nullptr), nullptr);
    EXPECT_NE(Blocks().AddFromDrawing(u"Given", &unnamed, kVzImportKeep, nullptr), nullptr);
}

TEST_F(BlockImportTest, FromFiles) {
    script.files = {{u"/in/plan.vzd", 2}};
    // A failed load must not leave a half-made block in the table.
    const size_t before = Blocks().Count();
    EXPECT_EQ(Blocks().AddFromDrawingFile(u"", u"/in/missing.vzd", kVzImportKeep, nullptr), nullptr);
    EXPECT_EQ(Blocks().AddBlocksFromFile(u"/in/missing.vzd", u"", kVzImportKeep, nullptr), nullptr);
    EXPECT_EQ(Blocks().Count(), before);

    VzDbBlock* plan = Blocks().AddFromDrawingFile(u"", u"/in/plan.vzd", kVzImportKeep, nullptr);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->GetName(), u"plan");
    EXPECT_EQ(plan->LiveEntityCount(), 2u);
    EXPECT_EQ(plan->sourcePath, u"/in/plan.vzd");

    // Only the named block comes in, with its single line; the two model space lines of the file
    // stay out.
    VzDbBlock* part = Blocks().AddBlocksFromFile(u"/in/plan.vzd", u"part", kVzImportKeep, nullptr);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetName(), u"Part");
    EXPECT_EQ(part->LiveEntityCount(), 1u);
    EXPECT_EQ(Blocks().AddBlocksFromFile(u"/in/plan.vzd", u"None", kVzImportKeep, nullptr), nullptr);
    // "Part" is already in the table by now, so keep hands back the existing block.
    EXPECT_EQ(Blocks().AddBlocksFromFile(u"/in/plan.vzd", u"", kVzImportKeep, nullptr), part);

    // Without a drawing reader no file loads.
    EngineBlockImportServices().loadDrawing = nullptr;
    EXPECT_EQ(Blocks().AddFromDrawingFile(u"x", u"/in/plan.vzd", kVzImportKeep, nullptr), nullptr);
}

TEST_F(BlockImportTest, EveryAddingOperationNeedsAModelSpace) {
    // Made directly and never given a model space, although the drawing passed to it has one in
    // its own table.
    VzDbBlockTable empty(drawing.get());
    VzDbBlock* door = SourceBlock(u"Door", 1);
    // The file can be loaded, so a null result below cannot be put down to a failed read.
    script.files = {{u"/in/plan.vzd", 1}};
    EXPECT_EQ(empty.AddLayout(u""), nullptr);
    EXPECT_EQ(empty.FindOrAdd(u"x", nullptr), nullptr);
    EXPECT_EQ(empty.AddCopy(u"x", door), nullptr);
    EXPECT_EQ(empty.AddFromBlock(door, kVzImportKeep, nullptr), nullptr);
    EXPECT_EQ(empty.AddFromDrawing(u"x", source.get(), kVzImportKeep, nullptr), nullptr);
    EXPECT_EQ(empty.AddFromDrawingFile(u"x", u"/in/plan.vzd", kVzImportKeep, nullptr), nullptr);
    EXPECT_EQ(empty.AddBlocksFromDrawing(source.get(), u"", kVzImportKeep, nullptr), nullptr);
    EXPECT_EQ(empty.AddBlocksFromFile(u"/in/plan.vzd", u"", kVzImportKeep, nullptr), nullptr);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST_F(BlockImportTest, CopyOfABlock) {
    VzDbBlock* door = Blocks().FindOrAdd(u"Door", nullptr);
    door->AddLine(CGePoint{0, 0}, CGePoint{1, 1});
    // The erased line must not be copied at all: EntityCount of the copy is 1 as well, not just
    // the live count.
    door->AddLine(CGePoint{0, 0}, CGePoint{2, 2})->SetErased(true);
    door->basePoint = CGePoint{1, 2};
    VzDbBlock* copy = Blocks().AddCopy(u"Door 2", door);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->LiveEntityCount(), 1u);
    EXPECT_EQ(copy->EntityCount(), 1u);
    EXPECT_EQ(copy->basePoint.y, 2.0);
    // A taken name, compared without case, gives null, where FindOrAdd would return the existing
    // block.
    EXPECT_EQ(Blocks().AddCopy(u"door", door), nullptr);
    EXPECT_EQ(Blocks().AddCopy(u"X", nullptr), nullptr);
    VzDbBlock* numbered = Blocks().AddCopy(u"", door);
    ASSERT_NE(numbered, nullptr);
    EXPECT_EQ(numbered->GetName(), u"Block 1");
}

TEST_F(BlockImportTest, RemovingAndTheCurrentBlock) {
    VzDbBlock* door = Blocks().FindOrAdd(u"Door", nullptr);
    VzDbBlock* window = Blocks().FindOrAdd(u"Window", nullptr);
    EXPECT_TRUE(Blocks().SetCurrentBlockByName(u"WINDOW"));
    EXPECT_EQ(Blocks().GetCurrent(), window);
    // A layout's name is refused and the current block stays, while an unknown name also fails but
    // leaves no current block.
    EXPECT_FALSE(Blocks().SetCurrentBlockByName(u"*Model_Space"));
    EXPECT_EQ(Blocks().GetCurrent(), window);
    EXPECT_FALSE(Blocks().SetCurrentBlockByName(u"Nothing"));
    EXPECT_EQ(Blocks().GetCurrent(), nullptr);

    ASSERT_TRUE(Blocks().SetCurrentBlock(door));
    EXPECT_TRUE(Blocks().Remove(door));
    EXPECT_EQ(Blocks().GetCurrent(), nullptr);  // no block stands in
    EXPECT_TRUE(Blocks().Remove(door));         // no longer in the table: still true
    EXPECT_FALSE(Blocks().Remove(drawing->ModelSpace()));
    EXPECT_NE(drawing->ModelSpace(), nullptr);
    EXPECT_TRUE(Blocks().IsMember(window));
}

TEST_F(BlockImportTest, CountsAndTheLayoutSequence) {
    VzDbBlock* model = drawing->ModelSpace();
    // Table order is model space, l1, door, l2, Window; the steps between layouts below rely on
    // it.
    VzDbBlock* l1 = Blocks().AddLayout(u"");
    VzDbBlock* door = Blocks().FindOrAdd(u"Door", nullptr);
    VzDbBlock* l2 = Blocks().AddLayout(u"");
    Blocks().FindOrAdd(u"Window", nullptr);
    EXPECT_EQ(Blocks().CountPlainBlocks(), 2u);
    EXPECT_EQ(Blocks().CountLayouts(false), 3u);
    // A deleted block stays in the table: CountLayouts(true) still counts l2, giving 3 against 2.
    l2->SetDeleted(true);
    door->SetDeleted(true);
    EXPECT_EQ(Blocks().CountPlainBlocks(), 1u);
    EXPECT_EQ(Blocks().CountLayouts(false), 2u);
    EXPECT_EQ(Blocks().CountLayouts(true), 3u);

    EXPECT_EQ(Blocks().FirstLayout(false), model);
    // Here true means skipping the model space, unlike the flag of CountLayouts, which takes in
    // deleted layouts.
    EXPECT_EQ(Blocks().FirstLayout(true), l1);
    EXPECT_EQ(Blocks().NextLayout(l1), l2);
    // The start need not be a layout: from door the search goes on to l2, which is found even
    // though it is marked deleted.
    EXPECT_EQ(Blocks().NextLayout(door), l2);
    EXPECT_EQ(Blocks().NextLayout(l2), nullptr);
    EXPECT_EQ(Blocks().PrevLayout(l2), l1);
    EXPECT_EQ(Blocks().PrevLayout(l1), model);
    EXPECT_EQ(Blocks().PrevLayout(model), nullptr);
    EXPECT_EQ(Blocks().GetModelSpace(), model);
}

}  // namespace
