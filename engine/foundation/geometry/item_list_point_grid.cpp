/*
 * Keeps a list of points with heights and lays a centred grid of square cells over it for lookup
 * around a position. The order of calls matters: points are appended, CalcExtents measures them,
 * and BuildGrid sizes the cells from those stored extents and copies the points in. Cell and
 * FindNear read only the cells, so points added later, or deleted by SortByZUnique, change nothing
 * there until BuildGrid runs again.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/geometry/item_list.h"
#include "foundation/point_helpers.h"

// The point list with its grid of square cells.

namespace {

// Marks the points that SortByZUnique deletes.
constexpr uint64_t kRepeatedZMark = 0x3d618e0b;

// Whole cells spanned by a length: rounded down, plus one when more than a thousandth of a cell is left.
// Zero when the count is not a finite number of cells within the limit.
uint64_t CellsSpanned(double length, double size, uint64_t limit) {
    const double cells = length / size;
    // The negated test also turns away NaN, and the limit keeps the cast below in range. The
    // product of two results is then at most 2^44 and cannot overflow.
    if (!(cells >= 0.0) || cells > static_cast<double>(limit))
        return 0;
    const double whole = std::floor(cells);
    uint64_t n = static_cast<uint64_t>(whole);
    // For size 3, a length of 10 gives 3.33 and so 4 cells, while 9.0005 gives 3.00017 and stays
    // at 3.
    if (cells - whole > 0.001)
        ++n;
    return n;
}

}  // namespace

VzPointList::~VzPointList() { FreeCells(); }

void VzPointList::FreeCells() { DeleteListArray(cells); }

void VzPointList::AddPoint(double x, double y, double z) {
    // The extents are left as they were, so CalcExtents has to run before a grid can take the new
    // point into account.
    if (Append(new CItemPoint(x, y, z)))
        ++count;
}

void VzPointList::AddPointXY(const CGePoint& p) { AddPoint(p.x, p.y, 0.0); }

void VzPointList::CalcExtents() {
    xmin = ymin = xmax = ymax = 0.0;
    count = 0;
    for (const CQyObject* o = GetFirst(); o; o = o->GetNextItem()) {
        const auto* p = static_cast<const CItemPoint*>(o);
        // The first point seeds the extents; starting from the zeros would stretch the box of a
        // distant cloud to the origin. After that, fmin and fmax pass over NaN coordinates.
        if (count == 0) {
            xmin = xmax = p->x;
            ymin = ymax = p->y;
        } else {
            xmin = std::fmin(xmin, p->x);
            xmax = std::fmax(xmax, p->x);
            ymin = std::fmin(ymin, p->y);
            ymax = std::fmax(ymax, p->y);
        }
        ++count;
    }
}

void VzPointList::Clear() {
    CQyList::Clear();
    FreeCells();
    count = 0;
    columns = 0;
    rows = 0;
    cellCount = 0;
    valuedCells = 0;
}

bool VzPointList::BuildGrid(double s) {
    if (xmin == 0.0 && ymin == 0.0 && xmax == 0.0 && ymax == 0.0)
        return false;
    if (!(s > 0.0) || !std::isfinite(s))
        return false;
    const double width = xmax - xmin;
    const double height = ymax - ymin;
    if (!(width / s >= 3.0) || !(height / s >= 3.0))
        return false;
    const uint64_t cols = CellsSpanned(width, s, kMaxGridCells);
    const uint64_t rws = CellsSpanned(height, s, kMaxGridCells);
    if (cols == 0 || rws == 0 || cols * rws > kMaxGridCells)
        return false;

    // Every refusal lies above this point, which is why a refused call leaves the previous grid
    // whole.
    cellSize = s;
    columns = cols;
    rows = rws;
    cellCount = cols * rws;
    valuedCells = 0;
    // The surplus of the whole cells is shared equally by both sides: width 10 with s = 3 gives 4
    // columns spanning 12, so the grid starts 1 below xmin.
    const double x0 = xmin - (static_cast<double>(cols) * s - width) / 2.0;
    const double y0 = ymin - (static_cast<double>(rws) * s - height) / 2.0;
    gridBox = CGeLine{x0, y0, x0 + static_cast<double>(cols) * s, y0 + static_cast<double>(rws) * s};

    FreeCells();
    cells = new PointGridCell[cellCount];
    for (uint64_t r = 0; r < rws; ++r) {
        for (uint64_t c = 0; c < cols; ++c) {
            PointGridCell& cell = cells[r * cols + c];
            cell.column = static_cast<int64_t>(c);
            cell.row = static_cast<int64_t>(r);
            cell.box = CGeLine{x0 + static_cast<double>(c) * s, y0 + static_cast<double>(r) * s,
                               x0 + static_cast<double>(c + 1) * s, y0 + static_cast<double>(r + 1) * s};
            cell.centre = CGePoint{cell.box.x1 + s / 2.0, cell.box.y1 + s / 2.0};
        }
    }

    // Points outside the grid (added after the extents were computed) belong to no cell.
    for (const CQyObject* o = GetFirst(); o; o = o->GetNextItem()) {
        const auto* p = static_cast<const CItemPoint*>(o);
        const double fc = std::floor((p->x - x0) / s);
        const double fr = std::floor((p->y - y0) / s);
        if (!(fc >= 0.0 && fc <= static_cast<double>(cols) && fr >= 0.0 && fr <= static_cast<double>(rws)))
            continue;
        // A point exactly on the far edge gives fc equal to cols and is put in the last column.
        const uint64_t c = std::min(static_cast<uint64_t>(fc), cols - 1);
        const uint64_t r = std::min(static_cast<uint64_t>(fr), rws - 1);
        PointGridCell& cell = cells[r * cols + c];
        cell.Append(new CItemPoint(*p));
        ++cell.pointCount;
    }

    // A cell's value is the height of its point nearest the centre, looking only at points in the middle
    // half of the cell.
    const double quarter = s / 4.0;
    for (uint64_t i = 0; i < cellCount; ++i) {
        PointGridCell& cell = cells[i];
        if (cell.pointCount == 0)
            continue;
        // Any point passing the quarter test beats this start value, since its distance stays
        // below about 0.354 s. On equal distances the earlier point wins, and a cell with no point
        // in its middle keeps the value 0.
        double best = s;
        for (const CQyObject* o = cell.GetFirst(); o; o = o->GetNextItem()) {
            const auto* p = static_cast<const CItemPoint*>(o);
            const double dx = p->x - cell.centre.x;
            const double dy = p->y - cell.centre.y;
            if (!(std::fabs(dx) < quarter && std::fabs(dy) < quarter))
                continue;
            const double d = std::hypot(dx, dy);
            if (d < best) {
                best = d;
                cell.value = p->z;
            }
        }
        if (cell.value > 0.0)
            ++valuedCells;
    }
    return true;
}

PointGridCell* VzPointList::Cell(uint64_t index) const {
    if (!cells || index >= cellCount)
        return nullptr;
    return &cells[index];
}

CItemPoint* VzPointList::FindNear(const CGePoint& p, double tolerance) const {
    if (!cells || !(cellSize > 0.0))
        return nullptr;
    // At most one cell contains a point strictly: look at the cell the point falls in and, against
    // rounding, its neighbours, in cell order.
    const double fc = std::floor((p.x - gridBox.x1) / cellSize);
    const double fr = std::floor((p.y - gridBox.y1) / cellSize);
    if (!(fc >= -1.0 && fc <= static_cast<double>(columns) && fr >= -1.0 && fr <= static_cast<double>(rows)))
        return nullptr;
    const int64_t c0 = static_cast<int64_t>(fc);
    const int64_t r0 = static_cast<int64_t>(fr);
    for (int64_t r = r0 - 1; r <= r0 + 1; ++r) {
        for (int64_t c = c0 - 1; c <= c0 + 1; ++c) {
            if (r < 0 || c < 0 || static_cast<uint64_t>(r) >= rows || static_cast<uint64_t>(c) >= columns)
                continue;
            const PointGridCell& cell = cells[static_cast<uint64_t>(r) * columns + static_cast<uint64_t>(c)];
            const CGeLine& b = cell.box;
            // The tolerance does not reach across cell edges: with an edge at x = 10, a search
            // from 9.9 misses a point stored at 10.05. A search from exactly on an edge finds
            // nothing.
            if (!(p.x > b.x1 && p.x < b.x2 && p.y > b.y1 && p.y < b.y2))
                continue;
            for (CQyObject* o = cell.GetFirst(); o; o = o->GetNextItem()) {
                auto* q = static_cast<CItemPoint*>(o);
                // This is the first match in the cell's order, not the nearest, and it is the
                // cell's own copy, so changing it leaves the list's item untouched.
                if (std::fabs(q->x - p.x) < tolerance && std::fabs(q->y - p.y) < tolerance)
                    return q;
            }
        }
    }
    return nullptr;
}

bool VzPointList::SortByZUnique() {
    if (Count() <= 2)
        return false;
    Sort(ComparePointZ);
    const CItemPoint* previous = nullptr;
    for (CQyObject* o = GetFirst(); o; o = o->GetNextItem()) {
        auto* p = static_cast<CItemPoint*>(o);
        // Sorting has made equal heights adjacent, so comparing neighbours is enough, whatever
        // their x and y. Heights 1, 2, 2, 2, 5 mark the second and third 2, leaving 1, 2, 5.
        // Deletion waits until the walk is over because previous and o still point into the list.
        if (previous && p->z == previous->z)
            p->key = kRepeatedZMark;
        previous = p;
    }
    RemoveById(kRepeatedZMark);
    count = Count();
    return count > 2;
}
