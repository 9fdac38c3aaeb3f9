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
    // Each point that may join another, small enough to be sorted quickly.
    struct Candidate {
        CGePoint at;
        double reach;
        uint32_t loop, index;
    };
    std::vector<Candidate> candidates;
    size_t total = 0;
    for (const std::vector<CGePoint>& loop : loops)
        total += loop.size() >= 3 ? loop.size() : 0;
    if (total >= UINT32_MAX)
        return;
    candidates.reserve(total);
    for (size_t k = 0; k < loops.size(); ++k)
        for (size_t i = 0; loops[k].size() >= 3 && i < loops[k].size(); ++i) {
            const CGePoint& p = loops[k][i];
            const double reach = kSharedPointTolerance * GeShortestSide(loops[k], i);
            if (reach > 0.0 && std::isfinite(p.x) && std::isfinite(p.y))
                candidates.push_back({p, reach, static_cast<uint32_t>(k), static_cast<uint32_t>(i)});
        }
    // A point that joins another lies within its reach of the nearest other value along x, or of the nearest
    // other value along y among the points of its own x (the same along y): the others (nearly all of them,
    // points of one place of an exact file included) are left out before the grids are made.
    for (const auto& axes : {std::pair{&CGePoint::x, &CGePoint::y}, std::pair{&CGePoint::y, &CGePoint::x}}) {
        double CGePoint::*const axis = axes.first;
        double CGePoint::*const other = axes.second;
        if (candidates.size() < kSharedPointLoops)
            return;
        std::sort(candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
            return a.at.*axis < b.at.*axis || (a.at.*axis == b.at.*axis && a.at.*other < b.at.*other);
        });
        const size_t n = candidates.size();
        std::vector<bool> close(n, false);
        double before = -HUGE_VAL;
        for (size_t run = 0; run < n;) {
            size_t end = run;
            while (end < n && candidates[end].at.*axis == candidates[run].at.*axis)
                ++end;
            const double at = candidates[run].at.*axis;
            const double gap = std::min(at - before, (end < n ? candidates[end].at.*axis : HUGE_VAL) - at);
            double below = -HUGE_VAL;
            for (size_t same = run; same < end;) {
                size_t last = same;
                while (last < end && candidates[last].at.*other == candidates[same].at.*other)
                    ++last;
                const double o = candidates[same].at.*other;
                const double otherGap = std::min(o - below, (last < end ? candidates[last].at.*other : HUGE_VAL) - o);
                for (size_t k = same; k < last; ++k)
                    close[k] = std::min(gap, otherGap) <= candidates[k].reach;
                below = o;
                same = last;
            }
            before = at;
            run = end;
        }
        size_t kept = 0;
        for (size_t k = 0; k < n; ++k)
            if (close[k])
                candidates[kept++] = candidates[k];
        candidates.resize(kept);
    }
    if (candidates.size() < kSharedPointLoops)
        return;
    struct Vertex {
        CGePoint at;  // where the point lies (read without going to the loops)
        CGePoint* point;
        uint32_t loop;
        double reach;
        int level;  // the power of two of the cells of its grid, at least its reach
        bool leads = true;
        bool joined = false;
        uint32_t seen = UINT32_MAX;  // the last vertex that looked at it
    };
    std::vector<Vertex> vertices;
    vertices.reserve(candidates.size());
    for (const Candidate& c : candidates)
        vertices.push_back({c.at, &loops[c.loop][c.index], c.loop, c.reach, std::ilogb(c.reach) + 1});
    std::vector<Candidate>().swap(candidates);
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
        const Cell c = cellOf(vertices[v].at, vertices[v].level);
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
        const CGePoint at = l.at;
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
                        if (std::fabs(o.at.x - at.x) <= reach && std::fabs(o.at.y - at.y) <= reach)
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
                return !(std::fabs(vertices[v].at.x - at.x) <= reach && std::fabs(vertices[v].at.y - at.y) <= reach);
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
    // Every vertex, loop after loop (`first[k]`: loop k's first), by its place.
    std::vector<size_t> first(loops.size() + 1, 0);
    for (size_t k = 0; k < loops.size(); ++k)
        first[k + 1] = first[k] + (loops[k].size() >= 3 ? loops[k].size() : 0);
    const size_t count = first.back();
    if (count < 2 || count >= UINT32_MAX)
        return;
    struct Vertex {
        CGePoint at;
        uint32_t index;  // in the loops, loop after loop
    };
    std::vector<Vertex> vertices;
    vertices.reserve(count);
    std::vector<double> reachOf(count);
    for (size_t k = 0; k < loops.size(); ++k)
        for (size_t i = 0; loops[k].size() >= 3 && i < loops[k].size(); ++i) {
            vertices.push_back({loops[k][i], static_cast<uint32_t>(first[k] + i)});
            reachOf[first[k] + i] = kStraightReach * GeShortestSide(loops[k], i);
        }
    std::sort(vertices.begin(), vertices.end(), [](const Vertex& a, const Vertex& b) {
        return a.at.x < b.at.x || (a.at.x == b.at.x && a.at.y < b.at.y);
    });
    // The places the vertices stand at (equal points are one place), each with the least reach of its vertices
    // and the number of them.
    std::vector<uint32_t> placeOf(count);
    std::vector<CGePoint> places;
    std::vector<double> reaches;
    std::vector<uint32_t> counts;
    for (const Vertex& v : vertices) {
        if (places.empty() || !(places.back().x == v.at.x && places.back().y == v.at.y)) {
            places.push_back(v.at);
            reaches.push_back(HUGE_VAL);
            counts.push_back(0);
        }
        placeOf[v.index] = static_cast<uint32_t>(places.size() - 1);
        reaches.back() = std::min(reaches.back(), reachOf[v.index]);
        ++counts.back();
    }
    std::vector<Vertex>().swap(vertices);
    std::vector<uint32_t> root(places.size());
    std::vector<char> moves(places.size());
    const auto find = [&](uint32_t p) {
        while (root[p] != p)
            p = root[p] = root[root[p]];
        return p;
    };
    struct Group {
        size_t first, last;  // in `members`
        uint32_t vertices;
        double reach;
    };
    std::vector<Group> groups;
    std::vector<double> values, tolerances;
    std::vector<std::pair<uint32_t, uint32_t>> members;  // (class, place)
    for (double CGePoint::*axis : {&CGePoint::y, &CGePoint::x}) {
        for (uint32_t p = 0; p < root.size(); ++p)
            root[p] = p;
        std::fill(moves.begin(), moves.end(), 0);
        for (size_t k = 0; k < loops.size(); ++k) {
            const size_t n = first[k + 1] - first[k];
            for (size_t i = 0; i < n; ++i) {
                const uint32_t pa = placeOf[first[k] + i], pb = placeOf[first[k] + (i + 1) % n];
                const double gap = std::fabs(places[pa].*axis - places[pb].*axis);
                if (!(gap <= std::max(reaches[pa], reaches[pb])))
                    continue;
                const uint32_t a = find(pa), b = find(pb);
                root[a] = b;
                moves[b] = moves[b] || moves[a] || gap > 0.0;
            }
        }
        // Only the classes in which some side lies off the axis are looked at.
        members.clear();
        for (uint32_t p = 0; p < root.size(); ++p) {
            const uint32_t r = find(p);
            if (moves[r])
                members.push_back({r, p});
        }
        std::sort(members.begin(), members.end(), [&](const auto& a, const auto& b) {
            return a.first < b.first || (a.first == b.first && places[a.second].*axis < places[b.second].*axis);
        });
        for (size_t from = 0; from < members.size();) {
            size_t to = from;
            while (to < members.size() && members[to].first == members[from].first)
                ++to;
            // The places of one value move together (a side exactly along the axis stays so), each group as far
            // as the least reach in it. The group the most vertices stand at (the corner the sides leave) stays,
            // the others within reach of it come onto it, and the rest are made one among themselves.
            groups.clear();
            for (size_t q = from; q < to; ++q) {
                const uint32_t place = members[q].second;
                if (groups.empty() || places[members[groups.back().first].second].*axis != places[place].*axis)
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
            const double fixed = places[members[anchor->first].second].*axis;
            values.clear();
            tolerances.clear();
            for (const Group& g : groups) {
                const double value = places[members[g.first].second].*axis;
                const bool onto = std::fabs(value - fixed) <= g.reach;
                values.push_back(onto ? fixed : value);
                tolerances.push_back(onto ? 0.0 : g.reach);
            }
            GeSnapValues(values, tolerances);
            for (size_t k = 0; k < groups.size(); ++k)
                for (size_t q = groups[k].first; q < groups[k].last; ++q)
                    places[members[q].second].*axis = values[k];
            from = to;
        }
    }
    for (size_t k = 0; k < loops.size(); ++k)
        for (size_t i = 0; i < first[k + 1] - first[k]; ++i)
            loops[k][i] = places[placeOf[first[k] + i]];
}
