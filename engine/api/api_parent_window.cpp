/*
 * Passes a host's pointer on as a parent window only once it is recognised, otherwise giving null
 * or the active window.
 */
#include "api/api_parent_window.h"

#include "platform/window.h"

HWND HostParentWindow(const void* handle) {
    HWND window = const_cast<void*>(handle);
    if (!window)
        return nullptr;
    return IsWindow(window) || IsHostWindow(window) ? window : nullptr;
}

HWND HostParentOrActive(const void* handle) {
    HWND window = HostParentWindow(handle);
    return window ? window : GetActiveWindow();
}
