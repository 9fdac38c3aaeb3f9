// The frame around a view: where the view, its frame windows and the tab strip go for each style, and
// what a view with rulers and a tab strip looks like.

#include <gtest/gtest.h>

#include "api/vizenta.h"
#include "gui_support/screenshots.h"
#include "platform/bitmap.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/window.h"
#include "view/view_window.h"

namespace {

// Gives each test a fresh 800 x 600 host widget, so expected positions can be written as plain
// pixel numbers in the host's client area.
class ViewFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        host_ = TestMakeHostWidget(800, 600);
        ASSERT_NE(host_, nullptr);
    }
    void TearDown() override {
        // gtest runs TearDown even after a fatal failure in SetUp, so the host may still be null
        // here.
        if (host_)
            TestDestroyHostWidget(host_);
    }
    // A child's rectangle in the host's client coordinates as x, y, width, height.
    VzRect Placed(HWND child) {
        VzRect r;
        EXPECT_TRUE(GetWindowRect(child, &r));
        // Only the corner needs converting from screen to client coordinates; the size stays the
        // same.
        VzPoint tl{r.left, r.top};
        EXPECT_TRUE(ScreenToClient(host_, &tl));
        return {tl.x, tl.y, r.Width(), r.Height()};
    }
    HWND host_ = nullptr;
};

// Takes rectangles in the form Placed returns, which is why right is compared with w and bottom
// with h.
void ExpectPlaced(const VzRect& r, int x, int y, int w, int h, const char* what) {
    EXPECT_EQ(r.left, x) << what;
    EXPECT_EQ(r.top, y) << what;
    EXPECT_EQ(r.right, w) << what;
    EXPECT_EQ(r.bottom, h) << what;
}

TEST_F(ViewFrameTest, LayoutFollowsRulersAndTabStrip) {
    struct Case {
        int flags;
        VzRect view;
        int frames;
        VzRect left, top, right;
    };
    // Rectangles are x, y, width, height. With both styles the ruler frames take 19 pixels at the
    // left and top, the right frame 5 and the strip 28 at the bottom, so the view is 800 - 19 - 5
    // = 776 wide and 600 - 28 - 19 = 553 high.
    const Case cases[] = {
        {0, {0, 0, 800, 600}, 0, {}, {}, {}},
        {VzWindow::kStyleRulers, {19, 19, 781, 581}, 2, {0, 0, 19, 600}, {19, 0, 781, 19}, {}},
        {VzWindow::kStyleLayoutTabs, {5, 5, 790, 567}, 3, {0, 0, 5, 572}, {5, 0, 795, 5}, {795, 5, 5, 567}},
        {VzWindow::kStyleLayoutTabs | VzWindow::kStyleRulers, {19, 19, 776, 553}, 3, {0, 0, 19, 572},
         {19, 0, 781, 19}, {795, 19, 5, 553}},
    };
    for (const Case& c : cases) {
        HANDLE h = vzCreateWindow(host_, c.flags);
        ASSERT_NE(h, nullptr);
        ASSERT_TRUE(vzWndResize(h, 0, 0, 800, 600));
        VzWindow& v = *VzWindow::FromHandle(h);
        SCOPED_TRACE(c.flags);
        const VzRect view = Placed(v.Window());
        ExpectPlaced(view, c.view.left, c.view.top, c.view.right, c.view.bottom, "view");
        EXPECT_EQ(v.state().clientWidth, uint32_t(c.view.right));
        const VzRect* expected[] = {&c.left, &c.top, &c.right};
        for (int i = 0; i < VzWindow::kFrameCount; ++i) {
            HWND frame = v.FrameWindow(VzWindow::Frame(i));
            // Frames exist in the order left, top, right, so a count of 2 means no right frame.
            ASSERT_EQ(frame != nullptr, i < c.frames) << i;
            if (frame)
                ExpectPlaced(Placed(frame), expected[i]->left, expected[i]->top, expected[i]->right,
                             expected[i]->bottom, "frame");
        }
        if (v.HasTabStrip()) {
            // Unlike the Placed results, this rectangle has real edges: 572 + 28 reaches the
            // host's bottom at 600.
            const VzRect& t = v.TabStripRect();
            EXPECT_EQ(t.top, 572);
            EXPECT_EQ(t.Height(), 28);
            EXPECT_EQ(t.Width(), 800);
        }
        EXPECT_TRUE(vzDeleteWindow(h));
    }
}

TEST_F(ViewFrameTest, SwitchingRulersMovesTheViewAndMakesOrDropsTheFrames) {
    HANDLE h = vzCreateWindow(host_, 0);
    ASSERT_TRUE(vzWndResize(h, 0, 0, 400, 300));
    VzWindow& v = *VzWindow::FromHandle(h);
    EXPECT_TRUE(v.ShowRulers(true));
    // Asking for the state already in force returns false.
    EXPECT_FALSE(v.ShowRulers(true));
    EXPECT_NE(v.FrameWindow(VzWindow::kFrameLeft), nullptr);
    // 400 less the 19 pixels of the left ruler frame.
    EXPECT_EQ(v.state().clientWidth, 381u);
    EXPECT_TRUE(v.ShowRulers(false));
    EXPECT_EQ(v.FrameWindow(VzWindow::kFrameLeft), nullptr);
    EXPECT_EQ(v.state().clientWidth, 400u);
    EXPECT_TRUE(vzDeleteWindow(h));
}

TEST_F(ViewFrameTest, ViewWithRulersAndTabsLooksRight) {
    HANDLE h = vzCreateWindow(host_, VzWindow::kStyleLayoutTabs | VzWindow::kStyleRulers);
    ASSERT_TRUE(vzWndResize(h, 10, 10, 500, 350));
    VzWindow& v = *VzWindow::FromHandle(h);
    VzBitmap view, left;
    ASSERT_TRUE(GrabWindow(v.Window(), view));
    ASSERT_TRUE(GrabWindow(v.FrameWindow(VzWindow::kFrameLeft), left));
    EXPECT_EQ(view.PixelColor(0, 0), VzWindow::kDefaultBackground);
    EXPECT_EQ(left.PixelColor(5, 50), VzWindow::kFrameFill);
    // Captures the host rather than the view, so the frames and tab strip are in the picture too.
    SaveScreenshot(host_, "view_rulers_tabs");
    EXPECT_TRUE(vzDeleteWindow(h));
}

}  // namespace
