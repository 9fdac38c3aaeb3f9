#pragma once

// The engine-wide extended-data cursor of vzXDataBegin ... vzXDataClear and the property ids 10901..10910
// (api_xdata.cpp).

#include <cstddef>
#include <cstdint>
#include <memory>

struct VzXDataCursorState {
    // Size of the block vzXDataBegin allocates.
    static constexpr size_t kOwnedBytes = 65536;

    std::unique_ptr<uint8_t[]> owned;  // the engine's block, or null
    uint8_t* cursor = nullptr;         // where reads and writes go: the owned block, host memory or null
    uint32_t position = 0;             // offset of the next read or write from the cursor

    bool OnOwned() const { return cursor && cursor == owned.get(); }
    // Whether `bytes` more bytes from the position stay inside the engine's block (always true for host
    // memory, which cannot be measured).
    bool Fits(size_t bytes) const { return !OnOwned() || size_t(position) + bytes <= kOwnedBytes; }

    // Back to the state at load: no block, no cursor, position 0 (tests).
    void Reset() {
        owned.reset();
        cursor = nullptr;
        position = 0;
    }
};

VzXDataCursorState& XDataCursorState();
