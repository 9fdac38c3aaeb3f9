// "Rasterization" and the clip-rectangle bitmaps, driven through their controls over a real view: the
// pixel size checked against the drawing's size, the files of a series named from the drawing and the clip
// rectangles, the single export's dialog, the pixel size both remember, and the failures. The bitmaps are
// read back by Pillow: 1-bit, the size of each rectangle's axis-parallel box (worked out here from its
// centre, size and angle) at the pixel size, the resolution, and the drawing's line where it belongs.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "command_view_fixture.h"
#include "dialogs/clip_rect_bitmaps.h"
#include "dialogs/input_dialogs.h"
#include "dialogs/rasterization_dialog.h"
#include "entities/linear/clip_rect.h"
#include "entities/linear/line.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "gui_support/dialog_scripts.h"
#include "gui_support/screenshots.h"
#include "pil_image_reader.h"
#include "platform/dialog.h"
#include "platform/test_responder.h"
#include "service/engine_globals.h"
#include "support/scratch_path.h"
#include "test_paths.h"
#include "view/view_window.h"

namespace rasterize_dialogs_test {

constexpr int32_t kExportOne = 32206;
constexpr int32_t kExportAll = 32207;
constexpr int kInputPrompt = 101;
constexpr int kInputEdit = 102;

class RasterizeDialogsTest : public CommandViewTest {
protected:
    void SetUp() override {
        CommandViewTest::SetUp();
        RasterizeMemory().Reset();
        folder_ = ScratchPath("clip_bitmaps");
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        std::error_code ec;
        workingFolder_ = std::filesystem::current_path(ec);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::current_path(workingFolder_, ec);
        RasterizeMemory().Reset();
        SetDefaultTexts();
        std::filesystem::remove_all(folder_);
        CommandViewTest::TearDown();
    }

    static std::u16string U(const std::string& s) { return FromUtf8(s); }
    std::u16string Path(const std::string& name) const { return U((folder_ / name).string()); }
    static std::u16string Text(HWND dialog, int id) { return GetDlgItemText(dialog, id); }
    static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)); }

    // The next dialog of the template gets `act`, then the button `end` (0: the close box) if still open.
    static void Answer(int templateId, std::function<void(HWND)> act, int end) { ScriptDialog(templateId, act, end); }
    void ExpectMessage() { ScriptMessageBox(IDOK, &message_); }
    VzDbClipRect* AddClip(double cx, double cy, double w, double h, double angleDegrees, const char16_t* name,
                          int32_t number) {
        VzDbClipRect* r = ms_->AddClipRect(CGePoint{cx, cy}, w, h, angleDegrees * 3.141592653589793 / 180.0, number);
        EXPECT_NE(r, nullptr);
        if (r && name)
            r->SetName(name);
        return r;
    }
    // The pixel count of the axis-parallel box round a w x h rectangle turned by `angleDegrees`.
    static int BoxPixels(double w, double h, double angleDegrees, double pixelSize, bool across) {
        const double a = angleDegrees * 3.141592653589793 / 180.0;
        const double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
        const double side = across ? w * c + h * s : w * s + h * c;
        return int(std::trunc(side / pixelSize + 0.5));
    }
    size_t FileCount() const {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder_))
            ++n;
        return n;
    }

    std::filesystem::path folder_, workingFolder_;
    VzModal message_;  // the last message box
};

// ---- "Rasterization" ----

// A block of 50 x 20 units: 0.2 is the largest pixel size taken (250 x 100 pixels); 0.21, 0 and text show
// "?" with OK off; OK remembers the pixel size and the save choice, Cancel nothing.
TEST_F(RasterizeDialogsTest, RasterizationPixelSizeAgainstTheDrawing) {
    using namespace rasterization_ids;
    ms_->AddLine(CGePoint{10, 5}, CGePoint{60, 25});
    ms_->Update();
    struct Typed {
        const char16_t* text;
        const char16_t* width;
        const char16_t* height;
    } typed[] = {
        {u"0.21", u"?", u"?"}, {u"0", u"?", u"?"}, {u"-0.1", u"?", u"?"}, {u"abc", u"?", u"?"},
        {u"0.15", u"333", u"133"}, {u"0.2", u"250", u"100"},
    };
    std::u16string drawingWidth, drawingHeight, atOpening;
    Answer(kRasterizationDialogId, [&](HWND d) {
        drawingWidth = Text(d, kDrawingWidth);
        drawingHeight = Text(d, kDrawingHeight);
        atOpening = Text(d, kImageWidth) + u" x " + Text(d, kImageHeight);
        EXPECT_EQ(Text(d, kPixelSizeEdit), u"0.01");
        EXPECT_TRUE(Enabled(d, IDOK));
        EXPECT_EQ(IsDlgButtonChecked(d, kSaveCheck), BST_CHECKED);
        for (const Typed& t : typed) {
            TestType(d, kPixelSizeEdit, t.text);
            EXPECT_EQ(Text(d, kImageWidth), t.width) << std::string(ToUtf8(t.text));
            EXPECT_EQ(Text(d, kImageHeight), t.height) << std::string(ToUtf8(t.text));
            EXPECT_EQ(Enabled(d, IDOK), std::u16string(t.width) != u"?") << std::string(ToUtf8(t.text));
        }
        TestClick(d, kSaveCheck);
    }, IDOK);
    EXPECT_TRUE(RunRasterizationDialog(*view_));
    EXPECT_EQ(drawingWidth, u"50");
    EXPECT_EQ(drawingHeight, u"20");
    EXPECT_EQ(atOpening, u"5000 x 2000");
    EXPECT_EQ(RasterizeMemory().pixelSize, 0.2);
    EXPECT_FALSE(RasterizeMemory().saveImage);

    // Cancel and the close box remember nothing; the dialog opens with the remembered values.
    for (int end : {IDCANCEL, 0}) {
        Answer(kRasterizationDialogId, [&](HWND d) {
            EXPECT_EQ(Text(d, kPixelSizeEdit), u"0.2");
            EXPECT_EQ(IsDlgButtonChecked(d, kSaveCheck), BST_UNCHECKED);
            TestType(d, kPixelSizeEdit, u"0.1");
            TestClick(d, kSaveCheck);
        }, end);
        EXPECT_FALSE(RunRasterizationDialog(*view_));
        EXPECT_EQ(RasterizeMemory().pixelSize, 0.2);
        EXPECT_FALSE(RasterizeMemory().saveImage);
    }
}

// An empty block counts as 100 x 100: the default 0.01 gives 10000 x 10000 pixels. Enter with a size that
// is not taken ends nothing.
TEST_F(RasterizeDialogsTest, RasterizationOfAnEmptyBlockAndEnterWhileRefused) {
    using namespace rasterization_ids;
    Answer(kRasterizationDialogId, [&](HWND d) {
        EXPECT_EQ(Text(d, kDrawingWidth), u"100");
        EXPECT_EQ(Text(d, kImageWidth), u"10000");
        EXPECT_EQ(Text(d, kImageHeight), u"10000");
        TestType(d, kPixelSizeEdit, u"2");
        SendMessage(d, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(IsDialogRunning(d));
        TestType(d, kPixelSizeEdit, u"1");
    }, IDOK);
    EXPECT_TRUE(RunRasterizationDialog(*view_));
    EXPECT_EQ(RasterizeMemory().pixelSize, 1.0);
}

// ---- the series ----

// An unsaved drawing: files "CR_<name>.bmp" in the current folder, the number for a rectangle without a
// name, a name met twice with the number added, a separator in a name made '_'. Each file is 1-bit, the
// size of its rectangle's box at the pixel size typed (with a decimal comma), at 1000 / 0.5 pixels a metre.
TEST_F(RasterizeDialogsTest, SeriesOfAnUnsavedDrawing) {
    std::filesystem::current_path(folder_);
    ms_->AddLine(CGePoint{0, 50}, CGePoint{100, 50});
    AddClip(50, 50, 40, 20, 0, u"A", 1);
    AddClip(30, 30, 40, 20, 30, nullptr, 3);
    AddClip(70, 70, 10, 10, 0, u"A", 4);
    AddClip(20, 80, 12, 8, 0, u"x/y", 5);
    std::u16string caption, prompt, initial;
    Answer(kInputDialogId, [&](HWND d) {
        caption = GetWindowText(d);
        prompt = Text(d, kInputPrompt);
        initial = Text(d, kInputEdit);
        TestType(d, kInputEdit, u"0,5");
    }, IDOK);
    ExpectMessage();
    vzWndExeCommand(h_, kExportAll, 0);
    EXPECT_EQ(caption, u"ClipRect to bitmap");
    EXPECT_EQ(prompt, u"Pixel size (mm):");
    EXPECT_EQ(initial, u"0.1");
    const std::u16string cwd = U(std::filesystem::current_path().string());
    EXPECT_EQ(message_.text, u"4 bitmap files have been saved as\n" + cwd + u"/CR_*");
    EXPECT_EQ(message_.type & MB_ICONMASK, uint32_t(MB_ICONINFORMATION));
    EXPECT_EQ(FileCount(), 4u);
    EXPECT_EQ(RasterizeMemory().clipRectPixelSize, 0.5);

    struct Expected {
        const char* file;
        double w, h, angle;
    } expected[] = {
        {"CR_A.bmp", 40, 20, 0}, {"CR_3.bmp", 40, 20, 30}, {"CR_A_4.bmp", 10, 10, 0}, {"CR_x_y.bmp", 12, 8, 0},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.file);
        ASSERT_TRUE(std::filesystem::exists(folder_ / e.file));
        const PilImage im = ReadWithPil(folder_ / e.file);
        EXPECT_EQ(im.format, "BMP");
        EXPECT_EQ(im.mode, "1");
        EXPECT_EQ(im.width, BoxPixels(e.w, e.h, e.angle, 0.5, true));
        EXPECT_EQ(im.height, BoxPixels(e.w, e.h, e.angle, 0.5, false));
        EXPECT_NEAR(im.dpiX, 50.8, 0.01);
    }
    // A: the box 30..70 x 40..60 at 0.5, 80 x 40 pixels; the line y = 50 is row 20, across it.
    const PilImage a = ReadWithPil(folder_ / "CR_A.bmp", {{40, 20}, {40, 19}, {40, 21}, {40, 10}, {40, 30}});
    ASSERT_EQ(a.grey.size(), 5u);
    EXPECT_EQ(std::max({a.grey[0], a.grey[1], a.grey[2]}), 255);
    EXPECT_EQ(a.grey[3], 0);
    EXPECT_EQ(a.grey[4], 0);
}

// A saved drawing names the files "<folder>/<title>_CR_<name>.bmp". The pixel size is shared with the
// single export both ways; Cancel, a value not above 0 and a block without clip rectangles write nothing.
TEST_F(RasterizeDialogsTest, SeriesOfASavedDrawingAndTheSharedPixelSize) {
    drawing_->SetFileName(Path("plan.vzd"));
    AddClip(50, 50, 20, 10, 0, u"Nord", 1);
    // No clip rectangle in a block: nothing is asked (a dialog would find no script).
    {
        VzDrawing other;
        other.ResetToDefaults();
        view_->SetBlock(other.ModelSpace(), false);
        vzWndExeCommand(h_, kExportAll, 0);
        view_->SetBlock(ms_, false);
    }
    for (const char16_t* refused : {u"0", u"-2", u"x"}) {
        Answer(kInputDialogId, [&](HWND d) { TestType(d, kInputEdit, refused); }, IDOK);
        vzWndExeCommand(h_, kExportAll, 0);
    }
    Answer(kInputDialogId, nullptr, IDCANCEL);
    vzWndExeCommand(h_, kExportAll, 0);
    EXPECT_EQ(FileCount(), 0u);
    EXPECT_EQ(RasterizeMemory().clipRectPixelSize, 0.1);

    Answer(kInputDialogId, [&](HWND d) { TestType(d, kInputEdit, u"0.25"); }, IDOK);
    ExpectMessage();
    vzWndExeCommand(h_, kExportAll, 0);
    EXPECT_EQ(message_.text, u"1 bitmap files have been saved as\n" + Path("plan_CR_*"));
    EXPECT_TRUE(std::filesystem::exists(folder_ / "plan_CR_Nord.bmp"));

    // The single export offers 0.25; what it takes comes back in the Input box, whole even in a drawing
    // of two decimals.
    drawing_->units.linearPrecision = 2;
    ms_->SelectEntity(ms_->FirstClipRect(), true);
    std::u16string offered;
    Answer(kClipRectBitmapDialogId, [&](HWND d) {
        offered = Text(d, clip_rect_bitmap_ids::kPixelSizeEdit);
        TestType(d, clip_rect_bitmap_ids::kPixelSizeEdit, u"0.125");
    }, IDOK);
    ExpectMessage();
    vzWndExeCommand(h_, kExportOne, 0);
    EXPECT_EQ(offered, u"0.25");
    std::u16string initial;
    Answer(kInputDialogId, [&](HWND d) { initial = Text(d, kInputEdit); }, IDCANCEL);
    vzWndExeCommand(h_, kExportAll, 0);
    EXPECT_EQ(initial, u"0.125");
}

// A file that cannot be made stops the series at once with the error box.
TEST_F(RasterizeDialogsTest, SeriesStopsAtTheFirstFailure) {
    drawing_->SetFileName(Path("missing/plan.vzd"));
    AddClip(50, 50, 20, 10, 0, u"A", 1);
    AddClip(20, 20, 20, 10, 0, u"B", 2);
    Answer(kInputDialogId, nullptr, IDOK);
    ExpectMessage();
    vzWndExeCommand(h_, kExportAll, 0);
    EXPECT_EQ(message_.text, u"Can not create raster image");
    EXPECT_EQ(message_.type & MB_ICONMASK, uint32_t(MB_ICONERROR));
    EXPECT_EQ(FileCount(), 0u);
}

// ---- the single export ----

// Only exactly one selected clip rectangle opens the dialog. It proposes "<folder>/<title>_CR<name>.bmp",
// shows the rectangle's and the bitmap's sizes; 0 changes nothing, 0.25 gives 160 x 80; "<" chooses another
// file; OK writes a 1-bit bitmap of that size at 101.6 dpi and says so.
TEST_F(RasterizeDialogsTest, SingleExportOfTheSelectedClipRectangle) {
    using namespace clip_rect_bitmap_ids;
    drawing_->SetFileName(Path("plan.vzd"));
    VzDbClipRect* a = AddClip(50, 50, 40, 20, 0, u"A", 1);
    VzDbClipRect* b = AddClip(20, 20, 10, 10, 0, u"B", 2);
    VzDbEntity* line = ms_->AddLine(CGePoint{0, 50}, CGePoint{100, 50});
    // Nothing selected, two clip rectangles, a line: no dialog.
    vzWndExeCommand(h_, kExportOne, 0);
    ms_->SelectEntity(a, true);
    ms_->SelectEntity(b, true);
    vzWndExeCommand(h_, kExportOne, 0);
    ms_->SelectEntity(a, false);
    ms_->SelectEntity(b, false);
    ms_->SelectEntity(line, true);
    vzWndExeCommand(h_, kExportOne, 0);
    ms_->SelectEntity(line, false);
    ms_->SelectEntity(a, true);

    std::u16string file, pixel, rectSize, bitmapSize, afterZero, afterQuarter, chosen;
    bool helpShown = false;
    VzFileDialogRequest seen;
    Answer(kClipRectBitmapDialogId, [&](HWND d) {
        file = Text(d, kFileEdit);
        pixel = Text(d, kPixelSizeEdit);
        rectSize = Text(d, kRectSizeText);
        bitmapSize = Text(d, kBitmapSizeText);
        helpShown = IsWindowVisible(GetDlgItem(d, 9));
        TestType(d, kPixelSizeEdit, u"0");
        afterZero = Text(d, kBitmapSizeText);
        TestType(d, kPixelSizeEdit, u"0.25");
        afterQuarter = Text(d, kBitmapSizeText);
        TestClick(d, kBrowseButton);
        chosen = Text(d, kFileEdit);
    }, IDOK);
    // The Save dialog that "<" opens, answered in turn.
    VzTestResponder::Expect(VzModalKind::FileDialog, [&](VzModal& m) -> intptr_t {
        seen = *m.file;
        m.file->path = Path("facade_a.bmp");
        return 1;
    });
    ExpectMessage();
    vzWndExeCommand(h_, kExportOne, 0);
    EXPECT_EQ(file, Path("plan_CRA.bmp"));
    EXPECT_EQ(pixel, u"0.1");
    EXPECT_EQ(rectSize, u"ClipRect size = 40 x 20 mm");
    EXPECT_EQ(bitmapSize, u"Bitmap size = 400 x 200 pixels");
    EXPECT_TRUE(helpShown);
    EXPECT_EQ(afterZero, u"Bitmap size = 400 x 200 pixels");
    EXPECT_EQ(afterQuarter, u"Bitmap size = 160 x 80 pixels");
    EXPECT_TRUE(seen.save);
    EXPECT_EQ(seen.defaultExt, u"bmp");
    EXPECT_EQ(seen.folder, U(folder_.string()));
    EXPECT_EQ(chosen, Path("facade_a.bmp"));
    EXPECT_EQ(message_.text, u"Raster image was saved to the file\n" + Path("facade_a.bmp"));
    EXPECT_EQ(RasterizeMemory().clipRectPixelSize, 0.25);
    const PilImage im = ReadWithPil(folder_ / "facade_a.bmp");
    EXPECT_EQ(im.mode, "1");
    EXPECT_EQ(im.width, 160);
    EXPECT_EQ(im.height, 80);
    EXPECT_NEAR(im.dpiX, 101.6, 0.01);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "plan_CRA.bmp"));

    // Cancel writes and remembers nothing; a file that cannot be made is reported.
    Answer(kClipRectBitmapDialogId, [&](HWND d) { TestType(d, kPixelSizeEdit, u"3"); }, IDCANCEL);
    vzWndExeCommand(h_, kExportOne, 0);
    EXPECT_EQ(RasterizeMemory().clipRectPixelSize, 0.25);
    Answer(kClipRectBitmapDialogId, [&](HWND d) { TestType(d, kFileEdit, Path("missing/a.bmp")); }, IDOK);
    ExpectMessage();
    vzWndExeCommand(h_, kExportOne, 0);
    EXPECT_EQ(message_.text, u"Can not create raster image");
    EXPECT_EQ(FileCount(), 1u);
}

// The three boxes in French, for people to look at.
TEST_F(RasterizeDialogsTest, FrenchDialogs) {
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    drawing_->SetFileName(Path("plan.vzd"));
    ms_->AddLine(CGePoint{10, 5}, CGePoint{60, 25});
    ms_->Update();
    VzDbClipRect* a = AddClip(50, 50, 40, 20, 0, u"A", 1);
    std::u16string rasterization, crCaption, crSize;
    Answer(kRasterizationDialogId, [&](HWND d) {
        rasterization = GetWindowText(d);
        SaveScreenshot(d, "rasterization_dialog_fr");
    }, IDCANCEL);
    RunRasterizationDialog(*view_);
    ms_->SelectEntity(a, true);
    Answer(kClipRectBitmapDialogId, [&](HWND d) {
        crCaption = GetWindowText(d);
        crSize = Text(d, clip_rect_bitmap_ids::kBitmapSizeText);
        SaveScreenshot(d, "clip_rect_bitmap_dialog_fr");
    }, IDCANCEL);
    vzWndExeCommand(h_, kExportOne, 0);
    ms_->SelectEntity(a, false);
    Answer(kInputDialogId, [&](HWND d) { SaveScreenshot(d, "clip_rect_bitmaps_input_fr"); }, IDCANCEL);
    vzWndExeCommand(h_, kExportAll, 0);
    EXPECT_EQ(rasterization, u"Rastérisation");
    EXPECT_EQ(crCaption, u"Rectangle de découpe en bitmap");
    EXPECT_EQ(crSize, u"Taille du bitmap = 400 x 200 pixels");
}

}  // namespace rasterize_dialogs_test
