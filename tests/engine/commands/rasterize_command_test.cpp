// The RASTER command driven as a user drives it: "Export to Raster Image" filled and pressed through its
// controls, the rectangle picked in the view with its corners in any order, the settings proposed again at
// the next run, and the failures. The image files are read back by Pillow, an independent reader: their
// format, size in pixels, resolution, and where the drawing's line landed in them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "command_view_fixture.h"
#include "commands/cmd_rasterize.h"
#include "dialogs/raster_export_dialog.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "gui_support/dialog_scripts.h"
#include "gui_support/screenshots.h"
#include "pil_image_reader.h"
#include "platform/dialog.h"
#include "platform/test_responder.h"
#include "service/engine_globals.h"
#include "support/command_output.h"
#include "support/scratch_path.h"
#include "test_paths.h"
#include "view/view_window.h"

namespace rasterize_command_test {

using namespace raster_export_ids;

constexpr int32_t kRaster = 4;

class RasterizeCommandTest : public CommandViewTest {
protected:
    void SetUp() override {
        CommandViewTest::SetUp();
        lastFolder_ = EngineGlobals().lastFolder;
        folder_ = ScratchPath("raster_export");
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        EngineGlobals().lastFolder = lastFolder_;
        if (!std::getenv("VZ_KEEP_RASTERS"))
            std::filesystem::remove_all(folder_);
        CommandViewTest::TearDown();
    }

    static std::u16string U(const std::string& s) { return FromUtf8(s); }
    std::u16string File(const std::string& name) const { return U((folder_ / name).string()); }
    static std::u16string Text(HWND dialog, int id) { return GetDlgItemText(dialog, id); }
    static bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

    // The next "Export to Raster Image" gets `act`, then the button `end` (0: the close box) if still open.
    static void AnswerExport(std::function<void(HWND)> act, int end) { ScriptDialog(kRasterExportDialogId, act, end); }
    // The next message box: its text and type are kept.
    void ExpectMessage() { ScriptMessageBox(IDOK, &message_); }
    // What the picture draws is one horizontal line, a pixel or two thick, in the row from column `left`
    // to column `right`.
    static void ExpectHorizontalLine(const PilImage& im, int left, int right, int row) {
        ASSERT_TRUE(im.anyDrawn);
        EXPECT_NEAR(im.left, left, 1);
        EXPECT_NEAR(im.right, right, 2);
        EXPECT_NEAR(im.top, row, 1);
        EXPECT_LE(im.bottom - im.top, 2);
    }
    // The settings the view's RASTER command keeps.
    const RasterExportParams& Settings() const {
        auto* cmd = dynamic_cast<CCmd_RASTERIZE*>(view_->FindCommandById(kRaster));
        EXPECT_NE(cmd, nullptr);
        static const RasterExportParams none;
        return cmd ? cmd->RasterSettings : none;
    }
    // A run that ends with its dialog (no loop to drive).
    bool RunDialogOnly() { return vzWndExeCommand(h_, kRaster, 0) != 0; }

    std::filesystem::path folder_;
    std::u16string lastFolder_;
    VzModal message_;  // the last message box
};

// The view shows (0, 0)-(200, 100) at one unit a pixel: the first run proposes Image001.bmp in the last
// folder, 25.4 dpi (one pixel a unit) and the extents.
TEST_F(RasterizeCommandTest, FirstRunProposesLastFolderAndTheViewsPixelSize) {
    EngineGlobals().lastFolder = File("");
    if (!EngineGlobals().lastFolder.empty() && EngineGlobals().lastFolder.back() == u'/')
        EngineGlobals().lastFolder.pop_back();
    ms_->AddLine(CGePoint{10, 20}, CGePoint{60, 45});
    view_->UpdateFromBlock();
    std::u16string file, dpi, size, prompt;
    bool extents = false, pickEnabled = true;
    AnswerExport([&](HWND d) {
        file = Text(d, kFileEdit);
        dpi = Text(d, kResolutionEdit);
        size = Text(d, kSizeText);
        extents = Checked(d, kExtentsRadio);
        pickEnabled = IsWindowEnabled(GetDlgItem(d, kPickButton));
        prompt = view_->CurrentPrompt();
    }, IDCANCEL);
    RunDialogOnly();
    EXPECT_EQ(file, File("Image001.bmp"));
    EXPECT_EQ(dpi, u"25.4");
    EXPECT_TRUE(extents);
    EXPECT_FALSE(pickEnabled);
    EXPECT_EQ(prompt, u"Rasterize");
    // The extents box of the line (50 x 25 units) at one pixel a unit.
    EXPECT_EQ(size, u"Size = 50 x 25 pixels");
    EXPECT_TRUE(std::filesystem::is_empty(folder_));

    // Zoomed in to half a unit a pixel, a new view's first run shows 50.8 dpi; this view keeps its 25.4.
    ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 100, 50));
    AnswerExport([&](HWND d) { dpi = Text(d, kResolutionEdit); }, IDCANCEL);
    RunDialogOnly();
    EXPECT_EQ(dpi, u"25.4");
}

TEST_F(RasterizeCommandTest, FirstRunAtHalfAUnitAPixelShowsTwoPixelsAUnit) {
    ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 100, 50));
    std::u16string dpi, size;
    AnswerExport([&](HWND d) {
        dpi = Text(d, kResolutionEdit);
        TestClick(d, kDisplayRadio);
        size = Text(d, kSizeText);
    }, IDCANCEL);
    RunDialogOnly();
    EXPECT_EQ(dpi, u"50.8");
    EXPECT_EQ(size, u"Size = 200 x 100 pixels");
}

// The display exported at 254 dpi (ten pixels a unit): a BMP of 2000 x 1000 pixels at 254 dpi, with the
// line where the drawing has it.
TEST_F(RasterizeCommandTest, DisplayExportedAtTypedResolution) {
    ms_->AddLine(CGePoint{20, 30}, CGePoint{120, 30});
    view_->UpdateFromBlock();
    const std::u16string target = File("display.bmp");
    std::u16string size;
    AnswerExport([&](HWND d) {
        TestType(d, kFileEdit, target);
        TestClick(d, kDisplayRadio);
        TestType(d, kResolutionEdit, u"254");
        size = Text(d, kSizeText);
    }, IDOK);
    ExpectMessage();
    RunDialogOnly();
    EXPECT_EQ(size, u"Size = 2000 x 1000 pixels");
    EXPECT_EQ(message_.text, u"Raster image was saved to the file\n" + target);
    EXPECT_EQ(message_.type & MB_ICONMASK, uint32_t(MB_ICONINFORMATION));
    const PilImage im = ReadWithPil(folder_ / "display.bmp");
    EXPECT_EQ(im.format, "BMP");
    EXPECT_EQ(im.width, 2000);
    EXPECT_EQ(im.height, 1000);
    EXPECT_NEAR(im.dpiX, 254.0, 0.01);
    EXPECT_NEAR(im.dpiY, 254.0, 0.01);
    // The line at y = 30 is row (100 - 30) x 10 = 700 from the top, from column 200 to column 1200.
    ExpectHorizontalLine(im, 200, 1200, 700);
}

// "< Pick": what was typed stays, the corners are clicked in reverse order, the dialog comes back with the
// picked rectangle's size; OK writes that rectangle.
TEST_F(RasterizeCommandTest, PickedRectangleInAnyCornerOrder) {
    ms_->AddLine(CGePoint{60, 30}, CGePoint{140, 30});
    view_->UpdateFromBlock();
    const std::u16string target = File("picked.bmp");
    std::u16string fileAgain, dpiAgain, sizeAgain, cursor1, cursor2;
    bool rectangleAgain = false;
    AnswerExport([&](HWND d) {
        TestType(d, kFileEdit, target);
        TestType(d, kResolutionEdit, u"50.8");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, kPickButton)));
        TestClick(d, kRectangleRadio);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, kPickButton)));
    }, kPickButton);
    (RunCommand(kRaster, [&] {
        Refocus();
        MoveTo(150, 80);
        cursor1 = view_->CursorText();
        Click(150, 80);
        MoveTo(100, 50);
        cursor2 = view_->CursorText();
        SaveScreenshot(host_, "raster_pick_second_corner");
        AnswerExport([&](HWND d) {
            fileAgain = Text(d, kFileEdit);
            dpiAgain = Text(d, kResolutionEdit);
            sizeAgain = Text(d, kSizeText);
            rectangleAgain = Checked(d, kRectangleRadio);
        }, IDOK);
        ExpectMessage();
        Click(50, 20);
    }));
    EXPECT_EQ(cursor1, u"First corner");
    EXPECT_EQ(cursor2, u"Opposite corner");
    EXPECT_EQ(fileAgain, target);
    EXPECT_EQ(dpiAgain, u"50.8");
    EXPECT_TRUE(rectangleAgain);
    EXPECT_EQ(sizeAgain, u"Size = 200 x 120 pixels");
    const RasterExportParams& s = Settings();
    EXPECT_EQ(s.Rect.x1, 50);
    EXPECT_EQ(s.Rect.y1, 20);
    EXPECT_EQ(s.Rect.x2, 150);
    EXPECT_EQ(s.Rect.y2, 80);
    const PilImage im = ReadWithPil(folder_ / "picked.bmp");
    EXPECT_EQ(im.width, 200);
    EXPECT_EQ(im.height, 120);
    EXPECT_NEAR(im.dpiX, 50.8, 0.01);
    // The line: columns (60 - 50) x 2 = 20 to (140 - 50) x 2 = 180, row (80 - 30) x 2 = 100.
    ExpectHorizontalLine(im, 20, 180, 100);
}

// The next run proposes everything of the last one; switching from "Display" to "Rectangle" keeps the
// display's rectangle.
TEST_F(RasterizeCommandTest, SettingsProposedAgainAndDisplayRectangleKept) {
    const std::u16string target = File("again.png");
    AnswerExport([&](HWND d) {
        TestType(d, kFileEdit, target);
        TestType(d, kResolutionEdit, u"12.7");
        TestClick(d, kDisplayRadio);
        TestClick(d, kRectangleRadio);
        EXPECT_EQ(Text(d, kSizeText), u"Size = 100 x 50 pixels");
    }, kPickButton);
    // Esc while picking ends the run.
    RunCommand(kRaster, [this] {
        Refocus();
        Escape();
    });
    std::u16string file, dpi, size;
    bool rectangle = false;
    AnswerExport([&](HWND d) {
        file = Text(d, kFileEdit);
        dpi = Text(d, kResolutionEdit);
        size = Text(d, kSizeText);
        rectangle = Checked(d, kRectangleRadio);
    }, IDCANCEL);
    RunDialogOnly();
    EXPECT_EQ(file, target);
    EXPECT_EQ(dpi, u"12.7");
    EXPECT_EQ(size, u"Size = 100 x 50 pixels");
    EXPECT_TRUE(rectangle);
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

// Cancel, the close box and Esc while picking leave no file; a resolution that is not a number shows 0 x 0
// and fails; a folder that does not exist fails; a failed export leaves an older file of that name whole.
TEST_F(RasterizeCommandTest, FailuresWriteNothing) {
    const std::u16string target = File("kept.bmp");
    {
        std::ofstream(folder_ / "kept.bmp") << "old";
    }
    struct Case {
        const char* name;
        std::u16string file;
        const char16_t* dpi;
        const char16_t* size;
    } cases[] = {
        {"not a number", target, u"abc", u"Size = 0 x 0 pixels"},
        {"zero", target, u"0", u"Size = 0 x 0 pixels"},
        {"no such folder", File("missing/a.bmp"), u"25.4", u"Size = 200 x 100 pixels"},
        {"no name", u"", u"25.4", u"Size = 200 x 100 pixels"},
        {"too large to make", target, u"2540000", u"Size = 20000000 x 10000000 pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::u16string size;
        AnswerExport([&](HWND d) {
            TestType(d, kFileEdit, c.file);
            TestClick(d, kDisplayRadio);
            TestType(d, kResolutionEdit, c.dpi);
            size = Text(d, kSizeText);
        }, IDOK);
        ExpectMessage();
        message_.text.clear();
        RunDialogOnly();
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(message_.text, u"Can not create raster image");
        EXPECT_EQ(message_.type & MB_ICONMASK, uint32_t(MB_ICONERROR));
    }
    std::ifstream in(folder_ / "kept.bmp");
    std::string content;
    in >> content;
    EXPECT_EQ(content, "old");
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder_))
        ++files;
    EXPECT_EQ(files, 1u);

    for (int end : {IDCANCEL, 0}) {
        AnswerExport([&](HWND d) { TestType(d, kFileEdit, File("never.bmp")); }, end);
        RunDialogOnly();
    }
    // Esc while the second corner is awaited.
    AnswerExport([&](HWND d) {
        TestType(d, kFileEdit, File("never.bmp"));
        TestClick(d, kRectangleRadio);
    }, kPickButton);
    RunCommand(kRaster, [&] {
        Refocus();
        Click(10, 10);
        Escape();
    });
    EXPECT_FALSE(std::filesystem::exists(folder_ / "never.bmp"));
    EXPECT_EQ(view_->CurrentCommand(), nullptr);
}

// A resolution of more than eight characters is read whole: 101600000 dpi over the 200 x 100 units shown
// is 800000000 x 400000000 pixels, not the tenth of it that its first eight characters give.
TEST_F(RasterizeCommandTest, LongResolutionReadWhole) {
    std::u16string size;
    AnswerExport([&](HWND d) {
        TestClick(d, kDisplayRadio);
        TestType(d, kResolutionEdit, u"101600000");
        size = Text(d, kSizeText);
    }, IDCANCEL);
    RunDialogOnly();
    EXPECT_EQ(size, u"Size = 800000000 x 400000000 pixels");
}

// Other formats through the image library: a PNG read back at its size and resolution.
TEST_F(RasterizeCommandTest, PngThroughTheImageLibrary) {
    if (!EngineGlobals().imageLibrary.IsLoaded())
        GTEST_FAIL() << "the image library is not loaded";
    ms_->AddLine(CGePoint{0, 0}, CGePoint{200, 100});
    view_->UpdateFromBlock();
    const std::u16string target = File("extents.png");
    AnswerExport([&](HWND d) {
        TestType(d, kFileEdit, target);
        TestType(d, kResolutionEdit, u"101.6");
    }, IDOK);
    ExpectMessage();
    RunDialogOnly();
    const PilImage im = ReadWithPil(folder_ / "extents.png");
    EXPECT_EQ(im.format, "PNG");
    EXPECT_EQ(im.width, 800);
    EXPECT_EQ(im.height, 400);
    EXPECT_NEAR(im.dpiX, 101.6, 0.05);
    EXPECT_TRUE(im.anyDrawn);
}

// "<" opens the Save dialog with the image types in the folder of the file named (the last folder for a
// bare name); the chosen file replaces the one shown and is the one written.
TEST_F(RasterizeCommandTest, BrowseChoosesTheFile) {
    const bool library = EngineGlobals().imageLibrary.IsLoaded();
    EngineGlobals().lastFolder = u"/nowhere/last";
    VzFileDialogRequest first, second;
    std::u16string shown;
    AnswerExport([&](HWND d) {
        TestType(d, kFileEdit, u"bare.bmp");
        TestClick(d, kBrowseButton);
        TestType(d, kFileEdit, File("sub/x.bmp"));
        TestClick(d, kBrowseButton);
        shown = Text(d, kFileEdit);
        TestClick(d, kDisplayRadio);
    }, IDOK);
    VzTestResponder::Expect(VzModalKind::FileDialog, [&](VzModal& m) -> intptr_t {
        first = *m.file;
        return 0;
    });
    VzTestResponder::Expect(VzModalKind::FileDialog, [&](VzModal& m) -> intptr_t {
        second = *m.file;
        m.file->path = File("chosen.bmp");
        return 1;
    });
    ExpectMessage();
    RunDialogOnly();
    EXPECT_TRUE(first.save);
    EXPECT_EQ(first.folder, u"/nowhere/last");
    EXPECT_EQ(first.defaultExt, library ? u"png" : u"bmp");
    EXPECT_EQ(first.filter.rfind(u"Windows bitmap  (*.bmp)|*.bmp", 0), 0u) << ToUtf8(first.filter);
    EXPECT_EQ(first.filter.find(u"*.png") != std::u16string::npos, library);
    EXPECT_EQ(second.folder, File("sub"));
    EXPECT_EQ(shown, File("chosen.bmp"));
    EXPECT_EQ(message_.text, u"Raster image was saved to the file\n" + File("chosen.bmp"));
    EXPECT_EQ(ReadWithPil(folder_ / "chosen.bmp").width, 200);
}

// The dialog and the pick in French, for people to look at.
TEST_F(RasterizeCommandTest, FrenchDialog) {
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    std::u16string caption, size, pick;
    AnswerExport([&](HWND d) {
        TestType(d, kFileEdit, File("plan_facade.png"));
        TestClick(d, kRectangleRadio);
        caption = GetWindowText(d);
        size = Text(d, kSizeText);
        pick = Text(d, kPickButton);
        SaveScreenshot(d, "raster_export_dialog_fr");
    }, kPickButton);
    std::u16string prompt, second;
    RunCommand(kRaster, [&] {
        Refocus();
        prompt = view_->CurrentPrompt();
        Click(30, 20);
        MoveTo(120, 70);
        second = view_->CursorText();
        SaveScreenshot(host_, "raster_pick_fr");
        Escape();
    });
    SetDefaultTexts();
    EXPECT_EQ(prompt, u"Rastériser");
    EXPECT_EQ(second, u"Coin opposé");
    EXPECT_EQ(caption, u"Exporter en image raster");
    EXPECT_EQ(size, u"Taille = 100 x 100 pixels");
    EXPECT_EQ(pick, u"< Désigner");
}

}  // namespace rasterize_command_test
