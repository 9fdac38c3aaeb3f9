// vzBlockRasterize and vzBlockRasterizeMem: an area of a block as a picture, made with no window on screen
// (the offscreen platform): sizes, the packed bitmap's layout, the files read back by independent tools,
// bad arguments and huge sizes, and nothing the host sees changed afterwards.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "api_fixture.h"
#include "database/qy_dib.h"
#include "foundation/utf_convert.h"
#include "platform/gui_app.h"
#include "service/image_library.h"
#include "support/command_output.h"
#include "support/scratch_path.h"

namespace {

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }


class BlockRasterizeTest : public ApiTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        ApiTest::SetUp();
    }
    void TearDown() override {
        for (const auto& f : files_)
            std::filesystem::remove(f);
        ApiTest::TearDown();
    }
    std::filesystem::path Scratch(const std::string& name) {
        files_.push_back(ScratchPath(name));
        std::filesystem::remove(files_.back());
        return files_.back();
    }
    // The packed bitmap of an area, measured and then filled.
    std::vector<uint8_t> Packed(HANDLE block, double x1, double y1, double x2, double y2, int w, int h) {
        const int size = vzBlockRasterizeMem(block, nullptr, x1, y1, x2, y2, w, h);
        if (size <= 0)
            return {};
        // One byte more, which the call must leave alone.
        std::vector<uint8_t> buffer(size_t(size) + 1, 0xA5);
        EXPECT_EQ(vzBlockRasterizeMem(block, buffer.data(), x1, y1, x2, y2, w, h), size);
        EXPECT_EQ(buffer.back(), 0xA5);
        buffer.pop_back();
        return buffer;
    }
    std::vector<std::filesystem::path> files_;
};

TEST_F(BlockRasterizeTest, MeasuredSizeFollowsTheAreasAspect) {
    const int row1024 = 3072;  // 1024 pixels of 3 bytes, a multiple of 4 already
    const int row333 = 1000;   // 999 bytes padded to 4
    struct Case {
        double x1, y1, x2, y2;
        int width, height, expected;
    } cases[] = {
        {0, 0, 200, 100, 1024, 0, 40 + 512 * row1024},
        {0, 0, 200, 100, 1024, 100, 40 + 512 * row1024},  // the height argument does not change the picture
        {200, 100, 0, 0, 1024, -3, 40 + 512 * row1024},   // corners in any order
        {0, 0, 200, 100, 0, 512, 40 + 512 * row1024},     // the width follows the height
        {0, 0, 200, 100, -1, 512, 40 + 512 * row1024},
        {0, 0, 100, 150, 333, 0, 40 + 500 * row333},      // 150 / (100 / 333) = 499.5 rounds up
        {0, 0, 200, 100, 0, 0, 0},
        {0, 0, 200, 100, -5, -5, 0},
        {0, 0, 200, 0, 1024, 0, 0},  // no height: a picture of no rows
        {0, 0, 0, 100, 0, 512, 0},   // no width
        {0, 0, 200, 100, 1, 0, 0},   // one pixel wide
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x2 << " x " << c.y2 << " at " << c.width << " x " << c.height);
        EXPECT_EQ(vzBlockRasterizeMem(ms, nullptr, c.x1, c.y1, c.x2, c.y2, c.width, c.height), c.expected);
        EXPECT_EQ(vzGetErrorCode(), 0);
    }
}

TEST_F(BlockRasterizeTest, PackedBitmapLayout) {
    const std::vector<uint8_t> b = Packed(ms, 0, 0, 200, 100, 1024, 0);
    ASSERT_EQ(b.size(), 40u + 512 * 3072);
    EXPECT_EQ(U32(b, 0), 40u);      // header size
    EXPECT_EQ(U32(b, 4), 1024u);    // width
    EXPECT_EQ(U32(b, 8), 512u);     // positive height: bottom row first
    EXPECT_EQ(U16(b, 12), 1);       // planes
    EXPECT_EQ(U16(b, 14), 24);      // bits per pixel
    EXPECT_EQ(U32(b, 16), 0u);      // no compression
    EXPECT_EQ(U32(b, 20), 512u * 3072);
    EXPECT_EQ(U32(b, 24), 5120u);   // 1000 / (200 / 1024) pixels per metre
    EXPECT_EQ(U32(b, 28), 5120u);
    EXPECT_EQ(U32(b, 32), 0u);      // no palette
    // Every pixel is the model space's background colour (the render draws nothing more yet, or the line).
    const COLORREF back = drawing->units.modelBackColor & 0xFFFFFF;
    EXPECT_EQ(b[40], GetBValue(back));
    EXPECT_EQ(b[41], GetGValue(back));
    EXPECT_EQ(b[42], GetRValue(back));
    const size_t last = b.size() - 3;  // top-right pixel
    EXPECT_EQ(b[last + 2], GetRValue(back));
    // The engine's own reader takes the packed bitmap back whole.
    CQyDib back24;
    ASSERT_TRUE(back24.LoadFromMemory(b.data(), b.size(), false));
    EXPECT_EQ(back24.Width(), 1024);
    EXPECT_EQ(back24.Rows(), 512u);
}

TEST_F(BlockRasterizeTest, AllZeroAreaTakesTheExtentsWidenedByOnePercent) {
    // An empty block shows 0..100 widened: -0.5..100.5, so 202 pixels make 0.5 units a pixel.
    VzDrawing empty;
    empty.ResetToDefaults();
    std::vector<uint8_t> b = Packed(empty.ModelSpace(), 0, 0, 0, 0, 202, 0);
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(U32(b, 4), 202u);
    EXPECT_EQ(U32(b, 8), 202u);
    EXPECT_EQ(U32(b, 24), 2000u);
    // The line 0,0 - 3,4: -0.015..3.015 x -0.02..4.02, at 303 pixels 0.01 a pixel, 404 rows.
    b = Packed(ms, 0, 0, 0, 0, 303, 0);
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(U32(b, 4), 303u);
    EXPECT_EQ(U32(b, 8), 404u);
    EXPECT_EQ(U32(b, 24), 100000u);
}

TEST_F(BlockRasterizeTest, WrongBlockAndHugeSizesFail) {
    EXPECT_EQ(vzBlockRasterizeMem(nullptr, nullptr, 0, 0, 10, 10, 100, 0), 0);
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_EQ(vzBlockRasterizeMem(drawing.get(), nullptr, 0, 0, 10, 10, 100, 0), 0);
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_EQ(vzBlockRasterizeMem(line, nullptr, 0, 0, 10, 10, 100, 0), 0);
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_EQ(vzBlockRasterize(nullptr, u"x.bmp", 0, 0, 10, 10, 100, 0), 0);
    EXPECT_EQ(vzGetErrorCode(), 1);
    const double nan = NAN;
    struct Case {
        double x1, y1, x2, y2;
        int width, height;
    } cases[] = {
        {0, 0, 10, 10, 2000000000, 0},           // 2e9 x 2e9 pixels
        {0, 0, 1e9, 1, 0, 2000000000},           // the width would pass the int range
        {0, 0, 10, 10000000, 100000, 0},          // 100000 x 1e8
        {0, 0, 1, 1e6, 60000, 0},                 // 60000 x 6e10: rows past 32 bits
        {0, 0, nan, 10, 100, 0},
        {-1e308, -1e308, 1e308, 1e308, 100, 0},  // the area's width overflows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(vzBlockRasterizeMem(ms, nullptr, c.x1, c.y1, c.x2, c.y2, c.width, c.height), 0);
        EXPECT_EQ(vzGetErrorCode(), 0);
    }
}

TEST_F(BlockRasterizeTest, NothingTheHostSeesChanges) {
    ms->SetViewRect(CGeLine{-7, -3, 11, 5});
    static int events;
    events = 0;
    vzEventsEnable(1);
    ASSERT_TRUE(EventsEnabled());
    for (int id : {VZ_EVENT_WNDVIEW, VZ_EVENT_VIEWBLOCK, VZ_EVENT_EXTENTS, VZ_EVENT_LAYERTABLE})
        ASSERT_NE(vzEventSetProc(id, [](void*) { ++events; }, 0, nullptr), nullptr);
    EXPECT_GT(vzBlockRasterizeMem(ms, nullptr, 0, 0, 200, 100, 300, 0), 0);
    EXPECT_EQ(ms->viewRect.x1, -7);
    EXPECT_EQ(ms->viewRect.y1, -3);
    EXPECT_EQ(ms->viewRect.x2, 11);
    EXPECT_EQ(ms->viewRect.y2, 5);
    EXPECT_TRUE(EventsEnabled());
    EXPECT_EQ(events, 0);
}

TEST_F(BlockRasterizeTest, ImageFilesReadByIndependentTools) {
    const auto bmp = Scratch("rasterize.bmp");
    ASSERT_EQ(vzBlockRasterize(ms, FromUtf8(bmp.string()).c_str(), 0, 0, 200, 100, 1024, 0), 1);
    EXPECT_EQ(std::filesystem::file_size(bmp), 54u + 512 * 3072);
    if (HasProgram("file")) {
        const std::string f = CommandOutput("file -b '" + bmp.string() + "'");
        EXPECT_NE(f.find("PC bitmap"), std::string::npos) << f;
        EXPECT_NE(f.find("1024 x 512 x 24"), std::string::npos) << f;
    }
    if (HasProgram("identify")) {
        // 5120 pixels per metre = 51.2 per centimetre.
        const std::string id =
            CommandOutput("identify -units PixelsPerCentimeter -format '%m %w %h %x' '" + bmp.string() + "'");
        EXPECT_EQ(id.rfind("BMP", 0), 0u) << id;
        EXPECT_NE(id.find(" 1024 512 51.2"), std::string::npos) << id;
    }

    // Other formats go through the image library: written when it is loaded, else refused with no file.
    VzImageLibrary library;
    const bool loaded = LoadImageLibrary(library, u"");
    const auto png = Scratch("rasterize.png");
    EXPECT_EQ(vzBlockRasterize(ms, FromUtf8(png.string()).c_str(), 0, 0, 200, 100, 400, 0), loaded ? 1 : 0);
    EXPECT_EQ(std::filesystem::exists(png), loaded);
    if (loaded && HasProgram("identify")) {
        const std::string id =
            CommandOutput("identify -units PixelsPerCentimeter -format '%m %w %h %x' '" + png.string() + "'");
        EXPECT_NE(id.find("PNG 400 200 20"), std::string::npos) << id;  // 2000 pixels per metre
    }
    UnloadImageLibrary(library);

    // No name, or a folder that does not exist: nothing written.
    EXPECT_EQ(vzBlockRasterize(ms, nullptr, 0, 0, 200, 100, 100, 0), 0);
    EXPECT_EQ(vzBlockRasterize(ms, u"", 0, 0, 200, 100, 100, 0), 0);
    const auto missing = ScratchPath("no_such_folder") / "a.bmp";
    EXPECT_EQ(vzBlockRasterize(ms, FromUtf8(missing.string()).c_str(), 0, 0, 200, 100, 100, 0), 0);
}

}  // namespace
