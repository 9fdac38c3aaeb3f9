// "Set Point Type" and "Select Text Style": what they show of the values they are given, what they give back
// on OK (and not on Cancel or the close box), what the point styles manager stores of them, their previews
// drawing what the values say, Help, the kept places and the French texts.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/drawing.h"
#include "database/point_style.h"
#include "database/text_style.h"
#include "dialog_test_support.h"
#include "dialogs/dialog_view.h"
#include "dialogs/point_style_dialogs.h"
#include "fonts/font_registry.h"
#include "platform/bitmap.h"
#include "service/engine_settings.h"
#include "test_paths.h"

namespace point_style_dialogs_test {
namespace {

// The fixture holds mode, size and style as members that the Run helpers hand to the dialogs by
// reference: a test sets them, scripts the dialog, and reads the result from the same members. The
// tests of EditPointStyleType and EditPointStyleTextStyle run the same dialogs but look at what
// ends up in a point style of the drawing. Previews are judged by grabbing the frame's pixels and
// looking for any that are not black. SelectTextStyleTest builds on the fixture with three more
// text styles, whose order in the list the later tests rely on.
constexpr int kIdHelp = 9;

// Filled by the event procedure, a plain function that has no access to the fixture.
int g_helpNumber = 0;
void RecordPointStyleHelp(void* event) { g_helpNumber = static_cast<const VzEventRecord*>(event)->ints[0]; }

// The ink of a preview: the pixels that are not black.
struct Ink {
    // The edges start out of range on the far side, so the first lit pixel sets all four of them.
    int count = 0;
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    // Both edges are part of the ink, hence the + 1: columns 10 to 14 are 5 wide. Without any ink
    // the start values would give a negative width, so 0 is returned instead.
    int Width() const { return count ? right - left + 1 : 0; }
    int Height() const { return count ? bottom - top + 1 : 0; }
};

class PointStyleDialogsTest : public DialogTest {
protected:
    // The order matters: the view needs the drawing, and the styles can reload their fonts only
    // once the fonts are there.
    void SetUp() override {
        DialogTest::SetUp();
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        view.drawing = drawing.get();
        // The previews draw their texts with the built-in vector fonts, as the program does.
        if (EngineFonts().loaded.count == 0) {
            // Loaded only if no other test has done so; loadedFonts then tells TearDown to unload
            // them, and fonts loaded elsewhere are left alone.
            ASSERT_GE(LoadBuiltinFonts(EngineFonts(), FromUtf8(std::string(kVzTestSourceDir) + "/data/fonts")), 1);
            loadedFonts = true;
        }
        drawing->TextStyles().ReloadFonts();
    }
    void TearDown() override {
        SetEventProc(VZ_EVENT_DGHELP, nullptr, 0, nullptr);
        EngineSettings().pointStyleSample.clear();
        // The drawing goes before the fonts, since its text styles were set up with them.
        drawing.reset();
        if (loadedFonts)
            EngineFonts().Reset();
        SetDefaultTexts();
        DialogTest::TearDown();
    }

    // Returns what the dialog reports: true after OK, false after Cancel or the close box. The
    // script has to be registered first, because the call below returns only when the dialog has
    // ended.
    bool RunPointType(const std::function<void(HWND)>& act, int end = IDOK) {
        ExpectDialogEnded(kPointTypeDialogId, act, end);
        return RunPointTypeDialog(&view, mode, size);
    }
    bool RunTextStyle(const std::function<void(HWND)>& act, int end = IDOK) {
        ExpectDialogEnded(kSelectTextStyleDialogId, act, end);
        return RunSelectTextStyleDialog(&view, style);
    }
    // List boxes and combo boxes have different messages for the same question, so the caller says
    // which kind it asks. -1 means that nothing is selected.
    static intptr_t Selected(HWND dialog, int id, bool list) {
        return SendDlgItemMessage(dialog, id, list ? LB_GETCURSEL : CB_GETCURSEL, 0, 0);
    }
    static std::vector<std::u16string> ListLines(HWND dialog, int id) {
        std::vector<std::u16string> lines;
        const intptr_t n = SendDlgItemMessage(dialog, id, LB_GETCOUNT, 0, 0);
        for (intptr_t i = 0; i < n; ++i) {
            std::u16string text(static_cast<size_t>(SendDlgItemMessage(dialog, id, LB_GETTEXTLEN, i, 0)), u'\0');
            // One character more than the reported length, for the terminator that LB_GETTEXT
            // writes.
            std::vector<char16_t> buffer(text.size() + 1);
            SendDlgItemMessage(dialog, id, LB_GETTEXT, i, reinterpret_cast<intptr_t>(buffer.data()));
            lines.emplace_back(buffer.data());
        }
        return lines;
    }
    // Pending events are handled first, so that the grab sees the preview as repainted after the
    // last change.
    static Ink InkOf(HWND dialog, int frameId) {
        ProcessPendingEvents();
        VzBitmap picture;
        Ink ink;
        EXPECT_TRUE(GrabWindow(GetDlgItem(dialog, frameId), picture));
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                if (picture.PixelColor(x, y) != RGB(0, 0, 0)) {
                    ++ink.count;
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                    ink.top = std::min(ink.top, y);
                    ink.bottom = std::max(ink.bottom, y);
                }
        return ink;
    }
    // Whether a pixel next to the point (dx, dy) from the frame's centre is lit (the centre of a frame of even
    // size lies between two pixels).
    static bool Lit(HWND dialog, int frameId, int dx, int dy) {
        ProcessPendingEvents();
        VzBitmap picture;
        EXPECT_TRUE(GrabWindow(GetDlgItem(dialog, frameId), picture));
        // Looks at 3 x 3 pixels. In a frame 120 wide the centre lies between columns 59 and 60;
        // Width() / 2 is 60, so columns 59 to 61 are searched.
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x)
                if (picture.PixelColor(picture.Width() / 2 + dx + x, picture.Height() / 2 + dy + y) != RGB(0, 0, 0))
                    return true;
        return false;
    }

    // Owns the text styles and point styles whose plain pointers the tests hold; they are gone
    // once TearDown resets it.
    std::unique_ptr<VzDrawing> drawing;
    VzDialogView view;
    bool loadedFonts = false;
    int32_t mode = 0;
    // The sign carries the unit: a positive size is in drawing units, a negative one in percent of
    // the window height.
    double size = -5.0;
    VzDbTextStyle* style = nullptr;
};

using namespace point_type_ids;
using namespace select_text_style_ids;

// ---- "Set Point Type" -----------------------------------------------------------------------------------

TEST_F(PointStyleDialogsTest, PointTypeShowsTheModeAndSize) {
    // The low part, 3, picks the symbol line, 64 is the square and 256 the filling; 32 and 128,
    // the circle and the rhomb, are not set.
    mode = 3 | 64 | 256;
    size = 2.5;
    EXPECT_FALSE(RunPointType([](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"Point Style");
        EXPECT_EQ(SendDlgItemMessage(dialog, kSymbolList, CB_GETCOUNT, 0, 0), 5);
        EXPECT_EQ(Selected(dialog, kSymbolList, false), 3);
        EXPECT_EQ(Selected(dialog, kUnitList, false), 0);
        EXPECT_EQ(IsDlgButtonChecked(dialog, kCircleCheck), BST_UNCHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dialog, kSquareCheck), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dialog, kRhombCheck), BST_UNCHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dialog, kFilledCheck), BST_CHECKED);
        EXPECT_EQ(GetDlgItemText(dialog, kSizeEdit), u"2.5");
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, kIdHelp)));
    }, IDCANCEL));
    mode = 0;
    size = -7.25;
    RunPointType([](HWND dialog) {
        // A negative size selects the percent line, and the box shows it without its sign.
        EXPECT_EQ(Selected(dialog, kUnitList, false), 1);
        EXPECT_EQ(GetDlgItemText(dialog, kSizeEdit), u"7.25");
    }, IDCANCEL);
}

// One round through the dialog: the values it opens with, what is done to the controls, and the
// values expected back. A click toggles an option box, so naming a box that the mode has already
// checked clears it.
struct PointTypeCase {
    const char* name;
    int32_t mode;
    double size;
    int symbolLine;                    // -1: left as it is
    std::vector<int> clicked;          // option boxes clicked
    std::u16string typed;              // the size typed
    int unitLine;                      // -1: left as it is
    int32_t wantMode;
    double wantSize;
};

TEST_F(PointStyleDialogsTest, PointTypeGivesBackWhatWasChosenOnOk) {
    // The first case gives 1 + 32 + 256 = 289. In the fourth, the clicks clear 32 and 128, and
    // symbol 4 replaces 3. Its size opens as 4 on the percent line, which is left alone, so 4
    // comes back as -4. In the second, the minus sign typed is dropped, because the unit line
    // alone decides the sign.
    const PointTypeCase cases[] = {
        {"none with circle and filled", 0, 1, 1, {kCircleCheck, kFilledCheck}, u"1", -1, 289, 1},
        {"-3 in drawing units is 3", 2, 1, -1, {}, u"-3", 0, 2, 3},
        {"3 in percent is -3", 2, 1, -1, {}, u"3", 1, 2, -3},
        {"options cleared, symbol replaced", 3 | 32 | 128, -4, 4, {kCircleCheck, kRhombCheck}, u"4", -1, 4, -4},
        {"other bits of the mode are kept", 0x1000 | 2, 1, 0, {kSquareCheck}, u"1", -1, 0x1000 | 64, 1},
        {"a size that is no number reads 0", 2, 1, -1, {}, u"abc", -1, 2, 0},
        {"only 11 characters are read", 2, 1, -1, {}, u"12345678901234", 0, 2, 12345678901.0},
    };
    for (const PointTypeCase& c : cases) {
        // Names the case in the message of a failed check, since all cases share the same lines.
        SCOPED_TRACE(c.name);
        // Copied out of the table, because the dialog writes its results into these members.
        mode = c.mode;
        size = c.size;
        EXPECT_TRUE(RunPointType([&](HWND dialog) {
            if (c.symbolLine >= 0)
                TestSelect(dialog, kSymbolList, c.symbolLine);
            for (int id : c.clicked)
                TestClick(dialog, id);
            // Typed before the unit is chosen; the unit applies to whatever the box holds at OK.
            TestType(dialog, kSizeEdit, c.typed);
            if (c.unitLine >= 0)
                TestSelect(dialog, kUnitList, c.unitLine);
        }));
        EXPECT_EQ(mode, c.wantMode);
        // An exact comparison will do: a double holds each of these sizes without rounding,
        // 12345678901 included.
        EXPECT_EQ(size, c.wantSize);
    }
}

TEST_F(PointStyleDialogsTest, PointTypeCancelAndCloseBoxKeepTheValues) {
    for (int end : {IDCANCEL, 0}) {
        // Set anew for each way of ending, so that the second round does not depend on the first.
        mode = 2;
        size = 1.5;
        EXPECT_FALSE(RunPointType([](HWND dialog) {
            TestSelect(dialog, kSymbolList, 3);
            TestClick(dialog, kCircleCheck);
            TestType(dialog, kSizeEdit, u"9");
        }, end));
        EXPECT_EQ(mode, 2);
        EXPECT_EQ(size, 1.5);
    }
}

TEST_F(PointStyleDialogsTest, PointStyleStoresAZeroSizeAsMinusOneShownAsOnePercent) {
    VzDbPntStyle* pointStyle = drawing->PointStyles().GetFirst();
    ASSERT_NE(pointStyle, nullptr);
    pointStyle->SetMode(2);
    pointStyle->SetSize(2.0);
    ExpectDialogEnded(kPointTypeDialogId, [](HWND dialog) { TestType(dialog, kSizeEdit, u"0"); }, IDOK);
    EXPECT_TRUE(EditPointStyleType(&view, *pointStyle));
    // The dialog itself gives back 0, as the case with "abc" shows; the -1 arises on the way into
    // the style.
    EXPECT_EQ(pointStyle->size, -1.0);
    EXPECT_EQ(pointStyle->mode, 2);
    // The next opening shows 1 % of the window height.
    ExpectDialogEnded(kPointTypeDialogId, [](HWND dialog) {
        EXPECT_EQ(GetDlgItemText(dialog, kSizeEdit), u"1.0");
        EXPECT_EQ(Selected(dialog, kUnitList, false), 1);
        TestClick(dialog, kRhombCheck);
    }, IDOK);
    EXPECT_TRUE(EditPointStyleType(&view, *pointStyle));
    EXPECT_EQ(pointStyle->size, -1.0);
    // The rhomb's 128 is added to symbol 2, while the size, shown as 1.0 percent and left
    // untouched, comes back as the same -1.
    EXPECT_EQ(pointStyle->mode, 2 | 128);
    // Cancel leaves the style as it is.
    ExpectDialogEnded(kPointTypeDialogId, [](HWND dialog) { TestType(dialog, kSizeEdit, u"5"); }, IDCANCEL);
    EXPECT_FALSE(EditPointStyleType(&view, *pointStyle));
    EXPECT_EQ(pointStyle->size, -1.0);
}

// The preview draws the symbol the choices give, at the centre of its frame, and follows each change.
TEST_F(PointStyleDialogsTest, PointTypePreviewDrawsTheChosenSymbol) {
    mode = 1;  // none
    size = 1;
    RunPointType([](HWND dialog) {
        VzRect frame;
        GetClientRect(GetDlgItem(dialog, kPointPreviewFrame), &frame);
        // A frame at least 31 high makes r at least 3. Lit also looks one pixel to each side, so a
        // test point on the diagonal then still keeps two pixels away from the arms of the plus.
        ASSERT_GT(frame.Height(), 30);
        // The symbol is 0.9 units large in a frame showing 2 units of height: r lies well inside it.
        const int r = frame.Height() / 8;
        EXPECT_EQ(InkOf(dialog, kPointPreviewFrame).count, 0) << "no symbol";
        TestSelect(dialog, kSymbolList, 2);  // plus
        EXPECT_TRUE(Lit(dialog, kPointPreviewFrame, r, 0));
        // Rows count downwards, so a negative offset lies above the centre.
        EXPECT_TRUE(Lit(dialog, kPointPreviewFrame, 0, -r));
        // A dark diagonal and lit axes mean a plus; for the x below it is the other way round.
        EXPECT_FALSE(Lit(dialog, kPointPreviewFrame, r, -r));
        SaveDialogPicture(dialog, "point_type_plus");
        TestSelect(dialog, kSymbolList, 3);  // x
        EXPECT_TRUE(Lit(dialog, kPointPreviewFrame, r, -r));
        EXPECT_FALSE(Lit(dialog, kPointPreviewFrame, r, 0));
        TestSelect(dialog, kSymbolList, 4);  // tick upward: above the centre only
        EXPECT_TRUE(Lit(dialog, kPointPreviewFrame, 0, -r));
        EXPECT_FALSE(Lit(dialog, kPointPreviewFrame, 0, r));
        TestSelect(dialog, kSymbolList, 1);
        TestClick(dialog, kSquareCheck);  // a square: its sides lie farther out than the plus arms reach
        const Ink square = InkOf(dialog, kPointPreviewFrame);
        EXPECT_GT(square.count, 0);
        EXPECT_NEAR(square.Width(), square.Height(), 2);
        EXPECT_FALSE(Lit(dialog, kPointPreviewFrame, 0, 0));
        TestClick(dialog, kFilledCheck);  // filled: the centre too
        EXPECT_TRUE(Lit(dialog, kPointPreviewFrame, 0, 0));
        SaveDialogPicture(dialog, "point_type_filled_square");
        TestClick(dialog, kSquareCheck);
        TestClick(dialog, kFilledCheck);
        // With both boxes cleared the frame is black again: nothing of the earlier drawing stays
        // behind.
        EXPECT_EQ(InkOf(dialog, kPointPreviewFrame).count, 0);
    }, IDCANCEL);
}

// ---- "Select Text Style" --------------------------------------------------------------------------------

class SelectTextStyleTest : public PointStyleDialogsTest {
protected:
    void SetUp() override {
        PointStyleDialogsTest::SetUp();
        VzDbTextStyleTable& styles = drawing->TextStyles();
        wide = styles.Add(u"wide", u"simplex", false);
        narrow = styles.Add(u"Narrow", u"simplex", false);
        ordered = styles.Add(u"zeta", u"simplex", false);
        ASSERT_TRUE(wide && narrow && ordered);
        // Three times the normal width; the preview test measures this factor.
        wide->SetWidthFactor(3.0);
        ordered->SetOrder(5);  // a larger order value lists first
        // Needed a second time, because the base fixture reloaded the fonts before these styles
        // existed.
        styles.ReloadFonts();
    }
    // Owned by the drawing's style table and valid until TearDown drops the drawing.
    VzDbTextStyle* wide = nullptr;
    VzDbTextStyle* narrow = nullptr;
    VzDbTextStyle* ordered = nullptr;
};

TEST_F(SelectTextStyleTest, ListsNoneThenTheStylesInTableOrderWithTheCurrentOneSelected) {
    style = narrow;
    EXPECT_FALSE(RunTextStyle([&](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"Select Text Style");
        const std::vector<std::u16string> lines = ListLines(dialog, kStyleList);
        // The blank line, the three styles added in SetUp and Standard, which ResetToDefaults
        // provides. By name zeta would come last; its order value of 5 puts it ahead of the
        // others, which follow by name.
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[0], u" ");
        EXPECT_EQ(lines[1], u"zeta");
        EXPECT_EQ(lines[2], u"Narrow");
        EXPECT_EQ(lines[3], u"Standard");
        EXPECT_EQ(lines[4], u"wide");
        // Each line carries the id of its style, and the blank line carries 0.
        EXPECT_EQ(SendDlgItemMessage(dialog, kStyleList, LB_GETITEMDATA, 0, 0), 0);
        EXPECT_EQ(static_cast<uint64_t>(SendDlgItemMessage(dialog, kStyleList, LB_GETITEMDATA, 2, 0)), narrow->GetId());
        EXPECT_EQ(Selected(dialog, kStyleList, true), 2);
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, kIdHelp)));
    }, IDCANCEL));
    EXPECT_EQ(style, narrow);
    // No style: the blank line.
    style = nullptr;
    RunTextStyle([](HWND dialog) { EXPECT_EQ(Selected(dialog, kStyleList, true), 0); }, IDCANCEL);
    // A style that is not the drawing's: no line, and OK leaves it as it was.
    VzDrawing other;
    other.ResetToDefaults();
    VzDbTextStyle* foreign = other.TextStyles().FirstStyle();
    style = foreign;
    EXPECT_TRUE(RunTextStyle([](HWND dialog) { EXPECT_EQ(Selected(dialog, kStyleList, true), -1); }));
    EXPECT_EQ(style, foreign);
}

TEST_F(SelectTextStyleTest, GivesBackTheChosenStyleOnOkOrDoubleClickOnly) {
    style = nullptr;
    EXPECT_TRUE(RunTextStyle([](HWND dialog) { TestSelect(dialog, kStyleList, 4); }));
    EXPECT_EQ(style, wide);
    // A double click ends the dialog with its line.
    EXPECT_TRUE(RunTextStyle([](HWND dialog) {
        TestDoubleClick(dialog, kStyleList, 1);
        // The double click alone has ended the dialog with OK; no button is pressed.
        EXPECT_FALSE(IsDialogRunning(dialog));
    }));
    EXPECT_EQ(style, ordered);
    // The blank line is none.
    EXPECT_TRUE(RunTextStyle([](HWND dialog) { TestSelect(dialog, kStyleList, 0); }));
    // Choosing the blank line sets the style to null. That differs from having no line selected,
    // where OK leaves the style as it was.
    EXPECT_EQ(style, nullptr);
    // Cancel and the close box keep the style.
    style = narrow;
    for (int end : {IDCANCEL, 0}) {
        EXPECT_FALSE(RunTextStyle([](HWND dialog) { TestSelect(dialog, kStyleList, 4); }, end));
        EXPECT_EQ(style, narrow);
    }
    // Without a drawing there is nothing to choose from.
    VzDialogView none;
    // No script is registered for this call: it has to return false by itself.
    EXPECT_FALSE(RunSelectTextStyleDialog(&none, style));
}

TEST_F(SelectTextStyleTest, PointStyleTakesTheChosenTextStyleOrNone) {
    VzDbPntStyle* pointStyle = drawing->PointStyles().GetFirst();
    ASSERT_NE(pointStyle, nullptr);
    // A known start, so that the blank line selected below does not depend on the default style.
    pointStyle->SetTextStyle(nullptr);
    // Without a text style the blank line is selected; OK keeps none.
    ExpectDialogEnded(kSelectTextStyleDialogId, [](HWND dialog) { EXPECT_EQ(Selected(dialog, kStyleList, true), 0); }, IDOK);
    EXPECT_TRUE(EditPointStyleTextStyle(&view, *pointStyle));
    EXPECT_EQ(pointStyle->GetTextStyle(), nullptr);
    EXPECT_FALSE(pointStyle->flags & kVzPntStyleHasTextStyle);
    ExpectDialogEnded(kSelectTextStyleDialogId, [](HWND dialog) { TestSelect(dialog, kStyleList, 2); }, IDOK);
    EXPECT_TRUE(EditPointStyleTextStyle(&view, *pointStyle));
    EXPECT_EQ(pointStyle->GetTextStyle(), narrow);
    // Pointer, id and flag describe the same choice and have to change together.
    EXPECT_EQ(pointStyle->textStyleId, narrow->GetId());
    EXPECT_TRUE(pointStyle->flags & kVzPntStyleHasTextStyle);
    ExpectDialogEnded(kSelectTextStyleDialogId, [](HWND dialog) { TestSelect(dialog, kStyleList, 0); }, IDOK);
    EXPECT_TRUE(EditPointStyleTextStyle(&view, *pointStyle));
    EXPECT_EQ(pointStyle->GetTextStyle(), nullptr);
    EXPECT_FALSE(pointStyle->flags & kVzPntStyleHasTextStyle);
}

// The preview shows the sample text in the chosen style, fitted to its frame: a style three times as wide
// gives a text that is about three times wider for its height; the blank line shows nothing.
TEST_F(SelectTextStyleTest, PreviewShowsTheSampleInTheChosenStyle) {
    // Only upright letters of equal height, so the ink has clear edges to measure. TearDown clears
    // the sample again.
    EngineSettings().pointStyleSample = u"HHHH";
    style = narrow;
    RunTextStyle([&](HWND dialog) {
        const Ink plain = InkOf(dialog, kStylePreviewFrame);
        ASSERT_GT(plain.count, 0);
        SaveDialogPicture(dialog, "select_text_style_plain");
        TestSelect(dialog, kStyleList, 4);
        const Ink stretched = InkOf(dialog, kStylePreviewFrame);
        ASSERT_GT(stretched.count, 0);
        SaveDialogPicture(dialog, "select_text_style_wide");
        // The fit scales each text to the frame, so widths alone cannot be compared. Width divided
        // by height does not depend on that scale: a ratio of 3 for the plain text should become
        // about 9. The tolerance allows for edges that fall on whole pixels.
        const double plainRatio = double(plain.Width()) / plain.Height();
        const double wideRatio = double(stretched.Width()) / stretched.Height();
        EXPECT_NEAR(wideRatio / plainRatio, 3.0, 0.6);
        // The text fills most of the frame's width, with the margin of the fit.
        VzRect frame;
        GetClientRect(GetDlgItem(dialog, kStylePreviewFrame), &frame);
        // In a frame 200 wide the text must be wider than 120 and narrower than 200.
        EXPECT_GT(stretched.Width(), frame.Width() * 6 / 10);
        EXPECT_LT(stretched.Width(), frame.Width());
        TestSelect(dialog, kStyleList, 0);
        EXPECT_EQ(InkOf(dialog, kStylePreviewFrame).count, 0);
    }, IDCANCEL);
}

// ---- both ------------------------------------------------------------------------------------------------

TEST_F(SelectTextStyleTest, HelpReportsItsNumbersAndEachDialogKeepsItsPlace) {
    SetEventProc(VZ_EVENT_DGHELP, RecordPointStyleHelp, 0, nullptr);
    // Used for both dialogs, which must stay open after Help.
    const auto pressHelp = [](HWND dialog) {
        TestClick(dialog, kIdHelp);
        EXPECT_TRUE(IsDialogRunning(dialog));
    };
    g_helpNumber = 0;
    RunPointType(pressHelp, IDCANCEL);
    EXPECT_EQ(g_helpNumber, 32);
    RunTextStyle(pressHelp, IDCANCEL);
    // The two numbers differ, so this cannot pass on the value left by the first dialog.
    EXPECT_EQ(g_helpNumber, 31);
    VzRect moved;
    RunPointType([&](HWND dialog) {
        // Only the place changes; the size is passed on as it is.
        MoveWindow(dialog, 40, 50, WindowRect(dialog).Width(), WindowRect(dialog).Height(), true);
        moved = WindowRect(dialog);
    }, IDCANCEL);
    RunPointType([&](HWND dialog) {
        EXPECT_EQ(WindowRect(dialog).left, moved.left);
        EXPECT_EQ(WindowRect(dialog).top, moved.top);
    }, IDCANCEL);
    // This dialog was never moved and still opens in the centre, although the other one now has a
    // place of its own.
    RunTextStyle([&](HWND dialog) { ExpectCentredOn(dialog, ScreenRect()); }, IDCANCEL);
}

TEST_F(SelectTextStyleTest, BothDialogsSpeakFrench) {
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    // Any valid values will do, as the test looks at the texts.
    mode = 2 | 32;
    size = 3;
    RunPointType([](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"Style de point");
        EXPECT_EQ(GetDlgItemText(dialog, kSizeLabel), u"Taille du point :");
        EXPECT_EQ(GetDlgItemText(dialog, kRhombCheck), u"Losange");
        EXPECT_EQ(GetDlgItemText(dialog, IDCANCEL), u"Annuler");
        TestSelect(dialog, kUnitList, 1);
        SaveDialogPicture(dialog, "french_point_type");
    }, IDCANCEL);
    style = narrow;
    RunTextStyle([](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"Choisir un style de texte");
        EXPECT_EQ(GetDlgItemText(dialog, kStylePreviewGroup), u"Aperçu");
        // The name of a style is data from the drawing and is not translated.
        EXPECT_EQ(ListLines(dialog, kStyleList)[3], u"Standard");
        SaveDialogPicture(dialog, "french_select_text_style");
    }, IDCANCEL);
}

}  // namespace
}  // namespace point_style_dialogs_test
