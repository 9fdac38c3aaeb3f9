// The view's drawing-aid and option dialogs run through their commands as a user runs them: the grid, object
// snap, polar tracking, selection options, keyboard move, line mesh and magnifier dialogs, scripted through
// their control ids. What they store takes effect in the view at once (the grid drawn at its new step, snap
// modes and grid snap honoured by a click, the arrows moving by the new step), refused values keep the old
// ones, Cancel keeps everything, and the settings persist with the drawing or in the engine settings file.

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "database/drawing_aids.h"
#include "database/selection_settings.h"
#include "database/units_record.h"
#include "database/value_text.h"
#include "dialogs/drawing_aid_dialogs.h"
#include "dialogs/input_dialogs.h"
#include "dialogs/view_option_dialogs.h"
#include "draw_commands_fixture.h"
#include "entities/linear/line.h"
#include "entities/linear/point.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "gui_support/screenshots.h"
#include "platform/bitmap.h"
#include "service/engine_settings.h"
#include "service/default_texts.h"
#include "test_paths.h"
#include "view/view_settings.h"

namespace aid_dialogs_test {
namespace {

using draw_commands_fixture::DrawCommandTest;

// Except for kPointCommand, these are the commands that open the dialogs. The POINT command is
// used to find out where a click ends up once the aids have had their say.
constexpr int32_t kGrid = 101, kOsnap = 102, kPtrack = 103, kSelOpts = 104, kKbMove = 106, kMesh = 204,
                  kMagPrm = 73, kPointCommand = 201;
constexpr double kDeg = std::numbers::pi / 180.0;

// The event procedures are plain functions, so their counts have to live at namespace level. SetUp
// sets them to zero for each test.
int g_gridEvents = 0, g_osnapEvents = 0, g_ptrackEvents = 0;
int g_lastGridProp = 0;
void CountGrid(void* e) {
    ++g_gridEvents;
    g_lastGridProp = static_cast<const VzEventRecord*>(e)->ints[0];
}
void CountOsnap(void*) { ++g_osnapEvents; }
void CountPtrack(void*) { ++g_ptrackEvents; }

class AidDialogsTest : public DrawCommandTest {
protected:
    void SetUp() override {
        DrawCommandTest::SetUp();
        g_gridEvents = g_osnapEvents = g_ptrackEvents = g_lastGridProp = 0;
        // Events are switched on before the counters are attached, so a test that expects a count
        // of 0 really shows that nothing was fired.
        SetEventsEnabled(true);
        SetEventProc(VZ_EVENT_GRID, CountGrid, 0, nullptr);
        SetEventProc(VZ_EVENT_OSNAP, CountOsnap, 0, nullptr);
        SetEventProc(VZ_EVENT_PTRACK, CountPtrack, 0, nullptr);
    }
    void TearDown() override {
        // The look of the snap marker and the text table belong to the engine and not to the
        // drawing, so they would outlive a test. The French test replaces the texts, and
        // SetDefaultTexts puts them back.
        EngineViewGlobals().ResetOsnapDisplay();
        SetDefaultTexts();
        DrawCommandTest::TearDown();
    }

    // Runs the command `id` while `act` fills its dialog; the dialog then ends with `end` if still open.
    bool RunDialog(int32_t id, int templateId, const std::function<void(HWND)>& act, int end = IDOK) {
        // The reply is queued before the command runs, because the dialog is modal and the command
        // returns only after it has closed. The handler acts as the user while the dialog is up.
        VzTestResponder::Expect(VzModalKind::Dialog, [templateId, act, end](VzModal& m) -> intptr_t {
            EXPECT_EQ(m.templateId, templateId);
            act(m.window);
            // `act` may have closed the dialog itself, and then there is no window left to click.
            if (IsDialogRunning(m.window))
                TestClick(m.window, end);
            return 0;
        });
        return vzWndExeCommand(h_, id, 0) != 0;
    }
    // A point placed by the POINT command with one click at (x, y).
    CGePoint ClickedPoint(double x, double y) {
        RunCommand(kPointCommand, [&] {
            Click(x, y);
            AnswerPopup(1);
            RightClick(190, 90);
        });
        // Tests place several points in one drawing, so the last in the list is taken as the one
        // just made.
        const std::vector<VzDbPoint*> points = Entities<VzDbPoint>(kEntTypePoint);
        EXPECT_FALSE(points.empty());
        return points.empty() ? CGePoint{} : points.back()->Position();
    }
    // Takes a model position and returns the colour really on the screen there. Pending events are
    // handled first, so that a repaint still waiting is done before the window is grabbed.
    COLORREF ShownColor(double x, double y) {
        ProcessPendingEvents();
        VzBitmap picture(1, 1);
        EXPECT_TRUE(GrabWindow(Wnd(), picture));
        const VzPixelPoint p = Pixel(x, y);
        return picture.PixelColor(p.x, p.y);
    }
    // The process id in the name keeps test programs that run side by side from writing to the
    // same file.
    std::u16string TempPath(const char* name) const { return FromUtf8("/tmp/" + std::to_string(::getpid()) + "_" + name); }
};


// ---- the grid ------------------------------------------------------------------------------------------------

TEST_F(AidDialogsTest, GridDialogShowsTheDrawingsGridStoresWhatIsTypedAndTheViewDrawsIt) {
    using namespace grid_dialog_ids;
    // x = 50 will carry a grid line at the new step and x = 62 will not, so equal colours here
    // show that neither is drawn yet.
    EXPECT_EQ(ShownColor(50, 40), ShownColor(62, 40));  // no grid yet
    RunDialog(kGrid, kGridDialogId, [](HWND d) {
        EXPECT_EQ(GetWindowText(d), u"Coordinate Grid");
        EXPECT_EQ(GetDlgItemText(d, kStepX), u"1");
        EXPECT_EQ(GetDlgItemText(d, kBoldY), u"10");
        EXPECT_EQ(GetDlgItemText(d, kOriginX), u"0");
        EXPECT_EQ(IsDlgButtonChecked(d, kShowCheck), BST_UNCHECKED);
        // Control 9 is the Help button. It shows only when the host listens for VZ_EVENT_DGHELP,
        // as the Help test further down does.
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, 9)));  // no host Help procedure
        TestType(d, kStepX, u"25");
        TestType(d, kStepY, u"25");
        // This is not a number, so the origin keeps its 0 in x, while the 5 typed for y in the
        // same dialog is taken.
        TestType(d, kOriginX, u"abc");
        TestType(d, kOriginY, u"5");
        TestClick(d, kShowCheck);
        TestClick(d, kSnapCheck);
    });
    const VzGridPrm& g = drawing_->grid;
    EXPECT_EQ(g.stepX, 25.0);
    EXPECT_EQ(g.stepY, 25.0);
    EXPECT_EQ(g.originX, 0.0);
    EXPECT_EQ(g.originY, 5.0);
    EXPECT_EQ(g.show, 1);
    EXPECT_EQ(g.snap, 1);
    // The vertical lines at x = 0, 25, 50 ... in the line colour (0x00BBGGRR), nothing between them.
    const COLORREF line = g.lineColor;
    // 50 and 75 are two and three steps of 25 from the origin 0. At y = 40 and 43 there is no
    // horizontal line, so the colour can only come from the vertical ones.
    EXPECT_EQ(ShownColor(50, 40), line);
    EXPECT_EQ(ShownColor(75, 43), line);
    EXPECT_NE(ShownColor(62, 43), line);
    // The horizontal lines at y = 5, 30, 55, 80.
    EXPECT_EQ(ShownColor(62, 30), line);
    // 42 lies between the lines at 30 and 55, and 62 lies between those at 50 and 75.
    EXPECT_NE(ShownColor(62, 42), line);
    SaveScreenshot(Wnd(), "grid_in_view");
    // Grid snap: a click lands on the nearest grid node.
    const CGePoint p = ClickedPoint(77, 57);
    // The nearest node to (77, 57) is (75, 55), as y counts from the origin 5: 5 + 2 x 25 = 55.
    EXPECT_NEAR(p.x, 75.0, 1e-9);
    EXPECT_NEAR(p.y, 55.0, 1e-9);
}

TEST_F(AidDialogsTest, GridDialogRefusesStepsAndBoldStepsOutsideTheirLimits) {
    using namespace grid_dialog_ids;
    // The drawing is not reset between the rows, so a refused value is expected to leave what an
    // earlier row stored.
    struct Case {
        const char16_t* step;
        const char16_t* bold;
        double expectedStep;
        int32_t expectedBold;
    };
    // Bold steps of 5 and 100 are taken while 4 and 101 are refused, so both ends of the range
    // belong to it. The step must be above 0. The last row keeps the 2.5 of the row before, yet
    // its bold step is stored: the fields are judged one by one.
    const Case cases[] = {{u"0", u"4", 1.0, 10}, {u"-1", u"101", 1.0, 10}, {u"2.5", u"5", 2.5, 5},
                          {u"x", u"100", 2.5, 100}};
    for (const Case& c : cases) {
        RunDialog(kGrid, kGridDialogId, [&](HWND d) {
            TestType(d, kStepX, c.step);
            TestType(d, kBoldX, c.bold);
        });
        EXPECT_EQ(drawing_->grid.stepX, c.expectedStep) << ToUtf8(c.step);
        EXPECT_EQ(drawing_->grid.boldStepX, c.expectedBold) << ToUtf8(c.bold);
    }
}

TEST_F(AidDialogsTest, GridCancelKeepsChosenColoursOutAndAnUnchangedOkFiresNothing) {
    using namespace grid_dialog_ids;
    const VzGridPrm before = drawing_->grid;
    RunDialog(kGrid, kGridDialogId, [](HWND d) {
        // Each colour button opens a chooser on top of the dialog, so the chooser's reply is
        // queued just before the click that opens it.
        for (const int button : {kLineColorButton, kBoldColorButton}) {
            VzTestResponder::Expect(VzModalKind::ColorChooser, [](VzModal& m) -> intptr_t {
                *m.color = RGB(1, 2, 3);
                return 1;
            });
            TestClick(d, button);
        }
        TestType(d, kStepX, u"7");
    }, IDCANCEL);
    // The chooser was accepted both times, but its colours stay inside the dialog until OK, so
    // Cancel on the dialog drops them.
    EXPECT_EQ(drawing_->grid.lineColor, before.lineColor);
    EXPECT_EQ(drawing_->grid.boldColor, before.boldColor);
    EXPECT_EQ(drawing_->grid.stepX, before.stepX);
    // OK with nothing changed must not bother the host: the count is still 0 after this run and
    // the cancelled one.
    RunDialog(kGrid, kGridDialogId, [](HWND) {});
    EXPECT_EQ(g_gridEvents, 0);
    // A chosen colour reaches the grid on OK, with one event for the one change.
    RunDialog(kGrid, kGridDialogId, [](HWND d) {
        VzTestResponder::Expect(VzModalKind::ColorChooser, [](VzModal& m) -> intptr_t {
            *m.color = RGB(1, 2, 3);
            return 1;
        });
        TestClick(d, kBoldColorButton);
    });
    EXPECT_EQ(drawing_->grid.boldColor, RGB(1, 2, 3));
    EXPECT_EQ(g_gridEvents, 1);
    // The event names the property that changed, here the bold colour.
    EXPECT_EQ(g_lastGridProp, VZ_WPROP_GRID_BOLDCOLOR);
}

// ---- object snap ---------------------------------------------------------------------------------------------

TEST_F(AidDialogsTest, ObjectSnapModesChosenInTheDialogAreHonouredByAClick) {
    using namespace osnap_dialog_ids;
    ms_->AddLine(CGePoint{10, 10}, CGePoint{100, 50});
    view_->UpdateFromBlock();
    // The click is about three units from the line's end at (100, 50), close enough to be caught
    // once snapping is on.
    CGePoint p = ClickedPoint(103, 52);
    EXPECT_NEAR(p.x, 103.0, 1e-9);  // no snap yet
    RunDialog(kOsnap, kOsnapDialogId, [](HWND d) {
        EXPECT_EQ(GetWindowText(d), u"Object Snap");
        // The bars open at the sizes the engine starts with, which is why TearDown has to restore
        // them.
        EXPECT_EQ(SendDlgItemMessage(d, kMarkerSizeBar, TBM_GETPOS, 0, 0), 6);
        EXPECT_EQ(SendDlgItemMessage(d, kApertureBar, TBM_GETPOS, 0, 0), 8);
        TestClick(d, kOnCheck);
        TestClick(d, kEndCheck);
    });
    EXPECT_EQ(drawing_->osnap.on, 1);
    // Only the End box was ticked, so the mask must hold that single bit. The dialog reports its
    // two changes, the switch and the mode, in one event.
    EXPECT_EQ(drawing_->osnap.modes, kVzOsnapEnd);
    EXPECT_EQ(g_osnapEvents, 1);
    p = ClickedPoint(103, 52);
    EXPECT_NEAR(p.x, 100.0, 1e-9);
    EXPECT_NEAR(p.y, 50.0, 1e-9);
    // Midpoint only: the line under the aperture gives its middle (55, 30); a click far from any entity
    // stays where it is.
    RunDialog(kOsnap, kOsnapDialogId, [](HWND d) {
        // Clear All has to remove End, or the click at (103, 52) would go on landing on the end at
        // (100, 50).
        TestClick(d, kClearAll);
        EXPECT_EQ(IsDlgButtonChecked(d, kEndCheck), BST_UNCHECKED);
        TestClick(d, kMidCheck);
    });
    EXPECT_EQ(drawing_->osnap.modes, kVzOsnapMid);
    p = ClickedPoint(150, 80);
    EXPECT_NEAR(p.x, 150.0, 1e-9);
    p = ClickedPoint(103, 52);
    // The middle of (10, 10) and (100, 50) is (55, 30). The aperture needs to touch only the line,
    // not the midpoint itself, so the point can jump far from the click.
    EXPECT_NEAR(p.x, 55.0, 1e-9);
    EXPECT_NEAR(p.y, 30.0, 1e-9);
}

TEST_F(AidDialogsTest, ObjectSnapLookChangesAtOnceAndStaysAfterCancelSelectAllGivesEveryMode) {
    using namespace osnap_dialog_ids;
    RunDialog(kOsnap, kOsnapDialogId, [](HWND d) {
        // The look is changed in the engine's globals while the dialog is open, without waiting
        // for OK. The modes work differently: they belong to the drawing and are stored only on
        // OK.
        EXPECT_TRUE(TestSlide(d, kMarkerSizeBar, 12));
        EXPECT_EQ(EngineViewGlobals().osnapMarkerSize, 12);
        EXPECT_TRUE(TestSlide(d, kApertureBar, 3));
        EXPECT_FALSE(TestSlide(d, kApertureBar, 16));  // the bar's range is 1..15
        VzTestResponder::Expect(VzModalKind::ColorChooser, [](VzModal& m) -> intptr_t {
            // The chooser opens with the current marker colour, so the host's user starts from
            // what is in use.
            EXPECT_EQ(*m.color, COLORREF(0x7FBFFF));
            *m.color = RGB(0, 255, 0);
            return 1;
        });
        TestClick(d, kMarkerColorButton);
        TestClick(d, kSelectAll);
    }, IDCANCEL);
    EXPECT_EQ(EngineViewGlobals().osnapMarkerSize, 12);
    EXPECT_EQ(EngineViewGlobals().osnapAperture, 3);
    EXPECT_EQ(EngineViewGlobals().osnapMarkerColor, int32_t(RGB(0, 255, 0)));
    // Select All was cancelled, so the drawing has no modes and no event was sent, although the
    // marker changes above remain.
    EXPECT_EQ(drawing_->osnap.modes, 0);
    EXPECT_EQ(g_osnapEvents, 0);
    RunDialog(kOsnap, kOsnapDialogId, [](HWND d) {
        TestClick(d, kSelectAll);
        EXPECT_EQ(IsDlgButtonChecked(d, kNearCheck), BST_CHECKED);
    });
    EXPECT_EQ(drawing_->osnap.modes, kVzOsnapAllModes);
    // The one-shot mode of a record (the view's commands clear their own after each run): Cancel keeps it,
    // Select All and OK clear it.
    VzOsnapPrm record;
    record.override_ = kVzOsnapEnd;
    // Both rounds use the same record, and Cancel comes first. It must leave override_ as it was,
    // or the OK round would have nothing to clear.
    for (const int end : {IDCANCEL, IDOK}) {
        VzTestResponder::Expect(VzModalKind::Dialog, [end](VzModal& m) -> intptr_t {
            TestClick(m.window, kSelectAll);
            TestClick(m.window, end);
            return 0;
        });
        // The dialog is called directly on a record of its own, without a parent window or a
        // command. Its result is true only when it ends with OK.
        EXPECT_EQ(RunOsnapDialog(nullptr, record), end == IDOK);
        EXPECT_EQ(record.override_, end == IDOK ? 0 : kVzOsnapEnd);
        EXPECT_EQ(record.modes, end == IDOK ? kVzOsnapAllModes : 0);
    }
}

// ---- polar tracking ------------------------------------------------------------------------------------------

// New asks for an angle in the input box; a refused angle shows its warning.
void AddAngle(HWND d, const char16_t* typed, std::u16string* warning) {
    // The replies are queued in the order in which the windows open: the input box, then the
    // warning if one is expected. The click on New comes last because it runs them all before it
    // returns.
    VzTestResponder::Expect(VzModalKind::Dialog, [typed](VzModal& m) -> intptr_t {
        EXPECT_EQ(m.templateId, kInputDialogId);
        EXPECT_EQ(m.caption, u"Add new angle");
        TestType(m.window, 102, typed);
        TestClick(m.window, IDOK);
        return 0;
    });
    // Without an expected warning no message reply is queued, so none is left over for a later
    // window.
    if (warning)
        VzTestResponder::Expect(VzModalKind::MessageBox, [warning](VzModal& m) -> intptr_t {
            *warning = m.text;
            return IDOK;
        });
    TestClick(d, ptrack_dialog_ids::kNewButton);
}

TEST_F(AidDialogsTest, PolarTrackingNewAngleWarningsAndTheListKeptSorted) {
    using namespace ptrack_dialog_ids;
    RunDialog(kPtrack, kPtrackDialogId, [](HWND d) {
        EXPECT_EQ(GetDlgItemText(d, kIncrementEdit), u"45");
        // New stays disabled until the additional angles are switched on.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, kNewButton)));
        TestClick(d, kExtraCheck);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, kNewButton)));
        std::u16string warning;
        AddAngle(d, u"400", &warning);
        EXPECT_EQ(warning, u"The angle must be in range 0..360 degrees");
        AddAngle(d, u"30", nullptr);
        AddAngle(d, u"10", nullptr);
        warning.clear();
        AddAngle(d, u"30", &warning);
        EXPECT_EQ(warning, u"This angle is already present in the list");
        EXPECT_EQ(SendDlgItemMessage(d, kExtraList, LB_GETCOUNT, 0, 0), 2);
        // The list is sorted, so row 0 is 10 degrees although 30 was added first. Deleting it
        // leaves the 30 that is checked after the dialog.
        TestSelect(d, kExtraList, 0);
        TestClick(d, kDeleteButton);
        TestClick(d, kRelativeRadio);
    });
    const VzPtrackPrm& t = drawing_->ptrack;
    ASSERT_EQ(t.extraCount, 1);
    EXPECT_NEAR(t.extraAngles[0], 30 * kDeg, 1e-12);
    EXPECT_EQ(t.extraOn, 1);
    EXPECT_EQ(t.relative, 1);
    // The angle table: multiples of 45 degrees and the extra 30 degrees.
    EXPECT_EQ(t.angleCount, 9);
    // A full list refuses the 51st angle.
    for (int i = 0; i < 49; ++i)
        drawing_->ptrack.AddAngle((40 + i) * kDeg);
    // One angle was left and the loop adds 49 more, from 40 to 88 degrees, which makes 50. The 7.5
    // typed here is in range and new, so only the full list can refuse it.
    RunDialog(kPtrack, kPtrackDialogId, [](HWND d) {
        std::u16string warning;
        AddAngle(d, u"7.5", &warning);
        EXPECT_EQ(warning, u"The list of angles is full");
    });
    EXPECT_EQ(drawing_->ptrack.extraCount, 50);
}

TEST_F(AidDialogsTest, PolarTrackingIncrementAndDistanceLimitsAndTheSwitchFiresAtOnce) {
    using namespace ptrack_dialog_ids;
    struct Case {
        const char16_t* typed;
        double expectedDegrees;
    };
    // 5 and 90 are both accepted, 3 and 95 are not. The refused values come first, so the 45 they
    // leave in place is still the starting increment.
    const Case cases[] = {{u"3", 45}, {u"95", 45}, {u"5", 5}, {u"90", 90}};
    for (const Case& c : cases) {
        RunDialog(kPtrack, kPtrackDialogId, [&](HWND d) { TestType(d, kIncrementEdit, c.typed); });
        EXPECT_NEAR(drawing_->ptrack.increment, c.expectedDegrees * kDeg, 1e-12) << ToUtf8(c.typed);
    }
    // Set directly in the record, so that the dialog opens with the distance field already
    // enabled.
    drawing_->ptrack.distanceOn = 1;
    RunDialog(kPtrack, kPtrackDialogId, [](HWND d) {
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, kDistanceEdit)));
        TestType(d, kDistanceEdit, u"-2");
    });
    // A negative distance is refused and the step stays at 1.
    EXPECT_EQ(drawing_->ptrack.distanceStep, 1.0);
    RunDialog(kPtrack, kPtrackDialogId, [](HWND d) { TestType(d, kDistanceEdit, u"0"); });
    EXPECT_EQ(drawing_->ptrack.distanceStep, 0.0);
    // Zero is accepted, unlike a negative distance, and it switches distance tracking off as well.
    EXPECT_EQ(drawing_->ptrack.distanceOn, 0);
    // The switch tells the host at once, also when the dialog is then cancelled.
    RunDialog(kPtrack, kPtrackDialogId, [](HWND d) { TestClick(d, kOnCheck); }, IDCANCEL);
    // The count covers the whole test: the increments and distances stored by OK above sent
    // nothing, and only the click on the switch did. Cancel then still leaves tracking off in the
    // drawing.
    EXPECT_EQ(g_ptrackEvents, 1);
    EXPECT_EQ(drawing_->ptrack.on, 0);
}

// With a base angle (here 90 degrees, counter-clockwise, then clockwise) the additional angles are directions
// typed from the base; the increment and the keyboard-move step are amounts of turn that the base does not
// shift, so that they can still be set.
TEST_F(AidDialogsTest, ABaseAngleShiftsTrackingDirectionsButNotTheIncrementOrTheKeyboardStep) {
    using namespace ptrack_dialog_ids;
    // The base is set before the dialog opens, since the angles are turned into text, and read
    // back from it, according to the units record.
    SetAngleBase(drawing_->units, 90 * kDeg);
    RunDialog(kPtrack, kPtrackDialogId, [](HWND d) {
        // Still the plain 45: with the base taken off it would read as another number.
        EXPECT_EQ(GetDlgItemText(d, kIncrementEdit), u"45");
        TestType(d, kIncrementEdit, u"30");
        TestClick(d, kExtraCheck);
        AddAngle(d, u"300", nullptr);  // 90 + 300 = 390 degrees: the direction 30 degrees
        std::u16string warning;
        // The limits apply to the number typed and not to the direction it gives. -10 would point
        // to 80 degrees but is refused, while the 300 above is accepted although 90 + 300 passes
        // 360.
        AddAngle(d, u"-10", &warning);
        EXPECT_EQ(warning, u"The angle must be in range 0..360 degrees");
    });
    const VzPtrackPrm& t = drawing_->ptrack;
    EXPECT_NEAR(t.increment, 30 * kDeg, 1e-12);
    ASSERT_EQ(t.extraCount, 1);
    // Stored as the direction itself, brought back into one turn: 390 - 360 = 30 degrees.
    EXPECT_NEAR(t.extraAngles[0], 30 * kDeg, 1e-12);
    drawing_->units.anglesClockwise = 1;
    RunDialog(kPtrack, kPtrackDialogId, [](HWND d) {
        // 30 degrees is 60 degrees clockwise from the base.
        std::vector<char16_t> line(32, u'\0');
        // The list copies the text into the buffer whose address travels as the message parameter.
        // The buffer must be large enough for the text and its terminator.
        SendDlgItemMessage(d, kExtraList, LB_GETTEXT, 0, reinterpret_cast<intptr_t>(line.data()));
        EXPECT_EQ(std::u16string(line.data()), u"60");
        EXPECT_EQ(GetDlgItemText(d, kIncrementEdit), u"30");
    });
    RunDialog(kKbMove, kKeyboardMoveDialogId, [](HWND d) {
        // Compared as a number, so the way the angle is written out does not matter.
        EXPECT_EQ(TextToDouble(GetDlgItemText(d, keyboard_move_ids::kAngleEdit)), 1.0);
        TestType(d, keyboard_move_ids::kAngleEdit, u"2");
    });
    // Exactly the 2 degrees typed, with neither the base of 90 nor the clockwise sense applied.
    EXPECT_NEAR(view_->Settings().keyAngle, 2 * kDeg, 1e-12);
}

// ---- persistence with the drawing ----------------------------------------------------------------------------

TEST_F(AidDialogsTest, AidsSetInTheDialogsTravelWithTheSavedDrawing) {
    RunDialog(kGrid, kGridDialogId, [](HWND d) {
        // The values typed in this test differ from the starting ones, such as a step of 1 and an
        // increment of 45, so a load that skipped a record would be noticed.
        TestType(d, grid_dialog_ids::kStepX, u"12.5");
        TestType(d, grid_dialog_ids::kBoldY, u"20");
        TestClick(d, grid_dialog_ids::kLineDotted);
    });
    RunDialog(kOsnap, kOsnapDialogId, [](HWND d) {
        TestClick(d, osnap_dialog_ids::kOnCheck);
        TestClick(d, osnap_dialog_ids::kQuadCheck);
    });
    RunDialog(kPtrack, kPtrackDialogId, [](HWND d) {
        TestType(d, ptrack_dialog_ids::kIncrementEdit, u"15");
        TestClick(d, ptrack_dialog_ids::kExtraCheck);
        AddAngle(d, u"22.5", nullptr);
    });
    const std::u16string path = TempPath("aids.vzd");
    ASSERT_TRUE(drawing_->SaveFile(path, nullptr, 0, nullptr, nullptr));
    // A second drawing object receives the file, so the values checked cannot be left over in the
    // first.
    VzDrawing reloaded;
    ASSERT_TRUE(reloaded.LoadFile(path, nullptr, nullptr, false));
    // The file is removed before the checks, so a check that fails does not leave it behind.
    std::remove(ToUtf8(path).c_str());
    EXPECT_EQ(reloaded.grid.stepX, 12.5);
    EXPECT_EQ(reloaded.grid.boldStepY, 20);
    EXPECT_EQ(reloaded.grid.lineDotted, 1);
    EXPECT_EQ(reloaded.osnap.on, 1);
    EXPECT_EQ(reloaded.osnap.modes, kVzOsnapQuad);
    EXPECT_NEAR(reloaded.ptrack.increment, 15 * kDeg, 1e-12);
    EXPECT_EQ(reloaded.ptrack.extraOn, 1);
    ASSERT_EQ(reloaded.ptrack.extraCount, 1);
    EXPECT_NEAR(reloaded.ptrack.extraAngles[0], 22.5 * kDeg, 1e-12);
}

// ---- selection options ---------------------------------------------------------------------------------------

TEST_F(AidDialogsTest, SelectionOptionsLimitsDependantBoxesAndCancel) {
    using namespace selection_options_ids;
    struct Case {
        const char16_t* typed;
        int32_t expected;
    };
    // The limit accepts 1 and 50 and refuses 0 and 51. The refused rows come first and so keep the
    // starting value 10.
    for (const Case& c : {Case{u"0", 10}, Case{u"51", 10}, Case{u"1", 1}, Case{u"50", 50}}) {
        RunDialog(kSelOpts, kSelectionOptionsDialogId, [&](HWND d) { TestType(d, kGripLimitEdit, c.typed); });
        EXPECT_EQ(EngineSelSettings().gripEntityLimit, c.expected) << ToUtf8(c.typed);
    }
    RunDialog(kSelOpts, kSelectionOptionsDialogId, [](HWND d) {
        EXPECT_TRUE(TestSlide(d, kPickBoxBar, 9));
        TestClick(d, kHatchFill);
    }, IDCANCEL);
    // Cancel drops the slider's move here, unlike the marker and aperture bars of the object snap
    // dialog, which act at once.
    EXPECT_EQ(EngineSelSettings().pickBoxSize, 4);
    EXPECT_TRUE(EngineSelSettings().hatchFill);
    // Set directly, so that the dialog opens with the window selection off and the boxes that
    // depend on it can be seen disabled.
    EngineSelSettings().pickByRect = false;
    RunDialog(kSelOpts, kSelectionOptionsDialogId, [](HWND d) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, kPickDrag)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, kInFilledPolygon)));
        TestClick(d, kPickByRect);
        // The dependent boxes follow their parent box while the dialog is open, before anything is
        // stored.
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, kPickDrag)));
        TestClick(d, kInPolygon);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, kInFilledPolygon)));
        EXPECT_EQ(IsDlgButtonChecked(d, kShiftToAdd), BST_CHECKED);
        // The box is the reverse of the stored flag: it is ticked while pickAdd is off, so taking
        // the tick away gives the pickAdd of true checked below.
        TestClick(d, kShiftToAdd);
        EXPECT_TRUE(TestSlide(d, kGripSizeBar, 7));
        EXPECT_FALSE(TestSlide(d, kGripSizeBar, 1));  // the bar's range is 2..15
        VzTestResponder::Expect(VzModalKind::ColorChooser, [](VzModal& m) -> intptr_t {
            *m.color = RGB(9, 8, 7);
            return 1;
        });
        TestClick(d, kFillButton);
    });
    const VzSelSettings& s = EngineSelSettings();
    EXPECT_TRUE(s.pickByRect);
    EXPECT_TRUE(s.pickInPolygon);
    EXPECT_TRUE(s.pickAdd);
    EXPECT_EQ(s.gripSize, 7);
    EXPECT_EQ(s.colorFill, int32_t(RGB(9, 8, 7)));
    // The pick box the view uses follows the record.
    EngineSelSettings().pickBoxSize = 9;
    const VzDRect box = view_->PickBoxRect();
    // The stored size is half the side of the box: 9 gives a width of 18.
    EXPECT_NEAR(box.Width(), 18.0, 1e-9);
}

TEST_F(AidDialogsTest, SelectionOptionsReachTheEngineSettingsFile) {
    using namespace selection_options_ids;
    RunDialog(kSelOpts, kSelectionOptionsDialogId, [](HWND d) {
        TestType(d, kGripLimitEdit, u"33");
        TestSlide(d, kPickBoxBar, 11);
        TestClick(d, kGripNumbers);
    });
    const std::u16string path = TempPath("vizenta_settings.ini");
    ASSERT_TRUE(WriteEngineSettings(path));
    // The reset between writing and reading matters: without it the values would still be in
    // memory and the checks would pass even if the file held nothing.
    EngineSelSettings().Reset();
    ASSERT_TRUE(ReadEngineSettings(path));
    std::remove(ToUtf8(path).c_str());
    EXPECT_EQ(EngineSelSettings().gripEntityLimit, 33);
    EXPECT_EQ(EngineSelSettings().pickBoxSize, 11);
    // The numbers start switched on, so one click turns them off, and the false must come back
    // from the file.
    EXPECT_FALSE(EngineSelSettings().gripNumbers);
}

// ---- keyboard move -------------------------------------------------------------------------------------------

TEST_F(AidDialogsTest, KeyboardMoveStepsKeepTheirRangesAndTheArrowsUseThem) {
    using namespace keyboard_move_ids;
    struct Case {
        const char16_t* distance;
        const char16_t* angle;
        const char16_t* scale;
        double expectedDistance, expectedAngleDegrees, expectedScale;
    };
    // The rows build on each other. The first is refused in all three fields and shows the
    // starting values 0.1, 1 and 1.1. The second stores 5 and 45 but refuses the scale 2.5. The
    // third refuses the text and the angle 0 yet takes the scale 2. So 45 and 2 are still allowed,
    // while a scale of 1 is not.
    const Case cases[] = {{u"0", u"46", u"1", 0.1, 1, 1.1},
                          {u"5", u"45", u"2.5", 5, 45, 1.1},
                          {u"x", u"0", u"2", 5, 45, 2}};
    for (const Case& c : cases) {
        RunDialog(kKbMove, kKeyboardMoveDialogId, [&](HWND d) {
            EXPECT_EQ(GetWindowText(d), u"Move entities by keyboard");
            TestType(d, kDistanceEdit, c.distance);
            TestType(d, kAngleEdit, c.angle);
            TestType(d, kScaleEdit, c.scale);
        });
        const VzViewSettings& s = view_->Settings();
        EXPECT_NEAR(s.keyStep, c.expectedDistance, 1e-12) << ToUtf8(c.distance);
        EXPECT_NEAR(s.keyAngle, c.expectedAngleDegrees * kDeg, 1e-12) << ToUtf8(c.angle);
        EXPECT_NEAR(s.keyScale, c.expectedScale, 1e-12) << ToUtf8(c.scale);
    }
    RunDialog(kKbMove, kKeyboardMoveDialogId, [](HWND d) {
        EXPECT_EQ(GetDlgItemText(d, kDistanceEdit), u"5");
        TestType(d, kDistanceEdit, u"3.5");
    });
    // The arrows move the selection by the step taken.
    VzDbLine* line = ms_->AddLine(CGePoint{10, 10}, CGePoint{20, 10});
    // The arrow key moves what is selected, so the line has to be in the selection first.
    ms_->selection.Select(line, true);
    view_->UpdateFromBlock();
    // The key goes to the view, which must have the focus back after the dialogs.
    view_->RestoreFocus();
    TestKey(Wnd(), VK_RIGHT);
    // One press moves the line by the step just stored: 10 + 3.5 = 13.5.
    EXPECT_NEAR(line->Start().x, 13.5, 1e-9);
    // Cancel leaves the steps.
    RunDialog(kKbMove, kKeyboardMoveDialogId, [](HWND d) { TestType(d, kDistanceEdit, u"9"); }, IDCANCEL);
    EXPECT_NEAR(view_->Settings().keyStep, 3.5, 1e-12);
}

// ---- magnifier and mesh --------------------------------------------------------------------------------------

TEST_F(AidDialogsTest, MagnifierParametersTakeSizesOnlyInsideTheirRange) {
    using namespace magnifier_ids;
    RunDialog(kMagPrm, kMagnifierDialogId, [](HWND d) {
        EXPECT_EQ(GetWindowText(d), u"Magnifier Parameters");
        EXPECT_EQ(GetDlgItem(d, 9), nullptr);  // no Help button
        EXPECT_EQ(GetDlgItemText(d, kWidthEdit), u"200");
        EXPECT_EQ(SendDlgItemMessage(d, kZoomList, CB_GETCURSEL, 0, 0), 2);
        // With a width of 40 in the field neither size is taken: both stay at 200 below, although
        // the zoom level, the shown switch and the marker from the same OK are stored.
        TestType(d, kWidthEdit, u"40");
        TestType(d, kHeightEdit, u"300");
        TestSelect(d, kZoomList, 5);
        TestClick(d, kShown);
        TestClick(d, kCentreMarker);
    });
    const VzWindow::MagnifierSettings& m = view_->Magnifier();
    EXPECT_TRUE(m.shown);
    EXPECT_EQ(m.width, 200);
    EXPECT_EQ(m.height, 200);
    // The level is the row chosen in the zoom list, which opened on row 2.
    EXPECT_EQ(m.level, 5);
    // The click on the marker box leaves the lowest bit of the flags clear.
    EXPECT_EQ(m.flags & 1, 0);
    RunDialog(kMagPrm, kMagnifierDialogId, [](HWND d) {
        TestType(d, kWidthEdit, u"500");
        TestType(d, kHeightEdit, u"50");
    });
    EXPECT_EQ(view_->Magnifier().width, 500);
    EXPECT_EQ(view_->Magnifier().height, 50);
    RunDialog(kMagPrm, kMagnifierDialogId, [](HWND d) { TestClick(d, kShown); }, IDCANCEL);
    // The magnifier was already shown, so the cancelled click would have hidden it.
    EXPECT_TRUE(view_->Magnifier().shown);
}

TEST_F(AidDialogsTest, MeshDialogChangesNothing) {
    ms_->AddLine(CGePoint{10, 10}, CGePoint{20, 10});
    // Without a buffer the call returns only the size, which is then used for both images.
    const int64_t size = drawing_->SaveToMemory(nullptr, 0);
    std::vector<uint8_t> before(static_cast<size_t>(size)), after(static_cast<size_t>(size));
    drawing_->SaveToMemory(before.data(), before.size());
    RunDialog(kMesh, kMeshDialogId, [](HWND d) {
        EXPECT_EQ(GetWindowText(d), u"Array of Lines");
        TestType(d, mesh_ids::kLineCount, u"5");
    });
    // The size has to match before the bytes are compared. Comparing the two whole images finds a
    // change in whatever the drawing saves, not just in its entities.
    ASSERT_EQ(drawing_->SaveToMemory(after.data(), after.size()), size);
    EXPECT_EQ(before, after);
    EXPECT_EQ(EntityCount(), 1u);
}

// ---- Help ---------------------------------------------------------------------------------------------------

int g_helpNumber = 0;
void* g_helpWindow = nullptr;
// Keeps the help number, the first integer of the record, and the window that the event names, for
// the test to compare.
void RecordHelp(void* e) {
    g_helpNumber = static_cast<const VzEventRecord*>(e)->ints[0];
    g_helpWindow = static_cast<const VzEventRecord*>(e)->window;
}

TEST_F(AidDialogsTest, HelpButtonsNameTheViewAndTheirHelpNumbers) {
    SetEventProc(VZ_EVENT_DGHELP, RecordHelp, 0, nullptr);
    const std::pair<int32_t, int> cases[] = {{kGrid, 61}, {kPtrack, 62}, {kOsnap, 63},
                                             {kKbMove, 64}, {kSelOpts, 67}, {kMesh, 72}};
    for (const auto& [command, number] : cases) {
        // Both values are cleared for each command, so that what the previous dialog sent cannot
        // pass for this one.
        g_helpNumber = 0;
        g_helpWindow = nullptr;
        VzTestResponder::Expect(VzModalKind::Dialog, [](VzModal& m) -> intptr_t {
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(m.window, 9)));
            // Help does not close the dialog, so a separate Cancel is needed to let the command
            // return.
            TestClick(m.window, 9);
            TestClick(m.window, IDCANCEL);
            return 0;
        });
        vzWndExeCommand(h_, command, 0);
        EXPECT_EQ(g_helpNumber, number) << command;
        // The pointer is turned into a VzWindow pointer before it becomes void*, because the
        // address of a base class part may differ from that of the whole object.
        EXPECT_EQ(g_helpWindow, static_cast<void*>(static_cast<VzWindow*>(view_))) << command;
    }
    SetEventProc(VZ_EVENT_DGHELP, nullptr, 0, nullptr);
}

// ---- placement ----------------------------------------------------------------------------------------------

VzRect RectOf(HWND window) {
    VzRect r;
    GetWindowRect(window, &r);
    return r;
}

TEST_F(AidDialogsTest, SelectionOptionsKeepsItsPlaceTheGridIsCentredAndKeyboardMoveSitsOnTheView) {
    VzRect moved;
    RunDialog(kSelOpts, kSelectionOptionsDialogId, [&](HWND d) {
        const VzRect r = RectOf(d);
        MoveWindow(d, 40, 50, r.Width(), r.Height(), true);
        // Read back after the move, so the next opening is compared with the place the window
        // really got and not with the one asked for.
        moved = RectOf(d);
    }, IDCANCEL);
    RunDialog(kSelOpts, kSelectionOptionsDialogId, [&](HWND d) {
        // The first dialog ended with Cancel, so its place is remembered whichever way it is
        // closed.
        EXPECT_EQ(RectOf(d).left, moved.left);
        EXPECT_EQ(RectOf(d).top, moved.top);
    }, IDCANCEL);
    VzRect first;
    RunDialog(kGrid, kGridDialogId, [&](HWND d) {
        first = RectOf(d);
        MoveWindow(d, 40, 50, first.Width(), first.Height(), true);
    }, IDCANCEL);
    RunDialog(kGrid, kGridDialogId, [&](HWND d) {
        // The grid dialog was moved to (40, 50) before it closed, so equal corners here show that
        // it is placed anew each time.
        EXPECT_EQ(RectOf(d).left, first.left);
        EXPECT_EQ(RectOf(d).top, first.top);
    }, IDCANCEL);
    const VzRect viewRect = RectOf(Wnd());
    RunDialog(kKbMove, kKeyboardMoveDialogId, [&](HWND d) {
        const VzRect r = RectOf(d);
        // Placed before the toolkit knows its frame: the centre may be off by the frame's size.
        EXPECT_NEAR((r.left + r.right) / 2, (viewRect.left + viewRect.right) / 2, 20);
        EXPECT_NEAR((r.top + r.bottom) / 2, (viewRect.top + viewRect.bottom) / 2, 30);
    }, IDCANCEL);
}

// ---- French --------------------------------------------------------------------------------------------------

TEST_F(AidDialogsTest, EveryDialogSpeaksFrench) {
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    struct Case {
        int32_t command;
        int templateId;
        const char16_t* caption;
        int labelId;
        const char16_t* label;
        const char* picture;
    };
    // Each row names one label as a sample besides the caption, so a dialog that translates only
    // its title does not pass.
    const Case cases[] = {
        {kGrid, kGridDialogId, u"Grille de coordonnées", grid_dialog_ids::kShowCheck, u"Grille active (F7)", "french_grid_dialog"},
        {kOsnap, kOsnapDialogId, u"Accrochage aux objets", osnap_dialog_ids::kEndCheck, u"Extrémité", "french_osnap_dialog"},
        {kPtrack, kPtrackDialogId, u"Repérage polaire", ptrack_dialog_ids::kRelativeRadio, u"Relative au dernier segment", "french_ptrack_dialog"},
        {kSelOpts, kSelectionOptionsDialogId, u"Options de sélection", selection_options_ids::kPickByRect, u"Fenêtre implicite", "french_selection_options"},
        {kKbMove, kKeyboardMoveDialogId, u"Déplacer les entités au clavier", keyboard_move_ids::kScaleLabel, u"Échelle :", "french_keyboard_move"},
        {kMesh, kMeshDialogId, u"Réseau de lignes", 112 - 1, u"Nombre de lignes :", "french_mesh_dialog"},
        {kMagPrm, kMagnifierDialogId, u"Paramètres de la loupe", magnifier_ids::kShown, u"Afficher la fenêtre de la loupe", "french_magnifier_dialog"},
    };
    for (const Case& c : cases) {
        RunDialog(c.command, c.templateId, [&](HWND d) {
            EXPECT_EQ(GetWindowText(d), c.caption);
            EXPECT_EQ(GetDlgItemText(d, c.labelId), c.label);
            EXPECT_EQ(GetDlgItemText(d, IDCANCEL), u"Annuler");
            // Every control lies inside the dialog.
            VzRect client;
            GetClientRect(d, &client);
            // Walks a range of control ids, since the dialogs use different ones. An id with no
            // control gives a null window and is skipped, and so is a hidden control such as Help
            // without a host procedure.
            for (int id = 1; id <= 240; ++id) {
                const HWND child = GetDlgItem(d, id);
                if (!child || !IsWindowVisible(child))
                    continue;
                VzRect r;
                GetWindowRect(child, &r);
                // The window rectangle is in screen coordinates, so its corner is converted before
                // it is compared with the client area. The right and bottom edges are the ones
                // checked, where a control widened for a longer text would run out.
                VzPoint corner{r.right, r.bottom};
                ScreenToClient(d, &corner);
                EXPECT_LE(corner.x, client.right) << c.picture << " " << id;
                EXPECT_LE(corner.y, client.bottom) << c.picture << " " << id;
            }
            SaveScreenshot(d, c.picture);
        }, IDCANCEL);
    }
}

}  // namespace
}  // namespace aid_dialogs_test
