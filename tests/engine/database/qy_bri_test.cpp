// The tiled raster: filling from callbacks, the reduced levels, BRI files written and read back, damaged
// and lying files refused, tiles read on demand within the memory budget, and the tiles a view draws.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "database/qy_bri.h"
#include "foundation/compression.h"
#include "foundation/utf_convert.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t T = CQyBri::kTileSize;

class BriTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vz_bri_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::u16string Path(const std::string& name) const { return FromUtf8((dir / name).string()); }
    fs::path dir;
};

std::vector<uint8_t> ReadBytes(const std::u16string& path) {
    std::ifstream in(ToUtf8(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const std::u16string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(ToUtf8(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutDouble(std::vector<uint8_t>& out, double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

// The header of a BRI file as the tests want it, lies included.
struct Header {
    std::string version = "0001";
    uint32_t nameLength = 2;
    double originX = 10, originY = 20, pixelSize = 0.5, owner = 7;
    uint32_t width = 2000, height = 1000;
    uint32_t counts[6] = {2, 1, 1, 1, 1, 1};
    uint8_t transparency = 1, packed = 1;
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> b = {'>', '>', 'B', 'R', 'I'};
        b.insert(b.end(), version.begin(), version.end());
        b.push_back(0);
        Put32(b, nameLength);
        for (uint32_t i = 0; i < nameLength && i < 2; ++i)
            b.push_back('A'), b.push_back(0);
        PutDouble(b, originX), PutDouble(b, originY), PutDouble(b, pixelSize), PutDouble(b, owner);
        Put32(b, width), Put32(b, height);
        for (uint32_t c : counts)
            Put32(b, c);
        b.insert(b.end(), {transparency, 1, 2, 3, packed, 0, 0, 0});
        return b;
    }
};

// A whole tile of one colour, packed.
std::vector<uint8_t> PackedTileRecord(uint8_t value) {
    std::vector<uint8_t> pixels(CQyBri::kTileBytes, value);
    std::vector<uint8_t> packed(CQyBri::kPackBufferSize);
    const int64_t n = CompressBuffer(packed.data(), packed.size(), pixels.data(), pixels.size(), 9);
    std::vector<uint8_t> r;
    Put32(r, CQyBri::kTileBytes);
    Put32(r, static_cast<uint32_t>(n));
    r.insert(r.end(), packed.begin(), packed.begin() + n);
    return r;
}

// Pixel (bytes blue, green, red) of a tile at stored row k, column j.
const uint8_t* Pixel(const CQyDib& tile, uint32_t k, uint32_t j) {
    return tile.Bits() + size_t(k) * CQyBri::kTileStride + size_t(j) * 3;
}

// A colour field that tells tiles and positions apart: red from x, green from y, blue 200.
bool Field(double x, double y, uint8_t* r, uint8_t* g, uint8_t* b, void*) {
    *r = static_cast<uint8_t>(static_cast<int>(x) & 0xFF);
    *g = static_cast<uint8_t>(static_cast<int>(y) & 0xFF);
    *b = 200;
    return true;
}

bool Nothing(double, double, uint8_t*, uint8_t*, uint8_t*, void*) { return false; }

std::vector<std::pair<int, int64_t>> g_codes;
void Record(int code, int64_t value, intptr_t, intptr_t) { g_codes.push_back({code, value}); }

}  // namespace

TEST(BriRaster, TileCountsFollowThePixelSize) {
    struct Case {
        double w, h;
        bool ok;
        uint32_t columns, rows;
    } cases[] = {{8, 8, true, 1, 1}, {7, 100, false, 0, 0}, {100, 7.4, false, 0, 0}, {1351, 8, true, 2, 1},
                 {1350, 2701, true, 1, 3}};
    for (const Case& c : cases) {
        CQyBri bri;
        // Only the first tile is filled, so that large rasters stay cheap.
        auto firstOnly = [](int code, int64_t n, const CGeLine*, void*) { return code == 1 && n == 1; };
        EXPECT_EQ(bri.RenderFromCallback({0, 0, c.w, c.h}, 1.0, firstOnly, nullptr, nullptr), c.ok) << c.w;
        EXPECT_EQ(bri.Columns(0), c.columns);
        EXPECT_EQ(bri.Rows(0), c.rows);
        EXPECT_EQ(bri.IsEmpty(), !c.ok);
    }
    // 10 x 4 full-resolution tiles give 4 x 2 and 2 x 1 reduced ones.
    CQyBri bri;
    auto none = [](int, int64_t n, const CGeLine*, void*) { return n == 1; };
    ASSERT_TRUE(bri.RenderFromCallback({0, 0, 10.0 * T, 4.0 * T}, 1.0, none, nullptr, nullptr));
    bri.BuildPyramid();
    EXPECT_EQ(bri.Columns(1), 4u);
    EXPECT_EQ(bri.Rows(1), 2u);
    EXPECT_EQ(bri.Columns(2), 2u);
    EXPECT_EQ(bri.Rows(2), 1u);
    CGeLine e;
    bri.GetExtents(e);
    EXPECT_EQ(e.x2, 10.0 * T);
}

TEST(BriRaster, PixelCentresAndTileRectangles) {
    CQyBri bri;
    struct Seen {
        double x = 0, y = 0;
        int calls = 0;
    } seen;
    auto first = [](double x, double y, uint8_t* r, uint8_t*, uint8_t*, void* u) {
        auto* s = static_cast<Seen*>(u);
        if (s->calls++ == 0)
            s->x = x, s->y = y;
        *r = 9;
        return true;
    };
    ASSERT_TRUE(bri.RenderFromCallback({100, 200, 100 + 20 * 0.25, 200 + 10 * 0.25}, 0.25, nullptr, first, &seen));
    EXPECT_DOUBLE_EQ(seen.x, 100.125);
    EXPECT_DOUBLE_EQ(seen.y, 200.125);
    EXPECT_EQ(seen.calls, int(T * T));  // every pixel of the one tile, also those outside the rectangle
    EXPECT_EQ(bri.width, 20u);
    EXPECT_EQ(bri.height, 10u);
    const CGeLine r = bri.TileRect(0, 0, 0);
    EXPECT_DOUBLE_EQ(r.x2, 100 + T * 0.25);
    EXPECT_DOUBLE_EQ(bri.TileRect(2, 0, 0).y2, 200 + 9 * T * 0.25);
}

TEST(BriRaster, UndrawnPixelsTakeTheTransparentColour) {
    CQyBri bri;
    bri.transparentColor = 0x00112233;  // red 0x33, green 0x22, blue 0x11
    // The left half is drawn green; the right half's calls leave green in the outputs but are not drawn.
    auto half = [](double x, double, uint8_t* r, uint8_t* g, uint8_t* b, void*) {
        *r = 0, *g = 255, *b = 0;
        return x < 675;
    };
    ASSERT_TRUE(bri.RenderFromCallback({0, 0, 1350, 1350}, 1.0, nullptr, half, nullptr));
    auto tile = bri.GetTile(0, 0, 0);
    ASSERT_TRUE(tile);
    EXPECT_EQ(Pixel(*tile, 5, 10)[1], 255);
    const uint8_t* right = Pixel(*tile, 5, 1000);
    EXPECT_EQ(right[0], 0x11);
    EXPECT_EQ(right[1], 0x22);
    EXPECT_EQ(right[2], 0x33);
    // The reduced level averages the drawn pixels only: the left stays green, the right transparent.
    auto reduced = bri.GetTile(1, 0, 0);
    ASSERT_TRUE(reduced);
    EXPECT_EQ(Pixel(*reduced, 10, 10)[1], 255);
    EXPECT_EQ(Pixel(*reduced, 10, 400)[0], 0x11);
    // Beyond the one level-0 tile the reduced tile has no data: transparent.
    EXPECT_EQ(Pixel(*reduced, 10, 460)[2], 0x33);
    EXPECT_EQ(Pixel(*reduced, 500, 10)[2], 0x33);
}

TEST(BriRaster, PyramidAveragesBlocks) {
    CQyBri bri;
    bri.transparent = false;
    // Columns alternate black and white: every 3 x 3 block holds 3 or 6 white pixel columns out of 9.
    auto stripes = [](double x, double, uint8_t* r, uint8_t* g, uint8_t* b, void*) {
        const uint8_t v = (static_cast<int>(x) % 2) ? 255 : 0;
        *r = *g = *b = v;
        return true;
    };
    ASSERT_TRUE(bri.RenderFromCallback({0, 0, 1350, 1350}, 1.0, nullptr, stripes, nullptr));
    auto l1 = bri.GetTile(1, 0, 0);
    auto l2 = bri.GetTile(2, 0, 0);
    ASSERT_TRUE(l1 && l2);
    EXPECT_EQ(Pixel(*l1, 0, 0)[0], 85);   // columns 0..2: one white of three
    EXPECT_EQ(Pixel(*l1, 0, 1)[0], 170);  // columns 3..5: two of three
    EXPECT_EQ(Pixel(*l2, 0, 0)[0], 113);  // columns 0..8: four of nine, rounded
    EXPECT_FALSE(bri.HasTile(1, 1, 0));
}

TEST(BriRaster, NothingDrawnStillSucceedsAndSavesEmptyRecords) {
    CQyBri bri;
    ASSERT_TRUE(bri.RenderFromCallback({0, 0, 2000, 100}, 1.0, nullptr, Nothing, nullptr));
    EXPECT_FALSE(bri.HasTile(0, 0, 0));
    EXPECT_FALSE(bri.HasTile(1, 0, 0));
    const std::u16string path = FromUtf8((fs::temp_directory_path() / ("vz_bri_empty_" + std::to_string(::getpid()) + ".bri")).string());
    ASSERT_TRUE(bri.Save(path));
    const std::vector<uint8_t> bytes = ReadBytes(path);
    // Signature, name length, parameter block, then one zero size for each of 2 + 1 + 1 tiles.
    ASSERT_EQ(bytes.size(), 10u + 4 + 72 + 4 * 4);
    for (size_t i = 86; i < bytes.size(); ++i)
        EXPECT_EQ(bytes[i], 0);
    fs::remove(ToUtf8(path));
}

TEST(BriRaster, ProgressCodesOfFillAndFiles) {
    CQyBri bri;
    g_codes.clear();
    bri.SetBuildCallback(Record, 5);
    ASSERT_TRUE(bri.RenderFromCallback({0, 0, 1351, 8}, 1.0, nullptr, Nothing, nullptr));
    const std::vector<std::pair<int, int64_t>> fill = {{100, 2}, {101, 1}, {101, 2}, {200, 4}, {201, 1},
                                                       {201, 2}, {201, 3}, {201, 4}, {202, 0}, {102, 0}};
    EXPECT_EQ(g_codes, fill);
    g_codes.clear();
    bri.SetFileCallback(Record, 0, 0);
    const std::u16string path = FromUtf8((fs::temp_directory_path() / ("vz_bri_codes_" + std::to_string(::getpid()) + ".bri")).string());
    ASSERT_TRUE(bri.Save(path));
    ASSERT_TRUE(bri.Load(path));
    ASSERT_FALSE(bri.Load(path + u"x"));
    const std::vector<std::pair<int, int64_t>> file = {{100, 0}, {101, 4}, {102, 1}, {102, 2}, {102, 3},
                                                       {102, 4}, {103, 0}, {200, 0}, {201, 4}, {202, 1},
                                                       {202, 2}, {202, 3}, {202, 4}, {203, 0}, {200, 0},
                                                       {203, 0}};
    EXPECT_EQ(g_codes, file);
    fs::remove(ToUtf8(path));
}

TEST_F(BriTest, SavedRasterReadsBackTileForTile) {
    CQyBri bri;
    bri.transparentColor = 0x00010203;
    ASSERT_TRUE(bri.RenderFromCallback({-100, 50, -100 + 1400 * 2.0, 50 + 100 * 2.0}, 2.0, nullptr, Field, nullptr));
    bri.sourceName = u"Surface \u00e9";
    bri.ownerValue = 3.25;
    ASSERT_TRUE(bri.Save(Path("a.bri")));
    const std::vector<uint8_t> bytes = ReadBytes(Path("a.bri"));
    ASSERT_GE(bytes.size(), 10u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 10), std::string(">>BRI0001\0", 10));

    CQyBri back;
    ASSERT_TRUE(back.Load(Path("a.bri"))) << ToUtf8(BriErrorText(back.LastError()));
    EXPECT_TRUE(back.loaded);
    EXPECT_EQ(back.fileName, Path("a.bri"));
    EXPECT_EQ(back.version, 1);
    EXPECT_EQ(back.sourceName, bri.sourceName);
    EXPECT_EQ(back.originX, -100.0);
    EXPECT_EQ(back.originY, 50.0);
    EXPECT_EQ(back.pixelSize, 2.0);
    EXPECT_EQ(back.ownerValue, 3.25);
    EXPECT_EQ(back.width, 1400u);
    EXPECT_EQ(back.height, 100u);
    EXPECT_TRUE(back.transparent);
    EXPECT_EQ(back.transparentColor, 0x00010203u);
    for (int level = 0; level < CQyBri::kLevels; ++level) {
        ASSERT_EQ(back.Columns(level), bri.Columns(level));
        ASSERT_EQ(back.Rows(level), bri.Rows(level));
        for (uint32_t c = 0; c < bri.Columns(level); ++c) {
            auto a = bri.GetTile(level, c, 0);
            auto b = back.GetTile(level, c, 0);
            ASSERT_EQ(bool(a), bool(b));
            if (a)
                EXPECT_EQ(std::memcmp(a->Bits(), b->Bits(), CQyBri::kTileBytes), 0) << level << " " << c;
        }
    }
    // Saving a loaded raster over its own file keeps every tile, also those never read.
    CQyBri again;
    ASSERT_TRUE(again.Load(Path("a.bri")));
    ASSERT_TRUE(again.Save(Path("a.bri")));
    EXPECT_EQ(ReadBytes(Path("a.bri")), bytes);
    ASSERT_TRUE(again.GetTile(0, 1, 0));
    ASSERT_TRUE(again.Save(Path("b.bri")));
    EXPECT_EQ(ReadBytes(Path("b.bri")), bytes);
}

TEST_F(BriTest, WrongSignatureOrVersionLeavesTheRasterAsItWas) {
    CQyBri bri;
    ASSERT_TRUE(bri.RenderFromCallback({0, 0, 10, 10}, 1.0, nullptr, Field, nullptr));
    Header h;
    h.version = "0002";
    WriteBytes(Path("v2.bri"), h.Bytes());
    EXPECT_FALSE(bri.Load(Path("v2.bri")));
    EXPECT_EQ(bri.LastError(), BriError::BadVersion);
    std::vector<uint8_t> notBri = h.Bytes();
    notBri[0] = 'X';
    WriteBytes(Path("x.bri"), notBri);
    EXPECT_FALSE(bri.Load(Path("x.bri")));
    EXPECT_EQ(bri.LastError(), BriError::BadSignature);
    EXPECT_FALSE(bri.Load(Path("missing.bri")));
    EXPECT_EQ(bri.LastError(), BriError::CannotOpen);
    EXPECT_FALSE(bri.Load(std::u16string(260, u'a')));
    EXPECT_EQ(bri.LastError(), BriError::NameTooLong);
    EXPECT_EQ(bri.width, 10u);
    EXPECT_TRUE(bri.GetTile(0, 0, 0));
}

TEST_F(BriTest, LyingHeadersAndRecordsAreRefused) {
    const std::vector<uint8_t> tile = PackedTileRecord(0x40);
    auto withTiles = [&](const Header& h, const std::vector<uint8_t>& records) {
        std::vector<uint8_t> b = h.Bytes();
        b.insert(b.end(), records.begin(), records.end());
        return b;
    };
    std::vector<uint8_t> good;  // tile, empty, tile, empty
    good.insert(good.end(), tile.begin(), tile.end());
    Put32(good, 0);
    good.insert(good.end(), tile.begin(), tile.end());
    Put32(good, 0);
    {
        CQyBri bri;
        WriteBytes(Path("good.bri"), withTiles(Header{}, good));
        ASSERT_TRUE(bri.Load(Path("good.bri"))) << ToUtf8(BriErrorText(bri.LastError()));
        ASSERT_TRUE(bri.VerifyTiles());
        EXPECT_EQ(Pixel(*bri.GetTile(1, 0, 0), 3, 3)[0], 0x40);
    }
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        BriError error;
    };
    std::vector<Case> cases;
    auto lie = [&](const char* what, auto change, BriError error) {
        Header h;
        change(h);
        cases.push_back({what, withTiles(h, good), error});
    };
    lie("name longer than the file", [](Header& h) { h.nameLength = 0x7FFF; }, BriError::Truncated);
    lie("name length beyond the bound", [](Header& h) { h.nameLength = 0xFFFFFFFF; }, BriError::BadHeader);
    lie("columns disagree with the width", [](Header& h) { h.counts[0] = 3; }, BriError::BadHeader);
    lie("rows disagree with the height", [](Header& h) { h.counts[1] = 0; }, BriError::BadHeader);
    lie("a reduced level of the wrong size", [](Header& h) { h.counts[4] = 2; }, BriError::BadHeader);
    lie("huge raster", [](Header& h) {
        h.width = h.height = 0xFFFFFFFF;
        h.counts[0] = h.counts[1] = 3181458;
        h.counts[2] = h.counts[3] = 1060486;
        h.counts[4] = h.counts[5] = 353496;
    }, BriError::Truncated);
    lie("pixel size not a number", [](Header& h) { h.pixelSize = std::nan(""); }, BriError::BadHeader);
    lie("negative pixel size", [](Header& h) { h.pixelSize = -1; }, BriError::BadHeader);
    lie("infinite origin", [](Header& h) { h.originX = 1.0 / 0.0; }, BriError::BadHeader);
    lie("transparency flag 2", [](Header& h) { h.transparency = 2; }, BriError::BadHeader);
    lie("packed flag 7", [](Header& h) { h.packed = 7; }, BriError::BadHeader);
    auto record = [&](const char* what, auto change, BriError error) {
        std::vector<uint8_t> r = good;
        change(r);
        cases.push_back({what, withTiles(Header{}, r), error});
    };
    auto set32 = [](std::vector<uint8_t>& r, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            r[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    record("unpacked size of a smaller tile", [&](std::vector<uint8_t>& r) { set32(r, 0, 1000); },
           BriError::BadTileRecord);
    record("packed size zero", [&](std::vector<uint8_t>& r) { set32(r, 4, 0); }, BriError::BadTileRecord);
    record("packed size of the whole buffer", [&](std::vector<uint8_t>& r) { set32(r, 4, CQyBri::kPackBufferSize); },
           BriError::BadTileRecord);
    record("packed size past the end", [&](std::vector<uint8_t>& r) { set32(r, 4, 5000000); }, BriError::Truncated);
    record("last record missing", [&](std::vector<uint8_t>& r) { r.resize(r.size() - 4); }, BriError::Truncated);
    // Every cut of the file before its end is refused.
    const std::vector<uint8_t> whole = withTiles(Header{}, good);
    for (size_t cut : {size_t(3), size_t(10), size_t(13), size_t(15), size_t(20), size_t(60), size_t(91),
                       size_t(95), size_t(99), whole.size() / 2, whole.size() - 5}) {
        cases.push_back({"cut", std::vector<uint8_t>(whole.begin(), whole.begin() + cut),
                         cut < 10 ? BriError::BadSignature : BriError::Truncated});
    }
    for (const Case& c : cases) {
        CQyBri bri;
        ASSERT_TRUE(bri.RenderFromCallback({0, 0, 10, 10}, 1.0, nullptr, nullptr, nullptr));
        WriteBytes(Path("lie.bri"), c.bytes);
        EXPECT_FALSE(bri.Load(Path("lie.bri"))) << c.what;
        EXPECT_EQ(bri.LastError(), c.error) << c.what << " " << c.bytes.size();
        EXPECT_FALSE(bri.loaded) << c.what;
        if (c.error != BriError::BadSignature) {
            EXPECT_TRUE(bri.IsEmpty()) << c.what;
            EXPECT_FALSE(bri.HasTile(0, 0, 0)) << c.what;
        }
    }
}

TEST_F(BriTest, DamagedPackedPixelsAreFoundWhenTheTileIsRead) {
    std::vector<uint8_t> b = Header{}.Bytes();
    std::vector<uint8_t> tile = PackedTileRecord(0x40);
    tile[8 + 20] ^= 0xFF;  // inside the zlib stream
    b.insert(b.end(), tile.begin(), tile.end());
    for (int i = 0; i < 3; ++i)
        Put32(b, 0);
    WriteBytes(Path("bad.bri"), b);
    CQyBri bri;
    ASSERT_TRUE(bri.Load(Path("bad.bri")));
    EXPECT_TRUE(bri.HasTile(0, 0, 0));
    EXPECT_FALSE(bri.GetTile(0, 0, 0));
    EXPECT_EQ(bri.LastError(), BriError::BadTileData);
    EXPECT_FALSE(bri.VerifyTiles());
    EXPECT_EQ(bri.CachedTileBytes(), 0u);
}

// The unpacking buffer takes the room of the packed tiles read, not of a whole unpacked tile: a budget of two
// tiles keeps two well-packed tiles in the cache.
TEST_F(BriTest, PackedTilesLeaveTheBudgetToTheCache) {
    std::vector<uint8_t> b = Header{}.Bytes();
    for (uint8_t value : {0x10, 0x20}) {
        const std::vector<uint8_t> tile = PackedTileRecord(value);
        b.insert(b.end(), tile.begin(), tile.end());
    }
    for (int i = 0; i < 2; ++i)
        Put32(b, 0);
    WriteBytes(Path("two.bri"), b);
    CQyBri bri;
    bri.SetMemoryBudget(2 * uint64_t(CQyBri::kTileBytes) + (64u << 10));
    ASSERT_TRUE(bri.Load(Path("two.bri"))) << ToUtf8(BriErrorText(bri.LastError()));
    const auto first = bri.GetTile(0, 0, 0);
    const auto second = bri.GetTile(0, 1, 0);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Pixel(*first, 0, 0)[0], 0x10);
    EXPECT_EQ(Pixel(*second, 1349, 1349)[2], 0x20);
    EXPECT_EQ(bri.CachedTileBytes(), 2 * uint64_t(CQyBri::kTileBytes));
}

// A file far larger than the raster's memory budget: loading reads its header and tile index only, tiles come
// one by one as they are asked for, and the cache never goes beyond the budget.
TEST_F(BriTest, FileLargerThanTheBudgetIsReadOnDemand) {
    constexpr uint32_t kColumns = 8;
    Header h;
    h.width = kColumns * T;
    h.height = 10;
    h.counts[0] = kColumns, h.counts[1] = 1, h.counts[2] = 3, h.counts[3] = 1, h.counts[4] = 1, h.counts[5] = 1;
    h.packed = 0;
    {
        std::ofstream out(ToUtf8(Path("big.bri")), std::ios::binary);
        const std::vector<uint8_t> head = h.Bytes();
        out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
        std::vector<uint8_t> pixels(CQyBri::kTileBytes);
        for (uint32_t i = 0; i < kColumns + 4; ++i) {
            std::vector<uint8_t> size;
            Put32(size, CQyBri::kTileBytes);
            std::memset(pixels.data(), static_cast<int>(i + 1), pixels.size());
            out.write(reinterpret_cast<const char*>(size.data()), 4);
            out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
        }
    }
    const uint64_t fileSize = fs::file_size(dir / "big.bri");
    const uint64_t budget = 2 * uint64_t(CQyBri::kTileBytes) + 4096;
    ASSERT_GT(fileSize, 5 * budget);

    CQyBri bri;
    bri.SetMemoryBudget(budget);
    ASSERT_TRUE(bri.Load(Path("big.bri"))) << ToUtf8(BriErrorText(bri.LastError()));
    EXPECT_LT(bri.FileBytesRead(), 256u * 1024);
    for (int pass = 0; pass < 2; ++pass) {
        for (uint32_t c = 0; c < kColumns; ++c) {
            auto tile = bri.GetTile(0, c, 0);
            ASSERT_TRUE(tile);
            EXPECT_EQ(Pixel(*tile, 1349, 1349)[2], c + 1);
            EXPECT_LE(bri.CachedTileBytes(), budget);
        }
    }
    auto coarse = bri.GetTile(2, 0, 0);
    ASSERT_TRUE(coarse);
    EXPECT_EQ(Pixel(*coarse, 0, 0)[0], kColumns + 4);
    EXPECT_LE(bri.PeakCachedTileBytes(), budget);
    EXPECT_LE(bri.FileBytesRead(), fileSize * 3);  // two passes and one more tile, nothing twice per pass

    // A budget that cannot hold the index and one tile refuses the file.
    CQyBri small;
    small.SetMemoryBudget(CQyBri::kTileBytes / 2);
    EXPECT_FALSE(small.Load(Path("big.bri")));
    EXPECT_EQ(small.LastError(), BriError::OverBudget);
}

TEST(BriRaster, ViewChoosesTheLevelByTilesCovered) {
    CQyBri bri;
    auto none = [](int, int64_t n, const CGeLine*, void*) { return n == 1; };
    ASSERT_TRUE(bri.RenderFromCallback({0, 0, 30.0 * T, 30.0 * T}, 1.0, none, nullptr, nullptr));
    bri.BuildPyramid();
    const double e = T;
    EXPECT_EQ(bri.DrawLevelFor({0, 0, 7.9 * e, e}), 0);
    EXPECT_EQ(bri.DrawLevelFor({0, 0, 8 * e, e}), 1);
    EXPECT_EQ(bri.DrawLevelFor({0, 0, 79.9 * e, e}), 1);
    EXPECT_EQ(bri.DrawLevelFor({0, 0, 80 * e, e}), 2);
    // A small view inside tile (2, 1) that touches the edge of tile (3, 1): both meet it (closed intervals).
    const auto tiles = bri.VisibleTiles({2.5 * e, 1.2 * e, 3 * e, 1.4 * e});
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0].column, 2u);
    EXPECT_EQ(tiles[1].column, 3u);
    EXPECT_EQ(tiles[0].row, 1u);
    // Zoomed out over everything: the coarsest level's 4 x 4 tiles.
    EXPECT_EQ(bri.VisibleTiles({-e, -e, 40 * e, 40 * e}).size(), 16u);
    CQyBri empty;
    EXPECT_TRUE(empty.VisibleTiles({0, 0, 1, 1}).empty());
}

TEST(BriRaster, SharedRasterTileWalk) {
    BriShared().Reset();
    g_codes.clear();
    ASSERT_TRUE(RenderSharedRaster({0, 0, 2 * T, 10}, 1.0));
    BriShared().raster.SetBuildCallback(Record, 0);
    EXPECT_TRUE(BriTileProgress(false));
    EXPECT_TRUE(BriTileProgress(true));
    EXPECT_FALSE(BriTileProgress(true));
    const std::vector<std::pair<int, int64_t>> codes = {{300, 2}, {301, 1}, {301, 2}, {302, 0}};
    EXPECT_EQ(g_codes, codes);
    BriShared().Reset();
    EXPECT_TRUE(BriShared().raster.IsEmpty());
}
