#pragma once

// Lets the user reach one window while a long operation keeps the GUI thread busy: the Cancel button of its
// progress window takes the user's clicks, every other window stays deaf.

#include "platform/win_defs.h"

// Handles the events waiting now: the user's input to this window and its children (mouse, keyboard,
// wheel) is delivered; input to any other window is dropped, so that nothing else of the program runs
// under the operation. Posted events, timers and painting go on as ProcessPendingEvents lets them. Nothing
// for a stale handle, without an application, or when called again from inside itself.
void PumpWindowInput(HWND window);
