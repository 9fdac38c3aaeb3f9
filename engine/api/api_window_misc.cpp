// Zooming to an entity, running commands by id, asking whether a view may close, a message box over a view,
// attaching the command and property windows, the magnifier, and exports kept only for the interface.

#include "api/api_cmd_window.h"
#include "api/api_window_check.h"
#include "api/api_window_file.h"
#include "api/vizenta.h"
#include "dialogs/prop_window.h"
#include "database/entity.h"
#include "platform/window.h"
#include "view/view_window.h"

VZ_API BOOL vzWndZoomEnt(HANDLE hVzWnd, HANDLE hEnt, double Factor) {
    return OnView(hVzWnd, [&](VzWindow& v) {
        VzDbEntity* e = AsEntity(hEnt);
        if (!e || e->IsErased())
            return 0;
        e->UpdateIfChanged();
        VzDRect box{e->extents.x1, e->extents.y1, e->extents.x2, e->extents.y2};
        // Factors of 1, 0 and below, 100 and above show the entity's box as it is.
        if (Factor > 0 && Factor < 100 && Factor != 1)
            box = box.Scaled(Factor);
        // A locked view stays; an entity without extents shows the view's extents.
        v.UpdateFromBlock();
        v.ZoomWindow(box, true);
        return 1;
    });
}

VZ_API BOOL vzWndExeCommand(HANDLE hVzWnd, int idCommand, int Prm) {
    return OnView(hVzWnd, [&](VzWindow& v) {
        if (IsViewFileCommand(idCommand))
            return RunViewFileCommand(v, idCommand);
        // Zoom to the extents and to the page show the block as it is now.
        if (idCommand == 33 || idCommand == 34)
            v.UpdateFromBlock();
        return v.ExecuteCommand(idCommand, Prm) ? 1 : 0;
    });
}

VZ_API BOOL vzWndOnClose(HANDLE hVzWnd) {
    // A dead view never keeps the host from closing: 1 for a bad handle too.
    return OnViewOr(BOOL{1}, hVzWnd, [](VzWindow& v) {
        // The file keeps a picture of what the view showed for the recent-files list.
        v.SaveRecentPreview(false);
        if (v.RunningCommand()) {
            v.ExecuteCommand(1003, 0);
            return 0;
        }
        if (v.IsEditingBlock()) {
            v.CloseBlockEdit();
            return 0;
        }
        return 1;
    });
}

VZ_API int vzWndMessage(HANDLE hVzWnd, const char16_t* szText, UINT Type) {
    return OnViewOr(0, hVzWnd, [&](VzWindow& v) { return v.ShowMessage(HostText(szText), Type); });
}

VZ_API BOOL vzWndSetCmdwin(HANDLE hVzWnd, HANDLE hCmdwin) {
    return OnView(hVzWnd, [&](VzWindow& v) {
        // A handle that is no live command window is refused; null detaches.
        VzCmdWnd* cmd = nullptr;
        if (hCmdwin && !(cmd = AttachableCmdWindow(hCmdwin)))
            return 0;
        v.SetCommandWindow(cmd);
        return 1;
    });
}

// Links the view and the property window both ways and refreshes the window; null detaches. A view that
// had another property window lets it go (it shows nothing until bound again).
VZ_API BOOL vzWndSetProps(HANDLE hVzWnd, HANDLE hProps) {
    return OnView(hVzWnd, [&](VzWindow& v) {
        VzPropWnd* props = nullptr;
        if (hProps) {
            props = VzPropWnd::FromHandle(hProps);
            if (!props)
                return 0;
        }
        if (VzPropWnd* old = VzPropWnd::FromHandle(v.PropertyWindow()); old && old != props)
            old->Bind(nullptr);
        v.SetPropertyWindow(props);
        if (props)
            props->Bind(&v);
        return 1;
    });
}

VZ_API BOOL vzWndMagnifier(HANDLE hVzWnd, BOOL bOn, int Width, int Height, int Level, int Flags) {
    return OnView(hVzWnd, [&](VzWindow& v) {
        v.SetMagnifier(bOn != 0, Width, Height, Level, Flags);
        return 1;
    });
}

// Kept for the interface: they do nothing and answer 0.
VZ_API BOOL vzWndEmulator(HANDLE) { return 0; }
VZ_API BOOL vzGbrLoad(const char16_t*) { return 0; }
VZ_API BOOL vzGbrClose() { return 0; }
