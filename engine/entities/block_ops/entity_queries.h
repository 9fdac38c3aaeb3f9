#pragma once

// Queries over single entities used by the offset and fillet commands, and the engine-wide shape mark that
// the shape-collecting exports set before they add curves (VzDbBlock::AddShapeFromMarked).

#include <cstdint>

#include "foundation/geometry/ge_point.h"

class VzDbEntity;

// The shape mark: the entity that was the block's last one when shape collection began. Kept as the
// entity's object id so that a mark whose entity has since been deleted is seen as gone and never followed.
struct VzShapeMarkState {
    bool hasEntity = false;  // false: no entity was marked (collection starts at the first entity)
    uint64_t entityId = 0;
    void Reset() { *this = VzShapeMarkState{}; }
};
VzShapeMarkState& ShapeMarkState();
// Marks the entity (null: no entity, the block was empty).
void SetShapeMark(const VzDbEntity* entity);

// The signed distance from the point to the entity's curve (line, construction line, polyline, circle, arc,
// ellipse, rectangle); true when it is not 0. False, `distance` untouched, for other types and null.
bool EntityPointDistance(const VzDbEntity* entity, const CGePoint& point, double& distance);

// Whether the entity can take part in a fillet: a line, a circle, an open polyline or an arc that is not
// a sector. Writes the type id (0 for null).
bool IsFilletCurve(const VzDbEntity* entity, int16_t& type);
// Whether the entity can be offset: line, polyline, circle, arc, construction line, ellipse or rectangle.
bool IsOffsetCurve(const VzDbEntity* entity);
// The curve types the geometry editing offsets and trims against: lines, polylines, circles, arcs,
// construction lines, ellipses and rectangles.
bool IsEditCurveType(int16_t type);
// Zeroes both outputs, then the entity's own offset (slot 20); false for null.
bool OffsetEntity(VzDbEntity* entity, double distance, int& count, VzDbEntity*& result);
