#pragma once

#include <cstdint>
#include <vector>

#include "foundation/geometry/ge_point.h"
#include "foundation/geometry/quad_map.h"

// A rubber sheet: a source rectangle divided into columns and rows of cells whose nodes can be moved to
// destination positions. A point of the source rectangle is carried through the bilinear map of its cell
// (VzQuadObject) onto the destination nodes.
//
// Node (i, j), column i in 0..columns and row j in 0..rows, is element i + j * (columns + 1) of both node
// arrays; cell (i, j) is element j * columns + i of the cell array. Rows run from ymin upwards, columns from
// xmin to the right. A grid is undefined (every operation but Set fails) until a successful Set, after a
// failed one and after Clear.
class VzGridObject {
public:
    // Value of the tag while the grid is alive; the handle layer compares it.
    static constexpr uint32_t kTag = 11003535;
    // Most columns and most rows.
    static constexpr unsigned kMaxDivisions = 256;

    // An undefined grid: zero rectangle and counts, no arrays.
    VzGridObject() = default;
    ~VzGridObject() { Clear(); }
    VzGridObject(const VzGridObject&) = delete;
    VzGridObject& operator=(const VzGridObject&) = delete;

    // Lays the grid over the rectangle (x, y)-(x + width, y + height) with destinations equal to the source
    // nodes, then builds the cells. Refused, leaving the grid undefined, for a width or height that is not
    // positive, a count outside 1..256, values that are not finite, or cells too small to map.
    bool Set(double x, double y, double width, double height, unsigned columns, unsigned rows);
    // Rebuilds every cell's map from the destination nodes. A cell whose destination corners cannot be
    // mapped (not convex, a side too short) is marked refused and Trans fails inside it; Update then returns
    // false, the other cells working. False also for an undefined grid.
    bool Update();

    // Destination (destination = true) or source position of node (column, row). False, nothing written, for
    // an undefined grid or an index beyond the counts.
    bool GetNode(bool destination, unsigned column, unsigned row, double& x, double& y) const;
    // Move the destination of a node (both coordinates, x only or y only). The cells follow at the next
    // Update. False, nothing changed, for an undefined grid, an index beyond the counts or a value that is
    // not finite.
    bool SetNodeDest(unsigned column, unsigned row, double x, double y);
    bool SetNodeDestX(unsigned column, unsigned row, double x);
    bool SetNodeDestY(unsigned column, unsigned row, double y);

    // Cell of a point strictly inside the source rectangle. False, nothing written, otherwise.
    bool GetCell(double x, double y, unsigned& column, unsigned& row) const;
    // The point of the source rectangle (bounds included) carried through its cell's map. False, nothing
    // written, outside the rectangle, for an undefined grid or inside a refused cell.
    bool Trans(double x, double y, double& outX, double& outY) const;

    // Resets the destinations to the source nodes, pushes them outwards radially from the rectangle's
    // centre (a barrel distortion; nodes near the corners hardly move) and runs Update, whose result it
    // returns. False for an undefined grid.
    bool BulgeDest();

    // Deletion: clears the tag of the grid and of every cell, frees the arrays and leaves the grid undefined.
    void Clear();

    // Tag test.
    bool HasValidTag() const { return tag == kTag; }
    // A grid is defined when its source rectangle is not all zeros.
    bool IsDefined() const;
    // Source rectangle as xmin, ymin, xmax, ymax.
    const CGeLine& SourceRect() const { return rect; }
    uint64_t Columns() const { return columns; }
    uint64_t Rows() const { return rows; }
    uint64_t NodeCount() const { return nodeCount; }
    // Map of cell (column, row), or null for an undefined grid, an index out of range or a refused cell.
    const VzQuadObject* Cell(unsigned column, unsigned row) const;

private:
    bool NodeIndex(unsigned column, unsigned row, uint64_t& index) const;

    uint32_t tag = kTag;
    CGeLine rect;  // xmin, ymin, xmax, ymax; all zero: undefined
    uint64_t columns = 0;
    uint64_t rows = 0;
    uint64_t nodeCount = 0;
    std::vector<CGePoint> sourceNodes;
    std::vector<CGePoint> destNodes;
    std::vector<VzQuadObject> cells;
    std::vector<uint8_t> cellAccepted;  // one per cell: its destination corners were accepted
};
