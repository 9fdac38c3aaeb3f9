#pragma once

// The frame of the engine's settings dialogs that list fixed options by group (the Options dialog and the
// drawing information dialog): a list of groups on the left (control 101), a grid of name and value on the
// right (control 102, created at run time), a splitter between the two that the user drags, and a row of
// buttons at the bottom right. The dialog is resizable down to a minimum size; its place, size, the width of
// the group list and the two column widths are remembered by the caller's state.
//
// A dialog gives the frame its numbers (VzTreeGridKind): template, caption, groups, buttons, and how its
// rows answer for their cells. The rows are option descriptors that keep their order; the dialog draws and
// answers clicks on the value column through the grid's callbacks, which it sets before the run.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/grid_window.h"
#include "dialogs/resizable_place.h"
#include "platform/win_defs.h"

struct VzDialogView;

inline constexpr int kTreeGridGroupsId = 101;
inline constexpr int kTreeGridGridId = 102;
inline constexpr int kTreeGridOkId = 901;
inline constexpr int kTreeGridCancelId = 2;
inline constexpr int kTreeGridHelpId = 9;
// Grid column ids.
inline constexpr int kTreeGridNameColumn = 0;
inline constexpr int kTreeGridValueColumn = 1;
// The splitter's width between the group list and the grid.
inline constexpr int kTreeGridSplitter = 3;
inline constexpr int kTreeGridMargin = 6;

struct VzTreeGridGroup {
    int id = 0;
    std::u16string_view key;
    std::vector<int> rows;  // row ids in grid order
};

struct VzTreeGridButton {
    int id = 0;
    std::u16string_view key;
    bool isDefault = false;
};

// A grid row of the frame: one option, by id.
class VzOptionRow : public CQyTRow {
public:
    explicit VzOptionRow(int id) : id_(id) {}
    int Id() const { return id_; }
    bool GetCellText(CQyGridWnd* grid, int columnId, char16_t* buffer, int capacity) override;
    void PutCellText(CQyGridWnd* grid, int columnId, const char16_t* text) override;
    // Rows keep the order they were added in.
    int Compare(const CQyTRow*, int, bool) override { return 0; }

private:
    int id_;
};

struct VzTreeGridKind {
    int templateId = 0;
    std::u16string_view captionKey;
    std::vector<VzTreeGridGroup> groups;
    // Left to right; Help (9) last. Help is hidden when `hideHelpWithoutHost` and no host answers Help.
    std::vector<VzTreeGridButton> buttons;
    bool hideHelpWithoutHost = false;
    int buttonGap = 3;        // pixels between the bottom buttons
    int minWidth = 520, minHeight = 200;
    int helpNumber = 0;
    bool focusGroupsAfterFill = false;
    // The name key of a row; empty for an unknown id.
    std::u16string_view (*rowKey)(int rowId) = nullptr;
    // The value text of a row for the grid's editor; false when the row has none.
    bool (*valueText)(int rowId, std::u16string& text) = nullptr;
    // Text typed into the value cell of a row.
    void (*putValue)(int rowId, std::u16string_view text) = nullptr;
    // A button of the dialog's own (neither OK, Cancel nor Help); true when handled.
    bool (*onCommand)(HWND dialog, int id) = nullptr;
    // Enter (IDOK) when no button is the default: the dialog's own answer.
    void (*onEnter)(HWND dialog) = nullptr;
};

// What one dialog kind keeps while the library is loaded, and its state while it runs.
// The remembered window place and size are the base's (550 by 400 the first time).
struct VzTreeGridState : VzResizablePlace {
    VzTreeGridState() {
        width = 550;
        height = 400;
    }
    CQyGridWnd grid;
    int treeWidth = 180;
    int selectedGroup = 0;         // 0: the first group
    // While the dialog runs.
    const VzTreeGridKind* kind = nullptr;
    const VzDialogView* view = nullptr;
    HWND dialog = nullptr;
    VzRect gridRect{};             // left, top, right, bottom in the client area
    bool helpHidden = false;
    bool dragging = false;
    int dragAnchorX = 0;
    int dragOffset = 0;
};

// Runs the frame modally over the view's window; returns what the dialog ended with (901 OK, 0 Cancel or
// the close box, -1 when it could not run). The grid's columns and callbacks are the caller's, set before.
intptr_t RunTreeGridDialog(VzTreeGridState& state, const VzTreeGridKind& kind, const VzDialogView* view);

// ---- The frame's routines (also for tests) ----
// Fills the group list and selects the remembered group (else the first), which fills the grid.
void TreeGridBuildGroups(VzTreeGridState& state);
// Lists the rows of a group in the grid and selects the first.
void TreeGridShowGroup(VzTreeGridState& state, int groupId);
// Places the controls for a client size.
void TreeGridLayout(VzTreeGridState& state, int clientWidth, int clientHeight);
// The splitter dragged by `offset` pixels: the new group-list width is taken when it is above 30 pixels
// and below the window width less 200; true when it was taken.
bool TreeGridMoveSplitter(VzTreeGridState& state, int offset);
// Whether a client point lies on the splitter.
bool TreeGridOnSplitter(const VzTreeGridState& state, int x, int y);
// The row with the id among the grid's rows, null when it is not shown.
VzOptionRow* TreeGridRow(VzTreeGridState& state, int rowId);
// The id of a grid row (-1 for null).
inline int OptionRowId(const CQyTRow* row) { return row ? static_cast<const VzOptionRow*>(row)->Id() : -1; }
