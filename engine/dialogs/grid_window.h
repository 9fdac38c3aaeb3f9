#pragma once

// The engine's table control: a window of class "QyGridWnd" holding a report list (control 101) whose rows
// the grid draws itself from row objects. Each row points at one record of the owner's (a layer, a
// linetype, a file entry) and turns it into cell texts, takes edited texts back and compares itself with
// another row. The grid adds to a plain list what the table dialogs need: columns drawn by the owner, a
// multi-row mark, in-place editing of a cell in an edit box (control 102), sorting by a header click, and
// callbacks through which the owner answers clicks, keys and choices.
//
// Only the rows in sight are measured and painted; sorting is one O(n log n) pass; moving the current row
// and scrolling touch the rows concerned, never all of them. A grid of 100,000 records costs one small row
// object per record.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/qy_list.h"
#include "foundation/qy_object.h"
#include "platform/dc.h"
#include "platform/win_defs.h"

class CQyGridWnd;

// A row of the grid. Rows hold a pointer to their record and nothing else of their own; they free nothing
// when deleted.
class CQyTRow : public CQyObject {
public:
    CQyTRow() = default;
    ~CQyTRow() override = default;

    // Writes the cell's text (at most `capacity` characters into a zeroed buffer); false for a column the row
    // has no text for.
    virtual bool GetCellText(CQyGridWnd* grid, int columnId, char16_t* buffer, int capacity) = 0;
    // Stores an edited text into the record behind the row.
    virtual void PutCellText(CQyGridWnd* grid, int columnId, const char16_t* text) = 0;
    // Negative, zero or positive order of this row against `other` for the column, reversed when not
    // ascending.
    virtual int Compare(const CQyTRow* other, int columnId, bool ascending) = 0;

    bool marked = false;       // the row belongs to the multi-row mark
    bool markShown = false;    // the mark as the row was last drawn
    COLORREF background = 0xFFFFFFFFu;  // 0xFFFFFFFF: white
    COLORREF textColor = 0xFFFFFFFFu;   // 0xFFFFFFFF: black
    bool readOnly = false;     // clicks, Enter and double clicks never open an editor on this row

private:
    friend class CQyGridWnd;
    friend struct VzGridAccess;
    int listIndex_ = -1;  // place in the list, kept by the grid
};

// Kinds of columns (low byte of QyGridColumn::kind).
enum : int {
    kGridTextLeft = 0,
    kGridTextRight = 1,
    kGridChoice = 2,      // drawn like text; edited in a choice box
    kGridOwnerDraw = 3,   // drawn by OnDrawCell
    kGridKeepMarks = 0x100,  // a plain click in this column keeps the marks of the other rows
};

struct QyGridColumn {
    int id = 0;               // the owner's column identifier, passed to rows and callbacks
    std::u16string text;      // header text
    int width = 1;            // pixels, refreshed from the list as rows are drawn
    int kind = kGridTextLeft;
    bool sortable = false;
};

inline constexpr int kGridListId = 101;
inline constexpr int kGridEditId = 102;
inline constexpr int kGridChoiceId = 103;
inline constexpr int kGridRowHeight = 18;
inline constexpr int kGridHeaderHeight = 20;
inline constexpr int kGridMaxColumns = 100;
inline constexpr int kGridCellTextCapacity = 2047;
// Colours of the rows' states.
inline constexpr COLORREF kGridSelectedBack = RGB(10, 36, 106);
inline constexpr COLORREF kGridMarkedBack = RGB(20, 46, 116);
inline constexpr COLORREF kGridLineColor = RGB(191, 192, 193);

class CQyGridWnd {
public:
    // Callbacks, set by the owner; null ones are not called.
    void (*OnDrawCell)(VzDC* dc, const VzRect& cell, CQyGridWnd* grid, CQyTRow* row, int columnId) = nullptr;
    void (*OnCellClick)(CQyGridWnd* grid, CQyTRow* row, int columnId, bool* edit) = nullptr;
    void (*OnCellRightClick)(CQyGridWnd* grid, CQyTRow* row, int columnId) = nullptr;
    void (*OnCellDoubleClick)(CQyGridWnd* grid, CQyTRow* row, int columnId, bool* edit) = nullptr;
    void (*OnInsertKey)(CQyGridWnd* grid, CQyTRow* row) = nullptr;
    void (*OnDeleteKey)(CQyGridWnd* grid, CQyTRow* row) = nullptr;
    void (*OnEnterKey)(CQyGridWnd* grid, CQyTRow* row, int columnId, bool* edit) = nullptr;
    bool (*OnKey)(CQyGridWnd* grid, CQyTRow* row, int columnId, int vk) = nullptr;
    void (*OnCurrentRowChanged)(CQyGridWnd* grid, CQyTRow* row) = nullptr;
    // The choice box of a choice-list column: how many choices, each choice's value (and whether it is the
    // cell's present one; the flag is written for every index), the confirmed choice, and the drawing of
    // one choice into its item rectangle (filled and with the text colour set).
    void (*OnChoiceCount)(CQyGridWnd* grid, int columnId, int* count) = nullptr;
    void (*OnChoiceItem)(CQyGridWnd* grid, CQyTRow* row, int columnId, int index, int64_t* value,
                         bool* isCurrent) = nullptr;
    void (*OnChoiceCommit)(CQyGridWnd* grid, CQyTRow* row, int columnId, int64_t value) = nullptr;
    void (*OnDrawChoice)(CQyGridWnd* grid, CQyTRow* row, int columnId, int value, VzDC* dc, const VzRect& rect,
                         bool selected) = nullptr;
    void* owner = nullptr;  // the owner's own pointer, for its callbacks

    CQyGridWnd();
    ~CQyGridWnd();
    CQyGridWnd(const CQyGridWnd&) = delete;
    CQyGridWnd& operator=(const CQyGridWnd&) = delete;

    // ---- Windows ----
    // Creates the grid window (a visible child of `parent` with the control id) and its list. False when a
    // window cannot be created. `sortableHeaders` false makes header clicks do nothing.
    bool CreateGridWnd(int x, int y, int width, int height, HWND parent, int id, bool sortableHeaders);
    void Move(int x, int y, int width, int height);
    void SetFocus();
    void Invalidate();
    HWND GridWindow() const { return grid_; }
    HWND ListWindow() const { return list_; }
    HWND EditWindow() const { return edit_; }

    // ---- Columns ----
    // Appends a column; false when 100 exist. The kind is kept only when its low byte is 0 to 3.
    bool AddColumn(int id, std::u16string_view text, int width, int kind, bool sortable);
    bool SetColumnId(int index, int id);
    bool SetColumnWidth(int index, int width);
    bool SetColumnSortable(int index, bool sortable);
    bool SetColumnKind(int index, int kind);
    bool SetColumnText(int index, std::u16string_view text);
    std::u16string GetColumnText(int index) const;
    QyGridColumn* GetColumn(int index);
    int ColumnCount() const { return columnCount_; }
    void RemoveColumns() { columnCount_ = 0; }
    bool SetCurrentColumn(int index);
    int CurrentColumn() const { return currentColumn_; }
    // For a valid index: that column becomes sortable and the sort column, ascending.
    void SetSortColumn(int index);
    int SortColumn() const { return sortColumn_; }
    bool Ascending() const { return ascending_; }
    // Id of the sort column, 0 when there is none.
    int GetSortColumnId() const;

    // ---- Rows ----
    // Appends the row (the grid takes it over); null for a null row.
    CQyTRow* AddRow(CQyTRow* row);
    // Deletes every row; OnCurrentRowChanged(null) when there was a current row.
    void ClearRows();
    // Puts every row into the list in the order added, sorted by the sort column when one is set.
    void Rebuild();
    // The row at a list index, null when none.
    CQyTRow* GetRow(int index) const;
    CQyTRow* GetFirstRow() const { return static_cast<CQyTRow*>(rows_.GetFirst()); }
    static CQyTRow* NextRow(const CQyTRow* row) { return row ? static_cast<CQyTRow*>(row->GetNextItem()) : nullptr; }
    int RowCount() const { return rowCount_; }
    int ListCount() const { return static_cast<int>(items_.size()); }
    // The list index of a row, -1 when it is not listed.
    int IndexOfRow(const CQyTRow* row) const;
    // Makes the row current, selected and in view; false when it is not listed.
    bool SelectRow(CQyTRow* row);
    CQyTRow* CurrentRow() const { return currentRow_; }
    int CurrentRowIndex() const { return currentIndex_; }
    void SetMarkAll(bool value);
    void ClearMarks() { SetMarkAll(false); }
    // Sorts by the column (as a header click does: the sort column again flips the direction).
    bool ClickHeader(int index);

    // ---- Scrolling ----
    int TopIndex() const { return top_; }
    int VisibleRowCount() const;
    void ScrollTo(int top);
    void EnsureVisible(int index);

    // ---- Editors ----
    bool BeginEdit(int rowIndex, int columnIndex);
    bool BeginEditCurrent();
    void EndEdit(bool store);
    bool IsEditing() const { return edit_ != nullptr; }
    // Opens the choice box on the current cell (its list shown; `dropDown` is kept for the callers that
    // open it from the keyboard). Nothing while one is open or without a current cell.
    bool OpenChoiceList(bool dropDown);
    // Confirms the selected choice (OnChoiceCommit) and closes the box.
    void CommitChoice();
    bool IsChoosing() const { return choice_ != nullptr; }
    HWND ChoiceWindow() const { return choice_; }

    // Paints the rows in sight and the header into a surface of the list's client size (the list's own
    // painting, and benchmarks).
    void PaintList(VzDC* dc, const VzRect& invalid);

    // The message procedures (public for the class registration).
    static intptr_t GridWindowProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    static intptr_t ListWindowProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);

    // Client rectangle of a cell in the list (header included above the rows); empty when not in sight.
    VzRect CellRect(int rowIndex, int columnIndex) const;
    // Column under a list x coordinate, -1 when none.
    int ColumnAtX(int x) const;
    // Row under a list y coordinate, -1 when none (header or below the rows).
    int RowAtY(int y) const;

private:
    friend struct VzGridAccess;

    void SortItems();
    void Reindex(size_t from);
    void SetCurrent(CQyTRow* row, int index);
    void UpdateScrollBars();
    int ColumnLeft(int index) const;
    int TotalWidth() const;
    void PaintHeader(VzDC* dc);
    void PaintRow(VzDC* dc, int index, int y);
    void FocusRow(int index, int hoverColumn, bool shift, bool ctrl);
    void OnListMouse(uint32_t message, uintptr_t keys, int x, int y);
    bool OnListKey(int vk);
    void OnListScroll(int bar, int code);
    void OnEditTimer();
    bool OnHookKey(int vk);
    static bool HookProc(int vk, bool down, void* data);

    HWND grid_ = nullptr;
    HWND list_ = nullptr;
    HWND edit_ = nullptr;
    HWND choice_ = nullptr;
    void CloseChoice();
    void DrawChoiceItem(const struct VzDrawItem* item);
    bool sortableHeaders_ = true;
    int editedRow_ = -1, editedColumn_ = -1;
    VzRect editedRect_{};
    std::vector<QyGridColumn> columns_;
    int columnCount_ = 0;
    CQyList rows_;
    int rowCount_ = 0;
    std::vector<CQyTRow*> items_;  // the list, in shown order
    CQyTRow* currentRow_ = nullptr;
    int currentIndex_ = 0;
    int currentColumn_ = 0;
    int sortColumn_ = -1;
    bool ascending_ = true;
    int top_ = 0;          // first row in sight
    int scrollX_ = 0;      // pixels scrolled to the left
    int hoverX_ = -1;      // last mouse x over the list, -1 when outside
    int dragColumn_ = -1;  // column whose right border is being dragged
    int dragStartX_ = 0, dragStartWidth_ = 0;
    int hookCalls_ = 0;
};

// The 8 x 8 sort glyph of the header (ascending: a triangle pointing up), drawn with its top-left at (x, y).
void DrawGridSortGlyph(VzDC* dc, int x, int y, bool ascending);

// The widths of the grid's columns, as the user left them, into `widths` (one a column, as far as both go),
// for the next opening.
void KeepGridColumnWidths(CQyGridWnd& grid, std::span<int> widths);

// What a row's GetCellText does with its text: at most `capacity` characters of it into the grid's zeroed
// buffer; true (the cell has a text).
bool PutGridCellText(std::u16string_view text, char16_t* buffer, int capacity);
