#include "dxf_hatch_curve.h"

#include "dxf_entities.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace dxf_hatch_curve {

constexpr double kRadian = 0.0174532925199433;  // one degree
constexpr double kPi = 3.14159265358979323846;
// Points of a whole ellipse drawn as an elliptic arc edge (fewer for a part of it).
constexpr int kEllipseSteps = 128;
// Most points drawn along one spline edge, and the highest degree drawn (the files' splines stay far below).
constexpr size_t kMaxSplineSamples = 4096;
constexpr size_t kMaxSplineDegree = 25;
// How far the straight segments drawn along a spline edge may stray from the curve, as a share of the
// edge's size (the larger side of its control points' box): half a thousandth keeps the outline true to a
// pixel of a symbol shown two thousand pixels wide, with a few points for a gentle span and none wasted on a
// straight one. Each span gets from 1 to kMaxSpanSteps segments.
constexpr double kSplineFlatness = 5e-4;
constexpr size_t kMaxSpanSteps = 64;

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
    if (!(major > 0.0) || !(ratio > 0.0))
        return {};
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
    if (std::fabs(std::fabs(sweep) - 360.0) < 1e-12)
        tSweep = sweep > 0.0 ? 2.0 * kPi : -2.0 * kPi;
    else if (sweep > 0.0 && tSweep <= 0.0)
        tSweep += 2.0 * kPi;
    else if (sweep < 0.0 && tSweep >= 0.0)
        tSweep -= 2.0 * kPi;
    const double turns = std::fabs(tSweep) / (2.0 * kPi);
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
    using namespace dxf_hatch_curve;
    const auto& knots = m_knots;
    const auto& controls = m_controls;
    const auto& weights = m_weights;
    const size_t n = controls.size();
    const size_t p = m_degree > 0 ? static_cast<size_t>(m_degree) : 0;
    bool usable = p >= 1 && p <= kMaxSplineDegree && n > p && knots.size() == n + p + 1 && knots[p] < knots[n];
    for (size_t i = 1; usable && i < knots.size(); ++i)
        usable = knots[i - 1] <= knots[i];
    const bool weighted = m_rational && weights.size() == n;
    for (size_t i = 0; weighted && usable && i < n; ++i)
        usable = weights[i] > 0.0;
    if (!usable)
        return m_fits.size() >= 2 ? m_fits : std::vector<std::array<double, 2>>{};
    // Segments of each span (knots[s] < knots[s + 1]) from the bound on a polynomial's deviation from its
    // chords: N segments stray at most p (p - 1) M / (8 N^2), M the largest second difference of the
    // span's control points. A rational edge gets the most in every span: weights bend it past that bound.
    double minX = controls[0][0], maxX = minX, minY = controls[0][1], maxY = minY;
    for (const auto& c : controls) {
        minX = std::min(minX, c[0]);
        maxX = std::max(maxX, c[0]);
        minY = std::min(minY, c[1]);
        maxY = std::max(maxY, c[1]);
    }
    const double tolerance = kSplineFlatness * std::max(maxX - minX, maxY - minY);
    std::vector<size_t> steps(n, 0);  // by span index, 0 for an empty span
    size_t total = 0;
    for (size_t s = p; s < n; ++s) {
        if (!(knots[s] < knots[s + 1]))
            continue;
        size_t count = kMaxSpanSteps;
        if (!weighted) {
            double m = 0.0;
            for (size_t i = s - p + 1; i < s; ++i)
                m = std::max(m, std::hypot(controls[i - 1][0] - 2 * controls[i][0] + controls[i + 1][0],
                                           controls[i - 1][1] - 2 * controls[i][1] + controls[i + 1][1]));
            const double need = tolerance > 0.0 ? std::sqrt(static_cast<double>(p * (p - 1)) * m / (8 * tolerance)) : 1.0;
            count = need < static_cast<double>(kMaxSpanSteps) ? std::max<size_t>(1, static_cast<size_t>(std::ceil(need)))
                                                               : kMaxSpanSteps;
        }
        steps[s] = count;
        total += count;
    }
    // Too many points for one edge: every span gets its share of the most.
    const double share = total > kMaxSplineSamples ? static_cast<double>(kMaxSplineSamples) / static_cast<double>(total) : 1.0;
    std::vector<std::array<double, 2>> out;
    out.reserve(std::min(total, kMaxSplineSamples + n) + 1);
    std::vector<std::array<double, 3>> d(p + 1);  // x w, y w, w
    auto at = [&](size_t span, double u) {
        for (size_t j = 0; j <= p; ++j) {
            const size_t i = span - p + j;
            const double w = weighted ? weights[i] : 1.0;
            d[j] = {controls[i][0] * w, controls[i][1] * w, w};
        }
        // de Boor's algorithm.
        for (size_t r = 1; r <= p; ++r)
            for (size_t j = p; j >= r; --j) {
                const size_t i = span - p + j;
                const double denom = knots[i + p + 1 - r] - knots[i];
                const double alpha = denom > 0.0 ? (u - knots[i]) / denom : 0.0;
                for (int c = 0; c < 3; ++c)
                    d[j][c] = (1.0 - alpha) * d[j - 1][c] + alpha * d[j][c];
            }
        out.push_back({d[p][0] / d[p][2], d[p][1] / d[p][2]});
    };
    size_t last = p;
    for (size_t s = p; s < n; ++s) {
        if (steps[s] == 0)
            continue;
        const size_t count = std::max<size_t>(1, static_cast<size_t>(static_cast<double>(steps[s]) * share));
        for (size_t k = 0; k < count; ++k)
            at(s, knots[s] + (knots[s + 1] - knots[s]) * static_cast<double>(k) / static_cast<double>(count));
        last = s;
    }
    at(last, knots[n]);  // the end, on the last span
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
        if (added)
            out.back().bulge = curve.m_endBulge;
    };
    size_t next = 0;
    for (size_t i = 0; i < m_points.size(); ++i) {
        while (next < m_curves.size() && m_curves[next].m_at <= i)
            addCurve(m_curves[next++]);
        out.push_back(m_points[i]);
    }
    while (next < m_curves.size())
        addCurve(m_curves[next++]);
    return out;
}
