#pragma once

// Measuring single entities along their curves and lengthening them to a boundary: the point at a
// distance along an entity, the nearest point of an entity to a given point, points relative to a line,
// and extending a line or polyline to meet a boundary line. Entities of types that have no curve here
// answer false.

#include "foundation/geometry/ge_point.h"

class VzDbEntity;

// Points the rectangle outline is measured on (corner arcs per full circle).
inline constexpr int kMeasureRectSegments = 128;

// Flags of LinePointByFlags.
enum : int {
    kLinePointFraction = 1,  // the value is a fraction of the length, not a distance
    kLinePointOffset = 2,    // the point lies the value to the right of the line, from a base point
    kLinePointFromEnd = 4,   // with kLinePointOffset: the base point is the end point
    kLinePointFromMid = 8,   // with kLinePointOffset: the base point is the midpoint (before kLinePointFromEnd)
};

// The point on the segment at `value` from its start (a distance, or a fraction with kLinePointFraction;
// values outside the segment extrapolate), or with kLinePointOffset the point `value` to the right of the
// line's direction from the start, end or midpoint.
CGePoint LinePointByFlags(const CGeLine& segment, int flags, double value);

// The point at `distance` along the entity from its start and the direction of travel there (radians):
// line (up to its length), polyline (on its fitted points), circle (in its direction from its start angle),
// arc (along its sweep), rectangle (on its outline). False for a negative distance, a distance beyond the entity and other types.
bool EntityPointAtDistance(const VzDbEntity* entity, double distance, CGePoint& point, double& direction);

// The shortest distance from the point to the entity, the entity's nearest point and the distance along the
// entity from its start to it: line (clamped to the segment), polyline (on its fitted points), circle (in
// its direction), arc. False, outputs untouched, for other types and null.
bool EntityNearestPoint(const VzDbEntity* entity, const CGePoint& p, CGePoint& nearest, double& along,
                        double& distance);

// Lengthens a line or a polyline to the boundary segment (`unbounded`: the boundary taken as an unbounded
// line). A line tries its end first, then its start; a polyline its first segment beyond the first vertex,
// then its last segment beyond the last vertex (segments taken straight). The moved point goes to the
// intersection table (count 1) and the entity is recomputed. False for other types, a polyline of zero
// length or when no meeting point is found (the table then holds no points).
bool ExtendEntityToLine(VzDbEntity* entity, const CGeLine& boundary, bool unbounded);
