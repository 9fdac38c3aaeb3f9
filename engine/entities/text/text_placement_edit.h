#pragma once

// The transforms of a single-line text's placement, for the text classes that place their characters alike
// (the text and the attribute definition): each has an insertion point, a computed origin, an alignment
// point that the aligned and fit alignments take as input, a height, a rotation and the upside-down flag.
// Only the placement changes here: the caller takes its snapshot before and reports after.

#include <algorithm>
#include <cmath>

#include "foundation/geometry/angles.h"
#include "foundation/geometry/ge_point.h"

template <class Text>
void MoveTextPlacement(Text& t, const CGePoint& v) {
    t.position = CGePoint{t.position.x + v.x, t.position.y + v.y};
    t.origin = CGePoint{t.origin.x + v.x, t.origin.y + v.y};
    if (t.HasAlignPoint())
        t.alignPoint = CGePoint{t.alignPoint.x + v.x, t.alignPoint.y + v.y};
}

// A negative height (a label's pixel size) stays; a positive one takes the smaller factor, so that the
// text never grows past its box.
template <class Text>
void ScaleTextPlacement(Text& t, const CGePoint& base, double fx, double fy) {
    auto scaled = [&](const CGePoint& p) { return CGePoint{base.x + (p.x - base.x) * fx, base.y + (p.y - base.y) * fy}; };
    t.position = scaled(t.position);
    if (t.height > 0.0)
        t.height *= fx == fy ? std::fabs(fx) : std::min(std::fabs(fx), std::fabs(fy));
    if (t.HasAlignPoint())
        t.alignPoint = scaled(t.alignPoint);
}

template <class Text>
void RotateTextPlacement(Text& t, const CGePoint& base, double angle) {
    t.position.RotateAbout(base, angle);
    t.rotation = NormalizeAngle(t.rotation + angle);
    if (t.HasAlignPoint())
        t.alignPoint.RotateAbout(base, angle);
}

// The baseline direction is mirrored through a point along it; the characters end up flipped.
template <class Text>
void MirrorTextPlacement(Text& t, const CGeLine& line) {
    CGePoint ahead{t.position.x + 100.0 * std::cos(t.rotation), t.position.y + 100.0 * std::sin(t.rotation)};
    MirrorPointAboutLine(t.position, line);
    MirrorPointAboutLine(ahead, line);
    t.rotation = NormalizeAngle(std::atan2(ahead.y - t.position.y, ahead.x - t.position.x));
    t.textFlags ^= Text::kFlagUpsideDown;
    if (t.HasAlignPoint())
        MirrorPointAboutLine(t.alignPoint, line);
}
