#pragma once

// The inside of a drawing surface, shared by the files that implement its calls by topic (state, lines,
// fills, curves, text, blits, clipping, paths).

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/dc.h"
#include "platform/pixel_region.h"
#include "platform/raster.h"

class QPainter;
class QPainterPath;

struct DcFontCache;  // the toolkit font of the selected font (dc_text.cpp)

// Everything SaveDC keeps.
struct DcState {
    VzPen pen;
    VzBrush brush;
    VzFontSpec font;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    uint32_t textAlign = TA_LEFT | TA_TOP;
    int rop2 = R2_COPYPEN;
    int fillMode = ALTERNATE;
    int stretchMode = COLORONCOLOR;
    VzPoint org;
    VzPoint pos;  // current position, in drawing coordinates (before the viewport origin)
    PixelRegion clip;
};

// What pixels are painted with: a colour, or an 8 x 8 hatch of lines in the colour over gaps that are left
// alone or painted in the background colour; combined with the pixel below by a binary raster operation.
struct DcInk {
    uint32_t color = 0xFF000000u;  // pixel values (VzBitmap::FromColor)
    uint32_t back = 0xFFFFFFFFu;
    int hatch = -1;                // HS_..., or -1 for a solid colour
    bool opaqueBack = false;
    int rop = R2_COPYPEN;
};

// One pixel of a one-pixel pen; `gap` marks the gaps of a styled pen (painted in the background colour
// when the background is opaque).
struct DcPenPixel {
    int x = 0;
    int y = 0;
    bool gap = false;
};

// A figure waiting to be painted: its inside for the brush, and its outline for the pen as a set of pixels
// (curves and wide pens) and as one-pixel line pixels in drawing order. The brush never paints a pixel the
// pen paints, so each pixel of the figure meets the raster operation once.
struct DcFigure {
    PixelRegion brush = PixelRegion::FromRect(VzRect{});
    PixelRegion penArea = PixelRegion::FromRect(VzRect{});
    PixelRegion gapArea = PixelRegion::FromRect(VzRect{});  // gaps of a styled pen along a curve
    std::vector<DcPenPixel> penPixels;
};

// A figure of a path or of a figure being drawn: device coordinates.
struct DcContour {
    std::vector<raster::PointD> points;
    bool closed = false;
};

// Collects the spans of a fill, given row by row from the top, into a region.
class DcRegionBuilder {
public:
    void Add(int y, int x0, int x1);
    PixelRegion Take();

private:
    int top_ = 0;
    std::vector<std::vector<PixelRegion::Run>> rows_;
};

// Binary raster operation (R2_...) of a pen value and a pixel value; the result is opaque.
inline uint32_t ApplyRop2(int rop, uint32_t pen, uint32_t dst) {
    const uint32_t table = static_cast<uint32_t>(rop - 1);  // bit (2 * pen bit + pixel bit)
    uint32_t r = 0;
    if (table & 1u)
        r |= ~pen & ~dst;
    if (table & 2u)
        r |= ~pen & dst;
    if (table & 4u)
        r |= pen & ~dst;
    if (table & 8u)
        r |= pen & dst;
    return (r & 0x00FFFFFFu) | 0xFF000000u;
}

// Whether the hatch pattern has a line at device pixel (x, y); patterns repeat every 8 pixels from the
// bitmap's origin.
bool HatchHasLine(int hatch, int x, int y);

struct VzDC::Impl {
    explicit Impl(VzBitmap& t);
    ~Impl();

    VzBitmap& target;
    DcState s;
    std::vector<DcState> saved;
    // Path being recorded (BeginPath .. EndPath) and the finished path.
    bool recording = false;
    bool pathReady = false;
    std::vector<DcContour> path;
    std::shared_ptr<DcFontCache> fontCache;
    std::vector<DcContour> lineScratch;  // the one segment of LineTo, kept to spare allocations

    // ---- painting (dc_paint.cpp) ----
    // The pixels that can be painted: the bitmap within the clip region's bounds.
    VzRect Limit() const;
    // Paints pixels x0 .. x1 - 1 of row y with the ink, inside the bitmap and the clip region.
    void PaintRun(int y, int x0, int x1, const DcInk& ink);
    void PaintPixel(int x, int y, const DcInk& ink);
    void PaintRegion(const PixelRegion& region, const DcInk& ink);
    void PaintFigure(const DcFigure& figure, const DcInk& brushInk, const DcInk& penInk, const DcInk& gapInk);
    DcInk PenInk() const;
    DcInk GapInk() const;
    DcInk BrushInk(const VzBrush& brush, int rop) const;
    bool PenVisible() const { return s.pen.style != PS_NULL; }
    bool BrushVisible() const { return s.brush.style != BS_NULL; }
    bool WidePen() const { return s.pen.width > 1 && s.pen.style != PS_NULL; }
    // Device coordinates of a drawing coordinate.
    double DevX(double x) const { return x + s.org.x; }
    double DevY(double y) const { return y + s.org.y; }
    // The same as whole pixels, held to +-2^29 (far beyond any bitmap) so that sums and differences of
    // device coordinates cannot overflow.
    static int DevCoord(int v, int org) {
        constexpr int64_t kFar = int64_t(1) << 29;
        return static_cast<int>(std::clamp<int64_t>(int64_t(v) + org, -kFar, kFar));
    }
    int DevPixelX(int x) const { return DevCoord(x, s.org.x); }
    int DevPixelY(int y) const { return DevCoord(y, s.org.y); }
    // The device rectangle of drawing coordinates, corners in either order.
    VzRect DevRect(int left, int top, int right, int bottom) const {
        const int l = DevPixelX(left), t = DevPixelY(top), r = DevPixelX(right), b = DevPixelY(bottom);
        return VzRect{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
    }

    // ---- lines (dc_lines.cpp) ----
    // The figures of a list of point runs (counts[i] points each, at least two) in device coordinates;
    // false for missing points or a run too short.
    bool ContoursOf(const VzPoint* points, const int* counts, int figures, bool closed,
                    std::vector<DcContour>& out) const;
    // The pixels of a one-pixel pen along the contours (each segment without its end point; closed
    // contours get their closing segment), with the pen style's dashes counted along the whole call.
    // (A template used only where lines are drawn: out(const DcPenPixel&) is called per pixel.)
    template <class Out>
    void TracePen(const std::vector<DcContour>& contours, Out&& out) const;
    // The outline of the contours for the current pen: one-pixel pixels or the area of a wide pen.
    void OutlineFigure(const std::vector<DcContour>& contours, DcFigure& figure) const;
    // Draws the contours' outlines with the pen, each closed or open as it says.
    void StrokeContours(const std::vector<DcContour>& contours);

    // ---- fills (dc_fill.cpp) ----
    // The brush area of the contours (each taken as closed) by the fill mode, within `limit`.
    static PixelRegion AreaOf(const std::vector<DcContour>& contours, int fillMode, const VzRect& limit);
    // The same within what can be painted.
    PixelRegion FillArea(const std::vector<DcContour>& contours, int fillMode) const;
    // Draws contours filled with the brush (when `fill`) and outlined with the pen (when `stroke`).
    void DrawContours(const std::vector<DcContour>& contours, bool fill, bool stroke, int fillMode);

    // ---- toolkit rendering (dc_curves.cpp) ----
    // Renders with the toolkit into a mask over `box` (device pixels, cut to what can be painted): `draw`
    // paints in the grey levels 1 .. levels (qRgb(k, k, k)) on black, antialiasing off; returns one region
    // per level.
    std::vector<PixelRegion> RenderLevels(const VzRect& box, int levels,
                                          const std::function<void(QPainter&)>& draw) const;
    // The area a wide pen covers along the contours (vertices are pixel centres).
    PixelRegion WidePenArea(const std::vector<DcContour>& contours) const;
    // The same for a solid pen, segment piece by segment piece, each in a small mask of its own.
    PixelRegion PiecewiseWidePenArea(const std::vector<DcContour>& contours) const;
    // Draws a curve figure given in pixel-centre coordinates: its inside filled with the brush when `fill`,
    // its outline with the pen.
    void DrawCurve(const std::function<void(QPainterPath&)>& build, bool fill);

    // ---- paths (dc_path.cpp) ----
    // Records a figure instead of drawing it when a path is being recorded.
    bool RecordContours(const std::vector<DcContour>& contours);
    void RecordLineTo(double fromX, double fromY, double x, double y);
    void RecordMoveTo();
    bool figureOpen = false;  // the last recorded figure takes further lines

    // ---- clipping (dc_clip.cpp) ----
    // Combines the clip region with a region (RGN_...) and returns the region kind.
    int CombineClip(const PixelRegion& region, int combine);
};
