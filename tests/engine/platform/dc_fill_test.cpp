/*
 * Checks which pixels filled figures paint and in what colour, by comparing small bitmaps with a
 * rule worked out pixel by pixel. The expected result comes from box arithmetic, from distance to
 * a centre, from symmetry, or from the same figure drawn a second time. Boxes are half-open
 * throughout, and a new device context starts with a black pen on a white bitmap. The raster
 * operation test relies on modes that undo themselves, so a pixel painted twice in one figure
 * shows up as an error. The last test runs an external Python script and fails if Python or
 * shapely is missing.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "dc_test_support.h"
#include "support/scratch_path.h"

namespace {

// One box as the caller passes it, and the half-open box of pixels it should cover once its
// corners are in order.
struct RectCase {
    VzRect given;  // as passed, possibly reversed
    VzRect pixels;
};

// Holds no state of its own; it exists to give each box its own test run.
class DcRectangleCoverage : public ::testing::TestWithParam<RectCase> {};

// Rectangle outlines exactly the pixels left .. right-1, top .. bottom-1 with the pen and fills the rest
// of them with the brush; FillRect covers the same pixels.
TEST_P(DcRectangleCoverage, OutlineAndInsideCoverTheHalfOpenBox) {
    const RectCase c = GetParam();
    VzBitmap bitmap(16, 16);
    VzDC dc(bitmap);
    dc.SelectBrush(DcBrushOf(RGB(255, 0, 0)));
    ASSERT_TRUE(dc.Rectangle(c.given.left, c.given.top, c.given.right, c.given.bottom));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool in = c.pixels.Contains(x, y);
            // The outer ring belongs to the pen. For {2, 3, 7, 9} that is 18 of the 5 x 6 = 30
            // pixels, leaving 3 x 4 for the brush. A box one or two pixels wide is all ring.
            const bool edge = in && (x == c.pixels.left || x == c.pixels.right - 1 || y == c.pixels.top ||
                                     y == c.pixels.bottom - 1);
            const COLORREF expected = edge ? RGB(0, 0, 0) : in ? RGB(255, 0, 0) : RGB(255, 255, 255);
            EXPECT_EQ(bitmap.PixelColor(x, y), expected) << x << "," << y;
        }
    VzBitmap filled(16, 16);
    VzDC df(filled);
    df.SetROP2(R2_XORPEN);  // FillRect copies its brush whatever the pen's mode
    df.FillRect(c.given, DcBrushOf(RGB(0, 0, 255)));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(filled.PixelColor(x, y), c.pixels.Contains(x, y) ? RGB(0, 0, 255) : RGB(255, 255, 255));
}

// Besides plain boxes: reversed corners, the full bitmap, a box hanging off the top left (whose
// left and top sides fall outside), boxes too thin to have an inside, and one of zero width that
// succeeds but paints nothing.
INSTANTIATE_TEST_SUITE_P(Boxes, DcRectangleCoverage,
                         ::testing::Values(RectCase{{2, 3, 7, 9}, {2, 3, 7, 9}}, RectCase{{7, 9, 2, 3}, {2, 3, 7, 9}},
                                           RectCase{{0, 0, 16, 16}, {0, 0, 16, 16}},
                                           RectCase{{-5, -5, 3, 4}, {-5, -5, 3, 4}},
                                           RectCase{{4, 4, 6, 6}, {4, 4, 6, 6}}, RectCase{{4, 4, 5, 9}, {4, 4, 5, 9}},
                                           RectCase{{4, 4, 4, 9}, {}}));

TEST(DcFill, RectangleWithoutPenFillsTheSameBox) {
    VzBitmap bitmap(8, 8);
    VzDC dc(bitmap);
    dc.SelectPen(DcPenOf(0, PS_NULL));
    dc.SelectBrush(DcBrushOf(RGB(0, 0, 0)));
    // With no pen the brush takes over the outline's pixels too: columns 1 to 4 and rows 2 to 3, 8
    // in all.
    dc.Rectangle(1, 2, 5, 4);
    EXPECT_EQ(DcPaintedBox(bitmap).left, 1);
    EXPECT_EQ(DcPaintedBox(bitmap).right, 5);
    EXPECT_EQ(DcPainted(bitmap).size(), 8u);
}

// A five-pointed star drawn through every second point overlaps itself around its centre: even-odd filling
// leaves the centre empty, non-zero winding fills it; the points are filled either way.
TEST(DcFill, StarCentreFollowsTheFillMode) {
    const VzPoint star[5] = {{20, 2}, {32, 36}, {3, 14}, {37, 14}, {8, 36}};
    for (int mode : {ALTERNATE, WINDING}) {
        VzBitmap bitmap(40, 40);
        VzDC dc(bitmap);
        dc.SelectPen(DcPenOf(0, PS_NULL));
        dc.SelectBrush(DcBrushOf(0));
        // The setter returns the previous mode, so this also shows that a new device context
        // starts with ALTERNATE.
        EXPECT_EQ(dc.SetPolyFillMode(mode), ALTERNATE);
        dc.SetPolyFillMode(mode);
        dc.Polygon(star, 5);
        // The outline goes round the centre twice. Two is even, so ALTERNATE leaves it empty; two
        // is not zero, so WINDING fills it.
        EXPECT_EQ(bitmap.Pixel(20, 20) == kDcBlack, mode == WINDING) << mode;
        EXPECT_EQ(bitmap.Pixel(20, 6), kDcBlack) << mode;   // top point
        EXPECT_EQ(bitmap.Pixel(8, 15), kDcBlack) << mode;   // left point
        EXPECT_EQ(bitmap.Pixel(2, 2), kDcWhite) << mode;
    }
}

TEST(DcFill, PolygonOutlineLiesOnTheBoundaryOfItsFill) {
    VzBitmap bitmap(12, 12);
    VzDC dc(bitmap);
    dc.SelectBrush(DcBrushOf(RGB(255, 0, 0)));
    const VzPoint diamond[4] = {{1, 5}, {5, 1}, {9, 5}, {5, 9}};
    dc.Polygon(diamond, 4);
    // Every filled pixel is surrounded by the outline: no brush outside the pen's diamond.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // Steps across plus steps down from the centre (5, 5). The corners are 4 away, and so
            // are the sides: (3, 3) gives 2 + 2 = 4, pen; (4, 3) gives 1 + 2 = 3, brush.
            const int d = std::abs(x - 5) + std::abs(y - 5);
            const COLORREF expected = d == 4 ? RGB(0, 0, 0) : d < 4 ? RGB(255, 0, 0) : RGB(255, 255, 255);
            EXPECT_EQ(bitmap.PixelColor(x, y), expected) << x << "," << y;
        }
}

// Each figure meets the raster operation once per pixel, so drawing it again with an exclusive-or mode
// gives back the picture; R2_NOT inverts every pixel of the figure exactly once.
TEST(DcFill, FiguresDrawnTwiceWithExclusiveOrRestoreThePicture) {
    // The drawing step is a plain function pointer, so the lambdas below can't capture anything;
    // whatever a figure needs must be set inside it or on the device context.
    struct Figure {
        const char* name;
        void (*draw)(VzDC&);
    };
    const Figure figures[] = {
        {"rectangle", [](VzDC& dc) { dc.Rectangle(2, 3, 13, 11); }},
        {"polygon", [](VzDC& dc) {
             const VzPoint p[6] = {{2, 2}, {13, 2}, {13, 7}, {8, 9}, {8, 13}, {2, 13}};
             dc.Polygon(p, 6);
         }},
        // Where sides cross, or meet at a sharp point, each side paints its own pixels: twice there.
        {"crossing polygon", [](VzDC& dc) {
             const VzPoint p[5] = {{8, 1}, {14, 12}, {1, 5}, {15, 5}, {2, 12}};
             dc.Polygon(p, 5);
         }},
        {"ellipse", [](VzDC& dc) { dc.Ellipse(1, 2, 14, 13); }},
        {"pie", [](VzDC& dc) { dc.Pie(1, 1, 15, 15, 15, 0, 0, 8); }},
        {"arc", [](VzDC& dc) { dc.Arc(1, 1, 15, 15, 15, 0, 0, 8); }},
        {"wide rectangle", [](VzDC& dc) {
             // Replaces the pen chosen by the loop. Because the figure does this itself, the
             // footprint and the second drawing get the same wide pen.
             dc.SelectPen(DcPenOf(RGB(0, 90, 0), PS_SOLID, 3));
             dc.Rectangle(3, 3, 12, 12);
         }},
        {"dashed polygon", [](VzDC& dc) {
             dc.SelectPen(DcPenOf(RGB(0, 90, 0), PS_DASHDOT));
             const VzPoint p[4] = {{1, 1}, {14, 2}, {12, 14}, {2, 11}};
             dc.Polygon(p, 4);
         }},
    };
    for (const Figure& f : figures)
        for (int rop : {R2_XORPEN, R2_NOTXORPEN, R2_NOT})
            for (int brush : {BS_SOLID, BS_HATCHED}) {
                // A patterned ground makes the modes work on many different colours, so a result
                // that is right just for white would not pass.
                VzBitmap bitmap = DcPatternedBitmap(16, 16);
                const VzBitmap before = bitmap;
                VzDC dc(bitmap);
                dc.SelectPen(DcPenOf(RGB(30, 60, 200)));
                dc.SelectBrush(DcBrushOf(RGB(200, 100, 7), brush, HS_DIAGCROSS));
                dc.SetBkColor(RGB(1, 2, 3));
                dc.SetROP2(rop);
                f.draw(dc);
                EXPECT_FALSE(DcSameBitmap(bitmap, before)) << f.name << " " << rop;
                // The crossing polygon is left out because a pixel inverted twice returns to its
                // old value, though the footprint still marks it as painted.
                if (rop == R2_NOT && std::string(f.name) != "crossing polygon") {
                    // Exactly the figure's pixels are inverted, each once (twice would undo it).
                    VzBitmap footprint(16, 16);
                    // Draws the same figure in the default copy mode on white; the pixels that are
                    // no longer white are the figure's shape.
                    VzDC df(footprint);
                    df.SelectPen(DcPenOf(RGB(30, 60, 200)));
                    df.SelectBrush(DcBrushOf(RGB(200, 100, 7), brush, HS_DIAGCROSS));
                    df.SetBkColor(RGB(1, 2, 3));  // gaps of hatches and dashes are painted too
                    f.draw(df);
                    for (int y = 0; y < 16; ++y)
                        for (int x = 0; x < 16; ++x) {
                            const uint32_t was = before.Pixel(x, y), now = bitmap.Pixel(x, y);
                            // The mask flips the three colour bytes and leaves the top byte alone:
                            // 0xFF203040 becomes 0xFFDFCFBF.
                            if (footprint.Pixel(x, y) != kDcWhite)
                                EXPECT_EQ(now, was ^ 0x00FFFFFFu) << f.name << " " << x << "," << y;
                            else
                                EXPECT_EQ(now, was) << f.name << " " << x << "," << y;
                        }
                }
                // Each of the three modes is its own inverse. With exclusive-or, for example, (d ^
                // p) ^ p = d, so the second drawing must bring back every pixel.
                f.draw(dc);
                EXPECT_TRUE(DcSameBitmap(bitmap, before)) << f.name << " " << rop << " " << brush;
            }
}

TEST(DcFill, HatchesRepeatEveryEightPixelsFromTheBitmapOrigin) {
    // Counts through the hatch styles as consecutive numbers from 0 to 5, which also lets the
    // style index perTile below.
    for (int hatch = HS_HORIZONTAL; hatch <= HS_DIAGCROSS; ++hatch) {
        VzBitmap bitmap(24, 24);
        VzDC dc(bitmap);
        dc.SetBkMode(TRANSPARENT);
        dc.FillRect(VzRect{0, 0, 24, 24}, DcBrushOf(RGB(0, 0, 0), BS_HATCHED, hatch));
        VzBitmap shifted(24, 24);
        VzDC ds(shifted);
        ds.SetBkMode(TRANSPARENT);
        ds.SetViewportOrg(3, 5);  // the pattern stays on the bitmap's grid, not the drawing's
        // Under the origin (3, 5) this box lands on the same bitmap pixels, 0 to 23 both ways, so
        // a difference could come just from the pattern moving.
        ds.FillRect(VzRect{-3, -5, 21, 19}, DcBrushOf(RGB(0, 0, 0), BS_HATCHED, hatch));
        EXPECT_TRUE(DcSameBitmap(bitmap, shifted)) << hatch;
        int lines = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // The loops stop at 16 so that x + 8 and y + 8 stay inside the 24 pixel bitmap.
                EXPECT_EQ(bitmap.Pixel(x, y), bitmap.Pixel(x + 8, y)) << hatch;
                EXPECT_EQ(bitmap.Pixel(x, y), bitmap.Pixel(x, y + 8)) << hatch;
                lines += bitmap.Pixel(x, y) == kDcBlack;
            }
        // Indexed by style. The upright cross shares one pixel, 8 + 8 - 1 = 15. The diagonals x =
        // y and x + y = 7 never meet on a whole pixel, so they keep 16.
        const int perTile[] = {8, 8, 8, 8, 15, 16};  // one line, or two crossing lines
        // The 16 x 16 area counted above holds four 8 x 8 tiles.
        EXPECT_EQ(lines, 4 * perTile[hatch]) << hatch;
    }
    // Horizontal lines run along rows, vertical ones down columns, and the diagonals lean as named.
    VzBitmap h(8, 8), v(8, 8), f(8, 8), b(8, 8);
    for (auto [bm, hatch] : {std::pair<VzBitmap*, int>{&h, HS_HORIZONTAL}, {&v, HS_VERTICAL}, {&f, HS_FDIAGONAL},
                             {&b, HS_BDIAGONAL}}) {
        VzDC dc(*bm);
        dc.SetBkMode(TRANSPARENT);
        dc.FillRect(VzRect{0, 0, 8, 8}, DcBrushOf(0, BS_HATCHED, hatch));
    }
    EXPECT_EQ(DcPaintedBox(h).Height(), 1);
    EXPECT_EQ(DcPaintedBox(v).Width(), 1);
    // Rows count downward, so this diagonal falls from the top left to the bottom right, and the
    // other one rises from the bottom left.
    EXPECT_EQ(f.Pixel(0, 0), kDcBlack);
    EXPECT_EQ(f.Pixel(7, 7), kDcBlack);
    EXPECT_EQ(b.Pixel(7, 0), kDcBlack);
    EXPECT_EQ(b.Pixel(0, 7), kDcBlack);
}

TEST(DcFill, OpaqueHatchPaintsItsGapsInTheBackgroundColour) {
    VzBitmap bitmap(8, 8);
    VzDC dc(bitmap);
    dc.SetBkColor(RGB(0, 255, 0));
    dc.SetBkMode(OPAQUE);
    dc.FillRect(VzRect{0, 0, 8, 8}, DcBrushOf(RGB(0, 0, 255), BS_HATCHED, HS_HORIZONTAL));
    int lines = 0, gaps = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            lines += bitmap.PixelColor(x, y) == RGB(0, 0, 255);
            gaps += bitmap.PixelColor(x, y) == RGB(0, 255, 0);
        }
    // One row of 8 in the brush colour and seven rows, 56 pixels, in the background colour add up
    // to all 64, so no pixel is left white.
    EXPECT_EQ(lines, 8);
    EXPECT_EQ(gaps, 56);
}

TEST(DcFill, EllipseTouchesEveryEdgeOfItsBoxSymmetrically) {
    // An odd-sized box, a square, one just two pixels high and one a single pixel wide, where a
    // curve has hardly any room.
    for (const VzRect box : {VzRect{2, 3, 15, 12}, VzRect{1, 1, 9, 9}, VzRect{4, 4, 11, 6}, VzRect{5, 2, 6, 14}}) {
        VzBitmap bitmap(16, 16);
        VzDC dc(bitmap);
        dc.SelectBrush(DcBrushOf(RGB(255, 0, 0)));
        dc.Ellipse(box.left, box.top, box.right, box.bottom);
        const VzRect painted = DcPaintedBox(bitmap);
        EXPECT_EQ(painted.left, box.left);
        EXPECT_EQ(painted.top, box.top);
        EXPECT_EQ(painted.right, box.right);
        EXPECT_EQ(painted.bottom, box.bottom);
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) {
                // The mirrored pixel within the half-open box: for columns 2 to 14, x = 2 pairs
                // with 2 + 15 - 1 - 2 = 14.
                const int mx = box.left + box.right - 1 - x, my = box.top + box.bottom - 1 - y;
                EXPECT_EQ(bitmap.Pixel(x, y), bitmap.Pixel(mx, y));
                EXPECT_EQ(bitmap.Pixel(x, y), bitmap.Pixel(x, my));
            }
    }
}

TEST(DcFill, HugeFiguresAreCutToTheBitmap) {
    VzBitmap bitmap(32, 32);
    VzDC dc(bitmap);
    dc.SelectBrush(DcBrushOf(0));
    // Each coordinate fits in 32 bits, but the 4000000000 between two corners does not fit in a
    // signed 32-bit integer, so edge arithmetic needs a wider type. The bitmap lies well inside
    // the triangle, so all of it must turn black.
    const VzPoint huge[3] = {{-2000000000, -2000000000}, {2000000000, -2000000000}, {0, 2000000000}};
    dc.Polygon(huge, 3);
    EXPECT_EQ(DcPainted(bitmap).size(), 32u * 32u);
    VzBitmap e(32, 32);
    VzDC de(e);
    de.SelectBrush(DcBrushOf(0));
    de.Ellipse(-100000000, -100000000, 100000000, 100000000);
    EXPECT_EQ(DcPainted(e).size(), 32u * 32u);
}

// The filled pixels of an irregular polygon are exactly the pixel points that an independent geometry
// library puts inside it (points on its boundary aside).
TEST(DcFill, PolygonFillAgreesWithShapely) {
    if (!std::filesystem::exists(VZ_TEST_SYSTEM_PYTHON))
        GTEST_FAIL() << "no system Python";
    // The outline turns inward in several places, so many rows cross it more than twice and the
    // fill has to leave gaps.
    const VzPoint poly[10] = {{3, 4},   {30, 2},  {44, 19}, {37, 23}, {45, 41},
                              {21, 33}, {12, 46}, {15, 25}, {2, 30},  {9, 16}};
    VzBitmap bitmap(48, 48);
    VzDC dc(bitmap);
    dc.SelectPen(DcPenOf(0, PS_NULL));
    dc.SelectBrush(DcBrushOf(0));
    dc.Polygon(poly, 10);

    const std::filesystem::path script = ScratchPath("vz_dc_fill_shapely.py");
    {
        // The enclosing block closes the stream, so the script is fully written before Python
        // reads it.
        std::ofstream out(script);
        out << "from shapely.geometry import Polygon, Point\n"
               "p = Polygon([";
        for (const VzPoint& v : poly)
            out << "(" << v.x << "," << v.y << "),";
        // The script prints twice the area first, since whole-number corners make that a whole
        // number, then 48 rows of 48 marks: '#' inside, '.' outside, '?' on the boundary.
        out << "])\n"
               "print(int(p.area * 2))\n"
               "for y in range(48):\n"
               "    print(''.join('?' if p.boundary.distance(Point(x, y)) < 1e-9 else ('#' if p.contains(Point(x, y)) "
               "else '.') for x in range(48)))\n";
    }
    const std::string command = std::string(VZ_TEST_SYSTEM_PYTHON) + " '" + script.string() + "' 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char chunk[4096];
    size_t n;
    // Reads to the end of the output before pclose waits for the command, so the child can't stall
    // on a full pipe.
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        output.append(chunk, n);
    const int status = ::pclose(pipe);
    std::filesystem::remove(script);
    // A failed import ends Python with a non-zero status, and the test then fails instead of being
    // skipped.
    if (status != 0)
        GTEST_FAIL() << "shapely is not available";
    std::istringstream lines(output);
    int doubleArea = 0;
    lines >> doubleArea;
    std::string row;
    // Reading the number stops before its line break; this takes the rest of that line so the loop
    // starts at row 0.
    std::getline(lines, row);
    int filled = 0, checked = 0;
    for (int y = 0; y < 48; ++y) {
        ASSERT_TRUE(std::getline(lines, row));
        ASSERT_EQ(row.size(), 48u);
        for (int x = 0; x < 48; ++x) {
            const bool painted = bitmap.Pixel(x, y) == kDcBlack;
            // Counts boundary pixels as well, because the area check at the end needs the whole
            // fill.
            filled += painted;
            if (row[static_cast<size_t>(x)] == '?')
                continue;
            ++checked;
            EXPECT_EQ(painted, row[static_cast<size_t>(x)] == '#') << x << "," << y;
        }
    }
    // Guards against a comparison that skipped too much: over 2000 of the 48 x 48 = 2304 points
    // must have been compared.
    EXPECT_GT(checked, 2000);
    // The doubled area is 2113, so the fill should be about 1056.5 pixels. The 8 percent margin,
    // roughly 85, allows for the boundary pixels skipped above.
    EXPECT_NEAR(filled, doubleArea / 2.0, doubleArea / 2.0 * 0.08);
}

}  // namespace
