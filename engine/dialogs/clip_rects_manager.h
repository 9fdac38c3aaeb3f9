#pragma once

// The "Clipping Rectangles" manager: the clip rectangles of the view's model space in a grid (index, name,
// centre, size, angle), edited in the grid or in "Edit rectangle data", added, deleted, or laid out again as
// a regular grid over the drawing's extents ("Divide work field"). Add, Delete and Divide act at once; the
// edits of the rows are written back to the rectangles by OK and "Add OnScreen" as one undo step. Two check
// boxes give the clip-rectangle edit mode and the view's always-visible display back to the caller.

#include <cstdint>
#include <string>

#include "dialogs/dialogs_state.h"
#include "platform/win_defs.h"

class VzDrawing;
struct VzDialogView;

inline constexpr int kClipRectsDialogId = 2032;
inline constexpr int kDivideClipRectsDialogId = 2033;
inline constexpr int kEditClipRectDialogId = 2034;

// The manager's results besides 2 (Cancel or Esc) and 16 (the close box).
inline constexpr int kClipRectsResultAddOnScreen = 121;
inline constexpr int kClipRectsResultOk = 126;

namespace clip_rects_ids {
inline constexpr int kGrid = 101;
inline constexpr int kAddOnScreen = 121;
inline constexpr int kAdd = 122;
inline constexpr int kDelete = 123;
inline constexpr int kDivide = 124;
inline constexpr int kEdit = 125;
inline constexpr int kOk = 126;
inline constexpr int kAlwaysVisible = 127;
inline constexpr int kEditMode = 128;
// Grid column ids, in column order.
inline constexpr int kColumnIndex = 0;
inline constexpr int kColumnName = 1;
inline constexpr int kColumnCentreX = 2;
inline constexpr int kColumnCentreY = 3;
inline constexpr int kColumnWidth = 4;
inline constexpr int kColumnHeight = 5;
inline constexpr int kColumnAngle = 6;
inline constexpr int kColumnCount = 7;
}  // namespace clip_rects_ids

namespace edit_clip_rect_ids {
inline constexpr int kFirstLabel = 101;  // 101..106: name, centre x, centre y, width, height, angle
inline constexpr int kName = 111;
inline constexpr int kCentreX = 112;
inline constexpr int kCentreY = 113;
inline constexpr int kWidth = 114;
inline constexpr int kHeight = 115;
inline constexpr int kAngle = 116;
}  // namespace edit_clip_rect_ids

namespace divide_clip_rects_ids {
inline constexpr int kColumnsLabel = 101;
inline constexpr int kColumns = 102;
inline constexpr int kCellWidth = 103;
inline constexpr int kRowsLabel = 104;
inline constexpr int kRows = 105;
inline constexpr int kCellHeight = 106;
inline constexpr int kDeleteExisting = 107;
}  // namespace divide_clip_rects_ids

// A rectangle's data as a row of the manager holds it.
struct VzClipRectData {
    int32_t index = 0;
    std::u16string name;  // at most 15 characters
    double centreX = 0.0, centreY = 0.0;
    double width = 1.0, height = 1.0;
    double angle = 0.0;  // radians, counter-clockwise from the x axis
};

// What the manager keeps while the engine is loaded (not saved), with its reset for tests.
struct VzClipRectsManagerState {
    VzKeptPlace place;                  // a negative left or top: centred over the view's window
    int columnWidths[clip_rects_ids::kColumnCount] = {};  // 0: the column's default
    int divideColumns = 2;
    int divideRows = 2;
    bool divideDeleteExisting = true;

    void Reset() { *this = VzClipRectsManagerState{}; }
};
VzClipRectsManagerState& ClipRectsManagerState();

// Runs the manager over the view's displayed block (its clip rectangles; only the model space has any).
// `editMode` and `alwaysVisible` come in as the view's settings and go out as the user left the two check
// boxes, whatever the result. Returns 126 (OK), 121 (Add OnScreen), 2 (Cancel) or 16 (the close box); 0 at
// once when the view shows no block.
int RunClipRectsDialog(const VzDialogView* view, bool& editMode, bool& alwaysVisible);

// The grid of the manager while it runs (null otherwise), for scripts that edit its cells as a user would.
class CQyGridWnd;
CQyGridWnd* RunningClipRectsGrid();

// "Edit rectangle data" over `parent` for the data, texts after the drawing's settings: true on OK, the data
// then holding what was entered (a text that is no number reads 0).
bool RunEditClipRectDialog(HWND parent, const VzDrawing* drawing, VzClipRectData& data);
// "Divide work field" over `parent` for an area of width x height: true on OK, with the columns and rows
// (each taken only from 1 to 100) and whether the existing rectangles go first.
bool RunDivideClipRectsDialog(HWND parent, const VzDrawing* drawing, double width, double height, int& columns,
                              int& rows, bool& deleteExisting);

// The texts of a rectangle's values as the manager shows them: lengths at the drawing's linear precision
// with trailing zeros trimmed, the angle in the drawing's angle format.
std::u16string ClipRectLengthText(const VzDrawing* drawing, double value);
std::u16string ClipRectAngleText(const VzDrawing* drawing, double angle);
