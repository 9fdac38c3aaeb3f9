#pragma once

// The places where a break cuts an entity, as every kind's break finds and orders them.

#include <vector>

#include "foundation/geometry/ge_point.h"

// A place along the entity: its point and its distance from the entity's start (a length, or an angle for
// round curves).
struct BreakPosition {
    CGePoint point;
    double distance = 0.0;
};

// Sorts by distance and merges places that lie within `gap` of the one kept before them; an inner place
// within `gap` of the last one gives way to it, so the entity's end stays where it is. Fewer than 3 left:
// no place inside the entity.
void SortBreakPositions(std::vector<BreakPosition>& positions, double gap);
