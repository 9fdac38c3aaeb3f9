#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/dc.h"

// The surface's own rasterisation of one-pixel lines and of filled polygons, which follow fixed pixel
// rules (see dc.h) rather than the toolkit's.
namespace raster {

struct PointD {
    double x = 0;
    double y = 0;
};
using Contour = std::vector<PointD>;

// The pixels of the line from (x0, y0) to (x1, y1) without its end point: max(|dx|, |dy|) pixels, one per
// step along the longer axis, the other coordinate rounded to the nearest pixel (halves toward the start).
// Only the steps whose longer-axis coordinate lies inside `limit` are visited, in order from the start, as
// fn(x, y, step) with step the pixel's index from the start; so a line far longer than the bitmap costs
// no more than the part of it that can be seen.
template <class Fn>
void ForEachLinePixel(int64_t x0, int64_t y0, int64_t x1, int64_t y1, const VzRect& limit, Fn&& fn) {
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const int64_t major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
    if (major == 0)
        return;
    const int64_t sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int64_t sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int64_t start = xMajor ? x0 : y0;
    const int64_t lo = xMajor ? limit.left : limit.top, hi = xMajor ? limit.right : limit.bottom;
    int64_t first, end;  // steps [first, end)
    if (sMajor > 0) {
        first = lo - start;
        end = hi - start;
    } else {
        first = start - hi + 1;
        end = start - lo + 1;
    }
    if (first < 0)
        first = 0;
    if (end > major)
        end = major;
    if (first >= end)
        return;
    // Minor offset of step i: floor((2 i minor + major - 1) / (2 major)), kept as quotient and remainder.
    const int64_t den = 2 * major;
    const __int128 num = static_cast<__int128>(2) * first * minor + major - 1;
    int64_t m = static_cast<int64_t>(num / den);
    int64_t rem = static_cast<int64_t>(num % den);
    const int64_t inc = 2 * minor;
    int64_t a = start + sMajor * first;
    const int64_t b0 = xMajor ? y0 : x0;
    for (int64_t i = first; i < end; ++i) {
        const int64_t b = b0 + sMinor * m;
        if (xMajor)
            fn(a, b, i);
        else
            fn(b, a, i);
        a += sMajor;
        rem += inc;
        if (rem >= den) {
            rem -= den;
            ++m;
        }
    }
}

// Fills contours (each closed by its last point back to its first). A pixel stands for the point of its
// coordinates, as it does for lines (the line to (x, y) ends on the pixel (x, y)); it is inside when that
// point is inside by the fill mode (ALTERNATE: an odd number of crossings; WINDING: a non-zero winding
// number), a point exactly on a left or top edge counting as inside and one on a right or bottom edge as
// outside. So the outline of a polygon drawn with a one-pixel pen covers the boundary of its fill, and the
// square (0, 0) - (4, 4) fills the pixels 0 .. 3. Only pixels inside `limit` are reported, row by row from
// the top, as span(y, x0, x1) for the pixels x0 .. x1 - 1.
void FillContours(const std::vector<Contour>& contours, int fillMode, const VzRect& limit,
                  const std::function<void(int, int, int)>& span);

// The pixels of row y inside the ellipse inscribed in the box (the pixels whose centres lie in it), as
// x0 .. x1 - 1; false when the row has none. Rows are symmetric about the box's centre, and the ellipse's
// pixels reach every edge of the box.
bool EllipseRowSpan(const VzRect& box, int y, int& x0, int& x1);

}  // namespace raster
