// The hatch dialogs and the fill style dialog: the pattern list read from the current pattern file, the
// record they fill (OK) or leave (Cancel, close box), the angle and scale fields and the density, another
// pattern file picked with "...", the preview's picture of the pattern and angle chosen, and their French
// texts (pictures saved when VZ_SCREENSHOT_DIR is set).

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <unistd.h>

#include "database/drawing.h"
#include "database/filling.h"
#include "database/units_record.h"
#include "dialog_test_support.h"
#include "dialogs/dialog_view.h"
#include "dialogs/fill_style_dialog.h"
#include "dialogs/hatch_dialogs.h"
#include "dialogs/hatch_preview.h"
#include "entities/hatch/hatch.h"
#include "entities/hatch/hatch_pattern_file.h"
#include "entities/hatch/hatch_pattern_places.h"
#include "file_dialog_script.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "test_paths.h"

namespace hatch_dialogs_test {
namespace {

using namespace hatch_dialog_ids;
// The record and the preview take angles in radians while the dialog's field shows degrees, so the
// tests convert with kPi / 180.
constexpr double kPi = std::numbers::pi;

class HatchDialogsTest : public DialogTest {
protected:
    // The dialog state, the kept window place and the engine globals outlive a single test, so
    // they are put into a known state before each one. The angular settings matter too: with them
    // an angle of 30 degrees reads "30.0" in the field, which the tests compare as text.
    void SetUp() override {
        DialogTest::SetUp();
        HatchDialogsState().Reset();
        FillStyleDialogPlace() = VzKeptPlace{};
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        SetAngularUnits(drawing->units, 0);
        SetAngularPrecision(drawing->units, 1);
        SetAngleBase(drawing->units, 0.0);
        drawing->units.anglesClockwise = 0;
        // The view only borrows the drawing. The fixture owns it and declares it before the view,
        // so it is destroyed after the view.
        view.drawing = drawing.get();
        // Taken before the global is pointed at the test's own file, because TearDown puts this
        // value back.
        savedFile_ = EngineGlobals().defaultHatchPatternFile;
        // The process id in the name keeps test processes running at the same time from writing
        // to, or removing, each other's files.
        folder_ = std::filesystem::temp_directory_path() / ("vz_hatch_dlg_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        // The last header has no line end.
        file_ = Write("main.pat", "*LINES,Horizontal lines\n0, 0,0, 0,2\n*GRID,Grid\r\n0, 0,0, 0,4\n90, 0,0, 0,4\n*BRICK");
        // The leading ";" line must give no entry: a dialog that reads this file lists the solid
        // entry and ZIG, two in all.
        other_ = Write("other.pat", ";\n*ZIG,Zig\n45, 0,0, 0,1\n");
        EngineGlobals().defaultHatchPatternFile = file_;
        // The area is 80 wide and 60 high. The expected densities in the tests are worked out from
        // the larger side, so changing this box changes them.
        prm.BoundaryBox = CGeLine{0, 0, 80, 60};
    }
    // Undoes what a test may leave in the process-wide state, including French texts it loaded, so
    // that the next test starts from the default texts and the former pattern file.
    void TearDown() override {
        EngineGlobals().defaultHatchPatternFile = savedFile_;
        HatchDialogsState().Reset();
        std::filesystem::remove_all(folder_);
        SetDefaultTexts();
        DialogTest::TearDown();
    }
    // Binary mode keeps the bytes as given, so the mix of "\n" and "\r\n" and the missing last
    // line end reach the reader unchanged. The stream is a temporary that closes at the end of its
    // statement, so the file is complete before its path is returned.
    std::u16string Write(const std::string& name, const std::string& text) {
        std::ofstream(folder_ / name, std::ios::binary) << text;
        return FromUtf8((folder_ / name).string());
    }
    // The script has to be registered first, because RunHatchDialog comes back only once the
    // dialog has closed. `act` works on the open dialog, then `end` is the way it is closed: IDOK,
    // IDCANCEL, or 0 for the close box. The result is true for OK and false for the other two.
    bool RunHatch(const std::function<void(HWND)>& act, int end = IDOK) {
        ExpectDialogEnded(kHatchDialogId, act, end);
        return RunHatchDialog(&view, prm);
    }
    // Reads the texts in the order the control shows them, which can differ from the order in the
    // file. A combo box and a list box answer different messages, so `combo` must be false for a
    // list box. The messages take no buffer size, so an entry has to fit in 300 characters with
    // its end mark.
    static std::vector<std::u16string> Entries(HWND dialog, int id, bool combo = true) {
        std::vector<std::u16string> out;
        const intptr_t n = SendDlgItemMessage(dialog, id, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
        for (intptr_t i = 0; i < n; ++i) {
            char16_t buffer[300] = {};
            SendDlgItemMessage(dialog, id, combo ? CB_GETLBTEXT : LB_GETTEXT, uintptr_t(i), reinterpret_cast<intptr_t>(buffer));
            out.emplace_back(buffer);
        }
        return out;
    }
    // Finds an entry by its whole text, since its position depends on how the dialog sorts the
    // list. Starting at -1 searches from the top, and -1 comes back when nothing matches. The view
    // is copied into a string to get an ending zero; that temporary lives until the message has
    // been handled.
    static int Index(HWND dialog, std::u16string_view entry) {
        return int(SendDlgItemMessage(dialog, kPatternCombo, CB_FINDSTRINGEXACT, uintptr_t(-1),
                                      reinterpret_cast<intptr_t>(std::u16string(entry).c_str())));
    }
    static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)); }

    std::unique_ptr<VzDrawing> drawing;
    VzDialogView view;
    // Successive runs of the dialog within one test share this record, so a later run starts from
    // what an earlier OK stored. Each test gets a new fixture object and with it a fresh record.
    VzHatchParams prm;
    std::filesystem::path folder_;
    std::u16string file_, other_, savedFile_;
};

// ---- the pattern list -----------------------------------------------------------------------------------

TEST_F(HatchDialogsTest, PatternEntriesKeepTheirWholeTextWhetherTheLineEndsOrNot) {
    // The reader keeps the file's order and drops the "*" and the line end, "\r" included, so the
    // GRID header gives "GRID,Grid". The solid entry is put in front of what the file holds.
    EXPECT_EQ(ReadPatternEntries(file_),
              (std::vector<std::u16string>{u"  *SOLID*", u"LINES,Horizontal lines", u"GRID,Grid", u"BRICK"}));
    // A file that cannot be read still gives the solid entry, so the list is not left empty.
    EXPECT_EQ(ReadPatternEntries(u"/no/such/file.pat"), (std::vector<std::u16string>{u"  *SOLID*"}));
    EXPECT_EQ(PatternNameOfEntry(u"LINES,Horizontal lines"), u"LINES");
    EXPECT_EQ(PatternNameOfEntry(u"BRICK"), u"BRICK");
    // The solid fill has no pattern name: the empty string stands for it wherever a name is stored
    // or passed.
    EXPECT_EQ(PatternNameOfEntry(kSolidPatternEntry), u"");
}

// The names are compared exactly and in order, while the descriptions are searched for English
// words. That search starts at the comma, so the pattern names are not tested. "rick" catches both
// "Brick" and "brick", and an entry without a comma passes because a search from npos finds
// nothing.
TEST_F(HatchDialogsTest, ShippedPatternsKeepTheirNamesAndDescribeThemselvesInFrench) {
    const std::vector<std::u16string> entries =
        ReadPatternEntries(FromUtf8(std::string(kVzTestSourceDir) + "/data/hatches.pat"));
    std::vector<std::u16string> names;
    for (const std::u16string& entry : entries)
        names.push_back(PatternNameOfEntry(entry));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"", u"LINE", u"VLINE", u"DIAG", u"DIAG2", u"DIAGW", u"DASH", u"NET",
                                                  u"NET45", u"CROSS", u"BRICK", u"BRICK2", u"SQUARE", u"DOTS", u"DOTS2",
                                                  u"STEEL", u"EARTH"}));
    ASSERT_EQ(entries.size(), names.size());
    EXPECT_EQ(entries[6], u"DASH,Lignes horizontales en tirets");
    EXPECT_EQ(entries[11], u"BRICK2,Grandes briques en panneresses");
    // No description is left in English.
    for (const std::u16string& entry : entries)
        for (std::u16string_view word : {u"lines", u"Lines", u"rick", u"grid", u"dots", u"Small", u"Widely", u"Earth"})
            EXPECT_EQ(entry.find(word, entry.find(u',')), std::u16string::npos) << ToUtf8(entry);
}

// ---- "Hatch" --------------------------------------------------------------------------------------------

TEST_F(HatchDialogsTest, HatchDialogListsThePatternsAndStoresWhatIsChosenAndTyped) {
    prm.Angle = 30 * kPi / 180;
    prm.Scale = 1.5;
    std::vector<std::u16string> entries;
    std::u16string density, solidDensity;
    // Starts as true, the value that fails, so the check after the run passes only if the callback
    // really read the fields.
    bool solidAngleOn = true;
    EXPECT_TRUE(RunHatch([&](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"Hatch");
        EXPECT_EQ(GetDlgItemText(dialog, kFileEdit), file_);
        EXPECT_EQ(GetDlgItemText(dialog, kAngleEdit), u"30.0");
        EXPECT_EQ(GetDlgItemText(dialog, kScaleEdit), u"1.5");
        entries = Entries(dialog, kPatternCombo);
        // At first the solid entry: no angle, no scale, no density.
        EXPECT_EQ(SendDlgItemMessage(dialog, kPatternCombo, CB_GETCURSEL, 0, 0), 0);
        solidAngleOn = Enabled(dialog, kAngleEdit) || Enabled(dialog, kScaleEdit);
        solidDensity = GetDlgItemText(dialog, kDensityText);
        ASSERT_TRUE(TestSelect(dialog, kPatternCombo, Index(dialog, u"GRID,Grid")));
        EXPECT_TRUE(Enabled(dialog, kAngleEdit));
        TestType(dialog, kScaleEdit, u"0.5");
        // The larger side of the area, 80, over the pattern's size 4 and the scale.
        density = GetDlgItemText(dialog, kDensityText);
        // A full turn is taken off on the way to the record: 400 - 360 = 40 degrees, checked below
        // in radians.
        TestType(dialog, kAngleEdit, u"400");
    }));
    // The dialog sorts the entries, unlike the file, where BRICK comes last. The two leading
    // spaces of the solid entry keep it first.
    EXPECT_EQ(entries, (std::vector<std::u16string>{u"  *SOLID*", u"BRICK", u"GRID,Grid", u"LINES,Horizontal lines"}));
    EXPECT_FALSE(solidAngleOn);
    EXPECT_EQ(solidDensity, u" ");
    EXPECT_EQ(density, u"Density = 40");
    EXPECT_EQ(prm.PatternName, u"GRID");
    EXPECT_DOUBLE_EQ(prm.Scale, 0.5);
    EXPECT_NEAR(prm.Angle, 40 * kPi / 180, 1e-12);
    EXPECT_EQ(prm.PatternFile, file_);
    // The position in the sorted list is kept, not the one in the file: GRID is at 2, after the
    // solid entry and BRICK.
    EXPECT_EQ(HatchDialogsState().keptIndex, 2);
}

TEST_F(HatchDialogsTest, HatchDialogReadsBadNumbersWithoutAMessageAndCancelKeepsTheRecord) {
    // Text that is not a number reads 0 and is kept; a negative scale is ignored.
    EXPECT_TRUE(RunHatch([&](HWND dialog) {
        ASSERT_TRUE(TestSelect(dialog, kPatternCombo, Index(dialog, u"LINES,Horizontal lines")));
        TestType(dialog, kScaleEdit, u"abc");
        // With the scale read as 0 there is no density to work out, so stars stand in its place.
        EXPECT_EQ(GetDlgItemText(dialog, kDensityText), u"Density = ***");
    }));
    EXPECT_EQ(prm.Scale, 0.0);
    prm.Scale = 2.0;
    // This run chooses no pattern. It relies on the dialog opening on LINES, kept from the run
    // before.
    EXPECT_TRUE(RunHatch([&](HWND dialog) { TestType(dialog, kScaleEdit, u"-3"); }));
    EXPECT_EQ(prm.Scale, 2.0);
    // The kept entry is offered again; Cancel and the close box change nothing of the record.
    int offered = -1;
    EXPECT_FALSE(RunHatch([&](HWND dialog) {
        offered = int(SendDlgItemMessage(dialog, kPatternCombo, CB_GETCURSEL, 0, 0));
        ASSERT_TRUE(TestSelect(dialog, kPatternCombo, 0));
        TestType(dialog, kScaleEdit, u"9");
    }, IDCANCEL));
    // LINES is the fourth entry of the sorted list, so its kept position is 3.
    EXPECT_EQ(offered, 3);
    EXPECT_EQ(prm.PatternName, u"LINES");
    EXPECT_EQ(prm.Scale, 2.0);
    // Ending with 0 stands for the close box, which must act like Cancel.
    EXPECT_FALSE(RunHatch([&](HWND dialog) { TestType(dialog, kScaleEdit, u"9"); }, 0));
    EXPECT_EQ(prm.Scale, 2.0);
    // A kept position past the list opens on the solid entry.
    HatchDialogsState().keptIndex = 5;
    // The list has four entries, positions 0 to 3, so the kept 5 fits none of them. Starting from
    // -1 shows whether the callback ran at all.
    int first = -1;
    RunHatch([&](HWND dialog) { first = int(SendDlgItemMessage(dialog, kPatternCombo, CB_GETCURSEL, 0, 0)); }, IDCANCEL);
    EXPECT_EQ(first, 0);
}

TEST_F(HatchDialogsTest, AnotherPatternFileBecomesCurrentAndTheListStartsOnSolid) {
    std::vector<std::u16string> entries;
    int chosen = -1;
    EXPECT_TRUE(RunHatch([&](HWND dialog) {
        // GRID, at position 2, is chosen before the file is changed. The new list has only two
        // entries, so the old position could not be carried over and the selection must go back to
        // 0.
        ASSERT_TRUE(TestSelect(dialog, kPatternCombo, Index(dialog, u"GRID,Grid")));
        // The answer has to be waiting before the click, because the file prompt opens and closes
        // while the click is being handled. The prompt is offered the bare file name, without its
        // folder.
        ExpectFileDialog([&](VzFileDialogRequest& r) {
            EXPECT_EQ(r.filter, u"Hatch pattern file  (*.pat)|*.pat|");
            EXPECT_EQ(r.defaultExt, u"pat");
            EXPECT_TRUE(r.fileMustExist);
            EXPECT_EQ(r.path, u"main.pat");
        }, other_);
        TestClick(dialog, kFileButton);
        entries = Entries(dialog, kPatternCombo);
        chosen = int(SendDlgItemMessage(dialog, kPatternCombo, CB_GETCURSEL, 0, 0));
        EXPECT_EQ(GetDlgItemText(dialog, kFileEdit), other_);
        ASSERT_TRUE(TestSelect(dialog, kPatternCombo, 1));
    }));
    EXPECT_EQ(entries, (std::vector<std::u16string>{u"  *SOLID*", u"ZIG,Zig"}));
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(prm.PatternName, u"ZIG");
    EXPECT_EQ(prm.PatternFile, other_);
    EXPECT_EQ(EngineGlobals().defaultHatchPatternFile, other_);
}

TEST_F(HatchDialogsTest, WithoutAPatternFileOneIsAskedForFirstAndItsFolderBecomesTheSupportFolder) {
    EngineGlobals().defaultHatchPatternFile = u"";
    const std::u16string support = EngineGlobals().supportFolder;
    std::u16string openedIn;
    // The empty answer stands for a cancelled prompt.
    ExpectFileDialog([&](VzFileDialogRequest& r) { openedIn = r.folder; }, u"");
    // No hatch dialog is expected here, so the function is called directly rather than through
    // RunHatch: a cancelled prompt returns false without opening the dialog.
    EXPECT_FALSE(RunHatchDialog(&view, prm));
    EXPECT_EQ(openedIn, support);  // the dialog starts in the support folder
    EXPECT_EQ(EngineGlobals().defaultHatchPatternFile, u"");
    EXPECT_EQ(EngineGlobals().supportFolder, support);  // a cancelled prompt changes nothing
    // The prompt comes before the hatch dialog, so its answer is set up before RunHatch registers
    // the dialog's script.
    ExpectFileDialog(nullptr, other_);
    std::vector<std::u16string> entries;
    EXPECT_TRUE(RunHatch([&](HWND dialog) { entries = Entries(dialog, kPatternCombo); }));
    EXPECT_EQ(entries.size(), 2u);
    EXPECT_EQ(prm.PatternFile, other_);
    // Pattern files named without a folder now come from the folder the user chose.
    EXPECT_EQ(HatchPatternPlaces().supportFolder, FromUtf8(folder_.string()));
    std::u16string text;
    // The user picked other.pat, yet main.pat is found by its bare name, because both lie in the
    // folder that has become the support folder.
    EXPECT_TRUE(ReadHatchPatternFile(u"main.pat", HatchPatternPlaces().supportFolder, u"GRID", text));
    // TearDown puts back the pattern file but not the support folder, so the test that changes it
    // restores it here.
    EngineGlobals().supportFolder = support;
}

// ---- the preview ----------------------------------------------------------------------------------------

// The share of lit pixels in the rows and in the columns of the picture that are lit over more than half
// their length: horizontal lines light whole rows, vertical ones whole columns.
struct LitLines {
    // `rows` and `columns` are counts of lines found, while `lit` is a share from 0 to 1 of the
    // whole picture.
    int rows = 0, columns = 0;
    double lit = 0;
};
// A pixel of any colour but the background counts as lit. In a picture 200 wide, a row needs more
// than 100 lit pixels to count, so an upright line crossing it adds too little to matter. The
// picture must not be empty, as the share divides by its area.
LitLines Lit(const VzBitmap& picture) {
    LitLines out;
    const int w = picture.Width(), h = picture.Height();
    std::vector<int> perRow(size_t(h), 0), perColumn(size_t(w), 0);
    int total = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (picture.PixelColor(x, y) != VzHatchPreview::kBackground) {
                ++perRow[size_t(y)], ++perColumn[size_t(x)], ++total;
            }
    out.rows = int(std::count_if(perRow.begin(), perRow.end(), [w](int n) { return n > w / 2; }));
    out.columns = int(std::count_if(perColumn.begin(), perColumn.end(), [h](int n) { return n > h / 2; }));
    out.lit = double(total) / (w * h);
    return out;
}

TEST_F(HatchDialogsTest, PreviewDrawsThePatternAtTheAngleChosenOrSolid) {
    VzHatchPreview preview(RGB(255, 255, 0));
    preview.SetArea(200, 100);
    // One family of lines at angle 0, spaced 2 units apart, the same as LINES in the test's main
    // file.
    const std::vector<VzHatchPatternLine> lines = {VzHatchPatternLine{0.0, 0, 0, 0, 2.0}};
    // The same preview is used for each picture, so each Show must replace the pattern and angle
    // before it. An empty list of lines is what makes the fill solid; the name passed stays
    // "LINES" either way.
    const auto picture = [&](double angle, bool solid) {
        preview.Show(solid ? std::vector<VzHatchPatternLine>{} : lines, u"LINES", angle);
        VzBitmap bitmap(200, 100, 0xFF808080u);
        VzDC dc(bitmap);
        preview.Paint(dc, VzRect{0, 0, 200, 100});
        return bitmap;
    };
    // About five repeats of the pattern across the width: lines 200 / 5.123 pixels apart, shown at 0.95.
    const LitLines flat = Lit(picture(0.0, false));
    // The spacing comes to about 39 * 0.95 = 37 pixels, so a height of 100 holds two or three
    // lines. The bounds leave room for where the first one falls.
    EXPECT_GE(flat.rows, 2);
    EXPECT_LE(flat.rows, 4);
    EXPECT_EQ(flat.columns, 0);
    const LitLines upright = Lit(picture(kPi / 2, false));
    // Turned upright, the same lines spread over the width of 200 pixels, which holds five or six
    // of them.
    EXPECT_GE(upright.columns, 4);
    EXPECT_LE(upright.columns, 7);
    EXPECT_EQ(upright.rows, 0);
    EXPECT_GT(Lit(picture(0.0, true)).lit, 0.85);
    // Width over spacing over repeats: 200 / 2 / 5.123 is about 19.5. The last picture shown was
    // the solid one, yet the scale expected is still the one worked out for the lines.
    EXPECT_NEAR(preview.Hatch()->GetScale(), 200 / 2.0 / VzHatchPreview::kRepeatsAcross, 1e-9);
}

// What the preview control shows on the screen once the dialog has handled the choice, for the patterns of
// the shipped pattern file chosen one after the other in the list `listId`.
std::vector<VzBitmap> ShownPreviews(HWND dialog, int listId, const std::vector<std::u16string>& names) {
    const bool combo = listId == kPatternCombo;
    const intptr_t count = SendDlgItemMessage(dialog, listId, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    std::vector<VzBitmap> out;
    for (const std::u16string& name : names) {
        int index = -1;
        for (intptr_t i = 0; i < count && index < 0; ++i) {
            char16_t entry[300] = {};
            SendDlgItemMessage(dialog, listId, combo ? CB_GETLBTEXT : LB_GETTEXT, uintptr_t(i), reinterpret_cast<intptr_t>(entry));
            if (PatternNameOfEntry(entry) == name)
                index = int(i);
        }
        EXPECT_GE(index, 0) << ToUtf8(name);
        // When the name was not found, the first entry is chosen instead of -1, so the loop goes
        // on and still returns one picture per name.
        EXPECT_TRUE(TestSelect(dialog, listId, std::max(index, 0)));
        // The control repaints through pending events, so these have to run before the window is
        // grabbed, or the picture could still show the choice before.
        ProcessPendingEvents();
        VzBitmap picture;
        EXPECT_TRUE(GrabShownWindow(GetDlgItem(dialog, kPreview), picture));
        out.push_back(std::move(picture));
    }
    return out;
}

// The columns of the picture lit over more than a third of their height.
int UprightColumns(const VzBitmap& picture) {
    int out = 0;
    for (int x = 0; x < picture.Width(); ++x) {
        int lit = 0;
        for (int y = 0; y < picture.Height(); ++y)
            lit += picture.PixelColor(x, y) != VzHatchPreview::kBackground;
        out += lit * 3 > picture.Height();
    }
    return out;
}

// Dashed horizontal lines, then bricks (horizontal courses and short upright joints), then the solid fill,
// each shown as soon as it is chosen.
void ExpectPreviewsFollowTheChoice(const std::vector<VzBitmap>& shown) {
    // The pictures are read by position, in the order dashes, bricks, solid, so a different number
    // has to stop the check here.
    ASSERT_EQ(shown.size(), 3u);
    for (const VzBitmap& picture : shown)
        ASSERT_GT(picture.Width() * picture.Height(), 1000);
    const LitLines dash = Lit(shown[0]), brick = Lit(shown[1]), solid = Lit(shown[2]);
    // The lower bound shows that something was drawn, the upper one that it is not a filled area.
    EXPECT_GT(dash.lit, 0.002);
    EXPECT_LT(dash.lit, 0.1);
    EXPECT_GE(dash.rows, 1);
    EXPECT_EQ(dash.columns, 0);
    EXPECT_GT(brick.lit, dash.lit * 1.5);
    EXPECT_LT(brick.lit, 0.2);
    EXPECT_GE(brick.rows, 2);
    EXPECT_EQ(UprightColumns(shown[0]), 0);
    EXPECT_GE(UprightColumns(shown[1]), 2);  // the joints, every other course
    EXPECT_GT(solid.lit, 0.85);
    // Counts the pixels that differ over the area both pictures share. More than one in fifty must
    // differ, which fails if the second picture still shows the first pattern.
    int differ = 0;
    for (int y = 0; y < shown[0].Height() && y < shown[1].Height(); ++y)
        for (int x = 0; x < shown[0].Width() && x < shown[1].Width(); ++x)
            differ += shown[0].PixelColor(x, y) != shown[1].PixelColor(x, y);
    EXPECT_GT(differ, shown[0].Width() * shown[0].Height() / 50);
}

TEST_F(HatchDialogsTest, BothDialogsShowEachPatternAtOnceWhenItIsChosen) {
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    EngineGlobals().defaultHatchPatternFile = FromUtf8(std::string(kVzTestSourceDir) + "/data/hatches.pat");
    // The empty name comes last and stands for the solid fill.
    const std::vector<std::u16string> order = {u"DASH", u"BRICK", u""};
    std::vector<VzBitmap> hatch, select;
    RunHatch([&](HWND dialog) {
        hatch = ShownPreviews(dialog, kPatternCombo, order);
        for (const char16_t* longest : {u"BRICK2", u"DIAG", u"STEEL"}) {
            ShownPreviews(dialog, kPatternCombo, {longest});
            SaveDialogPicture(dialog, "hatch_dialog_shipped_" + ToUtf8(longest) + "_fr");
        }
    }, IDCANCEL);
    {
        // The block ends this trace before the second dialog is checked, so a failure there does
        // not carry both labels.
        SCOPED_TRACE("Hatch");
        ExpectPreviewsFollowTheChoice(hatch);
    }
    std::u16string name = u"NET";  // the dialog opens on another pattern
    ExpectDialogEnded(kSelectHatchPatternDialogId, [&](HWND dialog) {
        select = ShownPreviews(dialog, kPatternList, order);
        ShownPreviews(dialog, kPatternList, {u"DIAG"});
        SaveDialogPicture(dialog, "hatch_select_shipped_patterns_fr");
    }, IDCANCEL);
    RunSelectHatchPatternDialog(nullptr, &view, name);
    SCOPED_TRACE("Select Hatch Pattern");
    ExpectPreviewsFollowTheChoice(select);
}

// ---- "Select Hatch Pattern" -----------------------------------------------------------------------------

TEST_F(HatchDialogsTest, SelectPatternPreselectsTheNameAndGivesTheChosenName) {
    // The name is given in small letters to show that the entry is found whatever the case: GRID,
    // at position 2 of the sorted list.
    std::u16string name = u"grid";
    int offered = -1;
    std::vector<std::u16string> entries;
    ExpectDialogEnded(kSelectHatchPatternDialogId, [&](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"Select Hatch Patten");
        entries = Entries(dialog, kPatternList, false);
        offered = int(SendDlgItemMessage(dialog, kPatternList, LB_GETCURSEL, 0, 0));
        ASSERT_TRUE(TestSelect(dialog, kPatternList, 3));
    }, IDOK);
    EXPECT_TRUE(RunSelectHatchPatternDialog(nullptr, &view, name));
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(entries[2], u"GRID,Grid");
    EXPECT_EQ(name, u"LINES");
    // Solid gives the empty name; Cancel keeps what was there.
    ExpectDialogEnded(kSelectHatchPatternDialogId, [](HWND dialog) { TestSelect(dialog, kPatternList, 0); }, IDOK);
    EXPECT_TRUE(RunSelectHatchPatternDialog(nullptr, &view, name));
    EXPECT_EQ(name, u"");
    name = u"BRICK";
    // Another entry than BRICK is selected before Cancel, so a name written too early would show.
    ExpectDialogEnded(kSelectHatchPatternDialogId, [](HWND dialog) { TestSelect(dialog, kPatternList, 3); }, IDCANCEL);
    EXPECT_FALSE(RunSelectHatchPatternDialog(nullptr, &view, name));
    EXPECT_EQ(name, u"BRICK");
}

// ---- "Fill Style" ---------------------------------------------------------------------------------------

TEST_F(HatchDialogsTest, FillStyleListsTheDrawingsStylesAndEnterDoesNotCloseIt) {
    // The default drawing already has two styles, so this one becomes the third, at position 2,
    // and is the one the dialog must offer.
    VzDbFilling* cross = drawing->Fillings().Add(u"Cross", kVzFillUser);
    ASSERT_NE(cross, nullptr);
    VzDbFilling* chosen = nullptr;
    std::vector<std::u16string> names;
    int offered = -1;
    ExpectDialogEnded(kFillStyleDialogId, [&](HWND dialog) {
        names = Entries(dialog, fill_style_ids::kStyleList);
        offered = int(SendDlgItemMessage(dialog, fill_style_ids::kStyleList, CB_GETCURSEL, 0, 0));
        // Enter must leave the dialog running. It is closed by the kApply button afterwards, once
        // the first style has been selected.
        TestKey(dialog, VK_RETURN, u'\r');
        EXPECT_TRUE(IsDialogRunning(dialog));
        ASSERT_TRUE(TestSelect(dialog, fill_style_ids::kStyleList, 0));
    }, fill_style_ids::kApply);
    EXPECT_TRUE(RunFillStyleDialog(&view, cross, chosen));
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[2], u"Cross");
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(chosen, drawing->Fillings().FirstFilling());
    // Escape gives false and nothing.
    chosen = nullptr;
    // Escape closes the dialog by itself, so the script is registered without a way to end it.
    ExpectDialog(kFillStyleDialogId, [](HWND dialog) { TestKey(dialog, VK_ESCAPE); });
    EXPECT_FALSE(RunFillStyleDialog(&view, cross, chosen));
    EXPECT_EQ(chosen, nullptr);
}

// ---- French texts and pictures --------------------------------------------------------------------------

TEST_F(HatchDialogsTest, FrenchTextsAndPictures) {
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    // With a scale of 1 the density is 80 / (4 * 1) = 20, checked below with its French label.
    prm.Angle = 0.5;
    prm.Scale = 1.0;
    std::u16string caption, density;
    RunHatch([&](HWND dialog) {
        caption = GetWindowText(dialog);
        EXPECT_EQ(GetDlgItemText(dialog, kFileLabel), u"Fichier :");
        EXPECT_EQ(GetDlgItemText(dialog, kPatternLabel), u"Motif :");
        EXPECT_EQ(GetDlgItemText(dialog, kPreviewGroup), u"Aperçu");
        EXPECT_EQ(GetDlgItemText(dialog, kScaleLabel), u"Échelle :");
        EXPECT_EQ(GetDlgItemText(dialog, IDCANCEL), u"Annuler");
        // The entries come from the test's own pattern file, so they read the same whichever texts
        // are loaded.
        ASSERT_TRUE(TestSelect(dialog, kPatternCombo, Index(dialog, u"GRID,Grid")));
        density = GetDlgItemText(dialog, kDensityText);
        SaveDialogPicture(dialog, "hatch_dialog_fr");
    }, IDCANCEL);
    EXPECT_EQ(caption, u"Hachure");
    EXPECT_EQ(density, u"Densité = 20");
    std::u16string name = u"LINES";
    ExpectDialogEnded(kSelectHatchPatternDialogId, [&](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"Choisir un motif de hachure");
        SaveDialogPicture(dialog, "hatch_select_pattern_fr");
    }, IDCANCEL);
    RunSelectHatchPatternDialog(nullptr, &view, name);
    VzDbFilling* chosen = nullptr;
    ExpectDialogEnded(kFillStyleDialogId, [&](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"Choisir le style de remplissage");
        EXPECT_EQ(GetDlgItemText(dialog, fill_style_ids::kStyleLabel), u"Style :");
        SaveDialogPicture(dialog, "fill_style_dialog_fr");
    }, IDCANCEL);
    // No current style is passed, which the dialog must accept. The result is not used, since the
    // run is for the texts and the picture.
    RunFillStyleDialog(&view, nullptr, chosen);
}

}  // namespace
}  // namespace hatch_dialogs_test
