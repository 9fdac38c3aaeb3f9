// The drawing grid (lines under the drawing, dots over it), the drawing limits fill and rubber-sheet grid
// objects of a view.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "database/block.h"
#include "database/drawing.h"
#include "database/drawing_aids.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/rubber_sheet.h"
#include "foundation/live_registry.h"
#include "platform/dc.h"
#include "view/view_window.h"

namespace {

// Grid lines and dots never come closer than this many pixels.
constexpr double kMinGridPixels = 20.0;
// Node dots of a grid object show from this cell size in pixels, their labels from the second.
constexpr double kNodeDotPixels = 30.0;
constexpr double kNodeLabelPixels = 90.0;

// Which passes of a grid the zoom allows, with the spacings of the first pass.
struct GridPlan {
    bool draw = false;
    bool boldPass = false;
    double spaceX = 0.0, spaceY = 0.0;  // first pass
    double boldX = 0.0, boldY = 0.0;    // bold pass
};

GridPlan PlanGrid(const VzGridPrm& grid, double unitsPerPixel) {
    GridPlan plan;
    plan.boldX = grid.stepX * grid.boldStepX;
    plan.boldY = grid.stepY * grid.boldStepY;
    const double closest = kMinGridPixels * unitsPerPixel;
    const bool sane = std::isfinite(grid.stepX) && std::isfinite(grid.stepY) && grid.stepX > 0 && grid.stepY > 0 &&
                      std::isfinite(plan.boldX) && std::isfinite(plan.boldY) && plan.boldX > 0 && plan.boldY > 0 &&
                      std::isfinite(closest);
    if (!sane)
        return plan;
    const bool stepTooDense = closest > std::min(grid.stepX, grid.stepY);
    if (stepTooDense && closest > std::min(plan.boldX, plan.boldY))
        return plan;
    plan.draw = true;
    plan.boldPass = !stepTooDense;
    plan.spaceX = stepTooDense ? plan.boldX : grid.stepX;
    plan.spaceY = stepTooDense ? plan.boldY : grid.stepY;
    return plan;
}

// The positions origin + k * space that fall on [low - space, high], first and count. Lines start one step
// below the area (`stepBelow`), dots at the last position not above it. Positions are counted by index
// rather than added up, so a step that vanishes against huge coordinates cannot loop for ever.
struct Positions {
    double first = 0.0;
    int64_t count = 0;
};

Positions GridPositions(double origin, double low, double high, double space, bool stepBelow) {
    Positions p;
    if (origin < low)
        p.first = origin + std::floor((low - origin) / space) * space;
    else
        p.first = origin - std::floor((origin - low) / space) * space - (stepBelow ? space : 0.0);
    const double n = std::floor((high - p.first) / space) + 1.0;
    if (!std::isfinite(p.first) || !(n > 0))
        return p;
    // The density rule leaves at most one position per 20 pixels of a clipped area; the bound only guards
    // against coordinates too large for the step to tell positions apart.
    p.count = int64_t(std::min(n, 1.0e6));
    return p;
}

// Where a grid goes: the sheet when the view has one (lines only while the sheet itself is shown, dots
// whenever), else the visible rectangle; clipped to what is visible, since lines and dots outside it would
// only be clipped away. False when nothing of it is visible.
bool GridArea(const VzWindow& view, bool onlyWithSheetShown, VzDRect& area) {
    const VzDRect visible = view.Visible().Ordered();
    const bool sheet = view.PaperEnabled() && (!onlyWithSheetShown || view.Settings().paper);
    area = sheet ? view.PageRect() : visible;
    area.x0 = std::max(area.x0, visible.x0);
    area.y0 = std::max(area.y0, visible.y0);
    area.x1 = std::min(area.x1, visible.x1);
    area.y1 = std::min(area.y1, visible.y1);
    return area.x0 <= area.x1 && area.y0 <= area.y1;
}

bool StrictlyInside(const VzDRect& r, double x, double y) { return x > r.x0 && x < r.x1 && y > r.y0 && y < r.y1; }

}  // namespace

const VzGridPrm& VzWindow::GridSettings() const { return drawing_ ? drawing_->grid : settings_.ownAids.grid; }

void VzWindow::DrawGridLines(VzDC& dc) {
    const VzGridPrm& grid = GridSettings();
    const GridPlan plan = PlanGrid(grid, UnitsPerPixel());
    // Nothing is selected for a grid too dense to draw: the surface stays as it was.
    if (!plan.draw)
        return;
    VzDRect area;
    if (!GridArea(*this, true, area))
        return;
    const VzPen ordinary{grid.lineDotted ? PS_DOT : PS_SOLID, 1, grid.lineColor & 0xFFFFFF};
    const VzPen bold{grid.boldDotted ? PS_DOT : PS_SOLID, 1, grid.boldColor & 0xFFFFFF};
    const VzPen previous = dc.SelectPen(ordinary);
    auto drawPass = [&](double spaceX, double spaceY) {
        const Positions ys = GridPositions(grid.originY, area.y0, area.y1, spaceY, true);
        for (int64_t k = 0; k < ys.count; ++k) {
            const double y = ys.first + double(k) * spaceY;
            if (y <= area.y0)
                continue;
            const VzPixelPoint a = DrawingToPixel(area.x0, y), b = DrawingToPixel(area.x1, y);
            dc.MoveTo(a.x, a.y);
            dc.LineTo(b.x, b.y);
        }
        const Positions xs = GridPositions(grid.originX, area.x0, area.x1, spaceX, true);
        for (int64_t k = 0; k < xs.count; ++k) {
            const double x = xs.first + double(k) * spaceX;
            if (x <= area.x0)
                continue;
            const VzPixelPoint a = DrawingToPixel(x, area.y0), b = DrawingToPixel(x, area.y1);
            dc.MoveTo(a.x, a.y);
            dc.LineTo(b.x, b.y);
        }
    };
    drawPass(plan.spaceX, plan.spaceY);
    if (plan.boldPass) {
        dc.SelectPen(bold);
        drawPass(plan.boldX, plan.boldY);
    }
    dc.SelectPen(previous);
}

void VzWindow::DrawGridDots(VzDC& dc) {
    const VzGridPrm& grid = GridSettings();
    const GridPlan plan = PlanGrid(grid, UnitsPerPixel());
    if (!plan.draw)
        return;
    VzDRect area;
    if (!GridArea(*this, false, area))
        return;
    const VzDRect visible = Visible().Ordered();
    // Inverting the pixels beneath keeps the dots visible on any background.
    const int previousRop = dc.SetROP2(R2_NOTXORPEN);
    auto dotPass = [&](double spaceX, double spaceY, bool crosses) {
        const Positions xs = GridPositions(grid.originX, area.x0, area.x1, spaceX, false);
        const Positions ys = GridPositions(grid.originY, area.y0, area.y1, spaceY, false);
        for (int64_t i = 0; i < xs.count; ++i) {
            const double x = xs.first + double(i) * spaceX;
            for (int64_t j = 0; j < ys.count; ++j) {
                const double y = ys.first + double(j) * spaceY;
                if (!StrictlyInside(visible, x, y))
                    continue;
                const VzPixelPoint p = DrawingToPixel(x, y);
                if (!crosses) {
                    dc.SetPixel(p.x, p.y, 0);
                    continue;
                }
                dc.SetPixel(p.x - 1, p.y, 0);
                dc.SetPixel(p.x + 1, p.y, 0);
                dc.SetPixel(p.x, p.y - 1, 0);
                dc.SetPixel(p.x, p.y + 1, 0);
            }
        }
    };
    dotPass(plan.spaceX, plan.spaceY, false);
    if (plan.boldPass)
        dotPass(plan.boldX, plan.boldY, true);
    dc.SetROP2(previousRop);
}

bool VzWindow::FillLimitsRect(VzDC& dc) {
    if (!drawing_ || !block_)
        return false;
    const VzSheetPrm& limits = drawing_->rectSnap;
    if (!limits.show)
        return false;
    const COLORREF color = (block_->kind == kVzBlockLayout ? limits.layoutColor : limits.modelColor) & 0xFFFFFF;
    const VzPen previousPen = dc.SelectPen(VzPen{PS_SOLID, 1, color});
    const VzBrush previousBrush = dc.SelectBrush(VzBrush{BS_SOLID, HS_HORIZONTAL, color});
    const VzPixelPoint a = DrawingToPixel(limits.left, limits.top), b = DrawingToPixel(limits.right, limits.bottom);
    dc.Rectangle(a.x, a.y, b.x, b.y);
    dc.SelectBrush(previousBrush);
    dc.SelectPen(previousPen);
    return true;
}

namespace {

// A grid object's nodes as the mesh is drawn: destinations or sources, with a size estimate of its cells.
struct GridNodes {
    const VzGridObject& grid;
    bool destinations;
    CGePoint At(unsigned c, unsigned r) const {
        CGePoint p;
        grid.GetNode(destinations, c, r, p.x, p.y);
        return p;
    }
    // Mean length of the two diagonals of the fourth cell along the corner's diagonal and of the middle
    // cell. Grids of fewer than four columns or rows use their last column or row in place of the fourth.
    double CellSize() const {
        const unsigned n = unsigned(grid.Columns()), m = unsigned(grid.Rows());
        const unsigned c0 = std::min(3u, n - 1), r0 = std::min(3u, m - 1);
        const unsigned cm = n / 2, rm = m / 2;
        auto diagonals = [&](unsigned c, unsigned r) {
            return Distance(At(c + 1, r + 1), At(c, r)) + Distance(At(c + 1, r), At(c, r + 1));
        };
        return (diagonals(c0, r0) + diagonals(cm, rm)) / 4.0;
    }
    static double Distance(const CGePoint& a, const CGePoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }
};

}  // namespace

void VzWindow::DrawGrid(VzDC& dc, const VzGridObject* grid, bool destinations, COLORREF lineColor,
                        COLORREF nodeColor) {
    if (!grid || !grid->HasValidTag() || !grid->IsDefined() || grid->Columns() == 0 || grid->Rows() == 0)
        return;
    const GridNodes nodes{*grid, destinations};
    const unsigned n = unsigned(grid->Columns()), m = unsigned(grid->Rows());
    const VzDRect visible = Visible().Ordered();
    const CGeLine box{visible.x0, visible.y0, visible.x1, visible.y1};
    const double cellPixels = nodes.CellSize() / UnitsPerPixel();

    const VzPen previousPen = dc.SelectPen(VzPen{PS_SOLID, 1, lineColor & 0xFFFFFF});
    auto segment = [&](const CGePoint& a, const CGePoint& b) {
        if (!StrictlyInside(visible, a.x, a.y) && !StrictlyInside(visible, b.x, b.y) &&
            !BoxCrossesSegment(box, CGeLine{a.x, a.y, b.x, b.y}))
            return;
        const VzPixelPoint pa = DrawingToPixel(a.x, a.y), pb = DrawingToPixel(b.x, b.y);
        dc.MoveTo(pa.x, pa.y);
        dc.LineTo(pb.x, pb.y);
    };
    for (unsigned r = 0; r <= m; ++r)
        for (unsigned k = 1; k <= n; ++k)
            segment(nodes.At(k - 1, r), nodes.At(k, r));
    for (unsigned c = 0; c <= n; ++c)
        for (unsigned k = 1; k <= m; ++k)
            segment(nodes.At(c, k - 1), nodes.At(c, k));
    dc.SelectPen(previousPen);

    if (!(cellPixels > kNodeDotPixels))
        return;
    const bool labels = cellPixels > kNodeLabelPixels;
    dc.SetTextColor(nodeColor & 0xFFFFFF);
    dc.SetTextAlign(TA_BASELINE);
    dc.SetBkMode(TRANSPARENT);
    const VzFontSpec previousFont = dc.SelectFont(DefaultGuiFont());
    for (unsigned c = 0; c <= n; ++c) {
        for (unsigned r = 0; r <= m; ++r) {
            const CGePoint node = nodes.At(c, r);
            if (!StrictlyInside(visible, node.x, node.y))
                continue;
            const VzPixelPoint p = DrawingToPixel(node.x, node.y);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    dc.SetPixel(p.x + dx, p.y + dy, nodeColor & 0xFFFFFF);
            if (!labels)
                continue;
            char text[32];
            char* end = std::to_chars(text, text + 12, c).ptr;
            *end++ = ',';
            *end++ = ' ';
            end = std::to_chars(end, text + sizeof(text), r).ptr;
            dc.TextOut(p.x + 5, p.y - 5, std::u16string(text, end));
        }
    }
    dc.SelectFont(previousFont);
}

void VzWindow::DrawGrid(VzDC& dc) {
    // The host should detach a grid before deleting it; one deleted while attached is no longer live and
    // is not followed.
    if (gridObject_.grid && LiveObjects().IsLive(gridObject_.grid, VzLiveKind::GridObject))
        DrawGrid(dc, gridObject_.grid, gridObject_.display == 2, gridObject_.lineColor, gridObject_.nodeColor);
}
