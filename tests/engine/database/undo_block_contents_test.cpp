// A block definition replaced inside an undo step (an import that reloads a block of the same name, as a
// paste from another drawing does) comes back whole with the step's undo and goes again with its redo; the
// kept contents are freed however the step's record goes (dropped, cleared, with the drawing); outside a
// step the import frees the old contents as it always did.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/layer.h"
#include "database/undo_step.h"
#include "entities/blockref/block_ref.h"
#include "entities/linear/line.h"
#include "foundation/live_registry.h"
#include "tables_fixture.h"

namespace undo_block_contents_test {
namespace {

std::vector<uint8_t> Image(const VzDrawing& drawing) {
    const int64_t size = drawing.SaveToMemory(nullptr, 0);
    std::vector<uint8_t> image(static_cast<size_t>(size > 0 ? size : 0));
    if (size > 0)
        drawing.SaveToMemory(image.data(), image.size());
    return image;
}

std::vector<VzDbEntity*> Entities(const VzDbBlock& block) {
    std::vector<VzDbEntity*> out;
    for (VzDbEntity* e = block.FirstEntity(); e; e = block.NextEntity(e))
        out.push_back(e);
    return out;
}

// Entities as the registry of live objects knows them: an entity freed is gone from it even when a new
// one takes its address (that one has another serial).
struct Watched {
    explicit Watched(const std::vector<VzDbEntity*>& entities) {
        for (const VzDbEntity* e : entities)
            serials.emplace_back(e, LiveObjects().SerialOf(e, VzLiveKind::Entity));
    }
    size_t LiveCount() const {
        size_t n = 0;
        for (const auto& [e, serial] : serials)
            n += serial != 0 && LiveObjects().SerialOf(e, VzLiveKind::Entity) == serial ? 1 : 0;
        return n;
    }
    std::vector<std::pair<const VzDbEntity*, uint64_t>> serials;
};

// How the step's record ends.
enum class End { DroppedAfterUndo, ClearedWhileDone, DrawingFreedWhileDone, DrawingFreedWhileUndone };

class UndoBlockContentsTest : public TablesTest, public ::testing::WithParamInterface<End> {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        source = std::make_unique<VzDrawing>();
        source->ResetToDefaults();
        // The source's "Door": three lines on a layer the drawing has not, base point (1, 1).
        sourceDoor = source->Blocks().FindOrAdd(u"Door", nullptr);
        VzDbLayer* walls = source->Layers().Add(u"Walls", 0x80000003, nullptr, -3);
        for (int i = 0; i < 3; ++i)
            sourceDoor->AddLine(CGePoint{0, 0}, CGePoint{1.0 + i, 5})->SetLayer(walls);
        sourceDoor->basePoint = CGePoint{1, 1};
        // The drawing's own "DOOR": two lines, base point (4, 2), units 3, a description; drawn by a
        // reference in model space.
        door = drawing->Blocks().FindOrAdd(u"DOOR", nullptr);
        door->AddLine(CGePoint{0, 0}, CGePoint{10, 0});
        door->AddLine(CGePoint{0, 0}, CGePoint{0, 10});
        door->basePoint = CGePoint{4, 2};
        door->units = 3;
        door->SetDescription(u"la mienne");
        ref = drawing->ModelSpace()->AddBlockRef(door, CGePoint{50, 50}, 1, 1, 0);
        ASSERT_NE(ref, nullptr);
        drawing->UpdateAllBlocks();
        drawing->undo.Clear();
    }

    // The reload of "Door" as one undo step.
    void ReloadInAStep() {
        VzUndoStep step(drawing.get());
        ASSERT_EQ(drawing->Blocks().AddFromBlock(sourceDoor, kVzImportReload, nullptr), door);
        drawing->Blocks().ClearImportMarks();
    }

    std::unique_ptr<VzDrawing> drawing;
    std::unique_ptr<VzDrawing> source;
    VzDbBlock* sourceDoor = nullptr;
    VzDbBlock* door = nullptr;
    VzDbBlockRef* ref = nullptr;
};

TEST_P(UndoBlockContentsTest, ReloadInsideAStepIsUndoneAndRedoneExactly) {
    VzDbBlock* model = drawing->ModelSpace();
    const std::vector<VzDbEntity*> old = Entities(*door);
    const Watched oldWatched(old);
    // An earlier step names one of the old lines: it forgets it when the line is put aside.
    drawing->undo.BeginGroup();
    old[0]->SetColor(0x80000005);
    drawing->undo.EndGroup();
    const std::vector<uint8_t> before = Image(*drawing);
    const double boxBefore = ref->extents.x2;

    ReloadInAStep();
    ASSERT_EQ(Entities(*door).size(), 3u);
    EXPECT_EQ(door->basePoint.x, 1.0);
    ASSERT_NE(drawing->Layers().FindLayer(u"Walls"), nullptr);
    EXPECT_NE(ref->extents.x2, boxBefore);
    const std::vector<VzDbEntity*> copied = Entities(*door);
    const Watched copiedWatched(copied);
    EXPECT_EQ(oldWatched.LiveCount(), 2u);  // held by the step, to be undone
    const std::vector<uint8_t> after = Image(*drawing);
    ASSERT_NE(after, before);

    ASSERT_TRUE(drawing->undo.Undo(model));
    EXPECT_TRUE(Image(*drawing) == before);
    EXPECT_EQ(Entities(*door), old);
    EXPECT_EQ(door->basePoint.x, 4.0);
    EXPECT_EQ(door->basePoint.y, 2.0);
    EXPECT_EQ(door->units, 3);
    EXPECT_EQ(door->GetDescription(), u"la mienne");
    EXPECT_EQ(ref->extents.x2, boxBefore);
    EXPECT_EQ(drawing->Layers().FindLayer(u"Walls"), nullptr);
    EXPECT_EQ(copiedWatched.LiveCount(), 3u);  // held by the step, to be redone
    ASSERT_TRUE(drawing->undo.Redo(model));
    EXPECT_TRUE(Image(*drawing) == after);
    EXPECT_EQ(Entities(*door), copied);

    switch (GetParam()) {
    case End::DroppedAfterUndo:
        ASSERT_TRUE(drawing->undo.Undo(model));
        drawing->undo.BeginGroup();
        model->AddLine(CGePoint{0, 0}, CGePoint{1, 1});
        drawing->undo.EndGroup();
        EXPECT_FALSE(drawing->undo.Redo(model));
        EXPECT_EQ(copiedWatched.LiveCount(), 0u);
        EXPECT_EQ(Entities(*door), old);
        break;
    case End::ClearedWhileDone:
        drawing->undo.Clear();
        EXPECT_EQ(oldWatched.LiveCount(), 0u);
        EXPECT_EQ(Entities(*door), copied);
        break;
    case End::DrawingFreedWhileDone:
        drawing.reset();
        EXPECT_EQ(oldWatched.LiveCount(), 0u);
        break;
    case End::DrawingFreedWhileUndone:
        ASSERT_TRUE(drawing->undo.Undo(model));
        drawing.reset();
        EXPECT_EQ(copiedWatched.LiveCount(), 0u);
        break;
    }
}

std::string EndName(const ::testing::TestParamInfo<End>& info) {
    constexpr const char* names[] = {"DroppedAfterUndo", "ClearedWhileDone", "DrawingFreedWhileDone",
                                     "DrawingFreedWhileUndone"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Ends, UndoBlockContentsTest,
                         ::testing::Values(End::DroppedAfterUndo, End::ClearedWhileDone,
                                           End::DrawingFreedWhileDone, End::DrawingFreedWhileUndone),
                         EndName);

using UndoBlockContentsOutsideTest = UndoBlockContentsTest;

// Outside a step, or with recording off, the import frees the old contents and records nothing.
TEST_F(UndoBlockContentsOutsideTest, WithoutAStepTheOldContentsAreFreed) {
    const Watched old(Entities(*door));
    ASSERT_EQ(drawing->Blocks().AddFromBlock(sourceDoor, kVzImportReload, nullptr), door);
    EXPECT_EQ(old.LiveCount(), 0u);
    EXPECT_EQ(Entities(*door).size(), 3u);
    EXPECT_TRUE(drawing->undo.Records().IsEmpty());

    drawing->Blocks().ClearImportMarks();
    const Watched second(Entities(*door));
    ASSERT_TRUE(drawing->undo.SetRecording(false));
    {
        VzUndoStep step(drawing.get());
        ASSERT_EQ(drawing->Blocks().AddFromBlock(sourceDoor, kVzImportReload, nullptr), door);
    }
    EXPECT_EQ(second.LiveCount(), 0u);
    EXPECT_TRUE(drawing->undo.Records().IsEmpty());
}

// A step taken back (an edit refused after it had replaced a definition) gives the old contents back and
// leaves no step.
TEST_F(UndoBlockContentsOutsideTest, CancelledStepGivesTheOldContentsBack) {
    const std::vector<VzDbEntity*> old = Entities(*door);
    {
        VzUndoStep step(drawing.get());
        ASSERT_EQ(drawing->Blocks().AddFromBlock(sourceDoor, kVzImportReload, nullptr), door);
        drawing->Blocks().ClearImportMarks();
        ASSERT_EQ(Entities(*door).size(), 3u);
        step.Cancel(drawing->ModelSpace());
    }
    EXPECT_EQ(Entities(*door), old);
    EXPECT_EQ(door->basePoint.x, 4.0);
    EXPECT_EQ(door->GetDescription(), u"la mienne");
    EXPECT_FALSE(drawing->undo.Undo(drawing->ModelSpace()));
}

}  // namespace
}  // namespace undo_block_contents_test

namespace undo_new_block_test {
namespace {

// How the undone step's record goes.
enum class Gone { Dropped, Cleared, DrawingEmptied, DrawingFreed };

class UndoNewBlockTest : public TablesTest, public ::testing::WithParamInterface<Gone> {};

// A block the step brought (with its layer) and a reference to it: once the step is undone and can no
// longer be redone, the block and its layer stay out of the drawing, however the record goes, and
// everything is freed (the sanitizer build checks that nothing is left or used after it went).
TEST_P(UndoNewBlockTest, UndoneImportStaysOutWhenItsRecordGoes) {
    auto drawing = std::make_unique<VzDrawing>();
    drawing->ResetToDefaults();
    VzDbBlock* model = drawing->ModelSpace();
    VzDrawing source;
    source.ResetToDefaults();
    VzDbBlock* sourceWindow = source.Blocks().FindOrAdd(u"Window", nullptr);
    VzDbLayer* glass = source.Layers().Add(u"Glass", 0x80000004, nullptr, -3);
    sourceWindow->AddLine(CGePoint{0, 0}, CGePoint{2, 3})->SetLayer(glass);
    drawing->undo.Clear();
    {
        VzUndoStep step(drawing.get());
        VzDbBlock* added = drawing->Blocks().AddFromBlock(sourceWindow, kVzImportKeep, nullptr);
        ASSERT_NE(added, nullptr);
        drawing->Blocks().ClearImportMarks();
        ASSERT_NE(model->AddBlockRef(added, CGePoint{5, 5}, 1, 1, 0), nullptr);
    }
    ASSERT_NE(drawing->Blocks().FindBlock(u"Window"), nullptr);
    ASSERT_NE(drawing->Layers().FindLayer(u"Glass"), nullptr);
    ASSERT_TRUE(drawing->undo.Undo(model));
    EXPECT_EQ(drawing->Blocks().FindBlock(u"Window"), nullptr);
    EXPECT_EQ(drawing->Layers().FindLayer(u"Glass"), nullptr);

    switch (GetParam()) {
    case Gone::Dropped:
        drawing->undo.BeginGroup();
        model->AddLine(CGePoint{0, 0}, CGePoint{1, 1});
        drawing->undo.EndGroup();
        EXPECT_FALSE(drawing->undo.Redo(model));
        break;
    case Gone::Cleared:
        drawing->undo.Clear();
        break;
    case Gone::DrawingEmptied:
        drawing->ResetToDefaults();
        break;
    case Gone::DrawingFreed:
        drawing.reset();
        return;
    }
    EXPECT_EQ(drawing->Blocks().FindBlock(u"Window"), nullptr);
    EXPECT_EQ(drawing->Layers().FindLayer(u"Glass"), nullptr);
    // The drawing still saves and reads back without them.
    const int64_t size = drawing->SaveToMemory(nullptr, 0);
    ASSERT_GT(size, 0);
    std::vector<uint8_t> image(static_cast<size_t>(size));
    ASSERT_EQ(drawing->SaveToMemory(image.data(), image.size()), size);
    VzDrawing copy;
    ASSERT_TRUE(copy.LoadFromMemory(image.data(), image.size()));
    EXPECT_EQ(copy.Blocks().FindBlock(u"Window"), nullptr);
    EXPECT_EQ(copy.Layers().FindLayer(u"Glass"), nullptr);
}

std::string GoneName(const ::testing::TestParamInfo<Gone>& info) {
    constexpr const char* names[] = {"Dropped", "Cleared", "DrawingEmptied", "DrawingFreed"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Ways, UndoNewBlockTest,
                         ::testing::Values(Gone::Dropped, Gone::Cleared, Gone::DrawingEmptied, Gone::DrawingFreed),
                         GoneName);

}  // namespace
}  // namespace undo_new_block_test
