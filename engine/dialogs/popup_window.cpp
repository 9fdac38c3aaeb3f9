/*
 * Groundwork for popups: validates a stored window pointer, finds the rectangle to place against,
 * and registers the window class once per name.
 */
#include "dialogs/popup_window.h"

#include "platform/gui_app.h"
#include "platform/window.h"

HWND LiveWindowOrNull(const void* window) {
    HWND handle = const_cast<void*>(window);
    return handle && (IsWindow(handle) || IsHostWindow(handle)) ? handle : nullptr;
}

VzRect OwnerRectOrScreen(HWND owner) {
    VzRect rect;
    // A null owner, or one whose rectangle cannot be read, falls through to the primary screen's
    // size.
    if (owner && GetWindowRect(owner, &rect))
        return rect;
    return VzRect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

bool EnsurePopupClass(std::u16string_view className, VzWndProc proc, COLORREF background) {
    if (!EnsureGuiApplication())
        return false;
    // An existing class counts as success, and the procedure and background passed this time are
    // ignored.
    if (IsWindowClassRegistered(className))
        return true;
    VzWindowClass windowClass;
    windowClass.name.assign(className);
    windowClass.proc = proc;
    windowClass.cursor = IDC_ARROW;
    windowClass.background = background;
    return RegisterWindowClass(windowClass);
}
