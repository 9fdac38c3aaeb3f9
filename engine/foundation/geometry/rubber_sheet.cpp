/*
 * Maps points of a rectangle through a grid whose nodes can be moved: a point keeps its relative
 * place in its cell while the cell's corners go elsewhere. Set lays out the nodes with
 * destinations equal to sources, and Update turns the destination nodes into one quad per cell,
 * with a flag for whether the quad was accepted. Trans finds the cell in the source rectangle and
 * lets its quad turn the fractions into the result. After single nodes are moved, Update has to
 * run before the mapping is used.
 */
#include "foundation/geometry/rubber_sheet.h"

#include <cmath>
#include <numbers>

#include "foundation/geometry/angles.h"
#include "foundation/point_helpers.h"

namespace {
// Index of the cell holding offset `offset` from the rectangle's minimum, for cells of size `size`; the far
// border (and anything rounding onto it) belongs to the last cell.
uint64_t CellIndexOf(double offset, double size, uint64_t count)
{
    // With 4 cells of size 2.5, offset 6 gives cell 2, while offset 10, the far border, gives 4
    // and is brought back to 3 below.
    const double f = std::floor(offset / size);
    // Written as a negation so that NaN also ends in cell 0 and never reaches the cast.
    if (!(f > 0.0))
        return 0;
    if (f >= static_cast<double>(count))
        return count - 1;
    return static_cast<uint64_t>(f);
}

double DistanceBetween(const CGePoint& a, const CGePoint& b) { return CGeLine{a.x, a.y, b.x, b.y}.Length(); }
}  // namespace

// Four zeros mean no grid; one placed at the origin still counts, as its positive width makes x2
// nonzero.
bool VzGridObject::IsDefined() const { return rect.x1 != 0.0 || rect.y1 != 0.0 || rect.x2 != 0.0 || rect.y2 != 0.0; }

bool VzGridObject::NodeIndex(unsigned column, unsigned row, uint64_t& index) const
{
    // The upper bounds are included because a row of n cells has n + 1 nodes: with 4 columns, node
    // (1, 2) has index 1 + 2 * 5 = 11.
    if (!IsDefined() || column > columns || row > rows)
        return false;
    index = column + row * (columns + 1);
    return true;
}

bool VzGridObject::Set(double x, double y, double width, double height, unsigned columnCount, unsigned rowCount)
{
    rect = CGeLine{};  // undefined until the new grid stands
    if (!(width > 0.0) || !(height > 0.0) || columnCount < 1 || columnCount > kMaxDivisions || rowCount < 1 ||
        rowCount > kMaxDivisions)
        return false;
    // The far corner is tested too, since two finite numbers can add up to infinity.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(x + width) || !std::isfinite(y + height))
        return false;

    columns = columnCount;
    rows = rowCount;
    nodeCount = (columns + 1) * (rows + 1);
    sourceNodes.assign(nodeCount, CGePoint{});
    destNodes.assign(nodeCount, CGePoint{});
    cells.clear();
    cellAccepted.clear();

    const double stepX = width / static_cast<double>(columns);
    const double stepY = height / static_cast<double>(rows);
    double ny = y;
    for (uint64_t j = 0; j <= rows; ++j) {
        double nx = x;
        for (uint64_t i = 0; i <= columns; ++i) {
            // The steps are added up, so the last node may miss the rectangle's far side by a
            // rounding error.
            sourceNodes[i + j * (columns + 1)] = CGePoint{nx, ny};
            nx += stepX;
        }
        ny += stepY;
    }
    destNodes = sourceNodes;

    // Has to come before Update, which refuses an undefined grid.
    SetRectCorners(rect, x, y, x + width, y + height);
    if (!Update()) {
        // Cells too small for the coordinates they sit at (their corners round together): no usable grid.
        rect = CGeLine{};
        return false;
    }
    return true;
}

bool VzGridObject::Update()
{
    if (!IsDefined())
        return false;
    for (VzQuadObject& cell : cells)
        cell.ClearTag();
    cells.assign(columns * rows, VzQuadObject{});
    cellAccepted.assign(columns * rows, 0);
    bool all = true;
    const uint64_t stride = columns + 1;
    for (uint64_t j = 0; j < rows; ++j) {
        for (uint64_t i = 0; i < columns; ++i) {
            const uint64_t n = i + j * stride;
            // Corners are passed going round the cell, not row by row: with a stride of 5, cell
            // (1, 0) takes nodes 1, 2, 7, 6.
            const bool accepted =
                cells[j * columns + i].SetCorners(destNodes[n], destNodes[n + 1], destNodes[n + 1 + stride],
                                                  destNodes[n + stride]);
            cellAccepted[j * columns + i] = accepted ? 1 : 0;
            all = all && accepted;
        }
    }
    // One rejected cell makes the result false, yet the accepted ones stay usable through Trans
    // and Cell.
    return all;
}

bool VzGridObject::GetNode(bool destination, unsigned column, unsigned row, double& x, double& y) const
{
    uint64_t index = 0;
    if (!NodeIndex(column, row, index))
        return false;
    const CGePoint& p = destination ? destNodes[index] : sourceNodes[index];
    x = p.x;
    y = p.y;
    return true;
}

// Moves the destination only; the cells take their corners in Update, so several nodes can be
// moved before one call to it.
bool VzGridObject::SetNodeDest(unsigned column, unsigned row, double x, double y)
{
    uint64_t index = 0;
    if (!std::isfinite(x) || !std::isfinite(y) || !NodeIndex(column, row, index))
        return false;
    destNodes[index] = CGePoint{x, y};
    return true;
}

bool VzGridObject::SetNodeDestX(unsigned column, unsigned row, double x)
{
    uint64_t index = 0;
    if (!std::isfinite(x) || !NodeIndex(column, row, index))
        return false;
    destNodes[index].x = x;
    return true;
}

bool VzGridObject::SetNodeDestY(unsigned column, unsigned row, double y)
{
    uint64_t index = 0;
    if (!std::isfinite(y) || !NodeIndex(column, row, index))
        return false;
    destNodes[index].y = y;
    return true;
}

bool VzGridObject::GetCell(double x, double y, unsigned& column, unsigned& row) const
{
    // Points on the border are refused here, though Trans takes them; the cell found may be one
    // Update rejected.
    if (!IsDefined() || !(x > rect.x1 && x < rect.x2 && y > rect.y1 && y < rect.y2))
        return false;
    const double w = (rect.x2 - rect.x1) / static_cast<double>(columns);
    const double h = (rect.y2 - rect.y1) / static_cast<double>(rows);
    column = static_cast<unsigned>(CellIndexOf(x - rect.x1, w, columns));
    row = static_cast<unsigned>(CellIndexOf(y - rect.y1, h, rows));
    return true;
}

bool VzGridObject::Trans(double x, double y, double& outX, double& outY) const
{
    if (!IsDefined() || !(x >= rect.x1 && x <= rect.x2 && y >= rect.y1 && y <= rect.y2))
        return false;
    if (cells.size() != columns * rows)
        return false;
    const double w = (rect.x2 - rect.x1) / static_cast<double>(columns);
    const double h = (rect.y2 - rect.y1) / static_cast<double>(rows);
    const uint64_t i = CellIndexOf(x - rect.x1, w, columns);
    const uint64_t j = CellIndexOf(y - rect.y1, h, rows);
    if (!cellAccepted[j * columns + i])
        return false;
    // Fractions of the cell, 0 to 1 up to rounding: for x1 = 0 and w = 2.5, x = 6 lies in cell 2
    // and gives u = 0.4.
    const double u = (x - rect.x1 - static_cast<double>(i) * w) / w;
    const double v = (y - rect.y1 - static_cast<double>(j) * h) / h;
    return cells[j * columns + i].UVtoXY(u, v, outX, outY);
}

bool VzGridObject::BulgeDest()
{
    if (!IsDefined())
        return false;
    destNodes = sourceNodes;
    const CGePoint centre{(rect.x1 + rect.x2) / 2.0, (rect.y1 + rect.y2) / 2.0};
    // Node 0 is a corner, so the reach is 1% over the half diagonal and r / reach stays below 1
    // for the nodes.
    const double reach = 1.01 * DistanceBetween(centre, destNodes[0]);
    for (CGePoint& node : destNodes) {
        const double r = DistanceBetween(centre, node);
        const double angle = centre.AngleTo(node);
        // The sine lies above the straight line between 0 and 1, so nodes move outwards, those
        // midway the most: at half the half diagonal, r goes from 0.5 to about 0.709 of it.
        const double moved = reach * std::sin((r / reach) * (std::numbers::pi / 2.0));
        // A node at the centre has no direction to move in and stays.
        if (moved > 0.0)
            PolarPoint(centre, node, angle, moved);
    }
    return Update();
}

void VzGridObject::Clear()
{
    tag = 0;
    for (VzQuadObject& cell : cells)
        cell.ClearTag();
    rect = CGeLine{};
    columns = 0;
    rows = 0;
    nodeCount = 0;
    sourceNodes = {};
    destNodes = {};
    cells = {};
    cellAccepted = {};
}

const VzQuadObject* VzGridObject::Cell(unsigned column, unsigned row) const
{
    if (!IsDefined() || column >= columns || row >= rows || cells.size() != columns * rows)
        return nullptr;
    const uint64_t index = row * columns + column;
    // The pointer goes into the cell vector, so it holds only until the next Set, Update,
    // BulgeDest or Clear.
    return cellAccepted[index] ? &cells[index] : nullptr;
}
