// A block that carries the clipboard mark outside the writing of the clipboard's image (as a damaged file
// or a clipboard image read back leaves it) saves every live entity: the mark only thins the block while
// the clipboard's image is written.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/drawing_clipboard.h"
#include "database/entity.h"
#include "tables_fixture.h"

namespace {

class ClipboardMarkSaveTest : public TablesTest, public ::testing::WithParamInterface<bool> {};

size_t LiveLines(const VzDbBlock& block) {
    size_t n = 0;
    for (VzDbEntity* e = block.FirstEntity(); e; e = block.NextEntity(e))
        if (!e->IsErased() && e->type == kEntTypeLine)
            ++n;
    return n;
}

// The drawing saved to memory and read back into `out`.
void SaveAndReload(const VzDrawing& drawing, VzDrawing& out) {
    const int64_t size = drawing.SaveToMemory(nullptr, 0);
    ASSERT_GT(size, 8);
    std::vector<uint8_t> image(static_cast<size_t>(size));
    ASSERT_EQ(drawing.SaveToMemory(image.data(), image.size()), size);
    out.ResetToDefaults();
    ASSERT_TRUE(out.LoadFromMemory(image.data(), static_cast<size_t>(size - 8)));
}

// The mark on a block definition (false) or on the model space (true).
TEST_P(ClipboardMarkSaveTest, AMarkReadFromAFileLosesNoEntityOnTheNextSave) {
    VzDrawing drawing;
    drawing.ResetToDefaults();
    VzDbBlock* block = GetParam() ? drawing.ModelSpace() : drawing.Blocks().FindOrAdd(u"Porte", nullptr);
    ASSERT_NE(block, nullptr);
    ASSERT_NE(block->AddLine(CGePoint{0, 0}, CGePoint{1, 0}), nullptr);
    ASSERT_NE(block->AddLine(CGePoint{0, 0}, CGePoint{0, 1}), nullptr);
    block->flags |= kVzBlockClipboardMark;  // no entity carries the copy mark

    VzDrawing again;
    SaveAndReload(drawing, again);
    const VzDbBlock* read = GetParam() ? again.ModelSpace() : again.Blocks().FindBlock(u"Porte");
    ASSERT_NE(read, nullptr) << "the block was dropped";
    EXPECT_EQ(LiveLines(*read), 2u);

    // Read back with the mark still on, the drawing saves its lines again.
    VzDrawing third;
    SaveAndReload(again, third);
    const VzDbBlock* readAgain = GetParam() ? third.ModelSpace() : third.Blocks().FindBlock(u"Porte");
    ASSERT_NE(readAgain, nullptr) << "the block was dropped";
    EXPECT_EQ(LiveLines(*readAgain), 2u);
}

INSTANTIATE_TEST_SUITE_P(BlockAndModelSpace, ClipboardMarkSaveTest, ::testing::Bool());

}  // namespace
