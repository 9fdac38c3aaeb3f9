// The text commands run as a user runs them, answering their dialogs through control ids: MTEXT's two
// corners and text box, and TEXT, WTEXT and ATEXT taking their values from their parameter dialogs. Each
// run makes one text, checked against what the user gave (position, height, angle, style, text), in one undo
// step that gives back the drawing's exact bytes; a run ended half-way leaves the drawing as it was.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "commands/cmd_readouts.h"
#include "commands/cmd_text.h"
#include "database/text_style.h"
#include "dialogs/arc_text_dialog.h"
#include "dialogs/text_dialogs.h"
#include "edit_commands_fixture.h"
#include "entities/text/arc_text.h"
#include "entities/text/mtext.h"
#include "entities/text/text.h"
#include "entities/text/text_win.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "gui_support/screenshots.h"
#include "test_paths.h"

namespace text_commands_test {
namespace {

// Runs the text commands on a real view and checks the one text each run makes, or that an
// abandoned run leaves nothing. Dialog answers are queued before the command or click that opens
// the dialog, while clicks, moves and typed points are sent from the function given to RunCommand.
// When a dialog supplies every value there is nothing to pick, and the command is run directly.
// The dialogs' remembered values are shared by all the tests, so the fixture resets them before
// and after each one.
constexpr int32_t kCmdText = 212, kCmdTextWin = 213, kCmdArcText = 214, kCmdMText = 215;
constexpr int kTextEntryEdit = 102;
constexpr double kDeg = std::numbers::pi / 180.0;

class TextCommandsTest : public edit_commands_fixture::EditCommandTest {
protected:
    void SetUp() override {
        EditCommandTest::SetUp();
        // The remembered values include the on-screen switches and would carry over from an
        // earlier test, changing which picks a command asks for.
        TextDialogsState().Reset();
    }
    void TearDown() override {
        TextDialogsState().Reset();
        EditCommandTest::TearDown();
    }
    // The next dialog, of template `id`, is filled by `fill` and ended with `end`.
    static void AnswerDialog(int id, std::function<void(HWND)> fill, int end = IDOK) {
        // Everything is captured by value, because the handler runs after this function has
        // returned.
        VzTestResponder::Expect(VzModalKind::Dialog, [id, fill, end](VzModal& m) -> intptr_t {
            EXPECT_EQ(m.templateId, id);
            fill(m.window);
            // The fill may already have closed the dialog, as the half-way test does, and then
            // there is no button to press.
            if (IsDialogRunning(m.window))
                TestClick(m.window, end);
            return 0;
        });
    }
    // The next text entry box gets `text` and OK (or Cancel); what it showed is kept.
    static void AnswerTextBox(std::u16string text, bool ok = true, std::u16string* shown = nullptr,
                              std::u16string* caption = nullptr) {
        // The text is copied into the handler, but shown and caption are bare pointers. What they
        // point to must live until the box has opened.
        VzTestResponder::Expect(VzModalKind::Dialog, [text, ok, shown, caption](VzModal& m) -> intptr_t {
            // Read before typing, which replaces what the box offered.
            if (shown)
                *shown = GetDlgItemText(m.window, kTextEntryEdit);
            if (caption)
                *caption = m.caption;
            TestType(m.window, kTextEntryEdit, text);
            TestClick(m.window, ok ? IDOK : IDCANCEL);
            return 0;
        });
    }
    // A check box set as asked, whatever it showed.
    static void SetCheck(HWND dialog, int id, bool on) {
        // A click toggles the box, so it is sent only when the state differs from the one asked
        // for.
        if ((IsDlgButtonChecked(dialog, id) == BST_CHECKED) != on)
            TestClick(dialog, id);
    }
    // The live entities of model space of a class, in list order.
    template <class T>
    std::vector<T*> Of() const {
        // Erased entities stay in the list and are filtered by their flag. The dynamic_cast also
        // accepts classes derived from T.
        std::vector<T*> out;
        for (VzDbEntity* e = ms_->FirstEntity(); e; e = ms_->NextEntity(e))
            if (auto* t = dynamic_cast<T*>(e); t && !(e->flags & kEntErased))
                out.push_back(t);
        return out;
    }
    template <class T>
    T* OnlyText() {
        // Uses EXPECT because ASSERT cannot be used in a function that returns a value. With none
        // or several texts it gives null, which callers must check before using the result.
        const std::vector<T*> all = Of<T>();
        EXPECT_EQ(all.size(), 1u);
        return all.size() == 1 ? all[0] : nullptr;
    }
};

// ---- MTEXT ----------------------------------------------------------------------------------------------

struct CornersCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    VzDPoint first, second;
    double x, y, wrap;  // expected position and wrap width
};

class MTextCornersTest : public TextCommandsTest, public testing::WithParamInterface<CornersCase> {};

// The corners may come in any order: the position is the lesser x with the lesser y, and the wrap
// width is the difference in x without its sign.
TEST_P(MTextCornersTest, TextSitsAtTheLowerLeftCornerWithTheRectanglesWidth) {
    const CornersCase& c = GetParam();
    ForgetSetUp();
    const std::vector<uint8_t> before = Bytes();
    // Saved rather than assumed, so the checks hold whether or not the view shows a cross-hair to
    // begin with.
    const bool crossHair = view_->CrossHairShown();
    std::u16string caption, firstReadout, secondReadout;
    bool hiddenMeanwhile = false;
    EXPECT_TRUE(RunCommand(kCmdMText, [&] {
        MoveTo(c.first.x, c.first.y);
        firstReadout = view_->CursorText();
        Click(c.first.x, c.first.y);
        hiddenMeanwhile = !view_->CrossHairShown();
        MoveTo(c.second.x, c.second.y);
        secondReadout = view_->CursorText();
        // Queued before the second click, because that click opens the text box and does not
        // return until it is answered.
        AnswerTextBox(u"Salle de bain\nRez-de-chauss\u00e9e", true, nullptr, &caption);
        Click(c.second.x, c.second.y);
    }));
    EXPECT_EQ(caption, u"Input text string");
    // If the cross-hair was shown at the start, it must be hidden between the two corners. If it
    // was off, there is nothing to hide and the check passes.
    EXPECT_TRUE(hiddenMeanwhile || !crossHair);
    EXPECT_EQ(view_->CrossHairShown(), crossHair);
    EXPECT_EQ(firstReadout, ReadoutPoint(drawing_.get(), c.first));
    // After the first corner the readout is relative to it: from (20, 30) to (120, 70) it shows
    // the point (100, 40) after the @ sign.
    EXPECT_EQ(secondReadout,
              u"@ " + ReadoutPoint(drawing_.get(), VzDPoint{c.second.x - c.first.x, c.second.y - c.first.y}));
    auto* text = OnlyText<VzDbMText>();
    ASSERT_NE(text, nullptr);
    // The line break typed in the box is stored as the two characters \P.
    EXPECT_EQ(text->Text(), u"Salle de bain\\PRez-de-chauss\u00e9e");
    EXPECT_EQ(text->lineCount, 2u);  // the typed line break stays a line break
    EXPECT_NEAR(text->position.x, c.x, 1e-9);
    EXPECT_NEAR(text->position.y, c.y, 1e-9);
    EXPECT_NEAR(text->wrapWidth, c.wrap, 1e-9);
    // The finished text must be visible, and model space must be sending its notifications again
    // once the command is over.
    EXPECT_FALSE(text->flags & kEntHidden);
    EXPECT_FALSE(ms_->NoNotify);
    ExpectOneExactUndoStep(before, Bytes());
}

// Going from (120, 70) to (20, 30) gives position (20, 30) and width 100, the same as the other
// way round. With equal x the width is 0, and the text is still made.
INSTANTIATE_TEST_SUITE_P(
    Cases, MTextCornersTest,
    testing::Values(CornersCase{"left_to_right", {20, 30}, {120, 70}, 20, 30, 100},
                    CornersCase{"right_to_left", {120, 70}, {20, 30}, 20, 30, 100},
                    CornersCase{"top_to_bottom", {20, 70}, {120, 30}, 20, 30, 100},
                    CornersCase{"same_x", {50, 70}, {50, 30}, 50, 30, 0}),
    [](const testing::TestParamInfo<CornersCase>& info) { return std::string(info.param.name); });

TEST_F(TextCommandsTest, MTextTakesTypedCornersAndOffersTheLastTextAgain) {
    ForgetSetUp();
    EXPECT_TRUE(RunCommand(kCmdMText, [&] {
        Type(u"abc");  // no point: ignored
        // The typed text before this was no point, so the command is still waiting for its first
        // corner, and this becomes it.
        Type(u"10,20");
        AnswerTextBox(u"Cuisine");
        // Typed points are absolute, although the readout is relative by now: the width is 60 - 10
        // = 50, not 60.
        Type(u"60,40");
    }));
    auto* text = OnlyText<VzDbMText>();
    ASSERT_NE(text, nullptr);
    EXPECT_NEAR(text->position.x, 10, 1e-9);
    EXPECT_NEAR(text->position.y, 20, 1e-9);
    EXPECT_NEAR(text->wrapWidth, 50, 1e-9);
    std::u16string shown;
    // A second run in the same test, so the dialogs' state is not reset in between and the box can
    // offer the last text.
    EXPECT_TRUE(RunCommand(kCmdMText, [&] {
        Click(100, 50);
        AnswerTextBox(u"Cellier", true, &shown);
        Click(150, 80);
    }));
    EXPECT_EQ(shown, u"Cuisine");
    EXPECT_EQ(Of<VzDbMText>().size(), 2u);
}

TEST_F(TextCommandsTest, MTextEndedWithoutATextLeavesTheDrawingAsItWas) {
    ForgetSetUp();
    const std::vector<uint8_t> before = Bytes();
    // Compared at the end, so a run that is given up may not even use an object id.
    const uint64_t nextId = drawing_->nextId;
    const bool crossHair = view_->CrossHairShown();
    // Cancelled box, empty text, blanks and line breaks only: the command ends and adds nothing.
    RunCommand(kCmdMText, [&] {
        Click(10, 10);
        // The text itself would be accepted, so only the Cancel can be what drops it.
        AnswerTextBox(u"gone", false);
        Click(90, 60);
    });
    // Both answers end with OK, so here it is the blank text that stops the command from adding
    // anything.
    for (const char16_t* blank : {u"", u"  \n \n"}) {
        RunCommand(kCmdMText, [&] {
            Click(10, 10);
            AnswerTextBox(blank);
            Click(90, 60);
        });
    }
    // A right click does nothing; Escape at the second corner ends the run with the cross-hair back.
    EXPECT_FALSE(RunCommand(kCmdMText, [&] {
        Refocus();
        // The right click is tried in both states, before the first corner and after it, and the
        // command must still be running each time.
        RightClick(40, 40);
        EXPECT_EQ(view_->CurrentCommand()->CommandId(), kCmdMText);
        Click(10, 10);
        EXPECT_EQ(view_->CurrentCommand()->CommandId(), kCmdMText) << "after click";
        RightClick(40, 40);
        MoveTo(60, 50);
        Escape();
        EXPECT_EQ(view_->CurrentCommand(), nullptr) << "after escape";
    }));
    EXPECT_EQ(view_->CurrentCommand(), nullptr);
    EXPECT_EQ(view_->CrossHairShown(), crossHair);
    EXPECT_EQ(drawing_->nextId, nextId);
    EXPECT_TRUE(Bytes() == before);
    EXPECT_FALSE(drawing_->undo.Undo(ms_));
    EXPECT_FALSE(ms_->NoNotify);
}

// ---- TEXT, WTEXT, ATEXT from their dialogs --------------------------------------------------------------

TEST_F(TextCommandsTest, TextTakesEveryValueFromItsDialog) {
    // Added but not made current, so the text can get this style only from the dialog's list.
    VzDbTextStyle* notes = drawing_->TextStyles().Add(u"Notes", u"", false);
    ASSERT_NE(notes, nullptr);
    ForgetSetUp();
    const std::vector<uint8_t> before = Bytes();
    using namespace text_dialog_ids;
    AnswerDialog(kTextDialogId, [&](HWND dialog) {
        // With all three on-screen switches off, the dialog gives position, height and rotation,
        // and the command finishes without a pick.
        SetCheck(dialog, kPositionOnScreen, false);
        SetCheck(dialog, kHeightOnScreen, false);
        SetCheck(dialog, kRotationOnScreen, false);
        TestType(dialog, kTextEdit, u"Chambre 2");
        TestType(dialog, kXEdit, u"12.5");
        TestType(dialog, kYEdit, u"40");
        TestType(dialog, kHeightEdit, u"3.2");
        TestType(dialog, kRotationEdit, u"15");
        TestType(dialog, kWidthEdit, u"0.9");
        TestSelect(dialog, kAlignList, 4);
        const intptr_t n = SendDlgItemMessage(dialog, kStyleList, CB_GETCOUNT, 0, 0);
        // The style is looked up by the id stored with each item, so the test does not depend on
        // the order of the list.
        for (intptr_t i = 0; i < n; ++i)
            if (SendDlgItemMessage(dialog, kStyleList, CB_GETITEMDATA, i, 0) == static_cast<intptr_t>(notes->GetId()))
                TestSelect(dialog, kStyleList, static_cast<int>(i));
    });
    vzWndExeCommand(h_, kCmdText, 0);
    // Shows that the dialog really opened and took its answer.
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    auto* text = OnlyText<VzDbText>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), u"Chambre 2");
    EXPECT_EQ(text->position.x, 12.5);
    EXPECT_EQ(text->position.y, 40.0);
    EXPECT_EQ(text->height, 3.2);
    // Typed in degrees and stored in radians.
    EXPECT_NEAR(text->rotation, 15 * kDeg, 1e-12);
    EXPECT_EQ(text->widthFactor, 0.9);
    EXPECT_EQ(text->align, 4);
    EXPECT_EQ(text->Style(), notes);
    ExpectOneExactUndoStep(before, Bytes());
}

TEST_F(TextCommandsTest, TrueTypeTextTakesItsValuesFromItsDialogAndAsksAgainForAnEmptyText) {
    VzDbTextStyle* face = drawing_->TextStyles().Add(u"Face", u"Arial", true);
    // Here the style is made current and the dialog's style list is left alone, so the text must
    // take the current style.
    ASSERT_TRUE(face && drawing_->TextStyles().SetCurrent(face));
    ForgetSetUp();
    const std::vector<uint8_t> before = Bytes();
    using namespace text_dialog_ids;
    int opened = 0;
    // Builds one handler per answer. The typed text is copied into it, while the counter is shared
    // by reference, so both openings add to the same number.
    const auto fill = [&](const std::u16string& typed) {
        return [&opened, typed](HWND dialog) {
            ++opened;
            SetCheck(dialog, kPositionOnScreen, false);
            SetCheck(dialog, kHeightOnScreen, false);
            SetCheck(dialog, kRotationOnScreen, false);
            TestType(dialog, kTextEdit, typed);
            TestType(dialog, kXEdit, u"-5");
            TestType(dialog, kYEdit, u"7");
            TestType(dialog, kHeightEdit, u"6");
            TestType(dialog, kRotationEdit, u"-90");
            TestSelect(dialog, kAlignList, 8);
        };
    };
    // OK with only blanks does not end the command: it opens the dialog again, which takes the
    // second answer. That is why one run counts two openings.
    AnswerDialog(kTextWinDialogId, fill(u"   "));
    AnswerDialog(kTextWinDialogId, fill(u"Garage"));
    vzWndExeCommand(h_, kCmdTextWin, 0);
    EXPECT_EQ(opened, 2);
    auto* text = OnlyText<VzDbTextWin>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), u"Garage");
    EXPECT_EQ(text->position.x, -5.0);
    EXPECT_EQ(text->position.y, 7.0);
    EXPECT_EQ(text->height, 6.0);
    // The typed -90 comes back as 270, so the angle is stored as its positive equivalent.
    EXPECT_NEAR(text->rotation, 270 * kDeg, 1e-12);
    EXPECT_EQ(text->align, 8);
    EXPECT_EQ(text->Style(), face);
    ExpectOneExactUndoStep(before, Bytes());
}

TEST_F(TextCommandsTest, ArcTextTakesItsValuesFromItsDialogThenTheCentreOnScreen) {
    ForgetSetUp();
    const std::vector<uint8_t> before = Bytes();
    using namespace arc_text_dialog_ids;
    AnswerDialog(kArcTextDialogId, [&](HWND dialog) {
        // Only the centre is left to the screen, so a single click completes the command.
        SetCheck(dialog, kCentreOnScreen, true);
        SetCheck(dialog, kRadiusOnScreen, false);
        SetCheck(dialog, kAngleOnScreen, false);
        SetCheck(dialog, kHeightOnScreen, false);
        TestType(dialog, kTextEdit, u"Rond-point");
        TestType(dialog, kRadiusEdit, u"25");
        TestType(dialog, kAngleEdit, u"120");
        TestType(dialog, kHeightEdit, u"4");
        TestSelect(dialog, kAlignList, 1);
        // One click leaves the text not clockwise, as checked below, so the box starts out
        // checked.
        TestClick(dialog, kClockwiseCheck);
    });
    EXPECT_TRUE(RunCommand(kCmdArcText, [&] {
        Refocus();
        MoveTo(70, 45);
        // The centre comes from the click at (80, 50), not from the move before it.
        Click(80, 50);
    }));
    auto* text = OnlyText<VzDbArcText>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), u"Rond-point");
    EXPECT_NEAR(text->centre.x, 80, 1e-9);
    EXPECT_NEAR(text->centre.y, 50, 1e-9);
    EXPECT_EQ(text->radius, 25.0);
    EXPECT_NEAR(text->angle, 120 * kDeg, 1e-12);
    EXPECT_EQ(text->height, 4.0);
    // Item 1 of the alignment list stands for the centred alignment.
    EXPECT_EQ(text->align, VzDbArcText::kAlignCentre);
    EXPECT_FALSE(text->clockwise);
    ExpectOneExactUndoStep(before, Bytes());
}

// Each command ended half-way (its dialog cancelled or closed, or Escape at a pick) leaves the drawing's
// bytes and its next object id as they were.
TEST_F(TextCommandsTest, EachTextCommandEndedHalfWayLeavesNothing) {
    VzDbTextStyle* face = drawing_->TextStyles().Add(u"Face", u"Arial", true);
    ASSERT_TRUE(face && drawing_->TextStyles().SetCurrent(face));
    ForgetSetUp();
    const std::vector<uint8_t> before = Bytes();
    const uint64_t nextId = drawing_->nextId;
    // The two arrays run in parallel: dialog i is the one that command i opens.
    const int dialogs[] = {kTextDialogId, kTextWinDialogId, kArcTextDialogId};
    const int32_t commands[] = {kCmdText, kCmdTextWin, kCmdArcText};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // IDCANCEL presses the button. 0 closes the window from inside the fill, after which
        // AnswerDialog finds the dialog gone and presses nothing.
        for (const int end : {IDCANCEL, 0}) {
            AnswerDialog(dialogs[i], [end](HWND dialog) {
                // The same control id is used for all three dialogs, so it must also be the text
                // edit in the arc text dialog.
                TestType(dialog, text_dialog_ids::kTextEdit, u"Never");
                if (end == 0)
                    TestClose(dialog);
            }, IDCANCEL);
            vzWndExeCommand(h_, commands[i], 0);
        }
        // The third way out: the dialog is accepted, one value is picked, and Escape comes while
        // the next is being asked for.
        AnswerDialog(dialogs[i], [](HWND dialog) { TestType(dialog, text_dialog_ids::kTextEdit, u"Never"); });
        EXPECT_FALSE(RunCommand(commands[i], [&] {
            Refocus();
            Click(40, 40);  // the first value on screen (all are, as the dialogs start)
            MoveTo(60, 50);
            Escape();
        }));
        EXPECT_EQ(drawing_->nextId, nextId);
        EXPECT_TRUE(Bytes() == before);
    }
    // After three abandoned runs of each of the three commands there must still be nothing to
    // undo.
    EXPECT_FALSE(drawing_->undo.Undo(ms_));
    EXPECT_FALSE(ms_->NoNotify);
}

// ---- pictures -------------------------------------------------------------------------------------------

// Pictures of the view with its command window, in French.
TEST_F(TextCommandsTest, PreviewsDrawTheTextAndTheRectangleWhereTheValuesSay) {
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    ASSERT_TRUE(vzWndResize(h_, 0, 0, 400, 200));
    // The zoomed rectangle is twice as wide as it is high, like the window, so the two have the
    // same proportions.
    ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 200, 100));
    // TEXT, its height given on screen: the text grows with the cursor's distance from the insertion point.
    TextDialogsState().text = {true, true, false};
    AnswerDialog(kTextDialogId, [](HWND dialog) { TestType(dialog, text_dialog_ids::kTextEdit, u"S\u00e9jour"); });
    RunCommand(kCmdText, [&] {
        Refocus();
        Click(30, 30);
        MoveTo(30, 50);
        // The cursor stands at (30, 50), 20 above the insertion point at (30, 30), which gives the
        // height of 20.0.
        EXPECT_EQ(view_->CursorText(), u"H=20.0");
        SaveScreenshot(host_, "text_height_preview");
        Escape();
    });
    // ATEXT at its position angle: the text on its dotted guide circle, starting towards the cursor.
    TextDialogsState().arcText = {true, false, true, false};
    AnswerDialog(kArcTextDialogId, [](HWND dialog) {
        TestType(dialog, arc_text_dialog_ids::kTextEdit, u"Rond-point");
        TestType(dialog, arc_text_dialog_ids::kHeightEdit, u"8");
        // The radius is typed because its on-screen switch is off; only the centre and the angle
        // are picked.
        TestType(dialog, arc_text_dialog_ids::kRadiusEdit, u"30");
    });
    RunCommand(kCmdArcText, [&] {
        Refocus();
        Click(100, 45);
        // The cursor gives only a direction here, about 153 degrees from the centre at (100, 45).
        // Its distance of 33.5 does not replace the typed radius of 30.
        MoveTo(70, 60);
        SaveScreenshot(host_, "arctext_angle_preview");
        Escape();
    });
    // MTEXT: the rubber rectangle from the first corner.
    RunCommand(kCmdMText, [&] {
        Click(20, 20);
        MoveTo(150, 80);
        SaveScreenshot(host_, "mtext_rectangle_preview");
        // The text box in French, then cancelled: nothing is added.
        VzTestResponder::Expect(VzModalKind::Dialog, [](VzModal& m) -> intptr_t {
            // Handled here and not by AnswerTextBox, because the picture has to be taken after
            // typing and before the box closes.
            EXPECT_EQ(m.caption, u"Saisissez le texte");
            TestType(m.window, kTextEntryEdit, u"Salle \u00e0 manger\nEntr\u00e9e");
            SaveScreenshot(m.window, "mtext_text_box");
            TestClick(m.window, IDCANCEL);
            return 0;
        });
        Click(150, 80);
    });
    // The three runs so far ended by Escape or Cancel, so none of the previews may remain as an
    // entity.
    EXPECT_EQ(EntityCount(), 0u);
    // A placed multi-line text: two lines, inside the width the rectangle gave.
    RunCommand(kCmdMText, [&] {
        Click(20, 20);
        AnswerTextBox(u"Salle \u00e0 manger\nEntr\u00e9e");
        Click(150, 80);
    });
    Refocus();
    // Moves the cursor to the far corner, away from the text, before the picture is taken.
    MoveTo(190, 95);
    SaveScreenshot(host_, "mtext_placed");
    EXPECT_EQ(EntityCount(), 1u);
    // The language table is shared by the whole engine, so the default texts are put back for the
    // tests that follow.
    SetDefaultTexts();
}

}  // namespace
}  // namespace text_commands_test
