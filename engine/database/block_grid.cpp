// The block's entity grid: square cells over the extents, filled with the live entities for one pairwise
// operation (join-all, removing overlapping lines), so that only entities sharing a cell are compared.
//
// The cells are filled in order (rows from the bottom, each from the left) and an entity's grid mark tells
// whether it still waits for a cell. Every candidate is first put into the buckets of the cells its box can
// reach, so each cell tests only those instead of every entity of the block; the marks are tested in cell
// order exactly as a walk of the whole list per cell would, so the cells come out the same.

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "database/block.h"
#include "database/entity.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/item_list.h"
#include "foundation/qy_list.h"

void VzEntityGrid::Free() {
    cells.reset();
    cellSize = 0.0;
    columns = 0;
    rows = 0;
    cellCount = 0;
    overflow.entities.reset();
    overflow.count = 0;
}

namespace {

CGeLine Widened(const CGeLine& box, double by) { return CGeLine{box.x1 - by, box.y1 - by, box.x2 + by, box.y2 + by}; }

// Cells along one side: the side divided by the cell size, truncated, plus one when a remainder is left.
uint64_t CellsAlong(double side, double cell) {
    const auto n = static_cast<uint64_t>(side / cell);
    return side > static_cast<double>(n) * cell ? n + 1 : n;
}

// The range of cell numbers along one axis that a span [lo, hi] may reach, one cell of slack on each side
// against rounding (the exact box tests decide). False when the span lies outside every cell.
bool CellRange(double lo, double hi, double origin, double cell, uint64_t cells, uint64_t& first, uint64_t& last) {
    if (cells == 0)
        return false;
    const double a = std::floor((lo - origin) / cell) - 1.0;
    const double b = std::floor((hi - origin) / cell) + 1.0;
    if (!(b >= 0.0) || !(a <= static_cast<double>(cells - 1)))
        return false;
    first = a <= 0.0 ? 0 : static_cast<uint64_t>(a);
    last = b >= static_cast<double>(cells - 1) ? cells - 1 : static_cast<uint64_t>(b);
    return true;
}

// Moves the collected pointers into the cell as an array of exactly that size; a cell whose array cannot be
// had stays empty.
void FillCell(VzGridCell& cell, const std::vector<VzDbEntity*>& found) {
    if (found.empty())
        return;
    cell.entities.reset(new (std::nothrow) VzDbEntity*[found.size()]);
    if (!cell.entities)
        return;
    std::copy(found.begin(), found.end(), cell.entities.get());
    cell.count = found.size();
}

}  // namespace

bool VzDbBlock::BuildEntityGrid(int32_t mode, VzGridFilter filter, VzGridPairTest pairTest, void* user,
                                void* unused, VzGridProgress progress, void* progressData) {
    (void)unused;
    VzEntityGrid& grid = entityGrid;
    grid.Free();
    if (mode != kVzGridOneCell && mode != kVzGridTouching)
        return false;

    CGeLine box = extents;
    if (box.x1 == 0.0 && box.y1 == 0.0 && box.x2 == 0.0 && box.y2 == 0.0)
        box = CGeLine{0.0, 0.0, 100.0, 100.0};
    const double width = box.x2 - box.x1;
    const double height = box.y2 - box.y1;
    // An inverted or non-finite box has no cells to offer.
    if (!std::isfinite(width) || !std::isfinite(height) || width < 0.0 || height < 0.0)
        return false;
    const double s = (width + height) / 2.0 / 15.0;
    if (!(s > 0.0))
        return false;
    const double e = s / 1000.0;

    try {
        grid.cellSize = s;
        grid.columns = CellsAlong(width, s);
        grid.rows = CellsAlong(height, s);
        grid.cellCount = grid.columns * grid.rows;
        if (progress)
            progress(0, grid.cellCount, progressData);
        grid.cells = std::make_unique<VzGridCell[]>(grid.cellCount);

        // The candidates, in list order, and for each cell the candidates its tests must look at.
        std::vector<VzDbEntity*> candidates;
        for (VzDbEntity* entity = FirstEntity(); entity; entity = NextEntity(entity)) {
            entity->gridMark = 0;
            if (entity->IsVisible() && (!filter || filter(entity, user, 0))) {
                entity->gridMark = 1;
                candidates.push_back(entity);
            }
        }
        std::vector<std::vector<uint32_t>> buckets(grid.cellCount);
        for (size_t i = 0; i < candidates.size(); ++i) {
            const CGeLine& x = candidates[i]->extents;
            uint64_t c0, c1, r0, r1;
            if (!CellRange(x.x1, x.x2, box.x1, s, grid.columns, c0, c1) ||
                !CellRange(x.y1, x.y2, box.y1, s, grid.rows, r0, r1))
                continue;
            for (uint64_t r = r0; r <= r1; ++r)
                for (uint64_t c = c0; c <= c1; ++c)
                    buckets[r * grid.columns + c].push_back(static_cast<uint32_t>(i));
        }

        std::vector<VzDbEntity*> found;
        found.reserve(kVzGridCellLimit + 2);
        for (uint64_t r = 0; r < grid.rows; ++r) {
            for (uint64_t c = 0; c < grid.columns; ++c) {
                const uint64_t number = r * grid.columns + c;
                if (progress)
                    progress(1, number + 1, progressData);
                VzGridCell& cell = grid.cells[number];
                const double x0 = box.x1 + static_cast<double>(c) * s;
                const double y0 = box.y1 + static_cast<double>(r) * s;
                cell.box = CGeLine{x0, y0, x0 + s, y0 + s};
                const CGeLine wide = Widened(cell.box, e);
                const CGeLine narrow = Widened(cell.box, -e);
                CQyList edges;  // the widened square's four sides, built when a pair test needs them
                found.clear();
                for (uint32_t i : buckets[number]) {
                    VzDbEntity* entity = candidates[i];
                    if (!entity->gridMark)
                        continue;
                    const CGeLine& x = entity->extents;
                    bool add = false;
                    if (mode == kVzGridOneCell) {
                        if (BoxInside(x, cell.box)) {
                            add = true;
                            entity->gridMark = 0;
                        }
                    } else if (BoxesMeet(x, wide)) {
                        if (BoxInside(x, narrow)) {
                            add = true;
                            entity->gridMark = 0;
                        } else if (BoxInside(x, wide)) {
                            add = true;
                        } else if (!pairTest) {
                            add = true;  // without an exact test the box overlap has to stand
                        } else {
                            if (edges.IsEmpty())
                                AddBoxEdgeLines(wide, edges);
                            add = pairTest(entity, edges, user, 0);
                        }
                    }
                    if (!add)
                        continue;
                    if (found.size() == kVzGridCellLimit) {
                        grid.Free();
                        return false;
                    }
                    found.push_back(entity);
                }
                FillCell(cell, found);
            }
        }

        if (mode == kVzGridOneCell) {
            grid.overflow.box = box;
            found.clear();
            for (VzDbEntity* entity : candidates) {
                if (!entity->gridMark)
                    continue;
                entity->gridMark = 0;
                if (found.size() == kVzGridCellLimit) {
                    grid.Free();
                    return false;
                }
                found.push_back(entity);
            }
            FillCell(grid.overflow, found);
        }
    } catch (const std::bad_alloc&) {
        grid.Free();
        return false;
    }
    return true;
}
