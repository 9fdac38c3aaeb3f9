// The clip-rectangle command with the engine's own "Clipping Rectangles" manager, scripted by control id:
// "Add OnScreen" places a rectangle, the manager opens again and names it; its two check boxes set the view's
// edit mode and the always-visible display; the placement and the manager's OK are one undo step each, and
// undoing both gives the drawing back byte for byte.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "commands/cmd_clip_rects_manager.h"
#include "dialogs/clip_rects_manager.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/grid_window.h"
#include "draw_commands_fixture.h"
#include "entities/linear/clip_rect.h"
#include "gui_support/screenshots.h"

namespace clip_rects_manager_command_test {

using draw_commands_fixture::DrawCommandTest;
using namespace clip_rects_ids;

constexpr int32_t kClrect = 250;

class ClipRectsManagerCommandTest : public DrawCommandTest {
protected:
    void SetUp() override {
        DrawCommandTest::SetUp();
        SetClipRectsManagerRunner(EngineClipRectsManagerRunner());
        ClipRectsManagerState().Reset();
        VzWindow::RenderOptionSettings().showClipRects = true;
        view_->UpdateClipRectDisplay();
    }
    void TearDown() override {
        EXPECT_EQ(VzTestResponder::Clear(), 0u) << "a box that was expected did not open";
        VzWindow::RenderOptionSettings().showClipRects = true;
        ClipRectsManagerState().Reset();
        DrawCommandTest::TearDown();
    }
    std::vector<VzDbClipRect*> Rects() const {
        std::vector<VzDbClipRect*> out;
        for (VzDbEntity* e = ms_->FirstEntity(); e; e = ms_->NextEntity(e))
            if (!e->IsErased() && e->type == kEntTypeClipRect)
                out.push_back(static_cast<VzDbClipRect*>(e));
        return out;
    }
    std::vector<uint8_t> Bytes() const {
        const int64_t size = drawing_->SaveToMemory(nullptr, 0);
        std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
        if (!bytes.empty())
            drawing_->SaveToMemory(bytes.data(), bytes.size());
        return bytes;
    }
    static void ExpectMessageBoxAnswer(int answer, VzModal* seen) {
        VzTestResponder::Expect(VzModalKind::MessageBox, [answer, seen](VzModal& m) -> intptr_t {
            *seen = m;
            return answer;
        });
    }
    static void ExpectManager(std::function<void(HWND)> act) {
        VzTestResponder::Expect(VzModalKind::Dialog, [act](VzModal& m) -> intptr_t {
            EXPECT_EQ(m.templateId, kClipRectsDialogId);
            act(m.window);
            return 0;
        });
    }
};

TEST_F(ClipRectsManagerCommandTest, AddOnScreenThenNameTheRectangleAndChooseTheDisplay) {
    drawing_->undo.Clear();
    const std::vector<uint8_t> before = Bytes();
    bool modeTickedAtFirst = true, visibleTickedAtFirst = false;
    int rowsAtSecond = -1;
    ExpectManager([&](HWND d) {
        modeTickedAtFirst = DialogItemChecked(d, kEditMode);
        visibleTickedAtFirst = DialogItemChecked(d, kAlwaysVisible);
        TestClick(d, kEditMode);
        TestClick(d, kAlwaysVisible);
        // The second opening, after the rectangle is placed.
        ExpectManager([&](HWND again) {
            rowsAtSecond = RunningClipRectsGrid()->RowCount();
            CQyGridWnd* grid = RunningClipRectsGrid();
            ASSERT_TRUE(grid->BeginEdit(0, kColumnName));
            TestType(grid->ListWindow(), kGridEditId, u"Atelier");
            TestKey(grid->EditWindow(), VK_RETURN);
            SaveScreenshot(again, "clip_rects_manager_after_add");
            TestClick(again, kOk);
        });
        TestClick(d, kAddOnScreen);
    });
    EXPECT_TRUE(RunCommand(kClrect, [&] {
        Click(10, 10);
        Click(50, 40);
        Refocus();
    }));
    EXPECT_FALSE(modeTickedAtFirst) << "the view's mode before the command";
    EXPECT_TRUE(visibleTickedAtFirst);
    EXPECT_EQ(rowsAtSecond, 1);
    const std::vector<VzDbClipRect*> rects = Rects();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0]->GetName(), u"Atelier");
    EXPECT_DOUBLE_EQ(rects[0]->GetCenter().x, 30);
    EXPECT_DOUBLE_EQ(rects[0]->GetCenter().y, 25);
    EXPECT_DOUBLE_EQ(rects[0]->GetWidth(), 40);
    EXPECT_DOUBLE_EQ(rects[0]->GetHeight(), 30);
    EXPECT_TRUE(view_->ClipRectMode()) << "the edit mode ticked in the manager";
    EXPECT_FALSE(view_->GetClipRectDisplay()) << "always visible unticked";
    EXPECT_FALSE(VzWindow::RenderOptionSettings().showClipRects);
    EXPECT_EQ(UndoSteps(), 2u);  // the placement, then the manager's OK

    ASSERT_TRUE(drawing_->undo.Undo(ms_));
    ASSERT_EQ(Rects().size(), 1u);
    EXPECT_EQ(Rects()[0]->GetName(), u"");  // the manager's step took the name back
    ASSERT_TRUE(drawing_->undo.Redo(ms_));
    EXPECT_EQ(Rects()[0]->GetName(), u"Atelier");
    ASSERT_TRUE(drawing_->undo.Undo(ms_));
    ASSERT_TRUE(drawing_->undo.Undo(ms_));
    EXPECT_TRUE(Rects().empty());
    ASSERT_TRUE(drawing_->undo.Redo(ms_));
    EXPECT_EQ(Rects().size(), 1u);
    ASSERT_TRUE(drawing_->undo.Undo(ms_));
    EXPECT_EQ(Bytes(), before);
}

// A rectangle placed on screen and deleted in the manager at once: the placement's undo step loses its record
// and goes, the drawing's active rectangle is cleared, and undo reaches nothing freed.
TEST_F(ClipRectsManagerCommandTest, DeletingAPlacedRectangleLeavesNothingPointingAtIt) {
    drawing_->undo.Clear();
    VzModal question;
    ExpectManager([&](HWND d) {
        ExpectManager([&](HWND again) {
            TestClick(again, kDelete);
            TestClick(again, kOk);
        });
        TestClick(d, kAddOnScreen);
    });
    EXPECT_TRUE(RunCommand(kClrect, [&] {
        Click(10, 10);
        ExpectMessageBoxAnswer(IDYES, &question);
        Click(50, 40);
        Refocus();
    }));
    EXPECT_EQ(question.text, u"Are you sure to delete the rectangle (ID=1)");
    EXPECT_TRUE(Rects().empty());
    EXPECT_EQ(drawing_->CurrentClipRect(), nullptr);
    EXPECT_EQ(UndoSteps(), 0u);
    EXPECT_FALSE(drawing_->undo.Undo(ms_));
    EXPECT_TRUE(Rects().empty());
}

}  // namespace clip_rects_manager_command_test
