#pragma once

#include <cstdint>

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

// While the host's progress box is open (in percentage mode), a picture file being read moves it across
// its range with the share of the file read: the host opens the box before it adds a large photo and sees
// the reading go. Installed as the pictures' progress hook when the engine starts.
void HostProgressFollowsPicture(uint64_t done, uint64_t total);
