#pragma once

// What the block-wide join (VzDbBlock::JoinAllProgress) tells a display while it works, and how the display
// stops it.

#include <cstdint>

class VzJoinProgress {
public:
    // The phases the join reports, in this order: kCellsStart (a: the number of piece ends to sort into
    // cells), kCellsDone (a: the ends sorted, b: 0), kStart (a: the number of pieces) and kJoining, again and
    // again while the chains are built (a: the pieces joined away so far, b: the polylines made so far).
    enum Phase : int32_t { kStart = 0, kJoining = 1, kCellsStart = 10, kCellsDone = 11 };
    // False asks the join to stop at once: what it joined until then stays joined.
    virtual bool Report(int32_t phase, int64_t a, int64_t b) = 0;

protected:
    ~VzJoinProgress() = default;
};
