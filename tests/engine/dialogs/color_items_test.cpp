// Colour values drawn as list items and grid cells.

#include <gtest/gtest.h>

#include "database/color_text.h"
#include "dialogs/color_items.h"
#include "platform/bitmap.h"
#include "platform/dc.h"

namespace {

// Draws one colour value at a time into a small grey bitmap and reads single pixels back, to fix
// the layout of list items and grid cells. Each case gives the value, which of the two drawing
// functions gets it and the colour expected inside the swatch. A second test checks the plain
// conversion to RGB, where no foreground colour is passed in.
struct ItemCase {
    uint32_t color;
    bool grid;
    COLORREF swatch;
};

TEST(ColorItemsTest, SwatchAndFrameSitAtTheLeftVerticallyCentred) {
    LoadDefaultPalette();
    const COLORREF foreground = RGB(0, 128, 255);
    const ItemCase cases[] = {
        {RGB(10, 20, 30), false, RGB(10, 20, 30)},
        {0x80000001u, false, RGB(255, 0, 0)},
        {0x80000007u, false, foreground},  // the view's foreground in lists
        {0x80000007u, true, RGB(255, 255, 255)},  // white in grids
        {kVzColorByLayerValue, false, RGB(255, 255, 255)},
        {kVzColorByBlockValue, true, RGB(255, 255, 255)},
        {kVzColorBackgroundValue, false, RGB(255, 255, 255)},
        {kVzColorByColorValue, false, RGB(255, 255, 255)},
        {0x800000FAu, true, GetPaletteEntry(250)},
    };
    for (const ItemCase& c : cases) {
        VzBitmap bitmap(100, 30, 0xFF808080u);
        VzDC dc(bitmap);
        const VzRect item{5, 4, 95, 24};  // y = 4 + (20 - 9) / 2 = 9
        if (c.grid)
            DrawColorGridCell(dc, item, c.color);
        else
            DrawColorListItem(dc, item, c.color, foreground);
        EXPECT_EQ(bitmap.PixelColor(5, 4), RGB(255, 255, 255)) << std::hex << c.color;
        EXPECT_EQ(bitmap.PixelColor(4, 4), RGB(128, 128, 128)) << "nothing outside the item";
        EXPECT_EQ(bitmap.PixelColor(7, 9), RGB(0, 0, 0)) << "the swatch's frame";
        // The frame spans x 7 to 16 and y 9 to 18: it starts at left + 2 = 7 and is 10 pixels long
        // each way, so (16, 18) is its last corner and (17, 9) is already background.
        EXPECT_EQ(bitmap.PixelColor(16, 18), RGB(0, 0, 0));
        EXPECT_EQ(bitmap.PixelColor(7, 8), RGB(255, 255, 255));
        EXPECT_EQ(bitmap.PixelColor(17, 9), RGB(255, 255, 255));
        EXPECT_EQ(bitmap.PixelColor(12, 14), c.swatch) << std::hex << c.color;
        // The text begins at left + 18.
        bool text = false;
        // Scans x from 5 + 18 = 23, clear of the swatch; one pixel that is not white is enough, so
        // the exact glyph shapes do not matter.
        for (int y = 6; y < 24; ++y)
            for (int x = 23; x < 60; ++x)
                text = text || bitmap.PixelColor(x, y) != RGB(255, 255, 255);
        EXPECT_TRUE(text);
    }
}

TEST(ColorItemsTest, DialogColoursResolveSpecialValuesToWhite) {
    LoadDefaultPalette();
    EXPECT_EQ(DialogColorRgb(RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(DialogColorRgb(0x80000003u), GetPaletteEntry(3));
    for (uint32_t special : {kVzColorByBlockValue, kVzColorByLayerValue, kVzColorByColorValue, kVzColorBackgroundValue,
                             kVzColorForegroundValue})
        EXPECT_EQ(DialogColorRgb(special), RGB(255, 255, 255));
}

}  // namespace
