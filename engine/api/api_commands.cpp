// Host-defined commands: vzCreateCommand, the exports that act on a running host command (vzCmdExit,
// vzCmdResetLastPt, vzCmdCursorText, vzCmdMessage) and the command properties 2001..2040.

#include "api/api_window_check.h"
#include "api/prop_families.h"
#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "commands/cmd_custom.h"
#include "commands/cmd_view.h"
#include "database/prop_exchange.h"

namespace {

// Runs `op` on the host command behind a handle, its view held in use for the call (the host's procedure,
// reached from a message box or an ended loop, may delete the view). 0 for a handle that is not a live
// host command; the error code is left as it is.
template <class R, class F>
R OnHostCommand(R failure, HANDLE handle, F&& op) {
    return ApiGuard(failure, [&]() -> R {
        CCmd_CUSTOM* command = CCmd_CUSTOM::FromHandle(handle);
        if (!command)
            return failure;
        VzWindow::InUse inUse(&command->View());
        return op(*command);
    });
}

bool InIdRange(int32_t id, int32_t first, int32_t count) { return id >= first && id < first + count; }

}  // namespace

VZ_API HANDLE vzCreateCommand(HANDLE hVzWnd, int idCommand, const char16_t* szName) {
    return OnViewOr(HANDLE{nullptr}, hVzWnd, [&](VzWindow& v) -> HANDLE {
        VzCmdView* view = VzCmdView::Of(&v);
        if (!view)
            return nullptr;
        CCmd_CUSTOM* command = CCmd_CUSTOM::Create(*view, idCommand, szName);
        return command ? static_cast<CBaseCmd*>(command) : nullptr;
    });
}

VZ_API BOOL vzCmdExit(HANDLE hCmd) {
    return OnHostCommand(BOOL{0}, hCmd, [](CCmd_CUSTOM& command) -> BOOL {
        command.Done();
        return 1;
    });
}

VZ_API BOOL vzCmdResetLastPt(HANDLE hCmd) {
    return OnHostCommand(BOOL{0}, hCmd, [](CCmd_CUSTOM& command) -> BOOL {
        command.ResetLastPoint();
        return 1;
    });
}

VZ_API BOOL vzCmdCursorText(HANDLE hCmdOrVzWnd, const char16_t* szText) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        // A command addresses its view; a view whose system window is already gone still takes the text.
        VzWindow* view = nullptr;
        if (CCmd_CUSTOM* command = CCmd_CUSTOM::FromHandle(hCmdOrVzWnd))
            view = &command->View();
        else
            view = VzWindow::FromHandleForDelete(hCmdOrVzWnd);
        if (!view)
            return 0;
        view->SetPromptText(szText);
        return 1;
    });
}

VZ_API int vzCmdMessage(HANDLE hCmd, const char16_t* szText, UINT Type) {
    return OnHostCommand(0, hCmd, [&](CCmd_CUSTOM& command) -> int { return command.Message(szText, Type); });
}

// ---- properties 2001..2040 ----

int32_t CommandPropGet(void* handle, int32_t id) {
    CCmd_CUSTOM* c = CCmd_CUSTOM::FromHandle(handle);
    if (!c)
        return 0;
    VzPropExchange& x = EnginePropExchange();
    if (InIdRange(id, vzapi::VZ_PROP_CMD_INT0, 10)) {
        x.intValue = c->Ints[static_cast<size_t>(id - vzapi::VZ_PROP_CMD_INT0)];
        return 1;
    }
    if (InIdRange(id, vzapi::VZ_PROP_CMD_FLOAT0, 10)) {
        x.doubleValue = c->Reals[static_cast<size_t>(id - vzapi::VZ_PROP_CMD_FLOAT0)];
        return 1;
    }
    if (InIdRange(id, vzapi::VZ_PROP_CMD_HANDLE0, 10)) {
        x.handle = c->Handles[static_cast<size_t>(id - vzapi::VZ_PROP_CMD_HANDLE0)];
        return 1;
    }
    VzCmdView& view = c->View();
    switch (id) {
    case vzapi::VZ_PROP_CMD_ID: x.intValue = c->Id; return 1;
    case vzapi::VZ_PROP_CMD_PARAM: x.intValue = c->StartParam; return 1;
    case vzapi::VZ_PROP_CMD_STEP: x.intValue = c->Step; return 1;
    case vzapi::VZ_PROP_CMD_WND: x.handle = static_cast<VzWindow*>(&view); return 1;
    case vzapi::VZ_PROP_CMD_HWND: x.handle = view.Window(); return 1;
    case vzapi::VZ_PROP_CMD_DRW: x.handle = c->Drawing(); return 1;
    case vzapi::VZ_PROP_CMD_BLOCK: x.handle = c->Block(); return 1;
    case vzapi::VZ_PROP_CMD_CROSSHAIR: x.SetBool(!c->CursorHidden); return 1;
    case vzapi::VZ_PROP_CMD_STR: x.SetText(c->Text()); return 1;
    default: return 0;
    }
}

int32_t CommandPropPut(void* handle, int32_t id) {
    CCmd_CUSTOM* c = CCmd_CUSTOM::FromHandle(handle);
    if (!c)
        return 0;
    const VzPropExchange& x = EnginePropExchange();
    if (InIdRange(id, vzapi::VZ_PROP_CMD_INT0, 10)) {
        c->Ints[static_cast<size_t>(id - vzapi::VZ_PROP_CMD_INT0)] = x.intValue;
        return 1;
    }
    if (InIdRange(id, vzapi::VZ_PROP_CMD_FLOAT0, 10)) {
        c->Reals[static_cast<size_t>(id - vzapi::VZ_PROP_CMD_FLOAT0)] = x.doubleValue;
        return 1;
    }
    if (InIdRange(id, vzapi::VZ_PROP_CMD_HANDLE0, 10)) {
        c->Handles[static_cast<size_t>(id - vzapi::VZ_PROP_CMD_HANDLE0)] = x.handle;
        return 1;
    }
    switch (id) {
    case vzapi::VZ_PROP_CMD_STEP: c->Step = x.intValue; return 1;
    case vzapi::VZ_PROP_CMD_CROSSHAIR: {
        VzWindow::InUse inUse(&c->View());
        if (x.boolValue)
            c->ShowCursor();
        else
            c->HideCursor();
        return 1;
    }
    case vzapi::VZ_PROP_CMD_STR: c->SetText(x.text); return 1;
    default: return 0;
    }
}
