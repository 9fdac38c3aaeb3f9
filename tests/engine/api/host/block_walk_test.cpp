// Walking and searching a block's entities and the shared selection cursor, through the exports.

#include <functional>
#include <string>
#include <vector>

#include "host_samples.h"
#include "entity_test_util.h"

namespace {

using entity_test::kPropEntSelected;

// Builds small blocks and checks how the exports walk them, search them and step through their
// selection. Most tests start with AddThree, which fills the three handles, and then compare
// returned handles with them. vzGetErrorCode is read after the call under test, so a call with a
// known outcome often goes first to set the code to 0 or 1. The selection cursor is state that
// outlives a single call: vzBlockGetFirstSel starts a walk and vzBlockGetNextSel continues it, so
// the order of those calls decides the result.
class BlockWalkTest : public HostTest {
protected:
    // The switch is put on a null handle, so it does not belong to the test's drawing and would
    // stay on for later tests. Resetting it here also covers a test that stops early at a failed
    // ASSERT.
    void TearDown() override {
        vzPropPutBool(nullptr, VZ_PROP_G_ENUMDELETED, 0);
        HostTest::TearDown();
    }

    // A line, an erased circle and a point, in this order.
    void AddThree() {
        // The order of creation is the order the forward walks expect, with the circle in the
        // middle so that skipping it must join its two neighbours.
        line = vzBlockAddLine(model, 0, 0, 10, 0);
        circle = vzBlockAddCircle(model, 5, 5, 2, 0);
        point = vzBlockAddPoint(model, 3, 3);
        // A failed ASSERT in a helper returns from the helper only; the calling test goes on with
        // whatever handles were set.
        ASSERT_TRUE(line && circle && point);
        // Erasing keeps the handle usable: later tests still read the circle's id and set its key.
        ASSERT_EQ(vzEntErase(circle, 1), 1);
    }

    // The two exports go in as start and step, so they must belong to the same direction: first
    // with next, last with prev.
    std::vector<HANDLE> WalkForward() { return WalkChain(model, vzBlockGetFirstEnt, vzBlockGetNextEnt); }
    std::vector<HANDLE> WalkBackward() { return WalkChain(model, vzBlockGetLastEnt, vzBlockGetPrevEnt); }

    // GoogleTest makes a new fixture object for each test, so the handles are null until AddThree
    // runs.
    HANDLE line = nullptr;
    HANDLE circle = nullptr;
    HANDLE point = nullptr;
};

}  // namespace

TEST_F(BlockWalkTest, WalkSkipsErasedEntitiesUntilAskedNotTo) {
    AddThree();
    EXPECT_EQ(WalkForward(), (std::vector<HANDLE>{line, point}));
    EXPECT_EQ(WalkBackward(), (std::vector<HANDLE>{point, line}));
    // Reaching the end of a walk, and passing over an erased entity, is not an error.
    EXPECT_EQ(vzGetErrorCode(), 0);

    // With the switch on, the same block shows the circle between line and point again: erasing
    // had not moved it from its place.
    ASSERT_EQ(vzPropPutBool(nullptr, VZ_PROP_G_ENUMDELETED, 1), 1);
    EXPECT_EQ(WalkForward(), (std::vector<HANDLE>{line, circle, point}));
    EXPECT_EQ(WalkBackward(), (std::vector<HANDLE>{point, circle, line}));
}

TEST_F(BlockWalkTest, WalkOfABlockWithOnlyErasedEntitiesIsEmpty) {
    HANDLE c = vzBlockAddCircle(model, 0, 0, 1, 0);
    ASSERT_EQ(vzEntErase(c, 1), 1);
    // Null here means empty, not refused. Only the error code of 0 tells this apart from a wrong
    // block, which gives null with code 1.
    EXPECT_EQ(vzBlockGetFirstEnt(model), nullptr);
    EXPECT_EQ(vzBlockGetLastEnt(model), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 0);
}

TEST_F(BlockWalkTest, NextAndPrevRefuseAWrongEntity) {
    AddThree();
    HANDLE other = vzCreateDrawing();
    HANDLE otherModel = vzPropGetHandle(other, VZ_PROP_DRW_BLOCK_MODEL);
    // Four kinds of wrong entity: none, the block itself, its drawing, and a block of another
    // drawing. The first is written HANDLE{nullptr} because the list needs one common type for the
    // loop to compile.
    for (HANDLE wrong : {HANDLE{nullptr}, model, drawing, otherModel}) {
        vzBlockGetFirstEnt(model);  // error code 0
        EXPECT_EQ(vzBlockGetNextEnt(model, wrong), nullptr);
        EXPECT_EQ(vzGetErrorCode(), 1);
        // Sets the code back to 0; otherwise the 1 left by vzBlockGetNextEnt would satisfy the
        // check on vzBlockGetPrevEnt.
        vzBlockGetFirstEnt(model);
        EXPECT_EQ(vzBlockGetPrevEnt(model, wrong), nullptr);
        EXPECT_EQ(vzGetErrorCode(), 1);
    }
    // The second drawing has to live until the loop ends, since its model block is one of the
    // handles tried.
    vzDeleteDrawing(other);
}

TEST_F(BlockWalkTest, FindsByIdByHexIdAndByKey) {
    AddThree();
    const int circleId = vzPropGetInt(circle, VZ_PROP_ENT_ID);
    // The digit loop below stops at zero, so an id of 0 would give an empty text.
    ASSERT_GT(circleId, 0);
    // Erased entities are found by id, not by key.
    EXPECT_EQ(vzBlockGetEntByID(model, circleId), circle);
    EXPECT_EQ(vzBlockGetEntByID(model, 999999), nullptr);

    // The id as hexadecimal text in both letter cases; leading zeros do not matter up to 16 digits.
    std::u16string hexLower, hexUpper;
    // Takes the lowest digit first and puts each new one in front. For an id of 26, 26 % 16 gives
    // "a", then 1 gives "1", which makes "1a".
    for (unsigned v = static_cast<unsigned>(circleId); v; v /= 16) {
        hexLower.insert(hexLower.begin(), char16_t(u"0123456789abcdef"[v % 16]));
        hexUpper.insert(hexUpper.begin(), char16_t(u"0123456789ABCDEF"[v % 16]));
    }
    // Only the lower-case text gets the zeros, so the upper-case one also tests the form without
    // padding. The padding further down counts from this longer text.
    hexLower = u"0000" + hexLower;
    EXPECT_EQ(vzBlockGetEntByIDH(model, hexLower.c_str()), circle);
    EXPECT_EQ(vzBlockGetEntByIDH(model, hexUpper.c_str()), circle);
    // 17 digits are too many: id 0, which no entity has.
    const std::u16string tooLong = std::u16string(17 - hexLower.size(), u'0') + hexLower;
    // An int has at most eight hexadecimal digits, so the text with its four zeros has at most 12
    // characters and the subtraction above cannot wrap. For "00001a", 11 more zeros make 17.
    ASSERT_EQ(tooLong.size(), 17u);
    EXPECT_EQ(vzBlockGetEntByIDH(model, tooLong.c_str()), nullptr);
    EXPECT_EQ(vzBlockGetEntByIDH(model, u""), nullptr);
    EXPECT_EQ(vzBlockGetEntByIDH(model, nullptr), nullptr);
    // The last search had a null text: it counts as a search without a match, not as an error.
    EXPECT_EQ(vzGetErrorCode(), 0);

    // Circle and point share the key 77, and the circle comes first in the block. A search that
    // did not skip erased entities would stop at the circle.
    ASSERT_EQ(vzPropPutInt(circle, VZ_PROP_ENT_KEY, 77), 1);
    ASSERT_EQ(vzPropPutInt(point, VZ_PROP_ENT_KEY, 77), 1);
    ASSERT_EQ(vzPropPutInt(line, VZ_PROP_ENT_KEY, -5), 1);
    EXPECT_EQ(vzBlockGetEntByKey(model, 77), point);  // the erased circle does not count
    EXPECT_EQ(vzBlockGetEntByKey(model, -5), line);
    EXPECT_EQ(vzBlockGetEntByKey(model, 78), nullptr);
}

TEST_F(BlockWalkTest, TinAndBlockReferenceSearchesFindNothingInPlainGeometry) {
    AddThree();
    EXPECT_EQ(vzBlockGetTIN(model, u""), nullptr);
    EXPECT_EQ(vzBlockGetTIN(model, nullptr), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_EQ(vzBlockGetBlkRefByTag(model, nullptr, u"TAG", nullptr, 0), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 0);
    // A definition that is not a block is reported, and the search still runs.
    EXPECT_EQ(vzBlockGetBlkRefByTag(model, line, u"TAG", u"v", 1), nullptr);
    // The result is null with or without a usable definition, so only the code shows that the line
    // was refused as one.
    EXPECT_EQ(vzGetErrorCode(), 1);
}

TEST_F(BlockWalkTest, SelectionCursorWalksTheSelectionInSelectionOrder) {
    AddThree();
    // The point is selected before the line although it comes later in the block, so selection
    // order and block order give different answers.
    ASSERT_EQ(vzBlockSelectEnt(model, point, 1), 1);
    ASSERT_EQ(vzBlockSelectEnt(model, line, 1), 1);
    EXPECT_EQ(vzBlockGetFirstSel(model), point);
    EXPECT_EQ(vzBlockGetNextSel(model), line);
    EXPECT_EQ(vzBlockGetNextSel(model), nullptr);
    // Ended: further calls answer null without touching the error code.
    vzBlockGetFirstEnt(nullptr);  // error code 1
    EXPECT_EQ(vzBlockGetNextSel(model), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 1);
    // A fresh start walks again.
    EXPECT_EQ(vzBlockGetFirstSel(model), point);
    // A successful start also clears the 1 left by the refused call above.
    EXPECT_EQ(vzGetErrorCode(), 0);
}

TEST_F(BlockWalkTest, NextSelWithoutFirstSelLeavesTheErrorCode) {
    AddThree();
    vzBlockUnselect(model);  // also ends any walk left over
    vzBlockSelectEnt(model, line, 1);
    // Sets the code to 1, and the second half of the test sets it to 0. As both values survive,
    // vzBlockGetNextSel without a walk neither raises nor clears the code.
    vzBlockGetFirstEnt(nullptr);
    EXPECT_EQ(vzBlockGetNextSel(model), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 1);
    vzBlockGetFirstEnt(model);
    EXPECT_EQ(vzBlockGetNextSel(model), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 0);
}

TEST_F(BlockWalkTest, SelectionCursorIsSharedByAllBlocks) {
    AddThree();
    HANDLE def = vzDrwAddBlock(drawing, u"Other", 0, 0);
    ASSERT_NE(def, nullptr);
    HANDLE inDef = vzBlockAddLine(def, 0, 0, 1, 1);
    // This line is selected too but must not turn up below: the walk covers the selection of the
    // block given to vzBlockGetFirstSel.
    vzBlockSelectEnt(def, inDef, 1);
    vzBlockSelectEnt(model, line, 1);
    vzBlockSelectEnt(model, point, 1);
    EXPECT_EQ(vzBlockGetFirstSel(model), line);
    // Any valid block continues the walk begun in the model space.
    EXPECT_EQ(vzBlockGetNextSel(def), point);
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_EQ(vzBlockGetNextSel(def), nullptr);
}

TEST_F(BlockWalkTest, WrongBlockInNextSelEndsTheWalk) {
    AddThree();
    vzBlockSelectEnt(model, line, 1);
    vzBlockSelectEnt(model, point, 1);
    EXPECT_EQ(vzBlockGetFirstSel(model), line);
    // The line is an entity, not a block. The point was still to come, so null here means that the
    // walk was broken off.
    EXPECT_EQ(vzBlockGetNextSel(line), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 1);
    vzBlockGetFirstEnt(model);
    EXPECT_EQ(vzBlockGetNextSel(model), nullptr);  // the cursor was cleared
    EXPECT_EQ(vzGetErrorCode(), 0);
    // A wrong block in GetFirstSel clears it too.
    EXPECT_EQ(vzBlockGetFirstSel(model), line);
    EXPECT_EQ(vzBlockGetFirstSel(drawing), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 1);
    vzBlockGetFirstEnt(model);
    EXPECT_EQ(vzBlockGetNextSel(model), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 0);
}

TEST_F(BlockWalkTest, CursorSurvivesTheDeletionOfItsBlock) {
    HANDLE other = vzCreateDrawing();
    HANDLE otherModel = vzPropGetHandle(other, VZ_PROP_DRW_BLOCK_MODEL);
    HANDLE a = vzBlockAddLine(otherModel, 0, 0, 1, 0);
    vzBlockAddLine(otherModel, 0, 0, 2, 0);
    // No single entity is named here; the walk started next begins at the first line added.
    vzBlockSelectEnt(otherModel, nullptr, 1);
    EXPECT_EQ(vzBlockGetFirstSel(otherModel), a);
    // The walk still has the second line ahead of it when the drawing that owns both lines goes
    // away.
    vzDeleteDrawing(other);
    // The block passed is valid, so the null comes from the walk having ended. The second call
    // shows that it stays ended.
    EXPECT_EQ(vzBlockGetNextSel(model), nullptr);
    EXPECT_EQ(vzBlockGetNextSel(model), nullptr);
}

TEST_F(BlockWalkTest, EveryWalkExportRefusesAWrongBlock) {
    AddThree();
    HANDLE other = vzCreateDrawing();
    // The handle is read while the drawing exists and kept after its deletion, to serve as a stale
    // block handle.
    HANDLE freedModel = vzPropGetHandle(other, VZ_PROP_DRW_BLOCK_MODEL);
    vzDeleteDrawing(other);
    // Each lambda fixes the other arguments and leaves the block open, so one loop can drive
    // exports of different signatures. The entities passed are valid ones of the model, so only
    // the block can be the cause of a refusal. vzBlockGetNextSel has its own test above.
    const std::vector<std::function<HANDLE(HANDLE)>> calls = {
        [](HANDLE b) { return vzBlockGetFirstEnt(b); },
        [](HANDLE b) { return vzBlockGetLastEnt(b); },
        [&](HANDLE b) { return vzBlockGetNextEnt(b, line); },
        [&](HANDLE b) { return vzBlockGetPrevEnt(b, point); },
        [](HANDLE b) { return vzBlockGetEntByID(b, 1); },
        [](HANDLE b) { return vzBlockGetEntByIDH(b, u"1"); },
        [](HANDLE b) { return vzBlockGetEntByKey(b, 0); },
        [](HANDLE b) { return vzBlockGetTIN(b, u""); },
        [](HANDLE b) { return vzBlockGetBlkRefByTag(b, nullptr, u"T", nullptr, 0); },
        [](HANDLE b) { return vzBlockGetFirstSel(b); },
    };
    const HANDLE layer0 = vzPropGetHandle(drawing, VZ_PROP_DRW_LAYER0);
    for (HANDLE wrong : {HANDLE{nullptr}, freedModel, line, drawing, layer0}) {
        for (size_t i = 0; i < calls.size(); ++i) {
            // Puts the code back to 0 before each call, so a 1 must come from the call being
            // tried.
            vzBlockGetFirstEnt(model);
            // The lambdas have no names, so a failure prints the index in the list: call 2 is
            // vzBlockGetNextEnt.
            EXPECT_EQ(calls[i](wrong), nullptr) << "call " << i;
            EXPECT_EQ(vzGetErrorCode(), 1) << "call " << i;
        }
    }
}

TEST_F(BlockWalkTest, SelectedPropertyFollowsSelectEnt) {
    AddThree();
    EXPECT_EQ(vzBlockSelectEnt(model, line, 1), 1);
    EXPECT_EQ(vzPropGetBool(line, kPropEntSelected), 1);
    // The last argument picks the direction, 1 to select and 0 to unselect; the return value is 1
    // both times.
    EXPECT_EQ(vzBlockSelectEnt(model, line, 0), 1);
    EXPECT_EQ(vzPropGetBool(line, kPropEntSelected), 0);
}
