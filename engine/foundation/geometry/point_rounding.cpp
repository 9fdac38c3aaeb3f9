#include "foundation/geometry/point_rounding.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr double kRelativeTolerance = 1e-9;
constexpr double kCoordinatePrecision = 1e-12;

void SnapAxis(std::vector<std::vector<CGePoint>>& loops, double CGePoint::*axis, double tolerance) {
    std::vector<double> values;
    for (const std::vector<CGePoint>& loop : loops)
        if (loop.size() >= 3)
            for (const CGePoint& p : loop)
                if (!std::isnan(p.*axis))
                    values.push_back(p.*axis);
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    std::vector<double> run(values.size());
    for (size_t k = 0; k < values.size(); ++k)
        run[k] = k > 0 && values[k] - run[k - 1] <= tolerance ? run[k - 1] : values[k];
    for (std::vector<CGePoint>& loop : loops)
        if (loop.size() >= 3)
            for (CGePoint& p : loop)
                if (!std::isnan(p.*axis))
                    p.*axis = run[static_cast<size_t>(std::lower_bound(values.begin(), values.end(), p.*axis) -
                                                      values.begin())];
}

}  // namespace

double GeRoundingTolerance(std::span<const std::vector<CGePoint>> loops) {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0, magnitude = 0.0;
    bool any = false;
    for (const std::vector<CGePoint>& loop : loops) {
        if (loop.size() < 3)
            continue;
        for (const CGePoint& p : loop) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                continue;
            x1 = any ? std::min(x1, p.x) : p.x, x2 = any ? std::max(x2, p.x) : p.x;
            y1 = any ? std::min(y1, p.y) : p.y, y2 = any ? std::max(y2, p.y) : p.y;
            magnitude = std::max({magnitude, std::fabs(p.x), std::fabs(p.y)});
            any = true;
        }
    }
    // Halves, so that the size of loops across the whole range of numbers does not overflow.
    const double halfSize = std::max(x2 / 2.0 - x1 / 2.0, y2 / 2.0 - y1 / 2.0);
    return 2.0 * kRelativeTolerance * halfSize + kCoordinatePrecision * magnitude;
}

void GeSnapRounding(std::vector<std::vector<CGePoint>>& loops, double tolerance) {
    SnapAxis(loops, &CGePoint::x, tolerance);
    SnapAxis(loops, &CGePoint::y, tolerance);
}
