// OFFSET run as a user runs it in a view: the object picked or taken from the selection, the side or the
// through point clicked or typed, the option menu with its distance box, the multiple option, Esc. The
// copies are checked against shapely's offsets of the sources; every offset is one exact undo step.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "commands/cmd_offset.h"
#include "database/layer.h"
#include "database/selection_settings.h"
#include "edit_commands_fixture.h"
#include "edit_outline_python.h"
#include "entities/linear/ellipse.h"
#include "entities/linear/xline.h"
#include "entities/text/text.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "gui_support/screenshots.h"
#include "test_paths.h"

namespace offset_command_test {

using namespace edit_commands_fixture;
using draw_commands_fixture::kPi;

// Runs one command object per view through scripted clicks, typed input, menus and boxes, and
// checks its step, prompt and settings while it runs and the drawing afterwards. The last argument
// of RunCommand picks the starting mode: 1 is through point, 2 is distance, and 0 leaves the mode
// of the run before. RunCommand gives false when Esc ends the command and true when the Exit item
// does. Distance and Multiple live in the command object and outlast a run, so the tests set them
// beforehand and read them back later.
constexpr int32_t kOffsetId = 443;
// Shapely's parallel offset of a finely drawn arc strays from the true concentric arc by up to 0.01.
constexpr double kShapelyTolerance = 0.02;

// The copy lies where shapely puts the offset of the source on the side of the click: the Hausdorff
// distance between them (the ring made a line string: shapely 1.8 measures rings against lines wrongly). Open curves use the parallel offset with mitred corners, closed ones the outline
// of the buffer.
const char* kSideOffset = R"PY(
def side(src, closed, d, click, res):
    if closed:
        p = Polygon(src)
        a = p.buffer(d, join_style=2, mitre_limit=100).exterior
        b = p.buffer(-d, join_style=2, mitre_limit=100).exterior
    else:
        s = LineString(src)
        a = s.parallel_offset(d, 'left', join_style=2, mitre_limit=100)
        b = s.parallel_offset(d, 'right', join_style=2, mitre_limit=100)
    near = a if a.distance(Point(click)) < b.distance(Point(click)) else b
    print('%.12f' % LineString(res).hausdorff_distance(LineString(near.coords)))
)PY";

class OffsetTest : public EditCommandTest {
protected:
    // The object returned belongs to the view, and the same one is used by every run in a test.
    // The cast is unchecked, so kOffsetId must stay the id under which CCmd_OFFSET is registered.
    CCmd_OFFSET& Offset() { return *static_cast<CCmd_OFFSET*>(view_->FindCommandById(kOffsetId)); }
    std::u16string Prompt() const { return view_->CommandPrompt(); }
    std::u16string Cursor() const { return view_->CursorText(); }
    // The answer has to be queued before the right click, because the click is what opens the
    // menu. An id of 0 chooses nothing, which lets a test list the items in `items` without
    // changing the command.
    void Popup(double x, double y, int32_t id, std::vector<VzMenuItem>* items = nullptr) {
        AnswerPopup(id, items);
        RightClick(x, y);
    }
    // Chooses a menu item that opens the distance box, answered with `typed` (Cancel when `cancel`).
    void PopupBox(double x, double y, int32_t id, std::u16string typed, bool cancel = false, InputBoxSeen* shown = nullptr) {
        // Two answers are queued, first for the menu and then for the box it opens, and one right
        // click uses up both. A null text stands for Cancel. `typed` is held by value, so its
        // characters last until the box has been answered.
        AnswerPopup(id);
        AnswerInputBox(cancel ? nullptr : typed.c_str(), shown);
        RightClick(x, y);
        Refocus();
    }
};

// ---- every kind of curve, in distance mode and through a point ----

struct CurveCase {
    // Names the curve in the trace and in the failure messages, which come after Python has run
    // and the entities are gone.
    const char* name;
    std::function<VzDbEntity*(OffsetTest&, VzDbBlock&)> make;
    CGePoint pick;   // a point on the curve
    CGePoint side;   // the click that chooses the side (distance mode) or the through point
    // Tells the Python helper which reference to build: the outline of a buffered polygon when
    // true, a parallel offset of a line string when false.
    bool closed;
};

// None of the side points lies 6.5 from its curve; the plain line's, for instance, is 8 away. In
// distance mode this shows that the click chooses the side and not the distance, while the through
// point test uses the same points as real distances.
std::vector<CurveCase> ShapelyCurves() {
    return {
        {"line", [](OffsetTest&, VzDbBlock& b) { return b.AddLine({20, 50}, {180, 50}); }, {100, 50}, {90, 58}, false},
        {"sloped line", [](OffsetTest&, VzDbBlock& b) { return b.AddLine({20, 10}, {180, 90}); }, {100, 50}, {120, 40},
         false},
        // A line, a quarter turn to the left (centre (80, 50), radius 30) and a line on: the inner side.
        {"open polyline",
         [](OffsetTest&, VzDbBlock& b) {
             // The third number is the bulge, the tangent of a quarter of the arc's sweep: 90
             // degrees gives tan(pi/8), about 0.414, and a positive value turns left. Both lines
             // meet the arc at a tangent, so an inner offset of 6.5 shrinks the radius from 30 to
             // 23.5 without making a corner.
             return AddPolylineTo(b, {{{20, 20, 0}, {80, 20, std::tan(kPi / 8)}, {110, 50, 0}, {110, 90, 0}}}, false);
         },
         {50, 20}, {50, 27}, false},
        {"polyline, outer side",
         [](OffsetTest&, VzDbBlock& b) {
             // The click lies to the right of the first segment, away from the arc's centre, so at
             // 6.5 the radius grows from 30 to 36.5.
             return AddPolylineTo(b, {{{20, 20, 0}, {80, 20, std::tan(kPi / 8)}, {110, 50, 0}, {110, 90, 0}}}, false);
         },
         {50, 20}, {50, 14}, false},
        {"closed polyline with half circles",
         [](OffsetTest&, VzDbBlock& b) {
             // A bulge of 1 is tan(pi/4), a sweep of 180 degrees. The two ends 50 apart become
             // half circles of radius 25 that swell outwards, and the offset outside takes them to
             // 31.5.
             return AddPolylineTo(b, {{{60, 30, 0}, {140, 30, 1}, {140, 80, 0}, {60, 80, 1}}}, true);
         },
         {100, 30}, {100, 22}, true},
        {"closed polyline, inside",
         [](OffsetTest&, VzDbBlock& b) {
             // Four square corners test the mitring: 6.5 inwards on every side turns the 80 by 50
             // outline into one of 67 by 37.
             return AddPolylineTo(b, {{{60, 30, 0}, {140, 30, 0}, {140, 80, 0}, {60, 80, 0}}}, true);
         },
         {100, 30}, {100, 37}, true},
        {"circle, outside", [](OffsetTest&, VzDbBlock& b) { return b.AddCircle({100, 50}, 30); }, {130, 50}, {140, 50},
         true},
        {"circle, inside", [](OffsetTest&, VzDbBlock& b) { return b.AddCircle({100, 50}, 30); }, {130, 50}, {118, 50},
         true},
        {"arc", [](OffsetTest&, VzDbBlock& b) { return b.AddArc({100, 20}, 40, 0.0, kPi); }, {100, 60}, {100, 52},
         false},
        {"arc, outside", [](OffsetTest&, VzDbBlock& b) { return b.AddArc({100, 20}, 40, 0.0, kPi); }, {100, 60},
         {100, 67}, false},
        {"rectangle", [](OffsetTest&, VzDbBlock& b) { return b.AddRect({100, 50}, 80, 40, 0.0, 0.0, 0.0); }, {100, 30},
         {100, 24}, true},
        {"turned rectangle, inside",
         [](OffsetTest&, VzDbBlock& b) { return b.AddRect({100, 50}, 80, 40, 0.3, 0.0, 0.0); },
         {100 + 40 * std::cos(0.3), 50 + 40 * std::sin(0.3)}, {131, 60}, true},
    };
}

TEST_F(OffsetTest, EveryCurveIsOffsetAtTheDistanceOnTheClickedSideAsShapelyHasIt) {
    if (!SystemPythonAvailable())
        GTEST_FAIL() << "no system python";
    // The script starts with the helper's definition and gains one call per curve, so Python is
    // started once for the whole list.
    std::string script = kSideOffset;
    std::vector<std::string> names;
    for (const CurveCase& c : ShapelyCurves()) {
        SCOPED_TRACE(c.name);
        // The block is emptied for every curve, so that a pick can't hit an earlier one and the
        // count of two entities below holds.
        ms_->Clear(nullptr);
        VzDbEntity* source = c.make(*this, *ms_);
        ASSERT_NE(source, nullptr);
        // Keeps the making of the source out of the undo history; otherwise the check for a single
        // undo step would count it as well.
        ForgetSetUp();
        const size_t before = ListCount();
        const auto bytesBefore = Bytes();
        // Set again for every curve so that no run depends on what an earlier one left in the
        // command.
        Offset().Distance = 6.5;
        Offset().Multiple = false;
        EXPECT_FALSE(RunCommand(kOffsetId, [&] {
            EXPECT_EQ(Offset().Step, CCmd_OFFSET::kStepObject);
            Click(c.pick.x, c.pick.y);
            // An ASSERT inside the lambda returns from the lambda alone. The checks after
            // RunCommand still run, so they must cope with a run that stopped early.
            ASSERT_EQ(Offset().Step, CCmd_OFFSET::kStepSide);
            EXPECT_EQ(Offset().Object, source);
            Click(c.side.x, c.side.y);
            EXPECT_EQ(Offset().Step, CCmd_OFFSET::kStepObject) << "without Multiple the next object is picked";
            Escape();
        }, 2));
        // The bytes are taken before the undo check, which needs the state on both sides of the
        // offset.
        const auto bytesAfter = Bytes();
        const auto made = LiveAfter(before);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->type, source->type);
        EXPECT_EQ(EntityCount(), 2u) << "the source stays";
        // The outlines are written into the script as text now, because the next turn of the loop
        // clears the block that owns both entities.
        script += "side(" + PyOutline(source) + "," + (c.closed ? "True" : "False") + ",6.5," + PyPoint(c.side) + "," +
                  PyOutline(made[0]) + ")\n";
        names.push_back(c.name);
        ExpectOneExactUndoStep(bytesBefore, bytesAfter);
    }
    const std::vector<double> hausdorff = PythonNumbers(script);
    // One number is expected per curve. The count must match before the loop pairs numbers with
    // names by index, and a script that broke off would fail here.
    ASSERT_EQ(hausdorff.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_LT(hausdorff[i], kShapelyTolerance) << names[i];
}

TEST_F(OffsetTest, ThroughPointCopiesPassThroughTheClickAndItsDistanceIsKept) {
    if (!SystemPythonAvailable())
        GTEST_FAIL() << "no system python";
    std::string script = kSideOffset;
    for (const CurveCase& c : ShapelyCurves()) {
        SCOPED_TRACE(c.name);
        ms_->Clear(nullptr);
        VzDbEntity* source = c.make(*this, *ms_);
        ForgetSetUp();
        const size_t before = ListCount();
        EXPECT_FALSE(RunCommand(kOffsetId, [&] {
            Click(c.pick.x, c.pick.y);
            // No distance is set in this test: in this mode it comes from the click.
            ASSERT_EQ(Offset().Step, CCmd_OFFSET::kStepThrough);
            Click(c.side.x, c.side.y);
            Escape();
        }, 1));
        const auto made = LiveAfter(before);
        ASSERT_EQ(made.size(), 1u);
        // The distance kept is shapely's from the click to the source; the copy is the offset at it.
        script += "print('%.12f' % abs(LineString(" + PyOutline(source) + ").distance(Point(" + PyPoint(c.side) +
                  "))-" + PyNum(Offset().Distance) + "))\n";
        // The distance the command kept is handed to shapely as the expected offset. The
        // difference checked just before would be large for a negative value, so this also relies
        // on the distance being positive on both sides of a curve.
        script += "side(" + PyOutline(source) + "," + (c.closed ? "True" : "False") + "," + PyNum(Offset().Distance) +
                  "," + PyPoint(c.side) + "," + PyOutline(made[0]) + ")\n";
        // The copy passes through the click.
        script += "print('%.12f' % LineString(" + PyOutline(made[0]) + ").distance(Point(" + PyPoint(c.side) + ")))\n";
    }
    const std::vector<double> values = PythonNumbers(script);
    // Every curve prints three numbers in a fixed order, which lets the index name the failure: 16
    // is curve 5 (16 / 3), the closed polyline offset inside, and check 1 (16 % 3), shapely's
    // offset. A print added above needs its entry in kWhat and a new factor here.
    ASSERT_EQ(values.size(), 3 * ShapelyCurves().size());
    static const char* const kWhat[] = {" distance", " shapely's offset", " through the click"};
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_LT(values[i], kShapelyTolerance) << ShapelyCurves()[i / 3].name << kWhat[i % 3];
}

TEST_F(OffsetTest, ConstructionLineAndEllipseAreOffsetByTheirOwnRules) {
    VzDbXline* xline = ms_->AddXline({100, 50}, 0.5, false);
    ForgetSetUp();
    Offset().Distance = 4.0;
    // Left of the direction (0.5 rad): the copy's base moves by 4 along the normal (-sin, cos).
    const CGePoint left{100 - 10 * std::sin(0.5), 50 + 10 * std::cos(0.5)};
    EXPECT_FALSE(RunCommand(kOffsetId, [&] {
        Click(100, 50);
        // The click is 10 from the line although the distance is 4, so a copy drawn through the
        // click would fail.
        Click(left.x, left.y);
        Escape();
    }, 2));
    auto xlines = Entities<VzDbXline>(kEntTypeXline);
    ASSERT_EQ(xlines.size(), 2u);
    const VzDbXline* copy = xlines[1];
    EXPECT_NEAR(copy->Angle(), 0.5, 1e-12);
    const CGePoint b = copy->Base();
    // Splits the move of the base into a part along the line and a part across it. The angle alone
    // can't show a base that slid along the line, since the line would look the same.
    const double along = (b.x - 100) * std::cos(0.5) + (b.y - 50) * std::sin(0.5);
    const double across = -(b.x - 100) * std::sin(0.5) + (b.y - 50) * std::cos(0.5);
    EXPECT_NEAR(across, 4.0, 1e-9) << "on the clicked side, at the distance";
    EXPECT_NEAR(along, 0.0, 1e-9);
    (void)xline;

    // An ellipse keeps its centre, turn and axis ratio; its first radius grows by the distance.
    ms_->Clear(nullptr);
    // The distance of 4 is still in force from the run above. Inside the ellipse the first radius
    // becomes 40 - 4 = 36, and the kept ratio of 20 / 40 gives 18 for the second. A true parallel
    // curve would have 16 there, which is why shapely is no reference for this case.
    ms_->AddEllipse({100, 50}, 40, 20, 0.2, 0.0, 0.0);
    ForgetSetUp();
    // The end of the first axis, turned by 0.2 about the centre, is a point that surely lies on
    // the curve.
    const CGePoint onEllipse{100 + 40 * std::cos(0.2), 50 + 40 * std::sin(0.2)};
    EXPECT_FALSE(RunCommand(kOffsetId, [&] {
        Click(onEllipse.x, onEllipse.y);
        Click(100 + 20 * std::cos(0.2), 50 + 20 * std::sin(0.2));  // inside
        Escape();
    }, 2));
    auto ellipses = Entities<VzDbEllipse>(kEntTypeEllipse);
    ASSERT_EQ(ellipses.size(), 2u);
    EXPECT_NEAR(ellipses[1]->r1, 36.0, 1e-9);
    EXPECT_NEAR(ellipses[1]->r2, 18.0, 1e-9);
    EXPECT_NEAR(ellipses[1]->rotation, 0.2, 1e-12);
    EXPECT_NEAR(ellipses[1]->Centre().x, 100.0, 1e-9);
}

// ---- the steps, the prompt and the cursor texts ----

TEST_F(OffsetTest, PromptAndCursorTextsFollowTheModeAndTheStep) {
    ms_->AddLine({20, 50}, {180, 50});
    ForgetSetUp();
    Offset().Distance = 2.5;
    EXPECT_FALSE(RunCommand(kOffsetId, [&] {
        EXPECT_EQ(Prompt(), u" Offset (Distance <2.5>) ");
        // The cursor text is read after a mouse move, both before and after the pick, so that it
        // is the text of the current step.
        MoveTo(60, 20);
        EXPECT_EQ(Cursor(), u"Select object to offset");
        Click(60, 50);
        MoveTo(60, 20);
        EXPECT_EQ(Cursor(), u"Specify point on side to offset");
        SaveScreenshot(Wnd(), "offset_side_step");
        Escape();
    }, 2));
    Offset().Distance = 1.0;
    EXPECT_FALSE(RunCommand(kOffsetId, [&] {
        EXPECT_EQ(Prompt(), u" Offset (Through point) ");
        Click(60, 50);
        MoveTo(60, 20);
        EXPECT_EQ(Cursor(), u"Specify through point");
        Escape();
    }, 1));
    // The run before was in through point mode, so 0 must find that mode again.
    EXPECT_FALSE(RunCommand(kOffsetId, [&] {
        EXPECT_EQ(Prompt(), u" Offset (Through point) ") << "parameter 0 keeps the mode";
        Escape();
    }, 0));
}

TEST_F(OffsetTest, OneSelectedCurveIsTheObjectAndTwoAreDropped) {
    VzDbEntity* line = ms_->AddLine({20, 50}, {180, 50});
    VzDbEntity* circle = ms_->AddCircle({100, 50}, 20);
    VzDbEntity* text = ms_->AddText(u"Mur", {20, 80}, 5, 0);
    ForgetSetUp();
    ms_->SelectEntity(line, true);
    EXPECT_FALSE(RunCommand(kOffsetId, [&] {
        // No click has been made yet: the selection alone supplies the object and skips the pick
        // step.
        EXPECT_EQ(Offset().Object, line);
        EXPECT_EQ(Offset().Step, CCmd_OFFSET::kStepSide);
        EXPECT_TRUE(line->IsSelected()) << "the object stays selected";
        EXPECT_FALSE(EngineSelSettings().enableGrips) << "no grips while the command runs";
        Escape();
    }, 2));
    EXPECT_TRUE(EngineSelSettings().enableGrips) << "the grips setting comes back";
    EXPECT_EQ(ms_->selection.Count(), 0u) << "nothing stays selected";

    ms_->SelectEntity(line, true);
    ms_->SelectEntity(circle, true);
    EXPECT_FALSE(RunCommand(kOffsetId, [&] {
        EXPECT_EQ(Offset().Object, nullptr);
        EXPECT_EQ(Offset().Step, CCmd_OFFSET::kStepObject);
        EXPECT_EQ(ms_->selection.Count(), 0u) << "two selected entities are let go";
        Escape();
    }, 2));

    ms_->SelectEntity(text, true);
    EXPECT_FALSE(RunCommand(kOffsetId, [&] {
        EXPECT_EQ(Offset().Step, CCmd_OFFSET::kStepObject) << "a text is no curve to offset";
        // The point lies just inside the text, whose corner is at (20, 80) and whose height is 5.
        Click(22, 81);  // the text: ignored
        EXPECT_EQ(Offset().Step, CCmd_OFFSET::kStepObject);
        EXPECT_EQ(Offset().Object, nullptr);
        Click(100, 5);  // nothing there
        EXPECT_EQ(Offset().Step, CCmd_OFFSET::kStepObject);
        Escape();
    }, 2));
    EXPECT_EQ(EntityCount(), 3u);
}

// The two sides keep separate counts. Three clicks above give 53, 56 and 59; the first click below
// then starts from the source again, at 50 - 3 = 47, and the next gives 44.
TEST_F(OffsetTest, MultipleDistanceCopiesStepOutOneDistanceAtATimeOnEachSide) {
    ms_->AddLine({20, 50}, {180, 50});
    ForgetSetUp();
    Offset().Distance = 3.0;
    Offset().Multiple = true;
    EXPECT_FALSE(RunCommand(kOffsetId, [&] {
        Click(60, 50);
        Click(60, 70);
        Click(70, 70);
        Click(80, 70);
        EXPECT_EQ(Offset().Step, CCmd_OFFSET::kStepSide) << "Multiple keeps the object";
        Click(60, 30);
        Click(70, 30);
        Escape();
    }, 2));
    std::vector<double> ys;
    for (VzDbLine* l : Entities<VzDbLine>(kEntTypeLine))
        ys.push_back(l->Start().y);
    // Exact comparison works because these sums of whole numbers are exact in a double. The order
    // is that of creation, which shows which click made which copy.
    EXPECT_EQ(ys, (std::vector<double>{50, 53, 56, 59, 47, 44}));
    // Each offset is an undo step of its own.
    EXPECT_EQ(UndoAll(), (std::vector<size_t>{5, 4, 3, 2, 1}));
}

TEST_F(OffsetTest, MultipleThroughPointsOffsetTheSameObjectAgain) {
    ms_->AddCircle({100, 50}, 20);
    ForgetSetUp();
    Offset().Multiple = true;
    EXPECT_FALSE(RunCommand(kOffsetId, [&] {
        Click(120, 50);
        // The click is 25 from the centre, so the first copy has radius 25 and the distance
        // becomes 5.
        Click(125, 50);
        Type(u"100,80");  // a typed through point
        EXPECT_EQ(Offset().Step, CCmd_OFFSET::kStepThrough);
        Escape();
    }, 1));
    std::vector<double> radii;
    for (VzDbCircle* c : Entities<VzDbCircle>(kEntTypeCircle))
        radii.push_back(c->Radius());
    ASSERT_EQ(radii.size(), 3u);
    EXPECT_NEAR(radii[1], 25.0, 1e-9);
    EXPECT_NEAR(radii[2], 30.0, 1e-9);
    // The typed point is 30 from the centre. Measured from the source of radius 20 that makes 10;
    // measured from the first copy it would be 5, so this value proves that the source remains the
    // object.
    EXPECT_DOUBLE_EQ(Offset().Distance, 10.0);
}

// ---- the option menu ----

TEST_F(OffsetTest, MenuListsItsItemsWithTheirChecksAndExitEnds) {
    ms_->AddLine({20, 50}, {180, 50});
    ForgetSetUp();
    Offset().Distance = 1.25;
    Offset().Multiple = false;
    std::vector<VzMenuItem> throughMenu, distanceMenu;
    bool ended = false;
    // The run is expected to give true, as the Exit item ends it and not Esc.
    EXPECT_TRUE(RunCommand(kOffsetId, [&] {
        Popup(100, 20, 0, &throughMenu);
        Popup(100, 20, CCmd_OFFSET::kItemMultiple);
        EXPECT_TRUE(Offset().Multiple);
        // Choosing the distance item changes the mode as well as the value. The same 1.25 is typed
        // again, so the second menu differs from the first through mode and Multiple alone.
        PopupBox(100, 20, CCmd_OFFSET::kItemDistance, u"1.25");
        EXPECT_EQ(Offset().Mode, CCmd_OFFSET::kDistance);
        Popup(100, 20, 0, &distanceMenu);
        Popup(100, 20, CCmd_OFFSET::kItemExit);
        // Read inside the run, directly after Exit, to catch the flag before RunCommand returns.
        ended = Offset().Finished;
    }, 1));
    EXPECT_TRUE(ended);
    EXPECT_EQ(Ids(throughMenu), (std::vector<int>{1, 2, -1, 5, -1, 3, -1, 7}));
    EXPECT_EQ(Ticked(throughMenu), (std::vector<int>{1}));
    EXPECT_EQ(throughMenu[1].text, u"Distance <1.25>");
    EXPECT_EQ(throughMenu[5].text, u"Input Coordinates...");
    EXPECT_EQ(throughMenu[7].text, u"Exit");
    // The sixth entry follows the mode: item 3 asks for coordinates in through point mode, item 4
    // for a distance in distance mode. The ticks follow too, with item 1 giving way to 2, and 5
    // ticked while Multiple is on.
    EXPECT_EQ(Ids(distanceMenu), (std::vector<int>{1, 2, -1, 5, -1, 4, -1, 7}));
    EXPECT_EQ(Ticked(distanceMenu), (std::vector<int>{2, 5}));
    EXPECT_EQ(distanceMenu[5].text, u"Input distance...");
    // The menu switched Multiple on, and the command object would keep it after the run.
    Offset().Multiple = false;
}

TEST_F(OffsetTest, DistanceBoxSetsTheDistanceAndRefusesWhatIsNoDistance) {
    ms_->AddLine({20, 50}, {180, 50});
    ForgetSetUp();
    Offset().Distance = 12.0;
    InputBoxSeen shown;
    EXPECT_FALSE(RunCommand(kOffsetId, [&] {
        Click(60, 50);
        EXPECT_EQ(Offset().Step, CCmd_OFFSET::kStepThrough);
        // The box opens with an object already picked in through point mode, so this one answer
        // has to change the distance, the mode, the step and the prompt together.
        PopupBox(100, 20, CCmd_OFFSET::kItemDistance, u"7,5", false, &shown);  // a comma reads as a point
        EXPECT_EQ(Offset().Step, CCmd_OFFSET::kStepSide) << "a held object goes to the side step";
        EXPECT_EQ(Prompt(), u" Offset (Distance <7.5>) ") << "the prompt tells the mode chosen in the menu";
        Click(60, 70);
        Escape();
    }, 1));
    EXPECT_EQ(shown.caption, u"OFFSET");
    // The box proposes the distance in force, written with a decimal even when it is whole.
    EXPECT_EQ(shown.proposed, u"12.0");
    EXPECT_DOUBLE_EQ(Offset().Distance, 7.5);
    auto lines = Entities<VzDbLine>(kEntTypeLine);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[1]->Start().y, 57.5, 1e-12);

    // Text that is no number, a zero distance and a cancelled box leave the distance.
    for (const char16_t* typed : {u"abc", u"0", u"x"}) {
        // The text "x" is a marker: its first character makes PopupBox cancel, so it is never
        // typed. The other two are typed and confirmed.
        EXPECT_FALSE(RunCommand(kOffsetId, [&] {
            PopupBox(100, 20, CCmd_OFFSET::kItemInputDistance, typed, typed[0] == u'x');
            Escape();
        }, 2));
        EXPECT_DOUBLE_EQ(Offset().Distance, 7.5) << draw_commands_fixture::Narrow(typed);
    }
    // A negative distance swaps the sides.
    EXPECT_FALSE(RunCommand(kOffsetId, [&] {
        PopupBox(100, 20, CCmd_OFFSET::kItemInputDistance, u"-2");
        EXPECT_EQ(Prompt(), u" Offset (Distance <-2.0>) ");
        Click(60, 50);
        // The click is above the line at 50, yet -2 puts the copy below it, at 48.
        Click(60, 70);
        Escape();
    }, 2));
    lines = Entities<VzDbLine>(kEntTypeLine);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NEAR(lines[2]->Start().y, 48.0, 1e-12);
}

TEST_F(OffsetTest, InputCoordinatesGivesTheThroughPoint) {
    ms_->AddLine({20, 50}, {180, 50});
    ForgetSetUp();
    int templateId = 0;
    EXPECT_FALSE(RunCommand(kOffsetId, [&] {
        Click(60, 50);
        // The dialog starts at the right-click point; OK takes it as the through point.
        AnswerPopup(CCmd_OFFSET::kItemInputPoint);
        // The dialog's answer is queued after the menu's and before the right click that sets off
        // both. The handler runs while the dialog is open, so the template id is stored for
        // checking after the run.
        VzTestResponder::Expect(VzModalKind::Dialog, [&](VzModal& m) -> intptr_t {
            templateId = m.templateId;
            SaveScreenshot(m.window, "offset_input_coordinates");
            TestClick(m.window, IDOK);
            return 0;
        });
        // The height of this click decides the result: the accepted point (100, 80) puts the copy
        // at y = 80.
        RightClick(100, 80);
        Refocus();
        Escape();
    }, 1));
    EXPECT_EQ(templateId, 0x76e);
    auto lines = Entities<VzDbLine>(kEntTypeLine);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[1]->Start().y, 80.0, 1e-9);
}

TEST_F(OffsetTest, SwitchingMultipleOffLetsTheObjectGo) {
    VzDbEntity* line = ms_->AddLine({20, 50}, {180, 50});
    ForgetSetUp();
    Offset().Multiple = true;
    EXPECT_FALSE(RunCommand(kOffsetId, [&] {
        Click(60, 50);
        EXPECT_TRUE(line->IsSelected());
        // The object is held because Multiple keeps it for further offsets. Turning the option off
        // must drop the object, its selection and the side step together, or the command would
        // wait for a side without an object.
        Popup(100, 20, CCmd_OFFSET::kItemMultiple);
        EXPECT_FALSE(Offset().Multiple);
        EXPECT_EQ(Offset().Object, nullptr);
        EXPECT_FALSE(line->IsSelected());
        EXPECT_EQ(Offset().Step, CCmd_OFFSET::kStepObject);
        Escape();
    }, 2));
}

// ---- what refuses an offset ----

TEST_F(OffsetTest, LockedLayerRefusesTheOffsetAndTheCommandWaitsOn) {
    VzDbEntity* line = ms_->AddLine({20, 50}, {180, 50});
    ForgetSetUp();
    VzDbLayer* layer = line->GetLayer();
    ASSERT_NE(layer, nullptr);
    layer->SetLocked(true);
    ms_->SelectEntity(line, true);
    // Taken after the layer is locked, so that the lock itself doesn't count as a change to the
    // drawing.
    const auto before = Bytes();
    EXPECT_FALSE(RunCommand(kOffsetId, [&] {
        ASSERT_EQ(Offset().Object, line);
        Click(60, 60);
        EXPECT_EQ(Offset().Step, CCmd_OFFSET::kStepSide) << "a refused offset leaves the command where it is";
        EXPECT_EQ(Offset().Object, line);
        // A point on the line is on neither side, so there is nothing to choose from and no copy
        // may appear.
        Click(70, 50);  // on the line: no side, nothing
        Escape();
    }, 2));
    EXPECT_EQ(EntityCount(), 1u);
    EXPECT_TRUE(Bytes() == before);
    layer->SetLocked(false);
}

TEST_F(OffsetTest, EscLeavesTheDrawingAsItWas) {
    ms_->AddCircle({100, 50}, 20);
    ForgetSetUp();
    const auto before = Bytes();
    EXPECT_FALSE(RunCommand(kOffsetId, [&] {
        Click(120, 50);
        Escape();
    }, 2));
    EXPECT_TRUE(Bytes() == before);
    // Picking an object without offsetting it must not leave an empty step, which the user would
    // otherwise have to undo for nothing.
    EXPECT_FALSE(drawing_->undo.Undo(ms_)) << "no undo step";
}

}  // namespace offset_command_test

namespace offset_command_test {

// In French, as the program shows it: the prompt, the cursor texts, the menu and the distance box.
TEST_F(OffsetTest, FrenchTextsOfThePromptTheMenuAndTheBox) {
    // The texts are loaded before the command starts, since the prompt is read as soon as it runs.
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    ms_->AddLine({20, 50}, {180, 50});
    ForgetSetUp();
    Offset().Distance = 2.5;
    std::vector<VzMenuItem> menu;
    InputBoxSeen shown;
    std::u16string prompt;
    EXPECT_FALSE(RunCommand(kOffsetId, [&] {
        prompt = Prompt();
        MoveTo(60, 20);
        EXPECT_EQ(Cursor(), u"Sélectionnez l'objet à décaler");
        Click(60, 50);
        MoveTo(60, 20);
        EXPECT_EQ(Cursor(), u"Indiquez un point du côté du décalage");
        SaveScreenshot(Wnd(), "offset_side_step_fr");
        Popup(100, 20, 0, &menu);
        AnswerPopup(CCmd_OFFSET::kItemInputDistance);
        // The dialog is answered by hand here and not through PopupBox, because the label, control
        // 101, can be read only while the box is open.
        VzTestResponder::Expect(VzModalKind::Dialog, [&](VzModal& m) -> intptr_t {
            shown.caption = m.caption;
            SaveScreenshot(m.window, "offset_distance_box_fr");
            EXPECT_EQ(GetDlgItemText(m.window, 101), u"Indiquez la distance de décalage");
            TestClick(m.window, IDCANCEL);
            return 0;
        });
        RightClick(100, 20);
        Refocus();
        Escape();
    }, 2));
    EXPECT_EQ(prompt, u" Décaler (Distance <2.5>) ");
    // Stops the test before the indexing below if the menu is shorter; entries 2, 4 and 6 are left
    // out as they carry no text to translate.
    ASSERT_EQ(menu.size(), 8u);
    EXPECT_EQ(menu[0].text, u"Par un point");
    EXPECT_EQ(menu[1].text, u"Distance <2.5>");
    EXPECT_EQ(menu[3].text, u"Multiple");
    EXPECT_EQ(menu[5].text, u"Saisir la distance...");
    EXPECT_EQ(menu[7].text, u"Quitter");
    EXPECT_EQ(shown.caption, u"OFFSET") << "the box's caption is the command's word";
}

}  // namespace offset_command_test

namespace offset_command_test {

// The handler is a plain function and can't capture a test's variables, so the count is global and
// set to zero before the run.
int g_pickClaims = 0;
// Returning code 1 tells the engine that the host has taken the pick, and the command must then
// act as if nothing had been hit.
void ClaimPick(void*) {
    ++g_pickClaims;
    vzEventReturnCode(1);
}

TEST_F(OffsetTest, APickTheHostClaimsGivesNoObject) {
    ms_->AddLine({20, 50}, {180, 50});
    ForgetSetUp();
    ASSERT_NE(vzEventSetProc(VZ_EVENT_PICKENT, &ClaimPick, 0, nullptr), nullptr);
    g_pickClaims = 0;
    EXPECT_FALSE(RunCommand(kOffsetId, [&] {
        Click(60, 50);
        // Without this count the test would also pass if the click had missed the line, as that
        // leaves the object and the step just the same.
        EXPECT_EQ(g_pickClaims, 1) << "the host heard of the hit";
        EXPECT_EQ(Offset().Object, nullptr);
        EXPECT_EQ(Offset().Step, CCmd_OFFSET::kStepObject);
        Escape();
    }, 2));
    // The handler is registered outside the command, so it is taken off here; left in place it
    // would go on claiming picks.
    vzEventSetProc(VZ_EVENT_PICKENT, nullptr, 0, nullptr);
    EXPECT_EQ(EntityCount(), 1u);
}

}  // namespace offset_command_test
