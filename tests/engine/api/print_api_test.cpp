// vzPrintBlock, vzPrintLayout and vzPrintSetup with a PDF file as the printer: the pages read back by
// pdfinfo (size, count) and rendered by pdftoppm, where the printed lines must land at the millimetres the
// scale, the offsets and the margins give; raster printing with its file; no printer; the setup dialog.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "api_fixture.h"
#include "database/block_table.h"
#include "database/events.h"
#include "entities/linear/line.h"
#include "entities/linear/rect.h"
#include "database/layout_page.h"
#include "database/qy_dib.h"
#include "dialogs/print_dialog.h"
#include "foundation/utf_convert.h"
#include "gui_support/gui_environment.h"
#include "platform/gui_app.h"
#include "platform/printer.h"
#include "platform/test_responder.h"
#include "service/engine_globals.h"
#include "service/engine_start.h"
#include "support/command_output.h"
#include "support/not_a_file.h"
#include "support/pdf_pages.h"
#include "support/scratch_path.h"
#include "view/view_page.h"
#include "view/view_print_settings.h"
#include "view/view_window.h"

namespace print_api_test {

using pdf_pages::DarkRunCentre;
using pdf_pages::GreyPage;
using pdf_pages::kMmPerPoint;
using pdf_pages::Px;

struct Margins {
    double left, top, right, bottom;
};

// What the host draws over the block in the paint event of the view that prints.
std::function<void(HANDLE view)> g_hostPaint;

void OnHostPaint(void* event) {
    auto* r = static_cast<VzEventRecord*>(event);
    if (r->ints[0] == 1 && g_hostPaint)
        g_hostPaint(r->window);
}

class PrintApiTest : public ApiTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        ApiTest::SetUp();
        InstallDefaultTestResponder();
        // No system printer is asked for by these tests (a start of the engine may have put the question off).
        EnginePrintSettings().Reset();
        // Black geometry in the area (0, 0)..(100, 100): a horizontal line at y 80, a vertical one at x 30,
        // a filled square 60..80 x 20..40.
        ms->AddLine({10, 80}, {90, 80})->color = 0;
        ms->AddLine({30, 10}, {30, 90})->color = 0;
        VzDbRect* square = ms->AddRect({70, 30}, 20, 20, 0, 0, 0);
        square->color = 0;
        square->SetFilledFlag(true);
        square->fillColor = 0;
        square->MarkChanged();
        line->color = 0xFFFFFF;  // the fixture's line stays out of the checks
    }
    void TearDown() override {
        g_hostPaint = nullptr;
        vzEventSetProc(VZ_EVENT_PAINT, nullptr, 0, nullptr);
        VzTestResponder::Clear();
        PrinterRelease();
        EnginePrintSettings().Reset();
        EngineStartState().noPrinter = false;
        // VZ_KEEP_PRINT_FILES keeps the printed files for a look.
        if (!std::getenv("VZ_KEEP_PRINT_FILES"))
            for (const auto& f : files_)
                std::filesystem::remove(f);
        ApiTest::TearDown();
    }
    std::filesystem::path Scratch(const std::string& name) {
        files_.push_back(ScratchPath(name));
        std::filesystem::remove(files_.back());
        return files_.back();
    }
    VzPrinterChoice PdfChoice(const std::filesystem::path& pdf, double w, double h, Margins m, int dpi = 300) {
        VzPrinterChoice c;
        c.pdfFile = FromUtf8(pdf.string());
        c.paperWidthMm = w;
        c.paperHeightMm = h;
        c.marginLeftMm = m.left;
        c.marginTopMm = m.top;
        c.marginRightMm = m.right;
        c.marginBottomMm = m.bottom;
        c.dpi = dpi;
        return c;
    }
    std::filesystem::path UsePdf(const std::string& name, double w, double h, Margins m, int dpi = 300) {
        const std::filesystem::path pdf = Scratch(name);
        EXPECT_TRUE(EnginePrintSettings().UsePrinter(PdfChoice(pdf, w, h, m, dpi)));
        return pdf;
    }
    static std::string PdfInfo(const std::filesystem::path& pdf, const std::string& field) {
        return pdf_pages::PdfInfo(pdf, field);
    }
    // Page `n` rendered by pdftoppm at 72 dpi (or `dpi`) in grey.
    GreyPage Render(const std::filesystem::path& pdf, int n = 1, int dpi = 72) {
        const std::filesystem::path prefix = Scratch("page" + std::to_string(n));
        files_.push_back(prefix.string() + ".pgm");
        GreyPage page;
        EXPECT_TRUE(pdf_pages::RenderPdfPage(pdf, prefix, page, n, dpi));
        return page;
    }
    // Where drawing point (x, y) of the area lands on the sheet, millimetres from its left and top edges.
    struct SheetPoint {
        double x, y;
    };
    // Checks the three figures on a page where `toSheet` maps drawing points to the sheet.
    template <class F>
    void ExpectFigures(const GreyPage& page, F toSheet) {
        // The vertical line x = 30, crossed at y = 50.
        {
            const SheetPoint p = toSheet(30, 50);
            const double found = DarkRunCentre(page, true, int(Px(p.y)), Px(p.x));
            EXPECT_NEAR(found, Px(p.x), 1.5) << "vertical line, sheet mm " << p.x << ", " << p.y;
        }
        // The horizontal line y = 80, crossed at x = 50.
        {
            const SheetPoint p = toSheet(50, 80);
            const double found = DarkRunCentre(page, false, int(Px(p.x)), Px(p.y));
            EXPECT_NEAR(found, Px(p.y), 1.5) << "horizontal line, sheet mm " << p.x << ", " << p.y;
        }
        // The square: dark in its middle, white 3 mm outside its corner (60, 20).
        {
            const SheetPoint c = toSheet(70, 30), out = toSheet(57, 17);
            EXPECT_LT(page.At(int(Px(c.x)), int(Px(c.y))), 64) << "square centre";
            EXPECT_GT(page.At(int(Px(out.x)), int(Px(out.y))), 200) << "outside the square";
        }
    }
    std::vector<std::filesystem::path> files_;
};

TEST_F(PrintApiTest, PortraitPlacesTheAreaAtTheOffsetsFromTheSheetsEdge) {
    if (!HasProgram("pdfinfo") || !HasProgram("pdftoppm"))
        GTEST_FAIL() << "poppler tools missing";
    struct Case {
        Margins margins;
        double ox, oy, scale;
    };
    // Symmetric and uneven margins, offsets beyond them and inside them (the area then starts at the
    // printable edge), and a second scale.
    const Case cases[] = {
        {{5, 10, 5, 10}, 20, 30, 1.0},
        {{5, 8, 15, 12}, 25, 40, 1.0},
        {{10, 10, 10, 10}, 3, 4, 1.0},
        {{5, 5, 5, 5}, 15, 20, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("margins " + std::to_string(c.margins.left) + "/" + std::to_string(c.margins.right) + " offsets " +
                     std::to_string(c.ox) + ", " + std::to_string(c.oy) + " scale " + std::to_string(c.scale));
        const std::filesystem::path pdf = UsePdf("portrait.pdf", 210, 297, c.margins);
        ASSERT_EQ(vzPrintBlock(ms, 0, 0, 100, 100, c.scale, c.ox, c.oy, 0), 1);
        EXPECT_EQ(ErrorCode(), 0u);
        const std::string size = PdfInfo(pdf, "Page size");
        EXPECT_NE(size.find("595"), std::string::npos) << size;
        EXPECT_NE(size.find("842"), std::string::npos) << size;
        EXPECT_EQ(PdfInfo(pdf, "Pages"), "1");
        const GreyPage page = Render(pdf);
        ASSERT_EQ(page.width, 595);
        ASSERT_EQ(page.height, 842);
        const double left = std::max(c.ox, c.margins.left), top = std::max(c.oy, c.margins.top);
        ExpectFigures(page, [&](double x, double y) { return SheetPoint{left + x * c.scale, top + (100 - y) * c.scale}; });
    }
}

// A PDF is written whole beside its file and replaces it at the end: a pipe in its place is refused (the
// print fails at once and the pipe stays), a link to a file stays a link and its file gets the PDF.
TEST_F(PrintApiTest, APdfReplacesOnlyARegularFile) {
    const std::filesystem::path pipe = UsePdf("pipe.pdf", 210, 297, {5, 5, 5, 5});
    ASSERT_TRUE(not_a_file::MakePipe(pipe));
    EXPECT_EQ(not_a_file::WithinDeadline(pipe, [&] { return vzPrintBlock(ms, 0, 0, 100, 100, 1, 10, 10, 0); }), 0);
    EXPECT_EQ(std::filesystem::symlink_status(pipe).type(), std::filesystem::file_type::fifo);

    const std::filesystem::path real = Scratch("real.pdf");
    { std::ofstream(real) << "old"; }
    const std::filesystem::path link = UsePdf("link.pdf", 210, 297, {5, 5, 5, 5});
    std::filesystem::create_symlink(real.filename(), link);
    ASSERT_EQ(vzPrintBlock(ms, 0, 0, 100, 100, 1, 10, 10, 0), 1);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    std::ifstream in(real, std::ios::binary);
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
    // No temporary file is left beside them (".<name>.tmp-...").
    const std::string ours = "." + std::to_string(::getpid()) + "_";
    for (const auto& e : std::filesystem::directory_iterator(real.parent_path()))
        EXPECT_NE(e.path().filename().string().rfind(ours, 0), 0u) << e.path();
}

// "Centre on the page" gives offsets that the print and its preview both take from the sheet's edges: the
// printed area lands halfway across the printable area, and the preview's sheet frame lies where the paper
// does. Uneven margins, so that a shift by one margin would show (the page metrics keep the smaller of the
// left and right margins on the left and the smaller of the top and bottom ones at the bottom).
TEST_F(PrintApiTest, CentredOffsetsCentreThePrintInThePrintableAreaAsThePreviewShows) {
    if (!HasProgram("pdfinfo") || !HasProgram("pdftoppm"))
        GTEST_FAIL() << "poppler tools missing";
    const Margins m{5, 12, 15, 8};
    const std::filesystem::path pdf = UsePdf("centred.pdf", 210, 297, m);
    VzPagePrintSettings prm;
    prm.window = CGeLine{0, 0, 100, 100};
    prm.scale = 1.0;
    CentrePrintOffsets(prm, EnginePrinterPage());
    // Halfway across the printable area, measured from the sheet's edges.
    const double left = m.left + (210 - m.left - m.right - 100) / 2;
    const double top = m.top + (297 - m.top - m.bottom - 100) / 2;
    EXPECT_NEAR(prm.offsetX, left, 0.2);
    EXPECT_NEAR(prm.offsetY, top, 0.2);
    // The preview's sheet: the print area's top-left corner that far from the sheet's top-left corner.
    VzDRect sheet;
    ASSERT_TRUE(GetPrintPageRect(prm, EnginePrinterPage(), sheet));
    EXPECT_NEAR(0 - sheet.x0, left, 0.2);
    EXPECT_NEAR(sheet.y1 - 100, top, 0.2);
    ASSERT_EQ(vzPrintBlock(ms, 0, 0, 100, 100, 1.0, prm.offsetX, prm.offsetY, 0), 1);
    const GreyPage page = Render(pdf);
    ASSERT_EQ(page.width, 595);
    ExpectFigures(page, [&](double x, double y) { return SheetPoint{left + x, top + (100 - y)}; });
}

TEST_F(PrintApiTest, LandscapeTakesTheOffsetsAcrossTheTurnedSheet) {
    if (!HasProgram("pdfinfo") || !HasProgram("pdftoppm"))
        GTEST_FAIL() << "poppler tools missing";
    const std::filesystem::path pdf = UsePdf("landscape.pdf", 297, 210, {5, 5, 5, 5});
    EXPECT_TRUE(EnginePrinterPage().landscape);
    EXPECT_DOUBLE_EQ(EnginePrinterPage().width, 210.0);
    const double ox = 20, oy = 30;
    ASSERT_EQ(vzPrintBlock(ms, 0, 0, 100, 100, 1.0, ox, oy, 0), 1);
    const std::string size = PdfInfo(pdf, "Page size");
    EXPECT_NE(size.find("842 x 595"), std::string::npos) << size;
    const GreyPage page = Render(pdf);
    ASSERT_EQ(page.width, 842);
    ASSERT_EQ(page.height, 595);
    // OY runs along the sheet's long side from its left edge; OX lifts the area's bottom off the sheet's
    // bottom edge.
    ExpectFigures(page, [&](double x, double y) { return SheetPoint{oy + x, 210 - ox - y}; });
}

TEST_F(PrintApiTest, CopiesFollowEachOtherAsPagesOfTheFile) {
    if (!HasProgram("pdfinfo") || !HasProgram("pdftoppm"))
        GTEST_FAIL() << "poppler tools missing";
    struct Case {
        int32_t count;
        const char* pages;
    };
    // 1..100 copies print that many; anything else prints one.
    const Case cases[] = {{3, "3"}, {0, "1"}, {-3, "1"}, {101, "1"}, {1, "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const std::filesystem::path pdf = UsePdf("copies.pdf", 210, 297, {5, 5, 5, 5});
        ms->page->print.count = c.count;
        ASSERT_EQ(vzPrintBlock(ms, 0, 0, 100, 100, 1.0, 20, 20, 0), 1);
        EXPECT_EQ(PdfInfo(pdf, "Pages"), c.pages);
    }
    // Every copy is the same page.
    const std::filesystem::path pdf = UsePdf("copies3.pdf", 210, 297, {5, 5, 5, 5});
    ms->page->print.count = 3;
    ASSERT_EQ(vzPrintBlock(ms, 0, 0, 100, 100, 1.0, 20, 20, 0), 1);
    for (int n = 1; n <= 3; ++n)
        ExpectFigures(Render(pdf, n), [&](double x, double y) { return SheetPoint{20 + x, 20 + 100 - y}; });
}

TEST_F(PrintApiTest, RasterPrintingPrintsThePictureAndSavesItWhenAsked) {
    if (!HasProgram("pdftoppm"))
        GTEST_FAIL() << "poppler tools missing";
    const std::filesystem::path picturePath = Scratch("raster.bmp");
    struct Case {
        bool save;
        bool fileWritten;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.save);
        std::filesystem::remove(picturePath);
        const std::filesystem::path pdf = UsePdf("raster.pdf", 210, 297, {5, 10, 5, 10}, 150);
        EngineSettings().rasterPrintOn = true;
        EngineSettings().rasterPrintSaveFile = c.save;
        EngineSettings().rasterPrintFileName = FromUtf8(picturePath.string());
        ASSERT_EQ(vzPrintBlock(ms, 0, 0, 100, 100, 1.0, 20, 30, 0), 1);
        EXPECT_EQ(std::filesystem::exists(picturePath), c.fileWritten);
        ExpectFigures(Render(pdf), [&](double x, double y) { return SheetPoint{20 + x, 30 + 100 - y}; });
    }
    // A picture beyond the off-screen memory limit: the copy prints as vectors, no file is written.
    {
        std::filesystem::remove(picturePath);
        const VzWindow::OffscreenLimits kept = VzWindow::GetOffscreenLimits();
        VzWindow::SetOffscreenLimits({1000, 0});
        const std::filesystem::path pdf = UsePdf("raster_fallback.pdf", 210, 297, {5, 10, 5, 10}, 150);
        const BOOL printed = vzPrintBlock(ms, 0, 0, 100, 100, 1.0, 20, 30, 0);
        VzWindow::SetOffscreenLimits(kept);
        ASSERT_EQ(printed, 1);
        EXPECT_FALSE(std::filesystem::exists(picturePath));
        ExpectFigures(Render(pdf), [&](double x, double y) { return SheetPoint{20 + x, 30 + 100 - y}; });
        // The picture saved above is made again for the checks below.
        ASSERT_EQ(vzPrintBlock(ms, 0, 0, 100, 100, 1.0, 20, 30, 0), 1);
    }
    // The picture: 100 mm at 150 dpi and one pixel of margin on each side, white paper, black lines.
    CQyDib picture;
    ASSERT_TRUE(picture.LoadFile(FromUtf8(picturePath.string())));
    const uint32_t side = uint32_t(std::trunc(100 / 25.4 * 150 + 0.5)) + 2;
    EXPECT_EQ(uint32_t(picture.Width()), side);
    EXPECT_EQ(picture.Rows(), side);
    EXPECT_EQ(picture.header.xPelsPerMeter, int32_t(std::trunc(150 / 25.4 * 1000 + 0.5)));
}

// A colour page rendered by pdftoppm at 72 dpi: three bytes a pixel, red first.
struct ColourPage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* At(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

bool ReadPpm(const std::filesystem::path& path, ColourPage& page) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> page.width >> page.height >> maxValue;
    if (magic != "P6" || page.width <= 0 || page.height <= 0 || maxValue != 255)
        return false;
    in.get();
    page.rgb.resize(size_t(page.width) * page.height * 3);
    in.read(reinterpret_cast<char*>(page.rgb.data()), std::streamsize(page.rgb.size()));
    return bool(in);
}

TEST_F(PrintApiTest, SelectionIsNotPrintedAndTheSecondOptionPrintsBlack) {
    if (!HasProgram("pdftoppm"))
        GTEST_FAIL() << "poppler tools missing";
    // A selected red line, 1 mm wide, at y 50 from x 10 to x 90.
    VzDbLine* red = ms->AddLine({10, 50}, {90, 50});
    red->color = RGB(255, 0, 0);
    red->SetSelectedFlag(true);
    struct Case {
        int flags;
        bool black;
    };
    for (const Case c : {Case{0, false}, Case{2, true}}) {
        SCOPED_TRACE(c.flags);
        const std::filesystem::path pdf = UsePdf("colour.pdf", 210, 297, {5, 5, 5, 5});
        ASSERT_EQ(vzPrintBlock(ms, 0, 0, 100, 100, 1.0, 20, 20, c.flags), 1);
        const std::filesystem::path prefix = Scratch("colour");
        files_.push_back(prefix.string() + ".ppm");
        CommandOutput("pdftoppm -r 72 -singlefile '" + pdf.string() + "' '" + prefix.string() + "' 2>/dev/null");
        ColourPage page;
        ASSERT_TRUE(ReadPpm(prefix.string() + ".ppm", page));
        // Along the line (sheet y 20 + 50 mm), between the other figures: every inked pixel is the line's
        // colour, never the selection's.
        const int row = int(std::lround(Px(70)));
        int inked = 0;
        for (int x = int(Px(55)); x < int(Px(75)); ++x) {
            for (int dy = -2; dy <= 2; ++dy) {
                const uint8_t* p = page.At(x, row + dy);
                if (p[0] > 230 && p[1] > 230 && p[2] > 230)
                    continue;
                ++inked;
                if (c.black)
                    EXPECT_TRUE(p[0] < 100 && p[1] < 100 && p[2] < 100) << x << " " << int(p[0]);
                else
                    // Red over white paper (a thin line comes out pink at 72 dpi): green and blue
                    // equal, well below red.
                    EXPECT_TRUE(p[0] > 200 && std::abs(int(p[1]) - int(p[2])) < 16 && p[1] + 40 < p[0])
                        << x << ": " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
            }
        }
        EXPECT_GT(inked, 20);
    }
}

TEST_F(PrintApiTest, TranslucentFillsPrintOverWhatLiesBelowThem) {
    if (!HasProgram("pdftoppm"))
        GTEST_FAIL() << "poppler tools missing";
    // Black squares 10 x 10 centred at (30, 50), (70, 50) and (30, 15); over them blue rectangles 30 x 20 of
    // the drawing (half alpha at (35, 50), opaque at (65, 50)) and one the host paints at half alpha over
    // the block, 20..50 x 5..25.
    for (const CGePoint c : {CGePoint{30, 50}, CGePoint{70, 50}, CGePoint{30, 15}}) {
        VzDbRect* black = ms->AddRect(c, 10, 10, 0, 0, 0);
        black->color = 0;
        black->SetFilledFlag(true);
        black->fillColor = 0;
        black->MarkChanged();
    }
    struct Square {
        double cx;
        int alpha;
    };
    for (const Square s : {Square{35, 128}, Square{65, 255}}) {
        VzDbRect* square = ms->AddRect({s.cx, 50}, 30, 20, 0, 0, 0);
        square->color = RGB(0, 0, 255);
        square->SetFilledFlag(true);
        square->fillColor = RGB(0, 0, 255);
        square->SetFillAlpha(s.alpha);
        square->MarkChanged();
    }
    HANDLE area = vzPaint_CreateMpgon();
    HANDLE ring = vzPaint_CreatePtbuf();
    ASSERT_TRUE(area && ring);
    ASSERT_TRUE(vzPaint_PtbufAddRect(ring, 35, 15, 30, 20, 0, 0, 0));
    ASSERT_TRUE(vzPaint_MpgonAddPgon(area, ring));
    int hostPaints = 0;
    g_hostPaint = [&](HANDLE view) {
        ++hostPaints;
        ASSERT_TRUE(vzPaint_BrushSelect(view, vzPaint_BrushCreate(view, 1, RGB(0, 0, 255), 0, 128)));
        vzPaint_DrawMpgon(view, area, 1, 0);
    };
    ASSERT_NE(vzEventSetProc(VZ_EVENT_PAINT, &OnHostPaint, 0, nullptr), nullptr);

    struct Mode {
        const char* what;
        bool raster;
    };
    for (const Mode m : {Mode{"vectors", false}, Mode{"raster", true}}) {
        SCOPED_TRACE(m.what);
        EngineSettings().rasterPrintOn = m.raster;
        hostPaints = 0;
        const std::filesystem::path pdf = UsePdf("translucent.pdf", 210, 297, {5, 5, 5, 5});
        ASSERT_EQ(vzPrintBlock(ms, 0, 0, 100, 100, 1.0, 20, 20, 0), 1);
        EXPECT_GT(hostPaints, 0);
        const std::filesystem::path prefix = Scratch("translucent");
        files_.push_back(prefix.string() + ".ppm");
        CommandOutput("pdftoppm -r 72 -singlefile '" + pdf.string() + "' '" + prefix.string() + "' 2>/dev/null");
        ColourPage page;
        ASSERT_TRUE(ReadPpm(prefix.string() + ".ppm", page));
        if (const char* dir = std::getenv("VZ_SCREENSHOT_DIR"))
            std::filesystem::copy_file(prefix.string() + ".ppm",
                                       std::string(dir) + "/print_translucent_" + m.what + ".ppm",
                                       std::filesystem::copy_options::overwrite_existing);
        // Drawing point (x, y) on the 72 dpi page: the area's corner 20 mm in from the sheet's left and top.
        const auto at = [&](double x, double y) {
            return page.At(int(std::lround(Px(20 + x))), int(std::lround(Px(120 - y))));
        };
        struct Probe {
            const char* what;
            double x, y;
            int r, g, b;
        };
        // Half blue over white paper is light blue, over black dark blue; the opaque rectangle is pure
        // blue and hides the black square below it.
        const Probe probes[] = {
            {"drawing's translucent fill over paper", 22, 42, 127, 127, 255},
            {"drawing's translucent fill over black", 30, 50, 0, 0, 128},
            {"opaque over paper", 78, 42, 0, 0, 255},
            {"opaque over black", 70, 50, 0, 0, 255},
            {"host's translucent fill over paper", 22, 7, 127, 127, 255},
            {"host's translucent fill over black", 30, 15, 0, 0, 128},
            {"paper", 5, 50, 255, 255, 255},
        };
        for (const Probe& p : probes) {
            SCOPED_TRACE(p.what);
            const uint8_t* c = at(p.x, p.y);
            EXPECT_NEAR(c[0], p.r, 12);
            EXPECT_NEAR(c[1], p.g, 12);
            EXPECT_NEAR(c[2], p.b, 12);
        }
    }
    EngineSettings().rasterPrintOn = false;
    g_hostPaint = nullptr;
    vzPaint_DeleteMpgon(area);
    vzPaint_DeletePtbuf(ring);
}

TEST_F(PrintApiTest, LineWeightsInMillimetresOfPaperOrInDrawingUnits) {
    if (!HasProgram("pdftoppm"))
        GTEST_FAIL() << "poppler tools missing";
    // A line of weight 1000 (1 mm, or 1 drawing unit) at y 50 from x 35 to x 55, printed at 2 mm a unit.
    VzDbLine* heavy = ms->AddLine({35, 50}, {55, 50});
    heavy->color = 0;
    heavy->lineWeight = 1000;
    struct Case {
        int flags;
        double widthMm;
    };
    // Flag bit 0 off: millimetres on paper; on: drawing units, scaled with the drawing.
    for (const Case c : {Case{0, 1.0}, Case{1, 2.0}}) {
        SCOPED_TRACE(c.flags);
        const std::filesystem::path pdf = UsePdf("weights.pdf", 210, 297, {5, 5, 5, 5});
        ASSERT_EQ(vzPrintBlock(ms, 0, 0, 100, 100, 2.0, 20, 20, c.flags), 1);
        const GreyPage page = Render(pdf, 1, 150);
        const double mmToPx = 150 / 25.4;
        const int column = int(110 * mmToPx);
        int dark = 0;
        for (int y = int(110 * mmToPx); y < int(130 * mmToPx); ++y)
            dark += page.At(column, y) < 128;
        EXPECT_NEAR(dark, c.widthMm * mmToPx, 1.5);
    }
}

TEST_F(PrintApiTest, PageMetricsOrderTheMarginsInPairs) {
    struct Case {
        Margins m;
        double a1, a2, b1, b2;
    };
    // a1 <= a2 from the left and right margins, b1 <= b2 from the top and bottom ones, whichever side is
    // the larger.
    const Case cases[] = {
        {{5, 8, 15, 12}, 5, 15, 8, 12},
        {{15, 12, 5, 8}, 5, 15, 8, 12},
        {{0, 0, 0, 0}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::filesystem::path pdf = UsePdf("metrics.pdf", 210, 297, c.m);
        double a1 = -1, b2 = -1, a2 = -1, b1 = -1;
        EnginePrintSettings().GetMargins(&a1, &b2, &a2, &b1);
        // The sheet's sizes reach device pixels through whole points (0.35 mm).
        EXPECT_NEAR(a1, c.a1, 0.4);
        EXPECT_NEAR(a2, c.a2, 0.4);
        EXPECT_NEAR(b1, c.b1, 0.4);
        EXPECT_NEAR(b2, c.b2, 0.4);
        EXPECT_NEAR(EnginePrintSettings().PrintableWidth(), 210 - c.a1 - c.a2, 0.4);
        EXPECT_NEAR(EnginePrintSettings().PrintableHeight(), 297 - c.b1 - c.b2, 0.4);
        EXPECT_EQ(EnginePrintSettings().Paper().id, kVzPaperA4);
        EXPECT_FALSE(EnginePrinterPage().landscape);
    }
    // The printer's name within the length given less 2, nothing below 32.
    EXPECT_EQ(EnginePrintSettings().PrinterName(31), u"");
    EXPECT_LE(EnginePrintSettings().PrinterName(34).size(), 32u);
    EXPECT_FALSE(EnginePrintSettings().PrinterName(34).empty());
    // A choice that is no printer changes nothing.
    VzPrinterChoice none = PdfChoice(Scratch("none.pdf"), 210, 297, {120, 0, 120, 0});
    EXPECT_FALSE(EnginePrintSettings().UsePrinter(none));
    EXPECT_NEAR(EnginePrintSettings().PrintableWidth(), 210, 0.4);
}

TEST_F(PrintApiTest, WithoutAPrinterNothingPrintsAndNoErrorIsReported) {
    PrinterRelease();
    EngineStartState().noPrinter = true;
    EXPECT_EQ(vzPrintBlock(ms, 0, 0, 100, 100, 1.0, 0, 0, 0), 0);
    EXPECT_EQ(ErrorCode(), 0u);
    // A handle that is no block: error code 1.
    EXPECT_EQ(vzPrintBlock(drawing.get(), 0, 0, 100, 100, 1.0, 0, 0, 0), 0);
    EXPECT_EQ(ErrorCode(), 1u);
    EXPECT_EQ(vzPrintLayout(nullptr), 0);
    EXPECT_EQ(ErrorCode(), 1u);
}

TEST_F(PrintApiTest, RefusedArgumentsAndBlocksPrintNothing) {
    const std::filesystem::path pdf = UsePdf("refused.pdf", 210, 297, {5, 5, 5, 5});
    const double nan = std::nan("");
    // Scales that are no positive number, a non-finite area or offset.
    EXPECT_EQ(vzPrintBlock(ms, 0, 0, 100, 100, 0.0, 0, 0, 0), 0);
    EXPECT_EQ(vzPrintBlock(ms, 0, 0, 100, 100, -1.0, 0, 0, 0), 0);
    EXPECT_EQ(vzPrintBlock(ms, 0, 0, 100, 100, nan, 0, 0, 0), 0);
    EXPECT_EQ(vzPrintBlock(ms, nan, 0, 100, 100, 1.0, 0, 0, 0), 0);
    EXPECT_EQ(vzPrintBlock(ms, 0, 0, 100, 100, 1.0, nan, 0, 0), 0);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    // A PDF file that cannot be written: the document does not start.
    VzPrinterChoice unwritable = PdfChoice("/nonexistent-folder/x.pdf", 210, 297, {5, 5, 5, 5});
    ASSERT_TRUE(EnginePrintSettings().UsePrinter(unwritable));
    EXPECT_EQ(vzPrintBlock(ms, 0, 0, 100, 100, 1.0, 0, 0, 0), 0);
    EXPECT_EQ(ErrorCode(), 0u);
    // The model space is no layout: 0 with error code 0.
    EXPECT_EQ(vzPrintLayout(ms), 0);
    EXPECT_EQ(ErrorCode(), 0u);
}

TEST_F(PrintApiTest, TheBlocksRememberedViewAndTheJobNameFollowThePrint) {
    const std::filesystem::path pdf = UsePdf("job.pdf", 210, 297, {5, 5, 5, 5});
    ms->viewRect = CGeLine{1, 2, 3, 4};
    ASSERT_EQ(vzPrintBlock(ms, 0, 0, 100, 100, 1.0, 0, 0, 0), 1);
    EXPECT_EQ(ms->viewRect.x1, 1);
    EXPECT_EQ(ms->viewRect.y2, 4);
    EXPECT_EQ(EnginePrintSettings().JobName(), ms->page->GetName());
    drawing->SetFileName(std::u16string_view(u"/some/folder/plan.vzd"));
    ASSERT_EQ(vzPrintBlock(ms, 0, 0, 100, 100, 1.0, 0, 0, 0), 1);
    EXPECT_EQ(EnginePrintSettings().JobName(), u"plan.vzd - " + ms->page->GetName());
    ASSERT_TRUE(HasProgram("pdfinfo")) << "poppler tools missing";
    EXPECT_EQ(PdfInfo(pdf, "Title"), "plan.vzd - " + ToUtf8(ms->page->GetName()));
}

TEST_F(PrintApiTest, LayoutPrintsItsPaperLessTheMargins) {
    if (!HasProgram("pdftoppm"))
        GTEST_FAIL() << "poppler tools missing";
    VzDbBlock* layout = drawing->Blocks().AddLayout(u"Sheet");
    ASSERT_NE(layout, nullptr);
    ASSERT_NE(layout->page, nullptr);
    layout->page->paper.SetA4();
    layout->page->print.scale = 1.0;
    layout->page->print.offsetX = 10;
    layout->page->print.offsetY = 10;
    // Lines 20 mm inside the A4 sheet of the layout (millimetres).
    layout->AddLine({20, 20}, {190, 20})->color = 0;
    layout->AddLine({20, 20}, {20, 277})->color = 0;
    const std::filesystem::path pdf = UsePdf("layout.pdf", 210, 297, {10, 10, 10, 10});
    VzDRect area;
    ASSERT_TRUE(EnginePrintSettings().GetPrintArea(*layout->page, area));
    // The margins come back from the device in whole device pixels.
    EXPECT_NEAR(area.x0, 10, 0.2);
    EXPECT_NEAR(area.y1, 287, 0.2);
    ASSERT_EQ(vzPrintLayout(layout), 1);
    EXPECT_EQ(ErrorCode(), 0u);
    const GreyPage page = Render(pdf);
    // The layout's x 20 line lies 20 mm from the sheet's left edge, its y 20 line 20 mm above the bottom.
    EXPECT_NEAR(DarkRunCentre(page, true, int(Px(150)), Px(20)), Px(20), 1.5);
    EXPECT_NEAR(DarkRunCentre(page, false, int(Px(100)), Px(277)), Px(277), 1.5);
}

TEST_F(PrintApiTest, SetupDialogConfirmedCancelledOrFailed) {
    HWND host = TestMakeHostWidget(200, 100);
    const std::filesystem::path pdf = Scratch("setup.pdf");
    struct Case {
        intptr_t answer;
        int result;
        bool ready;
    };
    // Confirmed with a PDF file, cancelled, the dialog failing.
    const Case cases[] = {{1, 1, true}, {0, 2, false}, {-1, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        PrinterRelease();
        VzTestResponder::Expect(VzModalKind::PrinterSetup, [&](VzModal& m) -> intptr_t {
            EXPECT_NE(m.printer, nullptr);
            *m.printer = PdfChoice(pdf, 297, 210, {4, 6, 4, 6}, 200);
            return c.answer;
        });
        EXPECT_EQ(vzPrintSetup(host), c.result);
        EXPECT_EQ(ErrorCode(), 1u);  // a host window is no view
        EXPECT_EQ(VzTestResponder::Pending(), 0u);
        EXPECT_EQ(PrinterReady(), c.ready);
    }
    // The confirmed printer's page metrics.
    VzTestResponder::Expect(VzModalKind::PrinterSetup, [&](VzModal& m) -> intptr_t {
        *m.printer = PdfChoice(pdf, 297, 210, {4, 6, 4, 6}, 200);
        return 1;
    });
    ASSERT_EQ(vzPrintSetup(host), 1);
    const VzDeviceCaps& caps = EnginePrintSettings().Caps();
    EXPECT_EQ(caps.logPixelsX, 200);
    // Sizes pass through points on their way to device pixels: within 3 pixels.
    EXPECT_NEAR(caps.horzRes, (297 - 8) / 25.4 * 200, 3.0);
    EXPECT_NEAR(caps.vertRes, (210 - 12) / 25.4 * 200, 3.0);
    EXPECT_TRUE(EnginePrinterPage().landscape);
    EXPECT_NEAR(EnginePrinterPage().marginLeft, 4, 0.2);
    EXPECT_NEAR(EnginePrinterPage().marginTop, 6, 0.2);
    EXPECT_EQ(EnginePrintSettings().Paper().id, kVzPaperA4);
    // A view window: its system window owns the dialog, error code 0.
    HANDLE view = vzCreateWindow(host, 0);
    ASSERT_NE(view, nullptr);
    VzTestResponder::Expect(VzModalKind::PrinterSetup, [](VzModal&) -> intptr_t { return 0; });
    EXPECT_EQ(vzPrintSetup(view), 2);
    EXPECT_EQ(ErrorCode(), 0u);
    vzDeleteWindow(view);
    // Not a window: 0, error code 1, no dialog.
    int notAWindow = 0;
    EXPECT_EQ(vzPrintSetup(&notAWindow), 0);
    EXPECT_EQ(ErrorCode(), 1u);
    TestDestroyHostWidget(host);
}

}  // namespace print_api_test
