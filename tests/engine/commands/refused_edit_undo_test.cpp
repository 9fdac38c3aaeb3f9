// A refused edit leaves the undo history as it found it: no empty step, and the step undone before it can
// still be redone. JOIN of pieces that do not meet and OFFSET of a curve on a locked layer.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "api/vizenta.h"
#include "database/layer.h"
#include "edit_commands_fixture.h"

namespace refused_edit_undo_test {

using namespace edit_commands_fixture;

constexpr int32_t kJoinCommand = 418;
constexpr int32_t kOffsetCommand = 443;

class RefusedEditUndoTest : public EditCommandTest {
protected:
    // One step that recolours `entity`, undone: it waits to be redone.
    void MakeAStepToRedo(VzDbEntity* entity) {
        drawing_->undo.BeginGroup();
        entity->SetColor(0x80000005);
        drawing_->undo.EndGroup();
        ASSERT_TRUE(drawing_->undo.Undo(ms_));
        ASSERT_EQ(entity->color, kColorByLayer);
    }
    void ExpectTheRedoKept(VzDbEntity* entity, const std::vector<uint8_t>& before) {
        EXPECT_TRUE(Bytes() == before) << "nothing changed";
        EXPECT_EQ(UndoSteps(), 1u) << "no step of the refused edit";
        EXPECT_TRUE(drawing_->undo.Redo(ms_));
        EXPECT_EQ(entity->color, 0x80000005u);
    }
};

TEST_F(RefusedEditUndoTest, JoinThatFindsNothingToJoin) {
    VzDbEntity* a = ms_->AddLine({20, 50}, {60, 50});
    VzDbEntity* b = ms_->AddLine({120, 50}, {180, 50});
    VzDbEntity* other = ms_->AddLine({20, 80}, {60, 80});
    ForgetSetUp();
    MakeAStepToRedo(other);
    ms_->SelectEntity(a, true);
    ms_->SelectEntity(b, true);
    const auto before = Bytes();
    MessageSeen seen;
    WatchMessage(seen);
    vzWndExeCommand(h_, kJoinCommand, 0);
    EXPECT_EQ(seen.count, 1);
    ExpectTheRedoKept(other, before);
}

TEST_F(RefusedEditUndoTest, OffsetOnALockedLayer) {
    VzDbEntity* line = ms_->AddLine({20, 50}, {180, 50});
    ForgetSetUp();
    MakeAStepToRedo(line);
    VzDbLayer* layer = line->GetLayer();
    ASSERT_NE(layer, nullptr);
    layer->SetLocked(true);
    ms_->SelectEntity(line, true);
    const auto before = Bytes();
    RunCommand(kOffsetCommand, [&] {
        Click(60, 60);
        Escape();
    }, 2);
    EXPECT_EQ(EntityCount(), 1u);
    ExpectTheRedoKept(line, before);
    layer->SetLocked(false);
}

}  // namespace refused_edit_undo_test
