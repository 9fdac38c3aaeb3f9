#pragma once

#include <cstdint>
#include <vector>

#include "foundation/geometry/ge_point.h"

// Conversion of system font outlines into the engine's glyph contours. TrueType outlines are quadratic
// B-splines already; OpenType fonts with CFF (PostScript) outlines and Type 1 fonts use cubic Bezier
// curves, which the engine does not store: each cubic is replaced by quadratic pieces within a tolerance.

// Kinds of the points of a system outline contour, as FreeType tags them.
enum class OutlinePointKind : uint8_t {
    OnCurve,
    Conic,   // quadratic control point; two in a row imply an on-curve point halfway
    Cubic,   // cubic control point; they come in pairs between on-curve points
};

struct OutlinePoint {
    double x = 0.0;
    double y = 0.0;
    OutlinePointKind kind = OutlinePointKind::OnCurve;
};

// Appends the quadratic pieces that follow the cubic Bezier p0-c1-c2-p3 within `tolerance`: for each piece
// its control point (flag 0) then its end point (flag 1); the last end is p3. The start p0 is not appended.
void CubicToQuadratics(const CGePoint& p0, const CGePoint& c1, const CGePoint& c2, const CGePoint& p3,
                       double tolerance, std::vector<CGePoint>& points, std::vector<uint8_t>& flags);

// Converts one closed contour of a system outline into the engine's form: it starts on an on-curve point,
// control points carry flag 0 and on-curve points 1, cubic segments are replaced by quadratic pieces, and a
// closing curve ends on the repeated start point (a closing straight edge is implied by the closed
// contour). A point equal to the previous kept point is skipped. Appends to `points` and `flags` and returns
// the number of points appended; contours of fewer than 2 points append nothing. A cubic point without its
// partner is taken as a quadratic control point.
size_t ConvertOutlineContour(const OutlinePoint* in, size_t count, double tolerance, std::vector<CGePoint>& points,
                             std::vector<uint8_t>& flags);
