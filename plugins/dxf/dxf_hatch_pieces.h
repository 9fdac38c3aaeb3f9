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
// each by the even-odd rule, together cover what the loops cover without overlapping. Loops that fit stay one
// group, untouched. Otherwise the loops are parted along lines across x or y: between loops that stand apart
// where such a line parts them evenly enough (whole loops, each outer loop with its islands), else through them
// in strips of as many points each, each loop cut into its parts in the strips (a loop of more points than a
// hatch holds thus comes in as pieces that meet along the lines). Loops that meet at a point no such line parts
// (a fan of wedges about their tips) are joined there into one loop of the same sides. Loops that lie along a
// slant (slats along a diagonal, spokes about a centre) are parted along slanted lines between them, each
// cutting one loop at most (the outline about them). Else, where loops cross one another all over (strips
// across strips), in halves across one axis and the other, tiles of the plane each holding less. Only loops
// that cross one another everywhere and share no vertex go, the larger first, by turns into groups of an even
// number of loops: exact for loops that lie apart or nested, not where loops of two groups cross. A loop too
// long for that keeps points spread evenly along it. Always at least one group (empty when there is no loop).
std::vector<std::vector<DxfHatchLoopPoints>> DxfHatchPieces(std::vector<DxfHatchLoopPoints> loops,
                                                            const DxfHatchLimits& limits);
