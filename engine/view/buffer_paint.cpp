#include "view/buffer_paint.h"

#include <algorithm>
#include <cmath>

#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_point.h"
#include "platform/dc.h"
#include "platform/win_defs.h"
#include "view/coord_space.h"
#include "view/line_pattern.h"
#include "view/run_pixels.h"

VzPixelMapping VzPixelMapping::FromCoordSpace(const CCoordSpace& space) {
    const CCoordSpace::State& s = space.state();
    VzPixelMapping m;
    m.unitsPerPixel = s.unitsPerPixelX;
    // The drawing point of pixel (0, 0): the client's top-left pixel is (clientLeft, clientTop).
    m.originX = s.originX - s.clientLeft * s.unitsPerPixelX;
    m.originY = s.originY + s.clientTop * s.unitsPerPixelX;
    const VzPixelRect r = space.GetClientRect();
    m.view = VzRect{r.left, r.top, r.right, r.bottom};
    return m;
}

namespace {

// The drawing rectangle of the pixels that may be painted, grown by the pen's width and two pixels, and by
// one repeat of the pattern (a shape of the pattern reaches in from where it starts): the pattern is
// walked piece by piece only there.
CGeLine PatternBox(const VzDC& dc, const VzPixelMapping& m, int penWidth, const VzLinePattern& pattern,
                   double scale) {
    VzRect r = m.view;
    if (r.right <= r.left || r.bottom <= r.top)
        r = dc.GetDrawingClipBox();
    const double u = m.unitsPerPixel;
    const double repeat = std::fabs(pattern.Period() * scale);
    const double grow = (double(std::max(penWidth, 1)) + 2.0) * u + (std::isfinite(repeat) ? repeat : 0.0);
    return CGeLine{m.originX + r.left * u - grow, m.originY - r.bottom * u - grow, m.originX + r.right * u + grow,
                   m.originY - r.top * u + grow};
}

// The pattern's pieces drawn as pixels with the device context's pen.
class PixelPieces : public VzLinePiecePainter {
public:
    explicit PixelPieces(VzRunPixels& pixels) : pixels_(pixels) {}
    void DrawDash(const CGePoint& a, const CGePoint& b) override {
        const CGePoint run[2] = {a, b};
        pixels_.Stroke(run, 2, false, 0);
    }
    void DrawDot(const CGePoint& p) override { pixels_.Dot(p); }
    void DrawShape(const CGePoint&, const CGePoint&, std::span<const CGePoint> points) override {
        pixels_.Stroke(points.data(), points.size(), false, 0);
    }

private:
    VzRunPixels& pixels_;
};

// Pixels within one pixel of the last one are dropped by the quick painters; the full painter drops
// repeats only.
constexpr int kDropRepeats = 0;
constexpr int kDropWithinOne = 1;

class BufferPainter {
public:
    BufferPainter(VzDC& dc, const VzBufferPaintStyle& style)
        : dc_(dc), style_(style), pixels_(dc, style.mapping, style.penWidth) {}

    void Paint(const VzDrawBuffer& buffer) {
        if (!pixels_.Usable())
            return;
        const VzStylePenScope pen(dc_, style_);
        for (size_t i = 0; i < buffer.PointSetCount(); ++i) {
            const VzDrawBuffer& set = buffer.PointSet(i);
            switch (style_.mode) {
            case VzBufferPaintMode::kFull: PaintFull(set); break;
            case VzBufferPaintMode::kPlain: PaintPlain(set); break;
            case VzBufferPaintMode::kSelectionFill: FillSelected(set); break;
            }
        }
    }

private:
    // A set marked "without linetype" draws continuous lines.
    VzLinePattern* PatternOf(const VzDrawBuffer& set) const {
        return (set.viewWords[0] & 0xFF) != 0 ? nullptr : style_.pattern;
    }

    void StrokeRun(const VzDrawBuffer& set, uint64_t run, bool closed, int dropWithin) {
        const uint64_t n = set.RunPointCount(run);
        const CGePoint* pts = set.points.data() + set.RunStart(run);
        if (VzLinePattern* pattern = PatternOf(set); pattern && n >= 2) {
            PixelPieces pieces(pixels_);
            const CGeLine box = PatternBox(dc_, style_.mapping, style_.penWidth, *pattern, style_.patternScale);
            pattern->WalkPolyline(&pieces, {pts, n}, closed, style_.patternScale, &box);
        } else {
            pixels_.Stroke(pts, n, closed, dropWithin);
        }
    }

    // Fills the group of runs first .. last (the rings gathered) and draws its outlines when asked.
    void FinishGroup(const VzDrawBuffer& set, uint64_t first, uint64_t last, uint8_t groupFlags) {
        const bool lineColour = (groupFlags & kRunFilled) != 0;
        const VzBrush brush{BS_SOLID, HS_HORIZONTAL, lineColour ? style_.penColor : style_.fillColor};
        const uint8_t alpha = style_.translucent && !lineColour ? style_.fillAlpha : 255;
        pixels_.FillArea(brush, alpha);
        // A patterned entity outlines its filled areas with the pattern; others where the runs ask for it.
        const bool patterned = PatternOf(set) != nullptr;
        if (!patterned && !(groupFlags & kRunOutlineAfterFill) && !style_.outlineOverFill)
            return;
        for (uint64_t r = first; r <= last; ++r) {
            if (set.RunPointCount(r) >= 2)
                StrokeRun(set, r, patterned ? (set.runFlags[r] & kRunClosed) != 0 : true, kDropRepeats);
        }
    }

    void PaintFull(const VzDrawBuffer& set) {
        bool inGroup = false;
        uint64_t groupFirst = 0;
        uint8_t groupFlags = 0;
        for (uint64_t r = 0; r < set.runCount; ++r) {
            const uint64_t n = set.RunPointCount(r);
            const uint8_t f = set.runFlags[r];
            const CGePoint* pts = set.points.data() + set.RunStart(r);
            if (n == 0)
                continue;  // an empty run draws nothing
            if (n >= 2 && (f & kRunGroupFirst)) {
                if (inGroup)  // a group left open by its writer ends where the next begins
                    FinishGroup(set, groupFirst, r - 1, groupFlags);
                inGroup = true;
                groupFirst = r;
                groupFlags = 0;
                pixels_.BeginArea();
            }
            if (n == 1) {
                pixels_.Dot(pts[0]);  // a one-point run is a pixel, never a fill
            } else if (inGroup) {
                pixels_.AddRing(pts, n, kDropRepeats);
                groupFlags |= f;
            } else {
                StrokeRun(set, r, (f & kRunClosed) != 0, kDropRepeats);
            }
            if (inGroup && (f & kRunGroupLast)) {
                FinishGroup(set, groupFirst, r, groupFlags);
                inGroup = false;
            }
        }
        if (inGroup)  // the buffer ran full before the group's last run: fill what came
            FinishGroup(set, groupFirst, set.runCount - 1, groupFlags);
    }

    void PaintPlain(const VzDrawBuffer& set) {
        for (uint64_t r = 0; r < set.runCount; ++r) {
            const uint8_t f = set.runFlags[r];
            StrokeRun(set, r, (f & (kRunClosed | kRunFilled)) != 0, kDropWithinOne);
        }
    }

    void FillSelected(const VzDrawBuffer& set) {
        const VzBrush brush{style_.selectionBrushStyle, style_.selectionHatch, style_.selectionColor};
        const int oldBk = dc_.SetBkMode(TRANSPARENT);
        bool inGroup = false;
        for (uint64_t r = 0; r < set.runCount; ++r) {
            const uint64_t n = set.RunPointCount(r);
            const uint8_t f = set.runFlags[r];
            if (n < 2)
                continue;
            if (f & kRunGroupFirst) {
                if (inGroup)
                    pixels_.FillArea(brush, 255);
                inGroup = true;
                pixels_.BeginArea();
            }
            if (!inGroup)
                continue;
            pixels_.AddRing(set.points.data() + set.RunStart(r), n, kDropWithinOne);
            if (f & kRunGroupLast) {
                pixels_.FillArea(brush, 255);
                inGroup = false;
            }
        }
        if (inGroup)
            pixels_.FillArea(brush, 255);
        dc_.SetBkMode(oldBk);
    }

    VzDC& dc_;
    const VzBufferPaintStyle& style_;
    VzRunPixels pixels_;
};

}  // namespace

void PaintDrawBuffer(VzDC& dc, const VzDrawBuffer& buffer, const VzBufferPaintStyle& style) {
    BufferPainter(dc, style).Paint(buffer);
}

void DrawPatternRun(VzDC& dc, VzLinePattern& pattern, double scale, const CGePoint* points, size_t n,
                    bool closed, const VzPixelMapping& mapping) {
    if (!points || n == 0)
        return;
    VzRunPixels pixels(dc, mapping, dc.CurrentPen().width);
    if (!pixels.Usable())
        return;
    if (n == 1) {
        pixels.Dot(points[0]);
        return;
    }
    PixelPieces pieces(pixels);
    const CGeLine box = PatternBox(dc, mapping, dc.CurrentPen().width, pattern, scale);
    pattern.WalkPolyline(&pieces, {points, n}, closed, scale, &box);
}
