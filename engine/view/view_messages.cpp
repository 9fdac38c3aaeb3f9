// The view's message dispatch: focus, cursor, painting, scroll bars, middle-button pan, wheel zoom, timers
// and commands. Mouse, key and command input goes on to the handlers of view_input.cpp.

#include "database/events.h"
#include "platform/window.h"
#include "view/view_window.h"

// Takes the window messages and command numbers of a view and turns them into calls on that view.
// ViewMessageHandler first refuses messages the view must not see, then keeps the view in use
// while one switch case runs; true means the message was dealt with. Focus messages keep the
// process-wide focusedView_ and the event state's currentWindow in step. Scrolling, wheel zoom and
// the zoom and pan commands share one order: push the view, change it, update the scroll bars,
// redraw.
VzWindow* VzWindow::focusedView_ = nullptr;

VzWindow* VzWindow::FocusedView() { return focusedView_; }

// Ids 501 to 511 that are listed open a dialog and return its result at once, with no push and no
// redraw. Ids 31 to 40 share the push before the switch and the refresh after it; other ids give
// false.
bool VzWindow::RunViewCommand(int32_t id) {
    if (id == 501)  // the Layers dialog, for the drawing
        return RunLayersDialog(nullptr);
    if (id == 505)  // the Linetypes manager
        return RunLinetypesDialog();
    if (id == 507)  // the text styles manager
        return RunTextStylesDialog();
    if (id == 511)  // the point styles manager
        return RunPointStylesDialog();
    if (id < 31 || id > 40)
        return false;
    // 35 goes back to an earlier view; pushing the present one first would put it on top of the
    // entry to return to.
    if (id != 35)
        PushView(kPushCommand);
    switch (id) {
    case 31: ZoomByFactor(kZoomStep, false, 0, 0); break;
    case 32: ZoomByFactor(1 / kZoomStep, false, 0, 0); break;
    case 33: ZoomExtents(); break;
    case 34: ZoomPage(); break;
    case 35: ZoomPrevious(); break;
    case 36: ZoomLimits(); break;
    case 37: PanThird(0); break;
    // The arguments do not follow the ids: 38 passes 2 and 39 passes 1.
    case 38: PanThird(2); break;
    case 39: PanThird(1); break;
    case 40: PanThird(3); break;
    default: break;
    }
    UpdateScrollBars();
    Redraw();
    return true;
}

bool ViewMessageHandler(VzWindow* view, HWND hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // A null hwnd passes this test; only a different window is refused.
    if (!view || !view->IsValid() || (hwnd && hwnd != view->window_))
        return false;
    if (view->inputMode_ == VzWindow::kInputPaintOnly && message != WM_PAINT)
        return false;
    // The host's event procedures may delete the view while it handles the message.
    VzWindow::InUse inUse(view);
    // Signed words: 0xFFFB is -5, as happens left of the window during a captured drag. Messages
    // without a point in lParam ignore both values.
    const int32_t x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    switch (message) {
    case WM_SETFOCUS:
        view->hasFocus_ = true;
        if (!view->CommandRunning())
            view->pickState_ = view->editMode_ ? 1 : 0;
        VzWindow::focusedView_ = view;
        EngineEventState().currentWindow = view;
        return true;
    case WM_KILLFOCUS:
        view->hasFocus_ = false;
        view->pickState_ = 0;
        // Cleared only while it still names this view, so that another view's entry survives a
        // late message.
        if (VzWindow::focusedView_ == view)
            VzWindow::focusedView_ = nullptr;
        if (EngineEventState().currentWindow == view)
            EngineEventState().currentWindow = nullptr;
        return true;
    case WM_SETCURSOR:
        // The view shows its own cursor (or none) over its client area.
        if (LOWORD(lParam) != HTCLIENT)
            return false;
        view->ApplyCursor();
        return true;
    case WM_PAINT: {
        VzDC* dc = BeginPaint(hwnd, nullptr);
        if (dc)
            view->Paint(*dc);
        EndPaint(hwnd);
        view->InvalidateFrames();
        // The paint has covered whatever the last mouse move drew, so that move is replayed at the
        // last cursor pixel, unless the mouse has left.
        if (!view->mouseOutside_)
            view->OnMouseMove(0, view->cursorPixel_.x, view->cursorPixel_.y, true);
        return true;
    }
    case WM_ERASEBKGND:
        return true;  // the paint covers every pixel
    case WM_KEYDOWN:
        view->OnKeyDown(wParam, lParam);
        return true;
    case WM_COMMAND:
        return view->OnCommand(LOWORD(wParam));
    case WM_TIMER:
        return view->OnTimer(wParam);
    case WM_HSCROLL:
    case WM_VSCROLL: {
        const bool vertical = message == WM_VSCROLL;
        const int32_t code = LOWORD(wParam);
        const VzWindow::ScrollInfo& bar = vertical ? view->vscroll_ : view->hscroll_;
        // Only the thumb codes carry a position: with the bar at 100 and a thumb at 130 the delta
        // is 30. Other codes pass 0.
        const int32_t delta = code == VzWindow::kThumbPosition || code == VzWindow::kThumbTrack
                                  ? HIWORD(wParam) - bar.pos
                                  : 0;
        view->PushView(vertical ? VzWindow::kPushVScroll : VzWindow::kPushHScroll);
        view->ScrollByRequest(vertical, code, delta);
        view->UpdateScrollBars();
        view->Redraw();
        return true;
    }
    case WM_MOUSEMOVE:
        view->OnMouseMove(wParam, x, y, false);
        return true;
    case WM_LBUTTONDOWN:
        view->OnLButtonDown(wParam, x, y);
        return true;
    case WM_LBUTTONUP:
        view->OnLButtonUp(wParam, x, y);
        return true;
    case WM_LBUTTONDBLCLK:
        view->OnLButtonDblClk(wParam, x, y);
        return true;
    case WM_RBUTTONDOWN:
        view->OnRButtonDown(wParam, x, y);
        return true;
    case WM_RBUTTONUP:
        view->OnRButtonUp(wParam);
        return true;
    case WM_MBUTTONDOWN:
        if (!view->hasFocus_)
            view->RestoreFocus();
        view->StartPan(x, y);
        return true;
    case WM_MBUTTONUP:
        if (view->panning_)
            view->EndPan();
        return true;
    case WM_CAPTURECHANGED:
        // Another window took the mouse (a menu, a box, the host): the drag cannot go on.
        if (view->panning_ && reinterpret_cast<HWND>(lParam) != hwnd)
            view->EndPan();
        return true;
    case WM_MBUTTONDBLCLK:
        view->ZoomExtents();
        return true;
    case WM_MOUSEWHEEL: {
        view->PushView(VzWindow::kPushWheel);
        VzPoint p{x, y};  // screen coordinates
        if (ScreenToClient(hwnd, &p) && view->PtInClient(p.x, p.y)) {
            // The high word is signed: a backward turn of -120 arrives as 65416 and would zoom in
            // without the cast. Only the sign is used, so each message is one step.
            const int16_t turn = static_cast<int16_t>(HIWORD(wParam));
            const VzDPoint at = view->PixelToDrawing(p.x, p.y);
            view->ZoomByFactor(turn > 0 ? VzWindow::kZoomStep : 1 / VzWindow::kZoomStep, true, at.x, at.y);
            view->UpdateScrollBars();
            view->Redraw();
        }
        return true;
    }
    case WM_MOUSELEAVE:
        // Keeps WM_PAINT from replaying a mouse move and drawing the overlay again.
        view->mouseOutside_ = true;
        view->EraseCursorOverlay();
        return true;
    default:
        return false;
    }
}
