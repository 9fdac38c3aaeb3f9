/*
 * Turns polygons and rectangles into a brush area and a pen outline, held in one figure so that
 * PaintFigure can keep the brush off the pen's pixels. Polygons become device contours, which are
 * recorded while a path is open and drawn by DrawContours otherwise; Rectangle takes its areas
 * from the device rectangle where it can. FillRect, FrameRect and InvertRect use neither pen nor
 * path and paint a region at once with an ink of their own.
 */
#include <algorithm>

#include "platform/dc_internal.h"

namespace {

// The pixels of the rectangle's one-pixel border within the limit.
PixelRegion BorderOf(const VzRect& r, const VzRect& limit) {
    const PixelRegion outer = PixelRegion::FromRect(r).Intersected(limit);
    // The inner rectangle comes from the uncut one, so a side beyond the limit is not redrawn
    // along the limit's edge. For {0, 0, 10, 5} it is {1, 1, 9, 4}, which leaves 50 - 24 = 26
    // border pixels.
    const PixelRegion inner = PixelRegion::FromRect(VzRect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1});
    return PixelRegion::Combine(outer, inner, RGN_DIFF, limit);
}
}  // namespace

PixelRegion VzDC::Impl::AreaOf(const std::vector<DcContour>& contours, int fillMode, const VzRect& limit) {
    std::vector<raster::Contour> polygons;
    polygons.reserve(contours.size());
    for (const DcContour& c : contours)
        polygons.push_back(c.points);
    DcRegionBuilder builder;
    // Add drops rows above the first one it gets, so the spans have to arrive from the top down.
    raster::FillContours(polygons, fillMode, limit, [&](int y, int x0, int x1) { builder.Add(y, x0, x1); });
    return builder.Take();
}

PixelRegion VzDC::Impl::FillArea(const std::vector<DcContour>& contours, int fillMode) const {
    return AreaOf(contours, fillMode, Limit());
}

void VzDC::Impl::DrawContours(const std::vector<DcContour>& contours, bool fill, bool stroke, int fillMode) {
    DcFigure figure;
    if (fill && BrushVisible())
        figure.brush = FillArea(contours, fillMode);
    if (stroke)
        OutlineFigure(contours, figure);
    PaintFigure(figure, BrushInk(s.brush, s.rop2), PenInk(), GapInk());
}

bool VzDC::Polygon(const VzPoint* points, int count) {
    return PolyPolygon(points, &count, 1);
}

bool VzDC::PolyPolygon(const VzPoint* points, const int* counts, int polygons) {
    Impl& d = *impl_;
    std::vector<DcContour> contours;
    if (!d.ContoursOf(points, counts, polygons, true, contours))
        return false;
    if (d.RecordContours(contours))
        return true;
    d.DrawContours(contours, true, true, d.s.fillMode);
    return true;
}

bool VzDC::Rectangle(int left, int top, int right, int bottom) {
    Impl& d = *impl_;
    const VzRect r = d.DevRect(left, top, right, bottom);
    std::vector<DcContour> outline(1);
    outline[0].closed = true;
    // The corners are pixels, while right and bottom are exclusive: 0, 0, 10, 5 gives x from 0 to
    // 9 and y from 0 to 4.
    outline[0].points = {{double(r.left), double(r.top)},
                         {double(r.right - 1), double(r.top)},
                         {double(r.right - 1), double(r.bottom - 1)},
                         {double(r.left), double(r.bottom - 1)}};
    if (d.RecordContours(outline))
        return true;
    if (r.IsEmpty())
        return true;
    DcFigure figure;
    if (d.BrushVisible())
        figure.brush = PixelRegion::FromRect(r).Intersected(d.Limit());
    if (d.PenVisible()) {
        if (d.WidePen()) {
            if (d.s.pen.style == PS_INSIDEFRAME) {
                // The pen stays inside the rectangle.
                const double in = (d.s.pen.width - 1) / 2.0;
                // The outline moves in by half of the width less one pixel: in {0, 0, 20, 10} a
                // pen of width 5 gives in = 2 and the corners (2, 2) and (17, 7).
                outline[0].points = {{r.left + in, r.top + in},
                                     {r.right - 1 - in, r.top + in},
                                     {r.right - 1 - in, r.bottom - 1 - in},
                                     {r.left + in, r.bottom - 1 - in}};
            }
            figure.penArea = d.WidePenArea(outline);
        } else if (d.s.pen.style == PS_SOLID || d.s.pen.style == PS_INSIDEFRAME) {
            figure.penArea = BorderOf(r, d.Limit());
        } else {
            // Dashes are counted along the outline, an order that a border region would lose.
            d.OutlineFigure(outline, figure);
        }
    }
    d.PaintFigure(figure, d.BrushInk(d.s.brush, d.s.rop2), d.PenInk(), d.GapInk());
    return true;
}

void VzDC::FillRect(const VzRect& rect, const VzBrush& brush) {
    Impl& d = *impl_;
    const VzRect r = d.DevRect(rect.left, rect.top, rect.right, rect.bottom);
    d.PaintRegion(PixelRegion::FromRect(r), d.BrushInk(brush, R2_COPYPEN));
}

void VzDC::FillSolidRect(const VzRect& rect, COLORREF color) {
    VzBrush brush;
    brush.color = color;
    FillRect(rect, brush);
}

void VzDC::FrameRect(const VzRect& rect, const VzBrush& brush) {
    Impl& d = *impl_;
    const VzRect r = d.DevRect(rect.left, rect.top, rect.right, rect.bottom);
    if (r.IsEmpty())
        return;
    d.PaintRegion(BorderOf(r, d.Limit()), d.BrushInk(brush, R2_COPYPEN));
}

void VzDC::InvertRect(const VzRect& rect) {
    Impl& d = *impl_;
    const VzRect r = d.DevRect(rect.left, rect.top, rect.right, rect.bottom);
    DcInk ink;
    // R2_NOT inverts the pixel whatever the ink's colour, so inverting the same rectangle twice
    // brings its colours back.
    ink.rop = R2_NOT;
    d.PaintRegion(PixelRegion::FromRect(r), ink);
}
