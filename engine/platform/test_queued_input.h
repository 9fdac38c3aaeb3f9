#pragma once

// Input for tests that waits in the event queue as a user's input does, until the event loop (or a pump
// that lets input through) hands it to the window.

#include <cstdint>

#include "platform/win_defs.h"

// Queues a mouse button message (WM_LBUTTONDOWN ... WM_MBUTTONUP) at a client point of the window; false
// for a stale handle or another message.
bool TestQueueMouse(HWND window, uint32_t message, int clientX, int clientY);
