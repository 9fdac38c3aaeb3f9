#pragma once

// The record a dialog takes of the view window it runs for (dialog_view.h), filled from a view.

#include "dialogs/dialog_view.h"

class VzWindow;

// The view's window as the parent, the drawing of its displayed block (null without one), the view as the
// Help event's window and its foreground colour; the focus goes back to the view's window, and a block the
// dialog changed is re-read, zoomed to its extents when asked, and redrawn.
VzDialogView DialogViewOf(VzWindow& view);
