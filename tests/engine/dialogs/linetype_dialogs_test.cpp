// Load Linetypes over the shipped acadiso.lin and damaged files (refused or read line by line), adding and
// reloading with the yes/no-for-all question; Select Linetype's list and its answer.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "database/drawing.h"
#include "database/linetype.h"
#include "database/text_style.h"
#include "dialog_test_support.h"
#include "dialogs/input_dialogs.h"
#include "dialogs/linetype_dialogs.h"
#include "dialogs/linetype_preview.h"
#include "fonts/qy_font.h"
#include "entities/linear/line.h"
#include "platform/bitmap.h"
#include "test_paths.h"

namespace linetype_dialogs_test {

namespace fs = std::filesystem;

// Runs Load Linetypes and Select Linetype over a fresh drawing and checks what their grids list
// and what they hand back. For Load Linetypes a test writes a small file or takes the shipped one,
// puts its path in RememberedLinetypeFile(), marks rows from a script and ends the dialog with OK
// or Cancel; questions about existing names follow after it has closed. Select Linetype takes the
// linetype in and gives the choice back through the same reference. The remembered path and the
// grids are shared by the process, so SetUp sets the path again and the grid helpers are meant for
// use inside a script.
class LinetypeDialogsTest : public DialogTest {
protected:
    // One test calls this again for each of its cases. That works because creating a folder that
    // exists is no error; the call also points the remembered file back at the shipped one.
    void SetUp() override {
        DialogTest::SetUp();
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        folder = fs::temp_directory_path() / ("vz_lt_dialogs_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        RememberedLinetypeFile() = Utf16(ShippedFile());
    }
    void TearDown() override {
        fs::remove_all(folder);
        DialogTest::TearDown();
    }
    static std::string ShippedFile() {
        return (fs::path(kVzTestSourceDir) / "data" / "acadiso.lin").string();
    }
    // Widens byte by byte, which gives the right text for ASCII paths.
    static std::u16string Utf16(const std::string& s) { return std::u16string(s.begin(), s.end()); }
    std::string Write(const std::string& name, const std::string& text) {
        const fs::path path = folder / name;
        // Binary mode keeps line ends and odd bytes as given. The stream is a temporary that
        // closes at the end of the statement, so the file is complete when its path is returned,
        // and an older file of that name is replaced.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // Runs Load Linetypes; the script acts on the open dialog, then OK or Cancel.
    bool RunLoad(std::function<void(HWND)> act, int end, VzDbLinetype*& linetype, bool& reloaded) {
        ExpectDialogEnded(kLoadLinetypesDialogId, std::move(act), end);
        return RunLoadLinetypesDialog(nullptr, *drawing, linetype, reloaded);
    }
    // Copies the names in grid order, so the list can be checked after the dialog has closed.
    static std::vector<std::u16string> Listed() {
        std::vector<std::u16string> names;
        CQyGridWnd& grid = LoadLinetypesGrid();
        for (int i = 0; i < grid.ListCount(); ++i)
            names.push_back(static_cast<CLoadLtRow*>(grid.GetRow(i))->Definition().name);
        return names;
    }
    static void MarkNames(std::initializer_list<std::u16string_view> names) {
        CQyGridWnd& grid = LoadLinetypesGrid();
        for (int i = 0; i < grid.ListCount(); ++i) {
            auto* row = static_cast<CLoadLtRow*>(grid.GetRow(i));
            // Rows not named lose their mark. The comparison is exact, so names must be written in
            // the case the file uses.
            row->marked = std::find(names.begin(), names.end(), row->Definition().name) != names.end();
        }
    }

    std::unique_ptr<VzDrawing> drawing;
    fs::path folder;
};

TEST_F(LinetypeDialogsTest, ShippedFileListsEveryDefinitionSortedAndAddsTheMarkedOnes) {
    VzDbLinetype* linetype = nullptr;
    // Starts as true so that the false expected below must have been written by the run.
    bool reloaded = true;
    std::vector<std::u16string> listed;
    std::u16string path;
    EXPECT_TRUE(RunLoad([&](HWND dialog) {
        listed = Listed();
        path = GetDlgItemText(dialog, kLoadLinetypesPathId);
        SaveDialogPicture(dialog, "load_linetypes");
        MarkNames({u"DASHED", u"CENTER"});
    }, IDOK, linetype, reloaded));
    EXPECT_EQ(listed.size(), 38u);
    // The names are in plain code unit order, the order in which marked rows are added as well.
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
    EXPECT_EQ(path, Utf16(ShippedFile()));
    EXPECT_FALSE(reloaded);
    ASSERT_TRUE(linetype);
    // Searched in lower case on purpose: the table finds DASHED without regard to case.
    VzDbLinetype* dashed = static_cast<VzDbLinetype*>(drawing->Linetypes().FindByName(u"dashed"));
    ASSERT_TRUE(dashed);
    EXPECT_EQ(dashed->GetDescription().substr(0, 6), u"Dashed");
    EXPECT_TRUE(drawing->Linetypes().FindByName(u"CENTER"));
    EXPECT_EQ(linetype, dashed);  // the last added in list order: CENTER, then DASHED
    // Cancel adds nothing.
    EXPECT_FALSE(RunLoad([](HWND) { MarkNames({u"BORDER"}); }, IDCANCEL, linetype, reloaded));
    EXPECT_FALSE(drawing->Linetypes().FindByName(u"BORDER"));
}

TEST_F(LinetypeDialogsTest, DamagedFilesAreReadLineByLineOrLeaveTheListAsItWas) {
    // A definition is a header line, an asterisk with a name and a comma, and the line after it.
    // Whatever follows the header is taken as its pattern, even a comment, but an empty line or a
    // bare "A," drops it, while "A,1" is enough. A last line without a line feed is not read, so B
    // is missing in the first case.
    const struct {
        const char* what;
        // A std::string rather than a pointer, because the binary case begins with a zero byte.
        // Its length of 11 is given; without it the text would end at once and repeat the empty
        // file case.
        std::string text;
        std::vector<std::u16string> listed;
    } cases[] = {
        {"last definition without a line feed", "*A,first\nA,1,-1\n*B,second\nA,2,-2", {u"A"}},
        {"header followed by an empty line", "*A,first\n\n*B,second\nA,2,-2\n", {u"B"}},
        {"comment taken as definition", "*A,first\n;; a comment\n", {u"A"}},
        {"header without comma waits", "*A,first\n*junk\nA,1,-1\n", {u"A"}},
        {"short definition dropped", "*A,first\nA,\n*B,x\nA,1\n", {u"B"}},
        {"binary junk", std::string("\x00\xff\xfe*\x01,\n\x02\x03\x04\n", 11), {}},
        {"empty file", "", {}},
        {"CRLF lines", "*A,first\r\nA,1,-1\r\n", {u"A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same file is rewritten for each case, and the dialog reads it when it opens.
        RememberedLinetypeFile() = Utf16(Write("case.lin", c.text));
        VzDbLinetype* linetype = nullptr;
        bool reloaded = false;
        std::vector<std::u16string> listed;
        RunLoad([&](HWND) { listed = Listed(); }, IDCANCEL, linetype, reloaded);
        EXPECT_EQ(listed, c.listed);
    }
    // A file that cannot be read leaves the rows; one that is missing asks for a file first (Cancel: false).
    CQyGridWnd& grid = LoadLinetypesGrid();
    EXPECT_FALSE(FillLoadLinetypesGrid(grid, Utf16((folder / "missing.lin").string())));
    RememberedLinetypeFile() = Utf16((folder / "missing.lin").string());
    bool asked = false;
    // The answer 0 stands for a cancelled file dialog. No script is queued for Load Linetypes
    // itself, so it must not open after that.
    VzTestResponder::Expect(VzModalKind::FileDialog, [&](VzModal&) -> intptr_t {
        asked = true;
        return 0;
    });
    VzDbLinetype* linetype = nullptr;
    // Set to true to show that the early return clears it as well.
    bool reloaded = true;
    EXPECT_FALSE(RunLoadLinetypesDialog(nullptr, *drawing, linetype, reloaded));
    EXPECT_TRUE(asked);
    EXPECT_FALSE(reloaded);
}

TEST_F(LinetypeDialogsTest, ExistingNamesAskOncePerNameUnlessAnsweredForAll) {
    RememberedLinetypeFile() =
        Utf16(Write("three.lin", "*ONE,new one\nA,1,-1\n*TWO,new two\nA,2,-2\n*THREE,new three\nA,3,-3\n"));
    const struct {
        // One answer for each box that may appear: an answer for all ends the questions after the
        // first, single answers need one for each of the three names.
        std::vector<int> answers;  // the question box's answers, in turn
        int asked;
        bool reloaded;
        // The new TWO has the pattern 2 + 2 = 4, the old one .5 + .5 = 1; 0 here means that the
        // old one must remain.
        double twoLength;
    } cases[] = {
        {{kAnswerYesToAll}, 1, true, 4.0},
        {{kAnswerNoToAll}, 1, false, 0.0},
        {{kAnswerNo, kAnswerYes, kAnswerNo}, 3, true, 0.0},
    };
    for (const auto& c : cases) {
        SetUp();
        // Needed inside the loop, since SetUp has just pointed the remembered file back at the
        // shipped one.
        RememberedLinetypeFile() =
            Utf16(Write("three.lin", "*ONE,new one\nA,1,-1\n*TWO,new two\nA,2,-2\n*THREE,new three\nA,3,-3\n"));
        for (const char16_t* name : {u"ONE", u"TWO", u"THREE"})
            ASSERT_TRUE(drawing->Linetypes().Add(name, u"A,.5,-.5", u"old"));
        int asked = 0;
        VzDbLinetype* linetype = nullptr;
        bool reloaded = false;
        const bool loaded = RunLoad([&](HWND) {
            MarkNames({u"ONE", u"TWO", u"THREE"});
            // The questions come after the dialog closed, in list order: ONE, THREE, TWO.
            for (int answer : c.answers) {
                // Queued while the dialog is still open, because the boxes appear before RunLoad
                // returns. The answer is captured by value, as the loop variable is gone by then,
                // and the counter by reference.
                ExpectDialog(kQuestionDialogId, [&asked, answer](HWND dialog) {
                    ++asked;
                    TestClick(dialog, answer);
                });
            }
        }, IDOK, linetype, reloaded);
        EXPECT_EQ(asked, c.asked);
        // All three names already exist, so nothing can be added and the dialog succeeds only if
        // something was reloaded.
        EXPECT_EQ(loaded, c.reloaded);
        EXPECT_EQ(reloaded, c.reloaded);
        const auto* two = static_cast<VzDbLinetype*>(drawing->Linetypes().FindByName(u"TWO"));
        // In the third case the answers go No to ONE, Yes to THREE and No to TWO: one linetype is
        // reloaded, yet TWO keeps its length of 1.
        EXPECT_DOUBLE_EQ(two->PatternLength(), c.twoLength > 0 ? c.twoLength : 1.0);
    }
}

TEST_F(LinetypeDialogsTest, SelectLinetypeOffersContinuousButNotByLayerOrByBlock) {
    VzDbLinetype* dashed = drawing->Linetypes().Add(u"Dashed", u"A,.5,-.25", u"Dashed __ __");
    VzDbLinetype* chosen = dashed;
    std::vector<std::u16string> names;
    ExpectDialogEnded(kSelectLinetypeDialogId, [&](HWND) {
        // The row's linetype is asked for its name while the dialog is open; the grid is not read
        // after it has closed.
        CQyGridWnd& grid = SelectLinetypeGrid();
        for (int i = 0; i < grid.ListCount(); ++i)
            names.push_back(static_cast<CSltRow*>(grid.GetRow(i))->Linetype()->GetName());
    }, kSelectLinetypeOkId);
    EXPECT_TRUE(RunSelectLinetypeDialog(nullptr, nullptr, *drawing, chosen));
    EXPECT_EQ(chosen, dashed);  // OK without a click: the linetype passed in
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Continuous", u"Dashed"}));
}

// The row of a linetype in the Select Linetype grid (-1: not listed).
int SelectIndexOf(const VzDbLinetype* linetype) {
    CQyGridWnd& grid = SelectLinetypeGrid();
    for (int i = 0; i < grid.ListCount(); ++i)
        if (static_cast<CSltRow*>(grid.GetRow(i))->Linetype() == linetype)
            return i;
    return -1;
}

double PreviewLength() {
    const VzLinetypePreview* preview = SelectLinetypePreview();
    // The end of the line along x serves as its length. The -1 for no preview or no line cannot be
    // mistaken for a real length.
    return preview && preview->Line() ? preview->Line()->seg.x2 : -1.0;
}

TEST_F(LinetypeDialogsTest, SelectLinetypePreviewFollowsTheRowAndOkGivesTheHighlightedOne) {
    VzDbLinetype* dashed = drawing->Linetypes().Add(u"Dashed", u"A,.5,-.25", u"Dashed __ __");
    // The pattern adds up to .5 + .25 + .5 + .25 + 0 + .25 = 1.75, the dot counting as 0; Dashed
    // has .5 + .25 = .75. The different sums tell the previews apart.
    VzDbLinetype* border = drawing->Linetypes().Add(u"Border", u"A,.5,-.25,.5,-.25,0,-.25", u"Border");
    ASSERT_TRUE(dashed && border);
    struct Seen {
        double length = 0.0;
    };
    Seen atOpen, afterKey, afterClick;
    // Opened on Dashed: the preview shows it; Up reaches Continuous (sorted: Border, Continuous, Dashed); a
    // click on Border chooses it.
    VzDbLinetype* chosen = dashed;
    ExpectDialogEnded(kSelectLinetypeDialogId, [&](HWND) {
        atOpen.length = PreviewLength();
        CQyGridWnd& grid = SelectLinetypeGrid();
        // Keys go to the grid's list window, which handles the movement, not to the dialog.
        TestKey(grid.ListWindow(), VK_UP);
        EXPECT_EQ(grid.CurrentRowIndex(), SelectIndexOf(drawing->Linetypes().FindContinuous()));
        afterKey.length = PreviewLength();
        // The cell is looked up after the key press, and the click lands just inside its upper
        // left corner.
        const VzRect cell = grid.CellRect(SelectIndexOf(border), 1);
        TestMouse(grid.ListWindow(), WM_LBUTTONDOWN, cell.left + 5, cell.top + 4);
        TestMouse(grid.ListWindow(), WM_LBUTTONUP, cell.left + 5, cell.top + 4);
        afterClick.length = PreviewLength();
    }, kSelectLinetypeOkId);
    EXPECT_TRUE(RunSelectLinetypeDialog(nullptr, nullptr, *drawing, chosen));
    EXPECT_EQ(chosen, border);
    EXPECT_DOUBLE_EQ(atOpen.length, 6.0);     // eight patterns of 0.75
    EXPECT_DOUBLE_EQ(afterKey.length, 1.0);   // Continuous: one unit
    EXPECT_DOUBLE_EQ(afterClick.length, 14.0);  // eight patterns of 1.75
    EXPECT_EQ(SelectLinetypePreview(), nullptr);  // gone with the dialog

    // A move with the keyboard alone is what OK gives back too.
    chosen = dashed;
    ExpectDialogEnded(kSelectLinetypeDialogId, [&](HWND) {
        TestKey(SelectLinetypeGrid().ListWindow(), VK_UP);
    }, kSelectLinetypeOkId);
    EXPECT_TRUE(RunSelectLinetypeDialog(nullptr, nullptr, *drawing, chosen));
    EXPECT_TRUE(chosen->IsContinuous());

    // ByLayer is not listed; OK without a move gives it back as it came, Cancel changes nothing.
    VzDbLinetype* byLayer = drawing->Linetypes().FindByLayer();
    chosen = byLayer;
    ExpectDialogEnded(kSelectLinetypeDialogId, [](HWND) {}, kSelectLinetypeOkId);
    EXPECT_TRUE(RunSelectLinetypeDialog(nullptr, nullptr, *drawing, chosen));
    EXPECT_EQ(chosen, byLayer);
    ExpectDialogEnded(kSelectLinetypeDialogId, [&](HWND) {
        // The highlighted row moves, but the reference is written on OK only, so Cancel leaves
        // ByLayer in it.
        TestKey(SelectLinetypeGrid().ListWindow(), VK_DOWN);
    }, 2);
    EXPECT_FALSE(RunSelectLinetypeDialog(nullptr, nullptr, *drawing, chosen));
    EXPECT_EQ(chosen, byLayer);
}

TEST_F(LinetypeDialogsTest, SelectLinetypePreviewWritesTheTextsOfAComplexLinetype) {
    // The text of the linetype is in a style of the edited drawing; the preview shows its letters, not dots.
    VzDbTextStyle* style = drawing->TextStyles().Add(u"Reseau", u"", false);
    style->SetFont(u"DejaVu Sans", true);
    // Without an outline font there would be no letters to count, so the test stops here with a
    // clear message instead of failing on the pixels.
    if (!style->Font() || !style->Font()->IsTrueType())
        GTEST_FAIL() << "no system face could be opened";
    VzDbLinetype* chosen = drawing->Linetypes().Add(u"Gaz", u"A,12,-1,[\"GAZ\",Reseau,S=2.5,X=0,Y=-1.25],-7", u"Gaz");
    ASSERT_TRUE(chosen);
    VzBitmap picture;
    ExpectDialogEnded(kSelectLinetypeDialogId, [&](HWND dialog) {
        // Lets the waiting paint messages through, so the preview is drawn before its picture is
        // taken.
        ProcessPendingEvents();
        EXPECT_TRUE(GrabWindow(GetDlgItem(dialog, kSelectLinetypePreviewId), picture));
        SaveDialogPicture(dialog, "select_linetype_text");
    }, 2);
    RunSelectLinetypeDialog(nullptr, nullptr, *drawing, chosen);
    // White pixels off the line's own row are the letters standing above and below it.
    int bestRow = -1, bestCount = 0, all = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        int count = 0;
        for (int x = 0; x < picture.Width(); ++x)
            count += picture.PixelColor(x, y) == VzLinetypePreview::kForeground;
        all += count;
        // The row with the most such pixels is taken as the line itself, as its dashes run along
        // one row. Strictly greater keeps the first of equal rows, and a picture without any
        // leaves bestRow at -1, which the assertion below catches.
        if (count > bestCount)
            bestRow = y, bestCount = count;
    }
    ASSERT_GE(bestRow, 0);
    // What is left after taking away the line's row must exceed 80 pixels, that is more than 10
    // for each text on average; dots alone would not reach this.
    EXPECT_GT(all - bestCount, 8 * 10);  // eight texts of three letters
}

TEST_F(LinetypeDialogsTest, SelectLinetypeKeepsItsPlaceAndLaysThePreviewUnderTheGrid) {
    VzDbLinetype* chosen = drawing->Linetypes().Add(u"Dashed", u"A,.5,-.25", u"Dashed __ __");
    VzRect first, second, grid, preview, ok, client;
    ExpectDialogEnded(kSelectLinetypeDialogId, [&](HWND dialog) {
        first = WindowRect(dialog);
        // With no place remembered yet, the first opening is centred on the screen.
        ExpectCentredOn(dialog, ScreenRect());
        GetClientRect(dialog, &client);
        grid = ItemRectInDialog(dialog, kSelectLinetypeGridId);
        preview = ItemRectInDialog(dialog, kSelectLinetypePreviewId);
        ok = ItemRectInDialog(dialog, kSelectLinetypeOkId);
        SaveDialogPicture(dialog, "select_linetype");
        // Moved by different amounts across and down, so that swapped coordinates would be
        // noticed; the size stays the same.
        MoveWindow(dialog, first.left + 37, first.top + 23, first.Width(), first.Height(), true);
    }, 2);
    RunSelectLinetypeDialog(nullptr, nullptr, *drawing, chosen);
    // The second run only reads its place. The first ended with Cancel, so the place is kept
    // whichever way the dialog is closed here.
    ExpectDialogEnded(kSelectLinetypeDialogId, [&](HWND dialog) { second = WindowRect(dialog); }, 2);
    RunSelectLinetypeDialog(nullptr, nullptr, *drawing, chosen);
    EXPECT_EQ(second.left, first.left + 37);
    EXPECT_EQ(second.top, first.top + 23);
    EXPECT_EQ(second.Width(), first.Width());
    // The grid, then the preview as wide as the grid, then the buttons; nothing outside the client area.
    EXPECT_EQ(preview.left, grid.left);
    EXPECT_EQ(preview.right, grid.right);
    EXPECT_GT(grid.Height(), 100);
    // The 4 pixels are the least gap accepted between grid and preview, and again between preview
    // and buttons; larger gaps pass too.
    EXPECT_GE(preview.top, grid.bottom + 4);
    EXPECT_GE(preview.Height(), 30);
    EXPECT_GE(ok.top, preview.bottom + 4);
    EXPECT_LE(ok.bottom, client.bottom);
    EXPECT_LE(preview.right, client.right);
}

}  // namespace linetype_dialogs_test
