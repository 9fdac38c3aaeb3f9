#pragma once

// The image manager in its short form: the drawing's image records in a list with the saved path of the
// chosen one, "Add" (a picture file becomes a new record) and "Insert", which makes the chosen record the
// image table's current one for the IMAGE command to place.

struct VzDialogView;
class VzDrawing;

inline constexpr int kImageManagerDialogId = 0x7a9;

// End codes besides IDCANCEL (2, "Close" or Esc).
inline constexpr int kImageManagerClosed = 16;    // the close box
inline constexpr int kImageManagerInsert = 17;    // "Insert": the current record is the one to place

namespace image_manager_ids {
inline constexpr int kList = 101;
inline constexpr int kAdd = 104;
inline constexpr int kInsert = 109;
inline constexpr int kClose = 8;
inline constexpr int kSavedPath = 110;
}  // namespace image_manager_ids

// Runs the manager over the view on the drawing's image table: 2, 16 or 17 as above; -1 when it cannot run.
// "Insert" with no record chosen does nothing.
int RunImageManagerDialog(const VzDialogView* view, VzDrawing& drawing);
