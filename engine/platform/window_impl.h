#pragma once

// The engine window object behind an HWND and the toolkit widgets that carry it. Private to the platform
// layer (it includes Qt).

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/live_registry.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/qt_text.h"
#include "platform/window.h"

class QEventLoop;
class QTimer;


inline VzRect VzRectOf(const QRect& rect) {
    return VzRect{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}
inline QRect QRectOf(const VzRect& rect) {
    return QRect(rect.left, rect.top, std::max(rect.Width(), 0), std::max(rect.Height(), 0));
}

enum class VzWndKind {
    Window,      // a window of a registered class: its procedure gets every message
    Dialog,      // a dialog from a template: its dialog procedure, then the default dialog handling
    Control,     // a control (a toolkit widget) handling its own messages
    MessageBox,  // a message box while it is open
};

enum class VzControlType {
    None,
    PushButton,
    CheckBox,
    RadioButton,
    GroupBox,
    Label,
    Edit,        // one line
    MultiEdit,
    Combo,
    ListBox,
    ListView,
    OwnerDraw,
    Frame,
    TrackBar,
};

struct VzDialogState;

// One engine window. Lives from its creation to its destruction (DestroyWindow, the end of a dialog, or the
// toolkit destroying its widget with a host parent); its address is the HWND.
struct VzWnd {
    VzWnd();
    ~VzWnd();
    VzWnd(const VzWnd&) = delete;
    VzWnd& operator=(const VzWnd&) = delete;

    HWND Handle() { return this; }

    VzLiveMark live;
    VzWndKind kind = VzWndKind::Window;
    VzControlType control = VzControlType::None;
    QPointer<QWidget> widget;
    const QWidget* widgetKey = nullptr;  // the widget's address, to forget it once it is gone
    VzWnd* parent = nullptr;          // the engine parent of a child, the engine owner of a top-level window
    QPointer<QWidget> hostParent;     // a host widget as parent or owner
    bool isChild = false;
    std::vector<VzWnd*> children;     // children and owned windows
    std::u16string className;
    VzWndProc proc = nullptr;
    VzDlgProc dlgProc = nullptr;
    uint32_t classStyle = 0;
    COLORREF background = VZ_NO_BACKGROUND;
    HCURSOR cursor = nullptr;         // the class cursor at creation (SetClassCursor changes the class's)
    HCURSOR shownCursor = nullptr;    // the cursor the widget shows now
    int id = 0;
    uint32_t style = 0;
    void* userData = nullptr;
    HICON smallIcon = nullptr;
    HICON bigIcon = nullptr;
    bool tearingDown = false;

    // Painting: the back buffer, its invalid part and the surfaces handed out.
    VzBitmap buffer;
    QRect invalid;
    bool eraseInvalid = false;
    bool painting = false;            // WM_PAINT is being handled
    VzRect paintRect;                 // what BeginPaint handed out
    std::unique_ptr<VzDC> paintDc;
    std::vector<std::unique_ptr<VzDC>> clientDcs;

    // Geometry last reported (WM_SIZE, WM_MOVE are sent only for changes).
    int sentWidth = -1, sentHeight = -1;
    int sentX = INT32_MIN, sentY = INT32_MIN;
    bool sizeSentOnce = false;

    // Scroll bars of WS_HSCROLL / WS_VSCROLL (SB_HORZ, SB_VERT): the bar widgets (children of the window's
    // widget) and what the program set.
    QPointer<QWidget> scrollBars[2];
    VzScrollInfo scrollInfo[2];

    std::map<uintptr_t, QTimer*> timers;

    // Controls: changes made by the program do not notify (quiet > 0).
    int quiet = 0;
    bool wantReturn = false;
    bool sorted = false;
    int radioGroup = 0;               // radio buttons of one group share the number
    // List boxes: where the last mouse press fell in the list's client area (valid until a key is pressed
    // in the list), and whether that press changed the selection.
    bool listPressValid = false;
    bool selectionChangedByPress = false;
    QPoint listPress;
    int groupCounter = 0;             // parents: WS_GROUP controls made so far
    std::unique_ptr<VzDialogState> dialog;  // dialogs only
};

// Follows a window across calls that may destroy it (a procedure, a nested loop).
class VzWndRef {
public:
    VzWndRef() = default;
    explicit VzWndRef(VzWnd* wnd);
    VzWnd* Get() const;
    explicit operator bool() const { return Get() != nullptr; }

private:
    VzWnd* wnd_ = nullptr;
    uint64_t serial_ = 0;
};

// The engine window of a handle; null for a stale or foreign handle.
VzWnd* WndFromHandle(HWND handle);
// The engine window whose widget is this widget or contains it (the nearest); null for foreign widgets.
VzWnd* WndOfWidget(const QWidget* widget);
// The engine window that owns exactly this widget.
VzWnd* WndOwningWidget(const QWidget* widget);
// A live host widget given as a handle (never dereferenced before it is found among the application's
// widgets); null otherwise.
QWidget* HostWidgetFromHandle(HWND handle);
// The widget of an engine window or host widget handle.
QWidget* WidgetFromHandle(HWND handle);
// Marks the run of a modal dialog or message box for as long as it lives: windows outside the innermost
// one are blocked (IsBlockedByModal).
class VzModalScope {
public:
    explicit VzModalScope(QWidget* modal);
    ~VzModalScope();
    VzModalScope(const VzModalScope&) = delete;
    VzModalScope& operator=(const VzModalScope&) = delete;
};
// The Qt::KeyboardModifiers GetKeyState reports while a scripted key press is delivered; -1 ends it.
void SetScriptedKeyModifiers(int modifiers);
// The active top-level widget when it is shown (the owner of modal windows opened without one); null
// otherwise.
QWidget* VisibleActiveWindow();

// Registers a made window and its widget; `parent` null for none.
void AttachWindow(VzWnd* wnd, QWidget* widget);
// Destroys the window: WM_DESTROY, its children and owned windows, its timers; unregisters it and deletes
// it. `widgetAlive` false when the toolkit is destroying the widget itself.
void TearDownWindow(VzWnd* wnd, bool widgetAlive);

// The message to the window's procedure, or its kind's own handling.
intptr_t DispatchMessage(VzWnd* wnd, uint32_t message, uintptr_t wParam, intptr_t lParam);
// The default handling of dialogs for what their procedure left.
intptr_t DefDialogProc(VzWnd* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Control messages (dialog_control_messages.cpp).
intptr_t ControlMessage(VzWnd* control, uint32_t message, uintptr_t wParam, intptr_t lParam);
// WM_COMMAND to the parent of a control: MAKEWPARAM(id, code), the control's handle.
void NotifyParent(VzWnd* control, int code);

// The window's client-area geometry in screen pixels.
QRect ClientScreenRect(VzWnd* wnd);
// The frame size added to the client size by the window system (zero without decorations).
QSize FrameExtra(QWidget* widget);
// Sends WM_SIZE / WM_MOVE when the geometry changed since last reported.
void ReportGeometry(VzWnd* wnd);

// Scroll bars (scroll_bars.cpp): makes the bars the style asks for, places them along the edges, and
// gives the client size (the widget's size less the bars).
void CreateScrollBars(VzWnd* wnd);
void PlaceScrollBars(VzWnd* wnd);
QSize ClientSize(const VzWnd* wnd);

// Painting (window_paint.cpp): resizes the back buffer to the client size (keeping its picture) and
// invalidates what is new.
void SyncBackBuffer(VzWnd* wnd);
// The toolkit's paint request: WM_PAINT when invalid, then the buffer is shown.
void PaintWindowWidget(VzWnd* wnd, QWidget* widget, const QRect& exposed);
void InvalidateAll(VzWnd* wnd, bool erase);
// Fills a rectangle of the back buffer with the window's background colour.
void EraseBackground(VzWnd* wnd, const QRect& rect);
COLORREF ResolveBackground(COLORREF background);

// Timers (timers.cpp).
void KillAllTimers(VzWnd* wnd);

// Capture, cursors and the mouse (window_input.cpp, cursors.cpp).
void ForgetCapture(VzWnd* wnd);
void NoteMouseOver(VzWnd* wnd);
void ForgetMouseOver(VzWnd* wnd);
struct VzCursor;
struct VzIcon;
const class QCursor* CursorOf(HCURSOR cursor);
const class QPixmap* IconPicture(HICON icon);
HCURSOR ClassCursor(const std::u16string& className);
void ApplyCursor(VzWnd* wnd, HCURSOR cursor);

// Posted messages (messages.cpp).
void DropPostedMessages(VzWnd* wnd);

// Pictures between the toolkit and the engine (window_grab.cpp). ImageOfBitmap shares the bitmap's pixels
// (valid while the bitmap lives and keeps its size); BitmapOfImage copies.
class QImage;
QImage ImageOfBitmap(const VzBitmap& bitmap, bool opaque = false);  // opaque: alpha ignored
void BitmapOfImage(const QImage& image, VzBitmap& bitmap);

// Keyboard (keyboard.cpp): the virtual key of a toolkit key and back, and the recorded key state.
int VirtualKeyOfQtKey(int qtKey, bool keypad);
int QtKeyOfVirtualKey(int vk);
bool IsKeypadVirtualKey(int vk);
void EnsureKeyStateTracking();

