// The even-odd area of closed loops from their sides: each side's stretches that part an odd point from an
// even one, summed as the shoelace sum of the fill's outline.
#include "foundation/geometry/even_odd_area.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// A change met along a side, at `t` (0 at its start, 1 at its end): another side crosses it (`overlap` 0), or
// a side lying upon it begins (+1) or ends (-1) there.
struct Change {
    double t;
    int overlap;
    bool operator<(const Change& o) const { return t < o.t; }
};

}  // namespace

double EvenOddAreaFromSides(std::span<const std::vector<CGePoint>> loops) {
    // The points of the loops of 3 points or more, one after the other; next[i] the point the side from i
    // goes to.
    std::vector<CGePoint> points;
    std::vector<uint32_t> next;
    for (const std::vector<CGePoint>& loop : loops) {
        if (loop.size() < 3)
            continue;
        const auto first = static_cast<uint32_t>(points.size());
        for (size_t i = 0; i < loop.size(); ++i) {
            points.push_back(loop[i]);
            next.push_back(i + 1 < loop.size() ? static_cast<uint32_t>(points.size()) : first);
        }
    }
    if (points.empty())
        return 0.0;
    double xmin = points[0].x, xmax = xmin, ymin = points[0].y, ymax = ymin;
    for (const CGePoint& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return 0.0;
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    // Halving each bound before adding keeps the middle and the half sizes finite near the largest double.
    const double cx = xmin / 2.0 + xmax / 2.0, cy = ymin / 2.0 + ymax / 2.0;
    const double halfX = xmax / 2.0 - xmin / 2.0, halfY = ymax / 2.0 - ymin / 2.0;
    if (!(halfX > 0.0) || !(halfY > 0.0))
        return 0.0;
    // Each axis by a power of two of its own: loops far longer one way than the other (1e290 by 1e-290) keep
    // their digits both ways, and the area scales by the product of the two.
    const int ex = std::ilogb(halfX) + 1, ey = std::ilogb(halfY) + 1;
    for (CGePoint& p : points)
        p = {std::ldexp(p.x - cx, -ex), std::ldexp(p.y - cy, -ey)};

    const size_t n = points.size();
    std::vector<double> side(n), along(n);
    std::vector<Change> changes;
    double twice = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const CGePoint a = points[i], b = points[next[i]];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length2 = dx * dx + dy * dy;
        if (!(length2 > 0.0))
            continue;
        // Each point's place beside the line of the side (above 0: to its left) and along it.
        for (size_t j = 0; j < n; ++j) {
            const double px = points[j].x - a.x, py = points[j].y - a.y;
            side[j] = dx * py - dy * px;
            along[j] = (dx * px + dy * py) / length2;
        }
        // The parity just to the left of the side's line, counted from far out before its start: a point
        // on the line counts as lying to its right, so that a path through a point of the line is counted
        // once, on whichever side it goes on.
        bool odd = false;
        changes.clear();
        for (size_t j = 0; j < n; ++j) {
            if (j == i)
                continue;
            const size_t k = next[j];
            const double sj = side[j], sk = side[k];
            if (sj == 0.0 && sk == 0.0) {
                const double lo = std::min(along[j], along[k]), hi = std::max(along[j], along[k]);
                if (hi > 0.0 && lo < 1.0 && hi > lo) {
                    changes.push_back({std::max(lo, 0.0), 1});
                    changes.push_back({std::min(hi, 1.0), -1});
                }
                continue;
            }
            if ((sj > 0.0) == (sk > 0.0))
                continue;
            const double t = sj == 0.0   ? along[j]
                             : sk == 0.0 ? along[k]
                                         : along[j] + (along[k] - along[j]) * (sj / (sj - sk));
            if (t <= 0.0)
                odd = !odd;
            else if (t < 1.0)
                changes.push_back({t, 0});
        }
        std::sort(changes.begin(), changes.end());
        // Along each stretch: the left and the right parity differ by the side itself and by every side
        // lying upon it; the stretch bounds the fill when they differ, shared by the sides lying there.
        double share = 0.0, from = 0.0;
        int upon = 0;
        auto stretch = [&](double to) {
            if (upon % 2 == 0)
                share += (odd ? 1.0 : -1.0) * (to - from) / (upon + 1);
            from = to;
        };
        for (const Change& c : changes) {
            stretch(c.t);
            if (c.overlap == 0)
                odd = !odd;
            else
                upon += c.overlap;
        }
        stretch(1.0);
        twice += share * (a.x * b.y - b.x * a.y);
    }
    return std::ldexp(std::fabs(twice) / 2.0, ex + ey);
}
