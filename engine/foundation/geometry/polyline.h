#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/geometry/angles.h"  // NormalizeAngle and the other angle helpers
#include "foundation/geometry/ge_point.h"
#include "foundation/qy_list.h"
#include "foundation/qy_object.h"

struct TransformLink;

// One vertex of a CGePolyline: a point with the data that travels with it. The polyline's list owns it.
class CGeVertex : public CQyObject {
public:
    // A plain vertex: flags and user value 0.
    CGeVertex(double x, double y, double bulge = 0.0);
    // A vertex with all its carried data.
    CGeVertex(const CGePoint& p, int32_t flags, double bulge, uint64_t userValue);
    // Copies point, flags, bulge and user value; the distance starts at 0.
    CGeVertex(const CGeVertex& other);
    CGeVertex& operator=(const CGeVertex&) = delete;

    CGePoint Point() const { return CGePoint{x, y}; }
    // The neighbours in the owning list, or null at the ends.
    CGeVertex* Next() const { return static_cast<CGeVertex*>(GetNextItem()); }
    CGeVertex* Prev() const { return static_cast<CGeVertex*>(GetPrevItem()); }

    double x = 0.0;
    double y = 0.0;
    int32_t flags = 0;        // carried unchanged; the linear-quadratic fit reads non-zero as a sharp corner
    double bulge = 0.0;       // tan(sweep/4) of the arc to the next vertex; a weight or a radius for some fits
    uint64_t userValue = 0;   // the caller's own value, never interpreted here
    double distance = 0.0;    // scratch: distance along the polyline from its first vertex
};

// The library's general point sequence. Every appending operation drops a point that repeats the current
// last vertex (within PointTolerance) while SkipRepeatedVertices is on, so chains built from joined pieces
// do not repeat their joints.
class CGePolyline {
public:
    CGePolyline() = default;
    ~CGePolyline();
    CGePolyline(const CGePolyline&) = delete;
    CGePolyline& operator=(const CGePolyline&) = delete;

    // ---- building and copying ----
    // Deletes every vertex; the polyline becomes empty and open.
    void Clear();
    // Appends a new vertex (distance 0) unless it repeats the last one; returns it, or null for a repeat.
    CGeVertex* AddVertex(const CGePoint& p, int32_t flags = 0, double bulge = 0.0, uint64_t userValue = 0);
    // AddVertex with flags and user value 0.
    CGeVertex* AddVertexXY(double x, double y, double bulge = 0.0);
    // Appends a full copy of the vertex (distance included) unless it repeats the last one.
    CGeVertex* AppendVertexCopy(const CGeVertex& v);
    // Appends the other polyline's points as plain vertices; returns the number appended.
    size_t AppendVertices(const CGePolyline& other);
    // Appends the points of one draw-buffer run as plain vertices, repeats judged within `tolerance`
    // (a negative value means the current PointTolerance, which is replaced for the length of the call).
    // Returns the number appended.
    size_t AppendBufferRun(const CGePoint* points, size_t n, double tolerance);
    // Clears, then takes the n points; below 2 points the polyline stays empty. Closed only for n > 2.
    void SetFromPoints(const CGePoint* points, size_t n, bool closedFlag);
    // Clears, copies every vertex in full under the repeat rule, the closed flag and the carried fields;
    // returns the closed flag.
    bool CopyFrom(const CGePolyline& other);
    // Inserts a vertex (flags 0) before the first one; the repeat rule does not apply.
    CGeVertex* PrependVertex(const CGePoint& p, double bulge = 0.0, uint64_t userValue = 0);

    // ---- removing, closing, reordering ----
    // Deletes the last vertex when at least two remain; returns the new last one, or null.
    CGeVertex* RemoveLastVertex();
    // Deletes the first vertex when at least two remain; returns the new first one, or null.
    CGeVertex* RemoveFirstVertex();
    // Deletes every vertex whose object id equals `id`; returns the number deleted.
    size_t RemoveById(uint64_t id);
    // Drops a first vertex repeated later and a last vertex repeated earlier; returns 0, 1 or 2.
    int TrimRepeatedEnds();
    // Closes an open polyline whose last vertex repeats the first (dropping it); true when closed.
    bool CloseIfEndsMeet();
    // Appends the first vertex's point unless the last vertex already equals it; clears the closed flag.
    CGeVertex* AppendFirstVertex();
    // A closed polyline becomes open with its first vertex repeated at the end (repeat rule applies).
    void OpenExplicitly();
    // Reverses the direction; a closed polyline keeps its first vertex.
    void Reverse();
    // Makes the given vertex the first by moving the ones before it to the end; false when nothing moved.
    bool RotateStartTo(const CGeVertex* v);

    // ---- queries ----
    // Sum of the straight segment lengths (closing segment included when closed); bulges ignored.
    double Length() const;
    // Shoelace area over the ring, positive for a clockwise order; 0 below 3 vertices.
    double Area(bool absolute = false) const;
    // True when the signed area is positive (clockwise order).
    bool IsClockwise() const;
    // Length-weighted centroid of the ring's edges; the first vertex below three vertices.
    void PerimeterCentroid(CGePoint& out) const;
    // Box of the vertex points; all zero when empty.
    void GetExtents(CGeLine& box) const;
    CGeLine GetExtents() const;
    // Exactly one vertex.
    bool IsSingleVertex() const;
    // The vertex at a zero-based index, or null.
    CGeVertex* VertexAt(uint64_t index) const;
    // The point at a zero-based index; false when the index is out of range.
    bool PointAt(uint64_t index, CGePoint& out) const;
    // Copies up to `capacity` points from the start; returns the number copied.
    size_t CopyPointsTo(CGePoint* out, size_t capacity) const;
    // The first vertex within the tolerance square around the point, or null.
    CGeVertex* FindVertexNear(const CGePoint& p, double tolerance) const;
    // 0 outside, 1 inside, 2 on the outline (within PointTolerance); see PolylineContainsPoint.
    int ContainsPoint(const CGePoint& p) const;
    // The first point and, when asked, the direction of the first segment.
    bool StartPointAndDirection(CGePoint& p, double* angle) const;
    // The end point (the first one when closed) and, when asked, the direction of the last segment.
    bool EndPointAndDirection(CGePoint& p, double* angle) const;
    // Midpoint and direction of the segment in the middle of the vertex sequence.
    bool MiddleSegmentPoint(CGePoint& p, double& angle) const;
    // True when a segment meets the box; the segment's two vertices are returned unless one lies
    // strictly inside the box (then both outputs are null).
    bool FirstSegmentInBox(const CGeLine& box, CGeVertex** first = nullptr, CGeVertex** second = nullptr) const;

    // ---- transforms (points only; bulges, flags and user values stay) ----
    void Move(double dx, double dy);
    void Rotate(const CGePoint& centre, double angle);
    void RotateMove(const CGePoint& centre, double angle, const CGePoint& vector);
    void Scale(const CGePoint& base, double sx, double sy);
    // Reflection across the line through (x1, y1) and (x2, y2).
    void Mirror(double x1, double y1, double x2, double y2);
    // Maps every vertex through a transform chain, innermost link first.
    void ApplyTransformChain(const TransformLink* chain);

    // ---- curve fits (fit kinds 0, 5, 6, 7, 101, 102, 99) ----
    // Each clears `out` first and reads this polyline; `closedFlag` replaces this polyline's own flag.
    // False when the input was copied unchanged, else true.
    bool FitBulge(CGePolyline& out, bool closedFlag, int segments) const;     // kind 0: bulge arcs
    bool FitQuad(CGePolyline& out, bool closedFlag, int segments) const;      // kind 5: quadratic
    bool FitCubic(CGePolyline& out, bool closedFlag, int segments) const;     // kind 6: cubic B-spline
    bool FitBezier(CGePolyline& out, bool closedFlag, int segments) const;    // kind 7: weighted Bezier groups
    bool FitRound(CGePolyline& out, bool closedFlag, int segments) const;     // kind 101: rounded corners
    // Kind 102: quadratic with sharp corners at flagged vertices; an open input gets its end vertices
    // flagged first.
    bool FitLinQuad(CGePolyline& out, bool closedFlag, int segments);
    // Kind 99: interpolating natural cubic spline through the vertices, `pointsPerSpan` points per span.
    void FitSpline(CGePolyline& out, int pointsPerSpan) const;
    // FitSpline through a working copy; copies the input when it has fewer than 3 vertices or
    // pointsPerSpan < 2 (false), else true.
    bool FitSplineCopy(CGePolyline& out, int pointsPerSpan) const;

    // ---- measuring, division, splitting, offset (polyline_measure.cpp, polyline_divide.cpp,
    // polyline_offset.cpp). Straight segments only, bulges are not followed. Operations marked (stored)
    // read the vertex distance fields written by ComputeDistances.
    // Shortest distance from p to the segments (no closing segment); nearest point and distance along when
    // asked. Below 2 vertices: 0, *along = 0, nearest untouched.
    double DistToPoint(const CGePoint& p, CGePoint* nearest = nullptr, double* along = nullptr) const;
    // Signed perpendicular distance to the nearest segment (closing one included) whose foot holds p,
    // positive to the right of the travel; 0 when no segment does.
    double SignedDistTo(const CGePoint& p) const;
    // Perpendicular foot from p on a segment (extended by the aperture at both ends) nearest to the reference.
    bool SnapPerpendicular(const CGePoint& p, const CGePoint& reference, double aperture, CGePoint& foot) const;
    // Closed polylines: the boundary point across from the point at `along`, found by a ray of `rayLength`
    // (<= 0: twice the box diagonal) along the inward normal (stored).
    bool WidthAcross(double along, double rayLength, CGePoint& opposite, CGePoint* start = nullptr) const;
    // Writes every vertex's distance from the first vertex along the polyline.
    void ComputeDistances();
    // Point and segment direction at a distance; false (an end point, direction 0) off the polyline (stored).
    bool PointAtDistance(double distance, CGePoint& out, double* direction = nullptr) const;
    // The vertex at the distance, inserted when it falls inside a segment; null off the polyline (stored).
    CGeVertex* InsertVertexAtDistance(double distance);
    // Clears `out` and fills it with the part between the two distances; true when the end was reached (stored).
    bool ExtractRange(double startDistance, double endDistance, CGePolyline& out) const;
    // Drops the vertices beyond the distance and moves the new last one to p; true when trimmed (stored).
    bool TrimEndAtDistance(double distance, const CGePoint& p);
    // Drops the vertices before the distance and moves the new first one to p; true when trimmed (stored).
    bool TrimStartAtDistance(double distance, const CGePoint& p);
    // `second` becomes a copy; this one keeps the part up to endDistance, the copy the part from
    // startDistance. True when both trims succeeded (stored).
    bool SplitAtDistance(double endDistance, const CGePoint& endPoint, double startDistance,
                         const CGePoint& startPoint, CGePolyline& second);
    // Points every `step` along the polyline into GeState().DivisionPointStore, directions to `directions`
    // (as many entries as points written) when given; returns the number written, 0 when refused.
    size_t DivideByLength(double step, double* directions = nullptr) const;
    // n points at equal steps from the first to the last vertex into the DivisionPointStore; 0 when refused.
    size_t DivideByCount(int n, double* directions = nullptr) const;
    // Cuts into n pieces of equal length, appended to `out` as CItemPline items; returns the number appended.
    size_t SplitEqual(int n, CQyList& out) const;
    // Cuts the segments at every crossing; `out` is cleared and takes every piece as a two-vertex CItemPline.
    // Returns the number of items (0, out untouched, for 3 segments or fewer).
    size_t SplitBySelfIntersections(CQyList& out) const;
    // Appends one CItemLine per segment (closing one included when closed); returns the number appended.
    size_t ToSegments(CQyList& out) const;
    // Replaces the vertices by plain ones offset by `distance` (positive: right of the travel); false, unchanged,
    // below 2 vertices.
    bool OffsetInPlace(double distance);
    // Appends to `out` (points only) the vertices that keep every dropped one within the tolerance of its
    // chord; returns the number appended. Below 2 vertices, or for a NaN tolerance: 0.
    size_t Reduce(CGePolyline& out, double tolerance) const;

    // ---- access ----
    CGeVertex* First() const { return static_cast<CGeVertex*>(vertices.GetFirst()); }
    CGeVertex* Last() const { return static_cast<CGeVertex*>(vertices.GetLast()); }
    uint64_t Count() const { return count; }
    bool IsClosed() const { return closed != 0; }

    CQyList vertices;          // owns the CGeVertex items
    uint64_t count = 0;        // always the number of items in `vertices`
    uint8_t closed = 0;        // 1: a segment from the last vertex back to the first is implied
    double carriedValue = 0.0; // copied along with the polyline, never read here
    uint8_t carriedFlag = 0;   // copied along with the polyline, never read here

private:
    // The repeat rule of every appending operation, with the given tolerance.
    bool RepeatsLast(double x, double y, double tolerance) const;
    // Links a new vertex at the end.
    CGeVertex* Link(CGeVertex* v);
};

// ---- point-array helpers ----
// Rotates the points about the centre in place (cosine and sine through the angle cache).
void RotatePoints(CGePoint* points, size_t count, const CGePoint& centre, double angle);
// Adds (dx, dy) to every point.
void TranslatePoints(CGePoint* points, size_t count, double dx, double dy);
// (b.y − c.y)·(a.x − c.x) − (a.y − c.y)·(b.x − c.x): positive for a counter-clockwise turn a → b → c.
double TriangleOrientation(const CGePoint& a, const CGePoint& b, const CGePoint& c);
// Moves from the base toward the target along x or y only, in whole steps; false when target == base.
bool OrthoStepPoint(const CGePoint& base, const CGePoint& target, double step, CGePoint& out);
// How many steps of `step` the length spans after mapping through the chain (null: no mapping).
uint64_t LengthToDeviceSteps(double length, const TransformLink* chain, double step);
