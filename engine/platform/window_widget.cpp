// The widget of engine windows and dialogs: the toolkit's events become the window's messages.

#include "platform/window_widget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWheelEvent>

#include "platform/window_impl.h"

namespace {

// The toolkit's button state is the one after the event: a left press includes MK_LBUTTON, and its
// release no longer does.
uintptr_t MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    uintptr_t flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

// The button-down message of a button; 0 for buttons Windows windows do not hear of.
uint32_t ButtonDownMessage(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton: return WM_LBUTTONDOWN;
        case Qt::RightButton: return WM_RBUTTONDOWN;
        case Qt::MiddleButton: return WM_MBUTTONDOWN;
        default: return 0;
    }
}

// Asks the window whether the point is its own (a window answering HTNOWHERE ignores the mouse). A
// window with the capture is not asked.
bool WindowTakesMouse(VzWnd* wnd, const QPoint& global) {
    // Dialogs are not asked either; they take the mouse wherever it is over them.
    if (wnd->kind != VzWndKind::Window || GetCapture() == wnd)
        return true;
    const intptr_t hit = DispatchMessage(wnd, WM_NCHITTEST, 0, MAKELPARAM(global.x(), global.y()));
    return hit != HTNOWHERE && hit != HTTRANSPARENT;
}

// Common path of presses, releases, double clicks and moves. An ignored event goes on to the
// parent widget, which is how a window that declines the mouse lets its parent have it. Both
// messages sent before the last may destroy the window, hence the checks of `ref`.
void DeliverMouse(QWidget* widget, QMouseEvent* event, uint32_t message) {
    VzWnd* wnd = WndOwningWidget(widget);
    if (!wnd || !message) {
        event->ignore();
        return;
    }
    const VzWndRef ref(wnd);
    const QPoint global = event->globalPosition().toPoint();
    const bool takes = WindowTakesMouse(wnd, global);
    if (!ref.Get())
        return;
    if (!takes) {
        event->ignore();
        return;
    }
    if (message == WM_MOUSEMOVE) {
        // Must come before WM_SETCURSOR: a handler answering with SetCursor changes the cursor of
        // the window noted here, unless another has the capture.
        NoteMouseOver(wnd);
        if (wnd->kind == VzWndKind::Window) {
            DispatchMessage(wnd, WM_SETCURSOR, reinterpret_cast<uintptr_t>(wnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
            if (!ref.Get())
                return;
        }
    }
    const QPoint pos = event->position().toPoint();
    // Positions are in the widget's coordinates here, whereas the hit test got screen coordinates.
    // Only the event is used afterwards, because the handler may have destroyed the window.
    DispatchMessage(wnd, message, MouseKeyFlags(event->buttons(), event->modifiers()), MAKELPARAM(pos.x(), pos.y()));
    event->accept();
}

// lParam of key messages: repeat count 1, the scan code, the Alt flag, the previous state and the
// transition flag.
intptr_t KeyParam(const QKeyEvent* event, bool up) {
    // For scan code 0x1E a first press gives 0x001E0001 and the release gives 0xC01E0001, with
    // bits 30 and 31 set.
    uint32_t value = 1 | ((event->nativeScanCode() & 0xFF) << 16);
    if (event->modifiers() & Qt::AltModifier)
        value |= 1u << 29;
    if (up || event->isAutoRepeat())
        value |= 1u << 30;
    if (up)
        value |= 1u << 31;
    // Going through int32_t extends the sign, so a release is negative in a 64-bit lParam too.
    return static_cast<intptr_t>(static_cast<int32_t>(value));
}

}  // namespace

VzWindowWidget::VzWindowWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    // With tracking on, moves arrive without a button held down, which WM_MOUSEMOVE and
    // WM_SETCURSOR need.
    setMouseTracking(true);
    // The toolkit then does not clear the widget before a paint event, so PaintWindowWidget has to
    // cover the whole exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
}

VzWindowWidget::~VzWindowWidget() {
    // The toolkit destroys this widget (its parent, a host widget, went away): the window ends with it.
    if (VzWnd* wnd = WndOwningWidget(this))
        TearDownWindow(wnd, false);
}

bool VzWindowWidget::event(QEvent* event) {
    // A window of a class hears of Tab itself instead of the toolkit moving the focus.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        VzWnd* wnd = WndOwningWidget(this);
        if (wnd && wnd->kind == VzWndKind::Window && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void VzWindowWidget::paintEvent(QPaintEvent* event) {
    if (VzWnd* wnd = WndOwningWidget(this))
        PaintWindowWidget(wnd, this, event->rect());
}

void VzWindowWidget::resizeEvent(QResizeEvent*) {
    if (VzWnd* wnd = WndOwningWidget(this)) {
        // The order matters: the bars are placed first, then the buffer takes the new client size,
        // and WM_SIZE goes out last, so that its handler already finds a buffer of the right size.
        PlaceScrollBars(wnd);
        SyncBackBuffer(wnd);
        ReportGeometry(wnd);
    }
}

void VzWindowWidget::moveEvent(QMoveEvent*) {
    if (VzWnd* wnd = WndOwningWidget(this))
        ReportGeometry(wnd);
}

void VzWindowWidget::mousePressEvent(QMouseEvent* event) {
    DeliverMouse(this, event, ButtonDownMessage(event->button()));
}

void VzWindowWidget::mouseReleaseEvent(QMouseEvent* event) {
    const uint32_t down = ButtonDownMessage(event->button());
    // Relies on the numbering of the messages, where each button's down, up and double click
    // follow one another: WM_LBUTTONDOWN is 0x0201 and WM_LBUTTONUP 0x0202. A button without a
    // message stays 0 and is ignored.
    DeliverMouse(this, event, down ? down + 1 : 0);
}

void VzWindowWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    const uint32_t down = ButtonDownMessage(event->button());
    VzWnd* wnd = WndOwningWidget(this);
    const bool doubleClicks = wnd && (wnd->kind == VzWndKind::Dialog || (wnd->classStyle & CS_DBLCLKS));
    // Double click is two above down. A class without CS_DBLCLKS gets a second plain press
    // instead, so fast clicking loses none.
    DeliverMouse(this, event, down && doubleClicks ? down + 2 : down);
}

void VzWindowWidget::mouseMoveEvent(QMouseEvent* event) {
    DeliverMouse(this, event, WM_MOUSEMOVE);
}

void VzWindowWidget::wheelEvent(QWheelEvent* event) {
    VzWnd* wnd = WndOwningWidget(this);
    if (!wnd) {
        event->ignore();
        return;
    }
    const QPoint global = event->globalPosition().toPoint();
    const QPoint angle = event->angleDelta();
    // Sideways only when there is no vertical part: (120, 0) sends WM_MOUSEHWHEEL with 120, while
    // (30, -120) sends WM_MOUSEWHEEL with -120 and drops the 30.
    const bool horizontal = angle.y() == 0 && angle.x() != 0;
    const int delta = horizontal ? angle.x() : angle.y();
    const uintptr_t flags = MouseKeyFlags(event->buttons(), event->modifiers());
    // The delta travels in the high word of wParam above the key flags. The position is in screen
    // coordinates, unlike that of the button and move messages.
    DispatchMessage(wnd, horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int>(flags), delta),
                    MAKELPARAM(global.x(), global.y()));
    event->accept();
}

void VzWindowWidget::enterEvent(QEnterEvent*) {
    // Noted on entry as well, so SetCursor finds the right window before the first move arrives.
    if (VzWnd* wnd = WndOwningWidget(this))
        NoteMouseOver(wnd);
}

void VzWindowWidget::leaveEvent(QEvent*) {
    VzWnd* wnd = WndOwningWidget(this);
    if (wnd && wnd->kind == VzWndKind::Window)
        DispatchMessage(wnd, WM_MOUSELEAVE, 0, 0);
}

// A window of a class gets WM_KEYDOWN first and then a WM_CHAR for each unit of the typed text.
// Dialogs hand the key to HandleDialogKey instead, and what that leaves is ignored so that the
// parent widget may take it.
void VzWindowWidget::keyPressEvent(QKeyEvent* event) {
    VzWnd* wnd = WndOwningWidget(this);
    if (!wnd || wnd->kind == VzWndKind::MessageBox) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (wnd->kind == VzWndKind::Dialog) {
        if (HandleDialogKey(wnd, event->key()))
            event->accept();
        else
            event->ignore();
        return;
    }
    const VzWndRef ref(wnd);
    const bool alt = (event->modifiers() & Qt::AltModifier) != 0;
    const intptr_t param = KeyParam(event, false);
    const int vk = VirtualKeyOfQtKey(event->key(), (event->modifiers() & Qt::KeypadModifier) != 0);
    // A key without a virtual key sends no key-down message, but its text below still arrives as
    // WM_CHAR.
    if (vk)
        DispatchMessage(wnd, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, static_cast<uintptr_t>(vk), param);
    if (!alt) {
        const QString text = event->text();
        // The text is sent in UTF-16 units, so a character outside the basic plane arrives as two
        // WM_CHAR messages. Each handler may destroy the window, so it is checked before every
        // unit.
        for (QChar unit : text) {
            if (!ref.Get())
                return;
            if (unit.unicode() != 0x7F)  // Delete types nothing
                DispatchMessage(wnd, WM_CHAR, unit.unicode(), param);
        }
    }
    event->accept();
}

void VzWindowWidget::keyReleaseEvent(QKeyEvent* event) {
    VzWnd* wnd = WndOwningWidget(this);
    // Dialogs act on the press alone; their releases get the toolkit's default handling.
    if (!wnd || wnd->kind != VzWndKind::Window) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    const int vk = VirtualKeyOfQtKey(event->key(), (event->modifiers() & Qt::KeypadModifier) != 0);
    if (vk) {
        const bool alt = (event->modifiers() & Qt::AltModifier) != 0;
        DispatchMessage(wnd, alt ? WM_SYSKEYUP : WM_KEYUP, static_cast<uintptr_t>(vk), KeyParam(event, true));
    }
    event->accept();
}

void VzWindowWidget::focusInEvent(QFocusEvent* event) {
    VzWnd* wnd = WndOwningWidget(this);
    if (wnd && wnd->kind == VzWndKind::Window)
        DispatchMessage(wnd, WM_SETFOCUS, 0, 0);
    QWidget::focusInEvent(event);
}

void VzWindowWidget::focusOutEvent(QFocusEvent* event) {
    VzWnd* wnd = WndOwningWidget(this);
    if (wnd && wnd->kind == VzWndKind::Window) {
        // wParam names the engine window gaining the focus. It is null when the focus goes to a
        // foreign widget or stays within this window.
        VzWnd* next = WndOfWidget(QApplication::focusWidget());
        DispatchMessage(wnd, WM_KILLFOCUS, reinterpret_cast<uintptr_t>(next != wnd ? next : nullptr), 0);
    }
    QWidget::focusOutEvent(event);
}

void VzWindowWidget::closeEvent(QCloseEvent* event) {
    // The close box asks; the window's procedure decides (the default destroys it, dialogs cancel).
    event->ignore();
    if (VzWnd* wnd = WndOwningWidget(this))
        DispatchMessage(wnd, WM_CLOSE, 0, 0);
}

void VzWindowWidget::contextMenuEvent(QContextMenuEvent* event) {
    // A right click gives WM_CONTEXTMENU through WM_RBUTTONUP's default handling; the keyboard's menu key
    // gives it here, with the position -1, -1 as Windows does.
    VzWnd* wnd = WndOwningWidget(this);
    if (wnd && event->reason() != QContextMenuEvent::Mouse)
        DispatchMessage(wnd, WM_CONTEXTMENU, reinterpret_cast<uintptr_t>(wnd), -1);
    // Accepted for the mouse too, so the toolkit does not offer the event to the parent widget as
    // well.
    event->accept();
}
