// Virtual keys: the one table between the toolkit's keys and the Windows key codes, and the key state
// (GetKeyState) recorded from the key events the application receives.

#include <QApplication>
#include <QKeyEvent>

#include <QPointer>

#include <array>
#include <vector>

#include "platform/window.h"
#include "platform/window_impl.h"

namespace {

struct KeyPair {
    int qtKey;
    int vk;
    bool keypad;  // the key of the numeric keypad
};

// Letters and digits map to their characters (handled below, as are F1 .. F24); punctuation maps to the
// keys of the US layout that carry it (Windows' OEM keys), shifted characters to their unshifted key.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK, false},
    {Qt::Key_Tab, VK_TAB, false},
    {Qt::Key_Backtab, VK_TAB, false},
    {Qt::Key_Return, VK_RETURN, false},
    {Qt::Key_Enter, VK_RETURN, true},
    {Qt::Key_Enter, VK_RETURN, false},
    {Qt::Key_Shift, VK_SHIFT, false},
    {Qt::Key_Control, VK_CONTROL, false},
    {Qt::Key_Alt, VK_MENU, false},
    {Qt::Key_AltGr, VK_RMENU, false},
    {Qt::Key_Pause, VK_PAUSE, false},
    {Qt::Key_CapsLock, VK_CAPITAL, false},
    {Qt::Key_Escape, VK_ESCAPE, false},
    {Qt::Key_Space, VK_SPACE, false},
    {Qt::Key_PageUp, VK_PRIOR, false},
    {Qt::Key_PageDown, VK_NEXT, false},
    {Qt::Key_End, VK_END, false},
    {Qt::Key_Home, VK_HOME, false},
    {Qt::Key_Left, VK_LEFT, false},
    {Qt::Key_Up, VK_UP, false},
    {Qt::Key_Right, VK_RIGHT, false},
    {Qt::Key_Down, VK_DOWN, false},
    {Qt::Key_Print, VK_SNAPSHOT, false},
    {Qt::Key_Insert, VK_INSERT, false},
    {Qt::Key_Delete, VK_DELETE, false},
    {Qt::Key_Help, VK_HELP, false},
    {Qt::Key_Meta, VK_LWIN, false},
    {Qt::Key_Menu, VK_APPS, false},
    {Qt::Key_NumLock, VK_NUMLOCK, false},
    {Qt::Key_ScrollLock, VK_SCROLL, false},
    // The numeric keypad (with the keypad flag; its keys without Num Lock are the keys they stand for).
    {Qt::Key_Asterisk, VK_MULTIPLY, true},
    {Qt::Key_Plus, VK_ADD, true},
    {Qt::Key_Minus, VK_SUBTRACT, true},
    {Qt::Key_Period, VK_DECIMAL, true},
    {Qt::Key_Comma, VK_DECIMAL, true},
    {Qt::Key_Slash, VK_DIVIDE, true},
    {Qt::Key_Clear, VK_CLEAR, true},
    // Punctuation of the US layout.
    {Qt::Key_Semicolon, VK_OEM_1, false},
    {Qt::Key_Colon, VK_OEM_1, false},
    {Qt::Key_Equal, VK_OEM_PLUS, false},
    {Qt::Key_Plus, VK_OEM_PLUS, false},
    {Qt::Key_Comma, VK_OEM_COMMA, false},
    {Qt::Key_Less, VK_OEM_COMMA, false},
    {Qt::Key_Minus, VK_OEM_MINUS, false},
    {Qt::Key_Underscore, VK_OEM_MINUS, false},
    {Qt::Key_Period, VK_OEM_PERIOD, false},
    {Qt::Key_Greater, VK_OEM_PERIOD, false},
    {Qt::Key_Slash, VK_OEM_2, false},
    {Qt::Key_Question, VK_OEM_2, false},
    {Qt::Key_QuoteLeft, VK_OEM_3, false},
    {Qt::Key_AsciiTilde, VK_OEM_3, false},
    {Qt::Key_BracketLeft, VK_OEM_4, false},
    {Qt::Key_BraceLeft, VK_OEM_4, false},
    {Qt::Key_Backslash, VK_OEM_5, false},
    {Qt::Key_Bar, VK_OEM_5, false},
    {Qt::Key_BracketRight, VK_OEM_6, false},
    {Qt::Key_BraceRight, VK_OEM_6, false},
    {Qt::Key_Apostrophe, VK_OEM_7, false},
    {Qt::Key_QuoteDbl, VK_OEM_7, false},
    // Shifted digits of the US layout.
    {Qt::Key_Exclam, '1', false},
    {Qt::Key_At, '2', false},
    {Qt::Key_NumberSign, '3', false},
    {Qt::Key_Dollar, '4', false},
    {Qt::Key_Percent, '5', false},
    {Qt::Key_AsciiCircum, '6', false},
    {Qt::Key_Ampersand, '7', false},
    {Qt::Key_Asterisk, '8', false},
    {Qt::Key_ParenLeft, '9', false},
    {Qt::Key_ParenRight, '0', false},
};

// Which keys are down and which have toggled, by virtual key, as the application's key events showed them.
struct KeyState {
    std::array<bool, 256> down{};
    std::array<bool, 256> toggled{};
    QObject* tracker = nullptr;
};
KeyState keyState;
// Shift and Ctrl held by a scripted key press (TestKey), while it is delivered; -1 when none.
int testModifiers = -1;

class KeyTracker : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const int vk = VirtualKeyOfQtKey(key->key(), (key->modifiers() & Qt::KeypadModifier) != 0);
            if (vk > 0 && vk < 256 && !key->isAutoRepeat()) {
                // One key event passes here once for every widget it is offered to: only a change counts.
                const bool pressed = type == QEvent::KeyPress;
                if (pressed && !keyState.down[vk])
                    keyState.toggled[vk] = !keyState.toggled[vk];
                keyState.down[vk] = pressed;
            }
        } else if (type == QEvent::ApplicationDeactivate) {
            keyState.down.fill(false);
        }
        return QObject::eventFilter(watched, event);
    }
};

int16_t StateValue(bool down, bool toggled) {
    return static_cast<int16_t>((down ? 0x8000 : 0) | (toggled ? 1 : 0));
}

int16_t KeyStateOf(int vk, Qt::KeyboardModifiers modifiers) {
    if (vk <= 0 || vk >= 256)
        return 0;
    const Qt::MouseButtons buttons = QGuiApplication::instance() ? QGuiApplication::mouseButtons() : Qt::NoButton;
    switch (vk) {
        case VK_SHIFT:
        case VK_LSHIFT:
        case VK_RSHIFT: return StateValue(modifiers & Qt::ShiftModifier, keyState.toggled[VK_SHIFT]);
        case VK_CONTROL:
        case VK_LCONTROL:
        case VK_RCONTROL: return StateValue(modifiers & Qt::ControlModifier, keyState.toggled[VK_CONTROL]);
        case VK_MENU:
        case VK_LMENU:
        case VK_RMENU: return StateValue(modifiers & Qt::AltModifier, keyState.toggled[VK_MENU]);
        case VK_LBUTTON: return StateValue(buttons & Qt::LeftButton, false);
        case VK_RBUTTON: return StateValue(buttons & Qt::RightButton, false);
        case VK_MBUTTON: return StateValue(buttons & Qt::MiddleButton, false);
        default: return StateValue(keyState.down[vk], keyState.toggled[vk]);
    }
}

}  // namespace

int VirtualKeyOfQtKey(int qtKey, bool keypad) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey;  // 'A' .. 'Z'
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return keypad ? VK_NUMPAD0 + (qtKey - Qt::Key_0) : qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK_F1 + (qtKey - Qt::Key_F1);
    for (const KeyPair& pair : kKeys) {
        if (pair.qtKey == qtKey && pair.keypad == keypad)
            return pair.vk;
    }
    // A keypad key the table does not list separately is the key itself.
    if (keypad) {
        for (const KeyPair& pair : kKeys) {
            if (pair.qtKey == qtKey)
                return pair.vk;
        }
    }
    return 0;
}

int QtKeyOfVirtualKey(int vk) {
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return vk;
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
        return Qt::Key_0 + (vk - VK_NUMPAD0);
    if (vk >= VK_F1 && vk < VK_F1 + 24)
        return Qt::Key_F1 + (vk - VK_F1);
    for (const KeyPair& pair : kKeys) {
        if (pair.vk == vk)
            return pair.qtKey;
    }
    return 0;
}

bool IsKeypadVirtualKey(int vk) {
    return (vk >= VK_NUMPAD0 && vk <= VK_DIVIDE && vk != VK_SEPARATOR);
}

void EnsureKeyStateTracking() {
    if (keyState.tracker || !QApplication::instance())
        return;
    keyState.tracker = new KeyTracker(QApplication::instance());
    QApplication::instance()->installEventFilter(keyState.tracker);
}

int16_t GetKeyState(int vk) {
    EnsureKeyStateTracking();
    const Qt::KeyboardModifiers modifiers =
        testModifiers >= 0 ? Qt::KeyboardModifiers(testModifiers)
        : QGuiApplication::instance() ? QGuiApplication::keyboardModifiers() : Qt::NoModifier;
    return KeyStateOf(vk, modifiers);
}

int16_t GetAsyncKeyState(int vk) {
    EnsureKeyStateTracking();
    const Qt::KeyboardModifiers modifiers =
        QGuiApplication::instance() ? QGuiApplication::queryKeyboardModifiers() : Qt::NoModifier;
    return KeyStateOf(vk, modifiers);
}

void SetScriptedKeyModifiers(int modifiers) { testModifiers = modifiers; }

namespace {
std::vector<QPointer<QWidget>> modalRuns;  // the engine's modal windows running now, innermost last
}  // namespace

VzModalScope::VzModalScope(QWidget* modal) { modalRuns.emplace_back(modal); }
VzModalScope::~VzModalScope() { modalRuns.pop_back(); }

bool IsBlockedByModal(HWND window) {
    QWidget* widget = WidgetFromHandle(window);
    if (!widget)
        return false;
    // The engine's own modal windows, which a window under them may be sent input during; and a modal
    // widget of the host's.
    QWidget* modal = QApplication::activeModalWidget();
    if (!modalRuns.empty() && modalRuns.back())
        modal = modalRuns.back();
    return modal && modal != widget->window() && !modal->isAncestorOf(widget);
}
