#pragma once

// The report list of dialogs (VzControlKind::ListView): rows of texts in columns, one selected row, and a
// check box in front of each row. Rows carry a 64-bit value of the caller's.
//
// Every change of a row's check box or of the selection, by the user or by the functions below, sends the
// parent WM_NOTIFY (wParam: the control id, lParam: const VzListViewChange*) with code LVN_ITEMCHANGED;
// inserting and removing rows is quiet. A bad handle or index answers false, -1 or 0.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/win_defs.h"

inline constexpr int LVN_ITEMCHANGED = -101;

struct VzListViewChange {
    HWND control = nullptr;
    int id = 0;
    int code = LVN_ITEMCHANGED;
    int item = -1;       // the row that changed
    bool selected = false;  // its state after the change
    bool checked = false;
};

// Appends a column; `rightAligned` aligns its texts (and its header) to the right.
bool ListViewAddColumn(HWND list, std::u16string_view header, int width, bool rightAligned);
int ListViewColumnWidth(HWND list, int column);
bool ListViewSetColumnWidth(HWND list, int column, int width);

bool ListViewDeleteAll(HWND list);
// Inserts a row before `index` (clamped to the rows there are) with the texts of its columns; its index.
int ListViewInsertItem(HWND list, int index, const std::vector<std::u16string_view>& texts, int64_t data, bool checked);
int ListViewItemCount(HWND list);
int64_t ListViewItemData(HWND list, int index);
std::u16string ListViewItemText(HWND list, int index, int column);

bool ListViewChecked(HWND list, int index);
bool ListViewSetChecked(HWND list, int index, bool checked);
// The selected row, -1 for none; selecting makes the row the focused one and scrolls it into view.
int ListViewSelection(HWND list);
bool ListViewSelect(HWND list, int index);
