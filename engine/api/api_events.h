#pragma once

// The dialog-help event: the engine's dialogs call this when their Help button is pressed.

#include <cstdint>

// Fires event 101 with the window in the view-window field and the dialog's help number in integer 1. It is
// delivered even while events are disabled: the switch is forced on for the call and put back afterwards.
void FireDialogHelpEvent(void* window, int32_t dialogNumber);
