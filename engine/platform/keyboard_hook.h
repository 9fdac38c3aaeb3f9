#pragma once

// One process-wide keyboard filter of the application's thread, the counterpart of a thread keyboard hook:
// while it is set, every key press and release is offered to it once, before the focused window sees it.
// The filter answers true to take the key away from its window. Setting a filter replaces the previous one.

#include "platform/win_defs.h"

// `vk` is the virtual key (VK_RETURN, VK_ESCAPE ...), `down` tells a press from a release.
using VzKeyboardHookProc = bool (*)(int vk, bool down, void* data);

// False without an application or for a null procedure.
bool SetKeyboardHook(VzKeyboardHookProc proc, void* data);
// Removes the filter that `data` set; another owner's filter stays. Null removes whichever is set.
void RemoveKeyboardHook(void* data);
bool IsKeyboardHookSet();
