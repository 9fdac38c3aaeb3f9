/*
 * Builds a grid of square cells over the triangles' boxes and answers point queries on the
 * surface. BuildTriangleGrid sizes the cells from the triangles and files a pointer to each
 * triangle under the cells it meets. GetZAt asks FindTriangle, which takes its candidates from
 * GridCellAt, or walks the whole triangle list while grid.count is 0. The cells hold plain
 * pointers and the boxes as they were when filed, so the grid must be dropped or rebuilt when
 * triangles are deleted or moved. The nearest-point search works on the point list and does not
 * use the grid.
 */
#include <algorithm>
#include <cmath>

#include "tin/qy_tin.h"

namespace {

// At this count or below no grid is built and FindTriangle scans the list.
constexpr size_t kMinIndexedTriangles = 1000;
constexpr size_t kMaxCellTriangles = 30000;

}  // namespace

// Cells of about eight mean triangle sizes; each triangle is listed in every cell its box meets, so that
// the cell under a point always lists the triangle that holds it.
bool CQyTIN::BuildTriangleGrid(TinProgressFn progress, void* user) {
    // The old grid goes first, so an early return below does not leave cells pointing at former
    // triangles.
    DropGrid();
    size_t count = 0;
    double sum = 0;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (auto* o = triangles.GetFirst(); o; o = o->GetNextItem()) {
        auto* t = static_cast<CTinTrian*>(o);
        sum += std::hypot(t->xmax - t->xmin, t->ymax - t->ymin);
        if (count++ == 0) {
            x0 = t->xmin, y0 = t->ymin, x1 = t->xmax, y1 = t->ymax;
        } else {
            x0 = std::min(x0, t->xmin), y0 = std::min(y0, t->ymin);
            x1 = std::max(x1, t->xmax), y1 = std::max(y1, t->ymax);
        }
    }
    if (count <= kMinIndexedTriangles) return false;
    double cell = 8 * (sum / static_cast<double>(count));
    // The negated comparison also refuses a mean size that is not a number; a zero size would
    // divide by zero below.
    if (!(cell > 0) || !std::isfinite(cell) || !std::isfinite(x1 - x0) || !std::isfinite(y1 - y0)) return false;
    const double w = x1 - x0, h = y1 - y0;
    uint64_t columns = 0, rows = 0;
    // A few far triangles among many small ones would ask for more cells than triangles: cells then grow.
    for (;;) {
        // Rounds up to whole cells: a width of 100 with cells of 30 gives 3, and since 90 < 100, a
        // fourth column.
        columns = static_cast<uint64_t>(w / cell);
        if (w > static_cast<double>(columns) * cell) ++columns;
        rows = static_cast<uint64_t>(h / cell);
        if (h > static_cast<double>(rows) * cell) ++rows;
        columns = std::max<uint64_t>(columns, 1);
        rows = std::max<uint64_t>(rows, 1);
        // With 2,000 triangles the limit is 8,000 cells: 200 by 100 is too many, and one doubling
        // of the cell gives 100 by 50, which passes.
        if (columns * rows <= 4 * count) break;
        cell *= 2;
    }
    grid.cell = cell;
    grid.x0 = x0;
    grid.y0 = y0;
    grid.columns = columns;
    grid.rows = rows;
    grid.count = columns * rows;
    grid.cells.resize(grid.count);
    if (progress) progress(grid.count, 0, user);
    // A margin of a thousandth of a cell makes neighbouring cells overlap, so that rounding at a
    // border does not separate a point from its triangle.
    const double eps = cell / 1000;
    for (uint64_t r = 0; r < rows; ++r)
        for (uint64_t c = 0; c < columns; ++c) {
            TinGridCell& g = grid.cells[r * columns + c];
            g.xmin = x0 + static_cast<double>(c) * cell - eps;
            g.ymin = y0 + static_cast<double>(r) * cell - eps;
            g.xmax = x0 + static_cast<double>(c + 1) * cell + eps;
            g.ymax = y0 + static_cast<double>(r + 1) * cell + eps;
        }
    // Clamps to the cells that exist: the lowest xmin less the margin falls in cell -1 and is put
    // in cell 0.
    auto cellOf = [&](double v, double origin, uint64_t limit) {
        const double f = std::floor((v - origin) / cell);
        if (!(f >= 0)) return uint64_t{0};  // not a number too
        return std::min(static_cast<uint64_t>(f), limit - 1);
    };
    // The progress goes from 1 to the cell count as the triangles are placed.
    size_t placed = 0;
    for (auto* o = triangles.GetFirst(); o; o = o->GetNextItem()) {
        auto* t = static_cast<CTinTrian*>(o);
        // The lower bound of 1 matters when triangles far outnumber cells: 500 cells with 4,096 of
        // 5,000,000 triangles placed would round down to 0.
        if (progress && ++placed % 4096 == 0)
            progress(grid.count, std::max<uint64_t>(1, grid.count * placed / count), user);
        const uint64_t c0 = cellOf(t->xmin - eps, x0, columns), c1 = cellOf(t->xmax + eps, x0, columns);
        const uint64_t r0 = cellOf(t->ymin - eps, y0, rows), r1 = cellOf(t->ymax + eps, y0, rows);
        for (uint64_t r = r0; r <= r1; ++r)
            for (uint64_t c = c0; c <= c1; ++c) {
                TinGridCell& g = grid.cells[r * columns + c];
                // One overfull cell gives up the whole grid, because a cell with triangles left
                // out would make FindTriangle miss them.
                if (g.triangles.size() >= kMaxCellTriangles) {
                    DropGrid();
                    return false;
                }
                g.triangles.push_back(t);
            }
    }
    if (progress) progress(grid.count, grid.count, user);
    return true;
}

const TinGridCell* CQyTIN::GridCellAt(double x, double y) const {
    if (grid.count == 0) return nullptr;
    // A point on the far side of the last column or row belongs to that column or row.
    const double fx = (x - grid.x0) / grid.cell, fy = (y - grid.y0) / grid.cell;
    // Written as a negation so that a coordinate that is not a number gives no cell as well.
    if (!(fx >= 0 && fx <= static_cast<double>(grid.columns) && fy >= 0 && fy <= static_cast<double>(grid.rows)))
        return nullptr;
    const uint64_t c = std::min(static_cast<uint64_t>(fx), grid.columns - 1);
    const uint64_t r = std::min(static_cast<uint64_t>(fy), grid.rows - 1);
    return &grid.cells[r * grid.columns + c];
}

// Returns the first triangle with the point strictly inside, as ContainsPoint decides; a point
// exactly on an edge or a corner gives null. The box test comes first because it spares most of
// the edge arithmetic.
CTinTrian* CQyTIN::FindTriangle(double x, double y) const {
    if (grid.count == 0) {
        for (auto* o = triangles.GetFirst(); o; o = o->GetNextItem()) {
            auto* t = static_cast<CTinTrian*>(o);
            if (t->BoxHolds(x, y) && t->ContainsPoint(x, y)) return t;
        }
        return nullptr;
    }
    const TinGridCell* cell = GridCellAt(x, y);
    if (!cell) return nullptr;
    for (CTinTrian* t : cell->triangles)
        if (t->BoxHolds(x, y) && t->ContainsPoint(x, y)) return t;
    return nullptr;
}

// Leaves z untouched when no triangle holds the point.
bool CQyTIN::GetZAt(double x, double y, double& z) const {
    const CTinTrian* t = FindTriangle(x, y);
    if (!t) return false;
    z = t->ZAt(x, y);
    return true;
}

// Distance is |dx| + |dy|, so a point 3 and 4 away counts as 7 and loses to one 6 and 0 away,
// though it is nearer in a straight line. On a tie the earlier point in the list wins; null comes
// back when no point is nearer than 1e12.
CTinPoint* CQyTIN::NearestPointManhattan(double x, double y) const {
    CTinPoint* best = nullptr;
    double bestDistance = 1e12;
    for (auto* o = points.GetFirst(); o; o = o->GetNextItem()) {
        auto* p = static_cast<CTinPoint*>(o);
        const double d = std::fabs(p->x - x) + std::fabs(p->y - y);
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    return best;
}
