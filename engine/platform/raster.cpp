/*
 * Turns polygons and ellipses into horizontal pixel runs. The polygon filler makes top-down edges
 * of the contour segments, sorts them by first row and sweeps downward with a list of the edges
 * crossing the current row. Each row's crossings, sorted by x, are paired into runs by the fill
 * mode and handed to the callback. The ellipse function solves a single row directly. Neither
 * keeps state between calls.
 */
#include "platform/raster.h"

#include <algorithm>
#include <cmath>

namespace raster {

namespace {

struct Edge {
    double xa, ya, xb, yb;  // ya < yb
    int dir;                // +1 downward, -1 upward
    int firstRow, endRow;   // the rows whose centres the edge spans
};

struct Crossing {
    double x;
    int dir;
};

// The first whole coordinate at or after v, held to [lo, hi] so huge coordinates stay in range.
int CeilWithin(double v, int lo, int hi) {
    const double c = std::ceil(v);
    // Compared as doubles, because converting a value outside the range of int is undefined.
    if (c < lo)
        return lo;
    if (c > hi)
        return hi;
    return static_cast<int>(c);
}

}  // namespace

void FillContours(const std::vector<Contour>& contours, int fillMode, const VzRect& limit,
                  const std::function<void(int, int, int)>& span) {
    if (limit.IsEmpty())
        return;
    std::vector<Edge> edges;
    for (const Contour& c : contours) {
        const size_t n = c.size();
        if (n < 3)
            continue;
        for (size_t i = 0; i < n; ++i) {
            const PointD& p = c[i];
            const PointD& q = c[(i + 1) % n];
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(q.x) || !std::isfinite(q.y))
                continue;
            // A horizontal edge crosses no row and would divide by zero in the crossing formula.
            if (p.y == q.y)
                continue;
            Edge e = p.y < q.y ? Edge{p.x, p.y, q.x, q.y, 1, 0, 0} : Edge{q.x, q.y, p.x, p.y, -1, 0, 0};
            e.firstRow = CeilWithin(e.ya, limit.top, limit.bottom);
            // Exclusive: an edge from y 0.5 to 3 gets rows 1 and 2. Where the next edge continues
            // downward from y 3, row 3 is counted once, for that edge.
            e.endRow = CeilWithin(e.yb, limit.top, limit.bottom);
            if (e.firstRow < e.endRow)
                edges.push_back(e);
        }
    }
    if (edges.empty())
        return;
    // The order lets one index admit edges as the sweep descends. The vector must not grow from
    // here on, since active points into it.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.firstRow < b.firstRow; });
    std::vector<const Edge*> active;
    std::vector<Crossing> crossings;
    size_t next = 0;
    int y = edges.front().firstRow;
    while (y < limit.bottom && (next < edges.size() || !active.empty())) {
        if (active.empty() && next < edges.size() && edges[next].firstRow > y)
            y = edges[next].firstRow;
        while (next < edges.size() && edges[next].firstRow <= y)
            active.push_back(&edges[next++]);
        active.erase(std::remove_if(active.begin(), active.end(), [y](const Edge* e) { return e->endRow <= y; }),
                     active.end());
        // y is left alone: the jump above takes it to the next edge's row, or the loop ends.
        if (active.empty())
            continue;
        const double yc = y;
        crossings.clear();
        for (const Edge* e : active)
            crossings.push_back({e->xa + (yc - e->ya) * (e->xb - e->xa) / (e->yb - e->ya), e->dir});
        std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        int winding = 0;
        bool inside = false;
        double from = 0;
        for (const Crossing& c : crossings) {
            // With two nested squares of the same direction the inner one reaches 2: filled under
            // WINDING, a hole under ALTERNATE.
            winding += fillMode == WINDING ? c.dir : 1;
            const bool now = fillMode == WINDING ? winding != 0 : (winding & 1) != 0;
            if (now && !inside) {
                from = c.x;
            } else if (!now && inside) {
                const int x0 = CeilWithin(from, limit.left, limit.right);
                const int x1 = CeilWithin(c.x, limit.left, limit.right);
                if (x0 < x1)
                    span(y, x0, x1);
            }
            inside = now;
        }
        ++y;
    }
}

bool EllipseRowSpan(const VzRect& box, int y, int& x0, int& x1) {
    if (box.IsEmpty() || y < box.top || y >= box.bottom)
        return false;
    // Offsets from the centre, doubled so they stay whole: rows and columns of pixel centres.
    const double h = box.Height(), w = box.Width();
    const double dy = (2.0 * y + 1 - (static_cast<double>(box.top) + box.bottom)) / h;
    // For a 4 x 4 box and its top row, dy is -0.75, half about 1.32 and c 1.5, giving pixels 1 and
    // 2. The tiny addition keeps a pixel centre lying exactly on the ellipse from being lost to
    // rounding.
    const double half = 0.5 * w * std::sqrt(std::max(0.0, 1.0 - dy * dy)) + 1e-9;
    const double c = (static_cast<double>(box.left) + box.right - 1) / 2;  // centre column
    x0 = static_cast<int>(std::ceil(c - half));
    x1 = static_cast<int>(std::floor(c + half)) + 1;
    return x0 < x1;
}

}  // namespace raster
