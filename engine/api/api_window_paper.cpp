// The paper outline of a view: its place, its size (by paper id or by width and height) and whether it shows.

#include "api/api_window_check.h"
#include "api/vizenta.h"
#include "view/view_window.h"

VZ_API BOOL vzWndPaperSetPos(HANDLE hVzWnd, double X, double Y) {
    return OnView(hVzWnd, [&](VzWindow& v) { return v.SetPaperPosition(X, Y) ? 1 : 0; });
}

VZ_API BOOL vzWndPaperSetSize(HANDLE hVzWnd, int idPaperSize, BOOL bLandscape) {
    return OnView(hVzWnd, [&](VzWindow& v) { return v.SetPaperSizeById(idPaperSize, bLandscape != 0) ? 1 : 0; });
}

VZ_API BOOL vzWndPaperSetSize2(HANDLE hVzWnd, double Width, double Height) {
    return OnView(hVzWnd, [&](VzWindow& v) { return v.SetPaperSize(Width, Height) ? 1 : 0; });
}

VZ_API BOOL vzWndPaperEnable(HANDLE hVzWnd, BOOL bOn) {
    return OnView(hVzWnd, [&](VzWindow& v) {
        v.ShowPaper(bOn != 0);
        return 1;
    });
}
