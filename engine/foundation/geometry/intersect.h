#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/geometry/ge_point.h"

struct CGeArc;
struct CGeCircle;
struct CGeEllipse;
class CGePolyline;

// Intersections of any two curve kinds: segment (CGeLine), construction line or ray (CGeXline), polyline
// (CGePolyline), circle (CGeCircle), arc (CGeArc) and ellipse or elliptic arc (CGeEllipse).
//
// Naming: one operation per ordered pair, named Intersect<kind of the second operand> and taking the first
// operand first. IntersectCircle(segment, circle, ...) is the segment's IntersectCircle, IntersectArc(arc,
// arc, ...) the arc's IntersectArc, and so on; the construction line's operations are members of CGeXline.
//
// Results: every operation returns the number of points found. Unless an output array is given, the points
// go to GeState().IntersectionTable, whose count is set to 0 first and which never takes more than its 1000
// points (further points are dropped); it stays valid until the next intersection. With an output array the
// table is left alone and at most `capacity` points are written.
//
// Flags: bit 0 makes the first operand unbounded, bit 1 the second. An unbounded segment is its whole line,
// an unbounded arc its whole circle; an unbounded open polyline or elliptic arc has its first segment
// lengthened backwards and its last forwards by 1e7, and those two count as whole lines. Circles, full
// ellipses, closed polylines and construction lines are never extended. Each operand is unbounded only
// through its own bit. Every reversed form (operands exchanged) exchanges bits 0 and 1 and calls the forward
// operation, so (a, b) and (b, a) give the same points in the same order.
//
// Tolerances: GeState().TangencyTolerance decides when a line or circle touches a circle (one point);
// GeState().PointTolerance decides when two consecutive points found are the same point.
//
// Ellipses take part as their 256-segment vertex list (CGeEllipse::ToVertexList): closed for a full ellipse
// or a sector, open for an elliptic arc. Construction lines take part as the segment from the base point
// (ray) or from 1e9 behind it to 1e9 ahead; a ray never reports a point behind its base point.
//
// Degenerate input never fails loudly: NaN or infinite values give no point; an arc or circle whose radius
// is not positive is a circle of radius 0; a zero-length segment taken as a whole line gives no point; a
// polyline (or vertex list) with fewer than two vertices gives none.
//
// Distances from a point to each curve kind live with the curve kinds: DistToSegment and ProjectOnLine
// (ge_segment.h), CGePoint::DistToLine and CGeLine::SignedDistTo (ge_point.h), CGeArc::NearestPoint and
// CGeArc::SignedDistTo (arc.h), CGePolyline::DistToPoint (polyline.h).

// Construction line (ray flag 0) or ray (ray flag set): a base point and a direction.
struct CGeXline {
    // How far the segment that stands for it reaches on each side of the base point.
    static constexpr double kReach = 1e9;

    double x = 0.0;      // base point
    double y = 0.0;
    double angle = 0.0;  // direction, radians counter-clockwise from +x
    uint8_t ray = 0;     // set: starts at the base point

    CGePoint Base() const { return CGePoint{x, y}; }
    // The segment from h behind the base point (a ray: the base point itself) to h ahead.
    void ToSegment(double h, CGeLine& out) const;
    // The segment it stands for in intersections: ToSegment with kReach.
    CGeLine ToSegment() const;

    // Construction line x construction line: one point or none. No flags.
    int IntersectXline(const CGeXline& other) const;
    // Construction line x circle: up to two points along the line. No flags.
    int IntersectCircle(const CGeCircle& circle) const;
    // Construction line x arc; bit 1 takes the arc's whole circle.
    int IntersectArc(const CGeArc& arc, int flags) const;
    // Construction line x ellipse; bit 1 extends an elliptic arc. At most two points.
    int IntersectEllipse(const CGeEllipse& ellipse, int flags) const;
    // Construction line x polyline; bit 1 extends an open polyline.
    int IntersectPolyline(const CGePolyline& polyline, int flags) const;
    // Construction line x segment (reversed form); bit 1 takes the segment's whole line.
    int IntersectLine(const CGeLine& segment, int flags) const;
};

// ---- the shared table and the tangency tolerance

// Sets GeState().TangencyTolerance; a negative, NaN or infinite value is ignored.
void SetTangencyTolerance(double value);
// Copies entry `index` of the intersection table to out when index is below its count; false otherwise.
bool IntersectionPoint(size_t index, CGePoint& out);

// ---- segment first

// Segment x segment through CGeLine::Intersect (bits 0 and 1): one point or none, copied to `out` when
// given; the table holds it either way.
int IntersectSegmentPair(const CGeLine& a, const CGeLine& b, int flags, CGePoint* out = nullptr);
// Segment x construction line; bit 0 takes the segment's whole line. One point or none.
int IntersectXline(const CGeLine& segment, const CGeXline& xline, int flags);
// Segment x circle; bit 0 takes the segment's whole line. Up to two points in the order of the segment.
int IntersectCircle(const CGeLine& segment, const CGeCircle& circle, int flags, CGePoint* out = nullptr,
                    size_t capacity = 2);
// Segment x arc; bit 0 whole line, bit 1 whole circle of the arc.
int IntersectArc(const CGeLine& segment, const CGeArc& arc, int flags, CGePoint* out = nullptr,
                 size_t capacity = 2);
// Segment x ellipse; bit 0 whole line, bit 1 extends an elliptic arc. At most two points, in the order of
// the ellipse's segments.
int IntersectEllipse(const CGeLine& segment, const CGeEllipse& ellipse, int flags);
// Segment x polyline; bit 0 whole line, bit 1 extends an open polyline. A point equal (PointTolerance) to
// the one stored just before it is dropped.
int IntersectPolyline(const CGeLine& segment, const CGePolyline& polyline, int flags, CGePoint* out = nullptr,
                      size_t capacity = 0);

// ---- polyline first

// Polyline x polyline; bit 0 extends the first, bit 1 the second (open ones only). Every point found, in the
// order of the first polyline's segments and then the second's; no de-duplication.
int IntersectPolyline(const CGePolyline& a, const CGePolyline& b, int flags);
// Polyline x circle; bit 0 extends an open polyline.
int IntersectCircle(const CGePolyline& polyline, const CGeCircle& circle, int flags);
// Polyline x arc; bit 0 extends an open polyline, bit 1 takes the arc's whole circle.
int IntersectArc(const CGePolyline& polyline, const CGeArc& arc, int flags);
// Polyline x ellipse; bit 0 extends an open polyline (the ellipse is never extended here).
int IntersectEllipse(const CGePolyline& polyline, const CGeEllipse& ellipse, int flags);
// Polyline x segment (reversed form); bit 0 extends the polyline, bit 1 the segment's whole line.
int IntersectLine(const CGePolyline& polyline, const CGeLine& segment, int flags, CGePoint* out = nullptr,
                  size_t capacity = 0);
// Polyline x construction line (reversed form); bit 0 extends an open polyline.
int IntersectXline(const CGePolyline& polyline, const CGeXline& xline, int flags);

// ---- circle first

// Circle x circle: none, one point (touching within TangencyTolerance; also for equal circles) or two.
int IntersectCircle(const CGeCircle& a, const CGeCircle& b);
// Circle x arc; bit 1 takes the arc's whole circle.
int IntersectArc(const CGeCircle& circle, const CGeArc& arc, int flags);
// Circle x ellipse, in the order of the ellipse's segments. No flags.
int IntersectCircleEllipse(const CGeCircle& circle, const CGeEllipse& ellipse);
// Circle x segment (reversed form); bit 1 takes the segment's whole line.
int IntersectLine(const CGeCircle& circle, const CGeLine& segment, int flags, CGePoint* out = nullptr,
                  size_t capacity = 2);
// Circle x construction line (reversed form). No flags.
int IntersectXline(const CGeCircle& circle, const CGeXline& xline);
// Circle x polyline (reversed form); bit 1 extends an open polyline.
int IntersectPolyline(const CGeCircle& circle, const CGePolyline& polyline, int flags);

// ---- arc first

// Arc x arc; bit 0 takes the first arc's whole circle, bit 1 the second's.
int IntersectArc(const CGeArc& a, const CGeArc& b, int flags);
// Arc x construction line; bit 0 takes the arc's whole circle.
int IntersectXline(const CGeArc& arc, const CGeXline& xline, int flags);
// Arc x ellipse; bit 0 takes the arc's whole circle (the ellipse is never extended here).
int IntersectArcEllipse(const CGeArc& arc, const CGeEllipse& ellipse, int flags);
// Arc x segment (reversed form); bit 0 whole circle, bit 1 the segment's whole line.
int IntersectLine(const CGeArc& arc, const CGeLine& segment, int flags, CGePoint* out = nullptr,
                  size_t capacity = 2);
// Arc x circle (reversed form); bit 0 takes the arc's whole circle.
int IntersectCircle(const CGeArc& arc, const CGeCircle& circle, int flags);
// Arc x polyline (reversed form); bit 0 whole circle, bit 1 extends an open polyline.
int IntersectPolyline(const CGeArc& arc, const CGePolyline& polyline, int flags);

// ---- ellipse first

// Ellipse x ellipse: every segment of one vertex list against every segment of the other. No flags.
int IntersectEllipse(const CGeEllipse& a, const CGeEllipse& b);
// Ellipse x segment (reversed form); bit 0 extends an elliptic arc, bit 1 the segment's whole line.
int IntersectLine(const CGeEllipse& ellipse, const CGeLine& segment, int flags);
// Ellipse x construction line (reversed form); bit 0 extends an elliptic arc.
int IntersectXline(const CGeEllipse& ellipse, const CGeXline& xline, int flags);
// Ellipse x polyline (reversed form); bit 1 extends an open polyline.
int IntersectPolyline(const CGeEllipse& ellipse, const CGePolyline& polyline, int flags);
// Ellipse x circle (reversed form). No flags.
int IntersectCircle(const CGeEllipse& ellipse, const CGeCircle& circle);
// Ellipse x arc (reversed form); bit 1 takes the arc's whole circle.
int IntersectArc(const CGeEllipse& ellipse, const CGeArc& arc, int flags);
