// The host's status bar: vzCreateStatbar ... vzStatbarRedraw. None of them sets the engine error code; a
// bad handle gives 0.

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "dialogs/status_bar.h"
#include "platform/window.h"

VZ_API HANDLE vzCreateStatbar(HWND hWndParent) {
    // The return type is spelled out because nullptr and the created bar would otherwise give the
    // lambda two different deduced types.
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        // Only an engine window or a live host widget can hold the bar.
        if (!hWndParent || (!IsWindow(hWndParent) && !IsHostWindow(hWndParent)))
            return nullptr;
        return VzStatusBar::Create(hWndParent);
    });
}

VZ_API BOOL vzDeleteStatbar(HANDLE hStatbar) {
    return ApiGuard(BOOL{0}, [&] {
        VzStatusBar* bar = VzStatusBar::FromHandle(hStatbar);
        if (!bar)
            return 0;
        // The pointer is not used again after this call, so the result is a plain constant.
        VzStatusBar::Delete(bar);
        return 1;
    });
}

VZ_API BOOL vzStatbarResize(HANDLE hStatbar, int X, int Y, int Width, int Height) {
    return ApiGuard(BOOL{0}, [&] {
        VzStatusBar* bar = VzStatusBar::FromHandle(hStatbar);
        if (!bar)
            return 0;
        // The four values go on as given; 1 says only that the handle named a bar.
        bar->Resize(X, Y, Width, Height);
        return 1;
    });
}

VZ_API BOOL vzStatbarCell(HANDLE hStatbar, int Id, int Left) {
    return ApiGuard(BOOL{0}, [&] {
        VzStatusBar* bar = VzStatusBar::FromHandle(hStatbar);
        if (!bar)
            return 0;
        bar->AddCell(Id, Left);
        return 1;
    });
}

VZ_API BOOL vzStatbarText(HANDLE hStatbar, int Id, const char16_t* szText) {
    return ApiGuard(BOOL{0}, [&] {
        VzStatusBar* bar = VzStatusBar::FromHandle(hStatbar);
        if (!bar)
            return 0;
        // Here 0 has two causes, a bad handle or a text the bar did not take for this Id, and the
        // host cannot tell them apart.
        return bar->SetCellText(Id, HostText(szText)) ? 1 : 0;
    });
}

VZ_API BOOL vzStatbarRedraw(HANDLE hStatbar) {
    return ApiGuard(BOOL{0}, [&] {
        VzStatusBar* bar = VzStatusBar::FromHandle(hStatbar);
        if (!bar)
            return 0;
        // Property writes are only stored, so a host that changes several, say the height and then
        // the text colour, can call this once after the last one.
        bar->Redraw();
        return 1;
    });
}
