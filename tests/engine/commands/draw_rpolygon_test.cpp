// The regular polygon command driven as a user drives it: the "Draw Polygon" dialog answered through its
// controls, the centre, radius and rotation typed or picked on screen in every combination, the right button
// back to the dialog, Esc, the one-shot setting, undo. The corners left in the drawing are checked against
// the closed formulas of a regular polygon worked out here, and the circumscribed case also by the distance
// of every side's middle from the centre.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/polygon_dialog.h"
#include "draw_commands_fixture.h"
#include "platform/dialog.h"
#include "entities/linear/polyline.h"
#include "entities/linear/vertex.h"

namespace draw_rpolygon_test {

using draw_commands_fixture::DrawCommandTest;
using draw_commands_fixture::kPi;
using namespace polygon_dialog_ids;

constexpr int32_t kRPolygon = 207;

struct Pt {
    double x, y;
};

// What a user enters in the dialog; null fields are left as they are shown.
struct DialogInput {
    const char16_t* sides = nullptr;
    const char16_t* cx = nullptr;
    const char16_t* cy = nullptr;
    const char16_t* radius = nullptr;
    const char16_t* angle = nullptr;  // degrees
    int inscribed = -1;               // 1 inscribed, 0 circumscribed, -1 as shown
    bool askCenter = false, askRadius = false, askAngle = false;
};

// The corners of a regular polygon: n corners on the circle of radius r about the centre from the angle a on,
// counter-clockwise; circumscribed about the circle, the corners lie at r / cos(pi / n) half a step further.
std::vector<Pt> ExpectedCorners(Pt c, int n, double r, double a, bool inscribed) {
    const double rc = inscribed ? r : r / std::cos(kPi / n);
    const double a0 = inscribed ? a : a + kPi / n;
    std::vector<Pt> out;
    for (int i = 0; i < n; ++i)
        out.push_back(Pt{c.x + rc * std::cos(a0 + 2 * kPi * i / n), c.y + rc * std::sin(a0 + 2 * kPi * i / n)});
    return out;
}

class DrawRPolygonTest : public DrawCommandTest {
protected:
    std::vector<VzDbPolyline*> Polygons() const { return Entities<VzDbPolyline>(kEntTypePolyline); }

    static void SetCheck(HWND dialog, int id, bool on) {
        if ((IsDlgButtonChecked(dialog, id) == BST_CHECKED) != on)
            TestClick(dialog, id);
    }
    static void Fill(HWND dialog, const DialogInput& in) {
        // A field is typed into once its "on screen" box is cleared: it is disabled while that is ticked.
        SetCheck(dialog, kCenterOnScreen, in.askCenter);
        SetCheck(dialog, kRadiusOnScreen, in.askRadius);
        SetCheck(dialog, kAngleOnScreen, in.askAngle);
        if (in.sides)
            TestType(dialog, kSidesEdit, in.sides);
        if (in.cx)
            TestType(dialog, kCenterX, in.cx);
        if (in.cy)
            TestType(dialog, kCenterY, in.cy);
        if (in.radius)
            TestType(dialog, kRadiusEdit, in.radius);
        if (in.angle)
            TestType(dialog, kAngleEdit, in.angle);
        if (in.inscribed >= 0)
            TestClick(dialog, in.inscribed ? kInscribedRadio : kCircumscribedRadio);
    }
    // The next "Draw Polygon" gets the input and OK; `seen` runs first on the dialog as it opened.
    static void AnswerDialog(const DialogInput& in, std::function<void(HWND)> seen = nullptr) {
        VzTestResponder::Expect(VzModalKind::Dialog, [in, seen](VzModal& m) -> intptr_t {
            EXPECT_EQ(m.templateId, kPolygonDialogId);
            if (seen)
                seen(m.window);
            Fill(m.window, in);
            TestClick(m.window, IDOK);
            return 0;
        });
    }
    // The next "Draw Polygon" is cancelled (the close box with `closeBox`).
    static void CancelDialog(std::function<void(HWND)> seen = nullptr, bool closeBox = false) {
        VzTestResponder::Expect(VzModalKind::Dialog, [seen, closeBox](VzModal& m) -> intptr_t {
            EXPECT_EQ(m.templateId, kPolygonDialogId);
            if (seen)
                seen(m.window);
            if (closeBox)
                TestClose(m.window);
            else
                TestClick(m.window, IDCANCEL);
            return 0;
        });
    }
    // Runs RPOLYGON: the first dialog answered with `first`, then the script in the command's loop.
    bool Run(const DialogInput& first, std::function<void()> script) {
        AnswerDialog(first);
        return RunCommand(kRPolygon, [this, script] {
            Refocus();
            script();
        });
    }
    // The view takes the keys and the cursor again once the dialog over it has gone.
    void Refocus() {
        ProcessPendingEvents();
        view_->RestoreFocus();
        ProcessPendingEvents();
    }

    static void ExpectCorners(const VzDbPolyline* p, const std::vector<Pt>& expected) {
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->IsClosed());
        ASSERT_EQ(p->VertexCount(), static_cast<int32_t>(expected.size()));
        size_t i = 0;
        for (const VzVertex* v = p->FirstVertex(); v; v = v->Next(), ++i) {
            EXPECT_NEAR(v->x, expected[i].x, 1e-9) << i;
            EXPECT_NEAR(v->y, expected[i].y, 1e-9) << i;
            EXPECT_EQ(v->bulge, 0.0) << i;
        }
    }
    // Every side's middle at `r` from the centre and every side of one length: the sides touch that circle.
    static void ExpectSidesTouch(const VzDbPolyline* p, Pt c, double r) {
        std::vector<Pt> pts;
        for (const VzVertex* v = p->FirstVertex(); v; v = v->Next())
            pts.push_back(Pt{v->x, v->y});
        const size_t n = pts.size();
        for (size_t i = 0; i < n; ++i) {
            const Pt a = pts[i], b = pts[(i + 1) % n];
            EXPECT_NEAR(std::hypot((a.x + b.x) / 2 - c.x, (a.y + b.y) / 2 - c.y), r, 1e-9) << i;
            EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), 2 * r * std::tan(kPi / double(n)), 1e-9) << i;
        }
    }
};

// Every way of giving the centre, radius and rotation: typed in the dialog or picked on screen.
TEST_F(DrawRPolygonTest, EachFormMakesThePolygonOfItsValues) {
    struct Case {
        const char* name;
        DialogInput input;
        std::vector<Pt> clicks;
        Pt centre;
        int sides;
        double radius, angle;
        bool inscribed;
    };
    const Case cases[] = {
        {"everything typed: placed at once",
         {u"6", u"50", u"40", u"20", u"30", 1, false, false, false}, {}, {50, 40}, 6, 20, 30 * kPi / 180, true},
        {"centre picked",
         {u"4", u"0", u"0", u"10", u"0", 0, true, false, false}, {{60, 50}}, {60, 50}, 4, 10, 0, false},
        {"centre, radius and angle picked",
         {u"5", nullptr, nullptr, nullptr, nullptr, 1, true, true, true}, {{100, 50}, {130, 90}}, {100, 50}, 5, 50,
         std::atan2(40.0, 30.0), true},
        {"radius picked, angle typed",
         {u"8", u"40", u"30", u"1", u"-45", 0, false, true, false}, {{40, 55}}, {40, 30}, 8, 25, -45 * kPi / 180, false},
        {"angle picked, radius typed",
         {u"3", u"120", u"50", u"12.5", u"0", 1, false, false, true}, {{120, 80}}, {120, 50}, 3, 12.5, kPi / 2, true},
        {"centre and angle picked, 60 sides",
         {u"60", nullptr, nullptr, u"7", nullptr, 0, true, false, true}, {{20, 20}, {10, 20}}, {20, 20}, 60, 7, kPi,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = Polygons().size();
        if (c.clicks.empty()) {
            // Placed when the dialog is confirmed; the dialog for the next one is cancelled at once.
            AnswerDialog(c.input);
            CancelDialog();
            vzWndExeCommand(h_, kRPolygon, 0);
        } else {
            EXPECT_TRUE(Run(c.input, [&] {
                // After the polygon the dialog opens again for the next one: cancelled, the command ends.
                CancelDialog();
                for (const Pt& p : c.clicks)
                    Click(p.x, p.y);
            }));
        }
        ASSERT_EQ(Polygons().size(), before + 1);
        const VzDbPolyline* p = Polygons().back();
        ExpectCorners(p, ExpectedCorners(c.centre, c.sides, c.radius, c.angle, c.inscribed));
        if (!c.inscribed)
            ExpectSidesTouch(p, c.centre, c.radius);
        EXPECT_EQ(HiddenCount(), 0u);
    }
    // One undo step per polygon.
    EXPECT_EQ(UndoAll(), (std::vector<size_t>{5, 4, 3, 2, 1, 0}));
}

// A circumscribed square of radius 1 at angle 0: side 2, corners at 45, 135, 225 and 315 degrees.
TEST_F(DrawRPolygonTest, CircumscribedSquareHasSideTwiceTheRadius) {
    AnswerDialog({u"4", u"100", u"50", u"1", u"0", 0, false, false, false});
    CancelDialog();
    vzWndExeCommand(h_, kRPolygon, 0);
    ASSERT_EQ(Polygons().size(), 1u);
    const double h = 1.0;
    ExpectCorners(Polygons()[0], {{100 + h, 50 + h}, {100 - h, 50 + h}, {100 - h, 50 - h}, {100 + h, 50 - h}});
}

TEST_F(DrawRPolygonTest, CancelledAtStartLeavesNothing) {
    const uint64_t ids = drawing_->nextId;
    for (const bool closeBox : {false, true}) {
        CancelDialog(nullptr, closeBox);
        vzWndExeCommand(h_, kRPolygon, 0);
        EXPECT_EQ(ms_->FirstEntity(), nullptr);
        EXPECT_EQ(drawing_->nextId, ids);
    }
    EXPECT_TRUE(UndoAll().empty());
}

TEST_F(DrawRPolygonTest, EscapeHalfWayLeavesNothing) {
    const uint64_t ids = drawing_->nextId;
    // Escape before the centre, and after it while the radius is picked.
    for (int clicks : {0, 1}) {
        Run({u"5", nullptr, nullptr, nullptr, nullptr, 1, true, true, true}, [&] {
            if (clicks)
                Click(50, 50);
            MoveTo(70, 60);
            Escape();
        });
        EXPECT_EQ(ms_->FirstEntity(), nullptr) << clicks;
        EXPECT_EQ(drawing_->nextId, ids) << clicks;
    }
    EXPECT_TRUE(UndoAll().empty());
}

// With the one-shot setting the command ends after one polygon and leaves no spare polyline; the values
// typed come back in the dialog of the next run.
TEST_F(DrawRPolygonTest, OneShotEndsAfterOnePolygonAndTheValuesAreKept) {
    SetOneShot(true);
    const uint64_t ids = drawing_->nextId;
    EXPECT_TRUE(Run({u"7", u"0", u"0", u"3.25", u"12.5", 0, true, false, false}, [&] { Click(30, 40); }));
    ASSERT_EQ(EntityCount(), 1u);
    EXPECT_EQ(HiddenCount(), 0u);
    EXPECT_EQ(drawing_->nextId, ids + 1);
    CancelDialog([](HWND dialog) {
        EXPECT_EQ(GetDlgItemText(dialog, kSidesEdit), u"7");
        EXPECT_EQ(GetDlgItemText(dialog, kCenterX), u"30");
        EXPECT_EQ(GetDlgItemText(dialog, kCenterY), u"40");
        EXPECT_EQ(GetDlgItemText(dialog, kRadiusEdit), u"3.25");
        EXPECT_EQ(GetDlgItemText(dialog, kAngleEdit), u"12.5");
        EXPECT_EQ(IsDlgButtonChecked(dialog, kCircumscribedRadio), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dialog, kCenterOnScreen), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dialog, kRadiusOnScreen), BST_UNCHECKED);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kCenterX)));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kRadiusEdit)));
    });
    vzWndExeCommand(h_, kRPolygon, 0);
    EXPECT_EQ(EntityCount(), 1u);
}

// Without the one-shot setting one click per polygon goes on from dialog to dialog.
TEST_F(DrawRPolygonTest, CentreOnlyOnScreenAddsAPolygonPerClick) {
    EXPECT_TRUE(Run({u"3", nullptr, nullptr, u"5", u"90", 1, true, false, false}, [&] {
        AnswerDialog({nullptr, nullptr, nullptr, nullptr, nullptr, -1, true});  // the same values again
        Click(20, 20);
        CancelDialog();
        Click(60, 20);
    }));
    ASSERT_EQ(Polygons().size(), 2u);
    ExpectCorners(Polygons()[0], ExpectedCorners({20, 20}, 3, 5, kPi / 2, true));
    ExpectCorners(Polygons()[1], ExpectedCorners({60, 20}, 3, 5, kPi / 2, true));
    EXPECT_EQ(UndoAll(), (std::vector<size_t>{1, 0}));
}

// The right button goes back to the dialog with only what is still to be picked ticked; what is unticked
// there is typed instead.
TEST_F(DrawRPolygonTest, RightButtonReturnsToTheDialogWithWhatIsLeftToPick) {
    bool centreTicked = true, radiusTicked = false, angleTicked = false;
    EXPECT_TRUE(Run({u"6", nullptr, nullptr, nullptr, nullptr, 1, true, true, true}, [&] {
        Click(80, 50);
        AnswerDialog({nullptr, nullptr, nullptr, u"15", nullptr, -1, false, false, true}, [&](HWND dialog) {
            centreTicked = IsDlgButtonChecked(dialog, kCenterOnScreen) == BST_CHECKED;
            radiusTicked = IsDlgButtonChecked(dialog, kRadiusOnScreen) == BST_CHECKED;
            angleTicked = IsDlgButtonChecked(dialog, kAngleOnScreen) == BST_CHECKED;
            EXPECT_EQ(GetDlgItemText(dialog, kCenterX), u"80");
        });
        RightClick(150, 10);
        CancelDialog();
        Click(80, 90);  // straight above the centre: the rotation 90 degrees, the radius typed
    }));
    EXPECT_FALSE(centreTicked);
    EXPECT_TRUE(radiusTicked);
    EXPECT_TRUE(angleTicked);
    ASSERT_EQ(Polygons().size(), 1u);
    ExpectCorners(Polygons()[0], ExpectedCorners({80, 50}, 6, 15, kPi / 2, true));
}

// The readout while radius and rotation are picked: the radius and the angle in radians, both as lengths.
TEST_F(DrawRPolygonTest, ReadoutShowsRadiusAndAngleInRadians) {
    std::u16string both, centre;
    Run({u"5", nullptr, nullptr, nullptr, nullptr, 1, true, true, true}, [&] {
        MoveTo(30, 40);
        centre = view_->CursorText();
        Click(100, 50);
        MoveTo(100, 80);
        both = view_->CursorText();
        Escape();
    });
    EXPECT_EQ(centre, u"C: 30.0, 40.0");
    EXPECT_EQ(both, u"R=30.0  A=1.5708");
}

// A click on the centre gives no radius: nothing is added, the radius kept stays usable, and the command
// waits for another click.
TEST_F(DrawRPolygonTest, AClickOnTheCentreGivesNoPolygon) {
    EXPECT_TRUE(Run({u"5", u"50", u"50", nullptr, nullptr, 1, false, true, false}, [&] {
        Click(50, 50);
        EXPECT_EQ(EntityCount() - HiddenCount(), 0u);
        CancelDialog([](HWND dialog) { EXPECT_EQ(GetDlgItemText(dialog, kRadiusEdit), u"10"); });
        Click(60, 50);
    }));
    ASSERT_EQ(Polygons().size(), 1u);
    ExpectCorners(Polygons()[0], ExpectedCorners({50, 50}, 5, 10, 0, true));
}

}  // namespace draw_rpolygon_test
