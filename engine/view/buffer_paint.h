#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/geometry/ge_point.h"
#include "platform/dc.h"

class VzDrawBuffer;
class CCoordSpace;

// The painters of a draw buffer: they turn the runs an entity wrote (drawing points, run flags) into pixels
// on a device context. Three ways to paint a buffer:
// - full: filled groups (even-odd, so inner runs are holes), outlines after the fill where a run asks for
//   them, open and closed runs, one-point runs as one pixel, linetype patterns along the runs;
// - plain: every run as a line, no fills (the look of a quick redraw or of an outline-only view);
// - selection fill: only the filled groups, filled with the selection brush over what is already drawn.
// Points far outside the view are clipped in drawing units before they become 32-bit pixels, so nothing is
// painted outside the view and no huge coordinate reaches the device context.

// Drawing units to device pixels: x grows right, y grows down. The pixel of a point is the floor of its
// exact position plus 0.5 (halves round up), as the view's own mapping does.
struct VzPixelMapping {
    double originX = 0.0;        // drawing point of the top-left corner of pixel (0, 0)
    double originY = 0.0;
    double unitsPerPixel = 1.0;  // equal in x and y; must be above 0
    VzRect view{0, 0, 0, 0};     // the pixels that may be painted; empty: the device context's clip box

    // The mapping of a view window's coordinate space (its client rectangle as the view).
    static VzPixelMapping FromCoordSpace(const CCoordSpace& space);
    // Exact (fractional) pixel position of a drawing point.
    double PixelX(double x) const { return (x - originX) / unitsPerPixel; }
    double PixelY(double y) const { return (originY - y) / unitsPerPixel; }
};

// One piece painter set for a linetype pattern walk: the walker calls these with drawing points.
class VzPatternPieceSink {
public:
    virtual ~VzPatternPieceSink() = default;
    // A dash from a to b.
    virtual void Dash(const CGePoint& a, const CGePoint& b) = 0;
    // A dot (a dash of no length).
    virtual void Dot(const CGePoint& p) = 0;
    // A shape or text piece of the pattern, as a polyline of n points (closed when asked).
    virtual void Shape(const CGePoint* points, size_t n, bool closed) = 0;
};

// A linetype pattern as the painters see it: something that walks a run of drawing points from the start
// of its pattern and hands each piece to the sink. The linetype code provides the implementation.
class VzPatternRunWalker {
public:
    virtual ~VzPatternRunWalker() = default;
    // Walks the n points (drawing units) with the pattern scaled by `scale`, starting at the pattern's
    // beginning; `closed` adds the edge back to the first point.
    virtual void WalkRun(const CGePoint* points, size_t n, bool closed, double scale,
                         VzPatternPieceSink& sink) const = 0;
};

enum class VzBufferPaintMode : uint8_t {
    kFull = 0,           // fills, outlines, patterns
    kPlain = 1,          // lines only, no fills
    kSelectionFill = 2,  // the filled groups only, with the selection brush
};

// How one entity's buffer is painted.
struct VzBufferPaintStyle {
    // The line pen (width in pixels; PS_... style).
    COLORREF penColor = 0;
    int penWidth = 1;
    int penStyle = PS_SOLID;
    // The fill of filled groups; an alpha below 255 blends the fill over what is drawn when `translucent`.
    COLORREF fillColor = 0;
    uint8_t fillAlpha = 255;
    bool translucent = false;
    // Outlines drawn over every fill, also where the runs do not ask for it.
    bool outlineOverFill = false;
    VzBufferPaintMode mode = VzBufferPaintMode::kFull;
    // The selection brush (kSelectionFill): a hatched brush of this colour and HS_... hatch; BS_SOLID
    // style for a solid selection fill.
    COLORREF selectionColor = 0xFF0000;
    int selectionBrushStyle = BS_HATCHED;
    int selectionHatch = HS_DIAGCROSS;
    // The linetype pattern of the entity, or null for continuous lines, and its scale (drawing units per
    // pattern unit).
    const VzPatternRunWalker* pattern = nullptr;
    double patternScale = 1.0;
    // Drawing units to pixels.
    VzPixelMapping mapping;
};

// Paints the buffer (its main set, or its sub-buffers in use) by the style's mode. The device context's
// pen, brush, background mode and clip region are as before afterwards.
void PaintDrawBuffer(VzDC& dc, const VzDrawBuffer& buffer, const VzBufferPaintStyle& style);
