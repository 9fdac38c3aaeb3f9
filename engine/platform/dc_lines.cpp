/*
 * Turns lines and polylines into the pixels of a thin pen or the area of a wide one. Points are
 * moved to device coordinates as contours, then StrokeContours paints them at once, while
 * OutlineFigure collects the outline for a figure that may also have a brush. Both leave wide pens
 * to WidePenArea and trace the others with TracePen. While a path is being recorded, the line
 * calls add to it and paint nothing; MoveTo and LineTo move the current position, the polyline
 * calls leave it alone.
 */
#include <cmath>

#include "platform/dc_internal.h"

namespace {

// Dash patterns of the styled one-pixel pens: lengths in pixels, alternately drawn and left out.
struct DashPattern {
    // Even entries are drawn and odd ones are gaps; InGap relies on this order.
    int lengths[6];
    int count;
};

const DashPattern* PatternOf(int style) {
    static const DashPattern dash{{18, 6}, 2};
    static const DashPattern dot{{3, 3}, 2};
    static const DashPattern dashDot{{9, 6, 3, 6}, 4};
    static const DashPattern dashDotDot{{9, 3, 3, 3, 3, 3}, 6};
    switch (style) {
    case PS_DASH: return &dash;
    case PS_DOT: return &dot;
    case PS_DASHDOT: return &dashDot;
    case PS_DASHDOTDOT: return &dashDotDot;
    default: return nullptr;
    }
}

// Whether step `n` along a styled line falls in a gap of the pattern.
bool InGap(const DashPattern& p, int64_t n) {
    int period = 0;
    for (int i = 0; i < p.count; ++i)
        period += p.lengths[i];
    // For {9, 6, 3, 6} the period is 24: step 40 gives 16, less 9 and 6 leaves 1, which is below 3
    // at index 2, so the pixel is drawn.
    int64_t at = n % period;
    for (int i = 0; i < p.count; ++i) {
        if (at < p.lengths[i])
            return (i & 1) != 0;
        at -= p.lengths[i];
    }
    return false;
}

// Drawing coordinates far beyond any bitmap are held to a range where pixel arithmetic cannot overflow.
int64_t PixelCoordinate(double v) {
    constexpr double kFar = 1e12;
    // Written as a negated test so that NaN, which fails every comparison, is caught here and does
    // not reach llround.
    if (!(v > -kFar))
        return static_cast<int64_t>(-kFar);
    if (v > kFar)
        return static_cast<int64_t>(kFar);
    return std::llround(v);
}

}  // namespace

template <class Out>
void VzDC::Impl::TracePen(const std::vector<DcContour>& contours, Out&& out) const {
    if (!PenVisible())
        return;
    const DashPattern* pattern = PatternOf(s.pen.style);
    const VzRect limit = Limit();
    if (limit.IsEmpty())
        return;
    int64_t base = 0;  // steps drawn so far in this call: the dash pattern runs on across segments
    for (const DcContour& c : contours) {
        const size_t n = c.points.size();
        // A closed contour of three points has three segments, the last leading back to the first
        // point. Two points give one segment even when closed, so the line is not traced back over
        // itself, and no points give none instead of wrapping below zero.
        const size_t segments = c.closed && n > 2 ? n : (n > 0 ? n - 1 : 0);
        for (size_t i = 0; i < segments; ++i) {
            const raster::PointD& p = c.points[i];
            const raster::PointD& q = c.points[(i + 1) % n];
            const int64_t x0 = PixelCoordinate(p.x), y0 = PixelCoordinate(p.y);
            const int64_t x1 = PixelCoordinate(q.x), y1 = PixelCoordinate(q.y);
            raster::ForEachLinePixel(x0, y0, x1, y1, limit, [&](int64_t x, int64_t y, int64_t step) {
                // The casts to int below need coordinates inside the limit.
                if (y < limit.top || y >= limit.bottom || x < limit.left || x >= limit.right)
                    return;
                out(DcPenPixel{static_cast<int>(x), static_cast<int>(y), pattern && InGap(*pattern, base + step)});
            });
            // The longer axis counts the steps, hidden ones included, so dashes do not shift with
            // the clip region: (0, 0) to (10, 4) adds 10.
            base += std::max(std::llabs(x1 - x0), std::llabs(y1 - y0));
        }
    }
}

void VzDC::Impl::OutlineFigure(const std::vector<DcContour>& contours, DcFigure& figure) const {
    if (!PenVisible())
        return;
    if (WidePen()) {
        figure.penArea = WidePenArea(contours);
        return;
    }
    TracePen(contours, [&](const DcPenPixel& p) { figure.penPixels.push_back(p); });
}

void VzDC::Impl::StrokeContours(const std::vector<DcContour>& contours) {
    if (!PenVisible())
        return;
    if (WidePen()) {
        PaintRegion(WidePenArea(contours), PenInk());
        return;
    }
    const DcInk pen = PenInk(), gap = GapInk();
    // Pixels are painted as they are traced, so one that two segments share meets the raster
    // operation twice; the wide pen's area meets it once.
    TracePen(contours, [&](const DcPenPixel& p) { PaintPixel(p.x, p.y, p.gap ? gap : pen); });
}

VzPoint VzDC::MoveTo(int x, int y) {
    const VzPoint old = impl_->s.pos;
    impl_->s.pos = VzPoint{x, y};
    if (impl_->recording)
        impl_->RecordMoveTo();
    return old;
}

bool VzDC::LineTo(int x, int y) {
    Impl& d = *impl_;
    const VzPoint from = d.s.pos;
    // The position moves before the recording test, so it advances the same way whether the line
    // is recorded or drawn.
    d.s.pos = VzPoint{x, y};
    if (d.recording) {
        d.RecordLineTo(d.DevX(from.x), d.DevY(from.y), d.DevX(x), d.DevY(y));
        return true;
    }
    if (d.lineScratch.empty())
        d.lineScratch.resize(1);
    std::vector<raster::PointD>& points = d.lineScratch[0].points;
    points.resize(2);
    points[0] = {d.DevX(from.x), d.DevY(from.y)};
    points[1] = {d.DevX(x), d.DevY(y)};
    d.StrokeContours(d.lineScratch);
    return true;
}

VzPoint VzDC::CurrentPosition() const {
    return impl_->s.pos;
}

bool VzDC::Polyline(const VzPoint* points, int count) {
    return PolyPolyline(points, &count, 1);
}

bool VzDC::Impl::ContoursOf(const VzPoint* points, const int* counts, int figures, bool closed,
                            std::vector<DcContour>& out) const {
    if (!points || !counts || figures <= 0)
        return false;
    const VzPoint* p = points;
    for (int i = 0; i < figures; ++i) {
        if (counts[i] < 2)
            return false;
        DcContour c;
        c.closed = closed;
        c.points.reserve(static_cast<size_t>(counts[i]));
        // The point pointer runs on across figures: counts of 3 and 2 take points 0 to 2, then 3
        // and 4.
        for (int k = 0; k < counts[i]; ++k, ++p)
            c.points.push_back({DevX(p->x), DevY(p->y)});
        out.push_back(std::move(c));
    }
    return true;
}

bool VzDC::PolyPolyline(const VzPoint* points, const int* counts, int polylines) {
    Impl& d = *impl_;
    std::vector<DcContour> contours;
    if (!d.ContoursOf(points, counts, polylines, false, contours))
        return false;
    if (d.RecordContours(contours))
        return true;
    d.StrokeContours(contours);
    return true;
}
