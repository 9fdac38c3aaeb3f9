// The view's drawing primitives: lines, rectangles, markers, point lists, circles, arcs, arrowheads, point
// markers and dotted lines given in drawing units, and the scratch picture of translucent fills.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <new>

#include "database/selection_settings.h"
#include "foundation/geometry/arc.h"
#include "foundation/geometry/circle.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/draw_helpers.h"
#include "view/primitive_pixels.h"
#include "view/view_window.h"

VzPrimitivePixels& PrimitivePixels() {
    static VzPrimitivePixels pixels{};
    return pixels;
}

bool ClipLineParameter(double start, double step, double low, double high, double& t0, double& t1) {
    if (step == 0)
        return start >= low && start <= high && t0 <= t1;
    double ta = (low - start) / step, tb = (high - start) / step;
    if (ta > tb)
        std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    return t0 <= t1;
}

void DrawPixelDot(VzDC& dc, int x, int y) {
    const VzPoint dot[2] = {{x, y}, {x + 1, y + 1}};
    dc.Polyline(dot, 2);
}

namespace {

// Tables of the curve points (the geometry library writes them).
std::array<CGePoint, CGeArc::kMaxPoints>& CurveTable() {
    static std::array<CGePoint, CGeArc::kMaxPoints> table{};
    return table;
}

// Spacing of a dotted line's pixels.
constexpr double kDotSpacing = 7.0;
// Placeholder lines of pictures lie this many pixels apart.
constexpr double kRectGridPixels = 20.0;
// Arrowheads: wings this far back along the direction and to either side, in pixels.
constexpr double kArrowBack = 20.0, kArrowSide = 7.0;
// Point markers larger than this many pixels are drawn at this size (the surface clips them anyway).
constexpr double kMaxMarkerPixels = 1.0e6;
// The scratch picture of translucent fills is refused above this many pixels (4 bytes each).
constexpr int64_t kMaxAlphaPixels = int64_t(1) << 28;

VzPoint ToPoint(VzPixelPoint p) { return VzPoint{p.x, p.y}; }

void DrawClosedFigure(VzDC& dc, std::initializer_list<VzPoint> corners) {
    VzPoint points[6];
    int n = 0;
    for (VzPoint p : corners)
        points[n++] = p;
    points[n++] = points[0];
    dc.Polyline(points, n);
}

int TruncatePixels(double value) { return int(std::clamp(value, -kMaxMarkerPixels, kMaxMarkerPixels)); }

// Whether every value is a number of finite size: a place that is not one has no pixel (it would map to
// an arbitrary one and draw a stray line from there).
bool AllFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

}  // namespace

void VzWindow::DrawLine(VzDC& dc, const VzDPoint& a, const VzDPoint& b) const { DrawLineXY(dc, a.x, a.y, b.x, b.y); }

void VzWindow::DrawLineXY(VzDC& dc, double x1, double y1, double x2, double y2) const {
    if (!AllFinite({x1, y1, x2, y2}))
        return;
    const VzPoint line[2] = {ToPoint(DrawingToPixel(x1, y1)), ToPoint(DrawingToPixel(x2, y2))};
    dc.Polyline(line, 2);
}

void VzWindow::DrawRect(VzDC& dc, double x1, double y1, double x2, double y2) const {
    if (!AllFinite({x1, y1, x2, y2}))
        return;
    const VzPoint a = ToPoint(DrawingToPixel(x1, y1)), b = ToPoint(DrawingToPixel(x2, y2));
    DrawClosedFigure(dc, {a, {b.x, a.y}, b, {a.x, b.y}});
}

void VzWindow::DrawCross(VzDC& dc, const VzDPoint& p, int half) const {
    const VzPixelPoint c = DrawingToPixel(p.x, p.y);
    DrawPlusMarker(dc, c.x, c.y, half);
}

void VzWindow::DrawMarker(VzDC& dc, const VzDPoint& p, int32_t mode) const {
    const int s = EngineSelSettings().pickBoxSize;
    const VzPixelPoint c = DrawingToPixel(p.x, p.y);
    if (mode == 1) {
        const int t = s + 2;
        DrawClosedFigure(dc, {{c.x - t, c.y}, {c.x, c.y - t}, {c.x + t, c.y}, {c.x, c.y + t}});
    } else if (s == 0) {
        DrawPixelDot(dc, c.x, c.y);
    } else {
        DrawClosedFigure(dc, {{c.x - s, c.y - s}, {c.x - s, c.y + s}, {c.x + s, c.y + s}, {c.x + s, c.y - s}});
    }
}

void VzWindow::DrawPickBox(VzDC& dc) const {
    const int s = EngineSelSettings().pickBoxSize;
    const VzPixelPoint c = CursorPixel();
    if (s == 0)
        DrawPixelDot(dc, c.x, c.y);
    else
        DrawClosedFigure(dc, {{c.x - s, c.y - s}, {c.x - s, c.y + s}, {c.x + s, c.y + s}, {c.x + s, c.y - s}});
}

void VzWindow::DrawDottedPixels(VzDC& dc, VzDPoint a, VzDPoint b, COLORREF color) const {
    const double width = double(s_.clientWidth), height = double(s_.clientHeight);
    auto plot = [&](double x, double y) {
        if (x >= 0 && x <= width && y >= 0 && y <= height)
            dc.SetPixel(int(x + 0.5), int(y + 0.5), color);
    };
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
        return;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    plot(a.x, a.y);
    if (length > 0) {
        // Only the dots that can land in the client area are walked (the part of the line inside it), so
        // a line between far-off pixels costs what its visible part does.
        const double ux = dx / length, uy = dy / length;
        double t0 = 0.0, t1 = length;
        if (ClipLineParameter(a.x, ux, 0, width, t0, t1) && ClipLineParameter(a.y, uy, 0, height, t0, t1)) {
            const double firstK = std::max(1.0, std::ceil(t0 / kDotSpacing));
            const double lastK = std::floor(t1 / kDotSpacing);
            for (double k = firstK; k <= lastK; k += 1.0)
                plot(a.x + kDotSpacing * k * ux, a.y + kDotSpacing * k * uy);
        }
    }
    plot(b.x, b.y);
}

void VzWindow::DrawDottedLine(VzDC& dc, double x1, double y1, double x2, double y2, COLORREF color) const {
    const VzPixelPoint a = DrawingToPixel(x1, y1), b = DrawingToPixel(x2, y2);
    DrawDottedPixels(dc, VzDPoint{double(a.x), double(a.y)}, VzDPoint{double(b.x), double(b.y)}, color);
}

void VzWindow::DrawDottedRect(VzDC& dc, double x1, double y1, double x2, double y2, COLORREF color) const {
    DrawDottedLine(dc, x1, y1, x2, y1, color);
    DrawDottedLine(dc, x2, y1, x2, y2, color);
    DrawDottedLine(dc, x2, y2, x1, y2, color);
    DrawDottedLine(dc, x1, y2, x1, y1, color);
}

void VzWindow::DrawPointArray(VzDC& dc, const VzDPoint* points, int count, bool closed) const {
    if (!points || count <= 0)
        return;
    count = std::min(count, kPrimitivePoints);
    if (count == 1) {
        const VzPixelPoint p = DrawingToPixel(points[0].x, points[0].y);
        DrawPixelDot(dc, p.x, p.y);
        return;
    }
    VzPixelChain chain(true);
    for (int i = 0; i < count; ++i)
        chain.Add(ToPoint(DrawingToPixel(points[i].x, points[i].y)));
    if (chain.Count() < 2)
        return;
    if (closed)
        chain.Close();
    dc.Polyline(chain.Data(), chain.Count());
}

void VzWindow::DrawCircle(VzDC& dc, const CGeCircle& circle, int count) const {
    // The geometry library computes at least 8 points of a circle.
    count = std::clamp(count, 8, kMaxCirclePoints);
    auto& table = CurveTable();
    const int n = circle.ComputePoints(table.data(), count, 0.0, false);
    if (n <= 0)
        return;
    auto& buffer = PrimitivePixels();
    for (int i = 0; i < n; ++i)
        buffer[i] = ToPoint(DrawingToPixel(table[i].x, table[i].y));
    // Table counts come back closed already (their last point repeats the first).
    int total = n;
    if (n == count)
        buffer[total++] = buffer[0];
    dc.Polyline(buffer.data(), total);
}

void VzWindow::DrawCircleAt(VzDC& dc, const VzDPoint& center, double radius) const {
    DrawCircle(dc, CGeCircle{radius, center.x, center.y}, 64);
}

void VzWindow::DrawArc(VzDC& dc, const CGeArc& arc) const {
    auto& table = CurveTable();
    const int n = arc.ComputePoints(table.data(), 64, false);
    if (n < 2)
        return;
    auto& buffer = PrimitivePixels();
    for (int i = 0; i < n; ++i)
        buffer[i] = ToPoint(DrawingToPixel(table[i].x, table[i].y));
    dc.Polyline(buffer.data(), n);
}

void VzWindow::DrawArrowV(VzDC& dc, const VzDPoint& tip, double angle) const {
    const double u = UnitsPerPixel(), c = std::cos(angle), s = std::sin(angle);
    const double bx = tip.x - kArrowBack * u * c, by = tip.y - kArrowBack * u * s;
    const double sx = -kArrowSide * u * s, sy = kArrowSide * u * c;  // to the left of the direction
    const VzPoint wings[3] = {ToPoint(DrawingToPixel(bx + sx, by + sy)), ToPoint(DrawingToPixel(tip.x, tip.y)),
                              ToPoint(DrawingToPixel(bx - sx, by - sy))};
    dc.Polyline(wings, 3);
}

void VzWindow::DrawArrowTriangle(VzDC& dc, const VzDPoint& base, double angle, double length) const {
    const double c = std::cos(angle), s = std::sin(angle), q = length / 4;
    const VzPoint right = ToPoint(DrawingToPixel(base.x + q * s, base.y - q * c));
    const VzPoint tip = ToPoint(DrawingToPixel(base.x + length * c, base.y + length * s));
    const VzPoint left = ToPoint(DrawingToPixel(base.x - q * s, base.y + q * c));
    DrawClosedFigure(dc, {right, tip, left});
}

VzWindow::PointDisplay& VzWindow::PointDisplaySettings() {
    static PointDisplay settings;
    return settings;
}

int VzWindow::PointHalfSize(double size) const {
    const PointDisplay& display = PointDisplaySettings();
    if (!std::isfinite(size))
        size = 0;
    if (size == 0)
        size = display.negativeInPixels ? -6.0 : -0.9;
    if (size < 0 && display.negativeInPixels)
        return std::max(1, TruncatePixels(0.5 - size) / 2);
    if (size < 0) {
        const double height = display.referenceHeight > 0 ? display.referenceHeight : double(s_.clientHeight);
        return std::max(1, TruncatePixels(0.5 + height * -size / 100.0) / 2);
    }
    return TruncatePixels(size / UnitsPerPixel() + 0.5) / 2;
}

void VzWindow::DrawPoint(VzDC& dc, const VzDPoint& p, int32_t mode, double size) const {
    if (!AllFinite({p.x, p.y}))
        return;
    const VzPixelPoint c = DrawingToPixel(p.x, p.y);
    const int x = c.x, y = c.y;
    // A marker that cannot reach the client area is left out (its pixel may be clamped far away, where
    // its corners would not even be whole numbers).
    const VzPixelRect client = GetClientRect();
    const int64_t reach = int64_t(kMaxMarkerPixels) + 2;
    if (x < client.left - reach || x > client.right + reach || y < client.top - reach || y > client.bottom + reach)
        return;
    if (mode == 10000 || mode == 10001) {
        const PointDisplay& display = PointDisplaySettings();
        const int32_t* colors = mode == 10001 ? display.pattern10001 : display.pattern10000;
        if (mode == 10001 && size >= 7)
            DrawCircleMarker(dc, x, y, TruncatePixels(size * 0.5 + 0.5), true);
        // A 5 x 5 block without its corners: centre, its four neighbours, and the ring around them.
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const int reach = std::abs(dx) + std::abs(dy);
                if (std::abs(dx) == 2 && std::abs(dy) == 2)
                    continue;
                const COLORREF color = COLORREF(reach == 0 ? colors[0] : reach == 1 ? colors[1] : colors[2]);
                dc.SetPixel(x + dx, y + dy, color & 0xFFFFFF);
            }
        }
        return;
    }
    const int h = PointHalfSize(size);
    const bool filled = (mode & 0x100) != 0;
    if (mode & 0x40)
        DrawSquareMarker(dc, x, y, h, filled);
    if (mode & 0x20)
        DrawCircleMarker(dc, x, y, h, filled);
    if (mode & 0x80)
        DrawDiamondMarker(dc, x, y, h, filled);
    switch (mode & 0x1F) {
    case 0:
        DrawPixelDot(dc, x, y);
        break;
    case 2:
        DrawPlusMarker(dc, x, y, h);
        break;
    case 3: {
        const VzPoint down[2] = {{x - h, y - h}, {x + h + 1, y + h + 1}};
        const VzPoint up[2] = {{x - h, y + h}, {x + h + 1, y - h - 1}};
        dc.Polyline(down, 2);
        dc.Polyline(up, 2);
        break;
    }
    case 4: {
        const VzPoint tick[2] = {{x, y}, {x, y - h}};
        dc.Polyline(tick, 2);
        break;
    }
    default:
        break;
    }
}

void VzWindow::DrawRectGrid(VzDC& dc, const VzDPoint& c, double w, double h, double angle) const {
    const double ux = std::cos(angle), uy = std::sin(angle);
    const double vx = -uy, vy = ux;  // a quarter turn further
    // The corner turned about the centre: c - (w/2) u - (h/2) v.
    const double p0x = c.x - w / 2 * ux - h / 2 * vx, p0y = c.y - w / 2 * uy - h / 2 * vy;
    const double d = kRectGridPixels * UnitsPerPixel();
    if (!(d > 0) || !std::isfinite(w) || !std::isfinite(h))
        return;
    // Counted by index: at most one line per 20 pixels of a side, and never more than a pixel list holds.
    auto lines = [&](double across, double along, double ax, double ay, double bx, double by) {
        const double n = std::min(std::ceil(across / d) - 1.0, double(kPrimitivePoints));
        for (double k = 1; k <= n; k += 1.0) {
            const double f = k * d;
            if (!(f < across))
                break;
            const double sx = p0x + f * ax, sy = p0y + f * ay;
            DrawLineXY(dc, sx, sy, sx + along * bx, sy + along * by);
        }
    };
    lines(h, w, vx, vy, ux, uy);
    lines(w, h, ux, uy, vx, vy);
}

bool VzWindow::CreateAlphaBuffer(const VzDC& /*reference*/) {
    const int64_t width = s_.clientWidth, height = s_.clientHeight;
    // A client too large for a picture of its own leaves translucent fills undrawn rather than failing.
    if (width <= 0 || height <= 0 || width * height > kMaxAlphaPixels)
        return false;
    try {
        alphaBuffer_ = std::make_unique<VzBitmap>(int(width), int(height), 0u);
    } catch (const std::bad_alloc&) {
        alphaBuffer_.reset();
        return false;
    }
    return true;
}

void VzWindow::FreeAlphaBuffer() { alphaBuffer_.reset(); }

bool VzWindow::FillPathTranslucent(VzDC& dc, COLORREF color, int alpha) {
    if (!alphaBuffer_ || alpha < 1 || alpha > 254)
        return false;
    const int level = dc.SaveDC();
    // The path becomes the clip region (and is consumed); the scratch picture in the fill colour is then
    // blended over the whole client area, landing only inside the path.
    if (dc.SelectClipPath(RGN_AND)) {
        alphaBuffer_->Fill(VzBitmap::FromColor(color & 0xFFFFFF));
        const VzPixelRect client = GetClientRect();
        dc.AlphaBlend(client.left, client.top, alphaBuffer_->Width(), alphaBuffer_->Height(), *alphaBuffer_, 0, 0,
                      alphaBuffer_->Width(), alphaBuffer_->Height(), uint8_t(alpha), false);
    }
    dc.RestoreDC(level);
    return true;
}
