#pragma once

#include <array>
#include <cmath>
#include <vector>

// Whether two points of a boundary path are one: a point this close to the one before it, in x and in y, is
// not added again.
inline bool DxfHatchSamePoint(double ax, double ay, double bx, double by) {
    constexpr double kSamePoint = 1e-7;
    return std::fabs(ax - bx) <= kSamePoint && std::fabs(ay - by) <= kSamePoint;
}

// An elliptic arc or spline edge of a hatch boundary path as the file gives it. The reader keeps the edge
// so, and the import draws it as points along it (Points) only when it makes the hatch: a file of many
// curved boundaries does not hold them point by point while the rest of it is read.
struct DxfHatchCurve {
    enum Kind : int { kEllipticArc = 3, kSpline = 4 };
    int m_kind = kEllipticArc;

    // Elliptic arc: the centre, the end of the major axis from the centre, the ratio of the minor axis to
    // the major one, and the angles in degrees: directions seen from the centre, measured from the major
    // axis, written negated for a clockwise arc.
    double m_x = 0.0, m_y = 0.0;
    double m_majorX = 0.0, m_majorY = 0.0;
    double m_ratio = 0.0;
    double m_startAngle = 0.0, m_endAngle = 0.0;
    bool m_counterClockwise = true;

    // Spline: as its groups come (each list grows by one group at a time).
    int m_degree = 0;
    bool m_rational = false;
    std::vector<double> m_knots;
    std::vector<std::array<double, 2>> m_controls;
    std::vector<double> m_weights;
    std::vector<std::array<double, 2>> m_fits;

    // Points along the edge, from its start to its end. An elliptic arc: 128 points for a whole turn, fewer
    // for a part of it; none for a degenerate ellipse or angles too large to take a difference of. A spline:
    // the B-spline of the control points when its knots, degree and weights fit them, each span drawn with
    // as few segments as keep within half a thousandth of the edge's size of the curve, else its fit points;
    // none when neither is usable.
    std::vector<std::array<double, 2>> Points() const;

    // The record keeps the edge until the hatch is made: no room left over from the growth of its lists.
    void ShrinkToFit();

private:
    std::vector<std::array<double, 2>> EllipticArcPoints() const;
    std::vector<std::array<double, 2>> SplinePoints() const;
};
