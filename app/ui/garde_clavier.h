#pragma once

// The keyboard given back where it was: a window the program opens over its main window (the measurement
// list) or a view it makes (the drawing page's preview) takes the keyboard; once it is gone or made, the
// widget that had it (the view the user works in) has it again, in an active window, so that the user's
// keys (Ctrl+Z, Ctrl+Y, the view's own) act there at once, as the engine does for the boxes it opens over
// a view. Nothing is done when that widget has gone or can no longer take the keyboard.

#include <QApplication>
#include <QPointer>
#include <QWidget>

class cGardeClavier {
public:
    cGardeClavier() : avant_(QApplication::focusWidget()) {}
    ~cGardeClavier() {
        QWidget* w = avant_.data();
        if (w == nullptr || !w->isVisible() || !w->isEnabled() || w->hasFocus())
            return;
        // Without a window manager, nothing makes the main window active again once a window over it
        // closes; with one, this is what it does.
        if (!w->isActiveWindow())
            w->activateWindow();
        w->setFocus(Qt::OtherFocusReason);
    }
    cGardeClavier(const cGardeClavier&) = delete;
    cGardeClavier& operator=(const cGardeClavier&) = delete;

private:
    QPointer<QWidget> avant_;
};
