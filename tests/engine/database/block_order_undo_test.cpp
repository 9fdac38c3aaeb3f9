// Draw-order moves with undo: any sequence of moves of single entities, swaps (adjacent or apart, either way
// round, at the ends of the list) and moves of the selection, recorded in one group, is taken back exactly by
// one undo and made again exactly by redo; nothing is recorded without an open group.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "event_log.h"

namespace block_order_undo_test {
namespace {

using undo_test::DrawingFixtureBase;
using undo_test::RecordKinds;
using Move = VzDbBlock::OrderMove;

// Runs recorded order changes inside an undo group and compares the whole list before and after.
// Comparing complete lists also catches neighbours that a wrong undo would shift.
class BlockOrderUndoTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    void AddLines(int n) {
        for (int i = 0; i < n; ++i)
            lines.push_back(Line(i, 0, i, 10));
    }
    std::vector<VzDbEntity*> Order() const {
        std::vector<VzDbEntity*> out;
        for (VzDbEntity* e = model->FirstEntity(); e; e = model->NextEntity(e))
            out.push_back(e);
        return out;
    }
    // Stays in order of creation and is not touched by moves, so an index names the same entity
    // throughout a test.
    std::vector<VzDbEntity*> lines;
};

// Each round starts from the order the previous redo left, so later rounds work on a well mixed
// list and not on the original one.
TEST_F(BlockOrderUndoTest, RandomMovesUndoAndRedoExactly) {
    AddLines(12);
    // The generator's raw values are fixed by the C++ standard for a given seed, and they are
    // reduced with % instead of a distribution, so the same moves come up on each platform.
    std::mt19937 random(20240611);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const std::vector<VzDbEntity*> before = Order();
        drawing.undo.BeginGroup();
        const int moves = 1 + int(random() % 6);
        for (int m = 0; m < moves; ++m) {
            // Both draws may give the same entity, so a round can also contain moves that are
            // refused or change nothing.
            VzDbEntity* a = lines[random() % lines.size()];
            VzDbEntity* b = lines[random() % lines.size()];
            switch (random() % 7) {
            case 0: model->OrderEntity(Move::ToTop, a); break;
            case 1: model->OrderEntity(Move::ToBottom, a); break;
            case 2: model->OrderEntity(Move::Above, a, b); break;
            case 3: model->OrderEntity(Move::Under, a, b); break;
            case 4: model->OrderEntity(Move::Swap, a, b); break;
            // Takes the values 4, 5 and 6, so about three moves in seven work on a selection.
            default:
                model->SelectEntity(a, true);
                model->SelectEntity(b, true);
                model->SelOrderRecorded(random() % 2 == 0);
                break;
            }
        }
        drawing.undo.EndGroup();
        const std::vector<VzDbEntity*> after = Order();
        ASSERT_TRUE(drawing.undo.Undo(model));
        ASSERT_EQ(Order(), before);
        ASSERT_TRUE(drawing.undo.Redo(model));
        ASSERT_EQ(Order(), after);
    }
}

// Covers 5 * 4 = 20 ordered pairs, so each pair of entities is swapped both ways round, including
// neighbours and the two ends of the list.
TEST_F(BlockOrderUndoTest, SwapsOfEveryPairUndoExactly) {
    AddLines(5);
    for (size_t i = 0; i < lines.size(); ++i) {
        for (size_t j = 0; j < lines.size(); ++j) {
            if (i == j)
                continue;
            SCOPED_TRACE(testing::Message() << i << " " << j);
            const std::vector<VzDbEntity*> before = Order();
            drawing.undo.BeginGroup();
            ASSERT_TRUE(model->OrderEntity(Move::Swap, lines[i], lines[j]));
            drawing.undo.EndGroup();
            std::vector<VzDbEntity*> expected = before;
            // Swapping by index is right only because entity i stands at position i when a pass
            // begins.
            std::swap(expected[i], expected[j]);
            ASSERT_EQ(Order(), expected);
            ASSERT_TRUE(drawing.undo.Undo(model));
            ASSERT_EQ(Order(), before);
            ASSERT_TRUE(drawing.undo.Redo(model));
            ASSERT_EQ(Order(), expected);
            // Returns the list to the order of creation, which the next pass relies on.
            ASSERT_TRUE(drawing.undo.Undo(model));
        }
    }
}

// Changes made without an open group still take effect but leave no record. Moves that change
// nothing or lack a valid partner return false.
TEST_F(BlockOrderUndoTest, NothingRecordedWithoutAGroupOrAMove) {
    AddLines(3);
    EXPECT_TRUE(model->OrderEntity(Move::ToTop, lines[0]));
    EXPECT_FALSE(model->OrderEntity(Move::ToTop, lines[0]));  // already on top
    EXPECT_FALSE(model->OrderEntity(Move::Above, lines[1], lines[1]));
    EXPECT_FALSE(model->OrderEntity(Move::Swap, lines[1], nullptr));
    model->SetBasePointRecorded(CGePoint{5, 6});
    EXPECT_TRUE(RecordKinds(drawing.undo).empty());
    EXPECT_EQ(model->basePoint.x, 5.0);
}

TEST_F(BlockOrderUndoTest, BasePointUndoAndRedo) {
    model->SetBasePoint(CGePoint{1, 2});
    drawing.undo.BeginGroup();
    model->SetBasePointRecorded(CGePoint{0.1, 0.7});
    drawing.undo.EndGroup();
    // Exactly one record between the group marks: the plain SetBasePoint call above left none.
    EXPECT_EQ(RecordKinds(drawing.undo), (std::vector<int32_t>{kUndoGroupBegin, kUndoBlockBase, kUndoGroupEnd}));
    ASSERT_TRUE(drawing.undo.Undo(model));
    EXPECT_EQ(model->basePoint.x, 1.0);
    EXPECT_EQ(model->basePoint.y, 2.0);
    ASSERT_TRUE(drawing.undo.Redo(model));
    // Exact comparison needs the point itself to be stored, not a difference. Adding the
    // difference 0.1 - 1 back to 1 would give 0.09999999999999998 in double arithmetic.
    EXPECT_EQ(model->basePoint.x, 0.1);
    EXPECT_EQ(model->basePoint.y, 0.7);
}

// An entity freed after the moves were recorded: undo puts back the others and skips it.
TEST_F(BlockOrderUndoTest, FreedEntityIsSkipped) {
    AddLines(4);
    drawing.undo.BeginGroup();
    // The two moves give 1, 2, 3, 0 and then 2, 3, 0, 1. Once entity 0 is freed the list is 2, 3,
    // 1, and undo has only entity 1 left to put back, in front of 2.
    model->OrderEntity(Move::ToTop, lines[0]);
    model->OrderEntity(Move::ToTop, lines[1]);
    drawing.undo.EndGroup();
    model->DestroyEntity(lines[0]);
    ASSERT_TRUE(drawing.undo.Undo(model));
    EXPECT_EQ(Order(), (std::vector<VzDbEntity*>{lines[1], lines[2], lines[3]}));
}

}  // namespace
}  // namespace block_order_undo_test
