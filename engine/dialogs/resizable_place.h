#pragma once

// The place and size a resizable dialog keeps from one opening to the next (the table managers, the
// settings dialogs with a group list), and the steps that place it at opening and measure it at its end.
// A dialog placed before it is shown does not know its window frame yet: these steps keep it from growing
// by its frame at every opening.

#include <cstdint>

#include "platform/win_defs.h"

struct VzResizablePlace {
    // Remembered window place and size; a negative left or top means: centre on the screen.
    int left = -1, top = -1, width = 0, height = 0;
    // The frame around the client area, as last measured on a shown dialog.
    int frameWidth = 0, frameHeight = 0;
    // The client size given at placement while the window frame was not known yet (0, 0 otherwise): a
    // window still of that size at the end keeps the remembered size instead of adding the frame to it.
    int placedClientWidth = 0, placedClientHeight = 0;
};

// A place and size read back from the settings file brought within reach, before the dialog runs: a width
// or height outside the minimum to 8000 pixels takes the default, and a place off the screen (or too close
// to its right or bottom edge to be grabbed) becomes centred. A damaged file cannot hide the dialog.
void BringPlaceWithinScreen(VzResizablePlace& place, int minWidth, int minHeight, int defaultWidth, int defaultHeight);
// At WM_INITDIALOG: moves the dialog to the kept place (centred when it has none) at the kept size.
void PlaceResizableDialog(HWND dialog, VzResizablePlace& place);
// As the dialog ends: keeps its place and size and measures its frame (a resize still queued must not be
// lost, so the window is asked rather than the last WM_SIZE).
void RememberResizableDialog(HWND dialog, VzResizablePlace& place);
// At WM_MOVE: the kept place follows the window.
void FollowResizableDialogMove(HWND dialog, VzResizablePlace& place);
// The client size a WM_SIZE message gives; a message without one (0, 0) is answered with the window's.
void ClientSizeOfSizeMessage(HWND dialog, intptr_t lParam, int& width, int& height);
