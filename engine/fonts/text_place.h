#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/geometry/ge_point.h"

// Where and how one character of a text is drawn: the pen position (the glyph's origin in drawing
// coordinates), height, stretch, slant, mirroring and rotation. Every caller that draws text fills one per
// character and converts the glyph's contours through it.
struct VzTextPlace {
    double x = 0.0;
    double y = 0.0;
    double height = 1.0;
    double widthFactor = 1.0;
    double rotation = 0.0;       // radians, about the pen position
    double oblique = 0.0;        // slant angle in radians
    uint8_t upsideDown = 0;      // glyph y is taken downwards
    uint8_t backward = 0;        // glyph x is taken leftwards
    double spacing = 0.0;        // extra advance after each character, in glyph units
    uint8_t extraTransform = 0;  // draw-buffer output is turned about extraCentre and shifted once more
    CGePoint extraCentre;
    double extraAngle = 0.0;
    double extraShiftX = 0.0;
    double extraShiftY = 0.0;

    // Sets the first eight fields; the extra transform stays as it is.
    void Set(const CGePoint& pen, double height, double widthFactor, double rotation, double oblique,
             bool upsideDown, bool backward, double spacing);
    // Takes the other placement's height, width factor, rotation, oblique, both flags and spacing with a
    // new pen point.
    void CopyAt(const CGePoint& pen, const VzTextPlace& other);

    // Maps a glyph point into drawing coordinates: scaled by the height (x also by the width factor),
    // slanted by the oblique angle, mirrored by the two flags, then turned about the pen by the rotation.
    CGePoint Map(double gx, double gy) const;
    CGePoint Map(const CGePoint& g) const { return Map(g.x, g.y); }
    // Maps the points in place (the slant and rotation are worked out once for all of them).
    void MapPoints(CGePoint* points, size_t count) const;
};
