// Closing a group that may have collected nothing: an empty group leaves no step, a group with records
// becomes one step as EndGroup makes it, and neither touches the steps before it.

#include <gtest/gtest.h>

#include "event_log.h"

namespace undo_group_drop_test {
namespace {

class UndoGroupDropTest : public ::testing::Test, public undo_test::DrawingFixtureBase {
protected:
    VzUndoList& undo = drawing.undo;

    size_t RecordCount() const {
        size_t n = 0;
        for (const CQyObject* r = undo.Records().GetFirst(); r; r = r->GetNextItem())
            ++n;
        return n;
    }
};

TEST_F(UndoGroupDropTest, EmptyGroupLeavesNoStep) {
    VzDbLine* line = Line(0, 0, 1, 0);
    undo.BeginGroup();
    line->SetColor(0x80000005);
    undo.EndGroup();
    const size_t records = RecordCount();

    undo.BeginGroup();
    EXPECT_FALSE(undo.EndGroupOrDrop());
    EXPECT_FALSE(undo.IsGroupOpen());
    EXPECT_EQ(RecordCount(), records);
    // The step before is still the one undone next, and the only one.
    EXPECT_TRUE(undo.Undo(model));
    EXPECT_EQ(line->color, 0x80000100u);
    EXPECT_FALSE(undo.Undo(model));
}

TEST_F(UndoGroupDropTest, GroupWithRecordsIsOneStep) {
    VzDbLine* line = Line(0, 0, 1, 0);
    undo.BeginGroup();
    line->SetColor(0x80000005);
    line->SetColor(0x80000003);
    EXPECT_TRUE(undo.EndGroupOrDrop());
    EXPECT_FALSE(undo.IsGroupOpen());
    EXPECT_TRUE(undo.Undo(model));
    EXPECT_EQ(line->color, 0x80000100u);
    EXPECT_FALSE(undo.Undo(model));
    EXPECT_TRUE(undo.Redo(model));
    EXPECT_EQ(line->color, 0x80000003u);
}

TEST_F(UndoGroupDropTest, WithoutAnOpenGroupOrWhileNotRecording) {
    EXPECT_FALSE(undo.EndGroupOrDrop());
    EXPECT_TRUE(undo.Records().IsEmpty());
    ASSERT_TRUE(undo.SetRecording(false));
    undo.BeginGroup();
    EXPECT_FALSE(undo.EndGroupOrDrop());
    EXPECT_FALSE(undo.IsGroupOpen());
    EXPECT_TRUE(undo.Records().IsEmpty());
}

}  // namespace
}  // namespace undo_group_drop_test
