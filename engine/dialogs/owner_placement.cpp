/*
 * Checks window handles and measures the area pop-ups are centred on, falling back to null or to
 * the primary screen at 0, 0.
 */
#include "dialogs/owner_placement.h"

#include "platform/window.h"

HWND LiveWindowOrNull(const void* window) {
    HWND handle = const_cast<void*>(window);
    return handle && (IsWindow(handle) || IsHostWindow(handle)) ? handle : nullptr;
}

VzRect OwnerRectOrScreen(HWND owner) {
    VzRect rect;
    if (owner && GetWindowRect(owner, &rect))
        return rect;
    return VzRect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}
