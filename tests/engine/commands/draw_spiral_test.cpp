// The spiral command: spirals at each click with the drawing's radius, or by a second click (Shift or Ctrl:
// two radii), their geometry against the spiral's formula, the readouts, zero radii refused, Esc half-way,
// the popup and the "Spiral Parameters" dialog it opens, whose settings every view of the drawing takes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dialogs/spiral_dialog.h"
#include "draw_commands_fixture.h"
#include "entities/linear/spiral.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "gui_support/screenshots.h"
#include "platform/dialog.h"
#include "test_paths.h"

namespace draw_spiral_test {

using draw_commands_fixture::DrawCommandTest;
using draw_commands_fixture::kPi;

// Drives the spiral command through mouse, keyboard, popup and dialog, then checks the entities it
// leaves. A test puts spiral settings into the drawing, hands RunCommand a script that runs while
// the command is active, and compares the resulting spirals with ExpectSpiral. Answers to popups
// and dialogs have to be registered before the right click that opens them. Counts of hidden
// entities, the next id and the undo steps show whether abandoned input left a trace. The picture
// tests repeat such runs with French texts loaded and save screenshots.
constexpr int32_t kSpiral = 232;
// Item ids handed to AnswerPopup to choose from the command's right-button popup, and compared
// with the ids the popup really offered.
constexpr int32_t kMenuExit = 1, kMenuResume = 2, kMenuParams = 4;

// The radius runs along x and radius2 along y; a spiral made from a single radius has both equal.
// Turns are compared exactly, the lengths within a tolerance.
struct SpiralExpect {
    CGePoint centre;
    double radius, radius2, turns;
    bool clockwise, closed;
};

class DrawSpiralTest : public DrawCommandTest {
protected:
    std::vector<VzDbSpiral*> Spirals() const { return Entities<VzDbSpiral>(kEntTypeSpiral); }

    // The spiral's values, and every point of its path on the Archimedean spiral of the values: at the part t
    // of the way out, radius R t (y scaled by R2 / R) at the angle of t turns' worth, counter-clockwise
    // unless clockwise; then, when closed, the outer circle.
    static void ExpectSpiral(const VzDbSpiral* s, const SpiralExpect& e) {
        // Fatal, since the lines below read through the pointer; a null spiral ends the check here
        // instead of crashing the run.
        ASSERT_NE(s, nullptr);
        EXPECT_NEAR(s->Center().x, e.centre.x, 1e-9);
        EXPECT_NEAR(s->Center().y, e.centre.y, 1e-9);
        EXPECT_NEAR(s->Radius(), e.radius, 1e-9);
        EXPECT_NEAR(s->Radius2(), e.radius2, 1e-9);
        EXPECT_EQ(s->Turns(), e.turns);
        EXPECT_EQ(s->IsClockwise(), e.clockwise);
        EXPECT_EQ(s->IsClosed(), e.closed);
        EXPECT_EQ(s->Rotation(), 0.0);
        // The buffer is made large enough for the longest path first, then cut to the number of
        // points ComputePath reports, so the loop below sees no unused entries.
        std::vector<CGePoint> path(VzDbSpiral::kMaxPathPoints);
        path.resize(s->ComputePath(path.data(), path.size(), 32));
        // Without this an empty or nearly empty path would have hardly a point for the loop to
        // check.
        ASSERT_GT(path.size(), 10u);
        const double sign = e.clockwise ? -1.0 : 1.0;
        size_t onCircle = 0;
        bool out = false;  // the spiral has reached its outer radius
        for (const CGePoint& p : path) {
            // Stretching y by radius / radius2 turns the elliptic spiral into a circular one, so
            // one formula serves both. With radii 30 and 20, a point 20 above the centre becomes y
            // = 30 and thus t = 1.
            const double x = p.x - e.centre.x, y = (p.y - e.centre.y) * e.radius / e.radius2;
            const double t = std::hypot(x, y) / e.radius;
            // Past the spiral's end t stays at 1 and no longer tells the angle, so these points
            // are only tested for lying on the outer circle and skip the formula.
            if (out) {
                EXPECT_NEAR(t, 1.0, 1e-9) << "a point after the spiral's end off the outer circle";
                ++onCircle;
                continue;
            }
            // The angle comes from the point's own distance, so the check doesn't depend on how
            // the points are spaced. With radius 12.5 and 4 turns clockwise, t = 0.5 gives -4 pi:
            // two whole turns, so the point has to be at (6.25, 0) from the centre.
            const double a = sign * t * e.turns * 2.0 * kPi;
            EXPECT_NEAR(x, e.radius * t * std::cos(a), 1e-7);
            EXPECT_NEAR(y, e.radius * t * std::sin(a), 1e-7);
            // The small margin lets the end point count as reached when rounding leaves its
            // distance a hair under the radius.
            out = t > 1.0 - 1e-12;
        }
        // A path that stops short of the full radius would satisfy the formula at each point, so
        // reaching the end is checked separately.
        EXPECT_TRUE(out);
        // Points after the end must exist exactly when the spiral is closed; an open one has to
        // stop at its outer radius.
        EXPECT_EQ(onCircle > 0, e.closed);
    }
    // The settings live in the drawing, not in the command, so they are set before the run starts.
    // With onScreen false one click places a spiral of the given radius; with true a second click
    // gives the radius.
    void SetSettings(double radius, bool onScreen, double turns, bool clockwise, bool outer) {
        SetDrawingSpiralParams(*drawing_, SpiralParams{radius, onScreen, turns, clockwise, outer});
    }
    // Esc once the focus, which a closed dialog gives back to the view through the event queue, is there.
    void EscapeAfterDialog() {
        view_->RestoreFocus();
        ProcessPendingEvents();
        Escape();
    }
    // The next "Spiral Parameters" dialog: `act` fills it, then OK.
    static void AnswerSpiralDialog(std::function<void(HWND)> act, int end = IDOK) {
        VzTestResponder::Expect(VzModalKind::Dialog, [act, end](VzModal& m) -> intptr_t {
            EXPECT_EQ(m.templateId, kSpiralDialogId);
            act(m.window);
            // The script may have closed the dialog itself; the button is pressed only while the
            // dialog is still running.
            if (IsDialogRunning(m.window))
                TestClick(m.window, end);
            return 0;
        });
    }
};

TEST_F(DrawSpiralTest, WithTheDrawingsRadiusEachClickAddsASpiral) {
    SetSettings(12.5, false, 4.0, true, true);
    std::u16string readout;
    RunCommand(kSpiral, [&] {
        MoveTo(40, 50);
        readout = view_->CursorText();
        Click(40, 50);
        // A typed point places a spiral just as the click before it did.
        Type(u"150,40");
        // Moves on towards a third spiral that Esc then abandons; only the two placed ones may
        // remain.
        MoveTo(100, 50);
        Escape();
    });
    EXPECT_EQ(readout, u"40.0, 50.0");
    const std::vector<VzDbSpiral*> spirals = Spirals();
    ASSERT_EQ(spirals.size(), 2u);
    ExpectSpiral(spirals[0], {{40, 50}, 12.5, 12.5, 4.0, true, true});
    ExpectSpiral(spirals[1], {{150, 40}, 12.5, 12.5, 4.0, true, true});
    EXPECT_EQ(HiddenCount(), 0u);
    EXPECT_FALSE(ms_->NoNotify);
    // UndoAll lists the entity count after each undo step, so two spirals in two steps read 1, 0.
    EXPECT_EQ(UndoAll(), (std::vector<size_t>{1, 0}));
}

TEST_F(DrawSpiralTest, RadiusOnScreenOneOrTwoRadiiAndZeroRadiiRefused) {
    SetSettings(3.0, true, 2.5, false, false);
    std::u16string one, two;
    RunCommand(kSpiral, [&] {
        Click(100, 50);
        Click(100, 50);  // on the centre: no radius, nothing happens
        // The offset from the centre (100, 50) is 30 by 40, so the radius is 50.
        MoveTo(130, 90);
        one = view_->CursorText();
        Click(130, 90);
        Click(60, 50);
        Click(60, 80, MK_CONTROL);  // straight above: no x radius, nothing
        // The move is sent by hand because it has to carry the Shift flag, which makes the readout
        // show two radii instead of one.
        const VzPixelPoint p = Pixel(90, 30);
        TestMouse(Wnd(), WM_MOUSEMOVE, p.x, p.y, MK_SHIFT);
        two = view_->CursorText();
        // The refused click kept the centre (60, 50), so the radii are the offsets 30 in x and 20
        // in y, taken without sign although the point lies below the centre.
        Click(90, 30, MK_SHIFT);
        Escape();
    });
    EXPECT_EQ(one, u"R = 50.0");
    EXPECT_EQ(two, u"R1=30.0  R2=20.0 ");
    const std::vector<VzDbSpiral*> spirals = Spirals();
    ASSERT_EQ(spirals.size(), 2u);
    ExpectSpiral(spirals[0], {{100, 50}, 50.0, 50.0, 2.5, false, false});
    ExpectSpiral(spirals[1], {{60, 50}, 30.0, 20.0, 2.5, false, false});
    // Only the two placed spirals count as steps; the refused clicks add none.
    EXPECT_EQ(UndoAll(), (std::vector<size_t>{1, 0}));
}

TEST_F(DrawSpiralTest, EscapeHalfWayLeavesNothing) {
    SetSettings(3.0, true, 3.0, false, true);
    // Remembered so that a spiral begun and then abandoned can be shown to use up no id.
    const uint64_t ids = drawing_->nextId;
    RunCommand(kSpiral, [&] {
        Click(100, 50);
        MoveTo(120, 60);
        Escape();
    });
    EXPECT_EQ(EntityCount(), 0u);
    EXPECT_EQ(drawing_->nextId, ids);
    EXPECT_FALSE(ms_->NoNotify);
    EXPECT_FALSE(drawing_->undo.Undo(ms_));
}

TEST_F(DrawSpiralTest, OneShotEndsAfterTheFirstSpiral) {
    SetOneShot(true);
    // The script sends no Esc: the command has to finish by itself after the click.
    EXPECT_TRUE(RunCommand(kSpiral, [&] { Click(50, 50); }));
    EXPECT_EQ(view_->CurrentCommand(), nullptr);
    EXPECT_EQ(Spirals().size(), 1u);
    EXPECT_EQ(HiddenCount(), 0u);
}

TEST_F(DrawSpiralTest, ParametersFromThePopupGoToTheDrawingAndTheSpiralBeingPlaced) {
    SetSettings(2.0, false, 3.0, false, false);
    std::vector<VzMenuItem> items;
    std::u16string caption;
    EXPECT_TRUE(RunCommand(kSpiral, [&] {
        AnswerPopup(kMenuParams, &items);
        AnswerSpiralDialog([&](HWND dialog) {
            caption = GetWindowText(dialog);
            EXPECT_EQ(GetDlgItemText(dialog, spiral_dialog_ids::kRadiusEdit), u"2");
            EXPECT_EQ(GetDlgItemText(dialog, spiral_dialog_ids::kTurnsEdit), u"3");
            TestType(dialog, spiral_dialog_ids::kRadiusEdit, u"7.5");
            TestType(dialog, spiral_dialog_ids::kTurnsEdit, u"150");  // out of range: 3 stays
            // Both options start off in the settings above, so one click each turns them on.
            TestClick(dialog, spiral_dialog_ids::kClockwise);
            TestClick(dialog, spiral_dialog_ids::kOuterCircle);
        });
        RightClick(150, 80);
        // Placed in the same run, so the dialog's values must reach the command already under way,
        // not just the next one.
        Click(60, 40);
        AnswerPopup(kMenuExit);
        RightClick(150, 80);
    }));
    EXPECT_EQ(Ids(items), (std::vector<int>{kMenuResume, kMenuExit, -1, kMenuParams}));
    EXPECT_EQ(caption, u"Spiral Parameters");
    // Radius and outer circle are kept in the drawing itself, turns and direction in its units, so
    // both places are checked.
    EXPECT_EQ(drawing_->spiralRadius, 7.5);
    EXPECT_EQ(drawing_->units.spiralTurns, 3.0);
    EXPECT_EQ(drawing_->units.spiralClockwise, 1);
    EXPECT_EQ(drawing_->spiralOuterCircle, 1);
    ASSERT_EQ(Spirals().size(), 1u);
    ExpectSpiral(Spirals()[0], {{60, 40}, 7.5, 7.5, 3.0, true, true});
}

TEST_F(DrawSpiralTest, CancelledParametersChangeNothing) {
    SetSettings(2.0, false, 3.0, false, false);
    RunCommand(kSpiral, [&] {
        AnswerPopup(kMenuParams);
        AnswerSpiralDialog([](HWND dialog) { TestType(dialog, spiral_dialog_ids::kRadiusEdit, u"9"); }, IDCANCEL);
        RightClick(150, 80);
        AnswerPopup(kMenuResume);
        RightClick(150, 80);
        Click(60, 40);
        // The dialog took the focus from the view; the mouse click above works without it, but the
        // key needs it back.
        EscapeAfterDialog();
    });
    EXPECT_EQ(drawing_->spiralRadius, 2.0);
    ASSERT_EQ(Spirals().size(), 1u);
    ExpectSpiral(Spirals()[0], {{60, 40}, 2.0, 2.0, 3.0, false, false});
}

// Settings changed in one view's dialog are the next spiral's in another view of the same drawing, even one
// whose spiral was begun before.
TEST_F(DrawSpiralTest, SettingsChangedInOneViewApplyInEveryView) {
    SetSettings(2.0, false, 3.0, false, false);
    HANDLE other = vzCreateWindow(host_, 0);
    ASSERT_NE(other, nullptr);
    VzCmdView* view2 = VzCmdView::Of(VzWindow::FromHandle(other));
    ASSERT_NE(view2, nullptr);
    // Both views show the same block, so a spiral placed in either goes into one drawing.
    view2->SetBlock(ms_, false);
    ASSERT_TRUE(vzWndResize(other, 0, 110, 200, 100));
    ASSERT_TRUE(vzWndZoomRect(other, 0, 0, 200, 100));
    // The fixture's Click drives the first view only; this sends the same kind of click to a given
    // view.
    const auto clickIn = [&](VzCmdView* v, double x, double y) {
        const VzPixelPoint p = v->DrawingToPixel(x, y);
        TestMouse(v->Window(), WM_MOUSEMOVE, p.x, p.y);
        TestMouse(v->Window(), WM_LBUTTONDOWN, p.x, p.y);
        TestMouse(v->Window(), WM_LBUTTONUP, p.x, p.y);
    };
    // The other view begins its spiral, this one changes the settings, the other places its spiral.
    VzTestResponder::Expect(VzModalKind::CommandLoop, [&](VzModal&) -> intptr_t {
        // Runs inside the second view's command loop, so two spiral commands are active at once
        // until the popup's exit ends this one.
        EXPECT_TRUE(RunCommand(kSpiral, [&] {
            AnswerPopup(kMenuParams);
            AnswerSpiralDialog([](HWND dialog) {
                TestType(dialog, spiral_dialog_ids::kRadiusEdit, u"4");
                // Zero turns is accepted, unlike the 150 refused in the popup test, and shows up
                // in the placed spiral.
                TestType(dialog, spiral_dialog_ids::kTurnsEdit, u"0");
                TestClick(dialog, spiral_dialog_ids::kOuterCircle);
            });
            RightClick(150, 80);
            AnswerPopup(kMenuExit);
            RightClick(150, 80);
        }));
        clickIn(view2, 50, 50);
        view2->RestoreFocus();
        ProcessPendingEvents();
        TestKey(view2->Window(), VK_ESCAPE);
        return 0;
    });
    vzWndExeCommand(other, kSpiral, 0);
    ASSERT_EQ(Spirals().size(), 1u);
    EXPECT_EQ(Spirals()[0]->Radius(), 4.0);
    EXPECT_EQ(Spirals()[0]->Turns(), 0.0);
    EXPECT_TRUE(Spirals()[0]->IsClosed());
    EXPECT_EQ(HiddenCount(), 0u);
    vzDeleteWindow(other);
}

// ---- pictures -------------------------------------------------------------------------------------------------

class DrawSpiralPicturesTest : public DrawSpiralTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the window resized below is made there.
        DrawSpiralTest::SetUp();
        ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
        ASSERT_TRUE(vzWndResize(h_, 0, 0, 400, 200));
        ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 200, 100));
        ProcessPendingEvents();
    }
    void TearDown() override {
        // The language table is shared by the whole process, so the default texts are put back for
        // the tests that follow.
        SetDefaultTexts();
        DrawSpiralTest::TearDown();
    }
};

// The elliptic spiral's rubber band with its dotted frame and readout, the popup and the dialog in French.
TEST_F(DrawSpiralPicturesTest, EllipticSpiralUnderWayInFrench) {
    SetSettings(2.0, true, 4.0, false, true);
    std::u16string prompt, readout;
    std::vector<VzMenuItem> items;
    RunCommand(kSpiral, [&] {
        prompt = view_->CurrentPrompt();
        Click(100, 50);
        const VzPixelPoint p = Pixel(160, 80);
        TestMouse(Wnd(), WM_MOUSEMOVE, p.x, p.y, MK_CONTROL);
        readout = view_->CursorText();
        SaveScreenshot(host_, "draw_spiral_elliptic_fr");
        AnswerPopup(kMenuParams, &items);
        AnswerSpiralDialog([](HWND dialog) { SaveScreenshot(dialog, "spiral_dialog_from_command_fr"); }, IDCANCEL);
        // Opens the popup and then the dialog between the two clicks; cancelling it must leave the
        // begun spiral with its centre and radius mode.
        RightClick(150, 90);
        // The elliptic spiral placed: 60 by 30 about (100, 50).
        Click(160, 80, MK_CONTROL);
        // Takes the cursor away from the placed spiral before the picture is saved.
        MoveTo(20, 90);
        ProcessPendingEvents();
        SaveScreenshot(host_, "draw_spiral_elliptic_placed_fr");
        EscapeAfterDialog();
    });
    EXPECT_EQ(prompt, u"Spirale");
    EXPECT_EQ(readout, u"R1=60.0  R2=30.0 ");
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].text, u"Reprendre");
    EXPECT_EQ(items[1].text, u"Quitter");
    EXPECT_EQ(items[3].text, u"Paramètres...");
    ASSERT_EQ(Spirals().size(), 1u);
    ExpectSpiral(Spirals()[0], {{100, 50}, 60.0, 30.0, 4.0, false, true});
}

TEST_F(DrawSpiralPicturesTest, MultilineAndBezierUnderWayInFrench) {
    std::u16string mlinePrompt, bezierPrompt;
    RunCommand(242, [&] {
        mlinePrompt = view_->CurrentPrompt();
        Click(20, 20);
        Click(80, 30);
        Click(100, 80);
        MoveTo(150, 40);
        ProcessPendingEvents();
        SaveScreenshot(host_, "draw_mline_fr");
        // Esc drops the points already clicked as well, which the entity count at the end confirms
        // for both commands.
        Escape();
    });
    RunCommand(243, [&] {
        bezierPrompt = view_->CurrentPrompt();
        Click(20, 20);
        Click(60, 80);
        Click(110, 30);
        MoveTo(170, 70);
        ProcessPendingEvents();
        SaveScreenshot(host_, "draw_bezier_fr");
        Escape();
    });
    EXPECT_EQ(mlinePrompt, u"Multiligne");
    EXPECT_EQ(bezierPrompt, u"Bézier");
    EXPECT_EQ(EntityCount(), 0u);
}

}  // namespace draw_spiral_test
