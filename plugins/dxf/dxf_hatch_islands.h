#pragma once

#include <vector>

#include "foundation/geometry/ge_point.h"

// The island styles of a HATCH (group 75): islands filled and left empty by turns, only the outermost area
// and its first islands, or the outermost area whole.
enum DxfHatchIslandStyle : int { kDxfHatchNormal = 0, kDxfHatchOuter = 1, kDxfHatchIgnore = 2 };

// Which boundary loops of a hatch the engine's hatch takes, so that its even-odd filling covers what the
// hatch's island style fills: all for the normal style; for the outer style, not the loops inside an island
// (nested in two loops or more), for the ignore style not those inside another loop. A loop that crosses
// or lies on another, of which no side can be told, is kept; so is a loop of fewer than 3 points.
std::vector<bool> DxfHatchKeptLoops(const std::vector<std::vector<CGePoint>>& loops, int style);
