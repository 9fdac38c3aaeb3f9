/*
 * Checks the marker, rectangle and bitmap helpers pixel by pixel. Each test draws into a small
 * bitmap through a device context, reads the painted pixels back as a set of coordinates and
 * compares it with a set built from a geometric rule, so a pixel too many fails as surely as one
 * too few. Outlines come out black and fills are given a red brush, which lets one drawing be
 * split by colour into its edge and its inside. Where shape alone is not enough, the tests compare
 * counts, bounding boxes or the source bitmap's own pixels.
 */
#include "platform/draw_helpers.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "dc_test_support.h"

namespace {

// The rule sees offsets from the centre, not bitmap coordinates, and is a plain function pointer,
// so the lambdas passed in cannot capture anything. The reach only limits what is expected: a
// pixel painted farther out still shows up in the painted set and breaks the comparison.
DcPixelSet PixelsWhere(int cx, int cy, int reach, bool (*keep)(int dx, int dy)) {
    DcPixelSet out;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (keep(dx, dy))
                out.insert({cx + dx, cy + dy});
    return out;
}

DcPixelSet PixelsOfColor(const VzBitmap& b, COLORREF c) {
    DcPixelSet out;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.PixelColor(x, y) == c)
                out.insert({x, y});
    return out;
}

TEST(DrawHelpers, SquareOfHalfSizeZeroIsOnePixel) {
    // Outline and fill must agree here, as there is no inside left to tell them apart.
    for (bool filled : {false, true}) {
        VzBitmap bitmap(9, 9);
        VzDC dc(bitmap);
        DrawSquareMarker(dc, 4, 5, 0, filled);
        EXPECT_EQ(DcPainted(bitmap), (DcPixelSet{{4, 5}}));
    }
}

TEST(DrawHelpers, SquareOutlineAndFill) {
    VzBitmap outline(12, 12), filled(12, 12);
    VzDC d1(outline), d2(filled);
    DrawSquareMarker(d1, 5, 6, 3, false);
    d2.SelectBrush(DcBrushOf(RGB(255, 0, 0)));
    DrawSquareMarker(d2, 5, 6, 3, true);
    // Half size 3 spans offsets -3 .. 3, a 7 x 7 square, and the ring is the pixels with either
    // offset at its limit.
    const DcPixelSet ring = PixelsWhere(5, 6, 3, [](int dx, int dy) { return std::abs(dx) == 3 || std::abs(dy) == 3; });
    EXPECT_EQ(DcPainted(outline), ring);
    // Filled: the polygon's fill leaves out its right and bottom edge, where the outline would go; the
    // fill is the inside of the polygon's pixels.
    const DcPixelSet inside = PixelsWhere(5, 6, 3, [](int dx, int dy) { return dx < 3 && dy < 3; });
    EXPECT_EQ(DcPainted(filled).size(), 49u);
    EXPECT_EQ(PixelsOfColor(filled, 0), ring);
    EXPECT_EQ(PixelsOfColor(filled, RGB(255, 0, 0)).size(), 25u);  // 7 x 7 less the 24 of the ring
    // This set also holds the ring's left and top pixels, so it only bounds where red may lie; the
    // exact split comes from the counts and the ring above.
    for (const auto& p : PixelsOfColor(filled, RGB(255, 0, 0)))
        EXPECT_TRUE(inside.count(p));
}

// Radius 3 is the octagon through (x±1, y±3), (x±3, y±1): its outline, filled with the brush inside.
TEST(DrawHelpers, CircleOfRadiusThreeIsTheOctagon) {
    // The sum limit of 4 cuts the corners: (3, 1), (2, 2) and (1, 3) are on the edge, while (3, 2)
    // with its sum of 5 is outside. That makes 16 pixels.
    auto onOctagon = [](int dx, int dy) {
        const int ax = std::abs(dx), ay = std::abs(dy);
        return ax <= 3 && ay <= 3 && ax + ay <= 4 && (ax == 3 || ay == 3 || ax + ay == 4);
    };
    // The strict form of the same limits, so the two rules never share a pixel. It leaves 21
    // pixels: the 5 x 5 block less its four corners.
    auto inOctagon = [](int dx, int dy) {
        const int ax = std::abs(dx), ay = std::abs(dy);
        return ax < 3 && ay < 3 && ax + ay < 4;
    };
    VzBitmap outline(12, 12);
    VzDC d1(outline);
    DrawCircleMarker(d1, 6, 5, 3, false);
    EXPECT_EQ(DcPainted(outline), PixelsWhere(6, 5, 3, onOctagon)) << DcPicture(outline);
    VzBitmap filled(12, 12);
    VzDC d2(filled);
    d2.SelectBrush(DcBrushOf(RGB(255, 0, 0)));
    DrawCircleMarker(d2, 6, 5, 3, true);
    EXPECT_EQ(PixelsOfColor(filled, RGB(0, 0, 0)), PixelsWhere(6, 5, 3, onOctagon)) << DcPicture(filled);
    EXPECT_EQ(PixelsOfColor(filled, RGB(255, 0, 0)), PixelsWhere(6, 5, 3, inOctagon)) << DcPicture(filled);
}

TEST(DrawHelpers, CircleOfOtherRadiiFillsItsBox) {
    // Radius 3 is left out because it has its exact shape checked above.
    for (int r : {1, 2, 4, 6}) {
        for (bool filled : {false, true}) {
            VzBitmap bitmap(20, 20);
            VzDC dc(bitmap);
            // The brush is selected for the outline too, so a centre that stays white shows that
            // the unfilled marker does not use it.
            dc.SelectBrush(DcBrushOf(RGB(255, 0, 0)));
            DrawCircleMarker(dc, 9, 10, r, filled);
            const VzRect box = DcPaintedBox(bitmap);
            EXPECT_EQ(box.left, 9 - r) << r;
            // The box's right and bottom are one past the last painted pixel, hence the + 1:
            // radius 6 gives 3 .. 16 across.
            EXPECT_EQ(box.right, 9 + r + 1) << r;
            EXPECT_EQ(box.top, 10 - r) << r;
            EXPECT_EQ(box.bottom, 10 + r + 1) << r;
            EXPECT_EQ(bitmap.Pixel(9, 10) != kDcWhite, filled) << r;
            // A full closed ring: every painted pixel has a mirror image across the centre.
            for (const auto& [x, y] : DcPainted(bitmap))
                EXPECT_NE(bitmap.Pixel(18 - x, 20 - y), kDcWhite);
        }
    }
}

TEST(DrawHelpers, PlusAndDiamond) {
    VzBitmap plus(12, 12);
    VzDC dp(plus);
    DrawPlusMarker(dp, 5, 6, 2);
    // The arms include the pixels at distance 2, so the plus has 4 * 2 + 1 = 9 pixels.
    EXPECT_EQ(DcPainted(plus), PixelsWhere(5, 6, 2, [](int dx, int dy) { return dx == 0 || dy == 0; }));
    VzBitmap diamond(12, 12);
    VzDC dd(diamond);
    DrawDiamondMarker(dd, 5, 6, 3, false);
    EXPECT_EQ(DcPainted(diamond),
              PixelsWhere(5, 6, 3, [](int dx, int dy) { return std::abs(dx) + std::abs(dy) == 3; }));
    VzBitmap solid(12, 12);
    VzDC ds(solid);
    ds.SelectBrush(DcBrushOf(RGB(255, 0, 0)));
    DrawDiamondMarker(ds, 5, 6, 3, true);
    // The fill must not eat into the outline: 12 black pixels at distance 3 enclose 13 red ones.
    EXPECT_EQ(PixelsOfColor(solid, 0), PixelsWhere(5, 6, 3, [](int dx, int dy) { return std::abs(dx) + std::abs(dy) == 3; }));
    EXPECT_EQ(PixelsOfColor(solid, RGB(255, 0, 0)),
              PixelsWhere(5, 6, 3, [](int dx, int dy) { return std::abs(dx) + std::abs(dy) < 3; }));
}

TEST(DrawHelpers, ThickRectangleIsThreeLinesAtEachEdge) {
    VzBitmap bitmap(20, 20);
    VzDC dc(bitmap);
    const VzRect r{4, 5, 15, 14};
    DrawThickRect(dc, r);
    DcPixelSet expected;
    // The lines are centred on the rectangle's own coordinates, with right and bottom used as they
    // are: columns 3 .. 5 and 14 .. 16, rows 4 .. 6 and 13 .. 15. Each line stops before its end
    // coordinate, so the outer corners such as (3, 4) stay unpainted.
    for (int o = -1; o <= 1; ++o) {
        for (int y = r.top; y < r.bottom; ++y) {
            expected.insert({r.left + o, y});
            expected.insert({r.right + o, y});
        }
        for (int x = r.left; x < r.right; ++x) {
            expected.insert({x, r.top + o});
            expected.insert({x, r.bottom + o});
        }
    }
    EXPECT_EQ(DcPainted(bitmap), expected) << DcPicture(bitmap);
}

TEST(DrawHelpers, FocusRectangleDotsTheOutlineAndTheSecondDrawingTakesItAway) {
    struct Case {
        VzRect rect;
        size_t dots;  // every other pixel of the outline, the corners each met once
    };
    // The first outline has 2 * (10 + 6) - 4 = 28 pixels, so 14 dots. The one-pixel-wide and
    // one-pixel-high cases have 5 and 3 pixels and round up to 3 and 2, and the empty rectangle
    // draws nothing.
    const Case cases[] = {{{2, 3, 12, 9}, 14}, {{1, 1, 2, 6}, 3}, {{1, 1, 4, 2}, 2}, {{5, 5, 5, 9}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect.right);
        VzBitmap bitmap(16, 16);
        bitmap.Fill(VzBitmap::FromColor(RGB(51, 153, 255)));
        VzDC dc(bitmap);
        DrawFocusRect(dc, c.rect);
        const DcPixelSet dots = PixelsOfColor(bitmap, RGB(204, 102, 0));  // the inverted blue
        EXPECT_EQ(dots.size(), c.dots);
        for (const auto& [x, y] : dots) {
            const bool onOutline =
                x == c.rect.left || x == c.rect.right - 1 || y == c.rect.top || y == c.rect.bottom - 1;
            EXPECT_TRUE(onOutline && c.rect.Contains(x, y)) << x << "," << y;
        }
        // The pattern starts with a dot at the top left corner, which is why odd lengths round up.
        if (!c.rect.IsEmpty()) {
            EXPECT_TRUE(dots.count({c.rect.left, c.rect.top}));
        }
        DrawFocusRect(dc, c.rect);
        // Inverting twice restores the colour, so all 16 * 16 pixels are the background again.
        EXPECT_EQ(PixelsOfColor(bitmap, RGB(51, 153, 255)).size(), 256u);
    }
}

TEST(DrawHelpers, EngineBitmapsAndTheirDrawing) {
    EXPECT_EQ(EngineBitmap(0), nullptr);
    EXPECT_EQ(EngineBitmap(102), nullptr);
    const VzBitmap* corner = EngineBitmap(kEngineBitmapRulerCorner);
    ASSERT_NE(corner, nullptr);
    ASSERT_EQ(corner->Width(), 16);
    ASSERT_EQ(corner->Height(), 16);

    VzBitmap copied(20, 20, kDcBlack);
    VzDC dc(copied);
    // Ids without a bitmap must leave the target untouched.
    DrawResourceBitmap(dc, 0, 0, 0, 16, 16, CLR_INVALID);
    DrawResourceBitmap(dc, 0, 0, 999, 16, 16, CLR_INVALID);
    EXPECT_EQ(DcPainted(copied, kDcBlack).size(), 0u);
    DrawResourceBitmap(dc, 2, 3, kEngineBitmapRulerCorner, 16, 16, CLR_INVALID);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(copied.Pixel(x + 2, y + 3), corner->Pixel(x, y));

    // With its grey as the transparent colour only the drawing on it is copied.
    const COLORREF grey = corner->PixelColor(0, 0);
    VzBitmap keyed(16, 16, kDcBlack);
    VzDC dk(keyed);
    DrawResourceBitmap(dk, 0, 0, kEngineBitmapRulerCorner, 16, 16, grey);
    int kept = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            if (corner->PixelColor(x, y) == grey) {
                EXPECT_EQ(keyed.Pixel(x, y), kDcBlack);
            } else {
                EXPECT_EQ(keyed.Pixel(x, y), corner->Pixel(x, y));
                ++kept;
            }
        }
    EXPECT_GT(kept, 40);
    VzBitmap stretched(32, 32, kDcBlack);
    VzDC dt(stretched);
    EXPECT_TRUE(TransparentBltDyn(dt, 0, 0, 32, 32, *corner, 16, 16, grey));
    // Doubling makes each kept pixel a 2 x 2 block. Painted means other than black here, so the
    // count holds only while the drawing has no black pixel of its own.
    EXPECT_EQ(DcPainted(stretched, kDcBlack).size(), static_cast<size_t>(4 * kept));
}

}  // namespace
