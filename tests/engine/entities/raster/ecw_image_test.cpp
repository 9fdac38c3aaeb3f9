// The ECW image entity and the ECW reader functions, with the reader library absent and with a fake one
// installed in the reader table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>

#include "../../database/db_entity_fixture.h"
#include "../linear/record_test_bytes.h"
#include "database/entity_create.h"
#include "database/prop_exchange.h"
#include "database/selection.h"
#include "entities/raster/ecw_image.h"
#include "entities/raster/ecw_image_create.h"
#include "entities/raster/ecw_reader.h"
#include "foundation/geometry/draw_buffer.h"
#include "support/temp_folder.h"
#include "support/not_a_file.h"

namespace {

// ---- a fake reader: one file "site.ecw" of 1000 x 500 cells whose cell (c, r) has the colour (c, r, 7) ----

struct FakeView {
    uint32_t c0 = 0, r0 = 0, w = 0, h = 0;
    uint32_t c1 = 0, r1 = 0;
    uint32_t line = 0;
};

struct FakeReader {
    VzEcwFileInfoRecord info{1000, 500, 3, 10, 0, 0.5, -0.5, 2000.0, 6000.0, "WGS84", "A projection name longer"};
    int opened = 0;
    int closed = 0;
    bool failInfo = false;
    uint32_t lastBands = 0;
} g_fake;

int32_t FakeOpen(const char16_t* name, void** view, void* callback) {
    if (callback || std::u16string_view(name) != u"site.ecw")
        return 1;
    *view = new FakeView;
    ++g_fake.opened;
    return 0;
}
int32_t FakeClose(void* view, int32_t) {
    delete static_cast<FakeView*>(view);
    ++g_fake.closed;
    return 0;
}
int32_t FakeInfo(void*, const VzEcwFileInfoRecord** info) {
    if (g_fake.failInfo)
        return 5;
    *info = &g_fake.info;
    return 0;
}
int32_t FakeSetView(void* view, uint32_t n, const uint32_t* bands, uint32_t l, uint32_t t, uint32_t r, uint32_t b,
                    uint32_t w, uint32_t h) {
    for (uint32_t i = 0; i < n; ++i)
        if (bands[i] != i)
            return 1;
    g_fake.lastBands = n;
    auto* v = static_cast<FakeView*>(view);
    if (w > r - l + 1 || h > b - t + 1)
        return 2;  // the engine promises never to ask for more pixels than cells
    *v = FakeView{l, t, w, h, r, b, 0};
    return 0;
}
int32_t FakeReadLine(void* view, uint8_t* line) {
    auto* v = static_cast<FakeView*>(view);
    if (v->line >= v->h)
        return 1;
    const uint32_t row = v->r0 + v->line * (v->r1 - v->r0 + 1) / v->h;
    for (uint32_t i = 0; i < v->w; ++i) {
        const uint32_t col = v->c0 + i * (v->c1 - v->c0 + 1) / v->w;
        line[3 * i] = 7;
        line[3 * i + 1] = static_cast<uint8_t>(row);
        line[3 * i + 2] = static_cast<uint8_t>(col);
    }
    ++v->line;
    return 0;
}

class EcwImageTest : public DbEntityTest {
protected:
    void SetUp() override {
        DbEntityTest::SetUp();
        g_fake = FakeReader{};
        ClearEcwReaderEntryPoints();
    }
    void TearDown() override {
        DbEntityTest::TearDown();  // the drawing closes its images' views while the reader is installed
        ClearEcwReaderEntryPoints();
    }
    static void InstallFake() {
        SetEcwReaderEntryPoints(VzEcwEntryPoints{FakeOpen, FakeClose, FakeInfo, FakeSetView, FakeReadLine});
    }
    // An ECW record: the common part of a new image, then the given fields.
    std::vector<uint8_t> Record(std::u16string_view name, double x0, double y0, double w, double h,
                                uint8_t border) {
        VzDbEcw blank(ms);
        const WrittenRecord base = WriteRecord(blank);
        RecordBytes b;
        b.data.assign(base.bytes.begin(), base.bytes.begin() + static_cast<std::ptrdiff_t>(base.baseSize));
        b.Put<uint16_t>(static_cast<uint16_t>(name.size()));
        for (char16_t c : name)
            b.Put<char16_t>(c);
        b.Put<double>(x0).Put<double>(y0).Put<double>(w).Put<double>(h).Put<uint8_t>(border);
        return b.data;
    }
};

TEST_F(EcwImageTest, WithoutTheLibraryEveryReaderFunctionFails) {
    EXPECT_FALSE(IsEcwReaderAvailable());
    EXPECT_EQ(OpenEcwView(u"site.ecw"), nullptr);
    VzEcwFileInfo info;
    EXPECT_FALSE(GetEcwFileInfo(reinterpret_cast<void*>(1), info));
    uint8_t buffer[64];
    uint32_t w = 9, h = 9;
    EXPECT_FALSE(ReadEcwRegion(reinterpret_cast<void*>(1), VzEcwRegion{0, 0, 1, 1, 2, 2}, 8, buffer, sizeof buffer,
                               w, h));
    EXPECT_EQ(w, 0u);
    CloseEcwView(reinterpret_cast<void*>(1));  // nothing to call: no crash
    EXPECT_EQ(AddEcwImage(ms, u"site.ecw"), nullptr);
    EXPECT_EQ(ms->LastEntity(), nullptr);
}

TEST_F(EcwImageTest, PropertiesWithoutTheLibrary) {
    VzDbEcw* e = static_cast<VzDbEcw*>(NewEntityOfType(ms, kEntTypeEcw));
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(ReadRecord(*e, Record(u"/data/missing/site.ecw", 10, 20, 300, 200, 1)));
    VzPropExchange& x = EnginePropExchange();
    struct Case {
        int32_t id;
        double value;  // doubles; ints and bools compared as numbers
        int kind;      // 0 double, 1 int, 2 bool
    };
    const Case cases[] = {
        {VZ_PROP_ECW_OPEN, 0, 2},     {VZ_PROP_ECW_WPIX, 0, 1},     {VZ_PROP_ECW_HPIX, 0, 1},
        {VZ_PROP_ECW_NBANDS, 0, 1},   {VZ_PROP_ECW_XMIN, 10, 0},    {VZ_PROP_ECW_YMIN, 20, 0},
        {VZ_PROP_ECW_XMAX, 310, 0},   {VZ_PROP_ECW_YMAX, 220, 0},   {VZ_PROP_ECW_WIDTH, 300, 0},
        {VZ_PROP_ECW_HEIGHT, 200, 0}, {VZ_PROP_ECW_SCALEX, 0, 0},   {VZ_PROP_ECW_SCALEY, 0, 0},
        {VZ_PROP_ECW_BORDER, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        x.Reset();
        ASSERT_TRUE(e->GetProp(c.id));
        const double got = c.kind == 0 ? x.doubleValue : c.kind == 1 ? x.intValue : x.boolValue;
        EXPECT_EQ(got, c.value);
    }
    ASSERT_TRUE(e->GetProp(VZ_PROP_ECW_FILENAME));
    EXPECT_EQ(x.text, u"/data/missing/site.ecw");
    std::u16string text;
    ASSERT_TRUE(e->GetPropText(VzDbEcw::kRowName, text));
    EXPECT_EQ(text, u"site.ecw");
    ASSERT_TRUE(e->GetPropText(VzDbEcw::kRowSize, text));
    EXPECT_EQ(text, u"0 x 0 x 0");
    // Only the border can be put; the others are refused.
    EXPECT_FALSE(e->SetPropText(VzDbEcw::kRowName, u"x"));
    EXPECT_FALSE(e->SetPropText(VZ_PROP_ECW_FILENAME, u"x"));
    x.doubleValue = 5;
    EXPECT_FALSE(e->PutProp(VZ_PROP_ECW_WIDTH, kVzPropDouble));
    EXPECT_TRUE(e->SetPropText(VZ_PROP_ECW_BORDER, u"0"));
    EXPECT_FALSE(e->HasBorder());
    EXPECT_EQ(e->GetOwnPropRowCount(), 9);

    // Placed by its file: nothing moves it, nothing copies it.
    e->Move(CGePoint{5, 5});
    e->Scale(CGePoint{0, 0}, 2, 2);
    e->Rotate(CGePoint{0, 0}, 1);
    e->Mirror(0, 0, 1, 0);
    EXPECT_FALSE(e->MoveGrip(0, CGePoint{0, 0}));
    EXPECT_EQ(e->CopyToBlock(ms), nullptr);
    EXPECT_EQ(e->GetFrame().x1, 10);
    EXPECT_EQ(e->GetFrame().y2, 220);
}

TEST_F(EcwImageTest, DrawsItsFrameAsOneOpenRunAndIsPickedInside) {
    VzDbEcw* e = static_cast<VzDbEcw*>(NewEntityOfType(ms, kEntTypeEcw));
    ASSERT_TRUE(ReadRecord(*e, Record(u"gone.ecw", 0, 0, 40, 20, 1)));
    VzDrawBuffer b;
    b.Allocate(100, 10);
    e->Draw(b);
    ASSERT_EQ(b.runCount, 1u);
    EXPECT_EQ(b.runFlags[0], 0);
    ASSERT_EQ(b.RunPointCount(0), 4u);
    const CGePoint expected[4] = {{0, 0}, {0, 20}, {40, 20}, {40, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(b.points[i].x, expected[i].x);
        EXPECT_EQ(b.points[i].y, expected[i].y);
    }
    // A full buffer gets nothing.
    VzDrawBuffer full;
    full.Allocate(100, 1);
    e->Draw(full);
    e->Draw(full);
    EXPECT_EQ(full.runCount, 1u);

    EXPECT_TRUE(e->HitTest(CGeLine{19, 9, 21, 11}, 0, 1));
    EXPECT_FALSE(e->HitTest(CGeLine{19, 9, 21, 11}, 0, 0));
    EXPECT_TRUE(e->HitTest(CGeLine{-1, -1, 41, 21}, 0, 0));
    const std::array<CGePoint, 8> outline = e->GetOutlinePoints();
    EXPECT_EQ(outline[1].y, 10);
    EXPECT_EQ(outline[3].x, 20);
    EXPECT_EQ(outline[7].y, 0);
}

TEST_F(EcwImageTest, FileRecordReadsBackByteForByteWithoutTheLibrary) {
    const std::vector<uint8_t> bytes = Record(u"C:\\maps\\site.ecw", -1.5, 2.25, 1e6, 3.5, 0);
    VzDbEcw* e = static_cast<VzDbEcw*>(NewEntityOfType(ms, kEntTypeEcw));
    ASSERT_TRUE(ReadRecord(*e, bytes));
    EXPECT_FALSE(e->IsOpen());
    // The image's own part as it was read (the common part holds the new entity's id).
    const WrittenRecord written = WriteRecord(*e);
    const size_t own = bytes.size() - written.baseSize;
    ASSERT_EQ(written.bytes.size(), bytes.size());
    EXPECT_TRUE(std::equal(bytes.end() - static_cast<std::ptrdiff_t>(own), bytes.end(),
                           written.bytes.end() - static_cast<std::ptrdiff_t>(own)));

    // Through a whole drawing: saved, read into another drawing and saved again, the images are the same.
    const int64_t size = drawing->SaveToMemory(nullptr, 0);
    ASSERT_GT(size, 0);
    std::vector<uint8_t> image(static_cast<size_t>(size) + 16);
    ASSERT_GT(drawing->SaveToMemory(image.data(), image.size()), 0);
    VzDrawing other;
    ASSERT_TRUE(other.LoadFromMemory(image.data(), image.size()));
    auto* back = static_cast<VzDbEcw*>(other.ModelSpace()->LastEntity());
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->type, kEntTypeEcw);
    EXPECT_EQ(back->GetFileName(), u"C:\\maps\\site.ecw");
    EXPECT_FALSE(back->HasBorder());
    std::vector<uint8_t> again(image.size());
    ASSERT_EQ(other.SaveToMemory(again.data(), again.size()), drawing->SaveToMemory(image.data(), image.size()));
    EXPECT_EQ(again, image);
}

TEST_F(EcwImageTest, DamagedRecordsAreRefused) {
    const std::vector<uint8_t> good = Record(u"a.ecw", 0, 0, 1, 1, 1);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> longName = Record(std::u16string(256, u'n'), 0, 0, 1, 1, 1);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"cut in the doubles", std::vector<uint8_t>(good.begin(), good.end() - 9)},
        {"no border byte", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"name longer than 255", longName},
        {"width no number", Record(u"a.ecw", 0, 0, nan, 1, 1)},
        {"origin infinite", Record(u"a.ecw", std::numeric_limits<double>::infinity(), 0, 1, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VzDbEcw e(ms);
        EXPECT_FALSE(ReadRecord(e, c.bytes));
    }
}

TEST_F(EcwImageTest, AnOpenFileIsPlacedByItsGeoreference) {
    InstallFake();
    VzDbEcw* e = AddEcwImage(ms, u"site.ecw");
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->IsOpen());
    EXPECT_EQ(e->X0(), 2000);
    EXPECT_EQ(e->Y0(), 5750);
    EXPECT_EQ(e->GetWidth(), 500);
    EXPECT_EQ(e->GetHeight(), 250);
    EXPECT_EQ(e->GetPixelSizeX(), 0.5);
    EXPECT_EQ(e->GetPixelSizeY(), 0.5);
    EXPECT_EQ(e->Info().datum, u"WGS84");
    EXPECT_EQ(e->Info().projection, u"A projection n");  // 14 characters kept
    std::u16string text;
    ASSERT_TRUE(e->GetPropText(VzDbEcw::kRowSize, text));
    EXPECT_EQ(text, u"1000 x 500 x 3");
    EXPECT_EQ(e->extents.x2, 2500);

    // A file the library does not open, and one whose information it does not give, make nothing.
    EXPECT_EQ(AddEcwImage(ms, u"other.ecw"), nullptr);
    g_fake.failInfo = true;
    EXPECT_EQ(AddEcwImage(ms, u"site.ecw"), nullptr);
    EXPECT_EQ(ms->LastEntity(), e);
    EXPECT_EQ(g_fake.opened - g_fake.closed, 1);  // only the image's own view is still open

    // A saved image whose file opens again follows its file, not its record.
    g_fake.failInfo = false;
    VzDbEcw loaded(ms);
    ASSERT_TRUE(ReadRecord(loaded, Record(u"site.ecw", 1, 2, 3, 4, 1)));
    EXPECT_TRUE(loaded.IsOpen());
    EXPECT_EQ(loaded.X0(), 2000);
    EXPECT_EQ(loaded.GetHeight(), 250);
}

// The library opens files by name itself: a pipe or a folder of that name never reaches it (opening a pipe
// could wait for ever).
TEST_F(EcwImageTest, APipeOrAFolderOfTheNameNeverReachesTheLibrary) {
    InstallFake();
    const std::filesystem::path kept = std::filesystem::current_path();
    TempFolder folder;
    std::filesystem::current_path(folder.Path());
    ASSERT_TRUE(not_a_file::MakePipe("site.ecw"));
    EXPECT_EQ(OpenEcwView(u"site.ecw"), nullptr);
    EXPECT_EQ(AddEcwImage(ms, u"site.ecw"), nullptr);
    std::filesystem::remove("site.ecw");
    std::filesystem::create_directory("site.ecw");
    EXPECT_EQ(OpenEcwView(u"site.ecw"), nullptr);
    EXPECT_EQ(g_fake.opened, 0);
    // A regular file of the name, or none at all, is the library's business.
    std::filesystem::remove("site.ecw");
    void* view = OpenEcwView(u"site.ecw");
    EXPECT_NE(view, nullptr);
    CloseEcwView(view);
    std::filesystem::current_path(kept);
}

TEST_F(EcwImageTest, RegionReadsAreBottomUpAndNeverLargerThanTheRegion) {
    InstallFake();
    void* view = OpenEcwView(u"site.ecw");
    ASSERT_NE(view, nullptr);
    // A 4 x 2 cell region asked at 10 x 10 pixels comes back 4 x 2.
    const size_t row = 12;
    std::vector<uint8_t> buffer(row * 10, 0xEE);
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(ReadEcwRegion(view, VzEcwRegion{100, 20, 103, 21, 10, 10}, row, buffer.data(), buffer.size(), w, h));
    EXPECT_EQ(w, 4u);
    EXPECT_EQ(h, 2u);
    EXPECT_EQ(g_fake.lastBands, 3u);
    // The first line read (row 20) is the last row of the bottom-up buffer.
    EXPECT_EQ(buffer[row + 1], 20);
    EXPECT_EQ(buffer[row + 2], 100);
    EXPECT_EQ(buffer[1], 21);
    EXPECT_EQ(buffer[3 * 3 + 2], 103);

    struct Case {
        const char* name;
        VzEcwRegion region;
        size_t rowBytes;
        size_t size;
    };
    const Case bad[] = {
        {"rows too short", VzEcwRegion{0, 0, 9, 9, 10, 10}, 29, 1000},
        {"buffer too small", VzEcwRegion{0, 0, 9, 9, 10, 10}, 32, 319},
        {"region past the file", VzEcwRegion{990, 0, 1000, 9, 10, 10}, 40, 1000},
        {"region upside down", VzEcwRegion{5, 0, 4, 9, 10, 10}, 40, 1000},
        {"no output", VzEcwRegion{0, 0, 9, 9, 0, 10}, 40, 1000},
    };
    std::vector<uint8_t> big(1000);
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ReadEcwRegion(view, c.region, c.rowBytes, big.data(), c.size, w, h));
    }
    CloseEcwView(view);
}

}  // namespace
