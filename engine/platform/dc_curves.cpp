#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/geometry/curve_util.h"
#include "platform/dc_internal.h"

namespace {

using gecurve::kPi;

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

namespace {

// A solid wide pen over a box larger than this many pixels is rendered piece by piece (see below).
constexpr int64_t kPieceSplitArea = int64_t{1} << 16;
// The longest piece, in pixels.
constexpr double kPieceLength = 64.0;

// The parameter range [t0, t1] of segment a-b inside `box` grown by `margin` on every side; false when the
// segment misses it.
bool ClipSegment(const QPointF& a, const QPointF& b, const VzRect& box, int margin, double& t0, double& t1) {
    const double d[2] = {b.x() - a.x(), b.y() - a.y()};
    const double lo[2] = {double(box.left) - margin, double(box.top) - margin};
    const double hi[2] = {double(box.right) + margin, double(box.bottom) + margin};
    const double p[2] = {a.x(), a.y()};
    for (int i = 0; i < 2; ++i) {
        if (d[i] == 0) {
            if (p[i] < lo[i] || p[i] > hi[i])
                return false;
            continue;
        }
        double u0 = (lo[i] - p[i]) / d[i], u1 = (hi[i] - p[i]) / d[i];
        if (u0 > u1)
            std::swap(u0, u1);
        t0 = std::max(t0, u0);
        t1 = std::min(t1, u1);
        if (!(t0 <= t1))
            return false;
    }
    return true;
}

}  // namespace

PixelRegion VzDC::Impl::WidePenArea(const std::vector<DcContour>& contours) const {
    const QPainterPath path = PathOf(contours);
    const VzRect box = PixelBox(path.boundingRect(), s.pen.width);
    // A long solid stroke (a line across a printed page) would need a mask of its whole box, nearly all of
    // it empty. With round ends and joins the stroke is the union of the strokes of its pieces, so each
    // piece is rendered in a box of its own.
    if (!Styled(s.pen) && int64_t{box.right - box.left} * int64_t{box.bottom - box.top} > kPieceSplitArea)
        return PiecewiseWidePenArea(contours);
    std::vector<PixelRegion> levels = RenderLevels(box, 1, [&](QPainter& p) {
        p.setPen(ToolkitPen(s.pen, 1, false));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    });
    return std::move(levels[0]);
}

PixelRegion VzDC::Impl::PiecewiseWidePenArea(const std::vector<DcContour>& contours) const {
    const VzRect limit = Limit();
    // The runs of every piece by row, merged once at the end.
    int top = 0;
    std::vector<std::vector<PixelRegion::Run>> rows;
    const QPen pen = ToolkitPen(s.pen, 1, false);
    auto addPiece = [&](const QPointF& a, const QPointF& b) {
        const VzRect box = PixelBox(QRectF(a, b).normalized(), s.pen.width);
        if (box.right <= limit.left || box.left >= limit.right || box.bottom <= limit.top || box.top >= limit.bottom)
            return;
        std::vector<PixelRegion> piece = RenderLevels(box, 1, [&](QPainter& p) {
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            QPainterPath line(a);
            line.lineTo(b);
            p.drawPath(line);
        });
        const PixelRegion& r = piece[0];
        if (r.IsEmpty() || r.IsUnbounded())
            return;
        const VzRect bounds = r.Bounds();
        if (rows.empty())
            top = bounds.top;
        if (bounds.top < top) {
            rows.insert(rows.begin(), size_t(top - bounds.top), {});
            top = bounds.top;
        }
        if (bounds.bottom - top > int(rows.size()))
            rows.resize(size_t(bounds.bottom - top));
        for (int y = bounds.top; y < bounds.bottom; ++y)
            r.ForEachRun(y, bounds.left, bounds.right,
                         [&](int x0, int x1) { rows[size_t(y - top)].push_back({x0, x1}); });
    };
    for (const DcContour& c : contours) {
        const size_t n = c.points.size();
        if (n == 0)
            continue;
        if (n == 1) {
            const QPointF p(c.points[0].x, c.points[0].y);
            addPiece(p, p);
            continue;
        }
        const size_t segments = c.closed ? n : n - 1;
        for (size_t i = 0; i < segments; ++i) {
            const QPointF a(c.points[i].x, c.points[i].y);
            const QPointF b(c.points[(i + 1) % n].x, c.points[(i + 1) % n].y);
            // Only the part of the segment within the paintable area grown by the pen's width is cut
            // into pieces: the ends cut off lie so far outside that their round ends cannot reach in.
            double t0 = 0, t1 = 1;
            if (!ClipSegment(a, b, limit, s.pen.width + 2, t0, t1))
                continue;
            const QPointF from = a + (b - a) * t0, to = a + (b - a) * t1;
            const double length = std::hypot(to.x() - from.x(), to.y() - from.y());
            const int pieces = std::isfinite(length) ? std::clamp(int(std::ceil(length / kPieceLength)), 1, 1 << 20) : 1;
            for (int k = 0; k < pieces; ++k)
                addPiece(from + (to - from) * (double(k) / pieces), from + (to - from) * (double(k + 1) / pieces));
        }
    }
    for (std::vector<PixelRegion::Run>& row : rows) {
        std::sort(row.begin(), row.end(), [](const PixelRegion::Run& a, const PixelRegion::Run& b) { return a.x0 < b.x0; });
        size_t kept = 0;
        for (const PixelRegion::Run& run : row) {
            if (kept > 0 && run.x0 <= row[kept - 1].x1)
                row[kept - 1].x1 = std::max(row[kept - 1].x1, run.x1);
            else
                row[kept++] = run;
        }
        row.resize(kept);
    }
    return rows.empty() ? PixelRegion::FromRect(VzRect{}) : PixelRegion::FromRows(top, std::move(rows));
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
