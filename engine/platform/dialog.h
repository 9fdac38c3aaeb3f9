#pragma once

// Modal dialogs built from templates with numbered controls, run with a dialog procedure the way the
// engine's dialog code expects: WM_INITDIALOG, WM_COMMAND notifications of the controls, EndDialog.
//
// - A template gives the dialog's client size and its controls in dialog units; units become pixels by the
//   dialog font's base units (x: the average width of the 52 letters A-Z a-z, y: the font's height):
//   x px = units * baseX / 4, y px = units * baseY / 8.
// - The dialog is an engine window (window.h): GetWindowRect, SetWindowPos, MoveWindow, ShowWindow,
//   SetWindowText and WM_SETICON work on it; each control is an engine window too (GetDlgItem) whose
//   toolkit object is named after its id in decimal ("101"), so that scripted tests find it. The tab order is
//   the template order; WS_GROUP starts a group of radio buttons; a group box is a frame drawn below the
//   controls that follow it, which stay siblings.
// - Sequence: the dialog and its controls are made, the procedure receives WM_INITDIALOG (wParam: the
//   first control that takes the focus, lParam: the caller's parameter; answering nonzero gives that
//   control the focus), the dialog is shown, centred on its parent (or the screen) unless the procedure
//   placed it, and a nested event loop runs until EndDialog; the procedure then receives WM_DESTROY.
// - Notifications, as Windows sends them: a button click gives WM_COMMAND(MAKEWPARAM(id, BN_CLICKED),
//   control) after an automatic check box or radio button changed its state; EN_CHANGE for every change of
//   an edit's text, by the user and by SetDlgItemText alike; CBN_SELCHANGE and LBN_SELCHANGE only for the
//   user's choices (never for CB_SETCURSEL / LB_SETCURSEL); LBN_DBLCLK for a double click in a list;
//   CBN_EDITCHANGE for the user's typing in a combo box's edit.
// - Owner-drawn statics: whenever one paints, the procedure receives WM_DRAWITEM (lParam: VzDrawItem*) to
//   draw into the control's back buffer, which is then shown. An owner-drawn list box (LBS_OWNERDRAWFIXED)
//   asks the same for each visible entry whenever it is painted (also after its selection or focus
//   changed), and WM_MEASUREITEM for the entries' height as it is made; it keeps entry texts and item data
//   as any list box does. Statics (labels, frames, owner-drawn areas,
//   group boxes) are transparent to the mouse: clicks on them reach the procedure as WM_LBUTTONDOWN,
//   WM_RBUTTONDOWN ... in the DIALOG's client coordinates.
// - Keys: Enter gives WM_COMMAND(IDOK) — or the focused push button's id, or the default push button's —
//   unless the focus is in a multi-line edit that wants Enter (ES_WANTRETURN, SetEditWantReturn); Escape
//   gives WM_COMMAND(IDCANCEL), with or without a Cancel button. The close box gives WM_CLOSE; a procedure
//   that does not handle it gets WM_COMMAND(IDCANCEL). Moving the dialog gives WM_MOVE (lParam: the
//   client area's screen position).
// - Fonts: "MS Shell Dlg" (and the other faces of Windows dialogs) resolve to an installed sans-serif face;
//   8 points at 96 dots per inch. A label, check box or radio button whose text is wider than the template
//   allows grows to the right (within the dialog) rather than cutting its text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dc.h"
#include "platform/win_defs.h"
#include "platform/window.h"

using VzDlgProc = intptr_t (*)(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);

enum class VzControlKind {
    PushButton,
    DefPushButton,
    CheckBox,     // automatic: toggles itself when clicked
    RadioButton,  // automatic: checks itself and clears the others of its group
    GroupBox,
    Label,        // left-aligned static text, words wrapped
    CenterLabel,
    RightLabel,
    Edit,         // ES_MULTILINE for several lines
    ComboList,    // drop-down list (no edit)
    ComboEdit,    // drop-down with an edit
    ListBox,
    ListView,     // report list with check boxes (list_view.h)
    OwnerDraw,    // owner-drawn static (WM_DRAWITEM)
    Frame,        // sunken or etched static frame
    TrackBar,     // horizontal track bar (TBM_ messages; WM_HSCROLL to the parent when the user moves it)
};

struct VzControlTemplate {
    VzControlKind kind = VzControlKind::Label;
    int id = -1;  // -1 (IDC_STATIC) for controls nobody addresses
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    std::u16string_view text;
    // WS_GROUP, WS_TABSTOP, WS_DISABLED, WS_VSCROLL, WS_BORDER, ES_*, SS_*, LBS_*, CBS_SORT. Controls are
    // made visible (a procedure hides what it wants hidden).
    uint32_t style = 0;
};

struct VzDialogTemplate {
    int id = 0;
    int cx = 0, cy = 0;  // client size in dialog units
    std::u16string_view caption;
    std::vector<VzControlTemplate> controls;
    std::u16string_view font = u"MS Shell Dlg";
    int pointSize = 8;
};

// Templates by id, for DialogBoxParam. A template registered twice under one id replaces the first.
void RegisterDialogTemplate(const VzDialogTemplate* dialogTemplate);
const VzDialogTemplate* FindDialogTemplate(int id);
// Registers a template of static storage while the library starts:
//   static const VzDialogTemplate kInputTemplate{...};
//   static VzDialogTemplateRegistrar registerInput(&kInputTemplate);
struct VzDialogTemplateRegistrar {
    explicit VzDialogTemplateRegistrar(const VzDialogTemplate* dialogTemplate) {
        RegisterDialogTemplate(dialogTemplate);
    }
};

// Runs the dialog modally; returns the value given to EndDialog, -1 when it cannot run (no template, no
// application, a stale parent). `parent` is an engine window, a host widget or null (the active window).
intptr_t DialogBoxIndirectParam(const VzDialogTemplate& dialogTemplate, HWND parent, VzDlgProc proc,
                                intptr_t initParam);
intptr_t DialogBoxParam(int templateId, HWND parent, VzDlgProc proc, intptr_t initParam);
// Ends the dialog's loop with `result` (the dialog closes once its procedure returns). False when the window
// is not a running dialog.
bool EndDialog(HWND dialog, intptr_t result);
// True while the dialog runs and EndDialog has not been called for it.
bool IsDialogRunning(HWND dialog);

// ---- Controls -----------------------------------------------------------------------------------------------
HWND GetDlgItem(HWND dialog, int id);
bool SetDlgItemText(HWND dialog, int id, std::u16string_view text);
std::u16string GetDlgItemText(HWND dialog, int id);
// Copies at most maxCount - 1 units and a terminating zero into the buffer; returns the count copied (0 and
// an empty buffer on failure).
int GetDlgItemText(HWND dialog, int id, char16_t* buffer, int maxCount);
bool SetDlgItemInt(HWND dialog, int id, int value, bool isSigned = true);
// The control's text as a whole number (leading blanks and a sign allowed when signed); `translated`
// reports whether it was one. 0 when not.
int GetDlgItemInt(HWND dialog, int id, bool* translated = nullptr, bool isSigned = true);
bool CheckDlgButton(HWND dialog, int id, int state);  // BST_UNCHECKED, BST_CHECKED
int IsDlgButtonChecked(HWND dialog, int id);          // BST_...; 0 for a missing control
// Checks `check` and clears the other radio buttons with ids first .. last.
bool CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
// SendMessage to the control. Messages controls handle:
// - every control: WM_SETTEXT (lParam: const char16_t*, zero-terminated), WM_GETTEXT (wParam: buffer size in
//   units, lParam: char16_t* buffer; returns the count copied), WM_GETTEXTLENGTH, WM_SETFONT (lParam: const
//   VzFontSpec* or 0 for the dialog font; wParam nonzero repaints), WM_ENABLE-like EnableWindow;
// - buttons: BM_GETCHECK, BM_SETCHECK, BM_CLICK (as a user's click);
// - edits: EM_LIMITTEXT (wParam: maximum units, 0 for no limit), EM_SETSEL (wParam start, lParam end; start
//   -1 removes the selection, end -1 means the end), EM_GETSEL (packed start | end << 16), EM_SETREADONLY;
// - combo boxes: CB_ADDSTRING, CB_INSERTSTRING (wParam index, -1 at the end), CB_DELETESTRING,
//   CB_RESETCONTENT, CB_GETCOUNT, CB_GETCURSEL, CB_SETCURSEL (-1 clears), CB_GETLBTEXT (lParam: a buffer
//   of at least CB_GETLBTEXTLEN + 1 units), CB_GETLBTEXTLEN, CB_FINDSTRING (prefix) and CB_FINDSTRINGEXACT
//   (wParam: index to start after, -1 from the top; case-insensitive), CB_SELECTSTRING, CB_GETITEMDATA,
//   CB_SETITEMDATA, CB_LIMITTEXT; answers CB_ERR for a bad index. CBS_SORT sorts added strings;
// - list boxes: the same LB_ messages, LB_SETSEL/LB_GETSEL, LB_GETSELCOUNT, LB_SETTOPINDEX, LB_GETTOPINDEX,
//   LB_GETITEMRECT (lParam: VzRect* receiving the entry's rectangle in the list's client area, also for an
//   entry scrolled out of view), LB_GETITEMHEIGHT, LB_SETITEMHEIGHT (lParam: pixels, 1..255; owner-drawn
//   lists only).
//   A click on the entry already selected in a single-selection list with LBS_NOTIFY notifies LBN_SELCHANGE
//   again, as Windows does. A list with LBS_WANTKEYBOARDINPUT sends its parent WM_VKEYTOITEM
//   (MAKEWPARAM(virtual key, caret index), the list's handle) for each key pressed in it; an answer of -2
//   means the parent handled the key, which the list then ignores.
intptr_t SendDlgItemMessage(HWND dialog, int id, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Where the last mouse press in a list box fell, in the list's client coordinates: false when no press
// was made in it since it was made or since the last key pressed in it.
bool GetListPressPoint(HWND list, VzPoint* point);
// Dialog units to pixels with the dialog's base units.
VzRect MapDialogRect(HWND dialog, VzRect dialogUnits);
// The base units (x, y) of a dialog, or of the default dialog font for null.
VzSize DialogBaseUnits(HWND dialog);
// Switches ES_WANTRETURN of a multi-line edit while it exists.
bool SetEditWantReturn(HWND edit, bool on);

// What WM_DRAWITEM's lParam points to while an owner-drawn control paints: an owner-drawn static
// (VzControlKind::OwnerDraw) or an entry of an owner-drawn list box (LBS_OWNERDRAWFIXED).
inline constexpr uint32_t ODT_LISTBOX = 2;
inline constexpr uint32_t ODT_STATIC = 5;
inline constexpr uint32_t ODA_DRAWENTIRE = 0x0001;
inline constexpr uint32_t ODA_SELECT = 0x0002;
inline constexpr uint32_t ODA_FOCUS = 0x0004;
inline constexpr uint32_t ODS_SELECTED = 0x0001;
inline constexpr uint32_t ODS_DISABLED = 0x0004;
inline constexpr uint32_t ODS_FOCUS = 0x0010;
struct VzDrawItem {
    uint32_t ctlType = ODT_STATIC;
    int ctlId = 0;
    int itemId = -1;       // list boxes: the entry's index
    // What to draw. Entries are always drawn whole (ODA_DRAWENTIRE), also when only their selection or focus
    // changed: the surface never holds an entry's previous picture to build on.
    uint32_t itemAction = ODA_DRAWENTIRE;
    uint32_t state = 0;    // ODS_SELECTED (list entries), ODS_FOCUS, ODS_DISABLED
    HWND item = nullptr;
    // A surface on the control's back buffer, in the control's client pixels (a list's include its frame).
    // For a list entry it is clipped to the entry's visible part, which was filled with the window colour.
    VzDC* dc = nullptr;
    VzRect rect;           // statics: the client area; list boxes: the entry in the list's client area
    intptr_t itemData = 0; // list boxes: the entry's item data (LB_SETITEMDATA)
};

// What WM_MEASUREITEM's lParam points to: an owner-drawn list box asks once, as it is made (before
// WM_INITDIALOG), how high its entries are. itemHeight comes filled with the height the list would take
// (its font's line height and two pixels); the procedure may change it. LB_SETITEMHEIGHT changes it later.
struct VzMeasureItem {
    uint32_t ctlType = ODT_LISTBOX;
    int ctlId = 0;
    int itemId = 0;
    int itemWidth = 0;   // the list's client width
    int itemHeight = 0;
    intptr_t itemData = 0;
};
