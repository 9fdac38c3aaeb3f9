#pragma once

// The check the edit tables of the entity tests share: one edit, what a host hears of it, and its undo.

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "event_log.h"

namespace undo_test {

// Runs `edit` in an undo group and expects the property ids heard to be `events`. An edit heard as nothing
// leaves the state (`stateOf()`, comparable) as it was; any other changes it, and undo and redo bring back
// the states before and after it. The log is emptied.
template <class StateOf, class Edit>
void ExpectEditHeardAndUndone(VzDrawing& drawing, VzDbBlock* model, EventLog& log, const StateOf& stateOf,
                              const Edit& edit, const std::vector<int32_t>& events, std::string_view name) {
    const auto before = stateOf();
    drawing.undo.BeginGroup();
    edit();
    drawing.undo.EndGroup();
    const auto after = stateOf();
    EXPECT_EQ(log.TakePropIds(), events) << name;
    if (events.empty()) {
        EXPECT_EQ(after, before) << name;
        return;
    }
    EXPECT_FALSE(after == before) << name;
    ASSERT_TRUE(drawing.undo.Undo(model)) << name;
    EXPECT_EQ(stateOf(), before) << name;
    ASSERT_TRUE(drawing.undo.Redo(model)) << name;
    EXPECT_EQ(stateOf(), after) << name;
    log.events.clear();
}

}  // namespace undo_test
