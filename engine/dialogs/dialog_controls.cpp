/*
 * Performs single steps on dialog controls, addressed by dialog handle and control id, and keeps
 * nothing between calls. Texts are read through one length cut, on which the whole-number reader
 * builds. Numbers are written as text formatted either with trailing zeros dropped or with a fixed
 * count of decimals.
 */
#include "dialogs/dialog_controls.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "database/value_text.h"
#include "dialogs/dialog_text.h"
#include "foundation/number_text.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/window.h"

void EnableDialogItem(HWND dialog, int id, bool on) { EnableWindow(GetDlgItem(dialog, id), on); }

void EnableDialogItems(HWND dialog, std::initializer_list<int> ids, bool on) {
    for (int id : ids)
        EnableDialogItem(dialog, id, on);
}

void RedrawDialogItem(HWND dialog, int id) { InvalidateRect(GetDlgItem(dialog, id), nullptr, false); }

bool DialogItemChecked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

void CheckDialogItem(HWND dialog, int id, bool on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }

void PaintListLineBackground(const VzDrawItem& item) {
    VzDC& dc = *item.dc;
    const bool selected = (item.state & ODS_SELECTED) != 0;
    dc.FillSolidRect(item.rect, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // The mode and the text colour stay set on the device context for the caller, which draws the
    // line's text next.
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
}

void FillKeyedList(HWND dialog, int listId, const char16_t* const* keys, int count, int selected) {
    SendDlgItemMessage(dialog, listId, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < count; ++i) {
        const std::u16string text = DialogText(keys[i]);
        SendDlgItemMessage(dialog, listId, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>(text.c_str()));
    }
    // Every negative value is passed as -1, with which CB_SETCURSEL clears the selection.
    SendDlgItemMessage(dialog, listId, CB_SETCURSEL, selected < 0 ? static_cast<uintptr_t>(-1) : static_cast<uintptr_t>(selected), 0);
}

std::u16string DialogFieldText(HWND dialog, int id, int maxCount) {
    return std::u16string(CutToBuffer(GetDlgItemText(dialog, id), maxCount));
}

int ReadWholeNumberField(HWND dialog, int id, int maxCount) {
    const int64_t value = TextToInt64(DialogFieldText(dialog, id, maxCount));
    // Clamped while still 64 bits wide: 3000000000 becomes 2147483647, where a bare cast would
    // turn it negative.
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

void WriteDecimalField(HWND dialog, int id, double value, int decimals) {
    SetDlgItemText(dialog, id, FormatDecimal(value, decimals, false));
}

void WriteFixedField(HWND dialog, int id, double value, int decimals) {
    // Keeps the zeros: 1.5 with 3 decimals is written as 1.500, where WriteDecimalField writes
    // 1.5.
    SetDlgItemText(dialog, id, FormatNumber(value, decimals, false, false));
}
