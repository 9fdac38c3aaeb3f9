// Which drawing rectangle lands on the printed sheet: the paper and its printable area for portrait and
// landscape sheets, offsets, scales and the refused scales.

#include <gtest/gtest.h>

#include <cmath>

#include "database/layout_page.h"
#include "view/view_page.h"

namespace {

struct PageCase {
    const char* name;
    bool landscape;
    double margin;         // all four margins
    double ox, oy, scale;  // offsets (paper units) and paper units per drawing unit
    VzDRect paper, printable;
};

VzPagePrintSettings Settings(double ox, double oy, double scale) {
    VzPagePrintSettings s;
    s.window = CGeLine{0.0, 0.0, 400.0, 297.0};  // left x 0, bottom y 0, top y 297
    s.offsetX = ox;
    s.offsetY = oy;
    s.scale = scale;
    return s;
}

void ExpectRect(const VzDRect& got, const VzDRect& want) {
    EXPECT_NEAR(got.x0, want.x0, 1e-9);
    EXPECT_NEAR(got.y0, want.y0, 1e-9);
    EXPECT_NEAR(got.x1, want.x1, 1e-9);
    EXPECT_NEAR(got.y1, want.y1, 1e-9);
}

// An A4 sheet (210 x 297). Portrait anchors at the print window's top-left corner (0, 297), landscape at its
// bottom-left corner (0, 0) with the sheet's width running along y.
TEST(PrintPageRectTest, PaperAndPrintableAreaAboutTheAnchorCorner) {
    const PageCase cases[] = {
        {"portrait", false, 10, 0, 0, 1, {-10, 10, 200, 307}, {0, 20, 190, 297}},
        {"landscape", true, 10, 0, 0, 1, {-10, -10, 287, 200}, {0, 0, 277, 190}},
        // Doubling the scale halves both rectangles about the same anchor corner.
        {"portrait, scale 2", false, 10, 0, 0, 2, {-5, 153.5, 100, 302}, {0, 158.5, 95, 297}},
        {"landscape, scale 2", true, 10, 0, 0, 2, {-5, -5, 143.5, 100}, {0, 0, 138.5, 95}},
        // Offsets move both by offset / scale: the x offset to the left and the y offset up in portrait...
        {"portrait, offsets", false, 0, 20, 30, 2, {-10, 163.5, 95, 312}, {-10, 163.5, 95, 312}},
        // ... and, turned a quarter, the x offset down and the y offset to the left in landscape.
        {"landscape, offsets", true, 0, 20, 30, 2, {-15, -10, 133.5, 95}, {-15, -10, 133.5, 95}},
        // With margins, offsets are measured from the sheet's edges, as the print places the area: an
        // offset inside the margin counts as the margin...
        {"portrait, offsets inside the margins", false, 10, 3, 3, 1, {-10, 10, 200, 307}, {0, 20, 190, 297}},
        // ... and a larger one puts the area that far from the edge, past the printable area's corner.
        {"portrait, margins and offsets", false, 10, 25, 30, 1, {-25, 30, 185, 327}, {-15, 40, 175, 317}},
        {"landscape, margins and offsets", true, 10, 25, 30, 1, {-30, -25, 267, 185}, {-20, -15, 257, 175}},
        // Margins wider than the sheet leave an inverted printable area, given with x0 <= x1, y0 <= y1.
        {"margins past the sheet", false, 150, 0, 0, 1, {-150, 150, 60, 447}, {-90, 297, 0, 300}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        VzPrinterPage page;
        page.landscape = c.landscape;
        page.marginLeft = page.marginRight = page.marginTop = page.marginBottom = c.margin;
        const VzPagePrintSettings s = Settings(c.ox, c.oy, c.scale);
        VzDRect paper, printable;
        ASSERT_TRUE(GetPrintPageRect(s, page, paper));
        ASSERT_TRUE(GetPrintableRect(s, page, printable));
        ExpectRect(paper, c.paper);
        ExpectRect(printable, c.printable);
    }
}

TEST(PrintPageRectTest, UnequalMarginsSitOnTheirSides) {
    VzPrinterPage page;
    page.marginLeft = 5;
    page.marginRight = 15;
    page.marginTop = 7;
    page.marginBottom = 20;
    VzDRect paper, printable;
    ASSERT_TRUE(GetPrintPageRect(Settings(0, 0, 1), page, paper));
    ASSERT_TRUE(GetPrintableRect(Settings(0, 0, 1), page, printable));
    // The printable area lies inside the paper by each margin on its own side.
    EXPECT_NEAR(printable.x0 - paper.x0, 5, 1e-9);
    EXPECT_NEAR(paper.x1 - printable.x1, 15, 1e-9);
    EXPECT_NEAR(paper.y1 - printable.y1, 7, 1e-9);
    EXPECT_NEAR(printable.y0 - paper.y0, 20, 1e-9);
}

TEST(PrintPageRectTest, ScalesThatAreNotAboveZeroAreRefused) {
    const VzPrinterPage page;
    for (double scale : {0.0, -1.0, double(NAN), double(INFINITY)}) {
        VzDRect out{1, 2, 3, 4};
        EXPECT_FALSE(GetPrintPageRect(Settings(0, 0, scale), page, out)) << scale;
        EXPECT_FALSE(GetPrintableRect(Settings(0, 0, scale), page, out)) << scale;
        EXPECT_EQ(out.x0, 1);  // untouched
        EXPECT_EQ(out.y1, 4);
    }
    // A scale so small that the sheet has no finite size in drawing units.
    VzDRect out;
    EXPECT_FALSE(GetPrintPageRect(Settings(0, 0, 1e-320), page, out));
}

}  // namespace
