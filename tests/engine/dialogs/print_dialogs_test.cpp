// "Print", "Printer Raster Mode" and "Page Setup" driven by control id as a user would: the fit scale and
// centred offsets on an A4 sheet, the scale pair and offsets typed, the copies field, the area kinds (the
// window kind ending the dialog for picking, a sheet's printable area), Cancel leaving the options alone,
// the raster options and their switches, and the page sizes, user sizes and orientation of a layout's
// sheet; pictures of the three dialogs in French.

#include <memory>
#include <string>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/layout_page.h"
#include "dialog_test_support.h"
#include "dialogs/page_dialog.h"
#include "dialogs/print_dialog.h"
#include "engine/view/windowless_view.h"
#include "platform/printer.h"
#include "service/engine_settings.h"
#include "test_paths.h"
#include "view/view_page.h"
#include "view/view_print_settings.h"
#include "view/view_window.h"

namespace print_dialogs_test {

using namespace print_dialog_ids;

class PrintDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        PrinterRelease();
        EnginePrintSettings().Reset();
        EngineSettings().Reset();
        PrintDialogsState().Reset();
        PageDialogState().Reset();
        // An A4 portrait sheet with 5 mm margins all round and no printer.
        VzPrinterPage& page = EnginePrinterPage();
        page.marginLeft = page.marginRight = page.marginTop = page.marginBottom = 5;
        drawing_.ResetToDefaults();
        ASSERT_TRUE(ShowWindowless(view_, drawing_.ModelSpace(), 400));
        // The drawing's extents: 400 x 200.
        view_.SetViewExtents(VzDRect{0, 0, 400, 200}, false);
    }
    void TearDown() override {
        EnginePrintSettings().Reset();
        EngineSettings().Reset();
        SetDefaultTexts();
        DialogTest::TearDown();
    }
    static std::u16string Text(HWND dialog, int id) { return GetDlgItemText(dialog, id); }
    static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)); }
    static bool Shown(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)); }
    static int Line(HWND dialog, int id) { return int(SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0)); }
    static int Lines(HWND dialog, int id) { return int(SendDlgItemMessage(dialog, id, CB_GETCOUNT, 0, 0)); }

    VzDrawing drawing_;
    VzWindow view_;
};

TEST_F(PrintDialogTest, ModelSpaceFitsTheExtentsOnA4AndCentresThem) {
    std::u16string numerator, denominator, offsetX, offsetY, paper, printable, margins;
    int lines = 0, line = -1;
    bool scaleEnabled = true, offsetsEnabled = true, pickEnabled = true;
    ExpectDialogEnded(kPrintDialogId, [&](HWND d) {
        lines = Lines(d, kAreaList);
        line = Line(d, kAreaList);
        numerator = Text(d, kNumerator);
        denominator = Text(d, kDenominator);
        offsetX = Text(d, kOffsetX);
        offsetY = Text(d, kOffsetY);
        paper = Text(d, kPaper);
        printable = Text(d, kPrintable);
        margins = Text(d, kMargins);
        scaleEnabled = Enabled(d, kNumerator) || Enabled(d, kDenominator);
        offsetsEnabled = Enabled(d, kOffsetX) || Enabled(d, kOffsetY);
        pickEnabled = Enabled(d, kPick);
    }, IDOK);
    EXPECT_EQ(RunPrintDialog(view_), kPrintDialogPrint);
    // No sheet in model space: Display, Extents, Window; Extents chosen.
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(line, 1);
    // min(200 / 400, 287 / 200) = 0.5: one to two; centred, from the sheet's edges: x = 5 + (200 - 200) / 2,
    // y = 5 + (287 - 100) / 2.
    EXPECT_EQ(numerator, u"1");
    EXPECT_EQ(denominator, u"2");
    EXPECT_EQ(offsetX, u"5.00");
    EXPECT_EQ(offsetY, u"98.50");
    EXPECT_FALSE(scaleEnabled);
    EXPECT_FALSE(offsetsEnabled);
    EXPECT_FALSE(pickEnabled);
    EXPECT_EQ(paper, u"210.00 x 297.00 mm,  Book");
    EXPECT_EQ(printable, u"200.00 x 287.00 mm");
    EXPECT_EQ(margins, u"L=5.00  T=5.00  R=5.00  B=5.00");
    const VzPagePrintSettings& p = view_.PrintParams();
    EXPECT_EQ(p.option5, kPrintAreaExtents);
    EXPECT_DOUBLE_EQ(p.scale, 0.5);
    EXPECT_DOUBLE_EQ(p.scaleDenominator, 2.0);
    EXPECT_DOUBLE_EQ(p.offsetX, 5.0);
    EXPECT_DOUBLE_EQ(p.offsetY, 98.5);
    EXPECT_DOUBLE_EQ(p.window.x2 - p.window.x1, 400.0);
    EXPECT_DOUBLE_EQ(p.window.y2 - p.window.y1, 200.0);
}

TEST_F(PrintDialogTest, TypedScaleAndOffsetsOnceFittingAndCentringAreOff) {
    std::u16string centredX, centredY;
    bool editable = false;
    ExpectDialogEnded(kPrintDialogId, [&](HWND d) {
        TestClick(d, kFit);
        editable = Enabled(d, kNumerator) && Enabled(d, kDenominator);
        // The fitted values stay to be edited.
        EXPECT_EQ(Text(d, kDenominator), u"2");
        TestType(d, kDenominator, u"4");
        // Still centred: the offsets follow the scale, 400 x 200 at 1:4 is 100 x 50 mm.
        centredX = Text(d, kOffsetX);
        centredY = Text(d, kOffsetY);
        TestClick(d, kCentre);
        EXPECT_TRUE(Enabled(d, kOffsetX));
        TestType(d, kOffsetX, u"12.5");
        TestType(d, kOffsetY, u"abc");
        // A scale of 0 or no number keeps the value before.
        TestType(d, kNumerator, u"0");
    }, IDOK);
    EXPECT_EQ(RunPrintDialog(view_), kPrintDialogPrint);
    EXPECT_TRUE(editable);
    EXPECT_EQ(centredX, u"55.00");
    EXPECT_EQ(centredY, u"123.50");
    const VzPagePrintSettings& p = view_.PrintParams();
    EXPECT_EQ(p.options[1], 0);
    EXPECT_EQ(p.options[2], 0);
    EXPECT_DOUBLE_EQ(p.scaleNumerator, 1.0);
    EXPECT_DOUBLE_EQ(p.scaleDenominator, 4.0);
    EXPECT_DOUBLE_EQ(p.scale, 0.25);
    EXPECT_DOUBLE_EQ(p.offsetX, 12.5);
    EXPECT_DOUBLE_EQ(p.offsetY, 0.0);
}

TEST_F(PrintDialogTest, CopiesReadTwoDigitsAndTheSwitchesToggle) {
    ExpectDialogEnded(kPrintDialogId, [&](HWND d) {
        TestType(d, kCopies, u"123");
        TestClick(d, kBlack);
        TestClick(d, kScaleLineweights);
    }, IDOK);
    EXPECT_EQ(RunPrintDialog(view_), kPrintDialogPrint);
    EXPECT_EQ(view_.PrintParams().count, 12);
    EXPECT_EQ(view_.PrintParams().option6, 1);
    EXPECT_EQ(view_.PrintParams().options[0], 1);
}

TEST_F(PrintDialogTest, CancelLeavesTheOptionsAsTheyWere) {
    const VzPagePrintSettings before = view_.PrintParams();
    ExpectDialogEnded(kPrintDialogId, [&](HWND d) {
        TestClick(d, kFit);
        TestType(d, kDenominator, u"7");
        TestType(d, kCopies, u"3");
        TestSelect(d, kAreaList, 0);  // Display
    }, IDCANCEL);
    EXPECT_EQ(RunPrintDialog(view_), kPrintDialogCancelled);
    const VzPagePrintSettings& p = view_.PrintParams();
    EXPECT_EQ(p.option5, before.option5);
    EXPECT_EQ(p.options, before.options);
    EXPECT_EQ(p.count, before.count);
    EXPECT_DOUBLE_EQ(p.scaleDenominator, before.scaleDenominator);
    EXPECT_DOUBLE_EQ(p.window.x2, before.window.x2);
}

TEST_F(PrintDialogTest, ChoosingWindowEndsForPickingAndThePickedAreaStays) {
    // Display first: the visible rectangle of the view becomes the area.
    ExpectDialogEnded(kPrintDialogId, [&](HWND d) { TestSelect(d, kAreaList, 0); }, IDOK);
    ASSERT_EQ(RunPrintDialog(view_), kPrintDialogPrint);
    const VzDRect visible = view_.Visible().Ordered();
    EXPECT_DOUBLE_EQ(view_.PrintParams().window.x1, visible.x0);
    EXPECT_DOUBLE_EQ(view_.PrintParams().window.y2, visible.y1);

    // "Window" when it was not chosen: the dialog ends at once, the typed copies not read.
    bool open = true;
    ExpectDialog(kPrintDialogId, [&](HWND d) {
        TestType(d, kCopies, u"9");
        TestSelect(d, kAreaList, 2);
        open = IsDialogRunning(d);
    });
    EXPECT_EQ(RunPrintDialog(view_), kPrintDialogPick);
    EXPECT_FALSE(open);
    EXPECT_EQ(view_.PrintParams().option5, kPrintAreaWindow);

    // The command stores the picked rectangle; the dialog comes back on "Window" with that area.
    view_.PrintParams().window = CGeLine{10, 20, 110, 70};
    int line = -1;
    bool pick = false;
    ExpectDialogEnded(kPrintDialogId, [&](HWND d) {
        line = Line(d, kAreaList);
        pick = Enabled(d, kPick);
    }, IDOK);
    EXPECT_EQ(RunPrintDialog(view_), kPrintDialogPrint);
    EXPECT_EQ(line, 2);
    EXPECT_TRUE(pick);
    const VzPagePrintSettings& p = view_.PrintParams();
    EXPECT_DOUBLE_EQ(p.window.x1, 10);
    EXPECT_DOUBLE_EQ(p.window.y2, 70);
    // Fitted: min(200 / 100, 287 / 50) = 2.
    EXPECT_DOUBLE_EQ(p.scale, 2.0);

    // "< Pick" and "Preview..." end with their own codes.
    ExpectDialogEnded(kPrintDialogId, [](HWND) {}, kPick);
    EXPECT_EQ(RunPrintDialog(view_), kPrintDialogPick);
    ExpectDialogEnded(kPrintDialogId, [](HWND) {}, kPreview);
    EXPECT_EQ(RunPrintDialog(view_), kPrintDialogPreview);
}

TEST_F(PrintDialogTest, ALayoutOpensOnItsPaperFittedAndCentred) {
    VzDbBlock* layout = drawing_.Blocks().AddLayout(u"");
    ASSERT_NE(layout, nullptr);
    ASSERT_NE(layout->page, nullptr);
    ASSERT_TRUE(view_.SetBlock(layout, false));
    int lines = 0, line = -1;
    bool fit = false, centre = false;
    ExpectDialogEnded(kPrintDialogId, [&](HWND d) {
        lines = Lines(d, kAreaList);
        line = Line(d, kAreaList);
        fit = IsDlgButtonChecked(d, kFit) == BST_CHECKED;
        centre = IsDlgButtonChecked(d, kCentre) == BST_CHECKED;
    }, IDOK);
    EXPECT_EQ(RunPrintDialog(view_), kPrintDialogPrint);
    EXPECT_EQ(lines, 4);
    EXPECT_EQ(line, 3);
    EXPECT_TRUE(fit);
    EXPECT_TRUE(centre);
    // The A4 sheet less its 5 mm margins, at 1:1 on the A4 printer.
    const VzPagePrintSettings& p = view_.PrintParams();
    EXPECT_EQ(p.option5, kPrintAreaPaper);
    EXPECT_NEAR(p.window.x1, 5, 1e-9);
    EXPECT_NEAR(p.window.y1, 5, 1e-9);
    EXPECT_NEAR(p.window.x2, 205, 1e-9);
    EXPECT_NEAR(p.window.y2, 292, 1e-9);
    EXPECT_NEAR(p.scale, 1.0, 1e-12);
    // Centred: one margin in from the sheet's edges.
    EXPECT_NEAR(p.offsetX, 5.0, 1e-9);
    EXPECT_NEAR(p.offsetY, 5.0, 1e-9);
}

TEST_F(PrintDialogTest, RasterButtonAndRasterOptions) {
    // Global property 27 off: no "Raster..." button.
    EngineSettings().rasterPrintButton = false;
    bool shown = true;
    ExpectDialogEnded(kPrintDialogId, [&](HWND d) { shown = Shown(d, kRaster); }, IDCANCEL);
    RunPrintDialog(view_);
    EXPECT_FALSE(shown);
    EngineSettings().rasterPrintButton = true;

    // "Raster..." opens Printer Raster Mode over the Print dialog; switching raster mode off greys the
    // file switch and field, and OK keeps the file name typed.
    bool fileOffGreyed = false, fieldOnEnabled = false;
    ExpectDialogEnded(kPrintDialogId, [&](HWND d) {
        ExpectDialogEnded(kPrintRasterDialogId, [&](HWND r) {
            EXPECT_FALSE(Enabled(r, kRasterSave));
            TestClick(r, kRasterOn);
            TestClick(r, kRasterSave);
            fieldOnEnabled = Enabled(r, kRasterFile) && Enabled(r, kRasterBrowse);
            TestType(r, kRasterFile, u"/tmp/image-impression.bmp");
            TestClick(r, kRasterOn);
            fileOffGreyed = !Enabled(r, kRasterSave) && !Enabled(r, kRasterFile) && !Enabled(r, kRasterBrowse);
        }, IDOK);
        TestClick(d, kRaster);
    }, IDCANCEL);
    RunPrintDialog(view_);
    EXPECT_TRUE(fieldOnEnabled);
    EXPECT_TRUE(fileOffGreyed);
    EXPECT_FALSE(EngineSettings().rasterPrintOn);
    EXPECT_TRUE(EngineSettings().rasterPrintSaveFile);
    EXPECT_EQ(EngineSettings().rasterPrintFileName, u"/tmp/image-impression.bmp");

    // Cancel changes nothing; global property 28 off leaves only "Use raster mode".
    EngineSettings().rasterPrintFileOptions = false;
    bool onlyTheSwitch = false;
    ExpectDialogEnded(kPrintRasterDialogId, [&](HWND r) {
        onlyTheSwitch = Shown(r, kRasterOn) && !Shown(r, kRasterSave) && !Shown(r, kRasterFile) &&
                        !Shown(r, kRasterBrowse);
        TestClick(r, kRasterOn);
    }, IDCANCEL);
    EXPECT_EQ(RunPrintRasterDialog(nullptr), 0);
    EXPECT_TRUE(onlyTheSwitch);
    EXPECT_FALSE(EngineSettings().rasterPrintOn);

    // An empty file name clears the stored one.
    EngineSettings().rasterPrintFileOptions = true;
    EngineSettings().rasterPrintOn = true;
    ExpectDialogEnded(kPrintRasterDialogId, [&](HWND r) { TestType(r, kRasterFile, u""); }, IDOK);
    EXPECT_EQ(RunPrintRasterDialog(nullptr), 1);
    EXPECT_TRUE(EngineSettings().rasterPrintFileName.empty());
}

// ---- Page Setup ----

class PageDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        PageDialogState().Reset();
    }
};

TEST_F(PageDialogTest, OpensOnTheSheetsLine) {
    using namespace page_dialog_ids;
    struct Case {
        int32_t id;
        int line;
        bool sidesEnabled, orientationEnabled;
        std::u16string shown;
    };
    const Case cases[] = {
        {5, 5, false, true, u"A4,  210 x 297 (8.3 x 11.7 in.)"},
        {0, 0, true, true, u"User-defined"},
        {100, kPageListUnlimited, false, false, u"Unlimited"},
        {39, 30, false, true, u"Ledger/Tabloid, 279 x 432 (11 x 17 in.)"},
    };
    for (const Case& c : cases) {
        VzPaperSize paper;
        paper.id = c.id;
        paper.unlimited = c.id == 100;
        int line = -1, count = 0;
        bool sides = !c.sidesEnabled, orientation = !c.orientationEnabled;
        std::u16string shown;
        ExpectDialogEnded(kPageDialogId, [&](HWND d) {
            line = int(SendDlgItemMessage(d, kSizeList, CB_GETCURSEL, 0, 0));
            count = int(SendDlgItemMessage(d, kSizeList, CB_GETCOUNT, 0, 0));
            shown = GetDlgItemText(d, kSizeList);
            sides = IsWindowEnabled(GetDlgItem(d, kWidth)) && IsWindowEnabled(GetDlgItem(d, kHeight));
            orientation = IsWindowEnabled(GetDlgItem(d, kPortrait)) && IsWindowEnabled(GetDlgItem(d, kLandscape));
        }, IDCANCEL);
        EXPECT_FALSE(RunPageDialog(nullptr, paper, nullptr));
        EXPECT_EQ(count, 32);
        EXPECT_EQ(line, c.line) << "id " << c.id;
        EXPECT_EQ(shown, c.shown) << "id " << c.id;
        EXPECT_EQ(sides, c.sidesEnabled) << "id " << c.id;
        EXPECT_EQ(orientation, c.orientationEnabled) << "id " << c.id;
        EXPECT_EQ(paper.id, c.id);
    }
}

TEST_F(PageDialogTest, UserSizesStandardSizesAndOrientation) {
    using namespace page_dialog_ids;
    // A user size within 0.1 mm of A4, landscape: A4 landscape.
    VzPaperSize paper;
    paper.SetById(0 + 3);  // A3
    ExpectDialogEnded(kPageDialogId, [&](HWND d) {
        TestSelect(d, kSizeList, 0);
        TestType(d, kWidth, u"297.05");
        TestType(d, kHeight, u"210");
        TestClick(d, kLandscape);
    }, IDOK);
    EXPECT_TRUE(RunPageDialog(nullptr, paper, nullptr));
    EXPECT_EQ(paper.id, 5);
    EXPECT_DOUBLE_EQ(paper.shortSide, 210);
    EXPECT_DOUBLE_EQ(paper.longSide, 297);
    EXPECT_EQ(paper.landscape, 1);

    // From A4 landscape to the user's size: the wider side shows as the width.
    std::u16string width, height;
    ExpectDialogEnded(kPageDialogId, [&](HWND d) {
        TestSelect(d, kSizeList, 0);
        width = GetDlgItemText(d, kWidth);
        height = GetDlgItemText(d, kHeight);
    }, IDCANCEL);
    EXPECT_FALSE(RunPageDialog(nullptr, paper, nullptr));
    EXPECT_EQ(width, u"297.0");
    EXPECT_EQ(height, u"210.0");

    // A side of 0.99 mm or less is refused: the sheet stays, the orientation is still taken.
    paper.SetById(5);
    ExpectDialogEnded(kPageDialogId, [&](HWND d) {
        TestSelect(d, kSizeList, 0);
        TestType(d, kWidth, u"0.5");
        TestType(d, kHeight, u"100");
        TestClick(d, kLandscape);
    }, IDOK);
    EXPECT_TRUE(RunPageDialog(nullptr, paper, nullptr));
    EXPECT_EQ(paper.id, 5);
    EXPECT_DOUBLE_EQ(paper.shortSide, 210);
    EXPECT_DOUBLE_EQ(paper.longSide, 297);
    EXPECT_EQ(paper.landscape, 1);

    // A standard size: its sides, whatever the fields hold; Unlimited keeps the sides.
    ExpectDialogEnded(kPageDialogId, [&](HWND d) {
        TestSelect(d, kSizeList, 4);  // A4 -> A3 is line 4
        TestClick(d, kPortrait);
    }, IDOK);
    EXPECT_TRUE(RunPageDialog(nullptr, paper, nullptr));
    EXPECT_EQ(paper.id, 4);
    EXPECT_DOUBLE_EQ(paper.longSide, 420);
    EXPECT_EQ(paper.landscape, 0);
    ExpectDialogEnded(kPageDialogId, [&](HWND d) { TestSelect(d, kSizeList, kPageListUnlimited); }, IDOK);
    EXPECT_TRUE(RunPageDialog(nullptr, paper, nullptr));
    EXPECT_EQ(paper.id, 100);
    EXPECT_EQ(paper.unlimited, 1);
    EXPECT_DOUBLE_EQ(paper.longSide, 420);
}

// ---- in French ----

class FrenchPrintDialogsTest : public PrintDialogTest {
protected:
    void SetUp() override {
        PrintDialogTest::SetUp();
        ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    }
};

TEST_F(FrenchPrintDialogsTest, ThePrintDialogsSpeakFrench) {
    std::u16string caption, paper, rasterCaption, pageCaption;
    ExpectDialogEnded(kPrintDialogId, [&](HWND d) {
        caption = GetWindowText(d);
        paper = Text(d, kPaper);
        SaveDialogPicture(d, "french_print_dialog");
        ExpectDialogEnded(kPrintRasterDialogId, [&](HWND r) {
            rasterCaption = GetWindowText(r);
            TestClick(r, kRasterOn);
            SaveDialogPicture(r, "french_print_raster_dialog");
        }, IDCANCEL);
        TestClick(d, kRaster);
    }, IDCANCEL);
    RunPrintDialog(view_);
    EXPECT_EQ(caption, u"Imprimer");
    EXPECT_EQ(paper, u"210.00 x 297.00 mm,  Portrait");
    EXPECT_EQ(rasterCaption, u"Mode raster de l'imprimante");

    VzPaperSize sheet;
    sheet.SetById(5);
    ExpectDialogEnded(kPageDialogId, [&](HWND d) {
        pageCaption = GetWindowText(d);
        SaveDialogPicture(d, "french_page_dialog");
    }, IDCANCEL);
    RunPageDialog(nullptr, sheet, nullptr);
    EXPECT_EQ(pageCaption, u"Mise en page");
}

}  // namespace print_dialogs_test
