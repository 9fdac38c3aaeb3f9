#pragma once

#include <cstddef>
#include <vector>

#include "foundation/geometry/ge_point.h"

// What one engine hatch holds: its loops and their points, all loops together.
struct DxfHatchLimits {
    size_t loops = 1000;
    size_t points = 32000;
};

using DxfHatchLoopPoints = std::vector<CGePoint>;

// The loops of one hatch, filled by the even-odd rule, as groups of loops each within the limits, whose fills,
// each by the even-odd rule, together cover what the loops cover. Loops that fit stay one group, untouched.
// Otherwise the loops are parted along lines across x or y: between loops that stand apart where such a line
// parts them evenly enough (whole loops, each outer loop with its islands), else through them in strips of
// as many points each, each loop cut into its parts in the strips (a loop of more points than a hatch holds
// thus comes in as pieces that meet along the lines). Where no line parts them, or cutting would add more
// than twice what the loops weigh (loops nested around one another, or crossing one another everywhere), the
// loops go, the larger first, by turns into groups of an even number of loops: exact for loops that lie apart
// or nested (the groups part them between levels of the same parity), not where loops of two groups cross. A
// loop too long for that keeps points spread evenly along it. Always at least one group (empty when there is
// no loop).
std::vector<std::vector<DxfHatchLoopPoints>> DxfHatchPieces(std::vector<DxfHatchLoopPoints> loops,
                                                            const DxfHatchLimits& limits);
