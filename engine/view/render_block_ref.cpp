// Block references in the render pass: the referenced block's entities are drawn one by one through the
// reference's placement, so that each keeps its own colour, fill and line width and ByBlock ones take the
// reference's.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "database/block.h"
#include "database/entity.h"
#include "entities/blockref/block_ref.h"
#include "entities/linear/xline.h"
#include "foundation/transform_chain.h"
#include "platform/dc.h"
#include "view/view_window.h"

namespace {

// Cells of an array closer together than a pixel draw nearly the same pixels: only every stride-th one
// is drawn (and the last), so that the cells drawn lie at most a pixel apart. A million cells on one spot
// then cost one cell.
int32_t CellStride(double spacing, double unitsPerPixel) {
    const double pixels = std::fabs(spacing) / unitsPerPixel;
    if (!(pixels < 1.0))  // a pixel or more apart, or not a number: every cell
        return 1;
    if (!(pixels > 0.0))
        return INT32_MAX;
    return int32_t(std::min(1.0 / pixels, double(INT32_MAX)));
}

// The next cell index after k by the stride, the last one included; false after the last.
bool NextCell(int32_t& k, int32_t stride, int32_t count) {
    if (k >= count - 1)
        return false;
    k = stride >= count - 1 - k ? count - 1 : k + stride;
    return true;
}

// Whether every entity of the block has a box that bounds what it draws, so that a cell's box (the first
// cell's moved to it) can tell whether the cell shows at all.
bool CellsHaveBoxes(const VzDbBlock& block) {
    for (const VzDbEntity* e = block.FirstEntity(); e; e = block.NextEntity(e))
        if (!e->IsErased() && (e->type == kEntTypeXline || e->extents.IsAllZero()))
            return false;
    return true;
}

}  // namespace

void VzWindow::DrawBlockRef(VzDC& dc, VzDbEntity& entity, bool preview, const TransformLink* chain) {
    auto& reference = static_cast<VzDbBlockRef&>(entity);
    VzDbBlock* block = reference.Block();
    if (!block)
        return;
    // A nested reference shows its first cell only.
    const int32_t rows = chain ? 1 : reference.Rows(), columns = chain ? 1 : reference.Columns();
    if (rows < 1 || columns < 1)
        return;
    const double p = UnitsPerPixel();
    const int32_t rowStride = rows > 1 ? CellStride(reference.RowSpacing(), p) : 1;
    const int32_t columnStride = columns > 1 ? CellStride(reference.ColumnSpacing(), p) : 1;
    // An array's cells out of view are left out by their boxes (the first cell's, moved to each).
    const CGeLine first = reference.SingleBox();
    const bool cull = rows * int64_t{columns} > 1 && !first.IsAllZero() && CellsHaveBoxes(*block);
    const CGePoint origin = reference.CellOffset(0, 0);
    const VzDRect v = Visible().Ordered();
    // Cells at most a few pixels across are one pixel each in the reference's colour, as such entities
    // are in the entity pass.
    const bool tinyCells =
        cull && !preview && std::hypot(first.x2 - first.x1, first.y2 - first.y1) / p <= kTinyEntityPixels;
    const COLORREF tinyColor = tinyCells ? EntityPenColor(reference) : 0;
    // Whether the first cell's box moved by each offset from a to b (the box of the cells between) meets
    // the view, with a pixel to spare.
    const auto meets = [&](const CGePoint& a, const CGePoint& b) {
        const double ax = a.x - origin.x, ay = a.y - origin.y, bx = b.x - origin.x, by = b.y - origin.y;
        return std::min(first.x1, first.x2) + std::min(ax, bx) <= v.x1 + p &&
               std::max(first.x1, first.x2) + std::max(ax, bx) >= v.x0 - p &&
               std::min(first.y1, first.y2) + std::min(ay, by) <= v.y1 + p &&
               std::max(first.y1, first.y2) + std::max(ay, by) >= v.y0 - p;
    };
    for (int32_t i = 0;;) {
        // A row out of view is passed over whole.
        const bool rowShown = !cull || meets(reference.CellOffset(i, 0), reference.CellOffset(i, columns - 1));
        for (int32_t j = 0; rowShown;) {
            bool shown = true;
            double dx = 0.0, dy = 0.0;
            if (cull) {
                const CGePoint o = reference.CellOffset(i, j);
                dx = o.x - origin.x, dy = o.y - origin.y;
                shown = meets(o, o);
            }
            if (shown && tinyCells) {
                DrawTinyEntityPixel(dc, (first.x1 + first.x2) / 2 + dx, (first.y1 + first.y2) / 2 + dy, tinyColor,
                                    selectionPass_);
            } else if (shown) {
                const TransformLink link = reference.CellLink(i, j, const_cast<TransformLink*>(chain));
                for (VzDbEntity* e = block->FirstEntity(); e; e = block->NextEntity(e)) {
                    if (!EntityShown(*e))
                        continue;
                    // A definition shows the reference's value of its tag, or nothing.
                    DrawEntity(dc, *e, preview, &link, e->type == kEntTypeAttdef ? &reference : nullptr);
                }
            }
            if (!NextCell(j, columnStride, columns))
                break;
        }
        if (!NextCell(i, rowStride, rows))
            break;
    }
}
