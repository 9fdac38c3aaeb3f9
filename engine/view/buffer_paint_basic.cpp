// A plain painter of draw buffers: solid lines, filled groups and one-pixel runs, without linetype patterns.
// It keeps the render pass working until the full painters take its place; it keeps their contract
// (buffer_paint.h): nothing is painted outside the view and no far coordinate reaches the device context.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/geometry/draw_buffer.h"
#include "platform/dc.h"
#include "platform/win_defs.h"
#include "view/buffer_paint.h"
#include "view/coord_space.h"

VzPixelMapping VzPixelMapping::FromCoordSpace(const CCoordSpace& space) {
    const CCoordSpace::State& s = space.state();
    VzPixelMapping m;
    m.unitsPerPixel = s.unitsPerPixelX;
    m.originX = s.originX - s.clientLeft * s.unitsPerPixelX;
    m.originY = s.originY + s.clientTop * s.unitsPerPixelX;
    const VzPixelRect client = space.GetClientRect();
    m.view = VzRect{client.left, client.top, client.right, client.bottom};
    return m;
}

namespace {

// Exact pixel positions are held within this margin around the view: wide enough that a held point lies far
// outside what is painted, small enough for whole pixels.
constexpr double kMargin = 64.0;

struct PixelBox {
    double left, top, right, bottom;
};

// Clips the segment a-b (exact pixels) to the box (Liang-Barsky); false when nothing of it is inside.
bool ClipSegment(double& ax, double& ay, double& bx, double& by, const PixelBox& box) {
    double t0 = 0.0, t1 = 1.0;
    const double dx = bx - ax, dy = by - ay;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - box.left, box.right - ax, ay - box.top, box.bottom - ay};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const double x0 = ax + t0 * dx, y0 = ay + t0 * dy;
    bx = ax + t1 * dx, by = ay + t1 * dy;
    ax = x0, ay = y0;
    return std::isfinite(ax) && std::isfinite(ay) && std::isfinite(bx) && std::isfinite(by);
}

int Whole(double v) {
    return static_cast<int>(std::floor(v + 0.5));
}

class BasicPainter {
public:
    BasicPainter(VzDC& dc, const VzBufferPaintStyle& style) : dc_(dc), style_(style) {
        VzRect view = style.mapping.view;
        if (view.IsEmpty())
            view = dc.GetClipBox();
        box_ = {view.left - kMargin, view.top - kMargin, view.right + kMargin, view.bottom + kMargin};
        upp_ = style.mapping.unitsPerPixel > 0.0 ? style.mapping.unitsPerPixel : 1.0;
    }

    double X(const CGePoint& p) const { return (p.x - style_.mapping.originX) / upp_; }
    double Y(const CGePoint& p) const { return (style_.mapping.originY - p.y) / upp_; }

    // An open or closed run as clipped segments.
    void Stroke(const CGePoint* pts, uint64_t n, bool closed) {
        const uint64_t segments = closed && n > 2 ? n : n - 1;
        for (uint64_t i = 0; i < segments; ++i) {
            const CGePoint& a = pts[i];
            const CGePoint& b = pts[(i + 1) % n];
            double ax = X(a), ay = Y(a), bx = X(b), by = Y(b);
            if (!ClipSegment(ax, ay, bx, by, box_))
                continue;
            const int x0 = Whole(ax), y0 = Whole(ay), x1 = Whole(bx), y1 = Whole(by);
            dc_.MoveTo(x0, y0);
            dc_.LineTo(x1, y1);
            if (x0 == x1 && y0 == y1)
                dc_.SetPixel(x0, y0, style_.penColor);
        }
    }

    void Dot(const CGePoint& p) {
        const double x = X(p), y = Y(p);
        if (x >= box_.left && x <= box_.right && y >= box_.top && y <= box_.bottom)
            dc_.SetPixel(Whole(x), Whole(y), style_.penColor);
    }

    // Adds a contour of a filled group, its points held within the margin box: points beyond it only move
    // along the box's outside, so the part of the fill inside the view stays as it is.
    void AddContour(const CGePoint* pts, uint64_t n) {
        if (n < 3)
            return;
        for (uint64_t i = 0; i < n; ++i) {
            const double x = std::clamp(X(pts[i]), box_.left, box_.right);
            const double y = std::clamp(Y(pts[i]), box_.top, box_.bottom);
            if (!std::isfinite(x) || !std::isfinite(y))
                return;
            groupPoints_.push_back(VzPoint{Whole(x), Whole(y)});
        }
        groupCounts_.push_back(static_cast<int>(n));
    }

    void FillGroup(const VzBrush& brush) {
        if (!groupCounts_.empty()) {
            const VzPen oldPen = dc_.SelectPen(VzPen{PS_NULL, 1, 0});
            const VzBrush oldBrush = dc_.SelectBrush(brush);
            const int oldMode = dc_.SetPolyFillMode(ALTERNATE);
            dc_.PolyPolygon(groupPoints_.data(), groupCounts_.data(), static_cast<int>(groupCounts_.size()));
            dc_.SetPolyFillMode(oldMode);
            dc_.SelectBrush(oldBrush);
            dc_.SelectPen(oldPen);
        }
        groupPoints_.clear();
        groupCounts_.clear();
    }

private:
    VzDC& dc_;
    const VzBufferPaintStyle& style_;
    PixelBox box_{};
    double upp_ = 1.0;
    std::vector<VzPoint> groupPoints_;
    std::vector<int> groupCounts_;
};

}  // namespace

void PaintDrawBuffer(VzDC& dc, const VzDrawBuffer& buffer, const VzBufferPaintStyle& style) {
    if (!(style.mapping.unitsPerPixel > 0.0) || !std::isfinite(style.mapping.unitsPerPixel))
        return;
    BasicPainter painter(dc, style);
    const VzPen oldPen = dc.SelectPen(VzPen{style.penStyle, std::max(1, style.penWidth), style.penColor});
    const bool fills = style.mode != VzBufferPaintMode::kPlain;
    const bool strokes = style.mode != VzBufferPaintMode::kSelectionFill;
    const VzBrush fillBrush = style.mode == VzBufferPaintMode::kSelectionFill
                                  ? VzBrush{style.selectionBrushStyle, style.selectionHatch, style.selectionColor}
                                  : VzBrush{BS_SOLID, HS_HORIZONTAL, style.fillColor};
    bool inGroup = false;
    uint64_t groupStart = 0;  // the first run of the open group, stroked after its fill when asked
    bool outlineAfter = false;
    const uint64_t runs = std::min<uint64_t>(buffer.runCount, buffer.runFlags.size());
    for (uint64_t r = 0; r < runs; ++r) {
        const uint64_t start = buffer.RunStart(r);
        const uint64_t n = buffer.RunPointCount(r);
        const uint8_t flag = buffer.runFlags[r];
        if (n == 0)
            continue;
        const CGePoint* pts = buffer.points.data() + start;
        // A filled group runs from a run with the group-first bit to one with the group-last bit (one run
        // may carry both); the runs between are its further contours (holes, islands).
        if (((flag & kRunGroupFirst) || inGroup) && fills) {
            if (flag & kRunGroupFirst) {
                inGroup = true;
                groupStart = r;
                outlineAfter = style.outlineOverFill;
            }
            outlineAfter = outlineAfter || (flag & kRunOutlineAfterFill);
            painter.AddContour(pts, n);
            if (flag & kRunGroupLast) {
                painter.FillGroup(fillBrush);
                inGroup = false;
                if (outlineAfter && strokes) {
                    for (uint64_t k = groupStart; k <= r; ++k) {
                        const uint64_t kn = buffer.RunPointCount(k);
                        if (kn >= 2)
                            painter.Stroke(buffer.points.data() + buffer.RunStart(k), kn, true);
                    }
                }
            }
            continue;
        }
        if (!strokes)
            continue;
        if (n == 1)
            painter.Dot(pts[0]);
        else
            painter.Stroke(pts, n, (flag & kRunClosed) != 0);
    }
    if (inGroup)  // a group whose last run never came (the buffer ran full)
        painter.FillGroup(fillBrush);
    dc.SelectPen(oldPen);
}
