#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/geometry/ge_point.h"

struct VzTextPlace;

// Point flags of glyphs with quadratic contours.
enum : uint8_t {
    kGlyphControlPoint = 0,  // quadratic control point
    kGlyphOnCurve = 1,
};

// One character of a font: contours of points in glyph units (the font's reference height is 1) with the
// cell metrics. A font builds its glyphs on first use and owns them; text layout maps them through a
// VzTextPlace. A glyph without point flags has straight contours (strokes of the vector fonts); with flags
// the contours are quadratic B-splines whose on-curve points carry 1 and control points 0.
class CQyGlyph {
public:
    // An empty glyph: no points, flags, contours or name; tag 0.
    CQyGlyph() = default;
    // Copies contours, metrics, points, flags and tag, not the name. A null source gives the framed
    // missing-character glyph.
    explicit CQyGlyph(const CQyGlyph* other);
    CQyGlyph(const CQyGlyph&) = delete;
    CQyGlyph& operator=(const CQyGlyph&) = delete;
    CQyGlyph(CQyGlyph&&) = default;
    CQyGlyph& operator=(CQyGlyph&&) = default;

    // The copy of the constructor into this glyph, replacing its arrays (the name is cleared).
    void CopyFrom(const CQyGlyph& other);
    // Frees points, flags, contour sizes and name.
    void Free();
    // Replaces the glyph by the missing-character box: one contour, no flags, right 0.8, advance 0.9;
    // framed (TrueType fonts) adds an inner frame to the same contour.
    void MakeMissingGlyph(bool framed);

    uint32_t ContourCount() const { return static_cast<uint32_t>(contourSizes.size()); }
    // Sum of the contour sizes.
    size_t TotalPoints() const;
    // Points of one contour; 0 for an index at or beyond the contour count.
    uint32_t ContourSize(uint32_t index) const;
    // Index of the first point of a contour (the sizes of the contours before it); the contour must exist.
    size_t ContourStart(uint32_t index) const;
    bool HasFlags() const { return !pointFlags.empty(); }
    // The font's memory estimate: 17 bytes a point, 4 a contour, 32, and the name with its terminator.
    size_t MemorySize() const;

    // Moves `pen` to the next character's origin: by height * widthFactor * (advance + spacing) along the
    // rotation (backwards when the placement is backward). `inkEnd`, when given, gets the pen moved by the
    // scaled right edge instead.
    void AdvancePen(CGePoint& pen, const VzTextPlace& place, CGePoint* inkEnd = nullptr) const;
    // The underline (0.2 height below the pen) and overline (1.2 height above) of this character, as long as
    // its scaled advance, turned with the placement.
    void UnderlineSegment(const VzTextPlace& place, CGePoint& start, CGePoint& end) const;
    void OverlineSegment(const VzTextPlace& place, CGePoint& start, CGePoint& end) const;
    // The mapped point of an index over all contours and its flag (1 for a glyph without flags); false for
    // an index out of range.
    bool PointAt(const VzTextPlace& place, size_t index, CGePoint& out, uint8_t& flag) const;

    uint16_t tag = 0;
    std::vector<CGePoint> points;        // all contours' points in order
    std::vector<uint8_t> pointFlags;     // empty, or one flag per point
    std::vector<uint32_t> contourSizes;  // points of each contour
    double right = 0.0;                  // x of the ink's right edge
    double advance = 0.0;                // advance width of the character cell
    std::u16string name;                 // glyph name of the font file (may be empty)
};
