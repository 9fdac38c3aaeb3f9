// The scroll bars of a view as a user works them: the bars sit outside the client area, show the ranges
// the view computed, and clicks on their arrows, their page areas and drags of their thumbs scroll the view.

#include <gtest/gtest.h>

#include "api/vizenta.h"
#include "gui_support/screenshots.h"
#include "platform/bitmap.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/window.h"
#include "view/view_window.h"

namespace {

class ViewScrollBarsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        host_ = TestMakeHostWidget(400, 300);
        ASSERT_NE(host_, nullptr);
        h_ = vzCreateWindow(host_, VzWindow::kStyleHScroll | VzWindow::kStyleVScroll);
        ASSERT_NE(h_, nullptr);
        bar_ = GetSystemMetrics(SM_CXVSCROLL);
        ASSERT_GT(bar_, 0);
        ASSERT_TRUE(vzWndResize(h_, 10, 10, 300 + bar_, 200 + bar_));
        // Extents of 600 x 400 units, half of them in view at one unit per pixel.
        ASSERT_TRUE(vzWndSetExtents(h_, 0, 0, 600, 400));
        ASSERT_TRUE(vzWndZoomRect(h_, 100, 100, 400, 300));
        ProcessPendingEvents();
        PumpWindowMessages(host_);
    }
    void TearDown() override {
        if (h_)
            vzDeleteWindow(h_);
        if (host_)
            TestDestroyHostWidget(host_);
    }
    VzWindow& View() { return *VzWindow::FromHandle(h_); }
    HWND Wnd() { return View().Window(); }
    void Click(int x, int y) {
        ASSERT_TRUE(TestMouse(Wnd(), WM_LBUTTONDOWN, x, y, MK_LBUTTON));
        ASSERT_TRUE(TestMouse(Wnd(), WM_LBUTTONUP, x, y));
    }
    VzScrollInfo Bar(int which) {
        VzScrollInfo info;
        info.mask = SIF_ALL;
        EXPECT_TRUE(GetScrollInfo(Wnd(), which, &info));
        return info;
    }
    HWND host_ = nullptr;
    HANDLE h_ = nullptr;
    int bar_ = 0;
};

TEST_F(ViewScrollBarsTest, ClientAreaLeavesTheBarsOutAndTheBarsShowTheViewsRanges) {
    int w = 0, h = 0;
    ASSERT_TRUE(vzGetClientSize(Wnd(), &w, &h));
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 200);
    EXPECT_EQ(View().state().clientWidth, 300u);
    // The host's own window answers too; the view's handle is not a window.
    ASSERT_TRUE(vzGetClientSize(host_, &w, &h));
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 300);
    w = h = 7;
    EXPECT_FALSE(vzGetClientSize(h_, &w, &h));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);

    const struct { int which; VzWindow::ScrollInfo stored; } bars[] = {{SB_HORZ, View().HScroll()}, {SB_VERT, View().VScroll()}};
    for (const auto& b : bars) {
        const VzScrollInfo shown = Bar(b.which);
        EXPECT_EQ(shown.min, 0) << b.which;
        EXPECT_EQ(shown.max, b.stored.range - 1) << b.which;
        EXPECT_EQ(int(shown.page), b.stored.page) << b.which;
        EXPECT_EQ(shown.pos, b.stored.pos) << b.which;
        EXPECT_EQ(shown.pos, 100) << b.which;  // 100 pixels from the left and from the top of 600 x 400
    }
    // A window without bars has none to set or read.
    VzScrollInfo info;
    EXPECT_FALSE(GetScrollInfo(host_, SB_HORZ, &info));
    EXPECT_EQ(SetScrollInfo(nullptr, SB_VERT, info, true), 0);
}

TEST_F(ViewScrollBarsTest, SetScrollInfoKeepsPageAndPositionInsideTheRange) {
    VzScrollInfo info;
    info.mask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.min = 0;
    info.max = 99;
    info.page = 500;  // more than the range: cut to it
    info.pos = 70;
    EXPECT_EQ(SetScrollInfo(Wnd(), SB_HORZ, info, true), 0);
    EXPECT_EQ(Bar(SB_HORZ).page, 100u);
    info.page = 30;
    EXPECT_EQ(SetScrollInfo(Wnd(), SB_HORZ, info, true), 70);
    info.mask = SIF_POS;
    info.pos = 95;  // the last place of the thumb is 99 - 30 + 1
    EXPECT_EQ(SetScrollInfo(Wnd(), SB_HORZ, info, true), 70);
    info.pos = -4;
    EXPECT_EQ(SetScrollInfo(Wnd(), SB_HORZ, info, true), 0);
}

// Clicks on the arrows and page areas, as a user makes them, scroll by a line (16 pixels) and a page (64).
TEST_F(ViewScrollBarsTest, ArrowAndPageClicksScrollTheView) {
    const int right = 300 - bar_ / 2, below = 200 + bar_ / 2;
    const struct { int x, y; double dx, dy; } clicks[] = {
        {right, below, 16, 0},              // right arrow of the horizontal bar
        {bar_ / 2, below, -16, 0},          // left arrow
        {300 - bar_ - 3, below, 64, 0},     // page area right of the thumb
        {300 + bar_ / 2, 200 - bar_ / 2, 0, -16},  // down arrow of the vertical bar: the drawing moves up
        {300 + bar_ / 2, bar_ / 2, 0, 16},  // up arrow
    };
    for (const auto& c : clicks) {
        const VzDRect before = View().Visible();
        Click(c.x, c.y);
        EXPECT_NEAR(View().Visible().x0 - before.x0, c.dx, 1e-9) << c.x << "," << c.y;
        EXPECT_NEAR(View().Visible().y0 - before.y0, c.dy, 1e-9) << c.x << "," << c.y;
        // The bars follow what the view computed.
        EXPECT_EQ(Bar(SB_HORZ).pos, View().HScroll().pos);
        EXPECT_EQ(Bar(SB_VERT).pos, View().VScroll().pos);
    }
}

// Dragging the thumb scrolls by the positions it moved over, both while it moves and when it is let go.
TEST_F(ViewScrollBarsTest, ThumbDragsScrollByThePositionsMoved) {
    const int below = 200 + bar_ / 2;
    // The thumb of the horizontal bar covers half the track (page 300 of 600), starting a sixth in.
    const int track = 300 - 2 * bar_;
    const int grab = bar_ + track / 6 + track / 4;
    const double x0 = View().Visible().x0;
    const int pos0 = View().HScroll().pos;
    ASSERT_TRUE(TestMouse(Wnd(), WM_LBUTTONDOWN, grab, below, MK_LBUTTON));
    ASSERT_TRUE(TestMouse(Wnd(), WM_MOUSEMOVE, grab + 30, below, MK_LBUTTON));
    const int during = View().HScroll().pos;
    EXPECT_GT(during, pos0);
    EXPECT_NEAR(View().Visible().x0 - x0, during - pos0, 1e-9);
    ASSERT_TRUE(TestMouse(Wnd(), WM_MOUSEMOVE, grab + 45, below, MK_LBUTTON));
    ASSERT_TRUE(TestMouse(Wnd(), WM_LBUTTONUP, grab + 45, below));
    const int after = View().HScroll().pos;
    EXPECT_GT(after, during);
    EXPECT_NEAR(View().Visible().x0 - x0, after - pos0, 1e-9);
    EXPECT_EQ(Bar(SB_HORZ).pos, after);
}

TEST_F(ViewScrollBarsTest, ViewWithScrollBarsLooksRight) {
    ASSERT_TRUE(vzWndZoomRect(h_, 150, 50, 450, 250));
    PumpWindowMessages(host_);
    VzBitmap picture;
    ASSERT_TRUE(GrabWindow(Wnd(), picture));
    ASSERT_EQ(picture.Width(), 300 + bar_);
    ASSERT_EQ(picture.Height(), 200 + bar_);
    // The client area shows the background; the bars and their corner do not.
    EXPECT_EQ(picture.PixelColor(150, 100), VzWindow::kDefaultBackground);
    EXPECT_NE(picture.PixelColor(300 + bar_ / 2, 100), VzWindow::kDefaultBackground);
    EXPECT_NE(picture.PixelColor(150, 200 + bar_ / 2), VzWindow::kDefaultBackground);
    EXPECT_NE(picture.PixelColor(300 + bar_ / 2, 200 + bar_ / 2), VzWindow::kDefaultBackground);
    SaveScreenshot(host_, "view_scrollbars");
}

}  // namespace
