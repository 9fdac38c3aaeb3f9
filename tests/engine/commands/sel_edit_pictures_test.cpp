// Pictures of the previews of MOVE, ROTATE, SCALE, MIRROR and of the COPY array dialogs and picks in French
// with their readouts, for people to look at (saved when VZ_SCREENSHOT_DIR is set); the readouts are checked as text.

#include <gtest/gtest.h>

#include <string>

#include "commands/cmd_copy.h"
#include "dialogs/array_dialogs.h"
#include "foundation/utf_convert.h"
#include "foundation/lang_table.h"
#include "gui_support/screenshots.h"
#include "platform/test_responder.h"
#include "platform/window.h"
#include "test_paths.h"
#include "sel_edit_fixture.h"

namespace sel_edit_pictures_test {

using draw_commands_fixture::Narrow;

class SelEditPicturesTest : public sel_edit_fixture::SelEditTest {
protected:
    void SetUp() override {
        SelEditTest::SetUp();
        // A larger view than the fixture's, over (0, 0)-(200, 125) at half a unit per pixel; the command
        // window covers its lowest 50 pixels, so the clicks stay above y = 25.
        ASSERT_TRUE(vzWndResize(h_, 0, 0, 400, 250));
        ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 200, 125));
        ProcessPendingEvents();
        MakeDrawingOfEachKind();
    }
    CCmd_COPY& Copy() { return *static_cast<CCmd_COPY*>(view_->FindCommandById(kCopy)); }
};

TEST_F(SelEditPicturesTest, MoveAndRotatePreviews) {
    std::u16string move, rotate;
    RunCommand(kMove, [&] {
        Click(60, 40);
        MoveTo(100, 60);
        move = view_->CursorText();
        SaveScreenshot(Wnd(), "sel_edit_move_preview");
        RightClick(190, 120);
    });
    RunCommand(kRotate, [&] {
        Click(80, 55);
        Click(110, 55);
        MoveTo(95, 90);
        rotate = view_->CursorText();
        SaveScreenshot(Wnd(), "sel_edit_rotate_preview");
        AnswerPopup(100);
        RightClick(190, 120);
    }, 2);
    EXPECT_EQ(Narrow(move).substr(0, 13), "@ 40.0, 20.0 ");
    EXPECT_EQ(Narrow(rotate).substr(0, 3), "2: ");
}

TEST_F(SelEditPicturesTest, ScaleAndMirrorPreviews) {
    std::u16string scale, mirror;
    RunCommand(kScale, [&] {
        Click(50, 40);
        Click(60, 40);
        MoveTo(62, 44);
        scale = view_->CursorText();
        SaveScreenshot(Wnd(), "sel_edit_scale_preview");
        RightClick(190, 120);
    });
    RunCommand(kMirror, [&] {
        Click(120, 30);
        MoveTo(140, 100);
        mirror = view_->CursorText();
        SaveScreenshot(Wnd(), "sel_edit_mirror_preview");
        RightClick(190, 120);
    });
    EXPECT_EQ(Narrow(scale).substr(0, 3), "2: ");
    EXPECT_EQ(Narrow(mirror), "2: 140.0, 100.0");
}

// The array dialogs and their picks as a French user sees them: the dialog filled in, then the preview of
// the pick it asked for, with the French prompt.
TEST_F(SelEditPicturesTest, ArrayDialogsAndPickPreviewsInFrench) {
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    std::u16string rect, circ, rectTitle, circTitle, rectPrompt, circPrompt;
    VzTestResponder::Expect(VzModalKind::Dialog, [&](VzModal& m) -> intptr_t {
        TestType(m.window, array_copy_ids::kColumnsEdit, u"3");
        TestType(m.window, array_copy_ids::kRowsEdit, u"2");
        rectTitle = GetWindowText(m.window);
        SaveScreenshot(m.window, "copy_array_rect_dialog_fr");
        TestClick(m.window, array_copy_ids::kPickDistances);
        return 0;
    });
    RunCommand(kCopy, [&] {
        ProcessPendingEvents();  // the view has its focus back once the closed dialog's events are handled
        MoveTo(140, 60);
        rect = view_->CursorText();
        rectPrompt = view_->CommandPrompt();
        SaveScreenshot(Wnd(), "copy_array_rect_pick");
        Escape();
    }, 5);
    MakeDrawingOfEachKind();  // Esc cleared the selection
    Copy().Array.Centre = CGePoint{40, 90};
    VzTestResponder::Expect(VzModalKind::Dialog, [&](VzModal& m) -> intptr_t {
        TestSelect(m.window, circ_array_ids::kMethodList, 0);
        TestType(m.window, circ_array_ids::kItemsEdit, u"6");
        circTitle = GetWindowText(m.window);
        SaveScreenshot(m.window, "copy_array_circ_dialog_fr");
        TestClick(m.window, circ_array_ids::kPickFill);
        return 0;
    });
    RunCommand(kCopy, [&] {
        ProcessPendingEvents();
        MoveTo(10, 60);
        circ = view_->CursorText();
        circPrompt = view_->CommandPrompt();
        SaveScreenshot(Wnd(), "copy_array_circ_pick");
        Escape();
    }, 6);
    EXPECT_EQ(rectTitle, u"R\u00e9seau rectangulaire");
    EXPECT_EQ(circTitle, u"R\u00e9seau polaire");
    EXPECT_EQ(Narrow(rect).substr(0, 2), "@ ");
    EXPECT_EQ(Narrow(circ).substr(0, 3), "AF=");
    EXPECT_NE(rectPrompt.find(u"Copier"), std::u16string::npos) << Narrow(rectPrompt);
    EXPECT_NE(circPrompt.find(u"Copier"), std::u16string::npos) << Narrow(circPrompt);
}

}  // namespace sel_edit_pictures_test
