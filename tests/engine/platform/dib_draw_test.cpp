// Drawing pictures into a device context: placement, clipping, transparency and alpha.
#include <gtest/gtest.h>

#include "database/qy_dib.h"
#include "platform/dc.h"
#include "platform/dib_draw.h"

namespace {

// A 4 x 4 bottom-up 24-bit picture: red bottom row, blue elsewhere, one white pixel at the top left.
CQyDib Sample() {
    CQyDib p;
    EXPECT_TRUE(p.Create(4, 4, 24, nullptr, false));
    for (uint32_t r = 0; r < 4; ++r)
        for (uint32_t x = 0; x < 4; ++x)
            p.SetPixel24(x, r, r == 0 ? 255 : 0, 0, r == 0 ? 0 : 255);
    // Row 3 is the top one, since rows count up from the bottom. Set after the loop, this pixel
    // replaces a blue one and gives the tests a mark that shows a picture drawn mirrored or upside
    // down.
    p.SetPixel24(0, 3, 255, 255, 255);
    return p;
}

TEST(DibDrawTest, CornerPlacementPutsTheBottomRowAboveY) {
    VzBitmap target(10, 10, 0xFF000000u);
    VzDC dc(target);
    VzDibDrawRequest r;
    r.dc = &dc;
    r.x = 2;
    r.y = 8;  // rows 4 .. 7
    r.corner = true;
    ASSERT_TRUE(DrawDib(Sample(), r));
    EXPECT_EQ(target.PixelColor(2, 7), RGB(255, 0, 0));
    EXPECT_EQ(target.PixelColor(5, 5), RGB(0, 0, 255));
    EXPECT_EQ(target.PixelColor(2, 4), RGB(255, 255, 255));
    // Row 8 is y itself and column 6 is x + 4: both lie just outside the picture and must keep the
    // background.
    EXPECT_EQ(target.PixelColor(2, 8), RGB(0, 0, 0));
    EXPECT_EQ(target.PixelColor(6, 5), RGB(0, 0, 0));
}

TEST(DibDrawTest, RefusedRequests) {
    VzBitmap target(10, 10, 0xFF000000u);
    VzDC dc(target);
    VzDibDrawRequest r;
    r.dc = &dc;
    r.width = 1;
    r.height = 50;
    EXPECT_FALSE(DrawDib(Sample(), r));
    // The odd size is taken back, so that the next refusals come from the empty picture and then
    // from the clip.
    r.width = r.height = 0;
    EXPECT_FALSE(DrawDib(CQyDib(), r));
    r.x = 50;
    r.y = 50;
    r.corner = true;
    r.clip = true;
    r.clipRight = r.clipBottom = 9;
    EXPECT_FALSE(DrawDib(Sample(), r));  // wholly outside
    EXPECT_EQ(target.PixelColor(9, 9), RGB(0, 0, 0));
}

TEST(DibDrawTest, ClippedDrawingShowsOnlyTheVisiblePart) {
    VzBitmap target(10, 10, 0xFF000000u);
    VzDC dc(target);
    VzDibDrawRequest r;
    r.dc = &dc;
    r.x = 0;
    r.y = 9;
    r.width = 8;  // doubled: columns 0 .. 7, rows 2 .. 9
    r.height = 8;
    r.clip = true;
    r.clipLeft = 0;
    r.clipRight = 9;
    r.clipTop = 6;
    r.clipBottom = 9;
    ASSERT_TRUE(DrawDib(Sample(), r));
    // Doubling turns each picture row into two target rows: red fills rows 8 and 9, blue shows in
    // 6 and 7.
    EXPECT_EQ(target.PixelColor(1, 9), RGB(255, 0, 0));
    EXPECT_EQ(target.PixelColor(1, 6), RGB(0, 0, 255));
    // Unclipped, this place would show the white pixel, which doubles to columns 0 .. 1 and rows 2
    // .. 3.
    EXPECT_EQ(target.PixelColor(1, 3), RGB(0, 0, 0));  // above the clip: not drawn
}

TEST(DibDrawTest, TransparentColourAndConstantAlpha) {
    VzBitmap target(10, 10, 0xFF000000u);
    VzDC dc(target);
    CQyDib p = Sample();
    p.drawMode = kDibDrawTransparent;
    p.transparentColor = RGB(0, 0, 255);
    VzDibDrawRequest r;
    r.dc = &dc;
    r.y = 4;
    r.corner = true;
    ASSERT_TRUE(DrawDib(p, r));
    EXPECT_EQ(target.PixelColor(1, 3), RGB(255, 0, 0));
    EXPECT_EQ(target.PixelColor(1, 1), RGB(0, 0, 0));  // the blue was left out
    p.drawMode = kDibDrawAlpha;
    p.constantAlpha = 128;
    // Columns 5 .. 8 were not touched by the first drawing, so the blend is with plain black.
    r.x = 5;
    ASSERT_TRUE(DrawDib(p, r));
    const COLORREF half = target.PixelColor(6, 1);
    // Pixel (6, 1) is a blue one: 255 * 128 / 255 over black gives 128, with 2 allowed for
    // rounding.
    EXPECT_NEAR(GetBValue(half), 128, 2);
}

}  // namespace
