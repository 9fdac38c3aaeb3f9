#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/geometry/ge_point.h"

class CGePolyline;

// A request for table points: a circle, arc, ellipse or elliptic arc drawn on the shared directions.
struct TableCurveSpec {
    double cx = 0.0;
    double cy = 0.0;
    double radius = 0.0;      // the x radius
    double yRatio = 0.0;      // y radius = yRatio * radius when 0 < yRatio < 1000, else the radius
    double startAngle = 0.0;  // rotation of the unit points before scaling
    double sweep = 0.0;       // 0, negative or above 6.283: a full turn
    bool clockwise = true;    // unit points run clockwise (sines negated)
    double rotation = 0.0;    // rotation about the centre after scaling
    int32_t level = 0;        // 0: 512 segments, 1: 256 ... 6: 8; other values count as 0
};

// Most points TableCurvePoints writes (512 segments and the closing point).
constexpr size_t kTableCurveMaxPoints = 513;

// Writes the table points of the request into out (room for kTableCurveMaxPoints); returns their number.
int TableCurvePoints(const TableCurveSpec& spec, CGePoint* out);
// Table level for a power-of-two segment count per turn, 8 (level 6) ... 512 (level 0); -1 for other counts.
int TableLevelForSegments(int segments);
// The level arcs and ellipses draw at: counts 16 ... 512 as TableLevelForSegments, every other count at 64.
int CurveTableLevel(int segments);

// The same circle with its centre first, as other records store it.
struct CGeCircleCenterRecord {
    double cx = 0.0;
    double cy = 0.0;
    double radius = 0.0;
};

// A circle: radius and centre. Operations that can fail return false and leave the circle (and outputs) as
// they were.
struct CGeCircle {
    double radius = 0.0;
    double cx = 0.0;
    double cy = 0.0;

    CGePoint Centre() const { return CGePoint{cx, cy}; }

    // Full-circle points: power-of-two counts 8..512 from the table (count + 1 points, the last repeating the
    // first, rotated by the start angle); any other count (at least 8) computed directly, count points.
    // out holds kTableCurveMaxPoints points, or count points for a count above 512.
    int ComputePoints(CGePoint* out, int segments, double startAngle, bool clockwise) const;
    // The circle as a closed vertex list of 8..512 vertices (no repeated closing vertex).
    CGePolyline& ToVertexList(CGePolyline& list, int segments, double startAngle, bool clockwise) const;
    // count points from the start angle in steps of 2pi / count; 0 for count outside 2..1000.
    int PointsByStep(double startAngle, bool clockwise, int count, CGePoint* out) const;
    // True when the circle meets the box (xmin, ymin, xmax, ymax); pick mode tests a band at the box centre.
    bool CrossesBox(const CGeLine& box, bool pickMode) const;
    // Distance from the centre strictly below the radius.
    bool ContainsPoint(const CGePoint& p) const;
    // Tangent lines to another circle, each from this circle to the other: 0, 1 outer; 2, 3 inner (only
    // when the circles are apart). endpointCount is 8 with inner tangents, 4 without, 0 on failure.
    bool TangentLines(const CGeCircle& other, CGeLine lines[4], int* endpointCount) const;
    // The two tangent points from an outside point; false when the point is not outside.
    bool TangentPointsFrom(const CGePoint& p, CGePoint* first, CGePoint* second) const;
    // Point at base + angle (base - angle when clockwise) and the tangent direction of travel there.
    void PointAtAngleOffset(double angle, double base, bool clockwise, CGePoint* point, double* tangent) const;
    // Circle on a diameter; false for coincident points.
    bool FromTwoPoints(const CGePoint& p1, const CGePoint& p2);
    // Circle through three points; false for coincident or collinear points.
    bool FromThreePoints(const CGePoint& p1, const CGePoint& p2, const CGePoint& p3);
    bool SetRadius(double r);                       // r > 0 only
    bool SetRadiusFromArea(double area);            // area > 0; r = sqrt(area / pi)
    bool SetRadiusFromLength(double circumference); // > 0; r = circumference / 2pi
    void GetExtents(CGeLine& box) const;            // centre +- radius
    void Move(double dx, double dy);
    void Rotate(const CGePoint& base, double angle);
    void Mirror(const CGeLine& line);
    void Scale(const CGePoint& base, double sx, double sy);
    void FromCenterRecord(const CGeCircleCenterRecord& rec);
    void ToCenterRecord(CGeCircleCenterRecord& rec) const;
};
