// The curve of a SPLINE that the engine has no curve of its own for: of another degree than 3, not planar or
// rational. It goes into the drawing as points along it.

#include <algorithm>
#include <cmath>

#include "dxf_bspline.h"
#include "dxf_import.h"

bool HasWeights(const CDxfEntSpline& record) {
    if (!record.m_flagBits[2])
        return false;
    return std::any_of(record.m_weights.begin(), record.m_weights.end(), [](double w) { return w != 1.0; });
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
    const bool made = DxfBSplinePoints(record.m_degree, record.m_knots, controls, weights, curve.points) ||
                      DxfBSplinePoints(degree, uniform, controls, weights, curve.points) ||
                      DxfBSplinePoints(degree, uniform, controls, {}, curve.points);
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
