// The host's undo groups through vzDrwUndoRecord and vzDrwUndo.

#include "host_fixture.h"

namespace {

int LiveEntities(HANDLE block) { return vzPropGetInt(block, VZ_PROP_BLOCK_NENTS); }

}  // namespace

TEST_F(HostTest, UndoGroupOpensClosesUndoesAndRedoes) {
    EXPECT_EQ(vzDrwUndo(drawing, 0), 0);  // nothing recorded yet
    ASSERT_EQ(vzDrwUndoRecord(drawing, 0), 1);
    EXPECT_EQ(vzDrwUndoRecord(drawing, 0), 0);  // a group is already open
    ASSERT_NE(vzBlockAddLine(model, 0, 0, 10, 0), nullptr);
    ASSERT_NE(vzBlockAddLine(model, 0, 0, 0, 10), nullptr);
    EXPECT_EQ(vzDrwUndo(drawing, 0), 0);         // no stepping while the group is open
    EXPECT_EQ(vzDrwUndoRecord(drawing, 2), 0);   // nor forgetting
    ASSERT_EQ(vzDrwUndoRecord(drawing, 1), 1);
    EXPECT_EQ(vzDrwUndoRecord(drawing, 1), 0);   // no group left to close
    EXPECT_EQ(LiveEntities(model), 2);

    EXPECT_EQ(vzDrwUndo(drawing, 0), 1);  // both lines go as one group
    EXPECT_EQ(LiveEntities(model), 0);
    EXPECT_EQ(vzDrwUndo(drawing, 0), 0);
    EXPECT_EQ(vzDrwUndo(drawing, 1), 1);
    EXPECT_EQ(LiveEntities(model), 2);
    EXPECT_EQ(vzDrwUndo(drawing, 7), 0);  // any non-zero value redoes; nothing left

    EXPECT_EQ(vzDrwUndoRecord(drawing, 2), 1);  // forget everything
    EXPECT_EQ(vzDrwUndo(drawing, 0), 0);
    EXPECT_EQ(LiveEntities(model), 2);
    EXPECT_EQ(vzDrwUndoRecord(drawing, 3), 0);
    EXPECT_EQ(vzDrwUndoRecord(drawing, -1), 0);
}

TEST_F(HostTest, UndoRecordWithRecordingOffOpensNoGroup) {
    ASSERT_EQ(vzPropPutBool(drawing, VZ_PROP_DRW_UNDO, 0), 1);
    EXPECT_EQ(vzDrwUndoRecord(drawing, 0), 1);  // accepted, but nothing is collected
    ASSERT_NE(vzBlockAddLine(model, 0, 0, 1, 1), nullptr);
    EXPECT_EQ(vzDrwUndoRecord(drawing, 1), 0);
    EXPECT_EQ(vzDrwUndo(drawing, 0), 0);
    EXPECT_EQ(LiveEntities(model), 1);
}

TEST_F(HostTest, UndoFunctionsNeverTouchTheErrorCode) {
    HANDLE freed = vzCreateDrawing();
    ASSERT_EQ(vzDeleteDrawing(freed), 1);
    for (int code : {0, 1}) {
        // Leave a known code behind: a good and a bad call of a function that sets it.
        vzDrwCountObjects(code == 0 ? drawing : nullptr, VZ_TABLE_LAYER);
        ASSERT_EQ(vzGetErrorCode(), code);
        for (HANDLE bad : {static_cast<HANDLE>(nullptr), model, freed}) {
            EXPECT_EQ(vzDrwUndo(bad, 0), 0);
            EXPECT_EQ(vzDrwUndoRecord(bad, 0), 0);
            EXPECT_EQ(vzGetErrorCode(), code);
        }
        EXPECT_EQ(vzDrwUndoRecord(drawing, 2), 1);
        EXPECT_EQ(vzGetErrorCode(), code);
        EXPECT_EQ(vzDrwDeleteUnused(drawing, VZ_TABLE_LAYER), 0);  // checks nothing, changes nothing
        EXPECT_EQ(vzGetErrorCode(), code);
    }
}
