#pragma once

#include <span>
#include <vector>

#include "foundation/geometry/ge_point.h"

// The area closed loops fill by the even-odd rule, worked out from the sides alone, without cutting the area
// into pieces: a side bounds the fill wherever the points just to its left and just to its right differ in
// parity, and the fill's area is the sum over those stretches of the sides of what each adds to the area
// enclosed (the shoelace sum of the fill's own outline). The parity just beside a side is counted along the
// side's line from far out, where every point lies outside, flipping at each other side crossed. Sides that
// lie one upon the other share their stretch: two cancel, three bound once.
//
// The time grows with the square of the sides (every side is met with every other) plus the sorting of the
// places where they cross, whatever their number; nothing is kept but those places of one side at a time.
// Loops of fewer than 3 points add nothing; a coordinate that is not finite makes the area 0. Coordinates
// are worked on relative to the middle of the loops' box and brought to about 1 by a power of two on each
// axis, which keeps every digit, so that loops near the largest or the smallest a double holds, or far longer
// one way than the other, give the area of the same loops made of ordinary sizes, made as large or as small
// again.
double EvenOddAreaFromSides(std::span<const std::vector<CGePoint>> loops);
