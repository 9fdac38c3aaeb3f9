#pragma once

#include "platform/win_defs.h"

// The window a host names as the parent of the engine's windows and dialogs: an engine window or a live
// host widget (its QWidget*). Null for anything else: null, a stale handle or a foreign pointer.
HWND HostParentWindow(const void* handle);

// The parent of a host call's dialogs: the window named when it is one, else the active window.
HWND HostParentOrActive(const void* handle);
