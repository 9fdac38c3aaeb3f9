#pragma once

#include <cmath>

#include "foundation/transform_chain.h"

// Plain geometry records at the bottom of the geometry library, with their member operations. Both stay
// plain aggregates without virtual operations: they are bases of list items and entities, and are copied
// and stored as four (or two) doubles.
//
// Conventions: angles in radians counter-clockwise from +x, y up, directions in [0, 2pi); operations marked
// (cache) take their cosine and sine through the library's angle cache (GeState().AngleCache).

struct CGeLine;

// A point or a vector.
struct CGePoint {
    double x = 0.0;
    double y = 0.0;

    // Direction from this point to the other, in [0, 2pi) (VectorAngle of the difference).
    double AngleTo(const CGePoint& other) const;
    // Rotates this point in place about the centre by the angle (cache).
    void RotateAbout(const CGePoint& centre, double angle);
    // This point rotated about the centre by the angle, written to out (cache).
    void RotatedAbout(CGePoint& out, const CGePoint& centre, double angle) const;
    // Moves this point by distance along the angle (cache).
    void MovePolar(double angle, double distance);
    // Maps this point in place through the transform chain starting at `first` (null: unchanged).
    void TransformByChain(const TransformLink* first);
    // Distance to the unbounded line through the segment; for a zero-length segment, to its start.
    double DistToLine(const CGeLine& line) const;
    // Index of the point of the array nearest to this one (first of equals; a point 1e12 or farther away is
    // never chosen and index 0 stands). The chosen point goes to `nearest` and its index to `outIndex` when
    // asked. Callers holding a segment whose start is the query point pass its end as `nearest`.
    // Returns -1, writing nothing, for a null array or a count below 1.
    int NearestInArray(const CGePoint* points, int count, CGePoint* nearest = nullptr, int* outIndex = nullptr) const;
};

// Where a point lies against a directed segment (CGeLine::ClassifyPoint, ClassifyPointTol).
enum GeSegmentSide : int {
    kGeSideLeft = 0,
    kGeSideRight = 1,
    kGeSideBehind = 2,   // before the start, along the line
    kGeSideBeyond = 3,   // past the end, along the line
    kGeSideBetween = 4,
    kGeSideAtStart = 5,
    kGeSideAtEnd = 6,
};

// CGeLine::Intersect flags: which of the two segments count as unbounded lines.
enum GeIntersectFlags : int {
    kGeBothBounded = 0,
    kGeFirstUnbounded = 1,
    kGeSecondUnbounded = 2,
    kGeBothUnbounded = 3,
};

// A directed segment from (x1, y1) to (x2, y2). Read as a box, the four values are xmin, ymin, xmax, ymax.
struct CGeLine {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;

    CGePoint Start() const { return CGePoint{x1, y1}; }
    CGePoint End() const { return CGePoint{x2, y2}; }
    // All four values 0: read as a box, the engine's "no extents".
    bool IsAllZero() const { return x1 == 0.0 && y1 == 0.0 && x2 == 0.0 && y2 == 0.0; }
    // No value is infinite or NaN.
    bool IsFinite() const { return std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2); }
    // Read as boxes (x1, y1 the low corner, x2, y2 the high one): the two boxes share at least a point.
    bool BoxOverlaps(const CGeLine& b) const { return x1 <= b.x2 && x2 >= b.x1 && y1 <= b.y2 && y2 >= b.y1; }
    // Euclidean length of the segment.
    double Length() const;

    // Signed distance from the point to the unbounded line, positive to the right of the direction;
    // for a zero-length segment the unsigned distance to its start.
    double SignedDistTo(const CGePoint& p) const;
    // Position of p against this segment (GeSegmentSide codes). The end tests use the point tolerance; the
    // side test compares the raw cross product (length x distance) with crossTolerance.
    int ClassifyPoint(const CGePoint& p, double crossTolerance) const;
    // Meeting point of this segment (a) and b; flags (GeIntersectFlags) tell which count as unbounded.
    // Bounded segments accept parameters in [-1e-5, 1.00001]. Parallel segments meet only at an exactly
    // shared end. False, with `out` unchanged, when there is no acceptable point.
    bool Intersect(const CGeLine& b, CGePoint& out, int flags) const;
    // 2 when the lines cross (the parameter on this segment to *t when asked), 1 parallel and apart,
    // 0 on one line (also for NaN input).
    int SegmentIntersection(const CGeLine& b, double* t = nullptr) const;
    // Moves the start back by a and the end on by b along the direction (0 leaves an end alone).
    void ExtendEnds(double a, double b);
    // Exchanges start and end.
    void Reverse();
};

// sqrt(dx^2 + dy^2): the length of a vector as segments measure it (CGeLine::Length). It can differ from
// PointDistance in the last bit, so each caller keeps the one its results were built on.
inline double VectorLength(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }
// Euclidean distance between two points (std::hypot of the differences).
inline double PointDistance(const CGePoint& a, const CGePoint& b) { return std::hypot(b.x - a.x, b.y - a.y); }
// The point halfway between a and b.
inline CGePoint Midpoint(const CGePoint& a, const CGePoint& b) {
    return CGePoint{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
}
// Both coordinates are finite numbers.
inline bool IsFinitePoint(const CGePoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Same point within the library's point tolerance: |dx| <= t and |dy| <= t (a square window); exact
// equality when the tolerance is 0 or less.
bool PointsSameWithinTolerance(const CGePoint& a, const CGePoint& b);
// The same test with an explicit tolerance.
bool PointsSameWithin(const CGePoint& a, const CGePoint& b, double tolerance);

// out = base + distance along the angle (cache).
void PolarPoint(const CGePoint& base, CGePoint& out, double angle, double distance);
// Reflects the point in place across the unbounded line through the segment.
void MirrorPointAboutLine(CGePoint& point, const CGeLine& line);
// Reflects the point in place across the line y = m*x + b.
void MirrorPointAboutSlopeLine(CGePoint& point, double m, double b);
// The point mapped through the transform chain starting at `first`, written to out.
void TransformPointByChain(const CGePoint& point, CGePoint& out, const TransformLink* first);
// Undoes one link in place (moved back from the target, rotated by minus the link angle, divided by the
// scales, moved by the base). The cosine and sine of minus the last angle are kept in
// GeState().InverseLinkCache. False, with the point unchanged, for a zero scale.
bool InverseLinkTransform(CGePoint& point, const TransformLink& link);
// |to - from|, negative when `to` lies behind `from` along the angle. Leaves the angle cache alone.
double SignedProjectedDistance(const CGePoint& from, const CGePoint& to, double angle);
// sqrt(dx^2 + dy^2 + dz^2) between (x1, y1, z1) and (x2, y2, z2).
double Distance3D(double x1, double y1, double z1, double x2, double y2, double z2);
// Position of the query point against the segment from the library's origin point
// (GeState().ClassifyOrigin) to `target`, exact arithmetic: 0 when the query lies to the right, 1 to the left,
// 3 in the opposite direction, 2 nearer to the origin than the target, 5 on the origin, 4 beyond the target,
// 6 on the target.
int ClassifyFromOrigin(const CGePoint& target, const CGePoint& query);
