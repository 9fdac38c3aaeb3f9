#include "dialogs/resizable_place.h"

#include <algorithm>

#include "platform/window.h"

namespace {

// The largest remembered window side taken back from the settings file.
constexpr int kMaxKeptSide = 8000;
// A remembered place this close to the screen's right or bottom edge, or beyond, is not taken back.
constexpr int kGrabMargin = 40;

// Halves toward minus infinity, also for a window larger than the screen.
int HalfTowardMinus(int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

}  // namespace

void BringPlaceWithinScreen(VzResizablePlace& place, int minWidth, int minHeight, int defaultWidth, int defaultHeight) {
    if (place.width < minWidth || place.width > kMaxKeptSide)
        place.width = defaultWidth;
    if (place.height < minHeight || place.height > kMaxKeptSide)
        place.height = defaultHeight;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const bool onScreen = place.left >= 0 && place.top >= 0 && place.left < std::max(1, screenWidth - kGrabMargin) &&
                          place.top < std::max(1, screenHeight - kGrabMargin);
    if (!onScreen)
        place.left = place.top = -1;
}

void PlaceResizableDialog(HWND dialog, VzResizablePlace& place) {
    if (place.left < 0 || place.top < 0) {
        place.left = HalfTowardMinus(GetSystemMetrics(SM_CXSCREEN) - place.width);
        place.top = HalfTowardMinus(GetSystemMetrics(SM_CYSCREEN) - place.height);
    }
    VzRect outer, client;
    GetWindowRect(dialog, &outer);
    GetClientRect(dialog, &client);
    const bool frameKnown = outer.Width() > client.Width() || outer.Height() > client.Height();
    const int width = frameKnown ? place.width : place.width - place.frameWidth;
    const int height = frameKnown ? place.height : place.height - place.frameHeight;
    MoveWindow(dialog, place.left, place.top, width, height, true);
    place.placedClientWidth = place.placedClientHeight = 0;
    if (!frameKnown && place.frameWidth == 0 && place.frameHeight == 0 && GetClientRect(dialog, &client)) {
        place.placedClientWidth = client.Width();
        place.placedClientHeight = client.Height();
    }
}

void RememberResizableDialog(HWND dialog, VzResizablePlace& place) {
    VzRect rect, client;
    if (!GetWindowRect(dialog, &rect) || !GetClientRect(dialog, &client) || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    place.frameWidth = rect.Width() - client.Width();
    place.frameHeight = rect.Height() - client.Height();
    place.left = rect.left;
    place.top = rect.top;
    // Placed before its frame was known, the window came out larger by the frame than asked; left at that
    // size it keeps the size asked for.
    if (client.Width() == place.placedClientWidth && client.Height() == place.placedClientHeight)
        return;
    place.width = rect.Width();
    place.height = rect.Height();
}

void FollowResizableDialogMove(HWND dialog, VzResizablePlace& place) {
    VzRect rect;
    if (GetWindowRect(dialog, &rect)) {
        place.left = rect.left;
        place.top = rect.top;
    }
}

void ClientSizeOfSizeMessage(HWND dialog, intptr_t lParam, int& width, int& height) {
    width = LOWORD(lParam);
    height = HIWORD(lParam);
    if (width == 0 && height == 0) {
        VzRect client;
        GetClientRect(dialog, &client);
        width = client.Width();
        height = client.Height();
    }
}
