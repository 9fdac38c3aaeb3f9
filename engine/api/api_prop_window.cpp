// The property window's exports: creating, refreshing, sizing and deleting it, and its properties
// (shown flag 11002, column divider 11003).

#include "api/prop_families.h"
#include "api/vizenta.h"
#include "database/prop_exchange.h"
#include "dialogs/prop_window.h"
#include "platform/window.h"

namespace {

// A handle the update and resize functions accept: a property window whose window is live.
VzPropWnd* LivePropWnd(HANDLE handle) {
    // Both conditions matter: the handle must resolve to a property window, and that window must
    // still be live, so a stale handle makes the caller return 0 instead of updating or moving a
    // dead window.
    VzPropWnd* w = VzPropWnd::FromHandle(handle);
    return w && w->HasLiveWindow() ? w : nullptr;
}

}  // namespace

VZ_API HANDLE vzCreateProps(HWND hWndParent) { return VzPropWnd::Create(hWndParent); }

VZ_API BOOL vzDeleteProps(HANDLE hProps) {
    // The handle is looked up without the live-window test, so a property window whose own window
    // is already gone can still be deleted.
    VzPropWnd* w = VzPropWnd::FromHandle(hProps);
    if (!w)
        return 0;
    VzPropWnd::Delete(w);
    return 1;
}

VZ_API BOOL vzPropsUpdate(HANDLE hProps, BOOL bRebuild) {
    VzPropWnd* w = LivePropWnd(hProps);
    if (!w)
        return 0;
    w->Update(bRebuild != 0);
    return 1;
}

VZ_API BOOL vzPropsResize(HANDLE hProps, int X, int Y, int Width, int Height) {
    VzPropWnd* w = LivePropWnd(hProps);
    if (!w)
        return 0;
    w->Resize(X, Y, Width, Height);
    return 1;
}

int32_t PropWindowPropPut(void* handle, int32_t id, int32_t kind) {
    VzPropWnd* w = VzPropWnd::FromHandle(handle);
    if (!w)
        return 0;
    // The host's value waits in the engine's shared exchange object, and kind tells FlagOf and
    // NumberOf how to read it.
    const VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case 11002:
        w->SetVisible(x.FlagOf(kind));
        return 1;
    case 11003:
        // A ratio the window refuses is reported as 0, unlike the shown flag, which reports 1 once
        // set.
        return w->SetSplitRatio(x.NumberOf(kind)) ? 1 : 0;
    default:
        return 0;
    }
}

int32_t PropWindowPropGet(void* handle, int32_t id) {
    VzPropWnd* w = VzPropWnd::FromHandle(handle);
    if (!w)
        return 0;
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case 11002:
        x.SetBool(w->Visible());
        return 1;
    case 11003:
        // The result goes into the exchange and not into the return value, which only says whether
        // the id was known.
        x.doubleValue = w->SplitRatio();
        return 1;
    default:
        return 0;
    }
}
