// Geometry, visibility, texts, focus and family of engine windows.

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <vector>

#include "platform/dialog_impl.h"
#include "platform/window.h"
#include "platform/window_impl.h"

namespace {

// Resizes a widget, also one whose size the user cannot change (dialogs have a fixed size).
void ResizeWidget(VzWnd* wnd, int width, int height) {
    QWidget* widget = wnd->widget;
    // Callers pass an outer size less the frame, which can fall below zero: an outer width of 10
    // with a 16 pixel frame gives -6, raised to 0 here.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (wnd->control == VzControlType::Combo)
        height = widget->height();  // a combo box keeps the height of its edit; the rest was its list's
    // Equal limits mean a fixed size, and resize() would be held to it. Moving both limits changes
    // the size and keeps it fixed for the user.
    if (widget->minimumSize() == widget->maximumSize())
        widget->setFixedSize(width, height);
    else
        widget->resize(width, height);
}

// Records that a caller gave a dialog a position; for other windows it does nothing. SetWindowPos
// skips it under SWP_NOMOVE, so a mere resize leaves the mark alone.
void NotePlaced(VzWnd* wnd) {
    if (wnd->dialog)
        wnd->dialog->placed = true;
}

}  // namespace

// Takes the widget's own size from its framed size, so callers can turn outer sizes into the inner
// ones Qt's resize wants. A 300 x 200 widget framed as 316 x 239 gives 16 x 39; a child gives 0 x
// 0.
QSize FrameExtra(QWidget* widget) {
    if (!widget->isWindow())
        return QSize(0, 0);
    const QSize extra = widget->frameGeometry().size() - widget->size();
    return QSize(std::max(extra.width(), 0), std::max(extra.height(), 0));
}

QRect ClientScreenRect(VzWnd* wnd) {
    if (!wnd->widget)
        return QRect();
    return QRect(wnd->widget->mapToGlobal(QPoint(0, 0)), ClientSize(wnd));
}

// Compares the current geometry with what was last sent and sends WM_SIZE, then WM_MOVE, only for
// a difference, so repeated calls stay silent. Controls and windows being torn down get neither.
void ReportGeometry(VzWnd* wnd) {
    QWidget* widget = wnd->widget;
    if (!widget || wnd->kind == VzWndKind::Control || wnd->tearingDown)
        return;
    // The procedure may destroy the window while it handles either message, so wnd may be touched
    // after a dispatch only once this reference has been checked.
    const VzWndRef ref(wnd);
    const QSize size = ClientSize(wnd);
    if (size.width() != wnd->sentWidth || size.height() != wnd->sentHeight) {
        // Stored before the dispatch: if the handler causes another report, the same size compares
        // equal and is not sent again.
        wnd->sentWidth = size.width();
        wnd->sentHeight = size.height();
        const uint32_t kind = widget->isMaximized()   ? SIZE_MAXIMIZED
                              : widget->isMinimized() ? SIZE_MINIMIZED
                                                      : SIZE_RESTORED;
        DispatchMessage(wnd, WM_SIZE, kind, MAKELPARAM(size.width(), size.height()));
        if (!ref.Get() || !wnd->widget)
            return;
    }
    // A child reports its place in its parent; a top-level window reports the screen position of
    // its client corner, not of its frame.
    const QPoint position = wnd->isChild ? widget->pos() : widget->mapToGlobal(QPoint(0, 0));
    if (position.x() != wnd->sentX || position.y() != wnd->sentY) {
        wnd->sentX = position.x();
        wnd->sentY = position.y();
        DispatchMessage(wnd, WM_MOVE, 0, MAKELPARAM(position.x(), position.y()));
    }
}

bool GetClientRect(HWND window, VzRect* rect) {
    QWidget* widget = WidgetFromHandle(window);
    if (!widget || !rect)
        return false;
    const VzWnd* wnd = WndFromHandle(window);
    // A host widget has no VzWnd, so its full size counts as its client area.
    const QSize size = wnd ? ClientSize(wnd) : widget->size();
    *rect = VzRect{0, 0, size.width(), size.height()};
    return true;
}

bool GetWindowRect(HWND window, VzRect* rect) {
    QWidget* widget = WidgetFromHandle(window);
    if (!widget || !rect)
        return false;
    // Top-level windows include title bar and border here; a child has no frame, so its own
    // rectangle is mapped to the screen.
    if (widget->isWindow())
        *rect = VzRectOf(widget->frameGeometry());
    else
        *rect = VzRectOf(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
    return true;
}

// Works for engine windows and host widgets alike. With the client corner at (100, 80) on the
// screen, (5, 5) becomes (105, 85); ScreenToClient is the inverse.
bool ClientToScreen(HWND window, VzPoint* point) {
    QWidget* widget = WidgetFromHandle(window);
    if (!widget || !point)
        return false;
    const QPoint global = widget->mapToGlobal(QPoint(point->x, point->y));
    *point = VzPoint{global.x(), global.y()};
    return true;
}

bool ScreenToClient(HWND window, VzPoint* point) {
    QWidget* widget = WidgetFromHandle(window);
    if (!widget || !point)
        return false;
    const QPoint local = widget->mapFromGlobal(QPoint(point->x, point->y));
    *point = VzPoint{local.x(), local.y()};
    return true;
}

bool MoveWindow(HWND window, int x, int y, int width, int height, bool repaint) {
    VzWnd* wnd = WndFromHandle(window);
    if (!wnd)
        return false;
    QWidget* widget = wnd->widget;
    NotePlaced(wnd);
    // A shown window hears of its new place and size at once, and may end meanwhile.
    const VzWndRef ref(wnd);
    const QSize extra = FrameExtra(widget);
    // For a top-level window Qt's move() places the frame's corner, while resizing takes the inner
    // size. That is why only the size is corrected by the frame.
    widget->move(x, y);
    if (!ref.Get())
        return false;
    ResizeWidget(wnd, width - extra.width(), height - extra.height());
    if (!ref.Get())
        return false;
    // Done before the report, so that a WM_SIZE handler which draws finds the buffer already
    // matched to the new size.
    SyncBackBuffer(wnd);
    ReportGeometry(wnd);
    if (repaint && ref.Get() && wnd->widget)
        wnd->widget->update();
    // False also when the window was destroyed by a handler along the way.
    return ref.Get() != nullptr;
}

bool SetWindowMinimumSize(HWND window, int width, int height) {
    VzWnd* wnd = WndFromHandle(window);
    if (!wnd || !wnd->widget)
        return false;
    const QSize extra = FrameExtra(wnd->widget);
    // Qt's minimum applies to the area inside the frame, so the outer limits are reduced first.
    wnd->widget->setMinimumSize(std::max(width - extra.width(), 0), std::max(height - extra.height(), 0));
    return true;
}

bool SetWindowPos(HWND window, int x, int y, int width, int height, uint32_t flags) {
    VzWnd* wnd = WndFromHandle(window);
    if (!wnd)
        return false;
    QWidget* widget = wnd->widget;
    const VzWndRef ref(wnd);
    const QSize extra = FrameExtra(widget);
    if (!(flags & SWP_NOMOVE)) {
        NotePlaced(wnd);
        widget->move(x, y);
        if (!ref.Get())
            return false;
    }
    if (!(flags & SWP_NOSIZE)) {
        ResizeWidget(wnd, width - extra.width(), height - extra.height());
        if (!ref.Get())
            return false;
    }
    SyncBackBuffer(wnd);
    ReportGeometry(wnd);
    if (!ref.Get() || !wnd->widget)
        return false;
    // Showing comes after the geometry, so the window appears at its final place and size. If both
    // flags are given, hiding comes last and wins.
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(window, (flags & SWP_NOACTIVATE) ? SW_SHOWNOACTIVATE : SW_SHOW);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(window, SW_HIDE);
    return true;
}

bool ShowWindow(HWND window, int command) {
    VzWnd* wnd = WndFromHandle(window);
    if (!wnd)
        return false;
    QWidget* widget = wnd->widget;
    // Only the window's own hidden state counts: a child not hidden itself, inside a hidden
    // parent, answers true here but false from IsWindowVisible.
    const bool wasVisible = !widget->isHidden();
    const bool topLevel = widget->isWindow();
    switch (command) {
        case SW_HIDE:
            widget->hide();
            break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
            // Minimizing a child has no effect.
            if (topLevel)
                widget->showMinimized();
            break;
        case SW_SHOWMAXIMIZED:
            if (topLevel)
                widget->showMaximized();
            else
                widget->show();
            break;
        case SW_SHOWNOACTIVATE:
            // Set only around this one show(), so later shows activate the window as usual.
            widget->setAttribute(Qt::WA_ShowWithoutActivating, true);
            widget->show();
            widget->setAttribute(Qt::WA_ShowWithoutActivating, false);
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
            if (topLevel)
                widget->showNormal();
            else
                widget->show();
            break;
        // SW_SHOW and any command not listed above end here.
        default:
            widget->show();
            break;
    }
    return wasVisible;
}

bool IsWindowVisible(HWND window) {
    QWidget* widget = WidgetFromHandle(window);
    return widget && widget->isVisible();
}

bool EnableWindow(HWND window, bool enable) {
    VzWnd* wnd = WndFromHandle(window);
    if (!wnd)
        return false;
    // Qt also counts a widget as disabled when its parent is, so this can be true without an
    // earlier call for this window.
    const bool wasDisabled = !wnd->widget->isEnabled();
    wnd->widget->setEnabled(enable);
    return wasDisabled;
}

bool IsWindowEnabled(HWND window) {
    QWidget* widget = WidgetFromHandle(window);
    return widget && widget->isEnabled();
}

bool SetWindowText(HWND window, std::u16string_view text) {
    if (!WndFromHandle(window))
        return false;
    // The message carries a bare pointer with no length, and a string_view need not end in a null.
    // The copy outlives the call because SendMessage returns only after handling.
    const std::u16string terminated(text);
    return SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<intptr_t>(terminated.c_str())) != 0;
}

// Asks the window by messages, first for the length and then for the text, so a procedure that
// answers them itself decides the result.
std::u16string GetWindowText(HWND window) {
    if (!WndFromHandle(window))
        return {};
    const intptr_t length = SendMessage(window, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0)
        return {};
    std::vector<char16_t> buffer(static_cast<size_t>(length) + 1, 0);
    const intptr_t copied = SendMessage(window, WM_GETTEXT, buffer.size(), reinterpret_cast<intptr_t>(buffer.data()));
    // The count comes from the procedure and is not relied on: for length 5 the buffer holds 6
    // units, and an answer of 9 is cut to 5, a negative one to 0.
    return std::u16string(buffer.data(), static_cast<size_t>(std::clamp<intptr_t>(copied, 0, length)));
}

HWND GetParent(HWND window) {
    VzWnd* wnd = WndFromHandle(window);
    if (!wnd)
        return nullptr;
    if (wnd->parent)
        return wnd->parent;
    // A guarded pointer, so it gives null once the host widget is gone.
    return wnd->hostParent.data();
}

int GetDlgCtrlID(HWND window) {
    VzWnd* wnd = WndFromHandle(window);
    return wnd && wnd->isChild ? wnd->id : 0;
}

HWND GetFocus() {
    if (!QApplication::instance())
        return nullptr;
    return WndOfWidget(QApplication::focusWidget());
}

HWND SetFocus(HWND window) {
    const HWND previous = GetFocus();
    if (!window) {
        // A null handle takes the focus away only from an engine window; a host widget keeps its
        // focus.
        if (QWidget* focused = QApplication::focusWidget(); focused && WndOfWidget(focused))
            focused->clearFocus();
        return previous;
    }
    VzWnd* wnd = WndFromHandle(window);
    if (!wnd)
        return nullptr;
    QWidget* widget = wnd->widget;
    // Qt gives keyboard focus only within the active window, so a visible but inactive top-level
    // window is activated first.
    if (!widget->window()->isActiveWindow() && widget->window()->isVisible())
        widget->window()->activateWindow();
    widget->setFocus(Qt::OtherFocusReason);
    return previous;
}

HWND GetActiveWindow() {
    if (!QApplication::instance())
        return nullptr;
    return WndOwningWidget(QApplication::activeWindow());
}

int GetSystemMetrics(int index) {
    if (!QGuiApplication::instance())
        return 0;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Widget styles need a QApplication; under a plain QGuiApplication the fixed fallback values
    // below are used.
    const QStyle* style = QApplication::instance() ? QApplication::style() : nullptr;
    switch (index) {
        case SM_CXSCREEN: return screen ? screen->geometry().width() : 0;
        case SM_CYSCREEN: return screen ? screen->geometry().height() : 0;
        case SM_CXVSCROLL:
        case SM_CYHSCROLL: return style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 17;
        case SM_CYCAPTION: return style ? style->pixelMetric(QStyle::PM_TitleBarHeight) : 23;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK: return 4;
        case SM_CXDRAG:
        case SM_CYDRAG: return QApplication::instance() ? QApplication::startDragDistance() : 4;
        default: return 0;
    }
}
