#pragma once

// The strip under a style manager's grid that shows the selected style (text styles, point styles): a
// group box holding a field for the sample text, the button that takes it, and the owner-drawn preview.

#include "platform/dc.h"
#include "platform/win_defs.h"

struct VzPreviewStripIds {
    int group = 0;
    int sample = 0;
    int update = 0;
    int preview = 0;
};

// Places the strip's controls below `grid` (where the frame put the grid, in the dialog's client area):
// the group from the grid's left to `right`, `stripHeight` high with its frame; the sample field,
// `sampleWidth` wide, above the button at the group's left; the preview in the rest of the group.
void LayoutPreviewStrip(HWND dialog, const VzRect& grid, int right, int stripHeight, int sampleWidth,
                        const VzPreviewStripIds& ids);
