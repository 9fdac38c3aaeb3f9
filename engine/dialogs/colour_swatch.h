#pragma once

// The colour swatches of the dialogs: an owner-drawn frame that shows a colour, and the button beside it
// that opens the system colour chooser.

#include <cstdint>

#include "platform/win_defs.h"

struct VzDrawItem;

// Paints the swatch: its frame filled with the colour (low 24 bits) inside a black outline.
void PaintColourSwatch(const VzDrawItem& item, COLORREF color);
// The system colour chooser from the colour (low 24 bits) with the engine's shared custom colours; on OK
// the chosen colour (low 24 bits) is stored and true returned, else the colour stays.
bool ChooseSwatchColour(HWND dialog, uint32_t& color);
