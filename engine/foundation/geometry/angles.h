#pragma once

#include "foundation/geometry/ge_point.h"

// Directions and angles between directions. Angles are radians counter-clockwise from +x, y up; directions
// are in [0, 2pi) and sweeps are signed (positive counter-clockwise). Bringing an arbitrary angle into
// [0, 2pi) is NormalizeAngle (below).

// Degrees in a radian and radians in a degree.
inline constexpr double kDegreesPerRadian = 57.29577951308232;
inline constexpr double kRadiansPerDegree = 0.017453292519943295;

// Direction of the vector (x, y) in [0, 2pi); exact tests against zero; (0, 0) and NaN give 0.
double VectorAngle(double x, double y);
// Counter-clockwise angle at the vertex from the direction of p1 to that of p2, in [0, 2pi).
double SweepAngle(const CGePoint& p1, const CGePoint& vertex, const CGePoint& p2);
// Clockwise angle at the vertex from the direction of p1 to that of p2, in [0, 2pi).
double SweepAngleCw(const CGePoint& p1, const CGePoint& vertex, const CGePoint& p2);
// Signed turn at the vertex when travelling prev -> vertex -> next, in (-pi, pi]: 0 straight on, positive left.
double TurnAngle(const CGePoint& prev, const CGePoint& vertex, const CGePoint& next);
// Direction halving the larger of the two angles at the vertex between the directions to p1 and p2, in
// [0, 2pi]. largerIsCcwFromP2 is set when that larger angle runs counter-clockwise from p2's direction.
double BisectorAngle(const CGePoint& p1, const CGePoint& vertex, const CGePoint& p2, bool& largerIsCcwFromP2);

// Cosine and sine of the angle through the library's angle cache (GeState().AngleCache): recomputed and
// stored, together with the angle, only when the angle differs from the cached one (or is NaN).
void CachedCosSin(double angle, double& cosOut, double& sinOut);

// Angle helpers that travel with polylines (defined in polyline_angles.cpp).
// Brings an angle into [0, 2pi): magnitudes above 1e6 give 0, and so does every value within 1e-7 of a
// whole turn (2pi itself reads 0).
double NormalizeAngle(double a);
// The smaller of the two ways round between two directions.
double AngleDifference(double a, double b);
// True when a equals b exactly or AngleDifference(a, b) is below the tolerance.
bool AnglesMatch(double a, double b, double tolerance);
