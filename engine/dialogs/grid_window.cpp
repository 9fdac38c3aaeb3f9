/*
 * Keeps the table's columns, rows, sort state and in-place editors, and leaves cell contents to
 * the row objects and decisions to the owner's callbacks. Rows live twice: rows_ holds them in the
 * order added, while items_ points at the same rows in shown order, and each row's listIndex_ ties
 * the two together. An owner creates the windows, adds columns and rows, then calls Rebuild,
 * because AddRow alone does not list a row. An edit box or a choice box may be open over a cell,
 * not both; while one is, a keyboard hook handles its keys. Changes to the list close the editor
 * first, since it remembers its cell by index.
 */
#include "dialogs/grid_window.h"

#include <algorithm>

#include "platform/dialog.h"
#include "platform/keyboard_hook.h"
#include "platform/window.h"

namespace {

constexpr std::u16string_view kGridClass = u"QyGridWnd";
constexpr std::u16string_view kListClass = u"QyGridList";
// The list sits inside a one-pixel sunken edge that the grid window draws.
constexpr int kGridEdge = 1;

// Flags above the low byte do not matter: kGridKeepMarks | kGridChoice (0x102) has low byte 2 and
// passes, 0x104 has low byte 4 and fails.
bool KindAccepted(int kind) {
    return (kind & 0xFF) <= kGridOwnerDraw;
}

// Can be called before every grid creation: a class that is already registered is skipped, so only
// the first grid registers both.
bool RegisterGridClasses() {
    if (!IsWindowClassRegistered(kGridClass)) {
        VzWindowClass grid;
        grid.name = std::u16string(kGridClass);
        grid.proc = &CQyGridWnd::GridWindowProc;
        grid.background = VZ_NO_BACKGROUND;
        if (!RegisterWindowClass(grid))
            return false;
    }
    if (!IsWindowClassRegistered(kListClass)) {
        VzWindowClass list;
        list.name = std::u16string(kListClass);
        list.proc = &CQyGridWnd::ListWindowProc;
        // Without this style a window class receives no double-click messages, and the list must
        // see them for OnCellDoubleClick.
        list.style = CS_DBLCLKS;
        list.background = VZ_NO_BACKGROUND;
        if (!RegisterWindowClass(list))
            return false;
    }
    return true;
}

}  // namespace

// All 100 column slots exist from the start, so AddColumn never reallocates and a pointer from
// GetColumn stays valid while further columns are added.
CQyGridWnd::CQyGridWnd() : columns_(kGridMaxColumns) {}

// Closes the editor while the rows still exist, then clears the windows' back pointers so that a
// window outliving this object no longer refers to it. The windows themselves are not destroyed
// here.
CQyGridWnd::~CQyGridWnd() {
    EndEdit(false);
    if (grid_) {
        SetWindowUserData(grid_, nullptr);
        if (list_)
            SetWindowUserData(list_, nullptr);
    }
    // items_ holds plain pointers into rows_, so it is emptied before the rows go.
    items_.clear();
    rows_.Clear();
}

// ---- Windows ------------------------------------------------------------------------------------------------

bool CQyGridWnd::CreateGridWnd(int x, int y, int width, int height, HWND parent, int id, bool sortableHeaders) {
    if (!RegisterGridClasses())
        return false;
    // Any open editor belongs to the windows and cells of before, so it is discarded without
    // storing.
    EndEdit(false);
    sortableHeaders_ = sortableHeaders;
    grid_ = CreateVzWindow(kGridClass, u"", WS_CHILD | WS_VISIBLE, x, y, width, height, parent, id, nullptr);
    if (!grid_)
        return false;
    SetWindowUserData(grid_, this);
    // The list is inset by the edge on all four sides: a grid of 200 by 100 gets a list of 198 by
    // 98 at (1, 1). Sizes below two pixels give 0, not a negative width.
    list_ = CreateVzWindow(kListClass, u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, kGridEdge, kGridEdge,
                           std::max(0, width - 2 * kGridEdge), std::max(0, height - 2 * kGridEdge), grid_,
                           kGridListId, nullptr);
    // A grid without its list is unusable, so creation is all or nothing: the outer window goes
    // too and grid_ returns to null.
    if (!list_) {
        DestroyWindow(grid_);
        grid_ = nullptr;
        return false;
    }
    SetWindowUserData(list_, this);
    top_ = 0;
    scrollX_ = 0;
    UpdateScrollBars();
    return true;
}

// Does nothing before the windows exist. The outer window moves without repainting and is
// invalidated instead; the scroll bars follow the list's new size.
void CQyGridWnd::Move(int x, int y, int width, int height) {
    if (!IsWindow(grid_))
        return;
    MoveWindow(grid_, x, y, width, height, false);
    InvalidateRect(grid_, nullptr, false);
    if (IsWindow(list_)) {
        MoveWindow(list_, kGridEdge, kGridEdge, std::max(0, width - 2 * kGridEdge),
                   std::max(0, height - 2 * kGridEdge), true);
        UpdateScrollBars();
    }
}

void CQyGridWnd::SetFocus() {
    if (IsWindow(list_))
        ::SetFocus(list_);
}

void CQyGridWnd::Invalidate() {
    if (IsWindow(list_))
        InvalidateRect(list_, nullptr, true);
}

// ---- Columns ------------------------------------------------------------------------------------------------

bool CQyGridWnd::AddColumn(int id, std::u16string_view text, int width, int kind, bool sortable) {
    if (columnCount_ >= kGridMaxColumns)
        return false;
    // Takes the next slot and fills it in place; after RemoveColumns the old slots are used again
    // from index 0.
    QyGridColumn& column = columns_[columnCount_++];
    column.id = id;
    column.text.assign(text);
    column.width = width;
    // An unaccepted kind does not make the call fail; the slot's kind is simply left alone.
    if (KindAccepted(kind))
        column.kind = kind;
    column.sortable = sortable;
    UpdateScrollBars();
    return true;
}

// The bound is columnCount_, not the size of columns_, which is 100 regardless of how many columns
// are in use. The setters below rely on the null for a bad index.
QyGridColumn* CQyGridWnd::GetColumn(int index) {
    return index >= 0 && index < columnCount_ ? &columns_[index] : nullptr;
}

bool CQyGridWnd::SetColumnId(int index, int id) {
    QyGridColumn* column = GetColumn(index);
    return column ? (column->id = id, true) : false;
}

bool CQyGridWnd::SetColumnWidth(int index, int width) {
    QyGridColumn* column = GetColumn(index);
    if (!column)
        return false;
    // A negative width becomes 0, which keeps the column but gives it no room. Scroll bars depend
    // on the total width, so they are updated before the repaint.
    column->width = std::max(0, width);
    UpdateScrollBars();
    Invalidate();
    return true;
}

bool CQyGridWnd::SetColumnSortable(int index, bool sortable) {
    QyGridColumn* column = GetColumn(index);
    return column ? (column->sortable = sortable, true) : false;
}

bool CQyGridWnd::SetColumnKind(int index, int kind) {
    QyGridColumn* column = GetColumn(index);
    if (!column || !KindAccepted(kind))
        return false;
    column->kind = kind;
    return true;
}

bool CQyGridWnd::SetColumnText(int index, std::u16string_view text) {
    QyGridColumn* column = GetColumn(index);
    return column ? (column->text.assign(text), true) : false;
}

std::u16string CQyGridWnd::GetColumnText(int index) const {
    return index >= 0 && index < columnCount_ ? columns_[index].text : std::u16string();
}

bool CQyGridWnd::SetCurrentColumn(int index) {
    if (index < 0 || index >= columnCount_)
        return false;
    currentColumn_ = index;
    return true;
}

// Records the choice without reordering anything; the next Rebuild sorts by it. Unlike
// ClickHeader, naming the present sort column again does not flip the direction.
void CQyGridWnd::SetSortColumn(int index) {
    if (index < 0 || index >= columnCount_)
        return;
    columns_[index].sortable = true;
    sortColumn_ = index;
    ascending_ = true;
}

int CQyGridWnd::GetSortColumnId() const {
    return sortColumn_ >= 0 && sortColumn_ < columnCount_ ? columns_[sortColumn_].id : 0;
}

// ---- Rows ---------------------------------------------------------------------------------------------------

CQyTRow* CQyGridWnd::AddRow(CQyTRow* row) {
    if (!row)
        return nullptr;
    // -1 marks the row as not listed, so IndexOfRow and SelectRow refuse it until Rebuild gives it
    // a place.
    row->listIndex_ = -1;
    rows_.Append(row);
    ++rowCount_;
    return row;
}

// Drops the shown list before the rows it points at, and resets the current row before telling the
// owner, so the callback already sees an empty grid.
void CQyGridWnd::ClearRows() {
    EndEdit(false);
    const bool hadCurrent = currentRow_ != nullptr;
    items_.clear();
    rows_.Clear();
    rowCount_ = 0;
    currentRow_ = nullptr;
    currentIndex_ = 0;
    top_ = 0;
    UpdateScrollBars();
    Invalidate();
    if (hadCurrent && OnCurrentRowChanged)
        OnCurrentRowChanged(this, nullptr);
}

// Starts again from the order added, so the result does not depend on earlier header clicks other
// than the present sort column and direction. The current row survives as a pointer and only its
// index is looked up again; the view returns to the top.
void CQyGridWnd::Rebuild() {
    EndEdit(false);
    items_.clear();
    items_.reserve(static_cast<size_t>(rowCount_));
    for (CQyTRow* row = GetFirstRow(); row; row = NextRow(row))
        items_.push_back(row);
    // The sort column may have vanished through RemoveColumns; the rows then stay in the order
    // added.
    if (sortColumn_ >= columnCount_)
        sortColumn_ = -1;
    if (sortColumn_ >= 0)
        SortItems();
    else
        Reindex(0);
    currentIndex_ = currentRow_ ? std::max(0, IndexOfRow(currentRow_)) : 0;
    top_ = 0;
    UpdateScrollBars();
    Invalidate();
}

// Works on the shown order as it stands. After a click on one column and then another, rows equal
// in the second keep the order of the first.
void CQyGridWnd::SortItems() {
    if (sortColumn_ >= 0 && sortColumn_ < columnCount_) {
        const int id = columns_[sortColumn_].id;
        const bool ascending = ascending_;
        // Rows that compare equal keep their order, so sorting twice by the same column shows the same list.
        std::stable_sort(items_.begin(), items_.end(), [id, ascending](CQyTRow* a, CQyTRow* b) {
            // The direction goes into Compare instead of the result being reversed, so ties keep
            // their order when descending too. Compare must give a consistent strict order, as
            // std::stable_sort requires.
            return a->Compare(b, id, ascending) < 0;
        });
    }
    // Every sort moves rows, and IndexOfRow reports a row as missing when its kept index no longer
    // points back at it.
    Reindex(0);
}

void CQyGridWnd::Reindex(size_t from) {
    for (size_t i = from; i < items_.size(); ++i)
        items_[i]->listIndex_ = static_cast<int>(i);
}

CQyTRow* CQyGridWnd::GetRow(int index) const {
    return index >= 0 && index < static_cast<int>(items_.size()) ? items_[static_cast<size_t>(index)] : nullptr;
}

// Reads the row's own index, so the lookup takes constant time, but the row must still exist.
int CQyGridWnd::IndexOfRow(const CQyTRow* row) const {
    if (!row)
        return -1;
    const int index = row->listIndex_;
    // The index a row keeps is checked against the list: a row of another grid, or one not yet listed, is
    // not found.
    return GetRow(index) == row ? index : -1;
}

// The callback comes last, with the new row and index in place, so it can query the grid.
// Selecting the same row again updates the index without calling it.
void CQyGridWnd::SetCurrent(CQyTRow* row, int index) {
    const bool changed = row != currentRow_;
    currentRow_ = row;
    currentIndex_ = index;
    if (changed && OnCurrentRowChanged)
        OnCurrentRowChanged(this, row);
}

bool CQyGridWnd::SelectRow(CQyTRow* row) {
    const int index = IndexOfRow(row);
    if (index < 0)
        return false;
    EnsureVisible(index);
    Invalidate();
    SetCurrent(row, index);
    return true;
}

void CQyGridWnd::SetMarkAll(bool value) {
    // Walks rows_, not items_, so rows added but not yet listed are marked as well.
    for (CQyTRow* row = GetFirstRow(); row; row = NextRow(row)) {
        row->marked = value;
        if (value)
            row->markShown = true;
    }
    Invalidate();
}

// A new column starts ascending; the same column flips the direction. The current row stays the
// same object and is scrolled back into view at its new index, so OnCurrentRowChanged is not
// called.
bool CQyGridWnd::ClickHeader(int index) {
    if (!sortableHeaders_ || index < 0 || index >= columnCount_ || !columns_[index].sortable)
        return false;
    EndEdit(false);
    if (index == sortColumn_) {
        ascending_ = !ascending_;
    } else {
        sortColumn_ = index;
        ascending_ = true;
    }
    SortItems();
    if (currentRow_) {
        currentIndex_ = std::max(0, IndexOfRow(currentRow_));
        EnsureVisible(currentIndex_);
    }
    Invalidate();
    return true;
}

// ---- Editors ------------------------------------------------------------------------------------------------

bool CQyGridWnd::BeginEditCurrent() {
    if (currentIndex_ < 0 || currentColumn_ < 0)
        return false;
    return BeginEdit(currentIndex_, currentColumn_);
}

// Any open editor is closed without storing before the new one opens. The cell is scrolled into
// view first, because CellRect is empty for a cell out of sight and the edit box is placed by it.
bool CQyGridWnd::BeginEdit(int rowIndex, int columnIndex) {
    CQyTRow* row = GetRow(rowIndex);
    QyGridColumn* column = GetColumn(columnIndex);
    if (!row || !column || !IsWindow(list_))
        return false;
    EndEdit(false);
    EnsureVisible(rowIndex);
    // One character more than the row may write, all zero, so even a text of 2047 characters stays
    // terminated. The resize then cuts the buffer to the text: "Wall" leaves 4 characters of the
    // 2048.
    std::u16string text(kGridCellTextCapacity + 1, u'\0');
    row->GetCellText(this, column->id, text.data(), kGridCellTextCapacity);
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    const VzRect cell = CellRect(rowIndex, columnIndex);
    if (cell.IsEmpty())
        return false;
    // The box is a child of the list, so list coordinates serve unchanged. A column 100 pixels
    // wide gets a box of 96; a very narrow one still gets 8.
    edit_ = CreateVzWindow(u"EDIT", text, WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, cell.left + 2, cell.top + 2,
                           std::max(8, column->width - 4), 15, list_, kGridEditId, nullptr);
    if (!edit_)
        return false;
    const VzFontSpec font = DefaultGuiFont();
    SendMessage(edit_, WM_SETFONT, 0, reinterpret_cast<intptr_t>(&font));
    // Selects the whole text, so typing replaces it.
    SendMessage(edit_, EM_SETSEL, 0, -1);
    editedRow_ = rowIndex;
    editedColumn_ = columnIndex;
    // OnEditTimer compares the cell's later rectangle with this one to notice that it moved.
    editedRect_ = cell;
    hookCalls_ = 0;
    SetKeyboardHook(&CQyGridWnd::HookProc, this);
    ::SetFocus(edit_);
    // The timer polls every 100 ms for lost focus or a moved cell; EndEdit stops it.
    SetTimer(grid_, kGridEditId, 100);
    Invalidate();
    return true;
}

// Closes whichever editor is open; `store` matters for the edit box alone, since an open choice
// box is dismissed without a commit.
void CQyGridWnd::EndEdit(bool store) {
    if (choice_)
        CloseChoice();
    if (!edit_)
        return;
    HWND edit = edit_;
    // Cleared before anything else happens, so a nested EndEdit, from PutCellText or from
    // destroying the window, finds nothing to do.
    edit_ = nullptr;
    if (IsWindow(grid_))
        KillTimer(grid_, kGridEditId);
    RemoveKeyboardHook(this);
    if (store && IsWindow(edit)) {
        std::u16string text = GetWindowText(edit);
        if (text.size() > kGridCellTextCapacity)
            text.resize(kGridCellTextCapacity);
        // The cell is found through the indexes kept by BeginEdit, which is why callers that
        // reorder or delete rows end the edit first.
        CQyTRow* row = GetRow(editedRow_);
        QyGridColumn* column = GetColumn(editedColumn_);
        if (row && column)
            row->PutCellText(this, column->id, text.c_str());
    }
    // The list takes the focus back unless the user moved it to another window.
    const HWND focus = GetFocus();
    // Must be read before the box is destroyed, as that changes the focus. No focus at all counts
    // as the editor's.
    const bool hadFocus = focus == edit || focus == nullptr;
    if (IsWindow(edit))
        DestroyWindow(edit);
    editedRow_ = editedColumn_ = -1;
    if (hadFocus && IsWindow(list_))
        ::SetFocus(list_);
    Invalidate();
}

void CQyGridWnd::OnEditTimer() {
    if (!edit_)
        return;
    const HWND focus = GetFocus();
    // The editor closes when the focus went to another engine window or the cell moved under it (the list
    // scrolled, a column was resized).
    const VzRect cell = CellRect(editedRow_, editedColumn_);
    const bool moved = cell.left != editedRect_.left || cell.top != editedRect_.top ||
                       cell.right != editedRect_.right || cell.bottom != editedRect_.bottom;
    // Losing the focus discards the text; nothing is stored. A null focus leaves the editor open.
    if ((focus && focus != edit_) || moved)
        EndEdit(false);
}

bool CQyGridWnd::HookProc(int vk, bool down, void* data) {
    auto* grid = static_cast<CQyGridWnd*>(data);
    // Releases pass: the key that opened the editor must not act on it, and a press is what the user means.
    if (!down || !grid)
        return false;
    return grid->OnHookKey(vk);
}

// True means the key was used up here, false lets it go on to the focused window. In the choice
// box Enter commits, while Tab and Escape dismiss it.
bool CQyGridWnd::OnHookKey(int vk) {
    if (choice_ && !edit_) {
        if (vk == VK_RETURN) {
            CommitChoice();
            return true;
        }
        if (vk == VK_TAB || vk == VK_ESCAPE) {
            CloseChoice();
            return true;
        }
        return false;
    }
    if (!edit_)
        return false;
    switch (vk) {
        case VK_RETURN:
            EndEdit(true);
            return true;
        case VK_ESCAPE:
            EndEdit(false);
            return true;
        // Tab is swallowed and the editor stays open.
        case VK_TAB:
            return true;
        case VK_UP:
        case VK_DOWN: {
            // Fetched before EndEdit, which resets editedRow_ to -1. At either end of the rows
            // there is no neighbour: the text is stored and the selection stays.
            CQyTRow* edited = GetRow(editedRow_);
            EndEdit(true);
            // Up and Down follow the order the rows were added in, not the order shown.
            CQyTRow* next = nullptr;
            if (edited)
                next = static_cast<CQyTRow*>(vk == VK_UP ? edited->GetPrevItem() : edited->GetNextItem());
            if (next)
                SelectRow(next);
            return true;
        }
        default:
            return false;
    }
}

// ---- The choice box -----------------------------------------------------------------------------------------

namespace {
constexpr int kChoiceItemHeight = 15;
constexpr int kChoiceListHeight = 300;
}  // namespace

bool CQyGridWnd::OpenChoiceList(bool dropDown) {
    (void)dropDown;
    if (choice_ || currentIndex_ < 0 || currentColumn_ < 0)
        return false;
    CQyTRow* row = GetRow(currentIndex_);
    QyGridColumn* column = GetColumn(currentColumn_);
    if (!row || !column || !IsWindow(grid_))
        return false;
    EndEdit(false);
    EnsureVisible(currentIndex_);
    const VzRect cell = CellRect(currentIndex_, currentColumn_);
    if (cell.IsEmpty())
        return false;
    // Stays 0 without a callback; the box then opens empty.
    int count = 0;
    if (OnChoiceCount)
        OnChoiceCount(this, column->id, &count);
    count = std::max(0, count);
    // The list opens below the cell's top, as high as its items (at most 300 pixels), within the grid.
    VzRect gridRect;
    GetClientRect(grid_, &gridRect);
    // The box is a child of the grid window, not of the list, so the list's one-pixel offset is
    // added to the cell's coordinates.
    const int top = cell.top + kGridEdge;
    // Five choices give 5 * 15 + 4 = 79 pixels; thirty would need 454 and are held to 300. The
    // room below the cell can shrink this further, but one item's 19 pixels is the least.
    int height = std::min(kChoiceListHeight, count * kChoiceItemHeight + 4);
    height = std::max(kChoiceItemHeight + 4, std::min(height, gridRect.bottom - top));
    choice_ = CreateVzWindow(u"LISTBOX", u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_NOTIFY |
                                                  LBS_OWNERDRAWFIXED,
                             cell.left + kGridEdge, top, std::max(20, column->width), height, grid_, kGridChoiceId,
                             nullptr);
    if (!choice_)
        return false;
    SendMessage(choice_, LB_SETITEMHEIGHT, 0, kChoiceItemHeight);
    int selected = 0;
    // Not reset between items, so OnChoiceItem has to write the flag for every index. If several
    // items claim it, the last is selected; if none does, the first.
    bool isCurrent = false;
    for (int i = 0; i < count; ++i) {
        int64_t value = 0;
        if (OnChoiceItem)
            OnChoiceItem(this, row, column->id, i, &value, &isCurrent);
        // The string is a mere placeholder: the choice is identified by its item data, which
        // DrawChoiceItem and CommitChoice read back.
        const intptr_t index = SendMessage(choice_, LB_ADDSTRING, 0, reinterpret_cast<intptr_t>(u"!"));
        SendMessage(choice_, LB_SETITEMDATA, static_cast<uintptr_t>(index), static_cast<intptr_t>(value));
        if (isCurrent)
            selected = i;
    }
    if (count > 0)
        SendMessage(choice_, LB_SETCURSEL, static_cast<uintptr_t>(selected), 0);
    editedRow_ = currentIndex_;
    editedColumn_ = currentColumn_;
    hookCalls_ = 0;
    SetKeyboardHook(&CQyGridWnd::HookProc, this);
    ::SetFocus(choice_);
    return true;
}

// Clears choice_ before destroying the box, so a nested call returns at once. The focus goes to
// the list unconditionally, unlike in EndEdit.
void CQyGridWnd::CloseChoice() {
    if (!choice_)
        return;
    HWND choice = choice_;
    choice_ = nullptr;
    RemoveKeyboardHook(this);
    if (IsWindow(choice))
        DestroyWindow(choice);
    editedRow_ = editedColumn_ = -1;
    if (IsWindow(list_))
        ::SetFocus(list_);
    Invalidate();
}

void CQyGridWnd::CommitChoice() {
    if (!choice_)
        return;
    CQyTRow* row = GetRow(currentIndex_);
    const QyGridColumn* column = GetColumn(currentColumn_);
    const intptr_t selected = SendMessage(choice_, LB_GETCURSEL, 0, 0);
    if (row && column && selected >= 0 && OnChoiceCommit) {
        // Read while the box still exists. The box closes before the owner hears of the choice, so
        // the callback runs with no editor open and may rebuild the grid.
        const int64_t value = SendMessage(choice_, LB_GETITEMDATA, static_cast<uintptr_t>(selected), 0);
        CloseChoice();
        OnChoiceCommit(this, row, column->id, value);
        Invalidate();
        return;
    }
    // Reached when nothing is selected or nobody listens: the box closes without a commit.
    CloseChoice();
}

void CQyGridWnd::DrawChoiceItem(const VzDrawItem* item) {
    // An owner-drawn list box with no items can ask for drawing with item -1, which has no value
    // to show.
    if (!item || !item->dc || item->itemId < 0)
        return;
    const bool selected = (item->state & ODS_SELECTED) != 0;
    item->dc->FillSolidRect(item->rect, selected ? kGridSelectedBack : RGB(255, 255, 255));
    item->dc->SetTextColor(selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
    item->dc->SetBkMode(TRANSPARENT);
    item->dc->SelectFont(DefaultGuiFont());
    const QyGridColumn* column = GetColumn(currentColumn_);
    // The value is passed as a signed 32-bit number, so a choice stored as -1 arrives as -1.
    if (OnDrawChoice && column)
        OnDrawChoice(this, GetRow(currentIndex_), column->id, static_cast<int>(static_cast<int32_t>(item->itemData)),
                     item->dc, item->rect, selected);
}

// Writes no terminator and relies on the buffer being zeroed. Longer text is cut: five characters
// with a capacity of 3 write three, and a negative capacity writes none.
bool PutGridCellText(std::u16string_view text, char16_t* buffer, int capacity) {
    std::copy_n(text.begin(), std::min<size_t>(text.size(), static_cast<size_t>(std::max(capacity, 0))), buffer);
    return true;
}

// Entries beyond the last column keep their former value: five widths for a grid of three columns
// change only the first three.
void KeepGridColumnWidths(CQyGridWnd& grid, std::span<int> widths) {
    for (size_t i = 0; i < widths.size(); ++i)
        if (const QyGridColumn* column = grid.GetColumn(static_cast<int>(i)))
            widths[i] = column->width;
}
