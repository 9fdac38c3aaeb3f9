// The circle and arc commands driven as a user drives them: every construction method by clicks and typed
// values, the option popups, Esc, the one-shot setting. The geometry left in the drawing is checked against
// values worked out here from the points given (circumcircle, chord and tangent formulas), never by asking
// the geometry code under test.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "draw_commands_fixture.h"
#include "entities/linear/arc.h"
#include "entities/linear/circle.h"
#include "entities/linear/line.h"

namespace draw_circle_arc_test {

using draw_commands_fixture::DrawCommandTest;
using draw_commands_fixture::kPi;

// These ids select the command handed to RunCommand. The optional last argument of RunCommand
// picks the construction method within that command, so one id serves every method of the circle
// or of the arc.
constexpr int32_t kLineId = 202, kCircleId = 209, kArcId = 210;

struct Pt {
    double x, y;
};

// The centre and radius of the circle through three points (the circumcircle formula).
void Circumcircle(Pt a, Pt b, Pt c, Pt& centre, double& r) {
    // This is four times the signed area of the triangle, so points in one line give zero and the
    // divisions below have no usable result. Callers must pass three points that are not
    // collinear. For (10, 10), (20, 20), (20, 40) it is 400, which puts the centre at (0, 30) and
    // gives a radius of sqrt(500), about 22.36.
    const double d = 2.0 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    const double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
    centre = Pt{(a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
                (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d};
    // Measuring from one point is enough, because the centre is equally far from all three.
    r = std::hypot(a.x - centre.x, a.y - centre.y);
}

class DrawCircleArcTest : public DrawCommandTest {
public:
    // The scripts of the case tables drive the view through these.
    using CommandViewTest::Click;
    using CommandViewTest::MoveTo;
    using CommandViewTest::Type;

protected:
    // The tests take back() as the circle made last and index 0 as the first, so they rely on the
    // entities coming in the order they were added. The pointers belong to the drawing, so nothing
    // here frees them.
    std::vector<VzDbCircle*> Circles() const { return Entities<VzDbCircle>(kEntTypeCircle); }
    std::vector<VzDbArc*> Arcs() const { return Entities<VzDbArc>(kEntTypeArc); }

    // The null check is fatal only to this helper: it returns before the pointer is used, and the
    // calling test carries on. The method is static and works on its arguments alone.
    static void ExpectCircle(const VzDbCircle* c, double cx, double cy, double r) {
        ASSERT_NE(c, nullptr);
        EXPECT_NEAR(c->Center().x, cx, 1e-9);
        EXPECT_NEAR(c->Center().y, cy, 1e-9);
        EXPECT_NEAR(c->Radius(), r, 1e-9);
    }
    // An arc from `start` to `end` about `centre` of radius |start - centre| and the signed sweep given.
    static void ExpectArc(const VzDbArc* arc, Pt start, Pt end, Pt centre, double sweep) {
        ASSERT_NE(arc, nullptr);
        const CGeArc& g = arc->Geometry();
        EXPECT_NEAR(g.cx, centre.x, 1e-7);
        EXPECT_NEAR(g.cy, centre.y, 1e-7);
        EXPECT_NEAR(g.radius, std::hypot(start.x - centre.x, start.y - centre.y), 1e-7);
        // The sign of the sweep is part of the expectation: positive runs counter-clockwise,
        // negative clockwise. Two arcs with the same ends and centre but opposite directions would
        // pass the point checks below, and only this line tells them apart.
        EXPECT_NEAR(g.sweep, sweep, 1e-7);
        // The ends are recomputed from the angles and compared as points. A start angle that
        // differs by a full turn is therefore accepted, since it describes the same arc.
        const double a0 = g.startAngle, a1 = g.startAngle + g.sweep;
        EXPECT_NEAR(g.cx + g.radius * std::cos(a0), start.x, 1e-7);
        EXPECT_NEAR(g.cy + g.radius * std::sin(a0), start.y, 1e-7);
        EXPECT_NEAR(g.cx + g.radius * std::cos(a1), end.x, 1e-7);
        EXPECT_NEAR(g.cy + g.radius * std::sin(a1), end.y, 1e-7);
        EXPECT_FALSE(g.sector);
    }
    // The direction of travel at the arc's start.
    static double StartHeading(const VzDbArc* arc) {
        const CGeArc& g = arc->Geometry();
        // The tangent is perpendicular to the radius: a quarter turn to the left of it when the
        // arc runs counter-clockwise, to the right when clockwise. Starting at angle 0 with a
        // positive sweep, the arc heads along +90 degrees.
        const double h = g.startAngle + (g.sweep > 0 ? kPi / 2 : -kPi / 2);
        // Going through sine and cosine brings the angle back into the range from -pi to pi,
        // whatever the start angle was.
        return std::atan2(std::sin(h), std::cos(h));
    }
    // Gives the whole drawing as bytes, so that two states can be compared with a single equality.
    // That is stricter than counting entities, since any saved value that differs shows up.
    std::vector<uint8_t> Saved() const {
        // The first call has no buffer and yields the size needed; the second fills a buffer of
        // exactly that size and must report the same number. A size of zero or less gives an empty
        // vector.
        const int64_t size = drawing_->SaveToMemory(nullptr, 0);
        std::vector<uint8_t> bytes(size > 0 ? size_t(size) : 0);
        if (size > 0) {
            // A fatal assertion cannot be used in a function that returns a value, so a mismatch
            // is recorded here and the bytes are still returned.
            EXPECT_EQ(drawing_->SaveToMemory(bytes.data(), bytes.size()), size);
        }
        return bytes;
    }
};

// ---- circle ------------------------------------------------------------------------------------------------

TEST_F(DrawCircleArcTest, EachCircleMethodMakesTheCircleOfItsPoints) {
    // One row is one complete run of the command. The input receives the fixture as a parameter,
    // so the rows can be built as plain data and played later in the loop.
    struct Case {
        const char* name;
        int32_t mode;
        std::function<void(DrawCircleArcTest&)> input;
        Pt centre;
        double r;
    };
    Pt c3;
    double r3 = 0;
    Circumcircle({12, 17}, {40, 25}, {25, 60}, c3, r3);
    Pt c4;
    double r4 = 0;
    Circumcircle({10, 10}, {20, 20}, {20, 40}, c4, r4);
    // Several rows feed input that must be passed over before the entry that counts. After "d=0"
    // the circle still waits, and "d=3" gives radius 1.5. At the radius step "3,4", "@3,4", "0"
    // and "x" are all refused, and the click 10 above the centre decides. The collinear (30, 30)
    // is dropped while the first two points are kept, so (20, 40) completes the circle about (0,
    // 30). The typed "13,18" lies about 1.41 from the first point (12, 17) and counts as that
    // point again.
    const std::vector<Case> cases = {
        {"centre and radius clicked", 1, [](auto& t) { t.Click(10, 10); t.Click(13, 14); }, {10, 10}, 5},
        {"radius typed", 1, [](auto& t) { t.Click(50, 50); t.Type(u"2"); }, {50, 50}, 2},
        {"diameter typed", 1, [](auto& t) { t.Click(50, 50); t.Type(u"D=9"); }, {50, 50}, 4.5},
        {"diameter typed in lower case", 1, [](auto& t) { t.Click(50, 50); t.Type(u"d=0"); t.Type(u"d=3"); }, {50, 50}, 1.5},
        {"points are no radius", 1,
         [](auto& t) { t.Click(50, 50); t.Type(u"3,4"); t.Type(u"@3,4"); t.Type(u"0"); t.Type(u"x"); t.Click(50, 60); },
         {50, 50}, 10},
        {"centre typed", 1, [](auto& t) { t.Type(u"100.5,20.25"); t.Type(u"7.5"); }, {100.5, 20.25}, 7.5},
        {"two points clicked", 2, [](auto& t) { t.Click(20, 30); t.Click(26, 30); }, {23, 30}, 3},
        {"two points typed", 2, [](auto& t) { t.Type(u"20,30"); t.Type(u"@6,8"); }, {23, 34}, 5},
        {"three points", 3, [](auto& t) { t.Click(12, 17); t.Click(40, 25); t.Click(25, 60); }, c3, r3},
        {"three points in a line wait for another", 3,
         [](auto& t) { t.Click(10, 10); t.Click(20, 20); t.Click(30, 30); t.Click(20, 40); }, c4, r4},
        {"a third click on the first point is ignored", 3,
         [](auto& t) { t.Click(12, 17); t.Click(40, 25); t.Type(u"13,18"); t.Click(25, 60); }, c3, r3},
    };
    // With one-shot on, the command ends by itself after one circle. The scripts contain no Esc,
    // and RunCommand is expected to return true.
    SetOneShot(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The drawing is not cleared between rows, so each row is judged by the growth of the
        // count and by the last circle.
        const size_t before = Circles().size();
        EXPECT_TRUE(RunCommand(kCircleId, [&] { c.input(*this); }, c.mode));
        // This has to be fatal: if no circle was made, back() would return the previous row's
        // circle, or be called on an empty vector in the first row.
        ASSERT_EQ(Circles().size(), before + 1);
        ExpectCircle(Circles().back(), c.centre.x, c.centre.y, c.r);
        // Whatever the command hides or silences while it is drawing must be restored by the time
        // it ends, in every row.
        EXPECT_EQ(HiddenCount(), 0u);
        EXPECT_FALSE(ms_->NoNotify);
    }
}

TEST_F(DrawCircleArcTest, CirclesFollowOneAnotherAndEscLeavesNothingOfTheOneBegun) {
    // Taken before the run so that the ids used can be counted afterwards. The two finished
    // circles may use one id each, and the third, abandoned one must not use any.
    const uint64_t idsBefore = drawing_->nextId;
    const std::vector<uint8_t> empty = Saved();
    // One-shot is not set here, so the command asks for the next centre after each circle and runs
    // until Esc, for which RunCommand is expected to return false.
    EXPECT_FALSE(RunCommand(kCircleId, [&] {
        Click(30, 30);
        Click(30, 40);
        Click(100, 50);
        Type(u"20");
        Click(150, 50);  // a third centre, then Esc
        MoveTo(160, 60);
        Escape();
    }, 1));
    const std::vector<VzDbCircle*> circles = Circles();
    ASSERT_EQ(circles.size(), 2u);
    ExpectCircle(circles[0], 30, 30, 10);
    ExpectCircle(circles[1], 100, 50, 20);
    EXPECT_EQ(HiddenCount(), 0u);
    EXPECT_EQ(drawing_->nextId, idsBefore + 2);
    EXPECT_FALSE(ms_->NoNotify);
    // Saved before undoing, as the state that two redos have to reproduce byte for byte.
    const std::vector<uint8_t> two = Saved();
    // One undo step per circle; undone, the drawing is the one before; redone, the one after.
    EXPECT_EQ(UndoAll(), (std::vector<size_t>{1, 0}));
    EXPECT_EQ(Saved(), empty);
    ASSERT_TRUE(drawing_->undo.Redo(ms_));
    ASSERT_TRUE(drawing_->undo.Redo(ms_));
    EXPECT_EQ(Saved(), two);
}

TEST_F(DrawCircleArcTest, CirclePromptsAndReadouts) {
    std::u16string centreReadout, radiusReadout, modePrompt, diameterReadout, threeReadout;
    std::u16string history;
    // The readouts are copied while the command is active, because the cursor text belongs to the
    // step in progress; they are compared after the run.
    EXPECT_TRUE(RunCommand(kCircleId, [&] {
        EXPECT_EQ(view_->CommandPrompt(), u" Circle (Center, Radius) ");
        EXPECT_EQ(view_->CurrentPrompt(), u"Specify center point for circle <0.0,0.0>:");
        MoveTo(20, 30);
        centreReadout = view_->CursorText();
        Type(u"2.5,7");
        EXPECT_EQ(view_->CurrentPrompt(), u"Specify radius of circle:");
        // The pointer is level with the centre (2.5, 7), so the radius shown is simply 10 - 2.5 =
        // 7.5. The typed 3 then overrides the pointer and finishes the circle.
        MoveTo(10, 7);
        radiusReadout = view_->CursorText();
        Type(u"3");
        // The next circle: its centre is asked for again, the last one offered.
        EXPECT_EQ(view_->CurrentPrompt(), u"Specify center point for circle <2.5,7.0>:");
        // The answer has to be set before the right click that opens the popup. Item 1 ends the
        // command, and unlike Esc it makes RunCommand return true.
        AnswerPopup(1);
        RightClick(100, 90);
    }, 1));
    history = view_->CommandHistory();
    EXPECT_EQ(centreReadout, u"C: 20.0, 30.0");
    EXPECT_EQ(radiusReadout, u"R=7.5");
    EXPECT_NE(history.find(u"Current mode:  Center, Radius"), std::u16string::npos);
    // The centre clicked last is offered by the next run.
    RunCommand(kCircleId, [&] {
        modePrompt = view_->CurrentPrompt();
        Escape();
    });
    EXPECT_EQ(modePrompt, u"Specify center point for circle <2.5,7.0>:");
    RunCommand(kCircleId, [&] {
        EXPECT_EQ(view_->CurrentPrompt(), u"Specify first point on circle:");
        Click(10, 50);
        EXPECT_EQ(view_->CurrentPrompt(), u"Specify second point on circle:");
        // The two points are the ends of a diameter, so 6 units between them read as R=3.0.
        MoveTo(16, 50);
        diameterReadout = view_->CursorText();
        Escape();
    }, 2);
    EXPECT_EQ(diameterReadout, u"P2: 16.0, 50.0 [ R=3.0 ]");
    RunCommand(kCircleId, [&] {
        Click(10, 50);
        Click(30, 50);
        EXPECT_EQ(view_->CurrentPrompt(), u"Specify third point on circle:");
        // The points (10, 50), (30, 50) and (20, 60) lie on the circle about (20, 50), hence
        // R=10.0.
        MoveTo(20, 60);
        threeReadout = view_->CursorText();
        Escape();
    }, 3);
    EXPECT_EQ(threeReadout, u"P3: 20.0, 60.0 [ R=10.0 ]");
}

TEST_F(DrawCircleArcTest, CirclePopupSwitchesModesAndADismissedPopupSwallowsTheNextClick) {
    std::vector<VzMenuItem> items;
    EXPECT_FALSE(RunCommand(kCircleId, [&] {
        // This centre belongs to the centre and radius method. Switching methods discards it, so
        // it must not become the first point of the two-point circle.
        Click(20, 20);
        AnswerPopup(5, &items);  // two points: back to the first point of the new mode
        RightClick(100, 90);
        EXPECT_EQ(view_->CommandPrompt(), u" Circle (2 Points) ");
        Click(40, 40);
        Click(60, 40);
        // Answer 0 stands for a popup closed without a choice. The click that follows is taken as
        // part of closing it.
        AnswerPopup(0);
        RightClick(100, 90);
        // If this click counted, the next one at (120, 50) would complete a circle about (105, 50)
        // with radius 15, in place of the expected one about (130, 50) with radius 10.
        Click(90, 50);  // swallowed
        Click(120, 50);
        Click(140, 50);
        Escape();
    }, 1));
    // The list was captured when the popup first opened, in mode 1. Its mode items are the mode
    // number plus 3, so 4 carries the tick and answer 5 selects mode 2.
    EXPECT_EQ(Ids(items), (std::vector<int>{4, 5, 6, -1, 1}));
    EXPECT_EQ(Ticked(items), std::vector<int>{4});
    const std::vector<VzDbCircle*> circles = Circles();
    ASSERT_EQ(circles.size(), 2u);
    ExpectCircle(circles[0], 50, 40, 10);
    ExpectCircle(circles[1], 130, 50, 10);
}

TEST_F(DrawCircleArcTest, CircleRefusedWhenTheCurrentLayerIsOffAndTheUserSaysNo) {
    drawing_->Layers().CurrentLayer()->flags |= kVzLayerOff;
    const uint64_t idsBefore = drawing_->nextId;
    // The reply is arranged first, because the question comes up inside the call that starts the
    // command.
    AnswerMessage(IDNO);
    // The call returns true even though the command is refused, so the refusal is read from the
    // state: no current command, no entity and no id used.
    EXPECT_TRUE(vzWndExeCommand(h_, kCircleId, 0));
    EXPECT_EQ(view_->CurrentCommand(), nullptr);
    EXPECT_EQ(EntityCount(), 0u);
    EXPECT_EQ(drawing_->nextId, idsBefore);
}

// ---- arc ---------------------------------------------------------------------------------------------------

TEST_F(DrawCircleArcTest, EachArcMethodMakesTheArcOfItsPoints) {
    struct Case {
        const char* name;
        int32_t mode;
        std::function<void(DrawCircleArcTest&)> input;
        // These describe the finished arc and not the clicks. In mode 5 the last click gives only
        // the direction of the end: clicking (50, 70) with centre (50, 50) and radius 10 ends the
        // arc at (50, 60).
        Pt start, end, centre;
        double sweep;
    };
    Pt c3;
    double r3 = 0;
    Circumcircle({12, 17}, {40, 25}, {25, 60}, c3, r3);
    // The sweep of the arc from (12, 17) through (40, 25) to (25, 60): counter-clockwise, as the three points
    // turn left.
    const double s3 = [&] {
        // The difference of the two angles can come out negative, while a counter-clockwise sweep
        // must be positive, so full turns are added until it is. Here the end lies at about 80.4
        // degrees and the start at about -114.1, giving roughly 194.5 degrees at once.
        double a = std::atan2(60 - c3.y, 25 - c3.x) - std::atan2(17 - c3.y, 12 - c3.x);
        while (a <= 0)
            a += 2 * kPi;
        return a;
    }();
    // R=20 on the chord (40, 40)-(60, 40): the centre on the chord's left, sqrt(20^2 - 10^2) above it.
    const double h20 = std::sqrt(300.0);
    // Half the chord over the radius is the sine of half the sweep: 10 / 20 gives 30 degrees, so
    // the sweep is 60.
    const double s20 = 2 * std::asin(10.0 / 20.0);
    // The chord (40, 40)-(60, 40) is 20 long, so radius 10, height 10 and bulge 1 all give the
    // same half circle, and "R=3" is raised to 10. A bulge is the tangent of a quarter of the
    // sweep. With the centre at (50, 30) the start lies at 135 degrees and the end at 45:
    // counter-clockwise that is 270 degrees, with Shift 90 clockwise. In mode 4 a heading of 0
    // runs along the chord and makes no arc, so the command waits for "270".
    const std::vector<Case> cases = {
        {"start, middle, end", 1, [](auto& t) { t.Click(10, 10); t.Click(20, 20); t.Click(30, 10); },
         {10, 10}, {30, 10}, {20, 10}, -kPi},
        {"start, middle, end typed", 1, [](auto& t) { t.Type(u"12,17"); t.Type(u"40,25"); t.Type(u"@-15,35"); },
         {12, 17}, {25, 60}, c3, s3},
        {"a click back on the start is ignored", 1,
         [](auto& t) { t.Click(10, 10); t.Click(20, 20); t.Type(u"11,11"); t.Click(30, 10); },
         {10, 10}, {30, 10}, {20, 10}, -kPi},
        {"start, end, middle", 2, [](auto& t) { t.Click(10, 20); t.Click(30, 20); t.Click(20, 10); },
         {10, 20}, {30, 20}, {20, 20}, kPi},
        {"start, end, typed R", 3, [](auto& t) { t.Click(40, 40); t.Click(60, 40); t.Type(u"R=10"); },
         {40, 40}, {60, 40}, {50, 40}, kPi},
        {"typed r below zero: the other side", 3, [](auto& t) { t.Click(40, 40); t.Click(60, 40); t.Type(u"r=-10"); },
         {40, 40}, {60, 40}, {50, 40}, -kPi},
        {"a radius below half the chord is raised to it", 3,
         [](auto& t) { t.Click(40, 40); t.Click(60, 40); t.Type(u"R=3"); }, {40, 40}, {60, 40}, {50, 40}, kPi},
        {"a larger radius: the short way round", 3,
         [](auto& t) { t.Click(40, 40); t.Click(60, 40); t.Type(u"R=20"); }, {40, 40}, {60, 40}, {50, 40 + h20}, s20},
        {"typed height", 3, [](auto& t) { t.Click(40, 40); t.Click(60, 40); t.Type(u"h=10"); },
         {40, 40}, {60, 40}, {50, 40}, kPi},
        {"typed bulge; B=0 and unknown letters do nothing", 3,
         [](auto& t) { t.Click(40, 40); t.Click(60, 40); t.Type(u"B=0"); t.Type(u"Q=3"); t.Type(u"R="); t.Type(u"B=1"); },
         {40, 40}, {60, 40}, {50, 40}, kPi},
        {"typed included angle", 3, [](auto& t) { t.Click(40, 40); t.Click(60, 40); t.Type(u"A=90"); },
         {40, 40}, {60, 40}, {50, 50}, kPi / 2},
        {"the centre's side clicked", 3, [](auto& t) { t.Click(40, 40); t.Click(60, 40); t.Click(50, 30); },
         {40, 40}, {60, 40}, {50, 30}, 1.5 * kPi},
        {"the centre's side clicked with Shift: clockwise", 3,
         [](auto& t) { t.Click(40, 40); t.Click(60, 40); t.Click(50, 30, MK_SHIFT); },
         {40, 40}, {60, 40}, {50, 30}, -0.5 * kPi},
        {"start direction clicked", 4, [](auto& t) { t.Click(40, 40); t.Click(60, 40); t.Click(40, 55); },
         {40, 40}, {60, 40}, {50, 40}, -kPi},
        {"start direction typed; along the chord gives none", 4,
         [](auto& t) { t.Click(40, 40); t.Click(60, 40); t.Type(u"0"); t.Type(u"270"); },
         {40, 40}, {60, 40}, {50, 40}, kPi},
        {"centre, start, end", 5, [](auto& t) { t.Click(50, 50); t.Click(60, 50); t.Click(50, 70); },
         {60, 50}, {50, 60}, {50, 50}, kPi / 2},
        {"centre, start, end with Shift: clockwise", 5,
         [](auto& t) { t.Click(50, 50); t.Click(60, 50); t.Click(50, 70, MK_SHIFT); },
         {60, 50}, {50, 60}, {50, 50}, -1.5 * kPi},
    };
    SetOneShot(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = Arcs().size();
        EXPECT_TRUE(RunCommand(kArcId, [&] { c.input(*this); }, c.mode));
        // Fatal for the same reason as in the circle test: otherwise an arc left by an earlier row
        // would be checked.
        ASSERT_EQ(Arcs().size(), before + 1);
        ExpectArc(Arcs().back(), c.start, c.end, c.centre, c.sweep);
        EXPECT_EQ(HiddenCount(), 0u);
        EXPECT_FALSE(ms_->NoNotify);
        // The next line or arc carries on from the arc's end, along its direction of travel there.
        EXPECT_NEAR(view_->ContinuePoint().x, c.end.x, 1e-7);
        EXPECT_NEAR(view_->ContinuePoint().y, c.end.y, 1e-7);
        // The heading at the end is the radius direction there, turned a quarter to the side of
        // travel. For the arc ending at (50, 60) about (50, 50), counter-clockwise, that is 90 +
        // 90 = 180 degrees. Cosine and sine are compared so that full turns make no difference.
        const double endRadial = std::atan2(c.end.y - c.centre.y, c.end.x - c.centre.x);
        const double heading = endRadial + (c.sweep > 0 ? kPi / 2 : -kPi / 2);
        EXPECT_NEAR(std::cos(view_->ContinueAngle()), std::cos(heading), 1e-7);
        EXPECT_NEAR(std::sin(view_->ContinueAngle()), std::sin(heading), 1e-7);
    }
}

TEST_F(DrawCircleArcTest, ContinuedArcStartsWhereTheLineEndedTurnedByShiftAndCtrl) {
    struct Case {
        const char* name;
        uint32_t keys;
        double heading;
    };
    // The keys are held during the single click and turn the direction inherited from the line,
    // which runs east. Each heading is the one the arc must leave (60, 40) with.
    const Case cases[] = {{"along", 0, 0.0},
                          {"Shift: back", MK_SHIFT, kPi},
                          {"Ctrl: to the left", MK_CONTROL, kPi / 2},
                          {"Ctrl and Shift: to the right", MK_CONTROL | MK_SHIFT, -kPi / 2}};
    SetOneShot(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A line from (20, 40) to (60, 40) heading east, then the arc on from its end to (70, 50).
        EXPECT_TRUE(RunCommand(kLineId, [&] { Click(20, 40); Click(60, 40); }));
        // Mode 6 needs one click, because the start and its direction come from the line. Without
        // keys the arc leaves east, so its centre is (60, 50) and it turns a quarter to the left
        // to reach (70, 50).
        EXPECT_TRUE(RunCommand(kArcId, [&] { Click(70, 50, c.keys); }, 6));
        const VzDbArc* arc = Arcs().back();
        const CGeArc& g = arc->Geometry();
        EXPECT_NEAR(g.StartPoint().x, 60, 1e-9);
        EXPECT_NEAR(g.StartPoint().y, 40, 1e-9);
        EXPECT_NEAR(g.EndPoint().x, 70, 1e-9);
        EXPECT_NEAR(g.EndPoint().y, 50, 1e-9);
        const double h = StartHeading(arc);
        EXPECT_NEAR(std::cos(h), std::cos(c.heading), 1e-9);
        EXPECT_NEAR(std::sin(h), std::sin(c.heading), 1e-9);
    }
    // From the arc's end, a continued line carries on along the arc's direction there.
    const VzDbArc* last = Arcs().back();
    // Line mode 3 also takes its start from what was drawn last, so this one click is the far end
    // of the line.
    EXPECT_TRUE(RunCommand(kLineId, [&] { Click(70, 60); }, 3));
    const VzDbLine* line = Entities<VzDbLine>(kEntTypeLine).back();
    EXPECT_NEAR(line->Start().x, last->Geometry().EndPoint().x, 1e-9);
    EXPECT_NEAR(line->Start().y, last->Geometry().EndPoint().y, 1e-9);
}

TEST_F(DrawCircleArcTest, ArcsFollowOneAnotherEachOneUndoStepAndEscLeavesNothing) {
    const uint64_t idsBefore = drawing_->nextId;
    const std::vector<uint8_t> empty = Saved();
    // Mode 5 stays in force from one arc to the next: after the third click the prompt is the
    // same, and the following click is a new centre.
    EXPECT_FALSE(RunCommand(kArcId, [&] {
        EXPECT_EQ(view_->CommandPrompt(), u" Arc (Center, Start, End) ");
        Click(50, 50);
        Click(60, 50);
        Click(50, 70);
        EXPECT_EQ(view_->CommandPrompt(), u" Arc (Center, Start, End) ");
        Click(120, 50);
        Click(130, 50);
        Click(110, 50);
        // Esc comes here with two of the three points given, so the arc being previewed must
        // vanish without using an id or adding an undo step.
        Click(20, 20);  // a third centre and start, then Esc
        Click(30, 20);
        MoveTo(20, 40);
        Escape();
    }, 5));
    ASSERT_EQ(Arcs().size(), 2u);
    ExpectArc(Arcs()[1], {130, 50}, {110, 50}, {120, 50}, kPi);
    EXPECT_EQ(HiddenCount(), 0u);
    EXPECT_EQ(drawing_->nextId, idsBefore + 2);
    EXPECT_FALSE(ms_->NoNotify);
    const std::vector<uint8_t> two = Saved();
    EXPECT_EQ(UndoAll(), (std::vector<size_t>{1, 0}));
    EXPECT_EQ(Saved(), empty);
    ASSERT_TRUE(drawing_->undo.Redo(ms_));
    ASSERT_TRUE(drawing_->undo.Redo(ms_));
    EXPECT_EQ(Saved(), two);
}

TEST_F(DrawCircleArcTest, ArcReadoutsFollowTheStep) {
    // The steps are clicked, but the cursor position is only hovered over, so the readout is that
    // of the step still waiting for its point.
    struct Case {
        int32_t mode;
        std::function<void(DrawCircleArcTest&)> steps;
        Pt cursor;
        const char16_t* readout;
    };
    // The numbers follow from the points. In mode 3 the centre (50, 50) is sqrt(200) = 14.1421
    // from the ends and 10 from the chord, which leaves a height of 4.1421. In mode 4 a half
    // circle of radius 10 is 31.4159 long, and in mode 5 a quarter of it is 15.708. Clockwise
    // sweeps read as negative angles.
    const std::vector<Case> cases = {
        {1, [](auto&) {}, {20, 30}, u"S: 20.0, 30.0"},
        {1, [](auto& t) { t.Click(10, 10); }, {20, 20}, u"I: 20.0, 20.0"},
        {1, [](auto& t) { t.Click(10, 10); t.Click(20, 20); }, {30, 10}, u"E: 30.0, 10.0 [ R=10.0  A=-180.0 ]"},
        {2, [](auto& t) { t.Click(10, 10); }, {40, 50}, u"E: 40.0, 50.0 [ L=50.0 ]"},
        {2, [](auto& t) { t.Click(10, 20); t.Click(30, 20); }, {20, 10}, u"R=10.0  A=180.0"},
        {3, [](auto& t) { t.Click(40, 40); t.Click(60, 40); }, {50, 50}, u"R=14.1421  A=90.0  H=4.1421"},
        {4, [](auto& t) { t.Click(40, 40); t.Click(60, 40); }, {40, 55},
         u"D=90.0 (90.0)  R=10.0  A=-180.0  L=31.4159"},
        {5, [](auto&) {}, {50, 50}, u"C: 50.0, 50.0"},
        {5, [](auto& t) { t.Click(50, 50); }, {56, 58}, u"S: 56.0, 58.0 [ R=10.0 ]"},
        {5, [](auto& t) { t.Click(50, 50); t.Click(60, 50); }, {50, 70}, u"A=90.0  L=15.708"},
    };
    for (const Case& c : cases) {
        std::u16string readout;
        RunCommand(kArcId, [&] {
            c.steps(*this);
            MoveTo(c.cursor.x, c.cursor.y);
            readout = view_->CursorText();
            // Each row is abandoned with Esc, so the drawing must still be empty after the last
            // one.
            Escape();
        }, c.mode);
        EXPECT_EQ(draw_commands_fixture::Narrow(readout), draw_commands_fixture::Narrow(c.readout));
    }
    EXPECT_EQ(EntityCount(), 0u);
}

TEST_F(DrawCircleArcTest, SweepsAndIncludedAnglesIgnoreTheDrawingsBaseAngle) {
    // The base angle turns directions, not the angle between two of them: a quarter arc reads 90 degrees and
    // a typed included angle of 90 makes a quarter arc, whatever the base.
    drawing_->units.angleBase = kPi / 2;
    std::u16string readout;
    SetOneShot(true);
    RunCommand(kArcId, [&] {
        Click(50, 50);
        Click(60, 50);
        MoveTo(50, 70);
        readout = view_->CursorText();
        // The first run is only for its readout and leaves no arc, so the single arc counted below
        // comes from the typed angle.
        Escape();
    }, 5);
    EXPECT_EQ(draw_commands_fixture::Narrow(readout), "A=90.0  L=15.708");
    EXPECT_TRUE(RunCommand(kArcId, [&] { Click(40, 40); Click(60, 40); Type(u"A=90"); }, 3));
    ASSERT_EQ(Arcs().size(), 1u);
    ExpectArc(Arcs()[0], {40, 40}, {60, 40}, {50, 50}, kPi / 2);
}

TEST_F(DrawCircleArcTest, ArcPopupSwitchesModes) {
    std::vector<VzMenuItem> items;
    SetOneShot(true);
    EXPECT_TRUE(RunCommand(kArcId, [&] {
        // Taken as the start point in mode 2 and dropped by the switch; the arc is made from the
        // three later clicks alone.
        Click(10, 10);
        AnswerPopup(105, &items);  // centre, start, end: from its first step
        RightClick(100, 90);
        EXPECT_EQ(view_->CommandPrompt(), u" Arc (Center, Start, End) ");
        Click(50, 50);
        Click(60, 50);
        Click(50, 70);
    }, 2));
    // The items are the mode numbers plus 100, so 102 is ticked for the mode the run began in, and
    // answer 105 leads to mode 5.
    EXPECT_EQ(Ids(items), (std::vector<int>{101, 102, 103, 104, 105, 106, -1, 1}));
    EXPECT_EQ(Ticked(items), std::vector<int>{102});
    ASSERT_EQ(Arcs().size(), 1u);
    ExpectArc(Arcs()[0], {60, 50}, {50, 60}, {50, 50}, kPi / 2);
}

}  // namespace draw_circle_arc_test
