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
// each by the even-odd rule, together cover what the loops cover and nothing else. Loops that fit stay one
// group, untouched. Otherwise the loops are parted along lines across x or y: between loops that stand apart
// where such a line parts them evenly enough (whole loops, each outer loop with its islands), else through
// them at the middle of their points, each loop cut there into the part on either side (a loop of more points
// than a hatch holds thus comes in as pieces that meet along the lines). Where no line parts them (loops
// nested around one another, or crossing one another everywhere), the loops go, the larger first, by turns
// into groups of an even number of loops, which parts nested loops between levels of the same parity; a
// loop too long for that keeps points spread evenly along it. Always at least one group (empty when there
// is no loop).
std::vector<std::vector<DxfHatchLoopPoints>> DxfHatchPieces(std::vector<DxfHatchLoopPoints> loops,
                                                            const DxfHatchLimits& limits);
