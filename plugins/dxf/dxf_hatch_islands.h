#pragma once

#include <vector>

#include "foundation/geometry/ge_point.h"

// The island styles of a HATCH (group 75): islands filled and left empty by turns, only the outermost area
// and its first islands, or the outermost area whole.
enum DxfHatchIslandStyle : int { kDxfHatchNormal = 0, kDxfHatchOuter = 1, kDxfHatchIgnore = 2 };

// Which boundary loops of a hatch the engine's hatch takes, so that its even-odd filling covers what the
// hatch's island style fills: all for the normal style; for the outer style, not the loops inside an island
// (nested in two loops or more), for the ignore style not those inside another loop. A loop that crosses
// or lies on another, of which no side can be told, is kept, unless it lies inside that many others all the
// same; so is a loop of fewer than 3 points. Points
// within their rounding tolerance of one another (GeRoundingTolerance) are taken as one point, and a point
// within kDxfHatchOnEdge such tolerances of an edge as lying on it. Which loop lies in which is decided by
// the points of each clearest of the other's sides: a file whose coordinates are rounded, even past those
// tolerances, gives the loops of its twin that rounds nothing.
std::vector<bool> DxfHatchKeptLoops(const std::vector<std::vector<CGePoint>>& loops, int style);

// Points made one move by up to their tolerance along each axis, an edge's ends too: a point on an edge stays
// within this many tolerances (its own and the edge's ends') of it.
inline constexpr double kDxfHatchOnEdge = 3.0;
