#pragma once

#include <span>
#include <vector>

#include "foundation/geometry/ge_point.h"

// Points of closed loops that differ only by rounding: two programs, or one that rounds what it writes, give
// the corner two loops share a little apart. Made one, such loops meet as their exact twins do (a shared
// corner, a side along another, the common tip of a fan), and what is worked out of them is the twins' answer.

// The distance within which the points of the loops (those of 3 points or more) differ only by rounding: a
// billionth of the size of the loops together, plus the coordinates' own precision against their size (far
// from the origin they round coarser). 0 when no loop has a finite point; never overflows.
double GeRoundingTolerance(std::span<const std::vector<CGePoint>> loops);

// Each coordinate of the points of the loops of 3 points or more, along x and along y, replaced by the least
// of its run: the coordinates sorted, a run takes every one within `tolerance` of its first. Points that
// differ by rounding become one point, boxes that differ so one box; no coordinate moves by more than the
// tolerance. Coordinates of no number stay as they are.
void GeSnapRounding(std::vector<std::vector<CGePoint>>& loops, double tolerance);
