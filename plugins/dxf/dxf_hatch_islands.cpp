#include "dxf_hatch_islands.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "foundation/geometry/ge_box.h"

namespace dxf_hatch_islands {

// Points of a loop tried against another: this many of its vertices, spread along it, and the middles of
// the edges after them. A few suffice where the loops do not cross, and a pair of loops then costs a few
// passes over the other loop's points, however long the first.
constexpr size_t kSamples = 16;
// A point this close to a loop's edge lies on it (the distance at which the reader takes two points for one).
constexpr double kOnEdge = 1e-7;

enum class Side { kOutside, kInside, kUnknown };

// Where the point lies against the loop (closed from its last point to its first), by the even-odd rule;
// unknown on an edge.
Side SideOfPoint(const std::vector<CGePoint>& loop, const CGePoint& p) {
    bool inside = false;
    const CGePoint* a = &loop.back();
    for (const CGePoint& b : loop) {
        if (std::min(a->x, b.x) - kOnEdge <= p.x && p.x <= std::max(a->x, b.x) + kOnEdge &&
            std::min(a->y, b.y) - kOnEdge <= p.y && p.y <= std::max(a->y, b.y) + kOnEdge) {
            const double dx = b.x - a->x, dy = b.y - a->y;
            if (std::fabs((p.x - a->x) * dy - (p.y - a->y) * dx) <= kOnEdge * std::hypot(dx, dy))
                return Side::kUnknown;
        }
        if ((a->y > p.y) != (b.y > p.y) && a->x + (p.y - a->y) / (b.y - a->y) * (b.x - a->x) > p.x)
            inside = !inside;
        a = &b;
    }
    return inside ? Side::kInside : Side::kOutside;
}

// Where `inner` lies against `outer`: inside when its points off the outer loop's edges all lie inside,
// outside when they all lie outside, unknown when they do not agree (the loops cross) or none is off the
// edges.
Side SideOf(const std::vector<CGePoint>& inner, const std::vector<CGePoint>& outer) {
    const size_t n = inner.size();
    const size_t step = std::max<size_t>(1, n / kSamples);
    bool in = false, out = false;
    for (size_t i = 0; i < n; i += step) {
        const CGePoint& a = inner[i];
        const CGePoint& b = inner[(i + 1) % n];
        for (const CGePoint& p : {a, CGePoint{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}}) {
            const Side where = SideOfPoint(outer, p);
            in = in || where == Side::kInside;
            out = out || where == Side::kOutside;
        }
        if (in && out)
            return Side::kUnknown;
    }
    if (in)
        return Side::kInside;
    return out ? Side::kOutside : Side::kUnknown;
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
    for (size_t i = 0; i < loops.size(); ++i)
        if (loops[i].size() >= 3)
            PointsExtents(loops[i].data(), loops[i].size(), boxes[i]);
    for (size_t i = 0; i < loops.size(); ++i) {
        if (loops[i].size() < 3)
            continue;
        int depth = 0;
        bool known = true;
        for (size_t j = 0; j < loops.size() && known; ++j) {
            if (j == i || loops[j].size() < 3 || !BoxesMeet(boxes[j], boxes[i]))
                continue;
            const Side side = SideOf(loops[i], loops[j]);
            if (side == Side::kInside && BoxInside(boxes[i], boxes[j]))
                ++depth;
            else if (side != Side::kOutside)
                known = false;
        }
        kept[i] = !known || depth < deepest;
    }
    return kept;
}
