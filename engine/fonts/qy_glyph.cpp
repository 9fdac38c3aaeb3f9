/*
 * Keeps one character as a flat point array that a list of contour sizes cuts into contours, and
 * works out where its points, pen advance and rule lines fall in a drawing. Point lookup goes
 * through the placement's own mapping, while the pen and line functions scale the metrics
 * themselves and leave the slant out. Contour starts are summed on each call, so the sizes must
 * stay in step with the points.
 */
#include "fonts/qy_glyph.h"

#include <cmath>

#include "fonts/text_place.h"

CQyGlyph::CQyGlyph(const CQyGlyph* other) {
    if (other)
        CopyFrom(*other);
    else
        MakeMissingGlyph(true);
}

void CQyGlyph::CopyFrom(const CQyGlyph& other) {
    // Copying a glyph onto itself must change nothing; going on would clear its name.
    if (&other == this)
        return;
    tag = other.tag;
    points = other.points;
    pointFlags = other.pointFlags;
    contourSizes = other.contourSizes;
    right = other.right;
    advance = other.advance;
    name.clear();
}

void CQyGlyph::Free() {
    points.clear();
    pointFlags.clear();
    contourSizes.clear();
    name.clear();
}

void CQyGlyph::MakeMissingGlyph(bool framed) {
    Free();
    right = 0.8;
    advance = 0.9;
    points = {{0.0, 0.0}, {0.0, 1.0}, {0.8, 1.0}, {0.8, 0.0}};
    if (framed) {
        // The outer box and an inner frame in one contour.
        points.insert(points.end(), {{0.1, 0.0}, {0.1, 0.05}, {0.75, 0.05}, {0.75, 0.95}, {0.05, 0.95}, {0.05, 0.0}});
    } else {
        // Without flags the points are plain strokes, so the first corner is repeated to bring the
        // line back to its start, giving 5 points.
        points.push_back({0.0, 0.0});
    }
    contourSizes = {static_cast<uint32_t>(points.size())};
}

size_t CQyGlyph::TotalPoints() const {
    size_t total = 0;
    for (uint32_t n : contourSizes)
        total += n;
    return total;
}

uint32_t CQyGlyph::ContourSize(uint32_t index) const {
    return index < contourSizes.size() ? contourSizes[index] : 0;
}

size_t CQyGlyph::ContourStart(uint32_t index) const {
    size_t start = 0;
    // An index past the last contour stops at the end of the list and yields the total.
    for (uint32_t i = 0; i < index && i < contourSizes.size(); ++i)
        start += contourSizes[i];
    return start;
}

size_t CQyGlyph::MemorySize() const {
    size_t size = 17 * TotalPoints() + 4 * contourSizes.size() + 32;
    if (!name.empty())
        size += 2 * (name.size() + 1);
    return size;
}

void CQyGlyph::AdvancePen(CGePoint& pen, const VzTextPlace& place, CGePoint* inkEnd) const {
    // With height 10, width factor 0.5, advance 0.9 and spacing 0.1, a is 5, the pen moves 5, and
    // a right edge of 0.8 lies 4 away.
    const double a = place.height * place.widthFactor;
    const double step = a * place.spacing + a * advance;
    const double sign = place.backward ? -1.0 : 1.0;
    if (inkEnd)
        PolarPoint(pen, *inkEnd, place.rotation, sign * a * right);
    CGePoint moved;
    PolarPoint(pen, moved, place.rotation, sign * step);
    pen = moved;
}

namespace {
// A horizontal line `offset` heights above the pen (below when upside down), one advance long, turned
// with the placement.
void LineAtHeight(const CQyGlyph& glyph, const VzTextPlace& place, double offset, CGePoint& start, CGePoint& end) {
    const double dy = place.height * offset * (place.upsideDown ? -1.0 : 1.0);
    const double length = place.height * place.widthFactor * glyph.advance * (place.backward ? -1.0 : 1.0);
    start = CGePoint{place.x, place.y + dy};
    end = CGePoint{place.x + length, place.y + dy};
    if (place.rotation != 0.0) {
        // Turning about the pen, not about the shifted start, swings the offset round along with
        // the line.
        const CGePoint pen{place.x, place.y};
        start.RotateAbout(pen, place.rotation);
        end.RotateAbout(pen, place.rotation);
    }
}
}  // namespace

void CQyGlyph::UnderlineSegment(const VzTextPlace& place, CGePoint& start, CGePoint& end) const {
    LineAtHeight(*this, place, -0.2, start, end);
}

void CQyGlyph::OverlineSegment(const VzTextPlace& place, CGePoint& start, CGePoint& end) const {
    LineAtHeight(*this, place, 1.2, start, end);
}

bool CQyGlyph::PointAt(const VzTextPlace& place, size_t index, CGePoint& out, uint8_t& flag) const {
    // Points beyond those the contour sizes account for belong to no contour and are refused too.
    if (index >= points.size() || index >= TotalPoints())
        return false;
    out = place.Map(points[index]);
    flag = HasFlags() && index < pointFlags.size() ? pointFlags[index] : 1;
    return true;
}
