/*
 * Sets and reads a control's tool tip on its widget; a handle without both a widget and a window
 * object gives false or an empty text.
 */
#include <QWidget>

#include "platform/qt_text.h"
#include "platform/tooltip.h"
#include "platform/window_impl.h"

bool SetControlToolTip(HWND control, std::u16string_view text) {
    QWidget* widget = WidgetFromHandle(control);
    if (!widget || !WndFromHandle(control))
        return false;
    widget->setToolTip(ToQt(text));
    return true;
}

std::u16string ControlToolTip(HWND control) {
    QWidget* widget = WidgetFromHandle(control);
    if (!widget || !WndFromHandle(control))
        return {};
    return FromQt(widget->toolTip());
}
