#pragma once

#include "platform/dc.h"
#include "platform/win_defs.h"

// The rectangle a small pop-up window is centred on: the owner's window rectangle (an engine window or a
// host widget), or the primary screen when there is no owner or it cannot be measured.
VzRect OwnerRectOrScreen(HWND owner);
