// The progress window with its Cancel button, and pictures of both progress windows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "dialogs/progress_box.h"
#include "dialogs/progress_wnd.h"
#include "gui_support/screenshots.h"
#include "platform/bitmap.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/window.h"
#include "progress_test_support.h"

// Tests a progress window whose Cancel button sets a flag that a running operation polls, and
// takes pictures of it and of the plain progress box. Each test opens the window over a fresh
// owner, acts on it through the test responder and reads back its lines, flag and painted pixels.
// The flag outlives Close and is cleared by the next Open, so the order of these calls matters.
class ProgressWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner = MakeProgressTestOwner(50, 40, 640, 480);
        ASSERT_NE(owner, nullptr);
    }
    void TearDown() override {
        // A test may have closed the window already: Close then returns false and does nothing
        // more. It comes before the owner is destroyed.
        progress.Close();
        DestroyWindow(owner);
    }

    HWND owner = nullptr;
    VzProgressWnd progress;
};

TEST_F(ProgressWndTest, OpensCentredOnItsOwnerWithTheCancelButtonAtTheBottom) {
    ASSERT_TRUE(progress.Open(owner, 360, u"Triangulation"));
    const VzRect around = WindowRectOf(owner);
    const VzRect r = WindowRectOf(progress.Window());
    EXPECT_EQ(r.Width(), 360);
    EXPECT_EQ(r.Height(), 150);
    // With the owner at 50 to 690 across and 40 to 520 down, the window starts at (740 - 360) / 2
    // = 190 and (560 - 150) / 2 = 205.
    EXPECT_EQ(r.left, (around.left + around.right - 360) / 2);
    EXPECT_EQ(r.top, (around.top + around.bottom - 150) / 2);
    EXPECT_EQ(GetWindowText(progress.Window()), u"Triangulation");

    const VzRect client = ClientRectOf(progress.Window());
    EXPECT_EQ(progress.ClientWidth(), client.Width());
    EXPECT_EQ(progress.ClientHeight(), client.Height());
    HWND button = progress.CancelButton();
    ASSERT_TRUE(IsWindow(button));
    EXPECT_EQ(GetDlgCtrlID(button), VzProgressWnd::kCancelId);
    EXPECT_EQ(GetWindowText(button), u"Cancel");
    VzRect b = WindowRectOf(button);
    VzPoint topLeft{b.left, b.top};
    ASSERT_TRUE(ScreenToClient(progress.Window(), &topLeft));
    EXPECT_EQ(topLeft.x, client.Width() / 2 - 50);
    EXPECT_EQ(topLeft.y, client.Height() - 32);
    EXPECT_EQ(b.Width(), 100);
    EXPECT_EQ(b.Height(), 24);
}

TEST_F(ProgressWndTest, CancelSetsTheFlagUntilTheNextOpen) {
    ASSERT_TRUE(progress.Open(owner, 300, u"Contours"));
    EXPECT_FALSE(progress.Cancelled());

    // An operation polls the flag between its steps; the user's click on Cancel stops it.
    int steps = 0;
    // The bound of 1000 ends the loop if the click never sets the flag. With a working button the
    // tenth pass is the last, as the flag is tested before the next one begins.
    while (!progress.Cancelled() && steps < 1000) {
        ++steps;
        if (steps == 10) {
            ASSERT_TRUE(TestClick(progress.Window(), VzProgressWnd::kCancelId));
        }
    }
    EXPECT_EQ(steps, 10);
    EXPECT_TRUE(progress.Cancelled());

    // Still set after lines change and after Close; a refused Open clears it, as a successful one does.
    progress.SetLines(u"a", u"b", u"c");
    EXPECT_TRUE(progress.Cancelled());
    // The window is still open, so this Open is refused, but it empties the lines as well as
    // clearing the flag.
    EXPECT_FALSE(progress.Open(owner, 300, u"Again"));
    EXPECT_FALSE(progress.Cancelled());
    EXPECT_TRUE(progress.Line(0).empty());
    ASSERT_TRUE(TestClick(progress.Window(), VzProgressWnd::kCancelId));
    EXPECT_TRUE(progress.Close());
    EXPECT_TRUE(progress.Cancelled());
    ASSERT_TRUE(progress.Open(owner, 300, u"Fresh"));
    EXPECT_FALSE(progress.Cancelled());
}

TEST_F(ProgressWndTest, LinesAreCutAndCloseAfterCloseIsRefused) {
    ASSERT_TRUE(progress.Open(owner, 300, u"Lines"));
    progress.SetLines(std::u16string(70, u'x'), u"second", u"");
    EXPECT_EQ(progress.Line(0).size(), 63u);
    EXPECT_EQ(progress.Line(1), u"second");
    // Both handles are taken while the window is open, so the checks after Close ask about the
    // real windows whatever the accessors return by then.
    HWND window = progress.Window();
    HWND button = progress.CancelButton();
    EXPECT_TRUE(progress.Close());
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(IsWindow(button));
    EXPECT_FALSE(progress.Close());
}

TEST_F(ProgressWndTest, PaintsItsLinesCentredAboveTheButtonStrip) {
    ASSERT_TRUE(progress.Open(owner, 300, u"Paint"));
    progress.SetLines(u"", u"Middle line", u"");
    ProcessPendingEvents();
    const VzBitmap* b = WindowBackBuffer(progress.Window());
    ASSERT_NE(b, nullptr);
    const int w = b->Width();
    // The second line only: dark pixels between y 30 and 52, centred on w / 2.
    int left = w, right = 0, outside = 0;
    // The scan stops 32 pixels above the bottom, where the button begins, so the button's caption
    // is not counted as line text.
    for (int y = 0; y < progress.ClientHeight() - 32; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF c = b->PixelColor(x, y);
            // A pixel is text only if all three channels are 100 or less. The paler edge pixels of
            // smoothed letters are passed over with the background.
            if (GetRValue(c) > 100 || GetGValue(c) > 100 || GetBValue(c) > 100)
                continue;
            if (y < 30 || y >= 52) {
                ++outside;
                continue;
            }
            left = std::min(left, x);
            right = std::max(right, x + 1);
        }
    EXPECT_EQ(outside, 0);
    ASSERT_LT(left, right);
    // Letter shapes and the two integer halvings can shift the middle a little. In a client 294
    // wide, a middle from 145 to 149 passes.
    EXPECT_LE(std::abs((left + right) / 2 - w / 2), 2);
}

// Pictures of both windows for a person to look at (saved when VZ_SCREENSHOT_DIR names a folder).
TEST_F(ProgressWndTest, PicturesOfBothProgressWindows) {
    ASSERT_TRUE(progress.Open(owner, 360, u"Creating contours"));
    progress.SetLines(u"Contour 12 of 40", u"Level 102.50 m", u"Elapsed 00:03");
    PumpWindowMessages(progress.Window());
    SaveScreenshot(progress.Window(), "progress_wnd");

    // The fixture closes only its own window, so this box is closed at the end of the test.
    VzProgressBox box;
    ASSERT_TRUE(box.Open(owner, 390, 100, u"Vizenta"));
    box.SetText(u"Loading the file...");
    box.SetRange(0, 200);
    // 130 steps in 201 positions give 64.68 + 0.5, so the picture shows 65%.
    for (int i = 0; i < 130; ++i)
        box.Step();
    SaveScreenshot(box.Window(), "progress_box");
    // Equal ends switch the box to counting, with 250 added per step: seven steps show 1750.
    box.SetRange(250, 250);
    for (int i = 0; i < 7; ++i)
        box.Step();
    SaveScreenshot(box.Window(), "progress_box_count");
    box.SetRange(0, 99);
    box.SetText(u"");
    // 99 steps of 100 positions give 99%, the first percentage at which the bar is drawn full.
    for (int i = 0; i < 99; ++i)
        box.Step();
    SaveScreenshot(box.Window(), "progress_box_full");
    EXPECT_TRUE(box.Close());
}
