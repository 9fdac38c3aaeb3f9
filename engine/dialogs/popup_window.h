#pragma once

#include <string_view>

#include "platform/dc.h"
#include "platform/win_defs.h"
#include "platform/window.h"

// The engine's small pop-up windows (progress windows) and their owners.

// `window` when it names an engine window or a live host widget (a host's QWidget*); null for anything
// else: null, a stale handle or a foreign pointer.
HWND LiveWindowOrNull(const void* window);

// The rectangle a small pop-up window is centred on: the owner's window rectangle (an engine window or a
// host widget), or the primary screen when there is no owner or it cannot be measured.
VzRect OwnerRectOrScreen(HWND owner);

// Makes sure the application exists (the screen is measured only then) and the pop-up class is registered
// (arrow cursor, button-face background unless another is given). False when either cannot be had.
bool EnsurePopupClass(std::u16string_view className, VzWndProc proc,
                      COLORREF background = VzSysColorBackground(COLOR_BTNFACE));
