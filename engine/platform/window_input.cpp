// Mouse capture and the window under the mouse, which SetCursor changes.

#include <QCursor>
#include <QWidget>

#include "platform/window.h"
#include "platform/window_impl.h"

namespace {

// Both windows are held as VzWndRef, so one destroyed in the meantime reads as null. `current` is
// the cursor last given to SetCursor, which returns it as the previous one.
struct MouseState {
    VzWndRef capture;
    VzWndRef over;  // the engine window the mouse moved over last
    HCURSOR current = nullptr;
};
MouseState mouse;

}  // namespace

HWND SetCapture(HWND window) {
    VzWnd* wnd = WndFromHandle(window);
    VzWnd* previous = mouse.capture.Get();
    // Capturing the same window again sends no message, and a stale handle leaves the capture as
    // it is.
    if (!wnd || wnd == previous)
        return previous;
    // Switched before WM_CAPTURECHANGED goes out, so a handler calling GetCapture already sees the
    // new window.
    mouse.capture = VzWndRef(wnd);
    // The toolkit sends every mouse event of the application to the grabbing widget.
    wnd->widget->grabMouse();
    if (previous) {
        DispatchMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<intptr_t>(wnd));
    }
    return previous;
}

bool ReleaseCapture() {
    VzWnd* previous = mouse.capture.Get();
    // Cleared before the message: a handler that calls ReleaseCapture again finds no capture and
    // sends nothing further.
    mouse.capture = VzWndRef();
    if (!previous)
        return true;
    if (previous->widget)
        previous->widget->releaseMouse();
    DispatchMessage(previous, WM_CAPTURECHANGED, 0, 0);
    return true;
}

HWND GetCapture() {
    return mouse.capture.Get();
}

// Unlike ReleaseCapture, this sends no WM_CAPTURECHANGED.
void ForgetCapture(VzWnd* wnd) {
    if (mouse.capture.Get() == wnd) {
        if (wnd->widget)
            wnd->widget->releaseMouse();
        mouse.capture = VzWndRef();
    }
}

void NoteMouseOver(VzWnd* wnd) {
    mouse.over = VzWndRef(wnd);
}

void ForgetMouseOver(VzWnd* wnd) {
    if (mouse.over.Get() == wnd)
        mouse.over = VzWndRef();
}

void ApplyCursor(VzWnd* wnd, HCURSOR cursor) {
    if (!wnd || !wnd->widget)
        return;
    wnd->shownCursor = cursor;
    if (!cursor) {
        wnd->widget->setCursor(Qt::BlankCursor);
        return;
    }
    if (const QCursor* shape = CursorOf(cursor))
        wnd->widget->setCursor(*shape);
}

HCURSOR SetCursor(HCURSOR cursor) {
    if (cursor && !CursorOf(cursor))
        return mouse.current;  // not a cursor of ours
    const HCURSOR previous = mouse.current;
    mouse.current = cursor;
    VzWnd* target = mouse.capture.Get();
    // The capturing window goes first, since it gets the mouse events even while the pointer is
    // over another window.
    if (!target)
        target = mouse.over.Get();
    ApplyCursor(target, cursor);
    return previous;
}

// Leaves `mouse.current` alone, so the next SetCursor still returns the cursor set by the
// SetCursor before it.
bool SetWindowCursor(HWND window, HCURSOR cursor) {
    VzWnd* wnd = WndFromHandle(window);
    if (!wnd || (cursor && !CursorOf(cursor)))
        return false;
    ApplyCursor(wnd, cursor);
    return true;
}

HCURSOR GetWindowCursor(HWND window) {
    const VzWnd* wnd = WndFromHandle(window);
    return wnd ? wnd->shownCursor : nullptr;
}
