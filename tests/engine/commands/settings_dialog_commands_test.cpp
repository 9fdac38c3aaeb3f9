// The settings dialogs reached from a view by their commands: drawing information (DRWPRM), the Options
// dialog (SYSPRM) and multiline styles (MLSTYLE), each scripted through its controls on a real view.

#include <gtest/gtest.h>

#include <string>

#include "command_view_fixture.h"
#include "commands/cmd_view.h"
#include "database/drawing.h"
#include "database/mline_style.h"
#include "dialogs/drawing_info_dialog.h"
#include "dialogs/grid_window.h"
#include "dialogs/mline_styles_dialog.h"
#include "dialogs/options_dialog.h"
#include "dialogs/tree_grid_frame.h"
#include "gui_support/dialog_scripts.h"
#include "platform/dialog.h"
#include "platform/test_responder.h"
#include "platform/window.h"
#include "service/engine_settings.h"
#include "view/view_settings.h"

namespace settings_dialog_commands_test {

// Runs settings commands by number on a real view and acts on the modal dialog that each one
// opens. A script is queued first, because the command shows its dialog inside Run and the script
// must already be waiting to fill the controls and press the closing button. The results are then
// read from the drawing, the view and the engine settings. The dialogs' state and the engine's
// settings are global, so TearDown resets them before the base fixture ends.
class SettingsDialogCommandsTest : public CommandViewTest {
protected:
    void TearDown() override {
        ResetDrawingInfoDialog();
        ResetOptionsDialog();
        ResetMlineStylesDialog();
        EngineSettings().Reset();
        VzWindow::RenderOptionSettings() = VzWindow::RenderOptions{};
        // A script still queued here belongs to a dialog that did not open during the test.
        EXPECT_EQ(VzTestResponder::Clear(), 0u);
        CommandViewTest::TearDown();
    }
    bool Run(int32_t id) { return vzWndExeCommand(h_, id, 0) != 0; }
    // Finds the grid line from the row's id at the moment of typing, edits column 1 and commits
    // with Return. A failed ASSERT leaves only this helper, and the calling script goes on.
    static void TypeInRow(VzTreeGridState& s, int rowId, std::u16string_view text) {
        CQyGridWnd& grid = s.grid;
        const int index = grid.IndexOfRow(TreeGridRow(s, rowId));
        ASSERT_GE(index, 0);
        ASSERT_TRUE(grid.BeginEdit(index, 1));
        TestType(grid.ListWindow(), kGridEditId, text);
        TestKey(grid.EditWindow(), VK_RETURN);
    }
};

TEST_F(SettingsDialogCommandsTest, DrawingInformationEditsTheShownDrawingAndItsView) {
    drawing_->units.circleResolution = 64;
    ScriptDialog(kDrawingInfoDialogId, [](HWND dialog) {
        VzTreeGridState& s = DrawingInfoDialogState();
        TypeInRow(s, kDprDescription, u"Relevé façade");
        ASSERT_TRUE(TestSelect(dialog, kTreeGridGroupsId, 2));
        TypeInRow(s, kDprResCircle, u"256");
        ASSERT_TRUE(TestSelect(dialog, kTreeGridGroupsId, 4));
        TypeInRow(s, kDprLimXMax, u"50");
        TypeInRow(s, kDprLimYMax, u"40");
        ASSERT_TRUE(TestSelect(dialog, kTreeGridGroupsId, 6));
        // The view's linetype bounds: refused, then taken.
        TypeInRow(s, kDprLinetypeView, u"50 - 100");
        TypeInRow(s, kDprLinetypeView, u"5 - 200");
        EXPECT_EQ(DrawingInfoValueText(kDprLinetypeView), u"5 - 200");
        // The view's base point marker and the engine's extents display.
        EXPECT_EQ(DrawingInfoValueText(kDprBlockBasePoints), u"Yes");
    }, kTreeGridOkId);
    EXPECT_TRUE(Run(522));
    EXPECT_EQ(drawing_->GetDescription(), u"Relevé façade");
    EXPECT_EQ(drawing_->units.circleResolution, 256);
    // The limits are stored as least x, least y, greatest x, greatest y. Only the last two were
    // typed, so the first two stay 0.
    EXPECT_EQ(drawing_->limits, (std::array<double, 4>{0, 0, 50, 40}));
    EXPECT_EQ(view_->LinetypeRangeMin(), 5);
    EXPECT_EQ(view_->LinetypeRangeMax(), 200);
    EXPECT_EQ(EngineSettings().linetypeViewMin, 5);
    EXPECT_EQ(EngineSettings().linetypeViewMax, 200);

    // Cancel: the limits stay as they were.
    ScriptDialog(kDrawingInfoDialogId, [](HWND dialog) {
        ASSERT_TRUE(TestSelect(dialog, kTreeGridGroupsId, 4));
        TypeInRow(DrawingInfoDialogState(), kDprLimXMax, u"90");
    }, kTreeGridCancelId);
    // The 90 was committed in the grid row, yet the drawing must keep 50, because the dialog is
    // cancelled.
    Run(522);
    EXPECT_EQ(drawing_->limits, (std::array<double, 4>{0, 0, 50, 40}));
}

TEST_F(SettingsDialogCommandsTest, OptionsShowsTheViewsCrosshairSize) {
    view_->Settings().crossSize = 37;
    std::u16string size;
    ScriptDialog(kOptionsDialogId, [&](HWND) {
        // The zeroed buffer has 32 places and the call is told 31, which keeps one for the
        // terminator.
        char16_t buffer[32] = {};
        TreeGridRow(OptionsDialogState(), kOptCrossSize)->GetCellText(&OptionsDialogState().grid, 1, buffer, 31);
        // The text is copied out because the buffer ends with the script, while the check comes
        // after the command returns.
        size = buffer;
    }, kTreeGridOkId);
    EXPECT_TRUE(Run(523));
    EXPECT_EQ(size, u"37");
    EXPECT_TRUE(IsWindow(view_->Window()));
}

TEST_F(SettingsDialogCommandsTest, MultilineStylesEditsTheDrawingsStyles) {
    VzDbMlineStyleTable& styles = drawing_->MlineStyles();
    // The standard style is added only when it is missing, so a drawing that starts with one is
    // not given a second.
    if (!styles.FindStandard())
        styles.AddStandard();
    ScriptDialog(kMlineStylesDialogId, [](HWND dialog) {
        TestClick(dialog, kMlsNew);
        TestType(dialog, kMlsScaleEdit, u"20");
    }, IDOK);
    EXPECT_TRUE(Run(513));
    EXPECT_TRUE(styles.FindStyle(u"Style1"));
    // The scale typed in the dialog lands in the drawing's units, not in the new style.
    EXPECT_EQ(drawing_->units.mlineScale, 20.0);
}

}  // namespace settings_dialog_commands_test
