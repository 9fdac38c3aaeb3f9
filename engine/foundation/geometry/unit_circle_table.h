#pragma once

#include <cstddef>
#include <cstdint>

// One direction of the shared table: the angle k * 2pi / 512 with its cosine and sine. The entry number
// (k + 1) and the angle in degrees ride along for readers of the table; the point routines do not use them.
struct GeUnitCircleEntry {
    double angle = 0.0;
    double cos = 1.0;
    double sin = 0.0;
    int32_t number = 0;
    double degrees = 0.0;
};

// The directions that circles, arcs and ellipses share: 512 equal steps of a turn. Drawing at 8, 16, ... 512
// segments per turn picks every 64th ... every entry, so curves of one density share vertex directions and
// need no trigonometric call per point. The cosines and sines are computed for the first eighth of a turn
// and mirrored for the rest, so the quarter-turn entries are exactly 0 and +-1 and the table is exactly
// symmetric.
struct GeUnitCircleTable {
    static constexpr size_t kEntries = 512;

    GeUnitCircleTable();  // filled on construction
    void Fill();          // (re)computes every entry

    GeUnitCircleEntry entries[kEntries];
};
