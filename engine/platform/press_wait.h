#pragma once

// Waiting for the user's next press: a nested event loop that ends at the first left press, right press or
// Esc key in any window of the application, the way a drawing view waits for a picked point.

#include <string_view>

#include "platform/win_defs.h"

enum class VzPressWaitEnd { LeftPress, Cancel, Quit };

// Runs a nested event loop on the application's thread. Every event is delivered as usual meanwhile (other
// windows paint, timers run, host procedures may be called); the press that ends the wait is delivered to
// its window before the function returns. It ends with LeftPress at a left press, with Cancel at a right
// press or the Esc key, and with Quit when the application's loops are told to quit. `window` and `prompt`
// describe the wait to a test script: with the test responder installed the wait takes the next script of
// kind PointWait, which runs inside the loop and must end it (a wait the script leaves running is reported
// and cancelled); under the offscreen platform without the responder the wait is cancelled at once, since no
// user can press anything. Cancel without an application and from inside another wait.
VzPressWaitEnd WaitForUserPress(HWND window, std::u16string_view prompt);

// Whether a wait for a press is running.
bool IsWaitingForPress();
