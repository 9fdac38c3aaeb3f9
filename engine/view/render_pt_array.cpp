// Points arrays, which the view draws itself: a marker at every point of the array inside the visible
// rectangle, found cell by cell through the array's grid, thinned to every 11th or 101st point when zoomed
// out beyond the array's view limits, and labelled with the point's z when zoomed in to its text limit.

#include <cstdint>
#include <string>

#include "database/drawing.h"
#include "entities/linear/pt_array.h"
#include "foundation/number_text.h"
#include "foundation/transform_chain.h"
#include "platform/dc.h"
#include "platform/win_defs.h"
#include "view/buffer_paint.h"
#include "view/view_window.h"

namespace {

// Pixels between a point and the bottom of its label.
constexpr int kPtArrayLabelGap = 4;

bool BoxMeetsVisible(const CGeLine& box, const VzDRect& v) {
    return box.x1 <= v.x1 && box.x2 >= v.x0 && box.y1 <= v.y1 && box.y2 >= v.y0;
}

}  // namespace

void VzWindow::DrawPtArrayEntity(VzDC& dc, VzDbEntity& entity, bool preview, const TransformLink* chain) {
    auto& array = static_cast<VzDbPtArray&>(entity);
    if (preview || array.PointCount() == 0)
        return;
    const VzDRect v = Visible().Ordered();
    const double p = UnitsPerPixel();
    const double limit10 = array.ViewLimit10(), limit100 = array.ViewLimit100(), textLimit = array.TextViewLimit();
    // Zoomed out: one point drawn, then 10 (or 100) passed over.
    uint64_t passOver = 0;
    if (limit100 > 0.0 && p > limit100)
        passOver = 100;
    else if (limit10 > 0.0 && p > limit10)
        passOver = 10;
    const bool labels = textLimit > 0.0 && textLimit >= p;
    const int decimals = Drawing() ? Drawing()->units.linearPrecision : 4;

    const VzBufferPaintStyle style = EntityPaintStyle();
    const VzPen oldPen = dc.SelectPen(VzPen{style.penStyle, style.penWidth, style.penColor});
    const VzBrush oldBrush = dc.SelectBrush(VzBrush{BS_SOLID, HS_HORIZONTAL, style.penColor});
    const VzFontSpec oldFont = dc.SelectFont(DefaultGuiFont());
    const COLORREF oldColor = dc.SetTextColor(pens_.lastEntityColor);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const uint32_t oldAlign = dc.SetTextAlign(TA_CENTER | TA_BOTTOM);

    int32_t drawn = 0;
    uint64_t skipped = passOver;  // the first point is drawn
    char16_t label[64];
    auto drawPoint = [&](const CItemPoint& point) {
        double x = point.x, y = point.y;
        if (chain)
            MapThroughChain(chain, x, y);
        if (!(x > v.x0 && x < v.x1 && y > v.y0 && y < v.y1))
            return;
        if (skipped < passOver) {
            ++skipped;
            return;
        }
        skipped = 0;
        DrawPoint(dc, VzDPoint{x, y}, array.PointMode(), array.PointSize());
        ++drawn;
        if (labels) {
            const size_t n = FormatDecimal(point.z, label, std::size(label), decimals, true);
            const VzPixelPoint at = DrawingToPixel(x, y);
            dc.TextOut(at.x, at.y - kPtArrayLabelGap, std::u16string_view(label, n));
        }
    };

    const VzPointList& points = array.Points();
    if (points.cells && !chain) {
        // Only the cells that meet the visible rectangle are looked at.
        for (uint64_t i = 0; i < points.cellCount; ++i) {
            const PointGridCell& cell = points.cells[i];
            if (cell.pointCount == 0 || !BoxMeetsVisible(cell.box, v))
                continue;
            for (const CQyObject* o = cell.GetFirst(); o; o = o->GetNextItem())
                drawPoint(*static_cast<const CItemPoint*>(o));
        }
    } else {
        for (const CQyObject* o = points.GetFirst(); o; o = o->GetNextItem())
            drawPoint(*static_cast<const CItemPoint*>(o));
    }
    array.SetVisibleCount(drawn);

    dc.SetTextAlign(oldAlign);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColor);
    dc.SelectFont(oldFont);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}
