#pragma once

#include <cstdint>
#include <vector>

#include "foundation/geometry/ge_point.h"

class CGePolyline;
class CQyGlyph;
class VzDrawBuffer;
struct VzTextPlace;

// Turning a glyph's contours into drawing geometry through a text placement. Callers walk a text character
// by character: glyph from the font, placement at the pen, contours 0, 1, ... until an operation answers
// false, then CQyGlyph::AdvancePen. `segments` is the number of segments per quadratic span (callers use 0
// to 10); 0 stands for "too small to read" and gives the placeholder box of the character instead.

// Highest number of segments per span that is honoured; larger requests are taken as this.
inline constexpr int kMaxGlyphSegments = 64;

// The contour's points in glyph units, before mapping: strokes as stored; quadratic contours cut at their
// on-curve points, each run of control points flattened with `segments` per span (1: the implied midpoints
// only), and the last point added when it differs from the first output point by more than 1e-4. With
// segments 0, contour 0 gives the four corners of the placeholder box. False for a contour index out of
// range (any index but 0 in box mode).
bool FlattenGlyphContour(const CQyGlyph& glyph, uint32_t contour, int segments, std::vector<CGePoint>& out);

// FlattenGlyphContour mapped through the placement into drawing coordinates.
bool TextLayoutGlyphs(const CQyGlyph& glyph, const VzTextPlace& place, uint32_t contour,
                      std::vector<CGePoint>& out, int segments);

// The same points as the emptied polyline's vertices: closed for a quadratic glyph with more than 2 points,
// open for strokes; in box mode closed by repeating the first point.
bool TextToPolygons(const CQyGlyph& glyph, const VzTextPlace& place, uint32_t contour, CGePolyline& out,
                    int segments);

// The contour's points mapped without flattening, as a closed polyline whose vertex flags carry the point
// flags (1 for a glyph without flags). False for a contour index out of range.
bool TextToPolylines(const CQyGlyph& glyph, const VzTextPlace& place, uint32_t contour, CGePolyline& out);

// Appends the glyph to the draw buffer, one run per contour (the placeholder box as one closed run with
// segments 0), with run flags derived from the caller's draw flags: 0x10, 2 or 4 make the glyph one filled
// group (first run 3, last run 7 for one contour or 5 for more, plus 8 from the draw flags; with 0x10 the
// last run trades 8 for 0x10); otherwise each run gets bit 0 of the draw flags. The placement's extra
// transform turns and shifts the points. Returns the number of runs added (runs that do not fit are
// dropped).
int TextDrawOutlines(const CQyGlyph& glyph, const VzTextPlace& place, VzDrawBuffer& buffer, uint32_t drawFlags,
                     int segments);

// The engine-wide display setting of texts: texts smaller on screen than `minPixels` pixels draw the boxes
// of their characters instead of their outlines (3..15).
struct VzTextDisplay {
    int32_t minPixels = 7;
};
VzTextDisplay& EngineTextDisplay();

// The curve detail (segments per span, 0 for the character boxes) for glyphs of the height drawn into the
// buffer: 0 when the buffer draws extents only; the buffer's segment request when positive; the drawing's
// `resolution` for a request of 0 or a buffer without a device scale; otherwise by the height on the
// device: 0 below `minSteps`, 1 for a stroke font or up to 20 steps, then 2, 3, 4, 5, 6 up to 50, 150,
// 450, 1000 and 1500 steps, and 7 above.
int TextCurveDetail(const VzDrawBuffer& buffer, double height, bool outlineFont, int resolution, uint64_t minSteps);
