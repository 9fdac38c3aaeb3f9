#pragma once

// The frame every table manager of the engine shares (layers, linetypes, text and point styles, layouts
// ...): a modal dialog with three small toolbar buttons, a label naming the current record, a grid that
// lists the table's records, and OK, Cancel and Help. The records are changed directly while the dialog is
// open; records the user marks deleted stay in the table until OK removes them; Cancel undoes nothing.
//
// A manager gives the frame its numbers and texts (VzTableManagerKind), keeps one VzTableManagerState for
// the life of the library (the grid object and the remembered geometry), and reaches its table through a
// VzManagerTable. The frame's routines below are also what the manager's own commands call.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/grid_window.h"
#include "dialogs/resizable_place.h"
#include "platform/dialog.h"
#include "platform/win_defs.h"

struct VzDialogView;

inline constexpr int kManagerOkId = 901;
inline constexpr int kManagerCancelId = 2;
inline constexpr int kManagerHelpId = 9;
// The results the dialog ends with besides the manager's confirm result.
inline constexpr intptr_t kManagerCancelled = 2;
inline constexpr intptr_t kManagerClosed = 16;

// One toolbar button: its control id, its picture and its tooltip text.
struct DialogToolButton {
    int commandId = 0;
    char16_t symbol = 0;     // the picture drawn on the button
    std::u16string tooltip;  // looked-up text, at most 62 characters
};

// A grid row that points at one record of the managed table.
class VzManagerRow : public CQyTRow {
public:
    explicit VzManagerRow(void* record) : record_(record) {}
    void* Record() const { return record_; }

private:
    void* record_;
};

// The managed table as the frame sees it; records are the manager's own objects.
class VzManagerTable {
public:
    virtual ~VzManagerTable() = default;
    // The records in table order: the first, and the one after a record (null after the last).
    virtual void* FirstRecord() const = 0;
    virtual void* NextRecord(void* record) const = 0;
    // Records the manager does not list.
    virtual bool Hidden(void* /*record*/) const { return false; }
    // A new row of the manager's row class for the record.
    virtual VzManagerRow* MakeRow(void* record) = 0;
    virtual void* Current() const = 0;
    virtual void SetCurrent(void* record) = 0;
    // The deleted mark; setting or clearing it resets the record's order value to 0.
    virtual bool IsDeleted(void* record) const = 0;
    virtual void SetDeleted(void* record, bool deleted) = 0;
    // Whether the record may be marked deleted (not the default record, not in use ...).
    virtual bool MayDelete(void* record) const = 0;
    // Whether the record may become current (beyond the deleted mark, which always refuses).
    virtual bool MayBeCurrent(void* /*record*/) const { return true; }
    // Removes the record from the table (deleting it).
    virtual bool Remove(void* record) = 0;
    // Removes every record marked deleted (OK); returns how many. By default one record at a time, the scan
    // starting again after each removal.
    virtual size_t RemoveDeleted();
    virtual std::u16string DisplayName(void* record) const = 0;
    virtual std::u16string Description(void* /*record*/) const { return {}; }
    // Refreshes how many entities use each record, before the dialog opens.
    virtual void RefreshUseCounts() {}
    // The New button: a new record, listed and selected; null when none was made.
    virtual void* NewRecord() { return nullptr; }
    // The grid's callbacks of the manager (clicks, owner-drawn cells ...), set before the dialog opens.
    virtual void ConfigureGrid(CQyGridWnd& /*grid*/) {}
    // False while the table may not be changed (the manager may tell the user why): the three toolbar
    // buttons then do nothing.
    virtual bool ToolsEnabled() const { return true; }
    // True while the drawing may not be changed at all (it is locked): nothing is made current, without a
    // word.
    virtual bool ReadOnly() const { return false; }
    // A command of the manager's own (menus, further buttons); true when handled.
    virtual bool OnCommand(int /*id*/) { return false; }
    // ---- controls of the manager's own (VzTableManagerKind::extraControls) ----
    // Once the frame's controls are made and the grid is filled: hide or set up the manager's controls.
    virtual void OnInitDialog(HWND /*dialog*/) {}
    // After every layout of the frame; `grid` is where the grid went, in the dialog's client area.
    virtual void OnLayout(HWND /*dialog*/, const VzRect& /*grid*/) {}
    // A message the frame leaves alone (WM_DRAWITEM of an owner-drawn control ...); true when handled.
    virtual bool OnDialogMessage(HWND /*dialog*/, uint32_t /*message*/, uintptr_t /*wParam*/, intptr_t /*lParam*/) {
        return false;
    }
    // ---- end controls of the manager's own ----
};

// A table of the drawing as a manager shows it; the manager adds its rows and its deletion rule.
class VzDbSymbolTable;
class VzDbTableRecord;
class VzSymbolTableManager : public VzManagerTable {
public:
    explicit VzSymbolTableManager(VzDbSymbolTable& table) : table_(table) {}
    void* FirstRecord() const override;
    void* NextRecord(void* record) const override;
    void* Current() const override;
    void SetCurrent(void* record) override;
    bool IsDeleted(void* record) const override;
    void SetDeleted(void* record, bool deleted) override;
    bool Remove(void* record) override;
    size_t RemoveDeleted() override;
    std::u16string DisplayName(void* record) const override;
    std::u16string Description(void* record) const override;
    void RefreshUseCounts() override;
    VzDbSymbolTable& Table() const { return table_; }

private:
    VzDbSymbolTable& table_;
};

// What commands the three toolbar buttons give (Other: the manager's OnCommand with the button's id).
enum class VzManagerTool { New, Delete, Current, Other };

struct VzManagerColumn {
    int id = 0;
    std::u16string_view key;  // header text key
    int defaultWidth = 80;
    int kind = kGridTextLeft;
};

// A manager's numbers and texts.
struct VzTableManagerKind {
    std::u16string_view titleKey;
    std::u16string_view currentKey;       // the current-record label's key
    std::u16string_view noDeleteKey;      // one marked row refused
    std::u16string_view noDeleteCountKey; // "%d of %d" refused
    std::u16string_view noDeleteListKey;  // what may not be deleted
    std::u16string_view noCurrentKey;     // a deleted record cannot become current
    int gridId = 1001;
    int labelId = 1002;
    int toolIds[3] = {1011, 1012, 1013};
    VzManagerTool tools[3] = {VzManagerTool::New, VzManagerTool::Delete, VzManagerTool::Current};
    char16_t toolSymbols[3] = {u'+', u'\u00D7', u'\u2713'};
    std::u16string_view toolKeys[3];
    intptr_t confirmResult = 1;
    // The rows are sorted by name at every fill; false keeps the table's order until the user sorts.
    bool sortByName = true;
    int helpNumber = 0;
    int defaultWidth = 560, defaultHeight = 400;  // window size the first time
    int minWidth = 380, minHeight = 240;
    int stripBelowGrid = 0;  // pixels managers keep below the grid for controls of their own
    std::vector<VzManagerColumn> columns;
    // Controls of the manager's own, added to the frame's template (laid out by VzManagerTable::OnLayout).
    std::vector<VzControlTemplate> extraControls;
};

// What one manager kind keeps while the library is loaded, and its state while its dialog runs.
// The remembered window place and size are the base's.
struct VzTableManagerState : VzResizablePlace {
    CQyGridWnd grid;
    std::vector<int> columnWidths;  // 0: the column's default
    // While the dialog runs.
    const VzTableManagerKind* kind = nullptr;
    VzManagerTable* table = nullptr;
    const VzDialogView* view = nullptr;
    HWND dialog = nullptr;
    std::vector<DialogToolButton> tools;
    std::vector<CQyTRow*> lastClicked;  // click-twice-to-edit: per column
    int shownCount = 0;
};

// Runs the manager modally over the view's window. True when it was confirmed with OK (the records marked
// deleted are then removed).
bool RunTableManager(const VzTableManagerKind& kind, VzTableManagerState& state, VzManagerTable& table,
                     const VzDialogView* view);

// ---- The frame's routines (for the managers' commands and callbacks) ----
// Lists the table's records (sorted by name), selects `select` or else the current record, and sets the
// label and the caption "%s  (%d)".
void TableManagerFill(VzTableManagerState& state, void* select);
// Delete: marks the marked rows' records deleted, or unmarks those already marked; refusals are explained
// in a warning. Returns the number of refused records.
int TableManagerMarkDeleted(VzTableManagerState& state);
// Makes the record current unless it is deleted or refused; false with a warning otherwise.
bool TableManagerMakeCurrent(VzTableManagerState& state, void* record);
void TableManagerUpdateLabel(VzTableManagerState& state);
// Places the controls for a client size.
void TableManagerLayout(VzTableManagerState& state, int clientWidth, int clientHeight);
// Click-twice-to-edit: a click on the row last clicked in a text column answers true (open the editor); a
// click in another kind of column (textColumn false) forgets all last-clicked rows.
bool TableManagerClickTwice(VzTableManagerState& state, CQyTRow* row, int columnIndex, bool textColumn);
// The record behind a grid row (null for null).
inline void* ManagerRecord(const CQyTRow* row) {
    return row ? static_cast<const VzManagerRow*>(row)->Record() : nullptr;
}

// ---- Steps the managers' rows and callbacks share ----
struct VzDialogGeometry;
struct VzMenuItem;
class VzDC;
// The remembered place, size and column widths (`columnCount` of them) of the engine's settings into the
// state before the dialog runs, and back after it.
void TableManagerTakeGeometry(VzTableManagerState& state, const VzDialogGeometry& kept, size_t columnCount);
void TableManagerKeepGeometry(const VzTableManagerState& state, VzDialogGeometry& kept);
// -1, 0 or 1 by the sign of the difference.
inline int ManagerSign(double v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }
// The order of the Status column: the current record after the others, the others by use count.
inline int ManagerStatusOrder(bool aCurrent, bool bCurrent, double aUses, double bUses) {
    return aCurrent != bCurrent ? (aCurrent ? 1 : -1) : ManagerSign(aUses - bUses);
}
// The status square (16 x 14 with its top left at x, y): green for the current record, red for one marked
// deleted, blue for one in use, white otherwise.
void DrawManagerStatusSquare(VzDC& dc, int x, int y, bool current, bool deleted, bool used);
// A row's context menu: a line with a language text, and where the menu opens (below the left of the
// row's cell in the current column, in screen coordinates).
void AddManagerMenuLine(std::vector<VzMenuItem>& menu, int id, std::u16string_view key);
VzPoint ManagerRowMenuPoint(CQyGridWnd& grid, const CQyTRow* row);
