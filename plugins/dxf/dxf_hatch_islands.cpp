#include "dxf_hatch_islands.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <set>
#include <tuple>
#include <utility>

#include "foundation/geometry/ge_box.h"

namespace dxf_hatch_islands {

// Points of a loop tried against another: this many of its vertices, spread along it, and the middles of
// the edges after them. A few suffice where the loops do not cross, and a pair of loops then costs a few
// passes over the other loop's points, however long the first.
constexpr size_t kSamples = 16;
// A point this close to a loop's edge lies on it (the distance at which the reader takes two points for one).
constexpr double kOnEdge = 1e-7;
// Ancestors a loop is tried against, both ways, before it takes the rest from one it lies strictly inside:
// where loops cross, the few points tried of each may miss it on a level or two.
constexpr int kDirect = 8;

enum class Side { kOutside, kInside, kUnknown };

// A loop's edges by bands of height: a point meets only the edges of its band, so that trying it against a
// loop of many points costs a few of them. The edge ending at point j (from the one before, the first from
// the last) lies in every band that its height, widened by the edge distance, reaches. Loops of few points,
// of no height or whose edges would fill too many bands are tried edge by edge.
struct LoopEdges {
    const std::vector<CGePoint>* loop = nullptr;
    double low = 0.0, high = 0.0, step = 0.0;  // bands of `step` from `low`; none when `step` is 0
    std::vector<uint32_t> first;               // the band's edges from first[band] to first[band + 1]
    std::vector<uint32_t> edges;

    size_t Band(double y) const {
        const double at = std::floor((y - low) / step);
        return !(at > 0.0) ? 0 : std::min(first.size() - 2, static_cast<size_t>(std::min(at, 1e18)));
    }
};

constexpr size_t kBandedLoop = 48;

LoopEdges BandedEdges(const std::vector<CGePoint>& loop, const CGeLine& box) {
    LoopEdges out;
    out.loop = &loop;
    const size_t n = loop.size();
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
        return std::pair{out.Band(std::min(a.y, b.y) - kOnEdge), out.Band(std::max(a.y, b.y) + kOnEdge)};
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

// Where the point lies against the loop (closed from its last point to its first), by the even-odd rule;
// unknown on an edge.
Side SideOfPoint(const LoopEdges& edges, const CGePoint& p) {
    const std::vector<CGePoint>& loop = *edges.loop;
    bool inside = false;
    auto edge = [&](const CGePoint& a, const CGePoint& b) {
        if (std::min(a.x, b.x) - kOnEdge <= p.x && p.x <= std::max(a.x, b.x) + kOnEdge &&
            std::min(a.y, b.y) - kOnEdge <= p.y && p.y <= std::max(a.y, b.y) + kOnEdge) {
            const double dx = b.x - a.x, dy = b.y - a.y;
            if (std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) <= kOnEdge * std::hypot(dx, dy))
                return false;
        }
        if ((a.y > p.y) != (b.y > p.y) && a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x) > p.x)
            inside = !inside;
        return true;
    };
    if (edges.step > 0.0) {
        // Beyond the loop's height (or at no number) it meets no edge.
        if (!(p.y >= edges.low - kOnEdge && p.y <= edges.high + kOnEdge))
            return Side::kOutside;
        const size_t band = edges.Band(p.y);
        for (uint32_t k = edges.first[band]; k < edges.first[band + 1]; ++k) {
            const size_t j = edges.edges[k];
            if (!edge(loop[j == 0 ? loop.size() - 1 : j - 1], loop[j]))
                return Side::kUnknown;
        }
    } else {
        const CGePoint* a = &loop.back();
        for (const CGePoint& b : loop) {
            if (!edge(*a, b))
                return Side::kUnknown;
            a = &b;
        }
    }
    return inside ? Side::kInside : Side::kOutside;
}

// The points of a loop that stand for it against the others.
std::vector<CGePoint> SamplePoints(const std::vector<CGePoint>& loop) {
    const size_t n = loop.size();
    const size_t step = std::max<size_t>(1, n / kSamples);
    std::vector<CGePoint> out;
    for (size_t i = 0; i < n; i += step) {
        const CGePoint& a = loop[i];
        const CGePoint& b = loop[(i + 1) % n];
        out.push_back(a);
        out.push_back({(a.x + b.x) / 2.0, (a.y + b.y) / 2.0});
    }
    return out;
}

// How a loop lies against another, from its sample points: inside when those off the other loop's edges all
// lie inside (and its box within the other's), outside when they all lie outside, unknown when they do not
// agree (the loops cross), none is off the edges, or the box says otherwise. `strict`: no sample on an edge.
struct Relation {
    Side side = Side::kOutside;
    bool strict = false;
};

Relation RelationOf(const std::vector<CGePoint>& samples, const CGeLine& box, const LoopEdges& outer,
                    const CGeLine& outerBox) {
    bool in = false, out = false, edge = false;
    for (size_t k = 0; k < samples.size(); k += 2) {
        for (size_t m = k; m < k + 2; ++m) {
            const Side where = SideOfPoint(outer, samples[m]);
            in = in || where == Side::kInside;
            out = out || where == Side::kOutside;
            edge = edge || where == Side::kUnknown;
        }
        if (in && out)
            return {Side::kUnknown, false};
    }
    if (in)
        return BoxInside(box, outerBox) ? Relation{Side::kInside, !edge} : Relation{Side::kUnknown, false};
    return out ? Relation{Side::kOutside, !edge} : Relation{Side::kUnknown, false};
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

// The loops around each loop and whether it lies on an edge of or across another whose box meets its own,
// trying every pair of loops whose boxes meet: for boxes that do not nest. The pairs are found in the order
// of the boxes' left sides, each pair once, from the box that starts first across x.
void DepthsOfAllPairs(const std::vector<LoopEdges>& edges, const std::vector<std::vector<CGePoint>>& samples,
                      const std::vector<CGeLine>& boxes, const std::vector<size_t>& valid, std::vector<int>& depth,
                      std::vector<bool>& known) {
    auto apply = [&](size_t i, size_t j) {
        const Relation r = RelationOf(samples[i], boxes[i], edges[j], boxes[j]);
        if (r.side == Side::kInside)
            ++depth[i];
        else if (r.side != Side::kOutside)
            known[i] = false;
    };
    std::vector<size_t> byLeft = valid;
    // Boxes of no number meet none.
    std::erase_if(byLeft, [&](size_t i) { return !(boxes[i].x1 <= boxes[i].x2); });
    std::sort(byLeft.begin(), byLeft.end(), [&](size_t a, size_t b) { return boxes[a].x1 < boxes[b].x1; });
    for (size_t k = 0; k < byLeft.size(); ++k) {
        const size_t i = byLeft[k];
        for (size_t m = k + 1; m < byLeft.size() && boxes[byLeft[m]].x1 <= boxes[i].x2; ++m) {
            const size_t j = byLeft[m];
            if (!BoxesMeet(boxes[j], boxes[i]))
                continue;
            if (known[i])
                apply(i, j);
            if (known[j])
                apply(j, i);
        }
    }
}

// The same for boxes nested as a forest, where only a loop's ancestors and descendants have boxes that meet
// its own. Each loop is tried against its ancestors from its parent up, and each such ancestor against it,
// until one that it lies strictly inside of while that one's points lie strictly outside it, and which lies
// clear of every loop around it: the loop lies against those loops as that one does, and they lie outside
// it.
void DepthsInForest(const std::vector<LoopEdges>& edges, const std::vector<std::vector<CGePoint>>& samples,
                    const std::vector<CGeLine>& boxes, const BoxForest& forest, std::vector<int>& depth,
                    std::vector<bool>& known) {
    // Of each loop against its ancestors: the loops it lies in up to the first one it lies across or on (or
    // up to the root), and that one.
    std::vector<int> around(edges.size(), 0);
    std::vector<bool> clear(edges.size(), true);
    std::vector<size_t> across(edges.size(), BoxForest::kNone);
    for (const size_t i : forest.order) {
        size_t a = forest.parent[i];
        int steps = 0;
        while (a != BoxForest::kNone) {
            ++steps;
            const Relation r = RelationOf(samples[i], boxes[i], edges[a], boxes[a]);
            // The ancestor against this loop (inside it only where their boxes are equal).
            const Relation back = RelationOf(samples[a], boxes[a], edges[i], boxes[i]);
            if (back.side == Side::kInside)
                ++depth[a];
            else if (back.side == Side::kUnknown)
                known[a] = false;
            if (r.side == Side::kUnknown && clear[i]) {
                clear[i] = false;
                across[i] = a;
            }
            if (r.side == Side::kInside) {
                around[i] += clear[i] ? 1 : 0;
                if (r.strict && back.side == Side::kOutside && back.strict && steps >= kDirect) {
                    // Up to the loop that one lies across, this loop lies as that one does.
                    around[i] += clear[i] ? around[a] : 0;
                    if (clear[a])
                        break;
                    a = across[a];
                    continue;
                }
            }
            a = forest.parent[a];
        }
    }
    for (const size_t i : forest.order) {
        depth[i] += around[i];
        known[i] = known[i] && clear[i];
    }
}

}  // namespace dxf_hatch_islands

std::vector<bool> DxfHatchKeptLoops(const std::vector<std::vector<CGePoint>>& loops, int style) {
    using namespace dxf_hatch_islands;
    std::vector<bool> kept(loops.size(), true);
    if (style != kDxfHatchOuter && style != kDxfHatchIgnore)
        return kept;
    // Loops nested this deep or deeper are left out.
    const int deepest = style == kDxfHatchOuter ? 2 : 1;
    std::vector<CGeLine> boxes(loops.size());
    std::vector<std::vector<CGePoint>> samples(loops.size());
    std::vector<LoopEdges> edges(loops.size());
    std::vector<size_t> valid;
    bool finite = true;
    for (size_t i = 0; i < loops.size(); ++i) {
        if (loops[i].size() < 3)
            continue;
        PointsExtents(loops[i].data(), loops[i].size(), boxes[i]);
        samples[i] = SamplePoints(loops[i]);
        edges[i] = BandedEdges(loops[i], boxes[i]);
        valid.push_back(i);
        const CGeLine& b = boxes[i];
        finite = finite && std::isfinite(b.x1) && std::isfinite(b.x2) && std::isfinite(b.y1) && std::isfinite(b.y2);
    }
    std::vector<int> depth(loops.size(), 0);
    std::vector<bool> known(loops.size(), true);
    BoxForest forest;
    if (finite && NestedBoxes(boxes, valid, forest))
        DepthsInForest(edges, samples, boxes, forest, depth, known);
    else
        DepthsOfAllPairs(edges, samples, boxes, valid, depth, known);
    for (const size_t i : valid)
        kept[i] = !known[i] || depth[i] < deepest;
    return kept;
}
