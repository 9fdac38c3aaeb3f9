// Simulated user input for tests: clicks, typing, choices, keys, the close box and the mouse, delivered
// through the toolkit's widgets as a user's input would be.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <functional>

#include "platform/dialog_impl.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/window_impl.h"

namespace {

// Gives the control only if a user could act on it; null covers an unknown id, a disabled control
// and a hidden one alike. isHidden looks at the control's own flag, so a control of a dialog that
// is not shown yet still counts, while isEnabled also takes in disabled parents.
VzWnd* Control(HWND dialog, int id) {
    VzWnd* control = FindControl(WndFromHandle(dialog), id);
    return control && control->widget && control->widget->isEnabled() && !control->widget->isHidden() ? control
                                                                                                      : nullptr;
}

// An explicit character wins over the key's own text. Shift is not considered here, so a capital
// letter has to come in through `ch`. Keys that type nothing, such as the arrows, give a null
// string.
QString KeyText(int vk, char16_t ch) {
    if (ch)
        return QString(QChar(ch));
    // Letter keys carry upper-case codes but type lower case unshifted: 'C' is 0x43 - 0x41 + 0x61
    // = 0x63, 'c'.
    if (vk >= 'A' && vk <= 'Z')
        return QString(QChar(vk - 'A' + 'a'));
    if (vk >= '0' && vk <= '9')
        return QString(QChar(vk));
    // Keypad digits have codes of their own: 0x67 becomes 0x30 + 0x67 - 0x60 = 0x37, '7'.
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
        return QString(QChar('0' + vk - VK_NUMPAD0));
    switch (vk) {
        case VK_RETURN: return QStringLiteral("\r");
        case VK_ESCAPE: return QString(QChar(0x1B));
        case VK_BACK: return QStringLiteral("\b");
        case VK_TAB: return QStringLiteral("\t");
        case VK_SPACE: return QStringLiteral(" ");
        default: return QString();
    }
}

// Both outputs are written only when the result is true, so callers must test it before reading
// them.
bool MouseOfMessage(uint32_t message, QEvent::Type* type, Qt::MouseButton* button) {
    switch (message) {
        // A move has no button of its own; the buttons held during it come from the key flags.
        case WM_MOUSEMOVE: *type = QEvent::MouseMove; *button = Qt::NoButton; return true;
        case WM_LBUTTONDOWN: *type = QEvent::MouseButtonPress; *button = Qt::LeftButton; return true;
        case WM_LBUTTONUP: *type = QEvent::MouseButtonRelease; *button = Qt::LeftButton; return true;
        case WM_LBUTTONDBLCLK: *type = QEvent::MouseButtonDblClick; *button = Qt::LeftButton; return true;
        case WM_RBUTTONDOWN: *type = QEvent::MouseButtonPress; *button = Qt::RightButton; return true;
        case WM_RBUTTONUP: *type = QEvent::MouseButtonRelease; *button = Qt::RightButton; return true;
        case WM_RBUTTONDBLCLK: *type = QEvent::MouseButtonDblClick; *button = Qt::RightButton; return true;
        case WM_MBUTTONDOWN: *type = QEvent::MouseButtonPress; *button = Qt::MiddleButton; return true;
        case WM_MBUTTONUP: *type = QEvent::MouseButtonRelease; *button = Qt::MiddleButton; return true;
        case WM_MBUTTONDBLCLK: *type = QEvent::MouseButtonDblClick; *button = Qt::MiddleButton; return true;
        default: return false;
    }
}

// Reads the button bits and ignores the modifier bits, which ModifiersOfFlags takes from the same
// word: 0x0005 gives the left button here and Shift there.
Qt::MouseButtons ButtonsOfFlags(uint32_t flags) {
    Qt::MouseButtons buttons;
    if (flags & MK_LBUTTON)
        buttons |= Qt::LeftButton;
    if (flags & MK_RBUTTON)
        buttons |= Qt::RightButton;
    if (flags & MK_MBUTTON)
        buttons |= Qt::MiddleButton;
    return buttons;
}

Qt::KeyboardModifiers ModifiersOfFlags(uint32_t flags) {
    Qt::KeyboardModifiers modifiers;
    if (flags & MK_SHIFT)
        modifiers |= Qt::ShiftModifier;
    if (flags & MK_CONTROL)
        modifiers |= Qt::ControlModifier;
    return modifiers;
}

// Sends a mouse or wheel event to the top-level window that holds the point, which hands it to the widget
// there (or to the widget grabbing the mouse) as it does with a user's input; a window without a platform
// window gets the event at the widget under the point.
bool DeliverPointer(QWidget* widget, const QPoint& local, const std::function<bool(QObject*, QPointF, QPointF)>& send) {
    QWidget* top = widget->window();
    // Going through screen coordinates lets the same point be expressed again for whichever
    // receiver is picked below.
    const QPoint global = widget->mapToGlobal(local);
    if (QWindow* handle = top->windowHandle(); handle && top->isVisible())
        return send(handle, QPointF(top->mapFromGlobal(global)), QPointF(global));
    // childAt gives null when no visible child covers the point, and then the widget itself is the
    // receiver.
    QWidget* target = widget->childAt(local);
    if (!target)
        target = widget;
    // The point is restated for the receiver: with a child at (10, 20), the widget's (15, 25)
    // arrives as (5, 5).
    return send(target, QPointF(target->mapFromGlobal(global)), QPointF(global));
}

}  // namespace

// Looks for a dialog control with the id first and for a message-box button second. A control that
// is found but is not a button ends the search with false.
bool TestClick(HWND dialog, int id) {
    if (VzWnd* control = Control(dialog, id)) {
        auto* button = qobject_cast<QAbstractButton*>(control->widget.data());
        if (!button)
            return false;
        // The handlers run inside click() and may close the dialog, so nothing of the dialog or
        // control is read afterwards.
        button->click();
        return true;
    }
    // The buttons of a message box are named after their answers.
    VzWnd* wnd = WndFromHandle(dialog);
    if (wnd && wnd->kind == VzWndKind::MessageBox) {
        // The name is the decimal id, so IDYES is looked up as "6".
        auto* button = wnd->widget->findChild<QAbstractButton*>(QString::number(id));
        if (button && button->isEnabled()) {
            button->click();
            return true;
        }
    }
    return false;
}

// Replaces the whole content by selecting it all and inserting over the selection, so an empty
// text clears the field. Read-only fields are refused, as they would refuse a user.
bool TestType(HWND dialog, int id, std::u16string_view text) {
    VzWnd* control = Control(dialog, id);
    if (!control)
        return false;
    const QString typed = ToQt(text);
    QWidget* widget = control->widget;
    QLineEdit* line = qobject_cast<QLineEdit*>(widget);
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        line = combo->lineEdit();
    if (line) {
        if (line->isReadOnly())
            return false;
        line->selectAll();
        // insert applies the field's length limit and validator, so true does not promise that the
        // whole text went in.
        line->insert(typed);
        return true;
    }
    if (auto* multi = qobject_cast<QPlainTextEdit*>(widget)) {
        if (multi->isReadOnly())
            return false;
        multi->selectAll();
        QString plain = typed;
        // Line ends are reduced to the single newline the widget works with: "a\r\nb" goes in as
        // "a\nb".
        plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        multi->insertPlainText(plain);
        return true;
    }
    return false;
}

bool TestSelect(HWND dialog, int id, int index) {
    VzWnd* control = Control(dialog, id);
    if (!control)
        return false;
    if (auto* combo = qobject_cast<QComboBox*>(control->widget.data())) {
        if (index < 0 || index >= combo->count())
            return false;
        // The count is raised for the index change alone and is back down before activated goes
        // out, so the user's choice is announced once the quiet stretch is over.
        ++control->quiet;
        combo->setCurrentIndex(index);
        --control->quiet;
        // Goes out even when the index was already current, whereas setCurrentIndex signals only a
        // change.
        emit combo->activated(index);  // what the toolkit emits for a user's choice
        return true;
    }
    if (auto* list = qobject_cast<QListWidget*>(control->widget.data())) {
        if (index < 0 || index >= list->count())
            return false;
        control->listPressValid = false;  // a choice made without a point (as with the keyboard)
        // ClearAndSelect drops other selected rows, so a multiple-selection list also ends with
        // just this one.
        list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        return true;
    }
    if (auto* tree = qobject_cast<QTreeWidget*>(control->widget.data())) {
        if (index < 0 || index >= tree->topLevelItemCount())
            return false;
        // Rows widens the selection from the first column to the full row.
        tree->setCurrentItem(tree->topLevelItem(index), 0,
                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return true;
    }
    return false;
}

// The type test comes before the move, so MoveTrackBarAsUser is reached only with a track bar that
// is enabled and not hidden.
bool TestSlide(HWND dialog, int id, int position) {
    VzWnd* control = Control(dialog, id);
    return control && control->control == VzControlType::TrackBar && MoveTrackBarAsUser(control, position);
}

bool TestToggleListCheck(HWND dialog, int id, int index) {
    VzWnd* control = Control(dialog, id);
    auto* tree = control ? qobject_cast<QTreeWidget*>(control->widget.data()) : nullptr;
    if (!tree || index < 0 || index >= tree->topLevelItemCount())
        return false;
    QTreeWidgetItem* item = tree->topLevelItem(index);
    // What a click on the check box does: the state flips, and the selection stays where it was.
    item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    return true;
}

bool TestDoubleClick(HWND dialog, int id, int index) {
    VzWnd* control = Control(dialog, id);
    auto* list = control ? qobject_cast<QListWidget*>(control->widget.data()) : nullptr;
    if (!list || index < 0 || index >= list->count())
        return false;
    // Handlers of the selection change may destroy the control, so it is watched from before the
    // change.
    const VzWndRef ref(control);
    control->listPressValid = false;  // on the entry, not on a point of it
    list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    // The selection did reach the control, so this counts as delivered although no double click
    // can follow.
    if (!ref.Get())
        return true;
    emit list->itemDoubleClicked(list->item(index));
    return true;
}

bool TestKey(HWND window, int vk, char16_t ch, uint32_t keyFlags) {
    QWidget* widget = WidgetFromHandle(window);
    // A zero key means that the virtual key has no counterpart in the toolkit.
    const int key = QtKeyOfVirtualKey(vk);
    if (!widget || !key)
        return false;
    // This is the window's remembered focus child, which exists even while the window is not
    // active. A focus outside the given widget is ignored in favour of the widget itself.
    QWidget* target = widget->window()->focusWidget();
    if (!target || (target != widget && !widget->isAncestorOf(target)))
        target = widget;
    const Qt::KeyboardModifiers held = ModifiersOfFlags(keyFlags);
    // The keypad mark goes only into the events; `held` stays without it for the scripted key
    // state.
    const Qt::KeyboardModifiers modifiers = held | (IsKeypadVirtualKey(vk) ? Qt::KeypadModifier : Qt::NoModifier);
    const QString text = KeyText(vk, ch);
    const QPointer<QWidget> guard(target);
    // Shift and Ctrl read as held (GetKeyState) while the press is handled, as they would for a user.
    SetScriptedKeyModifiers(int(held));
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    // The press may destroy its target, as Enter does when it ends a dialog; the release is then
    // dropped.
    if (guard) {
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(guard, &release);
    }
    // Comes after the release so that both events see the held keys. Zero already stands for a key
    // with no modifiers, so -1 marks the end of the scripted state.
    SetScriptedKeyModifiers(-1);
    return true;
}

// Only top-level windows have a close box, so child windows are refused. True means that the close
// was requested; a window that declines it still gives true.
bool TestClose(HWND window) {
    VzWnd* wnd = WndFromHandle(window);
    if (!wnd || !wnd->widget->isWindow())
        return false;
    wnd->widget->close();
    return true;
}

bool TestMouse(HWND window, uint32_t message, int clientX, int clientY, uint32_t keyFlags) {
    QWidget* widget = WidgetFromHandle(window);
    QEvent::Type type;
    Qt::MouseButton button;
    if (!widget || !MouseOfMessage(message, &type, &button))
        return false;
    Qt::MouseButtons buttons = ButtonsOfFlags(keyFlags);
    // The toolkit reports the buttons as they are after the event: WM_LBUTTONDOWN with flags 0
    // yields the left button, and WM_LBUTTONUP with MK_LBUTTON yields none.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        buttons |= button;
    else if (type == QEvent::MouseButtonRelease)
        buttons &= ~Qt::MouseButtons(button);
    const Qt::KeyboardModifiers modifiers = ModifiersOfFlags(keyFlags);
    // The captures by reference hold because DeliverPointer calls the procedure before it returns.
    return DeliverPointer(widget, QPoint(clientX, clientY), [&](QObject* receiver, QPointF local, QPointF global) {
        QMouseEvent event(type, local, local, global, button, buttons, modifiers);
        QApplication::sendEvent(receiver, &event);
        return true;
    });
}

bool TestWheel(HWND window, int clientX, int clientY, int delta) {
    QWidget* widget = WidgetFromHandle(window);
    if (!widget)
        return false;
    return DeliverPointer(widget, QPoint(clientX, clientY), [&](QObject* receiver, QPointF local, QPointF global) {
        // The turn is passed as an angle in eighths of a degree, where 120 is one notch of 15
        // degrees; the pixel distance stays empty.
        QWheelEvent event(local, global, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(receiver, &event);
        return true;
    });
}

std::u16string TestToolkitName(HWND window) {
    QWidget* widget = WidgetFromHandle(window);
    return widget ? FromQt(widget->objectName()) : std::u16string();
}

HWND TestMakeHostWidget(int width, int height) {
    // The toolkit aborts when a widget is built before the application object, so this must come
    // first.
    if (!EnsureGuiApplication())
        return nullptr;
    auto* host = new QWidget;
    // Zero or negative sizes are raised to 1.
    host->resize(std::max(width, 1), std::max(height, 1));
    host->show();
    return host;
}

// The host has no parent to delete it, so a test that made one ends its life here. Child widgets
// still inside are deleted with it.
bool TestDestroyHostWidget(HWND host) {
    QWidget* widget = HostWidgetFromHandle(host);
    if (!widget)
        return false;
    delete widget;
    return true;
}
