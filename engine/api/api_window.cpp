// The host's view windows: vzCreateWindow, vzDeleteWindow and the vzWnd... / vzCoord... exports that
// size, repaint, zoom and pan a view and convert between its pixels and drawing coordinates. Every
// export that takes a view checks the handle first: a null, freed or foreign handle, or a view whose
// system window is gone, sets error code 1 and gives the failure value; a good one sets 0. Those that
// repaint, size or zoom first bring the displayed block up to date (its extents may have changed).

#include "api/api_window_check.h"
#include "api/vizenta.h"
#include "commands/cmd_view.h"
#include "database/events_view.h"
#include "platform/window.h"
#include "view/view_window.h"

VZ_API HANDLE vzCreateWindow(HWND hWndParent, int Flags) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzWindow* view = VzCmdView::Create(hWndParent, Flags);
        if (!view) {
            SetErrorCode(kVzErrWrongObject);
            return nullptr;
        }
        {
            VzWindow::InUse inUse(view);
            // The host adds its commands to the new view, then hears of its first view.
            FireAddCommands(view);
            if (view->IsValid())
                view->ZoomExtents();
        }
        if (!VzWindow::FromHandle(view))  // deleted by the host while it heard of the new view
            return nullptr;
        view->RestoreFocus();
        SetErrorCode(kVzErrNone);
        ClearLoaderMessage();
        return view;
    });
}

VZ_API BOOL vzDeleteWindow(HANDLE hVzWnd) {
    return ApiGuard(BOOL{0}, [&] {
        VzWindow* view = VzWindow::FromHandleForDelete(hVzWnd);
        if (!view)
            return 0;
        VzWindow::Delete(view);
        return 1;
    });
}

VZ_API BOOL vzWndResize(HANDLE hVzWnd, int X, int Y, int Width, int Height) {
    return OnView(hVzWnd, [&](VzWindow& v) {
        v.UpdateFromBlock();
        return v.Resize(X, Y, Width, Height);
    });
}

VZ_API BOOL vzWndRedraw(HANDLE hVzWnd) {
    return OnView(hVzWnd, [](VzWindow& v) {
        v.UpdateFromBlock();
        v.Redraw();
        return 1;
    });
}

VZ_API BOOL vzWndSetExtents(HANDLE hVzWnd, double X0, double Y0, double X1, double Y1) {
    return OnView(hVzWnd, [&](VzWindow& v) {
        const VzDRect box{X0, Y0, X1, Y1};
        if (!box.IsFinite())
            return 0;
        v.SetExtents(box.Ordered());
        return 1;
    });
}

VZ_API BOOL vzWndZoomRect(HANDLE hVzWnd, double X0, double Y0, double X1, double Y1) {
    return OnView(hVzWnd, [&](VzWindow& v) {
        v.UpdateFromBlock();
        v.ZoomRect(X0, Y0, X1, Y1);
        return 1;
    });
}

VZ_API BOOL vzWndZoomScale(HANDLE hVzWnd, double Factor) {
    return OnView(hVzWnd, [&](VzWindow& v) {
        v.UpdateFromBlock();
        v.ZoomByFactor(Factor, false, 0, 0);
        return 1;
    });
}

VZ_API BOOL vzWndZoomMove(HANDLE hVzWnd, double dX, double dY) {
    return OnView(hVzWnd, [&](VzWindow& v) {
        v.UpdateFromBlock();
        v.Pan(dX, dY);
        return 1;
    });
}

VZ_API BOOL vzWndZoomPos(HANDLE hVzWnd, double X, double Y, double UnitsPerPixel) {
    return OnView(hVzWnd, [&](VzWindow& v) {
        v.UpdateFromBlock();
        v.ZoomCenterScale(X, Y, UnitsPerPixel);
        return 1;
    });
}

namespace {

BOOL CoordToDrawing(HANDLE handle, int px, int py, double* x, double* y) {
    return OnView(handle, [&](VzWindow& v) {
        if (!x || !y)
            return 0;
        const VzDPoint p = v.PixelToDrawing(px, py);
        *x = p.x;
        *y = p.y;
        return 1;
    });
}

BOOL CoordFromDrawing(HANDLE handle, double x, double y, int* px, int* py) {
    return OnView(handle, [&](VzWindow& v) {
        if (!px || !py)
            return 0;
        const VzPixelPoint p = v.DrawingToPixel(x, y);
        *px = p.x;
        *py = p.y;
        return 1;
    });
}

}  // namespace

VZ_API BOOL vzWndCoordToDrw(HANDLE hVzWnd, int PixelX, int PixelY, double* pX, double* pY) {
    return CoordToDrawing(hVzWnd, PixelX, PixelY, pX, pY);
}

VZ_API BOOL vzCoordWndToDrw(HANDLE hVzWnd, int PixelX, int PixelY, double* pX, double* pY) {
    return CoordToDrawing(hVzWnd, PixelX, PixelY, pX, pY);
}

VZ_API BOOL vzWndCoordFromDrw(HANDLE hVzWnd, double X, double Y, int* pPixelX, int* pPixelY) {
    return CoordFromDrawing(hVzWnd, X, Y, pPixelX, pPixelY);
}

VZ_API BOOL vzCoordDrwToWnd(HANDLE hVzWnd, double X, double Y, int* pPixelX, int* pPixelY) {
    return CoordFromDrawing(hVzWnd, X, Y, pPixelX, pPixelY);
}
