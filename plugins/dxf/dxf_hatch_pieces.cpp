#include "dxf_hatch_pieces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <utility>

#include "dxf_fill_pieces.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/point_rounding.h"
#include "foundation/geometry/polygon_trapezoids.h"

namespace dxf_hatch_pieces {

using Loop = DxfHatchLoopPoints;
using Group = std::vector<Loop>;

// A cut is taken when each side weighs at most this share of the whole; parting along lines never deeper than
// this many times (each side being lighter, far fewer are ever needed).
constexpr double kLighter = 0.9;
constexpr int kDeepest = 64;
// Loops that stand apart are parted where the lighter side weighs at least this share of the whole.
constexpr double kEvenEnough = 0.25;
// A slanted line is taken without asking further directions where the lighter side weighs this share at least.
constexpr double kNearlyEven = 0.4;
// What cutting loops may add, at the most, to the weight of all groups, in shares of the loops' own weight.
constexpr double kExtraWeight = 2.0;
// What tiles may add, at the most, in shares of the square of the loops' weight: loops crossing one another
// all over fill cells in the square of their number.
constexpr double kTileWeight = 4.0;
// A tile is taken weighing up to this share of the whole more than the whole (cut loops take more points).
constexpr double kTileHeavier = 1.1;

// Boxes nested but for this share of their size are taken as nested.
constexpr double kNestedBoxes = 1e-4;

double Coord(const CGePoint& p, int axis) { return axis == 0 ? p.x : p.y; }

// A quarter of a box's area, from its halved sides: never a value of no number, whatever the box (a flat box
// 1e308 long is 0, not infinity times 0).
double QuarterArea(const CGeLine& b) { return (b.x2 / 2.0 - b.x1 / 2.0) * (b.y2 / 2.0 - b.y1 / 2.0); }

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

// The box of the group's points: the lowest and the highest value along each axis.
void BoxOf(const Group& g, double (&low)[2], double (&high)[2]) {
    low[0] = low[1] = HUGE_VAL;
    high[0] = high[1] = -HUGE_VAL;
    for (const Loop& loop : g)
        for (const CGePoint& p : loop)
            for (int a = 0; a < 2; ++a) {
                low[a] = std::min(low[a], Coord(p, a));
                high[a] = std::max(high[a], Coord(p, a));
            }
}

// The axis along which the group's points spread the most first.
std::array<int, 2> AxesByExtent(const Group& g) {
    double low[2], high[2];
    BoxOf(g, low, high);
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
    // A loop that reaches from the lowest value to the highest (an outline about the others) leaves no gap.
    const double lowest = *std::min_element(low.begin(), low.end());
    const double highest = *std::max_element(high.begin(), high.end());
    for (size_t i = 0; i < n; ++i)
        if (low[i] == lowest && high[i] == highest)
            return false;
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

// Strips across `axis` between the lines at `cuts` (ascending), edges included: strip s lies from cuts[s - 1]
// to cuts[s], the first and the last open on their outer side. Axis 2 is the slanted one along `normal`, each
// point's value along it the same wherever it is asked.
struct Strips {
    int axis = 0;
    CGePoint normal{};
    std::vector<double> cuts;

    double Value(const CGePoint& p) const {
        return axis == 2 ? Slanted(normal, p) : Coord(p, axis);
    }
    static double Slanted(const CGePoint& normal, const CGePoint& p) {
        const double x = normal.x * p.x;
        const double y = normal.y * p.y;
        return x + y;
    }
    // Where the edge from a to b crosses the line at `c`: the same point from either side, whichever way the
    // edge runs; on the line exactly across x or y.
    CGePoint Crossing(CGePoint a, CGePoint b, double c) const {
        double va = Value(a), vb = Value(b);
        if (va > vb) {
            std::swap(a, b);
            std::swap(va, vb);
        }
        const double t = (c - va) / (vb - va);
        CGePoint p{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
        if (axis < 2)
            (axis == 0 ? p.x : p.y) = c;
        return p;
    }

    size_t Count() const { return cuts.size() + 1; }
    // The first and the last strip a value lies in (two on a cut): the cuts below it, and those at it or below.
    size_t First(double v) const {
        return static_cast<size_t>(std::lower_bound(cuts.begin(), cuts.end(), v) - cuts.begin());
    }
    size_t Last(double v) const {
        return static_cast<size_t>(std::upper_bound(cuts.begin(), cuts.end(), v) - cuts.begin());
    }
    // Calls `at(strip, point)` for each point the parts of the loop in the strips take, in the loop's order:
    // each of its points in the strips it lies in, and where an edge crosses a cut, the crossing in the strip
    // it leaves and in the one it enters.
    template <class At>
    void Walk(const Loop& loop, At&& at) const {
        const size_t n = loop.size();
        for (size_t i = 0; i < n; ++i) {
            const CGePoint& a = loop[i];
            const CGePoint& b = loop[i + 1 == n ? 0 : i + 1];
            const double va = Value(a), vb = Value(b);
            for (size_t strip = First(va), last = Last(va); strip <= last; ++strip)
                at(strip, a);
            if (va < vb) {
                for (size_t j = Last(va), end = First(vb); j < end; ++j) {
                    const CGePoint p = Crossing(a, b, cuts[j]);
                    at(j, p);
                    at(j + 1, p);
                }
            } else if (vb < va) {
                for (size_t j = First(va), end = Last(vb); j > end; --j) {
                    const CGePoint p = Crossing(a, b, cuts[j - 1]);
                    at(j, p);
                    at(j - 1, p);
                }
            }
        }
    }
};

// The parts of the loop in the strips, each closed along the strip's lines where it leaves it (as clipping it
// by each of the strip's two sides gives it): a point in the strip has as many of the loop's sides around it
// as before, so that the even-odd fills of the parts are the loop's own, strip by strip. A part with no area
// is left empty.
void ClipToStrips(const Loop& loop, const Strips& strips, std::vector<Loop>& parts) {
    parts.assign(strips.Count(), Loop{});
    strips.Walk(loop, [&](size_t strip, const CGePoint& p) {
        Loop& part = parts[strip];
        if (part.empty() || part.back().x != p.x || part.back().y != p.y)
            part.push_back(p);
    });
    for (size_t strip = 0; strip < parts.size(); ++strip) {
        Loop& part = parts[strip];
        while (part.size() > 1 && part.front().x == part.back().x && part.front().y == part.back().y)
            part.pop_back();
        // Along one of the strip's lines alone, or fewer than 3 points: no area.
        auto along = [&](size_t j) {
            return std::all_of(part.begin(), part.end(),
                               [&](const CGePoint& p) { return strips.Value(p) == strips.cuts[j]; });
        };
        if (part.size() < 3 || (strip > 0 && along(strip - 1)) || (strip + 1 < parts.size() && along(strip)))
            part.clear();
    }
}

// `count` strips across `axis` between lines through the loops' points, each with as many points; none (no
// cut) when the points lie all on one line across that axis.
Strips StripsOf(const Group& g, int axis, size_t count) {
    Strips strips;
    strips.axis = axis;
    std::vector<double> at;
    for (const Loop& loop : g)
        for (const CGePoint& p : loop)
            at.push_back(Coord(p, axis));
    if (at.empty())
        return strips;
    const auto [lowest, highest] = std::minmax_element(at.begin(), at.end());
    const double low = *lowest, high = *highest;
    if (!(low < high))
        return strips;
    // The values that part the points evenly, found by halving ranges of them.
    count = std::clamp<size_t>(count, 2, at.size());
    std::vector<double>& cuts = strips.cuts;
    const auto select = [&](auto&& self, size_t from, size_t to, size_t first, size_t last) -> void {
        if (first > last)
            return;
        const size_t k = first + (last - first) / 2;
        const size_t at_k = at.size() * k / count;
        std::nth_element(at.begin() + static_cast<std::ptrdiff_t>(from), at.begin() + static_cast<std::ptrdiff_t>(at_k),
                         at.begin() + static_cast<std::ptrdiff_t>(to));
        cuts.push_back(at[at_k]);
        if (k > first)
            self(self, from, at_k, first, k - 1);
        self(self, at_k + 1, to, k + 1, last);
    };
    select(select, 0, at.size(), 1, count - 1);
    std::sort(cuts.begin(), cuts.end());
    // A line on the group's edge would leave a strip empty.
    std::erase_if(cuts, [&](double c) { return !(c > low && c < high); });
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    if (cuts.empty() && low + (high - low) / 2.0 > low && low + (high - low) / 2.0 < high)
        cuts.push_back(low + (high - low) / 2.0);
    return strips;
}

// What the parts of the loops in each strip would weigh, counted without making them: a loop reaches every
// strip between the first and the last its points lie in. Empty once they weigh more than `most` together.
std::vector<double> StripWeights(const Group& g, const Strips& strips, const DxfHatchLimits& limits, double most) {
    std::vector<double> weights(strips.Count(), 0.0);
    const double point = 1.0 / static_cast<double>(limits.points), loop = 1.0 / static_cast<double>(limits.loops);
    double sum = 0.0;
    for (const Loop& each : g) {
        if (sum > most)
            return {};
        size_t first = strips.Count(), last = 0;
        strips.Walk(each, [&](size_t strip, const CGePoint&) {
            weights[strip] += point;
            sum += point;
            first = std::min(first, strip);
            last = std::max(last, strip);
        });
        for (size_t strip = first; strip <= last && strip < strips.Count(); ++strip) {
            weights[strip] += loop;
            sum += loop;
        }
    }
    return weights;
}

// Parts the loops in the strips, each loop cut into its parts there.
std::vector<Group> PartInStrips(const Group& g, const Strips& strips) {
    std::vector<Group> out(strips.Count());
    std::vector<Loop> parts;
    for (const Loop& loop : g) {
        ClipToStrips(loop, strips, parts);
        for (size_t s = 0; s < parts.size(); ++s)
            if (!parts[s].empty())
                out[s].push_back(std::move(parts[s]));
    }
    return out;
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
        bySize.emplace_back(-QuarterArea(box), i);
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

// Whether each loop's box lies within the box of the next larger one (squares nested at a shared corner,
// rings about one centre), within kNestedBoxes of the inner box's size (a file that rounds its points moves
// their corners a little across one another): loops nested so go by turns, which fills them as their exact
// twins but for slivers, where joined at a shared corner they would make one loop that no line parts.
bool EachWithinTheNext(const Group& g) {
    std::vector<CGeLine> boxes(g.size());
    for (size_t i = 0; i < g.size(); ++i)
        PointsExtents(g[i].data(), g[i].size(), boxes[i]);
    std::sort(boxes.begin(), boxes.end(),
              [](const CGeLine& a, const CGeLine& b) { return QuarterArea(a) > QuarterArea(b); });
    for (size_t i = 1; i < boxes.size(); ++i) {
        const CGeLine& outer = boxes[i - 1];
        const CGeLine& inner = boxes[i];
        const double margin = 2.0 * kNestedBoxes * std::max(inner.x2 / 2.0 - inner.x1 / 2.0, inner.y2 / 2.0 - inner.y1 / 2.0);
        if (!(inner.x1 >= outer.x1 - margin && inner.y1 >= outer.y1 - margin && inner.x2 <= outer.x2 + margin &&
              inner.y2 <= outer.y2 + margin))
            return false;
    }
    return true;
}

// A vertex as a key of the loops' vertices, by its exact coordinates.
struct VertexKey {
    double x, y;
    bool operator==(const VertexKey&) const = default;
};
struct VertexHash {
    size_t operator()(const VertexKey& k) const { return std::hash<double>()(k.x) * 31 + std::hash<double>()(k.y); }
};

// Loops that share a vertex joined into one loop that passes there once for each: the loop runs round the
// first, and where it meets a vertex another loop shares, round that one from there and back to it before it
// goes on. The joined loop has the sides of the loops it joins, no more and no less, so that its even-odd fill
// is theirs: a fan of wedges meeting at its tip, which no line but one through the tip parts, becomes one loop.
// The points that differ by rounding must have been made one (as the parting does before it starts): the tips
// of a fan a rounding file wrote are joined too.
Group JoinAtSharedVertices(Group g) {
    using Key = VertexKey;
    using Hash = VertexHash;
    // Each vertex with the loops (and places in them) that pass there; a vertex's list is emptied once taken.
    std::unordered_map<Key, std::vector<std::pair<size_t, size_t>>, Hash> at;
    for (size_t k = 0; k < g.size(); ++k)
        for (size_t i = 0; i < g[k].size(); ++i)
            at[Key{g[k][i].x, g[k][i].y}].emplace_back(k, i);
    // A tree of loops from each loop not yet reached: a loop hangs from the place of its parent where it is
    // first met, entered at its own place there. `hung[k]`: the loops hanging from loop k, by the step of its
    // round at which they are met (a root's round takes steps 0 to n - 1 from its entry, a hanging loop's
    // steps 1 to n, ending at its entry again).
    std::vector<bool> reached(g.size(), false);
    std::vector<size_t> entry(g.size(), 0);
    std::vector<std::vector<std::pair<size_t, size_t>>> hung(g.size());
    std::vector<size_t> roots, queue;
    for (size_t root = 0; root < g.size(); ++root) {
        if (reached[root])
            continue;
        reached[root] = true;
        roots.push_back(root);
        queue.assign(1, root);
        while (!queue.empty()) {
            const size_t k = queue.back();
            queue.pop_back();
            const size_t n = g[k].size();
            for (size_t i = 0; i < n; ++i) {
                auto found = at.find(Key{g[k][i].x, g[k][i].y});
                for (const auto& [other, place] : found->second)
                    if (!reached[other]) {
                        reached[other] = true;
                        entry[other] = place;
                        const size_t step = (i + n - entry[k]) % n;
                        hung[k].emplace_back(step == 0 && k != root ? n : step, other);
                        queue.push_back(other);
                    }
                found->second.clear();
            }
        }
    }
    for (auto& h : hung)
        std::sort(h.begin(), h.end());
    Group out;
    struct Round {
        size_t loop, step, next;  // the loop, its step, its next hanging loop
        bool passed;              // the step's vertex is in the joined loop
    };
    std::vector<Round> rounds;
    for (const size_t root : roots) {
        Loop& joined = out.emplace_back();
        rounds.assign(1, Round{root, 0, 0, false});
        while (!rounds.empty()) {
            Round& r = rounds.back();
            const size_t n = g[r.loop].size();
            if (r.step == (rounds.size() == 1 ? n : n + 1)) {
                rounds.pop_back();
                continue;
            }
            if (!r.passed) {
                joined.push_back(g[r.loop][(entry[r.loop] + r.step) % n]);
                r.passed = true;
            }
            const auto& h = hung[r.loop];
            if (r.next < h.size() && h[r.next].first == r.step) {
                const size_t child = h[r.next++].second;
                rounds.push_back(Round{child, 1, 0, false});
                continue;
            }
            ++r.step;
            r.passed = false;
        }
    }
    return out;
}

// `extra`: what cutting loops into strips may still add to the weight of all groups, and `tiles` what cutting
// them into tiles may add, so that loops that cross one another everywhere (each cut would cut them all) cost
// in line with what their fill holds.
struct Budget {
    double extra = 0.0;
    double tiles = 0.0;
};

// The loops in the four tiles that lines across x and y through the middle of their box make, each loop cut
// into its parts there; none where the box is flat.
std::vector<Group> PartInTiles(const Group& g) {
    double low[2], high[2];
    BoxOf(g, low, high);
    Strips across[2];
    for (int a = 0; a < 2; ++a) {
        const double middle = low[a] + (high[a] - low[a]) / 2.0;
        if (!(middle > low[a] && middle < high[a]))
            return {};
        across[a].axis = a;
        across[a].cuts.assign(1, middle);
    }
    std::vector<Group> tiles;
    for (Group& half : PartInStrips(g, across[0]))
        for (Group& tile : PartInStrips(half, across[1]))
            tiles.push_back(std::move(tile));
    return tiles;
}

// Lines along the longest edge of one of a few loops spread through the group, slanted (lines across x and y
// were tried before), put where at most one loop reaches across them: between slats along a diagonal, or
// through the centre between spokes about it, they cut the outline alone, where tiles would cut each long thin
// loop many times. The direction is the one whose best line parts the sides most evenly with the fewest loops
// across, the loops in the middle of the group asked first and the search ended at a line that parts them
// nearly evenly (each direction asked once); along it, lines at such gaps part the loops into strips of about
// half what a hatch holds each (one line where no other gap is found, as through the centre of spokes), the
// loops reaching across cut there. None where no such line parts them evenly enough.
std::vector<Group> PartAtSlantedGap(const Group& g, const DxfHatchLimits& limits) {
    const size_t n = g.size();
    constexpr size_t kSamples = 8;
    if (n < 2)
        return {};
    const double total = Weight(g, limits);
    // One loop at most reaches across a line (the outline about slats or spokes): the sides two loops cut on
    // one line would take would lie a rounding apart, and the fill between them is nobody's.
    constexpr size_t mostCrossed = 1;
    // A line at `at` along the direction: the weight of the loops wholly below it, and how many reach across.
    struct Gap {
        double at = 0.0, below = 0.0;
        size_t crossed = 0;
    };
    struct Best {
        CGePoint normal{};
        double lighter = 0.0;
        size_t crossed = 0;
        std::vector<Gap> gaps;
        Gap gap;
        bool found = false;
    } best;
    std::vector<std::pair<double, double>> lows(n), highs(n);  // (value, weight), by value
    std::vector<Gap> gaps;
    std::vector<CGePoint> asked;
    const size_t samples = std::min(kSamples, n);
    // The middle first, then the middles of the halves on each side, and so on.
    constexpr size_t kOrder[kSamples] = {4, 2, 6, 1, 3, 5, 7, 0};
    for (const size_t sample : kOrder) {
        if (sample >= samples)
            continue;
        const Loop& loop = g[sample * n / samples];
        CGePoint along{};
        double longest = 0.0;
        for (size_t i = 0; i < loop.size(); ++i) {
            const CGePoint& a = loop[i];
            const CGePoint& b = loop[i + 1 == loop.size() ? 0 : i + 1];
            const double dx = b.x - a.x, dy = b.y - a.y, length = dx * dx + dy * dy;
            if (length > longest) {
                longest = length;
                along = {dx, dy};
            }
        }
        if (along.x == 0.0 || along.y == 0.0 || !std::isfinite(longest))
            continue;
        const CGePoint normal{-along.y, along.x};
        // Parallel edges give the same lines.
        if (std::any_of(asked.begin(), asked.end(),
                        [&](const CGePoint& a) { return a.x * normal.y == a.y * normal.x; }))
            continue;
        asked.push_back(normal);
        for (size_t k = 0; k < n; ++k) {
            double low = HUGE_VAL, high = -HUGE_VAL;
            for (const CGePoint& p : g[k]) {
                const double v = Strips::Slanted(normal, p);
                low = std::min(low, v);
                high = std::max(high, v);
            }
            const double w = LoopWeight(g[k], limits);
            lows[k] = {low, w};
            highs[k] = {high, w};
        }
        std::sort(lows.begin(), lows.end());
        std::sort(highs.begin(), highs.end());
        // Between each value a loop ends at and the next value any loop reaches: the loops ended below, those
        // starting above, the others reaching across.
        gaps.clear();
        double below = 0.0, above = total, lighter = 0.0;
        size_t started = 0, fewest = n;
        Gap chosen;
        for (size_t h = 0; h < n; ++h) {
            below += highs[h].second;
            const double from = highs[h].first;
            const double to = h + 1 < n ? highs[h + 1].first : HUGE_VAL;
            while (started < n && lows[started].first <= from) {
                above -= lows[started].second;
                ++started;
            }
            if (started == n)
                break;
            const double next = std::min(to, lows[started].first);
            const double at = from + (next - from) / 2.0;
            const size_t crossed = started - (h + 1);
            if (!(at > from && at < next) || crossed > mostCrossed)
                continue;
            gaps.push_back(Gap{at, below, crossed});
            const double even = std::min(below, above);
            if (even >= kEvenEnough * total && (crossed < fewest || (crossed == fewest && even > lighter))) {
                fewest = crossed;
                lighter = even;
                chosen = gaps.back();
            }
        }
        if (fewest < n &&
            (!best.found || fewest < best.crossed || (fewest == best.crossed && lighter > best.lighter))) {
            best.normal = normal;
            best.lighter = lighter;
            best.crossed = fewest;
            best.gap = chosen;
            best.gaps.swap(gaps);
            best.found = true;
            if (lighter >= kNearlyEven * total)
                break;
        }
    }
    if (!best.found)
        return {};
    Strips strips;
    strips.axis = 2;
    strips.normal = best.normal;
    // A line at each gap past which about half what a hatch holds more lies below.
    const double step = total / std::ceil(2.0 * total);
    double last = 0.0;
    for (const Gap& gap : best.gaps)
        if (gap.below - last >= step && total - gap.below >= step / 2.0) {
            strips.cuts.push_back(gap.at);
            last = gap.below;
        }
    for (int turn = 0; turn < 2; ++turn) {
        if (turn == 1)
            strips.cuts.assign(1, best.gap.at);
        std::vector<Group> parts = PartInStrips(g, strips);
        if (strips.cuts.empty() || std::any_of(parts.begin(), parts.end(), [&](const Group& part) {
                return Weight(part, limits) > kLighter * total;
            }))
            continue;
        return parts;
    }
    return {};
}

size_t PointCount(const Group& g) {
    size_t points = 0;
    for (const Loop& loop : g)
        points += loop.size();
    return points;
}

// A group of loops nested by turns, halved again, the larger loops first, into groups of an even number of
// loops while its fill would take more pieces than the export writes for it (DxfFillPieceLimit): nests a
// rounding file wrote with their sides crossing one another near a shared corner (squares far smaller than the
// rounding at a corner shared by squares far larger) cross in the square of their number.
void AddNestedByTurns(Group group, std::vector<Group>& out) {
    bool tooMany = false;
    if (group.size() >= 4)
        EvenOddTrapezoids(group, DxfFillPieceLimit(PointCount(group)), tooMany);
    if (!tooMany) {
        out.push_back(std::move(group));
        return;
    }
    const size_t half = group.size() / 2 - group.size() / 2 % 2;
    Group smaller(std::make_move_iterator(group.begin() + static_cast<std::ptrdiff_t>(half)),
                  std::make_move_iterator(group.end()));
    group.resize(half);
    AddNestedByTurns(std::move(group), out);
    AddNestedByTurns(std::move(smaller), out);
}

// Loops nested in one another by turns (GroupByTurns), each group as AddNestedByTurns takes it.
void GroupNestByTurns(Group& g, const DxfHatchLimits& limits, std::vector<Group>& out) {
    std::vector<Group> groups;
    GroupByTurns(g, limits, groups);
    for (Group& group : groups)
        AddNestedByTurns(std::move(group), out);
}

// The point the most loops pass through, and how many pass there.
struct Meeting {
    size_t loops = 0;
    CGePoint centre{};
};

// The points with their loops in order, each run of one point counting the loops it holds.
Meeting MostLoopsAtOnePoint(const Group& g) {
    struct Passing {
        double x, y;
        size_t loop;
        auto operator<=>(const Passing&) const = default;
    };
    std::vector<Passing> passing;
    passing.reserve(PointCount(g));
    for (size_t k = 0; k < g.size(); ++k)
        for (const CGePoint& p : g[k])
            passing.push_back(Passing{p.x, p.y, k});
    std::sort(passing.begin(), passing.end());
    Meeting most;
    for (size_t i = 0; i < passing.size();) {
        size_t loops = 1, j = i + 1;
        for (; j < passing.size() && passing[j].x == passing[i].x && passing[j].y == passing[i].y; ++j)
            loops += passing[j].loop != passing[j - 1].loop ? 1 : 0;
        if (loops > most.loops)
            most = Meeting{loops, {passing[i].x, passing[i].y}};
        i = j;
    }
    return most;
}

// Loops that meet at one point (a fan of wedges about their tips), parted in two by a line through that point
// that passes between them, so that it cuts only the loops around the point (the outline about the fan): where
// the loops joined there would hold more points than a hatch, lines across x or y would cut that one loop over
// and over. The line leaves about as much on each side; none where no line through the point parts the loops
// evenly enough, or where fewer than `fewest` loops (and never fewer than three) meet at one point. The points
// that differ by rounding must have been made one, as where the loops are joined; `meeting` is where the most
// loops meet.
std::vector<Group> PartThroughSharedPoint(const Group& g, const DxfHatchLimits& limits, size_t fewest,
                                          const Meeting& meeting) {
    constexpr double kTurn = 6.283185307179586;
    constexpr double kHalfTurn = kTurn / 2.0;
    constexpr double kNarrower = 1e-9;
    const CGePoint centre = meeting.centre;
    if (meeting.loops < std::max<size_t>(fewest, 3))
        return {};
    // Each loop that lies within a turn of less than half about the centre, as the directions from the centre
    // `from` to `from` + `span` (radians, `from` in [0, 2 pi)); the others lie around the centre and are cut.
    struct Cone {
        double from, span, weight;
    };
    std::vector<Cone> cones;
    for (const Loop& loop : g) {
        bool first = true, around = false;
        double reference = 0.0, low = 0.0, high = 0.0;
        for (const CGePoint& p : loop) {
            if (p.x == centre.x && p.y == centre.y)
                continue;
            const double a = std::atan2(p.y - centre.y, p.x - centre.x);
            if (first) {
                reference = a;
                first = false;
            }
            const double d = std::remainder(a - reference, kTurn);
            low = std::min(low, d);
            high = std::max(high, d);
            around = around || !(high - low < kHalfTurn);
        }
        if (first || around)
            continue;
        double from = std::fmod(reference + low, kTurn);
        if (from < 0.0)
            from += kTurn;
        cones.push_back(Cone{from, high - low, LoopWeight(loop, limits)});
    }
    if (cones.size() < 2)
        return {};
    // A line through the centre in the direction t (in [0, pi)) cuts a cone when t or t + pi lies within it:
    // when t lies within the cone taken modulo a half turn. Between each two ends of such cones, in order, the
    // cones that the lines there cut stay the same; the middle of each stretch where they cut one at most (the
    // loop the parting before cut through the centre) is a line to try.
    std::vector<std::pair<double, int>> ends;
    for (const Cone& c : cones) {
        // A cone a little narrower, so that cones side by side, or over one another by a rounding, leave a
        // line between them (which cuts a sliver off one at most).
        const double from = std::fmod(c.from + kNarrower, kHalfTurn);
        const double to = from + std::max(0.0, c.span - 2.0 * kNarrower);
        ends.emplace_back(from, 1);
        if (to <= kHalfTurn) {
            ends.emplace_back(to, -1);
        } else {
            ends.emplace_back(kHalfTurn, -1);
            ends.emplace_back(0.0, 1);
            ends.emplace_back(to - kHalfTurn, -1);
        }
    }
    std::sort(ends.begin(), ends.end());
    std::vector<std::pair<double, int>> lines;  // the direction, and how many cones it cuts
    int cut = 0;
    double last = 0.0;
    for (const auto& [at, change] : ends) {
        if (at > last && cut <= 1)
            lines.emplace_back(last + (at - last) / 2.0, cut);
        cut += change;
        last = std::max(last, at);
    }
    if (kHalfTurn > last && cut <= 1)
        lines.emplace_back(last + (kHalfTurn - last) / 2.0, cut);
    // The cones on the side of the directions t to t + pi: those that start there (each lies on one side).
    std::sort(cones.begin(), cones.end(), [](const Cone& a, const Cone& b) { return a.from < b.from; });
    std::vector<double> before(cones.size() + 1, 0.0);
    for (size_t i = 0; i < cones.size(); ++i)
        before[i + 1] = before[i] + cones[i].weight;
    const auto startingBelow = [&](double a) {
        return before[static_cast<size_t>(
            std::lower_bound(cones.begin(), cones.end(), a, [](const Cone& c, double v) { return c.from < v; }) -
            cones.begin())];
    };
    const double total = before.back();
    // The line that cuts the fewest cones, of those that leave the lighter side heavy enough, and of those
    // the most even.
    const double enough = kEvenEnough * Weight(g, limits);
    double best = 0.0, bestLine = 0.0;
    int bestCut = 2;
    for (const auto& [t, cuts] : lines) {
        const double side = startingBelow(t + kHalfTurn) - startingBelow(t);
        const double lighter = std::min(side, total - side);
        if (lighter >= enough && (cuts < bestCut || (cuts == bestCut && lighter > best))) {
            best = lighter;
            bestLine = t;
            bestCut = cuts;
        }
    }
    if (bestCut > 1)
        return {};
    Strips strips;
    strips.axis = 2;
    strips.normal = {-std::sin(bestLine), std::cos(bestLine)};
    strips.cuts.assign(1, Strips::Slanted(strips.normal, centre));
    std::vector<Group> parts = PartInStrips(g, strips);
    if (std::any_of(parts.begin(), parts.end(), [](const Group& part) { return part.empty(); }))
        return {};
    return parts;
}

// What the parting of a group knows of it from the partings above. `joined`: its loops that share vertices
// were joined already. `slanted`: it was cut along slanted lines between its loops (spokes, slats), which its
// own parting then tries first, before the partings that such loops defeat. `apart`: no two of the loops it was
// cut from share a point, so that neither joining them nor parting them through a shared point is tried. Its
// points that differ by rounding were made one before the parting started, which the parts cut from it keep
// (a crossing of a line is the same point from either side).
struct Branch {
    bool joined = false;
    bool slanted = false;
    bool apart = false;
};

void Part(Group g, const DxfHatchLimits& limits, int depth, Budget& budget, Branch branch, std::vector<Group>& out);

// The parts of a fan parted through its shared point (their points made one already): each joined there where
// that fits a hatch, else parted through the point again, and parted as any loops are where neither serves.
void PartFan(Group g, const DxfHatchLimits& limits, int depth, Budget& budget, std::vector<Group>& out) {
    if (Fits(g, limits)) {
        if (!g.empty())
            out.push_back(std::move(g));
        return;
    }
    if (depth < kDeepest) {
        if (PointCount(g) <= limits.points) {
            if (Group together = JoinAtSharedVertices(g); Fits(together, limits)) {
                out.push_back(std::move(together));
                return;
            }
        } else if (std::vector<Group> halves = PartThroughSharedPoint(g, limits, 0, MostLoopsAtOnePoint(g));
                   !halves.empty()) {
            Group().swap(g);
            for (Group& half : halves)
                PartFan(std::move(half), limits, depth + 1, budget, out);
            return;
        }
    }
    Part(std::move(g), limits, depth + 1, budget, Branch{}, out);
}

// Each of the parts parted in turn, each given up once parted.
void PartEach(std::vector<Group>& parts, const DxfHatchLimits& limits, int depth, Budget& budget, Branch branch,
              std::vector<Group>& out) {
    for (Group& part : parts)
        Part(std::move(part), limits, depth, budget, branch, out);
}

void Part(Group g, const DxfHatchLimits& limits, int depth, Budget& budget, Branch branch, std::vector<Group>& out) {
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
                Part(std::move(below), limits, depth + 1, budget, branch, out);
                Part(std::move(above), limits, depth + 1, budget, branch, out);
                return;
            }
        }
        // Slats along a diagonal, spokes about a centre: parted between them by slanted lines, each part then
        // parted so first.
        const auto partSlanted = [&] {
            std::vector<Group> slanted = PartAtSlantedGap(g, limits);
            if (slanted.empty())
                return false;
            Group().swap(g);
            Branch parts = branch;
            parts.slanted = true;
            PartEach(slanted, limits, depth + 1, budget, parts, out);
            return true;
        };
        if (branch.slanted && partSlanted())
            return;
        // Where the most loops meet, their points that differ by rounding made one: asked once.
        std::optional<Meeting> meeting;
        const auto meet = [&]() -> const Meeting& {
            if (!meeting)
                meeting = branch.apart ? Meeting{} : MostLoopsAtOnePoint(g);
            branch.apart = meeting->loops < 2;
            return *meeting;
        };
        // Most of the loops meeting at one point (a fan of wedges about their tips), of more points than a
        // hatch holds: parted through that point, before strips across x or y, which would cut every wedge
        // into many, are tried.
        if (!branch.joined && PointCount(g) > limits.points) {
            if (std::vector<Group> halves = PartThroughSharedPoint(g, limits, g.size() / 2, meet());
                !halves.empty()) {
                Group().swap(g);
                for (Group& half : halves)
                    PartFan(std::move(half), limits, depth + 1, budget, out);
                return;
            }
        }
        // As many strips as leave each about half what a hatch holds, else two, where loops wide against
        // such strips would be cut into too many parts.
        const double whole = Weight(g, limits);
        for (const size_t count : {static_cast<size_t>(std::ceil(2.0 * whole)), size_t{2}}) {
            for (const int axis : axes) {
                const Strips strips = StripsOf(g, axis, count);
                if (strips.cuts.empty())
                    continue;
                const std::vector<double> weights = StripWeights(g, strips, limits, whole + budget.extra);
                const double added = std::accumulate(weights.begin(), weights.end(), 0.0) - whole;
                if (weights.empty() || added > budget.extra ||
                    *std::max_element(weights.begin(), weights.end()) > kLighter * whole)
                    continue;
                budget.extra -= std::max(0.0, added);
                std::vector<Group> parts = PartInStrips(g, strips);
                Group().swap(g);
                PartEach(parts, limits, depth + 1, budget, branch, out);
                return;
            }
        }
        // Loops that meet at a point no line across x or y parts (a fan of wedges about their tips): joined
        // there into far fewer loops, they part again.
        if (!branch.joined && EachWithinTheNext(g)) {
            GroupNestByTurns(g, limits, out);
            return;
        }
        if (!branch.joined) {
            // More points than a hatch holds, which the loops joined would hold too: first parted through the
            // point they meet at, each part then joined there on its own.
            if (std::vector<Group> halves = PointCount(g) > limits.points
                                                ? PartThroughSharedPoint(g, limits, 0, meet())
                                                : std::vector<Group>{};
                !halves.empty()) {
                Group().swap(g);
                for (Group& half : halves)
                    PartFan(std::move(half), limits, depth + 1, budget, out);
                return;
            }
            // (Loops that share no vertex stay as they are.)
            if (meet().loops > 1) {
                Group together = JoinAtSharedVertices(g);
                if (2 * together.size() <= g.size()) {
                    Part(std::move(together), limits, depth + 1, budget, Branch{.joined = true},
                         out);
                    return;
                }
            }
        }
        if (!branch.slanted && partSlanted())
            return;
        // Loops crossing one another all over (a grid of strips across strips, slats crossing slats): tiles of
        // the plane, a quarter of the box each, quartered again where they still hold too much; what they add
        // grows with the cells of the fill, and the depth of the parting bounds it where it does not shrink.
        std::vector<Group> tiles = PartInTiles(g);
        double added = -whole, heaviest = 0.0;
        for (const Group& tile : tiles) {
            added += Weight(tile, limits);
            heaviest = std::max(heaviest, Weight(tile, limits));
        }
        if (!tiles.empty() && added <= budget.tiles && heaviest <= kTileHeavier * whole) {
            budget.tiles -= std::max(0.0, added);
            Group().swap(g);
            PartEach(tiles, limits, depth + 1, budget, branch, out);
            return;
        }
    }
    if (!branch.joined) {
        Group together = JoinAtSharedVertices(g);
        if (together.size() < g.size()) {
            Part(std::move(together), limits, depth, budget, Branch{.joined = true}, out);
            return;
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
    // Points that differ by rounding made one before any parting: the loops then part as their exact twin's
    // do, and no cut passes between points that are one (which would leave sides too short to make them one).
    GeSnapRounding(loops);
    const double weight = Weight(loops, limits);
    Budget budget{kExtraWeight * weight + 1.0, kTileWeight * weight * weight + 1.0};
    Part(std::move(loops), limits, 0, budget, Branch{}, out);
    if (out.empty())
        out.emplace_back();
    return out;
}
