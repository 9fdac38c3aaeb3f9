// The view's message dispatch: focus, painting, scroll bars, middle-button pan, wheel zoom, timers and
// commands. Mouse and key input the view does not handle itself goes to the input slots, which the
// command and selection layers fill in.

#include <cstdlib>

#include "database/events.h"
#include "platform/window.h"
#include "view/view_window.h"

VzWindow* VzWindow::focusedView_ = nullptr;

VzWindow* VzWindow::FocusedView() { return focusedView_; }

bool VzWindow::OnKeyDown(uintptr_t, intptr_t) { return false; }
void VzWindow::OnMouseMove(uintptr_t, int32_t x, int32_t y, bool) {
    // The one piece of mouse-move handling the view owns: a middle-button pan drag.
    if (panning_ && (x != previousPixel_.x || y != previousPixel_.y)) {
        const double s = UnitsPerPixel();
        const double dx = double(previousPixel_.x - x) * s, dy = double(y - previousPixel_.y) * s;
        previousPixel_ = {x, y};
        Pan(dx, dy);
    }
}
void VzWindow::OnLButtonDown(uintptr_t, int32_t, int32_t) {}
void VzWindow::OnLButtonUp(int32_t, int32_t) {}
void VzWindow::OnLButtonDblClk(int32_t, int32_t) {}
void VzWindow::OnRButtonDown(int32_t, int32_t) {}
void VzWindow::OnRButtonUp() {}

bool VzWindow::OnCommand(int32_t id) { return RunViewCommand(id) || RunBlockCommand(id); }

bool VzWindow::RunViewCommand(int32_t id) {
    if (id < 31 || id > 40)
        return false;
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
    case 38: PanThird(2); break;
    case 39: PanThird(1); break;
    case 40: PanThird(3); break;
    default: break;
    }
    UpdateScrollBars();
    Redraw();
    return true;
}

bool VzWindow::OnTimer(uintptr_t id) {
    if (id != kTimerHover)
        return false;
    // The hover timer runs from the start of a command until the cursor is first seen inside the view
    // (the last position the mouse reported, while it has not left the window).
    const VzPixelPoint p = previousPixel_;
    if (!mouseOutside_ && p.x > 0 && p.x < int32_t(state().clientWidth) && p.y > 0 && p.y < int32_t(state().clientHeight)) {
        KillTimer(window_, kTimerHover);
        if (VzEventRecord* record = BeginEvent(VZ_EVENT_HOVER)) {
            record->window = this;
            CallEvent(record);
        }
    }
    return true;
}

bool ViewMessageHandler(VzWindow* view, HWND hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!view || !view->IsValid() || (hwnd && hwnd != view->window_))
        return false;
    if (view->inputMode_ == VzWindow::kInputPaintOnly && message != WM_PAINT)
        return false;
    // The host's event procedures may delete the view while it handles the message.
    VzWindow::InUse inUse(view);
    const int32_t x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    switch (message) {
    case WM_SETFOCUS:
        view->hasFocus_ = true;
        VzWindow::focusedView_ = view;
        EngineEventState().currentWindow = view;
        return true;
    case WM_KILLFOCUS:
        view->hasFocus_ = false;
        if (VzWindow::focusedView_ == view)
            VzWindow::focusedView_ = nullptr;
        return true;
    case WM_PAINT: {
        VzDC* dc = BeginPaint(hwnd, nullptr);
        if (dc)
            view->Paint(*dc);
        EndPaint(hwnd);
        view->InvalidateFrames();
        if (!view->mouseOutside_)
            view->OnMouseMove(0, view->previousPixel_.x, view->previousPixel_.y, true);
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
        view->mouseOutside_ = false;
        view->NoteCursor(x, y);
        view->OnMouseMove(wParam, x, y, false);
        if (!view->panning_)
            view->previousPixel_ = {x, y};
        return true;
    case WM_LBUTTONDOWN:
        if (!view->TakePickedPoint(x, y))
            view->OnLButtonDown(wParam, x, y);
        return true;
    case WM_LBUTTONUP:
        view->OnLButtonUp(x, y);
        return true;
    case WM_LBUTTONDBLCLK:
        view->OnLButtonDblClk(x, y);
        return true;
    case WM_RBUTTONDOWN:
        view->OnRButtonDown(x, y);
        return true;
    case WM_RBUTTONUP:
        view->OnRButtonUp();
        return true;
    case WM_MBUTTONDOWN:
        if (!view->hasFocus_)
            SetFocus(hwnd);
        view->previousPixel_ = {x, y};
        view->panning_ = true;
        SetCapture(hwnd);
        return true;
    case WM_MBUTTONUP:
        if (view->panning_) {
            view->panning_ = false;
            view->UpdateScrollBars();
            view->Redraw();
            ReleaseCapture();
        }
        return true;
    case WM_MBUTTONDBLCLK:
        view->ZoomExtents();
        return true;
    case WM_MOUSEWHEEL: {
        view->PushView(VzWindow::kPushWheel);
        VzPoint p{x, y};  // screen coordinates
        if (ScreenToClient(hwnd, &p) && view->PtInClient(p.x, p.y)) {
            const int16_t turn = static_cast<int16_t>(HIWORD(wParam));
            const VzDPoint at = view->PixelToDrawing(p.x, p.y);
            view->ZoomByFactor(turn > 0 ? VzWindow::kZoomStep : 1 / VzWindow::kZoomStep, true, at.x, at.y);
            view->UpdateScrollBars();
            view->Redraw();
        }
        return true;
    }
    case WM_MOUSELEAVE:
        view->mouseOutside_ = true;
        return true;
    default:
        return false;
    }
}
