#pragma once

#include <cstddef>

#include "foundation/geometry/ge_point.h"

class VzStream;

// Axis-parallel boxes, held in a CGeLine read as xmin (x1), ymin (y1), xmax (x2), ymax (y2). Operations
// expect xmin <= xmax and ymin <= ymax unless they say otherwise (NormaliseBox establishes it). Operations
// that can be refused return false and leave the box and their outputs unchanged; a NaN value is refused.

// Whether the box `inner` lies within `outer` (edges included).
inline bool BoxInside(const CGeLine& inner, const CGeLine& outer) {
    return inner.x1 >= outer.x1 && inner.x2 <= outer.x2 && inner.y1 >= outer.y1 && inner.y2 <= outer.y2;
}
// Whether two boxes meet (touching edges included).
inline bool BoxesMeet(const CGeLine& a, const CGeLine& b) {
    return a.x1 <= b.x2 && a.x2 >= b.x1 && a.y1 <= b.y2 && a.y2 >= b.y1;
}

// Grows the box just enough to take in the point.
void BoxTakeIn(CGeLine& box, const CGePoint& p);
// Grows `into` just enough to cover `box`.
void BoxMerge(CGeLine& into, const CGeLine& box);
// Gathers boxes one by one: while `first` is set the box is taken as it is (and `first` cleared), after
// that it is merged in (BoxMerge).
void BoxGather(CGeLine& into, const CGeLine& box, bool& first);
// Box of the first n points (the zero box when n is 0).
void PointsExtents(const CGePoint* points, size_t n, CGeLine& box);
// Box of the three points.
void TriangleExtents(CGeLine& box, const CGePoint& a, const CGePoint& b, const CGePoint& c);
// True when the segment meets the closed box. An oblique segment wholly inside the box gives false; a
// horizontal or vertical one inside it gives true (hit tests rely on these exact rules).
bool BoxCrossesSegment(const CGeLine& box, const CGeLine& seg);
// The same test with the segment first.
bool SegmentCrossesBox(const CGeLine& seg, const CGeLine& box);
// True when a segment of the chain of n points meets the box (BoxCrossesSegment); with `closed` the segment
// from the last point back to the first counts too (when there are at least two points).
bool BoxCrossesPointChain(const CGeLine& box, const CGePoint* points, size_t n, bool closed);
// Clips the segment start-end to the closed box: 0 outside, 1 both ends inside, 2 start moved, 3 end moved,
// 4 both moved; the clipped ends go to outStart/outEnd (untouched for 0).
int ClipSegmentToBox(const CGeLine& box, const CGePoint& start, const CGePoint& end, CGePoint& outStart,
                     CGePoint& outEnd);
// p lies strictly inside the box (not on its border).
bool PointStrictlyInsideBox(const CGeLine& box, const CGePoint& p);
// Every coordinate of inner strictly inside outer.
bool BoxStrictlyContainsBox(const CGeLine& outer, const CGeLine& inner);
// False when p lies strictly inside the box grown by margin on every side, else true.
bool PointOutsideGrownBox(const CGeLine& box, const CGePoint& p, double margin);
// Exchanges min and max where they are reversed.
void NormaliseBox(CGeLine& box);
// The normalised box into out.
void NormalisedBox(const CGeLine& box, CGeLine& out);
// factor > 0: half-width and half-height multiplied about the centre (true); otherwise refused.
bool ScaleBoxAboutCentre(CGeLine& box, double factor);
// out = box, then ScaleBoxAboutCentre(out, factor).
bool ScaledBoxCopy(const CGeLine& box, CGeLine& out, double factor);
// Every x scaled by sx and every y by sy about the point.
void ScaleBoxAbout(CGeLine& box, const CGePoint& p, double sx, double sy);
// centre +- half the width and half the height.
void BoxFromCentre(CGeLine& box, const CGePoint& centre, double width, double height);
// centre +- h in x and in y.
void SquareBoxAround(CGeLine& box, const CGePoint& centre, double h);
// Adds (dx, dy) to both corners.
void MoveBox(CGeLine& box, double dx, double dy);
// Moves the box so that its centre lies on p.
void MoveBoxCentreTo(CGeLine& box, const CGePoint& p);
// New width (> 0), keeping the centre (aboutCentre) or xmin; refused for size <= 0.
bool SetBoxWidth(CGeLine& box, double size, bool aboutCentre);
// New height (> 0), keeping the centre (aboutCentre) or ymin; refused for size <= 0.
bool SetBoxHeight(CGeLine& box, double size, bool aboutCentre);
// keepSize: the box moves so that xmin is the value; else xmin is set only when below xmax.
bool SetBoxXmin(CGeLine& box, double value, bool keepSize);
// keepSize: the box moves so that ymin is the value; else ymin is set only when below ymax.
bool SetBoxYmin(CGeLine& box, double value, bool keepSize);
// xmax set only when above xmin.
bool SetBoxXmax(CGeLine& box, double value);
// ymax set only when above ymin.
bool SetBoxYmax(CGeLine& box, double value);
// xmin += a, xmax -= b; refused when the remaining width would be at most `least`.
bool ShrinkBoxX(CGeLine& box, double a, double b, double least);
// width / height; 1e9 when the height is 0 or negative (or NaN).
double BoxAspect(const CGeLine& box);
// Length of the diagonal.
double BoxDiagonal(const CGeLine& box);
// Both corners turned a quarter turn counter-clockwise about the centre (the result is not normalised).
void RotateBoxQuarterCcw(CGeLine& box);
// Both corners turned a quarter turn clockwise about the centre (the result is not normalised).
void RotateBoxQuarterCw(CGeLine& box);
// (xmin, ymin), (xmin, ymax), (xmax, ymax), (xmax, ymin).
void BoxToCornerPoints(const CGeLine& box, CGePoint out[4]);
// (xmin, ymin), (xmin, cy), (xmin, ymax), (cx, ymax), (xmax, ymax), (xmax, cy), (xmax, ymin), (cx, ymin).
void BoxToEightPoints(const CGeLine& box, CGePoint out[8]);
// Writes xmin, ymin, xmax, ymax as four raw doubles; true when the stream reports no error.
bool WriteBox(const CGeLine& box, VzStream& stream);
// Reads four raw doubles into the box; true when the stream reports no error (the box is unchanged then).
bool ReadBox(CGeLine& box, VzStream& stream);
