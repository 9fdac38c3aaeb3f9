#include "foundation/geometry/point_rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "foundation/geometry/rounding_repairs.h"

namespace {

constexpr double kRelativeTolerance = 1e-9;
constexpr double kCoordinatePrecision = 1e-12;
constexpr double kMostOfSide = 1e-6;

void SnapAxis(std::vector<std::vector<CGePoint>>& loops, const std::vector<std::vector<double>>& tolerances,
              double CGePoint::*axis) {
    std::vector<double> values, of;
    for (size_t k = 0; k < loops.size(); ++k)
        if (loops[k].size() >= 3)
            for (size_t i = 0; i < loops[k].size(); ++i) {
                values.push_back(loops[k][i].*axis);
                of.push_back(tolerances[k][i]);
            }
    GeSnapValues(values, of);
    size_t next = 0;
    for (std::vector<CGePoint>& loop : loops)
        if (loop.size() >= 3)
            for (CGePoint& p : loop)
                p.*axis = values[next++];
}

// Whether the loop encloses no area: its points along one line across x or y, or its area, summed, nothing.
bool Flat(const std::vector<CGePoint>& loop) {
    bool oneX = true, oneY = true;
    double twice = 0.0;
    const CGePoint* a = &loop.back();
    for (const CGePoint& b : loop) {
        oneX = oneX && b.x == loop[0].x;
        oneY = oneY && b.y == loop[0].y;
        twice += (a->x - b.x) * (a->y + b.y);
        a = &b;
    }
    return oneX || oneY || twice == 0.0;
}

// The length of the side from a to b, halved so that no length across the whole range of numbers overflows.
double HalfLength(const CGePoint& a, const CGePoint& b) {
    const double dx = b.x / 2.0 - a.x / 2.0, dy = b.y / 2.0 - a.y / 2.0;
    // Where the squares neither overflow nor lose digits, the square root of their sum (the same to the last
    // digit or so, and far quicker).
    const double most = std::max(std::fabs(dx), std::fabs(dy));
    if (most > 1e-140 && most < 1e140)
        return std::sqrt(dx * dx + dy * dy);
    return std::hypot(dx, dy);
}

}  // namespace

double GeShortestSide(std::span<const CGePoint> loop, size_t i) {
    const size_t n = loop.size();
    if (i >= n || n < 2)
        return 0.0;
    double half = HUGE_VAL;
    for (const CGePoint& q : {loop[(i + n - 1) % n], loop[(i + 1) % n]}) {
        const double h = HalfLength(loop[i], q);
        if (h > 0.0 && std::isfinite(h))
            half = std::min(half, h);
    }
    return half == HUGE_VAL ? 0.0 : 2.0 * std::min(half, 0.25 * std::numeric_limits<double>::max());
}

double GeRoundingTolerance(std::span<const CGePoint> loop, size_t i) {
    const size_t n = loop.size();
    if (i >= n || n < 2)
        return 0.0;
    const CGePoint& p = loop[i];
    const double side = GeShortestSide(loop, i);
    if (side == 0.0)
        return 0.0;
    const double magnitude = std::max(std::fabs(p.x), std::fabs(p.y));
    return kRelativeTolerance * side + std::min(kCoordinatePrecision * magnitude, kMostOfSide * side);
}

void GeSnapValues(std::vector<double>& values, const std::vector<double>& tolerances) {
    std::vector<uint32_t> order;
    for (size_t k = 0; k < values.size() && k < UINT32_MAX; ++k)
        if (!std::isnan(values[k]))
            order.push_back(static_cast<uint32_t>(k));
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        return values[a] < values[b] || (values[a] == values[b] && tolerances[a] > tolerances[b]);
    });
    double first = 0.0, firstTolerance = 0.0;
    for (size_t k = 0; k < order.size(); ++k) {
        double& v = values[order[k]];
        const double tolerance = tolerances[order[k]];
        if (k > 0 && v - first <= std::min(tolerance, firstTolerance)) {
            v = first;
        } else if (k == 0 || !(v - first <= firstTolerance)) {
            first = v;
            firstTolerance = tolerance;
        }
        // A value of a finer tolerance within the run's reach stays as it is, and the run goes on past it.
    }
}

void GeSnapRounding(std::vector<std::vector<CGePoint>>& loops) {
    std::vector<std::vector<double>> tolerances(loops.size());
    for (size_t k = 0; k < loops.size(); ++k)
        if (loops[k].size() >= 3)
            for (size_t i = 0; i < loops[k].size(); ++i)
                tolerances[k].push_back(GeRoundingTolerance(loops[k], i));
    const std::vector<std::vector<CGePoint>> given = loops;
    SnapAxis(loops, tolerances, &CGePoint::x);
    SnapAxis(loops, tolerances, &CGePoint::y);
    GeJoinSharedPoints(loops);
    GeStraightenSides(loops);
    // A thin loop whose points all come to one line (or one point) would no longer be filled: it keeps its own.
    for (size_t k = 0; k < loops.size(); ++k)
        if (loops[k].size() >= 3 && Flat(loops[k]) && !Flat(given[k]))
            loops[k] = given[k];
}
