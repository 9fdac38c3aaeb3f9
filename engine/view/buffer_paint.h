#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/geometry/ge_point.h"
#include "platform/dc.h"

class VzDrawBuffer;
class CCoordSpace;
class CQyList;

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
    double originX = 0.0;        // the drawing point that falls exactly on pixel position (0, 0)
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

// ---- the other painters of the view ----

// One run of drawing points drawn with the linetype pattern from its start (the pattern scaled by `scale`),
// closed back to its first point when asked, with the device context's current pen.
void DrawPatternRun(VzDC& dc, const VzPatternRunWalker& pattern, double scale, const CGePoint* points, size_t n,
                    bool closed, const VzPixelMapping& mapping);

// The line families of a filling: parallel lines of the spacing at the angle (radians), the first one
// `offset` from the boundary's lowest point in the lines' frame (0: one spacing).
struct VzFillingLineFamily {
    bool enabled = false;
    double spacing = 0.0;
    double angle = 0.0;
    double offset = 0.0;
};
struct VzFillingLines {
    VzFillingLineFamily families[2];
    // The families turn with the entity: `rotation` (radians, set by the entity's draw) is added to their
    // angles.
    bool followRotation = false;
    double rotation = 0.0;
};
// Fills the closed runs of every point set of the buffer (even-odd) with the enabled line families, each
// line drawn with the style's pen.
void DrawFillingLines(VzDC& dc, const VzDrawBuffer& buffer, const VzFillingLines& filling,
                      const VzBufferPaintStyle& style);

// Display lists: lists of CItemPline whose user value is the item kind. Kinds 0 and 1 are outlines made
// from buffer runs; a filled region (and every item after it) is filled as one even-odd area unless the
// view pans or the drawing is forced to outlines; an item shown while panning is drawn only then.
inline constexpr uint64_t kDisplayItemFilledRegion = 278;
inline constexpr uint64_t kDisplayItemWhilePanning = 279;
struct VzDisplayListOptions {
    bool forced = false;        // draw every item as an outline, pan-only items included
    bool panning = false;       // the view pans: pan-only items shown, filled regions outlined
    bool selectedLook = false;  // a lone-pixel item gets a plus marker
};
// Draws the items with the style's pen; filled regions in the pen colour.
void DrawDisplayList(VzDC& dc, const CQyList& items, const VzDisplayListOptions& options,
                     const VzBufferPaintStyle& style);
