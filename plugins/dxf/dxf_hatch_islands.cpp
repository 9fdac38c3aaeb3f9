#include "dxf_hatch_islands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/point_rounding.h"

namespace dxf_hatch_islands {

// Points of a loop tried against another: this many of its vertices, spread along it, and the points a
// quarter, a half and three quarters along the edges after them. A few suffice where the loops do not cross,
// and a pair of loops then costs a few passes over the other loop's points, however long the first.
constexpr size_t kSamples = 16;
// Ancestors a loop is tried against, both ways, before it takes the rest from one it lies inside: where
// loops cross, the few points tried of each may miss it on a level or two.
constexpr int kDirect = 8;
// A loop lies on one side of another when the points of it clearest of the other's sides on that side lie
// this many times farther from them than any of its points on the other side: points a rounding moved
// across a side they lie on (a shared corner, a side along the other's) are then not taken for a crossing,
// and a loop taken inside another leaves it by a sliver at the most.
constexpr double kClearer = 64.0;
// A loop whose points all lie this share of its size or nearer the other's sides hugs them (a loop drawn
// along the other, rounded past the gap between them): the clearer side decides, and either answer leaves the
// fill a sliver from the other.
constexpr double kHugging = 1e-3;
// The loops' boxes are nested with their sides within this share of their size made one, so that boxes a
// rounding moved a little across one another nest as their exact twins' do.
constexpr double kBoxRounding = 1e-4;

// kOnEdges: unknown, the loop lying on the other's edges all along (within their rounding), so that the
// other's side of it tells (Settled).
enum class Side { kOutside, kInside, kUnknown, kOnEdges };

// A point of a loop tried against another, with the distance within which it differs only by rounding.
struct Sample {
    CGePoint at;
    double tolerance = 0.0;
};

// A loop's edges by bands of height: a point meets only the edges of its band, so that trying it against a
// loop of many points costs a few of them. The edge ending at point j (from the one before, the first from
// the last) lies in every band that its height, widened by the edge distance, reaches. Loops of few points,
// of no height or whose edges would fill too many bands are tried edge by edge.
struct LoopEdges {
    const std::vector<CGePoint>* loop = nullptr;
    std::vector<double> tolerances;            // of each point of the loop
    double widest = 0.0;                       // the largest of them
    double area = 0.0;                         // that the loop bounds
    double sweep = 0.0;                        // the area its edges sweep, each moved by its ends' tolerance
    double low = 0.0, high = 0.0, step = 0.0;  // bands of `step` from `low`; none when `step` is 0
    std::vector<uint32_t> first;               // the band's edges from first[band] to first[band + 1]
    std::vector<uint32_t> edges;

    size_t Band(double y) const {
        const double at = std::floor((y - low) / step);
        return !(at > 0.0) ? 0 : std::min(first.size() - 2, static_cast<size_t>(std::min(at, 1e18)));
    }
};

constexpr size_t kBandedLoop = 48;

// The distance within which a point lies on the edge ending at point j, the point's own tolerance aside.
double EdgeTolerance(const LoopEdges& edges, size_t j) {
    const size_t n = edges.tolerances.size();
    return kDxfHatchOnEdge * std::max(edges.tolerances[j], edges.tolerances[j == 0 ? n - 1 : j - 1]);
}

LoopEdges BandedEdges(const std::vector<CGePoint>& loop, const CGeLine& box) {
    LoopEdges out;
    out.loop = &loop;
    const size_t n = loop.size();
    out.tolerances.resize(n);
    for (size_t i = 0; i < n; ++i) {
        out.tolerances[i] = GeRoundingTolerance(loop, i);
        out.widest = std::max(out.widest, out.tolerances[i]);
    }
    // From the box's corner, so that the products are of the loop's own size.
    double twice = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const CGePoint& a = loop[i == 0 ? n - 1 : i - 1];
        const CGePoint& b = loop[i];
        twice += (a.x - box.x1) * (b.y - box.y1) - (b.x - box.x1) * (a.y - box.y1);
        out.sweep += std::hypot(b.x - a.x, b.y - a.y) * EdgeTolerance(out, i) / kDxfHatchOnEdge;
    }
    out.area = std::fabs(twice) / 2.0;
    const double height = box.y2 - box.y1;
    if (n < kBandedLoop || !(height > 0.0) || !std::isfinite(height) || n > UINT32_MAX / 2)
        return out;
    out.low = box.y1;
    out.high = box.y2;
    out.step = height / static_cast<double>(n);
    out.first.assign(n + 1, 0);
    auto reach = [&](size_t j) {
        const CGePoint& a = loop[j == 0 ? n - 1 : j - 1];
        const CGePoint& b = loop[j];
        const double onEdge = EdgeTolerance(out, j);
        return std::pair{out.Band(std::min(a.y, b.y) - onEdge), out.Band(std::max(a.y, b.y) + onEdge)};
    };
    // How many edges reach each band, from where they start and end; then where each band's edges begin.
    std::vector<int64_t> change(n + 1, 0);
    size_t total = 0;
    for (size_t j = 0; j < n; ++j) {
        const auto [from, to] = reach(j);
        change[from] += 1;
        change[to + 1] -= 1;
        total += to - from + 1;
    }
    if (total > 16 * n) {
        out.step = 0.0;
        out.first.clear();
        return out;
    }
    int64_t reaching = 0;
    for (size_t k = 0; k < n; ++k) {
        reaching += change[k];
        out.first[k + 1] = out.first[k] + static_cast<uint32_t>(reaching);
    }
    out.edges.resize(total);
    std::vector<uint32_t> next(out.first.begin(), out.first.end() - 1);
    for (size_t j = 0; j < n; ++j) {
        const auto [from, to] = reach(j);
        for (size_t k = from; k <= to; ++k)
            out.edges[next[k]++] = static_cast<uint32_t>(j);
    }
    return out;
}

// Where the point lies against the loop (closed from its last point to its first), by the even-odd rule, and
// with `reach` above 0 how far from the loop's edges it lies, up to `reach`; unknown, at no distance, on an
// edge, but where `onEdges` is false (then the side is that of the point as it stands).
struct Where {
    Side side = Side::kUnknown;
    double clearance = 0.0;
};

Where SideOfPoint(const LoopEdges& edges, const Sample& s, double reach = 0.0, bool onEdges = true) {
    const std::vector<CGePoint>& loop = *edges.loop;
    const CGePoint& p = s.at;
    bool inside = false;
    double clearance = reach;
    auto distance = [&](const CGePoint& a, const CGePoint& b) {
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double along = dx * dx + dy * dy > 0.0
                                 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0)
                                 : 0.0;
        clearance = std::min(clearance, std::hypot(p.x - (a.x + along * dx), p.y - (a.y + along * dy)));
    };
    auto edge = [&](const CGePoint& a, const CGePoint& b, size_t j) {
        const double onEdge = kDxfHatchOnEdge * s.tolerance + EdgeTolerance(edges, j);
        if (onEdges && std::min(a.x, b.x) - onEdge <= p.x && p.x <= std::max(a.x, b.x) + onEdge &&
            std::min(a.y, b.y) - onEdge <= p.y && p.y <= std::max(a.y, b.y) + onEdge) {
            const double dx = b.x - a.x, dy = b.y - a.y;
            if (std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) <= onEdge * std::hypot(dx, dy))
                return false;
        }
        if (reach > 0.0)
            distance(a, b);
        if ((a.y > p.y) != (b.y > p.y) && a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x) > p.x)
            inside = !inside;
        return true;
    };
    auto before = [&](size_t j) -> const CGePoint& { return loop[j == 0 ? loop.size() - 1 : j - 1]; };
    if (edges.step > 0.0) {
        // Beyond the loop's height (or at no number) it meets no edge.
        const double beyond = kDxfHatchOnEdge * (s.tolerance + edges.widest);
        if (!(p.y >= edges.low - beyond && p.y <= edges.high + beyond))
            return {Side::kOutside, std::isnan(p.y) ? 0.0 : std::min(reach, std::max(edges.low - p.y, p.y - edges.high))};
        const size_t band = edges.Band(p.y);
        for (uint32_t k = edges.first[band]; k < edges.first[band + 1]; ++k) {
            const size_t j = edges.edges[k];
            if (!edge(before(j), loop[j], j))
                return {};
        }
        // The nearest edge may lie in a band above or below, no farther than the nearest found.
        const size_t bands = edges.first.size() - 1;
        for (size_t k = 1; reach > 0.0 && (k <= band || band + k < bands); ++k) {
            // How far the bands k away lie, none beyond the first or the last band.
            const double below = k <= band ? p.y - (edges.low + static_cast<double>(band + 1 - k) * edges.step) : HUGE_VAL;
            const double above = band + k < bands ? edges.low + static_cast<double>(band + k) * edges.step - p.y : HUGE_VAL;
            if (std::min(below, above) > clearance)
                break;
            for (const size_t b : {band - k, band + k})
                if (b < bands)
                    for (uint32_t e = edges.first[b]; e < edges.first[b + 1]; ++e)
                        distance(before(edges.edges[e]), loop[edges.edges[e]]);
        }
    } else {
        for (size_t j = 0; j < loop.size(); ++j)
            if (!edge(before(j), loop[j], j))
                return {};
    }
    return {inside ? Side::kInside : Side::kOutside, clearance};
}

// The points of a loop that stand for it against the others.
std::vector<Sample> SamplePoints(const LoopEdges& edges) {
    const std::vector<CGePoint>& loop = *edges.loop;
    const size_t n = loop.size();
    const size_t step = std::max<size_t>(1, n / kSamples);
    std::vector<Sample> out;
    for (size_t i = 0; i < n; i += step) {
        const size_t next = (i + 1) % n;
        const CGePoint& a = loop[i];
        const CGePoint& b = loop[next];
        out.push_back({a, edges.tolerances[i]});
        // A quarter, a half and three quarters along: a side that lies partly along the other loop's has a
        // point clear of it.
        for (const double t : {0.25, 0.5, 0.75})
            out.push_back({{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}, std::max(edges.tolerances[i], edges.tolerances[next])});
    }
    return out;
}

// The larger side of the box, halved so that it does not overflow.
double HalfSize(const CGeLine& box) { return std::max(box.x2 / 2.0 - box.x1 / 2.0, box.y2 / 2.0 - box.y1 / 2.0); }

CGeLine Widened(const CGeLine& b, double by) { return {b.x1 - by, b.y1 - by, b.x2 + by, b.y2 + by}; }

// How a loop lies against another whose edges all its sample points lie on (`around`: the other's box widened
// by as much as such a point lies from it): on the side where some of them lie, as they stand, farther from
// the edges than their rounding and kClearer times farther than any on the other side; otherwise kOnEdges.
// So of squares nested at a shared corner whose sides differ by a few billionths, the smaller lies inside the
// larger and the larger outside it, as they are drawn; a loop drawn twice, exactly or with its points moved a
// little either way, lies on the other.
Side Coinciding(const std::vector<Sample>& samples, const CGeLine& box, const LoopEdges& other, const CGeLine& around,
                double reach) {
    double in = 0.0, out = 0.0;
    for (const Sample& s : samples) {
        const Where where = SideOfPoint(other, s, reach, false);
        // Within the tolerances of the point and of the other's points it differs from the edge by rounding
        // (or by the rounding of the distance's own sums).
        const double rounding = s.tolerance + other.widest +
                                64.0 * std::numeric_limits<double>::epsilon() * (std::fabs(s.at.x) + std::fabs(s.at.y) + reach);
        if (where.clearance <= rounding)
            continue;
        if (where.side == Side::kInside)
            in = std::max(in, where.clearance);
        else if (where.side == Side::kOutside)
            out = std::max(out, where.clearance);
    }
    if (in > kClearer * out)
        return BoxInside(box, around) ? Side::kInside : Side::kUnknown;
    if (out > kClearer * in)
        return Side::kOutside;
    return Side::kOnEdges;
}

// Two loops each tried against the other: one that lies on the other's edges lies inside the other where that
// one lies outside it, and outside where inside (a loop around another one that it lies on lies outside
// it). Where both lie on each other's edges, the smaller lies inside the larger where their areas differ by
// more than half the area that either's edges sweep within their tolerance (squares nested at a corner
// whose sides differ by more than that tolerance: their offsets alone do not tell them from a loop drawn
// twice, moved by its rounding); otherwise, or where the other's side is unknown, unknown.
void Settle(Side& one, Side& other, const LoopEdges& oneEdges, const LoopEdges& otherEdges) {
    if (one == Side::kOnEdges && other == Side::kOnEdges) {
        const bool apart = std::fabs(oneEdges.area - otherEdges.area) > std::max(oneEdges.sweep, otherEdges.sweep) / 2.0;
        one = !apart ? Side::kUnknown : oneEdges.area < otherEdges.area ? Side::kInside : Side::kOutside;
        other = !apart ? Side::kUnknown : oneEdges.area < otherEdges.area ? Side::kOutside : Side::kInside;
        return;
    }
    auto settle = [](Side& a, Side b) {
        if (a == Side::kOnEdges)
            a = b == Side::kOutside ? Side::kInside : b == Side::kInside ? Side::kOutside : Side::kUnknown;
    };
    settle(one, other);
    settle(other, one);
}

// How a loop lies against another, from its sample points off the other loop's edges: inside when those
// clearest of its edges lie inside, kClearer times farther from them than any that lies outside (and its box
// within the other's, but for a kClearer-th of that distance, and kHugging of its size at the most, or for
// the distance of a point on its edges), outside the other way round, unknown when neither side is that much
// clearer (the loops cross), but for a loop that hugs the other's sides, which lies on the clearer side; as
// Coinciding tells where none is off the edges. The distances are taken up to the size of the loop, which a
// point inside lies within from a point outside: the answers are those of the whole distances, and a point
// deep inside a long loop does not look along it.
Side RelationOf(const std::vector<Sample>& samples, const CGeLine& box, const LoopEdges& outer,
                const CGeLine& outerBox) {
    bool anyIn = false, anyOut = false;
    double widest = 0.0;
    for (const Sample& s : samples) {
        const Side where = SideOfPoint(outer, s).side;
        anyIn = anyIn || where == Side::kInside;
        anyOut = anyOut || where == Side::kOutside;
        widest = std::max(widest, s.tolerance);
    }
    // The other's box with room for the points of this loop that lie on its edges.
    const CGeLine around = Widened(outerBox, kDxfHatchOnEdge * (widest + outer.widest));
    const double reach = (box.x2 - box.x1) + (box.y2 - box.y1);
    if (!anyIn)
        return anyOut ? Side::kOutside : Coinciding(samples, box, outer, around, reach);
    if (!anyOut && BoxInside(box, around))
        return Side::kInside;
    // Points on both sides, or a box across the other's: how clear of the edges they lie.
    double in = 0.0, out = 0.0;
    for (const Sample& s : samples) {
        const Where where = SideOfPoint(outer, s, reach);
        if (where.side == Side::kInside)
            in = std::max(in, where.clearance);
        else if (where.side == Side::kOutside)
            out = std::max(out, where.clearance);
    }
    if (in > kClearer * out)
        return BoxInside(box, Widened(outerBox, std::min(in / kClearer, kHugging * reach))) ? Side::kInside : Side::kUnknown;
    if (out > kClearer * in)
        return Side::kOutside;
    if (std::max(in, out) > kHugging * reach || in == out)
        return Side::kUnknown;
    if (in < out)
        return Side::kOutside;
    return BoxInside(box, Widened(outerBox, kHugging * reach)) ? Side::kInside : Side::kUnknown;
}

// The loops' boxes, when they nest in one another as a forest: any two either do not meet or one lies within
// the other (edges included). Each loop's parent is the innermost box around its own (of equal boxes, the
// first loop is the other's parent); the order is one in which parents come before their children. Found
// with a sweep across x that keeps the boxes it crosses ordered by their lower y: their y ranges nest too.
struct BoxForest {
    std::vector<size_t> parent;  // `kNone` for a root
    std::vector<size_t> order;
    static constexpr size_t kNone = static_cast<size_t>(-1);
};

bool NestedBoxes(const std::vector<CGeLine>& boxes, const std::vector<size_t>& loops, BoxForest& forest) {
    forest.parent.assign(boxes.size(), BoxForest::kNone);
    forest.order.clear();
    auto area = [&](size_t i) {
        constexpr double kLargest = std::numeric_limits<double>::max();
        return std::min(boxes[i].x2 - boxes[i].x1, kLargest) * std::min(boxes[i].y2 - boxes[i].y1, kLargest);
    };
    // Boxes open in order of their left side, the larger first where the sides are equal; a box closes once
    // every box opening at its right side has opened.
    std::vector<size_t> opens = loops;
    std::sort(opens.begin(), opens.end(), [&](size_t a, size_t b) {
        return std::make_tuple(boxes[a].x1, -area(a), a) < std::make_tuple(boxes[b].x1, -area(b), b);
    });
    std::vector<size_t> closes = loops;
    std::sort(closes.begin(), closes.end(), [&](size_t a, size_t b) { return boxes[a].x2 < boxes[b].x2; });
    std::vector<size_t> rank(boxes.size(), 0);
    for (size_t k = 0; k < opens.size(); ++k)
        rank[opens[k]] = k;
    auto before = [&](size_t a, size_t b) {
        return std::make_tuple(boxes[a].y1, -boxes[a].y2, rank[a]) < std::make_tuple(boxes[b].y1, -boxes[b].y2, rank[b]);
    };
    std::set<size_t, decltype(before)> open(before);
    size_t closed = 0;
    for (const size_t b : opens) {
        const CGeLine& box = boxes[b];
        while (closed < closes.size() && boxes[closes[closed]].x2 < box.x1)
            open.erase(closes[closed++]);
        const auto at = open.insert(b).first;
        const auto next = std::next(at);
        if (next != open.end() && boxes[*next].y1 <= box.y2)
            return false;  // a box above starts within this one's height
        // The innermost box around this one lies below it in the order, or around the nearest box below.
        size_t p = at == open.begin() ? BoxForest::kNone : *std::prev(at);
        while (p != BoxForest::kNone && !BoxInside(box, boxes[p])) {
            if (BoxesMeet(box, boxes[p]))
                return false;
            p = forest.parent[p];
        }
        forest.parent[b] = p;
        forest.order.push_back(b);
    }
    return true;
}

// Boxes as points of four coordinates (x1, -x2, y1, -y2), in a tree that halves them by each coordinate in
// turn: the boxes that hold a box, and those that meet it, are the points at or below a corner in every
// coordinate (its own point, and (x2, -x1, y2, -y1)), found without looking at the boxes far from it.
class BoxTree {
public:
    using Key = std::array<double, 4>;

    // Boxes of no number meet none and are left out.
    BoxTree(const std::vector<CGeLine>& boxes, const std::vector<size_t>& loops) {
        items_.reserve(loops.size());
        for (const size_t i : loops) {
            const Key key = KeyOf(boxes[i]);
            if (std::all_of(key.begin(), key.end(), [](double v) { return !std::isnan(v); }))
                items_.push_back({key, i});
        }
        // Halving down to parts of `kLeaf` items or fewer takes as many levels as doubling `top` up to them.
        size_t top = 1;
        while (top * kLeaf < items_.size())
            top *= 2;
        nodes_.resize(2 * top);
        if (!items_.empty())
            Build(1, 0, items_.size(), 0);
    }

    static Key KeyOf(const CGeLine& b) { return {b.x1, -b.x2, b.y1, -b.y2}; }
    static Key MeetingCorner(const CGeLine& b) { return {b.x2, -b.x1, b.y2, -b.y1}; }

    // Calls `visit(loop)` for each box at or below `corner` in every coordinate, until it returns false.
    template <class Visit>
    bool Below(const Key& corner, Visit&& visit) const {
        return items_.empty() || Below(1, 0, items_.size(), corner, visit);
    }

    enum class Look { kNone, kAll, kEach };
    // From the whole tree down: `look(box, loop)` says, for the box around a part's boxes and one loop of them,
    // whether `visit(loop)` is called for none of the part's loops, for all, or as for its halves (at the
    // bottom, for each loop).
    template <class LookAt, class Visit>
    void Search(LookAt&& look, Visit&& visit) const {
        if (!items_.empty())
            Search(1, 0, items_.size(), look, visit);
    }

private:
    struct Item {
        Key key;
        size_t loop;
    };
    static constexpr size_t kLeaf = 8;

    static bool AtOrBelow(const Key& key, const Key& corner) {
        return key[0] <= corner[0] && key[1] <= corner[1] && key[2] <= corner[2] && key[3] <= corner[3];
    }

    // The lowest coordinates of the items from `from` to `to`, at `node`; their halves below it.
    void Build(size_t node, size_t from, size_t to, int axis) {
        Key low = items_[from].key;
        for (size_t k = from + 1; k < to; ++k)
            for (int c = 0; c < 4; ++c)
                low[c] = std::min(low[c], items_[k].key[c]);
        nodes_[node] = low;
        if (to - from <= kLeaf)
            return;
        const size_t middle = from + (to - from) / 2;
        std::nth_element(items_.begin() + static_cast<std::ptrdiff_t>(from),
                         items_.begin() + static_cast<std::ptrdiff_t>(middle),
                         items_.begin() + static_cast<std::ptrdiff_t>(to),
                         [axis](const Item& a, const Item& b) { return a.key[axis] < b.key[axis]; });
        Build(2 * node, from, middle, (axis + 1) % 4);
        Build(2 * node + 1, middle, to, (axis + 1) % 4);
    }

    template <class Visit>
    bool Below(size_t node, size_t from, size_t to, const Key& corner, Visit& visit) const {
        if (!AtOrBelow(nodes_[node], corner))
            return true;
        if (to - from <= kLeaf) {
            for (size_t k = from; k < to; ++k)
                if (AtOrBelow(items_[k].key, corner) && !visit(items_[k].loop))
                    return false;
            return true;
        }
        const size_t middle = from + (to - from) / 2;
        return Below(2 * node, from, middle, corner, visit) && Below(2 * node + 1, middle, to, corner, visit);
    }

    template <class LookAt, class Visit>
    void Search(size_t node, size_t from, size_t to, LookAt& look, Visit& visit) const {
        const Key& low = nodes_[node];
        const Look say = look(CGeLine{low[0], low[2], -low[1], -low[3]}, items_[from].loop);
        if (say == Look::kEach && to - from > kLeaf) {
            const size_t middle = from + (to - from) / 2;
            Search(2 * node, from, middle, look, visit);
            Search(2 * node + 1, middle, to, look, visit);
        } else if (say != Look::kNone) {
            for (size_t k = from; k < to; ++k)
                visit(items_[k].loop);
        }
    }

    std::vector<Item> items_;
    std::vector<Key> nodes_;
};

// Whether an edge of the loop may come within `margin` of the box: one whose box meets the box widened by the
// margin, unless the four corners of the widened box lie on one side of its line. A loop of many points tries
// only the edges of the bands the box reaches.
bool EdgeNear(const LoopEdges& edges, const CGeLine& box, double margin) {
    const std::vector<CGePoint>& loop = *edges.loop;
    const CGeLine wide{box.x1 - margin, box.y1 - margin, box.x2 + margin, box.y2 + margin};
    auto near = [&](const CGePoint& a, const CGePoint& b) {
        if (std::max(a.x, b.x) < wide.x1 || std::min(a.x, b.x) > wide.x2 || std::max(a.y, b.y) < wide.y1 ||
            std::min(a.y, b.y) > wide.y2)
            return false;
        const double dx = b.x - a.x, dy = b.y - a.y;
        int below = 0, above = 0;
        for (const CGePoint& c : {CGePoint{wide.x1, wide.y1}, CGePoint{wide.x2, wide.y1}, CGePoint{wide.x1, wide.y2},
                                  CGePoint{wide.x2, wide.y2}}) {
            const double cross = (c.x - a.x) * dy - (c.y - a.y) * dx;
            below += cross < 0.0 ? 1 : 0;
            above += cross > 0.0 ? 1 : 0;
        }
        return below != 4 && above != 4;
    };
    if (edges.step > 0.0) {
        if (wide.y2 < edges.low || wide.y1 > edges.high)
            return false;
        const size_t last = edges.Band(wide.y2);
        for (size_t band = edges.Band(wide.y1); band <= last; ++band)
            for (uint32_t k = edges.first[band]; k < edges.first[band + 1]; ++k) {
                const size_t j = edges.edges[k];
                if (near(loop[j == 0 ? loop.size() - 1 : j - 1], loop[j]))
                    return true;
            }
        return false;
    }
    const CGePoint* a = &loop.back();
    for (const CGePoint& b : loop) {
        if (near(*a, b))
            return true;
        a = &b;
    }
    return false;
}

// The sample points about a point that many loops share (the common tip of a fan), by their direction from it,
// for the loops that lie about it within less than a half turn. Such a loop lies within the angle that its
// points beyond a short radius of the centre span, widened by its points within that radius, and so does
// every point within its edge distance of it: those points lie within a little more than that angle, or
// within the radius. A wedge of a fan thus tries its own points and its neighbours', and the few next to the
// tip through a tree of their own, where a tree of all the points, which its long sides cross cell after cell,
// has it try about the square root of their number.
class Directions {
public:
    // The radius: this many times the distance within which the fan's points lie on its edges.
    static constexpr double kRadius = 4096.0;
    // A loop whose points within the radius, with its edge distance, reach past this share of it, is not
    // taken: the angle would widen too much.
    static constexpr double kReach = 1.0 / 64.0;

    Directions(const std::vector<CGeLine>& points, const CGePoint& centre, double onEdge)
        : centre_(centre), radius_(kRadius * onEdge) {
        far_.reserve(points.size());
        for (size_t k = 0; k < points.size(); ++k) {
            const double d = Distance(points[k].Start());
            if (d > radius_)
                far_.push_back({Angle(points[k].Start()), k});
            else
                nearby_.push_back(k);
        }
        std::sort(far_.begin(), far_.end());
    }

    // The points within the radius of the centre.
    const std::vector<size_t>& Nearby() const { return nearby_; }

    // Calls `visit(point)` for each point beyond the radius that lies within the loop's angle, widened as far
    // as a point within `near` of the loop may lie; false, visiting none, where the loop does not lie within
    // less than a half turn about the centre, reaches too far within the radius, or where more than `most`
    // points lie in its angle.
    template <class Visit>
    bool InAngle(const std::vector<CGePoint>& loop, double near, size_t most, Visit&& visit) const {
        constexpr double kPi = 3.14159265358979323846;
        // A little less than a half turn, for the rounding of the angles.
        constexpr double kHalfTurn = kPi - 1e-3;
        if (!(radius_ > 0.0) || !std::isfinite(radius_))
            return false;
        double reach = near;
        std::vector<double> angles;
        for (const CGePoint& p : loop) {
            const double d = Distance(p);
            if (!std::isfinite(d))
                return false;
            if (d > radius_)
                angles.push_back(Angle(p));
            else
                reach = std::max(reach, d + near);
        }
        if (!(reach <= kReach * radius_))
            return false;
        if (angles.empty())
            return true;  // the loop lies within the radius: the points near it too
        // The angle: the turn but the largest gap between the directions of the loop's points.
        std::sort(angles.begin(), angles.end());
        double gap = angles.front() + 2.0 * kPi - angles.back();
        double from = angles.front();
        for (size_t k = 1; k < angles.size(); ++k)
            if (angles[k] - angles[k - 1] > gap) {
                gap = angles[k] - angles[k - 1];
                from = angles[k];
            }
        const double span = 2.0 * kPi - gap;
        if (!(span < kHalfTurn))
            return false;
        // A point beyond the radius and `reach` from the widened angle lies at least as far from the loop.
        const double widen = std::asin(reach / radius_) + 1e-9;
        const double low = from - widen, high = from + span + widen;
        // Within (-pi, pi]: one range of directions, or two where it passes the half turn.
        std::pair<double, double> ranges[2] = {{low, high}, {1.0, 0.0}};
        if (low < -kPi)
            ranges[0] = {low + 2.0 * kPi, kPi}, ranges[1] = {-kPi, high};
        else if (high > kPi)
            ranges[0] = {low, kPi}, ranges[1] = {-kPi, high - 2.0 * kPi};
        size_t count = 0;
        std::pair<size_t, size_t> at[2];
        for (int r = 0; r < 2; ++r) {
            at[r] = {First(ranges[r].first), First(std::nextafter(ranges[r].second, 4.0))};
            count += at[r].second > at[r].first ? at[r].second - at[r].first : 0;
        }
        if (count > most)
            return false;
        for (const auto& [first, last] : at)
            for (size_t k = first; k < last; ++k)
                visit(far_[k].second);
        return true;
    }

private:
    double Distance(const CGePoint& p) const { return std::hypot(p.x - centre_.x, p.y - centre_.y); }
    double Angle(const CGePoint& p) const { return std::atan2(p.y - centre_.y, p.x - centre_.x); }
    // The first point of a direction at or past `angle`.
    size_t First(double angle) const {
        return static_cast<size_t>(
            std::lower_bound(far_.begin(), far_.end(), std::pair{angle, size_t{0}}) - far_.begin());
    }

    CGePoint centre_;
    double radius_;
    std::vector<std::pair<double, size_t>> far_;  // (direction, point), by direction
    std::vector<size_t> nearby_;
};

// Points by x, then by y.
bool ByPlace(const CGePoint& a, const CGePoint& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }

// The box of the loop's sample points.
CGeLine SampleBox(const std::vector<Sample>& samples) {
    CGeLine box = {samples[0].at.x, samples[0].at.y, samples[0].at.x, samples[0].at.y};
    for (const Sample& s : samples)
        BoxTakeIn(box, s.at);
    return box;
}

// The loops around each loop, of those whose boxes meet its own and that it does not lie across or on: for
// boxes that do not nest. Only a loop whose box lies within the boxes of `deepest` others or more can lie
// that deep; any other is kept whatever the rest, and is not tried but in a fan (below). A loop lies outside
// another unless one of its sample points lies strictly inside that one or all lie on its edges (then its
// sample kOnEdgeSample, half way along a side, does). So a loop is tried only against the loops that hold one
// of its samples strictly inside or that one on an edge, not against every loop whose box holds its own:
// loops side by side about a shared point (wedges of a fan) have boxes that hold one another's by the
// thousand. Those loops are found from their side: each loop looks for such samples in a tree of the samples'
// points, passing over every part of the tree that lies clear of its edges (wholly outside or inside it) after
// trying one point of it; a point shared by many loops (a common tip) lies on their edges and costs one look.
//
// The cost: for each loop, the parts of the sample tree that its edges pass near and the samples strictly
// inside it, which, where loops do not cross, are samples of the loops that lie in it. The loops look in
// the order of their boxes' middles, so that loops near one another pass through parts of the tree at hand.
// About the tip of a fan (a point many loops share), each loop that lies within less than a half turn about
// it looks only among the points of its own directions from the tip and those next to it (Directions): the
// long sides of its wedges would cross a cell of the tree for about every square root of the points.
// Where a loop's sample box is not finite, the loop is tried against every loop whose box holds one of its
// samples. A box holds a loop within the loop's margin: as far as a loop lying inside another may leave it
// (a share of its size, RelationOf), and as far as a point on an edge lies from it, with room for the
// rounding of the sums.
void DepthsOfMeetingBoxes(const std::vector<LoopEdges>& edges, const std::vector<std::vector<Sample>>& samples,
                          const std::vector<CGeLine>& boxes, const std::vector<size_t>& valid, int deepest,
                          std::vector<int>& depth) {
    const BoxTree tree(boxes, valid);
    std::vector<size_t> triedBy(boxes.size(), BoxForest::kNone);
    auto tryAgainst = [&](size_t i, size_t j) -> bool {
        if (j == i || triedBy[j] == i)
            return true;
        triedBy[j] = i;
        // A loop that lies across one loop still lies inside the others it lies inside: tried on until it is
        // known to lie that deep.
        if (RelationOf(samples[i], boxes[i], edges[j], boxes[j]) == Side::kInside)
            ++depth[i];
        return depth[i] < deepest;
    };
    // Sample points of the loops to be tried, with their sample's place among their loop's: each is tried
    // against the loops holding one of its samples strictly inside, or its sample kOnEdgeSample on an edge.
    struct Owned {
        CGePoint at;
        size_t loop;
        size_t sample;
        double order = 0.0;
    };
    constexpr size_t kOnEdgeSample = 2;  // half way along the first side sampled: a vertex of no other loop
    std::vector<Owned> owned;
    size_t sampled = 0;
    for (const size_t i : valid)
        sampled += samples[i].size();
    owned.reserve(sampled);
    auto marginOf = [&](size_t i) {
        const CGeLine& b = boxes[i];
        return 4.0 * kHugging * HalfSize(b) + (kDxfHatchOnEdge + 1.0) * (edges[i].widest + 1e-12 * HalfSize(b));
    };
    // Whether the loop's box lies within the boxes of `deepest` others or more, within the loop's margin.
    auto deepEnough = [&](size_t i) {
        const CGeLine& b = boxes[i];
        const double margin = marginOf(i);
        int holding = 0;  // the loop's own box is among those that hold it
        tree.Below({b.x1 + margin, margin - b.x2, b.y1 + margin, margin - b.y2},
                   [&](size_t) { return ++holding <= deepest; });
        return holding > deepest;
    };
    for (const size_t i : valid) {
        if (!SampleBox(samples[i]).IsFinite() || !std::isfinite(marginOf(i))) {
            if (deepEnough(i))
                for (const Sample& p : samples[i]) {
                    if (!tree.Below({p.at.x, -p.at.x, p.at.y, -p.at.y}, [&](size_t j) { return tryAgainst(i, j); }))
                        break;
                }
            continue;
        }
        for (size_t k = 0; k < samples[i].size(); ++k)
            owned.push_back({samples[i][k].at, i, k, 0.0});
    }
    if (owned.empty())
        return;
    // The point most loops share, when that many do: the tip of a fan. The points are then ordered by their
    // direction from it, so that those a wedge tries, of the directions next to its own, lie together.
    constexpr size_t kFanLoops = 64;
    CGePoint centre{0.0, 0.0};
    size_t most = 0;
    {
        std::vector<CGePoint> at(owned.size());
        for (size_t k = 0; k < owned.size(); ++k)
            at[k] = owned[k].at;
        std::sort(at.begin(), at.end(), ByPlace);
        for (size_t k = 0, run = 1; k < at.size(); ++k, ++run) {
            if (k > 0 && (at[k].x != at[k - 1].x || at[k].y != at[k - 1].y))
                run = 1;
            if (run > most) {
                most = run;
                centre = at[k];
            }
        }
    }
    const bool fanned = most >= kFanLoops;
    if (fanned) {
        for (Owned& o : owned)
            o.order = std::atan2(o.at.y - centre.y, o.at.x - centre.x);
    } else {
        // Elsewhere the loops that cannot lie deep enough are not tried: whatever the rest, they are kept. (A
        // wedge of a fan tries its few points, while the boxes of the wedges, which all hold the tip, make this
        // test costly.)
        std::vector<char> deep(boxes.size(), 0);
        for (const Owned& o : owned)
            if (o.sample == 0)
                deep[o.loop] = deepEnough(o.loop) ? 1 : 0;
        owned.erase(std::remove_if(owned.begin(), owned.end(), [&](const Owned& o) { return !deep[o.loop]; }),
                    owned.end());
        if (owned.empty())
            return;
    }
    // Each point once, with the loops it is a sample of, those of which it is the sample kOnEdgeSample first; by
    // their order, then by place.
    std::sort(owned.begin(), owned.end(), [](const Owned& a, const Owned& b) {
        if (a.order != b.order)
            return a.order < b.order;
        if (a.at.x != b.at.x || a.at.y != b.at.y)
            return ByPlace(a.at, b.at);
        if ((a.sample != kOnEdgeSample) != (b.sample != kOnEdgeSample))
            return a.sample == kOnEdgeSample;
        return a.loop < b.loop || (a.loop == b.loop && a.sample < b.sample);
    });
    std::vector<CGeLine> points;
    std::vector<size_t> firstOwner;
    points.reserve(owned.size());
    firstOwner.reserve(owned.size() + 1);
    for (size_t k = 0; k < owned.size(); ++k) {
        const CGePoint& p = owned[k].at;
        if (k == 0 || p.x != owned[k - 1].at.x || p.y != owned[k - 1].at.y) {
            points.push_back({p.x, p.y, p.x, p.y});
            firstOwner.push_back(k);
        }
    }
    firstOwner.push_back(owned.size());
    double widestSample = 0.0;
    for (const Owned& o : owned)
        widestSample = std::max(widestSample, edges[o.loop].widest);
    std::vector<size_t> all(points.size());
    for (size_t k = 0; k < all.size(); ++k)
        all[k] = k;
    const BoxTree pointTree(points, all);  // the points as boxes of no size
    // (loop, loop that may hold it): the loops a loop lies in or across are among those holding one of its
    // samples strictly inside, and those it lies on hold each of its samples on an edge. A point shared by
    // many loops (a common tip) lies on their edges and is thus no reason to try them all.
    std::vector<std::pair<size_t, size_t>> across;
    std::vector<size_t> lastFound(boxes.size(), BoxForest::kNone);  // the last loop found to hold a sample of each
    // The point of the loop `j` (its box widened by `near`) that the search comes to.
    auto visit = [&](size_t j, const CGeLine& box, size_t point) {
        if (!BoxesMeet(points[point], box))
            return;
        const bool inside = SideOfPoint(edges[j], {points[point].Start()}).side == Side::kInside;
        for (size_t k = firstOwner[point]; k < firstOwner[point + 1]; ++k) {
            const Owned& o = owned[k];
            if (!inside && o.sample != kOnEdgeSample)
                break;
            if (o.loop != j && lastFound[o.loop] != j &&
                (inside || SideOfPoint(edges[j], samples[o.loop][o.sample]).side != Side::kOutside)) {
                lastFound[o.loop] = j;
                across.push_back({o.loop, j});
            }
        }
    };
    auto search = [&](const BoxTree& tree, size_t j, const CGeLine& box, double near) {
        using Look = BoxTree::Look;
        tree.Search(
            [&](const CGeLine& part, size_t point) {
                if (!BoxesMeet(part, box))
                    return Look::kNone;
                if (EdgeNear(edges[j], part, near))
                    return Look::kEach;
                return SideOfPoint(edges[j], {points[point].Start()}).side == Side::kInside ? Look::kAll : Look::kNone;
            },
            [&](size_t point) { visit(j, box, point); });
    };
    std::optional<Directions> fan;
    std::optional<BoxTree> nearTip;
    if (fanned) {
        fan.emplace(points, centre, 2.0 * (kDxfHatchOnEdge + 1.0) * widestSample);
        nearTip.emplace(points, fan->Nearby());
    }
    // Loops near one another one after the other, so that their searches pass through the same parts of the
    // tree while those are at hand: by the middles of their boxes, in rows across the points' box.
    std::vector<size_t> order = valid;
    std::vector<std::pair<double, double>> middles(boxes.size());
    CGeLine span = points[0];
    for (const CGeLine& p : points)
        BoxTakeIn(span, p.Start());
    // Rows of many loops each.
    const double row = (span.y2 - span.y1) / std::max(1.0, std::sqrt(static_cast<double>(valid.size())) / 8.0);
    for (const size_t j : valid) {
        const double x = boxes[j].x1 / 2.0 + boxes[j].x2 / 2.0, y = boxes[j].y1 / 2.0 + boxes[j].y2 / 2.0;
        middles[j] = fanned ? std::pair{std::atan2(y - centre.y, x - centre.x), 0.0}
                            : std::pair{row > 0.0 ? std::floor((y - span.y1) / row) : 0.0, x};
    }
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return middles[a] < middles[b]; });
    for (const size_t j : order) {
        // Points within their own tolerance of an edge lie on it too.
        const double near = (kDxfHatchOnEdge + 1.0) * (edges[j].widest + widestSample);
        const CGeLine box = Widened(boxes[j], near);
        // About the tip of a fan, the points in the loop's angle and those next to the tip; if that does not
        // hold the loop, or costs more than a few of its own points, all through the tree.
        if (fan && fan->InAngle(*edges[j].loop, near, 64 + 8 * samples[j].size(),
                                [&](size_t point) { visit(j, box, point); }))
            search(*nearTip, j, box, near);
        else
            search(pointTree, j, box, near);
    }
    std::sort(across.begin(), across.end());
    across.erase(std::unique(across.begin(), across.end()), across.end());
    for (const auto& [i, j] : across)
        if (depth[i] < deepest)
            tryAgainst(i, j);
}

// Whether the loop's parent has a box equal to its own: only such a loop can lie inside a loop of its own
// box's ancestors' (boxes nest, so the ancestors of equal boxes follow each other from the parent up).
bool EqualBoxAbove(const std::vector<CGeLine>& boxes, const BoxForest& forest, size_t loop) {
    const size_t p = forest.parent[loop];
    if (p == BoxForest::kNone)
        return false;
    const CGeLine& a = boxes[loop];
    const CGeLine& b = boxes[p];
    return a.x1 == b.x1 && a.x2 == b.x2 && a.y1 == b.y1 && a.y2 == b.y2;
}

// The same for boxes nested as a forest, where only a loop's ancestors and descendants have boxes that meet
// its own. Each loop is tried against its ancestors from its parent up, and each such ancestor against it,
// until one that it lies inside of while that one lies outside it (points on each other's edges allowed, as
// loops nested at a shared corner or side lie), and which lies clear of every loop around it: where loops
// do not cross, the loop lies inside the loops that one lies in (one of its points lies inside that one,
// and so inside them) and outside those that one lies outside of, and those loops, whose points lie
// outside or on that one, lie outside it, but for a loop of the same box as that one, which may lie inside
// it (so no loop of such a box is passed over). `nested`: the boxes the forest was made of.
void DepthsInForest(const std::vector<LoopEdges>& edges, const std::vector<std::vector<Sample>>& samples,
                    const std::vector<CGeLine>& boxes, const std::vector<CGeLine>& nested, const BoxForest& forest,
                    std::vector<int>& depth) {
    // Of each loop against its ancestors: the loops it lies in up to the first one it lies across or on (or
    // up to the root), and that one; and all the loops it lies in, past that one too.
    std::vector<int> around(edges.size(), 0), inside(edges.size(), 0);
    std::vector<bool> clear(edges.size(), true);
    std::vector<size_t> across(edges.size(), BoxForest::kNone);
    for (const size_t i : forest.order) {
        size_t a = forest.parent[i];
        int steps = 0;
        while (a != BoxForest::kNone) {
            ++steps;
            Side r = RelationOf(samples[i], boxes[i], edges[a], boxes[a]);
            // The ancestor against this loop (inside it only where their boxes are equal).
            Side back = RelationOf(samples[a], boxes[a], edges[i], boxes[i]);
            Settle(r, back, edges[i], edges[a]);
            if (back == Side::kInside)
                ++depth[a];
            if (r == Side::kUnknown && clear[i]) {
                clear[i] = false;
                across[i] = a;
            }
            if (r == Side::kInside) {
                around[i] += clear[i] ? 1 : 0;
                ++inside[i];
                if (back == Side::kOutside && steps >= kDirect && !EqualBoxAbove(nested, forest, a)) {
                    // Up to the loop that one lies across, this loop lies as that one does.
                    around[i] += clear[i] ? around[a] : 0;
                    inside[i] += around[a];
                    if (clear[a])
                        break;
                    a = across[a];
                    continue;
                }
            }
            a = forest.parent[a];
        }
    }
    for (const size_t i : forest.order)
        depth[i] += inside[i];
}

// The boxes with their sides that lie within kBoxRounding of their size of one another made one (GeSnapValues),
// along x and along y: boxes a rounding moved a little across one another come to nest again (boxes that no
// longer nest are tried as boxes that meet, DepthsOfMeetingBoxes).
std::vector<CGeLine> RoundedBoxes(const std::vector<CGeLine>& boxes, const std::vector<size_t>& loops) {
    std::vector<CGeLine> out = boxes;
    for (double CGeLine::*low : {&CGeLine::x1, &CGeLine::y1}) {
        double CGeLine::*high = low == &CGeLine::x1 ? &CGeLine::x2 : &CGeLine::y2;
        std::vector<double> values, tolerances;
        for (const size_t i : loops) {
            const double tolerance = 2.0 * kBoxRounding * HalfSize(boxes[i]);
            values.insert(values.end(), {boxes[i].*low, boxes[i].*high});
            tolerances.insert(tolerances.end(), {tolerance, tolerance});
        }
        GeSnapValues(values, tolerances);
        for (size_t k = 0; k < loops.size(); ++k) {
            out[loops[k]].*low = values[2 * k];
            out[loops[k]].*high = values[2 * k + 1];
        }
    }
    return out;
}

}  // namespace dxf_hatch_islands

std::vector<bool> DxfHatchKeptLoops(const std::vector<std::vector<CGePoint>>& given, int style) {
    using namespace dxf_hatch_islands;
    std::vector<bool> kept(given.size(), true);
    if (style != kDxfHatchOuter && style != kDxfHatchIgnore)
        return kept;
    // Loops nested this deep or deeper are left out.
    const int deepest = style == kDxfHatchOuter ? 2 : 1;
    std::vector<size_t> valid;
    for (size_t i = 0; i < given.size(); ++i)
        if (given[i].size() >= 3)
            valid.push_back(i);
    // The loops are tried with the points that differ by rounding made one: loops that share a corner or a
    // side then share it exactly, as in a file that rounds nothing. A point near an edge lies on it. Loops
    // rounded more than that keep their place (RelationOf), and their boxes nest once rounded too.
    std::vector<std::vector<CGePoint>> loops = given;
    GeSnapRounding(loops);
    std::vector<CGeLine> boxes(loops.size());
    std::vector<std::vector<Sample>> samples(loops.size());
    std::vector<LoopEdges> edges(loops.size());
    bool finite = true;
    for (const size_t i : valid) {
        PointsExtents(loops[i].data(), loops[i].size(), boxes[i]);
        edges[i] = BandedEdges(loops[i], boxes[i]);
        samples[i] = SamplePoints(edges[i]);
        const CGeLine& b = boxes[i];
        finite = finite && std::isfinite(b.x1) && std::isfinite(b.x2) && std::isfinite(b.y1) && std::isfinite(b.y2);
    }
    // How many loops each lies inside, of those it does not lie across: a loop across another is kept unless
    // it lies that deep inside others all the same (squares nested at a corner, two of them crossing where a
    // rounding moved their corners past each other, lie inside the larger squares whatever they do together).
    std::vector<int> depth(loops.size(), 0);
    BoxForest forest;
    const std::vector<CGeLine> nested = finite ? RoundedBoxes(boxes, valid) : boxes;
    if (finite && NestedBoxes(nested, valid, forest))
        DepthsInForest(edges, samples, boxes, nested, forest, depth);
    else
        DepthsOfMeetingBoxes(edges, samples, boxes, valid, deepest, depth);
    for (const size_t i : valid)
        kept[i] = depth[i] < deepest;
    return kept;
}
