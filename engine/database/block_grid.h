#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/geometry/ge_point.h"

class CQyList;
class VzDbEntity;

// The block's entity grid: square cells over the block's extents into which a block-wide pairwise operation
// (join-all, removing overlapping lines) sorts the live entities, so that only entities sharing a cell are
// compared. Built by VzDbBlock::BuildEntityGrid, read by the caller, freed by VzDbBlock::FreeEntityGrid.
// The cells hold plain pointers: no entity may be deleted while the grid exists.

// One cell: the entities sorted into it and its square.
struct VzGridCell {
    std::unique_ptr<VzDbEntity*[]> entities;  // exactly `count` entries (null when empty)
    uint64_t count = 0;
    CGeLine box;                              // the cell's square (the overflow cell: the whole grid box)
};

// Whether the entity takes part in the grid (entity, user pointer, 0).
using VzGridFilter = bool (*)(VzDbEntity* entity, void* user, int32_t reserved);
// Whether the entity meets the cell whose widened square's four edge lines are given (entity, edge lines,
// user pointer, 0). Asked in the touching mode only, for entities that cross the cell's border.
using VzGridPairTest = bool (*)(VzDbEntity* entity, const CQyList& edges, void* user, int32_t reserved);
// Progress: phase 0 with the number of cells before they are filled, phase 1 with the 1-based number of
// each cell before it is filled.
using VzGridProgress = void (*)(int32_t phase, uint64_t value, void* data);

// Build modes.
inline constexpr int32_t kVzGridOneCell = 0;   // each entity in the one cell holding its box, else overflow
inline constexpr int32_t kVzGridTouching = 1;  // each entity in every cell it reaches

// Most entities one cell (or the overflow cell) may hold; one more makes the build fail.
inline constexpr uint64_t kVzGridCellLimit = 65000;

// The grid fields a block carries.
struct VzEntityGrid {
    double cellSize = 0.0;
    uint64_t columns = 0;
    uint64_t rows = 0;
    uint64_t cellCount = 0;
    std::unique_ptr<VzGridCell[]> cells;  // row by row from ymin upward, each row from xmin rightward
    VzGridCell overflow;                  // entities that fit no single cell (one-cell mode only)

    // The cell at (column, row), or null outside the grid.
    const VzGridCell* Cell(uint64_t column, uint64_t row) const {
        return column < columns && row < rows ? &cells[row * columns + column] : nullptr;
    }
    // Frees every cell and the overflow cell's entries; sizes back to 0.
    void Free();
};
