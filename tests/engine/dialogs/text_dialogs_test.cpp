// The parameter dialogs of the text commands ("Add Text Object", "Add WinText Object", "Add Arc Text
// Object"): what they show of the entity, what OK stores through the entity's setters (refused values keep
// the old one, silently), the style and alignment stored at once, the "Specify on-screen" switches, Help, and
// the French texts laid out without cuts.

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/text_style.h"
#include "database/units_record.h"
#include "database/value_text.h"
#include "dialog_test_support.h"
#include "dialogs/arc_text_dialog.h"
#include "dialogs/dialog_view.h"
#include "dialogs/text_dialogs.h"
#include "entities/text/arc_text.h"
#include "entities/text/text.h"
#include "entities/text/text_win.h"
#include "test_paths.h"

namespace text_dialogs_test {
namespace {

// Radians in one degree. The entities store their angles in radians while the dialogs show and
// read degrees, so expected values are written as degrees times this.
constexpr double kDeg = std::numbers::pi / 180.0;
// The Help button has the same id in all three dialogs, which lets one script press it in each of
// them.
constexpr int kIdHelp = 9;

// The flag is kept apart from the number because a number left by an earlier run could look like a
// fresh event.
bool g_helpSeen = false;
int g_helpNumber = 0;
void RecordTextHelp(void* event) {
    g_helpSeen = true;
    g_helpNumber = static_cast<const VzEventRecord*>(event)->ints[0];
}

// Opens the three real dialogs on entities of a fresh drawing. A test sets an entity, hands a
// script to RunText, RunWin or RunArc, and checks the entity after the dialog has closed; checks
// inside the script show what is stored while it is still open. The on-screen switches live in the
// engine-wide TextDialogsState, so they carry over from one run to the next within a test.
class TextDialogsTest : public DialogTest {
protected:
    // The switches are reset first, since the engine shares them between tests. The units are then
    // fixed one by one, because the expected texts depend on them: with a linear precision of 3, a
    // radius of 12.3456 shows as "12.346".
    void SetUp() override {
        DialogTest::SetUp();
        TextDialogsState().Reset();
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        SetAngularUnits(drawing->units, 0);
        SetAngularPrecision(drawing->units, 2);
        SetAngleBase(drawing->units, 0.0);
        drawing->units.anglesClockwise = 0;
        SetLinearPrecision(drawing->units, 3);
        // The view only points to the drawing; the fixture owns it for the length of the test.
        view.drawing = drawing.get();
        VzDbBlock* ms = drawing->ModelSpace();
        text = ms->NewText(true);
        textWin = ms->NewTextWin(true);
        arcText = ms->NewArcText(true);
        ASSERT_TRUE(text && textWin && arcText);
        // What a dialog should show for a text whose own height is 0.
        styleHeight = static_cast<VzDbTextStyle*>(drawing->TextStyles().GetCurrent())->height;
    }
    // Takes back what is set engine-wide. A style manager left registered would enable the Styles
    // button that another test expects disabled, and a Help procedure left behind would act in
    // later dialogs.
    void TearDown() override {
        SetEventProc(VZ_EVENT_DGHELP, nullptr, 0, nullptr);
        SetTextStylesManagerRunner(nullptr);
        TextDialogsState().Reset();
        DialogTest::TearDown();
    }
    // The script is registered before the dialog opens, because the call returns only when the
    // dialog has ended. The result is the dialog's end code: IDOK, IDCANCEL, or 0 for the close
    // box.
    int RunText(const std::function<void(HWND)>& act, int end = IDOK) {
        ExpectDialogEnded(kTextDialogId, act, end);
        return RunTextDialog(&view, *text);
    }
    int RunWin(const std::function<void(HWND)>& act, int end = IDOK) {
        ExpectDialogEnded(kTextWinDialogId, act, end);
        return RunWinTextDialog(&view, *textWin);
    }
    int RunArc(const std::function<void(HWND)>& act, int end = IDOK) {
        ExpectDialogEnded(kArcTextDialogId, act, end);
        return RunArcTextDialog(&view, *arcText);
    }
    static std::u16string Field(HWND dialog, int id) { return GetDlgItemText(dialog, id); }
    static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)); }
    // Reads the lines of a drop-down list through messages, in the order shown.
    static std::vector<std::u16string> ListLines(HWND dialog, int id) {
        std::vector<std::u16string> lines;
        const intptr_t n = SendDlgItemMessage(dialog, id, CB_GETCOUNT, 0, 0);
        for (intptr_t i = 0; i < n; ++i) {
            // The reported length leaves out the terminator that the list writes with the text, so
            // the buffer is one longer and is cut back afterwards: "Center" needs 7 places and
            // ends with 6.
            std::u16string line(static_cast<size_t>(SendDlgItemMessage(dialog, id, CB_GETLBTEXTLEN, i, 0)) + 1, u'\0');
            SendDlgItemMessage(dialog, id, CB_GETLBTEXT, i, reinterpret_cast<intptr_t>(line.data()));
            line.resize(line.size() - 1);
            lines.push_back(line);
        }
        return lines;
    }
    static intptr_t Selected(HWND dialog, int id) { return SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0); }

    // Every listed control inside the client area; each label ends before its field starts.
    static void ExpectLaidOut(HWND dialog, const std::vector<int>& ids, const std::vector<std::pair<int, int>>& pairs) {
        // Item rectangles are relative to the dialog's client area, so they can be compared with 0
        // and with the client's right and bottom edges.
        VzRect client;
        GetClientRect(dialog, &client);
        for (const int id : ids) {
            // A control that is not there ends this check at once, before its rectangle is asked
            // for.
            ASSERT_NE(GetDlgItem(dialog, id), nullptr) << id;
            const VzRect r = ItemRectInDialog(dialog, id);
            EXPECT_GE(r.left, 0) << id;
            EXPECT_LE(r.right, client.right) << id;
            EXPECT_LE(r.bottom, client.bottom) << id;
        }
        for (const auto& [label, field] : pairs) {
            // Both rectangles are in screen coordinates, which is enough for comparing them with
            // each other. The right edge lies just outside a window, so a label ending at 80 and a
            // field starting at 80 pass.
            VzRect l, f;
            GetWindowRect(GetDlgItem(dialog, label), &l);
            GetWindowRect(GetDlgItem(dialog, field), &f);
            EXPECT_LE(l.right, f.left) << "label " << label << " runs into " << field;
        }
    }

    // Every "Specify on-screen" switch off, so that every field can be typed into.
    static void FieldsTyped() {
        // Has to be called before a dialog opens, as the switches decide then which fields are
        // disabled. The arc text has a fourth switch, because its radius can be picked too.
        TextDialogsState().text = {false, false, false};
        TextDialogsState().textWin = {false, false, false};
        TextDialogsState().arcText = {false, false, false, false};
    }

    std::unique_ptr<VzDrawing> drawing;
    VzDialogView view;
    VzDbText* text = nullptr;
    VzDbTextWin* textWin = nullptr;
    VzDbArcText* arcText = nullptr;
    double styleHeight = 0.0;
};

// ---- "Add Text Object" ----------------------------------------------------------------------------------

using namespace text_dialog_ids;

// Goes through the whole dialog once: first what it shows of the entity, then the switches, then a
// new value in each field, and after OK what the entity holds.
TEST_F(TextDialogsTest, TextDialogShowsTheEntityAndStoresEveryFieldOnOk) {
    text->SetText(u"Kitchen");
    text->SetPosition(CGePoint{1.5, -2});
    text->SetHeight(0.0);  // the style's
    text->SetRotation(30 * kDeg);
    text->SetOblique(-10 * kDeg);
    text->SetAlign(4);
    EXPECT_EQ(RunText([&](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"New Text object");
        EXPECT_EQ(Field(dialog, kTextLabel), u"Text contents :");
        EXPECT_EQ(Field(dialog, kPointGroup), u"Insertion Point");
        EXPECT_EQ(Field(dialog, kHeightOnScreen), u"Specify on-screen");
        EXPECT_EQ(Field(dialog, kTextEdit), u"Kitchen");
        EXPECT_EQ(Field(dialog, kXEdit), u"1.5");
        EXPECT_EQ(Field(dialog, kYEdit), u"-2");
        EXPECT_EQ(Field(dialog, kZEdit), u"0");
        // Compared as numbers, so the way the field writes the style's height does not matter.
        EXPECT_EQ(TextToDouble(Field(dialog, kHeightEdit)), styleHeight);
        // The rotation is written as an angle of the drawing, "30.0", while the obliquing below is
        // a plain "-10".
        EXPECT_EQ(Field(dialog, kRotationEdit), u"30.0");
        EXPECT_EQ(Field(dialog, kObliqueEdit), u"-10");
        EXPECT_EQ(Selected(dialog, kAlignList), 4);
        EXPECT_EQ(ListLines(dialog, kAlignList).size(), 11u);
        EXPECT_EQ(ListLines(dialog, kAlignList)[9], u"Aligned");
        // Every switch starts on: the fields it governs are disabled.
        EXPECT_EQ(IsDlgButtonChecked(dialog, kPositionOnScreen), BST_CHECKED);
        EXPECT_FALSE(Enabled(dialog, kXEdit));
        EXPECT_FALSE(Enabled(dialog, kHeightEdit));
        EXPECT_FALSE(Enabled(dialog, kRotationEdit));
        // Switching these off enables the point, height and rotation fields; the typing below
        // needs that.
        TestClick(dialog, kPositionOnScreen);
        TestClick(dialog, kHeightOnScreen);
        TestClick(dialog, kRotationOnScreen);
        EXPECT_TRUE(Enabled(dialog, kXEdit));
        EXPECT_TRUE(Enabled(dialog, kHeightEdit));
        EXPECT_TRUE(Enabled(dialog, kRotationEdit));
        TestType(dialog, kTextEdit, u"Hall\tway");
        TestType(dialog, kXEdit, u"10");
        TestType(dialog, kYEdit, u"20.25");
        TestType(dialog, kZEdit, u"3");
        TestType(dialog, kHeightEdit, u"4.5");
        TestType(dialog, kWidthEdit, u"0.8");
        TestType(dialog, kRotationEdit, u"45");
        // The limit itself is accepted; RefusedValues has 75, which is not.
        TestType(dialog, kObliqueEdit, u"-70");
        TestClick(dialog, kUpsideDownCheck);
        TestClick(dialog, kBackwardCheck);
    }), IDOK);
    EXPECT_EQ(text->Text(), u"Hallway");  // the tab dropped
    EXPECT_EQ(text->position.x, 10.0);
    EXPECT_EQ(text->position.y, 20.25);
    EXPECT_EQ(text->elevation, 3.0);
    EXPECT_EQ(text->height, 4.5);
    EXPECT_EQ(text->widthFactor, 0.8);
    // Angles are compared with a tolerance, because they pass from degrees to radians; the lengths
    // above are compared exactly.
    EXPECT_NEAR(text->rotation, 45 * kDeg, 1e-12);
    EXPECT_NEAR(text->oblique, -70 * kDeg, 1e-12);
    EXPECT_NE(text->textFlags & VzDbText::kFlagUpsideDown, 0);
    EXPECT_NE(text->textFlags & VzDbText::kFlagBackward, 0);
    // The switches are engine-wide: they stay as the user left them.
    EXPECT_FALSE(TextDialogsState().text.position);
    EXPECT_FALSE(TextDialogsState().text.height);
    EXPECT_FALSE(TextDialogsState().text.rotation);
    // Each dialog has its own set of switches, so turning these off left the WinText dialog's on.
    EXPECT_TRUE(TextDialogsState().textWin.position);
}

// The text is tested before any field is stored, so a refused OK leaves the entity untouched and
// the dialog open for another try.
TEST_F(TextDialogsTest, TextDialogRefusesAnEmptyOrBlankTextAndStaysOpen) {
    FieldsTyped();
    std::vector<std::u16string> seen;
    const double height = text->height;
    EXPECT_EQ(RunText([&](HWND dialog) {
        // A valid new height, typed to show that a refused OK does not store it.
        TestType(dialog, kHeightEdit, u"7");
        for (const char16_t* blank : {u"", u"   "}) {
            VzModal box;
            // Registered anew for each round, before the OK that opens the box.
            ExpectMessageBox(IDOK, &box);
            TestType(dialog, kTextEdit, blank);
            TestClick(dialog, IDOK);
            EXPECT_TRUE(IsDialogRunning(dialog));
            seen.push_back(box.text);
            EXPECT_EQ(box.caption, u"New Text object");
            // The type also carries the buttons, so only the icon's bits are compared.
            EXPECT_EQ(box.type & MB_ICONERROR, static_cast<uint32_t>(MB_ICONERROR));
        }
        // Nothing else was applied while the text was refused.
        EXPECT_EQ(text->height, height);
    }, IDCANCEL), IDCANCEL);
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"Text string is empty", u"Text string is empty"}));
    // The test gave the entity no text, and neither refused attempt stored one.
    EXPECT_TRUE(text->IsBlank());
}

// Fields are judged one by one: a value out of range leaves the entity's old value, while the
// other fields of the same OK are still stored. Limits belong to the accepted range.
TEST_F(TextDialogsTest, RefusedValuesKeepTheOldOnesWithoutAMessage) {
    FieldsTyped();
    struct Case {
        const char16_t* width;
        const char16_t* oblique;
        const char16_t* height;
        double wantWidth, wantObliqueDegrees, wantHeight;
    };
    // In the first row all three are refused and 1.25, 5 and 2 stay. In the second all are taken:
    // 0 and -70 are allowed, and "abc" stores a height of 0. In the third the height is cut after
    // ten characters, "1.23456789".
    const Case cases[] = {
        {u"25", u"75", u"-60", 1.25, 5, 2},       // width above 20, obliquing beyond 70, height below -50
        {u"0", u"-70", u"abc", 0, -70, 0},        // 0 is the style's; letters read as 0
        {u"0.05", u"70", u"1.23456789012", 0.05, 70, 1.23456789},  // only ten characters are read
    };
    for (const Case& c : cases) {
        // The old values are set again for each case, so that a value kept can be told from one
        // stored by the case before.
        text->SetText(u"T");
        text->SetWidthFactor(1.25);
        text->SetOblique(5 * kDeg);
        text->SetHeight(2);
        // No message box is announced, since refusals here are silent.
        RunText([&](HWND dialog) {
            TestType(dialog, kWidthEdit, c.width);
            TestType(dialog, kObliqueEdit, c.oblique);
            TestType(dialog, kHeightEdit, c.height);
        });
        SCOPED_TRACE(ToUtf8(c.width));
        EXPECT_EQ(text->widthFactor, c.wantWidth);
        EXPECT_NEAR(text->oblique, c.wantObliqueDegrees * kDeg, 1e-12);
        EXPECT_NEAR(text->height, c.wantHeight, 1e-12);
    }
    // A height of 0 (as letters leave it) shows as the style's height at the next opening.
    text->SetHeight(0.0);
    RunText([&](HWND dialog) { EXPECT_EQ(TextToDouble(Field(dialog, kHeightEdit)), styleHeight); }, IDCANCEL);
}

// Checks the longer limit of the point fields against the ten characters of the height, and that
// the rotation is converted with the drawing's zero direction and sense of turning.
TEST_F(TextDialogsTest, PointFieldsReadSixteenCharactersAndAnglesFollowTheDrawing) {
    FieldsTyped();
    SetAngleBase(drawing->units, 90 * kDeg);
    drawing->units.anglesClockwise = 1;
    text->SetText(u"T");
    RunText([&](HWND dialog) {
        TestType(dialog, kXEdit, u"1.234567890123456789");
        TestType(dialog, kRotationEdit, u"30");
    });
    // "1.23456789012345" has 16 characters: the digit 1, the point and 14 decimals. The rest of
    // what was typed is not read.
    EXPECT_EQ(text->position.x, 1.23456789012345);
    // Clockwise from north: 30 typed is 60 degrees counter-clockwise from east.
    EXPECT_NEAR(text->rotation, 60 * kDeg, 1e-12);
    // The way back gives 90 - 60 = 30, so the field shows what was typed.
    RunText([&](HWND dialog) { EXPECT_EQ(Field(dialog, kRotationEdit), u"30.0"); }, IDCANCEL);
}

// Unlike the typed fields, a choice in the two lists goes to the entity at the moment it is made.
// The checks inside the script show that, and those after the run show that Cancel does not take
// it back.
TEST_F(TextDialogsTest, AlignmentAndStyleAreStoredAtOnceAndStayAfterCancel) {
    VzDbTextStyle* beta = drawing->TextStyles().Add(u"beta", u"", false);
    VzDbTextStyle* alpha = drawing->TextStyles().Add(u"Alpha", u"", false);
    VzDbTextStyle* face = drawing->TextStyles().Add(u"Gamma", u"Arial", true);
    ASSERT_TRUE(beta && alpha && face);
    alpha->SetOrder(5);  // larger order values first, then names without regard to case
    text->SetText(u"T");
    // Set so that the change to a system-font style below has a flag to remove.
    text->SetBackward(true);
    // On at first, so that the choice of "Aligned" can be seen to turn it off.
    TextDialogsState().text.height = true;
    RunText([&](HWND dialog) {
        const std::vector<std::u16string> lines = ListLines(dialog, kStyleList);
        // The three styles added here and the one the default drawing brings.
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[0], u"Alpha");
        EXPECT_EQ(lines[1], u"beta");
        EXPECT_EQ(lines[2], u"Gamma");
        // Each line carries the id of its style, which ties it to the record whatever the order of
        // the list.
        EXPECT_EQ(SendDlgItemMessage(dialog, kStyleList, CB_GETITEMDATA, 1, 0), static_cast<intptr_t>(beta->GetId()));
        EXPECT_EQ(lines[Selected(dialog, kStyleList)], text->Style()->GetName());
        EXPECT_FALSE(Enabled(dialog, kStylesButton));  // no style manager registered
        TestSelect(dialog, kStyleList, 0);
        // Read while the dialog is still open, before it has ended either way.
        EXPECT_EQ(text->Style(), alpha);
        // A system-font style cannot draw backward: the flag goes, and its box shows it.
        TestSelect(dialog, kStyleList, 2);
        EXPECT_EQ(text->Style(), face);
        EXPECT_EQ(IsDlgButtonChecked(dialog, kBackwardCheck), BST_UNCHECKED);
        // "Aligned" turns the height switch off (its height follows the base line); "Fit" then disables
        // the width factor and "Center" enables it again.
        TestSelect(dialog, kAlignList, 9);
        EXPECT_EQ(text->align, VzDbText::kAlignAligned);
        EXPECT_FALSE(TextDialogsState().text.height);
        EXPECT_EQ(IsDlgButtonChecked(dialog, kHeightOnScreen), BST_UNCHECKED);
        // With the switch off the field would be open for typing, but "Aligned" works the height
        // out itself, so it stays disabled.
        EXPECT_FALSE(Enabled(dialog, kHeightEdit));
        TestSelect(dialog, kAlignList, 10);
        EXPECT_EQ(text->align, VzDbText::kAlignFit);
        EXPECT_FALSE(Enabled(dialog, kWidthEdit));
        // "Fit" is the reverse of "Aligned" here: the height is the user's and the width factor is
        // worked out.
        EXPECT_TRUE(Enabled(dialog, kHeightEdit));
        TestSelect(dialog, kAlignList, 4);
        EXPECT_TRUE(Enabled(dialog, kWidthEdit));
    }, IDCANCEL);
    EXPECT_EQ(text->Style(), face);
    EXPECT_EQ(text->align, 4);
}

// The runner stands in for the style manager and adds a style while the dialog is open. The list
// then has to show one line more and still select the style of the text, even if its line has
// moved.
TEST_F(TextDialogsTest, StylesButtonRunsTheRegisteredManagerAndRefillsTheList) {
    // The runner is a lambda without captures, so it can reach the drawing only through a static.
    // TearDown unregisters the runner before the drawing is gone.
    static VzDrawing* target = nullptr;
    target = drawing.get();
    // Registered before the dialog opens, so that the button is enabled. The runner gives true
    // when the style was added.
    SetTextStylesManagerRunner([](const VzDialogView*) {
        return target->TextStyles().Add(u"Added", u"", false) != nullptr;
    });
    text->SetText(u"T");
    RunText([&](HWND dialog) {
        EXPECT_TRUE(Enabled(dialog, kStylesButton));
        const size_t before = ListLines(dialog, kStyleList).size();
        TestClick(dialog, kStylesButton);
        EXPECT_EQ(ListLines(dialog, kStyleList).size(), before + 1);
        EXPECT_EQ(ListLines(dialog, kStyleList)[Selected(dialog, kStyleList)], text->Style()->GetName());
    }, IDCANCEL);
}

// One script serves the three dialogs: Help fires an event and leaves the dialog running, and the
// close box then ends it with 0.
TEST_F(TextDialogsTest, HelpFiresItsNumberAndTheCloseBoxEndsWithZero) {
    int viewStandIn = 0;
    // The view needs some event window here; the address of a local serves, as the test only looks
    // at the number sent.
    view.eventWindow = &viewStandIn;
    SetEventProc(VZ_EVENT_DGHELP, RecordTextHelp, 0, nullptr);
    const std::function<void(HWND)> pressHelp = [](HWND dialog) {
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, kIdHelp)));
        TestClick(dialog, kIdHelp);
        EXPECT_TRUE(IsDialogRunning(dialog));
    };
    // The text and WinText dialogs send the same number, the arc text dialog the next one.
    const int expected[] = {40, 40, 41};
    for (int i = 0; i < 3; ++i) {
        // Cleared before each run: the second dialog expects 40 again, so the number left by the
        // first would pass without any event.
        g_helpSeen = false;
        const int end = i == 0 ? RunText(pressHelp, 0) : i == 1 ? RunWin(pressHelp, 0) : RunArc(pressHelp, 0);
        EXPECT_EQ(end, 0);
        EXPECT_TRUE(g_helpSeen);
        EXPECT_EQ(g_helpNumber, expected[i]);
    }
}

// ---- "Add WinText Object" -------------------------------------------------------------------------------

TEST_F(TextDialogsTest, WinTextDialogTakesAnyTextAndNineAlignments) {
    // All the fields are open from the start; this test is about the values, not the switches.
    FieldsTyped();
    textWin->SetText(u"Old");
    textWin->SetAlign(2);
    EXPECT_EQ(RunWin([&](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"New TrueType Text object");
        // GetDlgItem gives null for an id the dialog does not have: WinText has no obliquing field
        // and no upside-down box.
        EXPECT_EQ(GetDlgItem(dialog, kObliqueEdit), nullptr);
        EXPECT_EQ(GetDlgItem(dialog, kUpsideDownCheck), nullptr);
        EXPECT_EQ(ListLines(dialog, kAlignList).size(), 9u);
        EXPECT_EQ(Selected(dialog, kAlignList), 2);
        TestSelect(dialog, kAlignList, 7);
        // An empty text is stored here without a message, where the text dialog refuses it.
        TestType(dialog, kTextEdit, u"");
        TestType(dialog, kXEdit, u"-4");
        TestType(dialog, kYEdit, u"8");
        TestType(dialog, kWidthEdit, u"30");
        TestType(dialog, kRotationEdit, u"-90");
    }), IDOK);
    EXPECT_EQ(textWin->Text(), u"");
    EXPECT_EQ(textWin->align, 7);
    EXPECT_EQ(textWin->position.x, -4.0);
    EXPECT_EQ(textWin->position.y, 8.0);
    EXPECT_EQ(textWin->widthFactor, 1.0);  // 30 is refused
    // The stored angle is brought into a full turn: -90 becomes 360 - 90 = 270.
    EXPECT_NEAR(textWin->rotation, 270 * kDeg, 1e-12);

}

// ---- "Add Arc Text Object" ------------------------------------------------------------------------------

TEST_F(TextDialogsTest, ArcTextDialogShowsTheEntityAtTheDrawingsPrecisionAndStoresOnOk) {
    using arc_text_dialog_ids::kRadiusEdit, arc_text_dialog_ids::kAngleEdit, arc_text_dialog_ids::kClockwiseCheck;
    using arc_text_dialog_ids::kCentreOnScreen, arc_text_dialog_ids::kRadiusOnScreen, arc_text_dialog_ids::kAngleOnScreen;
    // The arc dialog's ids are written with their namespace where needed, since the ids of the
    // text dialog are open to the whole file and a plain kXEdit would mean that dialog's field.
    arcText->SetText(u"Curve");
    arcText->SetCenter(CGePoint{2.5, 1});
    arcText->SetRadius(12.3456);
    arcText->SetAngle(90 * kDeg);
    arcText->SetAlign(VzDbArcText::kAlignCentre);
    EXPECT_EQ(RunArc([&](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"New Arc Text object");
        EXPECT_EQ(Field(dialog, arc_text_dialog_ids::kCentreGroup), u"Center Point");
        EXPECT_EQ(Field(dialog, arc_text_dialog_ids::kTextEdit), u"Curve");
        EXPECT_EQ(Field(dialog, arc_text_dialog_ids::kXEdit), u"2.5");
        EXPECT_EQ(Field(dialog, kRadiusEdit), u"12.346");  // three decimals: the drawing's precision
        EXPECT_EQ(Field(dialog, kAngleEdit), u"90.0");
        EXPECT_EQ(ListLines(dialog, arc_text_dialog_ids::kAlignList),
                  (std::vector<std::u16string>{u"Left", u"Center", u"Right"}));
        EXPECT_EQ(Selected(dialog, arc_text_dialog_ids::kAlignList), 1);
        EXPECT_EQ(IsDlgButtonChecked(dialog, kClockwiseCheck), BST_CHECKED);
        for (int id : {kRadiusEdit, kAngleEdit, arc_text_dialog_ids::kHeightEdit, arc_text_dialog_ids::kXEdit})
            EXPECT_FALSE(Enabled(dialog, id)) << id;
        // The width factor has no switch, so its field is open even while all four switches are
        // on.
        EXPECT_TRUE(Enabled(dialog, arc_text_dialog_ids::kWidthEdit));
        TestClick(dialog, kCentreOnScreen);
        TestClick(dialog, kRadiusOnScreen);
        TestClick(dialog, kAngleOnScreen);
        TestClick(dialog, arc_text_dialog_ids::kHeightOnScreen);
        for (int id : {kRadiusEdit, kAngleEdit, arc_text_dialog_ids::kHeightEdit, arc_text_dialog_ids::kXEdit})
            EXPECT_TRUE(Enabled(dialog, id)) << id;
        TestSelect(dialog, arc_text_dialog_ids::kAlignList, 2);
        // Stored by the choice itself, as in the text dialog, while the typed fields below wait
        // for OK.
        EXPECT_EQ(arcText->align, VzDbArcText::kAlignRight);  // at once
        TestType(dialog, arc_text_dialog_ids::kTextEdit, u"");
        TestType(dialog, arc_text_dialog_ids::kXEdit, u"-3");
        TestType(dialog, arc_text_dialog_ids::kYEdit, u"4");
        TestType(dialog, arc_text_dialog_ids::kZEdit, u"1.5");
        TestType(dialog, kRadiusEdit, u"20");
        TestType(dialog, kAngleEdit, u"45");
        TestType(dialog, arc_text_dialog_ids::kHeightEdit, u"2.5");
        TestType(dialog, arc_text_dialog_ids::kWidthEdit, u"0.5");
        TestClick(dialog, kClockwiseCheck);
    }), IDOK);
    EXPECT_EQ(arcText->Text(), u"");  // accepted
    EXPECT_EQ(arcText->centre.x, -3.0);
    EXPECT_EQ(arcText->centre.y, 4.0);
    EXPECT_EQ(arcText->elevation, 1.5);
    EXPECT_EQ(arcText->radius, 20.0);
    EXPECT_NEAR(arcText->angle, 45 * kDeg, 1e-12);
    EXPECT_EQ(arcText->height, 2.5);
    EXPECT_EQ(arcText->widthFactor, 0.5);
    EXPECT_FALSE(arcText->clockwise);
    // All four were switched off in the script and stay off after the dialog has closed.
    const VzArcTextPickChoices& on = TextDialogsState().arcText;
    EXPECT_FALSE(on.centre || on.radius || on.angle || on.height);
}

// A radius has to be above 0. Zero, a negative value and letters, which read as 0, all leave the 7
// set here.
TEST_F(TextDialogsTest, ArcTextKeepsARadiusNotAboveZeroAndReadsDmsAnglesFromTenCharacters) {
    FieldsTyped();
    using arc_text_dialog_ids::kRadiusEdit, arc_text_dialog_ids::kAngleEdit, arc_text_dialog_ids::kClockwiseCheck;
    using arc_text_dialog_ids::kCentreOnScreen, arc_text_dialog_ids::kRadiusOnScreen, arc_text_dialog_ids::kAngleOnScreen;
    // A plain "30" is still read as 30 degrees in these units.
    SetAngularUnits(drawing->units, 1);  // degrees, minutes and seconds
    arcText->SetRadius(7);
    for (const char16_t* radius : {u"0", u"-5", u"abc"}) {
        RunArc([&](HWND dialog) {
            TestType(dialog, kRadiusEdit, radius);
            TestType(dialog, kAngleEdit, u"30");
        });
        EXPECT_EQ(arcText->radius, 7.0) << ToUtf8(radius);
        // The angle of the same OK is stored, so a refused radius does not hold the other fields
        // back.
        EXPECT_NEAR(arcText->angle, 30 * kDeg, 1e-12);
    }
    // Only ten characters of the angle are read: "12_30_15xx" of "12_30_15xx9".
    RunArc([&](HWND dialog) { TestType(dialog, kAngleEdit, u"12_30_15xx9"); });
    // Underscores part degrees, minutes and seconds: 12 + 30/60 + 15/3600 is about 12.50417
    // degrees. The two letters at the end of the ten characters do not spoil the value.
    EXPECT_NEAR(arcText->angle, (12 + 30.0 / 60 + 15.0 / 3600) * kDeg, 1e-9);
}

// ---- places and French ----------------------------------------------------------------------------------

TEST_F(TextDialogsTest, EachDialogKeepsItsOwnPlace) {
    // The place is kept even though the dialog ends with Cancel.
    text->SetText(u"T");
    // The present width and height are passed again, so the dialog is moved without being resized.
    RunText([&](HWND dialog) { MoveWindow(dialog, 40, 50, WindowRect(dialog).Width(), WindowRect(dialog).Height(), true); },
            IDCANCEL);
    RunText([&](HWND dialog) {
        EXPECT_EQ(WindowRect(dialog).left, 40);
        EXPECT_EQ(WindowRect(dialog).top, 50);
    }, IDCANCEL);
    // The arc text dialog must not open at the place the text dialog was moved to.
    RunArc([&](HWND dialog) { EXPECT_NE(WindowRect(dialog).left, 40); }, IDCANCEL);
}

// Replaces the engine's texts for all that follows and opens each dialog once. French texts are
// checked for room: controls have to stay inside the window and labels must end before their
// fields.
TEST_F(TextDialogsTest, AllThreeSpeakFrenchWithoutCuttingTheirTexts) {
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    text->SetText(u"Séjour");
    textWin->SetText(u"Entrée");
    arcText->SetText(u"Rond-point");
    RunText([](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"Nouvel objet texte");
        EXPECT_EQ(GetDlgItemText(dialog, kHeightOnScreen), u"Indiquer à l'écran");
        EXPECT_EQ(ListLines(dialog, kAlignList)[0], u"Bas gauche");
        // The pairs run from left to right. A field can come first in a pair as well: 103, 104 and
        // 124 form a row, so 104 must also end before 124.
        ExpectLaidOut(dialog, {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117,
                               118, 119, 120, 121, 122, 123, 124, IDOK, IDCANCEL, kIdHelp},
                      {{103, 104}, {104, 124}, {109, 110}, {110, 123}, {105, 106}, {107, 108}, {118, 119}, {115, 116},
                       {116, 117}, {124, 111}, {120, 121}});
        SaveDialogPicture(dialog, "french_text_dialog");
    }, IDCANCEL);
    RunWin([](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"Nouvel objet texte TrueType");
        // Of the ids asked for in the text dialog, 107, 108, 120 and 121 are left out here, and so
        // are the pairs they belong to.
        ExpectLaidOut(dialog, {101, 102, 103, 104, 105, 106, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119,
                               122, 123, 124, IDOK, IDCANCEL, kIdHelp},
                      {{103, 104}, {109, 110}, {105, 106}, {118, 119}, {115, 116}});
        SaveDialogPicture(dialog, "french_textwin_dialog");
    }, IDCANCEL);
    RunArc([](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"Nouvel objet texte en arc");
        EXPECT_EQ(GetDlgItemText(dialog, arc_text_dialog_ids::kClockwiseCheck), u"Sens horaire");
        // The same set of ids as in the text dialog, but paired by this dialog's own rows, such as
        // 107, 108 and 122.
        ExpectLaidOut(dialog, {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117,
                               118, 119, 120, 121, 122, 123, 124, IDOK, IDCANCEL, kIdHelp},
                      {{107, 108}, {108, 122}, {109, 110}, {110, 123}, {103, 104}, {104, 124}, {105, 106},
                       {118, 119}, {115, 116}, {124, 111}});
        SaveDialogPicture(dialog, "french_arctext_dialog");
    }, IDCANCEL);
    // The texts are engine-wide, so the default ones are put back for the tests that compare
    // English captions.
    SetDefaultTexts();
}

}  // namespace
}  // namespace text_dialogs_test
