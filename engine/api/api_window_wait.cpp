// Interaction with a view: waiting for a picked point, the hover text, the base point, the cursor position,
// the keyboard focus and the typed-input box.

#include "api/api_window_check.h"
#include "api/vizenta.h"
#include "platform/window.h"
#include "view/view_window.h"

VZ_API BOOL vzWndWaitPoint(HANDLE hVzWnd, const char16_t* szPrompt, double* pX, double* pY) {
    return OnView(hVzWnd, [&](VzWindow& v) {
        VzDPoint point;
        const bool picked = v.WaitPoint(HostText(szPrompt), &point);
        // The only export whose outputs may be left out.
        if (pX)
            *pX = point.x;
        if (pY)
            *pY = point.y;
        return picked ? 1 : 0;
    });
}

VZ_API BOOL vzWndHoverText(HANDLE hVzWnd, const char16_t* szText, int PixelX, int PixelY, int Align) {
    return OnView(hVzWnd, [&](VzWindow& v) {
        v.SetHoverText(HostText(szText, VzWindow::kHoverTextMax), PixelX, PixelY, Align);
        return 1;
    });
}

VZ_API BOOL vzWndSetBasePoint(HANDLE hVzWnd, BOOL bOn, double X, double Y) {
    return OnView(hVzWnd, [&](VzWindow& v) {
        v.SetBasePoint(bOn != 0, X, Y);
        return 1;
    });
}

VZ_API BOOL vzWndGetCursorCoord(HANDLE hVzWnd, int* pPixelX, int* pPixelY, double* pX, double* pY) {
    return OnView(hVzWnd, [&](VzWindow& v) {
        if (!pPixelX || !pPixelY || !pX || !pY)
            return 0;
        *pPixelX = v.CursorPixel().x;
        *pPixelY = v.CursorPixel().y;
        *pX = v.CursorPoint().x;
        *pY = v.CursorPoint().y;
        return 1;
    });
}

VZ_API BOOL vzWndSetFocus(HANDLE hVzWnd) {
    return OnView(hVzWnd, [](VzWindow& v) {
        v.RestoreFocus();
        return 1;
    });
}

VZ_API BOOL vzWndInputStr(HANDLE hVzWnd) {
    return OnView(hVzWnd, [](VzWindow& v) { return v.InputCommandText() ? 1 : 0; });
}
