#pragma once

// The values of one vertex that the property rows of the current vertex and the vertex handle's property
// functions read and write (ids 10001-10025): its point, bulge and widths, and the values of the segment
// it starts (towards the next vertex; for the last vertex of a closed polyline, the closing segment to the
// first one): the differences, direction and length, and for a bulge segment the arc's sweep, height,
// length and radius.

#include <cstdint>

class VzDbPolyline;
class VzVertex;

// The polyline whose list holds the vertex, or null (no owner, or an owner of another type).
VzDbPolyline* VertexPolyline(const VzVertex& v);

// The vertex that ends the segment the vertex starts: the next one, the first after the last of a closed
// polyline; null at the end of an open polyline.
VzVertex* SegmentEndVertex(const VzVertex& v);

// Whether the id is one of the number-valued vertex properties (all but 10006 and 10009-10011).
bool IsVertexNumberId(int32_t id);

// Whether the value of the id needs the segment the vertex starts (10014-10017, 10022-10025).
bool IsSegmentId(int32_t id);

// A number-valued vertex property. False (value 0) when the id is not one, or when it needs a segment
// and the vertex starts none.
bool GetVertexNumber(const VzVertex& v, int32_t id, double& value);

// Applies a number-valued vertex property. On a polyline's vertex it goes through the polyline's setters,
// which announce it; false when the id is not one, when it needs a segment the vertex does not start, or
// when the value cannot be applied (a direction or length of a zero-length segment, a length of 0, an arc
// of that length or radius that does not exist).
bool PutVertexNumber(VzVertex& v, int32_t id, double value);

// Sets the bulge field of a vertex (the corner radius of the round kind, the fixed mark of the
// linear-quadratic kind) through the owner's setter.
bool PutVertexBulge(VzVertex& v, double bulge);
