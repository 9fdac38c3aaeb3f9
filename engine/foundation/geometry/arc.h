#pragma once

#include <cstddef>

#include "foundation/geometry/ge_point.h"

class CGePolyline;

// The same arc with its centre first, as other records store it.
struct CGeArcCenterRecord {
    double cx = 0.0;
    double cy = 0.0;
    double radius = 0.0;
    double startAngle = 0.0;
    double sweep = 0.0;
    bool sector = false;
};

// A circular arc: radius, start direction, signed sweep (positive counter-clockwise) and centre. Angles are
// radians counter-clockwise from +x, y up. The end angle is start + sweep. A sector arc is closed through its
// centre (a pie slice). Construction forms return false and leave the arc as it was when they refuse.
struct CGeArc {
    // Most points an arc's point routines write: 513 table points plus the centre of a sector.
    static constexpr size_t kMaxPoints = 514;

    double radius = 0.0;
    double startAngle = 0.0;
    double sweep = 0.0;
    double cx = 0.0;
    double cy = 0.0;
    bool sector = false;

    // ---- points of the arc
    CGePoint Centre() const { return CGePoint{cx, cy}; }
    CGePoint StartPoint() const;  // centre + radius in the start direction
    CGePoint EndPoint() const;    // centre + radius in the end direction
    CGePoint MidPoint() const;    // centre + radius at start + sweep / 2

    // ---- construction forms
    // Centre, radius and start stored as given; refused for radius <= 0 or |sweep| <= 1e-4.
    bool Set(const CGePoint& centre, double radius, double start, double sweep);
    // Start and end directions (normalised); refused for radius <= 0 or a normalised sweep <= 1e-4.
    bool FromCentreRadiusAngles(const CGePoint& centre, double radius, double start, double end, bool clockwise);
    // Radius and start from the start point; refused when it lies on the centre or sweep = 0.
    bool FromCentreStartSweep(const CGePoint& centre, const CGePoint& start, double sweep);
    // From the start point round to the direction of a second point; refused for a sweep <= 1e-4.
    bool FromCentreStartEnd(const CGePoint& centre, const CGePoint& start, const CGePoint& endDir, bool clockwise);
    // Sweep from a chord length (0 or above the diameter: the diameter); the long way is taken on request.
    bool FromCentreStartChord(const CGePoint& centre, const CGePoint& start, double chord, bool longWay);
    // From two end points and the signed included angle; refused for angle 0, |angle| >= 2pi, coincident points.
    bool FromStartEndAngle(const CGePoint& p1, const CGePoint& p2, double angle);
    // From two end points and a radius (raised to half the chord when smaller); refused for coincident points.
    bool FromStartEndRadius(const CGePoint& p1, const CGePoint& p2, double radius, bool clockwise, bool longWay);
    // From two end points and an arc length that must be above the chord; a bounded search, refused when it
    // cannot reach the length.
    bool FromStartEndLength(const CGePoint& p1, const CGePoint& p2, double length, bool clockwise);
    // From a polyline segment's bulge (tan of a quarter of the sweep, positive counter-clockwise).
    bool FromStartBulgeEnd(const CGePoint& p1, double bulge, const CGePoint& p2);
    // From two end points and the sagitta (signed like a bulge).
    bool FromStartSagittaEnd(const CGePoint& p1, const CGePoint& p2, double sagitta);
    // From the start point, the tangent direction there and the end point.
    bool FromStartDirEnd(const CGePoint& p1, double dir, const CGePoint& p2);
    // From the start point, the tangent direction there, the sweep and the radius.
    bool FromStartDirSweepRadius(const CGePoint& p, double dir, double sweep, double radius);
    // From two end points and a third point whose distance from the chord's line places the centre.
    bool FromStartEndCentreDist(const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, bool clockwise);
    // Through three points, start to end via the middle one; refused for collinear points.
    bool FromThreePoints(const CGePoint& p1, const CGePoint& p2, const CGePoint& p3);

    void FromCenterRecord(const CGeArcCenterRecord& rec);  // copies every field of the record
    void ToCenterRecord(CGeArcCenterRecord& rec) const;    // copies every field into the record

    // ---- measures and queries
    double Length() const;           // |sweep| * radius
    double ChordLength() const;      // distance between the end points
    double GetBulge() const;         // tan(|sweep| / 4), negative for a clockwise arc
    double Sagitta() const;          // chord / 2 * |bulge|
    double SegmentArea() const;      // area between the arc and its chord
    double EndAngle() const;         // start + sweep, brought into [0, 2pi] by one step
    double EndTangentAngle() const;  // direction of travel at the end
    double StartTangentBack() const; // direction pointing backwards along the tangent at the start
    void GetExtents(CGeLine& box) const;  // box (xmin, ymin, xmax, ymax) of the arc
    // True when the direction from the centre to the point lies within the sweep (start in, end out).
    bool ContainsAngleOf(const CGePoint& p) const;
    // ContainsAngleOf and the point within tolerance of the circle.
    bool IsOnArc(const CGePoint& p, double tolerance) const;
    // Length along the arc from the start to the point's direction; the circle point in that direction.
    double LengthToPoint(const CGePoint& p, CGePoint* onArc = nullptr) const;
    // The arc's point, its direction from the centre and its tangent direction at a length from the start.
    void PointAtLength(double length, CGePoint* point, double* angle = nullptr, double* tangent = nullptr) const;
    // Signed distance, positive to the right of the direction of travel.
    double SignedDistTo(const CGePoint& p) const;
    // Distance from the point to the arc; the nearest point and the length along the arc to it.
    double NearestPoint(const CGePoint& p, CGePoint* nearest = nullptr, double* along = nullptr) const;
    // Tangent points from an outside point that lie within the sweep; returns their number (0, 1 or 2).
    int TangentPointsFrom(const CGePoint& p, CGePoint out[2]) const;
    // True when the arc meets the box; pick mode tests a band around the circle at the box centre.
    bool CrossesBox(const CGeLine& box, bool pickMode) const;

    // ---- edits
    bool SetSweep(double sweep);       // refused for |sweep| <= 1e-4; whole turns above 2pi removed
    void SetStartAngle(double angle);  // start = NormalizeAngle(angle)
    void ExtendBy(double length);      // both ends moved out by length, while the arc stays below a full turn
    void Reverse();                    // same points, run the other way
    void Complement();                 // the rest of the circle, in the same sense
    void Scale(const CGePoint& base, double sx, double sy);
    void Rotate(const CGePoint& about, double angle);
    void Mirror(const CGeLine& line);

    // ---- points
    // Table points at a power-of-two density (other counts: 64 per turn); out holds kMaxPoints points.
    int ComputePoints(CGePoint* out, int segments, bool atLeastFour) const;
    // The arc as an open vertex list (closed for a sector), segments clamped to 16..512; returns the points.
    int ToVertexList(CGePolyline& list, int segments) const;
    // max(count, 3) evenly spaced points (a sector's last is the centre); returns the number written.
    int ToPointArray(CGePoint* out, int count) const;
    // n + 1 points at equal arc lengths; 0 for n outside 2..1000.
    int DivideByCount(int n, CGePoint* out) const;
};

// The box-first form of the pick test (CGeArc::CrossesBox in pick mode).
bool BoxPicksArc(const CGeLine& box, const CGeArc& arc);

// Centre and radius of the circle through three points, as CGeArc::FromThreePoints finds them.
bool ArcCentreThroughThreePoints(const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, CGePoint* centre,
                                 double* radius);
