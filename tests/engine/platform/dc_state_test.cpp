/*
 * Checks the state a VzDC keeps between calls and the answers it gives at the edges of its input.
 * The tests follow one pattern: a VzBitmap is made first, a VzDC is laid over it, and results are
 * read from return values, from the bitmap's pixels or from the clip box. The surface refers to
 * the caller's bitmap instead of holding its own, so the bitmap is declared before it and outlives
 * it. Changes made through one call, such as an origin or a mode, stay in force for the later
 * calls of the same test.
 */
#include <gtest/gtest.h>

#include "dc_test_support.h"

namespace {

TEST(DcState, StartsAsDocumentedAndSettersReturnThePreviousValue) {
    VzBitmap bitmap(10, 10);
    VzDC dc(bitmap);
    EXPECT_EQ(&dc.Target(), &bitmap);
    EXPECT_EQ(dc.CurrentPen().color, RGB(0, 0, 0));
    EXPECT_EQ(dc.CurrentPen().width, 1);
    EXPECT_EQ(dc.CurrentPen().style, PS_SOLID);
    EXPECT_EQ(dc.CurrentBrush().color, RGB(255, 255, 255));
    EXPECT_EQ(dc.CurrentBrush().style, BS_SOLID);
    EXPECT_EQ(dc.CurrentFont().face, DefaultGuiFont().face);
    // The setter's return value is how the default is read here. The value passed in matters too,
    // because the later calls expect it back as the previous one.
    EXPECT_EQ(dc.SetTextColor(RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(dc.SetBkColor(RGB(4, 5, 6)), RGB(255, 255, 255));
    EXPECT_EQ(dc.SetBkMode(TRANSPARENT), OPAQUE);
    EXPECT_EQ(dc.SetTextAlign(TA_BASELINE), static_cast<uint32_t>(TA_LEFT | TA_TOP));
    EXPECT_EQ(dc.SetROP2(R2_XORPEN), R2_COPYPEN);
    EXPECT_EQ(dc.SetPolyFillMode(WINDING), ALTERNATE);
    EXPECT_EQ(dc.SetStretchBltMode(HALFTONE), COLORONCOLOR);
    EXPECT_EQ(dc.CurrentPosition().x, 0);
    EXPECT_EQ(dc.MoveTo(3, 4).x, 0);
    EXPECT_EQ(dc.CurrentPosition().y, 4);
    // Values outside the modes are refused and change nothing.
    EXPECT_EQ(dc.SetBkMode(9), 0);
    // The raster operation codes run from 1 to 16, so 0 and 17 are the nearest values outside. As
    // 0 is no valid code, it can serve as the sign of refusal.
    EXPECT_EQ(dc.SetROP2(0), 0);
    EXPECT_EQ(dc.SetROP2(17), 0);
    EXPECT_EQ(dc.SetPolyFillMode(3), 0);
    EXPECT_EQ(dc.SetStretchBltMode(0), 0);
    // Getting TRANSPARENT back shows that the refused 9 did not replace the mode set earlier.
    EXPECT_EQ(dc.SetBkMode(OPAQUE), TRANSPARENT);
    EXPECT_EQ(dc.SetROP2(R2_COPYPEN), R2_XORPEN);
    const VzPen old = dc.SelectPen(DcPenOf(RGB(9, 9, 9), PS_DOT, 0));
    EXPECT_EQ(old.color, RGB(0, 0, 0));
    EXPECT_EQ(dc.CurrentPen().width, 1);  // 0 counts as 1
}

TEST(DcState, PixelsGoThroughTheViewportOrigin) {
    VzBitmap bitmap(10, 10);
    VzDC dc(bitmap);
    // The origin is added to logical coordinates: (1, 1) lands on bitmap pixel (3, 4).
    dc.SetViewportOrg(2, 3);
    EXPECT_EQ(dc.SetPixel(1, 1, RGB(10, 20, 30)), RGB(10, 20, 30));
    EXPECT_EQ(bitmap.PixelColor(3, 4), RGB(10, 20, 30));
    EXPECT_EQ(dc.GetPixel(1, 1), RGB(10, 20, 30));
    // (8, 8) becomes (10, 11), past the last pixel (9, 9). Below, x = -3 becomes -1, just off the
    // left edge.
    EXPECT_EQ(dc.GetPixel(8, 8), CLR_INVALID);
    EXPECT_EQ(dc.SetPixel(-3, 0, 0), CLR_INVALID);
    // (-2, -3) maps to pixel (0, 0), the first visible one.
    EXPECT_TRUE(dc.PtVisible(-2, -3));
    EXPECT_FALSE(dc.PtVisible(-3, -3));
}

TEST(DcState, FiguresRefuseMissingPoints) {
    VzBitmap bitmap(10, 10);
    VzDC dc(bitmap);
    const VzPoint one[1] = {{1, 1}};
    EXPECT_FALSE(dc.Polyline(nullptr, 3));
    EXPECT_FALSE(dc.Polyline(one, 1));
    EXPECT_FALSE(dc.Polygon(one, 1));
    EXPECT_FALSE(dc.PolyPolygon(one, nullptr, 1));
    const int counts[2] = {1, 1};
    EXPECT_FALSE(dc.PolyPolyline(one, counts, 0));
    // A refused call must leave no partial figure behind. The check works because a new bitmap is
    // white, the default background of DcPainted.
    EXPECT_TRUE(DcPainted(bitmap).empty());
}

TEST(DcState, SurfaceOnAnEmptyBitmapDrawsNothingAndDoesNotFail) {
    VzBitmap empty;
    VzDC dc(empty);
    dc.MoveTo(0, 0);
    EXPECT_TRUE(dc.LineTo(10, 10));
    EXPECT_TRUE(dc.Rectangle(0, 0, 5, 5));
    EXPECT_TRUE(dc.Ellipse(0, 0, 5, 5));
    EXPECT_TRUE(dc.TextOut(0, 0, u"text"));
    dc.FillRect(VzRect{0, 0, 4, 4}, DcBrushOf(0));
    VzBitmap source(4, 4);
    EXPECT_TRUE(dc.BitBlt(0, 0, 4, 4, source, 0, 0, SRCCOPY));
    EXPECT_TRUE(dc.GetClipBox().IsEmpty());
    // An empty source is refused, while an empty target above still counts as success.
    EXPECT_FALSE(dc.BitBlt(0, 0, 4, 4, empty, 0, 0, SRCCOPY));
}

// Figures at the ends of the integer range draw what falls on the bitmap, without overflowing or
// spending time on what cannot be seen.
TEST(DcState, ExtremeCoordinatesAreSafe) {
    VzBitmap bitmap(32, 32);
    VzDC dc(bitmap);
    // The smallest int is written as a subtraction because the literal 2147483648 does not fit an
    // int before the minus sign is applied.
    const int big = 2147483647, small = -2147483647 - 1;
    // With this origin even a plain shift leaves the int range: big + big is 4294967294. Most
    // calls below have no expectation; they pass by returning.
    dc.SetViewportOrg(big, small);
    for (int width : {1, 5}) {
        for (int style : {PS_SOLID, PS_DASH}) {
            dc.SelectPen(DcPenOf(RGB(200, 0, 0), style, width));
            dc.MoveTo(small, small);
            dc.LineTo(big, big);
            dc.Rectangle(small, small, big, big);
            dc.Ellipse(small, small, big, big);
            dc.Arc(small, small, big, big, 0, 0, 1, 1);
            dc.Pie(small, small, big, big, big, 0, small, 0);
            const VzPoint points[3] = {{small, big}, {big, big}, {0, small}};
            dc.Polygon(points, 3);
            dc.Polyline(points, 3);
        }
    }
    dc.SelectPen(DcPenOf(0, PS_SOLID, big));
    dc.LineTo(0, 0);
    dc.FillRect(VzRect{small, small, big, big}, DcBrushOf(0));
    dc.FrameRect(VzRect{big, big, small, small}, DcBrushOf(0));
    dc.InvertRect(VzRect{small, 0, big, 5});
    dc.SetPixel(big, big, 0);
    dc.GetPixel(small, small);
    dc.PtVisible(big, small);
    dc.BitBlt(big, small, big, big, bitmap, small, big, SRCCOPY);
    // With the origin at zero, the text coordinates themselves are the extremes.
    dc.SetViewportOrg(0, 0);
    dc.SetTextAlign(TA_CENTER | TA_BASELINE);
    dc.TextOut(big, small, u"far away");
    dc.TextOut(small, big, u"far away");
    // Text now starts at the current position instead of the given (0, 0), so its advance is added
    // to an x that is already the largest int.
    dc.SetTextAlign(TA_UPDATECP);
    dc.MoveTo(big, big);
    dc.TextOut(0, 0, u"moves on");
    dc.SetTextAlign(TA_LEFT);
    VzRect r{small, small, big, big};
    dc.DrawText(u"wide words in a wide box", r, DT_WORDBREAK);
    dc.DrawText(u"centred", r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    VzRect calc{big, big, big, big};
    dc.DrawText(u"measured", calc, DT_CALCRECT);
    VzFontSpec huge = DefaultGuiFont();
    // The smallest int has no positive counterpart, so a plain sign change of this height would
    // overflow.
    huge.height = small;
    dc.SelectFont(huge);
    dc.TextOut(0, 0, u"X");
    huge.height = big;
    dc.SelectFont(huge);
    EXPECT_GT(dc.GetTextExtent(u"X").cx, 0);
    dc.SelectClipRect(&r);
    dc.ExcludeClipRect(small, small, big, big);
    EXPECT_TRUE(dc.GetClipBox().IsEmpty());
}

TEST(DcState, SystemColoursAreDistinctWhereTheyMustBe) {
    EXPECT_NE(GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_NE(GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT));
    EXPECT_NE(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE) & 0xFF000000u, 0u);
}

}  // namespace
