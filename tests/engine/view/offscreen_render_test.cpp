// Off-screen rendering of a view: pictures of drawing rectangles with no window on screen (the offscreen
// platform), their sizes and resolutions, colour and mask modes, strips, size limits, the files and the
// snapshot bitmap image, and the view left as it was.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "api/vizenta.h"
#include "database/drawing.h"
#include "database/qy_bri.h"
#include "database/qy_dib.h"
#include "foundation/utf_convert.h"
#include "hosted_view_test.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/gui_app.h"
#include "support/command_output.h"
#include "support/scratch_path.h"
#include "view/view_window.h"

namespace {

constexpr COLORREF kBoxColor = 0x0000FF;  // red

// A view whose render draws something known: the drawing box (10, 10) - (30, 20) filled, red in colour
// mode and white in mask mode; it notes what the render saw.
class KnownRenderView : public VzWindow {
public:
    VzDRect box{10, 10, 30, 20};
    int renders = 0;
    int32_t seenRasterMode = -1;
    bool seenPrintMode = false, seenShowSelection = true;
    VzDRect seenArea{};  // the union of the areas rendered
    uint32_t seenClientWidth = 0;

protected:
    void OnRender(VzDC& dc) override {
        ++renders;
        seenRasterMode = rasterMode_;
        seenPrintMode = printMode_;
        seenShowSelection = showSelection_;
        seenClientWidth = state().clientWidth;
        const VzDRect& v = Visible();
        seenArea = renders == 1 ? v
                                : VzDRect{std::min(seenArea.x0, v.x0), std::min(seenArea.y0, v.y0),
                                          std::max(seenArea.x1, v.x1), std::max(seenArea.y1, v.y1)};
        const VzPixelPoint a = DrawingToPixel(box.x0, box.y1);
        const VzPixelPoint b = DrawingToPixel(box.x1, box.y0);
        dc.FillSolidRect(VzRect{a.x, a.y, b.x, b.y}, rasterMode_ == kRasterMask ? 0xFFFFFF : kBoxColor);
    }
};

// The colour of the picture's pixel at (x, y) counted from the top, as 0x00BBGGRR.
COLORREF PixelFromTop(const CQyDib& picture, uint32_t x, uint32_t y) {
    uint8_t r = 0, g = 0, b = 0;
    picture.GetPixel24(x, picture.Rows() - 1 - y, r, g, b);
    return RGB(r, g, b);
}

// The largest resident set the process had so far, in bytes.
uint64_t PeakResidentBytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return uint64_t(usage.ru_maxrss) * 1024;
}


// Saves a picture for people to look at into VZ_SCREENSHOT_DIR when it is set.
void SavePictureShot(const CQyDib& picture, const std::string& name) {
    const char* folder = std::getenv("VZ_SCREENSHOT_DIR");
    VzBitmap bitmap;
    if (folder && bitmap.FromDib(picture))
        bitmap.SavePng(FromUtf8((std::filesystem::path(folder) / (name + ".png")).string()));
}

void ExpectSameMapping(const CCoordSpace::State& a, const CCoordSpace::State& b) {
    EXPECT_EQ(a.clientWidth, b.clientWidth);
    EXPECT_EQ(a.clientHeight, b.clientHeight);
    EXPECT_EQ(a.unitsPerPixelX, b.unitsPerPixelX);
    EXPECT_EQ(a.unitsPerPixelY, b.unitsPerPixelY);
    EXPECT_EQ(a.originX, b.originX);
    EXPECT_EQ(a.originY, b.originY);
    EXPECT_EQ(a.visible, b.visible);
    EXPECT_EQ(a.target, b.target);
    EXPECT_EQ(a.minScale, b.minScale);
    EXPECT_EQ(a.limitsScale, b.limitsScale);
    EXPECT_EQ(a.zoomStackCount, b.zoomStackCount);
}

class OffscreenRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        VzWindow::SetOffscreenLimits({});
    }
    void TearDown() override {
        VzWindow::SetOffscreenLimits({});
        for (const auto& f : files_)
            std::filesystem::remove(f);
    }
    std::filesystem::path Scratch(const std::string& name) {
        files_.push_back(ScratchPath(name));
        std::filesystem::remove(files_.back());
        return files_.back();
    }
    std::vector<std::filesystem::path> files_;
};

TEST_F(OffscreenRenderTest, PictureSizeAndResolutionFollowTheScale) {
    struct Case {
        VzDRect rect;
        double s;
        int32_t width, height, resolution;
    } cases[] = {
        {{0, 0, 100, 50}, 0.5, 200, 100, 2000},
        {{100, 50, 0, 0}, 0.5, 200, 100, 2000},  // corners in any order
        {{0, 0, 100, 50}, 0.3, 333, 167, 3333},
        {{-5, -5, 5, 5}, 2.0, 5, 5, 500},
        {{0, 0, 1000, 10}, 4.0, 250, 3, 250},  // 2.5 rows round to 3
    };
    VzWindow view;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        CQyDib picture;
        ASSERT_TRUE(view.RenderRectToDib(c.rect, c.s, picture, false, false));
        EXPECT_EQ(picture.Width(), c.width);
        EXPECT_EQ(picture.header.height, c.height);  // bottom row first
        EXPECT_EQ(picture.BitCount(), 24u);
        EXPECT_EQ(picture.header.xPelsPerMeter, c.resolution);
        EXPECT_EQ(picture.header.yPelsPerMeter, c.resolution);
        EXPECT_EQ(picture.Stride() % 4, 0u);
    }
}

TEST_F(OffscreenRenderTest, BadRectanglesAndScalesAreRefused) {
    const double inf = INFINITY, nan = NAN;
    struct Case {
        VzDRect rect;
        double s;
    } cases[] = {
        {{0, 0, 100, 50}, 0},       {{0, 0, 100, 50}, -1},     {{0, 0, 100, 50}, nan},
        {{0, 0, 100, 50}, inf},     {{0, 0, 0, 0}, 1},         {{0, 0, 100, 0}, 1},
        {{0, 0, 1, 100}, 1},        // one pixel wide
        {{0, 0, nan, 50}, 1},       {{-inf, 0, 100, 50}, 1},  {{-1e308, -1e308, 1e308, 1e308}, 1},
        {{0, 0, 100, 50}, 1e-300},  // sides past 32 bits
    };
    KnownRenderView view;
    const CCoordSpace::State before = view.state();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        CQyDib picture;
        EXPECT_FALSE(view.RenderRectToDib(c.rect, c.s, picture, false, false));
        EXPECT_FALSE(picture.IsValid());
    }
    EXPECT_EQ(view.renders, 0);
    EXPECT_EQ(view.rasterMode_, VzWindow::kRasterScreen);
    EXPECT_EQ(view.state().visible, before.visible);
}

TEST_F(OffscreenRenderTest, PlainViewGivesTheBackgroundOrBlackMask) {
    VzWindow view;
    view.SetBackgroundColor(0x336699);
    for (bool mask : {false, true}) {
        CQyDib picture;
        ASSERT_TRUE(view.RenderRectToDib({0, 0, 40, 30}, 1.0, picture, mask, false));
        const COLORREF expected = mask ? 0x000000 : 0x336699;
        for (uint32_t y = 0; y < picture.Rows(); ++y)
            for (uint32_t x = 0; x < uint32_t(picture.Width()); ++x)
                ASSERT_EQ(PixelFromTop(picture, x, y), expected) << x << "," << y << " mask " << mask;
    }
}

TEST_F(OffscreenRenderTest, KnownRenderLandsWhereTheDrawingIs) {
    KnownRenderView view;
    view.SetBackgroundColor(0xFFFFFF);
    CQyDib picture;
    // 0..40 x 0..30 at 0.5: 80 x 60 pixels; the box covers columns 20..59 and, from the top, rows 20..39.
    ASSERT_TRUE(view.RenderRectToDib({0, 0, 40, 30}, 0.5, picture, false, false));
    SavePictureShot(picture, "offscreen_known_render");
    ASSERT_EQ(picture.Width(), 80);
    ASSERT_EQ(picture.Rows(), 60u);
    struct Probe {
        uint32_t x, y;
        COLORREF color;
    } probes[] = {{20, 20, kBoxColor}, {59, 39, kBoxColor}, {40, 30, kBoxColor}, {19, 30, 0xFFFFFF},
                  {60, 30, 0xFFFFFF},  {40, 19, 0xFFFFFF},  {40, 40, 0xFFFFFF},  {0, 0, 0xFFFFFF}};
    for (const Probe& p : probes)
        EXPECT_EQ(PixelFromTop(picture, p.x, p.y), p.color) << p.x << "," << p.y;
    // The stored first row is the bottom one: drawing y 0..0.5, white.
    uint8_t r, g, b;
    picture.GetPixel24(40, 0, r, g, b);
    EXPECT_EQ(RGB(r, g, b), COLORREF(0xFFFFFF));
    picture.GetPixel24(40, 25, r, g, b);  // 25 rows up: drawing y 12.5, inside the box
    EXPECT_EQ(RGB(r, g, b), kBoxColor);
}

TEST_F(OffscreenRenderTest, RenderSwitchesAreSetForTheRenderAndPutBack) {
    KnownRenderView view;
    view.SetClientSize(300, 200, true);
    view.ZoomRect(-50, -50, 250, 150);
    view.printMode_ = false;
    view.showSelection_ = true;
    view.Settings().basePointMarker = true;
    const CCoordSpace::State before = view.state();
    const uint64_t changes = view.ViewChangeCount();
    struct Case {
        bool mask, print;
        int32_t mode;
    } cases[] = {{false, false, VzWindow::kRasterColor}, {true, false, VzWindow::kRasterMask},
                 {false, true, VzWindow::kRasterColor}, {true, true, VzWindow::kRasterMask}};
    for (const Case& c : cases) {
        CQyDib picture;
        ASSERT_TRUE(view.RenderRectToDib({0, 0, 50, 40}, 0.25, picture, c.mask, c.print));
        EXPECT_EQ(view.seenRasterMode, c.mode);
        EXPECT_EQ(view.seenPrintMode, c.print);
        EXPECT_FALSE(view.seenShowSelection);
        // Back as before: switches and the whole mapping.
        EXPECT_EQ(view.rasterMode_, VzWindow::kRasterScreen);
        EXPECT_FALSE(view.printMode_);
        EXPECT_TRUE(view.showSelection_);
        EXPECT_TRUE(view.Settings().basePointMarker);
        ExpectSameMapping(view.state(), before);
    }
    // A render is no view change: no repaint, no host event, nothing stored in a block.
    EXPECT_EQ(view.ViewChangeCount(), changes);
}

TEST_F(OffscreenRenderTest, StripsJoinIntoTheSamePicture) {
    KnownRenderView view;
    view.box = {3.3, 1.7, 91.9, 48.1};  // edges inside pixels and across strip borders
    CQyDib whole;
    ASSERT_TRUE(view.RenderRectToDib({0, 0, 100, 50}, 0.37, whole, false, false));
    ASSERT_EQ(view.renders, 1);
    // Strips of 7 rows (and one row, the smallest budget).
    for (uint64_t rows : {7u, 1u}) {
        VzWindow::SetOffscreenLimits({0, uint64_t(whole.Width()) * 4 * rows});
        view.renders = 0;
        CQyDib striped;
        ASSERT_TRUE(view.RenderRectToDib({0, 0, 100, 50}, 0.37, striped, false, false));
        EXPECT_EQ(view.renders, int((whole.Rows() + rows - 1) / rows));
        EXPECT_EQ(view.seenClientWidth, uint32_t(whole.Width()));
        ASSERT_EQ(striped.ImageSize(), whole.ImageSize());
        EXPECT_EQ(std::memcmp(striped.Bits(), whole.Bits(), whole.ImageSize()), 0) << rows << " rows a strip";
    }
}

TEST_F(OffscreenRenderTest, HugePicturesAreRefusedWithoutTakingMemory) {
    KnownRenderView view;
    const uint64_t peak = PeakResidentBytes();
    // 1e6 x 1e6 pixels (3 TB) and 100000 x 100000 (30 GB): above the picture limit, refused at once.
    for (double s : {0.001, 0.01}) {
        CQyDib picture;
        EXPECT_FALSE(view.RenderRectToDib({0, 0, 1000, 1000}, s, picture, false, false));
    }
    EXPECT_EQ(view.renders, 0);
    EXPECT_LT(PeakResidentBytes(), peak + (uint64_t{32} << 20));
    // A lowered limit refuses what it does not hold.
    VzWindow::SetOffscreenLimits({100 * 1000, 0});
    CQyDib picture;
    EXPECT_FALSE(view.RenderRectToDib({0, 0, 200, 200}, 1, picture, false, false));
    EXPECT_TRUE(view.RenderRectToDib({0, 0, 100, 100}, 1, picture, false, false));
}

TEST_F(OffscreenRenderTest, SavedFilesMatchTheRenderInMemoryAndStreamed) {
    KnownRenderView view;
    view.SetBackgroundColor(0xE0E0E0);
    const VzDRect area{0, 0, 40, 25};
    const double s = 0.13;  // 308 x 192 pixels, resolution 7692
    CQyDib colour;
    ASSERT_TRUE(view.RenderRectToDib(area, s, colour, false, false));
    CQyDib maskPicture;
    ASSERT_TRUE(view.RenderRectToDib(area, s, maskPicture, true, false));
    CQyDib expectedMask;
    ASSERT_TRUE(expectedMask.MonochromeFrom(maskPicture));

    for (bool streamed : {false, true}) {
        SCOPED_TRACE(streamed);
        // Streamed: the picture limit is below the picture, strips of 10 rows.
        VzWindow::SetOffscreenLimits(streamed ? VzWindow::OffscreenLimits{1000, 308 * 4 * 10}
                                              : VzWindow::OffscreenLimits{});
        view.renders = 0;
        const auto colourFile = Scratch(std::string("offscreen_colour") + (streamed ? "_s" : "") + ".bmp");
        ASSERT_TRUE(view.SaveRectBitmap(area, s, FromUtf8(colourFile.string()), false, false));
        EXPECT_EQ(view.renders, streamed ? 20 : 1);
        const auto maskFile = Scratch(std::string("offscreen_mask") + (streamed ? "_s" : "") + ".bmp");
        ASSERT_TRUE(view.SaveRectBitmap(area, s, FromUtf8(maskFile.string()), true, true));

        CQyDib back;
        ASSERT_TRUE(back.ReadBmp(FromUtf8(colourFile.string())));
        ASSERT_EQ(back.ImageSize(), colour.ImageSize());
        EXPECT_EQ(std::memcmp(back.Bits(), colour.Bits(), colour.ImageSize()), 0);
        EXPECT_EQ(back.header.xPelsPerMeter, 7692);
        ASSERT_TRUE(back.ReadBmp(FromUtf8(maskFile.string())));
        EXPECT_EQ(back.BitCount(), 1u);
        EXPECT_EQ(back.header.height, 192);
        ASSERT_EQ(back.ImageSize(), expectedMask.ImageSize());
        EXPECT_EQ(std::memcmp(back.Bits(), expectedMask.Bits(), back.ImageSize()), 0);
        // Bit 1 inside the box, 0 outside: the box's centre (20, 15) is column 154, row 76 from the top.
        EXPECT_EQ(back.GetPixel1(154, 191 - 76), 1);
        EXPECT_EQ(back.GetPixel1(5, 5), 0);
        EXPECT_EQ(back.header.yPelsPerMeter, 7692);

        // Independent readers: the `file` command and ImageMagick.
        if (HasProgram("file")) {
            const std::string f = CommandOutput("file -b '" + colourFile.string() + "'");
            EXPECT_NE(f.find("PC bitmap"), std::string::npos) << f;
            EXPECT_NE(f.find("308 x 192 x 24"), std::string::npos) << f;
            const std::string m = CommandOutput("file -b '" + maskFile.string() + "'");
            EXPECT_NE(m.find("308 x 192 x 1"), std::string::npos) << m;
        }
        if (HasProgram("identify")) {
            // Resolution in pixels per centimetre: 7692 pixels per metre.
            const std::string id =
                CommandOutput("identify -units PixelsPerCentimeter -format '%w %h %x %y' '" + colourFile.string() + "'");
            EXPECT_EQ(id.substr(0, 8), "308 192 ") << id;
            EXPECT_NE(id.find("76.92"), std::string::npos) << id;
            const std::string mean = CommandOutput("identify -format '%[fx:mean]' '" + maskFile.string() + "'");
            // The box covers (20 x 10) / (40 x 25) = 20% of the area.
            EXPECT_NEAR(std::strtod(mean.c_str(), nullptr), 0.2, 0.01) << mean;
        }
    }
}

TEST_F(OffscreenRenderTest, StreamedMaskOfAHugeAreaKeepsMemoryBounded) {
    KnownRenderView view;
    view.box = {0, 0, 4000, 4000};
    // 8000 x 8000: 192 MB as a 24-bit picture, 256 MB as one 32-bit render; 8 MB as a mask file. Held to
    // 4 MB pictures and 1 MB strips, the write takes a few megabytes.
    VzWindow::SetOffscreenLimits({4u << 20, 1u << 20});
    const uint64_t peak = PeakResidentBytes();
    const auto file = Scratch("offscreen_huge_mask.bmp");
    ASSERT_TRUE(view.SaveRectBitmap({0, 0, 8000, 8000}, 1.0, FromUtf8(file.string()), true, false));
    EXPECT_LT(PeakResidentBytes(), peak + (uint64_t{48} << 20));
    EXPECT_EQ(std::filesystem::file_size(file), 14u + 40 + 8 + 1000u * 8000);
    // A file in another format than BMP cannot be streamed: refused, nothing written.
    const auto png = Scratch("offscreen_huge.png");
    EXPECT_FALSE(view.SaveRectBitmap({0, 0, 8000, 8000}, 1.0, FromUtf8(png.string()), false, false));
    EXPECT_FALSE(std::filesystem::exists(png));
}

TEST_F(OffscreenRenderTest, SnapshotWidensTheVisibleRectangleToItsProportions) {
    struct Case {
        uint32_t clientWidth, clientHeight;
        bool keepsWidth;
    } cases[] = {{400, 200, true}, {100, 200, false}, {246, 190, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clientWidth);
        KnownRenderView view;
        view.SetClientSize(c.clientWidth, c.clientHeight, true);
        view.ZoomRect(0, 0, c.clientWidth / 10.0, c.clientHeight / 10.0);
        const VzDRect v = view.Visible();
        const std::vector<uint8_t> image = view.RenderSnapshotBmp(246, 190);
        ASSERT_FALSE(image.empty());
        const VzDRect& a = view.seenArea;
        if (c.keepsWidth) {
            EXPECT_NEAR(a.Width(), v.Width(), view.UnitsPerPixel());
            EXPECT_NEAR(a.Height(), v.Width() * 190 / 246, view.UnitsPerPixel());
        } else {
            EXPECT_NEAR(a.Height(), v.Height(), view.UnitsPerPixel());
            EXPECT_NEAR(a.Width(), v.Height() * 246 / 190, view.UnitsPerPixel());
        }
        EXPECT_LE(a.x0, v.x0 + 1e-9);
        EXPECT_GE(a.x1, v.x1 - 1e-9);
        EXPECT_LE(a.y0, v.y0 + 1e-9);
        EXPECT_GE(a.y1, v.y1 - 1e-9);
        // The file image: "BM", size 54 + pixels, pixels at 54, 246 x 190 x 24, no palette.
        auto u32 = [&](size_t at) { return uint32_t(image[at] | image[at + 1] << 8 | image[at + 2] << 16 | image[at + 3] << 24); };
        const uint32_t stride = (246 * 3 + 3) / 4 * 4;
        ASSERT_EQ(image.size(), 54u + stride * 190);
        EXPECT_EQ(image[0], 'B');
        EXPECT_EQ(image[1], 'M');
        EXPECT_EQ(u32(2), image.size());
        EXPECT_EQ(u32(10), 54u);
        EXPECT_EQ(u32(14), 40u);
        EXPECT_EQ(u32(18), 246u);
        EXPECT_EQ(u32(22), 190u);
        EXPECT_EQ(image[28], 24);
        EXPECT_FALSE(view.Settings().basePointMarker == false);
    }
    KnownRenderView view;
    EXPECT_TRUE(view.RenderSnapshotBmp(1, 190).empty());
    EXPECT_TRUE(view.RenderSnapshotBmp(246, -5).empty());
}

}  // namespace


namespace {

std::vector<std::pair<int, int64_t>> g_progress;
std::vector<intptr_t> g_passes;

void NoteProgress(int code, int64_t value, intptr_t, intptr_t pass) {
    if (code >= 301) {
        g_progress.emplace_back(code, value);
        g_passes.push_back(pass);
    }
}

// The tile pixel at (column, row from the bottom) as 0x00BBGGRR.
COLORREF TilePixel(CQyBri& raster, uint32_t tileColumn, uint32_t tileRow, uint32_t x, uint32_t y) {
    const std::shared_ptr<const CQyDib> tile = raster.GetTile(0, tileColumn, tileRow);
    if (!tile)
        return CLR_INVALID;
    uint8_t r, g, b;
    tile->GetPixel24(x, y, r, g, b);
    return RGB(r, g, b);
}

TEST_F(OffscreenRenderTest, ComparisonPassesFillAndMarkTheTiles) {
    // 2000 x 1500 units at one unit a pixel: 2 x 2 tiles of 1350 pixels.
    KnownRenderView first;
    first.box = {100, 100, 1400, 200};  // across the border of the two bottom tiles
    first.compareMargin_ = 3;  // three pixels on every side
    CQyBri raster;
    raster.SetBuildCallback(NoteProgress, 0);
    g_progress.clear();
    g_passes.clear();
    ASSERT_TRUE(first.RenderCompareBitmap({0, 0, 2000, 1500}, 1.0, raster));
    ASSERT_EQ(raster.Columns(0), 2u);
    ASSERT_EQ(raster.Rows(0), 2u);
    EXPECT_EQ(first.renders, 4);
    EXPECT_EQ(first.seenRasterMode, VzWindow::kRasterMask);
    EXPECT_TRUE(first.seenPrintMode);
    EXPECT_EQ(g_progress, (std::vector<std::pair<int, int64_t>>{{301, 1}, {301, 2}, {301, 3}, {301, 4}, {302, 0}}));
    EXPECT_EQ(g_passes, std::vector<intptr_t>(5, 1));
    // White where the box is, black elsewhere; the box goes on into the second tile.
    struct Probe {
        uint32_t column, row, x, y;
        COLORREF color;
    } probes[] = {{0, 0, 150, 150, 0xFFFFFF}, {0, 0, 99, 150, 0x000000},   {0, 0, 100, 150, 0xFFFFFF},
                  {0, 0, 150, 200, 0x000000}, {1, 0, 49, 150, 0xFFFFFF},   {1, 0, 50, 150, 0x000000},
                  {0, 1, 150, 150, 0x000000}, {1, 1, 10, 10, 0x000000}};
    for (const Probe& p : probes)
        EXPECT_EQ(TilePixel(raster, p.column, p.row, p.x, p.y), p.color)
            << p.column << "," << p.row << " " << p.x << "," << p.y;

    // The second drawing has its box 50 units higher: both, only the first, only the second, neither.
    KnownRenderView second;
    second.box = {100, 150, 1400, 250};
    second.compareMargin_ = 3;
    g_progress.clear();
    g_passes.clear();
    ASSERT_TRUE(second.RenderCompareDifferences(raster));
    EXPECT_EQ(g_passes, std::vector<intptr_t>(5, 2));
    EXPECT_EQ(TilePixel(raster, 0, 0, 500, 175), COLORREF(RGB(64, 64, 64)));
    EXPECT_EQ(TilePixel(raster, 0, 0, 500, 125), COLORREF(RGB(0, 255, 0)));
    EXPECT_EQ(TilePixel(raster, 0, 0, 500, 225), COLORREF(RGB(255, 0, 0)));
    EXPECT_EQ(TilePixel(raster, 0, 0, 500, 400), COLORREF(RGB(0, 0, 0)));
    EXPECT_TRUE(raster.HasTile(1, 0, 0));  // the reduced levels are built

    // A raster that cannot be set up, and a second pass over none.
    CQyBri none;
    EXPECT_FALSE(first.RenderCompareBitmap({0, 0, 5, 5}, 1.0, none));
    EXPECT_FALSE(second.RenderCompareDifferences(none));
}

}  // namespace

namespace {

// vzCRectsBitmap: a clip rectangle's area of a view as a 1-bit picture file.

class ClipRectBitmapTest : public HostedViewTest {
protected:
    void SetUp() override {
        drawing_.ResetToDefaults();
        MakeView(300, 200, 0);
        ASSERT_TRUE(vzWndSetBlock(h_, drawing_.ModelSpace()));
    }
    void TearDown() override {
        std::filesystem::remove(file_);
        HostedViewTest::TearDown();
    }
    VzDrawing drawing_;
    std::filesystem::path file_ = ScratchPath("clip_rect_bitmap.bmp");
};

TEST_F(ClipRectBitmapTest, WritesTheRectanglesAreaAsOneBitPicture) {
    ASSERT_TRUE(vzCRectsAdd(&drawing_, 1, 50, 25, 40, 20));
    HANDLE rect = vzCRectsGetFirst(&drawing_);
    ASSERT_NE(rect, nullptr);
    const std::u16string name = FromUtf8(file_.string());
    const CCoordSpace::State before = View().state();
    ASSERT_EQ(vzCRectsBitmap(h_, rect, name.c_str(), 0.5), 1);
    EXPECT_EQ(vzGetErrorCode(), 0);
    ExpectSameMapping(View().state(), before);
    CQyDib back;
    ASSERT_TRUE(back.ReadBmp(name));
    EXPECT_EQ(back.BitCount(), 1u);
    EXPECT_EQ(back.Width(), 80);
    EXPECT_EQ(back.header.height, 40);
    EXPECT_EQ(back.header.xPelsPerMeter, 2000);
    if (HasProgram("file")) {
        const std::string f = CommandOutput("file -b '" + file_.string() + "'");
        EXPECT_NE(f.find("80 x 40 x 1"), std::string::npos) << f;
    }
    std::filesystem::remove(file_);

    // A bad view, a rectangle of another drawing, no rectangle, no name or a bad scale: nothing written.
    VzDrawing other;
    other.ResetToDefaults();
    ASSERT_TRUE(vzCRectsAdd(&other, 1, 0, 0, 10, 10));
    HANDLE foreign = vzCRectsGetFirst(&other);
    EXPECT_EQ(vzCRectsBitmap(nullptr, rect, name.c_str(), 0.5), 0);
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_EQ(vzCRectsBitmap(h_, foreign, name.c_str(), 0.5), 0);
    EXPECT_EQ(vzCRectsBitmap(h_, nullptr, name.c_str(), 0.5), 0);
    EXPECT_EQ(vzCRectsBitmap(h_, rect, nullptr, 0.5), 0);
    EXPECT_EQ(vzCRectsBitmap(h_, rect, name.c_str(), 0), 0);
    EXPECT_EQ(vzCRectsBitmap(h_, rect, name.c_str(), 1e-12), 0);  // 4e13 pixels wide
    EXPECT_FALSE(std::filesystem::exists(file_));
}

}  // namespace
