/*
 * Derives the pixel positions of a style dialog's group box, sample field, button and preview from
 * the grid's rectangle, moving the four without asking for a repaint.
 */
#include "dialogs/preview_strip.h"

#include <algorithm>

#include "platform/dialog.h"
#include "platform/window.h"

void LayoutPreviewStrip(HWND dialog, const VzRect& grid, int right, int stripHeight, int sampleWidth,
                        const VzPreviewStripIds& ids) {
    const int top = grid.bottom + 4;
    const int height = stripHeight + 10;
    MoveWindow(GetDlgItem(dialog, ids.group), grid.left, top, std::max(0, right - grid.left), height, false);
    MoveWindow(GetDlgItem(dialog, ids.sample), grid.left + 10, top + 22, sampleWidth, 24, false);
    MoveWindow(GetDlgItem(dialog, ids.update), grid.left + 10, top + 54, 110, 26, false);
    // The sample ends at grid.left + 10 + sampleWidth, leaving a 10 pixel gap.
    const int previewLeft = grid.left + sampleWidth + 20;
    MoveWindow(GetDlgItem(dialog, ids.preview), previewLeft, top + 18, std::max(0, right - 10 - previewLeft),
               height - 26, false);
}
