/*
 * Turns the curved edges of a hatch boundary into points, and merges them with a loop's plain
 * vertices into one outline. An outline asks each of its curves for points, which come either from
 * stepping around an ellipse or from evaluating a B-spline. An edge with unusable data gives an
 * empty list, so it adds nothing and the rest of the loop stands. Points are worked out anew at
 * each call and not kept in the edge.
 */
#include "dxf_hatch_curve.h"

#include "dxf_bspline.h"
#include "dxf_entities.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace dxf_hatch_curve {

constexpr double kRadian = 0.0174532925199433;  // one degree
constexpr double kPi = 3.14159265358979323846;
// Points of a whole ellipse drawn as an elliptic arc edge (fewer for a part of it).
constexpr int kEllipseSteps = 128;

}  // namespace dxf_hatch_curve

std::vector<std::array<double, 2>> DxfHatchCurve::Points() const {
    return m_kind == kSpline ? SplinePoints() : EllipticArcPoints();
}

void DxfHatchCurve::ShrinkToFit() {
    m_knots.shrink_to_fit();
    m_controls.shrink_to_fit();
    m_weights.shrink_to_fit();
    m_fits.shrink_to_fit();
}

std::vector<std::array<double, 2>> DxfHatchCurve::EllipticArcPoints() const {
    using namespace dxf_hatch_curve;
    const double major = std::hypot(m_majorX, m_majorY);
    const double ratio = m_ratio;
    // Written as negated comparisons so that a NaN axis or ratio is refused too; both are divisors
    // further down.
    if (!(major > 0.0) || !(ratio > 0.0))
        return {};
    // Clockwise angles are negated back, then the sweep is brought into (0, 360], or [-360, 0) for
    // clockwise: 350 to 10 counter-clockwise gives -340, then 20. Equal angles make a whole turn.
    const double a0 = m_counterClockwise ? m_startAngle : -m_startAngle;
    double sweep = std::fmod((m_counterClockwise ? m_endAngle : -m_endAngle) - a0, 360.0);
    if (m_counterClockwise && sweep <= 0.0)
        sweep += 360.0;
    if (!m_counterClockwise && sweep >= 0.0)
        sweep -= 360.0;
    if (!std::isfinite(sweep))
        return {};
    // The ellipse parameter of a direction.
    auto param = [ratio](double degrees) {
        const double a = degrees * kRadian;
        return std::atan2(std::sin(a) / ratio, std::cos(a));
    };
    const double t0 = param(a0);
    double tSweep = param(a0 + sweep) - t0;
    // Both parameters come from atan2, so their difference may be off by a turn: from 90 to 270
    // degrees it is -pi, corrected to pi. A whole turn would come out near 0 with either sign,
    // hence its own case.
    if (std::fabs(std::fabs(sweep) - 360.0) < 1e-12)
        tSweep = sweep > 0.0 ? 2.0 * kPi : -2.0 * kPi;
    else if (sweep > 0.0 && tSweep <= 0.0)
        tSweep += 2.0 * kPi;
    else if (sweep < 0.0 && tSweep >= 0.0)
        tSweep -= 2.0 * kPi;
    const double turns = std::fabs(tSweep) / (2.0 * kPi);
    // A quarter turn takes 32 segments, thus 33 points; the small subtraction keeps rounding noise
    // from adding one more.
    const int steps = std::max(1, static_cast<int>(std::ceil(turns * kEllipseSteps - 1e-9)));
    const double ux = m_majorX / major, uy = m_majorY / major;  // the major axis direction
    std::vector<std::array<double, 2>> out;
    out.reserve(static_cast<size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        const double t = t0 + tSweep * i / steps;
        const double u = major * std::cos(t);
        const double v = major * ratio * std::sin(t);
        out.push_back({m_x + u * ux - v * uy, m_y + u * uy + v * ux});
    }
    return out;
}

std::vector<std::array<double, 2>> DxfHatchCurve::SplinePoints() const {
    std::vector<DxfBSplinePoint> controls;
    controls.reserve(m_controls.size());
    for (const auto& c : m_controls)
        controls.push_back({c[0], c[1], 0.0});
    // Weights count only when the edge says it is rational and gives one for each control point.
    const bool weighted = m_rational && m_weights.size() == m_controls.size();
    std::vector<DxfBSplinePoint> curve;
    if (!DxfBSplinePoints(m_degree, m_knots, controls, weighted ? m_weights : std::vector<double>{}, curve))
        return m_fits.size() >= 2 ? m_fits : std::vector<std::array<double, 2>>{};
    std::vector<std::array<double, 2>> out;
    out.reserve(curve.size());
    for (const DxfBSplinePoint& p : curve)
        out.push_back({p[0], p[1]});
    return out;
}

std::vector<DxfHatchLoop::Point> DxfHatchLoop::Outline() const {
    if (m_curves.empty())
        return m_points;
    std::vector<Point> out;
    out.reserve(m_points.size() + 2 * m_curves.size());
    auto addCurve = [&out](const Curve& curve) {
        bool added = false;
        for (const auto& p : curve.m_edge.Points()) {
            if (!out.empty() && DxfHatchSamePoint(out.back().x, out.back().y, p[0], p[1]))
                continue;
            out.push_back({p[0], p[1], 0.0});
            added = true;
        }
        // Only when the curve added a point: otherwise the bulge would overwrite that of an
        // earlier vertex.
        if (added)
            out.back().bulge = curve.m_endBulge;
    };
    size_t next = 0;
    for (size_t i = 0; i < m_points.size(); ++i) {
        // A curve goes in before the vertex its m_at numbers; this single pass needs m_curves in
        // ascending m_at.
        while (next < m_curves.size() && m_curves[next].m_at <= i)
            addCurve(m_curves[next++]);
        out.push_back(m_points[i]);
    }
    while (next < m_curves.size())
        addCurve(m_curves[next++]);
    return out;
}
