#pragma once

#include "foundation/geometry/ge_point.h"

// Intersections of segments (the member forms are CGeLine::Intersect and CGeLine::SegmentIntersection).

// Result codes of IntersectSegments.
enum GeSegmentMeet : int {
    kGeMeetNone = 0,
    kGeMeetParallel = 1,
    kGeMeetInRange = 3,
    kGeMeetOutsideRange = 4,
};

// Meeting of segment a, with its parameter range lo1..hi1, and b, with lo2..hi2 (parameters 0 at the start,
// 1 at the end): 3 meeting within both ranges, or at an end that a shares with b (with crossing lines, or
// when b continues a straight on); 4 the lines meet outside a range; 1 parallel and apart ((0, 0) to out);
// 0 none (on one line without a shared end, or NaN input). The point goes to out when asked.
int IntersectSegments(const CGeLine& a, const CGeLine& b, CGePoint* out, double lo1, double hi1, double lo2,
                      double hi2);
// True when the lines of a and b meet within both segments (parameters in [0, 1]).
bool SegmentsCross(const CGeLine& a, const CGeLine& b);
