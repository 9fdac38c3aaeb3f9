#pragma once

#include <cstddef>

#include "foundation/geometry/ge_point.h"

class CGePolyline;

// The same ellipse with its centre first, as other records store it (without the ordered flag).
struct CGeEllipseCenterRecord {
    double cx = 0.0;
    double cy = 0.0;
    double r1 = 1.0;
    double r2 = 1.0;
    double rotation = 0.0;
    double startAngle = 0.0;
    double sweep = 0.0;
    bool sector = false;
};

// A full ellipse or an elliptic arc. r1 lies along the direction `rotation`, r2 across it. The start angle
// is a polar angle at the centre measured from the first axis; the sweep is signed (negative clockwise) and 0
// means the full ellipse. With the ordered flag the setters keep r1 >= r2.
struct CGeEllipse {
    // Most points ComputePoints writes: 513 table points plus the centre of a sector.
    static constexpr size_t kMaxPoints = 514;

    double r1 = 1.0;
    double r2 = 1.0;
    double rotation = 0.0;
    double startAngle = 0.0;
    double sweep = 0.0;
    double cx = 0.0;
    double cy = 0.0;
    bool sector = false;
    bool ordered = false;

    CGePoint Centre() const { return CGePoint{cx, cy}; }

    // Stores centre, rotation and start, sets the sweep, clears the sector flag, then the radii as
    // SetRadius1 and SetRadius2 do; false for a non-positive radius (earlier fields already stored).
    bool Set(const CGePoint& centre, double r1, double r2, double rotation, double start, double sweep);
    bool SetRadius1(double r);           // r > 0; with the ordered flag not below r2
    bool SetRadius2(double r);           // r > 0; with the ordered flag not above r1
    bool SetRadii(double a, double b);   // both > 0; exchanged when ordered and a < b
    bool SetRatio(double k);             // r2 = k * r1 (0 and 1: r2 = r1); k < 0 refused, k >= 1 when ordered
    void SetSweep(double sweep);         // |sweep| < 1e-6 or a full turn makes the ellipse full
    void SetStartAngle(double a);        // normalised into [0, 2pi)
    void SetRotation(double a);          // normalised into [0, 2pi)
    void CopyFrom(const CGeEllipse& other);  // every field, both flags included
    void FromCenterRecord(const CGeEllipseCenterRecord& rec);
    void ToCenterRecord(CGeEllipseCenterRecord& rec) const;

    // The point at a polar angle measured from the first axis.
    void PointAtAngle(double theta, CGePoint* point) const;
    // Start + sweep brought into [0, 2pi].
    double EndAngle() const;
    // Table points (16, 32, 128, 256, 512 segments per turn; others 64); out holds kMaxPoints points.
    int ComputePoints(CGePoint* out, int segments) const;
    // The points of ComputePoints (segments clamped to 16..512) as a vertex list; returns their number.
    int ToVertexList(CGePolyline& list, int segments) const;
    void GetExtents(CGeLine& box) const;         // box of the 32-segment points
    bool CrossesBox(const CGeLine& box) const;   // any 64-segment piece meets the box
    // The point lies inside the polygon of the 64-segment points (an arc's polygon closed back to its start);
    // a point on that polygon's boundary is not contained.
    bool ContainsPoint(const CGePoint& p) const;
    bool IsClosed() const;                       // full ellipse or sector
    bool DirectionInSweep(const CGePoint& p) const;  // the point's direction from the centre within the sweep
    double ParamOfPoint(const CGePoint& p) const;    // angle from the start to the point, in the arc's sense, * r1
    double Area() const;    // pi * r1 * r2 for a full ellipse, 0 for an arc
    double Length() const;  // perimeter (Ramanujan) or the arc's polygon length at half-degree steps
    void ExtendBy(double length);                // both ends of an arc moved out
    void AxisEndPoints(CGePoint out[4]) const;   // ends of the first axis, then of the second
    void Move(double dx, double dy);
    void Rotate(const CGePoint& base, double angle);
    void Scale(const CGePoint& base, double sx, double sy);
    void Mirror(const CGeLine& line);
};

// Eccentric parameter of a polar angle: the direction of (cos theta, sin theta / ratio) in [0, 2pi), ratio
// being r2 / r1. Written to t when given and returned.
double EllipseParamFromAngle(double theta, double* t, double ratio);
