// The command window: vzCreateCmdwin, vzCmdwinUpdate, vzCmdwinResize and its shown flag (window property
// 11001). None of them changes the engine error code. A command window lives as long as its frame window:
// there is no delete function, the window and the object go together with the parent (or when the host
// destroys the frame), and a handle of one that is gone is refused.

#include "api/api_cmd_window.h"

#include "api/api_frame.h"
#include "api/prop_dispatch.h"
#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "dialogs/cmd_window.h"
#include "platform/window.h"
#include "view/view_window.h"

namespace {

// A command window whose frame still exists; null for anything else.
VzCmdWnd* LiveCmdWindow(const void* handle) {
    VzCmdWnd* cmd = VzCmdWnd::FromHandle(handle);
    return cmd && cmd->Frame() && IsWindow(cmd->Frame()) ? cmd : nullptr;
}

// What the views ask of the command window attached to them.
bool HookIsShown(void* window) {
    const VzCmdWnd* cmd = VzCmdWnd::FromHandle(window);
    return cmd && cmd->Visible();
}
void HookSetPrompt(void* window, const char16_t* text) {
    if (VzCmdWnd* cmd = VzCmdWnd::FromHandle(window))
        cmd->SetPrompt(text);
}
void HookSetTypedText(void* window, std::u16string_view text) {
    if (VzCmdWnd* cmd = VzCmdWnd::FromHandle(window))
        cmd->SetTypedText(text);
}
void HookSetHistory(void* window, std::u16string_view text) {
    if (VzCmdWnd* cmd = VzCmdWnd::FromHandle(window))
        cmd->SetHistory(text);
}
std::u16string HookComposeLine(void* window) {
    const VzCmdWnd* cmd = VzCmdWnd::FromHandle(window);
    return cmd ? cmd->ComposeLine() : std::u16string();
}

constexpr VzWindow::CmdWindowHooks kHooks{&HookIsShown, &HookSetPrompt, &HookSetTypedText, &HookSetHistory,
                                          &HookComposeLine};

}  // namespace

VZ_API HANDLE vzCreateCmdwin(HWND hWndParent, int X, int Y, int Width, int Height) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        // Only an engine window or a live host widget can hold the window.
        if (!hWndParent || (!IsWindow(hWndParent) && !IsHostWindow(hWndParent)))
            return nullptr;
        VzWindow::SetCmdWindowHooks(&kHooks);
        return VzCmdWnd::Create(X, Y, Width, Height, hWndParent);
    });
}

VZ_API BOOL vzCmdwinUpdate(HANDLE hCmdwin) {
    return ApiGuard(BOOL{0}, [&] {
        VzCmdWnd* cmd = LiveCmdWindow(hCmdwin);
        if (!cmd)
            return 0;
        cmd->SetPrompt(nullptr);
        return 1;
    });
}

VZ_API BOOL vzCmdwinResize(HANDLE hCmdwin, int X, int Y, int Width, int Height) {
    return ApiGuard(BOOL{0}, [&] {
        VzCmdWnd* cmd = LiveCmdWindow(hCmdwin);
        if (!cmd)
            return 0;
        // A hidden window keeps its place; the answer is 1 all the same.
        cmd->Move(X, Y, Width, Height);
        return 1;
    });
}

int32_t CmdWindowPropPut(void* handle, int32_t id) {
    VzCmdWnd* cmd = VzCmdWnd::FromHandle(handle);
    if (!cmd || id != vzapi::VZ_PROP_CMDWIN_SHOW)
        return 0;
    cmd->SetVisible(EnginePropExchange().intValue != 0);
    return 1;
}

int32_t CmdWindowPropGet(void* handle, int32_t id) {
    const VzCmdWnd* cmd = VzCmdWnd::FromHandle(handle);
    if (!cmd || id != vzapi::VZ_PROP_CMDWIN_SHOW)
        return 0;
    VzPropExchange& x = EnginePropExchange();
    x.boolValue = cmd->Visible();
    x.intValue = cmd->Visible() ? 1 : 0;
    return 1;
}

VzCmdWnd* AttachableCmdWindow(const void* handle) { return LiveCmdWindow(handle); }
