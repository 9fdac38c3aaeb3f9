#pragma once

// Select Color: one colour value chosen from the palette's cells, typed, taken from the system colour chooser
// for true colours, or ByLayer / ByBlock. A right click opens the palette menu (save, load, default).

#include <array>
#include <cstdint>

#include "platform/dc.h"
#include "platform/win_defs.h"

struct VzDialogView;

inline constexpr int kSelectColorDialogId = 0x781;

// Runs the dialog on `color` over `parent` (null: the view's window). ByLayer and ByBlock are offered only
// with `allowByForms`. True when the dialog ended with OK; `color` then receives the choice, unless the view's
// drawing is write-protected, which leaves it as it was. The view (may be null) lends its drawing (colours of
// the sample, write protection), its foreground colour (palette colour 7) and its window for the Help event,
// and gets the focus back afterwards.
bool RunSelectColorDialog(HWND parent, const VzDialogView* view, uint32_t& color, bool allowByForms);

// ---- the palette cells (also for tests) ----
// The cells of the large palette field: 24 columns of 10 cells, index 10 * column + k with k, from the top
// row down, 18, 16, 14, 12, 10, 11, 13, 15, 17, 19 (indexes 10 .. 249).
inline constexpr std::array<int, 10> kPaletteRowOrder = {8, 6, 4, 2, 0, 1, 3, 5, 7, 9};
// The rectangle of palette index 10..249 in the large field whose client area is `item`; empty for others.
VzRect LargePaletteCell(const VzRect& item, int index);
// The rectangle of index 1..9 (upper row) or 250..255 (lower row) in the small field; empty for others.
VzRect SmallPaletteCell(const VzRect& item, int index);
