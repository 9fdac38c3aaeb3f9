// Filled loops as trapezoids: a sweep from the lowest vertex to the highest, slab by slab between the
// heights of the vertices, pairing the sides that cross each slab from left to right.
#include "foundation/geometry/polygon_trapezoids.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace {

// A side of a loop, from its lower end (x0, y0) to its upper end (x1, y1).
struct Side {
    double x0, y0, x1, y1;
};

double XAt(const Side& s, double y) {
    if (y <= s.y0)
        return s.x0;
    if (y >= s.y1)
        return s.x1;
    return s.x0 + (y - s.y0) * (s.x1 - s.x0) / (s.y1 - s.y0);
}

// Where a side crosses a slab: its x at the slab's bottom and top.
struct Crossing {
    uint32_t side;
    double low, high;
};

// Sides crossing each other split a slab at most this often (deeper, the slab is taken as it is).
constexpr int kMaxSplits = 48;

class Sweep {
public:
    explicit Sweep(const std::vector<Side>& sides) : sides_(sides) {}

    // The trapezoids of the slab from `bottom` to `top`, crossed by the `active` sides.
    void Slab(double bottom, double top, const std::vector<uint32_t>& active, int depth) {
        std::vector<Crossing> c;
        c.reserve(active.size());
        for (uint32_t s : active)
            c.push_back({s, XAt(sides_[s], bottom), XAt(sides_[s], top)});
        std::sort(c.begin(), c.end(), [](const Crossing& a, const Crossing& b) {
            const double am = a.low + a.high, bm = b.low + b.high;
            return am != bm ? am < bm : a.side < b.side;
        });
        if (depth < kMaxSplits) {
            for (size_t i = 0; i + 1 < c.size(); ++i) {
                const double y = CrossingHeight(c[i], c[i + 1], bottom, top);
                if (y > bottom && y < top) {
                    Slab(bottom, y, active, depth + 1);
                    Slab(y, top, active, depth + 1);
                    return;
                }
            }
        }
        // Even-odd: inside between the first and second side, the third and fourth, and so on.
        for (size_t i = 0; i + 1 < c.size(); i += 2)
            Add(c[i], c[i + 1], bottom, top);
        open_.swap(next_);
        next_.clear();
    }

    // No side crosses the slab from `bottom` on: nothing can be extended across it.
    void Gap() { open_.clear(); }

    std::vector<CGeTrapezoid> out;

private:
    // The height inside the slab where two sides, in this order at mid-height, change places; NaN when they
    // keep their order over the whole slab.
    static double CrossingHeight(const Crossing& a, const Crossing& b, double bottom, double top) {
        const double scale = std::max({1.0, std::fabs(a.low), std::fabs(a.high), std::fabs(b.low), std::fabs(b.high)});
        const double tolerance = 1e-12 * scale;
        if (a.low <= b.low + tolerance && a.high <= b.high + tolerance)
            return std::nan("");
        const double slope = (a.high - a.low) - (b.high - b.low);
        if (slope == 0.0)
            return std::nan("");
        const double t = (b.low - a.low) / slope;
        const double y = bottom + t * (top - bottom);
        // A crossing on the slab's edge, or too close to it to make a slab of its own, splits nothing.
        const double margin = 1e-12 * std::max({1.0, std::fabs(bottom), std::fabs(top)});
        return y > bottom + margin && y < top - margin ? y : std::nan("");
    }

    void Add(const Crossing& left, const Crossing& right, double bottom, double top) {
        if (right.low <= left.low && right.high <= left.high)
            return;  // no width: two sides on each other
        const uint64_t key = (uint64_t{left.side} << 32) | right.side;
        // The same two sides bounded the trapezoid just below: it grows instead of a new one starting.
        const auto below = open_.find(key);
        if (below != open_.end() && out[below->second].top == bottom) {
            CGeTrapezoid& t = out[below->second];
            t.top = top;
            t.topLeft = left.high;
            t.topRight = right.high;
            next_[key] = below->second;
            return;
        }
        out.push_back({bottom, top, left.low, right.low, left.high, right.high});
        next_[key] = out.size() - 1;
    }

    const std::vector<Side>& sides_;
    std::unordered_map<uint64_t, size_t> open_;  // trapezoids ending at the bottom of the current slab
    std::unordered_map<uint64_t, size_t> next_;  // those ending at its top
};

}  // namespace

std::vector<CGeTrapezoid> EvenOddTrapezoids(std::span<const std::vector<CGePoint>> loops) {
    std::vector<Side> sides;
    std::vector<double> heights;
    for (const std::vector<CGePoint>& loop : loops) {
        for (const CGePoint& p : loop)
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                return {};
        if (loop.size() < 3)
            continue;
        for (size_t i = 0; i < loop.size(); ++i) {
            const CGePoint& p = loop[i];
            const CGePoint& q = loop[(i + 1) % loop.size()];
            if (p.y == q.y)
                continue;
            sides.push_back(p.y < q.y ? Side{p.x, p.y, q.x, q.y} : Side{q.x, q.y, p.x, p.y});
            heights.push_back(p.y);
            heights.push_back(q.y);
        }
    }
    if (sides.size() < 2 || sides.size() > UINT32_MAX)
        return {};
    std::sort(heights.begin(), heights.end());
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
    std::vector<uint32_t> byBottom(sides.size());
    for (uint32_t i = 0; i < byBottom.size(); ++i)
        byBottom[i] = i;
    std::sort(byBottom.begin(), byBottom.end(), [&](uint32_t a, uint32_t b) { return sides[a].y0 < sides[b].y0; });

    Sweep sweep(sides);
    std::vector<uint32_t> active;
    size_t next = 0;
    for (size_t k = 0; k + 1 < heights.size(); ++k) {
        const double bottom = heights[k], top = heights[k + 1];
        std::erase_if(active, [&](uint32_t s) { return sides[s].y1 <= bottom; });
        for (; next < byBottom.size() && sides[byBottom[next]].y0 <= bottom; ++next)
            active.push_back(byBottom[next]);
        if (active.size() < 2)
            sweep.Gap();
        else
            sweep.Slab(bottom, top, active, 0);
    }
    return std::move(sweep.out);
}
