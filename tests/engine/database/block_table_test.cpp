/*
 * Checks how a drawing's block table creates, names, finds, counts and removes its blocks. Every
 * test starts from a new drawing in which ResetToDefaults has already made the model space, and
 * then adds layouts and block definitions beside it. Two sets of names are in play: block names,
 * compared without regard to case, and the names of layout pages, compared exactly. Refused calls
 * matter as much as successful ones, so many checks look at what the table still holds after a
 * refusal.
 */
#include <gtest/gtest.h>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/layout_page.h"
#include "entities/linear/line.h"
#include "tables_fixture.h"

namespace {

class BlockTableTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        // Automatic page names such as Layout1 are built from this text, so it has to be there
        // before a test adds a layout.
        EngineLangTable().Add(u"BLK_LAYOUT", u"Layout");
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
    }

    VzDbBlockTable& Blocks() { return drawing->Blocks(); }

    // Names the block directly instead of through SetBlockName, which refuses names in use, so a
    // test can plant the names it needs.
    VzDbBlock* NamedBlock(std::u16string_view name) {
        VzDbBlock* b = Blocks().AddBlockRecord();
        b->SetName(name);
        return b;
    }

    std::unique_ptr<VzDrawing> drawing;
};

TEST_F(BlockTableTest, ModelSpaceIsMadeOnlyInAnEmptyTable) {
    VzDbBlock* model = drawing->ModelSpace();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->kind, kVzBlockModel);
    EXPECT_EQ(model->GetName(), u"*Model_Space");
    EXPECT_EQ(Blocks().GetCurrent(), model);
    EXPECT_EQ(Blocks().CreateModelSpace(), nullptr);
    EXPECT_EQ(Blocks().Count(), 1u);

    // A table without blocks takes neither a layout nor a definition: the model space has to come
    // first.
    VzDbBlockTable empty(drawing.get());
    EXPECT_EQ(empty.AddLayout(u""), nullptr);
    EXPECT_EQ(empty.FindOrAdd(u"x", nullptr), nullptr);
}

TEST_F(BlockTableTest, PaperSpaceNames) {
    std::u16string name;
    ASSERT_TRUE(Blocks().MakePaperSpaceName(name));
    EXPECT_EQ(name, u"*Paper_Space");
    // The upper-case spelling still occupies the plain name, and 0, the first number tried after
    // it, is taken too, which leaves 1.
    NamedBlock(u"*PAPER_SPACE");
    NamedBlock(u"*Paper_Space0");
    ASSERT_TRUE(Blocks().MakePaperSpaceName(name));
    EXPECT_EQ(name, u"*Paper_Space1");
}

TEST_F(BlockTableTest, LayoutsGetNamesAndTabOrders) {
    VzDbBlock* first = Blocks().AddLayout(u"");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->kind, kVzBlockLayout);
    EXPECT_EQ(first->GetName(), u"*Paper_Space");
    EXPECT_EQ(first->page->GetName(), u"Layout1");
    EXPECT_EQ(first->page->tabOrder, 1u);
    VzDbBlock* second = Blocks().AddLayout(u"");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetName(), u"*Paper_Space0");
    EXPECT_EQ(second->page->GetName(), u"Layout2");
    EXPECT_EQ(second->page->tabOrder, 2u);
    EXPECT_EQ(Blocks().MaxLayoutTabOrder(), 2u);
    EXPECT_GT(second->key, first->key);

    // A name of the paper space form goes to the block, in its standard spelling, and the page
    // gets the next automatic name. Other text, such as Sheet below, becomes the page's name.
    VzDbBlock* seven = Blocks().AddLayout(u"*paper_space7");
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->GetName(), u"*Paper_Space7");
    EXPECT_EQ(seven->page->GetName(), u"Layout3");
    EXPECT_EQ(Blocks().AddLayout(u"*paper_space7"), nullptr);

    VzDbBlock* sheet = Blocks().AddLayout(u"Sheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->page->GetName(), u"Sheet");
    EXPECT_EQ(Blocks().AddLayout(u"Sheet"), nullptr);
    EXPECT_NE(Blocks().AddLayout(u"SHEET"), nullptr);  // layout names compare exactly
    EXPECT_EQ(Blocks().FindLayout(u"Sheet"), sheet);
    EXPECT_EQ(Blocks().FindLayout(u"sheet"), nullptr);

    // Layout names of the existing pages: the first free number wins.
    std::u16string name;
    first->page->SetName(u"Layout1");
    // SetName on a page does not look for duplicates: seven still holds Layout3 here and gives it
    // up only on the next line. SetLayoutName, tested below, does look.
    second->page->SetName(u"Layout3");
    seven->page->SetName(u"X");
    ASSERT_TRUE(Blocks().MakeLayoutName(name));
    EXPECT_EQ(name, u"Layout2");

    EXPECT_FALSE(Blocks().SetLayoutName(first, u"Layout3"));
    EXPECT_FALSE(Blocks().SetLayoutName(first, u"Layout1"));  // itself counts
    EXPECT_FALSE(Blocks().SetLayoutName(drawing->ModelSpace(), u"M"));
    // A name that is too long is accepted and cut, here from 80 characters to 63.
    EXPECT_TRUE(Blocks().SetLayoutName(first, std::u16string(80, u'L')));
    EXPECT_EQ(first->page->GetName().size(), 63u);
}

TEST_F(BlockTableTest, BlockNamesAreUniqueWithoutRegardToCase) {
    NamedBlock(u"Block 1");
    NamedBlock(u"block 2");
    VzDbBlock* third = Blocks().AddBlockRecord();
    // An empty name asks for an automatic one. Numbers 1 and 2 are taken, the second by a
    // lower-case name, so the block becomes Block 3.
    ASSERT_TRUE(Blocks().SetBlockName(third, u""));
    EXPECT_EQ(third->GetName(), u"Block 3");
    EXPECT_FALSE(Blocks().SetBlockName(third, u"BLOCK 1"));
    // As with layouts, the block's own present name counts as in use.
    EXPECT_FALSE(Blocks().SetBlockName(third, u"Block 3"));
    EXPECT_TRUE(Blocks().SetBlockName(third, u"Door"));
    EXPECT_EQ(third->GetName(), u"Door");

    VzDrawing other;
    other.ResetToDefaults();
    EXPECT_FALSE(Blocks().SetBlockName(other.ModelSpace(), u"Stolen"));
}

TEST_F(BlockTableTest, FindOrAdd) {
    const uint64_t before = drawing->nextId;
    VzDbBlock* door = Blocks().FindOrAdd(u"Door", nullptr);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->kind, kVzBlockDefinition);
    // The key is one above the counter's earlier value, so nextId held a number that the new block
    // does not get.
    EXPECT_EQ(door->key, before + 1);
    // Without a place to report a match, an existing name gives null; with one, the same call
    // returns the existing block.
    EXPECT_EQ(Blocks().FindOrAdd(u"DOOR", nullptr), nullptr);
    bool found = false;
    EXPECT_EQ(Blocks().FindOrAdd(u"DOOR", &found), door);
    EXPECT_TRUE(found);
    VzDbBlock* unnamed = Blocks().FindOrAdd(u"", &found);
    ASSERT_NE(unnamed, nullptr);
    // found was left true by the call before, so this shows that it is also written when a block
    // is added.
    EXPECT_FALSE(found);
    EXPECT_EQ(unnamed->GetName(), u"Block 1");
}

TEST_F(BlockTableTest, CurrentBlockIsABlockDefinition) {
    VzDbBlock* door = Blocks().FindOrAdd(u"Door", nullptr);
    VzDbBlock* layout = Blocks().AddLayout(u"");
    EXPECT_TRUE(drawing->SetCurBlock(door));
    EXPECT_FALSE(drawing->SetCurBlock(drawing->ModelSpace()));
    EXPECT_FALSE(drawing->SetCurBlock(layout));
    EXPECT_EQ(Blocks().GetCurrent(), door);
    door->SetDeleted(true);
    EXPECT_FALSE(drawing->SetCurBlock(door));
    // Marking the current block deleted does not unseat it; it only can't be chosen again.
    EXPECT_EQ(Blocks().GetCurrent(), door);
    EXPECT_FALSE(drawing->SetCurBlock(nullptr));
    EXPECT_EQ(Blocks().GetCurrent(), door);

    VzDrawing other;
    other.ResetToDefaults();
    VzDbBlock* foreign = other.Blocks().FindOrAdd(u"F", nullptr);
    EXPECT_FALSE(drawing->SetCurBlock(foreign));
    // Unlike the refusals above, which keep the current block, a block of another drawing leaves
    // none current.
    EXPECT_EQ(Blocks().GetCurrent(), nullptr);
}

TEST_F(BlockTableTest, EntityIdsAndLiveCounts) {
    EXPECT_EQ(Blocks().MaxEntityId(), 0u);
    VzDbBlock* model = drawing->ModelSpace();
    VzDbBlock* door = Blocks().FindOrAdd(u"Door", nullptr);
    model->AddLine(CGePoint{0, 0}, CGePoint{1, 1});
    VzDbLine* high = door->AddLine(CGePoint{0, 0}, CGePoint{2, 2});
    VzDbLine* erased = model->AddLine(CGePoint{0, 0}, CGePoint{3, 3});
    EXPECT_EQ(Blocks().MaxEntityId(), erased->key);
    const uint64_t highId = high->key;
    // With the top bit set, a signed comparison would see a negative number and pass over this id.
    high->key = 0xF000000000000000ull;  // compared unsigned
    EXPECT_EQ(Blocks().MaxEntityId(), 0xF000000000000000ull);
    high->key = highId;

    EXPECT_EQ(Blocks().CountLiveEntities(), 3u);
    erased->SetErased(true);
    EXPECT_EQ(Blocks().CountLiveEntities(), 2u);
    door->SetDeleted(true);
    // Of the three lines one is erased, and the one in door drops out with its block although it
    // is not erased itself.
    EXPECT_EQ(Blocks().CountLiveEntities(), 1u);
}

TEST_F(BlockTableTest, DisplayNames) {
    // The model space shows this text instead of its block name, a layout shows its page's name,
    // and a definition its own.
    EngineLangTable().Add(u"BLK_MODEL", u"Model");
    VzDbBlock* layout = Blocks().AddLayout(u"Plan A");
    VzDbBlock* door = Blocks().FindOrAdd(u"Door", nullptr);
    EXPECT_EQ(drawing->ModelSpace()->GetDisplayName(), u"Model");
    EXPECT_EQ(layout->GetDisplayName(), u"Plan A");
    EXPECT_EQ(door->GetDisplayName(), u"Door");
}

TEST_F(BlockTableTest, RemovingABlockLeavesNoPointerToIt) {
    VzDbBlock* layout = Blocks().AddLayout(u"");
    layout->AddLine(CGePoint{0, 0}, CGePoint{1, 0});
    drawing->activeLayout = layout;
    VzDbBlock* door = Blocks().FindOrAdd(u"Door", nullptr);
    door->AddRef();  // a block reference still uses it
    // A block with a reference held on it can't be removed. Entities inside are no obstacle: the
    // layout below goes together with its line.
    EXPECT_FALSE(Blocks().Remove(door));
    door->ReleaseRef();
    ASSERT_TRUE(Blocks().Remove(layout));
    EXPECT_EQ(drawing->activeLayout, nullptr);
    // The block is freed by now, so its address is only looked up and must not be followed.
    EXPECT_FALSE(LiveObjects().IsLive(layout));
    EXPECT_EQ(Blocks().FindBlockById(door->key), door);
}

}  // namespace
