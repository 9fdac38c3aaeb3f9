// Engine windows: their registry, classes, creation and destruction, and the delivery of messages.

#include "platform/window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>

#include "platform/dialog_impl.h"
#include "platform/gui_app.h"
#include "platform/window_impl.h"
#include "platform/window_widget.h"

namespace {

// The cursor stays null until ClassCursor first loads it from the definition, or SetClassCursor
// puts another in its place.
struct ClassEntry {
    VzWindowClass definition;
    HCURSOR cursor = nullptr;
};

// Every engine window alive, with the serial of its registration, and the widgets that carry them.
struct WindowRegistry {
    // Being a key here is what makes a window alive. The serial tells apart two windows that were
    // given the same address one after the other.
    std::unordered_map<const VzWnd*, uint64_t> windows;
    // Keyed by address alone, so an entry can still be erased once the widget itself is gone.
    std::unordered_map<const QWidget*, VzWnd*> widgets;
    // The transparent comparison lets a string view be looked up without building a string. Unlike
    // the built-in names, these names are compared case for case.
    std::map<std::u16string, ClassEntry, std::less<>> classes;
    // Raised before it is handed out, so the first window gets 1, and 0 stays free to mean "not
    // registered".
    uint64_t lastSerial = 0;
};
WindowRegistry registry;

// Sets the kind only when it returns true; after false the caller's variable is left as it was.
// The style picks the variety within a class, so the same name can give different kinds.
bool IsBuiltInClass(std::u16string_view name, VzControlKind* kind, uint32_t style) {
    auto equalsIgnoringCase = [&](std::u16string_view what) {
        if (name.size() != what.size())
            return false;
        for (size_t i = 0; i < name.size(); ++i) {
            char16_t a = name[i], b = what[i];
            // Only the name asked for is folded, and only the letters a to z, so the names
            // compared against must be written in capitals: "Button" matches u"BUTTON".
            if (a >= u'a' && a <= u'z')
                a = static_cast<char16_t>(a - u'a' + u'A');
            if (a != b)
                return false;
        }
        return true;
    };
    if (equalsIgnoringCase(u"BUTTON")) {
        // The automatic and plain varieties share one kind. Whoever needs the difference must read
        // it from the style, which CreateVzWindow passes on in the template.
        switch (style & BS_TYPEMASK) {
            case BS_DEFPUSHBUTTON: *kind = VzControlKind::DefPushButton; break;
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX: *kind = VzControlKind::CheckBox; break;
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON: *kind = VzControlKind::RadioButton; break;
            case BS_GROUPBOX: *kind = VzControlKind::GroupBox; break;
            default: *kind = VzControlKind::PushButton; break;
        }
        return true;
    }
    if (equalsIgnoringCase(u"STATIC")) {
        // The type sits in the low five bits, while SS_SUNKEN is a separate flag. The order of the
        // tests therefore matters: a sunken owner-drawn control stays OwnerDraw, but a sunken
        // centred text becomes a Frame.
        const uint32_t type = style & 0x1F;
        if (type == SS_OWNERDRAW)
            *kind = VzControlKind::OwnerDraw;
        else if (type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_ETCHEDFRAME || (style & SS_SUNKEN))
            *kind = VzControlKind::Frame;
        else if (type == SS_CENTER)
            *kind = VzControlKind::CenterLabel;
        else if (type == SS_RIGHT)
            *kind = VzControlKind::RightLabel;
        else
            *kind = VzControlKind::Label;
        return true;
    }
    if (equalsIgnoringCase(u"EDIT")) {
        *kind = VzControlKind::Edit;
        return true;
    }
    if (equalsIgnoringCase(u"COMBOBOX")) {
        *kind = (style & 0x3) == CBS_DROPDOWN ? VzControlKind::ComboEdit : VzControlKind::ComboList;
        return true;
    }
    if (equalsIgnoringCase(u"LISTBOX")) {
        *kind = VzControlKind::ListBox;
        return true;
    }
    return false;
}

// An owned window becomes a Qt::Tool, which the toolkit keeps above its parent.
// CustomizeWindowHint switches off the default title bar buttons, so a close button appears only
// when WS_SYSMENU asks for it.
Qt::WindowFlags TopLevelFlags(uint32_t style, bool owned) {
    Qt::WindowFlags flags = owned ? Qt::Tool : Qt::Window;
    if (style & WS_CAPTION) {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (style & WS_SYSMENU)
            flags |= Qt::WindowCloseButtonHint;
    } else {
        flags |= Qt::FramelessWindowHint;
    }
    return flags;
}

// Changes the parent's list of children, so code that walks that list while windows end must walk
// a copy, as TearDownWindow does. Without a parent it does nothing.
void RemoveFromParent(VzWnd* wnd) {
    if (!wnd->parent)
        return;
    auto& list = wnd->parent->children;
    list.erase(std::remove(list.begin(), list.end(), wnd), list.end());
    wnd->parent = nullptr;
}

}  // namespace

// ---- The window object and its registry ------------------------------------------------------------------

VzWnd::VzWnd() : live(this, VzLiveKind::Window) {
    // Registration happens on construction, so references taken from here on can find the window.
    registry.windows[this] = ++registry.lastSerial;
}

// From here on every VzWndRef to this window answers null. The widget's entry is not touched:
// TearDownWindow erases it before deleting the window.
VzWnd::~VzWnd() {
    registry.windows.erase(this);
}

// The address is only looked up, not read, so a stale pointer may be passed. One that is not
// registered gets serial 0, and the reference then stays empty for good, even if a window later
// appears at that address.
VzWndRef::VzWndRef(VzWnd* wnd) : wnd_(wnd) {
    const auto it = registry.windows.find(wnd);
    serial_ = it != registry.windows.end() ? it->second : 0;
}

// Both address and serial must match. If the window with serial 5 is deleted and a new one with
// serial 9 lands at the same address, a reference made to the first compares 5 with 9 and gives
// null.
VzWnd* VzWndRef::Get() const {
    if (!wnd_ || serial_ == 0)
        return nullptr;
    const auto it = registry.windows.find(wnd_);
    return it != registry.windows.end() && it->second == serial_ ? wnd_ : nullptr;
}

// The handle is looked up before anything behind it is read, so unknown values give null. A window
// being torn down is still found while its widget exists, which lets its WM_DESTROY handler go on
// using the handle.
VzWnd* WndFromHandle(HWND handle) {
    if (!handle)
        return nullptr;
    const auto it = registry.windows.find(static_cast<const VzWnd*>(handle));
    if (it == registry.windows.end())
        return nullptr;
    // A window whose widget is gone (its host parent was destroyed) is on its way out: nothing uses it.
    VzWnd* wnd = static_cast<VzWnd*>(handle);
    return wnd->widget ? wnd : nullptr;
}

VzWnd* WndOwningWidget(const QWidget* widget) {
    const auto it = registry.widgets.find(widget);
    return it != registry.widgets.end() ? it->second : nullptr;
}

// Climbs from the widget through its parents to the nearest one that carries a window, so the
// inner parts of a control lead to the control itself.
VzWnd* WndOfWidget(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (VzWnd* wnd = WndOwningWidget(w))
            return wnd;
    }
    return nullptr;
}

// Finds widgets that belong to the host application. A widget that carries an engine window is
// refused, because such a window is addressed by its VzWnd and not by its widget.
QWidget* HostWidgetFromHandle(HWND handle) {
    if (!handle || !GuiApplicationExists() || registry.windows.count(static_cast<const VzWnd*>(handle)))
        return nullptr;
    // Compared by address only: a pointer that is not among the application's widgets is never read.
    const QWidgetList all = QApplication::allWidgets();
    for (QWidget* widget : all) {
        if (static_cast<void*>(widget) == handle)
            return WndOwningWidget(widget) ? nullptr : widget;
    }
    return nullptr;
}

// Engine windows are tried first; any other handle must be the address of a live host widget, or
// the result is null.
QWidget* WidgetFromHandle(HWND handle) {
    if (VzWnd* wnd = WndFromHandle(handle))
        return wnd->widget;
    return HostWidgetFromHandle(handle);
}

QWidget* VisibleActiveWindow() {
    // A window that was just hidden (a modal window that ended) may still be reported active for a moment;
    // it is no owner, least of all one about to be deleted.
    QWidget* active = GuiApplicationExists() ? QApplication::activeWindow() : nullptr;
    return active && active->isVisible() ? active : nullptr;
}

// The window's parent must be set before this call, since this is where the window enters the
// parent's list of children.
void AttachWindow(VzWnd* wnd, QWidget* widget) {
    EnsureKeyStateTracking();
    wnd->widget = widget;
    // Kept as a plain address, so TearDownWindow can still erase the registry entry when the
    // widget pointer has become null.
    wnd->widgetKey = widget;
    registry.widgets[widget] = wnd;
    if (wnd->parent)
        wnd->parent->children.push_back(wnd);
    // A widget the toolkit destroys (with a host parent) takes its window with it. The engine's own window
    // widgets end their window earlier, in their destructor, while their children still exist.
    const VzWndRef ref(wnd);
    // The lambda holds a reference, not the bare pointer: after an ordinary teardown the widget is
    // deleted later than its window, and the signal must then find nothing. When the window is
    // still there, false is passed because the widget is already being destroyed and may not be
    // hidden or deleted again.
    QObject::connect(widget, &QObject::destroyed, [ref] {
        if (VzWnd* gone = ref.Get())
            TearDownWindow(gone, false);
    });
}

// Ends a window in a fixed order: the message to its procedure, its children, its links and
// registry entry, the object, and last the widget. Pass false for widgetAlive when the widget is
// already being destroyed.
void TearDownWindow(VzWnd* wnd, bool widgetAlive) {
    if (!wnd || wnd->tearingDown)
        return;
    // Set before any handler runs, so a WM_DESTROY handler that destroys the same window again
    // changes nothing.
    wnd->tearingDown = true;
    const VzWndRef self(wnd);
    if (wnd->dialog)
        AbandonDialogRun(wnd);
    ForgetCapture(wnd);
    ForgetMouseOver(wnd);
    // Controls and message boxes end without this message. It is sent while the children and the
    // widget pointer are still in place, so the handler can still read from them.
    if (wnd->kind == VzWndKind::Window || wnd->kind == VzWndKind::Dialog)
        DispatchMessage(wnd, WM_DESTROY, 0, 0);
    if (!self.Get())
        return;
    // Children and owned windows, after the window itself as Windows does.
    const std::vector<VzWnd*> children = wnd->children;
    // The loop walks a copy because each child takes itself out of the parent's list. Ending one
    // child may also end a sibling, so each is checked in the registry before it is touched.
    for (VzWnd* child : children) {
        if (VzWndRef(child).Get())
            TearDownWindow(child, child->widget != nullptr);
    }
    KillAllTimers(wnd);
    RemoveFromParent(wnd);
    // A child can still be listed here: if its own WM_DESTROY handler destroyed the parent, its
    // teardown was already running and the call above returned at once. Clearing its parent keeps
    // it from reaching into the deleted object when it goes on.
    for (VzWnd* child : wnd->children)
        child->parent = nullptr;
    wnd->children.clear();
    registry.widgets.erase(wnd->widgetKey);
    wnd->paintDc.reset();
    wnd->clientDcs.clear();
    // Taken out first, because the window object no longer exists when the widget is dealt with
    // below.
    QWidget* widget = wnd->widget;
    delete wnd;
    if (widgetAlive && widget) {
        // The toolkit may be delivering an event to this widget right now: it goes once control returns
        // to the event loop.
        widget->hide();
        widget->deleteLater();
    }
}

// ---- Classes ------------------------------------------------------------------------------------------------

bool RegisterWindowClass(const VzWindowClass& windowClass) {
    // An empty name, a missing procedure or a name already taken is refused, and an existing class
    // is left unchanged.
    if (windowClass.name.empty() || !windowClass.proc || IsWindowClassRegistered(windowClass.name))
        return false;
    ClassEntry entry;
    entry.definition = windowClass;
    registry.classes.emplace(windowClass.name, std::move(entry));
    return true;
}

bool IsWindowClassRegistered(std::u16string_view name) {
    return registry.classes.find(name) != registry.classes.end();
}

// Succeeds only when no window uses the class. A window in teardown still counts until its object
// is deleted, so a class cannot be unregistered from the WM_DESTROY handler of its own window.
bool UnregisterWindowClass(std::u16string_view name) {
    const auto it = registry.classes.find(name);
    if (it == registry.classes.end())
        return false;
    for (const auto& [wnd, serial] : registry.windows) {
        if (wnd->kind == VzWndKind::Window && wnd->className == name)
            return false;  // windows of the class still exist
    }
    registry.classes.erase(it);
    return true;
}

// Loads the cursor on first use and keeps it. If loading gives null, the arrow is returned but not
// stored, so the next call tries again.
HCURSOR ClassCursor(const std::u16string& className) {
    const auto it = registry.classes.find(className);
    if (it == registry.classes.end())
        return LoadCursor(IDC_ARROW);
    if (!it->second.cursor)
        it->second.cursor = LoadCursor(it->second.definition.cursor);
    return it->second.cursor ? it->second.cursor : LoadCursor(IDC_ARROW);
}

HCURSOR SetClassCursor(HWND window, HCURSOR cursor) {
    VzWnd* wnd = WndFromHandle(window);
    if (!wnd || wnd->kind != VzWndKind::Window)
        return nullptr;
    const auto it = registry.classes.find(wnd->className);
    if (it == registry.classes.end())
        return nullptr;
    // Read through ClassCursor before the entry is overwritten, so the caller gets the cursor in
    // effect even when it had not been loaded yet.
    const HCURSOR previous = ClassCursor(wnd->className);
    it->second.cursor = cursor;
    // Existing windows had their cursor applied at creation, so each window of the class is
    // updated here.
    for (const auto& [other, serial] : registry.windows) {
        if (other->kind == VzWndKind::Window && other->className == wnd->className)
            ApplyCursor(const_cast<VzWnd*>(other), cursor);
    }
    return previous;
}

// ---- Creation -----------------------------------------------------------------------------------------------

HWND CreateVzWindow(std::u16string_view className, std::u16string_view title, uint32_t style, int x, int y,
                    int width, int height, HWND parentOrOwner, int id, void* createParam) {
    if (!EnsureGuiApplication())
        return nullptr;
    VzWnd* parent = nullptr;
    QWidget* host = nullptr;
    if (parentOrOwner) {
        parent = WndFromHandle(parentOrOwner);
        if (!parent)
            host = HostWidgetFromHandle(parentOrOwner);
        // A handle that leads to no usable window is an error; it does not quietly produce a
        // window without an owner.
        if ((!parent || !parent->widget) && !host)
            return nullptr;
    }
    const bool child = (style & WS_CHILD) != 0;
    if (child && !parent && !host)
        return nullptr;
    QWidget* parentWidget = parent ? parent->widget.data() : host;
    // A negative size becomes 0 before it reaches the control, the widget or the creation
    // structure.
    width = std::max(width, 0);
    height = std::max(height, 0);

    VzControlKind controlKind;
    // Built-in names are tested before registered ones, so a class registered as "edit" would not
    // be reached from here.
    if (IsBuiltInClass(className, &controlKind, style)) {
        if (!child || !parent)
            return nullptr;  // controls live inside engine windows, which receive their notifications
        VzControlTemplate t;
        t.kind = controlKind;
        t.id = id;
        t.text = title;
        t.style = style;
        VzWnd* control = CreateControl(parent, t, QRect(x, y, width, height));
        if (control) {
            // Visibility is set both ways, so it follows the style whatever state the control was
            // created in.
            if (style & WS_VISIBLE)
                control->widget->show();
            else
                control->widget->hide();
        }
        return control;
    }

    const auto it = registry.classes.find(className);
    if (it == registry.classes.end())
        return nullptr;
    const VzWindowClass& cls = it->second.definition;

    // The class's values are copied into the window, so messages are delivered without looking the
    // class up again.
    auto* wnd = new VzWnd;
    wnd->kind = VzWndKind::Window;
    wnd->className = cls.name;
    wnd->proc = cls.proc;
    wnd->classStyle = cls.style;
    wnd->background = cls.background;
    wnd->id = child ? id : 0;
    wnd->style = style;
    wnd->isChild = child;
    // For a top-level window this is the owner. It shares the list of children, which is why owned
    // windows are torn down along with their owner.
    wnd->parent = parent;
    wnd->hostParent = host;

    auto* widget = new VzWindowWidget(parentWidget, child ? Qt::Widget : TopLevelFlags(style, parentWidget != nullptr));
    AttachWindow(wnd, widget);
    widget->setWindowTitle(ToQt(title));
    ApplyCursor(wnd, ClassCursor(wnd->className));
    if (child) {
        widget->setGeometry(x, y, width, height);
    } else {
        QRect area = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                      : QRect(0, 0, 1024, 768);
        // One default coordinate is enough to centre the window both ways, over the owner's outer
        // window or else on the primary screen. An 800 by 600 window in an area of 1920 by 1040 at
        // the origin gets x = 560 and y = 220. These values also go into the creation structure.
        if (x == CW_USEDEFAULT || y == CW_USEDEFAULT) {
            if (parentWidget)
                area = parentWidget->window()->frameGeometry();
            x = area.x() + (area.width() - width) / 2;
            y = area.y() + (area.height() - height) / 2;
        }
        widget->move(x, y);
        widget->resize(width, height);
    }
    if (style & WS_DISABLED)
        widget->setEnabled(false);
    // Done before WM_CREATE, so the handler meets a window that already has its scroll bars and
    // buffer set up.
    CreateScrollBars(wnd);
    SyncBackBuffer(wnd);

    const VzWndRef ref(wnd);
    // Lives on this stack frame, so a handler must copy whatever it wants to keep beyond
    // WM_CREATE.
    VzCreateStruct create;
    create.createParams = createParam;
    create.parent = parentOrOwner;
    create.id = id;
    create.x = x;
    create.y = y;
    create.cx = width;
    create.cy = height;
    create.style = style;
    create.name = title;
    create.className = className;
    const intptr_t answer = DispatchMessage(wnd, WM_CREATE, 0, reinterpret_cast<intptr_t>(&create));
    // The handler may have destroyed its own window, so this is checked before the answer is acted
    // on; tearing down a deleted window would read freed memory.
    if (!ref.Get())
        return nullptr;
    // An answer of -1 refuses the creation. The window still goes through the full teardown, so
    // its procedure receives WM_DESTROY after WM_CREATE.
    if (answer == -1) {
        TearDownWindow(wnd, true);
        return nullptr;
    }
    ReportGeometry(wnd);
    if (!ref.Get())
        return nullptr;
    if (style & WS_VISIBLE) {
        widget->show();
        // The size asked for is the whole window's: once shown, the frame the window system gave it is
        // known and taken off the client area.
        if (!child && ref.Get() && FrameExtra(widget) != QSize(0, 0))
            MoveWindow(ref.Get(), x, y, width, height, false);
    } else if (child) {
        // The toolkit shows a child along with its parent unless it was hidden explicitly, so
        // leaving out show() would not be enough. A top-level window simply stays unshown.
        widget->hide();
    }
    // Showing or moving may also have ended the window, so the result is looked up once more.
    return ref.Get();
}

// Returns false for an unknown handle and for a window whose teardown is already running.
// Otherwise WM_DESTROY has been handled and the window object deleted by the time it returns; only
// the widget lingers until the event loop.
bool DestroyWindow(HWND window) {
    VzWnd* wnd = WndFromHandle(window);
    if (!wnd || wnd->tearingDown)
        return false;
    TearDownWindow(wnd, true);
    return true;
}

// Stricter than WndFromHandle: it turns false as soon as teardown begins, though messages can
// still be sent to the window then.
bool IsWindow(HWND window) {
    VzWnd* wnd = WndFromHandle(window);
    return wnd && wnd->widget && !wnd->tearingDown;
}

bool IsHostWindow(HWND window) {
    return HostWidgetFromHandle(window) != nullptr;
}

// ---- Messages -----------------------------------------------------------------------------------------------

intptr_t DispatchMessage(VzWnd* wnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // The window is read without a check, so callers must pass a live one; SendMessage is the
    // entry for handles that may be stale. Any handler may destroy the window, so callers that go
    // on using it hold a VzWndRef across the call.
    switch (wnd->kind) {
        case VzWndKind::Window:
            return wnd->proc ? wnd->proc(wnd, message, wParam, lParam) : DefWindowProc(wnd, message, wParam, lParam);
        case VzWndKind::Dialog: {
            const VzWndRef ref(wnd);
            const intptr_t answer = wnd->dlgProc ? wnd->dlgProc(wnd, message, wParam, lParam) : 0;
            // A zero answer from a dialog procedure means "not handled" and leads on to the
            // default. If the procedure destroyed the dialog, there is nothing left to pass to the
            // default.
            if (answer || !ref.Get())
                return answer;
            return DefDialogProc(wnd, message, wParam, lParam);
        }
        case VzWndKind::Control:
            return ControlMessage(wnd, message, wParam, lParam);
        case VzWndKind::MessageBox:
            return DefWindowProc(wnd, message, wParam, lParam);
    }
    return 0;
}

intptr_t SendMessage(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    VzWnd* wnd = WndFromHandle(window);
    return wnd ? DispatchMessage(wnd, message, wParam, lParam) : 0;
}

namespace {

// The capacity counts the closing zero, the result does not: "window" with a capacity of 5 stores
// "wind" and a zero and returns 4. A capacity of 0 leaves early, which also keeps the subtraction
// below from wrapping round.
intptr_t CopyTextOut(const std::u16string& text, uintptr_t capacity, intptr_t buffer) {
    auto* out = reinterpret_cast<char16_t*>(buffer);
    if (!out || capacity == 0)
        return 0;
    const size_t count = std::min<size_t>(text.size(), capacity - 1);
    std::memcpy(out, text.data(), count * sizeof(char16_t));
    out[count] = 0;
    return static_cast<intptr_t>(count);
}

// The text must end in a zero character; a null parameter counts as empty text.
std::u16string TextOfParam(intptr_t lParam) {
    const auto* text = reinterpret_cast<const char16_t*>(lParam);
    return text ? std::u16string(text) : std::u16string();
}

}  // namespace

intptr_t DefWindowProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    VzWnd* wnd = WndFromHandle(window);
    if (!wnd)
        return 0;
    switch (message) {
        // Closing destroys by default, so a procedure that wants to keep its window must handle
        // WM_CLOSE without passing it on.
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_PAINT: {
            VzRect area;
            if (BeginPaint(window, &area))
                EndPaint(window);
            return 0;
        }
        case WM_ERASEBKGND: {
            if (wnd->background == VZ_NO_BACKGROUND)
                return 0;
            // With nothing marked invalid, the whole buffer is erased. The answer 1 reports that
            // the background was drawn, while 0 above leaves it undrawn.
            EraseBackground(wnd, wnd->invalid.isEmpty() ? QRect(0, 0, wnd->buffer.Width(), wnd->buffer.Height())
                                                        : wnd->invalid);
            return 1;
        }
        case WM_RBUTTONUP: {
            // The button message carries client coordinates, WM_CONTEXTMENU carries screen
            // coordinates, hence the conversion in between.
            VzPoint point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ClientToScreen(window, &point);
            SendMessage(window, WM_CONTEXTMENU, reinterpret_cast<uintptr_t>(window), MAKELPARAM(point.x, point.y));
            return 0;
        }
        // An unhandled request climbs from child to parent, through the procedure of each, and
        // ends at the first window that is not a child. The first parameter still names the window
        // where it began.
        case WM_CONTEXTMENU:
            if (wnd->isChild && wnd->parent)
                return SendMessage(wnd->parent, message, wParam, lParam);
            return 0;
        case WM_SETCURSOR:
            // The parent is asked first, and a nonzero answer from it settles the cursor.
            if (wnd->isChild && wnd->parent && SendMessage(wnd->parent, WM_SETCURSOR, wParam, lParam))
                return 1;
            // The handle is looked up again because the parent's handler may have destroyed this
            // window.
            if (LOWORD(static_cast<uintptr_t>(lParam)) == HTCLIENT && WndFromHandle(window)) {
                ApplyCursor(wnd, wnd->kind == VzWndKind::Window ? ClassCursor(wnd->className) : LoadCursor(IDC_ARROW));
                return 1;
            }
            return 0;
        case WM_NCHITTEST:
            return HTCLIENT;
        case WM_SETTEXT:
            if (wnd->widget)
                wnd->widget->setWindowTitle(ToQt(TextOfParam(lParam)));
            return 1;
        // The first parameter is the buffer's capacity, the second its address. A caller that
        // sizes the buffer with WM_GETTEXTLENGTH must add one for the closing zero.
        case WM_GETTEXT:
            return wnd->widget ? CopyTextOut(FromQt(wnd->widget->windowTitle()), wParam, lParam) : 0;
        case WM_GETTEXTLENGTH:
            return wnd->widget ? wnd->widget->windowTitle().size() : 0;
        case WM_SETICON:
            return SetWindowIcon(wnd, static_cast<uint32_t>(wParam), reinterpret_cast<HICON>(lParam));
        case WM_GETICON:
            return reinterpret_cast<intptr_t>(wParam == ICON_SMALL ? wnd->smallIcon : wnd->bigIcon);
        default:
            return 0;
    }
}

// ---- User data ----------------------------------------------------------------------------------------------

void* GetWindowUserData(HWND window) {
    VzWnd* wnd = WndFromHandle(window);
    return wnd ? wnd->userData : nullptr;
}

// A null result can mean either an unknown window or that no data was set before.
void* SetWindowUserData(HWND window, void* data) {
    VzWnd* wnd = WndFromHandle(window);
    if (!wnd)
        return nullptr;
    void* previous = wnd->userData;
    wnd->userData = data;
    return previous;
}
