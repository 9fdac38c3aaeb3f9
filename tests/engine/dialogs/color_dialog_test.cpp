// Select Color: typed colours, true and index colours, ByLayer and ByBlock, the palette cells, the colour
// chooser, the palette menu, Help, the kept place.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "database/color_text.h"
#include "database/drawing.h"
#include "dialog_test_support.h"
#include "dialogs/color_dialog.h"
#include "dialogs/dialog_view.h"
#include "platform/bitmap.h"

namespace {

namespace fs = std::filesystem;

// Control ids of the dialog under test. The palette is split over two fields: indexes 10 to 249
// have their cells in 105, the others, such as 5 or 252, in 106.
constexpr int kTrueRadio = 101;
constexpr int kIndexRadio = 102;
constexpr int kChooseTrue = 103;
constexpr int kLargePalette = 105;
constexpr int kSmallPalette = 106;
constexpr int kRgbText = 107;
constexpr int kByLayer = 108;
constexpr int kByBlock = 109;
constexpr int kActiveText = 111;
constexpr int kColorEdit = 113;
// Sets the top bit over the index, so PaletteColor(1) is 0x80000001. RGB leaves the top byte zero,
// which keeps a palette index apart from a true colour even when the low bits agree.
constexpr uint32_t PaletteColor(int n) { return 0x80000000u + static_cast<uint32_t>(n); }

// Each case scripts one session through Run and then looks at the colour variable it passed in.
// The palette is shared state that outlives a dialog, so it is put back on both sides of a case.
class ColorDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        LoadDefaultPalette();
    }
    void TearDown() override {
        // Undoes the SetPaletteEntry calls and palette loads of the case just run, so that they
        // don't reach later ones.
        LoadDefaultPalette();
        DialogTest::TearDown();
    }
    // Runs the dialog on `color`; the script acts and ends it (or leaves it to `end`).
    bool Run(uint32_t& color, bool allow, const std::function<void(HWND)>& act, int end = IDOK,
             const VzDialogView* v = nullptr) {
        // The script has to be registered first, because the dialog opens and ends inside the next
        // call. A script that only changes something leaves the ending to `end`; one that has
        // already clicked Cancel or pressed Escape decides the result itself.
        ExpectDialogEnded(kSelectColorDialogId, act, end);
        return RunSelectColorDialog(nullptr, v, color, allow);
    }
    // The edit field doubles as the display of the current choice: radio buttons, cell clicks and
    // the colour chooser all rewrite it. The cases read it to learn what is chosen while the
    // dialog is still open.
    static std::u16string Typed(HWND dialog) { return GetDlgItemText(dialog, kColorEdit); }

    // The centre of a palette cell and points on its borders, in the dialog's client coordinates.
    static VzRect CellInDialog(HWND dialog, int index) {
        // An index outside 10 to 249 is looked up in the small field. Index 0 has no cell there
        // either and gives an empty rectangle, so callers pass 1 to 255.
        const int field = index >= 10 && index <= 249 ? kLargePalette : kSmallPalette;
        const VzRect item = ItemRectInDialog(dialog, field);
        // The cell functions work from a field placed at 0,0. The field's own offset is added
        // afterwards: a cell at left 2 in a field at x = 40 is at 42 in the dialog.
        const VzRect client{0, 0, item.Width(), item.Height()};
        const VzRect cell = field == kLargePalette ? LargePaletteCell(client, index) : SmallPaletteCell(client, index);
        return VzRect{item.left + cell.left, item.top + cell.top, item.left + cell.right, item.top + cell.bottom};
    }
    static void ClickCell(HWND dialog, int index) {
        const VzRect c = CellInDialog(dialog, index);
        // Aims at the middle of the cell because its border pixels don't count as a hit.
        TestMouse(dialog, WM_LBUTTONDOWN, (c.left + c.right) / 2, (c.top + c.bottom) / 2, MK_LBUTTON);
        TestMouse(dialog, WM_LBUTTONUP, (c.left + c.right) / 2, (c.top + c.bottom) / 2);
    }
};

// ---- typed colours -------------------------------------------------------------------------------------

struct TypedCase {
    const char16_t* typed;
    // Handed to the dialog as its permission for ByLayer and ByBlock.
    bool allow;
    bool accepted;
    // Compared only when `accepted` is true; the refused rows just carry 0 here.
    uint32_t result;
};

TEST_F(ColorDialogTest, TypedColoursAreReadWhenOkIsPressed) {
    // The numbers 256 and 0 stand for ByLayer and ByBlock and are refused with them when those
    // aren't allowed. A true colour needs three parts up to 255, so 10,20,300 fails, while blanks
    // after the commas do no harm.
    const TypedCase cases[] = {
        {u"ByLayer", true, true, kVzColorByLayerValue},
        {u"256", true, true, kVzColorByLayerValue},
        {u"ByBlock", true, true, kVzColorByBlockValue},
        {u"0", true, true, kVzColorByBlockValue},
        {u"ByLayer", false, false, 0},
        {u"256", false, false, 0},
        {u"ByBlock", false, false, 0},
        {u"0", false, false, 0},
        {u"10,20,30", false, true, RGB(10, 20, 30)},
        {u"10, 20, 30", true, true, RGB(10, 20, 30)},
        {u"10,20,300", true, false, 0},
        {u"red", false, true, PaletteColor(1)},
        {u"42", false, true, PaletteColor(42)},
        {u"", true, false, 0},
        {u"blue-ish", true, false, 0},
    };
    for (const TypedCase& c : cases) {
        // Starts afresh for each row, so a refused text can be seen to leave index 3 alone and an
        // accepted one to replace it.
        uint32_t color = PaletteColor(3);
        if (!c.accepted) {
            VzModal seen;
            EXPECT_FALSE(Run(color, c.allow, [&](HWND dialog) {
                TestType(dialog, kColorEdit, c.typed);
                // Must come before the click on OK, since the warning opens and is answered during
                // that click. What it showed is copied to `seen` for the checks after the run.
                ExpectMessageBox(IDOK, &seen);
                TestClick(dialog, IDOK);
                EXPECT_TRUE(IsDialogRunning(dialog)) << "the dialog stays open after the warning";
                // The refused text is still in the field, so the script leaves by Cancel; Run then
                // returns false although its `end` is IDOK.
                TestClick(dialog, IDCANCEL);
            })) << ToUtf8(c.typed);
            EXPECT_EQ(seen.text, u"Invalid color value");
            EXPECT_EQ(seen.caption, EngineGlobals().messageCaption);
            // The mask keeps only the icon bits of the type, so the check doesn't depend on which
            // buttons the box has.
            EXPECT_EQ(seen.type & MB_ICONMASK, MB_ICONWARNING);
            EXPECT_EQ(color, PaletteColor(3));
            continue;
        }
        // The script only types. The text is read when Run ends the dialog with OK, with no other
        // event needed in between.
        EXPECT_TRUE(Run(color, c.allow, [&](HWND dialog) { TestType(dialog, kColorEdit, c.typed); }))
            << ToUtf8(c.typed);
        EXPECT_EQ(color, c.result) << ToUtf8(c.typed);
    }
}

TEST_F(ColorDialogTest, CancelAndTheCloseBoxKeepTheColour) {
    // The second value, 0, is the close box. ByLayer is clicked first in both rounds so that there
    // is a pending choice to throw away.
    for (int end : {IDCANCEL, 0}) {
        uint32_t color = PaletteColor(5);
        EXPECT_FALSE(Run(color, true, [](HWND dialog) { TestClick(dialog, kByLayer); }, end));
        EXPECT_EQ(color, PaletteColor(5));
    }
    // Escape is Cancel.
    uint32_t color = PaletteColor(5);
    // The key goes to the edit control rather than to the dialog window, so this also shows that a
    // focused edit doesn't swallow Escape.
    EXPECT_FALSE(Run(color, true, [](HWND dialog) { TestKey(GetDlgItem(dialog, kColorEdit), VK_ESCAPE); }));
    EXPECT_EQ(color, PaletteColor(5));
}

// ---- true and index colours ----------------------------------------------------------------------------

TEST_F(ColorDialogTest, SwitchingToTrueColourAndBackReturnsToTheIndex) {
    uint32_t color = PaletteColor(1);
    EXPECT_TRUE(Run(color, true, [](HWND dialog) {
        EXPECT_EQ(IsDlgButtonChecked(dialog, kIndexRadio), BST_CHECKED);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kChooseTrue)));
        EXPECT_EQ(GetDlgItemText(dialog, kRgbText), u"RGB: 255, 0, 0");
        EXPECT_EQ(Typed(dialog), u"1");
        // The index is converted through the palette: 1 becomes 255, 0, 0 in the edit field. The
        // separate RGB text is emptied, as it would only repeat that.
        TestClick(dialog, kTrueRadio);
        EXPECT_EQ(IsDlgButtonChecked(dialog, kTrueRadio), BST_CHECKED);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kChooseTrue)));
        EXPECT_EQ(Typed(dialog), u"255, 0, 0");
        EXPECT_EQ(GetDlgItemText(dialog, kRgbText), u"");
        // Going back restores the index held before the switch.
        TestClick(dialog, kIndexRadio);
        EXPECT_EQ(Typed(dialog), u"1");
    }));
    // OK returns the form of the mode last chosen, here index 1 and not RGB(255, 0, 0), although
    // both look the same.
    EXPECT_EQ(color, PaletteColor(1));

    color = kVzColorByLayerValue;
    EXPECT_TRUE(Run(color, true, [](HWND dialog) {
        EXPECT_EQ(Typed(dialog), u"ByLayer");
        EXPECT_EQ(GetDlgItemText(dialog, kRgbText), u"RGB: 255, 255, 255");
        TestClick(dialog, kTrueRadio);
        EXPECT_EQ(Typed(dialog), u"255, 255, 255");
        // The remembered index can be ByLayer too: it passes through true colour as 255, 255, 255
        // and comes back as the word, not as a palette number for white.
        TestClick(dialog, kIndexRadio);
        EXPECT_EQ(Typed(dialog), u"ByLayer");
    }));
    EXPECT_EQ(color, kVzColorByLayerValue);

    // A true colour to start with goes to palette colour 7 (the remembered index starts there).
    color = RGB(1, 2, 3);
    EXPECT_TRUE(Run(color, true, [](HWND dialog) {
        EXPECT_EQ(Typed(dialog), u"1, 2, 3");
        TestClick(dialog, kIndexRadio);
        EXPECT_EQ(Typed(dialog), u"7");
    }));
    // The true colour is lost by the switch alone: RGB(1, 2, 3) is not matched to a near palette
    // entry.
    EXPECT_EQ(color, PaletteColor(7));
}

TEST_F(ColorDialogTest, ByLayerAndByBlockAreOfferedOnlyWhenAllowed) {
    uint32_t color = PaletteColor(2);
    EXPECT_TRUE(Run(color, true, [](HWND dialog) {
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kByLayer)));
        TestClick(dialog, kByBlock);
        EXPECT_EQ(Typed(dialog), u"ByBlock");
    }));
    EXPECT_EQ(color, kVzColorByBlockValue);
    color = PaletteColor(2);
    EXPECT_TRUE(Run(color, false, [](HWND dialog) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kByLayer)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kByBlock)));
        // The text for the active colour shows what the dialog was opened with, in the same
        // wording as ColorDisplayText.
        EXPECT_EQ(GetDlgItemText(dialog, kActiveText), ColorDisplayText(PaletteColor(2)));
    }));
    EXPECT_EQ(color, PaletteColor(2));
}

TEST_F(ColorDialogTest, TheSystemChooserGivesATrueColourAndKeepsItsCustomColours) {
    uint32_t color = RGB(10, 20, 30);
    EXPECT_TRUE(Run(color, true, [](HWND dialog) {
        // The answer is queued before the click that opens the chooser. `color` works both ways:
        // it comes in as the current true colour and goes out as the chosen one, which counts
        // because the answer returns 1.
        VzTestResponder::Expect(VzModalKind::ColorChooser, [](VzModal& m) -> intptr_t {
            EXPECT_EQ(*m.color, RGB(10, 20, 30));
            *m.color = RGB(40, 50, 60);
            (*m.customColors)[0] = RGB(1, 1, 1);
            return 1;
        });
        TestClick(dialog, kChooseTrue);
        EXPECT_EQ(Typed(dialog), u"40, 50, 60");
    }));
    EXPECT_EQ(color, RGB(40, 50, 60));
    // A second session checks that custom colour slot 0, written in the first, outlives the
    // dialog. The chooser is cancelled this time, so the colour must stay 40, 50, 60.
    EXPECT_TRUE(Run(color, true, [](HWND dialog) {
        VzTestResponder::Expect(VzModalKind::ColorChooser, [](VzModal& m) -> intptr_t {
            EXPECT_EQ((*m.customColors)[0], RGB(1, 1, 1));
            return 0;  // cancelled
        });
        TestClick(dialog, kChooseTrue);
    }));
    EXPECT_EQ(color, RGB(40, 50, 60));
}

// ---- the palette cells ---------------------------------------------------------------------------------

TEST_F(ColorDialogTest, CellGeometryFollowsTheFieldSize) {
    // Cells repeat every 10 by 13 pixels after a margin of 2, and each stops one pixel short of
    // the next. Index 18 therefore spans 2 to 11 across and 2 to 14 down, and the next column
    // starts at 12.
    const VzRect item{0, 0, 243, 133};  // w = 10, h = 13
    EXPECT_EQ(LargePaletteCell(item, 18).left, 2);  // column 0, top row
    EXPECT_EQ(LargePaletteCell(item, 18).top, 2);
    EXPECT_EQ(LargePaletteCell(item, 18).right, 11);
    EXPECT_EQ(LargePaletteCell(item, 18).bottom, 14);
    // The last digit picks the row, but not in counting order: 8 is at the top, 0 in row 4 and 9
    // at the bottom. The leading digits pick the column, so 10 to 19 share column 0 and 249 is in
    // column 23, at left 232.
    EXPECT_EQ(LargePaletteCell(item, 10).top, 2 + 4 * 13);  // row 4
    EXPECT_EQ(LargePaletteCell(item, 19).top, 2 + 9 * 13);  // bottom row
    EXPECT_EQ(LargePaletteCell(item, 249).left, 2 + 23 * 10);
    // An index that belongs to the other field gives an empty rectangle, not a clamped cell.
    EXPECT_TRUE(LargePaletteCell(item, 9).IsEmpty());
    EXPECT_TRUE(LargePaletteCell(item, 250).IsEmpty());
    // The small field has two rows: 1 to 9 above, 250 to 255 below. Columns count from the row's
    // first index, so 255 is in column 5, at left 2 + 5 * 13 = 67.
    const VzRect small{0, 0, 120, 52};  // w = 13, h = 21
    EXPECT_EQ(SmallPaletteCell(small, 1).left, 2);
    EXPECT_EQ(SmallPaletteCell(small, 1).top, 2);
    EXPECT_EQ(SmallPaletteCell(small, 9).left, 2 + 8 * 13);
    EXPECT_EQ(SmallPaletteCell(small, 250).bottom, 52 - 2);
    EXPECT_EQ(SmallPaletteCell(small, 255).left, 2 + 5 * 13);
    EXPECT_TRUE(SmallPaletteCell(small, 0).IsEmpty());
    EXPECT_TRUE(SmallPaletteCell(small, 10).IsEmpty());
}

TEST_F(ColorDialogTest, ACellClickChoosesItsIndexAndABorderClickNothing) {
    uint32_t color = PaletteColor(3);
    EXPECT_TRUE(Run(color, true, [&](HWND dialog) {
        ClickCell(dialog, 20);
        EXPECT_EQ(Typed(dialog), u"20");
        ClickCell(dialog, 252);
        EXPECT_EQ(Typed(dialog), u"252");
        ClickCell(dialog, 5);
        EXPECT_EQ(Typed(dialog), u"5");
        // The pixel column between two cells of the top row, and the first pixel of a cell.
        const VzRect a = CellInDialog(dialog, 18);
        const VzRect b = CellInDialog(dialog, 28);
        // 18 and 28 share a last digit and so lie side by side. The points tried below make sense
        // only if the gap between them is exactly one pixel, hence the assertion.
        ASSERT_EQ(b.left, a.right + 1);
        // `right` is exclusive, so this x is the gap itself and belongs to neither cell.
        TestMouse(dialog, WM_LBUTTONDOWN, a.right, (a.top + a.bottom) / 2, MK_LBUTTON);
        TestMouse(dialog, WM_LBUTTONDOWN, b.left, (b.top + b.bottom) / 2, MK_LBUTTON);
        // Still 5, from the click before: neither miss chose 18 or 28. The hit area thus leaves
        // out a cell's first column even though that column is painted as part of it.
        EXPECT_EQ(Typed(dialog), u"5");
        TestMouse(dialog, WM_LBUTTONDOWN, 3, 3, MK_LBUTTON);  // outside the fields
        EXPECT_EQ(Typed(dialog), u"5");
        ClickCell(dialog, 28);
    }));
    EXPECT_EQ(color, PaletteColor(28));
}

TEST_F(ColorDialogTest, CellsShowThePaletteAndTheChosenCellIsFramed) {
    // Changed to a colour of its own before the dialog opens, so the pixel check proves that the
    // cell is painted from the current palette and not from the default one.
    SetPaletteEntry(30, RGB(12, 34, 56));
    VzDialogView view;
    view.foreground = RGB(0, 200, 0);
    uint32_t color = PaletteColor(30);
    Run(
        color, true,
        [&](HWND dialog) {
            VzBitmap picture;
            ASSERT_TRUE(GrabWindow(dialog, picture));
            // The client area's place in the picture (which may show the frame around it).
            VzRect client;
            GetClientRect(dialog, &client);
            // Takes the side and bottom borders as equally wide and gives the remaining height to
            // the caption. A 400 by 300 client in a 406 by 328 picture starts at 3, 25; without a
            // frame both offsets are 0.
            const int ox = (picture.Width() - client.Width()) / 2;
            const int oy = picture.Height() - client.Height() - ox;
            auto at = [&](int x, int y) { return picture.PixelColor(x + ox, y + oy); };
            const VzRect c30 = CellInDialog(dialog, 30);
            EXPECT_EQ(at((c30.left + c30.right) / 2, (c30.top + c30.bottom) / 2), RGB(12, 34, 56));
            const VzRect c11 = CellInDialog(dialog, 11);
            EXPECT_EQ(at((c11.left + c11.right) / 2, (c11.top + c11.bottom) / 2), GetPaletteEntry(11));
            const VzRect c7 = CellInDialog(dialog, 7);
            // Cell 7 is the exception: it takes the view's foreground colour instead of its
            // palette entry.
            EXPECT_EQ(at((c7.left + c7.right) / 2, (c7.top + c7.bottom) / 2), RGB(0, 200, 0));
            // The frame: white on the cell's edge, then black, black, white outside it.
            const int my = (c30.top + c30.bottom) / 2;
            // The frame reaches three pixels beyond the cell, over the gap and into the neighbour,
            // so it can't be drawn before the cells around it.
            EXPECT_EQ(at(c30.left, my), RGB(255, 255, 255));
            EXPECT_EQ(at(c30.left - 1, my), RGB(0, 0, 0));
            EXPECT_EQ(at(c30.left - 2, my), RGB(0, 0, 0));
            EXPECT_EQ(at(c30.left - 3, my), RGB(255, 255, 255));
            SaveDialogPicture(dialog, "select_color");
        },
        IDCANCEL, &view);
}

// ---- Help, placement, write protection -----------------------------------------------------------------

int g_colorHelpNumber = 0;
void RecordColorHelp(void* event) { g_colorHelpNumber = static_cast<const VzEventRecord*>(event)->ints[0]; }

TEST_F(ColorDialogTest, HelpIsHiddenWithoutAHostProcedureAndOkCancelTakeItsPlace) {
    // Kept outside the scripts so that the second session can be measured against the first. They
    // are relative to the dialog, so its place on the screen doesn't matter.
    VzRect helpPlace, cancelWithHelp, okWithHelp;
    SetEventProc(VZ_EVENT_DGHELP, RecordColorHelp, 0, nullptr);
    uint32_t color = PaletteColor(1);
    Run(
        color, true,
        [&](HWND dialog) {
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, 9)));
            helpPlace = ItemRectInDialog(dialog, 9);
            cancelWithHelp = ItemRectInDialog(dialog, IDCANCEL);
            okWithHelp = ItemRectInDialog(dialog, IDOK);
            TestClick(dialog, 9);
            EXPECT_TRUE(IsDialogRunning(dialog));
        },
        IDCANCEL);
    EXPECT_EQ(g_colorHelpNumber, 10);

    // Clearing the procedure is what hides Help in the next session.
    SetEventProc(VZ_EVENT_DGHELP, nullptr, 0, nullptr);
    Run(
        color, true,
        [&](HWND dialog) {
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 9)));
            const VzRect cancel = ItemRectInDialog(dialog, IDCANCEL);
            const VzRect ok = ItemRectInDialog(dialog, IDOK);
            EXPECT_EQ(cancel.right, helpPlace.right);
            // OK moves by the same distance as Cancel, which keeps the gap between them. If Help
            // ended at 300 and Cancel at 220, both shift right by 80.
            EXPECT_EQ(ok.left - okWithHelp.left, helpPlace.right - cancelWithHelp.right);
            EXPECT_EQ(ok.top, okWithHelp.top);
            SaveDialogPicture(dialog, "select_color_without_help");
        },
        IDCANCEL);
}

TEST_F(ColorDialogTest, TheDialogOpensCentredThenWhereItWasLeft) {
    uint32_t color = PaletteColor(1);
    Run(
        color, true,
        [](HWND dialog) {
            // Holds only while no place has been kept from an earlier session.
            ExpectCentredOn(dialog, ScreenRect());
            // SWP_NOSIZE makes the two zeros after the position meaningless. The session is then
            // cancelled, so the place is kept whichever way the dialog ends.
            SetWindowPos(dialog, 15, 25, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        },
        IDCANCEL);
    Run(
        color, true,
        [](HWND dialog) {
            EXPECT_EQ(WindowRect(dialog).left, 15);
            EXPECT_EQ(WindowRect(dialog).top, 25);
        },
        IDCANCEL);
}

TEST_F(ColorDialogTest, AWriteProtectedDrawingKeepsItsColourThoughOkIsConfirmed) {
    VzDrawing drawing;
    drawing.ResetToDefaults();
    // With the drawing locked, OK still closes the dialog and returns true, but the colour is not
    // written. A caller therefore can't take true to mean that the colour changed.
    drawing.locked = 1;
    VzDialogView view;
    view.drawing = &drawing;
    int focusRestored = 0;
    // Counts the calls, because focus must be given back exactly once per session. The view holds
    // this reference and the drawing's address, so both have to outlive Run.
    view.restoreFocus = [&] { ++focusRestored; };
    uint32_t color = PaletteColor(4);
    EXPECT_TRUE(Run(color, true, [](HWND dialog) { TestClick(dialog, kByLayer); }, IDOK, &view));
    EXPECT_EQ(color, PaletteColor(4));
    EXPECT_EQ(focusRestored, 1);
}

TEST_F(ColorDialogTest, TextsComeFromTheLanguageTable) {
    const std::pair<std::u16string_view, std::u16string_view> french[] = {
        {u"DG_COLOR", u"Choisir une couleur"},
        {u"DG_COL_RGB", u"Couleur vraie"},
        {u"DG_COL_INDEX", u"Couleur index\u00e9e"},
        {u"DG_COL_RGBSEL", u"Choisir la couleur vraie"},
        {u"DG_COL_ACI", u"Index des couleurs AutoCAD (ACI)"},
        {u"DG_COL_BYLAYER", u"DuCalque"},
        {u"DG_COL_BYBLOCK", u"DuBloc"},
        {u"DG_COL_ACTIVE", u"Couleur actuelle :"},
        {u"DG_COL_NEW", u"Nouvelle couleur :"},
        {u"DG_CANCEL", u"Annuler"},
        {u"DG_HELP", u"Aide"},
    };
    // The entries go in before the dialog opens, as it takes its title and labels from the table.
    for (const auto& [key, text] : french)
        EngineLangTable().Set(key, text);
    // With a help procedure set, the Help button is visible and its French label appears in the
    // picture too.
    SetEventProc(VZ_EVENT_DGHELP, RecordColorHelp, 0, nullptr);
    uint32_t color = kVzColorByLayerValue;
    Run(
        color, true,
        [](HWND dialog) {
            EXPECT_EQ(GetWindowText(dialog), u"Choisir une couleur");
            EXPECT_EQ(GetDlgItemText(dialog, kByLayer), u"DuCalque");
            EXPECT_EQ(GetDlgItemText(dialog, 104), u"Index des couleurs AutoCAD (ACI)");
            EXPECT_EQ(GetDlgItemText(dialog, 9), u"Aide");
            SaveDialogPicture(dialog, "select_color_fr");
        },
        IDCANCEL);
}

// ---- the palette menu ----------------------------------------------------------------------------------

class PaletteMenuTest : public ColorDialogTest {
protected:
    void SetUp() override {
        ColorDialogTest::SetUp();
        // The process id in the name keeps test processes running at the same time out of each
        // other's folder.
        folder = fs::temp_directory_path() / ("vz_palette_menu_" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override {
        fs::remove_all(folder);
        ColorDialogTest::TearDown();
    }
    // The press alone opens the menu; no button release is sent.
    static void RightClick(HWND dialog) { TestMouse(dialog, WM_RBUTTONDOWN, 20, 20, MK_RBUTTON); }
    // Queues the answer for the next popup menu: 1 saves, 2 loads, 3 restores the default palette
    // and 0 dismisses the menu. The four entries are these three commands and a separator in third
    // place.
    static void ChooseMenuItem(int id) {
        VzTestResponder::Expect(VzModalKind::PopupMenu, [id](VzModal& m) -> intptr_t {
            EXPECT_EQ(m.menu->size(), 4u);
            EXPECT_EQ((*m.menu)[0].text, u"Save Palette...");
            EXPECT_TRUE((*m.menu)[2].separator);
            return id;
        });
    }
    fs::path folder;
};

TEST_F(PaletteMenuTest, SaveLoadAndDefaultPalette) {
    const std::u16string file = FromUtf8((folder / "mine.vzp").string());
    // Gives entry 40 a value that can be told from the default, so that saving, resetting and
    // loading each leave a visible trace.
    SetPaletteEntry(40, RGB(9, 8, 7));
    uint32_t color = PaletteColor(40);
    VzModal saved, loaded, reset;
    Run(
        color, true,
        [&](HWND dialog) {
            // Save to a file chosen in the save dialog.
            ChooseMenuItem(1);
            // Menu, file dialog and message box all open within the one right click below, so
            // every answer has to be queued before it.
            VzTestResponder::Expect(VzModalKind::FileDialog, [&](VzModal& m) -> intptr_t {
                EXPECT_TRUE(m.file->save);
                EXPECT_EQ(m.file->filter, u"Vizenta color palette  (*.vzp)|*.vzp|");
                EXPECT_EQ(m.file->defaultExt, u"vzp");
                m.file->path = file;
                m.file->folder = FromUtf8(folder.string()) + u"/";
                return 1;
            });
            ExpectMessageBox(IDOK, &saved);
            RightClick(dialog);
            EXPECT_TRUE(fs::exists(folder / "mine.vzp"));

            // Back to the default palette.
            ChooseMenuItem(3);
            ExpectMessageBox(IDOK, &reset);
            RightClick(dialog);
            // The reset has to be seen to work first, or the load that follows could pass without
            // reading anything.
            EXPECT_EQ(GetPaletteEntry(40), DefaultPaletteEntry(40));

            // Load the saved file from the open dialog, which starts where the save dialog ended.
            ChooseMenuItem(2);
            VzTestResponder::Expect(VzModalKind::FileDialog, [&](VzModal& m) -> intptr_t {
                EXPECT_FALSE(m.file->save);
                EXPECT_EQ(m.file->filter, u"Vizenta color palette  (*.vzp*.tmq)|*.vzp;*.tmq|");
                EXPECT_EQ(m.file->folder, FromUtf8(folder.string()));  // the folder part of the path chosen before
                m.file->path = file;
                return 1;
            });
            ExpectMessageBox(IDOK, &loaded);
            RightClick(dialog);
            EXPECT_EQ(GetPaletteEntry(40), RGB(9, 8, 7));

            // A cancelled file dialog and a dismissed menu show nothing.
            ChooseMenuItem(2);
            // No message box is expected after this, so the cancelled load must end silently.
            VzTestResponder::Expect(VzModalKind::FileDialog, [](VzModal&) -> intptr_t { return 0; });
            RightClick(dialog);
            ChooseMenuItem(0);
            RightClick(dialog);
            EXPECT_TRUE(IsDialogRunning(dialog));
        },
        IDCANCEL);
    EXPECT_EQ(saved.text, u"Color palette has been saved to the file\n" + file);
    // The box carries the warning icon even though it reports a success.
    EXPECT_EQ(saved.type & MB_ICONMASK, MB_ICONWARNING);
    EXPECT_EQ(saved.caption, EngineGlobals().messageCaption);
    EXPECT_EQ(reset.text, u"Default color palette has been set");
    EXPECT_EQ(loaded.text, u"Color palette has been loaded from the file\n" + file);
}

}  // namespace
