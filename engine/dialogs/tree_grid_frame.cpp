/*
 * Runs a modal settings dialog in which a group list picks the option rows a grid shows.
 * RunTreeGridDialog stores the kind and view in the caller's state and starts the dialog;
 * WM_INITDIALOG then publishes that state through one file-wide pointer, which the window
 * procedure and the rows' cell methods read. Picking a group replaces the grid's rows, while
 * resizing or moving the splitter leads back to one layout routine. When the dialog ends, the rows
 * go first, then the pointer and run-time fields are cleared; selected group and list width stay
 * for the next run.
 */
#include "dialogs/tree_grid_frame.h"

#include <algorithm>
#include <cstring>

#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "platform/dialog.h"
#include "platform/window.h"

namespace {

// The frame whose dialog runs (modal: one at a time).
VzTreeGridState* g_treeGridRunning = nullptr;

constexpr int kTreeGridMinTree = 30;
constexpr int kTreeGridTreeSlack = 200;

// The help flag and the window's place are settled before the client area is measured, and the
// layout runs before the grid exists because it works out the rectangle the grid is created with.
// Without a grid window the group list stays empty.
void InitTreeGrid(VzTreeGridState& s) {
    const VzTreeGridKind& kind = *s.kind;
    SetWindowMinimumSize(s.dialog, kind.minWidth, kind.minHeight);
    s.helpHidden = kind.hideHelpWithoutHost && !DialogHelpAvailable();
    if (s.helpHidden)
        ShowWindow(GetDlgItem(s.dialog, kTreeGridHelpId), SW_HIDE);
    PlaceResizableDialog(s.dialog, s);
    SetDialogIcons(s.dialog);
    VzRect client;
    GetClientRect(s.dialog, &client);
    TreeGridLayout(s, client.Width(), client.Height());
    const VzRect& g = s.gridRect;
    if (s.grid.CreateGridWnd(g.left, g.top, g.Width(), g.Height(), s.dialog, kTreeGridGridId, true))
        TreeGridBuildGroups(s);
    SetWindowText(s.dialog, DialogText(kind.captionKey));
    for (const VzTreeGridButton& button : kind.buttons)
        SetDlgItemText(s.dialog, button.id, DialogText(button.key));
    if (kind.focusGroupsAfterFill)
        SetFocus(GetDlgItem(s.dialog, kTreeGridGroupsId));
}

// OK, Cancel and the close box all come through here, so an open cell edit ends the same way for
// each; values already handed to putValue are not taken back here.
void EndTreeGrid(VzTreeGridState& s, intptr_t result) {
    if (s.grid.IsEditing())
        s.grid.EndEdit(true);
    RememberResizableDialog(s.dialog, s);
    EndDialog(s.dialog, result);
}

intptr_t OnTreeGridMouse(VzTreeGridState& s, uint32_t message, intptr_t lParam) {
    // Client coordinates arrive as signed 16-bit values.
    const int x = static_cast<int16_t>(LOWORD(lParam));
    const int y = static_cast<int16_t>(HIWORD(lParam));
    switch (message) {
        case WM_MOUSEMOVE:
            if (s.dragging)
                s.dragOffset = x - s.dragAnchorX;
            else
                SetCursor(LoadCursor(TreeGridOnSplitter(s, x, y) ? 134 : IDC_ARROW));
            return 1;
        case WM_LBUTTONDOWN:
            if (!TreeGridOnSplitter(s, x, y))
                return 0;
            s.dragging = true;
            s.dragAnchorX = x;
            s.dragOffset = 0;
            // Capture keeps the moves and the release coming when the pointer leaves the dialog.
            // Past its left edge x is negative: a low word of 0xFFFB reads as -5.
            SetCapture(s.dialog);
            return 1;
        case WM_LBUTTONUP:
            if (!s.dragging)
                return 0;
            s.dragging = false;
            ReleaseCapture();
            TreeGridMoveSplitter(s, x - s.dragAnchorX);
            return 1;
        default:
            return 0;
    }
}

intptr_t TreeGridProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == WM_INITDIALOG) {
        // Messages before WM_INITDIALOG find no running state and are answered with 0. Pointer and
        // handle are set before InitTreeGrid, since resizing the window there would send WM_SIZE
        // back into this procedure.
        g_treeGridRunning = reinterpret_cast<VzTreeGridState*>(lParam);
        g_treeGridRunning->dialog = dialog;
        InitTreeGrid(*g_treeGridRunning);
        return 0;
    }
    VzTreeGridState* s = g_treeGridRunning;
    if (!s || s->dialog != dialog)
        return 0;
    switch (message) {
        case WM_SIZE: {
            int width = 0, height = 0;
            ClientSizeOfSizeMessage(dialog, lParam, width, height);
            TreeGridLayout(*s, width, height);
            return 0;
        }
        case WM_MOVE:
            FollowResizableDialogMove(dialog, *s);
            return 0;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            return OnTreeGridMouse(*s, message, lParam);
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            const int code = HIWORD(wParam);
            if (id == kTreeGridGroupsId) {
                if (code == LBN_SELCHANGE) {
                    const intptr_t index = SendDlgItemMessage(dialog, kTreeGridGroupsId, LB_GETCURSEL, 0, 0);
                    const intptr_t group = SendDlgItemMessage(dialog, kTreeGridGroupsId, LB_GETITEMDATA,
                                                              static_cast<uintptr_t>(index), 0);
                    if (index >= 0 && group != LB_ERR)
                        TreeGridShowGroup(*s, static_cast<int>(group));
                }
                return 1;
            }
            if (id == kTreeGridOkId) {
                EndTreeGrid(*s, kTreeGridOkId);
                return 1;
            }
            if (id == kTreeGridCancelId) {
                EndTreeGrid(*s, 0);
                return 1;
            }
            if (id == kTreeGridHelpId) {
                FireDialogHelp(s->view, s->kind->helpNumber);
                return 1;
            }
            // The OK button has its own id, 901, so IDOK arrives when Enter is pressed without a
            // default button; a kind without onEnter gets it through onCommand.
            if (id == IDOK && s->kind->onEnter) {
                s->kind->onEnter(dialog);
                return 1;
            }
            return s->kind->onCommand && s->kind->onCommand(dialog, id) ? 1 : 0;
        }
        case WM_VKEYTOITEM:
            // F1 in the group list asks for help as the Help button does; other keys move in the list.
            if (reinterpret_cast<HWND>(lParam) == GetDlgItem(dialog, kTreeGridGroupsId) && LOWORD(wParam) == VK_F1) {
                FireDialogHelp(s->view, s->kind->helpNumber);
                // -2 tells the list box that the key has been dealt with; the -1 below leaves a
                // key to its usual handling.
                return -2;
            }
            return -1;
        case WM_CLOSE:
            EndTreeGrid(*s, 0);
            return 1;
        default:
            return 0;
    }
}

// The grid is missing from the template because InitTreeGrid creates it. Buttons start at 0, 0 and
// get their real places from TreeGridLayout.
VzDialogTemplate BuildTreeGridTemplate(const VzTreeGridKind& kind) {
    VzDialogTemplate t;
    t.id = kind.templateId;
    // The largest the window may take: the minimum size set at initialisation makes it resizable below.
    t.cx = 1600;
    t.cy = 1200;
    t.caption = kind.captionKey;
    // The group list hears its keys first, for F1.
    t.controls.push_back({VzControlKind::ListBox, kTreeGridGroupsId, 4, 4, 100, 150, u"",
                          WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_WANTKEYBOARDINPUT});
    for (const VzTreeGridButton& button : kind.buttons)
        t.controls.push_back({button.isDefault ? VzControlKind::DefPushButton : VzControlKind::PushButton, button.id,
                              0, 0, 50, 14, button.key, WS_TABSTOP});
    return t;
}

}  // namespace

bool VzOptionRow::GetCellText(CQyGridWnd*, int columnId, char16_t* buffer, int capacity) {
    const VzTreeGridState* s = g_treeGridRunning;
    if (!s || !s->kind || !buffer || capacity <= 0)
        return false;
    std::u16string text;
    if (columnId == kTreeGridNameColumn) {
        const std::u16string_view key = s->kind->rowKey ? s->kind->rowKey(id_) : std::u16string_view{};
        if (key.empty())
            return false;
        text = DialogText(key);
    } else if (columnId != kTreeGridValueColumn || !s->kind->valueText || !s->kind->valueText(id_, text)) {
        return false;
    }
    const std::u16string_view cut = CutToBuffer(text, capacity);
    std::copy(cut.begin(), cut.end(), buffer);
    // The terminator is added only when the cut text is shorter than the buffer; a text that fills
    // all of `capacity` ends without one.
    if (static_cast<int>(cut.size()) < capacity)
        buffer[cut.size()] = u'\0';
    return true;
}

void VzOptionRow::PutCellText(CQyGridWnd*, int columnId, const char16_t* text) {
    const VzTreeGridState* s = g_treeGridRunning;
    if (columnId == kTreeGridValueColumn && s && s->kind && s->kind->putValue && text)
        s->kind->putValue(id_, std::u16string_view(text));
}

// A second call while a dialog runs returns -1 before it touches the state. `kind` is kept by
// address and has to live until this returns.
intptr_t RunTreeGridDialog(VzTreeGridState& state, const VzTreeGridKind& kind, const VzDialogView* view) {
    if (g_treeGridRunning)
        return -1;
    state.kind = &kind;
    state.view = view;
    state.dragging = false;
    const VzDialogTemplate dialogTemplate = BuildTreeGridTemplate(kind);
    const intptr_t result = DialogBoxIndirectParam(dialogTemplate, DialogViewWindow(view), &TreeGridProc,
                                                   reinterpret_cast<intptr_t>(&state));
    // The rows answer through the running frame: none may outlive the run.
    state.grid.ClearRows();
    g_treeGridRunning = nullptr;
    state.kind = nullptr;
    state.view = nullptr;
    state.dialog = nullptr;
    return result;
}

void TreeGridBuildGroups(VzTreeGridState& s) {
    if (!s.kind || !s.dialog)
        return;
    // Emptying the list may report selection changes: the remembered group is kept aside meanwhile.
    const int remembered = s.selectedGroup;
    SendDlgItemMessage(s.dialog, kTreeGridGroupsId, LB_RESETCONTENT, 0, 0);
    s.selectedGroup = remembered;
    // A remembered id that the kind does not list matches nothing, so the first group stays
    // chosen. With ids 1, 2, 3 and 2 remembered, index 1 and group 2 are selected.
    int selectIndex = 0;
    int selectGroup = s.kind->groups.empty() ? 0 : s.kind->groups.front().id;
    for (size_t i = 0; i < s.kind->groups.size(); ++i) {
        const VzTreeGridGroup& group = s.kind->groups[i];
        const std::u16string text = DialogText(group.key);
        const intptr_t index = SendDlgItemMessage(s.dialog, kTreeGridGroupsId, LB_ADDSTRING, 0,
                                                  reinterpret_cast<intptr_t>(text.c_str()));
        SendDlgItemMessage(s.dialog, kTreeGridGroupsId, LB_SETITEMDATA, static_cast<uintptr_t>(index), group.id);
        if (group.id == remembered) {
            // The loop position serves as list index because the list box is created without
            // sorting; the id travels as item data for the selection handler.
            selectIndex = static_cast<int>(i);
            selectGroup = group.id;
        }
    }
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the grid has to be filled by a direct call.
    SendDlgItemMessage(s.dialog, kTreeGridGroupsId, LB_SETCURSEL, static_cast<uintptr_t>(selectIndex), 0);
    TreeGridShowGroup(s, selectGroup);
}

void TreeGridShowGroup(VzTreeGridState& s, int groupId) {
    if (!s.kind)
        return;
    // An edit belongs to a row that is about to be removed, so it has to end before the rows are
    // cleared.
    if (s.grid.IsEditing())
        s.grid.EndEdit(true);
    s.grid.ClearRows();
    const auto group = std::find_if(s.kind->groups.begin(), s.kind->groups.end(),
                                    [groupId](const VzTreeGridGroup& g) { return g.id == groupId; });
    // An unknown group leaves an empty grid, and selectedGroup keeps its former value.
    if (group == s.kind->groups.end()) {
        s.grid.Rebuild();
        return;
    }
    for (int rowId : group->rows)
        s.grid.AddRow(new VzOptionRow(rowId));
    s.selectedGroup = groupId;
    if (s.grid.RowCount() > 0) {
        if (s.grid.ColumnCount() > 0)
            s.grid.SetCurrentColumn(0);
        s.grid.Rebuild();
        s.grid.SelectRow(s.grid.GetRow(0));
    } else {
        s.grid.Rebuild();
    }
    s.grid.Invalidate();
}

void TreeGridLayout(VzTreeGridState& s, int width, int height) {
    if (!s.kind || !s.dialog)
        return;
    VzRect help;
    GetWindowRect(GetDlgItem(s.dialog, kTreeGridHelpId), &help);
    // Every button takes the size of the Help button, which is measured even while hidden, so a
    // kind has to list it.
    const int bw = help.Width(), bh = help.Height();
    const int y = height - bh - kTreeGridMargin;
    // From the right: Help in the first place unless hidden, then the others.
    int slot = 1;
    for (auto it = s.kind->buttons.rbegin(); it != s.kind->buttons.rend(); ++it) {
        if (it->id == kTreeGridHelpId && s.helpHidden)
            continue;
        // With 75 pixel buttons, a gap of 3 and a client width of 540, slot 1 starts at 459 and
        // slot 2 at 381.
        const int x = width - slot * bw - (slot * s.kind->buttonGap + kTreeGridMargin - s.kind->buttonGap);
        MoveWindow(GetDlgItem(s.dialog, it->id), x, y, bw, bh, true);
        ++slot;
    }
    // The 20 covers the top margin, the margin under the buttons and 8 pixels between list and
    // buttons.
    const int listHeight = std::max(0, height - bh - 20);
    MoveWindow(GetDlgItem(s.dialog, kTreeGridGroupsId), kTreeGridMargin, kTreeGridMargin, s.treeWidth, listHeight,
               true);
    const int gridLeft = s.treeWidth + kTreeGridMargin + kTreeGridSplitter;
    // 15 is two margins and the splitter: a list of 180 in a client width of 540 puts the grid
    // from 189 to 534.
    const int gridWidth = std::max(0, width - s.treeWidth - 15);
    s.gridRect = VzRect{gridLeft, kTreeGridMargin, gridLeft + gridWidth, kTreeGridMargin + listHeight};
    if (s.grid.GridWindow())
        s.grid.Move(gridLeft, kTreeGridMargin, gridWidth, listHeight);
    InvalidateRect(s.dialog, nullptr, true);
}

// A width outside the limits is refused, not clamped, and the list keeps its old width. In a
// window 550 wide a list of 180 can grow by 169 to 349, but an offset of 170 gives 350 and is
// turned down; the smallest accepted width is 31.
bool TreeGridMoveSplitter(VzTreeGridState& s, int offset) {
    const int width = s.treeWidth + offset;
    VzRect window;
    const int windowWidth = s.dialog && GetWindowRect(s.dialog, &window) ? window.Width() : s.width;
    if (width <= kTreeGridMinTree || width >= windowWidth - kTreeGridTreeSlack)
        return false;
    s.treeWidth = width;
    if (s.dialog) {
        VzRect client;
        GetClientRect(s.dialog, &client);
        TreeGridLayout(s, client.Width(), client.Height());
    }
    return true;
}

// Both ends count: with a list of 180, x from 186 to 189 hits, and 189 is also where the grid
// begins.
bool TreeGridOnSplitter(const VzTreeGridState& s, int x, int y) {
    const int left = s.treeWidth + kTreeGridMargin;
    return x >= left && x <= left + kTreeGridSplitter && y >= kTreeGridMargin &&
           y <= s.gridRect.Height() + kTreeGridMargin;
}

// Searches just the rows on show; the cast relies on the grid holding VzOptionRow objects, as
// TreeGridShowGroup adds them.
VzOptionRow* TreeGridRow(VzTreeGridState& s, int rowId) {
    for (CQyTRow* row = s.grid.GetFirstRow(); row; row = CQyGridWnd::NextRow(row))
        if (OptionRowId(row) == rowId)
            return static_cast<VzOptionRow*>(row);
    return nullptr;
}
