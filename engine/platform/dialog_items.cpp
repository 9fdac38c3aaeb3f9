// The dialog item functions: controls by id, their texts, numbers and check states.


#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "platform/dialog.h"
#include "platform/dialog_impl.h"
#include "platform/window_impl.h"

namespace {

// Reaches the controls of a dialog by their numeric ids. Most functions look the control up from
// the dialog handle and id, then pass the work to the window text functions or to a message; a
// control that is not found gives false, zero, unchecked or empty text. The number functions are
// built on the text functions, so a number exists only as the control's text.
VzWnd* Item(HWND dialog, int id) {
    return FindControl(WndFromHandle(dialog), id);
}

}  // namespace

HWND GetDlgItem(HWND dialog, int id) {
    return Item(dialog, id);
}

bool SetDlgItemText(HWND dialog, int id, std::u16string_view text) {
    VzWnd* item = Item(dialog, id);
    return item && SetWindowText(item, text);
}

std::u16string GetDlgItemText(HWND dialog, int id) {
    VzWnd* item = Item(dialog, id);
    return item ? GetWindowText(item) : std::u16string();
}

int GetDlgItemText(HWND dialog, int id, char16_t* buffer, int maxCount) {
    // Without a usable buffer nothing is written. A control that is not found still gets past here
    // and leaves an empty, terminated string.
    if (!buffer || maxCount <= 0)
        return 0;
    const std::u16string text = GetDlgItemText(dialog, id);
    // One place stays free for the closing zero: "hello" with maxCount 4 copies "hel" and returns
    // 3.
    const size_t count = std::min(text.size(), static_cast<size_t>(maxCount - 1));
    std::memcpy(buffer, text.data(), count * sizeof(char16_t));
    buffer[count] = 0;
    return static_cast<int>(count);
}

bool SetDlgItemInt(HWND dialog, int id, int value, bool isSigned) {
    char digits[24];
    // The unsigned branch shows the same bits differently: -1 becomes 4294967295.
    const auto result = isSigned ? std::to_chars(digits, digits + sizeof digits, value)
                                 : std::to_chars(digits, digits + sizeof digits, static_cast<unsigned>(value));
    // to_chars writes no closing zero, so result.ptr marks where the digits end.
    std::u16string text(digits, result.ptr);
    return SetDlgItemText(dialog, id, text);
}

int GetDlgItemInt(HWND dialog, int id, bool* translated, bool isSigned) {
    // Cleared first so that each early return reports failure; this flag is what tells a real 0
    // from text that is no number.
    if (translated)
        *translated = false;
    if (!Item(dialog, id))
        return 0;
    const std::u16string text = GetDlgItemText(dialog, id);
    // Leading blanks, an optional minus sign when signed, then decimal digits up to the end (trailing
    // blanks allowed); anything else, or a value out of range, is no number.
    size_t i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    std::string ascii;
    if (isSigned && i < text.size() && text[i] == u'-')
        ascii += text[i++];
    // Taken after the sign, so a lone "-" counts as having no digits and is refused below.
    const size_t digitsStart = ascii.size();
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
        ascii += static_cast<char>(text[i++]);
    while (i < text.size() && text[i] == u' ')
        ++i;
    if (ascii.size() == digitsStart || i != text.size())
        return 0;
    if (isSigned) {
        int value = 0;
        const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
        // from_chars reports overflow here: "2147483648" fails when signed but passes the unsigned
        // branch.
        if (result.ec != std::errc() || result.ptr != ascii.data() + ascii.size())
            return 0;
        if (translated)
            *translated = true;
        return value;
    }
    unsigned value = 0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (result.ec != std::errc() || result.ptr != ascii.data() + ascii.size())
        return 0;
    if (translated)
        *translated = true;
    // Values above the int range come back with the same bits, so "4294967295" returns -1 and the
    // caller casts it back to unsigned.
    return static_cast<int>(value);
}

bool CheckDlgButton(HWND dialog, int id, int state) {
    VzWnd* item = Item(dialog, id);
    if (!item)
        return false;
    SendMessage(item, BM_SETCHECK, static_cast<uintptr_t>(state), 0);
    // True says that the control was found, not that it took the state.
    return true;
}

int IsDlgButtonChecked(HWND dialog, int id) {
    VzWnd* item = Item(dialog, id);
    return item ? static_cast<int>(SendMessage(item, BM_GETCHECK, 0, 0)) : BST_UNCHECKED;
}

bool CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    VzWnd* wnd = WndFromHandle(dialog);
    if (!wnd || firstId > lastId)
        return false;
    // Only direct children with ids in the range are touched. With 10, 12 and 11, buttons 10 and
    // 12 are cleared and 11 is checked; a checkId outside the range clears them all.
    for (VzWnd* child : wnd->children) {
        if (child->isChild && child->id >= firstId && child->id <= lastId &&
            (child->control == VzControlType::RadioButton || child->control == VzControlType::CheckBox))
            SendMessage(child, BM_SETCHECK, child->id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return true;
}

intptr_t SendDlgItemMessage(HWND dialog, int id, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    VzWnd* item = Item(dialog, id);
    return item ? SendMessage(item, message, wParam, lParam) : 0;
}

bool SetEditWantReturn(HWND edit, bool on) {
    VzWnd* wnd = WndFromHandle(edit);
    if (!wnd || wnd->control != VzControlType::MultiEdit)
        return false;
    // The flag and the style bit are changed together so that they agree.
    wnd->wantReturn = on;
    if (on)
        wnd->style |= ES_WANTRETURN;
    else
        wnd->style &= ~ES_WANTRETURN;
    return true;
}
