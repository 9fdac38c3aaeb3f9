// Closing a group that may have collected nothing, or whose change is taken back: an empty group leaves no
// step and keeps the steps that could be redone, a group with records becomes one step as EndGroup makes
// it, and a cancelled group gives back the drawing and the steps as they were.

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

TEST_F(UndoGroupDropTest, EmptyGroupAfterAnUndoKeepsTheRedo) {
    VzDbLine* line = Line(0, 0, 1, 0);
    undo.BeginGroup();
    line->SetColor(0x80000005);
    undo.EndGroup();
    ASSERT_TRUE(undo.Undo(model));
    undo.BeginGroup();
    EXPECT_FALSE(undo.EndGroupOrDrop());
    EXPECT_TRUE(undo.Redo(model));
    EXPECT_EQ(line->color, 0x80000005u);
    // A group that records drops it, as EndGroup does.
    ASSERT_TRUE(undo.Undo(model));
    undo.BeginGroup();
    line->SetColor(0x80000003);
    EXPECT_TRUE(undo.EndGroupOrDrop());
    EXPECT_FALSE(undo.Redo(model));
    EXPECT_TRUE(undo.Undo(model));
    EXPECT_EQ(line->color, 0x80000100u);
}

TEST_F(UndoGroupDropTest, CancelledGroupTakesItsChangeBackAndKeepsTheRedo) {
    VzDbLine* line = Line(0, 0, 1, 0);
    undo.BeginGroup();
    line->SetColor(0x80000005);
    undo.EndGroup();
    ASSERT_TRUE(undo.Undo(model));
    const size_t records = RecordCount();
    undo.BeginGroup();
    line->SetColor(0x80000003);
    line->SetColor(0x80000004);
    EXPECT_TRUE(undo.CancelGroup(model));
    EXPECT_FALSE(undo.IsGroupOpen());
    EXPECT_EQ(line->color, 0x80000100u);
    EXPECT_EQ(RecordCount(), records);
    EXPECT_TRUE(undo.Redo(model));
    EXPECT_EQ(line->color, 0x80000005u);
    EXPECT_FALSE(undo.CancelGroup(model)) << "no group open";
}

}  // namespace
}  // namespace undo_group_drop_test
