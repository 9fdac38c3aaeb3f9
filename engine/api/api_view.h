#pragma once

// The shape every window export shares: the handle checked (a null, freed or foreign handle, or a view
// whose system window is gone, sets error code 1; a good one 0) and the view held in use for the call, so
// that a host procedure deleting the view from an event the call fired frees it only afterwards.

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "view/view_window.h"

inline VzWindow* CheckedView(HANDLE handle) { return MainHandle(VzWindow::FromHandle(handle)); }

// Runs `op` on a checked view held in use for the call. 0 for a bad handle; else op's result.
template <class F>
BOOL OnView(HANDLE handle, F&& op) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzWindow* view = CheckedView(handle);
        if (!view)
            return 0;
        VzWindow::InUse inUse(view);
        return op(*view);
    });
}
