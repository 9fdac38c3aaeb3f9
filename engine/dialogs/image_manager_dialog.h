#pragma once

// The image manager: the drawing's image records in a grid (name, state, sizes, number of placements,
// saved path) with a preview of the current one. From it the user adds pictures from a file, a scanner or
// the clipboard, deletes, reloads, unloads, embeds and renames records, and picks the one the IMAGE command
// places. Changes take effect at once (no undo step); the placements of records whose picture changed are
// brought to the new aspect when the manager closes.

struct VzDialogView;
class VzDrawing;

inline constexpr int kImageManagerDialogId = 0x7a9;
inline constexpr int kImageManagerHelpNumber = 22;

// End codes besides IDCANCEL (2, "Close" or Esc).
inline constexpr int kImageManagerClosed = 16;    // the close box, or "Exit" of the row menu
inline constexpr int kImageManagerInsert = 17;    // "Insert": the current record is the one to place

namespace image_manager_ids {
inline constexpr int kList = 101;       // the grid
inline constexpr int kPreview = 102;
inline constexpr int kAdd = 104;
inline constexpr int kDelete = 106;
inline constexpr int kReload = 107;
inline constexpr int kUnload = 108;
inline constexpr int kInsert = 109;
inline constexpr int kClose = 8;
inline constexpr int kHelp = 9;
inline constexpr int kSavedPath = 110;
// The "Add" menu.
inline constexpr int kAddFromFile = 1;
inline constexpr int kAddFromScanner = 2;
inline constexpr int kAddFromClipboard = 3;
// The row menu.
inline constexpr int kMenuInsert = 1;
inline constexpr int kMenuReload = 2;
inline constexpr int kMenuUnload = 3;
inline constexpr int kMenuDelete = 4;
inline constexpr int kMenuExit = 5;
inline constexpr int kMenuEmbed = 11;
}  // namespace image_manager_ids

// The smallest outer size the manager may be given.
inline constexpr int kImageManagerMinSize = 399;

// Runs the manager over the view on the drawing's image table: 2, 16 or 17 as above; -1 when it cannot run.
int RunImageManagerDialog(const VzDialogView* view, VzDrawing& drawing);

class CQyGridWnd;
// The grid of the manager while it runs (tests), else null.
CQyGridWnd* ImageManagerGrid();
