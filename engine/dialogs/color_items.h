#pragma once

// Colour values drawn as items of lists and grids (the colour cells of the table managers): a swatch and the
// colour's display text.

#include <cstdint>

#include "platform/dc.h"
#include "platform/win_defs.h"

// The RGB colour the dialogs show for a colour value: an RGB value itself; ByBlock, ByLayer, ByColor, the
// background and palette colour 7 white; any other palette colour its entry of the engine's palette.
COLORREF DialogColorRgb(uint32_t color);

// Fills the item white and draws a swatch and the colour's display text. Palette colour 7 is drawn in
// `foreground` (the view's foreground colour).
void DrawColorListItem(VzDC& dc, const VzRect& rect, uint32_t color, COLORREF foreground);
// The same for a cell of a grid, where palette colour 7 shows white.
void DrawColorGridCell(VzDC& dc, const VzRect& rect, uint32_t color);
