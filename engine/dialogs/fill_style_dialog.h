#pragma once

// The "Fill Style" dialog: one of the drawing's fill styles (the families of parallel lines that fill
// closed entities) for the LFILL command.

#include "dialogs/dialogs_state.h"

struct VzDialogView;
class VzDbFilling;

inline constexpr int kFillStyleDialogId = 0x7b5;

// Control ids (a script fills and presses them as a user would).
namespace fill_style_ids {
inline constexpr int kStyleLabel = 101;
inline constexpr int kStyleList = 102;  // the drawing's fill styles in table order
inline constexpr int kApply = 901;      // OK: not the default button, so Enter does not close the dialog
}  // namespace fill_style_ids

// The dialog over the view, for the view's drawing, with `preselected` chosen (the first style when it is
// none of the drawing's). True when it ended with its OK button: `chosen` then holds the style picked.
bool RunFillStyleDialog(const VzDialogView* view, const VzDbFilling* preselected, VzDbFilling*& chosen);

// Where the dialog was left while the engine is loaded (tests reset it).
VzKeptPlace& FillStyleDialogPlace();
