/*
 * Checks where a VzDC lets drawing through, by painting into small bitmaps and looking at which
 * pixels changed. Most clip tests set a clip from a rectangle, polygon or recorded path and then
 * flood the surface with FillEverything, so that the painted pixels are the clip itself. Boxes are
 * half-open, so expected counts are plain width times height. A clip stays put on the bitmap when
 * the viewport origin changes later. The remaining tests cover the stack of saved states and the
 * stroking, filling and dropping of paths.
 */
#include <gtest/gtest.h>

#include "dc_test_support.h"

namespace {

// The box reaches far past the largest bitmap here (24 x 24), even when a small viewport origin
// shifts it, so the clip alone decides what turns black.
void FillEverything(VzDC& dc) {
    dc.FillRect(VzRect{-100, -100, 1000, 1000}, DcBrushOf(0));
}

TEST(DcClip, RectangleKeepsEveryKindOfDrawingInside) {
    VzBitmap bitmap(24, 24);
    VzDC dc(bitmap);
    // Half-open: columns 5 to 14 and rows 6 to 16 are inside, which is why (15, 6) is not visible
    // further down.
    const VzRect clip{5, 6, 15, 17};
    EXPECT_EQ(dc.SelectClipRect(&clip), SIMPLEREGION);
    FillEverything(dc);
    dc.SelectPen(DcPenOf(RGB(255, 0, 0), PS_SOLID, 5));
    dc.MoveTo(0, 0);
    dc.LineTo(24, 24);
    dc.SelectPen(DcPenOf(RGB(0, 255, 0)));
    dc.Ellipse(-10, -10, 40, 40);
    dc.TextOut(0, 8, u"Clipped text");
    VzBitmap source(24, 24, 0xFF0000FFu);
    // The blit offers a blue pixel for the whole bitmap, so the painted box below would grow if
    // this or an earlier figure leaked past the clip.
    dc.BitBlt(0, 0, 24, 24, source, 0, 0, SRCCOPY);
    const VzRect box = DcPaintedBox(bitmap);
    EXPECT_EQ(box.left, clip.left);
    EXPECT_EQ(box.top, clip.top);
    EXPECT_EQ(box.right, clip.right);
    EXPECT_EQ(box.bottom, clip.bottom);
    EXPECT_EQ(dc.GetClipBox().left, 5);
    EXPECT_EQ(dc.GetClipBox().bottom, 17);
    EXPECT_TRUE(dc.PtVisible(5, 6));
    EXPECT_FALSE(dc.PtVisible(15, 6));
    // SetPixel reports a clipped pixel with CLR_INVALID; inside the clip it returns the colour it
    // set.
    EXPECT_EQ(dc.SetPixel(2, 2, RGB(1, 2, 3)), CLR_INVALID);
    EXPECT_EQ(dc.SetPixel(6, 7, RGB(1, 2, 3)), RGB(1, 2, 3));
}

TEST(DcClip, NoClippingMeansTheWholeBitmap) {
    VzBitmap bitmap(10, 7);
    VzDC dc(bitmap);
    const VzRect box = dc.GetClipBox();
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(box.bottom, 7);
    const VzRect clip{1, 1, 3, 3};
    dc.SelectClipRect(&clip);
    // A null rectangle removes the clip instead of emptying it, so the flood reaches all 10 x 7 =
    // 70 pixels.
    dc.SelectClipRect(nullptr);
    FillEverything(dc);
    EXPECT_EQ(DcPainted(bitmap).size(), 70u);
}

TEST(DcClip, ExcludedRectangleLeavesAHole) {
    VzBitmap bitmap(12, 12);
    VzDC dc(bitmap);
    EXPECT_EQ(dc.IntersectClipRect(2, 2, 10, 10), SIMPLEREGION);
    EXPECT_EQ(dc.ExcludeClipRect(4, 4, 6, 6), COMPLEXREGION);
    FillEverything(dc);
    // The 8 x 8 clip less its 2 x 2 hole. Pixel (4, 4) lies in the hole, while (3, 4) is just left
    // of it.
    EXPECT_EQ(DcPainted(bitmap).size(), 64u - 4u);
    EXPECT_EQ(bitmap.Pixel(4, 4), kDcWhite);
    EXPECT_EQ(bitmap.Pixel(3, 4), kDcBlack);
    // Columns and rows 20 to 29 share nothing with the present clip of 2 to 9, so the region
    // becomes empty, which is not the same as having no clip.
    EXPECT_EQ(dc.IntersectClipRect(20, 20, 30, 30), NULLREGION);
    EXPECT_TRUE(dc.GetClipBox().IsEmpty());
}

TEST(DcClip, ExcludingFromNoClipCutsTheBitmap) {
    VzBitmap bitmap(8, 8);
    VzDC dc(bitmap);
    // With no clip selected, the exclusion starts from the whole 8 x 8 bitmap: columns 4 to 7
    // stay, 4 x 8 = 32 pixels.
    dc.ExcludeClipRect(0, 0, 4, 8);
    FillEverything(dc);
    EXPECT_EQ(DcPaintedBox(bitmap).left, 4);
    EXPECT_EQ(DcPainted(bitmap).size(), 32u);
}

// A polygon clip lets through exactly the pixels the same polygon fills.
TEST(DcClip, PolygonClipIsThePolygonsFill) {
    const VzPoint tri[4] = {{2, 1}, {20, 5}, {9, 19}, {4, 12}};
    VzBitmap filled(24, 24), clipped(24, 24);
    VzDC df(filled), dc(clipped);
    // Without a pen the polygon paints just its fill, the part the clip has to match; an outline
    // would add pixels.
    df.SelectPen(DcPenOf(0, PS_NULL));
    df.SelectBrush(DcBrushOf(0));
    df.Polygon(tri, 4);
    EXPECT_EQ(dc.SelectClipPolygon(tri, 4, ALTERNATE, RGN_COPY), COMPLEXREGION);
    FillEverything(dc);
    EXPECT_EQ(DcPicture(clipped), DcPicture(filled));
    // Combined: the union with a rectangle, then a rectangle taken out.
    EXPECT_NE(dc.SelectClipPolygon(tri, 4, ALTERNATE, RGN_AND), RGN_ERROR);
    const VzPoint square[4] = {{18, 18}, {22, 18}, {22, 22}, {18, 22}};
    dc.SelectClipPolygon(square, 4, ALTERNATE, RGN_OR);
    VzBitmap both(24, 24);
    VzDC db(both);
    db.SelectClipPolygon(tri, 4, ALTERNATE, RGN_COPY);
    db.SelectClipPolygon(square, 4, WINDING, RGN_OR);
    // The square lies clear of the triangle-like shape, so adding it and taking it out again must
    // give back exactly the first polygon. If they overlapped, the difference would cut into it.
    db.SelectClipPolygon(square, 4, WINDING, RGN_DIFF);
    FillEverything(db);
    EXPECT_EQ(DcPicture(both), DcPicture(filled));
    // One point encloses no area, and 7 on the next line is neither ALTERNATE nor WINDING; both
    // are refused with RGN_ERROR.
    EXPECT_EQ(db.SelectClipPolygon(tri, 1, ALTERNATE, RGN_AND), RGN_ERROR);
    EXPECT_EQ(db.SelectClipPolygon(tri, 4, 7, RGN_AND), RGN_ERROR);
}

TEST(DcClip, ViewportOriginDoesNotMoveTheClip) {
    VzBitmap bitmap(10, 10);
    VzDC dc(bitmap);
    const VzRect clip{0, 0, 5, 5};
    dc.SelectClipRect(&clip);
    dc.SetViewportOrg(3, 3);
    EXPECT_EQ(dc.GetViewportOrg().x, 3);
    EXPECT_EQ(dc.GetViewportOrg().y, 3);
    // With the origin at (3, 3) this box covers bitmap pixels 0 to 9 both ways. The clip chosen
    // before the origin moved still cuts it to 5 x 5.
    dc.FillRect(VzRect{-3, -3, 7, 7}, DcBrushOf(0));
    EXPECT_EQ(DcPaintedBox(bitmap).right, 5);
    EXPECT_EQ(DcPainted(bitmap).size(), 25u);
}

// The drawing-coordinate clip follows the viewport origin; its clip box comes back in drawing coordinates.
TEST(DcClip, DrawingClipRectangleMovesWithTheViewportOrigin) {
    VzBitmap bitmap(20, 20);
    VzDC dc(bitmap);
    dc.SetViewportOrg(8, 6);
    // Shifted by the origin (8, 6), the box becomes 8 to 13 across and 6 to 10 down in bitmap
    // coordinates.
    dc.IntersectDrawingClipRect(0, 0, 5, 4);
    EXPECT_EQ(dc.GetClipBox().left, 8);
    EXPECT_EQ(dc.GetClipBox().bottom, 10);
    const VzRect box = dc.GetDrawingClipBox();
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 5);
    EXPECT_EQ(box.bottom, 4);
    FillEverything(dc);
    const VzRect painted = DcPaintedBox(bitmap);
    EXPECT_EQ(painted.left, 8);
    EXPECT_EQ(painted.top, 6);
    EXPECT_EQ(painted.right, 13);
    EXPECT_EQ(painted.bottom, 10);
    // Without a clip the box is the whole bitmap, seen from the origin.
    VzDC whole(bitmap);
    // Drawing coordinates are bitmap coordinates less the origin: left is 0 - (-2) = 2 and bottom
    // is 20 - 3 = 17.
    whole.SetViewportOrg(-2, 3);
    EXPECT_EQ(whole.GetDrawingClipBox().left, 2);
    EXPECT_EQ(whole.GetDrawingClipBox().bottom, 17);
}

TEST(DcClip, SaveAndRestoreBringBackTheWholeState) {
    VzBitmap bitmap(16, 16);
    VzDC dc(bitmap);
    const VzRect clip{0, 0, 4, 4};
    dc.SelectClipRect(&clip);
    dc.SelectPen(DcPenOf(RGB(1, 1, 1)));
    EXPECT_EQ(dc.SaveDC(), 1);
    dc.SelectClipRect(nullptr);
    dc.SelectPen(DcPenOf(RGB(2, 2, 2)));
    dc.SetViewportOrg(5, 5);
    dc.SetROP2(R2_XORPEN);
    dc.SetTextColor(RGB(9, 9, 9));
    EXPECT_EQ(dc.SaveDC(), 2);
    dc.SelectPen(DcPenOf(RGB(3, 3, 3)));
    dc.SetViewportOrg(7, 7);
    EXPECT_EQ(dc.SaveDC(), 3);
    // Minus one takes back the latest save. Nothing changed since save 3, so the third pen is
    // still current.
    EXPECT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.CurrentPen().color, RGB(3, 3, 3));
    EXPECT_TRUE(dc.RestoreDC(1));  // back past the second save
    EXPECT_EQ(dc.CurrentPen().color, RGB(1, 1, 1));
    // These setters return the value they replace, so each call reads the restored state while
    // changing it.
    EXPECT_EQ(dc.SetViewportOrg(0, 0).x, 0);
    EXPECT_EQ(dc.SetROP2(R2_COPYPEN), R2_COPYPEN);
    EXPECT_EQ(dc.SetTextColor(0), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetClipBox().right, 4);
    EXPECT_FALSE(dc.RestoreDC(1));  // that save is gone
    EXPECT_FALSE(dc.RestoreDC(-1));
    EXPECT_FALSE(dc.RestoreDC(0));
    // The stack is empty again, so numbering restarts at 1. The failed RestoreDC(5) after it must
    // leave this save in place for the final restore.
    EXPECT_EQ(dc.SaveDC(), 1);
    EXPECT_FALSE(dc.RestoreDC(5));
    EXPECT_TRUE(dc.RestoreDC(-1));
}

TEST(DcClip, ClipPathUsesTheRecordedFigures) {
    VzBitmap bitmap(16, 16);
    VzDC dc(bitmap);
    dc.BeginPath();
    dc.Rectangle(2, 2, 8, 8);
    dc.MoveTo(10, 10);
    dc.LineTo(15, 10);
    dc.LineTo(15, 15);
    dc.LineTo(10, 15);
    // Joins (10, 15) back to (10, 10), which completes the square begun by MoveTo.
    dc.CloseFigure();
    dc.EndPath();
    EXPECT_TRUE(DcPainted(bitmap).empty());  // recording draws nothing
    EXPECT_TRUE(dc.SelectClipPath(RGN_COPY));
    EXPECT_FALSE(dc.SelectClipPath(RGN_COPY));  // the path is used up
    FillEverything(dc);
    // The rectangle of the path is its outline's pixels' box (2 .. 7, fill excluding the far edges: 2 .. 6);
    // the second figure is the square 10 .. 14.
    EXPECT_EQ(bitmap.Pixel(2, 2), kDcBlack);
    EXPECT_EQ(bitmap.Pixel(6, 6), kDcBlack);
    EXPECT_EQ(bitmap.Pixel(7, 7), kDcWhite);
    EXPECT_EQ(bitmap.Pixel(10, 10), kDcBlack);
    EXPECT_EQ(bitmap.Pixel(14, 14), kDcBlack);
    EXPECT_EQ(bitmap.Pixel(15, 15), kDcWhite);
    EXPECT_EQ(bitmap.Pixel(9, 9), kDcWhite);
    EXPECT_EQ(DcPainted(bitmap).size(), 25u + 25u);
}

TEST(DcPath, StrokeFillAndAbort) {
    VzBitmap bitmap(16, 16);
    VzDC dc(bitmap);
    EXPECT_FALSE(dc.StrokePath());
    EXPECT_FALSE(dc.EndPath());
    dc.BeginPath();
    const VzPoint tri[3] = {{2, 2}, {13, 2}, {2, 13}};
    dc.Polygon(tri, 3);
    // Aborting drops the recorded polygon, so FillPath has nothing to work on and fails.
    dc.AbortPath();
    EXPECT_FALSE(dc.FillPath());
    dc.BeginPath();
    dc.Polyline(tri, 3);  // an open figure: stroked open, filled as if closed
    dc.EndPath();
    EXPECT_TRUE(dc.StrokePath());
    EXPECT_EQ(bitmap.Pixel(2, 2), kDcBlack);
    // On the slanted side from (13, 2) to (2, 13), where x + y = 15.
    EXPECT_EQ(bitmap.Pixel(8, 7), kDcBlack);
    EXPECT_EQ(bitmap.Pixel(2, 12), kDcWhite);  // no closing side
    VzBitmap filled(16, 16);
    VzDC df(filled);
    df.SelectBrush(DcBrushOf(RGB(255, 0, 0)));
    df.BeginPath();
    df.Polyline(tri, 3);
    df.EndPath();
    EXPECT_TRUE(df.FillPath());
    EXPECT_EQ(filled.PixelColor(3, 3), RGB(255, 0, 0));
    EXPECT_EQ(filled.PixelColor(2, 12), RGB(255, 0, 0));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)  // brush only: no outline
            EXPECT_TRUE(filled.PixelColor(x, y) == RGB(255, 0, 0) || filled.Pixel(x, y) == kDcWhite);
}

}  // namespace
