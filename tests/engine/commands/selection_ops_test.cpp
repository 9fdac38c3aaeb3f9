// The view's one-shot selection operations run by id: SHAPE (239) from the selected curves as one undo step
// and refused whole for another kind, UNSIMG (470) twice gives every placed image its mode back, UPDATE (474)
// brings the referenced block up to date, and 142 puts the mouse cursor in the middle of the view.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "database/block_table.h"
#include "database/image_table.h"
#include "database/qy_dib.h"
#include "draw_commands_fixture.h"
#include "engine/database/picture_fixture.h"
#include "entities/blockref/block_ref.h"
#include "entities/linear/shape.h"
#include "entities/raster/image_ref.h"
#include "platform/window.h"

namespace selection_ops_test {

using draw_commands_fixture::DrawCommandTest;

// Runs each operation straight through vzWndExeCommand on entities the test builds itself, with no
// clicks or typed words between. A test selects, executes, then reads the outcome from entity
// counts, flags, the selection and the undo record. Where nothing may be lost, the drawing is
// saved to bytes before and after and the two are compared whole. The undo record is cleared once
// the entities stand, so that the steps counted afterwards belong to the command alone.
constexpr int32_t kCmdShape = 239, kCmdUnscaled = 470, kCmdUpdate = 474, kCmdCursorCentre = 142;

class SelectionOpsTest : public DrawCommandTest {
protected:
    // The drawing as bytes, got in two calls: a null buffer asks for the size, the second call
    // fills a vector of that size. A size of zero or less gives an empty vector.
    std::vector<uint8_t> Saved() const {
        const CGeLine shown = ms_->viewRect;
        // The shown rectangle is blanked during the save and put back after it, so that a view
        // that moved between two saves does not make them differ.
        ms_->viewRect = CGeLine{};
        const int64_t size = drawing_->SaveToMemory(nullptr, 0);
        std::vector<uint8_t> bytes(size_t(size > 0 ? size : 0));
        if (size > 0)
            drawing_->SaveToMemory(bytes.data(), bytes.size());
        ms_->viewRect = shown;
        return bytes;
    }
    // Adds to whatever is selected already. A failed assertion leaves only this helper; the
    // calling test goes on.
    void Select(std::initializer_list<VzDbEntity*> entities) {
        for (VzDbEntity* e : entities)
            ASSERT_TRUE(ms_->SelectEntity(e, true));
    }
};

TEST_F(SelectionOpsTest, ShapeGathersTheSelectedCurvesAsOneUndoStep) {
    VzDbEntity* a = ms_->AddLine(CGePoint{10, 10}, CGePoint{50, 10});
    VzDbEntity* b = ms_->AddLine(CGePoint{50, 10}, CGePoint{50, 40});
    VzDbEntity* c = ms_->AddCircle(CGePoint{100, 50}, 20);
    ASSERT_TRUE(a && b && c);
    drawing_->undo.Clear();
    const std::vector<uint8_t> before = Saved();
    Select({a, b, c});
    vzWndExeCommand(h_, kCmdShape, 0);
    const auto shapes = Entities<VzDbShape>(kEntTypeShape);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0]->MemberCount(), 3u);
    EXPECT_EQ(EntityCount(), 1u);  // the sources are gone from the block
    EXPECT_EQ(ms_->selection.Count(), 0u);
    // The base point is the centre of the shape's extents: (10..120, 10..70).
    EXPECT_NEAR(shapes[0]->BasePoint().x, 65.0, 1e-9);
    // The circle sets the far sides, 100 + 20 = 120 and 50 + 20 = 70, and the lines the near ones
    // at 10: (10 + 120) / 2 = 65 and (10 + 70) / 2 = 40.
    EXPECT_NEAR(shapes[0]->BasePoint().y, 40.0, 1e-9);
    // Adding the shape and removing its three sources count together as one step.
    EXPECT_EQ(UndoableSteps(), 1u);
    ASSERT_TRUE(drawing_->undo.Undo(ms_));
    EXPECT_EQ(EntityCount(), 3u);
    EXPECT_EQ(Saved(), before);
}

// The line and the circle would do by themselves; the one text makes the command leave them alone
// too.
TEST_F(SelectionOpsTest, ShapeRefusesASelectionWithAnotherKind) {
    VzDbEntity* a = ms_->AddLine(CGePoint{10, 10}, CGePoint{50, 10});
    VzDbEntity* c = ms_->AddCircle(CGePoint{100, 50}, 20);
    VzDbEntity* t = ms_->AddText(u"Façade", CGePoint{20, 60}, 5, 0);
    ASSERT_TRUE(a && c && t);
    drawing_->undo.Clear();
    const std::vector<uint8_t> before = Saved();
    Select({a, c, t});
    vzWndExeCommand(h_, kCmdShape, 0);
    EXPECT_TRUE(Entities<VzDbShape>(kEntTypeShape).empty());
    EXPECT_EQ(EntityCount(), 3u);
    EXPECT_EQ(ms_->selection.Count(), 3u);
    EXPECT_EQ(UndoSteps(), 0u);
    // Three entities are selected now and none were for the first save, so equality also needs the
    // selection to leave no trace in the bytes.
    EXPECT_EQ(Saved(), before);
}

TEST_F(SelectionOpsTest, UnscaledModeToggledTwiceComesBack) {
    VzDbImage* record = drawing_->Images().AddOwnedPicture(
        u"Photo", std::make_unique<CQyDib>(picture_test::PatternPicture(16, 8, 8)));
    ASSERT_NE(record, nullptr);
    VzDbImageRef* plain = AddImageRefToBlock(ms_, record, CGePoint{10, 10}, 40, 20, true);
    VzDbImageRef* fixed = AddImageRefToBlock(ms_, record, CGePoint{60, 10}, 40, 20, true);
    VzDbEntity* line = ms_->AddLine(CGePoint{10, 90}, CGePoint{50, 90});
    ASSERT_TRUE(plain && fixed && line);
    // The two references share one image record but start in opposite modes, which shows that the
    // command flips each reference by itself instead of giving all the same mode.
    fixed->SetUnscaled(true);
    Select({plain, fixed, line});
    vzWndExeCommand(h_, kCmdUnscaled, 0);
    EXPECT_TRUE(plain->IsUnscaled());
    EXPECT_FALSE(fixed->IsUnscaled());
    EXPECT_EQ(ms_->selection.Count(), 0u);
    // The first run emptied the selection, so the second needs it made again. The line goes along
    // both times and, unlike the text given to SHAPE, does not stop the command.
    Select({plain, fixed, line});
    vzWndExeCommand(h_, kCmdUnscaled, 0);
    EXPECT_FALSE(plain->IsUnscaled());
    EXPECT_TRUE(fixed->IsUnscaled());
    // Only other kinds selected: nothing changes, the selection stays.
    Select({line});
    vzWndExeCommand(h_, kCmdUnscaled, 0);
    EXPECT_EQ(ms_->selection.Count(), 1u);
}

TEST_F(SelectionOpsTest, UpdateBringsTheReferencedBlockUpToDate) {
    VzDbBlock* door = drawing_->Blocks().AddBlockRecord();
    ASSERT_NE(door, nullptr);
    VzDbEntity* jamb = door->AddLine(CGePoint{0, 0}, CGePoint{0, 20});
    ASSERT_NE(jamb, nullptr);
    door->Update();
    VzDbBlockRef* r1 = ms_->AddBlockRef(door, CGePoint{20, 20}, 1, 1, 0);
    VzDbBlockRef* r2 = ms_->AddBlockRef(door, CGePoint{60, 20}, 1, 1, 0);
    ASSERT_TRUE(r1 && r2);
    // The block's line changed behind the references' back.
    jamb->flags |= kEntChanged;
    door->upToDate = false;
    // Only the references are selected; the stale line is reached through the block they both
    // show.
    Select({r1, r2});
    vzWndExeCommand(h_, kCmdUpdate, 0);
    EXPECT_TRUE(door->upToDate);
    EXPECT_FALSE(jamb->IsChanged());
    EXPECT_FALSE(r1->IsChanged());
    EXPECT_FALSE(r2->IsChanged());
    // Without a selection every entity of the block recomputes itself.
    ms_->Unselect();
    r1->flags |= kEntChanged;
    vzWndExeCommand(h_, kCmdUpdate, 0);
    EXPECT_FALSE(r1->IsChanged());
}

TEST_F(SelectionOpsTest, CursorGoesToTheMiddleOfTheView) {
    VzRect client{};
    ASSERT_TRUE(GetClientRect(Wnd(), &client));
    // Half the client size in whole pixels, so a width of 401 gives 200. It is then turned into
    // screen coordinates, which the cursor calls use.
    VzPoint centre{(client.right - client.left) / 2, (client.bottom - client.top) / 2};
    ASSERT_TRUE(ClientToScreen(Wnd(), &centre));
    // Starts off the centre on both axes, so that the check cannot pass with a cursor that never
    // moved.
    ASSERT_TRUE(SetCursorPos(centre.x + 37, centre.y - 21));
    vzWndExeCommand(h_, kCmdCursorCentre, 0);
    VzPoint at{};
    ASSERT_TRUE(GetCursorPos(&at));
    EXPECT_EQ(at.x, centre.x);
    EXPECT_EQ(at.y, centre.y);
}

}  // namespace selection_ops_test
