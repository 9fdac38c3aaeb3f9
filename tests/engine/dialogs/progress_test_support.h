#pragma once

// Owner windows for the progress windows' tests: plain top-level engine windows at known places.

#include <gtest/gtest.h>

#include "platform/window.h"

inline intptr_t ProgressTestOwnerProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// A visible captioned window whose whole rectangle is (x, y) .. (x + width, y + height) on the screen.
inline HWND MakeProgressTestOwner(int x, int y, int width, int height) {
    if (!IsWindowClassRegistered(u"VzProgressTestOwner")) {
        VzWindowClass windowClass;
        windowClass.name = u"VzProgressTestOwner";
        windowClass.proc = &ProgressTestOwnerProc;
        windowClass.background = RGB(255, 255, 255);
        RegisterWindowClass(windowClass);
    }
    return CreateVzWindow(u"VzProgressTestOwner", u"Owner", WS_POPUP | WS_CAPTION | WS_VISIBLE, x, y, width,
                          height, nullptr, 0, nullptr);
}

inline VzRect WindowRectOf(HWND window) {
    VzRect r;
    EXPECT_TRUE(GetWindowRect(window, &r));
    return r;
}

inline VzRect ClientRectOf(HWND window) {
    VzRect r;
    EXPECT_TRUE(GetClientRect(window, &r));
    return r;
}

// Floor of a half, as the boxes centre themselves.
inline int FloorHalf(int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }
