// PRINT in a view with a PDF file as the printer: the Print dialog answered by control id, the file read
// back by pdfinfo (sheet, pages) and rendered by pdftoppm, where the drawing's lines must land at the
// millimetres the fitted scale and the centred offsets give; the print window picked with its corners in
// either order; printing at once without the dialog; print preview zoomed to the sheet and the commands it
// refuses; no printer; a printer that refuses the document; the preview in French.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "command_view_fixture.h"
#include "dialogs/print_dialog.h"
#include "entities/linear/line.h"
#include "entities/linear/rect.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "gui_support/dialog_scripts.h"
#include "gui_support/screenshots.h"
#include "platform/dialog.h"
#include "platform/printer.h"
#include "service/engine_settings.h"
#include "support/pdf_pages.h"
#include "support/scratch_path.h"
#include "test_paths.h"
#include "view/view_page.h"
#include "view/view_print_settings.h"

namespace print_command_test {

using namespace print_dialog_ids;
using pdf_pages::GreyPage;
using pdf_pages::Px;

constexpr int32_t kPrint = 3;

class PrintCommandTest : public CommandViewTest {
protected:
    void SetUp() override {
        CommandViewTest::SetUp();
        PrinterRelease();
        EnginePrintSettings().Reset();
        EngineSettings().Reset();
        PrintDialogsState().Reset();
        // Black geometry in the view's (0, 0)..(200, 100): a vertical line at x 30, a horizontal one at y 80
        // and a filled square 60..80 x 20..40.
        ms_->AddLine({30, 10}, {30, 90})->color = 0;
        ms_->AddLine({10, 80}, {190, 80})->color = 0;
        VzDbRect* square = ms_->AddRect({70, 30}, 20, 20, 0, 0, 0);
        square->color = 0;
        square->SetFilledFlag(true);
        square->fillColor = 0;
        square->MarkChanged();
        view_->Redraw();
    }
    void TearDown() override {
        VzTestResponder::Clear();
        PrinterRelease();
        EnginePrintSettings().Reset();
        EngineSettings().Reset();
        SetDefaultTexts();
        if (!std::getenv("VZ_KEEP_PRINT_FILES"))
            for (const auto& f : files_)
                std::filesystem::remove(f);
        CommandViewTest::TearDown();
    }
    std::filesystem::path Scratch(const std::string& name) {
        files_.push_back(ScratchPath(name));
        std::filesystem::remove(files_.back());
        return files_.back();
    }
    // An A4 portrait PDF printer without margins.
    std::filesystem::path UsePdf(const std::string& name) {
        const std::filesystem::path pdf = Scratch(name);
        VzPrinterChoice c;
        c.pdfFile = FromUtf8(pdf.string());
        c.dpi = 150;
        EXPECT_TRUE(EnginePrintSettings().UsePrinter(c));
        return pdf;
    }
    GreyPage Render(const std::filesystem::path& pdf) {
        const std::filesystem::path prefix = Scratch("print_page");
        files_.push_back(prefix.string() + ".pgm");
        GreyPage page;
        EXPECT_TRUE(pdf_pages::RenderPdfPage(pdf, prefix, page));
        return page;
    }
    // Queues the Print dialog's script.
    static void ExpectPrintDialog(std::function<void(HWND)> act) { ScriptDialog(kPrintDialogId, act, -1); }
    static bool Tools() { return HasProgram("pdfinfo") && HasProgram("pdftoppm"); }

    std::vector<std::filesystem::path> files_;
};

TEST_F(PrintCommandTest, PrintsTheDisplayFittedAndCentredOnTheSheet) {
    if (!Tools())
        GTEST_FAIL() << "poppler tools missing";
    const std::filesystem::path pdf = UsePdf("print_display.pdf");
    ExpectPrintDialog([](HWND d) {
        TestSelect(d, kAreaList, 0);  // Display: the view's 200 x 100
        TestType(d, kCopies, u"2");
        TestClick(d, IDOK);
    });
    EXPECT_TRUE(vzWndExeCommand(h_, kPrint, 0));
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(pdf_pages::PdfInfo(pdf, "Pages"), "2");  // two copies
    EXPECT_EQ(pdf_pages::PdfInfo(pdf, "Page size").substr(0, 9), "595 x 842");  // A4

    // Fitted: min(210 / 200, 297 / 100) = 1.05 mm a unit; centred: x = 0, y = (297 - 105) / 2 = 96.
    const double k = 1.05, top = 96;
    const auto sheetX = [&](double x) { return x * k; };
    const auto sheetY = [&](double y) { return top + (100 - y) * k; };
    const GreyPage page = Render(pdf);
    ASSERT_GT(page.width, 0);
    // The vertical line x = 30 crossed at y = 50; the horizontal line y = 80 crossed at x = 100.
    EXPECT_NEAR(pdf_pages::DarkRunCentre(page, true, int(Px(sheetY(50))), Px(sheetX(30))), Px(sheetX(30)), 1.5);
    EXPECT_NEAR(pdf_pages::DarkRunCentre(page, false, int(Px(sheetX(100))), Px(sheetY(80))), Px(sheetY(80)), 1.5);
    // The square dark in its middle, white 3 mm outside its corner; nothing printed above the area.
    EXPECT_LT(page.At(int(Px(sheetX(70))), int(Px(sheetY(30)))), 64);
    EXPECT_GT(page.At(int(Px(sheetX(57))), int(Px(sheetY(17)))), 200);
    EXPECT_GT(page.At(int(Px(sheetX(30))), int(Px(top - 10))), 200);
}

TEST_F(PrintCommandTest, TheWindowIsPickedWithItsCornersInEitherOrder) {
    if (!Tools())
        GTEST_FAIL() << "poppler tools missing";
    struct Case {
        double ax, ay, bx, by;
    };
    for (const Case& c : {Case{20, 10, 150, 80}, Case{150, 80, 20, 10}, Case{20, 80, 150, 10}}) {
        const std::filesystem::path pdf = UsePdf("print_window.pdf");
        view_->PrintParams() = VzPagePrintSettings{};
        ExpectPrintDialog([](HWND d) { TestSelect(d, kAreaList, 2); });  // "Window": ends for picking
        std::u16string secondPrompt;
        VzTestResponder::Expect(VzModalKind::CommandLoop, [&](VzModal&) -> intptr_t {
            Refocus();  // the dialog has just closed
            Click(c.ax, c.ay);
            MoveTo((c.ax + c.bx) / 2, (c.ay + c.by) / 2);
            secondPrompt = view_->CursorText();
            Click(c.bx, c.by);
            return 0;
        });
        int line = -1;
        ExpectPrintDialog([&](HWND d) {
            line = int(SendDlgItemMessage(d, kAreaList, CB_GETCURSEL, 0, 0));
            TestClick(d, IDOK);
        });
        EXPECT_TRUE(vzWndExeCommand(h_, kPrint, 0));
        EXPECT_EQ(VzTestResponder::Pending(), 0u);
        EXPECT_EQ(secondPrompt, u"Opposite corner");
        EXPECT_EQ(line, 2);
        const VzPagePrintSettings& p = view_->PrintParams();
        EXPECT_NEAR(p.window.x1, 20, 1);
        EXPECT_NEAR(p.window.y1, 10, 1);
        EXPECT_NEAR(p.window.x2, 150, 1);
        EXPECT_NEAR(p.window.y2, 80, 1);
        EXPECT_EQ(pdf_pages::PdfInfo(pdf, "Pages"), "1");
        // Fitted to 210 mm across: the vertical line x = 30 lies (30 - x1) * 210 / (x2 - x1) mm in.
        const double k = 210.0 / (p.window.x2 - p.window.x1);
        const double top = (297 - (p.window.y2 - p.window.y1) * k) / 2;
        const GreyPage page = Render(pdf);
        const double x = (30 - p.window.x1) * k, y = top + (p.window.y2 - 50) * k;
        EXPECT_NEAR(pdf_pages::DarkRunCentre(page, true, int(Px(y)), Px(x)), Px(x), 1.5);
        EXPECT_EQ(view_->CurrentCommand(), nullptr);
    }
}

TEST_F(PrintCommandTest, ParameterOnePrintsAtOnceWithoutTheDialog) {
    if (!Tools())
        GTEST_FAIL() << "poppler tools missing";
    const std::filesystem::path pdf = UsePdf("print_at_once.pdf");
    // No dialog script: a dialog would be reported as a failure.
    EXPECT_TRUE(vzWndExeCommand(h_, kPrint, 1));
    EXPECT_EQ(pdf_pages::PdfInfo(pdf, "Pages"), "1");
}

TEST_F(PrintCommandTest, CancelPrintsNothing) {
    const std::filesystem::path pdf = UsePdf("print_cancelled.pdf");
    ExpectPrintDialog([](HWND d) { TestClick(d, IDCANCEL); });
    EXPECT_TRUE(vzWndExeCommand(h_, kPrint, 0));
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_FALSE(view_->InPrintPreview());
}

TEST_F(PrintCommandTest, PreviewZoomsToTheSheetAndRefusesOtherCommands) {
    UsePdf("print_preview.pdf");
    ExpectPrintDialog([](HWND d) { TestClick(d, kPreview); });
    EXPECT_TRUE(vzWndExeCommand(h_, kPrint, 0));
    ASSERT_TRUE(view_->InPrintPreview());
    // The sheet fills 80 % of the view in the direction that limits it, centred.
    VzDRect sheet;
    ASSERT_TRUE(GetPrintPageRect(view_->PrintParams(), EnginePrinterPage(), sheet));
    const VzDRect visible = view_->Visible().Ordered();
    const double fill = std::max(sheet.Width() / visible.Width(), sheet.Height() / visible.Height());
    EXPECT_NEAR(fill, 0.8, 0.01);
    EXPECT_NEAR(sheet.CenterX(), visible.CenterX(), visible.Width() * 0.01);
    EXPECT_NEAR((sheet.y0 + sheet.y1) / 2, (visible.y0 + visible.y1) / 2, visible.Height() * 0.01);

    // Another command is refused with a message.
    VzModal refused;
    ScriptMessageBox(IDOK, &refused);
    EXPECT_FALSE(vzWndExeCommand(h_, 60, 0));
    EXPECT_EQ(refused.text, u"Command is not available at 'Print Preview' mode");
    EXPECT_TRUE(view_->InPrintPreview());

    // A new PRINT leaves the preview.
    ExpectPrintDialog([](HWND d) { TestClick(d, IDCANCEL); });
    EXPECT_TRUE(vzWndExeCommand(h_, kPrint, 0));
    EXPECT_FALSE(view_->InPrintPreview());
}

TEST_F(PrintCommandTest, WithoutAPrinterNothingIsPrintedNorReported) {
    ExpectPrintDialog([](HWND d) {
        EXPECT_EQ(GetDlgItemText(d, kName), u"");
        TestClick(d, IDOK);
    });
    // A message box would be reported as a failure: none is expected.
    EXPECT_TRUE(vzWndExeCommand(h_, kPrint, 0));
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
}

TEST_F(PrintCommandTest, APrinterThatRefusesTheDocumentIsReported) {
    // A PDF file in a folder that does not exist cannot be written.
    VzPrinterChoice c;
    c.pdfFile = FromUtf8((ScratchPath("no_such_folder") / "print.pdf").string());
    ASSERT_TRUE(EnginePrintSettings().UsePrinter(c));
    VzModal report;
    ScriptMessageBox(IDOK, &report);
    EXPECT_TRUE(vzWndExeCommand(h_, kPrint, 1));
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    EXPECT_EQ(report.text, u"Printing failed: the printer refused the document.");
}

TEST_F(PrintCommandTest, ThePreviewSpeaksFrench) {
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    ASSERT_TRUE(vzWndResize(h_, 0, 0, 400, 200));
    UsePdf("print_french.pdf");
    ExpectPrintDialog([](HWND d) { TestClick(d, kPreview); });
    EXPECT_TRUE(vzWndExeCommand(h_, kPrint, 0));
    ASSERT_TRUE(view_->InPrintPreview());
    EXPECT_EQ(EngineLangTable().Lookup(VzWindow::kPreviewTextKey),
              u" Aperçu avant impression,  Échap : quitter,  Entrée : dialogue « Imprimer » ");
    view_->Redraw();
    PumpWindowMessages(host_);
    SaveScreenshot(host_, "french_print_preview");
    ExpectPrintDialog([](HWND d) { TestClick(d, IDCANCEL); });
    EXPECT_TRUE(vzWndExeCommand(h_, kPrint, 0));
}

}  // namespace print_command_test
