#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "platform/dc_internal.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

QColor Level(int k) {
    return QColor(k, k, k);
}

// The toolkit pen of a surface pen in one grey level: one pixel wide and cosmetic, or wide with round
// ends and joins; the styles' dashes in pixels as the one-pixel lines have them.
QPen ToolkitPen(const VzPen& pen, int level, bool solid) {
    const int width = std::max(pen.width, 1);
    QPen p(Level(level));
    p.setWidth(width);
    p.setCosmetic(width == 1);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    if (solid)
        return p;
    QList<qreal> dashes;
    switch (pen.style) {
    case PS_DASH: dashes = {18, 6}; break;
    case PS_DOT: dashes = {3, 3}; break;
    case PS_DASHDOT: dashes = {9, 6, 3, 6}; break;
    case PS_DASHDOTDOT: dashes = {9, 3, 3, 3, 3, 3}; break;
    default: return p;
    }
    // Dash lengths are in pen widths for the toolkit.
    for (qreal& d : dashes)
        d /= width;
    p.setCapStyle(Qt::FlatCap);
    p.setDashPattern(dashes);
    return p;
}

bool Styled(const VzPen& pen) {
    return pen.style == PS_DASH || pen.style == PS_DOT || pen.style == PS_DASHDOT || pen.style == PS_DASHDOTDOT;
}

// Angle in degrees (counter-clockwise, as the toolkit counts on an ellipse) of the radial through (x, y).
double ParametricAngle(double cx, double cy, double rx, double ry, double x, double y) {
    const double theta = std::atan2(-(y - cy), x - cx);
    return std::atan2(rx * std::sin(theta), ry * std::cos(theta)) * 180.0 / kPi;
}

}  // namespace

std::vector<PixelRegion> VzDC::Impl::RenderLevels(const VzRect& box, int levels,
                                                  const std::function<void(QPainter&)>& draw) const {
    const VzRect limit = Limit();
    const VzRect area{std::max(box.left, limit.left), std::max(box.top, limit.top), std::min(box.right, limit.right),
                      std::min(box.bottom, limit.bottom)};
    std::vector<PixelRegion> out(static_cast<size_t>(levels), PixelRegion::FromRect(VzRect{}));
    if (area.IsEmpty())
        return out;
    QImage mask(area.Width(), area.Height(), QImage::Format_RGB32);
    mask.fill(Qt::black);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.translate(-area.left, -area.top);
        draw(p);
    }
    std::vector<DcRegionBuilder> builders(static_cast<size_t>(levels));
    for (int y = 0; y < area.Height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        int x = 0;
        while (x < area.Width()) {
            const int k = qRed(row[x]);
            int end = x + 1;
            while (end < area.Width() && qRed(row[end]) == k)
                ++end;
            if (k >= 1 && k <= levels)
                builders[static_cast<size_t>(k - 1)].Add(area.top + y, area.left + x, area.left + end);
            x = end;
        }
    }
    for (int k = 0; k < levels; ++k)
        out[static_cast<size_t>(k)] = builders[static_cast<size_t>(k)].Take();
    return out;
}

namespace {

QPainterPath PathOf(const std::vector<DcContour>& contours) {
    QPainterPath path;
    for (const DcContour& c : contours) {
        if (c.points.empty())
            continue;
        path.moveTo(c.points[0].x, c.points[0].y);
        for (size_t i = 1; i < c.points.size(); ++i)
            path.lineTo(c.points[i].x, c.points[i].y);
        if (c.closed)
            path.closeSubpath();
    }
    return path;
}

VzRect PixelBox(const QRectF& r, int margin) {
    auto clampInt = [](double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); };
    return VzRect{clampInt(std::floor(r.left())) - margin, clampInt(std::floor(r.top())) - margin,
                  clampInt(std::ceil(r.right())) + margin + 1, clampInt(std::ceil(r.bottom())) + margin + 1};
}

}  // namespace

PixelRegion VzDC::Impl::WidePenArea(const std::vector<DcContour>& contours) const {
    const QPainterPath path = PathOf(contours);
    const VzRect box = PixelBox(path.boundingRect(), s.pen.width);
    std::vector<PixelRegion> levels = RenderLevels(box, 1, [&](QPainter& p) {
        p.setPen(ToolkitPen(s.pen, 1, false));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    });
    return std::move(levels[0]);
}

void VzDC::Impl::DrawCurve(const std::function<void(QPainterPath&)>& build, bool fill) {
    QPainterPath path;
    build(path);
    const bool brush = fill && BrushVisible();
    const bool pen = PenVisible();
    const bool gaps = pen && Styled(s.pen) && s.bkMode == OPAQUE;
    if (!brush && !pen)
        return;
    const VzRect box = PixelBox(path.boundingRect(), std::max(s.pen.width, 1));
    std::vector<PixelRegion> levels = RenderLevels(box, 3, [&](QPainter& p) {
        if (brush) {
            // The toolkit fills by pixel centres at half-pixel offsets; the outline takes integers as centres.
            p.fillPath(path.translated(0.5, 0.5), Level(1));
        }
        p.setBrush(Qt::NoBrush);
        if (gaps) {
            p.setPen(ToolkitPen(s.pen, 3, true));
            p.drawPath(path);
        }
        if (pen) {
            p.setPen(ToolkitPen(s.pen, 2, false));
            p.drawPath(path);
        }
    });
    DcFigure figure;
    figure.brush = std::move(levels[0]);
    figure.penArea = std::move(levels[1]);
    figure.gapArea = std::move(levels[2]);
    PaintFigure(figure, BrushInk(s.brush, s.rop2), PenInk(), GapInk());
}

namespace {

// The ellipse of a box: pixel-centre coordinates of the outline's extreme pixels, shrunk for a wide pen
// that must stay inside.
QRectF EllipseRect(const VzRect& box, const VzPen& pen) {
    QRectF r(box.left, box.top, box.Width() - 1, box.Height() - 1);
    if (pen.style == PS_INSIDEFRAME && pen.width > 1) {
        const double in = (pen.width - 1) / 2.0;
        r.adjust(in, in, -in, -in);
    }
    return r;
}

VzRect BoxOf(const VzDC::Impl& d, int left, int top, int right, int bottom) {
    return d.DevRect(left, top, right, bottom);
}

// The toolkit's ellipse of an arc or pie, and the start angle and counter-clockwise sweep (degrees) from
// the radial through one point to the one through the other.
struct ArcGeometry {
    QRectF rect;
    double start = 0;
    double sweep = 0;
};

ArcGeometry ArcOf(const VzDC::Impl& d, const VzRect& box, int x1, int y1, int x2, int y2) {
    ArcGeometry g;
    g.rect = EllipseRect(box, d.s.pen);
    const double cx = g.rect.center().x(), cy = g.rect.center().y();
    const double rx = std::max(g.rect.width() / 2, 0.5), ry = std::max(g.rect.height() / 2, 0.5);
    g.start = ParametricAngle(cx, cy, rx, ry, d.DevX(x1), d.DevY(y1));
    const double end = ParametricAngle(cx, cy, rx, ry, d.DevX(x2), d.DevY(y2));
    g.sweep = std::fmod(end - g.start + 720.0, 360.0);
    if (g.sweep <= 1e-9)
        g.sweep = 360.0;
    return g;
}

}  // namespace

namespace {

// Whether a one-pixel pen draws curves by the surface's own ellipse rule (solid pens; styled ones need the
// toolkit's dashes along the curve).
bool OwnEllipsePen(const VzDC::Impl& d) {
    return !d.WidePen() && (d.s.pen.style == PS_SOLID || d.s.pen.style == PS_INSIDEFRAME || d.s.pen.style == PS_NULL);
}

// The outline and inside of the ellipse inscribed in the box, row by row over what can be painted: a pixel
// of the ellipse is on its outline when it ends its row or when the row above or below does not reach it.
// `onArc` keeps outline pixels (pixel-centre coordinates of the box's frame); the inside takes the rest.
void EllipseFigure(const VzRect& box, const VzRect& limit, const std::function<bool(int, int)>& onArc,
                   DcFigure& figure, bool withInside) {
    DcRegionBuilder outline, inside;
    const int top = std::max(box.top, limit.top), bottom = std::min(box.bottom, limit.bottom);
    for (int y = top; y < bottom; ++y) {
        int a, b;
        if (!raster::EllipseRowSpan(box, y, a, b))
            continue;
        int ua, ub, da, db;
        const bool up = raster::EllipseRowSpan(box, y - 1, ua, ub);
        const bool down = raster::EllipseRowSpan(box, y + 1, da, db);
        int ia = a + 1, ib = b - 1;  // inside: within both neighbours, not at the row's ends
        if (up && down) {
            ia = std::max(ia, std::max(ua, da));
            ib = std::min(ib, std::min(ub, db));
        } else {
            ib = ia;
        }
        if (ia >= ib)
            ia = ib = b;
        const int edgeRuns[2][2] = {{a, ia}, {ib, b}};
        for (const auto& run : edgeRuns) {
            const int from = std::max(run[0], limit.left), to = std::min(run[1], limit.right);
            for (int x = from; x < to; ++x)
                if (!onArc || onArc(x, y))
                    outline.Add(y, x, x + 1);
        }
        if (withInside)
            inside.Add(y, std::max(ia, limit.left), std::min(ib, limit.right));
    }
    figure.penArea = outline.Take();
    if (withInside)
        figure.brush = inside.Take();
}

}  // namespace

bool VzDC::Ellipse(int left, int top, int right, int bottom) {
    Impl& d = *impl_;
    const VzRect box = BoxOf(d, left, top, right, bottom);
    if (d.recording) {
        QPainterPath path;
        path.addEllipse(QRectF(box.left, box.top, box.Width() - 1, box.Height() - 1));
        std::vector<DcContour> contours;
        for (const QPolygonF& poly : path.toSubpathPolygons()) {
            DcContour c;
            c.closed = true;
            for (const QPointF& p : poly)
                c.points.push_back({p.x(), p.y()});
            contours.push_back(std::move(c));
        }
        return d.RecordContours(contours);
    }
    if (box.IsEmpty())
        return true;
    if (OwnEllipsePen(d)) {
        DcFigure figure;
        EllipseFigure(box, d.Limit(), nullptr, figure, d.BrushVisible());
        if (!d.PenVisible()) {
            // Without a pen the brush fills the whole ellipse.
            figure.brush = PixelRegion::Combine(figure.brush, figure.penArea, RGN_OR, d.Limit());
            figure.penArea = PixelRegion::FromRect(VzRect{});
        }
        d.PaintFigure(figure, d.BrushInk(d.s.brush, d.s.rop2), d.PenInk(), d.GapInk());
        return true;
    }
    const QRectF r = EllipseRect(box, d.s.pen);
    d.DrawCurve([&](QPainterPath& path) { path.addEllipse(r); }, true);
    return true;
}

bool VzDC::Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
    Impl& d = *impl_;
    const VzRect box = BoxOf(d, left, top, right, bottom);
    if (box.IsEmpty())
        return true;
    if (OwnEllipsePen(d)) {
        if (!d.PenVisible())
            return true;
        // Outline pixels whose direction from the centre lies counter-clockwise from the first radial to
        // the second (all of them when the radials are the same).
        const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
        const double from = std::atan2(-(d.DevY(y1) - cy), d.DevX(x1) - cx);
        const double to = std::atan2(-(d.DevY(y2) - cy), d.DevX(x2) - cx);
        double sweepRad = std::fmod(to - from + 4 * kPi, 2 * kPi);
        if (sweepRad <= 1e-12)
            sweepRad = 2 * kPi;
        DcFigure figure;
        EllipseFigure(
            box, d.Limit(),
            [&](int px, int py) {
                const double a = std::atan2(-(py + 0.5 - cy), px + 0.5 - cx);
                return std::fmod(a - from + 4 * kPi, 2 * kPi) <= sweepRad;
            },
            figure, false);
        d.PaintFigure(figure, d.BrushInk(d.s.brush, d.s.rop2), d.PenInk(), d.GapInk());
        return true;
    }
    const ArcGeometry g = ArcOf(d, box, x1, y1, x2, y2);
    d.DrawCurve(
        [&](QPainterPath& path) {
            path.arcMoveTo(g.rect, g.start);
            path.arcTo(g.rect, g.start, g.sweep);
        },
        false);
    return true;
}

bool VzDC::Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
    Impl& d = *impl_;
    const VzRect box = BoxOf(d, left, top, right, bottom);
    if (box.IsEmpty())
        return true;
    const ArcGeometry g = ArcOf(d, box, x1, y1, x2, y2);
    d.DrawCurve(
        [&](QPainterPath& path) {
            path.moveTo(g.rect.center());
            path.arcTo(g.rect, g.start, g.sweep);
            path.closeSubpath();
        },
        true);
    return true;
}
