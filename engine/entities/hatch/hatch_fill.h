#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "entities/hatch/hatch_pattern.h"
#include "foundation/geometry/ge_point.h"

// The fill of a patterned hatch: every line family of the pattern becomes a set of parallel scan lines
// across the hatch's extents; each scan line is cut by all boundary loops together, the inside spans are
// taken by pairing the sorted crossings (even-odd), and each span is kept whole or cut into dashes, gaps
// and dots by the family's dash sequence.

// One item of a hatch's display cache: a segment, or a dot when start and end are equal.
struct VzHatchDash {
    CGePoint start;
    CGePoint end;
    bool dot = false;
    CGeLine box;  // xmin, ymin, xmax, ymax of the two points
};

// Working bounds of the fill.
inline constexpr size_t kHatchMaxScanCrossings = 60;     // crossings kept a scan line
inline constexpr size_t kHatchFamilyMaxScanLines = 20000;  // scan lines a line family
inline constexpr size_t kHatchMaxSegments = 500000;      // segments a hatch; the fill stops there
inline constexpr size_t kHatchMaxDashSteps = 4000000;    // dash elements walked a hatch (gaps included)
inline constexpr double kHatchMinPatternsAcross = 0.1;   // allowed hatch size, in scaled pattern extents
inline constexpr double kHatchMaxPatternsAcross = 5000.0;

// What the fill reads of the hatch. `loopSizes` gives the number of points of each boundary loop, in order
// in `points`; loops of size 0 or less are skipped, and a loop reaching past the points is cut there.
struct VzHatchFillInput {
    double angle = 0.0;  // hatch angle, radians
    double scale = 1.0;
    CGeLine extents;  // xmin, ymin, xmax, ymax of the boundary points
    std::span<const CGePoint> points;
    std::span<const int32_t> loopSizes;
};

// The scale a hatch keeps so that it spans between kHatchMinPatternsAcross and kHatchMaxPatternsAcross
// scaled pattern extents (the larger of its width and height counts). A pattern extent that is not above 0
// or not finite, or a scale not above 0, leaves the scale as it is.
double AdjustHatchScale(const CGeLine& extents, double patternExtent, double scale);

// How a fill ended.
struct VzHatchFillResult {
    size_t segments = 0;  // items in the output
    bool capped = false;  // a bound (segments or dash steps) stopped it early
};

// Appends the dashes and dots of one span from p1 to p2 for the scaled dash lengths, starting at `phase`
// (> 0) into the dash sequence. `budget` counts the dash elements walked and is lowered by them; false when
// it ran out or the output reached kHatchMaxSegments (the span then stays partly drawn). A dash sequence of
// total length 0 (dots only) gives the span whole as one segment.
bool AddHatchDashedSpan(const CGePoint& p1, const CGePoint& p2, std::span<const double> dashes, double phase,
                        std::vector<VzHatchDash>& out, size_t& budget);

// Appends the segments of one line family, in the order scan line, span, dash. A family with spacing 0 or
// a non-finite value gives nothing. False when a bound stopped it (see VzHatchFillResult).
bool FillHatchPatternLine(const VzHatchFillInput& input, const VzHatchPatternLine& line,
                          std::vector<VzHatchDash>& out, size_t& budget);

// The whole fill: empties `out` and appends every line family's segments in order. The caller adjusts the
// scale first (AdjustHatchScale) and stores it. Nothing for no points or no lines.
VzHatchFillResult FillHatch(const VzHatchFillInput& input, std::span<const VzHatchPatternLine> lines,
                            std::vector<VzHatchDash>& out);
