#include <gtest/gtest.h>

#include <cstdlib>

#include "dc_test_support.h"
#include "support/cpu_time.h"

namespace {

struct OctantCase {
    int dx, dy;
};

// A one-pixel line paints its start and every step toward its end, but not the end: max(|dx|, |dy|)
// pixels, in every direction.
class DcLineOctants : public ::testing::TestWithParam<OctantCase> {};

TEST_P(DcLineOctants, PaintsStartNotEndOnePixelPerStep) {
    const OctantCase c = GetParam();
    VzBitmap bitmap(32, 32);
    VzDC dc(bitmap);
    dc.MoveTo(16, 16);
    dc.LineTo(16 + c.dx, 16 + c.dy);
    const DcPixelSet painted = DcPainted(bitmap);
    EXPECT_EQ(static_cast<int>(painted.size()), std::max(std::abs(c.dx), std::abs(c.dy)));
    EXPECT_TRUE(painted.count({16, 16}));
    EXPECT_FALSE(painted.count({16 + c.dx, 16 + c.dy}));
    // Each step moves one pixel along the longer axis: all pixels are on distinct major coordinates, and
    // the pixels stay within the line's box.
    const bool xMajor = std::abs(c.dx) >= std::abs(c.dy);
    std::set<int> majors;
    for (const auto& [x, y] : painted) {
        majors.insert(xMajor ? x : y);
        EXPECT_GE(x, std::min(16, 16 + c.dx));
        EXPECT_LE(x, std::max(16, 16 + c.dx));
        EXPECT_GE(y, std::min(16, 16 + c.dy));
        EXPECT_LE(y, std::max(16, 16 + c.dy));
    }
    EXPECT_EQ(majors.size(), painted.size());
    EXPECT_EQ(dc.CurrentPosition().x, 16 + c.dx);
    EXPECT_EQ(dc.CurrentPosition().y, 16 + c.dy);
}

INSTANTIATE_TEST_SUITE_P(AllDirections, DcLineOctants,
                         ::testing::Values(OctantCase{9, 3}, OctantCase{3, 9}, OctantCase{-3, 9}, OctantCase{-9, 3},
                                           OctantCase{-9, -3}, OctantCase{-3, -9}, OctantCase{3, -9},
                                           OctantCase{9, -3}, OctantCase{10, 0}, OctantCase{0, 10},
                                           OctantCase{-10, 0}, OctantCase{0, -10}, OctantCase{7, 7},
                                           OctantCase{-7, 7}, OctantCase{-7, -7}, OctantCase{7, -7},
                                           OctantCase{1, 1}, OctantCase{1, 0}, OctantCase{15, 1}));

TEST(DcLines, OnePixelDotIsTheSegmentToTheNextDiagonalPixel) {
    VzBitmap bitmap(8, 8);
    VzDC dc(bitmap);
    dc.MoveTo(3, 4);
    dc.LineTo(4, 5);
    EXPECT_EQ(DcPainted(bitmap), (DcPixelSet{{3, 4}}));
}

TEST(DcLines, ZeroLengthLinePaintsNothing) {
    VzBitmap bitmap(8, 8);
    VzDC dc(bitmap);
    dc.MoveTo(3, 4);
    dc.LineTo(3, 4);
    EXPECT_TRUE(DcPainted(bitmap).empty());
}

TEST(DcLines, PolylineLeavesOutItsLastPointAndPaintsJointsOnce) {
    VzBitmap bitmap(12, 12);
    VzDC dc(bitmap);
    dc.SetROP2(R2_NOT);  // a pixel painted twice would come back white
    const VzPoint points[] = {{1, 1}, {8, 1}, {8, 6}, {3, 6}};
    ASSERT_TRUE(dc.Polyline(points, 4));
    EXPECT_EQ(DcPicture(bitmap), DcRows({
                                     "............",
                                     ".########...",
                                     "........#...",
                                     "........#...",
                                     "........#...",
                                     "........#...",
                                     "....#####...",
                                     "............",
                                     "............",
                                     "............",
                                     "............",
                                     "............",
                                 }));
}

TEST(DcLines, ClosedPolylineDrawnTwiceWithXorRestoresThePicture) {
    for (int rop : {R2_XORPEN, R2_NOTXORPEN, R2_NOT}) {
        VzBitmap bitmap = DcPatternedBitmap(16, 16);
        const VzBitmap before = bitmap;
        VzDC dc(bitmap);
        dc.SelectPen(DcPenOf(RGB(200, 30, 90)));
        dc.SetROP2(rop);
        const VzPoint closed[] = {{2, 2}, {13, 3}, {9, 12}, {1, 9}, {2, 2}};
        dc.Polyline(closed, 5);
        EXPECT_FALSE(DcSameBitmap(bitmap, before)) << rop;
        dc.Polyline(closed, 5);
        EXPECT_TRUE(DcSameBitmap(bitmap, before)) << rop;
    }
}

TEST(DcLines, DottedPenLeavesGapsAndPaintsThemOnlyWithAnOpaqueBackground) {
    VzBitmap bitmap(16, 2);
    VzDC dc(bitmap);
    dc.SelectPen(DcPenOf(RGB(0, 0, 0), PS_DOT));
    dc.SetBkColor(RGB(255, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.MoveTo(0, 0);
    dc.LineTo(13, 0);
    EXPECT_EQ(DcPicture(bitmap), DcRows({"###...###...#...", "................"}));
    dc.SetBkMode(OPAQUE);
    dc.MoveTo(0, 1);
    dc.LineTo(13, 1);
    EXPECT_EQ(bitmap.PixelColor(0, 1), RGB(0, 0, 0));
    EXPECT_EQ(bitmap.PixelColor(3, 1), RGB(255, 0, 0));
    EXPECT_EQ(bitmap.PixelColor(12, 1), RGB(0, 0, 0));
    EXPECT_EQ(bitmap.PixelColor(13, 1), RGB(255, 255, 255));
}

TEST(DcLines, DashPatternRunsOnAcrossTheSegmentsOfAPolyline) {
    VzBitmap bitmap(16, 1);
    VzDC dc(bitmap);
    dc.SetBkMode(TRANSPARENT);
    dc.SelectPen(DcPenOf(0, PS_DOT));
    const VzPoint points[] = {{0, 0}, {2, 0}, {5, 0}, {13, 0}};
    dc.Polyline(points, 4);
    EXPECT_EQ(DcPicture(bitmap), DcRows({"###...###...#..."}));
}

TEST(DcLines, NullPenDrawsNothing) {
    VzBitmap bitmap(8, 8);
    VzDC dc(bitmap);
    dc.SelectPen(DcPenOf(0, PS_NULL));
    dc.MoveTo(0, 0);
    dc.LineTo(7, 7);
    EXPECT_TRUE(DcPainted(bitmap).empty());
}

TEST(DcLines, ViewportOriginMovesTheLine) {
    VzBitmap bitmap(8, 8);
    VzDC dc(bitmap);
    dc.SetViewportOrg(2, 3);
    dc.MoveTo(0, 0);
    dc.LineTo(3, 0);
    EXPECT_EQ(DcPainted(bitmap), (DcPixelSet{{2, 3}, {3, 3}, {4, 3}}));
}

// A line whose ends lie far outside the bitmap is drawn through it in time proportional to the bitmap,
// and hits the same pixels as the stepping from its start would.
TEST(DcLines, FarEndsAreClippedExactly) {
    VzBitmap bitmap(64, 64);
    VzDC dc(bitmap);
    // Processor time, which a busy machine does not lengthen.
    const double seconds = cpu_time::SecondsOf([&] {
        dc.MoveTo(-2000000000, 10);
        dc.LineTo(2000000000, 10);
        dc.MoveTo(-1000000000, -1000000000);
        dc.LineTo(1000000000, 1000000000);
    });
    EXPECT_LT(seconds, 2.0);
    for (int x = 0; x < 64; ++x) {
        EXPECT_EQ(bitmap.Pixel(x, 10), kDcBlack) << x;
        EXPECT_EQ(bitmap.Pixel(x, x), kDcBlack) << x;
    }
    // A shallow line entering from far away: its pixels equal those of the same line drawn in pieces
    // from its own start.
    VzBitmap a(64, 64), b(64, 64);
    VzDC da(a), db(b);
    da.MoveTo(-1000, 3);
    da.LineTo(1000, 40);
    db.SetViewportOrg(-1000, 3);
    db.MoveTo(0, 0);
    db.LineTo(2000, 37);
    EXPECT_TRUE(DcSameBitmap(a, b));
    EXPECT_FALSE(DcPainted(a).empty());
}

TEST(DcLines, WidePenPaintsABandCentredOnTheLine) {
    VzBitmap bitmap(16, 12);
    VzDC dc(bitmap);
    dc.SelectPen(DcPenOf(0, PS_SOLID, 3));
    dc.MoveTo(3, 5);
    dc.LineTo(12, 5);
    const VzRect box = DcPaintedBox(bitmap);
    EXPECT_EQ(box.top, 4);
    EXPECT_EQ(box.bottom, 7);
    EXPECT_LE(box.left, 3);
    EXPECT_GE(box.right, 13);
    // Drawn twice with an exclusive-or pen the band vanishes: each pixel is painted once per line.
    VzBitmap again = DcPatternedBitmap(16, 12);
    const VzBitmap before = again;
    VzDC dx(again);
    dx.SelectPen(DcPenOf(RGB(10, 200, 30), PS_SOLID, 4));
    dx.SetROP2(R2_XORPEN);
    const VzPoint zig[] = {{1, 1}, {14, 3}, {3, 10}};
    dx.Polyline(zig, 3);
    EXPECT_FALSE(DcSameBitmap(again, before));
    dx.Polyline(zig, 3);
    EXPECT_TRUE(DcSameBitmap(again, before));
}

}  // namespace
