// The progress box a regrouping of a block's entities shows over a parent window.

#include <gtest/gtest.h>

#include "dialogs/order_progress.h"
#include "platform/test_responder.h"
#include "platform/window.h"
#include "progress_test_support.h"

// Checks the progress object that shows a box over a parent window. Open takes a caption, a text,
// the end of the range and a start position, and Step and Close act on the same box, which Box
// exposes for reading. Display gives the object itself when the parent is a live window or a host
// widget, and null otherwise.
TEST(ProgressOrderTest, OpensADefaultBoxOverTheParentAtThePositionReported) {
    HWND owner = MakeProgressTestOwner(30, 30, 800, 600);
    ASSERT_NE(owner, nullptr);
    {
        VzBoxOrderProgress progress(owner);
        ASSERT_EQ(progress.Display(), &progress);
        progress.Open(u"Layers Order", u"Sorting entities...", 20010, 10000);
        const VzProgressBox& box = progress.Box();
        ASSERT_TRUE(box.IsOpen());
        EXPECT_EQ(GetWindowText(box.Window()), u"Layers Order");
        EXPECT_EQ(box.Text(), u"Sorting entities...");
        EXPECT_EQ(box.Low(), 0);
        EXPECT_EQ(box.High(), 20010);
        EXPECT_EQ(box.Position(), 10000);
        // The range 0 to 20010 holds 20011 positions. The quotient is 49.97, so the added half
        // carries it to 50.47, which truncates to 50.
        EXPECT_EQ(box.NumberText(), u"50%");  // 10000 * 100 / 20011 + 0.5
        const VzRect r = WindowRectOf(box.Window());
        EXPECT_EQ(r.Width(), 300);
        EXPECT_EQ(r.Height(), 90);
        progress.Step();
        EXPECT_EQ(box.Position(), 10001);
        progress.Close();
        EXPECT_FALSE(box.IsOpen());
    }
    DestroyWindow(owner);
}

TEST(ProgressOrderTest, NoDisplayWithoutAWindowToShowItOver) {
    int notAWindow = 0;
    EXPECT_EQ(VzBoxOrderProgress(nullptr).Display(), nullptr);
    EXPECT_EQ(VzBoxOrderProgress(&notAWindow).Display(), nullptr);
    HWND owner = MakeProgressTestOwner(30, 30, 400, 300);
    // The handle is kept after the window is gone, so a non-null value alone must not count as a
    // parent.
    DestroyWindow(owner);
    EXPECT_EQ(VzBoxOrderProgress(owner).Display(), nullptr);  // stale
    HWND host = TestMakeHostWidget(400, 300);
    EXPECT_NE(VzBoxOrderProgress(host).Display(), nullptr);
    TestDestroyHostWidget(host);
}
