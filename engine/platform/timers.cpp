// Window timers: WM_TIMER(id) to the window's procedure at each period.

#include <QTimer>

#include <algorithm>

#include "platform/window.h"
#include "platform/window_impl.h"

// Setting an id that is already running restarts its timer with the new period; 0 is kept as the
// failure result.
uintptr_t SetTimer(HWND window, uintptr_t id, unsigned milliseconds) {
    VzWnd* wnd = WndFromHandle(window);
    if (!wnd || id == 0)
        return 0;
    // Indexing creates a null entry for a new id, which the next test fills.
    QTimer*& timer = wnd->timers[id];
    if (!timer) {
        timer = new QTimer(wnd->widget);
        const VzWndRef ref(wnd);
        QObject::connect(timer, &QTimer::timeout, timer, [ref, id] {
            if (VzWnd* target = ref.Get())
                DispatchMessage(target, WM_TIMER, id, 0);
        });
    }
    // The toolkit takes a signed period, so 0xFFFFFFFF is cut to 0x7FFFFFFF instead of turning
    // negative.
    timer->start(static_cast<int>(std::min<unsigned>(milliseconds, 0x7FFFFFFF)));
    return id;
}

bool KillTimer(HWND window, uintptr_t id) {
    VzWnd* wnd = WndFromHandle(window);
    if (!wnd)
        return false;
    const auto it = wnd->timers.find(id);
    if (it == wnd->timers.end())
        return false;
    it->second->stop();
    // Deletion waits for the event loop, because a WM_TIMER handler may kill the very timer that
    // is calling it.
    it->second->deleteLater();
    wnd->timers.erase(it);
    return true;
}

void KillAllTimers(VzWnd* wnd) {
    for (auto& [id, timer] : wnd->timers) {
        timer->stop();
        timer->deleteLater();
    }
    wnd->timers.clear();
}
