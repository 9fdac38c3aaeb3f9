#pragma once

#include <vector>

#include "foundation/geometry/ge_point.h"
#include "foundation/geometry/polyline.h"

// Offsetting single vertices and testing chords, as CGePolyline::OffsetInPlace and CGePolyline::Reduce use
// them. Offsets are positive to the right of the direction of travel prev -> vertex -> next.

// The offset position of the vertex: a missing neighbour (null, or equal to the vertex) selects the end rule
// (offset along the normal of the one segment there is); a corner moves along its bisector, its length
// limited to 10 * distance for sharp corners and replaced by the normal of the incoming segment for corners
// sharper still. With no neighbour at all the vertex stays where it is.
void OffsetVertexRight(const CGePoint* prev, const CGePoint& vertex, const CGePoint* next, double distance,
                       CGePoint& out);
// The right-hand position exactly as OffsetVertexRight, and the left-hand one as its mirror.
void OffsetVertexBothSides(const CGePoint* prev, const CGePoint& vertex, const CGePoint* next, double distance,
                           CGePoint& left, CGePoint& right);
// Zero-based indices of the nearest point before (and after) each point that lies elsewhere; -1 when there
// is none. A ring (closed polyline) wraps round. Linear: a run of equal points shares its neighbours.
void DistinctNeighbours(const std::vector<CGePoint>& pts, bool ring, std::vector<long>& prev,
                        std::vector<long>& next);
// Every point offset by OffsetVertexRight with its distinct neighbours (a ring wraps round); out gets one
// point per point.
void OffsetPointsRight(const std::vector<CGePoint>& pts, bool ring, double distance, std::vector<CGePoint>& out);
// True when every vertex strictly between `from` and `to` (walking forward from `from`) lies within the
// tolerance of the chord from -> to; true at once when `to` follows `from` directly. False for a null vertex
// or when `to` does not follow `from` in its list.
bool ChordWithinTolerance(const CGeVertex* from, const CGeVertex* to, double tolerance);
