#include "dxf_hatch_pieces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <utility>

#include "foundation/geometry/ge_box.h"

namespace dxf_hatch_pieces {

using Loop = DxfHatchLoopPoints;
using Group = std::vector<Loop>;

// A cut is taken when each side weighs at most this share of the whole; parting along lines never deeper than
// this many times (each side being lighter, far fewer are ever needed).
constexpr double kLighter = 0.9;
constexpr int kDeepest = 64;
// Loops that stand apart are parted where the lighter side weighs at least this share of the whole.
constexpr double kEvenEnough = 0.25;

double Coord(const CGePoint& p, int axis) { return axis == 0 ? p.x : p.y; }

// What a group asks of a hatch, as the share of its points and of its loops a hatch holds.
double LoopWeight(const Loop& loop, const DxfHatchLimits& limits) {
    return static_cast<double>(loop.size()) / static_cast<double>(limits.points) +
           1.0 / static_cast<double>(limits.loops);
}

double Weight(const Group& g, const DxfHatchLimits& limits) {
    double w = 0.0;
    for (const Loop& loop : g)
        w += LoopWeight(loop, limits);
    return w;
}

bool Fits(const Group& g, const DxfHatchLimits& limits) {
    if (g.size() > limits.loops)
        return false;
    size_t points = 0;
    for (const Loop& loop : g)
        points += loop.size();
    return points <= limits.points;
}

// The axis along which the group's points spread the most first.
std::array<int, 2> AxesByExtent(const Group& g) {
    double low[2] = {HUGE_VAL, HUGE_VAL}, high[2] = {-HUGE_VAL, -HUGE_VAL};
    for (const Loop& loop : g)
        for (const CGePoint& p : loop)
            for (int a = 0; a < 2; ++a) {
                low[a] = std::min(low[a], Coord(p, a));
                high[a] = std::max(high[a], Coord(p, a));
            }
    return high[1] - low[1] > high[0] - low[0] ? std::array<int, 2>{1, 0} : std::array<int, 2>{0, 1};
}

// Parts the loops at a line across `axis` that none of them reaches across, where the sides weigh most
// evenly; false when no such line parts them evenly enough. The loops keep their order on each side.
bool PartAtGap(Group& g, int axis, const DxfHatchLimits& limits, Group& below, Group& above) {
    const size_t n = g.size();
    std::vector<double> low(n, HUGE_VAL), high(n, -HUGE_VAL);
    for (size_t i = 0; i < n; ++i)
        for (const CGePoint& p : g[i]) {
            low[i] = std::min(low[i], Coord(p, axis));
            high[i] = std::max(high[i], Coord(p, axis));
        }
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return low[a] < low[b]; });
    const double total = Weight(g, limits);
    double weight = 0.0, reach = -HUGE_VAL, best = 0.0;
    size_t at = 0;
    for (size_t k = 0; k + 1 < n; ++k) {
        weight += LoopWeight(g[order[k]], limits);
        reach = std::max(reach, high[order[k]]);
        const double lighter = std::min(weight, total - weight);
        if (reach < low[order[k + 1]] && lighter > best) {
            best = lighter;
            at = k + 1;
        }
    }
    if (at == 0 || best < kEvenEnough * total)
        return false;
    std::vector<bool> first(n, false);
    for (size_t k = 0; k < at; ++k)
        first[order[k]] = true;
    for (size_t i = 0; i < n; ++i)
        (first[i] ? below : above).push_back(std::move(g[i]));
    return true;
}

// Where the edge from a to b crosses the line at `c` across `axis`: the same point from either side, whichever
// way the edge runs.
CGePoint Crossing(CGePoint a, CGePoint b, int axis, double c) {
    if (Coord(a, axis) > Coord(b, axis))
        std::swap(a, b);
    const double t = (c - Coord(a, axis)) / (Coord(b, axis) - Coord(a, axis));
    CGePoint p{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    (axis == 0 ? p.x : p.y) = c;
    return p;
}

// The part of the loop on one side of the line at `c` across `axis` (`side` -1: at or below it, +1: at or
// above it), closed along the line: a point on that side has as many of the loop's sides around it as before,
// so that the even-odd fill of the parts on either side is the loop's own. Empty when the part has no area.
Loop ClipLoop(const Loop& loop, int axis, double c, int side) {
    Loop out;
    const size_t n = loop.size();
    auto offset = [&](const CGePoint& p) { return side * (Coord(p, axis) - c); };
    auto add = [&](const CGePoint& p) {
        if (out.empty() || out.back().x != p.x || out.back().y != p.y)
            out.push_back(p);
    };
    for (size_t i = 0; i < n; ++i) {
        const CGePoint& a = loop[i];
        const CGePoint& b = loop[i + 1 == n ? 0 : i + 1];
        const double da = offset(a), db = offset(b);
        if (da >= 0.0)
            add(a);
        if ((da > 0.0 && db < 0.0) || (da < 0.0 && db > 0.0))
            add(Crossing(a, b, axis, c));
    }
    while (out.size() > 1 && out.front().x == out.back().x && out.front().y == out.back().y)
        out.pop_back();
    // Along the line alone, or fewer than 3 points: no area.
    if (out.size() < 3 || std::all_of(out.begin(), out.end(), [&](const CGePoint& p) { return Coord(p, axis) == c; }))
        out.clear();
    return out;
}

// Parts the loops at the line across `axis` through the middle of their points, each loop cut there into
// its parts on either side; false when their points lie all on one line across that axis.
bool PartAcross(const Group& g, int axis, Group& below, Group& above) {
    std::vector<double> at;
    for (const Loop& loop : g)
        for (const CGePoint& p : loop)
            at.push_back(Coord(p, axis));
    if (at.empty())
        return false;
    const auto [lowest, highest] = std::minmax_element(at.begin(), at.end());
    const double low = *lowest, high = *highest;
    if (!(low < high))
        return false;
    auto middle = at.begin() + static_cast<std::ptrdiff_t>(at.size() / 2);
    std::nth_element(at.begin(), middle, at.end());
    double c = *middle;
    // A line on the group's edge would leave one side as it was.
    if (!(c > low && c < high))
        c = low + (high - low) / 2.0;
    if (!(c > low && c < high))
        return false;
    for (const Loop& loop : g) {
        for (const int side : {-1, 1}) {
            Loop part = ClipLoop(loop, axis, c, side);
            if (!part.empty())
                (side < 0 ? below : above).push_back(std::move(part));
        }
    }
    return true;
}

// The last resort for loops no line parts (they lie around one another, or cross one another everywhere):
// each loop whole, the larger first, in turn into groups of an even number of loops where the points allow.
// Loops nested in one another are thus parted between levels of the same parity: inside the innermost loop
// of a group its fill is empty, and the next group fills on as the whole would. A loop of more points than
// a hatch holds keeps points spread evenly along it.
void GroupByTurns(Group& g, const DxfHatchLimits& limits, std::vector<Group>& out) {
    std::vector<std::pair<double, size_t>> bySize;
    bySize.reserve(g.size());
    for (size_t i = 0; i < g.size(); ++i) {
        CGeLine box;
        PointsExtents(g[i].data(), g[i].size(), box);
        bySize.emplace_back(-(box.x2 - box.x1) * (box.y2 - box.y1), i);
    }
    std::stable_sort(bySize.begin(), bySize.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const size_t most = std::max<size_t>(2, limits.loops - limits.loops % 2);
    Group current;
    size_t points = 0;
    auto close = [&](bool even) {
        Loop carried;
        if (even && current.size() % 2 == 1 && current.size() > 1) {
            carried = std::move(current.back());
            current.pop_back();
        }
        out.push_back(std::move(current));
        current.clear();
        points = carried.size();
        if (!carried.empty())
            current.push_back(std::move(carried));
    };
    for (const auto& [size, i] : bySize) {
        Loop& loop = g[i];
        if (loop.size() > limits.points / 2) {
            const size_t step = (2 * loop.size() + limits.points - 1) / limits.points;
            Loop kept;
            for (size_t k = 0; k < loop.size(); k += step)
                kept.push_back(loop[k]);
            loop = std::move(kept);
        }
        if (current.size() >= most)
            close(false);
        else if (!current.empty() && points + loop.size() > limits.points)
            close(true);
        points += loop.size();
        current.push_back(std::move(loop));
    }
    if (!current.empty())
        out.push_back(std::move(current));
}

void Part(Group g, const DxfHatchLimits& limits, int depth, std::vector<Group>& out) {
    if (Fits(g, limits)) {
        if (!g.empty())
            out.push_back(std::move(g));
        return;
    }
    if (depth < kDeepest) {
        const std::array<int, 2> axes = AxesByExtent(g);
        for (const int axis : axes) {
            Group below, above;
            if (PartAtGap(g, axis, limits, below, above)) {
                Part(std::move(below), limits, depth + 1, out);
                Part(std::move(above), limits, depth + 1, out);
                return;
            }
        }
        const double whole = Weight(g, limits);
        for (const int axis : axes) {
            Group below, above;
            if (PartAcross(g, axis, below, above) && Weight(below, limits) <= kLighter * whole &&
                Weight(above, limits) <= kLighter * whole) {
                Group().swap(g);
                Part(std::move(below), limits, depth + 1, out);
                Part(std::move(above), limits, depth + 1, out);
                return;
            }
        }
    }
    GroupByTurns(g, limits, out);
}

}  // namespace dxf_hatch_pieces

std::vector<std::vector<DxfHatchLoopPoints>> DxfHatchPieces(std::vector<DxfHatchLoopPoints> loops,
                                                            const DxfHatchLimits& limits) {
    using namespace dxf_hatch_pieces;
    std::vector<Group> out;
    if (Fits(loops, limits)) {
        out.push_back(std::move(loops));
        return out;
    }
    // The engine takes no point at no number, nor a loop without points.
    for (Loop& loop : loops)
        std::erase_if(loop, [](const CGePoint& p) { return !std::isfinite(p.x) || !std::isfinite(p.y); });
    std::erase_if(loops, [](const Loop& loop) { return loop.empty(); });
    Part(std::move(loops), limits, 0, out);
    if (out.empty())
        out.emplace_back();
    return out;
}
