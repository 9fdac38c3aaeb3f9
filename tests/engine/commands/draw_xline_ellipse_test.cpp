// The construction line and ellipse commands driven as a user drives them: every method by clicks and typed
// values, the option popups and the angle box, Esc, the one-shot setting; the entities and undo steps they
// leave, checked against values worked out here from the points given.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "api/vizenta.h"
#include "dialogs/input_dialogs.h"
#include "draw_commands_fixture.h"
#include "entities/linear/ellipse.h"
#include "entities/linear/line.h"
#include "entities/linear/xline.h"
#include "platform/dialog.h"

namespace draw_xline_ellipse_test {

using draw_commands_fixture::DrawCommandTest;
using draw_commands_fixture::kPi;
using draw_commands_fixture::Narrow;

// Drives the construction line and ellipse commands in their several modes and compares the
// entities left behind with values worked out by hand. A script passed to RunCommand clicks, types
// and opens popups while the command runs; the optional last argument picks the start mode. Esc
// makes RunCommand return false, while a one-shot end or the popup's exit item makes it return
// true. Answers to popups, input boxes and messages are queued before the action that raises them
// and are used up in order. The last test compares saved bytes of the drawing around abandoning,
// finishing, undoing and redoing a command.
constexpr int32_t kLineId = 202, kXlineId = 203, kEllipseId = 211;
// Window property with the fixed angle for parallel construction lines; it holds radians, though
// the box and the prompt use degrees.
constexpr int32_t kXlineAngleProp = 424;

// Click, MoveTo and Type are made public because the case tables call them through a
// DrawXlineEllipseTest reference; from a test's own derived class, protected members can't be
// reached through a reference to the base.
class DrawXlineEllipseTest : public DrawCommandTest {
public:
    // The scripts of the case tables drive the view through these.
    using CommandViewTest::Click;
    using CommandViewTest::MoveTo;
    using CommandViewTest::Type;

protected:
    std::vector<VzDbXline*> Xlines() const { return Entities<VzDbXline>(kEntTypeXline); }
    std::vector<VzDbEllipse*> Ellipses() const { return Entities<VzDbEllipse>(kEntTypeEllipse); }

    // A construction line through (x, y) in the direction `angle` (compared as a direction, any turn).
    static void ExpectXline(const VzDbXline* x, double bx, double by, double angle, bool ray) {
        ASSERT_NE(x, nullptr);
        EXPECT_NEAR(x->Base().x, bx, 1e-9);
        EXPECT_NEAR(x->Base().y, by, 1e-9);
        // Comparing cosine and sine makes angles a whole turn apart equal, such as -90 and 270
        // degrees. Both are needed: the cosine alone would also accept the mirrored direction.
        EXPECT_NEAR(std::cos(x->Angle()), std::cos(angle), 1e-9);
        EXPECT_NEAR(std::sin(x->Angle()), std::sin(angle), 1e-9);
        EXPECT_EQ(x->IsRay(), ray);
    }
    // A whole ellipse; the rotation is compared as an axis direction (half a turn apart is the same axis).
    static void ExpectEllipse(const VzDbEllipse* e, double cx, double cy, double r1, double r2, double rotation) {
        ASSERT_NE(e, nullptr);
        EXPECT_NEAR(e->cx, cx, 1e-9);
        EXPECT_NEAR(e->cy, cy, 1e-9);
        EXPECT_NEAR(e->r1, r1, 1e-9);
        EXPECT_NEAR(e->r2, r2, 1e-9);
        // Doubling the angle makes directions half a turn apart equal: 90 and 270 degrees become
        // 180 and 540, which have the same sine and cosine.
        EXPECT_NEAR(std::sin(2 * e->rotation), std::sin(2 * rotation), 1e-9);
        EXPECT_NEAR(std::cos(2 * e->rotation), std::cos(2 * rotation), 1e-9);
        EXPECT_TRUE(e->IsWhole());
    }
};

// ---- construction line -------------------------------------------------------------------------------------

TEST_F(DrawXlineEllipseTest, RaysThroughOneBasePointThenInfiniteLinesOnceRayIsSwitchedOff) {
    std::vector<VzMenuItem> items;
    std::u16string prompt, readout;
    EXPECT_FALSE(RunCommand(kXlineId, [&] {
        prompt = view_->CommandPrompt();
        Click(10, 10);
        MoveTo(30, 30);
        readout = view_->CursorText();
        // From the base (10, 10) this lies 20 right and 20 up, hence the 45 degrees in the readout
        // and in the line.
        Click(30, 30);
        Click(10, 60);      // another ray through the same base point
        // The offset counts from the base point, not from the last click at (10, 60): it gives
        // (20, 10) and so the direction 0.
        Type(u"@10,0");     // a typed direction point
        Type(u"30");        // a typed direction angle
        Type(u"abc");       // neither
        AnswerPopup(8, &items);  // Ray off: the command starts again from its base point
        RightClick(190, 90);
        // The first click after the restart is a new base point; had the old base been kept, this
        // would have made a line from (10, 10).
        Click(100, 50);
        Click(120, 50);
        Escape();
    }));
    EXPECT_NE(prompt.find(u"Ray (Basepoint)"), std::u16string::npos);
    EXPECT_EQ(readout, u"A=45.0");
    EXPECT_EQ(Ids(items), (std::vector<int>{4, 6, 7, -1, 8, -1, 1}));
    // The items are recorded as the popup opened, before the choice took effect, so the ray item
    // is still ticked here.
    EXPECT_EQ(Ticked(items), (std::vector<int>{4, 8}));
    const std::vector<VzDbXline*> lines = Xlines();
    ASSERT_EQ(lines.size(), 5u);
    ExpectXline(lines[0], 10, 10, kPi / 4, true);
    ExpectXline(lines[1], 10, 10, kPi / 2, true);
    ExpectXline(lines[2], 10, 10, 0.0, true);
    ExpectXline(lines[3], 10, 10, kPi / 6, true);
    ExpectXline(lines[4], 100, 50, 0.0, false);
    EXPECT_EQ(HiddenCount(), 0u);
    EXPECT_FALSE(ms_->NoNotify);
    // Five lines, five steps: the change of option in between adds none.
    EXPECT_EQ(UndoAll(), (std::vector<size_t>{4, 3, 2, 1, 0}));
}

TEST_F(DrawXlineEllipseTest, SeparateLinesTakeABaseAndADirectionEach) {
    SetOneShot(false);
    EXPECT_FALSE(RunCommand(kXlineId, [&] {
        Click(10, 10);
        Click(40, 40);
        // In this mode the base isn't kept: after each finished line the next point starts a new
        // one.
        Click(60, 20);
        Type(u"90");  // the direction typed as an angle
        Click(100, 20);
        // Relative to the base (100, 20) this is (100, 10), straight down, so the line's angle is
        // -90 degrees.
        Type(u"@0,-10");  // the direction typed as a point
        Click(150, 50);  // a base point, then Esc
        Escape();
    }, 3));
    const std::vector<VzDbXline*> lines = Xlines();
    ASSERT_EQ(lines.size(), 3u);
    ExpectXline(lines[0], 10, 10, kPi / 4, true);
    ExpectXline(lines[1], 60, 20, kPi / 2, true);
    ExpectXline(lines[2], 100, 20, -kPi / 2, true);
    // The fourth line had only its base point when Esc came, so its preview must be gone too.
    EXPECT_EQ(HiddenCount(), 0u);
}

TEST_F(DrawXlineEllipseTest, ParallelLinesAtTheFixedAngleByClicksAndTypedOffsets) {
    // The angle is set through the property before the run, so the command starts with it and
    // doesn't have to ask.
    ASSERT_TRUE(vzPropPutFloat(h_, kXlineAngleProp, 0.0));
    std::u16string before, after;
    EXPECT_FALSE(RunCommand(kXlineId, [&] {
        EXPECT_NE(view_->CommandPrompt().find(u"Ray (Angle 0.0)"), std::u16string::npos);
        Type(u"5");  // an offset before any line: not a point, nothing
        MoveTo(23, 52);
        // No line has been placed yet, so the readout has the position only; the distance D
        // appears once there is a line to measure from.
        before = view_->CursorText();
        Click(20, 50);
        MoveTo(23, 52);
        // The cursor is 2 above the line at y = 50. Distances count positive to the right of the
        // direction, which is below a line at angle 0, so this reads -2.
        after = view_->CursorText();
        Type(u"5");   // 5 to the right of the direction: below
        // Offsets count from the line placed last, at y = 45, so -5 leads up to y = 50. Counted
        // from the first line it would have given 55.
        Type(u"-5");  // back where the first one was
        Type(u"0");   // nothing
        Type(u"10,10");  // points are no offsets
        Escape();
    }, 2));
    EXPECT_EQ(before, u"23.0, 52.0");
    EXPECT_EQ(after, u"23.0, 52.0  D=-2.0");
    const std::vector<VzDbXline*> lines = Xlines();
    // The refused entries must add nothing: the one before any line, the zero offset and the typed
    // point.
    ASSERT_EQ(lines.size(), 3u);
    ExpectXline(lines[0], 20, 50, 0.0, true);
    ExpectXline(lines[1], 20, 45, 0.0, true);
    ExpectXline(lines[2], 20, 50, 0.0, true);
}

TEST_F(DrawXlineEllipseTest, TheAngleBoxReadsTheDrawingsUnitAndRefusesAWholeTurn) {
    InputBoxSeen box;
    std::u16string warning;
    EXPECT_TRUE(RunCommand(kXlineId, [&] {
        AnswerPopup(6);
        // 400 is refused with a message and the box comes back, so the answers are queued as box,
        // message, box before the right click starts the chain.
        AnswerInputBox(u"400", &box);
        AnswerMessage(IDOK, &warning);
        AnswerInputBox(u"45");
        RightClick(190, 90);
        EXPECT_NE(view_->CommandPrompt().find(u"(Angle 45.0)"), std::u16string::npos);
        Click(50, 50);
        // Cancelled, the box changes nothing: the mode and angle stay.
        AnswerPopup(6);
        // A null answer cancels the box.
        AnswerInputBox(nullptr);
        RightClick(190, 90);
        Click(100, 50);
        AnswerPopup(1);
        RightClick(190, 90);
    }));
    EXPECT_EQ(box.prompt, u"Input angle (Decimal Degrees)");
    EXPECT_EQ(box.proposed, u"0.0");
    EXPECT_EQ(warning, u"Invalid value");
    // The 45 typed in degrees is stored as pi / 4, and the cancelled second box has left it alone.
    EXPECT_NEAR(vzPropGetFloat(h_, kXlineAngleProp), kPi / 4, 1e-12);
    const std::vector<VzDbXline*> lines = Xlines();
    ASSERT_EQ(lines.size(), 2u);
    ExpectXline(lines[0], 50, 50, kPi / 4, true);
    ExpectXline(lines[1], 100, 50, kPi / 4, true);
}

TEST_F(DrawXlineEllipseTest, AnAngleTypedInTheBoxIsMeasuredFromTheBaseAngleAndMayReachAlmostAWholeTurn) {
    // With the base angle at 90 degrees, 350 is a valid angle (440 degrees from the x axis).
    drawing_->units.angleBase = kPi / 2;
    RunCommand(kXlineId, [&] {
        AnswerPopup(6);
        AnswerInputBox(u"350");
        RightClick(190, 90);
        AnswerPopup(1);
        RightClick(190, 90);
    });
    // 90 + 350 = 440 degrees, less a whole turn leaves 80, which is what the property holds.
    EXPECT_NEAR(vzPropGetFloat(h_, kXlineAngleProp), 80.0 * kPi / 180.0, 1e-12);
}

TEST_F(DrawXlineEllipseTest, StartParametersSwitchTheRayOption) {
    // 5 and 4 only switch the option: nothing runs.
    EXPECT_TRUE(vzWndExeCommand(h_, kXlineId, 5));
    EXPECT_EQ(view_->CurrentCommand(), nullptr);
    // With the one-shot setting each run below ends after its one line, without needing Esc.
    SetOneShot(true);
    // The option switched off by parameter 5 has to last into this separate run, so the line is
    // infinite and not a ray.
    EXPECT_TRUE(RunCommand(kXlineId, [&] { Click(10, 10); Click(20, 10); }, 1));
    EXPECT_TRUE(vzWndExeCommand(h_, kXlineId, 4));
    EXPECT_TRUE(RunCommand(kXlineId, [&] { Click(10, 20); Click(20, 20); }));
    // 1000 gives an infinite line although parameter 4 had turned the ray option on; 1001 in the
    // next run gives a ray.
    EXPECT_TRUE(RunCommand(kXlineId, [&] { Click(10, 30); Click(20, 30); }, 1000));
    EXPECT_TRUE(RunCommand(kXlineId, [&] { Click(10, 40); Click(20, 40); }, 1001));
    const std::vector<VzDbXline*> lines = Xlines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_FALSE(lines[0]->IsRay());
    EXPECT_TRUE(lines[1]->IsRay());
    EXPECT_FALSE(lines[2]->IsRay());
    EXPECT_TRUE(lines[3]->IsRay());
}

TEST_F(DrawXlineEllipseTest, OneShotOffersNoSeparateLinesEndsAfterOneAndALineContinuesFromIt) {
    SetOneShot(true);
    std::vector<VzMenuItem> items;
    EXPECT_TRUE(RunCommand(kXlineId, [&] {
        // Answering 0 dismisses the popup without choosing an item.
        AnswerPopup(0, &items);
        RightClick(190, 90);
        Click(40, 20);  // swallowed by the dismissed popup
        Click(40, 30);
        Click(40, 60);
    }));
    // Item 7, offered when the command runs without the one-shot setting, is absent here.
    EXPECT_EQ(Ids(items), (std::vector<int>{4, 6, -1, 8, -1, 1}));
    ASSERT_EQ(Xlines().size(), 1u);
    // The base at y = 30 proves the swallowed click: had (40, 20) counted, the direction would be
    // the same but the base would lie at y = 20.
    ExpectXline(Xlines()[0], 40, 30, kPi / 2, true);
    EXPECT_EQ(HiddenCount(), 0u);
    // A line in the continue mode starts at the construction line's base point, along it.
    EXPECT_TRUE(RunCommand(kLineId, [&] { Click(90, 60); }, 3));
    const std::vector<VzDbLine*> lines = Entities<VzDbLine>(kEntTypeLine);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0]->Start().x, 40, 1e-9);
    EXPECT_NEAR(lines[0]->Start().y, 30, 1e-9);
    EXPECT_NEAR(lines[0]->End().x, 40, 1e-9);
    // The length is the distance from the base (40, 30) to the click (90, 60), about 58.31, laid
    // along the line's upward direction, so the end is near (40, 88.31).
    EXPECT_NEAR(lines[0]->End().y, 30 + std::hypot(50.0, 30.0), 1e-9);
}

// ---- ellipse -----------------------------------------------------------------------------------------------

TEST_F(DrawXlineEllipseTest, EachEllipseMethodMakesTheEllipseOfItsPoints) {
    // One run of the command: the start mode, the input to give it, and the centre, radii and
    // rotation in radians of the single ellipse it must make.
    struct Case {
        const char* name;
        int32_t mode;
        std::function<void(DrawXlineEllipseTest&)> input;
        double cx, cy, r1, r2, rotation;
    };
    // The first two points span an axis, so the centre is their middle and r1 half their distance;
    // r2 is the third point's distance from the centre, not from the axis. For the slanted axis,
    // (20, 20) to (50, 60) gives the centre (35, 40) and r1 = 25, and (39, 43) is 4 by 3 away, so
    // r2 = 5. A rectangle gives half its sides: (20, 60) to (32, 52) makes 6 and 4 about (26, 56).
    const std::vector<Case> cases = {
        {"axis and a point", 1, [](auto& t) { t.Click(20, 50); t.Click(40, 50); t.Click(30, 56); }, 30, 50, 10, 6, 0},
        {"axis and a typed radius", 1, [](auto& t) { t.Click(20, 50); t.Click(40, 50); t.Type(u"6"); }, 30, 50, 10, 6, 0},
        {"a point at the centre gives no ellipse", 1,
         [](auto& t) { t.Click(20, 50); t.Click(40, 50); t.Type(u"30,50"); t.Type(u"0"); t.Type(u"4"); },
         30, 50, 10, 4, 0},
        {"a vertical axis", 1, [](auto& t) { t.Click(50, 20); t.Click(50, 60); t.Click(55, 40); }, 50, 40, 20, 5, kPi / 2},
        {"a slanted axis", 1, [](auto& t) { t.Click(20, 20); t.Click(50, 60); t.Click(39, 43); },
         35, 40, 25, 5, std::atan2(40.0, 30.0)},
        {"an axis of no length waits for its other end", 1,
         [](auto& t) { t.Click(20, 50); t.Type(u"20,50"); t.Click(40, 50); t.Click(30, 56); }, 30, 50, 10, 6, 0},
        {"centre, typed radii, rotation clicked", 2,
         [](auto& t) { t.Click(50, 50); t.Type(u"4"); t.Type(u"2"); t.Click(50, 70); }, 50, 50, 4, 2, kPi / 2},
        {"centre, radii clicked, typed rotation", 2,
         [](auto& t) { t.Click(50, 50); t.Click(60, 50); t.Click(50, 55); t.Type(u"30"); }, 50, 50, 10, 5, kPi / 6},
        {"a radius of 0 waits for another", 2,
         [](auto& t) { t.Click(50, 50); t.Type(u"0"); t.Type(u"50,50"); t.Type(u"8"); t.Type(u"50,50"); t.Type(u"3");
                       // Both radius steps refuse a value of zero, typed as a number or given as
                       // the centre point itself, and keep waiting; 8 and 3 are then taken and
                       // this click sets the rotation to 0.
                       t.Click(90, 50); },
         50, 50, 8, 3, 0},
        {"rectangle", 3, [](auto& t) { t.Click(20, 60); t.Click(32, 52); }, 26, 56, 6, 4, 0},
        {"a flat rectangle waits for another corner", 3,
         [](auto& t) { t.Click(20, 60); t.Click(60, 60); t.Click(60, 40); }, 40, 50, 20, 10, 0},
    };
    // A run ends only once an ellipse has been made, so in the cases with refused input the
    // command must still be waiting when the good value comes.
    SetOneShot(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = Ellipses().size();
        EXPECT_TRUE(RunCommand(kEllipseId, [&] { c.input(*this); }, c.mode));
        ASSERT_EQ(Ellipses().size(), before + 1);
        ExpectEllipse(Ellipses().back(), c.cx, c.cy, c.r1, c.r2, c.rotation);
        EXPECT_EQ(HiddenCount(), 0u);
        EXPECT_FALSE(ms_->NoNotify);
    }
}

TEST_F(DrawXlineEllipseTest, EllipsesFollowOneAnotherEachOneUndoStepAndEscLeavesNothing) {
    // The preview of the third, abandoned ellipse must not use up an id: after the run the next id
    // is higher by exactly the two ellipses kept.
    const uint64_t idsBefore = drawing_->nextId;
    std::u16string prompt;
    EXPECT_FALSE(RunCommand(kEllipseId, [&] {
        prompt = view_->CommandPrompt();
        Click(20, 60);
        Click(40, 40);
        Click(100, 60);
        Click(140, 30);
        Click(150, 50);  // a third corner, then Esc
        MoveTo(170, 70);
        Escape();
    }, 3));
    EXPECT_EQ(prompt, u" Ellipse (By Rectangle) ");
    const std::vector<VzDbEllipse*> ellipses = Ellipses();
    ASSERT_EQ(ellipses.size(), 2u);
    // Opposite corners (20, 60) and (40, 40) give the centre (30, 50) and equal radii of 10; the
    // second pair, 40 by 30 apart, gives 20 and 15.
    ExpectEllipse(ellipses[0], 30, 50, 10, 10, 0);
    ExpectEllipse(ellipses[1], 120, 45, 20, 15, 0);
    EXPECT_EQ(HiddenCount(), 0u);
    EXPECT_EQ(drawing_->nextId, idsBefore + 2);
    EXPECT_EQ(UndoAll(), (std::vector<size_t>{1, 0}));
}

TEST_F(DrawXlineEllipseTest, EllipseReadoutsFollowTheStep) {
    struct Case {
        int32_t mode;
        std::function<void(DrawXlineEllipseTest&)> steps;
        double x, y;
        const char* readout;
    };
    // Each row stops at a different step and reads the text there. From (20, 50) to (50, 90) the
    // offset is 30 by 40, so the length is 50 and the angle 53.13 degrees. Ra is the second radius
    // over the first: 4 / 6 = 0.6667 for the rectangle.
    const std::vector<Case> cases = {
        {1, [](auto&) {}, 20, 30, "S: 20.0, 30.0"},
        {1, [](auto& t) { t.Click(20, 50); }, 50, 90, "E: 50.0, 90.0 [ A=53.13 L=50.0 ]"},
        {1, [](auto& t) { t.Click(20, 50); t.Click(40, 50); }, 30, 55, "L1=10.0  L2=5.0  Ra=0.5"},
        {2, [](auto&) {}, 50, 50, "C: 50.0, 50.0"},
        {2, [](auto& t) { t.Click(50, 50); }, 53, 54, "L1=5.0"},
        {2, [](auto& t) { t.Click(50, 50); t.Type(u"4"); }, 50, 52, "L2=2.0  Ra=0.5"},
        {2, [](auto& t) { t.Click(50, 50); t.Type(u"4"); t.Type(u"2"); }, 50, 70, "A=90.0"},
        {3, [](auto&) {}, 20, 60, "P1: 20.0, 60.0"},
        {3, [](auto& t) { t.Click(20, 60); }, 32, 52, "L1=6.0  L2=4.0  Ra=0.6667"},
    };
    for (const Case& c : cases) {
        std::u16string readout;
        RunCommand(kEllipseId, [&] {
            c.steps(*this);
            MoveTo(c.x, c.y);
            // Read while the command is still waiting for its point, before Esc ends it.
            readout = view_->CursorText();
            Escape();
        }, c.mode);
        EXPECT_EQ(Narrow(readout), c.readout);
    }
    EXPECT_EQ(EntityCount(), 0u);
}

TEST_F(DrawXlineEllipseTest, EllipsePopupSwitchesModesAndADismissedPopupSwallowsTheNextClick) {
    std::vector<VzMenuItem> items;
    SetOneShot(true);
    EXPECT_TRUE(RunCommand(kEllipseId, [&] {
        // A first axis point, dropped when the popup switches to the rectangle mode; the rectangle
        // begins afresh with its own first corner.
        Click(10, 10);
        AnswerPopup(103, &items);
        RightClick(190, 90);
        EXPECT_EQ(view_->CommandPrompt(), u" Ellipse (By Rectangle) ");
        // Closes the popup without a choice, so the mode stays and only the next click is lost.
        AnswerPopup(0);
        RightClick(190, 90);
        Click(60, 60);  // swallowed
        Click(20, 60);
        Click(32, 52);
    }));
    EXPECT_EQ(Ids(items), (std::vector<int>{101, 102, 103, -1, 1}));
    EXPECT_EQ(Ticked(items), std::vector<int>{101});
    ASSERT_EQ(Ellipses().size(), 1u);
    // Had the click at (60, 60) been taken as the first corner, (20, 60) would have been refused
    // as flat and (32, 52) would have given the centre (46, 56) with radii 14 and 4.
    ExpectEllipse(Ellipses()[0], 26, 56, 6, 4, 0);
}

TEST_F(DrawXlineEllipseTest, RefusedWhenTheCurrentLayerIsOffAndTheUserSaysNo) {
    drawing_->Layers().CurrentLayer()->flags |= kVzLayerOff;
    const uint64_t idsBefore = drawing_->nextId;
    for (int32_t id : {kXlineId, kEllipseId}) {
        AnswerMessage(IDNO);
        // The call returns true although the user's No keeps the command from starting; the check
        // for no current command is what shows the refusal.
        EXPECT_TRUE(vzWndExeCommand(h_, id, 0));
        EXPECT_EQ(view_->CurrentCommand(), nullptr);
    }
    EXPECT_EQ(EntityCount(), 0u);
    EXPECT_EQ(drawing_->nextId, idsBefore);
}

TEST_F(DrawXlineEllipseTest, AnOffCurrentLayerIsAskedAboutOnceARunAndNotForTheRayOption) {
    // An unexpected question would be reported by the responder.
    drawing_->Layers().CurrentLayer()->flags |= kVzLayerOff;
    // No answer is queued yet, so a question here would be unexpected: switching the ray option
    // must not ask about the layer.
    EXPECT_TRUE(vzWndExeCommand(h_, kXlineId, 5));
    // A single Yes has to cover both ellipses of the run below.
    AnswerMessage(IDYES);
    EXPECT_TRUE(RunCommand(kEllipseId, [&] {
        Click(20, 60);
        Click(40, 40);
        Click(100, 60);
        Click(140, 30);
        AnswerPopup(1);
        RightClick(190, 90);
    }, 3));
    EXPECT_EQ(Ellipses().size(), 2u);
    // Nothing left in the queue shows that the question really came and that the popup was opened.
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
}

// Every command: one entity is one undo step that gives back exactly the drawing before (its saved bytes),
// redone it gives the drawing after; a run left half-way with Esc changes nothing at all.
TEST_F(DrawXlineEllipseTest, EachCommandIsOneUndoStepAndEscHalfWayChangesNothing) {
    // The finish script makes one entity, and halfWay stops just before the input that would
    // complete it.
    struct Case {
        const char* name;
        int32_t id, mode;
        std::function<void(DrawXlineEllipseTest&)> finish, halfWay;
    };
    const std::vector<Case> cases = {
        {"construction line", kXlineId, 1, [](auto& t) { t.Click(10, 10); t.Click(30, 40); },
         [](auto& t) { t.Click(10, 10); t.MoveTo(30, 40); }},
        {"parallel construction line", kXlineId, 2, [](auto& t) { t.Click(10, 10); },
         [](auto& t) { t.MoveTo(30, 40); }},
        {"circle", 209, 3, [](auto& t) { t.Click(10, 10); t.Click(30, 10); t.Click(20, 30); },
         [](auto& t) { t.Click(10, 10); t.Click(30, 10); t.MoveTo(20, 30); }},
        {"arc", 210, 4, [](auto& t) { t.Click(10, 10); t.Click(30, 10); t.Click(10, 30); },
         [](auto& t) { t.Click(10, 10); t.Click(30, 10); t.MoveTo(10, 30); }},
        {"ellipse", kEllipseId, 2, [](auto& t) { t.Click(50, 50); t.Type(u"20"); t.Type(u"10"); t.Click(70, 70); },
         [](auto& t) { t.Click(50, 50); t.Type(u"20"); t.Type(u"10"); t.MoveTo(70, 70); }},
    };
    // The first call, without a buffer, returns the size needed and the second fills the buffer. A
    // size of zero or less gives an empty result.
    const auto saved = [this] {
        const int64_t size = drawing_->SaveToMemory(nullptr, 0);
        std::vector<uint8_t> bytes(size > 0 ? size_t(size) : 0);
        if (size > 0) {
            EXPECT_EQ(drawing_->SaveToMemory(bytes.data(), bytes.size()), size);
        }
        return bytes;
    };
    SetOneShot(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> before = saved();
        const uint64_t ids = drawing_->nextId;
        // The abandoned run comes before the finished one, so that nextId, the saved bytes and the
        // undo list can be compared with an untouched state.
        RunCommand(c.id, [&] {
            c.halfWay(*this);
            Escape();
        }, c.mode);
        EXPECT_EQ(drawing_->nextId, ids);
        EXPECT_EQ(saved(), before);
        // The undo list must be empty as well: an abandoned run may not leave a step that does
        // nothing.
        EXPECT_FALSE(drawing_->undo.Undo(ms_));
        EXPECT_TRUE(RunCommand(c.id, [&] { c.finish(*this); }, c.mode));
        EXPECT_EQ(EntityCount(), 1u);
        const std::vector<uint8_t> after = saved();
        ASSERT_TRUE(drawing_->undo.Undo(ms_));
        EXPECT_EQ(EntityCount(), 0u);
        EXPECT_EQ(saved(), before);
        // A second undo has to fail, which proves that the command recorded one step and not
        // several.
        EXPECT_FALSE(drawing_->undo.Undo(ms_));
        ASSERT_TRUE(drawing_->undo.Redo(ms_));
        // Compares the bytes and not just the entity count, so a redo that restored the entity
        // with other values would be noticed.
        EXPECT_EQ(saved(), after);
        // The next case starts from the empty drawing with nothing to undo.
        ASSERT_TRUE(drawing_->undo.Undo(ms_));
    }
}

}  // namespace draw_xline_ellipse_test
