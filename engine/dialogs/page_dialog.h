#pragma once

// "Page Setup": the sheet of a layout: one of the standard sizes, a size of the user's in millimetres or an
// unlimited sheet, and its orientation.

#include "dialogs/dialogs_state.h"
#include "platform/win_defs.h"

class VzPaperSize;
struct VzDialogView;

inline constexpr int kPageDialogId = 0x797;

// Control ids (a script fills and presses them as a user would).
namespace page_dialog_ids {
inline constexpr int kSizeGroup = 103;
inline constexpr int kSizeList = 104;
inline constexpr int kWidthLabel = 105, kWidth = 106;
inline constexpr int kHeightLabel = 107, kHeight = 108;
inline constexpr int kOrientGroup = 109;
inline constexpr int kPortrait = 110, kLandscape = 111;
}  // namespace page_dialog_ids

// The list's lines: "User-defined" (0), the standard sizes in table order (1..30), "Unlimited" (31).
inline constexpr int kPageListUnlimited = 31;

// Runs the dialog over `parent` on the sheet. OK sets it: a standard size by its id (its sides, portrait),
// an unlimited sheet (its sides kept), or the user's size (smaller side first; refused, sheet unchanged,
// unless both sides exceed 0.99 mm; within 0.1 mm of a standard size it becomes that size), then in every
// case the orientation chosen. True on OK; false for Cancel, the close box or a dialog that cannot run.
// Help names `view`'s window (may be null).
bool RunPageDialog(HWND parent, VzPaperSize& paper, const VzDialogView* view);

// Where the dialog was left, while the engine is loaded.
struct VzPageDialogState {
    VzKeptPlace place;
    void Reset() { *this = VzPageDialogState{}; }
};
VzPageDialogState& PageDialogState();
