// CMPD (476) run over a real view as a user runs it: the other drawing picked in the open dialog, the pixel
// size typed in "Rasterization", the difference raster made and shown behind model space, Space and
// Shift/Ctrl+Space, the result file beside the drawing. The places where the two drawings differ are worked
// out here from the segments each drawing holds: every red pixel lies on a segment only the other drawing
// has, every green one on a segment only the shown drawing has, and each such segment is coloured along its
// whole length.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "api/api_compare_loader.h"
#include "command_view_fixture.h"
#include "commands/cmd_compare.h"
#include "database/block_table.h"
#include "database/qy_bri.h"
#include "database/qy_dib.h"
#include "dialogs/dialog_text.h"
#include "dialogs/progress_box.h"
#include "dialogs/rasterization_dialog.h"
#include "entities/linear/line.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "gui_support/screenshots.h"
#include "platform/bitmap.h"
#include "platform/dialog.h"
#include "platform/test_responder.h"
#include "platform/window.h"
#include "service/default_texts.h"
#include "support/scratch_path.h"
#include "test_paths.h"
#include "view/compare_display.h"
#include "view/view_window.h"

namespace compare_drawings_test {

constexpr int32_t kCompare = 476;

struct Segment {
    double x1, y1, x2, y2;
};

// Both drawings hold the two long lines, which give the shown drawing its extents (0, 0)-(40, 30), and a
// diagonal; the line at y = 5 differs only in colour. No two segments come near each other.
const Segment kCommon[] = {{0, 0, 40, 0}, {0, 30, 40, 30}, {5, 5, 15, 20}};
const Segment kColoured = {20, 5, 35, 5};
const Segment kShownOnly[] = {{20, 10, 35, 10}, {25, 15, 25, 25}};
const Segment kOtherOnly[] = {{5, 25, 15, 25}, {30, 14, 37, 20}};

double DistanceToSegment(double x, double y, const Segment& s) {
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((x - s.x1) * dx + (y - s.y1) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (s.x1 + t * dx), y - (s.y1 + t * dy));
}

// The level-0 pixels of the raster by colour, in global pixel coordinates (row 0 at the bottom).
struct RasterPixels {
    std::vector<std::pair<uint32_t, uint32_t>> red, green;
    size_t grey = 0, black = 0, other = 0;
    std::vector<uint8_t> colourAt;  // 0 black, 1 grey, 2 green, 3 red, 4 anything else; width x height
    uint32_t width = 0, height = 0;
    uint8_t At(int64_t x, int64_t y) const {
        if (x < 0 || y < 0 || x >= int64_t(width) || y >= int64_t(height))
            return 0;
        return colourAt[size_t(y) * width + size_t(x)];
    }
};

RasterPixels ReadRaster(CQyBri& raster) {
    RasterPixels out;
    out.width = raster.width;
    out.height = raster.height;
    out.colourAt.assign(size_t(out.width) * out.height, 0);
    for (uint32_t row = 0; row < raster.Rows(0); ++row) {
        for (uint32_t column = 0; column < raster.Columns(0); ++column) {
            const std::shared_ptr<const CQyDib> tile = raster.GetTile(0, column, row);
            if (!tile)
                continue;
            for (uint32_t y = 0; y < CQyBri::kTileSize; ++y) {
                const uint32_t gy = row * CQyBri::kTileSize + y;
                if (gy >= out.height)
                    break;
                for (uint32_t x = 0; x < CQyBri::kTileSize; ++x) {
                    const uint32_t gx = column * CQyBri::kTileSize + x;
                    if (gx >= out.width)
                        break;
                    uint8_t r = 0, g = 0, b = 0;
                    tile->GetPixel24(x, y, r, g, b);
                    uint8_t kind = 4;
                    if (r == 0 && g == 0 && b == 0)
                        kind = 0, ++out.black;
                    else if (r == 64 && g == 64 && b == 64)
                        kind = 1, ++out.grey;
                    else if (r == 0 && g == 255 && b == 0)
                        kind = 2, out.green.emplace_back(gx, gy);
                    else if (r == 255 && g == 0 && b == 0)
                        kind = 3, out.red.emplace_back(gx, gy);
                    else
                        ++out.other;
                    out.colourAt[size_t(gy) * out.width + gx] = kind;
                }
            }
        }
    }
    return out;
}

class CompareDrawingsTest : public CommandViewTest {
protected:
    void SetUp() override {
        CommandViewTest::SetUp();
        InstallCompareLoader();
        RasterizeMemory().Reset();
        CompareDisplay().Reset();
        BriShared().Reset();
        folder_ = ScratchPath("compare_drawings");
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        VzTestResponder::Clear();
        SetDefaultTexts();
        BriShared().Reset();
        CompareDisplay().Reset();
        RasterizeMemory().Reset();
        std::filesystem::remove_all(folder_);
        CommandViewTest::TearDown();
    }

    std::u16string Path(const std::string& name) const { return FromUtf8((folder_ / name).string()); }

    static void AddSegments(VzDbBlock* block, const Segment* s, size_t n, uint32_t colour = 0) {
        for (size_t i = 0; i < n; ++i) {
            VzDbLine* line = block->AddLine(CGePoint{s[i].x1, s[i].y1}, CGePoint{s[i].x2, s[i].y2});
            ASSERT_NE(line, nullptr);
            if (colour)
                line->SetColor(colour);
        }
        block->Update();
    }
    // The shown drawing saved as a.vzd and the other as b.vzd (or `otherName`), as described above.
    void MakePair(bool otherDiffers = true, bool saveShown = true) {
        AddSegments(ms_, kCommon, std::size(kCommon));
        AddSegments(ms_, &kColoured, 1);
        if (otherDiffers)
            AddSegments(ms_, kShownOnly, std::size(kShownOnly));
        if (saveShown)
            ASSERT_TRUE(drawing_->SaveFile(Path("a.vzd"), nullptr, 0, nullptr, nullptr));
        VzDrawing other;
        other.ResetToDefaults();
        VzDbBlock* space = other.ModelSpace();
        AddSegments(space, kCommon, std::size(kCommon));
        AddSegments(space, &kColoured, 1, otherDiffers ? 0x0000FF : 0);
        if (otherDiffers)
            AddSegments(space, kOtherOnly, std::size(kOtherOnly));
        ASSERT_TRUE(other.SaveFile(Path("b.vzd"), nullptr, 0, nullptr, nullptr));
    }

    // The open dialog answers `file` (empty: cancelled).
    static void PickFile(const std::u16string& file) {
        VzTestResponder::Expect(VzModalKind::FileDialog, [file](VzModal& m) -> intptr_t {
            EXPECT_FALSE(m.file->save);
            if (file.empty())
                return 0;
            m.file->path = file;
            return 1;
        });
    }
    // "Rasterization" gets the pixel size (and the save box pressed when `toggleSave`), then `end`.
    void Rasterize(const char16_t* pixelSize, bool toggleSave, int end = IDOK) {
        VzTestResponder::Expect(VzModalKind::Dialog, [=, this](VzModal& m) -> intptr_t {
            using namespace rasterization_ids;
            EXPECT_EQ(m.templateId, kRasterizationDialogId);
            drawingSize_ = GetDlgItemText(m.window, kDrawingWidth) + u" x " + GetDlgItemText(m.window, kDrawingHeight);
            TestType(m.window, kPixelSizeEdit, pixelSize);
            imageSize_ = GetDlgItemText(m.window, kImageWidth) + u" x " + GetDlgItemText(m.window, kImageHeight);
            if (toggleSave)
                TestClick(m.window, kSaveCheck);
            if (IsDialogRunning(m.window))
                TestClick(m.window, end);
            return 0;
        });
    }
    void ExpectMessage() {
        VzTestResponder::Expect(VzModalKind::MessageBox, [this](VzModal& m) -> intptr_t {
            messages_.push_back(m.text);
            messageTypes_.push_back(m.type);
            return IDOK;
        });
    }
    // Runs the command as the host does; the tests look at what it did.
    void Compare() { vzWndExeCommand(h_, kCompare, 0); }

    // A raster made by an earlier comparison stands in for a result already shown.
    static void FakeEarlierResult() {
        ASSERT_TRUE(BriShared().raster.RenderFromCallback(CGeLine{0, 0, 10, 10}, 0.1, nullptr, nullptr, nullptr));
        ASSERT_TRUE(CompareRasterHasPixels());
    }
    size_t FileCount() const {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder_))
            ++n;
        return n;
    }

    std::filesystem::path folder_;
    std::u16string drawingSize_, imageSize_;
    std::vector<std::u16string> messages_;
    std::vector<uint32_t> messageTypes_;
};

// The differing places found are exactly the segments only one drawing holds: red pixels on the other
// drawing's, green on the shown drawing's, each along its whole length; the colour-only change and the
// common segments give grey. The raster covers the extents grown by 0.25 on every side.
TEST_F(CompareDrawingsTest, FindsExactlyTheSegmentsOnlyOneDrawingHolds) {
    MakePair();
    PickFile(Path("b.vzd"));
    Rasterize(u"0.1", true);  // no file
    Compare();
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    EXPECT_EQ(drawingSize_, u"40 x 30");
    EXPECT_EQ(imageSize_, u"400 x 300");
    EXPECT_EQ(RasterizeMemory().pixelSize, 0.1);
    EXPECT_FALSE(RasterizeMemory().saveImage);
    EXPECT_EQ(FileCount(), 2u);  // a.vzd and b.vzd only

    CQyBri& raster = BriShared().raster;
    ASSERT_EQ(raster.width, 405u);
    ASSERT_EQ(raster.height, 305u);
    EXPECT_DOUBLE_EQ(raster.originX, -0.25);
    EXPECT_DOUBLE_EQ(raster.originY, -0.25);
    EXPECT_TRUE(raster.HasTile(1, 0, 0));  // the reduced levels are built
    EXPECT_TRUE(CompareRasterHasPixels());
    EXPECT_FALSE(CompareDisplay().showEntities);
    EXPECT_FALSE(CompareDisplay().running);
    EXPECT_EQ(view_->DisplayedBlock(), ms_);

    const RasterPixels px = ReadRaster(raster);
    EXPECT_EQ(px.other, 0u);
    EXPECT_GT(px.grey, 0u);
    const double p = 0.1, ox = -0.25, oy = -0.25;
    // Lines are drawn as printed, in their line weight: the width in pixels is read across the shown-only
    // line at y = 10 (x = 27), where nothing else is near.
    int width = 0;
    for (int64_t gy = 0; gy < int64_t(px.height); ++gy)
        width += px.At(int64_t((27 - ox) / p), gy) == 2 ? 1 : 0;
    ASSERT_GE(width, 1);
    ASSERT_LE(width, 9);
    const double near = (width / 2.0 + 1.0) * p;  // a pixel's centre and the line it draws
    auto centre = [&](uint32_t gx, uint32_t gy) { return std::pair{ox + (gx + 0.5) * p, oy + (gy + 0.5) * p}; };
    auto onAny = [&](double x, double y, const Segment* s, size_t n) {
        for (size_t i = 0; i < n; ++i)
            if (DistanceToSegment(x, y, s[i]) <= near)
                return true;
        return false;
    };
    for (const auto& [gx, gy] : px.red) {
        const auto [x, y] = centre(gx, gy);
        EXPECT_TRUE(onAny(x, y, kOtherOnly, std::size(kOtherOnly))) << "red at " << x << ", " << y;
    }
    for (const auto& [gx, gy] : px.green) {
        const auto [x, y] = centre(gx, gy);
        EXPECT_TRUE(onAny(x, y, kShownOnly, std::size(kShownOnly))) << "green at " << x << ", " << y;
    }
    // Along each segment only one drawing holds, every step of a pixel has its colour within a pixel.
    auto coloured = [&](const Segment& s, uint8_t kind) {
        const double length = std::hypot(s.x2 - s.x1, s.y2 - s.y1);
        const int steps = int(length / p);
        int missed = 0;
        for (int k = 0; k <= steps; ++k) {
            const double t = double(k) / steps;
            const int64_t gx = int64_t(std::floor((s.x1 + t * (s.x2 - s.x1) - ox) / p));
            const int64_t gy = int64_t(std::floor((s.y1 + t * (s.y2 - s.y1) - oy) / p));
            bool found = false;
            const int reach = width / 2 + 1;
            for (int dy = -reach; dy <= reach && !found; ++dy)
                for (int dx = -reach; dx <= reach && !found; ++dx)
                    found = px.At(gx + dx, gy + dy) == kind;
            missed += found ? 0 : 1;
        }
        return missed;
    };
    for (const Segment& s : kOtherOnly)
        EXPECT_EQ(coloured(s, 3), 0) << s.x1 << "," << s.y1;
    for (const Segment& s : kShownOnly)
        EXPECT_EQ(coloured(s, 2), 0) << s.x1 << "," << s.y1;
    for (const Segment& s : kCommon)
        EXPECT_EQ(coloured(s, 1), 0) << s.x1 << "," << s.y1;
    EXPECT_EQ(coloured(kColoured, 1), 0);
    // Roughly the line's width in pixels of colour a pixel of length.
    const double redLength = 10 + std::hypot(7, 6), greenLength = 25;
    EXPECT_NEAR(double(px.red.size()), width * redLength / p, 0.35 * width * redLength / p);
    EXPECT_NEAR(double(px.green.size()), width * greenLength / p, 0.35 * width * greenLength / p);
    EXPECT_GT(width, 0) << "line width " << width;
}

// A drawing compared with a copy of itself, or with one whose only change is a line's colour: black and
// grey only.
TEST_F(CompareDrawingsTest, ACopyOrAColourChangeGivesNoDifference) {
    MakePair(false);
    for (const char* other : {"a.vzd", "b.vzd"}) {
        PickFile(Path(other));
        Rasterize(u"0.1", false);  // the file is written: its box follows
        ExpectMessage();
        Compare();
        EXPECT_EQ(VzTestResponder::Pending(), 0u) << other;
        const RasterPixels px = ReadRaster(BriShared().raster);
        EXPECT_TRUE(px.red.empty()) << other;
        EXPECT_TRUE(px.green.empty()) << other;
        EXPECT_EQ(px.other, 0u) << other;
        EXPECT_GT(px.grey, 0u) << other;
    }
}

// 40 x 30 units: 0.3 is the largest pixel size taken, 0.01 gives 4000 x 3000 pixels in the dialog and a
// raster of 4050 x 3050 pixels in 3 x 3 tiles.
TEST_F(CompareDrawingsTest, TheLargestPixelSizeAndTheTiles) {
    MakePair(false);
    PickFile(Path("a.vzd"));
    VzTestResponder::Expect(VzModalKind::Dialog, [](VzModal& m) -> intptr_t {
        using namespace rasterization_ids;
        TestType(m.window, kPixelSizeEdit, u"0.31");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(m.window, IDOK)));
        TestType(m.window, kPixelSizeEdit, u"0.3");
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(m.window, IDOK)));
        EXPECT_EQ(GetDlgItemText(m.window, kImageWidth), u"133");
        TestType(m.window, kPixelSizeEdit, u"0.01");
        EXPECT_EQ(GetDlgItemText(m.window, kImageWidth), u"4000");
        EXPECT_EQ(GetDlgItemText(m.window, kImageHeight), u"3000");
        EXPECT_EQ(IsDlgButtonChecked(m.window, kSaveCheck), BST_CHECKED);
        TestClick(m.window, kSaveCheck);
        TestClick(m.window, IDOK);
        return 0;
    });
    Compare();
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    CQyBri& raster = BriShared().raster;
    EXPECT_EQ(raster.width, 4050u);
    EXPECT_EQ(raster.height, 3050u);
    EXPECT_EQ(raster.Columns(0), 3u);
    EXPECT_EQ(raster.Rows(0), 3u);
    EXPECT_EQ(FileCount(), 2u);
}

// Saving on: "(a) vs (b) .bri" beside the drawing, which reads back as the raster, and the box says where.
TEST_F(CompareDrawingsTest, TheResultFileBesideTheDrawing) {
    MakePair();
    PickFile(Path("b.vzd"));
    Rasterize(u"0.1", false);
    ExpectMessage();
    Compare();
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    CQyBri& raster = BriShared().raster;
    ASSERT_EQ(raster.width, 405u);

    const std::u16string file = Path("(a) vs (b) .bri");
    ASSERT_TRUE(std::filesystem::exists(folder_ / "(a) vs (b) .bri"));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], u"The comparison result has been written to the file\n" + file);
    EXPECT_EQ(messageTypes_[0] & MB_ICONMASK, uint32_t(MB_ICONINFORMATION));
    CQyBri back;
    ASSERT_TRUE(back.Load(file));
    EXPECT_EQ(back.width, 405u);
    EXPECT_EQ(back.height, 305u);
    EXPECT_DOUBLE_EQ(back.pixelSize, 0.1);
    EXPECT_DOUBLE_EQ(back.originX, -0.25);
    ASSERT_TRUE(back.VerifyTiles());
    // The same pixels as the raster on screen.
    const RasterPixels shown = ReadRaster(raster), read = ReadRaster(back);
    EXPECT_EQ(read.colourAt, shown.colourAt);
    EXPECT_FALSE(read.red.empty());
}

// Cancelled at the file or at the pixel size, or with a file that is damaged or missing: the loader's
// message for a file it cannot read, an earlier result dropped, no file written and the shown drawing as
// it was.
TEST_F(CompareDrawingsTest, NoOtherDrawingOrNoPixelSizeLeavesNothing) {
    MakePair();
    {
        std::ofstream damaged(folder_ / "damaged.vzd", std::ios::binary);
        damaged << "VZD not really a drawing";
    }
    const std::vector<char> before = [&] {
        std::ifstream in(folder_ / "a.vzd", std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    }();
    const size_t entities = EntityCount();
    const size_t files = FileCount();
    struct Case {
        const char* name;
        std::u16string pick;
        bool rasterize;   // the file loads and "Rasterization" is cancelled
        bool failureBox;  // the loader says why
    } cases[] = {
        {"cancelled file", u"", false, false},
        {"damaged file", Path("damaged.vzd"), false, true},
        {"missing file", Path("missing.vzd"), false, true},
        {"cancelled pixel size", Path("b.vzd"), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeEarlierResult();
        messages_.clear();
        PickFile(c.pick);
        if (c.failureBox)
            ExpectMessage();
        if (c.rasterize)
            Rasterize(u"0.2", false, IDCANCEL);
        Compare();
        EXPECT_EQ(VzTestResponder::Pending(), 0u);
        VzTestResponder::Clear();
        EXPECT_FALSE(CompareRasterHasPixels());
        EXPECT_EQ(RasterizeMemory().pixelSize, 0.01);
        if (c.failureBox) {
            ASSERT_EQ(messages_.size(), 1u);
            EXPECT_EQ(messages_[0].rfind(u"Can not load the file\n" + c.pick, 0), 0u) << ToUtf8(messages_[0]);
        }
        EXPECT_EQ(view_->DisplayedBlock(), ms_);
        EXPECT_EQ(EntityCount(), entities);
        EXPECT_EQ(drawing_->GetFileName(), Path("a.vzd"));
        EXPECT_EQ(FileCount(), files);
    }
    std::ifstream in(folder_ / "a.vzd", std::ios::binary);
    EXPECT_EQ(std::vector<char>(std::istreambuf_iterator<char>(in), {}), before);
}

// A result file that cannot be written (a folder stands where it would go) is reported, not passed over in
// silence; the raster stays on screen.
TEST_F(CompareDrawingsTest, AResultFileThatCannotBeWrittenIsReported) {
    MakePair();
    std::filesystem::create_directories(folder_ / "(a) vs (b) .bri");
    PickFile(Path("b.vzd"));
    Rasterize(u"0.1", false);
    ExpectMessage();
    Compare();
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], u"The comparison result could not be written to the file\n" + Path("(a) vs (b) .bri"));
    EXPECT_EQ(messageTypes_[0] & MB_ICONMASK, uint32_t(MB_ICONERROR));
    EXPECT_TRUE(std::filesystem::is_directory(folder_ / "(a) vs (b) .bri"));
    EXPECT_TRUE(CompareRasterHasPixels());
}

// A render that fails (a tile beyond the memory an off-screen picture may take) ends the comparison
// without a result: neither the shown drawing's bare mask on screen nor a file, and no box.
TEST_F(CompareDrawingsTest, AFailedRenderLeavesNoResult) {
    MakePair();
    const VzWindow::OffscreenLimits kept = VzWindow::GetOffscreenLimits();
    VzWindow::OffscreenLimits tight = kept;
    tight.pictureBytes = 1000;
    VzWindow::SetOffscreenLimits(tight);
    PickFile(Path("b.vzd"));
    Rasterize(u"0.1", false);
    Compare();
    VzWindow::SetOffscreenLimits(kept);
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    EXPECT_FALSE(CompareRasterHasPixels());
    EXPECT_FALSE(CompareDisplay().running);
    EXPECT_EQ(FileCount(), 2u);
    EXPECT_EQ(view_->DisplayedBlock(), ms_);
}

// A pixel size the dialog takes but whose raster would not fit in memory (40.5 x 30.5 units at 0.001: 690
// tiles, over 4 GB) is refused with a box before anything is made.
TEST_F(CompareDrawingsTest, ARasterTooLargeForMemoryIsRefused) {
    MakePair();
    FakeEarlierResult();
    PickFile(Path("b.vzd"));
    Rasterize(u"0.001", false);
    ExpectMessage();
    Compare();
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], u"The comparison image of 40500 x 30500 pixels would not fit in memory: choose a larger "
                            u"pixel size.");
    EXPECT_FALSE(CompareRasterHasPixels());
    EXPECT_EQ(FileCount(), 2u);
    int64_t w = 0, h = 0;
    EXPECT_TRUE(CompareRasterFits(VzDRect{0, 0, 40.5, 30.5}, 0.01, w, h));
    EXPECT_EQ(w, 4050);
    EXPECT_EQ(h, 3050);
}

// A drawing never saved has no folder beside which to write: the result is shown, no file is made.
TEST_F(CompareDrawingsTest, AnUnsavedDrawingKeepsTheResultOnScreenOnly) {
    MakePair(true, false);
    ASSERT_TRUE(drawing_->GetFileName().empty());
    PickFile(Path("b.vzd"));
    Rasterize(u"0.1", false);
    Compare();
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    EXPECT_TRUE(CompareRasterHasPixels());
    EXPECT_EQ(FileCount(), 1u);  // b.vzd
}

// A layout shown: nothing is asked (a dialog would fail the test) and nothing changes.
TEST_F(CompareDrawingsTest, OnlyModelSpaceIsCompared) {
    MakePair();
    VzDbBlock* layout = drawing_->Blocks().AddLayout(u"Mise en page");
    ASSERT_NE(layout, nullptr);
    ASSERT_TRUE(view_->SetBlock(layout, false));
    FakeEarlierResult();
    Compare();
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    EXPECT_TRUE(CompareRasterHasPixels());
}

// Loading or resetting a drawing drops the result.
TEST_F(CompareDrawingsTest, LoadingOrResettingADrawingDropsTheResult) {
    MakePair();
    FakeEarlierResult();
    VzDrawing d;
    d.ResetToDefaults();
    EXPECT_FALSE(CompareRasterHasPixels());
    FakeEarlierResult();
    std::u16string error;
    ASSERT_TRUE(d.LoadFile(Path("b.vzd"), &error, nullptr, false));
    EXPECT_FALSE(CompareRasterHasPixels());
}

// The result on screen: the raster without the entities and the hint; Space shows the entities over it and
// hides them again; Shift+Space and Ctrl+Space drop it. Seen in French (saved when VZ_SCREENSHOT_DIR is set).
TEST_F(CompareDrawingsTest, TheResultOnScreenAndItsKeys) {
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    ASSERT_TRUE(vzWndResize(h_, 0, 0, 640, 480));
    MakePair();
    PickFile(Path("b.vzd"));
    Rasterize(u"0.1", true);
    Compare();
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    // One raster pixel a screen pixel over the shown-only line at y = 10 and the other-only one at y = 14..20.
    ASSERT_TRUE(vzWndZoomRect(h_, 18, 4, 42, 22));
    view_->RestoreFocus();
    ProcessPendingEvents();
    view_->Redraw();
    ProcessPendingEvents();
    auto count = [&](COLORREF colour, int fromRow, int toRow) {
        VzBitmap picture;
        EXPECT_TRUE(GrabWindow(Wnd(), picture));
        int n = 0;
        for (int y = std::max(0, fromRow); y < std::min(picture.Height(), toRow); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                n += (picture.PixelColor(x, y) & 0xFFFFFF) == colour ? 1 : 0;
        return n;
    };
    const int green = count(RGB(0, 255, 0), 0, 10000);
    const int red = count(RGB(255, 0, 0), 30, 10000);  // below the hint's red text
    const int hint = count(RGB(255, 0, 0), 0, 20);
    EXPECT_GT(green, 100);
    EXPECT_GT(red, 50);
    EXPECT_GT(hint, 20);
    SaveScreenshot(Wnd(), "compare_result_fr");

    // A picture made of the view keeps to the drawing: no raster in it.
    CQyDib picture;
    ASSERT_TRUE(view_->RenderRectToDib(VzDRect{18, 4, 42, 22}, 0.1, picture, false, false));
    int greenInPicture = 0;
    for (uint32_t y = 0; y < picture.Rows(); ++y)
        for (uint32_t x = 0; x < uint32_t(picture.Width()); ++x) {
            uint8_t r = 0, g = 0, b = 0;
            picture.GetPixel24(x, y, r, g, b);
            greenInPicture += (r == 0 && g == 255 && b == 0) ? 1 : 0;
        }
    EXPECT_EQ(greenInPicture, 0);

    TestKey(Wnd(), VK_SPACE, u' ');
    EXPECT_TRUE(CompareDisplay().showEntities);
    EXPECT_TRUE(CompareRasterHasPixels());
    ProcessPendingEvents();
    SaveScreenshot(Wnd(), "compare_result_with_entities_fr");
    // The shown drawing's entities now lie over its green lines.
    EXPECT_LT(count(RGB(0, 255, 0), 0, 10000), green);
    TestKey(Wnd(), VK_SPACE, u' ');
    EXPECT_FALSE(CompareDisplay().showEntities);

    TestKey(Wnd(), VK_SPACE, u' ', MK_SHIFT);
    EXPECT_FALSE(CompareRasterHasPixels());
    ProcessPendingEvents();
    EXPECT_EQ(count(RGB(0, 255, 0), 0, 10000), 0);
    EXPECT_EQ(count(RGB(255, 0, 0), 0, 20), 0);

    // Ctrl+Space drops a result too; without one, Space is the command line's again.
    FakeEarlierResult();
    TestKey(Wnd(), VK_SPACE, u' ', MK_CONTROL);
    EXPECT_FALSE(CompareRasterHasPixels());
    TestKey(Wnd(), VK_SPACE, u' ');
    EXPECT_FALSE(CompareDisplay().showEntities);
}

// What a French user reads: "Rasterization" and the box after the file was written (saved when
// VZ_SCREENSHOT_DIR is set).
TEST_F(CompareDrawingsTest, TheDialogAndTheBoxInFrench) {
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    MakePair();
    PickFile(Path("b.vzd"));
    std::u16string caption;
    VzTestResponder::Expect(VzModalKind::Dialog, [&](VzModal& m) -> intptr_t {
        caption = GetWindowText(m.window);
        TestType(m.window, rasterization_ids::kPixelSizeEdit, u"0.1");
        SaveScreenshot(m.window, "compare_rasterization_fr");
        TestClick(m.window, IDOK);
        return 0;
    });
    VzTestResponder::Expect(VzModalKind::MessageBox, [this](VzModal& m) -> intptr_t {
        messages_.push_back(m.text);
        SaveScreenshot(m.window, "compare_written_fr");
        return IDOK;
    });
    Compare();
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    EXPECT_EQ(caption, u"Rastérisation");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], u"Le résultat de la comparaison a été écrit dans le fichier\n" + Path("(a) vs (b) .bri"));

    // The progress box as the second drawing is rendered.
    VzProgressBox box;
    ASSERT_TRUE(box.Open(Wnd(), kCompareBoxWidth, kCompareBoxHeight, DialogText(u"CMPD_TITLE")));
    CompareProgress(300, 9, reinterpret_cast<intptr_t>(&box), 2);
    CompareProgress(301, 4, reinterpret_cast<intptr_t>(&box), 2);
    EXPECT_EQ(box.Text(), u"Rastérisation du second dessin...");
    SaveScreenshot(box.Window(), "compare_progress_fr");
    box.Close();
}

// The progress receivers: each code's text and range, and nothing without a box.
TEST_F(CompareDrawingsTest, ProgressTextsAndRanges) {
    VzProgressBox box;
    ASSERT_TRUE(box.Open(Wnd(), kCompareBoxWidth, kCompareBoxHeight, u"Comparer"));
    const intptr_t b = reinterpret_cast<intptr_t>(&box);
    struct Step {
        void (*receiver)(int, int64_t, intptr_t, intptr_t);
        int code;
        int64_t value;
        intptr_t phase;
        const char16_t* text;
        int64_t low, high;
    } steps[] = {
        {CompareProgress, 100, 9, 0, u"Creating empty image...", 1, 9},
        {CompareProgress, 300, 9, 1, u"Rasterize first drawing...", 1, 9},
        {CompareProgress, 300, 4, 2, u"Rasterize second drawing...", 1, 4},
        {CompareProgress, 200, 13, 2, u"Image tiles resampling...", 1, 13},
        {CompareSaveProgress, 100, 0, 2, u"Saving the comparison image...", 1, 13},
        {CompareSaveProgress, 101, 7, 2, u"Saving the comparison image...", 1, 7},
        {CompareSaveProgress, 100, 0, 1, u"Saving TIN filling image...", 1, 7},
        {CompareSaveProgress, 200, 0, 1, u"Loading TIN filling image...", 1, 7},
        {TinFillProgress, 100, 50, 2, u"Generating Water Surface...", 0, 50},
        {TinFillProgress, 100, -20, 1, u"Creating raster image...", -20, 0},
        {TinFillProgress, 200, 30, 1, u"Generating subtiles...", 0, 30},
    };
    for (const Step& s : steps) {
        s.receiver(s.code, s.value, b, s.phase);
        EXPECT_EQ(box.Text(), s.text) << s.code;
        EXPECT_EQ(box.Low(), s.low) << s.code;
        EXPECT_EQ(box.High(), s.high) << s.code;
    }
    CompareProgress(301, 5, b, 1);
    EXPECT_EQ(box.Position(), 5);
    TinFillProgress(201, 0, b, 1);
    EXPECT_EQ(box.Position(), 6);
    // No box: nothing happens (and nothing is read).
    CompareProgress(100, 9, 0, 1);
    CompareSaveProgress(100, 9, 0, 2);
    TinFillProgress(100, 9, 0, 2);
    box.Close();
}

TEST(CompareResultFileName, FolderAndTitles) {
    EXPECT_EQ(CompareResultFileName(u"/plans", u"a", u"b"), u"/plans/(a) vs (b) .bri");
}

}  // namespace compare_drawings_test
