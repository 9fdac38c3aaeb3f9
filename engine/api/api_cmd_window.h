#pragma once

#include <cstdint>

class VzCmdWnd;

// The command window's shown flag, window property 11001; 0 for another id or a handle that is no live
// command window. The value travels in the registers of EnginePropExchange().
int32_t CmdWindowPropPut(void* handle, int32_t id);
int32_t CmdWindowPropGet(void* handle, int32_t id);
// The command window a view may be bound to: a live one whose frame exists; null otherwise.
VzCmdWnd* AttachableCmdWindow(const void* handle);
