// The underlays of a view as they land on its pixels: the paper sheet, the drawing grid's lines and dots at
// the grid step's pixels (and nothing when the grid is too dense), the drawing limits, rubber-sheet grid
// objects; a picture of a sheet with its grid for people to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/drawing_aids.h"
#include "gui_support/screenshots.h"
#include "database/qy_dib.h"
#include "foundation/geometry/polygon_list.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "view/view_settings.h"
#include "platform/window.h"
#include "foundation/geometry/rubber_sheet.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "view/view_window.h"
#include "support/cpu_time.h"

namespace view_grid_paper {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;

// A view without a window, 200 x 200 pixels over the drawing square 0..100 (half a unit per pixel).
struct GridView : ::testing::Test {
    VzWindow view;
    VzBitmap picture{200, 200, VzBitmap::FromColor(kWhite)};
    void SetUp() override {
        ASSERT_TRUE(view.SetClientSize(200, 200, false));
        ASSERT_TRUE(view.ZoomWindow(VzDRect{0, 0, 100, 100}, true));
        ASSERT_DOUBLE_EQ(view.UnitsPerPixel(), 0.5);
    }
    VzGridPrm& Grid() { return view.Settings().ownAids.grid; }
    COLORREF At(double x, double y) const {
        const VzPixelPoint p = view.DrawingToPixel(x, y);
        return picture.PixelColor(p.x, p.y);
    }
    int CountNot(COLORREF color) const {
        int n = 0;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                n += picture.PixelColor(x, y) != color;
        return n;
    }
    void Save(const char* name) const {
        if (const char* folder = std::getenv("VZ_SCREENSHOT_DIR")) {
            const std::string path = std::string(folder) + "/" + name + ".png";
            picture.SavePng(std::u16string(path.begin(), path.end()));
        }
    }
};

TEST_F(GridView, DotsSitAtTheStepsPixelsAndBoldPositionsGetCrosses) {
    Grid().stepX = Grid().stepY = 10;  // exactly 20 pixels: still drawn
    Grid().boldStepX = Grid().boldStepY = 5;
    VzDC dc(picture);
    view.DrawGridDots(dc);
    EXPECT_EQ(At(10, 10), kBlack);
    EXPECT_EQ(At(30, 70), kBlack);
    EXPECT_EQ(At(15, 10), kWhite);
    // Bold position (50, 50): the ordinary dot and the four pixels around it.
    const VzPixelPoint b = view.DrawingToPixel(50, 50);
    for (auto [dx, dy] : {std::pair{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}})
        EXPECT_EQ(picture.PixelColor(b.x + dx, b.y + dy), kBlack) << dx << "," << dy;
    EXPECT_EQ(picture.PixelColor(b.x + 1, b.y + 1), kWhite);
    // 9 x 9 dots strictly inside the view and the 4 pixels around the one bold position inside it.
    EXPECT_EQ(CountNot(kWhite), 81 + 4);
    // The raster operation of the surface is as before.
    EXPECT_EQ(dc.SetROP2(R2_COPYPEN), R2_COPYPEN);
}

TEST_F(GridView, DensityDecidesWhichPassesShow) {
    struct Case {
        double unitsPerPixel;
        bool ordinaryShown;  // the ordinary line y = 10 between two vertical lines
        bool boldShown;
    };
    const Case cases[] = {
        {0.5, true, true},    // step 20 pixels: ordinary and bold
        {0.51, false, true},  // step below 20 pixels: only the bold positions, in the ordinary pen
        {2.6, false, false},  // bold spacing below 20 pixels too: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unitsPerPixel);
        view.ZoomCenterScale(50, 50, c.unitsPerPixel);
        picture.Fill(VzBitmap::FromColor(kWhite));
        Grid().stepX = Grid().stepY = 10;
        Grid().boldStepX = Grid().boldStepY = 5;
        Grid().lineColor = 0x00FF00;
        Grid().boldColor = 0x0000FF;
        VzDC dc(picture);
        const VzPen before{PS_DASH, 3, 0x123456};
        dc.SelectPen(before);
        view.DrawGridLines(dc);
        EXPECT_EQ(At(15, 10), c.ordinaryShown ? 0x00FF00u : kWhite);
        const VzPixelPoint bold = view.DrawingToPixel(50, 50);
        const COLORREF boldPixel = picture.PixelColor(bold.x + 3, bold.y);
        if (!c.boldShown) {
            EXPECT_EQ(CountNot(kWhite), 0);
        } else {
            // A bold pass draws in the bold colour; bold positions alone use the ordinary pen.
            EXPECT_EQ(boldPixel, c.ordinaryShown ? 0x0000FFu : 0x00FF00u);
        }
        const VzPen after = dc.CurrentPen();
        EXPECT_EQ(after.style, before.style);
        EXPECT_EQ(after.width, before.width);
        EXPECT_EQ(after.color, before.color);
    }
}

TEST_F(GridView, FirstLineLiesAtOrBelowTheAreaWithTheOriginAboveIt) {
    Grid().originX = Grid().originY = 93;  // above the area's minimum 0: lines at 3, 13, ... 93
    Grid().stepX = Grid().stepY = 10;
    Grid().lineColor = 0x00FF00;
    VzDC dc(picture);
    view.DrawGridLines(dc);
    EXPECT_EQ(At(50, 3), 0x00FF00u);
    EXPECT_EQ(At(3, 50), 0x00FF00u);
    EXPECT_EQ(At(50, 8), kWhite);
    // Dots start at the last position not above the minimum, 3.
    picture.Fill(VzBitmap::FromColor(kWhite));
    view.DrawGridDots(dc);
    EXPECT_EQ(At(3, 3), kBlack);
    EXPECT_EQ(At(93, 93), kBlack);
}

TEST_F(GridView, HugeCoordinatesAtTheFinestScaleFinishAndStayInTheView) {
    ASSERT_TRUE(view.SetMinScale(1e-10));
    view.ZoomCenterScale(1e9, -1e9, 1e-10);
    Grid().originX = Grid().originY = 0;
    Grid().stepX = Grid().stepY = 2e-9;  // 20 pixels, far below the spacing of doubles at 1e9
    const double start = cpu_time::ThreadSeconds();  // processor time, which a busy machine does not lengthen
    VzDC dc(picture);
    view.DrawGridLines(dc);
    view.DrawGridDots(dc);
    // A sheet whose corners map billions of pixels away covers the view in the paper colour.
    view.SetPaperPosition(-1e9, -2e9);
    view.SetPaperSize(4e9, 4e9);
    view.ShowPaper(true);
    view.paperColor_ = 0x00FFFF;
    view.paperOutlineColor_ = 0x00FFFF;
    EXPECT_TRUE(view.DrawPaper(dc));
    EXPECT_EQ(picture.PixelColor(100, 100), 0x00FFFFu);
    EXPECT_LT(cpu_time::ThreadSeconds() - start, 5.0);
}

TEST_F(GridView, PaperSheetFillsThePagesPixelsInThePaperColours) {
    view.ZoomWindow(VzDRect{-20, -20, 280, 280}, true);  // 1.5 units per pixel
    view.SetPaperSizeById(5, true);                      // A4 landscape: 297 x 210
    view.SetPaperPosition(-10, -10);
    view.paperColor_ = 0xE0E0E0;
    view.paperOutlineColor_ = 0x0000FF;
    VzDC dc(picture);
    EXPECT_FALSE(view.DrawPaper(dc)) << "no sheet before the paper is shown";
    EXPECT_EQ(CountNot(kWhite), 0);
    view.ShowPaper(true);
    view.Settings().paper = false;
    EXPECT_FALSE(view.DrawPaper(dc)) << "the paper switch hides the sheet";
    view.Settings().paper = true;
    ASSERT_TRUE(view.DrawPaper(dc));
    const VzDRect page = view.PageRect();
    EXPECT_DOUBLE_EQ(page.x0, -10);
    EXPECT_DOUBLE_EQ(page.x1, 287);
    EXPECT_DOUBLE_EQ(page.y1, 200);
    const VzPixelPoint a = view.DrawingToPixel(page.x0, page.y1), b = view.DrawingToPixel(page.x1, page.y0);
    EXPECT_EQ(picture.PixelColor(a.x, a.y), 0x0000FFu);           // outline at the top-left corner
    EXPECT_EQ(picture.PixelColor(a.x, (a.y + b.y) / 2), 0x0000FFu);  // left edge
    EXPECT_EQ(picture.PixelColor(a.x + 5, a.y + 5), 0xE0E0E0u);      // inside
    EXPECT_EQ(picture.PixelColor(a.x - 1, a.y + 5), kWhite);         // outside on the left
    EXPECT_EQ(picture.PixelColor(a.x + 5, a.y - 1), kWhite);         // above
    if (b.x + 1 < 200) {
        EXPECT_EQ(picture.PixelColor(b.x + 1, b.y - 5), kWhite);
    }
}

TEST_F(GridView, SheetWithoutItsSwitchLeavesLinesOverTheViewAndDotsOnTheSheet) {
    view.SetPaperSizeById(5, false);  // 210 x 297 from (20, 20): covers the upper right of the view
    view.SetPaperPosition(20, 20);
    view.ShowPaper(true);
    view.Settings().paper = false;
    Grid().stepX = Grid().stepY = 10;
    Grid().lineColor = 0x00FF00;
    VzDC dc(picture);
    EXPECT_FALSE(view.DrawPaper(dc));
    view.DrawGridLines(dc);
    EXPECT_EQ(At(50, 10), 0x00FF00u);  // below the sheet: lines cover the whole view
    picture.Fill(VzBitmap::FromColor(kWhite));
    view.DrawGridDots(dc);
    EXPECT_EQ(At(10, 10), kWhite);  // off the sheet
    EXPECT_EQ(At(30, 30), kBlack);  // on it
}

TEST_F(GridView, GridObjectMeshNodeDotsAndLabelsFollowTheCellSize) {
    VzGridObject grid;
    ASSERT_TRUE(grid.Set(10, 10, 80, 20, 10, 2));  // 10 columns of 8 units, 2 rows of 10 units
    struct Case {
        double unitsPerPixel;
        bool dots, labels;
    };
    // Cells of 8 x 10 units: diagonal 12.8; 0.4 gives 32 pixels, 0.1 gives 128 pixels.
    const Case cases[] = {{0.5, false, false}, {0.4, true, false}, {0.1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unitsPerPixel);
        view.ZoomCenterScale(12, 12, c.unitsPerPixel);
        picture.Fill(VzBitmap::FromColor(kWhite));
        VzDC dc(picture);
        view.DrawGrid(dc, &grid, false, 0x00FF00, 0x0000FF);
        EXPECT_EQ(At(14, 10), 0x00FF00u);  // along the first row
        EXPECT_EQ(At(10, 15), 0x00FF00u);  // along the first column
        const VzPixelPoint node = view.DrawingToPixel(18, 20);
        EXPECT_EQ(picture.PixelColor(node.x + 1, node.y + 1) == 0x0000FF, c.dots);
        int labelPixels = 0;
        for (int y = node.y - 18; y < node.y - 4; ++y)
            for (int x = node.x + 5; x < node.x + 30; ++x)
                labelPixels += picture.PixelColor(x, y) == 0x0000FF;
        EXPECT_EQ(labelPixels > 0, c.labels);
    }
    // An undefined grid draws nothing.
    VzGridObject empty;
    picture.Fill(VzBitmap::FromColor(kWhite));
    VzDC dc(picture);
    view.DrawGrid(dc, &empty, true, 0, 0);
    EXPECT_EQ(CountNot(kWhite), 0);
}

TEST_F(GridView, LayoutSheetWithGridPicture) {
    // A sheet on a grey layout background with its grid, for people to look at.
    view.ZoomWindow(VzDRect{-30, -30, 330, 330}, true);
    picture.Fill(VzBitmap::FromColor(0x808080));
    view.SetPaperSizeById(5, true);
    view.ShowPaper(true);
    view.paperColor_ = kWhite;
    view.paperOutlineColor_ = kBlack;
    Grid().stepX = Grid().stepY = 10;
    Grid().boldStepX = Grid().boldStepY = 5;
    VzDC dc(picture);
    ASSERT_TRUE(view.DrawPaper(dc));
    view.DrawGridLines(dc);
    view.DrawGridDots(dc);
    Save("layout_sheet_grid");
    EXPECT_EQ(At(125, 125), kWhite);
}

// A view whose render draws the underlays in the order of a render pass: sheet, grid lines, limits, then
// (with nothing drawn between) the grid dots.
class UnderlayView : public VzWindow {
protected:
    void OnRender(VzDC& dc) override {
        DrawPaper(dc);
        if (GridSettings().show)
            DrawGridLines(dc);
        FillLimitsRect(dc);
        DrawGrid(dc);
        if (GridSettings().show)
            DrawGridDots(dc);
    }
};

struct UnderlayWindow : ::testing::Test {
    VzDrawing drawing;
    UnderlayView* view = nullptr;
    HWND host = nullptr;
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        drawing.ResetToDefaults();
        host = TestMakeHostWidget(640, 480);
        ASSERT_NE(host, nullptr);
        view = new UnderlayView;
        ASSERT_TRUE(view->Open(host, VzWindow::kStyleLayoutTabs | VzWindow::kStyleRulers, 0, 0, 640, 480));
    }
    void TearDown() override {
        if (view)
            VzWindow::Delete(view);
        if (host)
            TestDestroyHostWidget(host);
    }
    VzBitmap Grab() {
        view->Redraw();
        VzBitmap picture;
        EXPECT_TRUE(GrabWindow(view->Window(), picture));
        return picture;
    }
};

TEST_F(UnderlayWindow, LayoutShowsItsSheetWithTheGrid) {
    VzDbBlock* layout = drawing.Blocks().AddLayout(u"Sheet");
    ASSERT_NE(layout, nullptr);
    drawing.grid.show = 1;
    drawing.grid.stepX = drawing.grid.stepY = 20;
    drawing.grid.boldStepX = drawing.grid.boldStepY = 5;
    ASSERT_TRUE(view->SetBlock(layout, true));
    view->ZoomPage();
    view->ZoomByFactor(1 / 1.3, false, 0, 0);
    ASSERT_TRUE(view->PaperEnabled());
    const VzBitmap picture = Grab();
    SaveScreenshot(view->Window(), "layout_sheet_with_grid");
    // The sheet's middle (off the grid lines) is in the paper colour; the background around the sheet
    // is the layout background.
    const VzDRect page = view->PageRect();
    const VzPixelPoint inside = view->DrawingToPixel(page.x0 + 3, page.y0 + 3);
    EXPECT_EQ(picture.PixelColor(inside.x, inside.y), view->paperColor_);
    const VzPixelPoint outside = view->DrawingToPixel(page.x0 - 3, page.y0 + 3);
    if (view->PtInClient(outside)) {
        EXPECT_EQ(picture.PixelColor(outside.x, outside.y), view->BackgroundColor());
    }
}

TEST_F(UnderlayWindow, ModelSpaceFillsItsLimitsInTheLimitsColour) {
    drawing.rectSnap.show = 1;
    drawing.rectSnap.left = 10;
    drawing.rectSnap.bottom = 10;
    drawing.rectSnap.right = 60;
    drawing.rectSnap.top = 40;
    drawing.rectSnap.modelColor = 0x3050A0;
    ASSERT_TRUE(view->SetBlock(drawing.ModelSpace(), true));
    view->ZoomWindow(VzDRect{0, 0, 100, 100}, true);
    const VzBitmap picture = Grab();
    SaveScreenshot(view->Window(), "model_space_limits");
    const VzPixelPoint in = view->DrawingToPixel(35, 25), out = view->DrawingToPixel(80, 25);
    EXPECT_EQ(picture.PixelColor(in.x, in.y), 0x3050A0u);
    EXPECT_EQ(picture.PixelColor(out.x, out.y), view->BackgroundColor());
    drawing.rectSnap.show = 0;
    EXPECT_EQ(Grab().PixelColor(in.x, in.y), view->BackgroundColor());
}

TEST_F(UnderlayWindow, DragPanningShowsPicturesAsFramesAndSkipsFills) {
    // A plain view over the whole host, so that the middle button lands on it.
    VzWindow::Delete(view);
    view = new UnderlayView;
    ASSERT_TRUE(view->Open(host, 0, 0, 0, 640, 480));
    ASSERT_TRUE(view->SetBlock(drawing.ModelSpace(), true));
    view->ZoomWindow(VzDRect{0, 0, 100, 100}, true);
    CQyDib red;
    std::vector<uint8_t> pixels(4 * 4 * 4, 0);
    for (size_t i = 0; i < pixels.size(); i += 4)
        pixels[i + 2] = 0xFF, pixels[i + 3] = 0xFF;
    ASSERT_TRUE(red.Create(4, 4, 32, pixels.data(), false));
    PolygonList list;
    const CGePoint square[4] = {{60, 60}, {90, 60}, {90, 90}, {60, 90}};
    AddPointsPolygon(list, square, 4, true, 0);
    const VzPixelPoint picture = view->DrawingToPixel(30, 30), fill = view->DrawingToPixel(75, 75);
    auto draw = [&](VzBitmap& target) {
        target.Fill(VzBitmap::FromColor(kWhite));
        VzDC dc(target);
        dc.SelectBrush(VzBrush{BS_SOLID, HS_HORIZONTAL, 0x00FF00});
        view->PaintImageBox(dc, red, 10, 10, 50, 50);
        view->PaintMpgonFilled(dc, list, true, false);
    };
    VzBitmap still(640, 480);
    draw(still);
    EXPECT_EQ(still.PixelColor(picture.x, picture.y), 0x0000FFu);
    EXPECT_EQ(still.PixelColor(fill.x, fill.y), 0x00FF00u);

    EngineViewGlobals().panImageFrames = true;
    ASSERT_TRUE(TestMouse(view->Window(), WM_MBUTTONDOWN, 100, 50, MK_MBUTTON));
    ASSERT_TRUE(view->IsPanning());
    VzBitmap panning(640, 480);
    draw(panning);
    ReleaseCapture();
    EngineViewGlobals().Reset();
    int red_pixels = 0, lines = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            red_pixels += panning.PixelColor(x, y) == 0x0000FF;
            lines += panning.PixelColor(x, y) == kBlack;
        }
    EXPECT_EQ(red_pixels, 0) << "the picture's pixels are left out while panning";
    EXPECT_GT(lines, 4 * 40) << "its outline and placeholder lines show instead";
    EXPECT_EQ(panning.PixelColor(fill.x, fill.y), kWhite) << "fills are skipped, outlines stay";
    const VzPixelPoint edge = view->DrawingToPixel(60, 75);
    EXPECT_EQ(panning.PixelColor(edge.x, edge.y), kBlack);
}

}  // namespace view_grid_paper
