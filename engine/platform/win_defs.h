/*
 * Supplies the numeric vocabulary shared by windows, dialogs and drawing, with small helpers that
 * pack and unpack colours and message parameters. The values follow the Windows ones, so several
 * groups reuse the same numbers and a value has meaning only together with its group. Some groups
 * are flags to combine with |, others are plain numbers stored in a bit field, which must be
 * masked and compared as a whole. Everything is an inline constant or constexpr function, so the
 * header can be included anywhere without a definition elsewhere. Changing a value affects every
 * host built against it.
 */
#pragma once

// The Windows numbers that the engine keeps at its interfaces: messages and their notification codes,
// message-box kinds and answers, virtual keys, drawing modes and styles, dialog-template styles. The
// engine's window, drawing and dialog code is written against these numbers; the platform layer maps them
// to the toolkit. This header is shared with hosts through api/vizenta_ids.h, so it holds numbers only.

#include <cstdint>

// A window of the platform layer: an engine window, or a host's parent widget. Null means none.
typedef void* HWND;
// Red sits in the lowest byte, the reverse of the usual web notation: pure red is 0x000000FF.
typedef uint32_t COLORREF;  // 0x00BBGGRR

// Each channel is cut to its low byte and not clamped: RGB(255, 128, 0) is 0x000080FF, while 256
// wraps to 0. The top byte stays 0.
inline constexpr COLORREF RGB(int r, int g, int b) {
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
// The three getters undo RGB: 0x001E140A gives 10, 20 and 30. They ignore the top byte, so
// CLR_INVALID would read as white and has to be tested for first.
inline constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
inline constexpr int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
inline constexpr int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }
// RGB leaves the top byte at 0, so no colour it builds can equal this.
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// ---- Message boxes ---------------------------------------------------------------------------------------
inline constexpr unsigned MB_OK = 0x0;
// The button sets are numbers, not flags: MB_OKCANCEL | MB_ABORTRETRYIGNORE would be 3, which is
// MB_YESNOCANCEL.
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_RETRYCANCEL = 0x5;
// Isolates the button set: MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 is 0x124, and 0x124 & 0xF is
// 4, MB_YESNO.
inline constexpr unsigned MB_TYPEMASK = 0xF;
inline constexpr unsigned MB_ICONHAND = 0x10;
// Icon names that share a value are synonyms, so a switch may list only one of them.
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONSTOP = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
// 0x30 contains the bits of both 0x10 and 0x20, so an icon is found by masking with MB_ICONMASK
// and comparing, not by testing a bit.
inline constexpr unsigned MB_ICONEXCLAMATION = 0x30;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_ICONASTERISK = 0x40;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_ICONMASK = 0xF0;
inline constexpr unsigned MB_DEFBUTTON1 = 0x000;
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x200;
// Shifted down by 8, the field is the zero-based default button: 0x124 gives 1, the second button.
inline constexpr unsigned MB_DEFMASK = 0xF00;
// Zero is the default and cannot be tested with &.
inline constexpr unsigned MB_APPLMODAL = 0x0000;
// This bit and MB_TOPMOST lie above the three masked fields, so they do not disturb the button
// set, icon or default button.
inline constexpr unsigned MB_TASKMODAL = 0x2000;
inline constexpr unsigned MB_TOPMOST = 0x40000;
inline constexpr int IDOK = 1;
// The answers start at 1, which leaves 0 free for "no answer". The 0 that AnswerWithoutUser gives
// for a cancelled window is therefore not IDCANCEL.
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDCLOSE = 8;
inline constexpr int IDHELP = 9;

// ---- Text alignment (SetTextAlign) -----------------------------------------------------------------------
inline constexpr int TA_NOUPDATECP = 0;
inline constexpr int TA_UPDATECP = 1;
inline constexpr int TA_LEFT = 0;
inline constexpr int TA_TOP = 0;
inline constexpr int TA_RIGHT = 2;
// Contains the bit of TA_RIGHT, so the horizontal choice is (align & TA_CENTER) compared with 0, 2
// or 6; testing TA_RIGHT alone would also match centred text.
inline constexpr int TA_CENTER = 6;
inline constexpr int TA_BOTTOM = 8;
// Contains TA_BOTTOM in the same way: 30 is centred on the baseline, as 30 & 6 is 6 and 30 & 24 is
// 24.
inline constexpr int TA_BASELINE = 24;

// ---- Window messages -------------------------------------------------------------------------------------
inline constexpr uint32_t WM_NULL = 0x0000;
inline constexpr uint32_t WM_CREATE = 0x0001;
inline constexpr uint32_t WM_DESTROY = 0x0002;
inline constexpr uint32_t WM_MOVE = 0x0003;
inline constexpr uint32_t WM_SIZE = 0x0005;
inline constexpr uint32_t WM_ACTIVATE = 0x0006;
inline constexpr uint32_t WM_SETFOCUS = 0x0007;
inline constexpr uint32_t WM_KILLFOCUS = 0x0008;
inline constexpr uint32_t WM_ENABLE = 0x000A;
inline constexpr uint32_t WM_SETTEXT = 0x000C;
inline constexpr uint32_t WM_GETTEXT = 0x000D;
inline constexpr uint32_t WM_GETTEXTLENGTH = 0x000E;
inline constexpr uint32_t WM_PAINT = 0x000F;
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_ERASEBKGND = 0x0014;
inline constexpr uint32_t WM_SHOWWINDOW = 0x0018;
inline constexpr uint32_t WM_SETCURSOR = 0x0020;
inline constexpr uint32_t WM_MOUSEACTIVATE = 0x0021;
inline constexpr uint32_t WM_DRAWITEM = 0x002B;
inline constexpr uint32_t WM_MEASUREITEM = 0x002C;
inline constexpr uint32_t WM_SETFONT = 0x0030;
inline constexpr uint32_t WM_GETFONT = 0x0031;
inline constexpr uint32_t WM_NOTIFY = 0x004E;
inline constexpr uint32_t WM_CONTEXTMENU = 0x007B;
inline constexpr uint32_t WM_GETICON = 0x007F;
inline constexpr uint32_t WM_SETICON = 0x0080;
inline constexpr uint32_t WM_NCHITTEST = 0x0084;
inline constexpr uint32_t WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_KEYUP = 0x0101;
inline constexpr uint32_t WM_CHAR = 0x0102;
inline constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr uint32_t WM_VKEYTOITEM = 0x002E;
inline constexpr uint32_t WM_INITDIALOG = 0x0110;
inline constexpr uint32_t WM_COMMAND = 0x0111;
inline constexpr uint32_t WM_SYSCOMMAND = 0x0112;
// SetTimer's timers send this with the timer id as wParam and 0 as lParam.
inline constexpr uint32_t WM_TIMER = 0x0113;
inline constexpr uint32_t WM_HSCROLL = 0x0114;
inline constexpr uint32_t WM_VSCROLL = 0x0115;
// Scroll bars of a window (WS_HSCROLL, WS_VSCROLL): which bar, the request codes of WM_HSCROLL and
// WM_VSCROLL (LOWORD of wParam; HIWORD the thumb position for SB_THUMBPOSITION and SB_THUMBTRACK) and the
// parts of a VzScrollInfo to set or read.
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_LINEUP = 0;
// The vertical and horizontal names share numbers because the message, WM_VSCROLL or WM_HSCROLL,
// already tells the direction.
inline constexpr int SB_LINELEFT = 0;
inline constexpr int SB_LINEDOWN = 1;
inline constexpr int SB_LINERIGHT = 1;
inline constexpr int SB_PAGEUP = 2;
inline constexpr int SB_PAGELEFT = 2;
inline constexpr int SB_PAGEDOWN = 3;
inline constexpr int SB_PAGERIGHT = 3;
// The position travels in 16 bits, so 70000 would arrive as 4464; larger ranges need the position
// read from the scroll information.
inline constexpr int SB_THUMBPOSITION = 4;
inline constexpr int SB_THUMBTRACK = 5;
inline constexpr int SB_TOP = 6;
inline constexpr int SB_BOTTOM = 7;
inline constexpr int SB_ENDSCROLL = 8;
// Track bars: position and range (TBM_SETRANGE: LOWORD minimum, HIWORD maximum, wParam redraw) and the
// request codes of the WM_HSCROLL they send (LOWORD of wParam; HIWORD the position for TB_THUMBPOSITION).
inline constexpr uint32_t TBM_GETPOS = 0x0400;
// Track bar messages start at WM_USER, in the range each window class fills for itself, so they
// mean something only when sent to a track bar.
inline constexpr uint32_t TBM_GETRANGEMIN = 0x0401;
inline constexpr uint32_t TBM_GETRANGEMAX = 0x0402;
inline constexpr uint32_t TBM_SETPOS = 0x0405;
// A range of 0 to 100 is packed as MAKELPARAM(0, 100), 0x00640000; each end is limited to 16 bits.
inline constexpr uint32_t TBM_SETRANGE = 0x0406;
// Equal to SB_THUMBPOSITION, as TB_ENDTRACK is to SB_ENDSCROLL. Both kinds of control send
// WM_HSCROLL, so a handler has to know the sender.
inline constexpr int TB_THUMBPOSITION = 4;
inline constexpr int TB_ENDTRACK = 8;
inline constexpr uint32_t SIF_RANGE = 0x0001;
inline constexpr uint32_t SIF_PAGE = 0x0002;
inline constexpr uint32_t SIF_POS = 0x0004;
inline constexpr uint32_t SIF_DISABLENOSCROLL = 0x0008;
inline constexpr uint32_t SIF_TRACKPOS = 0x0010;
// Comes to 0x17: the four values to read or set, without SIF_DISABLENOSCROLL, which is a behaviour
// and must be added separately.
inline constexpr uint32_t SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
inline constexpr uint32_t WM_MOUSEMOVE = 0x0200;
// Each button has three consecutive numbers: press, release, double click.
inline constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t WM_LBUTTONUP = 0x0202;
// Takes the place of the second press, so a double click arrives as down, up, double click, up. A
// handler that counts presses must treat it as one too.
inline constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
inline constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
// Not among the messages TestMouse accepts; a test turns the wheel with TestWheel.
inline constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
inline constexpr uint32_t WM_MOUSEHWHEEL = 0x020E;
inline constexpr uint32_t WM_CAPTURECHANGED = 0x0215;
// A window's outer rectangle being dragged by an edge: wParam the edge (WMSZ_...), lParam the VzRect* the
// window may change.
inline constexpr uint32_t WM_SIZING = 0x0214;
// These are numbers and not flags, yet a corner is the sum of its edges: top 3 + left 1 is 4, and
// bottom 6 + right 2 is 8. Testing bits fails, since 3 is the top edge and not left with right.
inline constexpr uint32_t WMSZ_LEFT = 1, WMSZ_RIGHT = 2, WMSZ_TOP = 3, WMSZ_TOPLEFT = 4, WMSZ_TOPRIGHT = 5,
                          WMSZ_BOTTOM = 6, WMSZ_BOTTOMLEFT = 7, WMSZ_BOTTOMRIGHT = 8;
inline constexpr uint32_t WM_MOUSELEAVE = 0x02A3;
inline constexpr uint32_t WM_USER = 0x0400;
// Far above the WM_USER range, so an application's own messages do not meet those of control
// classes.
inline constexpr uint32_t WM_APP = 0x8000;

// Mouse-message key flags (wParam) and the wheel step.
inline constexpr uint32_t MK_LBUTTON = 0x0001;
inline constexpr uint32_t MK_RBUTTON = 0x0002;
// The modifier bits sit between the button bits, so the button flags are not one contiguous field.
inline constexpr uint32_t MK_SHIFT = 0x0004;
inline constexpr uint32_t MK_CONTROL = 0x0008;
// Left button, Ctrl and middle button together make 0x0019.
inline constexpr uint32_t MK_MBUTTON = 0x0010;
// One notch of the wheel. It equals the toolkit's angle for a notch, so TestWheel passes its delta
// on unconverted; finer wheels send smaller amounts that have to be added up.
inline constexpr int WHEEL_DELTA = 120;

// WM_SIZE kinds, WM_NCHITTEST answers, WM_SETICON kinds.
inline constexpr uint32_t SIZE_RESTORED = 0;
inline constexpr uint32_t SIZE_MINIMIZED = 1;
inline constexpr uint32_t SIZE_MAXIMIZED = 2;
// Negative, so the hit-test answer must stay signed; cut to 16 bits unsigned it would read as
// 65535.
inline constexpr int HTTRANSPARENT = -1;
inline constexpr int HTNOWHERE = 0;
inline constexpr int HTCLIENT = 1;
inline constexpr uint32_t ICON_SMALL = 0;
inline constexpr uint32_t ICON_BIG = 1;

// Packing of message parameters.
inline constexpr uint32_t MAKEWPARAM(int low, int high) {
    // MAKEWPARAM(5, 2) is 0x00020005. A negative half keeps its low 16 bits: -1 is stored as
    // 0xFFFF.
    return (static_cast<uint32_t>(low) & 0xFFFF) | ((static_cast<uint32_t>(high) & 0xFFFF) << 16);
}
inline constexpr int32_t MAKELPARAM(int low, int high) {
    // The shift is done unsigned and converted at the end, since a high half of 0x8000 or more
    // makes the result negative: MAKELPARAM(0, -1) is -65536.
    return static_cast<int32_t>((static_cast<uint32_t>(low) & 0xFFFF) | ((static_cast<uint32_t>(high) & 0xFFFF) << 16));
}
// Gives 0 to 65535, suited to ids and codes. A packed -1 comes back as 65535, so coordinates need
// the signed readers below.
inline constexpr int LOWORD(uintptr_t v) { return static_cast<int>(v & 0xFFFF); }
// Bits above the low 32 are masked away, so a sign-extended 64-bit parameter gives the same
// result.
inline constexpr int HIWORD(uintptr_t v) { return static_cast<int>((v >> 16) & 0xFFFF); }
// Signed coordinates of a mouse message's lParam.
inline constexpr int GET_X_LPARAM(intptr_t v) { return static_cast<int16_t>(v & 0xFFFF); }
// The 16-bit cast restores the sign: 0xFFF6 reads as -10, where HIWORD would give 65526. Negative
// values occur when a captured mouse leaves the window at the top or left.
inline constexpr int GET_Y_LPARAM(intptr_t v) { return static_cast<int16_t>((v >> 16) & 0xFFFF); }

// ---- Control notifications (high word of WM_COMMAND's wParam) and control messages --------------------------
inline constexpr int BN_CLICKED = 0;
inline constexpr int BN_DOUBLECLICKED = 5;
inline constexpr int EN_SETFOCUS = 0x0100;
inline constexpr int EN_KILLFOCUS = 0x0200;
// Arrives packed with the control's id: for control 12, wParam is MAKEWPARAM(12, EN_CHANGE),
// 0x0300000C.
inline constexpr int EN_CHANGE = 0x0300;
inline constexpr int EN_UPDATE = 0x0400;
inline constexpr int STN_CLICKED = 0;
inline constexpr int STN_DBLCLK = 1;
// Codes repeat between control classes: 1 is also STN_DBLCLK and LBN_SELCHANGE. The id in the low
// word has to settle which control is speaking before the code is read.
inline constexpr int CBN_SELCHANGE = 1;
inline constexpr int CBN_DBLCLK = 2;
inline constexpr int CBN_SETFOCUS = 3;
inline constexpr int CBN_KILLFOCUS = 4;
inline constexpr int CBN_EDITCHANGE = 5;
inline constexpr int CBN_DROPDOWN = 7;
inline constexpr int CBN_CLOSEUP = 8;
inline constexpr int LBN_SELCHANGE = 1;
inline constexpr int LBN_DBLCLK = 2;

inline constexpr uint32_t BM_GETCHECK = 0x00F0;
inline constexpr uint32_t BM_SETCHECK = 0x00F1;
inline constexpr uint32_t BM_CLICK = 0x00F5;
inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;
// The third state makes a check more than a yes or no; compare with BST_CHECKED instead of testing
// for nonzero.
inline constexpr int BST_INDETERMINATE = 2;

inline constexpr uint32_t EM_GETSEL = 0x00B0;
inline constexpr uint32_t EM_SETSEL = 0x00B1;
inline constexpr uint32_t EM_SETREADONLY = 0x00CF;
inline constexpr uint32_t EM_LIMITTEXT = 0x00C5;
// Another name for EM_LIMITTEXT with the same number, so one case serves both.
inline constexpr uint32_t EM_SETLIMITTEXT = 0x00C5;
// Multi-line edits: scroll by lParam lines (EM_LINESCROLL), the first visible line, the number of lines.
inline constexpr uint32_t EM_LINESCROLL = 0x00B6;
inline constexpr uint32_t EM_GETLINECOUNT = 0x00BA;
inline constexpr uint32_t EM_GETFIRSTVISIBLELINE = 0x00CE;

inline constexpr uint32_t CB_GETEDITSEL = 0x0140;
inline constexpr uint32_t CB_LIMITTEXT = 0x0141;
inline constexpr uint32_t CB_ADDSTRING = 0x0143;
inline constexpr uint32_t CB_DELETESTRING = 0x0144;
inline constexpr uint32_t CB_GETCOUNT = 0x0146;
inline constexpr uint32_t CB_GETCURSEL = 0x0147;
inline constexpr uint32_t CB_GETLBTEXT = 0x0148;
inline constexpr uint32_t CB_GETLBTEXTLEN = 0x0149;
inline constexpr uint32_t CB_INSERTSTRING = 0x014A;
inline constexpr uint32_t CB_RESETCONTENT = 0x014B;
inline constexpr uint32_t CB_FINDSTRING = 0x014C;
inline constexpr uint32_t CB_SELECTSTRING = 0x014D;
inline constexpr uint32_t CB_SETCURSEL = 0x014E;
inline constexpr uint32_t CB_GETITEMDATA = 0x0150;
inline constexpr uint32_t CB_SETITEMDATA = 0x0151;
// Matches the whole text, where CB_FINDSTRING accepts an item that begins with it.
inline constexpr uint32_t CB_FINDSTRINGEXACT = 0x0158;
inline constexpr uint32_t LB_ADDSTRING = 0x0180;
inline constexpr uint32_t LB_INSERTSTRING = 0x0181;
inline constexpr uint32_t LB_DELETESTRING = 0x0182;
inline constexpr uint32_t LB_RESETCONTENT = 0x0184;
inline constexpr uint32_t LB_SETSEL = 0x0185;
// For single-selection lists; LB_SETSEL is the message for multiple selection.
inline constexpr uint32_t LB_SETCURSEL = 0x0186;
inline constexpr uint32_t LB_GETSEL = 0x0187;
inline constexpr uint32_t LB_GETCURSEL = 0x0188;
inline constexpr uint32_t LB_GETTEXT = 0x0189;
inline constexpr uint32_t LB_GETTEXTLEN = 0x018A;
inline constexpr uint32_t LB_GETCOUNT = 0x018B;
inline constexpr uint32_t LB_FINDSTRING = 0x018F;
inline constexpr uint32_t LB_GETITEMDATA = 0x0199;
inline constexpr uint32_t LB_SETITEMDATA = 0x019A;
inline constexpr uint32_t LB_FINDSTRINGEXACT = 0x01A2;
inline constexpr uint32_t LB_GETSELCOUNT = 0x0190;
inline constexpr uint32_t LB_GETSELITEMS = 0x0191;
inline constexpr uint32_t LB_GETTOPINDEX = 0x018E;
inline constexpr uint32_t LB_SETTOPINDEX = 0x0197;
inline constexpr uint32_t LB_SELECTSTRING = 0x018C;
inline constexpr uint32_t LB_GETITEMRECT = 0x0198;
inline constexpr uint32_t LB_SETITEMHEIGHT = 0x01A0;
inline constexpr uint32_t LB_GETITEMHEIGHT = 0x01A1;
// Negative because 0 is a valid index, the first item. Test for this value or for < 0; a plain
// truth test would take the first item for nothing and the error for an item.
inline constexpr int CB_ERR = -1;
inline constexpr int LB_ERR = -1;

// ---- Virtual keys ----------------------------------------------------------------------------------------
inline constexpr int VK_LBUTTON = 0x01;
inline constexpr int VK_RBUTTON = 0x02;
// The codes up to here with VK_MBUTTON at 0x04 share their numbering with the mouse buttons, so a
// key code is not necessarily a keyboard key.
inline constexpr int VK_CANCEL = 0x03;
inline constexpr int VK_MBUTTON = 0x04;
inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_CLEAR = 0x0C;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
// The Alt key.
inline constexpr int VK_MENU = 0x12;
inline constexpr int VK_PAUSE = 0x13;
inline constexpr int VK_CAPITAL = 0x14;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;
// Page Up; VK_NEXT is Page Down.
inline constexpr int VK_PRIOR = 0x21;
inline constexpr int VK_NEXT = 0x22;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
// Key codes are not characters outside letters and digits: 0x27 is also the code of an apostrophe.
// KeyText therefore converts only known ranges and leaves this key without text.
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_INSERT = 0x2D;
inline constexpr int VK_DELETE = 0x2E;
inline constexpr int VK_SNAPSHOT = 0x2C;
inline constexpr int VK_HELP = 0x2F;
inline constexpr int VK_LWIN = 0x5B;
inline constexpr int VK_RWIN = 0x5C;
inline constexpr int VK_APPS = 0x5D;
// '0'..'9' are 0x30..0x39 and 'A'..'Z' 0x41..0x5A, as their characters.
inline constexpr int VK_NUMPAD0 = 0x60;
// Follows the ten keypad digits 0x60 to 0x69; the operators have codes apart from the same signs
// on the main keyboard.
inline constexpr int VK_MULTIPLY = 0x6A;
inline constexpr int VK_ADD = 0x6B;
inline constexpr int VK_SEPARATOR = 0x6C;
inline constexpr int VK_SUBTRACT = 0x6D;
inline constexpr int VK_DECIMAL = 0x6E;
inline constexpr int VK_DIVIDE = 0x6F;
inline constexpr int VK_F1 = 0x70;  // VK_F1 + n - 1 is Fn, up to F24
inline constexpr int VK_NUMLOCK = 0x90;
inline constexpr int VK_SCROLL = 0x91;
// Left and right variants of VK_SHIFT, VK_CONTROL and VK_MENU; code that looks for the plain codes
// does not match these.
inline constexpr int VK_LSHIFT = 0xA0;
inline constexpr int VK_RSHIFT = 0xA1;
inline constexpr int VK_LCONTROL = 0xA2;
inline constexpr int VK_RCONTROL = 0xA3;
inline constexpr int VK_LMENU = 0xA4;
inline constexpr int VK_RMENU = 0xA5;
// The characters noted here and below are those of the US layout; other layouts put different ones
// on these keys.
inline constexpr int VK_OEM_1 = 0xBA;       // ;:
inline constexpr int VK_OEM_PLUS = 0xBB;
inline constexpr int VK_OEM_COMMA = 0xBC;
inline constexpr int VK_OEM_MINUS = 0xBD;
inline constexpr int VK_OEM_PERIOD = 0xBE;
inline constexpr int VK_OEM_2 = 0xBF;       // /?
inline constexpr int VK_OEM_3 = 0xC0;       // `~
inline constexpr int VK_OEM_4 = 0xDB;       // [{
inline constexpr int VK_OEM_5 = 0xDC;       // \|
inline constexpr int VK_OEM_6 = 0xDD;       // ]}
inline constexpr int VK_OEM_7 = 0xDE;       // '"
inline constexpr int VK_OEM_102 = 0xE2;     // <> of keyboards with one key more

// ---- Drawing: raster operations, pens, brushes, fills, background, stretching --------------------------------
// Binary raster operations of pens (SetROP2).
inline constexpr int R2_BLACK = 1;
// Each value less one is a truth table over pen and destination, with bit 0 for neither set, bit 1
// for destination only, bit 2 for pen only and bit 3 for both. R2_COPYPEN is 13 - 1 = 1100 in
// binary, the pen whatever lies beneath.
inline constexpr int R2_NOTMERGEPEN = 2;
inline constexpr int R2_MASKNOTPEN = 3;
inline constexpr int R2_NOTCOPYPEN = 4;
inline constexpr int R2_MASKPENNOT = 5;
inline constexpr int R2_NOT = 6;
// Drawing the same shape twice restores the picture, which suits rubber-band lines: 7 - 1 is 0110,
// set where exactly one of the two is.
inline constexpr int R2_XORPEN = 7;
inline constexpr int R2_NOTMASKPEN = 8;
inline constexpr int R2_MASKPEN = 9;
inline constexpr int R2_NOTXORPEN = 10;
inline constexpr int R2_NOP = 11;
inline constexpr int R2_MERGENOTPEN = 12;
inline constexpr int R2_COPYPEN = 13;
inline constexpr int R2_MERGEPENNOT = 14;
inline constexpr int R2_MERGEPEN = 15;
inline constexpr int R2_WHITE = 16;
// Ternary raster operations of blits.
inline constexpr uint32_t SRCCOPY = 0x00CC0020;
// The third byte is a truth table built from pattern 0xF0, source 0xCC and destination 0xAA: 0xCC
// | 0xAA is 0xEE here, and 0xCC & 0xAA is 0x88 for SRCAND. An operation is compared as the full
// number, not bit by bit.
inline constexpr uint32_t SRCPAINT = 0x00EE0086;
inline constexpr uint32_t SRCAND = 0x008800C6;
inline constexpr uint32_t SRCINVERT = 0x00660046;
inline constexpr uint32_t SRCERASE = 0x00440328;
inline constexpr uint32_t NOTSRCCOPY = 0x00330008;
inline constexpr uint32_t NOTSRCERASE = 0x001100A6;
inline constexpr uint32_t MERGEPAINT = 0x00BB0226;
// Uses no source picture: 0xF0 is the pattern alone, just as DSTINVERT's 0x55 is the inverse of
// the destination alone.
inline constexpr uint32_t PATCOPY = 0x00F00021;
inline constexpr uint32_t PATINVERT = 0x005A0049;
inline constexpr uint32_t DSTINVERT = 0x00550009;
inline constexpr uint32_t BLACKNESS = 0x00000042;
inline constexpr uint32_t WHITENESS = 0x00FF0062;
// Pen styles.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_DASHDOT = 3;
inline constexpr int PS_DASHDOTDOT = 4;
// Draws no line at all, so a filled shape gets no outline.
inline constexpr int PS_NULL = 5;
inline constexpr int PS_INSIDEFRAME = 6;
// Brush styles and the six hatch patterns.
inline constexpr int BS_SOLID = 0;
inline constexpr int BS_NULL = 1;
// The same value as BS_NULL: the interior is left unpainted.
inline constexpr int BS_HOLLOW = 1;
inline constexpr int BS_HATCHED = 2;
inline constexpr int HS_HORIZONTAL = 0;   // -----
inline constexpr int HS_VERTICAL = 1;     // |||||
inline constexpr int HS_FDIAGONAL = 2;    // \\\\\ (top left to bottom right)
inline constexpr int HS_BDIAGONAL = 3;    // ///// (bottom left to top right)
inline constexpr int HS_CROSS = 4;        // +++++
inline constexpr int HS_DIAGCROSS = 5;    // xxxxx
// Polygon fill modes, background modes, stretch modes.
inline constexpr int ALTERNATE = 1;
// Differs from ALTERNATE where outlines overlap: of two nested squares drawn in the same
// direction, ALTERNATE leaves the inner one empty and WINDING fills it.
inline constexpr int WINDING = 2;
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
inline constexpr int BLACKONWHITE = 1;
inline constexpr int WHITEONBLACK = 2;
// Drops the surplus rows and columns when shrinking, which keeps the original colours; HALFTONE
// averages them into new ones.
inline constexpr int COLORONCOLOR = 3;
inline constexpr int HALFTONE = 4;
// Region combination of clipping calls, and region kinds they return.
inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
inline constexpr int RGN_DIFF = 4;
inline constexpr int RGN_COPY = 5;
// The kinds are a separate set from the combination modes despite equal numbers: 1 is RGN_AND as
// an argument but NULLREGION as a result. An empty region is nonzero and so differs from an error.
inline constexpr int RGN_ERROR = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;
// ExtTextOut options.
inline constexpr uint32_t ETO_OPAQUE = 0x0002;
inline constexpr uint32_t ETO_CLIPPED = 0x0004;
// DrawText formats.
inline constexpr uint32_t DT_TOP = 0x0000;
inline constexpr uint32_t DT_LEFT = 0x0000;
inline constexpr uint32_t DT_CENTER = 0x0001;
inline constexpr uint32_t DT_RIGHT = 0x0002;
// Takes effect only with DT_SINGLELINE; text centred both ways is 0x0001 | 0x0004 | 0x0020,
// 0x0025.
inline constexpr uint32_t DT_VCENTER = 0x0004;
inline constexpr uint32_t DT_BOTTOM = 0x0008;
inline constexpr uint32_t DT_WORDBREAK = 0x0010;
inline constexpr uint32_t DT_SINGLELINE = 0x0020;
inline constexpr uint32_t DT_NOCLIP = 0x0100;
// Measures instead of drawing: the rectangle is adjusted to the text and nothing is painted.
inline constexpr uint32_t DT_CALCRECT = 0x0400;
// Without it, an & is swallowed and underlines the next character, so text from users or files
// needs this flag to show its ampersands.
inline constexpr uint32_t DT_NOPREFIX = 0x0800;
inline constexpr uint32_t DT_END_ELLIPSIS = 0x8000;
// Font weights.
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;

// ---- Windows: styles, show commands, positioning, metrics, system colours --------------------------------------
inline constexpr uint32_t WS_OVERLAPPED = 0x00000000;
inline constexpr uint32_t WS_TABSTOP = 0x00010000;
inline constexpr uint32_t WS_GROUP = 0x00020000;
inline constexpr uint32_t WS_THICKFRAME = 0x00040000;
inline constexpr uint32_t WS_SYSMENU = 0x00080000;
inline constexpr uint32_t WS_HSCROLL = 0x00100000;
inline constexpr uint32_t WS_VSCROLL = 0x00200000;
inline constexpr uint32_t WS_DLGFRAME = 0x00400000;
inline constexpr uint32_t WS_BORDER = 0x00800000;
// Equal to WS_BORDER | WS_DLGFRAME, so a caption is present only if (style & WS_CAPTION) ==
// WS_CAPTION; a plain nonzero test would accept a bare border.
inline constexpr uint32_t WS_CAPTION = 0x00C00000;
inline constexpr uint32_t WS_CLIPCHILDREN = 0x02000000;
inline constexpr uint32_t WS_DISABLED = 0x08000000;
inline constexpr uint32_t WS_VISIBLE = 0x10000000;
inline constexpr uint32_t WS_CHILD = 0x40000000;
// The top bit, so styles must stay unsigned; in a signed int this value is negative.
inline constexpr uint32_t WS_POPUP = 0x80000000;
// Extended styles are a separate word with their own bits and must not be mixed into the WS_
// styles: 0x00000200 there is SS_CENTERIMAGE for a static control.
inline constexpr uint32_t WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr uint32_t WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr uint32_t WS_EX_TOPMOST = 0x00000008;
// Control styles used in dialog templates.
inline constexpr uint32_t ES_LEFT = 0x0000;
// Control styles use the low 16 bits, below the WS_ styles, and each class reads them its own way:
// 0x0001 is also SS_CENTER, LBS_NOTIFY and BS_DEFPUSHBUTTON.
inline constexpr uint32_t ES_CENTER = 0x0001;
inline constexpr uint32_t ES_RIGHT = 0x0002;
inline constexpr uint32_t ES_MULTILINE = 0x0004;
inline constexpr uint32_t ES_PASSWORD = 0x0020;
inline constexpr uint32_t ES_AUTOVSCROLL = 0x0040;
inline constexpr uint32_t ES_AUTOHSCROLL = 0x0080;
inline constexpr uint32_t ES_READONLY = 0x0800;
inline constexpr uint32_t ES_WANTRETURN = 0x1000;
inline constexpr uint32_t ES_NUMBER = 0x2000;
inline constexpr uint32_t SS_LEFT = 0x0000;
inline constexpr uint32_t SS_CENTER = 0x0001;
inline constexpr uint32_t SS_RIGHT = 0x0002;
inline constexpr uint32_t SS_OWNERDRAW = 0x000D;
inline constexpr uint32_t SS_NOTIFY = 0x0100;
inline constexpr uint32_t SS_CENTERIMAGE = 0x0200;
inline constexpr uint32_t SS_SUNKEN = 0x1000;
// The static control's kinds are numbers in the low bits: 7 contains the bits of SS_CENTER and
// SS_RIGHT without meaning either, so compare the whole field.
inline constexpr uint32_t SS_BLACKFRAME = 0x0007;
inline constexpr uint32_t SS_GRAYFRAME = 0x0008;
inline constexpr uint32_t SS_ETCHEDFRAME = 0x0012;
inline constexpr uint32_t SS_NOPREFIX = 0x0080;
inline constexpr uint32_t SS_ENDELLIPSIS = 0x4000;
inline constexpr uint32_t CBS_DROPDOWN = 0x0002;
// Contains the bit of CBS_DROPDOWN, so the two are told apart by comparing both low bits, not by
// testing 0x0002.
inline constexpr uint32_t CBS_DROPDOWNLIST = 0x0003;
inline constexpr uint32_t CBS_AUTOHSCROLL = 0x0040;
inline constexpr uint32_t CBS_SORT = 0x0100;
inline constexpr uint32_t LBS_NOTIFY = 0x0001;
inline constexpr uint32_t LBS_SORT = 0x0002;
inline constexpr uint32_t LBS_MULTIPLESEL = 0x0008;
inline constexpr uint32_t LBS_OWNERDRAWFIXED = 0x0010;
inline constexpr uint32_t LBS_HASSTRINGS = 0x0040;
inline constexpr uint32_t LBS_NOINTEGRALHEIGHT = 0x0100;
inline constexpr uint32_t LBS_WANTKEYBOARDINPUT = 0x0400;
inline constexpr uint32_t LBS_EXTENDEDSEL = 0x0800;
// Button styles (the low four bits are the button's kind).
inline constexpr uint32_t BS_PUSHBUTTON = 0x0000;
// The button kinds share the BS_ prefix with the brush styles but are unrelated: 2 is BS_CHECKBOX
// here and BS_HATCHED for a brush.
inline constexpr uint32_t BS_DEFPUSHBUTTON = 0x0001;
inline constexpr uint32_t BS_CHECKBOX = 0x0002;
inline constexpr uint32_t BS_AUTOCHECKBOX = 0x0003;
inline constexpr uint32_t BS_RADIOBUTTON = 0x0004;
inline constexpr uint32_t BS_GROUPBOX = 0x0007;
inline constexpr uint32_t BS_AUTORADIOBUTTON = 0x0009;
inline constexpr uint32_t BS_OWNERDRAW = 0x000B;
// WS_TABSTOP | BS_AUTORADIOBUTTON is 0x00010009, and the mask leaves 9. Without it, the 1 inside 9
// would look like BS_DEFPUSHBUTTON.
inline constexpr uint32_t BS_TYPEMASK = 0x000F;
// The id of controls nobody addresses.
inline constexpr int IDC_STATIC = -1;
// Show commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
// Shows the window without taking the activation from the current one, as pop-ups beside the
// user's work need.
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;
// SetWindowPos flags.
inline constexpr uint32_t SWP_NOSIZE = 0x0001;
// Most of these flags switch a part of the call off, so 0 changes position, size, order and
// activation together. Showing a window and nothing else takes 0x0001 | 0x0002 | 0x0004 | 0x0010 |
// 0x0040, 0x0057.
inline constexpr uint32_t SWP_NOMOVE = 0x0002;
inline constexpr uint32_t SWP_NOZORDER = 0x0004;
inline constexpr uint32_t SWP_NOACTIVATE = 0x0010;
inline constexpr uint32_t SWP_SHOWWINDOW = 0x0040;
inline constexpr uint32_t SWP_HIDEWINDOW = 0x0080;
// System metrics.
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXDOUBLECLK = 36;
inline constexpr int SM_CYDOUBLECLK = 37;
// How far the pointer may travel with the button down before a press counts as a drag; this and
// SM_CYDRAG keep small hand movements from moving things.
inline constexpr int SM_CXDRAG = 68;
inline constexpr int SM_CYDRAG = 69;
// System colours.
inline constexpr int COLOR_WINDOW = 5;
// These are indexes to look a colour up with, not colours: 8 used directly as a COLORREF would be
// a nearly black red. Text colours go with their background, this one with COLOR_WINDOW.
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_INFOBK = 24;

// ---- Cursors -----------------------------------------------------------------------------------------------
// System cursors by their Windows ids; the engine's own cursors are its resource numbers (101 ... 134).
inline constexpr int IDC_ARROW = 32512;
// The system ids start at 32512, far above the engine's own 101 to 134, so one integer can name a
// cursor of either kind.
inline constexpr int IDC_IBEAM = 32513;
inline constexpr int IDC_WAIT = 32514;
inline constexpr int IDC_CROSS = 32515;
inline constexpr int IDC_UPARROW = 32516;
// Named after the two corners the arrows point to: this one fits the top-left and bottom-right
// corners, IDC_SIZENESW the other two.
inline constexpr int IDC_SIZENWSE = 32642;
inline constexpr int IDC_SIZENESW = 32643;
inline constexpr int IDC_SIZEWE = 32644;
inline constexpr int IDC_SIZENS = 32645;
inline constexpr int IDC_SIZEALL = 32646;
inline constexpr int IDC_NO = 32648;
inline constexpr int IDC_HAND = 32649;
inline constexpr int IDC_APPSTARTING = 32650;
inline constexpr int IDC_HELP = 32651;
