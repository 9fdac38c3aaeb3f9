/*
 * Runs a modal dialog that lists a table's records in a grid, with tool buttons to add a record,
 * mark records as deleted and make one current. RunTableManager prepares columns and tools in the
 * caller's state and shows the dialog; TableManagerProc then finds that state through a file-wide
 * pointer, which also blocks a second run. Records are reached only through VzManagerTable, so one
 * dialog serves different tables. Deleting just sets a mark, and the marked records are removed
 * after the dialog has ended with the kind's confirm result, while a new or newly current record
 * takes effect at once.
 */
#include "dialogs/table_manager.h"

#include <algorithm>

#include "database/drawing.h"
#include "database/symbol_table.h"
#include "database/table_record.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/tooltip.h"
#include "platform/window.h"
#include "service/engine_settings.h"

namespace {

// The manager whose dialog runs (the dialogs are modal: one at a time).
VzTableManagerState* running = nullptr;

// Client pixels. The three tools start at 6, 29 and 52, so the last ends at 74, left of the label
// at 85.
constexpr int kToolSize = 22;
constexpr int kToolPitch = 23;
constexpr int kMargin = 6;
constexpr int kGridTop = 34;
constexpr int kLabelLeft = 85;
constexpr int kLabelTop = 7;
constexpr int kMaxTooltip = 62;

int ColumnDefaultWidth(const VzTableManagerKind& kind, size_t i) {
    return i < kind.columns.size() ? kind.columns[i].defaultWidth : 80;
}

// Expects state.kind, state.table and state.tools to be filled by RunTableManager. The table's
// OnInitDialog comes after the grid is filled and laid out, so it meets a complete dialog.
void InitDialog(VzTableManagerState& state) {
    const VzTableManagerKind& kind = *state.kind;
    SetWindowMinimumSize(state.dialog, kind.minWidth, kind.minHeight);
    PlaceResizableDialog(state.dialog, state);
    SetDialogIcons(state.dialog);
    for (const DialogToolButton& tool : state.tools) {
        SetDlgItemText(state.dialog, tool.commandId, std::u16string(1, tool.symbol));
        SetControlToolTip(GetDlgItem(state.dialog, tool.commandId), tool.tooltip);
    }
    VzRect client;
    GetClientRect(state.dialog, &client);
    const int gridWidth = std::max(0, client.Width() - 2 * kMargin);
    // This size is provisional: TableManagerLayout below computes the height again from the real
    // height of the buttons.
    const int gridHeight = std::max(0, client.Height() - kGridTop - 24 - kMargin);
    // Without a grid window the filling is skipped, but the dialog still opens.
    if (state.grid.CreateGridWnd(kMargin, kGridTop, gridWidth, gridHeight, state.dialog, kind.gridId, true))
        TableManagerFill(state, nullptr);
    SetDlgItemText(state.dialog, kManagerOkId, DialogText(u"DG_OK"));
    SetDlgItemText(state.dialog, kManagerCancelId, DialogText(u"DG_CANCEL"));
    SetDlgItemText(state.dialog, kManagerHelpId, DialogText(u"DG_HELP"));
    TableManagerLayout(state, client.Width(), client.Height());
    state.table->OnInitDialog(state.dialog);
    state.grid.SetFocus();
}

// Carries out the standard tools. Other does nothing here, because TableManagerProc has already
// passed its command to the table.
void RunTool(VzTableManagerState& state, VzManagerTool tool) {
    if (!state.table->ToolsEnabled())
        return;
    switch (tool) {
        case VzManagerTool::New:
            // Null means no record was made, and the grid stays as it is; otherwise the rows are
            // rebuilt with the new record selected.
            if (void* record = state.table->NewRecord())
                TableManagerFill(state, record);
            break;
        case VzManagerTool::Delete:
            TableManagerMarkDeleted(state);
            break;
        case VzManagerTool::Current:
            TableManagerMakeCurrent(state, ManagerRecord(state.grid.CurrentRow()));
            break;
        case VzManagerTool::Other:
            break;
    }
}

// The place and size are taken before EndDialog, while the dialog still stands as the user left
// it.
void EndManager(VzTableManagerState& state, intptr_t result) {
    RememberResizableDialog(state.dialog, state);
    EndDialog(state.dialog, result);
}

intptr_t TableManagerProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == WM_INITDIALOG) {
        // The pointer is set only here, so messages that arrive before WM_INITDIALOG find no state
        // and are answered with 0. RunTableManager clears it once the dialog has ended.
        running = reinterpret_cast<VzTableManagerState*>(lParam);
        running->dialog = dialog;
        InitDialog(*running);
        // 0 tells the dialog manager to leave the focus on the grid, where InitDialog put it; a
        // nonzero answer would move it to the default control.
        return 0;
    }
    VzTableManagerState* state = running;
    if (!state || state->dialog != dialog)
        return 0;
    switch (message) {
        case WM_SIZE: {
            int width = 0, height = 0;
            ClientSizeOfSizeMessage(dialog, lParam, width, height);
            TableManagerLayout(*state, width, height);
            return 0;
        }
        case WM_MOVE:
            FollowResizableDialogMove(dialog, *state);
            return 0;
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            // OK only ends the dialog. The marked records are removed by RunTableManager after the
            // modal call returns.
            if (id == kManagerOkId) {
                EndManager(*state, state->kind->confirmResult);
                return 1;
            }
            if (id == kManagerCancelId) {
                EndManager(*state, kManagerCancelled);
                return 1;
            }
            if (id == kManagerHelpId) {
                FireDialogHelp(state->view, state->kind->helpNumber);
                return 1;
            }
            for (int i = 0; i < 3; ++i) {
                if (id == state->kind->toolIds[i]) {
                    // A tool of kind Other belongs to the table, which gets the command only while
                    // tools are enabled. The id counts as handled either way.
                    if (state->kind->tools[i] == VzManagerTool::Other && state->table->ToolsEnabled())
                        state->table->OnCommand(id);
                    RunTool(*state, state->kind->tools[i]);
                    return 1;
                }
            }
            // Ids that are neither a button of the manager nor a tool, such as those of the kind's
            // extra controls, are left to the table.
            return state->table->OnCommand(id) ? 1 : 0;
        }
        case WM_CLOSE:
            EndManager(*state, kManagerClosed);
            return 1;
        default:
            return state->table && state->table->OnDialogMessage(dialog, message, wParam, lParam) ? 1 : 0;
    }
}

// The positions serve only until TableManagerLayout moves the tools, label and buttons. What
// carries over from here is the size of Help, which all three bottom buttons take, and the label's
// height. The kind's extra controls come last and so follow the others in the tab order.
VzDialogTemplate BuildTemplate(const VzTableManagerKind& kind) {
    VzDialogTemplate t;
    // The template's size is the largest the window may take (the platform fixes a dialog at its template
    // size; the minimum size set at initialisation makes it resizable below that).
    t.cx = 1600;
    t.cy = 1200;
    t.caption = kind.titleKey;
    for (int i = 0; i < 3; ++i)
        t.controls.push_back({VzControlKind::PushButton, kind.toolIds[i], 4 + 12 * i, 4, 11, 11, u"", WS_TABSTOP});
    t.controls.push_back({VzControlKind::Label, kind.labelId, 44, 4, 230, 9, u"", 0});
    t.controls.push_back({VzControlKind::DefPushButton, kManagerOkId, 110, 180, 50, 14, u"OK", WS_TABSTOP});
    t.controls.push_back({VzControlKind::PushButton, kManagerCancelId, 165, 180, 50, 14, u"Cancel", WS_TABSTOP});
    t.controls.push_back({VzControlKind::PushButton, kManagerHelpId, 220, 180, 50, 14, u"Help", WS_TABSTOP});
    t.controls.insert(t.controls.end(), kind.extraControls.begin(), kind.extraControls.end());
    return t;
}

}  // namespace

size_t VzManagerTable::RemoveDeleted() {
    // Removing a record changes the table: the scan starts again after each removal. A record that cannot
    // be removed is passed over, so the scan ends.
    size_t removed = 0;
    void* from = FirstRecord();
    while (from) {
        // Stays null when a whole pass removes nothing, which ends the outer loop. With records A,
        // B and C where B and C are marked, the first pass removes B, the second C, and the third
        // finds nothing.
        void* next = nullptr;
        for (void* record = from; record; record = NextRecord(record)) {
            if (IsDeleted(record) && Remove(record)) {
                ++removed;
                next = FirstRecord();
                break;
            }
        }
        from = next;
    }
    return removed;
}

// ---- A table of the drawing ---------------------------------------------------------------------------------

void* VzSymbolTableManager::FirstRecord() const {
    return table_.First();
}

// The record pointers cross the interface as void* and are cast back without a check, so callers
// must pass only records that came from this table.
void* VzSymbolTableManager::NextRecord(void* record) const {
    return table_.Next(static_cast<VzDbTableRecord*>(record));
}

void* VzSymbolTableManager::Current() const {
    return table_.GetCurrent();
}

void VzSymbolTableManager::SetCurrent(void* record) {
    table_.SetCurrent(static_cast<VzDbTableRecord*>(record));
}

bool VzSymbolTableManager::IsDeleted(void* record) const {
    return static_cast<VzDbTableRecord*>(record)->IsDeleted();
}

void VzSymbolTableManager::SetDeleted(void* record, bool deleted) {
    static_cast<VzDbTableRecord*>(record)->SetDeleted(deleted);
}

bool VzSymbolTableManager::Remove(void* record) {
    return table_.Remove(static_cast<VzDbTableRecord*>(record));
}

// Leaves the work to the table's own purge instead of the restarting scan of VzManagerTable.
size_t VzSymbolTableManager::RemoveDeleted() {
    return table_.PurgeDeleted();
}

std::u16string VzSymbolTableManager::DisplayName(void* record) const {
    return static_cast<VzDbTableRecord*>(record)->GetDisplayName();
}

std::u16string VzSymbolTableManager::Description(void* record) const {
    return static_cast<VzDbTableRecord*>(record)->GetDescription();
}

void VzSymbolTableManager::RefreshUseCounts() {
    if (VzDrawing* drawing = table_.GetDrawing())
        drawing->CountRecordUse();
}

// `state` belongs to the caller and carries place, size and column widths from one run to the
// next. Its pointers to the kind, table, view and dialog hold only during the run and are cleared
// at the end. The answer is true only when the dialog ended with the kind's confirm result.
bool RunTableManager(const VzTableManagerKind& kind, VzTableManagerState& state, VzManagerTable& table,
                     const VzDialogView* view) {
    if (running)
        return false;  // one manager at a time
    // Kind, table and view must be set before the dialog starts, because InitDialog reads them
    // during WM_INITDIALOG.
    state.kind = &kind;
    state.table = &table;
    state.view = view;
    state.tools.clear();
    for (int i = 0; i < 3; ++i) {
        DialogToolButton tool;
        tool.commandId = kind.toolIds[i];
        tool.symbol = kind.toolSymbols[i];
        tool.tooltip = DialogText(kind.toolKeys[i]).substr(0, kMaxTooltip);
        state.tools.push_back(tool);
    }
    BringPlaceWithinScreen(state, kind.minWidth, kind.minHeight, kind.defaultWidth, kind.defaultHeight);
    // Widths kept from before survive the resize. Those that are 0, as TableManagerTakeGeometry
    // leaves them for columns without a kept width, or negative get the kind's default.
    state.columnWidths.resize(kind.columns.size(), 0);
    for (size_t i = 0; i < state.columnWidths.size(); ++i) {
        if (state.columnWidths[i] <= 0)
            state.columnWidths[i] = ColumnDefaultWidth(kind, i);
    }
    table.RefreshUseCounts();
    CQyGridWnd& grid = state.grid;
    // The grid lives in the caller's state and may still hold the columns of an earlier run, to
    // which the new ones would be added.
    grid.RemoveColumns();
    for (size_t i = 0; i < kind.columns.size(); ++i) {
        const VzManagerColumn& column = kind.columns[i];
        grid.AddColumn(column.id, DialogText(column.key), state.columnWidths[i], column.kind, true);
    }
    table.ConfigureGrid(grid);
    // Forgets clicks of an earlier run, whose rows no longer exist.
    state.lastClicked.assign(kind.columns.size(), nullptr);

    const VzDialogTemplate dialogTemplate = BuildTemplate(kind);
    const intptr_t result = DialogBoxIndirectParam(dialogTemplate, DialogViewWindow(view), &TableManagerProc,
                                                   reinterpret_cast<intptr_t>(&state));
    // Removal waits until the modal call has returned, so the dialog is no longer showing rows
    // whose records go away.
    const bool confirmed = result == kind.confirmResult;
    if (confirmed)
        table.RemoveDeleted();
    KeepGridColumnWidths(grid, state.columnWidths);
    // The rows point at records that OK may have removed: none may outlive the run.
    grid.ClearRows();
    running = nullptr;
    state.kind = nullptr;
    state.table = nullptr;
    state.dialog = nullptr;
    state.tools.clear();
    RestoreDialogViewFocus(view);
    state.view = nullptr;
    return confirmed;
}

// Rebuilds the rows from the table and refreshes the title and the label. `select` names the
// record to select; with null it is the current one. Row pointers obtained earlier are invalid
// afterwards.
void TableManagerFill(VzTableManagerState& state, void* select) {
    if (!state.table)
        return;
    CQyGridWnd& grid = state.grid;
    VzManagerTable& table = *state.table;
    grid.ClearRows();
    int shown = 0;
    CQyTRow* selectRow = nullptr;
    void* wanted = select ? select : table.Current();
    for (void* record = table.FirstRecord(); record; record = table.NextRecord(record)) {
        // Hidden records get no row and do not count in the title. If the wanted record is hidden,
        // no row is selected here.
        if (table.Hidden(record))
            continue;
        CQyTRow* row = grid.AddRow(table.MakeRow(record));
        if (!row)
            continue;
        ++shown;
        if (record == wanted)
            selectRow = row;
    }
    // Column indexes start at 0, so the second column is the one sorted by and made current; a
    // grid with a single column skips both.
    if (grid.ColumnCount() > 1) {
        if (!state.kind || state.kind->sortByName)
            grid.SetSortColumn(1);
        grid.SetCurrentColumn(1);
    }
    // The selection follows Rebuild, when all rows are in and the sort column is set.
    grid.Rebuild();
    if (selectRow)
        grid.SelectRow(selectRow);
    state.shownCount = shown;
    TableManagerUpdateLabel(state);
    // A title text "Styles" with 12 shown records gives "Styles  (12)".
    if (state.dialog && state.kind)
        SetWindowText(state.dialog, FormatDialogText(u"%s  (%d)", {DialogText(state.kind->titleKey), shown}));
}

// Builds the line from up to three parts, for example "Current : Standard : Default style". The
// description is left out when empty, and without a current record only the leading text remains.
void TableManagerUpdateLabel(VzTableManagerState& state) {
    if (!state.dialog || !state.kind || !state.table)
        return;
    std::u16string text = DialogText(state.kind->currentKey);
    if (void* current = state.table->Current()) {
        text += u" : ";
        text += state.table->DisplayName(current);
        const std::u16string description = state.table->Description(current);
        if (!description.empty()) {
            text += u" : ";
            text += description;
        }
    }
    SetDlgItemText(state.dialog, state.kind->labelId, text);
}

// Toggles the deletion mark of the records whose rows are marked in the grid and answers how many
// were refused. Nothing leaves the table here, so the rows stay valid and need only a repaint.
int TableManagerMarkDeleted(VzTableManagerState& state) {
    if (!state.table)
        return 0;
    VzManagerTable& table = *state.table;
    int marked = 0, refused = 0;
    for (CQyTRow* row = state.grid.GetFirstRow(); row; row = CQyGridWnd::NextRow(row)) {
        if (!row->marked)
            continue;
        ++marked;
        void* record = ManagerRecord(row);
        // Restoring a record never asks MayDelete; only a new mark does. With three marked rows,
        // one already deleted, one refused and one free, the first is restored, the third is
        // marked, and the warning gets the counts 1 and 3.
        if (table.IsDeleted(record))
            table.SetDeleted(record, false);
        else if (!table.MayDelete(record))
            ++refused;
        else
            table.SetDeleted(record, true);
    }
    if (refused > 0 && state.kind) {
        std::u16string text;
        // A single marked row gets the plain message; with several, the text says how many of them
        // were refused.
        if (marked == 1) {
            text = DialogText(state.kind->noDeleteKey);
        } else {
            text = FormatDialogText(DialogText(state.kind->noDeleteCountKey), {refused, marked});
            text += u"\n";
            text += DialogText(state.kind->noDeleteListKey);
        }
        ShowDialogWarning(state.dialog, text);
    }
    state.grid.Invalidate();
    state.grid.SetFocus();
    return refused;
}

// A read-only table or a null record is refused silently, while a record that cannot be current
// brings a warning.
bool TableManagerMakeCurrent(VzTableManagerState& state, void* record) {
    if (!state.table || !record || state.table->ReadOnly())
        return false;
    // A record marked as deleted must not become current, since OK would then remove the current
    // record.
    if (state.table->IsDeleted(record) || !state.table->MayBeCurrent(record)) {
        if (state.kind)
            ShowDialogWarning(state.dialog, DialogText(state.kind->noCurrentKey));
        return false;
    }
    state.table->SetCurrent(record);
    TableManagerUpdateLabel(state);
    state.grid.Invalidate();
    return true;
}

// Places every standard control from the client size alone, so it can run at each WM_SIZE without
// offsets adding up.
void TableManagerLayout(VzTableManagerState& state, int clientWidth, int clientHeight) {
    HWND dialog = state.dialog;
    if (!dialog || !state.kind)
        return;
    const VzTableManagerKind& kind = *state.kind;
    HWND help = GetDlgItem(dialog, kManagerHelpId);
    VzRect helpRect{0, 0, 75, 23};
    if (help)
        GetWindowRect(help, &helpRect);
    const int buttonWidth = helpRect.Width(), buttonHeight = helpRect.Height();
    // The buttons are set from the right edge with gaps of 5. With a client width of 600 and
    // buttons 75 wide, Help stands at 519, Cancel at 439 and OK at 359.
    const int helpX = clientWidth - buttonWidth - kMargin;
    const int buttonY = clientHeight - buttonHeight - kMargin;
    ShowWindow(help, SW_SHOW);
    MoveWindow(help, helpX, buttonY, buttonWidth, buttonHeight, false);
    MoveWindow(GetDlgItem(dialog, kManagerCancelId), helpX - 5 - buttonWidth, buttonY, buttonWidth, buttonHeight,
               false);
    MoveWindow(GetDlgItem(dialog, kManagerOkId), helpX - 10 - 2 * buttonWidth, buttonY, buttonWidth, buttonHeight,
               false);
    // Has to follow the moves above, which place OK and Cancel afresh at each layout and would
    // undo an earlier shift.
    if (!DialogHelpAvailable())
        ShiftDialogControls(dialog, {kManagerOkId, kManagerCancelId});
    for (int i = 0; i < 3; ++i)
        MoveWindow(GetDlgItem(dialog, kind.toolIds[i]), kMargin + kToolPitch * i, kMargin, kToolSize, kToolSize, false);
    if (HWND label = GetDlgItem(dialog, kind.labelId)) {
        VzRect labelRect;
        GetWindowRect(label, &labelRect);
        MoveWindow(label, kLabelLeft, kLabelTop, std::max(0, clientWidth - kLabelLeft - kMargin),
                   std::max(labelRect.Height(), 16), false);
    }
    const int gridWidth = std::max(0, clientWidth - 2 * kMargin);
    // For a client height of 400, buttons 23 high and no strip, the grid is 319 high and ends at
    // 353, 18 pixels above the buttons at 371. A strip takes its height from the grid, leaving
    // room below for the kind's own controls.
    const int gridHeight = std::max(0, clientHeight - buttonHeight - 58 - kind.stripBelowGrid);
    state.grid.Move(kMargin, kGridTop, gridWidth, gridHeight);
    // The table gets the grid's new rectangle in client coordinates, from which it can place its
    // extra controls.
    if (state.table)
        state.table->OnLayout(dialog, VzRect{kMargin, kGridTop, kMargin + gridWidth, kGridTop + gridHeight});
    // The MoveWindow calls above ask for no repaint; this one invalidation redraws the dialog
    // after all of them.
    InvalidateRect(dialog, nullptr, true);
    VzRect window;
    // The outer window size is kept, not the client size passed in.
    if (GetWindowRect(dialog, &window)) {
        state.width = window.Width();
        state.height = window.Height();
    }
}

// Answers true when a text cell is clicked whose row was also the last one clicked in that column.
// A first click on row A gives false, the next on A true, and one on B false again. A click
// outside the text columns forgets the rows of all columns.
bool TableManagerClickTwice(VzTableManagerState& state, CQyTRow* row, int columnIndex, bool textColumn) {
    if (!textColumn || columnIndex < 0 || static_cast<size_t>(columnIndex) >= state.lastClicked.size()) {
        std::fill(state.lastClicked.begin(), state.lastClicked.end(), nullptr);
        return false;
    }
    CQyTRow*& last = state.lastClicked[static_cast<size_t>(columnIndex)];
    // A null row is never a repeat, although an empty memory is null too.
    if (last == row && row)
        return true;
    last = row;
    return false;
}

// ---- Steps the managers' rows and callbacks share ----

void TableManagerTakeGeometry(VzTableManagerState& state, const VzDialogGeometry& kept, size_t columnCount) {
    state.left = kept.x;
    state.top = kept.y;
    state.width = kept.width;
    state.height = kept.height;
    // Columns without a kept width stay 0 and get their default in RunTableManager; surplus kept
    // widths are ignored. With four columns and kept widths 30 and 120 the result is 30, 120, 0,
    // 0.
    state.columnWidths.assign(columnCount, 0);
    for (size_t i = 0; i < state.columnWidths.size() && i < kept.columnWidths.size(); ++i)
        state.columnWidths[i] = kept.columnWidths[i];
}

void TableManagerKeepGeometry(const VzTableManagerState& state, VzDialogGeometry& kept) {
    kept.x = state.left;
    kept.y = state.top;
    kept.width = state.width;
    kept.height = state.height;
    // The kept list only grows: the copy below needs the room, and entries beyond this state's
    // columns keep their values.
    if (kept.columnWidths.size() < state.columnWidths.size())
        kept.columnWidths.resize(state.columnWidths.size(), 0);
    std::copy(state.columnWidths.begin(), state.columnWidths.end(), kept.columnWidths.begin());
}

// The states are ranked: current wins over deleted and deleted over used, so a current record that
// is also in use shows green. White is left for a record with none of them.
void DrawManagerStatusSquare(VzDC& dc, int x, int y, bool current, bool deleted, bool used) {
    COLORREF fill = RGB(255, 255, 255);
    if (current)
        fill = RGB(0, 160, 0);
    else if (deleted)
        fill = RGB(210, 30, 30);
    else if (used)
        fill = RGB(70, 110, 200);
    // The saved DC state brings back the caller's pen and brush after the square.
    dc.SaveDC();
    dc.SelectPen(VzPen{PS_SOLID, 1, RGB(60, 60, 60)});
    dc.SelectBrush(VzBrush{BS_SOLID, HS_HORIZONTAL, fill});
    dc.Rectangle(x, y, x + 16, y + 14);
    dc.RestoreDC(-1);
}

void AddManagerMenuLine(std::vector<VzMenuItem>& menu, int id, std::u16string_view key) {
    VzMenuItem item;
    item.id = id;
    item.text = DialogText(key);
    menu.push_back(item);
}

// Gives a point just below the row's cell in the current column, 4 pixels in from its left edge.
// It is converted from the list window's client area to screen coordinates, and a negative current
// column counts as the first.
VzPoint ManagerRowMenuPoint(CQyGridWnd& grid, const CQyTRow* row) {
    const VzRect cell = grid.CellRect(grid.IndexOfRow(row), std::max(grid.CurrentColumn(), 0));
    VzPoint point{cell.left + 4, cell.bottom};
    ClientToScreen(grid.ListWindow(), &point);
    return point;
}
