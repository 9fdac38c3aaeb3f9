// The host's progress box: vzProgressCreate, vzProgressSetText, vzProgressStart, vzProgressSetPos,
// vzProgressInc and vzProgressDelete.

#include "api/api_progress.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "dialogs/popup_window.h"
#include "foundation/lang_table.h"
#include "platform/window.h"

namespace {

VzHostProgressState g_hostProgress;
bool g_closeAtExitRegistered = false;

// Registered after the first box opened, so that it runs before the platform layer's own state (made
// with that first window) is torn down at exit or when the library is unloaded.
void CloseBoxAtExit() { g_hostProgress.box.Close(); }

void RegisterCloseAtExit() {
    if (g_closeAtExitRegistered)
        return;
    g_closeAtExitRegistered = std::atexit(CloseBoxAtExit) == 0;
}

}  // namespace

VzHostProgressState& HostProgressState() { return g_hostProgress; }

void HostProgressFollowsPicture(uint64_t done, uint64_t total) {
    VzProgressBox& box = g_hostProgress.box;
    if (!box.IsOpen() || box.CountMode() || total == 0)
        return;
    const int64_t span = box.High() - box.Low();
    const int64_t at = box.Low() + static_cast<int64_t>(static_cast<double>(span) * (static_cast<double>(std::min(done, total)) / static_cast<double>(total)));
    // A step that moves no further (a decoder working on what it has read) still keeps the box painted.
    if (!(at > box.Position() && at < box.High() && box.SetPos(at)))
        box.KeepShown();
}

VZ_API BOOL vzProgressCreate(HANDLE hParent, int Width, int Height, const char16_t* szCaption) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzHostProgressState& s = g_hostProgress;
        if (s.box.IsOpen())
            return 0;
        HWND parent = LiveWindowOrNull(hParent);
        if (hParent && !parent) {
            SetErrorCode(kVzErrWrongObject);
            return 0;
        }
        SetErrorCode(kVzErrNone);
        if (!parent)
            parent = GetActiveWindow();
        if (!s.box.Open(parent, Width, Height, TranslateHashText(HostText(szCaption))))
            return 0;
        s.parent = parent;
        RegisterCloseAtExit();
        return 1;
    });
}

VZ_API BOOL vzProgressSetText(const char16_t* szText) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        g_hostProgress.box.SetText(TranslateHashText(HostText(szText)));
        return 1;
    });
}

VZ_API BOOL vzProgressStart(int A, int B) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        g_hostProgress.box.SetRange(A, B);
        return 1;
    });
}

VZ_API BOOL vzProgressSetPos(int Pos) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL { return g_hostProgress.box.SetPos(Pos) ? 1 : 0; });
}

VZ_API BOOL vzProgressInc() {
    return ApiGuard(BOOL{0}, [&]() -> BOOL { return g_hostProgress.box.Step() ? 1 : 0; });
}

VZ_API BOOL vzProgressDelete() {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzHostProgressState& s = g_hostProgress;
        if (!s.box.IsOpen())
            return 0;
        HWND parent = s.parent;
        s.parent = nullptr;
        s.box.Close();
        // The parent takes the focus last, after the window that had it when the box opened.
        if (LiveWindowOrNull(parent))
            SetFocus(parent);
        return 1;
    });
}
