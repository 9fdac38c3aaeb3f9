#pragma once

// The handle check every view export shares: a null, freed or foreign handle, or a view whose system window
// is gone, sets error code 1 and gives the failure value; a good one sets 0.

#include <utility>

#include "api/api_frame.h"
#include "api/vizenta_types.h"
#include "view/view_window.h"

// The view behind a host's handle, with the error code set.
inline VzWindow* CheckedView(HANDLE handle) { return MainHandle(VzWindow::FromHandle(handle)); }

// Runs `op` on a checked view, held in use for the call: a view change tells the host, whose procedure may
// delete the view. `failure` for a bad handle; else op's result.
template <class R, class F>
R OnViewOr(R failure, HANDLE handle, F&& op) {
    return ApiGuard(failure, [&]() -> R {
        VzWindow* view = CheckedView(handle);
        if (!view)
            return failure;
        VzWindow::InUse inUse(view);
        return op(*view);
    });
}

template <class F>
BOOL OnView(HANDLE handle, F&& op) {
    return OnViewOr(BOOL{0}, handle, std::forward<F>(op));
}
