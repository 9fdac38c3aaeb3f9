// Print preview and printing from a view: the three preview frames where the page rectangles put them,
// the caption above the sheet, the blink (the frames drawn inverted), entering and leaving the preview, and
// a print from the preview that leaves it with the view's mapping as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "api/vizenta.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/qy_dib.h"
#include "entities/linear/line.h"
#include "foundation/utf_convert.h"
#include "gui_support/gui_environment.h"
#include "gui_support/screenshots.h"
#include "hosted_view_test.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/gui_app.h"
#include "platform/printer.h"
#include "support/command_output.h"
#include "support/scratch_path.h"
#include "view/view_page.h"
#include "view/view_print_settings.h"
#include "view/view_window.h"
#include "windowless_view.h"

namespace print_preview_test {

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);

// Parameters whose frames fit a 400 x 400 view at one unit a pixel (drawing (x, y) at pixel (x, 400 - y)):
// margins 10, offsets 20 and 30 from the sheet's edges, scale 1, A4 portrait. The sheet is x 30..240,
// y 83..380; the printable area x 40..230, y 93..370; the print area x 50..150, y 200..350.
void SetPreviewParameters(VzPagePrintSettings& p) {
    p.window = CGeLine{50, 200, 150, 350};
    p.offsetX = 20;
    p.offsetY = 30;
    p.scale = 1;
}

void SetPrinterPage() {
    VzPrinterPage& page = EnginePrinterPage();
    page.Reset();
    page.marginLeft = page.marginRight = page.marginTop = page.marginBottom = 10;
}

class PrintPreviewTest : public HostedViewTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        InstallDefaultTestResponder();
        drawing_.ResetToDefaults();
        model_ = drawing_.ModelSpace();
        model_->AddLine({60, 250}, {140, 300})->color = 0;
        SetPrinterPage();
    }
    void TearDown() override {
        HostedViewTest::TearDown();
        PrinterRelease();
        EnginePrintSettings().Reset();
        for (const auto& f : files_)
            std::filesystem::remove(f);
    }
    VzDrawing drawing_;
    VzDbBlock* model_ = nullptr;
    std::vector<std::filesystem::path> files_;
};

TEST_F(PrintPreviewTest, FramesLieWhereThePageRectanglesPutThem) {
    VzWindow view;
    ASSERT_TRUE(ShowWindowless(view, model_, 400));
    SetPreviewParameters(view.PrintParams());
    VzBitmap picture(400, 400, 0xFFFFFFFFu);
    VzDC dc(picture);
    view.DrawPrintPreview(dc, true);
    if (const char* dir = std::getenv("VZ_SCREENSHOT_DIR"))
        picture.SavePng(FromUtf8(std::string(dir) + "/print_preview_frames.png"));

    struct Case {
        const char* what;
        COLORREF color;
        int x0, y0, x1, y1;  // a band of pixels across one edge
        bool present;
    };
    const Case cases[] = {
        // The sheet's left edge at x 30 (3 pixels wide), its top edge at row 400 - 380 = 20.
        {"sheet left", kRed, 28, 100, 33, 300, true},
        {"sheet top", kRed, 60, 18, 220, 23, true},
        {"sheet bottom", kRed, 60, 315, 220, 320, true},
        // The printable area's left edge at x 40, dotted: some green, not a full line.
        {"printable left", kGreen, 39, 100, 42, 300, true},
        {"printable top", kGreen, 60, 29, 220, 32, true},
        // The print area's left edge at x 50, top at row 50, bottom at row 200.
        {"print area left", kBlue, 49, 60, 52, 190, true},
        {"print area top", kBlue, 60, 49, 140, 52, true},
        {"print area bottom", kBlue, 60, 199, 140, 202, true},
        // Nothing of the frames inside the print area or beyond the sheet.
        {"inside the print area", kBlue, 60, 60, 140, 190, false},
        {"right of the sheet", kRed, 245, 0, 400, 400, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int n = CountColor(picture, c.color, c.x0, c.y0, c.x1, c.y1);
        if (c.present)
            EXPECT_GT(n, 20);
        else
            EXPECT_EQ(n, 0);
    }
    // Dotted: the green edge has gaps.
    EXPECT_LT(CountColor(picture, kGreen, 39, 100, 42, 300), 200 * 2);
    // The caption: black on white, centred over the sheet (x 135), its bottom 5 pixels above the sheet's
    // top edge (row 20).
    int left = 400, right = -1;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 400; ++x)
            if (picture.PixelColor(x, y) == RGB(0, 0, 0)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GT(right - left, 100);
    EXPECT_NEAR((left + right + 1) / 2.0, 135, 3);
    EXPECT_EQ(CountColor(picture, RGB(0, 0, 0), 0, 16, 400, 19), 0);
}

TEST_F(PrintPreviewTest, BlinkDrawsTheFramesInvertedWithoutTheCaption) {
    VzWindow view;
    ASSERT_TRUE(ShowWindowless(view, model_, 400));
    SetPreviewParameters(view.PrintParams());
    VzBitmap picture(400, 400, 0xFFFFFFFFu);
    VzDC dc(picture);
    view.DrawPrintPreview(dc, true);
    const int black = CountColor(picture, RGB(0, 0, 0), 0, 0, 400, 20);
    view.DrawPrintPreview(dc, false);
    // Drawn over themselves with the inverted mix the frames turn white; the caption stays as it was.
    EXPECT_EQ(CountColor(picture, kRed, 0, 0, 400, 400), 0);
    EXPECT_EQ(CountColor(picture, kBlue, 0, 0, 400, 400), 0);
    EXPECT_EQ(CountColor(picture, RGB(0, 0, 0), 0, 0, 400, 20), black);
}

TEST_F(PrintPreviewTest, HostedPreviewShowsTheSheetAndPrintingLeavesIt) {
    MakeView(420, 480, 0);
    ASSERT_TRUE(vzWndSetBlock(h_, model_));
    VzWindow& view = View();
    SetPreviewParameters(view.PrintParams());
    view.SetPrintPreview(true, nullptr);
    EXPECT_TRUE(view.InPrintPreview());
    // The sheet (x 30..240, y 83..380) fills 0.8 of the view's height.
    const VzDRect visible = view.Visible();
    EXPECT_NEAR(visible.Height(), (380 - 83) / 0.8, 1.0);
    EXPECT_NEAR(visible.CenterY(), (380 + 83) / 2.0, 1.0);
    VzBitmap shot;
    ASSERT_TRUE(GrabWindow(view.Window(), shot));
    SaveScreenshot(view.Window(), "print_preview");
    EXPECT_GT(CountColor(shot, kRed, 0, 0, shot.Width(), shot.Height()), 100);
    EXPECT_GT(CountColor(shot, kBlue, 0, 0, shot.Width(), shot.Height()), 100);

    // Printing from the preview leaves it and gives the view its mapping back.
    const std::filesystem::path pdf = ScratchPath("preview_print.pdf");
    files_.push_back(pdf);
    VzPrinterChoice choice;
    choice.pdfFile = FromUtf8(pdf.string());
    choice.dpi = 100;
    ASSERT_TRUE(EnginePrintSettings().UsePrinter(choice));
    const CCoordSpace::State before = view.state();
    ASSERT_TRUE(view.Print(view.PrintParams()));
    EXPECT_FALSE(view.InPrintPreview());
    EXPECT_EQ(view.state().clientWidth, before.clientWidth);
    EXPECT_EQ(view.state().unitsPerPixelX, before.unitsPerPixelX);
    EXPECT_EQ(view.state().originX, before.originX);
    EXPECT_EQ(view.state().originY, before.originY);
    EXPECT_TRUE(std::filesystem::exists(pdf));

    // Leaving by the flag.
    view.SetPrintPreview(true, nullptr);
    view.SetPrintPreview(false, nullptr);
    EXPECT_FALSE(view.InPrintPreview());
}

TEST_F(PrintPreviewTest, RasterPictureSizeAndResolution) {
    VzWindow view;
    ASSERT_TRUE(ShowWindowless(view, model_, 400));
    CQyDib picture;
    // 100 x 50 units at 2 mm a unit on a 254 dpi device: 2000 x 1000 pixels and one more on every side.
    ASSERT_TRUE(view.RenderPrintRaster(VzDRect{0, 0, 100, 50}, 2.0, 254, 254, picture));
    EXPECT_EQ(picture.Width(), 2002);
    EXPECT_EQ(picture.Rows(), 1002u);
    EXPECT_EQ(picture.header.xPelsPerMeter, 10000);
    // Bad arguments give no picture.
    EXPECT_FALSE(view.RenderPrintRaster(VzDRect{0, 0, 100, 50}, 0.0, 254, 254, picture));
    EXPECT_FALSE(view.RenderPrintRaster(VzDRect{0, 0, 100, 50}, 1.0, 0, 254, picture));
    EXPECT_FALSE(view.RenderPrintRaster(VzDRect{0, 0, 1e300, 50}, 1.0, 254, 254, picture));
    EXPECT_EQ(picture.Width(), 0);
}

}  // namespace print_preview_test
