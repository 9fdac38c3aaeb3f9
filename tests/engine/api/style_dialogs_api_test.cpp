// The text styles and point styles managers reached from a view window: view commands 507 ("TSTYLE") and
// 511 ("PSTYLE") run them for the drawing of the displayed block and answer whether they were confirmed;
// without a displayed block they answer false without a dialog.

#include <memory>

#include "api_fixture.h"
#include "commands/cmd_generic.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/point_style.h"
#include "database/text_style.h"
#include "dialogs/point_styles_manager.h"
#include "dialogs/table_manager.h"
#include "dialogs/text_styles_manager.h"
#include "platform/dialog.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/window.h"
#include "service/default_texts.h"
#include "view/view_window.h"

namespace style_dialogs_api_test {

class StyleDialogsApiTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        ASSERT_TRUE(EnsureGuiApplication());
        SetDefaultTexts();
        host = TestMakeHostWidget(400, 300);
        handle = vzCreateWindow(host, 0);
        ASSERT_NE(handle, nullptr);
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
    }
    void TearDown() override {
        TextStylesManagerState().grid.ClearRows();
        PointStylesManagerState().grid.ClearRows();
        vzDeleteWindow(handle);
        TestDestroyHostWidget(host);
        ApiTest::TearDown();
    }
    // The next dialog: its caption is noted, then `act` runs and `button` ends it.
    void ExpectManager(int button, std::function<void(HWND)> act = nullptr) {
        VzTestResponder::Expect(VzModalKind::Dialog, [this, button, act](VzModal& m) -> intptr_t {
            caption = GetWindowText(m.window);
            ++shown;
            if (act)
                act(m.window);
            TestClick(m.window, button);
            return 0;
        });
    }
    HWND host = nullptr;
    HANDLE handle = nullptr;
    std::unique_ptr<VzDrawing> drawing;
    std::u16string caption;
    int shown = 0;
};

TEST_F(StyleDialogsApiTest, ViewCommandsRunTheManagersForTheDisplayedBlock) {
    VzWindow* view = VzWindow::FromHandle(handle);
    ASSERT_TRUE(view);
    view->SetBlock(nullptr, false);
    EXPECT_FALSE(view->RunViewCommand(507));
    EXPECT_FALSE(view->RunViewCommand(511));
    EXPECT_EQ(shown, 0);
    ASSERT_TRUE(view->SetBlock(drawing->ModelSpace(), false));
    drawing->TextStyles().Add(u"Titres", u"simplex", false);
    drawing->PointStyles().AddDefault(u"Bornes", 3, -3.0);
    const struct {
        int command;
        int button;
        bool confirmed;
        const char16_t* caption;
    } cases[] = {
        {507, kManagerOkId, true, u"Text Styles  (2)"},
        {507, kManagerCancelId, false, u"Text Styles  (2)"},
        {511, kManagerOkId, true, u"Point Styles Manager  (2)"},
        {511, kManagerCancelId, false, u"Point Styles Manager  (2)"},
    };
    for (const auto& c : cases) {
        // New in each: kept by OK, taken back by Cancel.
        const size_t texts = drawing->TextStyles().Count(), points = drawing->PointStyles().Count();
        ExpectManager(c.button, [&c](HWND dialog) { TestClick(dialog, c.command == 507 ? kTextStylesNewId : kPointStylesNewId); });
        EXPECT_EQ(view->RunViewCommand(c.command), c.confirmed);
        EXPECT_EQ(caption, c.caption);
        const size_t added = c.confirmed ? 1 : 0;
        EXPECT_EQ(drawing->TextStyles().Count(), texts + (c.command == 507 ? added : 0));
        EXPECT_EQ(drawing->PointStyles().Count(), points + (c.command == 511 ? added : 0));
        // Back to the two styles of each kind for the captions above.
        if (c.confirmed && c.command == 507)
            drawing->TextStyles().Delete(drawing->TextStyles().FindStyle(u"Style1"));
        if (c.confirmed && c.command == 511)
            drawing->PointStyles().Delete(drawing->PointStyles().FindStyle(u"Style1"));
    }
    // The generic command path (the command words TSTYLE and PSTYLE) reaches the same managers.
    VzCmdView* commands = VzCmdView::Of(view);
    ASSERT_TRUE(commands);
    ExpectManager(kManagerCancelId);
    RunGenericCommand(*commands, 507, 0);
    EXPECT_EQ(caption, u"Text Styles  (2)");
    ExpectManager(kManagerCancelId);
    RunGenericCommand(*commands, 511, 0);
    EXPECT_EQ(caption, u"Point Styles Manager  (2)");
    view->SetBlock(nullptr, false);
}

}  // namespace style_dialogs_api_test
