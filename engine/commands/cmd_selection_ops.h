#pragma once

// One-shot operations of the view on the displayed block's selection, run by id: a shape made of the
// selected curves (SHAPE, 239), the unscaled mode of the selected placed images (UNSIMG, 470), the
// selection recomputed (UPDATE, 474), and the mouse cursor put in the middle of the view (142).

class VzCmdView;

// Every selected entity must be a line, polyline, circle, arc, ellipse or rectangle, else nothing happens
// (false). The curves are copied into one new shape whose base point is the centre of its extents; the
// sources are erased and the selection cleared, as one undo step. True when the shape was made.
bool MakeShapeFromSelection(VzCmdView& window);
// Inverts the unscaled mode of every selected placed image (others are passed over); with any changed the
// selection is cleared and the view brought up to date. Not recorded for undo (a display mode). The number
// of images changed.
int ToggleImageRefUnscaled(VzCmdView& window);
// With a selection: the blocks of the selected block references are brought up to date (each once), then
// every selected entity recomputes itself; without one every entity of the block does. Then a redraw.
void RegenSelection(VzCmdView& window);
// Moves the mouse cursor to the centre of the view's client area and redraws; false when it cannot.
bool CursorToCentre(VzCmdView& window);
