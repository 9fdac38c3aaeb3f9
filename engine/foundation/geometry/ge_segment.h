#pragma once

#include "foundation/geometry/ge_point.h"

// Distances, classification and edits of directed segments (CGeLine). Operations that take a segment by
// reference change it in place; the ones that divide by the length expect a segment of non-zero length
// (a zero-length segment is treated as its start point where that gives an answer).

// Unit direction of the segment; false for a zero-length or non-finite one.
bool UnitDirection(const CGeLine& seg, double& ux, double& uy);
// Distance from p to the bounded segment; the nearest point and its distance from the start when asked.
double DistToSegment(const CGeLine& seg, const CGePoint& p, CGePoint* nearest = nullptr, double* along = nullptr);
// Projects p on the unbounded line: the foot, its signed distance from the start along the direction, and
// the (unsigned) distance across, which is also the result.
double ProjectOnLine(const CGeLine& seg, const CGePoint& p, CGePoint* foot = nullptr, double* along = nullptr,
                     double* across = nullptr);
// Where the foot of the perpendicular from p falls, by its parameter t on the segment: 4 for 0 < t < 1,
// 2 for t < 0, 3 for t > 1, 5 for t = 0 (also for a zero-length segment), 6 for t = 1, 0 for NaN input.
int PerpendicularFoot(const CGePoint& p, const CGeLine& seg, CGePoint* foot = nullptr);
// GeSegmentSide code of p in the segment's own frame, with a distance tolerance d for the ends (square
// window) and across the line (cache).
int ClassifyPointTol(const CGeLine& seg, const CGePoint& p, double d);

// Start moved back by fa*length and end moved on by fb*length.
void ExtendSegmentByFractions(CGeLine& seg, double fa, double fb);
// d > 0: end = start + d along the direction; d < 0: start = end - |d| along it; 0: nothing.
void SetSegmentLength(CGeLine& seg, double d);
// End = start + length along the new angle (cache).
void SetSegmentAngle(CGeLine& seg, double angle);
// End = start + distance along the angle (cache).
void SetSegmentEndPolar(CGeLine& seg, double angle, double distance);
// out = the segment from point - behind to point + ahead along the angle (cache).
void SegmentFromPolar(CGeLine& out, const CGePoint& point, double angle, double behind, double ahead);
// Both ends moved by d to the right of the direction (d < 0: to the left).
void OffsetSegmentRight(CGeLine& seg, double d);
// Both ends rotated about the centre (cache).
void RotateSegmentAbout(CGeLine& seg, const CGePoint& centre, double angle);
// Both ends rotated about the start (which 0), the middle (1) or the end (2); other values do nothing.
void RotateSegmentAt(CGeLine& seg, int which, double angle);
// Both ends reflected across the unbounded line.
void MirrorSegmentAboutLine(CGeLine& seg, const CGeLine& line);
// out = start + t*(end - start).
void SegmentPointAt(const CGeLine& seg, double t, CGePoint& out);
// out = the point at distance d from the start along the direction.
void SegmentPointAtDistance(const CGeLine& seg, double d, CGePoint& out);
// n + 1 points at equal steps from start to end into out (room for n + 1 points); returns n + 1, or 0 with
// nothing written for n outside 2..1000 or a null out.
int DivideSegment(const CGeLine& seg, int n, CGePoint* out);
// Splits the segment at p into (start, p) and (p, end). Refused (false, outputs unchanged) when p lies within
// 0.001 of an end (square window), more than 0.001 across the line or outside its extent, or when
// minLength is not below both |p - start| and |p - end|.
bool SplitSegmentAtPoint(const CGeLine& seg, const CGePoint& p, double minLength, CGeLine& first, CGeLine& second);
// 1 start = other start, 2 start = other end, 3 end = other start, 4 end = other end, 0 none (first match
// in that order); within the point tolerance when useTolerance is set, else exactly.
int SegmentSharedEnd(const CGeLine& seg, const CGeLine& other, bool useTolerance);
// Same ends in the same order, within the point tolerance.
bool SegmentsEqual(const CGeLine& seg, const CGeLine& other);
// Same ends in the opposite order, within the point tolerance.
bool SegmentsEqualReversed(const CGeLine& seg, const CGeLine& other);
