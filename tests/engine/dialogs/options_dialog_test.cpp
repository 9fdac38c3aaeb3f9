// The Options dialog driven through its controls: the group list and its rows, the step rows that take
// typed values without storing them, Default, the splitter, the remembered place, and the settings
// profiles saved and loaded through the file dialogs (a damaged profile refused with a message), in
// English and in French.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "dialog_test_support.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "dialogs/options_dialog.h"
#include "file_dialog_script.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "service/engine_globals.h"
#include "service/engine_settings.h"
#include "service/settings_profiles.h"
#include "test_paths.h"

namespace options_dialog_test {

namespace fs = std::filesystem;

// Each test hands Run a script, which is registered for the dialog about to open and then acts on
// its controls while RunOptionsDialog is still running. The dialog's window is gone once Run
// returns, so the scripts copy captions, rectangles and row ids into locals that are compared
// afterwards. Rows and cells are reached through OptionsDialogState, which outlives a single
// opening; the fixture therefore resets it, together with the engine settings, before and after
// each test. The engine's config folder points at a scratch folder meanwhile.
class OptionsDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ResetOptionsDialog();
        EngineSettings().Reset();
        // Kept before the folder is replaced below, so that TearDown can put it back.
        savedConfig = EngineGlobals().configFolder;
        // The process id keeps test processes that run side by side apart. Tests of one process
        // share the name, so what an earlier one left is removed first.
        folder = fs::temp_directory_path() / ("vz_options_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        // Makes the scratch folder as well, as the parent of "profils".
        fs::create_directories(folder / "profils");
        EngineGlobals().configFolder = FromUtf8(folder.string());
    }
    // The config folder is put back before the scratch folder is deleted, so the engine is not
    // left pointing at a missing one. The default texts undo the French table that one test loads.
    void TearDown() override {
        ResetOptionsDialog();
        EngineSettings().Reset();
        EngineGlobals().configFolder = savedConfig;
        fs::remove_all(folder);
        SetDefaultTexts();
        DialogTest::TearDown();
    }
    // The script must be registered before the dialog opens, because RunOptionsDialog returns only
    // when the dialog has ended. "act" may be null for a run that is merely opened and ended.
    // "end" is the result the dialog is to end with: OK unless given, 0 for the close box.
    bool Run(std::function<void(HWND)> act, int end = kTreeGridOkId) {
        ExpectDialogEnded(kOptionsDialogId, std::move(act), end);
        VzOptionsView options;
        options.view = &view;
        // The cross size row must show this number, which proves that the row reads the caller's
        // options.
        options.crossSize = 42;
        // Both counters add up over all runs of one test; the tests compare running totals.
        options.relayout = [this] { ++relayouts; };
        options.redraw = [this] { ++redraws; };
        return RunOptionsDialog(options);
    }
    static CQyGridWnd& Grid() { return OptionsDialogState().grid; }
    static std::u16string CellText(int rowId) {
        VzOptionRow* row = TreeGridRow(OptionsDialogState(), rowId);
        char16_t buffer[64] = {};
        if (!row || !row->GetCellText(&Grid(), kTreeGridValueColumn, buffer, 63))
            return u"<none>";
        return buffer;
    }
    // The row is scrolled into view before its rectangle is asked for, since the click needs the
    // place the cell has on screen. A failed ASSERT leaves only this helper; the calling script
    // goes on.
    static void ClickValue(int rowId) {
        const int index = Grid().IndexOfRow(TreeGridRow(OptionsDialogState(), rowId));
        Grid().EnsureVisible(index);
        const VzRect cell = Grid().CellRect(index, 1);
        ASSERT_FALSE(cell.IsEmpty());
        TestMouse(Grid().ListWindow(), WM_LBUTTONDOWN, cell.left + 6, (cell.top + cell.bottom) / 2);
        TestMouse(Grid().ListWindow(), WM_LBUTTONUP, cell.left + 6, (cell.top + cell.bottom) / 2);
    }
    std::u16string Path(const std::string& name) const { return FromUtf8((folder / name).string()); }

    VzDialogView view;
    std::u16string savedConfig;
    fs::path folder;
    int relayouts = 0, redraws = 0;
};

TEST_F(OptionsDialogTest, FirstOpeningShowsTheCursorGroupWithThirteenRowsAndValuesInTheStepRows) {
    std::u16string caption, group, load, save, defaults;
    int groups = 0;
    VzRect window{}, client{}, list{};
    std::vector<int> ids;
    EXPECT_TRUE(Run([&](HWND dialog) {
        caption = GetWindowText(dialog);
        groups = static_cast<int>(SendDlgItemMessage(dialog, kTreeGridGroupsId, LB_GETCOUNT, 0, 0));
        group = GetDlgItemText(dialog, kTreeGridGroupsId);
        char16_t buffer[64] = {};
        SendDlgItemMessage(dialog, kTreeGridGroupsId, LB_GETTEXT, 0, reinterpret_cast<intptr_t>(buffer));
        group = buffer;
        load = GetDlgItemText(dialog, kOptionsLoadId);
        save = GetDlgItemText(dialog, kOptionsSaveId);
        defaults = GetDlgItemText(dialog, kOptionsDefaultId);
        window = WindowRect(dialog);
        GetClientRect(dialog, &client);
        list = ItemRectInDialog(dialog, kTreeGridGroupsId);
        // SetUp has cleared the remembered place, so this opening falls back to the centre of the
        // screen.
        ExpectCentredOn(dialog, ScreenRect());
        // Collected in list order, so the comparison below checks the order of the rows as well as
        // which ones there are.
        for (int i = 0; i < Grid().ListCount(); ++i)
            ids.push_back(OptionRowId(Grid().GetRow(i)));
        EXPECT_EQ(OptionRowId(Grid().CurrentRow()), kOptShowArrow);
        EXPECT_EQ(CellText(kOptCrossSize), u"42");
        EXPECT_EQ(CellText(kOptZoomStep), u"1.3");
        EXPECT_EQ(CellText(kOptPanHStep), u"0.333");
        EXPECT_EQ(CellText(kOptPanVStep), u"0.333");
        for (int id : {kOptShowArrow, kOptShowCross, kOptRulers, kOptResDots, kOptResDotFillColor})
            EXPECT_EQ(CellText(id), u"<none>") << id;
        SaveDialogPicture(dialog, "options_dialog");
    }));
    EXPECT_EQ(caption, u"System Parameters");
    EXPECT_EQ(groups, 1);
    EXPECT_EQ(group, u"Window & Cursor");
    EXPECT_EQ(load, u"Load");
    EXPECT_EQ(save, u"Save");
    EXPECT_EQ(defaults, u"Default");
    // Placed before it is shown, the first time the dialog does not know its frame yet: the window or its
    // client area is 550 x 400.
    EXPECT_TRUE(window.Width() == 550 || client.Width() == 550) << window.Width();
    EXPECT_TRUE(window.Height() == 400 || client.Height() == 400) << window.Height();
    EXPECT_EQ(list.Width(), 180);
    // 1001 to 1010 and 1012 to 1014 make thirteen; 1011 is not among the rows.
    EXPECT_EQ(ids, (std::vector<int>{1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1012, 1013, 1014}));
    // OK lays the view out again; the view is repainted whichever way the dialog ends.
    EXPECT_EQ(relayouts, 1);
    EXPECT_EQ(redraws, 1);
    EXPECT_FALSE(Run(nullptr, kTreeGridCancelId));
    EXPECT_FALSE(Run(nullptr, 0));  // the close box
    EXPECT_EQ(relayouts, 1);
    // One repaint each for OK, Cancel and the close box, while the layout count stays at the 1
    // that OK gave.
    EXPECT_EQ(redraws, 3);
}

TEST_F(OptionsDialogTest, StepRowsTakeTypedTextWithoutStoringItAndOtherRowsOpenNoEditor) {
    Run([&](HWND) {
        ClickValue(kOptZoomStep);
        // ASSERT leaves the script here if no editor opened, so the steps below do not work on a
        // missing edit window.
        ASSERT_TRUE(Grid().IsEditing());
        EXPECT_EQ(GetWindowText(Grid().EditWindow()), u"1.3");
        TestType(Grid().ListWindow(), kGridEditId, u"2.5");
        TestKey(Grid().EditWindow(), VK_RETURN);
        EXPECT_FALSE(Grid().IsEditing());
        // 2.5 is a proper number and is still dropped, exactly like the text that is no number
        // further down.
        EXPECT_EQ(CellText(kOptZoomStep), u"1.3");
        ClickValue(kOptPanVStep);
        ASSERT_TRUE(Grid().IsEditing());
        TestType(Grid().ListWindow(), kGridEditId, u"pas un nombre");
        TestKey(Grid().EditWindow(), VK_RETURN);
        EXPECT_EQ(CellText(kOptPanVStep), u"0.333");
        // The cross size row shows a number too, yet a click on it opens no editor.
        for (int id : {kOptShowCross, kOptCrossSize, kOptResDotColor}) {
            ClickValue(id);
            EXPECT_FALSE(Grid().IsEditing()) << id;
        }
    });
}

TEST_F(OptionsDialogTest, DefaultAsksAndYesShowsTheSameRowsAgain) {
    VzModal asked;
    Run([&](HWND dialog) {
        // Row 5 rather than 0, so that No keeping the selection and Yes moving it to the first row
        // can be told apart.
        Grid().SelectRow(Grid().GetRow(5));
        // The answer is queued before the click, because the question is asked and answered while
        // TestClick runs.
        ExpectMessageBox(IDNO, &asked);
        TestClick(dialog, kOptionsDefaultId);
        EXPECT_EQ(Grid().CurrentRowIndex(), 5);
        ExpectMessageBox(IDYES);
        TestClick(dialog, kOptionsDefaultId);
        // The rows are filled anew and not added to the old ones, which would give 26.
        EXPECT_EQ(Grid().ListCount(), 13);
        EXPECT_EQ(Grid().CurrentRowIndex(), 0);
    });
    EXPECT_EQ(asked.text, u"Are you sure to reset the settings?");
    EXPECT_EQ(asked.caption, u"System Parameters");
}

TEST_F(OptionsDialogTest, SplitterRefusesNarrowAndWideTreesAndTheDialogReopensWhereItWasLeft) {
    VzRect moved{};
    Run([&](HWND dialog) {
        VzTreeGridState& s = OptionsDialogState();
        // The argument is a change of width, not a width: from 180, -160 asks for 20 and +170 asks
        // for 350. With a dialog 550 wide the limit is 550 - 200 = 350, and the limit itself is
        // refused.
        EXPECT_FALSE(TreeGridMoveSplitter(s, 20 - 180));  // 20 pixels: refused
        EXPECT_FALSE(TreeGridMoveSplitter(s, 350 - 180)); // within 200 pixels of the width
        EXPECT_EQ(ItemRectInDialog(dialog, kTreeGridGroupsId).Width(), 180);
        // Dragged with the mouse from the splitter to x + 70: 250 pixels, accepted (250 < 350).
        const int x = 180 + kTreeGridMargin + 1, y = 40;
        TestMouse(dialog, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        TestMouse(dialog, WM_MOUSEMOVE, x + 70, y, MK_LBUTTON);
        TestMouse(dialog, WM_LBUTTONUP, x + 70, y);
        EXPECT_EQ(s.treeWidth, 250);
        EXPECT_EQ(ItemRectInDialog(dialog, kTreeGridGroupsId).Width(), 250);
        const VzRect grid = ItemRectInDialog(dialog, kTreeGridGridId);
        EXPECT_EQ(grid.left, 250 + kTreeGridMargin + kTreeGridSplitter);
        // Place and size both differ from those of a first opening, so a dialog that forgot them
        // would fail below.
        MoveWindow(dialog, 40, 30, 700, 450, true);
        moved = WindowRect(dialog);
    });
    VzRect reopened{};
    int treeWidth = 0;
    Run([&](HWND dialog) {
        reopened = WindowRect(dialog);
        treeWidth = ItemRectInDialog(dialog, kTreeGridGroupsId).Width();
    });
    EXPECT_EQ(reopened.left, moved.left);
    EXPECT_EQ(reopened.top, moved.top);
    EXPECT_EQ(reopened.Width(), moved.Width());
    EXPECT_EQ(reopened.Height(), moved.Height());
    EXPECT_EQ(treeWidth, 250);
}

TEST_F(OptionsDialogTest, SaveWritesTheProfileAndLoadSwitchesToIt) {
    // The profile lies in a subfolder so that the config folder can be seen to follow it.
    const std::u16string profile = Path("profils/chantier.vzr");
    EngineSettings().linetypeViewMin = 7;
    EngineSettings().linetypeViewMax = 900;
    Run([&](HWND dialog) {
        // The callback inspects the request; the second argument is the path the file dialog
        // answers with.
        ExpectFileDialog(
            [&](VzFileDialogRequest& r) {
                EXPECT_TRUE(r.save);
                EXPECT_EQ(r.defaultExt, u"vzr");
                EXPECT_EQ(r.filter, kProfileFilter);
                EXPECT_EQ(r.folder, FromUtf8(folder.string()));
                EXPECT_TRUE(r.overwritePrompt);
            },
            profile);
        TestClick(dialog, kOptionsSaveId);
        // Cancelling the file dialog changes nothing.
        ExpectFileDialog(nullptr, u"");
        TestClick(dialog, kOptionsLoadId);
    }, kTreeGridCancelId);
    // The run ended with Cancel and the file is there all the same: Save writes at the click and
    // does not wait for OK.
    ASSERT_TRUE(fs::exists(folder / "profils" / "chantier.vzr"));
    EXPECT_EQ(EngineGlobals().configFolder, Path("profils"));

    // Other numbers than the saved ones, so that 7 and 900 can only come back out of the file.
    EngineSettings().linetypeViewMin = 12;
    EngineSettings().linetypeViewMax = 3000;
    Run([&](HWND dialog) {
        ExpectFileDialog([&](VzFileDialogRequest& r) {
            EXPECT_FALSE(r.save);
            EXPECT_TRUE(r.fileMustExist);
        }, profile);
        TestClick(dialog, kOptionsLoadId);
    });
    EXPECT_EQ(EngineSettings().linetypeViewMin, 7);
    EXPECT_EQ(EngineSettings().linetypeViewMax, 900);
}

TEST_F(OptionsDialogTest, DamagedOrUnwritableProfilesAreReportedAndChangeNothing) {
    {
        // The inner block closes the stream, so the bytes are on disk before the dialog reads
        // them.
        std::ofstream out(folder / "abime.vzr", std::ios::binary);
        out << "VIZENTA-PROFILE-1\nLTYPEVIEWMIN=99\nLTYPEVIEWMAX=1";  // cut short
    }
    // A folder bearing the profile's name cannot be opened for writing, so saving fails whatever
    // rights the user has.
    fs::create_directories(folder / "pris.vzr");
    EngineSettings().linetypeViewMin = 12;
    VzModal loadError, saveError;
    Run([&](HWND dialog) {
        ExpectFileDialog(nullptr, Path("abime.vzr"));
        ExpectMessageBox(IDOK, &loadError);
        TestClick(dialog, kOptionsLoadId);
        ExpectFileDialog(nullptr, Path("pris.vzr"));
        ExpectMessageBox(IDOK, &saveError);
        TestClick(dialog, kOptionsSaveId);
    });
    EXPECT_EQ(loadError.text, u"Error of loading file\n" + Path("abime.vzr"));
    EXPECT_EQ(saveError.text, u"Error of saving file\n" + Path("pris.vzr"));
    // The damaged file holds a complete line with 99 for this value; 12 shows that nothing is
    // applied from a profile that fails further on.
    EXPECT_EQ(EngineSettings().linetypeViewMin, 12);
    EXPECT_EQ(EngineGlobals().configFolder, FromUtf8(folder.string()));
}

// The event procedure is a plain function without a context of its own, so it hands the number
// over here; -1 means no event came.
int optionsHelpSeen = -1;
void RecordOptionsHelp(void* event) { optionsHelpSeen = static_cast<const VzEventRecord*>(event)->ints[0]; }

TEST_F(OptionsDialogTest, HelpAndF1InTheGroupListRaiseTheHelpEventWithTheDialogsNumber) {
    SetEventProc(VZ_EVENT_DGHELP, RecordOptionsHelp, 0, nullptr);
    optionsHelpSeen = -1;
    Run([&](HWND dialog) {
        TestClick(dialog, kTreeGridHelpId);
        EXPECT_TRUE(IsDialogRunning(dialog));
    });
    EXPECT_EQ(optionsHelpSeen, kOptionsHelpNumber);
    optionsHelpSeen = -1;
    // Neither 0 nor a likely step of the selection, so a script that never got this far fails the
    // check.
    int selectedAfter = -2;
    Run([&](HWND dialog) {
        HWND groups = GetDlgItem(dialog, kTreeGridGroupsId);
        SetFocus(groups);
        const intptr_t before = SendMessage(groups, LB_GETCURSEL, 0, 0);
        TestKey(groups, VK_F1);
        selectedAfter = int(SendMessage(groups, LB_GETCURSEL, 0, 0) - before);
        EXPECT_TRUE(IsDialogRunning(dialog));
    });
    EXPECT_EQ(optionsHelpSeen, kOptionsHelpNumber);
    EXPECT_EQ(selectedAfter, 0);  // the key moved nothing in the list
}

TEST_F(OptionsDialogTest, SpeaksFrench) {
    // The later checks need the French table, so the test stops if it does not load.
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts)));
    std::u16string caption, group, header;
    Run([&](HWND dialog) {
        caption = GetWindowText(dialog);
        char16_t buffer[64] = {};
        SendDlgItemMessage(dialog, kTreeGridGroupsId, LB_GETTEXT, 0, reinterpret_cast<intptr_t>(buffer));
        group = buffer;
        header = Grid().GetColumnText(0);
        EXPECT_EQ(GetDlgItemText(dialog, kOptionsDefaultId), u"Par défaut");
        SaveDialogPicture(dialog, "options_dialog_fr");
    });
    EXPECT_EQ(caption, u"Paramètres du système");
    EXPECT_EQ(group, u"Fenêtre & curseur");
    EXPECT_EQ(header, u"Propriété");
}

}  // namespace options_dialog_test
