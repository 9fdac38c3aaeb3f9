#include "dialogs/owner_placement.h"

#include "platform/window.h"

VzRect OwnerRectOrScreen(HWND owner) {
    VzRect rect;
    if (owner && GetWindowRect(owner, &rect))
        return rect;
    return VzRect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}
