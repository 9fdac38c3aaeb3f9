#pragma once

#include "platform/dc.h"
#include "platform/win_defs.h"

// The owners of the engine's small pop-up windows and dialogs.

// `window` when it names an engine window or a live host widget (a host's QWidget*); null for anything
// else: null, a stale handle or a foreign pointer.
HWND LiveWindowOrNull(const void* window);

// The rectangle a small pop-up window is centred on: the owner's window rectangle (an engine window or a
// host widget), or the primary screen when there is no owner or it cannot be measured.
VzRect OwnerRectOrScreen(HWND owner);
