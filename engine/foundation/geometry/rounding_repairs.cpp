// What a file that rounds its points does where many loops meet, undone.
#include "foundation/geometry/rounding_repairs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "foundation/geometry/point_rounding.h"

namespace {

// A point where this many loops meet, or more, is one point wherever they lie within this share of the shortest
// side of each that meets there, or where fewer than a hundred meet, within a hundredth of it for each.
constexpr size_t kSharedPointLoops = 3;
constexpr double kSharedPointTolerance = 1e-6;
// The share of that reach each loop meeting there gives, up to the whole.
constexpr double kSharedPointShare = 1e-2;
// A point of a detail finer than the shared point's by this many powers of two is not looked for there.
constexpr int kSharedPointLevels = 64;
// A side's ends lie along an axis when they differ across it by this share of the shortest side meeting at one
// of them.
constexpr double kStraightReach = 1e-6;

}  // namespace

void GeJoinSharedPoints(std::vector<std::vector<CGePoint>>& loops) {
    struct Vertex {
        CGePoint* point;
        uint32_t loop;
        double reach;
        int level;  // the power of two of the cells of its grid, at least its reach
        bool leads = true;
        bool joined = false;
        uint32_t seen = UINT32_MAX;  // the last vertex that looked at it
    };
    std::vector<Vertex> vertices;
    for (size_t k = 0; k < loops.size() && k < UINT32_MAX; ++k)
        if (loops[k].size() >= 3)
            for (size_t i = 0; i < loops[k].size(); ++i) {
                CGePoint& p = loops[k][i];
                const double reach = kSharedPointTolerance * GeShortestSide(loops[k], i);
                if (reach > 0.0 && std::isfinite(p.x) && std::isfinite(p.y))
                    vertices.push_back({&p, static_cast<uint32_t>(k), reach, std::ilogb(reach) + 1});
            }
    // A point that joins another lies within its reach of the nearest other value along x, or of the nearest
    // other value along y among the points of its own x (the same along y): the others (nearly all of them,
    // points of one place of an exact file included) are left out before the grids are made.
    for (const auto& axes : {std::pair{&CGePoint::x, &CGePoint::y}, std::pair{&CGePoint::y, &CGePoint::x}}) {
        double CGePoint::*const axis = axes.first;
        double CGePoint::*const other = axes.second;
        if (vertices.size() < kSharedPointLoops)
            return;
        const auto value = [&](size_t v, double CGePoint::*along) { return (*vertices[v].point).*along; };
        std::sort(vertices.begin(), vertices.end(), [&](const Vertex& a, const Vertex& b) {
            return (*a.point).*axis < (*b.point).*axis ||
                   ((*a.point).*axis == (*b.point).*axis && (*a.point).*other < (*b.point).*other);
        });
        const size_t n = vertices.size();
        std::vector<bool> close(n, false);
        double before = -HUGE_VAL;
        for (size_t run = 0; run < n;) {
            size_t end = run;
            while (end < n && value(end, axis) == value(run, axis))
                ++end;
            const double at = value(run, axis);
            const double gap = std::min(at - before, (end < n ? value(end, axis) : HUGE_VAL) - at);
            double below = -HUGE_VAL;
            for (size_t same = run; same < end;) {
                size_t last = same;
                while (last < end && value(last, other) == value(same, other))
                    ++last;
                const double o = value(same, other);
                const double otherGap = std::min(o - below, (last < end ? value(last, other) : HUGE_VAL) - o);
                for (size_t v = same; v < last; ++v)
                    close[v] = std::min(gap, otherGap) <= vertices[v].reach;
                below = o;
                same = last;
            }
            before = at;
            run = end;
        }
        size_t kept = 0;
        for (size_t v = 0; v < n; ++v)
            if (close[v])
                vertices[kept++] = vertices[v];
        vertices.resize(kept);
    }
    if (vertices.size() < kSharedPointLoops || vertices.size() >= UINT32_MAX)
        return;
    std::sort(vertices.begin(), vertices.end(), [](const Vertex& a, const Vertex& b) { return a.reach > b.reach; });

    struct Cell {
        int level;
        double x, y;
        bool operator==(const Cell&) const = default;
    };
    struct CellHash {
        size_t operator()(const Cell& c) const {
            const std::hash<double> h;
            return h(c.x) * 0x9E3779B97F4A7C15ull ^ h(c.y) * 0xC2B2AE3D27D4EB4Full ^ static_cast<size_t>(c.level);
        }
    };
    auto cellOf = [](const CGePoint& p, int level) {
        return Cell{level, std::floor(std::ldexp(p.x, -level)), std::floor(std::ldexp(p.y, -level))};
    };
    std::unordered_map<Cell, std::vector<uint32_t>, CellHash> grid;
    std::vector<int> levels;
    for (uint32_t v = 0; v < vertices.size(); ++v) {
        const Cell c = cellOf(*vertices[v].point, vertices[v].level);
        if (std::isfinite(c.x) && std::isfinite(c.y)) {
            grid[c].push_back(v);
            levels.push_back(c.level);
        }
    }
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());

    std::vector<uint32_t> near, loopsMet;
    for (uint32_t lead = 0; lead < vertices.size(); ++lead) {
        Vertex& l = vertices[lead];
        if (l.joined || !l.leads)
            continue;
        const CGePoint at = *l.point;
        near.clear();
        // Those that come after it reach no further than it does: the grids of its own level and finer ones.
        auto level = std::lower_bound(levels.begin(), levels.end(), l.level - kSharedPointLevels);
        for (; level != levels.end() && *level <= l.level; ++level) {
            const Cell c = cellOf(at, *level);
            for (double dx : {-1.0, 0.0, 1.0})
                for (double dy : {-1.0, 0.0, 1.0}) {
                    const auto found = grid.find(Cell{*level, c.x + dx, c.y + dy});
                    if (found == grid.end())
                        continue;
                    for (uint32_t v : found->second) {
                        Vertex& o = vertices[v];
                        if (v == lead || o.joined || o.seen == lead)
                            continue;
                        o.seen = lead;
                        const double reach = std::min(o.reach, l.reach);
                        if (std::fabs(o.point->x - at.x) <= reach && std::fabs(o.point->y - at.y) <= reach)
                            near.push_back(v);
                    }
                }
        }
        // The more loops meet there, the surer their points are one: the reach grows with their number, up to
        // kSharedPointTolerance; three loops of an exact file meet only where their points are nearly equal.
        auto count = [&] {
            loopsMet.assign(1, l.loop);
            for (uint32_t v : near)
                loopsMet.push_back(vertices[v].loop);
            std::sort(loopsMet.begin(), loopsMet.end());
            return static_cast<size_t>(std::unique(loopsMet.begin(), loopsMet.end()) - loopsMet.begin());
        };
        size_t met = count();
        for (size_t before = 0; met >= kSharedPointLoops && met != before;) {
            before = met;
            const double share = std::min(1.0, kSharedPointShare * static_cast<double>(met));
            std::erase_if(near, [&](uint32_t v) {
                const double reach = share * std::min(vertices[v].reach, l.reach);
                return !(std::fabs(vertices[v].point->x - at.x) <= reach && std::fabs(vertices[v].point->y - at.y) <= reach);
            });
            met = count();
        }
        const bool shared = met >= kSharedPointLoops;
        l.leads = false;
        for (uint32_t v : near) {
            if (shared) {
                *vertices[v].point = at;
                vertices[v].joined = true;
            } else {
                // Points near it that made no meeting of three loops with it lead none either (each may still
                // be taken into the meeting of another): a place that one loop or two pass many times costs one
                // look.
                vertices[v].leads = false;
            }
        }
    }
}

namespace {

// Whether a side of the loops lies a hair off the x or the y axis, within the reach of one of its ends in its
// own loop (at least that of the place it stands at, which other loops may share).
bool AnySideNearlyAlongAnAxis(const std::vector<std::vector<CGePoint>>& loops) {
    for (const std::vector<CGePoint>& loop : loops) {
        const size_t n = loop.size();
        for (size_t i = 0; n >= 3 && i < n; ++i) {
            const CGePoint& a = loop[i];
            const CGePoint& b = loop[(i + 1) % n];
            const double gap = std::min(std::fabs(a.x - b.x), std::fabs(a.y - b.y));
            if (gap > 0.0 && gap <= kStraightReach * std::max(GeShortestSide(loop, i), GeShortestSide(loop, (i + 1) % n)))
                return true;
        }
    }
    return false;
}

}  // namespace

void GeStraightenSides(std::vector<std::vector<CGePoint>>& loops) {
    if (!AnySideNearlyAlongAnAxis(loops))
        return;
    struct Vertex {
        uint32_t loop, index;
    };
    std::vector<Vertex> vertices;
    for (size_t k = 0; k < loops.size() && k < UINT32_MAX; ++k)
        if (loops[k].size() >= 3)
            for (size_t i = 0; i < loops[k].size() && i < UINT32_MAX; ++i)
                vertices.push_back({static_cast<uint32_t>(k), static_cast<uint32_t>(i)});
    if (vertices.size() < 2 || vertices.size() >= UINT32_MAX)
        return;
    const auto at = [&](const Vertex& v) -> CGePoint& { return loops[v.loop][v.index]; };
    std::sort(vertices.begin(), vertices.end(), [&](const Vertex& a, const Vertex& b) {
        return at(a).x < at(b).x || (at(a).x == at(b).x && at(a).y < at(b).y);
    });
    // The places the vertices stand at (equal points are one place), each with the least reach of its vertices.
    std::vector<std::vector<uint32_t>> placeOf(loops.size());
    for (size_t k = 0; k < loops.size(); ++k)
        placeOf[k].resize(loops[k].size(), UINT32_MAX);
    std::vector<CGePoint> places;
    std::vector<double> reaches;
    std::vector<uint32_t> counts;  // of the vertices standing there
    for (size_t v = 0; v < vertices.size(); ++v) {
        const CGePoint& p = at(vertices[v]);
        if (places.empty() || !(places.back().x == p.x && places.back().y == p.y)) {
            places.push_back(p);
            reaches.push_back(HUGE_VAL);
            counts.push_back(0);
        }
        const uint32_t place = static_cast<uint32_t>(places.size() - 1);
        ++counts[place];
        placeOf[vertices[v].loop][vertices[v].index] = place;
        reaches[place] = std::min(reaches[place], kStraightReach * GeShortestSide(loops[vertices[v].loop], vertices[v].index));
    }
    std::vector<uint32_t> root(places.size());
    const auto find = [&](uint32_t p) {
        while (root[p] != p)
            p = root[p] = root[root[p]];
        return p;
    };
    for (double CGePoint::*axis : {&CGePoint::y, &CGePoint::x}) {
        for (uint32_t p = 0; p < root.size(); ++p)
            root[p] = p;
        bool any = false;
        for (size_t k = 0; k < loops.size(); ++k)
            for (size_t i = 0; loops[k].size() >= 3 && i < loops[k].size(); ++i) {
                const uint32_t a = placeOf[k][i], b = placeOf[k][(i + 1) % loops[k].size()];
                const double gap = std::fabs(places[a].*axis - places[b].*axis);
                if (gap <= std::max(reaches[a], reaches[b])) {
                    root[find(a)] = find(b);
                    any = any || gap > 0.0;
                }
            }
        if (!any)
            continue;
        // The places grouped by the class they fall in.
        std::vector<uint32_t> byRoot(root.size()), rootOf(root.size());
        for (uint32_t p = 0; p < root.size(); ++p) {
            byRoot[p] = p;
            rootOf[p] = find(p);
        }
        std::stable_sort(byRoot.begin(), byRoot.end(), [&](uint32_t a, uint32_t b) { return rootOf[a] < rootOf[b]; });
        std::vector<double> values, tolerances;
        struct Group {
            size_t first, last;  // in byRoot
            uint32_t vertices;
            double reach;
        };
        std::vector<Group> groups;
        for (size_t first = 0; first < byRoot.size();) {
            size_t last = first;
            while (last < byRoot.size() && rootOf[byRoot[last]] == rootOf[byRoot[first]])
                ++last;
            if (last - first >= 2) {
                // The places of one value move together (a side exactly along the axis stays so), each group as
                // far as the least reach in it. The group the most vertices stand at (the corner the sides leave)
                // stays, the others within reach of it come onto it, and the rest are made one among themselves.
                std::sort(byRoot.begin() + static_cast<std::ptrdiff_t>(first), byRoot.begin() + static_cast<std::ptrdiff_t>(last),
                          [&](uint32_t a, uint32_t b) { return places[a].*axis < places[b].*axis; });
                groups.clear();
                for (size_t q = first; q < last; ++q) {
                    const uint32_t place = byRoot[q];
                    if (groups.empty() || places[byRoot[groups.back().first]].*axis != places[place].*axis)
                        groups.push_back({q, q, 0, HUGE_VAL});
                    Group& g = groups.back();
                    g.last = q + 1;
                    g.vertices += counts[place];
                    g.reach = std::min(g.reach, reaches[place]);
                }
                const Group* anchor = &groups.front();
                for (const Group& g : groups)
                    if (g.vertices > anchor->vertices || (g.vertices == anchor->vertices && g.reach < anchor->reach))
                        anchor = &g;
                const double fixed = places[byRoot[anchor->first]].*axis;
                values.clear();
                tolerances.clear();
                for (const Group& g : groups) {
                    const double value = places[byRoot[g.first]].*axis;
                    if (std::fabs(value - fixed) <= g.reach) {
                        values.push_back(fixed);
                        tolerances.push_back(0.0);
                    } else {
                        values.push_back(value);
                        tolerances.push_back(g.reach);
                    }
                }
                GeSnapValues(values, tolerances);
                for (size_t k = 0; k < groups.size(); ++k)
                    for (size_t q = groups[k].first; q < groups[k].last; ++q)
                        places[byRoot[q]].*axis = values[k];
            }
            first = last;
        }
    }
    for (size_t k = 0; k < loops.size(); ++k)
        for (size_t i = 0; i < placeOf[k].size(); ++i)
            if (placeOf[k][i] != UINT32_MAX)
                loops[k][i] = places[placeOf[k][i]];
}

