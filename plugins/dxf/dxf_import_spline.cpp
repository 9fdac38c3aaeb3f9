// The curve of a SPLINE: for a planar cubic that is not rational, the chain of Bezier segments the engine
// draws as its own curve; for any other, points along it.

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dxf_bspline.h"
#include "dxf_import.h"

bool HasWeights(const CDxfEntSpline& record) {
    if (!record.m_flagBits[2])
        return false;
    return std::any_of(record.m_weights.begin(), record.m_weights.end(), [](double w) { return w != 1.0; });
}

bool HasBezierChainKnots(const CDxfEntSpline& record) {
    const std::vector<double>& knots = record.m_knots;
    const size_t n = record.m_ctrlPoints.size();
    if (n == 0 || n % 4 != 0 || knots.size() != n + 4)
        return false;
    // A tolerance that is no distance counts as the format's default.
    const double tolerance = std::isfinite(record.m_knotTol) && record.m_knotTol >= 0.0 ? record.m_knotTol : 1e-7;
    for (size_t k = 0; k < knots.size(); k += 4) {
        const double first = knots[k];
        for (size_t j = k + 1; j < k + 4; ++j)
            if (!(knots[j] >= first && knots[j] - first <= tolerance))
                return false;
        if (k > 0 && !(first - knots[k - 1] > tolerance))
            return false;
    }
    return true;
}

std::vector<DxfPoint> SplineBezierSegments(const CDxfEntSpline& record) {
    constexpr int kCubic = 3;
    const std::vector<DxfPoint>& controls = record.m_ctrlPoints;
    std::vector<DxfPoint> spans, segments;
    if (record.m_degree != kCubic || controls.size() <= static_cast<size_t>(kCubic))
        return segments;
    if (!DxfBezierSegments(kCubic, record.m_knots, controls, spans))
        DxfBezierSegments(kCubic, DxfClampedUniformKnots(kCubic, controls.size()), controls, spans);
    segments.reserve(spans.size());
    for (size_t k = 0; k + 3 < spans.size(); k += 4) {
        if (!segments.empty()) {
            // Where a knot repeats four times the curve jumps: a straight segment bridges the gap. Otherwise the
            // span's segment starts exactly where the one before ends.
            const DxfPoint end = segments.back();
            if (std::fabs(end[0] - spans[k][0]) <= 1e-7 && std::fabs(end[1] - spans[k][1]) <= 1e-7)
                spans[k] = end;
            else
                segments.insert(segments.end(), {end, end, spans[k], spans[k]});
        }
        segments.insert(segments.end(), spans.begin() + static_cast<std::ptrdiff_t>(k),
                        spans.begin() + static_cast<std::ptrdiff_t>(k + 4));
    }
    return segments;
}

DxfSplineCurve SplineCurve(const CDxfEntSpline& record) {
    DxfSplineCurve curve;
    const std::vector<DxfPoint>& controls = record.m_ctrlPoints;
    const size_t n = controls.size();
    if (n == 0)
        return curve;
    if (n == 1) {
        curve.points = controls;
        return curve;
    }
    const std::vector<double> weights = HasWeights(record) && record.m_weights.size() == n ? record.m_weights
                                                                                          : std::vector<double>{};
    // Knots or a degree that do not fit the points give way to the clamped curve of evenly spaced knots, of
    // the file's degree where the points carry it; weights that are not all positive, to none.
    const int degree = std::clamp(record.m_degree, 1, static_cast<int>(std::min<size_t>(n - 1, 25)));
    const std::vector<double> uniform = DxfClampedUniformKnots(degree, n);
    // Each span within a share of its own size: a long digitised contour keeps the detail of its least span.
    constexpr DxfCurveDetail kDetail = DxfCurveDetail::kEachSpan;
    const bool made = DxfBSplinePoints(record.m_degree, record.m_knots, controls, weights, curve.points, kDetail) ||
                      DxfBSplinePoints(degree, uniform, controls, weights, curve.points, kDetail) ||
                      DxfBSplinePoints(degree, uniform, controls, {}, curve.points, kDetail);
    if (!made)
        curve.points = controls;
    // A curve that ends where it starts is a closed one.
    if (curve.points.size() > 2) {
        double size = 0.0;
        for (const DxfPoint& p : controls)
            for (size_t a = 0; a < 3; ++a)
                size = std::max(size, std::fabs(p[a] - controls[0][a]));
        const double tolerance = std::max(1e-7, size * 1e-9);
        const DxfPoint& first = curve.points.front();
        const DxfPoint& last = curve.points.back();
        if (std::fabs(first[0] - last[0]) <= tolerance && std::fabs(first[1] - last[1]) <= tolerance &&
            std::fabs(first[2] - last[2]) <= tolerance) {
            curve.points.pop_back();
            curve.closed = true;
        }
    }
    return curve;
}
