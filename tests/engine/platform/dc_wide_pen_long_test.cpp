// Wide pens along long lines (a line across a printed page): the band covers the pixels whose centres lie
// within half the pen's width of the line, round at the ends, and each of its pixels is painted once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "dc_test_support.h"

namespace dc_wide_pen_long_test {

// Distance of the pixel centre (x, y) from the segment a-b.
double Distance(double x, double y, VzPoint a, VzPoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

TEST(DcWidePenLong, BandOfLongLinesFollowsTheirDistance) {
    struct Case {
        VzPoint a, b;
        int width;
    };
    const Case cases[] = {
        {{20, 30}, {580, 560}, 3},   // diagonal across the picture
        {{10, 590}, {590, 15}, 6},   // the other way, wider
        {{15, 300}, {590, 310}, 4},  // nearly level
        {{300, 5}, {290, 595}, 5},   // nearly upright
        {{-5000, -4700}, {6000, 6300}, 3},           // far past both sides of the picture
        {{-100000000, 250}, {100000000, 350}, 4},  // two hundred million pixels long
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        VzBitmap bitmap(600, 600);
        VzDC dc(bitmap);
        dc.SelectPen(DcPenOf(0, PS_SOLID, c.width));
        dc.MoveTo(c.a.x, c.a.y);
        dc.LineTo(c.b.x, c.b.y);
        int wrongInside = 0, wrongOutside = 0, painted = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 600; ++x) {
                const bool ink = bitmap.PixelColor(x, y) == 0;
                const double d = Distance(x, y, c.a, c.b);
                painted += ink;
                wrongInside += !ink && d < c.width / 2.0 - 0.75;
                wrongOutside += ink && d > c.width / 2.0 + 0.75;
            }
        EXPECT_EQ(wrongInside, 0);
        EXPECT_EQ(wrongOutside, 0);
        EXPECT_GT(painted, 600 * c.width / 2);
    }
}

TEST(DcWidePenLong, ExclusiveOrTwiceRestoresTheLongPolyline) {
    VzBitmap bitmap = DcPatternedBitmap(600, 600);
    const VzBitmap before = bitmap;
    VzDC dc(bitmap);
    dc.SelectPen(DcPenOf(RGB(10, 200, 30), PS_SOLID, 5));
    dc.SetROP2(R2_XORPEN);
    const VzPoint zig[] = {{10, 10}, {590, 400}, {20, 590}, {300, 20}};
    dc.Polyline(zig, 4);
    EXPECT_FALSE(DcSameBitmap(bitmap, before));
    dc.Polyline(zig, 4);
    EXPECT_TRUE(DcSameBitmap(bitmap, before));
}

}  // namespace dc_wide_pen_long_test
