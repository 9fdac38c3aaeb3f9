#pragma once

// Windows with a message procedure, on the toolkit.
//
// The model
// - Handles. An HWND names an engine window object (a window of a registered class, a dialog, a control of
//   a dialog, a message box). Every engine window is entered in the registry of live objects while it
//   exists; every function here looks the handle up first, so a stale or foreign handle gets the failure
//   result (false, 0, an empty text) and never a crash. The one foreign form accepted is a host's parent
//   widget (its QWidget*) where a parent or owner is asked for: it is accepted only while it is a live widget
//   of the application, and kept through a guarded pointer, never used after it is gone. Destroying a host
//   widget destroys the engine windows inside it or owned by it (each gets WM_DESTROY), and their handles
//   turn stale.
// - Messages. A window's procedure receives the Windows messages by their numbers with their parameter
//   packing (win_defs.h): SendMessage calls it directly; PostMessage queues the message for the event loop,
//   which delivers queued messages in the order they were posted. Mouse and keyboard input, resizing,
//   moving, focus changes and timers arrive as the matching messages. Before a mouse message a window is
//   asked WM_NCHITTEST; HTNOWHERE (0) makes it ignore the mouse (no mouse message reaches it).
//   DestroyWindow sends WM_DESTROY to the window while its children still exist, then destroys the
//   children (each gets WM_DESTROY), as the Windows documentation describes.
// - Painting. Each window keeps a back buffer (a VzBitmap of its client size). The toolkit's paint request
//   becomes WM_PAINT when part of the window is invalid; the procedure draws with the surface BeginPaint
//   gives (clipped to the invalid part, whose background was erased with the class background), and the
//   buffer is then shown. GetDC gives a surface on the back buffer outside WM_PAINT; ReleaseDC shows the
//   result at the next repaint. Nothing draws on the screen outside the toolkit's paint handling.
// - Loops. Modal dialogs and message boxes run nested event loops (dialog.h, message_box.h), during which
//   other windows keep painting and receiving their messages. PumpWindowMessages lets a long operation
//   deliver what waits for one window (a progress box) without handling other windows' user input.
// - Applications. Creating a window makes the application when the host has none (gui_app.h). Everything
//   here runs on the application's thread.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dc.h"
#include "platform/win_defs.h"

using VzWndProc = intptr_t (*)(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// ---- Cursors and icons ------------------------------------------------------------------------------------
// Handles of cursors and icons. Cursors are made once and live as long as the process; icons loaded from a
// file live until DestroyIcon.
using HCURSOR = const struct VzCursor*;
using HICON = const struct VzIcon*;

// ---- Window classes ---------------------------------------------------------------------------------------
// Class style: WM_LBUTTONDBLCLK (and the other double clicks) reach the window; without it a double click
// arrives as a second button-down message.
inline constexpr uint32_t CS_DBLCLKS = 0x0008;

inline constexpr COLORREF VZ_NO_BACKGROUND = 0xFFFFFFFFu;
struct VzWindowClass {
    std::u16string name;
    VzWndProc proc = nullptr;
    uint32_t style = 0;            // CS_DBLCLKS
    int cursor = IDC_ARROW;        // an IDC_ system cursor or an engine cursor number (LoadCursor)
    // The colour WM_ERASEBKGND fills invalid parts with: an RGB colour, a system colour as
    // VzSysColorBackground(COLOR_...), or VZ_NO_BACKGROUND (the procedure paints everything).
    COLORREF background = VZ_NO_BACKGROUND;
};
// A class background that follows a system colour (COLOR_BTNFACE, COLOR_WINDOW ...).
inline constexpr COLORREF VzSysColorBackground(int colorIndex) {
    return 0x40000000u | static_cast<COLORREF>(colorIndex & 0xFF);
}

// Registers a class. False when the name is empty, the procedure is null or a class of that name exists.
bool RegisterWindowClass(const VzWindowClass& windowClass);
bool IsWindowClassRegistered(std::u16string_view name);
bool UnregisterWindowClass(std::u16string_view name);

// ---- Creating and destroying --------------------------------------------------------------------------------
// What WM_CREATE's lParam points to (valid during the message).
struct VzCreateStruct {
    void* createParams = nullptr;
    HWND parent = nullptr;
    int id = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    uint32_t style = 0;
    std::u16string_view name;       // the title
    std::u16string_view className;
};
// Positions that mean "let the system choose" (top-level windows: centred on the owner or the screen).
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// Creates a window of a registered class or of a built-in control class:
// - WS_CHILD: a child inside the parent's client area at (x, y) client coordinates; `id` is its control id.
// - otherwise a top-level window at (x, y) screen coordinates (width and height of the whole window). With a
//   parent it is owned by it: it stays above its owner as a tool window and is destroyed with it. WS_CAPTION
//   gives it a title bar; WS_POPUP without WS_CAPTION a frameless window.
// Built-in classes (children only): u"BUTTON" (push button; BS_DEFPUSHBUTTON, BS_AUTOCHECKBOX,
// BS_AUTORADIOBUTTON, BS_GROUPBOX), u"STATIC" (label; SS_CENTER, SS_RIGHT, SS_SUNKEN, SS_OWNERDRAW),
// u"EDIT" (ES_MULTILINE, ES_READONLY, ES_PASSWORD ...), u"COMBOBOX" (CBS_DROPDOWNLIST or CBS_DROPDOWN),
// u"LISTBOX". They notify their parent's procedure with WM_COMMAND as in dialogs.
// The procedure receives WM_CREATE (lParam: VzCreateStruct*; -1 refuses the window, which is destroyed and
// null returned), then WM_SIZE and WM_MOVE with the first geometry; WS_VISIBLE shows the window afterwards.
// Null for an unknown class, a stale or foreign parent, a child without a parent, or no application.
HWND CreateVzWindow(std::u16string_view className, std::u16string_view title, uint32_t style, int x, int y,
                    int width, int height, HWND parentOrOwner, int id, void* createParam);
// Sends WM_DESTROY to the window and then to its children and owned windows, and destroys them all; their
// handles are stale afterwards. False for a stale handle.
bool DestroyWindow(HWND window);
// An engine window that exists (not a host widget).
bool IsWindow(HWND window);
// A live host widget of the application (a host's parent window).
bool IsHostWindow(HWND window);

// ---- Messages -------------------------------------------------------------------------------------------
// The default handling: WM_CLOSE destroys the window, WM_PAINT validates, WM_ERASEBKGND (wParam: the VzDC*
// of BeginPaint) fills the invalid part with the class background, WM_RBUTTONUP sends WM_CONTEXTMENU,
// WM_CONTEXTMENU goes on to the parent of a child, WM_SETCURSOR sets the class cursor, WM_NCHITTEST answers
// HTCLIENT, WM_SETTEXT/WM_GETTEXT/WM_GETTEXTLENGTH work on the title, WM_SETICON/WM_GETICON set and get the
// icon; anything else answers 0.
intptr_t DefWindowProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Calls the window's procedure (or a control's own handling of its messages) now and returns its answer;
// 0 for a stale handle.
intptr_t SendMessage(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Queues the message; the event loop delivers queued messages in the order they were posted (a message for
// a window destroyed meanwhile is dropped). False for a stale handle.
bool PostMessage(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Whether a message posted to the window or one of its children waits whose message number and parameters
// `accept` takes; nothing is removed or delivered. False for a stale handle or a null predicate. Input the
// toolkit has not yet handed to a window is not seen.
using VzMessagePredicate = bool (*)(uint32_t message, uintptr_t wParam, intptr_t lParam);
bool HasPendingInput(HWND window, VzMessagePredicate accept);
// Delivers what waits for this window and its children: posted messages, then painting of invalid parts.
// Other windows' messages and all user input stay queued. Does nothing from inside itself.
void PumpWindowMessages(HWND window);

// ---- Painting ---------------------------------------------------------------------------------------------
// Valid only while the window handles WM_PAINT: a surface on the back buffer, clipped to the invalid part;
// paintRect receives that part. The invalid part is validated. Null outside WM_PAINT.
VzDC* BeginPaint(HWND window, VzRect* paintRect);
void EndPaint(HWND window);
// A surface on the back buffer outside WM_PAINT; release it with ReleaseDC, which shows the result.
VzDC* GetDC(HWND window);
bool ReleaseDC(HWND window, VzDC* dc);
// Marks the rectangle (null: the whole client area) to be painted; WM_PAINT follows from the event loop.
// `erase`: its background is filled before WM_PAINT.
bool InvalidateRect(HWND window, const VzRect* rect, bool erase);
bool ValidateRect(HWND window, const VzRect* rect);
// Paints the invalid part now (WM_PAINT at once) when the window is visible and has one.
bool UpdateWindow(HWND window);
// The back buffer (its size is the client size); null for a stale handle or a control.
const VzBitmap* WindowBackBuffer(HWND window);

// ---- Geometry and state ---------------------------------------------------------------------------------
// The client area: (0, 0, width, height).
bool GetClientRect(HWND window, VzRect* rect);
// The whole window in screen coordinates.
bool GetWindowRect(HWND window, VzRect* rect);
bool ClientToScreen(HWND window, VzPoint* point);
bool ScreenToClient(HWND window, VzPoint* point);
// Position (screen for top-level windows, parent client for children) and size of the whole window.
bool MoveWindow(HWND window, int x, int y, int width, int height, bool repaint);
// Moves and sizes as SWP_NOMOVE / SWP_NOSIZE allow; SWP_SHOWWINDOW / SWP_HIDEWINDOW show or hide.
bool SetWindowPos(HWND window, int x, int y, int width, int height, uint32_t flags);
// The smallest outer size the user can give a top-level window by dragging its border (frame included).
bool SetWindowMinimumSize(HWND window, int width, int height);
// SW_ command; returns whether the window was visible before.
bool ShowWindow(HWND window, int command);
bool IsWindowVisible(HWND window);
// Returns whether the window was disabled before.
bool EnableWindow(HWND window, bool enable);
bool IsWindowEnabled(HWND window);
bool SetWindowText(HWND window, std::u16string_view text);
std::u16string GetWindowText(HWND window);
// The parent of a child, the owner of an owned top-level window (an engine window or the host widget);
// null otherwise.
HWND GetParent(HWND window);
int GetDlgCtrlID(HWND window);
// The focus among engine windows and controls: SetFocus returns the previous focus window; GetFocus is null
// when the focus is elsewhere (a host widget, another application).
HWND SetFocus(HWND window);
HWND GetFocus();
// The active top-level engine window, null when it is elsewhere.
HWND GetActiveWindow();
// SM_CXSCREEN, SM_CYSCREEN (primary screen), SM_CXVSCROLL, SM_CYHSCROLL, SM_CYCAPTION, SM_CXDOUBLECLK,
// SM_CYDOUBLECLK, SM_CXDRAG, SM_CYDRAG; 0 for other indexes.
int GetSystemMetrics(int index);
// A pointer of the caller's per window (the user data slot of Windows).
void* GetWindowUserData(HWND window);
void* SetWindowUserData(HWND window, void* data);  // returns the previous value

// ---- Timers -----------------------------------------------------------------------------------------------
// WM_TIMER(wParam id) every `milliseconds` until KillTimer or the window's end. Setting an existing id
// restarts it with the new period. Returns the id, 0 on failure (stale handle, id 0).
uintptr_t SetTimer(HWND window, uintptr_t id, unsigned milliseconds);
bool KillTimer(HWND window, uintptr_t id);

// ---- Scroll bars ------------------------------------------------------------------------------------------
// A window created with WS_HSCROLL / WS_VSCROLL shows that bar along its bottom / right edge, outside its
// client area (GetClientRect, the back buffer and WM_SIZE leave the bars out). A bar offers the positions
// min .. max - page + 1; the user's arrow, page and thumb actions reach the window's procedure as
// WM_HSCROLL / WM_VSCROLL (lParam 0) and move nothing by themselves: the window sets the new position with
// SetScrollInfo, except that the thumb follows the mouse while it is dragged (SB_THUMBTRACK), and on its
// release SB_THUMBPOSITION and SB_ENDSCROLL follow. A bar with nothing to scroll (page above the range) is
// shown disabled; bars are never hidden by their values.
struct VzScrollInfo {
    uint32_t mask = SIF_ALL;  // what SetScrollInfo sets and GetScrollInfo fills
    int min = 0;
    int max = 0;
    unsigned page = 0;
    int pos = 0;
    int trackPos = 0;  // read only: the thumb's place during a drag
};
// Sets the bar's parts named by the mask (the page is kept within the range, the position within
// min .. max - page + 1). Returns the bar's position afterwards; 0 for a stale handle or a window without
// that bar.
int SetScrollInfo(HWND window, int bar, const VzScrollInfo& info, bool redraw);
// Fills the parts named by info->mask; false for a stale handle or a window without that bar.
bool GetScrollInfo(HWND window, int bar, VzScrollInfo* info);

// ---- Mouse capture ----------------------------------------------------------------------------------------
// While a window has the capture, every mouse message goes to it (coordinates in its client area), also when
// the mouse is outside it. The window that loses the capture receives WM_CAPTURECHANGED (lParam: the new
// capture window or null).
HWND SetCapture(HWND window);  // returns the previous capture window
bool ReleaseCapture();
HWND GetCapture();

// ---- Keyboard state ---------------------------------------------------------------------------------------
// Negative (high bit set) while the key is down; bit 0 toggles with each press (Caps Lock ...). Shift,
// Control and Alt (VK_SHIFT, VK_CONTROL, VK_MENU and their left/right codes) come from the toolkit's
// modifiers, mouse buttons (VK_LBUTTON, VK_RBUTTON, VK_MBUTTON) from its button state, other keys from the
// key events the application received.
int16_t GetKeyState(int vk);
int16_t GetAsyncKeyState(int vk);
// Whether a modal dialog or message box other than the window's own is open: the window is then blocked
// for the user, and input that reaches it anyway (posted or sent by a program) is to be dropped.
bool IsBlockedByModal(HWND window);

// ---- Cursors and icons ------------------------------------------------------------------------------------
// An IDC_ system cursor or an engine cursor: 101 pick (box with crosshair), 102 zoom (magnifier), 103 add
// (crosshair with a plus), 104 open hand, 105 closed hand, 134 vertical splitter. Null for other ids.
HCURSOR LoadCursor(int id);
// Sets the cursor of the engine window that has the capture, or else of the one under the mouse; null hides
// it. Returns the cursor set before. Each mouse move sends WM_SETCURSOR first; its default handling (asked of
// the parent first) puts back the class cursor, so a window that shows cursors of its own sets them there and
// answers nonzero without the default handling.
HCURSOR SetCursor(HCURSOR cursor);
// Sets the cursor one window shows while the mouse is over it (null: none), until the next SetCursor or
// class cursor reaches it; a window that keeps its own cursor answers WM_SETCURSOR nonzero. False for a
// stale handle or a cursor the platform did not make.
bool SetWindowCursor(HWND window, HCURSOR cursor);
// The cursor the window shows (null: none or a stale handle).
HCURSOR GetWindowCursor(HWND window);
// A cursor LoadCursor gave.
bool IsCursor(HCURSOR cursor);
// Sets the cursor of the window's class (every window of the class); returns the previous one.
HCURSOR SetClassCursor(HWND window, HCURSOR cursor);
// Moves the mouse cursor to a point of the screen / gives where it is; false without a GUI application.
bool SetCursorPos(int x, int y);
bool GetCursorPos(VzPoint* point);
// Engine icons: 101 (16 x 16) and 102 (32 x 32); `size` scales them. Live as long as the process. The
// handle needs no application: the picture is drawn when a window first shows it.
HICON LoadEngineIcon(int id, int size);
// An icon from an image file the toolkit reads, scaled to size x size; null on failure.
HICON LoadIconFile(std::u16string_view path, int size);
// Frees an icon from LoadIconFile (engine icons are kept); false for anything else.
bool DestroyIcon(HICON icon);
bool IsIcon(HICON icon);
// Also: SendMessage(window, WM_SETICON, ICON_SMALL or ICON_BIG, (intptr_t)icon) sets a window's icon and
// answers the previous one.

// ---- Pictures of windows ----------------------------------------------------------------------------------
// The window with its children as the screen would show it (works without a display).
bool GrabWindow(HWND window, VzBitmap& picture);
bool SaveWindowImage(HWND window, std::u16string_view pngPath);
// What the screen shows of the window now: its part of its top-level window's last paint, without painting
// it again (a window whose repaint was never asked for still shows its old picture). False when the window
// is not shown or the platform keeps no picture of it.
bool GrabShownWindow(HWND window, VzBitmap& picture);

// ---- Libraries by name ------------------------------------------------------------------------------------
// A shared library by its path or name (as the system's loader finds it). Null on failure.
void* LoadLibraryByName(std::u16string_view pathOrName);
// Null for an unknown name or a handle LoadLibraryByName did not give.
void* GetProcAddress(void* library, const char* name);
bool FreeLibrary(void* library);
