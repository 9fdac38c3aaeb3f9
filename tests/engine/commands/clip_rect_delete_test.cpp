// "Delete" of the clip-rectangle edit mode (32204) run through the view: the question names the number of
// selected entities, Yes erases them all as one undo step, No and the mode off change nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw_commands_fixture.h"
#include "entities/linear/clip_rect.h"
#include "entities/linear/line.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "gui_support/screenshots.h"
#include "service/default_texts.h"
#include "test_paths.h"

namespace clip_rect_delete_test {

using draw_commands_fixture::DrawCommandTest;
using draw_commands_fixture::Narrow;

constexpr int32_t kCmdDeleteClipRects = 32204;

class ClipRectDeleteTest : public DrawCommandTest {
protected:
    void SetUp() override {
        DrawCommandTest::SetUp();
        a_ = ms_->AddClipRect(CGePoint{50, 50}, 40, 20, 0.0);
        b_ = ms_->AddClipRect(CGePoint{150, 50}, 40, 20, 0.3);
        line_ = ms_->AddLine(CGePoint{10, 90}, CGePoint{190, 90});
        ASSERT_TRUE(a_ && b_ && line_);
        drawing_->undo.Clear();
    }
    void SelectAll() {
        for (VzDbEntity* e : {static_cast<VzDbEntity*>(a_), static_cast<VzDbEntity*>(b_), static_cast<VzDbEntity*>(line_)})
            ASSERT_TRUE(ms_->SelectEntity(e, true));
    }
    VzDbClipRect* a_ = nullptr;
    VzDbClipRect* b_ = nullptr;
    VzDbEntity* line_ = nullptr;
};

TEST_F(ClipRectDeleteTest, OutsideTheEditModeNothingIsAsked) {
    SelectAll();
    vzWndExeCommand(h_, kCmdDeleteClipRects, 0);  // a box would fail the test: none is expected
    EXPECT_EQ(EntityCount(), 3u);
    EXPECT_EQ(ms_->selection.Count(), 3u);
}

TEST_F(ClipRectDeleteTest, YesErasesEverySelectedEntityAsOneUndoStep) {
    view_->SetClipRectMode(true);
    SelectAll();
    // No: nothing changes.
    std::u16string asked;
    AnswerMessage(IDNO, &asked);
    vzWndExeCommand(h_, kCmdDeleteClipRects, 0);
    EXPECT_EQ(asked, u"Are you sure to delete 3 rectangles") << Narrow(asked);
    EXPECT_EQ(EntityCount(), 3u);
    EXPECT_EQ(UndoSteps(), 0u);
    // Yes: all three go, the selection and the cursor text are cleared, the mode stays.
    AnswerMessage(IDYES);
    vzWndExeCommand(h_, kCmdDeleteClipRects, 0);
    EXPECT_EQ(EntityCount(), 0u);
    EXPECT_EQ(ms_->selection.Count(), 0u);
    EXPECT_TRUE(view_->ClipRectMode());
    EXPECT_EQ(UndoableSteps(), 1u);
    EXPECT_EQ(UndoAll(), std::vector<size_t>{3});
    // With the selection gone nothing is asked again.
    vzWndExeCommand(h_, kCmdDeleteClipRects, 0);
    EXPECT_EQ(EntityCount(), 3u);
}

// The edit mode's banner and the question in French, with pictures of the view and of the box.
TEST_F(ClipRectDeleteTest, BannerAndQuestionInFrench) {
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    struct Restore {
        ~Restore() { SetDefaultTexts(); }
    } restore;
    ASSERT_TRUE(vzWndResize(h_, 0, 0, 400, 200));
    ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 200, 100));
    view_->SetClipRectMode(true);
    SelectAll();
    view_->Redraw();
    ProcessPendingEvents();
    SaveScreenshot(host_, "clip_rects_edit_mode_fr");
    std::u16string asked;
    VzTestResponder::Expect(VzModalKind::MessageBox, [&asked](VzModal& m) -> intptr_t {
        asked = m.text;
        SaveScreenshot(m.window, "clip_rects_delete_question_fr");
        return IDNO;
    });
    vzWndExeCommand(h_, kCmdDeleteClipRects, 0);
    EXPECT_EQ(asked, u"Voulez-vous vraiment supprimer 3 rectangles") << Narrow(asked);
    EXPECT_EQ(EntityCount(), 3u);
}

}  // namespace clip_rect_delete_test
