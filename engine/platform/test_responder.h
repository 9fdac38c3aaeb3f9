#pragma once

// Scripted answers for modal windows, for tests. With the responder installed, every modal window (dialog,
// message box, file, folder and colour dialog, popup menu) takes the next script of the queue instead of
// waiting for a user; a modal window without a script (or with a script of another kind) is reported to the
// failure procedure and answered as cancelled at once. Without the responder, under the offscreen platform,
// a modal window also fails at once (a message on the error output and the cancel answer), so that nothing
// ever waits for a user who cannot come.

#include <cstddef>
#include <cstdint>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/common_dialogs.h"
#include "platform/menu.h"
#include "platform/win_defs.h"

// PointWait: a view waiting for the user's next press (press_wait.h).
// PrinterSetup: the printer setup dialog (printer.h).
enum class VzModalKind { Dialog, MessageBox, FileDialog, FolderDialog, ColorChooser, PopupMenu, PointWait, PrinterSetup,
                         CommandLoop };

struct VzPrinterChoice;

// What a script sees of the modal window it answers.
struct VzModal {
    VzModalKind kind = VzModalKind::Dialog;
    HWND window = nullptr;    // the open dialog or message box (its controls can be read, filled and pressed)
    int templateId = 0;       // dialogs: the template's id
    std::u16string caption;   // dialogs and message boxes: the caption; file and folder dialogs: the title
    std::u16string text;      // message boxes: the text; point waits: the prompt
    uint32_t type = 0;        // message boxes: MB_ type
    VzFileDialogRequest* file = nullptr;  // file dialogs: the request to fill
    std::u16string* folder = nullptr;     // folder dialogs: the folder to fill
    COLORREF* color = nullptr;            // colour chooser: the colour to fill
    std::array<COLORREF, 16>* customColors = nullptr;
    const std::vector<VzMenuItem>* menu = nullptr;  // popup menus: the items
    VzPrinterChoice* printer = nullptr;  // printer setup: the printer to choose (starts as the current one)
};

// A script. Dialogs: it runs inside the dialog's own event loop once the dialog is shown and acts on it,
// normally ending it (TestClick on OK); the dialog is reported and cancelled if still open afterwards; the
// return value is ignored. Message boxes: runs inside the box's loop; a nonzero return value is the answer
// (otherwise the button the script pressed). Point waits: runs inside the wait's loop and ends it with a
// press (TestMouse, TestKey); the return value is ignored. Command loops: runs inside the loop of a running
// view command (the window is the view, the text the command's name) and drives it with TestMouse and
// TestKey; a command still running afterwards is reported and cancelled; the return value is ignored.
// Printer setup: fills the choice and returns 1 (confirmed), 0 (cancelled) or -1 (the dialog failed). File,
// folder and colour dialogs: fills the request and returns 1 (confirmed) or 0 (cancelled). Menus: returns
// the chosen id (0: dismissed).
using VzModalScript = std::function<intptr_t(VzModal&)>;

class VzTestResponder {
public:
    static void Install(std::function<void(const std::string& failure)> onFailure);
    static void Uninstall();
    static bool Installed();
    // Queues a script for the next modal window, which must be of the kind.
    static void Expect(VzModalKind kind, VzModalScript script);
    static size_t Pending();
    // Drops the queued scripts; returns how many there were.
    static size_t Clear();
    // Reports a failure through the installed procedure (or the error output).
    static void ReportFailure(const std::string& failure);
};

const char* ModalKindName(VzModalKind kind);

// ---- Simulated user actions (through the toolkit's own widgets, as a user's input would go) ----
// A click on a button of the dialog: check boxes and radio buttons change first, then BN_CLICKED.
bool TestClick(HWND dialog, int id);
// Replaces an edit's (or an editable combo box's) text as typing would: EN_CHANGE (CBN_EDITCHANGE).
bool TestType(HWND dialog, int id, std::u16string_view text);
// Chooses an item of a combo box or a list box as a user would: CBN_SELCHANGE / LBN_SELCHANGE.
bool TestSelect(HWND dialog, int id, int index);
// Moves a track bar to a position as a user would: WM_HSCROLL (false outside its range or disabled).
bool TestSlide(HWND dialog, int id, int position);
// A click on a row's check box in a report list (list_view.h) as a user would: the box changes its state,
// which notifies LVN_ITEMCHANGED.
bool TestToggleListCheck(HWND dialog, int id, int index);
// A double click on an item of a list box: LBN_SELCHANGE, then LBN_DBLCLK.
bool TestDoubleClick(HWND dialog, int id, int index);
// A key pressed and released in the window (its focused control when it has one): VK_RETURN, VK_ESCAPE,
// letters, digits ... `ch` is the character it types (0: the key's own, if any). `keyFlags` (MK_SHIFT,
// MK_CONTROL) are the modifier keys held meanwhile.
bool TestKey(HWND window, int vk, char16_t ch = 0, uint32_t keyFlags = 0);
// The window's close box.
bool TestClose(HWND window);
// A mouse message (WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONDBLCLK ...) at a
// point of the window's client area, delivered to whatever widget is at that point as a user's would be.
bool TestMouse(HWND window, uint32_t message, int clientX, int clientY, uint32_t keyFlags = 0);
// A wheel turn of `delta` (WHEEL_DELTA units) at a client point.
bool TestWheel(HWND window, int clientX, int clientY, int delta);

// The toolkit's name of a window's widget (a dialog control's is its id in decimal); empty for a stale handle.
std::u16string TestToolkitName(HWND window);

// ---- Host widgets for tests (tests cannot make toolkit objects themselves) ----
// A plain top-level widget as a host's parent window would be, shown, at the size given.
HWND TestMakeHostWidget(int width = 400, int height = 300);
bool TestDestroyHostWidget(HWND host);
