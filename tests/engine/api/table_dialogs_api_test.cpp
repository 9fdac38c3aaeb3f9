// The Layers dialog reached from a view window: view command 501 and vzVportLayerDlg run it for the drawing
// of the displayed block and answer whether it was confirmed; without a block, for a handle that is no
// view, or for a viewport they answer FALSE without a dialog.

#include <memory>

#include "api_fixture.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/layer.h"
#include "dialogs/dialogs_state.h"
#include "dialogs/layers_dialog.h"
#include "entities/layout/viewport.h"
#include "platform/dialog.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/window.h"
#include "service/default_texts.h"
#include "view/view_window.h"

namespace layers_dialog_api_test {

class LayersDialogApiTest : public ApiTest {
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
        vzDeleteWindow(handle);
        TestDestroyHostWidget(host);
        ApiTest::TearDown();
    }
    // The next dialog is the Layers dialog: its caption is noted and it ends with `button`.
    void ExpectLayers(int button) {
        VzTestResponder::Expect(VzModalKind::Dialog, [this, button](VzModal& m) -> intptr_t {
            caption = GetWindowText(m.window);
            ++shown;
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

TEST_F(LayersDialogApiTest, RunsForTheDisplayedBlockAndAnswersWhetherConfirmed) {
    VzWindow* view = VzWindow::FromHandle(handle);
    ASSERT_TRUE(view);
    view->SetBlock(nullptr, false);
    // No displayed block: no dialog.
    EXPECT_EQ(vzVportLayerDlg(nullptr, handle), 0);
    EXPECT_FALSE(view->RunViewCommand(501));
    EXPECT_EQ(shown, 0);
    ASSERT_TRUE(view->SetBlock(drawing->ModelSpace(), false));
    drawing->Layers().Add(u"Walls", 0x80000001u, nullptr, -3);
    const struct {
        int button;
        bool confirmed;
        bool byCommand;
    } cases[] = {{kManagerOkId, true, false}, {kManagerCancelId, false, false}, {kManagerOkId, true, true}};
    for (const auto& c : cases) {
        ExpectLayers(c.button);
        const bool confirmed = c.byCommand ? view->RunViewCommand(501) : vzVportLayerDlg(nullptr, handle) != 0;
        EXPECT_EQ(confirmed, c.confirmed);
    }
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(caption, u"Layers  (2)");
    // Not a view, or a handle that is no viewport: refused without a dialog.
    int notAView = 0;
    EXPECT_EQ(vzVportLayerDlg(nullptr, &notAView), 0);
    EXPECT_EQ(vzVportLayerDlg(&notAView, handle), 0);
    EXPECT_EQ(shown, 3);
    // A viewport: the dialog in viewport mode.
    VzDbBlock* layout = drawing->Blocks().AddLayout(u"");
    ASSERT_TRUE(layout);
    VzDbViewport* viewport = layout->AddViewport(CGePoint{10, 20}, 40, 25, CGePoint{100, 50}, 2, 0);
    ASSERT_TRUE(viewport);
    ExpectLayers(kManagerOkId);
    EXPECT_EQ(vzVportLayerDlg(viewport, handle), 1);
    EXPECT_EQ(caption, u"Viewport Layers  (2)");
    // View command 505: the Linetypes manager, confirmed with its OK.
    ExpectLayers(kManagerOkId);
    EXPECT_TRUE(view->RunViewCommand(505));
    EXPECT_EQ(caption, u"Linetypes  (3)");
    view->SetBlock(nullptr, false);
}

}  // namespace layers_dialog_api_test
