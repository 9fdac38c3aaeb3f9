/*
 * Runs the application's pending events once, in the middle of other work, while the user's input
 * reaches only one top-level window. For the length of the call a filter on the application object
 * sees events before their receivers do and swallows input meant for anything outside that window;
 * paints, timers and other events pass. A flag shared by all calls makes a nested call return at
 * once, so filters do not pile up.
 */
#include "platform/input_pump.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "platform/window_impl.h"

namespace {

bool PumpIsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
        return true;
    default:
        return false;
    }
}

// Drops the user's input to everything outside one top-level window.
class PumpOnlyWithinFilter : public QObject {
public:
    explicit PumpOnlyWithinFilter(QWidget* root) : root_(root) {}

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (!PumpIsUserInput(event->type()))
            return false;
        QWidget* root = root_.data();
        // The window was destroyed by an event handled during the pump: from here on all user
        // input is dropped.
        if (!root)
            return true;
        // Returning true swallows the event. Input reaches a QWindow first and then a widget in
        // it, so both kinds of receiver are checked.
        if (auto* widget = qobject_cast<QWidget*>(object))
            return widget != root && !root->isAncestorOf(widget);
        if (auto* window = qobject_cast<QWindow*>(object))
            return window != root->windowHandle();
        return false;
    }

private:
    QPointer<QWidget> root_;
};

bool pumpingWindowInput = false;

}  // namespace

void PumpWindowInput(HWND window) {
    QCoreApplication* app = QCoreApplication::instance();
    QWidget* widget = WidgetFromHandle(window);
    if (!app || !widget || pumpingWindowInput)
        return;
    pumpingWindowInput = true;
    // A child's handle is widened to its top-level window, so its siblings get input as well.
    PumpOnlyWithinFilter filter(widget->window());
    app->installEventFilter(&filter);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    app->removeEventFilter(&filter);
    pumpingWindowInput = false;
}
