#pragma once

// The external references manager: the engine's list of external drawings in a grid (file name, status,
// number of references, folder), a label with the full path of the selected one, and a context menu that
// reloads a drawing from another file, moves all drawings of one folder to another, unloads a drawing, or
// deletes a reference with all its placements in the owner's drawing. The dialog has no OK button: it ends
// with Escape, the close box or the menu's Exit.

#include <cstddef>
#include <cstdint>
#include <string>

struct VzDialogView;
class VzDrawing;
class VzXrefDrw;

inline constexpr int kXrefsDialogId = 1991;
inline constexpr int kXrefsGridId = 101;
inline constexpr int kXrefsPathLabelId = 102;

// Column ids of the grid.
enum : int { kXrefColName = 0, kXrefColStatus = 1, kXrefColRefs = 2, kXrefColPath = 3 };

// Commands of the context menu.
enum : int {
    kXrefMenuReload = 1,
    kXrefMenuDirectory = 2,
    kXrefMenuUnload = 3,
    kXrefMenuDelete = 4,
    kXrefMenuExit = 5,
};

// Runs the manager modally over the view's window, for the view's drawing. Always false: no control of the
// dialog ends it with OK.
bool RunXrefsDialog(const VzDialogView* view);
// The manager's grid (kept for the life of the library; its rows live while the dialog runs).
class CQyGridWnd;
CQyGridWnd& XrefsDialogGrid();

// ---- the manager's operations on the owner's drawing (the menu commands after their questions) ----
// Recomputes every external reference of every block of the drawing that shows `record` (all of them when
// `record` is null), and the extents of the blocks that hold one.
void RecomputeXrefPlacements(VzDrawing& drawing, const VzXrefDrw* record);
// Erases every external reference of the drawing that shows the record, as one undo step: each gives its
// reference back and lets go of the record; the record leaves the list when no reference is left. Returns
// the number of entities erased.
size_t DeleteXrefPlacements(VzDrawing& drawing, VzXrefDrw* record);

// The status text of a record: loaded, not found (missing file or a folder), else unloaded.
std::u16string XrefStatusText(const VzXrefDrw& record);
