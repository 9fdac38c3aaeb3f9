#pragma once

#include "dialogs/progress_box.h"
#include "platform/win_defs.h"

// The one progress box the host drives through vzProgressCreate ... vzProgressDelete, with the parent it
// was opened over. A box still open when the process ends or the engine library is unloaded is closed then.
struct VzHostProgressState {
    VzProgressBox box;
    HWND parent = nullptr;

    // Closes the box and brings it back to its values at load (tests).
    void Reset() {
        box.Reset();
        parent = nullptr;
    }
};

VzHostProgressState& HostProgressState();
