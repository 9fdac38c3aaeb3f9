// The point and line commands driven as a user drives them: clicks, typed points and lengths, the option
// popups, Esc, the one-shot setting; the entities and undo steps they leave.

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "draw_commands_fixture.h"
#include "entities/linear/line.h"
#include "entities/linear/point.h"

namespace draw_line_test {

using draw_commands_fixture::DrawCommandTest;
using draw_commands_fixture::kPi;

// Each test hands a script of clicks, moves and typed text to RunCommand and reads the drawing
// back once the command has ended. What is on screen only while a command runs, such as the prompt
// or cursor text, is copied out inside the script and compared later. Answers to popups and
// questions are queued before the input that raises them. Besides the entities, the tests check
// what a dropped segment could leave behind: hidden entities, a consumed id, or notifications
// still switched off. UndoAll stands last where it is used, since it empties the drawing.
constexpr int32_t kPoint = 201, kLine = 202;

class DrawLineTest : public DrawCommandTest {
protected:
    std::vector<VzDbLine*> Lines() const { return Entities<VzDbLine>(kEntTypeLine); }
    // The null check returns from this helper only, not from the calling test, so callers assert
    // the number of lines before they index into the list.
    static void ExpectLine(const VzDbLine* line, double x1, double y1, double x2, double y2) {
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(line->Start().x, x1, 1e-9);
        EXPECT_NEAR(line->Start().y, y1, 1e-9);
        EXPECT_NEAR(line->End().x, x2, 1e-9);
        EXPECT_NEAR(line->End().y, y2, 1e-9);
    }
};

TEST_F(DrawLineTest, PointsFromClicksAndTypedTextEachOneUndoStep) {
    std::u16string readout;
    EXPECT_TRUE(RunCommand(kPoint, [&] {
        EXPECT_EQ(view_->CommandPrompt().find(u"Point") != std::u16string::npos, true);
        Click(20, 30);
        Type(u"50.5,60");
        // Relative to (50.5, 60), the point typed just before, which gives (60.5, 60).
        Type(u"@10,0");  // from the last point
        Type(u"25");     // a bare number is no point here
        MoveTo(70, 80);
        readout = view_->CursorText();
        AnswerPopup(1);  // Exit
        RightClick(100, 50);
    }));
    const std::vector<VzDbPoint*> points = Entities<VzDbPoint>(kEntTypePoint);
    ASSERT_EQ(points.size(), 3u);
    const double expected[3][2] = {{20, 30}, {50.5, 60}, {60.5, 60}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(points[i]->Position().x, expected[i][0], 1e-9) << i;
        EXPECT_NEAR(points[i]->Position().y, expected[i][1], 1e-9) << i;
    }
    EXPECT_EQ(readout, u"70.0, 80.0");
    // The entity count after each undo: three points come off one at a time, so the bare number
    // and the popup left no step of their own.
    EXPECT_EQ(UndoAll(), (std::vector<size_t>{2, 1, 0}));
}

TEST_F(DrawLineTest, PointPopupResumeGoesOnAndADismissedPopupSwallowsTheNextClick) {
    EXPECT_TRUE(RunCommand(kPoint, [&] {
        AnswerPopup(2);  // Resume
        RightClick(10, 10);
        Click(20, 20);
        AnswerPopup(0);  // dismissed
        RightClick(10, 10);
        Click(40, 40);  // swallowed
        Click(60, 60);
        AnswerPopup(1);
        RightClick(10, 10);
    }));
    // The points at (20, 20) and (60, 60); the click at (40, 40) only used up the dismissal.
    EXPECT_EQ(Entities<VzDbPoint>(kEntTypePoint).size(), 2u);
}

TEST_F(DrawLineTest, SerialLinesThenEscapeKeepCommittedSegmentsAndGiveTheTemporaryIdBack) {
    const uint64_t idsBefore = drawing_->nextId;
    std::u16string readout;
    EXPECT_FALSE(RunCommand(kLine, [&] {
        EXPECT_NE(view_->CommandPrompt().find(u"Line (Serial)"), std::u16string::npos);
        Click(20, 20);
        Click(60, 20);
        MoveTo(60, 50);
        readout = view_->CursorText();
        Click(60, 50);
        MoveTo(100, 80);
        Escape();
    }));
    const std::vector<VzDbLine*> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    ExpectLine(lines[0], 20, 20, 60, 20);
    ExpectLine(lines[1], 60, 20, 60, 50);
    EXPECT_EQ(HiddenCount(), 0u);
    // Two segments were kept, so two ids are used. The third, which followed the cursor until
    // Escape, must hand its id back or the count would be 3.
    EXPECT_EQ(drawing_->nextId, idsBefore + 2);
    EXPECT_FALSE(ms_->NoNotify);
    EXPECT_NEAR(view_->ContinuePoint().x, 60, 1e-9);
    EXPECT_NEAR(view_->ContinuePoint().y, 50, 1e-9);
    // The last committed segment runs straight up from (60, 20) to (60, 50), hence a quarter turn;
    // the dropped one towards (100, 80) must not count.
    EXPECT_NEAR(view_->ContinueAngle(), kPi / 2, 1e-12);
    EXPECT_EQ(readout, u"60.0, 50.0 [ L=30.0  A=90.0 ]");
    EXPECT_EQ(UndoAll(), (std::vector<size_t>{1, 0}));
}

TEST_F(DrawLineTest, SeparateLinesTakeTwoClicksEach) {
    // The trailing argument 2 starts the command in separate mode, so no line joins (50, 10) to
    // (10, 60).
    EXPECT_FALSE(RunCommand(kLine, [&] {
        EXPECT_NE(view_->CommandPrompt().find(u"Line (Separate)"), std::u16string::npos);
        Click(10, 10);
        Click(50, 10);
        Click(10, 60);
        Click(50, 90);
        Click(120, 20);  // a third line begun, then dropped
        Escape();
    }, 2));
    const std::vector<VzDbLine*> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    ExpectLine(lines[0], 10, 10, 50, 10);
    ExpectLine(lines[1], 10, 60, 50, 90);
    EXPECT_EQ(HiddenCount(), 0u);
}

// Enter on an empty line ends the command, as it ends the polyline command: the segments drawn stay and
// the one following the cursor goes. With the command window shown the command is typed at its line;
// without one Enter does the same.
TEST_F(DrawLineTest, EnterOnAnEmptyLineEndsTheCommand) {
    for (const bool commandWindow : {true, false}) {
        SCOPED_TRACE(commandWindow ? "typed at the command line" : "without a command window");
        // Both passes draw into the same drawing; the different heights tell their lines apart in
        // the final check of all four.
        const double y = commandWindow ? 20 : 60;
        ASSERT_TRUE(vzPropPutBool(cmdwin_, vzapi::VZ_PROP_CMDWIN_SHOW, commandWindow ? 1 : 0));
        bool finished = false;
        const auto script = [&] {
            Click(20, y);
            Click(60, y);
            Click(60, y + 30);
            MoveTo(90, y + 35);
            Type(u"");
            // Read inside the script, straight after Enter, while the command loop has not yet
            // returned.
            finished = view_->FindCommandById(kLine)->Finished;
        };
        if (commandWindow) {
            // Typing the command name enters the command's modal loop from within Type, so the
            // script has to be registered as that loop's answer beforehand.
            VzTestResponder::Expect(VzModalKind::CommandLoop, [&](VzModal&) -> intptr_t {
                script();
                return 0;
            });
            Type(u"line");
        } else {
            RunCommand(kLine, script);
        }
        EXPECT_TRUE(finished);
        EXPECT_EQ(view_->CurrentCommand(), nullptr);
        EXPECT_EQ(HiddenCount(), 0u);
    }
    const std::vector<VzDbLine*> lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    ExpectLine(lines[0], 20, 20, 60, 20);
    ExpectLine(lines[1], 60, 20, 60, 50);
    ExpectLine(lines[2], 20, 60, 60, 60);
    ExpectLine(lines[3], 60, 60, 60, 90);
}

TEST_F(DrawLineTest, TypedEndsOfASegment) {
    // The segment starts at (20, 20) with the cursor straight above it; each text either ends it or not.
    struct Case {
        const char16_t* text;
        bool ends;
        // The expected end point, compared only when the text ends the segment.
        double x, y;
    };
    // A bare number is a length towards the cursor: 25 straight up from (20, 20) ends at (20, 45).
    // Without @ a point counts from the origin, so 30<0 is (30, 0), while @10<90 counts from the
    // start and gives (20, 30). Zero, negative and malformed texts leave the segment in progress.
    const Case cases[] = {
        {u"@30,0", true, 50, 20},  {u"@10<90", true, 20, 30}, {u"50,60", true, 50, 60},
        {u"25", true, 20, 45},     {u"12.5", true, 20, 32.5}, {u"0", false, 0, 0},
        {u"-3", false, 0, 0},      {u"abc", false, 0, 0},     {u"10,", false, 0, 0},
        {u"30<0", true, 30, 0},
    };
    // With one-shot on, an accepted text ends the command by itself, so a command still current
    // after typing means the text was refused and Escape has to end it.
    SetOneShot(true);
    for (const Case& c : cases) {
        const size_t before = Lines().size();
        RunCommand(kLine, [&] {
            Click(20, 20);
            MoveTo(20, 70);
            Type(c.text);
            if (view_->CurrentCommand())
                Escape();
        });
        const std::vector<VzDbLine*> lines = Lines();
        ASSERT_EQ(lines.size(), before + (c.ends ? 1 : 0)) << draw_commands_fixture::Narrow(c.text);
        if (c.ends)
            ExpectLine(lines.back(), 20, 20, c.x, c.y);
        EXPECT_EQ(HiddenCount(), 0u);
    }
}

TEST_F(DrawLineTest, ContinueModeFollowsTheStoredDirectionThenFallsBackToSerial) {
    view_->SetContinuation(VzDPoint{50, 20}, kPi / 2);
    // Mode 3 takes its start and direction from the stored continuation, so one click completes
    // the line and the command finishes without Escape or the one-shot setting.
    EXPECT_TRUE(RunCommand(kLine, [&] {
        // Only the distance of the click counts: 40 units away, off to the side.
        Click(50 + 24, 20 + 32);
    }, 3));
    const std::vector<VzDbLine*> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    // The click is off by (24, 32), a distance of 40, laid off straight up from (50, 20) to give
    // (50, 60).
    ExpectLine(lines[0], 50, 20, 50, 60);
    EXPECT_EQ(HiddenCount(), 0u);
    std::u16string prompt;
    // No mode is passed this time; the prompt shows that the continue mode did not carry over.
    RunCommand(kLine, [&] {
        prompt = view_->CommandPrompt();
        Escape();
    });
    EXPECT_NE(prompt.find(u"(Serial)"), std::u16string::npos);
}

TEST_F(DrawLineTest, OneShotEndsAfterTheFirstEntityAndTheRightButtonEndsWithoutMenu) {
    SetOneShot(true);
    EXPECT_TRUE(RunCommand(kLine, [&] {
        Click(10, 10);
        Click(70, 40);
    }));
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(HiddenCount(), 0u);
    EXPECT_TRUE(RunCommand(kPoint, [&] { Click(30, 30); }));
    EXPECT_EQ(Entities<VzDbPoint>(kEntTypePoint).size(), 1u);
    // No popup is expected: an unexpected one would be reported by the responder.
    for (int32_t id : {kPoint, kLine})
        EXPECT_TRUE(RunCommand(id, [&] { RightClick(50, 50); }));
    // The two right clicks added nothing: still one line and one point.
    EXPECT_EQ(EntityCount(), 2u);
    EXPECT_EQ(UndoAll(), (std::vector<size_t>{1, 0}));
}

TEST_F(DrawLineTest, PopupSwitchesModes) {
    std::vector<VzMenuItem> items;
    EXPECT_FALSE(RunCommand(kLine, [&] {
        Click(10, 10);
        AnswerPopup(5, &items);  // Separate while drawing serially: back to the first point
        RightClick(100, 90);
        Click(30, 50);  // a first point again
        Click(60, 50);
        Click(10, 80);
        AnswerPopup(4);  // Serial while a segment is in progress: it goes on
        RightClick(100, 90);
        Click(40, 80);
        Click(40, 95);
        AnswerPopup(0);  // dismissed
        RightClick(100, 90);
        Click(90, 95);  // swallowed
        Escape();
    }));
    EXPECT_EQ(Ids(items), (std::vector<int>{4, 5, -1, 1}));
    // The menu was captured before the choice took effect, so the tick is on Serial (4), not on
    // the Separate (5) picked from it.
    EXPECT_EQ(Ticked(items), std::vector<int>{4});
    const std::vector<VzDbLine*> lines = Lines();
    // The start at (10, 10) was given up by the switch to Separate, and the swallowed click at
    // (90, 95) adds no fourth line. The last two lines share (40, 80) because Serial was chosen
    // while the first of them was being drawn.
    ASSERT_EQ(lines.size(), 3u);
    ExpectLine(lines[0], 30, 50, 60, 50);
    ExpectLine(lines[1], 10, 80, 40, 80);
    ExpectLine(lines[2], 40, 80, 40, 95);
}

TEST_F(DrawLineTest, RefusedWhenTheCurrentLayerIsOffAndTheUserSaysNo) {
    VzDbLayer* layer = drawing_->Layers().CurrentLayer();
    ASSERT_NE(layer, nullptr);
    layer->flags |= kVzLayerOff;
    const uint64_t idsBefore = drawing_->nextId;
    for (int32_t id : {kPoint, kLine}) {
        AnswerMessage(IDNO);
        // The call returns true even though the command is refused, so the refusal shows only in
        // the missing current command and the unchanged drawing.
        EXPECT_TRUE(vzWndExeCommand(h_, id, 0));
        EXPECT_EQ(view_->CurrentCommand(), nullptr);
    }
    EXPECT_EQ(EntityCount(), 0u);
    EXPECT_EQ(drawing_->nextId, idsBefore);
}

TEST_F(DrawLineTest, TypedNumbersIgnoreTheLocale) {
    // Copied into a string because a later setlocale call may overwrite the buffer the returned
    // pointer refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        GTEST_FAIL() << "no fr_FR.UTF-8 locale";
    SetOneShot(true);
    RunCommand(kLine, [&] {
        Type(u"10.25,20.5");
        // Straight up by 12.5 from (10.25, 20.5), so the end is at y = 33. A parser that followed
        // the French decimal comma would misread both texts.
        Type(u"@12.5<90");
    });
    // The locale is process-wide, so it is restored before the assertions, which can leave the
    // test early.
    std::setlocale(LC_ALL, saved.c_str());
    const std::vector<VzDbLine*> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0]->End().x, 10.25, 1e-9);
    EXPECT_NEAR(lines[0]->End().y, 33.0, 1e-9);
}

TEST_F(DrawLineTest, ShowingAnotherBlockEndsTheCommandInTheBlockItWorkedIn) {
    const uint64_t idsBefore = drawing_->nextId;
    EXPECT_FALSE(RunCommand(kLine, [&] {
        Click(20, 20);
        MoveTo(60, 40);
        // The switch comes while a segment is still following the cursor, so the command has to
        // drop it on the way out.
        ASSERT_TRUE(view_->SetBlock(nullptr, false));
        EXPECT_EQ(view_->CurrentCommand(), nullptr);
    }));
    EXPECT_EQ(EntityCount(), 0u);
    EXPECT_EQ(drawing_->nextId, idsBefore);
    // This is the block the command was started in, not the one now shown; its notifications must
    // be back on although the view has moved away.
    EXPECT_FALSE(ms_->NoNotify);
}

}  // namespace draw_line_test
