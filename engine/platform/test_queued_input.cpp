/*
 * Posts mouse button events to the application's event queue instead of delivering them in the
 * call. The message is translated into a toolkit event type and button, the widget under the point
 * is found, and the event is left for the event loop. Because the target is picked when the event
 * is queued, a layout change before delivery does not redirect it.
 */
#include "platform/test_queued_input.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "platform/window_impl.h"

namespace {

// Moves and double clicks are refused; the outputs stay unset on false.
bool QueuedMouseOf(uint32_t message, QEvent::Type* type, Qt::MouseButton* button) {
    switch (message) {
    case WM_LBUTTONDOWN: *type = QEvent::MouseButtonPress; *button = Qt::LeftButton; return true;
    case WM_LBUTTONUP: *type = QEvent::MouseButtonRelease; *button = Qt::LeftButton; return true;
    case WM_RBUTTONDOWN: *type = QEvent::MouseButtonPress; *button = Qt::RightButton; return true;
    case WM_RBUTTONUP: *type = QEvent::MouseButtonRelease; *button = Qt::RightButton; return true;
    case WM_MBUTTONDOWN: *type = QEvent::MouseButtonPress; *button = Qt::MiddleButton; return true;
    case WM_MBUTTONUP: *type = QEvent::MouseButtonRelease; *button = Qt::MiddleButton; return true;
    default: return false;
    }
}

}  // namespace

bool TestQueueMouse(HWND window, uint32_t message, int clientX, int clientY) {
    QWidget* widget = WidgetFromHandle(window);
    QEvent::Type type;
    Qt::MouseButton button;
    if (!widget || !QueuedMouseOf(message, &type, &button))
        return false;
    const QPoint local(clientX, clientY);
    QWidget* target = widget->childAt(local);
    if (!target)
        target = widget;
    const QPointF at(target->mapFrom(widget, local));
    const QPointF global(widget->mapToGlobal(local));
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    // The queue takes ownership of the event, so it must be on the heap and must not be deleted
    // here.
    QCoreApplication::postEvent(target, new QMouseEvent(type, at, at, global, button, buttons, Qt::NoModifier));
    return true;
}
