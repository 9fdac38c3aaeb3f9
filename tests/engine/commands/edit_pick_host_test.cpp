// The one-entity picks of the entity-editing commands (TRIM, EXTEND, BREAK) when the host, hearing of the
// hit, frees what was hit: the command takes nothing, keeps waiting and ends cleanly.

#include <gtest/gtest.h>

#include <cstdint>

#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "edit_commands_fixture.h"

namespace edit_pick_host_test {

using edit_commands_fixture::EditCommandTest;

VzDbBlock* g_clearedBlock = nullptr;
int g_pickEvents = 0;

// The host's answer to the pick event: the whole block cleared (which frees its entities at once, with no
// undo), the hit not claimed.
void ClearBlockOnPick(void*) {
    ++g_pickEvents;
    vzBlockClear(g_clearedBlock, nullptr);
}

class EditPickHostTest : public EditCommandTest {
protected:
    void TearDown() override {
        vzEventSetProc(VZ_EVENT_PICKENT, nullptr, 0, nullptr);
        g_clearedBlock = nullptr;
        EditCommandTest::TearDown();
    }
};

TEST_F(EditPickHostTest, AnEntityTheHostFreesWhileHearingOfThePickIsNotTaken) {
    struct Case {
        const char* name;
        int32_t id;
    };
    const Case cases[] = {{"trim", edit_commands_fixture::kTrim},
                          {"extend", edit_commands_fixture::kExtend},
                          {"break", edit_commands_fixture::kBreak}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ms_->Clear(nullptr);
        Line(20, 50, 180, 50);
        g_clearedBlock = ms_;
        g_pickEvents = 0;
        ASSERT_NE(vzEventSetProc(VZ_EVENT_PICKENT, &ClearBlockOnPick, 0, nullptr), nullptr);
        RunCommand(c.id, [&] {
            Click(60, 50);
            EXPECT_EQ(g_pickEvents, 1) << "the host heard of the hit";
            EXPECT_EQ(ms_->selection.Count(), 0u) << "the freed entity is not taken";
            EXPECT_NE(view_->CurrentCommand(), nullptr) << "the command still waits for a pick";
            Escape();
        });
        vzEventSetProc(VZ_EVENT_PICKENT, nullptr, 0, nullptr);
        EXPECT_EQ(EntityCount(), 0u);
        ExpectCleanEnd();
    }
}

}  // namespace edit_pick_host_test
