#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "foundation/geometry/ge_point.h"

// Points of closed loops that differ only by rounding: two programs, or one that rounds what it writes, give
// the corner two loops share a little apart. Made one, such loops meet as their exact twins do (a shared
// corner, a side along another, the common tip of a fan), and what is worked out of them is the twins' answer.

// The shortest side of some length that meets at the point `i` of the closed loop; 0 where there is none. Never
// overflows.
double GeShortestSide(std::span<const CGePoint> loop, size_t i);

// The distance within which the point `i` of the closed loop differs only by rounding: a billionth of the
// shortest side of some length that meets there, plus the precision of the point's coordinates against their
// size (far from the origin they round coarser), though never more than a millionth of that side. A point far
// away elsewhere in the loops changes nothing here. 0 for a point with no side of a finite length; never
// overflows.
double GeRoundingTolerance(std::span<const CGePoint> loop, size_t i);

// Each value replaced by the least of its run: the values sorted, a run takes every one that lies within both
// its own tolerance and that of the run's first, and goes on past a value within the first's tolerance alone
// (of a finer detail, which stays as it is). Values that differ by rounding become one, whatever finer values
// lie among them; none moves by more than its tolerance. Values of no number stay as they are.
void GeSnapValues(std::vector<double>& values, const std::vector<double>& tolerances);

// Each coordinate of the points of the loops of 3 points or more, along x and along y, replaced by the least
// of its run: the coordinates sorted, a run takes every one that lies within both its own point's tolerance
// and that of the run's first. Points that differ by rounding become one point, boxes that differ so one box;
// no coordinate moves by more than its point's tolerance, so no side of some length gets none. Then two
// things a rounding file does where many loops meet: the points where three loops or more meet, written a
// little apart (the tips of a fan, the corner squares nested there share), become one point where they lie
// within a millionth of the shortest side meeting at each (within less where fewer than a hundred loops
// meet: a hundred-millionth for each); and sides written a hair off the x or the y axis, their ends within a
// millionth of their sides apart across it, are made to lie along it. Those points move by a millionth of their
// shortest side at the most. A loop that would lose all its area is left as it was. Coordinates of no number
// stay as they are.
void GeSnapRounding(std::vector<std::vector<CGePoint>>& loops);
