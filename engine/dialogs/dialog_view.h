#pragma once

// What a dialog needs of the view window it runs for.
//
// The view window is built later; until then, and for callers without a view (the table managers, the
// exports, tests), runners take a pointer to this small record, which may be null. A view fills one with
// itself and passes it:
//   window       the view's window, the dialog's parent;
//   drawing      the drawing the view shows: its angle settings and colours apply (may be null);
//   eventWindow  the handle the host knows the view by, given as the window of the Help event;
//   foreground   the view's foreground colour, in which palette colour 7 is drawn;
//   restoreFocus gives the view the keyboard focus back when the dialog has closed (may be empty).

#include <functional>

#include "platform/win_defs.h"

class VzDrawing;
class VzDbBlock;

struct VzDialogView {
    HWND window = nullptr;
    VzDrawing* drawing = nullptr;
    void* eventWindow = nullptr;
    COLORREF foreground = RGB(255, 255, 255);
    // The view's background and cursor colours, for previews drawn as the view would draw them.
    COLORREF background = RGB(0, 0, 0);
    COLORREF cursor = RGB(255, 255, 255);
    std::function<void()> restoreFocus;
    // The block the view displays (may be null), and what the view does after a dialog changed that
    // block: re-read it and redraw, zooming to its extents when asked.
    VzDbBlock* displayedBlock = nullptr;
    std::function<void(bool zoomExtents)> blockChanged;
    // Whether the view marks its block's base point, and how a dialog sets that (and redraws the view).
    bool basePointShown = true;
    std::function<void(bool shown)> showBasePoint;
};

// The pieces of a view that may be null, read safely.
inline HWND DialogViewWindow(const VzDialogView* view) { return view ? view->window : nullptr; }
inline VzDrawing* DialogViewDrawing(const VzDialogView* view) { return view ? view->drawing : nullptr; }
inline void* DialogViewEventWindow(const VzDialogView* view) { return view ? view->eventWindow : nullptr; }
inline void RestoreDialogViewFocus(const VzDialogView* view) {
    if (view && view->restoreFocus)
        view->restoreFocus();
}
