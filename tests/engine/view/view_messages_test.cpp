// The view's message dispatch driven by synthesized input: wheel zoom, middle-button pan, scroll bars,
// view commands, paint-only mode, the view-changed event, and deleting a view from inside its own event
// or with a timer pending.

#include <gtest/gtest.h>

#include <vector>

#include "api/vizenta.h"
#include "database/events.h"
#include "platform/bitmap.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/window.h"
#include "view/view_window.h"
#include "hosted_view_test.h"

namespace {

std::vector<void*> g_viewEvents;          // window field of each VZ_EVENT_WNDVIEW, in order
HANDLE g_deleteFromEvent = nullptr;       // a view the event procedure deletes

void OnViewEvent(void* event) {
    auto* record = static_cast<VzEventRecord*>(event);
    g_viewEvents.push_back(record->window);
    if (g_deleteFromEvent) {
        HANDLE h = g_deleteFromEvent;
        g_deleteFromEvent = nullptr;
        EXPECT_TRUE(vzDeleteWindow(h));
    }
}

class ViewMessagesTest : public HostedViewTest {
protected:
    void SetUp() override {
        VzWindow::ResetLastPushReason();
        g_viewEvents.clear();
        MakeView(400, 300, VzWindow::kStyleHScroll | VzWindow::kStyleVScroll);
        // The scroll bars sit outside the 200 x 100 pixels of the client area.
        ASSERT_TRUE(vzWndResize(h_, 0, 0, 200 + GetSystemMetrics(SM_CXVSCROLL), 100 + GetSystemMetrics(SM_CYHSCROLL)));
        ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 200, 100));  // one unit per pixel
        ProcessPendingEvents();  // the focus the new view took arrives
        PumpWindowMessages(host_);
    }
    HWND Wnd() { return View().Window(); }
};

TEST_F(ViewMessagesTest, WheelZoomsAboutThePointUnderTheCursorAndPushesOnce) {
    const VzDPoint under = View().PixelToDrawing(50, 25);
    ASSERT_TRUE(TestWheel(Wnd(), 50, 25, 120));
    EXPECT_NEAR(View().UnitsPerPixel(), 1 / 1.3, 1e-12);
    const VzPixelPoint p = View().DrawingToPixel(under.x, under.y);
    EXPECT_EQ(p.x, 50);
    EXPECT_EQ(p.y, 25);
    ASSERT_TRUE(TestWheel(Wnd(), 50, 25, -120));
    ASSERT_TRUE(TestWheel(Wnd(), 50, 25, -120));
    EXPECT_NEAR(View().UnitsPerPixel(), 1.3, 1e-12);
    EXPECT_EQ(View().state().zoomStackCount, 2);  // from an empty stack: the views before steps 1 and 2
}

TEST_F(ViewMessagesTest, MiddleButtonDragPansTheDrawingWithTheMouse) {
    const VzDPoint grabbed = View().PixelToDrawing(100, 50);
    ASSERT_TRUE(TestMouse(Wnd(), WM_MBUTTONDOWN, 100, 50, MK_MBUTTON));
    EXPECT_TRUE(View().IsPanning());
    ASSERT_TRUE(TestMouse(Wnd(), WM_MOUSEMOVE, 130, 40, MK_MBUTTON));
    ASSERT_TRUE(TestMouse(Wnd(), WM_MBUTTONUP, 130, 40));
    EXPECT_FALSE(View().IsPanning());
    const VzPixelPoint p = View().DrawingToPixel(grabbed.x, grabbed.y);
    EXPECT_EQ(p.x, 130);
    EXPECT_EQ(p.y, 40);
}

TEST_F(ViewMessagesTest, ScrollMessagesPanByLinesAndThumbMoves) {
    View().UpdateScrollBars();
    const struct { uint32_t message; uintptr_t wParam; double dx, dy; } cases[] = {
        {WM_HSCROLL, VzWindow::kLineDown, 16, 0},
        {WM_HSCROLL, VzWindow::kPageUp, -64, 0},
        {WM_VSCROLL, VzWindow::kLineUp, 0, 16},
        {WM_VSCROLL, 99, 0, 0},
    };
    for (const auto& c : cases) {
        const VzDRect before = View().Visible();
        EXPECT_EQ(SendMessage(Wnd(), c.message, c.wParam, 0), 0);
        EXPECT_NEAR(View().Visible().x0 - before.x0, c.dx, 1e-9) << c.message << " " << c.wParam;
        EXPECT_NEAR(View().Visible().y0 - before.y0, c.dy, 1e-9) << c.message << " " << c.wParam;
    }
    // A thumb drag to the stored position moves nothing; ten positions further pans ten pixels.
    const int32_t pos = View().VScroll().pos;
    const VzDRect before = View().Visible();
    SendMessage(Wnd(), WM_VSCROLL, VzWindow::kThumbTrack | (uintptr_t(pos) << 16), 0);
    EXPECT_EQ(View().Visible(), before);
    SendMessage(Wnd(), WM_VSCROLL, VzWindow::kThumbTrack | (uintptr_t(pos + 10) << 16), 0);
    EXPECT_NEAR(View().Visible().y0, before.y0 - 10, 1e-9);
}

TEST_F(ViewMessagesTest, ViewCommandsZoomPanAndGoBack) {
    const VzDRect start = View().Visible();
    SendMessage(Wnd(), WM_COMMAND, 31, 0);
    EXPECT_NEAR(View().UnitsPerPixel(), 1 / 1.3, 1e-12);
    SendMessage(Wnd(), WM_COMMAND, 38, 0);  // pan right by a third
    SendMessage(Wnd(), WM_COMMAND, 35, 0);
    SendMessage(Wnd(), WM_COMMAND, 35, 0);
    EXPECT_EQ(View().Visible(), start);
}

TEST_F(ViewMessagesTest, PaintOnlyViewRefusesInputButPaints) {
    View().SetInputMode(VzWindow::kInputPaintOnly);
    const VzDRect before = View().Visible();
    ASSERT_TRUE(TestWheel(Wnd(), 50, 25, 120));
    SendMessage(Wnd(), WM_COMMAND, 31, 0);
    EXPECT_EQ(View().Visible(), before);
    ASSERT_TRUE(vzWndRedraw(h_));
    const uint64_t paints = View().PaintCount();
    VzBitmap picture;
    ASSERT_TRUE(GrabWindow(Wnd(), picture));
    EXPECT_GT(View().PaintCount(), paints);
}

TEST_F(ViewMessagesTest, EveryViewChangeTellsTheHostWithTheWindow) {
    ASSERT_NE(vzEventSetProc(VZ_EVENT_WNDVIEW, &OnViewEvent, 0, nullptr), nullptr);
    ASSERT_TRUE(vzWndZoomScale(h_, 2));
    ASSERT_TRUE(vzWndZoomMove(h_, 5, 5));
    ASSERT_TRUE(TestWheel(Wnd(), 10, 10, 120));
    EXPECT_EQ(g_viewEvents, (std::vector<void*>{h_, h_, h_}));
    // Locked: no change, no event.
    View().SetLocked(true);
    ASSERT_TRUE(vzWndZoomScale(h_, 2));
    EXPECT_EQ(g_viewEvents.size(), 3u);
}

// The host deletes the view from inside the event the view fired: the call that caused it finishes
// safely and the handle is refused from then on.
TEST_F(ViewMessagesTest, DeletingTheViewFromItsOwnEventIsSafe) {
    ASSERT_NE(vzEventSetProc(VZ_EVENT_WNDVIEW, &OnViewEvent, 0, nullptr), nullptr);
    const size_t objects = LiveObjects().Count();
    g_deleteFromEvent = h_;
    EXPECT_TRUE(vzWndZoomScale(h_, 2));
    EXPECT_FALSE(vzWndRedraw(h_));
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_LT(LiveObjects().Count(), objects);
    // The same from a message: a wheel turn whose event deletes the view.
    HANDLE other = vzCreateWindow(host_, 0);
    ASSERT_NE(other, nullptr);
    HWND otherWnd = VzWindow::FromHandle(other)->Window();
    g_deleteFromEvent = other;
    ASSERT_TRUE(TestWheel(otherWnd, 10, 10, 120));
    PumpWindowMessages(host_);
    EXPECT_FALSE(vzWndRedraw(other));
    h_ = nullptr;
}

TEST_F(ViewMessagesTest, DeletingWithATimerPendingIsSafe) {
    ASSERT_NE(SetTimer(Wnd(), VzWindow::kTimerHover, 1), 0u);
    ASSERT_NE(SetTimer(Wnd(), VzWindow::kTimerCamera, 1), 0u);
    ASSERT_TRUE(vzDeleteWindow(h_));
    h_ = nullptr;
    // Let the timers' time pass; nothing may reach the freed view.
    for (int i = 0; i < 5; ++i)
        PumpWindowMessages(host_);
    SUCCEED();
}

TEST_F(ViewMessagesTest, FocusFollowsTheView) {
    SendMessage(Wnd(), WM_SETFOCUS, 0, 0);
    EXPECT_TRUE(View().HasFocus());
    EXPECT_EQ(VzWindow::FocusedView(), &View());
    EXPECT_EQ(EngineEventState().currentWindow, h_);
    SendMessage(Wnd(), WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(VzWindow::FocusedView(), nullptr);
    SendMessage(Wnd(), WM_SETFOCUS, 0, 0);
    ASSERT_TRUE(vzDeleteWindow(h_));
    h_ = nullptr;
    EXPECT_EQ(VzWindow::FocusedView(), nullptr);
    EXPECT_EQ(EngineEventState().currentWindow, nullptr);
}

}  // namespace
