#pragma once

#include <cstddef>
#include <vector>

#include "foundation/geometry/ge_point.h"

class CQyList;
class PolygonList;
class VzDrawBuffer;

// Parallel straight hatch lines filling closed areas. Every computation works in a frame rotated by
// -angle, in which the scan lines are horizontal and follow each other upwards; results are rotated back by
// +angle about the origin unless the caller keeps them in the rotated frame. Boundaries and hatch lines are
// lists of CItemLine (item_list.h); a hatch line's value is 0.
//
// Crossings of a scan line with the boundary follow the even-odd rule: a boundary segment is crossed when
// the scan line's y lies in [lower end, upper end) of the segment, so that a vertex the boundary passes
// through counts once, a vertex where it turns back counts twice or not at all, and horizontal segments do
// not count.

// The seven hatch parameters, in this order.
struct CGeHatchParams {
    double spacing = 0.0;      // distance between successive scan lines; must be above 0
    double angle = 0.0;        // direction of the hatch lines (radians)
    double margin = 0.0;       // distance kept from the boundary; 0 for plain hatching
    double leftTrim = 0.0;     // cut from the end of each line with the smaller coordinate along it
    double rightTrim = 0.0;    // cut from the other end
    double firstOffset = 0.0;  // first scan line above the lowest point; 0: spacing + margin; < 0: spacing
    double endMargin = 0.0;    // scan lines stop this far below the highest point

    CGeHatchParams() = default;
    // Spacing, angle and margin; the rest 0.
    CGeHatchParams(double spacing, double angle, double margin);
    // All seven to 0.
    void Clear();
};

// Working limits of one call.
inline constexpr size_t kHatchMaxCrossings = 1000;   // per scan line and per offset line; the excess is dropped
inline constexpr size_t kHatchMaxLines = 25000;      // generation stops when this many lines were made
// A request whose scan lines over the boundary's height would number more than this is refused (0 lines):
// at most kHatchMaxLines lines can come out, so such a spacing is far below anything drawable, and the
// scan would only spin.
inline constexpr size_t kHatchMaxScanLines = 1000000;

// Hatches the boundary segments (CItemLine, already in the rotated frame) into the output list, which is
// emptied first; with rotateBack the lines are rotated by +angle at the end. Returns the number of lines;
// 0 for a spacing not above 0, any parameter or boundary coordinate that is not finite, a negative margin,
// more than kHatchMaxScanLines scan lines or a spacing too small to move the scan line at the boundary's
// coordinates.
size_t HatchPolygons(const CGeHatchParams& params, const CQyList& boundary, CQyList& lines, bool rotateBack);

// Hatches the closed runs (flag bit 1, at least 2 points) of the draw buffer, each closed by its last-to-
// first segment. With a boundary list, the boundary segments in the rotated frame are appended to it and
// the lines stay in the rotated frame; without one (null) the lines are rotated back. Returns the number of
// lines.
size_t GenerateHatchLines(const CGeHatchParams& params, const VzDrawBuffer& buffer, CQyList& lines,
                          CQyList* boundaryOut);

// Hatches the polygon list, every item closed by its last-to-first edge (PolygonListToLineList); the lines
// are in the drawing's frame. Returns the number of lines.
size_t HatchPolygonList(const CGeHatchParams& params, const PolygonList& polygons, CQyList& lines);

// The segments of the CItemLine items of a list, in list order (other items are passed over).
std::vector<CGeLine> LineListSegments(const CQyList& list);
