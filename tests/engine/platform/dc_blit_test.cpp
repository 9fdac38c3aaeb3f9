/*
 * Checks how a drawing context copies pictures onto a bitmap: plain copies with raster operations,
 * stretching, a transparent key colour, alpha blending and drawing straight from a
 * device-independent bitmap. A test makes a source and a target, opens a context on the target,
 * runs a transfer and reads the target bitmap back. Expected pixels come from a small formula,
 * from a copy taken before drawing, or from a second route that must give the same picture. Target
 * and source rectangles may be mirrored, may reach outside their bitmaps and may lie in the same
 * bitmap.
 */
#include <gtest/gtest.h>

#include "database/qy_dib.h"
#include "dc_test_support.h"

namespace {

// The target rectangle comes first, then the source rectangle. A negative w mirrors, with x then
// naming the right edge.
struct Transfer {
    int x, y, w, h, sx, sy, sw, sh;
};

// Drops the alpha byte so that only colours are compared.
uint32_t Rgb(uint32_t v) {
    return v & 0x00FFFFFFu;
}

// The expected value is a plain function pointer, which the lambdas fit because they capture
// nothing. Results such as ~s set the top byte too, so the test masks them to 24 bits.
struct RopCase {
    uint32_t rop;
    const char* name;
    uint32_t (*expected)(uint32_t pattern, uint32_t source, uint32_t target);  // colours, 24 bits
};

class DcBlitRops : public ::testing::TestWithParam<RopCase> {};

// Each raster operation combines brush, source and target pixel by pixel as its name says.
TEST_P(DcBlitRops, CombinesPixelsByTheOperation) {
    const RopCase c = GetParam();
    VzBitmap target = DcPatternedBitmap(8, 8);
    // The context draws into the target itself, so the old pixels have to be copied first.
    const VzBitmap before = target;
    VzBitmap source(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            source.SetPixelColor(x, y, RGB(x * 30, 255 - y * 20, (x ^ y) * 16));
    VzDC dc(target);
    dc.SelectBrush(DcBrushOf(RGB(0x12, 0x34, 0x56)));
    // The brush colour is turned into the bitmap's byte order: RGB(0x12, 0x34, 0x56) is 0x563412
    // as a colour but 0x123456 in a pixel.
    const uint32_t pattern = Rgb(VzBitmap::FromColor(RGB(0x12, 0x34, 0x56)));
    // Target (1, 2) takes source (2, 1), so a target pixel x, y reads source x + 1, y - 1. Columns
    // 1 to 6 and rows 2 to 6 are covered; the rest must stay as it was.
    ASSERT_TRUE(dc.BitBlt(1, 2, 6, 5, source, 2, 1, c.rop));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 1 && x < 7 && y >= 2 && y < 7;
            const uint32_t expected =
                inside ? c.expected(pattern, Rgb(source.Pixel(x + 1, y - 1)), Rgb(before.Pixel(x, y))) & 0x00FFFFFFu
                       : Rgb(before.Pixel(x, y));
            EXPECT_EQ(Rgb(target.Pixel(x, y)), expected) << c.name << " " << x << "," << y;
            // The target stays opaque under each operation, even those that invert or blacken the
            // colours.
            EXPECT_EQ(target.Pixel(x, y) >> 24, 0xFFu);
        }
}

// Each entry becomes a test of its own. Only PATCOPY and PATINVERT depend on the brush, and
// BLACKNESS and WHITENESS ignore all three inputs.
INSTANTIATE_TEST_SUITE_P(
    Operations, DcBlitRops,
    ::testing::Values(RopCase{SRCCOPY, "SRCCOPY", [](uint32_t, uint32_t s, uint32_t) { return s; }},
                      RopCase{SRCAND, "SRCAND", [](uint32_t, uint32_t s, uint32_t d) { return s & d; }},
                      RopCase{SRCPAINT, "SRCPAINT", [](uint32_t, uint32_t s, uint32_t d) { return s | d; }},
                      RopCase{SRCINVERT, "SRCINVERT", [](uint32_t, uint32_t s, uint32_t d) { return s ^ d; }},
                      RopCase{SRCERASE, "SRCERASE", [](uint32_t, uint32_t s, uint32_t d) { return s & ~d; }},
                      RopCase{NOTSRCCOPY, "NOTSRCCOPY", [](uint32_t, uint32_t s, uint32_t) { return ~s; }},
                      RopCase{MERGEPAINT, "MERGEPAINT", [](uint32_t, uint32_t s, uint32_t d) { return ~s | d; }},
                      RopCase{DSTINVERT, "DSTINVERT", [](uint32_t, uint32_t, uint32_t d) { return ~d; }},
                      RopCase{BLACKNESS, "BLACKNESS", [](uint32_t, uint32_t, uint32_t) { return 0u; }},
                      RopCase{WHITENESS, "WHITENESS", [](uint32_t, uint32_t, uint32_t) { return 0xFFFFFFu; }},
                      RopCase{PATCOPY, "PATCOPY", [](uint32_t p, uint32_t, uint32_t) { return p; }},
                      RopCase{PATINVERT, "PATINVERT", [](uint32_t p, uint32_t, uint32_t d) { return p ^ d; }}));

TEST(DcBlit, SourceCopyKeepsTheSourcesAlpha) {
    VzBitmap source(2, 1);
    source.Row(0)[0] = 0x80102030u;
    source.Row(0)[1] = 0x00000000u;
    VzBitmap target(2, 1);
    VzDC dc(target);
    // A plain copy moves all 32 bits, so the clear second pixel replaces the target's pixel and is
    // not skipped.
    dc.BitBlt(0, 0, 2, 1, source, 0, 0, SRCCOPY);
    EXPECT_EQ(target.Pixel(0, 0), 0x80102030u);
    EXPECT_EQ(target.Pixel(1, 0), 0x00000000u);
}

// Sizes and positions at the ends of the integer range draw what falls on the bitmap and nothing else,
// without overflowing.
TEST(DcBlit, ExtremeRectanglesAreSafe) {
    const VzBitmap source = DcPatternedBitmap(8, 8);
    VzBitmap target(16, 16);
    VzDC dc(target);
    // The lowest int is written as a subtraction because 2147483648 does not fit an int. Negating
    // it, or adding a width to the highest value, would overflow in int arithmetic.
    const int big = 2147483647, small = -2147483647 - 1;
    for (int mode : {COLORONCOLOR, HALFTONE}) {
        dc.SetStretchBltMode(mode);
        dc.StretchBlt(small, small, big, big, source, 0, 0, 8, 8, SRCCOPY);
        dc.StretchBlt(0, 0, small, small, source, 0, 0, 8, 8, SRCCOPY);
        dc.StretchBlt(0, 0, 16, 16, source, small, small, big, big, SRCCOPY);
        dc.StretchBlt(0, 0, 16, 16, source, big, big, small, small, SRCINVERT);
        dc.StretchBlt(0, 0, 16, 16, source, 0, 0, small, 8, SRCCOPY);
        dc.AlphaBlend(0, 0, big, big, source, 0, 0, 8, 8, 100, false);
        dc.TransparentBlt(small, 0, big, 16, source, 0, 0, 8, 8, 0);
    }
    // No pixels are compared here; the test is passed when all the calls have returned.
    SUCCEED();
}

TEST(DcBlit, SourceInvertTwiceRestores) {
    VzBitmap target = DcPatternedBitmap(12, 12);
    const VzBitmap before = target;
    VzBitmap source = DcPatternedBitmap(20, 20);
    VzDC dc(target);
    // The first three columns fall off the left edge, so target column 0 must take source column
    // 7, not 4. Since d ^ s ^ s is d, a second identical call brings the old picture back.
    dc.BitBlt(-3, 2, 14, 9, source, 4, 1, SRCINVERT);
    EXPECT_FALSE(DcSameBitmap(target, before));
    dc.BitBlt(-3, 2, 14, 9, source, 4, 1, SRCINVERT);
    EXPECT_TRUE(DcSameBitmap(target, before));
}

TEST(DcBlit, SourceOutsideItsBitmapLeavesTheTarget) {
    VzBitmap source(4, 4, 0xFF000000u);
    VzBitmap target(8, 8);
    VzDC dc(target);
    // The source rectangle covers -2 to 5, but only 0 to 3 exist. They land on target 2 to 5, and
    // the rest of the target is not touched.
    dc.BitBlt(0, 0, 8, 8, source, -2, -2, SRCCOPY);
    EXPECT_EQ(DcPaintedBox(target).left, 2);
    // The right side of the box is exclusive: 2 + 4 columns gives 6.
    EXPECT_EQ(DcPaintedBox(target).right, 6);
    EXPECT_EQ(DcPainted(target).size(), 16u);
}

// Copying within one bitmap between overlapping rectangles reads the source as it was.
TEST(DcBlit, OverlappingCopyInTheSameBitmap) {
    // The shifts go both ways along each axis, because a fixed copying order fails only in some
    // directions. Moving down by one, for instance, row 4 would overwrite row 5 before row 5 had
    // been read.
    for (const VzPoint shift : {VzPoint{2, 1}, VzPoint{-2, -1}, VzPoint{0, 3}, VzPoint{-3, 0}}) {
        VzBitmap bitmap = DcPatternedBitmap(16, 16);
        const VzBitmap before = bitmap;
        VzDC dc(bitmap);
        // The same bitmap is source and target.
        dc.BitBlt(4 + shift.x, 4 + shift.y, 8, 8, bitmap, 4, 4, SRCCOPY);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(bitmap.Pixel(4 + shift.x + x, 4 + shift.y + y), before.Pixel(4 + x, 4 + y));
    }
}

TEST(DcBlit, StretchNearestRepeatsAndMirrors) {
    VzBitmap source(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            source.SetPixelColor(x, y, RGB(x * 100, y * 100, 7));
    VzBitmap target(6, 4);
    VzDC dc(target);
    dc.StretchBlt(0, 0, 6, 4, source, 0, 0, 3, 2, SRCCOPY);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(target.Pixel(x, y), source.Pixel(x / 2, y / 2)) << x << "," << y;
    VzBitmap mirrored(3, 2);
    VzDC dm(mirrored);
    // Starting at the right edge 3 with width -3 fills columns 2 down to 0, so target column 0
    // shows source column 2.
    dm.StretchBlt(3, 0, -3, 2, source, 0, 0, 3, 2, SRCCOPY);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(mirrored.Pixel(x, 1), source.Pixel(2 - x, 1));
    // Reduced by two, nearest takes one pixel of each pair.
    VzBitmap checker(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            checker.Row(y)[x] = (x + y) % 2 ? kDcBlack : kDcWhite;
    VzBitmap small(4, 4);
    VzDC ds(small);
    EXPECT_EQ(ds.SetStretchBltMode(COLORONCOLOR), COLORONCOLOR);
    // Nearest never mixes, so a grey pixel here would mean that averaging had taken place.
    ds.StretchBlt(0, 0, 4, 4, checker, 0, 0, 8, 8, SRCCOPY);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_TRUE(small.Pixel(x, y) == kDcBlack || small.Pixel(x, y) == kDcWhite);
    // Smooth stretching averages them.
    ds.SetStretchBltMode(HALFTONE);
    // Each target pixel covers two black and two white ones: 510 / 4 = 127.5, which may round
    // either way.
    ds.StretchBlt(0, 0, 4, 4, checker, 0, 0, 8, 8, SRCCOPY);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_NEAR(GetRValue(small.PixelColor(x, y)), 128, 1);
}

TEST(DcBlit, SmoothEnlargingInterpolates) {
    VzBitmap source(2, 1);
    source.SetPixelColor(0, 0, RGB(0, 0, 0));
    source.SetPixelColor(1, 0, RGB(200, 200, 200));
    VzBitmap target(8, 1);
    VzDC dc(target);
    dc.SetStretchBltMode(HALFTONE);
    // Each source pixel spreads over four, with centres at 2 and 6. Linear weighting would give 75
    // at pixel 3 and 125 at pixel 4, so the bounds below leave room for other smooth filters. The
    // outermost pixels lie beyond the centres and keep the source colours.
    dc.StretchBlt(0, 0, 8, 1, source, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(target.PixelColor(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(target.PixelColor(7, 0), RGB(200, 200, 200));
    for (int x = 1; x < 8; ++x)
        EXPECT_GE(GetRValue(target.PixelColor(x, 0)), GetRValue(target.PixelColor(x - 1, 0)));
    EXPECT_GT(GetRValue(target.PixelColor(4, 0)), 50);
    EXPECT_LT(GetRValue(target.PixelColor(3, 0)), 150);
}

TEST(DcBlit, TransparentBltSkipsTheKeyColour) {
    // The key is a colour while the fill is a pixel value, hence the conversion.
    VzBitmap source(4, 4, VzBitmap::FromColor(RGB(255, 0, 255)));
    source.SetPixelColor(1, 1, RGB(0, 0, 0));
    source.SetPixelColor(2, 2, RGB(10, 20, 30));
    VzBitmap target(8, 8);
    VzDC dc(target);
    ASSERT_TRUE(dc.TransparentBlt(0, 0, 8, 8, source, 0, 0, 4, 4, RGB(255, 0, 255)));
    EXPECT_EQ(DcPainted(target).size(), 8u);  // two source pixels, each doubled both ways
    // Source pixel (1, 1) covers target columns and rows 2 to 3, and (2, 2) covers 4 to 5. Black
    // is drawn like any other colour that is not the key.
    EXPECT_EQ(target.PixelColor(2, 3), RGB(0, 0, 0));
    EXPECT_EQ(target.PixelColor(5, 4), RGB(10, 20, 30));
    // A target of zero width is reported as a failure.
    EXPECT_FALSE(dc.TransparentBlt(0, 0, 0, 8, source, 0, 0, 4, 4, 0));
}

TEST(DcBlit, AlphaBlendWeighsSourceAndTarget) {
    VzBitmap black(4, 4, kDcBlack);
    VzBitmap target(4, 4);
    VzDC dc(target);
    // The target starts white, so black at weight 128 leaves 255 * 127 / 255 = 127, within one of
    // the expected value.
    ASSERT_TRUE(dc.AlphaBlend(0, 0, 4, 4, black, 0, 0, 4, 4, 128, false));
    for (int x = 0; x < 4; ++x)
        EXPECT_NEAR(GetRValue(target.PixelColor(x, 2)), 128, 1);
    // Per-pixel alpha, premultiplied: a clear pixel leaves the target, an opaque one replaces it, half
    // a red at half alpha blends.
    VzBitmap source(3, 1);
    source.Row(0)[0] = 0x00000000u;
    source.Row(0)[1] = 0xFF0000FFu;
    // Premultiplied means that the red is already halved: 0x80 at alpha 0x80 stands for full red
    // at half strength.
    source.Row(0)[2] = 0x80800000u;
    VzBitmap grey(3, 1, 0xFF404040u);
    VzDC dg(grey);
    // The overall weight 255 changes nothing, so the pixel's own alpha decides. The result is
    // source + target * (255 - alpha) / 255: red 128 + 31 = 159, blue 0 + 31 = 31.
    dg.AlphaBlend(0, 0, 3, 1, source, 0, 0, 3, 1, 255, true);
    EXPECT_EQ(grey.Pixel(0, 0) & 0xFFFFFFu, 0x404040u);
    EXPECT_EQ(grey.Pixel(1, 0) & 0xFFFFFFu, 0x0000FFu);
    EXPECT_NEAR(static_cast<int>((grey.Pixel(2, 0) >> 16) & 0xFF), 0x80 + 0x40 * 127 / 255, 1);
    EXPECT_NEAR(static_cast<int>(grey.Pixel(2, 0) & 0xFF), 0x40 * 127 / 255, 1);
}

TEST(DcBlit, StretchDIBitsDrawsABottomUpPaletteBitmapUpright) {
    // 8 bits a pixel, 4 x 2, bottom row stored first: the top row is palette entry 1 (red), the bottom
    // row entry 2 (blue).
    CQyDib dib;
    const uint8_t rows[2][4] = {{2, 2, 2, 2}, {1, 1, 1, 1}};
    ASSERT_TRUE(dib.Create(4, 2, 8, rows, false));
    // Entries are four bytes long, so entry 1 starts at 4 and entry 2 at 8, each with blue first
    // and red at offset 2.
    dib.palette[4 + 2] = 255;  // entry 1: blue, green, red
    dib.palette[4 + 1] = 0;
    dib.palette[4 + 0] = 0;
    dib.palette[8 + 0] = 255;
    dib.palette[8 + 1] = 0;
    dib.palette[8 + 2] = 0;
    VzBitmap target(8, 4);
    VzDC dc(target);
    // Each pixel is doubled both ways, so the red row fills target rows 0 and 1 although it is
    // stored last.
    ASSERT_TRUE(dc.StretchDIBits(0, 0, 8, 4, 0, 0, 4, 2, dib, SRCCOPY));
    EXPECT_EQ(target.PixelColor(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(target.PixelColor(7, 1), RGB(255, 0, 0));
    EXPECT_EQ(target.PixelColor(0, 2), RGB(0, 0, 255));
    EXPECT_EQ(target.PixelColor(7, 3), RGB(0, 0, 255));
    // Rows of a bottom-up picture are counted from its bottom: row 0 with height 1 is the blue row.
    VzBitmap one(4, 1);
    VzDC d1(one);
    d1.StretchDIBits(0, 0, 4, 1, 0, 0, 4, 1, dib, SRCCOPY);
    EXPECT_EQ(one.PixelColor(0, 0), RGB(0, 0, 255));
    CQyDib empty;
    // A picture that was never created cannot be drawn, and the call returns false.
    EXPECT_FALSE(d1.StretchDIBits(0, 0, 4, 1, 0, 0, 4, 1, empty, SRCCOPY));
}

// Drawing an engine picture directly gives the same pixels as drawing its converted bitmap, for every
// depth, row order, sub-rectangle, mirroring and stretch mode.
TEST(DcBlit, StretchDIBitsMatchesTheConvertedPicture) {
    const VzBitmap picture = DcPatternedBitmap(13, 9);
    struct Form {
        uint32_t bits;
        bool topDown;
    };
    for (const Form form : {Form{32, false}, Form{32, true}, Form{24, false}, Form{8, true}}) {
        CQyDib dib;
        if (form.bits == 32) {
            ASSERT_TRUE(picture.ToDib(dib, form.topDown));
        } else {
            // Rows are padded to four bytes: 13 pixels of 24 bits need 39 bytes and take 40, while
            // 8 bits take 16.
            const uint64_t stride = CQyDib::RowStride(13, form.bits);
            std::vector<uint8_t> rows(stride * 9, 0);
            // The step 7 is odd, so the byte values run through all 256 before repeating, and a
            // shifted row or column shows up in the comparison.
            for (size_t i = 0; i < rows.size(); ++i)
                rows[i] = static_cast<uint8_t>(i * 7 + 3);
            ASSERT_TRUE(dib.Create(13, 9, form.bits, rows.data(), form.topDown));
        }
        VzBitmap converted;
        ASSERT_TRUE(converted.FromDib(dib));
        // The transfers are an exact doubling, an uneven enlargement of a part, a mirrored
        // doubling and a reduction by two.
        for (int mode : {COLORONCOLOR, HALFTONE})
            for (const Transfer t : {Transfer{0, 0, 26, 18, 0, 0, 13, 9}, Transfer{3, 2, 20, 11, 2, 1, 9, 7},
                                     Transfer{25, 0, -25, 18, 0, 0, 13, 9}, Transfer{0, 0, 6, 4, 1, 1, 12, 8}}) {
                // Both targets start with the same pattern, so pixels outside the transfer have to
                // agree as well.
                VzBitmap direct = DcPatternedBitmap(30, 20), viaBitmap = direct;
                VzDC dd(direct), dv(viaBitmap);
                dd.SetStretchBltMode(mode);
                dv.SetStretchBltMode(mode);
                // Bottom-up pictures count source rows from their bottom.
                const int dibY = form.topDown ? t.sy : 9 - t.sy - t.sh;
                ASSERT_TRUE(dd.StretchDIBits(t.x, t.y, t.w, t.h, t.sx, dibY, t.sw, t.sh, dib, SRCCOPY));
                // Drawing the engine picture gives opaque pixels, whereas a bitmap copy carries
                // the source's alpha along. The alpha is therefore filled in first, or the two
                // routes would differ in that byte alone.
                VzBitmap opaque = converted;
                for (int y = 0; y < 9; ++y)
                    for (int x = 0; x < 13; ++x)
                        opaque.Row(y)[x] |= 0xFF000000u;
                dv.StretchBlt(t.x, t.y, t.w, t.h, opaque, t.sx, t.sy, t.sw, t.sh, SRCCOPY);
                EXPECT_TRUE(DcSameBitmap(direct, viaBitmap)) << form.bits << " " << form.topDown << " " << mode;
            }
    }
}

TEST(DcBlit, StretchDIBitsReducesAFiftyMegapixelPicture) {
    CQyDib dib;
    // Passing no rows only makes room for the 50 million one-byte pixels; they are filled in
    // below.
    ASSERT_TRUE(dib.Create(10000, 5000, 8, nullptr, false));
    uint8_t* bits = dib.Bits();
    // Stored row 0 is the bottom row, so the rows below 2500 are the lower half. Rows are stepped
    // by the stride and not by the width.
    for (uint32_t y = 0; y < 5000; ++y)
        std::fill(bits + static_cast<size_t>(y) * dib.Stride(), bits + static_cast<size_t>(y) * dib.Stride() + 10000,
                  static_cast<uint8_t>(y < 2500 ? 0 : 255));  // bottom half black, top half white
    VzBitmap view(200, 100);
    VzDC dc(view);
    // The picture shrinks by 50 each way: view row 10 stands for picture rows 500 to 549 from the
    // top, well inside the white half.
    ASSERT_TRUE(dc.StretchDIBits(0, 0, 200, 100, 0, 0, 10000, 5000, dib, SRCCOPY));
    EXPECT_EQ(view.PixelColor(10, 10), RGB(255, 255, 255));
    EXPECT_EQ(view.PixelColor(190, 90), RGB(0, 0, 0));
    dc.SetStretchBltMode(HALFTONE);
    ASSERT_TRUE(dc.StretchDIBits(0, 0, 200, 100, 0, 0, 10000, 5000, dib, SRCCOPY));
    // The edge lies at picture row 2500, exactly between view rows 49 and 50. Averaging must
    // therefore leave both pure; a grey here would mean that rows from the other half were mixed
    // in.
    EXPECT_EQ(view.PixelColor(10, 49), RGB(255, 255, 255));
    EXPECT_EQ(view.PixelColor(10, 50), RGB(0, 0, 0));
}

}  // namespace
