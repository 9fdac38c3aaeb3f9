// The pump a long operation runs so that the user can reach its progress window: the input waiting for that
// window is delivered, the input waiting for any other window is dropped.

#include <gtest/gtest.h>

#include "platform/gui_app.h"
#include "platform/input_pump.h"
#include "platform/test_queued_input.h"
#include "platform/window.h"
#include "window_test_support.h"

namespace {

class InputPumpTest : public WindowTest {};

TEST_F(InputPumpTest, DeliversTheWindowsInputAndDropsTheOthers) {
    HWND progress = Make(WS_POPUP | WS_VISIBLE, 10, 10, 120, 80);
    HWND other = Make(WS_POPUP | WS_VISIBLE, 200, 10, 120, 80);
    ASSERT_TRUE(progress && other);
    ProcessPendingEvents();
    winRecorder.heard.clear();
    ASSERT_TRUE(TestQueueMouse(progress, WM_LBUTTONDOWN, 20, 30));
    ASSERT_TRUE(TestQueueMouse(progress, WM_LBUTTONUP, 20, 30));
    ASSERT_TRUE(TestQueueMouse(other, WM_LBUTTONDOWN, 20, 30));
    ASSERT_TRUE(TestQueueMouse(other, WM_LBUTTONUP, 20, 30));
    // Nothing arrives before the pump.
    EXPECT_EQ(winRecorder.Count(progress, WM_LBUTTONDOWN), 0u);
    PumpWindowInput(progress);
    EXPECT_EQ(winRecorder.Count(progress, WM_LBUTTONDOWN), 1u);
    EXPECT_EQ(winRecorder.Count(progress, WM_LBUTTONUP), 1u);
    const std::vector<WinMessage> down = winRecorder.Of(progress, WM_LBUTTONDOWN);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].lParam, MAKELPARAM(20, 30));
    // The other window's click was dropped, not put off.
    ProcessPendingEvents();
    EXPECT_EQ(winRecorder.Count(other, WM_LBUTTONDOWN), 0u);
    EXPECT_EQ(winRecorder.Count(other, WM_LBUTTONUP), 0u);
    // A stale handle does nothing.
    HWND gone = Make(WS_POPUP, 0, 0, 10, 10);
    DestroyWindow(gone);
    PumpWindowInput(gone);
}

}  // namespace
