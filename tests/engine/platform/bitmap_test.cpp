/*
 * Checks the in-memory picture: reading and writing pixels, conversion to and from
 * device-independent bitmaps, and PNG files. Pixels are 32-bit values with alpha in the top byte,
 * then red, green and blue, while the colour calls use RGB() values with red in the lowest byte.
 * The conversion tests build a source of known bytes, convert it and compare single pixels, or go
 * there and back and compare whole pictures. Row order matters throughout, since stored rows may
 * begin at the bottom while row 0 of the picture is its top.
 */
#include "platform/bitmap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "database/qy_dib.h"
#include "dc_test_support.h"
#include "support/scratch_path.h"

namespace {

TEST(Bitmap, SizesPixelsAndColours) {
    VzBitmap b(3, 2, 0xFF112233u);
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Height(), 2);
    // The fill 0xFF112233 has red 0x11 above blue 0x33; RGB() packs the same colour as 0x332211,
    // so the two forms cannot be compared directly.
    EXPECT_EQ(b.PixelColor(2, 1), RGB(0x11, 0x22, 0x33));
    // Column 3 is one past the last. Outside the picture PixelColor gives CLR_INVALID, whereas
    // Pixel gives 0, which is also the value of a clear pixel.
    EXPECT_EQ(b.PixelColor(3, 1), CLR_INVALID);
    EXPECT_EQ(b.Pixel(-1, 0), 0u);
    b.SetPixelColor(1, 1, RGB(1, 2, 3));
    // Setting a colour also makes the pixel opaque, hence the 0xFF on top.
    EXPECT_EQ(b.Pixel(1, 1), 0xFF010203u);
    b.SetPixelColor(5, 5, 0);  // outside: nothing
    EXPECT_EQ(VzBitmap::ToColor(VzBitmap::FromColor(RGB(9, 8, 7))), RGB(9, 8, 7));
    b.Fill(0u);
    EXPECT_EQ(b.Pixel(0, 0), 0u);
    // One side of zero or less empties the whole picture: 5 x 0 reports width 0, not 5.
    for (auto [w, h] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-1, -1}}) {
        VzBitmap e(w, h);
        EXPECT_TRUE(e.IsEmpty());
        EXPECT_EQ(e.Width(), 0);
    }
    b.Reset(0, 3);
    EXPECT_TRUE(b.IsEmpty());
}

// Pictures of 50 megapixels: rows are addressed with size arithmetic.
TEST(Bitmap, FiftyMegapixels) {
    VzBitmap big(10000, 5000, 0xFF000000u);
    ASSERT_EQ(big.Width(), 10000);
    big.SetPixelColor(9999, 4999, RGB(1, 2, 3));
    EXPECT_EQ(big.PixelColor(9999, 4999), RGB(1, 2, 3));
    // The last pixel is 4999 * 10000 + 9999 = 49999999 places after the first, so rows follow each
    // other without gaps.
    EXPECT_EQ(big.Row(4999) + 9999, big.Bits() + 49999999);
}

TEST(Bitmap, DibRoundTripKeepsBottomUpAndTopDownRows) {
    const VzBitmap picture = DcPatternedBitmap(5, 3);
    for (bool topDown : {false, true}) {
        CQyDib dib;
        ASSERT_TRUE(picture.ToDib(dib, topDown));
        EXPECT_EQ(dib.BitCount(), 32u);
        EXPECT_EQ(dib.Width(), 5);
        // The sign of the height carries the row order: negative means the top row is stored
        // first.
        EXPECT_EQ(dib.header.height, topDown ? -3 : 3);
        // The first stored row is the bottom row of a bottom-up picture.
        const uint8_t* first = dib.Bits();
        // Bytes are stored blue, green, red, alpha. The last one is made unsigned before the
        // shift, as a high alpha would otherwise reach the sign bit of an int.
        const uint32_t firstPixel = first[0] | (first[1] << 8) | (first[2] << 16) | (uint32_t(first[3]) << 24);
        EXPECT_EQ(firstPixel, picture.Pixel(0, topDown ? 0 : 2));
        VzBitmap back;
        ASSERT_TRUE(back.FromDib(dib));
        EXPECT_TRUE(DcSameBitmap(back, picture));
    }
    // One pixel high or wide.
    const VzBitmap line = DcPatternedBitmap(7, 1);
    CQyDib dib;
    ASSERT_TRUE(line.ToDib(dib));
    VzBitmap back;
    ASSERT_TRUE(back.FromDib(dib));
    EXPECT_TRUE(DcSameBitmap(back, line));
    // An empty picture cannot be converted and the call says so.
    EXPECT_FALSE(VzBitmap().ToDib(dib));
}

TEST(Bitmap, PalettePicturesOfEveryDepth) {
    // 8 bits: a palette of our own, bottom row first.
    CQyDib dib8;
    const uint8_t rows8[2][4] = {{0, 1, 2, 3}, {3, 2, 1, 0}};  // stored bottom row first
    ASSERT_TRUE(dib8.Create(4, 2, 8, rows8, false));
    // A palette entry takes four bytes, of which three are set here. Index 3 becomes blue 30,
    // green 103, red 203.
    for (int i = 0; i < 4; ++i) {
        dib8.palette[static_cast<size_t>(4 * i + 0)] = static_cast<uint8_t>(i * 10);      // blue
        dib8.palette[static_cast<size_t>(4 * i + 1)] = static_cast<uint8_t>(100 + i);     // green
        dib8.palette[static_cast<size_t>(4 * i + 2)] = static_cast<uint8_t>(200 + i);     // red
    }
    VzBitmap b;
    ASSERT_TRUE(b.FromDib(dib8));
    EXPECT_EQ(b.PixelColor(0, 1), RGB(200, 100, 0));   // bottom row, index 0
    EXPECT_EQ(b.PixelColor(3, 1), RGB(203, 103, 30));
    EXPECT_EQ(b.PixelColor(0, 0), RGB(203, 103, 30));  // top row, index 3
    // 1 bit: black and white palette, bits from the high end of each byte.
    CQyDib dib1;
    // 0xA0 is binary 1010 0000, so the three pixels are white, black, white; 0x40 sets only the
    // middle one. Each row is padded to four bytes.
    const uint8_t rows1[2][4] = {{0xA0, 0, 0, 0}, {0x40, 0, 0, 0}};
    ASSERT_TRUE(dib1.Create(3, 2, 1, rows1, true));
    ASSERT_TRUE(b.FromDib(dib1));
    EXPECT_EQ(b.PixelColor(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(b.PixelColor(1, 0), RGB(0, 0, 0));
    EXPECT_EQ(b.PixelColor(2, 0), RGB(255, 255, 255));
    EXPECT_EQ(b.PixelColor(1, 1), RGB(255, 255, 255));
    // 4 bits: a grey ramp, high nibble first.
    CQyDib dib4;
    // 0x0F holds indexes 0 and 15, and the high half of 0x50 gives index 5 for the third pixel.
    const uint8_t rows4[2][4] = {{0x0F, 0x50, 0, 0}, {0, 0, 0, 0}};
    ASSERT_TRUE(dib4.Create(3, 2, 4, rows4, true));
    ASSERT_TRUE(b.FromDib(dib4));
    EXPECT_EQ(b.PixelColor(0, 0), RGB(dib4.palette[0], dib4.palette[1], dib4.palette[2]));
    EXPECT_EQ(b.PixelColor(1, 0), RGB(dib4.palette[4 * 15 + 2], dib4.palette[4 * 15 + 1], dib4.palette[4 * 15]));
    EXPECT_EQ(b.PixelColor(2, 0), RGB(dib4.palette[4 * 5 + 2], dib4.palette[4 * 5 + 1], dib4.palette[4 * 5]));
    // 24 bits: blue, green, red bytes.
    CQyDib dib24;
    // Two pixels use six bytes; the two zeros fill the row up to a multiple of four.
    const uint8_t rows24[2][8] = {{1, 2, 3, 4, 5, 6, 0, 0}, {7, 8, 9, 10, 11, 12, 0, 0}};
    ASSERT_TRUE(dib24.Create(2, 2, 24, rows24, true));
    ASSERT_TRUE(b.FromDib(dib24));
    EXPECT_EQ(b.PixelColor(1, 0), RGB(6, 5, 4));
    EXPECT_EQ(b.PixelColor(0, 1), RGB(9, 8, 7));
    // 16 bits (5 bits each) through the file image.
    const uint8_t bmp16[] = {40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 16, 0, 0, 0, 0, 0, 4, 0, 0, 0,
                             0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                             0x00, 0x7C,   // red 31
                             0x1F, 0x00};  // blue 31
    CQyDib dib16;
    ASSERT_TRUE(dib16.LoadFromMemory(bmp16, sizeof bmp16, false));
    ASSERT_TRUE(b.FromDib(dib16));
    // The five-bit maximum 31 must widen to the full 255; a plain shift by three would stop at
    // 248.
    EXPECT_EQ(b.PixelColor(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(b.PixelColor(1, 0), RGB(0, 0, 255));
    // A failed conversion empties the bitmap, unlike a failed file load, which keeps the old
    // picture.
    EXPECT_FALSE(b.FromDib(CQyDib()));
    EXPECT_TRUE(b.IsEmpty());
}

TEST(Bitmap, ThirtyTwoBitPicturesWithoutAlphaAreOpaque) {
    CQyDib dib;
    const uint8_t rows[2][8] = {{1, 2, 3, 0, 4, 5, 6, 0}, {7, 8, 9, 0, 1, 1, 1, 0}};
    ASSERT_TRUE(dib.Create(2, 2, 32, rows, true));
    VzBitmap b;
    ASSERT_TRUE(b.FromDib(dib));
    // The fourth byte is zero in all four pixels, so it is taken as unused and the picture becomes
    // opaque instead of invisible.
    EXPECT_EQ(b.Pixel(0, 0), 0xFF030201u);
    const uint8_t withAlpha[2][8] = {{1, 2, 3, 0x80, 4, 5, 6, 0}, {7, 8, 9, 0, 1, 1, 1, 0}};
    ASSERT_TRUE(dib.Create(2, 2, 32, withAlpha, true));
    ASSERT_TRUE(b.FromDib(dib));
    EXPECT_EQ(b.Pixel(0, 0), 0x80030201u);
    // One non-zero alpha byte is enough for the alpha to count everywhere, so this pixel keeps its
    // zero and stays clear.
    EXPECT_EQ(b.Pixel(1, 0), 0x00060504u);
}

TEST(Bitmap, PngFilesRoundTripAndBadFilesFail) {
    const VzBitmap picture = DcPatternedBitmap(9, 7);
    const std::filesystem::path dir = ScratchPath("vz_bitmap_png_test");
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "picture.png";
    ASSERT_TRUE(picture.SavePng(file.u16string()));
    VzBitmap back;
    ASSERT_TRUE(back.LoadImageFile(file.u16string()));
    EXPECT_TRUE(DcSameBitmap(back, picture));
    EXPECT_FALSE(back.LoadImageFile((dir / "missing.png").u16string()));
    EXPECT_FALSE(back.LoadImageFile(u""));
    {
        // The inner block closes the stream, so the bytes are on disk before the file is loaded.
        std::ofstream bad(dir / "bad.png", std::ios::binary);
        // The PNG signature is right and only what follows is not, so a check of the first bytes
        // alone would accept the file.
        bad << "\x89PNG\r\n\x1a\n this is not a picture";
    }
    EXPECT_FALSE(back.LoadImageFile((dir / "bad.png").u16string()));
    EXPECT_TRUE(DcSameBitmap(back, picture));  // a failed load leaves the picture as it was
    EXPECT_FALSE(VzBitmap().SavePng(file.u16string()));
    // Saving does not create a missing folder; it fails.
    EXPECT_FALSE(picture.SavePng((dir / "no such folder" / "x.png").u16string()));
    std::filesystem::remove_all(dir);
}

}  // namespace
