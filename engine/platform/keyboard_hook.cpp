#include "platform/keyboard_hook.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "platform/window_impl.h"

namespace {

VzKeyboardHookProc hookProc = nullptr;
void* hookData = nullptr;

// An application event filter sees a key event once for every widget it propagates to; only the first
// receiver (the focus widget of its window, or the window itself when nothing there has the focus) counts.
bool IsFirstReceiver(QObject* watched) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    QWidget* focus = widget->window()->focusWidget();
    return focus ? focus == widget : widget->isWindow();
}

class KeyboardHookFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !hookProc || !IsFirstReceiver(watched))
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const int vk = VirtualKeyOfQtKey(key->key(), (key->modifiers() & Qt::KeypadModifier) != 0);
        if (vk <= 0)
            return false;
        return hookProc(vk, type == QEvent::KeyPress, hookData);
    }
};

// Made with the first hook of an application; gone with it.
QPointer<KeyboardHookFilter> filter;

}  // namespace

bool SetKeyboardHook(VzKeyboardHookProc proc, void* data) {
    if (!proc || !QApplication::instance())
        return false;
    if (!filter) {
        filter = new KeyboardHookFilter(QApplication::instance());
        QApplication::instance()->installEventFilter(filter);
    }
    hookProc = proc;
    hookData = data;
    return true;
}

void RemoveKeyboardHook(void* data) {
    if (data && data != hookData)
        return;
    hookProc = nullptr;
    hookData = nullptr;
}

bool IsKeyboardHookSet() {
    return hookProc != nullptr;
}
