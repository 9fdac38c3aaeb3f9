// The cursor overlay of a view on screen: drawn on every mouse move over the frame the last paint left
// (which is put back first, so nothing is rendered again and nothing needs erasing), with the cross-hair,
// the pick box, the selection rectangle and its tint, the boxed prompts and the grip drag preview.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "api/vizenta.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/events.h"
#include "database/selection_settings.h"
#include "entities/linear/arc.h"
#include "entities/linear/circle.h"
#include "entities/linear/line.h"
#include "foundation/utf_convert.h"
#include "gui_support/screenshots.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/window.h"
#include "view/view_window.h"

namespace view_cursor_overlay_test {

constexpr COLORREF kBack = 0x000000;

class OverlayView : public VzWindow {
public:
    using VzWindow::DrawCursorPrompt;
    using VzWindow::DrawSelectRect;
    using VzWindow::KeptFrame;
};

// A view of 200 x 100 pixels at one unit per pixel (y up from the bottom), showing a drawing's model space.
class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        EngineEventState().Reset();
        EngineSelSettings().Reset();
        drawing_.ResetToDefaults();
        host_ = TestMakeHostWidget(300, 200);
        ASSERT_NE(host_, nullptr);
        view_ = new OverlayView();
        ASSERT_TRUE(view_->Open(host_, 0));
        ASSERT_TRUE(vzWndResize(view_, 0, 0, 200, 100));
        view_->SetBackgroundColor(kBack);
        ASSERT_TRUE(view_->SetBlock(drawing_.ModelSpace(), false));
        ASSERT_TRUE(vzWndZoomRect(view_, 0, 0, 200, 100));
        view_->RestoreFocus();
        Settle();
    }
    void TearDown() override {
        EngineEventState().Reset();
        EngineSelSettings().Reset();
        if (view_)
            VzWindow::Delete(view_);
        if (host_)
            TestDestroyHostWidget(host_);
    }
    void Settle() {
        ProcessPendingEvents();
        PumpWindowMessages(host_);
    }
    HWND Wnd() { return view_->Window(); }
    COLORREF Cursor() const { return view_->Settings().cursorColor; }
    COLORREF Screen(int x, int y) { return WindowBackBuffer(Wnd())->PixelColor(x, y); }
    void Move(int x, int y, uint32_t keys = 0) { ASSERT_TRUE(TestMouse(Wnd(), WM_MOUSEMOVE, x, y, keys)); }

    VzDrawing drawing_;
    HWND host_ = nullptr;
    OverlayView* view_ = nullptr;
};

// The cross-hair runs across the whole view through the cursor; the next move puts the kept frame back
// (the old cross-hair is gone) without painting the view again.
TEST_F(OverlayTest, CrossHairFollowsTheMouseOverTheKeptFrame) {
    Move(60, 40);
    EXPECT_EQ(Screen(2, 40), Cursor());
    EXPECT_EQ(Screen(198, 40), Cursor());
    EXPECT_EQ(Screen(60, 2), Cursor());
    EXPECT_EQ(Screen(60 + 4, 40 - 2), Cursor()) << "the pick box";
    const uint64_t paints = view_->PaintCount();
    Move(120, 70);
    EXPECT_EQ(Screen(2, 40), kBack) << "the old cross-hair was not erased";
    EXPECT_EQ(Screen(2, 70), Cursor());
    EXPECT_EQ(view_->PaintCount(), paints) << "a mouse move renders nothing";
    ASSERT_NE(view_->KeptFrame(), nullptr);
    EXPECT_EQ(view_->KeptFrame()->PixelColor(2, 70), kBack);
    // Showing the overlay asks for no paint; a repaint draws the overlay again where the cursor is.
    Settle();
    EXPECT_EQ(view_->PaintCount(), paints);
    view_->Redraw();
    Settle();
    EXPECT_EQ(view_->PaintCount(), paints + 1);
    EXPECT_EQ(Screen(2, 70), Cursor());
    EXPECT_EQ(view_->KeptFrame()->PixelColor(2, 70), kBack) << "the kept frame is the clean one";
}

// A view that lost the keyboard (the host's list beside it took it) still follows the mouse over it: the
// cross-hair and the pick box a click would arm, and the host hears of each move; when the mouse leaves,
// the view takes its cross-hair off.
TEST_F(OverlayTest, TheViewFollowsTheMouseWithoutTheKeyboardAndErasesItsCrossHairWhenLeft) {
    std::vector<int32_t> moves;
    static std::vector<int32_t>* heard = nullptr;
    heard = &moves;
    ASSERT_NE(vzEventSetProc(VZ_EVENT_MOUSEMOVE, [](void* e) {
        heard->push_back(static_cast<VzEventRecord*>(e)->ints[0]);
    }, 0, nullptr), nullptr);
    SendMessage(Wnd(), WM_KILLFOCUS, 0, 0);
    ASSERT_FALSE(view_->HasFocus());
    Move(60, 40);
    Move(120, 70);
    EXPECT_EQ(moves, (std::vector<int32_t>{60, 120}));
    EXPECT_EQ(Screen(2, 70), Cursor());
    EXPECT_EQ(Screen(120, 2), Cursor());
    EXPECT_EQ(Screen(120 + 4, 70 - 2), Cursor()) << "the pick box";
    EXPECT_EQ(Screen(2, 40), kBack) << "the cross-hair stayed where the mouse was";
    SendMessage(Wnd(), WM_MOUSELEAVE, 0, 0);
    Settle();
    EXPECT_EQ(Screen(2, 70), kBack) << "the view the mouse left keeps its cross-hair";
    EXPECT_EQ(Screen(120, 2), kBack);
    vzEventSetProc(VZ_EVENT_MOUSEMOVE, nullptr, 0, nullptr);
}

// Arm lengths: size 100 the larger client side, 50 a quarter of it, -20 twenty pixels, 0 one pixel.
TEST_F(OverlayTest, CrossHairSizes) {
    struct Case {
        int32_t size;
        int arm;
    };
    for (const Case c : {Case{50, 50}, Case{-20, 20}}) {
        SCOPED_TRACE(c.size);
        ASSERT_TRUE(view_->SetCrossSize(c.size));
        EngineSelSettings().pickBoxSize = 0;
        Move(100, 59);
        Move(100, 60);
        EXPECT_EQ(Screen(100 + c.arm - 1, 60), Cursor());
        EXPECT_EQ(Screen(100 + c.arm + 1, 60), kBack);
        EXPECT_EQ(Screen(100, 60 - c.arm), Cursor());
        EXPECT_EQ(Screen(100, 60 - c.arm - 2), kBack);
    }
}

// From right to left: a dotted outline and a green tint; from left to right: a solid outline and a blue
// tint; three pixels wide: no tint.
TEST_F(OverlayTest, SelectionRectangleOutlinesAndTints) {
    struct Case {
        bool crossing;
        COLORREF tint;  // 0x00BBGGRR over black at alpha 61
    };
    for (const Case c : {Case{true, 0x0F3D00}, Case{false, 0x3D1E00}}) {
        VzBitmap picture(200, 100, 0);
        VzDC dc(picture);
        dc.FillSolidRect(VzRect{0, 0, 200, 100}, kBack);
        dc.SelectPen(VzPen{PS_SOLID, 1, Cursor()});
        view_->DrawSelectRect(dc, VzDRect{20, 20, 120, 80}, c.crossing, Cursor());
        // (20, 80) is pixel (20, 20), (120, 20) is pixel (120, 80).
        const COLORREF inside = picture.PixelColor(70, 50);
        EXPECT_NEAR(int(inside & 0xFF), int(c.tint & 0xFF), 1);
        EXPECT_NEAR(int((inside >> 8) & 0xFF), int((c.tint >> 8) & 0xFF), 1);
        EXPECT_NEAR(int((inside >> 16) & 0xFF), int((c.tint >> 16) & 0xFF), 1);
        int outline = 0;
        for (int x = 20; x < 120; ++x)
            outline += picture.PixelColor(x, 20) == Cursor();
        if (c.crossing)
            EXPECT_LT(outline, 70) << "dotted";
        else
            EXPECT_EQ(outline, 100) << "solid";
        dc.FillSolidRect(VzRect{0, 0, 200, 100}, kBack);
        view_->DrawSelectRect(dc, VzDRect{20, 20, 23, 80}, c.crossing, Cursor());
        EXPECT_EQ(picture.PixelColor(21, 50), kBack);
    }
}

// A box anchored at its top hangs below the point; anchored at its bottom it stands on it. The readout
// stands 3 pixels above the view's bottom.
TEST_F(OverlayTest, PromptBoxesAndTheCoordinateReadout) {
    VzBitmap picture(200, 100, 0);
    VzDC dc(picture);
    dc.FillSolidRect(VzRect{0, 0, 200, 100}, kBack);
    view_->DrawCursorPrompt(dc, 3, 3, true, u"Pick");
    const VzSize extent = [&] {
        VzDC m(picture);
        m.SelectFont(DefaultGuiFont());
        return m.GetTextExtent(u"Pick");
    }();
    const int h = extent.cy + 4;
    EXPECT_EQ(picture.PixelColor(5, 3 + h / 2 + 0) != kBack, true);
    EXPECT_EQ(picture.PixelColor(5, 2), kBack);
    EXPECT_EQ(picture.PixelColor(5, 3 + h + 1), kBack);
    EXPECT_EQ(picture.PixelColor(3 + extent.cx + 6 + 2, 3 + h / 2), kBack);

    view_->Settings().coordinates = true;
    Move(50, 50);
    EXPECT_EQ(Screen(4, 100 - 3 - 1), 0xC8FFFFu) << "the readout's box";
    EXPECT_EQ(Screen(4, 100 - 2), kBack);
    SaveScreenshot(Wnd(), "cursor_overlay_readout");
}

// A grip drag on screen: click a line's end grip, move, and the overlay shows the line to the cursor with
// its length and angle beside it; the second click applies the drag.
TEST_F(OverlayTest, GripDragPreviewAndDrop) {
    VzDbBlock* model = drawing_.ModelSpace();
    VzDbLine* line = model->AddLine({40, 50}, {160, 50});
    VzDbCircle* circle = model->AddCircle({100, 50}, 30);
    VzDbArc* arc = model->AddArc({40, 20}, 15, 0.3, 2.0);
    for (VzDbEntity* e : {static_cast<VzDbEntity*>(line), static_cast<VzDbEntity*>(circle), static_cast<VzDbEntity*>(arc)}) {
        e->UpdateIfChanged();
        model->SelectEntity(e, true);
    }
    // Host grips of the marker kinds: a rotation leader, a dotted leader, arrowheads.
    for (uint8_t kind : {1, 2, 6, 7}) {
        VzGrip g;
        g.kind = kind;
        g.point = {170.0, 20.0 + kind * 10};
        g.basePoint = g.point;
        g.angle = 2.5;
        view_->AddHostGripCopy(g);
    }
    view_->Redraw();
    Settle();
    SaveScreenshot(Wnd(), "grips_kinds");
    // The line's end grip at (160, 50) is pixel (160, 50).
    Move(160, 50);
    ASSERT_TRUE(TestMouse(Wnd(), WM_LBUTTONDOWN, 160, 50, MK_LBUTTON));
    ASSERT_TRUE(TestMouse(Wnd(), WM_LBUTTONUP, 160, 50));
    ASSERT_EQ(view_->PickState(), 0) << "a grip drag started";
    Move(150, 20);
    EXPECT_EQ(view_->PromptText().substr(0, 2), u"L=");
    SaveScreenshot(Wnd(), "grip_drag_preview");
    EXPECT_DOUBLE_EQ(line->End().x, 160) << "the preview leaves the line";
    ASSERT_TRUE(TestMouse(Wnd(), WM_LBUTTONDOWN, 150, 20, MK_LBUTTON));
    ASSERT_TRUE(TestMouse(Wnd(), WM_LBUTTONUP, 150, 20));
    Settle();
    const int32_t endGrip = line->Start().x == 40 ? 1 : 0;
    (void)endGrip;
    EXPECT_DOUBLE_EQ(line->End().x, 150);
    EXPECT_DOUBLE_EQ(line->End().y, 80);
    EXPECT_DOUBLE_EQ(line->Start().x, 40);
    EXPECT_EQ(view_->PickState(), 1);
    EXPECT_TRUE(view_->PromptText().empty());
}

}  // namespace view_cursor_overlay_test

namespace view_cursor_overlay_test {

// A selection rectangle reaching a billion pixels beyond the view is tinted where it shows, without a
// picture of its whole inside.
TEST_F(OverlayTest, AHugeSelectionRectangleIsTintedWhereItShows) {
    VzBitmap picture(200, 100, 0);
    VzDC dc(picture);
    dc.FillSolidRect(VzRect{0, 0, 200, 100}, kBack);
    view_->DrawSelectRect(dc, VzDRect{-1e9, -1e9, 1e9, 1e9}, false, Cursor());
    EXPECT_NE(picture.PixelColor(100, 50), kBack);
    EXPECT_NE(picture.PixelColor(0, 0), kBack);
}

// Prompt lines: one line below another one text height apart; an empty line takes no room.
TEST_F(OverlayTest, PromptLinesSkipEmptyLines) {
    const auto rowsOfFill = [&](const char16_t* text) {
        view_->SetPromptText(text);
        Move(20, 10);
        Move(21, 10);
        int rows = 0;
        for (int y = 0; y < 100; ++y)
            rows += Screen(21 + 16 + 1, y) == view_->Settings().promptFill;
        return rows;
    };
    const int one = rowsOfFill(u"A");
    ASSERT_GT(one, 5);
    EXPECT_EQ(rowsOfFill(u"A\nB"), 2 * one);
    EXPECT_EQ(rowsOfFill(u"A\n\nB"), 2 * one);
    view_->SetPromptText(nullptr);
}

int g_waitReports = 0;
void WaitReport(void*) {
    ++g_waitReports;
}

// While the view waits for a point, the host hears of each new cursor pixel once.
TEST_F(OverlayTest, WaitingForAPointReportsEachNewPixelOnce) {
    ASSERT_NE(SetEventProc(VZ_EVENT_WAITPOINT, &WaitReport, 0, nullptr), nullptr);
    g_waitReports = 0;
    int reportsSeen = -1;
    VzTestResponder::Expect(VzModalKind::PointWait, [&](VzModal&) {
        TestMouse(Wnd(), WM_MOUSEMOVE, 30, 30);
        TestMouse(Wnd(), WM_MOUSEMOVE, 30, 30);
        TestMouse(Wnd(), WM_MOUSEMOVE, 31, 30);
        reportsSeen = g_waitReports;
        TestKey(Wnd(), VK_ESCAPE);
        return intptr_t{0};
    });
    VzDPoint p;
    EXPECT_FALSE(view_->WaitPoint(u"Pick", &p));
    EXPECT_EQ(reportsSeen, 2);
}

}  // namespace view_cursor_overlay_test

namespace view_cursor_overlay_test {

// A running command draws its rubber band from the base point to the cursor in the overlay.
class RubberBand : public VzViewCommand {
public:
    void EndRun(bool) override {}
    void DrawCursor(VzDC& dc, const VzDPoint& p, VzPixelPoint pixel, bool, bool, COLORREF) override {
        ++draws;
        last = p;
        const VzPoint line[2] = {{10, 90}, {pixel.x, pixel.y}};
        dc.Polyline(line, 2);
    }
    int draws = 0;
    VzDPoint last{};
};

TEST_F(OverlayTest, TheRunningCommandDrawsItsRubberBand) {
    RubberBand command;
    view_->SetRunningCommand(&command);
    Move(110, 50);
    EXPECT_GE(command.draws, 1);
    EXPECT_DOUBLE_EQ(command.last.x, 110);
    EXPECT_EQ(Screen(60, 70), Cursor()) << "the band from (10, 90) to the cursor";
    view_->SetRunningCommand(nullptr);
}

// A command that draws nothing of its own, so that only the overlay's tracking marks show.
class PlainCommand : public VzViewCommand {
public:
    void EndRun(bool) override {}
};

// Polar tracking while a command runs, from a base point in drawing units (y up: pixel y = 100 - y).
class TrackingTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        drawing_.osnap.on = 0;  // no aperture or marker near the cursor
        drawing_.ptrack.SetOn(true);
        drawing_.ptrack.BuildAngles();
        view_->SetEditMode(false);  // no pick box: the command's cursor with its tracking line
        view_->SetRunningCommand(&command_);
    }
    void TearDown() override {
        view_->SetRunningCommand(nullptr);
        OverlayTest::TearDown();
    }
    PlainCommand command_;
};

// The cross-hair leaves out the arm lying on a horizontal or vertical tracking line; a slanted line or no
// tracking keeps both. The arms are looked at two pixels beside the cursor, between the dots of the line.
TEST_F(TrackingTest, CrossHairLeavesOutTheArmOnTheTrackingLine) {
    struct Case {
        const char* name;
        double baseX, baseY;
        int moveX, moveY;
        bool horizontalArm, verticalArm;
    };
    const Case cases[] = {
        {"horizontal", 20, 50, 100, 52, false, true},
        {"vertical", 100, 90, 102, 70, true, false},
        {"45 degrees", 20, 10, 61, 50, true, true},
        {"no ray near", 20, 50, 190, 5, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view_->SetBasePoint(true, c.baseX, c.baseY);
        Move(c.moveX, c.moveY);
        const VzPixelPoint p = view_->CursorPixel();
        EXPECT_EQ(Screen(p.x - 2, p.y) == Cursor() && Screen(p.x + 2, p.y) == Cursor(), c.horizontalArm);
        EXPECT_EQ(Screen(p.x, p.y - 2) == Cursor() && Screen(p.x, p.y + 2) == Cursor(), c.verticalArm);
        EXPECT_EQ(Screen(p.x - 30, p.y) == Cursor(), c.horizontalArm);
        EXPECT_EQ(Screen(p.x, p.y + 30 > 99 ? p.y - 30 : p.y + 30) == Cursor(), c.verticalArm);
    }
    view_->SetBasePoint(false, 0, 0);
}

// The tracking line: one pixel every 7 from the base through the tracked point to the edge of the view;
// drawing it uses the segment up (it becomes the previous one), and a move off every ray shows no line.
TEST_F(TrackingTest, DottedTrackingLineIsUsedUp) {
    view_->SetBasePoint(true, 20, 50);
    Move(100, 52);
    ASSERT_EQ(view_->CursorPixel().x, 100);
    ASSERT_EQ(view_->CursorPixel().y, 50);
    // A copy of what the move showed (a screenshot would repaint, and a repaint no longer has the line).
    if (const char* dir = std::getenv("VZ_SCREENSHOT_DIR"))
        VzBitmap(*WindowBackBuffer(Wnd())).SavePng(FromUtf8(std::string(dir) + "/polar_tracking_line.png"));
    int dots = 0;
    for (int x = 27; x < 200; ++x) {
        if (x == 100)
            continue;  // the vertical arm of the cross-hair
        const bool dot = (x - 20) % 7 == 0;
        EXPECT_EQ(Screen(x, 50) == Cursor(), dot) << x;
        dots += dot ? 1 : 0;
    }
    EXPECT_EQ(dots, 25) << "dots up to the right edge";
    EXPECT_EQ(Screen(13, 50), kBack) << "nothing behind the base point";
    EXPECT_EQ(Screen(108, 58), kBack) << "object snap is off: no aperture";
    const VzPtrackPrm& t = drawing_.ptrack;
    CGePoint a, b;
    EXPECT_FALSE(t.GetReferencePair(a, b)) << "the segment was used up";
    ASSERT_TRUE(t.savedSet);
    EXPECT_DOUBLE_EQ(t.savedStart.x, 20);
    EXPECT_DOUBLE_EQ(t.savedEnd.x, 100);
    EXPECT_DOUBLE_EQ(t.savedEnd.y, 50);

    drawing_.osnap.on = 1;
    drawing_.osnap.SetModes(kVzOsnapEnd);
    Move(190, 5);
    for (int x = 27; x < 200; x += 7)
        EXPECT_EQ(Screen(x, 50), kBack) << x;
    EXPECT_EQ(Screen(198, 13), Cursor()) << "object snap is on: the aperture's corner";
    view_->SetBasePoint(false, 0, 0);
}

// A host that draws the command cursor itself takes over the tracking line; the segment stays recorded.
int32_t g_cursorDraws = 0;
void HostCursor(void*) {
    ++g_cursorDraws;
    vzEventReturnCode(1);
}

TEST_F(TrackingTest, AHostCursorProcedureTakesOverTheTrackingLine) {
    g_cursorDraws = 0;
    ASSERT_NE(SetEventProc(VZ_EVENT_DRAWCURSOR, &HostCursor, 0, nullptr), nullptr);
    view_->SetBasePoint(true, 20, 50);
    Move(100, 52);
    EXPECT_GE(g_cursorDraws, 1);
    EXPECT_EQ(Screen(48, 50), kBack);
    EXPECT_EQ(Screen(55, 50), kBack);
    CGePoint a, b;
    EXPECT_TRUE(drawing_.ptrack.GetReferencePair(a, b));
    EXPECT_EQ(Screen(102, 50), kBack) << "the horizontal arm is still left out";
    view_->SetBasePoint(false, 0, 0);
}

}  // namespace view_cursor_overlay_test
