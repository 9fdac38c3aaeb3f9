// "Dimension Styles" scripted through its control ids: the list, New, Delete, Rename, Set Current, the three
// pages storing exactly their fields, Cancel putting every style back, the locked drawing, the preview
// drawing the selected style, and pictures of the dialog and its pages in French.

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/text_style.h"
#include "dialog_test_support.h"
#include "dialogs/dialog_view.h"
#include "dialogs/dim_styles_dialog.h"
#include "dialogs/input_dialogs.h"
#include "entities/annotation/dim_lin.h"
#include "fonts/font_registry.h"
#include "foundation/vz_stream.h"
#include "platform/bitmap.h"
#include "test_paths.h"

namespace dim_styles_dialog_test {
namespace {

using namespace dim_styles_ids;
// Id of the edit field in the input box that Rename opens; the Rename and Cancel tests type the
// new names into it.
constexpr int kInputEdit = 102;
constexpr int kIdHelp = 9;

// Every stored byte of a style (its file record: name, flags, order value, settings, text style) and
// whether it is the current one.
struct StyleImage {
    // Holds just the bytes that Save wrote, since the buffer is cut to the stream's count, so two
    // images can be compared without unused buffer space getting in the way.
    std::vector<uint8_t> bytes;
    bool current = false;
    bool operator==(const StyleImage& o) const { return bytes == o.bytes && current == o.current; }
};

// Takes the images in the table's own order. Comparing two results therefore also catches a style
// added, removed or moved, and a change of the current style, not just changed settings.
std::vector<StyleImage> ImageOfStyles(VzDrawing& drawing) {
    std::vector<StyleImage> images;
    VzDbDimStyleTable& table = drawing.DimStyles();
    for (VzDbTableRecord* r = table.First(); r; r = table.Next(r)) {
        std::vector<uint8_t> buffer(1 << 16);
        VzStream s;
        EXPECT_TRUE(StreamOpenMemory(s, buffer.data(), buffer.size()));
        EXPECT_TRUE(r->Save(s));
        // The count is read while the stream is still open. Without this cut every image would be
        // 65536 bytes long, whatever the record's size.
        buffer.resize(static_cast<size_t>(s.count));
        StreamClose(s);
        images.push_back(StyleImage{buffer, r == table.GetCurrent()});
    }
    return images;
}

class DimStylesDialogTest : public DialogTest {
protected:
    // The base SetUp comes first because it creates the GUI application and resets the state
    // shared by dialogs. The kept dialog choices are reset too, otherwise the preview kind picked
    // in one test would be the starting kind of the next.
    void SetUp() override {
        DialogTest::SetUp();
        StyleDialogsKept().Reset();
        // The font registry belongs to the whole process, so fonts are loaded only into an empty
        // one. The flag records that this fixture did it, and TearDown empties the registry only
        // in that case.
        if (EngineFonts().loaded.count == 0) {
            ASSERT_GE(LoadBuiltinFonts(EngineFonts(), FromUtf8(std::string(kVzTestSourceDir) + "/data/fonts")), 1);
            loadedFonts = true;
        }
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        // Must follow the font loading above, so that the drawing's text styles are reloaded with
        // the fonts already in the registry.
        drawing->TextStyles().ReloadFonts();
        // The view gets a plain pointer; the fixture keeps ownership of the drawing.
        view.drawing = drawing.get();
    }
    // Undoes SetUp in reverse: the drawing with its text styles goes before the fonts it was
    // loaded with, and the base class resets the shared dialog state last.
    void TearDown() override {
        drawing.reset();
        if (loadedFonts)
            EngineFonts().Reset();
        StyleDialogsKept().Reset();
        // FrenchTexts loads another language into the engine-wide table; this puts the default
        // texts back for whatever runs next.
        SetDefaultTexts();
        DialogTest::TearDown();
    }

    // The script is queued before the dialog is run, because the dialog is modal: `act` and the
    // ending button are played while RunDimStylesDialog is still on the stack. The result is true
    // after OK, and false after Cancel or the close box (`end` 0).
    bool Run(const std::function<void(HWND)>& act, int end = IDOK) {
        ExpectDialogEnded(kDimStylesDialogId, act, end);
        return RunDimStylesDialog(&view, *drawing);
    }
    VzDbDimStyleTable& Styles() const { return drawing->DimStyles(); }
    VzDbDimStyle* Standard() const { return Styles().FindStyle(u"Standard"); }
    VzDbDimStyle* AddStyle(std::u16string_view name) const { return Styles().Add(name); }

    // The list's lines carry style serials as item data. The names are read from the table through
    // those serials, not from the text on the lines, so a line whose serial matches no record
    // comes out as "?".
    static std::vector<std::u16string> ListedNames(HWND dialog, VzDrawing& d) {
        std::vector<std::u16string> names;
        const intptr_t n = SendDlgItemMessage(dialog, kStyleList, LB_GETCOUNT, 0, 0);
        for (intptr_t i = 0; i < n; ++i) {
            const auto serial = static_cast<uint64_t>(SendDlgItemMessage(dialog, kStyleList, LB_GETITEMDATA, i, 0));
            const VzDbTableRecord* r = d.DimStyles().FindBySerial(serial);
            names.push_back(r ? r->GetName() : u"?");
        }
        return names;
    }
    static std::u16string SelectedName(HWND dialog, VzDrawing& d) {
        const intptr_t line = SendDlgItemMessage(dialog, kStyleList, LB_GETCURSEL, 0, 0);
        // LB_GETCURSEL gives a negative value when no line is selected, which is reported as an
        // empty name, distinct from the "?" of a serial without a record.
        if (line < 0)
            return u"";
        const auto serial = static_cast<uint64_t>(SendDlgItemMessage(dialog, kStyleList, LB_GETITEMDATA, line, 0));
        const VzDbTableRecord* r = d.DimStyles().FindBySerial(serial);
        return r ? r->GetName() : u"?";
    }
    // Finds the line by the exact name of the record behind it, so upper and lower case matter
    // here. A missing name records a failure but does not stop the script: the steps after it then
    // act on the previous selection.
    static void SelectStyle(HWND dialog, VzDrawing& d, std::u16string_view name) {
        const intptr_t n = SendDlgItemMessage(dialog, kStyleList, LB_GETCOUNT, 0, 0);
        for (intptr_t i = 0; i < n; ++i) {
            const auto serial = static_cast<uint64_t>(SendDlgItemMessage(dialog, kStyleList, LB_GETITEMDATA, i, 0));
            const VzDbTableRecord* r = d.DimStyles().FindBySerial(serial);
            if (r && r->GetName() == name) {
                TestSelect(dialog, kStyleList, static_cast<int>(i));
                return;
            }
        }
        ADD_FAILURE() << "no line for the style";
    }
    // Opens a page from the main dialog; `act` runs on it before `end` (OK, or 0 for the close box).
    static void OpenPage(HWND dialog, int button, int pageId, const std::function<void(HWND)>& act, int end = IDOK) {
        // Queued before the click, because the click opens the page as a nested modal dialog and
        // does not return until the script has ended it.
        ScriptDialog(pageId, act, end);
        TestClick(dialog, button);
    }

    // The preview's pixels: how many are lit, and how many have the sample geometry's colour.
    struct Ink {
        int lit = 0;
        int sample = 0;
        int left = 1 << 20, right = -1;
    };
    // Counts pixels by colour. Whatever is not pure black counts as lit, including the sample
    // geometry, so `lit - sample` is what the dimensions themselves draw.
    static Ink InkOf(HWND dialog) {
        // Lets a repaint caused by the previous selection or page happen first; otherwise the grab
        // could still hold the old picture.
        ProcessPendingEvents();
        VzBitmap picture;
        Ink ink;
        EXPECT_TRUE(GrabWindow(GetDlgItem(dialog, kPreviewFrame), picture));
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) {
                const COLORREF c = picture.PixelColor(x, y);
                if (c == RGB(0, 0, 0))
                    continue;
                ++ink.lit;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                // An exact match: a pixel of a slightly different shade counts as lit but not as
                // sample.
                if (c == RGB(204, 153, 0))
                    ++ink.sample;
            }
        return ink;
    }

    // Held by pointer so that TearDown can destroy it at a chosen moment, before the fonts are
    // reset.
    std::unique_ptr<VzDrawing> drawing;
    VzDialogView view;
    bool loadedFonts = false;
};

TEST_F(DimStylesDialogTest, NewDrawingListsOneStyleAndNewAddsNumberedStylesWithDefaults) {
    ASSERT_NE(Standard(), nullptr);
    EXPECT_TRUE(Run([&](HWND dialog) {
        EXPECT_EQ(ListedNames(dialog, *drawing), std::vector<std::u16string>{u"Standard"});
        EXPECT_EQ(GetDlgItemText(dialog, kCurrentName), u"Standard");
        // The standard style can be neither deleted nor renamed.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kDelete)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kRename)));
        TestClick(dialog, kNew);
        EXPECT_EQ(SelectedName(dialog, *drawing), u"Style1");
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kDelete)));
        TestClick(dialog, kNew);
        EXPECT_EQ(SelectedName(dialog, *drawing), u"Style2");
        // Standard, Style1 and Style2.
        EXPECT_EQ(ListedNames(dialog, *drawing).size(), 3u);
        // New does not change the current style.
        EXPECT_EQ(GetDlgItemText(dialog, kCurrentName), u"Standard");
    }));
    VzDbDimStyle* style1 = Styles().FindStyle(u"Style1");
    ASSERT_NE(style1, nullptr);
    ASSERT_NE(Styles().FindStyle(u"Style2"), nullptr);
    // The new style is read after OK, so these are the values that reached the drawing, not just
    // what the dialog showed.
    const VzDimStyleSettings& v = style1->settings;
    EXPECT_EQ(v.arrowSize, 2.5);
    EXPECT_EQ(v.textHeight, 2.5);
    EXPECT_EQ(v.linearFormat, 2);
    EXPECT_EQ(v.linearPrecision, 2);
    EXPECT_EQ(v.decimalSeparator, u',');
    // Bit 8 is the one the leading or trailing zeros box of the units page (kLinearZeros)
    // switches: the units case below clicks that box once and expects the bit cleared.
    EXPECT_EQ(v.linearFlags & 8, 8);
    EXPECT_EQ(style1->GetTextStyle(), drawing->TextStyles().First());
    EXPECT_EQ(Styles().GetCurrent(), Standard());
    // Two styles were added in one session, yet the expected value is 1, not 2.
    // CancelPutsEveryStyleBack expects 0 after a cancelled session.
    EXPECT_EQ(drawing->changed, 1);
}

// Sets up one style for each reason to refuse a deletion, plus one free style that proves Delete
// does work. With Standard the list starts at six lines and must still have six after each refused
// attempt.
TEST_F(DimStylesDialogTest, DeleteRefusesTheStandardTheCurrentAndUsedStyles) {
    VzDbDimStyle* current = AddStyle(u"Courant");
    VzDbDimStyle* used = AddStyle(u"Utilise");
    VzDbDimStyle* free = AddStyle(u"Libre");
    VzDbDimStyle* guarded = AddStyle(u"Garde");
    // Garde is neither current nor used by a dimension. This flag is all that sets it apart from
    // Libre, so a refusal to delete it can come only from the flag.
    guarded->flags |= 0x800;
    VzDbDimStyle* erasedUse = AddStyle(u"Efface");
    Styles().SetCurrent(current);
    VzDbBlock* model = drawing->ModelSpace();
    ASSERT_NE(model, nullptr);
    VzDbDimLin* dim = model->AddDimLin(CGePoint{0, 0}, CGePoint{10, 0}, CGePoint{5, 5}, 0.0);
    ASSERT_NE(dim, nullptr);
    dim->SetDimStyle(used);
    // A dimension erased but kept for undo still needs its style.
    VzDbDimLin* erased = model->AddDimLin(CGePoint{0, 20}, CGePoint{10, 20}, CGePoint{5, 25}, 0.0);
    ASSERT_NE(erased, nullptr);
    erased->SetDimStyle(erasedUse);
    // The style is assigned before the dimension is erased, so the erased object still refers to
    // Efface when Delete looks for uses.
    erased->SetErased(true);
    EXPECT_TRUE(Run([&](HWND dialog) {
        for (std::u16string_view name : {u"Standard", u"Courant", u"Utilise", u"Garde", u"Efface"}) {
            SelectStyle(dialog, *drawing, name);
            TestClick(dialog, kDelete);
            EXPECT_EQ(ListedNames(dialog, *drawing).size(), 6u) << std::string(name.begin(), name.end());
        }
        SelectStyle(dialog, *drawing, u"Libre");
        TestClick(dialog, kDelete);
        const std::vector<std::u16string> names = ListedNames(dialog, *drawing);
        EXPECT_EQ(std::count(names.begin(), names.end(), u"Libre"), 0);
        // The selection goes back to the current style.
        EXPECT_EQ(SelectedName(dialog, *drawing), u"Courant");
    }));
    // OK removes the deleted style; the others stay.
    EXPECT_EQ(Styles().FindStyle(u"Libre"), nullptr);
    (void)free;
    // Membership is tested by the record's address, so a style deleted and recreated under the
    // same name would not pass. Libre is looked up by name above instead, because its pointer must
    // not be relied on after the deletion.
    EXPECT_TRUE(Styles().IsMember(used));
    EXPECT_TRUE(Styles().IsMember(guarded));
    EXPECT_TRUE(Styles().IsMember(erasedUse));
    EXPECT_FALSE(erasedUse->IsDeleted());
    EXPECT_TRUE(Styles().IsMember(current));
}

// One click on Rename plays a whole conversation: input box, warning, input box, warning, input
// box. All five answers are queued before the click, in that order, because the click returns only
// when a name is accepted or the box is cancelled.
TEST_F(DimStylesDialogTest, RenameRefusesTakenNamesAndAsksAgain) {
    AddStyle(u"Alpha");
    AddStyle(u"Beta");
    // Filled while the first warning is shown and read after the dialog has closed, so it has to
    // live outside the script.
    VzModal warning;
    EXPECT_TRUE(Run([&](HWND dialog) {
        SelectStyle(dialog, *drawing, u"Alpha");
        // Its own name, in other letters, is taken; then Beta's; then a free name.
        ExpectDialogEnded(kInputDialogId, [](HWND box) { TestType(box, kInputEdit, u"ALPHA"); }, IDOK);
        // Only this first message box is recorded in `warning`; the second is just answered.
        ExpectMessageBox(IDOK, &warning);
        ExpectDialogEnded(kInputDialogId, [](HWND box) {
            // The refused text is offered again in the new box instead of the style's present
            // name. The lower-case "beta" typed next must still clash with Beta, since names are
            // compared without regard to case.
            EXPECT_EQ(GetDlgItemText(box, kInputEdit), u"ALPHA");
            TestType(box, kInputEdit, u"beta");
        }, IDOK);
        ExpectMessageBox(IDOK);
        ExpectDialogEnded(kInputDialogId, [](HWND box) { TestType(box, kInputEdit, u"Gamma"); }, IDOK);
        TestClick(dialog, kRename);
        EXPECT_EQ(SelectedName(dialog, *drawing), u"Gamma");
        // Cancel in the input box renames nothing.
        ExpectDialogEnded(kInputDialogId, [](HWND box) { TestType(box, kInputEdit, u"Delta"); }, IDCANCEL);
        TestClick(dialog, kRename);
    }));
    EXPECT_EQ(warning.text, u"The specified name already exist");
    EXPECT_EQ(warning.caption, u"Rename Dimension Style");
    EXPECT_NE(Styles().FindStyle(u"Gamma"), nullptr);
    // The style was renamed in place, so its old name must be gone and not left beside the new
    // one.
    EXPECT_EQ(Styles().FindStyle(u"Alpha"), nullptr);
    EXPECT_EQ(Styles().FindStyle(u"Delta"), nullptr);
}

TEST_F(DimStylesDialogTest, SetCurrentMakesTheSelectedStyleCurrent) {
    VzDbDimStyle* other = AddStyle(u"Autre");
    EXPECT_TRUE(Run([&](HWND dialog) {
        SelectStyle(dialog, *drawing, u"Autre");
        TestClick(dialog, kSetCurrent);
        EXPECT_EQ(GetDlgItemText(dialog, kCurrentName), u"Autre");
    }));
    // Compares the record itself, not its name, and does so after OK, so the choice is shown to
    // have reached the table.
    EXPECT_EQ(Styles().GetCurrent(), other);
}

// What a page is given and what the style must hold afterwards; every other field stays as it was.
struct PageCase {
    const char* name;
    int button;
    int page;
    std::function<void(HWND)> act;
    // Ends the page only; the main dialog is closed with OK in every case, so whatever the page
    // left in the style is stored.
    int end;
    // Applied to a copy of the style's settings taken before the dialog runs. It writes just the
    // fields that should change, and the comparison then catches any other field the page touched.
    std::function<void(VzDimStyleSettings&)> expect;
};

TEST_F(DimStylesDialogTest, PagesStoreExactlyTheirFields) {
    using namespace dim_geometry_ids;
    using namespace dim_text_ids;
    using namespace dim_units_ids;
    const PageCase cases[] = {
        {"geometry", kGeometryPage, kDimGeometryPageId,
         [](HWND page) {
             TestType(page, kExtBeyond, u"3.5");
             TestType(page, kExtOffset, u"0.25");
             TestType(page, kArrowSize, u"4");
             TestSelect(page, kLeaderArrow, 5);
             TestSelect(page, kCenterType, 2);
             TestType(page, kCenterSize, u"3");
         },
         IDOK,
         [](VzDimStyleSettings& v) {
             v.extensionBeyond = 3.5;
             v.extensionOffset = 0.25;
             v.arrowSize = 4;
             // Centre type and size share one field. Type 2 with size 3 is stored as -3, and type
             // 0 in the next case as 0, whatever size is shown.
             v.leaderArrow = 5;
             v.centerMark = -3;
         }},
        {"centre mark none", kGeometryPage, kDimGeometryPageId,
         [](HWND page) { TestSelect(page, kCenterType, 0); }, IDOK,
         [](VzDimStyleSettings& v) { v.centerMark = 0; }},
        {"geometry closed: the edits stay, the arrows chosen stay", kGeometryPage, kDimGeometryPageId,
         [](HWND page) {
             TestType(page, kArrowSize, u"9");
             // Choosing the second arrowhead leaves the first one alone; the link between them
             // works in one direction, from first to second.
             TestSelect(page, kArrow2, 7);
         },
         0, [](VzDimStyleSettings& v) { v.arrow2 = 7; }},
        {"text", kTextPage, kDimTextPageId,
         [](HWND page) {
             TestType(page, kTextHeight, u"5");
             TestClick(page, kFrame);
             TestType(page, kOffset, u"1");
             TestSelect(page, kVertical, 0);
             TestSelect(page, kHorizontal, 0);
         },
         IDOK,
         [](VzDimStyleSettings& v) {
             v.textHeight = 5;
             v.textGap = -1;
             v.textVertical = 0;
             v.textHorizontal = 1;
         }},
        {"units", kUnitsPage, kDimUnitsPageId,
         [](HWND page) {
             TestSelect(page, kLinearFormat, 0);
             TestSelect(page, kLinearPrecision, 4);
             TestSelect(page, kSeparator, 0);
             TestType(page, kRoundOff, u"0.5");
             TestType(page, kPrefix, u"ab");
             TestType(page, kSuffix, u"cd");
             TestType(page, kMeasureScale, u"100");
             // A click toggles the box. The bits are set in a new style, so one click on each
             // zeros box has to clear bit 8 of the linear flags and bit 2 of the angular flags.
             TestClick(page, kLinearZeros);
             TestSelect(page, kAngularFormat, 1);
             TestSelect(page, kAngularPrecision, 3);
             TestClick(page, kAngularZeros);
             TestType(page, kOverallScale, u"2");
         },
         IDOK,
         [](VzDimStyleSettings& v) {
             v.linearFormat = 1;
             v.linearPrecision = 4;
             v.decimalSeparator = u'.';
             v.roundingStep = 0.5;
             // The prefix and suffix are joined around "<>", which marks the place of the measured
             // value.
             v.textTemplate = u"ab<>cd";
             v.measureScale = 100;
             v.linearFlags &= ~8;
             v.angularFormat = 1;
             v.angularPrecision = 3;
             v.angularFlags &= ~2;
             v.overallScale = 2;
         }},
        {"units closed: lists stay, round off does not", kUnitsPage, kDimUnitsPageId,
         [](HWND page) {
             TestSelect(page, kLinearFormat, 3);
             TestType(page, kRoundOff, u"7");
         },
         0, [](VzDimStyleSettings& v) { v.linearFormat = 4; }},
        {"prefix and suffix of 11 characters are cut to 15 joined", kUnitsPage, kDimUnitsPageId,
         [](HWND page) {
             // Two limits apply. The 14 letters typed here are cut to the field's 11, A to K; then
             // 11 letters, the two of "<>" and the suffix are cut to 15 in all, which leaves room
             // for just "ab" of the suffix.
             TestType(page, kPrefix, u"ABCDEFGHIJKLMN");
             TestType(page, kSuffix, u"abcdefghijk");
         },
         IDOK, [](VzDimStyleSettings& v) { v.textTemplate = u"ABCDEFGHIJK<>ab"; }},
        {"unparsable numbers store 0", kGeometryPage, kDimGeometryPageId,
         [](HWND page) { TestType(page, kArrowSize, u"abc"); }, IDOK,
         [](VzDimStyleSettings& v) { v.arrowSize = 0; }},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh style for each case, so no case starts from values an earlier one stored. The
        // name passed is empty; the script below asks the record for its name and does not depend
        // on what the table chose.
        VzDbDimStyle* style = AddStyle(u"");
        ASSERT_NE(style, nullptr);
        // Copied before the dialog opens, since `got` below refers to the same record after it has
        // been changed.
        VzDimStyleSettings want = style->settings;
        c.expect(want);
        EXPECT_TRUE(Run([&](HWND dialog) {
            SelectStyle(dialog, *drawing, style->GetName());
            OpenPage(dialog, c.button, c.page, c.act, c.end);
        }));
        const VzDimStyleSettings& got = style->settings;
        // Fields are compared one by one so that a failure names the field at fault. The list must
        // grow with the settings structure, or a page could alter a new field unnoticed.
        EXPECT_EQ(got.angularPrecision, want.angularPrecision);
        EXPECT_EQ(got.arrowSize, want.arrowSize);
        EXPECT_EQ(got.angularFormat, want.angularFormat);
        EXPECT_EQ(got.angularFlags, want.angularFlags);
        EXPECT_EQ(got.centerMark, want.centerMark);
        EXPECT_EQ(got.linearPrecision, want.linearPrecision);
        EXPECT_EQ(got.decimalSeparator, want.decimalSeparator);
        EXPECT_EQ(got.extensionBeyond, want.extensionBeyond);
        EXPECT_EQ(got.extensionOffset, want.extensionOffset);
        EXPECT_EQ(got.textGap, want.textGap);
        EXPECT_EQ(got.measureScale, want.measureScale);
        EXPECT_EQ(got.textTemplate, want.textTemplate);
        EXPECT_EQ(got.roundingStep, want.roundingStep);
        EXPECT_EQ(got.overallScale, want.overallScale);
        EXPECT_EQ(got.textVertical, want.textVertical);
        EXPECT_EQ(got.textHorizontal, want.textHorizontal);
        EXPECT_EQ(got.textHeight, want.textHeight);
        EXPECT_EQ(got.linearFormat, want.linearFormat);
        EXPECT_EQ(got.linearFlags, want.linearFlags);
        EXPECT_EQ(got.arrow1, want.arrow1);
        EXPECT_EQ(got.arrow2, want.arrow2);
        EXPECT_EQ(got.leaderArrow, want.leaderArrow);
        EXPECT_EQ(got.value4, want.value4);
        EXPECT_EQ(got.value5, want.value5);
    }
}

// OK must not write back what the fields show. 1/3 displayed with a few decimals and read again
// would be another number, so a page has to store only the fields that were really edited. The
// comparison is made on the saved bytes, where even the last bit of a double counts.
TEST_F(DimStylesDialogTest, PagesConfirmedWithoutEditsKeepEveryValue) {
    // More decimals than the fields show, and a template that is more than a prefix and a suffix.
    VzDbDimStyle* style = AddStyle(u"Precis");
    style->settings.arrowSize = 0.1234567;
    style->settings.extensionBeyond = 1.0 / 3.0;
    style->settings.centerMark = -2.0 / 3.0;
    style->settings.textHeight = 2.000001;
    style->settings.textGap = -0.123456789;
    style->settings.roundingStep = 0.0000001;
    style->settings.overallScale = 1.0 / 7.0;
    // There is no "<>" in this template, so it cannot be rebuilt from a prefix and a suffix;
    // confirming the units page must leave it whole.
    style->SetTextTemplate(u"A<b>C");
    const std::vector<StyleImage> before = ImageOfStyles(*drawing);
    EXPECT_TRUE(Run([&](HWND dialog) {
        SelectStyle(dialog, *drawing, u"Precis");
        // No script action: the page is opened and confirmed at once with OK.
        OpenPage(dialog, kGeometryPage, kDimGeometryPageId, nullptr);
        OpenPage(dialog, kTextPage, kDimTextPageId, nullptr);
        OpenPage(dialog, kUnitsPage, kDimUnitsPageId, nullptr);
    }));
    EXPECT_TRUE(ImageOfStyles(*drawing) == before);
    EXPECT_EQ(style->settings.textTemplate, u"A<b>C");
}

// The reverse of the storing test: values are put straight into the style and the controls are
// read. For example centre mark -3 shows as type 2 with size 3, and gap -1.25 as a checked frame
// with offset 1.25.
TEST_F(DimStylesDialogTest, PagesShowTheStoredValues) {
    using namespace dim_geometry_ids;
    using namespace dim_text_ids;
    using namespace dim_units_ids;
    VzDbDimStyle* style = AddStyle(u"Vue");
    style->settings.centerMark = -3;
    style->settings.textGap = -1.25;
    style->settings.arrow1 = 42;  // beyond the shapes: shown as shape 0
    style->settings.linearFormat = 4;
    style->settings.linearPrecision = 3;
    style->SetTextTemplate(u"L=<> m");
    Run([&](HWND dialog) {
        SelectStyle(dialog, *drawing, u"Vue");
        OpenPage(dialog, kGeometryPage, kDimGeometryPageId, [](HWND page) {
            EXPECT_EQ(SendDlgItemMessage(page, kCenterType, CB_GETCURSEL, 0, 0), 2);
            EXPECT_EQ(GetDlgItemText(page, kCenterSize), u"3");
            EXPECT_EQ(SendDlgItemMessage(page, kArrow1, CB_GETCOUNT, 0, 0), 20);
            EXPECT_EQ(SendDlgItemMessage(page, kArrow1, CB_GETCURSEL, 0, 0), 0);
        }, 0);
        OpenPage(dialog, kTextPage, kDimTextPageId, [](HWND page) {
            EXPECT_EQ(IsDlgButtonChecked(page, kFrame), BST_CHECKED);
            EXPECT_EQ(GetDlgItemText(page, kOffset), u"1.25");
            EXPECT_EQ(SendDlgItemMessage(page, kTextStyle, CB_GETCURSEL, 0, 0), 0);
        }, 0);
        OpenPage(dialog, kUnitsPage, kDimUnitsPageId, [](HWND page) {
            EXPECT_EQ(SendDlgItemMessage(page, kLinearFormat, CB_GETCURSEL, 0, 0), 3);
            EXPECT_EQ(SendDlgItemMessage(page, kLinearPrecision, CB_GETCURSEL, 0, 0), 3);
            EXPECT_EQ(GetDlgItemText(page, kPrefix), u"L=");
            EXPECT_EQ(GetDlgItemText(page, kSuffix), u" m");
            EXPECT_EQ(SendDlgItemMessage(page, kSeparator, CB_GETCURSEL, 0, 0), 1);
        }, 0);
    }, IDCANCEL);
}

TEST_F(DimStylesDialogTest, FirstArrowheadTakesTheSecondOnlyWhenTheyWereEqual) {
    using namespace dim_geometry_ids;
    VzDbDimStyle* same = AddStyle(u"Pareil");
    VzDbDimStyle* differ = AddStyle(u"Diff");
    // Makes the arrowheads differ before the page opens. A new style has two equal ones, which is
    // the case Pareil covers.
    differ->settings.arrow2 = 3;
    EXPECT_TRUE(Run([&](HWND dialog) {
        for (std::u16string_view name : {u"Pareil", u"Diff"}) {
            SelectStyle(dialog, *drawing, name);
            OpenPage(dialog, kGeometryPage, kDimGeometryPageId, [&](HWND page) {
                TestSelect(page, kArrow1, 6);
                // Checked while the page is still open: the second list must follow as soon as the
                // first changes, not when OK is pressed. For Pareil both become 6; for Diff the
                // second keeps 3.
                EXPECT_EQ(SendDlgItemMessage(page, kArrow2, CB_GETCURSEL, 0, 0), name == u"Pareil" ? 6 : 3);
            });
        }
    }));
    EXPECT_EQ(same->settings.arrow1, 6);
    EXPECT_EQ(same->settings.arrow2, 6);
    EXPECT_EQ(differ->settings.arrow1, 6);
    EXPECT_EQ(differ->settings.arrow2, 3);
}

// The dark pixels of an arrow picture of the Geometry page.
int DarkPixels(HWND page, int id) {
    // The picture is redrawn after a selection through the event queue, so pending events are
    // handled before the window is grabbed.
    ProcessPendingEvents();
    VzBitmap picture;
    EXPECT_TRUE(GrabWindow(GetDlgItem(page, id), picture));
    int dark = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            dark += picture.PixelColor(x, y) == RGB(0, 0, 0) ? 1 : 0;
    return dark;
}

TEST_F(DimStylesDialogTest, ArrowPicturesShowTheChosenShapes) {
    using namespace dim_geometry_ids;
    Run([&](HWND dialog) {
        OpenPage(dialog, kGeometryPage, kDimGeometryPageId, [](HWND page) {
            // Closed filled against none (the line alone) and the leader's open arrow.
            const int filled = DarkPixels(page, kArrow1Picture);
            TestSelect(page, kArrow1, 19);
            const int none = DarkPixels(page, kArrow1Picture);
            EXPECT_GT(none, 0);
            EXPECT_GT(filled, none + 10);
            // The second arrow followed the first.
            EXPECT_EQ(DarkPixels(page, kArrow2Picture), none);
            TestSelect(page, kLeaderArrow, 6);
            // The open leader arrow must fall between the two: more dark pixels than the bare
            // line, fewer than the filled head.
            EXPECT_LT(DarkPixels(page, kLeaderPicture), filled);
            EXPECT_GT(DarkPixels(page, kLeaderPicture), none);
            TestSelect(page, kArrow1, 3);
            SaveDialogPicture(page, "dim_geometry_arrows");
        }, 0);
    }, IDCANCEL);
}

TEST_F(DimStylesDialogTest, PrecisionListsFollowTheFormat) {
    using namespace dim_units_ids;
    AddStyle(u"Archi")->settings.linearPrecision = 5;
    Run([&](HWND dialog) {
        SelectStyle(dialog, *drawing, u"Archi");
        OpenPage(dialog, kUnitsPage, kDimUnitsPageId, [](HWND page) {
            TestSelect(page, kLinearFormat, 3);
            EXPECT_EQ(SendDlgItemMessage(page, kLinearPrecision, CB_GETCOUNT, 0, 0), 9);
            EXPECT_EQ(SendDlgItemMessage(page, kLinearPrecision, CB_GETCURSEL, 0, 0), 5);
        }, 0);
    }, IDCANCEL);
    const struct {
        // The stored format number, not the list line. With linear format 4 the precision is a
        // power of two: 1 gives 1/2 and 8 gives 1/256. With angular format 1, precision 1 adds
        // minutes, 2 adds seconds, and higher ones add decimals of a second, so 8 gives six.
        // Trailing spaces are part of the expected text.
        int32_t format;
        int precision;
        std::u16string_view want;
        bool linear;
    } samples[] = {
        {1, 0, u"0E+01", true},        {1, 2, u"0.00E+01", true},      {2, 8, u"0.00000000", true},
        {3, 0, u"0'-0\" ", true},      {3, 2, u"0'-0.00\" ", true},    {4, 0, u"0'-0\"", true},
        {4, 1, u"0'-0 1/2\"  ", true}, {4, 8, u"0'-0 1/256\"", true},  {5, 3, u"0 1/8  ", true},
        {9, 1, u"0.0", true},          {1, 0, u"0d", false},           {1, 1, u"0d00'", false},
        {1, 2, u"0d00'00\" ", false},  {1, 8, u"0d00'00.000000\" ", false}, {2, 2, u"0.00g", false},
        {3, 0, u"0r", false},          {0, 3, u"0.000", false},
    };
    for (const auto& s : samples)
        EXPECT_EQ(s.linear ? DimLinearPrecisionSample(s.format, s.precision)
                           : DimAngularPrecisionSample(s.format, s.precision),
                  s.want)
            << s.format << " " << s.precision;
}

TEST_F(DimStylesDialogTest, CancelPutsEveryStyleBack) {
    using namespace dim_geometry_ids;
    using namespace dim_units_ids;
    VzDbDimStyle* a = AddStyle(u"Alpha");
    AddStyle(u"Beta");
    drawing->TextStyles().Add(u"Autre", u"simplex", false);
    const std::vector<StyleImage> before = ImageOfStyles(*drawing);
    const VzDbTableRecord* currentBefore = Styles().GetCurrent();
    // Cancel first, then the close box, on the same drawing. The second round repeats the same
    // steps from the same names, so it also depends on the first having restored everything.
    for (int end : {IDCANCEL, 0}) {
        EXPECT_FALSE(Run([&](HWND dialog) {
            TestClick(dialog, kNew);
            SelectStyle(dialog, *drawing, u"Alpha");
            OpenPage(dialog, kGeometryPage, kDimGeometryPageId, [](HWND page) {
                TestSelect(page, kArrow1, 4);
                TestType(page, kArrowSize, u"8");
            });
            // The page is closed without OK but its list choice stays in the style, so it is the
            // main dialog's Cancel that has to take it back.
            OpenPage(dialog, kUnitsPage, kDimUnitsPageId, [](HWND page) { TestSelect(page, kSeparator, 2); }, 0);
            OpenPage(dialog, kTextPage, kDimTextPageId, [](HWND page) {
                TestSelect(page, dim_text_ids::kTextStyle, 1);
            });
            TestClick(dialog, kSetCurrent);
            ExpectDialogEnded(kInputDialogId, [](HWND box) { TestType(box, kInputEdit, u"Omega"); }, IDOK);
            TestClick(dialog, kRename);
            SelectStyle(dialog, *drawing, u"Beta");
            // Beta can be deleted here because Alpha, renamed Omega by now, was made current just
            // before.
            TestClick(dialog, kDelete);
        }, end));
        EXPECT_TRUE(ImageOfStyles(*drawing) == before);
        EXPECT_EQ(Styles().GetCurrent(), currentBefore);
        // Read through the pointer obtained before the dialog: the same record must still be there
        // with its old name, not a copy put in its place.
        EXPECT_EQ(a->GetName(), u"Alpha");
        EXPECT_EQ(drawing->changed, 0);
    }
}

TEST_F(DimStylesDialogTest, LockedDrawingStoresNothing) {
    using namespace dim_geometry_ids;
    AddStyle(u"Alpha");
    drawing->locked = 1;
    // Taken after the lock is set and the style added, so any difference later comes from the
    // dialog. The images include the current mark, which covers the Set Current click as well.
    const std::vector<StyleImage> before = ImageOfStyles(*drawing);
    // OK still returns true on a locked drawing, although nothing is stored.
    EXPECT_TRUE(Run([&](HWND dialog) {
        TestClick(dialog, kNew);
        SelectStyle(dialog, *drawing, u"Alpha");
        TestClick(dialog, kSetCurrent);
        TestClick(dialog, kDelete);
        OpenPage(dialog, kGeometryPage, kDimGeometryPageId, [](HWND page) {
            TestSelect(page, kArrow1, 4);
            TestType(page, kArrowSize, u"8");
        });
        // No input box opens (an unscripted dialog would fail the test).
        TestClick(dialog, kRename);
    }));
    EXPECT_TRUE(ImageOfStyles(*drawing) == before);
}

// Judges the preview by counting pixels. The thresholds are loose margins, not exact counts, so
// that they tell whether something was drawn without fixing the picture itself.
TEST_F(DimStylesDialogTest, PreviewDrawsTheSelectedStyle) {
    VzDbDimStyle* big = AddStyle(u"Grand");
    big->settings.textHeight = 10;
    Run([&](HWND dialog) {
        const Ink mix = InkOf(dialog);
        // The mix shows the sample geometry in its colour and the dimensions in the foreground colour.
        EXPECT_GT(mix.sample, 20);
        EXPECT_GT(mix.lit - mix.sample, 100);
        // Each sample kind draws something of its own.
        std::vector<int> lit;
        // Kind 0 is the mix measured above; 1 to 5 are the single samples.
        for (int kind = 1; kind < 6; ++kind) {
            TestSelect(dialog, kPreviewKindList, kind);
            const Ink ink = InkOf(dialog);
            EXPECT_GT(ink.lit, 50) << kind;
            lit.push_back(ink.lit);
        }
        // The last kind chosen is kept as soon as it is selected, while the dialog is still open.
        EXPECT_EQ(StyleDialogsKept().dimPreviewKind, 5);
        std::sort(lit.begin(), lit.end());
        // After sorting, equal counts would be neighbours and unique would shorten the range.
        // Getting the end back proves that the five counts are all different, so no two kinds drew
        // the same picture.
        EXPECT_EQ(std::unique(lit.begin(), lit.end()), lit.end());
        // The linear sample without arrowheads: the filled arrows' pixels are gone, the sample geometry stays.
        TestSelect(dialog, kPreviewKindList, 1);
        SaveDialogPicture(dialog, "dim_styles_linear");
        const Ink arrows = InkOf(dialog);
        OpenPage(dialog, kGeometryPage, kDimGeometryPageId, [](HWND page) {
            // Only the first arrowhead is chosen; the second was equal to it and follows, so both
            // ends of the dimension lose their arrows. The page ends with OK, and the preview is
            // grabbed again after it.
            TestSelect(page, dim_geometry_ids::kArrow1, 19);
        });
        const Ink none = InkOf(dialog);
        EXPECT_LT(none.lit, arrows.lit - 100);
        // An exact comparison is right here, since the sample geometry does not depend on the
        // arrowheads.
        EXPECT_EQ(none.sample, arrows.sample);
        SaveDialogPicture(dialog, "dim_styles_no_arrows");
    }, IDCANCEL);
    // The preview kind is kept for the next opening.
    Run([&](HWND dialog) { EXPECT_EQ(SendDlgItemMessage(dialog, kPreviewKindList, CB_GETCURSEL, 0, 0), 1); }, IDCANCEL);
}

// The event procedure is a plain function pointer and cannot capture, so what it sees is passed to
// the test through these globals.
int g_helpNumber = 0;
bool g_eventsInHelp = false;
void RecordHelp(void* event) {
    g_helpNumber = static_cast<const VzEventRecord*>(event)->ints[0];
    // Notes whether events are on during the call. The dialog runs with them off, so it has to
    // switch them on around its own help event.
    g_eventsInHelp = EventsEnabled();
}

TEST_F(DimStylesDialogTest, HelpFiresItsEventWithTheDialogsNumber) {
    // Installed before the dialog opens, because the Help button is shown only when there is a
    // procedure to call.
    SetEventProc(VZ_EVENT_DGHELP, &RecordHelp, 0, nullptr);
    g_helpNumber = 0;
    Run([](HWND dialog) {
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, kIdHelp)));
        TestClick(dialog, kIdHelp);
        // Back in the script after the event, events must be off again for the rest of the
        // dialog's run.
        EXPECT_FALSE(EventsEnabled());
    }, IDCANCEL);
    SetEventProc(VZ_EVENT_DGHELP, nullptr, 0, nullptr);
    EXPECT_EQ(g_helpNumber, kDimStylesHelpNumber);
    EXPECT_TRUE(g_eventsInHelp);
}

TEST_F(DimStylesDialogTest, HelpButtonAndEvents) {
    // Without a host procedure the Help button is hidden.
    Run([](HWND dialog) { EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, kIdHelp))); }, IDCANCEL);
    // The dialog runs with the engine's events off and gives them back.
    SetEventsEnabled(true);
    Run([](HWND) { EXPECT_FALSE(EventsEnabled()); }, IDCANCEL);
    EXPECT_TRUE(EventsEnabled());
}

TEST_F(DimStylesDialogTest, FrenchTexts) {
    // The texts must be in the table before the dialog opens. If the file cannot be loaded the
    // test stops here, as the comparisons below would be made against the default texts.
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts)));
    AddStyle(u"Cotes façade");
    Run([&](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"Styles de cote");
        EXPECT_EQ(GetDlgItemText(dialog, kSetCurrent), u"Rendre courant");
        SaveDialogPicture(dialog, "dim_styles_fr");
        OpenPage(dialog, kGeometryPage, kDimGeometryPageId, [](HWND page) { SaveDialogPicture(page, "dim_geometry_fr"); }, 0);
        OpenPage(dialog, kTextPage, kDimTextPageId, [](HWND page) { SaveDialogPicture(page, "dim_text_fr"); }, 0);
        OpenPage(dialog, kUnitsPage, kDimUnitsPageId, [](HWND page) {
            // The accented letter also checks that the text file's characters arrive intact in the
            // window title.
            EXPECT_EQ(GetWindowText(page), u"Unités");
            SaveDialogPicture(page, "dim_units_fr");
        }, 0);
    }, IDCANCEL);
}

}  // namespace
}  // namespace dim_styles_dialog_test
