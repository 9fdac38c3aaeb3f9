// DSTYLE and LFILL without a selection run from a view: the dimension and fill styles dialogs for the
// drawing the view shows, their changes kept on OK and dropped on Cancel, the view redrawn with the new
// style values, and a picture of the view with the dimension the new style draws.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "command_view_fixture.h"
#include "database/dim_style.h"
#include "database/filling.h"
#include "dialogs/dim_styles_dialog.h"
#include "dialogs/filling_styles_dialog.h"
#include "entities/annotation/dim_lin.h"
#include "gui_support/dialog_scripts.h"
#include "gui_support/screenshots.h"
#include "platform/dialog.h"
#include "platform/test_responder.h"

namespace style_dialog_commands_test {

constexpr int32_t kDimStylesCommand = 512;
constexpr int32_t kFillingCommand = 515;

class StyleDialogCommandsTest : public CommandViewTest {
protected:
    void TearDown() override {
        EXPECT_EQ(VzTestResponder::Clear(), 0u) << "a dialog that was expected did not open";
        StyleDialogsKept().Reset();
        CommandViewTest::TearDown();
    }
    // The next dialog must be of the template; `act` runs on it, then `end` is pressed.
    static void Expect(int templateId, std::function<void(HWND)> act, int end) {
        VzTestResponder::Expect(VzModalKind::Dialog, [templateId, act, end](VzModal& m) -> intptr_t {
            EXPECT_EQ(m.templateId, templateId);
            act(m.window);
            if (IsDialogRunning(m.window))
                TestClick(m.window, end);
            return 0;
        });
    }
};

TEST_F(StyleDialogCommandsTest, DimStylesCommandEditsTheShownDrawingsStyles) {
    VzDbDimStyle* other = drawing_->DimStyles().Add(u"Facade");
    ASSERT_NE(other, nullptr);
    VzDbDimLin* dim = ms_->AddDimLin(CGePoint{20, 30}, CGePoint{180, 30}, CGePoint{100, 60}, 0.0);
    ASSERT_NE(dim, nullptr);
    // Cancel: nothing changes.
    Expect(kDimStylesDialogId, [](HWND dialog) { TestClick(dialog, dim_styles_ids::kNew); }, IDCANCEL);
    vzWndExeCommand(h_, kDimStylesCommand, 0);
    EXPECT_FALSE(view_->FindCommandById(kDimStylesCommand)->Result);
    EXPECT_EQ(drawing_->DimStyles().FindStyle(u"Style1"), nullptr);
    // OK: the current style's text grows; the dimension draws with it.
    Expect(kDimStylesDialogId, [](HWND dialog) {
        ScriptDialog(kDimTextPageId, [](HWND page) { TestType(page, dim_text_ids::kTextHeight, u"12"); }, IDOK);
        TestClick(dialog, dim_styles_ids::kTextPage);
    }, IDOK);
    vzWndExeCommand(h_, kDimStylesCommand, 0);
    EXPECT_TRUE(view_->FindCommandById(kDimStylesCommand)->Result);
    EXPECT_EQ(static_cast<VzDbDimStyle*>(drawing_->DimStyles().GetCurrent())->settings.textHeight, 12.0);
    EXPECT_EQ(other->settings.textHeight, 2.5);
    SaveScreenshot(Wnd(), "dstyle_view_after");
}

TEST_F(StyleDialogCommandsTest, FillingCommandWithoutASelectionManagesTheFillStyles) {
    Expect(kFillingStylesDialogId, [](HWND dialog) { TestClick(dialog, filling_styles_ids::kAdd); }, filling_styles_ids::kOk);
    vzWndExeCommand(h_, kFillingCommand, 0);
    VzDbFilling* added = drawing_->Fillings().FindFilling(u"HatchStyle1");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(drawing_->Fillings().GetCurrent(), added);
    // Cancel takes an addition back.
    Expect(kFillingStylesDialogId, [](HWND dialog) { TestClick(dialog, filling_styles_ids::kAdd); }, IDCANCEL);
    vzWndExeCommand(h_, kFillingCommand, 0);
    EXPECT_EQ(drawing_->Fillings().FindFilling(u"HatchStyle2"), nullptr);
    EXPECT_EQ(drawing_->Fillings().GetCurrent(), added);
}

}  // namespace style_dialog_commands_test
