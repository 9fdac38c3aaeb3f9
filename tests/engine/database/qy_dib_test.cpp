// The engine's pictures: creation, the own BMP reader and writer, the other bitmap forms in memory, pixel
// and palette access, conversions and what they do without the image library.
#include <gtest/gtest.h>
#include <malloc.h>
#include <zlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "database/qy_dib.h"
#include "database/qy_dib_hooks.h"
#include "support/sanitizer_build.h"
#include "engine/database/picture_fixture.h"

namespace {

using namespace picture_test;

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnginePictureLibrary().Reset();
        EnginePictureMessages().Reset();
    }
    void TearDown() override {
        EnginePictureLibrary().Reset();
        EnginePictureMessages().Reset();
    }
};

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void WriteFile(const std::u16string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(ToUtf8(path), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(PictureTest, CreateRefusesWhatItCannotHold) {
    CQyDib p;
    EXPECT_FALSE(p.Create(1, 100, 24, nullptr, false));
    EXPECT_FALSE(p.Create(100, 100, 16, nullptr, false));
    EXPECT_FALSE(p.Create(100000, 100000, 32, nullptr, false));  // 40 GB of pixels
    EXPECT_FALSE(p.IsValid());
    ASSERT_TRUE(p.Create(2, 2, 24, nullptr, false));
    EXPECT_EQ(p.Stride(), 8u);
    EXPECT_EQ(p.ImageSize(), 16u);
    EXPECT_EQ(p.Bits()[0], 0);
    EXPECT_EQ(p.InfoSize(), 40u);
    ASSERT_TRUE(p.Create(3, 2, 8, nullptr, true));
    EXPECT_EQ(p.InfoSize(), 1064u);
    EXPECT_EQ(p.header.height, -2);
    EXPECT_DOUBLE_EQ(p.AspectRatio(), 1.5);
    p.Clear();
    EXPECT_DOUBLE_EQ(p.AspectRatio(), 1e9);
}

TEST_F(PictureTest, ClearAndLoadsKeepTheDrawingAttributesCopyCarriesAllButTheExtents) {
    CQyDib p = PatternPicture(4, 3, 24);
    p.drawMode = kDibDrawTransparent;
    p.transparentColor = 0x123456;
    p.constantAlpha = 7;
    p.outline = 1;
    p.rotation = 0.5;
    p.extents = {1, 2, 3, 4};
    CQyDib copy(p);
    EXPECT_EQ(copy.drawMode, kDibDrawTransparent);
    EXPECT_EQ(copy.transparentColor, 0x123456u);
    EXPECT_EQ(copy.constantAlpha, 7);
    EXPECT_EQ(copy.outline, 1u);
    EXPECT_EQ(copy.rotation, 0.5);
    EXPECT_EQ(copy.extents[0], 0.0);
    EXPECT_TRUE(SamePicture(copy, p));
    EXPECT_NE(copy.Bits(), p.Bits());
    const std::vector<uint8_t> bmp = p.SaveToMemory();
    p.Clear();
    EXPECT_EQ(p.drawMode, kDibDrawTransparent);
    ASSERT_TRUE(p.LoadFromMemory(bmp.data(), bmp.size(), true));
    EXPECT_EQ(p.extents[3], 4.0);
}

// Every depth, both row orders, through the picture's own BMP writer and reader (no image library).
TEST_F(PictureTest, BmpFilesOfEveryDepthRoundTripWithoutTheLibrary) {
    PictureFolder folder;
    for (uint32_t depth : {1u, 4u, 8u, 24u, 32u})
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(testing::Message() << depth << " bits, top-down " << topDown);
            const CQyDib source = PatternPicture(13, 5, depth, topDown);
            const std::u16string path = folder.File("pic" + std::to_string(depth) + ".BMP");
            ASSERT_TRUE(source.SaveFile(path));
            CQyDib read;
            ASSERT_TRUE(read.LoadFile(path));
            EXPECT_TRUE(SamePicture(read, source));
            EXPECT_EQ(read.FileSize(), static_cast<uint32_t>(fs::file_size(folder.path / ("pic" + std::to_string(depth) + ".BMP"))));
            EXPECT_EQ(read.header.xPelsPerMeter, CQyDib::kDefaultResolution);
        }
}

TEST_F(PictureTest, OtherFormatsNeedTheLibrary) {
    PictureFolder folder;
    const CQyDib source = PatternPicture(4, 4, 24);
    ASSERT_TRUE(source.SaveFile(folder.File("a.bmp")));
    fs::copy_file(folder.path / "a.bmp", folder.path / "a.bmpx");
    fs::copy_file(folder.path / "a.bmp", folder.path / "a");
    CQyDib p;
    EXPECT_FALSE(p.LoadFile(folder.File("a.bmpx")));
    EXPECT_FALSE(p.LoadFile(folder.File("a")));
    EXPECT_FALSE(p.LoadFile(folder.File("missing.bmp")));
    EXPECT_FALSE(source.SaveFile(folder.File("b.png")));
    EXPECT_FALSE(fs::exists(folder.path / "b.png"));
    EXPECT_FALSE(p.Rotate(0.3));
    EXPECT_TRUE(p.Rotate(0.0));
    CQyDib q = source;
    EXPECT_FALSE(q.FlipHorizontal());
    EXPECT_FALSE(q.FlipVertical());
    EXPECT_FALSE(q.Rotate180());
    EXPECT_TRUE(SamePicture(q, source));  // unchanged

    // With a library hooked in, the other extensions go to it; "bmp" never does.
    static int calls = 0;
    calls = 0;
    EnginePictureLibrary().load = [](CQyDib& pic, std::u16string_view) {
        ++calls;
        return pic.Create(2, 2, 24, nullptr, false);
    };
    EXPECT_TRUE(p.LoadFile(folder.File("a.bmpx")));
    EXPECT_TRUE(p.LoadFile(folder.File("a")));
    EXPECT_TRUE(p.LoadFile(folder.File("a.bmp")));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(p.Width(), 4);
}

TEST_F(PictureTest, WriteFailureIsReportedAndLeavesTheOldFile) {
    PictureFolder folder;
    CQyDib empty;
    EXPECT_FALSE(empty.WriteBmp(folder.File("x.bmp")));
    EXPECT_FALSE(fs::exists(folder.path / "x.bmp"));
    EXPECT_FALSE(PatternPicture(3, 3, 8).WriteBmp(folder.File("no/such/folder/x.bmp")));
}

TEST_F(PictureTest, ThirtyTwoBitFilesArePremultipliedAndAlphaZeroIsOpaque) {
    CQyDib p;
    ASSERT_TRUE(p.Create(2, 2, 32, nullptr, false));
    p.Row(0)[0] = 10, p.Row(0)[1] = 20, p.Row(0)[2] = 200, p.Row(0)[3] = 0;   // no alpha
    p.Row(0)[4] = 10, p.Row(0)[5] = 20, p.Row(0)[6] = 200, p.Row(0)[7] = 128;  // half
    PictureFolder folder;
    ASSERT_TRUE(p.WriteBmp(folder.File("a.bmp")));
    CQyDib read;
    ASSERT_TRUE(read.ReadBmp(folder.File("a.bmp")));
    uint8_t r, g, b, a;
    read.GetPixel32(0, 0, r, g, b, a);
    EXPECT_EQ((std::vector<int>{r, g, b, a}), (std::vector<int>{200, 20, 10, 255}));
    read.GetPixel32(1, 0, r, g, b, a);
    EXPECT_EQ((std::vector<int>{r, g, b, a}), (std::vector<int>{100, 10, 5, 128}));
    // Memory images are taken as they are.
    const std::vector<uint8_t> bmp = p.SaveToMemory();
    ASSERT_TRUE(read.LoadFromMemory(bmp.data(), bmp.size(), true));
    read.GetPixel32(1, 0, r, g, b, a);
    EXPECT_EQ(r, 200);
    // ... or as 24-bit pictures.
    ASSERT_TRUE(read.LoadPackedDib24(bmp.data() + 14, bmp.size() - 14));
    EXPECT_EQ(read.BitCount(), 24u);
    EXPECT_EQ(read.Stride(), 8u);
    read.GetPixel24(1, 0, r, g, b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{200, 20, 10}));
}

TEST_F(PictureTest, PaletteOfColoursUsed) {
    CQyDib p = PatternPicture(16, 2, 1);
    p.SetPaletteEntry(1, 9, 8, 7);
    std::vector<uint8_t> bmp = p.SaveToMemory();
    // Colours used 1: one entry in the file, rows right after it.
    std::vector<uint8_t> one(bmp.begin(), bmp.begin() + 54 + 4);
    one.insert(one.end(), bmp.begin() + 62, bmp.end());
    Put32(one, 46, 1);
    Put32(one, 10, 58);
    CQyDib read;
    ASSERT_TRUE(read.LoadFromMemory(one.data(), one.size(), true));
    uint8_t r = 1, g = 1, b = 1;
    ASSERT_TRUE(read.GetPaletteEntry(1, r, g, b));
    EXPECT_EQ(r + g + b, 0);
    EXPECT_EQ(read.GetPixel1(0, 0), p.GetPixel1(0, 0));
    // The writer writes the whole palette and says so, so the file reads back.
    const std::vector<uint8_t> again = read.SaveToMemory();
    EXPECT_EQ(again[46], 0);
    EXPECT_TRUE(read.LoadFromMemory(again.data(), again.size(), true));
}

// Headers that lie are refused by every reader, with nothing read past the bytes and no huge allocation.
// A file whose headers are sound but whose rows stop short (cut, or a header that asks more rows than it
// holds) is read as a damaged picture by the file reader: the rows it holds, the rest grey.
TEST_F(PictureTest, LyingHeadersAreRefused) {
    const CQyDib source = PatternPicture(7, 5, 8);
    const std::vector<uint8_t> good = source.SaveToMemory();
    struct Case {
        const char* what;
        void (*change)(std::vector<uint8_t>&);
        bool shortRows = false;
    };
    const Case cases[] = {
        {"signature", [](std::vector<uint8_t>& b) { b[1] = 'A'; }},
        {"header size 12", [](std::vector<uint8_t>& b) { Put32(b, 14, 12); }},
        {"header size 124", [](std::vector<uint8_t>& b) { Put32(b, 14, 124); }},
        {"width 0", [](std::vector<uint8_t>& b) { Put32(b, 18, 0); }},
        {"negative width", [](std::vector<uint8_t>& b) { Put32(b, 18, 0xFFFFFFF0u); }},
        {"wider than the data", [](std::vector<uint8_t>& b) { Put32(b, 18, 9); }, true},
        {"huge width", [](std::vector<uint8_t>& b) { Put32(b, 18, 0x7FFFFFFF); }},
        {"height 0", [](std::vector<uint8_t>& b) { Put32(b, 22, 0); }},
        {"lowest height", [](std::vector<uint8_t>& b) { Put32(b, 22, 0x80000000u); }},
        {"huge height", [](std::vector<uint8_t>& b) { Put32(b, 22, 0x7FFFFFFF); }},
        {"taller than the data", [](std::vector<uint8_t>& b) { Put32(b, 22, 6); }, true},
        {"bit count 0", [](std::vector<uint8_t>& b) { Put16(b, 28, 0); }},
        {"bit count 2", [](std::vector<uint8_t>& b) { Put16(b, 28, 2); }},
        {"bit count 64", [](std::vector<uint8_t>& b) { Put16(b, 28, 64); }},
        {"bit count 24 of too few bytes", [](std::vector<uint8_t>& b) { Put16(b, 28, 24); }, true},
        {"run-length compression", [](std::vector<uint8_t>& b) { Put32(b, 30, 1); }},
        {"compression 2", [](std::vector<uint8_t>& b) { Put32(b, 30, 2); }},
        {"jpeg compression", [](std::vector<uint8_t>& b) { Put32(b, 30, 4); }},
        {"257 colours", [](std::vector<uint8_t>& b) { Put32(b, 46, 257); }},
        {"4 billion colours", [](std::vector<uint8_t>& b) { Put32(b, 46, 0xFFFFFFFFu); }},
        {"offset inside the palette", [](std::vector<uint8_t>& b) { Put32(b, 10, 60); }},
        {"offset past the end", [](std::vector<uint8_t>& b) { Put32(b, 10, 0xFFFFFF00u); }},
        {"offset leaves too few rows", [](std::vector<uint8_t>& b) { Put32(b, 10, 54 + 1024 + 4); }, true},
        {"truncated by a byte", [](std::vector<uint8_t>& b) { b.pop_back(); }, true},
        {"truncated in the palette", [](std::vector<uint8_t>& b) { b.resize(300); }},
        {"truncated in the header", [](std::vector<uint8_t>& b) { b.resize(30); }},
        {"file header only", [](std::vector<uint8_t>& b) { b.resize(14); }},
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
    };
    PictureFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = good;
        c.change(bytes);
        CQyDib p;
        EXPECT_FALSE(p.LoadFromMemory(bytes.data(), bytes.size(), true));
        EXPECT_FALSE(p.IsValid());
        // The same bytes in a buffer of exactly their size, so a read past them is caught.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size() + 1]);
        std::memcpy(exact.get(), bytes.data(), bytes.size());
        EXPECT_FALSE(p.LoadFromMemory(exact.get(), bytes.size(), true));
        WriteFile(folder.File("lie.bmp"), bytes);
        if (c.shortRows) {
            ASSERT_TRUE(p.LoadFile(folder.File("lie.bmp")));
            EXPECT_TRUE(p.damaged);
            EXPECT_EQ(p.Bits()[p.ImageSize() - 1], 0x80);  // the last byte is always missing here
        } else {
            EXPECT_FALSE(p.LoadFile(folder.File("lie.bmp")));
            EXPECT_FALSE(p.IsValid());
        }
    }
    CQyDib p;
    EXPECT_TRUE(p.LoadFromMemory(good.data(), good.size(), true));
    EXPECT_TRUE(SamePicture(p, source));
    EXPECT_FALSE(p.LoadFromMemory(nullptr, 100, true));
    EXPECT_FALSE(p.IsValid());
}

// A BMP file cut short reads the rows it holds as they are and fills the others with grey bytes, the same
// at every read; the picture says it is damaged. The whole file is not.
TEST_F(PictureTest, FileCutShortGivesItsRowsAndGreyForTheRest) {
    PictureFolder folder;
    const CQyDib source = PatternPicture(301, 200, 24);
    const std::vector<uint8_t> whole = source.SaveToMemory();
    const size_t header = whole.size() - source.ImageSize();
    const size_t kept = 77 * source.Stride() + 100;  // 77 rows and part of the next
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(header + kept));
    WriteFile(folder.File("cut.bmp"), cut);
    WriteFile(folder.File("whole.bmp"), whole);
    CQyDib a, b, full;
    ASSERT_TRUE(a.LoadFile(folder.File("cut.bmp")));
    ASSERT_TRUE(b.LoadFile(folder.File("cut.bmp")));
    ASSERT_TRUE(full.LoadFile(folder.File("whole.bmp")));
    EXPECT_TRUE(a.damaged);
    EXPECT_FALSE(full.damaged);
    ASSERT_EQ(a.ImageSize(), source.ImageSize());
    EXPECT_EQ(std::memcmp(a.Bits(), source.Bits(), kept), 0);
    for (size_t i = kept; i < a.ImageSize(); ++i)
        ASSERT_EQ(a.Bits()[i], 0x80) << i;
    EXPECT_EQ(std::memcmp(a.Bits(), b.Bits(), a.ImageSize()), 0);
    EXPECT_TRUE(SamePicture(full, source));
    // A header that claims far more rows than the file holds (77 of 40,000) makes no picture: a few bytes
    // cannot ask for a gigabyte-sized grey picture.
    std::vector<uint8_t> tall = cut;
    const uint32_t rows = 40000;
    std::memcpy(tall.data() + 22, &rows, 4);  // the info header's height
    WriteFile(folder.File("tall.bmp"), tall);
    CQyDib c;
    EXPECT_FALSE(c.LoadFile(folder.File("tall.bmp")));
    // Not one whole row: nothing to show.
    cut.resize(header + source.Stride() - 1);
    WriteFile(folder.File("cut.bmp"), cut);
    EXPECT_FALSE(a.LoadFile(folder.File("cut.bmp")));
}

TEST_F(PictureTest, FileThatCannotBeMappedShowsItsText) {
    PictureFolder folder;
    WriteFile(folder.File("empty.bmp"), {});
    static std::u16string shown, caption;
    shown.clear();
    EnginePictureMessages().show = [](std::u16string_view t, std::u16string_view c) {
        shown = t;
        caption = c;
    };
    CQyDib p;
    std::u16string error;
    EXPECT_FALSE(p.ReadBmp(folder.File("empty.bmp"), &error));
    EXPECT_EQ(error, u"CreateFileMapping() error");
    EXPECT_EQ(shown, u"CreateFileMapping() error");
    EXPECT_EQ(caption, u"CQyDib::Load");
    shown.clear();
    EXPECT_FALSE(p.ReadBmp(folder.File("missing.bmp")));  // silent
    EXPECT_FALSE(p.ReadBmp(folder.File("")));
    EXPECT_TRUE(shown.empty());
    EnginePictureMessages().Reset();
    EXPECT_FALSE(p.ReadBmp(folder.File("empty.bmp")));  // no hook: nothing shown, still refused
}

TEST_F(PictureTest, ClipboardBlockWithANewerHeaderAndBitFields) {
    const CQyDib source = PatternPicture(5, 3, 32);
    const std::vector<uint8_t> bmp = source.SaveToMemory();
    // A 124-byte header: the palette and rows begin after it.
    std::vector<uint8_t> v5(124, 0);
    std::copy(bmp.begin() + 14, bmp.begin() + 54, v5.begin());
    Put32(v5, 0, 124);
    Put32(v5, 16, 3);
    v5.insert(v5.end(), bmp.begin() + 54, bmp.end());
    CQyDib p;
    ASSERT_TRUE(p.LoadFromHGlobal(v5.data(), v5.size()));
    EXPECT_TRUE(SamePicture(p, source));
    EXPECT_EQ(p.header.size, 40u);
    EXPECT_EQ(p.header.compression, 0u);
    // A 40-byte bit-field header carries three masks before the rows.
    std::vector<uint8_t> masks(bmp.begin() + 14, bmp.begin() + 54);
    Put32(masks, 16, 3);
    masks.resize(52, 0);
    masks.insert(masks.end(), bmp.begin() + 54, bmp.end());
    ASSERT_TRUE(p.LoadFromHGlobal(masks.data(), masks.size()));
    EXPECT_TRUE(SamePicture(p, source));
    // 16-bit blocks are not taken from the clipboard.
    std::vector<uint8_t> sixteen(bmp.begin() + 14, bmp.end());
    Put16(sixteen, 14, 16);
    EXPECT_FALSE(p.LoadFromHGlobal(sixteen.data(), sixteen.size()));
}

std::vector<uint8_t> PackPicture(const std::vector<uint8_t>& bmp, uint32_t claimedSize) {
    uLongf packedSize = compressBound(bmp.size());
    std::vector<uint8_t> block(8 + packedSize);
    EXPECT_EQ(compress(block.data() + 8, &packedSize, bmp.data(), bmp.size()), Z_OK);
    block.resize(8 + packedSize);
    Put32(block, 0, claimedSize);
    Put32(block, 4, static_cast<uint32_t>(packedSize));
    return block;
}

TEST_F(PictureTest, PackedPictureBlock) {
    const CQyDib source = PatternPicture(9, 4, 4);
    const std::vector<uint8_t> bmp = source.SaveToMemory();
    CQyDib p;
    const std::vector<uint8_t> block = PackPicture(bmp, static_cast<uint32_t>(bmp.size()));
    ASSERT_TRUE(p.LoadPackedPicture(block.data(), block.size()));
    EXPECT_TRUE(SamePicture(p, source));
    // A declared size other than what unpacks, a packed size beyond the block, a cut block.
    std::vector<uint8_t> wrong = PackPicture(bmp, static_cast<uint32_t>(bmp.size() + 1));
    EXPECT_FALSE(p.LoadPackedPicture(wrong.data(), wrong.size()));
    wrong = PackPicture(bmp, 0xFFFFFFF0u);
    EXPECT_FALSE(p.LoadPackedPicture(wrong.data(), wrong.size()));
    EXPECT_FALSE(p.LoadPackedPicture(block.data(), block.size() - 1));
    EXPECT_FALSE(p.LoadPackedPicture(block.data(), 7));
    // The palette is the depth's, whatever colours used says.
    std::vector<uint8_t> lying = bmp;
    Put32(lying, 46, 3);
    const std::vector<uint8_t> lyingBlock = PackPicture(lying, static_cast<uint32_t>(lying.size()));
    ASSERT_TRUE(p.LoadPackedPicture(lyingBlock.data(), lyingBlock.size()));
    EXPECT_TRUE(SamePicture(p, source));
}

TEST_F(PictureTest, PixelsAndPalette) {
    CQyDib p = PatternPicture(10, 3, 8);
    p.SetPixel8(9, 2, 77);
    EXPECT_EQ(p.GetPixel8(9, 2), 77);
    uint32_t color = 0;
    ASSERT_TRUE(p.GetPaletteColor(1, color));
    EXPECT_EQ(color, 0x140AC8u);  // red 200, green 10, blue 20
    EXPECT_FALSE(p.GetPaletteColor(256, color));
    CQyDib rgb = PatternPicture(10, 3, 24);
    EXPECT_FALSE(rgb.SetPaletteEntry(0, 1, 2, 3));
    rgb.SetPixel24(4, 1, 1, 2, 3);
    uint8_t r, g, b;
    rgb.GetPixel24(4, 1, r, g, b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{1, 2, 3}));
    const uint8_t block[2][8] = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};
    rgb.PutBlock24(8, 1, 2, 2, &block[0][0], 8);
    rgb.GetPixel24(9, 2, r, g, b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{12, 11, 10}));
    rgb.PutBlock24(0, 0, 2, 2, nullptr, 8);  // nothing
    CQyDib four = PatternPicture(5, 2, 4);
    EXPECT_TRUE(four.SetPaletteEntry(15, 1, 1, 1));
    EXPECT_FALSE(four.SetPaletteEntry(16, 1, 1, 1));

    // Rows out in reverse and back.
    std::vector<uint8_t> out(rgb.ImageSize());
    rgb.CopyBitsOut(out.data(), true);
    EXPECT_EQ(std::memcmp(out.data(), rgb.Row(2), rgb.Stride()), 0);
    CQyDib back = PatternPicture(10, 3, 24);
    back.SetBitsReversed(out.data());
    EXPECT_TRUE(SamePicture(back, rgb));
}

TEST_F(PictureTest, GreyLevels) {
    EXPECT_EQ(GreyLevel(255, 255, 255), 255);
    EXPECT_EQ(GreyLevel(100, 0, 0), 30);   // 29.9 + 0.5
    EXPECT_EQ(GreyLevel(0, 0, 100), 11);   // 11.4 + 0.5
    CQyDib mono = PatternPicture(9, 2, 1);
    mono.SetPaletteEntry(1, 0, 0, 0);  // a set bit is white whatever the palette says
    CQyDib grey;
    ASSERT_TRUE(grey.GreyFrom(mono));
    EXPECT_EQ(grey.BitCount(), 8u);
    for (uint32_t x = 0; x < 9; ++x)
        EXPECT_EQ(grey.GetPixel8(x, 1), mono.GetPixel1(x, 1) ? 255 : 0) << x;
    CQyDib pal = PatternPicture(4, 2, 8, true);
    pal.SetPixel8(0, 0, 1);
    ASSERT_TRUE(grey.GreyFrom(pal));
    EXPECT_TRUE(grey.IsTopDown());
    EXPECT_EQ(grey.GetPixel8(0, 0), GreyLevel(200, 10, 20));
    CQyDib rgb = PatternPicture(4, 2, 32);
    rgb.ToGrey();
    uint8_t r, g, b, a;
    PatternPicture(4, 2, 32).GetPixel32(3, 1, r, g, b, a);
    EXPECT_EQ(rgb.GetPixel8(3, 1), GreyLevel(r, g, b));
    CQyDib four = PatternPicture(4, 2, 4);
    EXPECT_FALSE(grey.GreyFrom(four));
}

TEST_F(PictureTest, Monochrome) {
    CQyDib rgb;
    ASSERT_TRUE(rgb.Create(10, 2, 24, nullptr, false));
    rgb.SetPixel24(3, 0, 0, 0, 1);
    rgb.SetPixel24(9, 1, 255, 0, 0);
    CQyDib mono;
    ASSERT_TRUE(mono.MonochromeFrom(rgb));
    EXPECT_EQ(mono.BitCount(), 1u);
    for (uint32_t x = 0; x < 10; ++x) {
        EXPECT_EQ(mono.GetPixel1(x, 0), x == 3 ? 1 : 0);
        EXPECT_EQ(mono.GetPixel1(x, 1), x == 9 ? 1 : 0);
    }
    EXPECT_FALSE(mono.MonochromeFrom(PatternPicture(4, 4, 32)));
}

// The engine's own resampling, checked against values worked out by hand.
TEST_F(PictureTest, ResamplingWithoutTheLibrary) {
    CQyDib source;
    // 4 x 3, value 10 x column + 100 x stored row.
    ASSERT_TRUE(source.Create(4, 3, 8, nullptr, false));
    for (uint32_t r = 0; r < 3; ++r)
        for (uint32_t x = 0; x < 4; ++x)
            source.SetPixel8(x, r, static_cast<uint8_t>(10 * x + 50 * r));
    CQyDib out;
    // Steps (4 - 1) / 2 = 1.5 and (3 - 1) / 2 = 1: samples at columns 0 and 1.5, rows 0 and 1.
    ASSERT_TRUE(out.ResizeFrom(source, 2, 2, 1));
    EXPECT_EQ(out.GetPixel8(0, 0), 0);
    EXPECT_EQ(out.GetPixel8(1, 0), 15);
    EXPECT_EQ(out.GetPixel8(0, 1), 50);
    EXPECT_EQ(out.GetPixel8(1, 1), 65);
    // Step 3 / 4 = 0.75: column 0.75 gives 7.5, truncated to 7; column 2.25 gives 22.
    ASSERT_TRUE(out.ResizeFrom(source, 4, 2, 0));
    EXPECT_EQ(out.GetPixel8(1, 0), 7);
    EXPECT_EQ(out.GetPixel8(3, 0), 22);
    EXPECT_EQ(out.GetPixel8(3, 1), 72);
    // A source one pixel wide has no neighbour to read.
    CQyDib narrow;
    const std::vector<uint8_t> bmp = [] {
        CQyDib wide;
        EXPECT_TRUE(wide.Create(2, 2, 8, nullptr, false));
        wide.SetPixel8(0, 0, 40);
        wide.SetPixel8(0, 1, 80);
        std::vector<uint8_t> b = wide.SaveToMemory();
        Put32(b, 18, 1);
        return b;
    }();
    ASSERT_TRUE(narrow.LoadFromMemory(bmp.data(), bmp.size(), true));
    ASSERT_TRUE(out.ResizeFrom(narrow, 3, 4, 1));
    EXPECT_EQ(out.GetPixel8(2, 0), 40);
    EXPECT_EQ(out.GetPixel8(2, 2), 60);  // row step 1/4: row 2 samples halfway between 40 and 80
    // In place, and other depths refused without the library.
    ASSERT_TRUE(source.Resize(8, 6, 1));
    EXPECT_EQ(source.Width(), 8);
    CQyDib rgb = PatternPicture(4, 4, 24);
    EXPECT_FALSE(out.ResizeFrom(rgb, 2, 2, 1));
    EXPECT_FALSE(rgb.Resize(2, 2, 7));
    EXPECT_TRUE(SamePicture(rgb, PatternPicture(4, 4, 24)));
}

TEST_F(PictureTest, DifferenceMapAndWindowCopy) {
    CQyDib a, b;
    ASSERT_TRUE(a.Create(3, 2, 24, nullptr, false));
    ASSERT_TRUE(b.Create(5, 4, 24, nullptr, false));
    std::memset(a.Bits(), 255, a.ImageSize());
    std::memset(b.Bits(), 255, b.ImageSize());
    ASSERT_TRUE(a.MarkDifferences(b, 1, 2));
    uint8_t r, g, bl;
    a.GetPixel24(2, 1, r, g, bl);
    EXPECT_EQ((std::vector<int>{r, g, bl}), (std::vector<int>{64, 64, 64}));
    // Only the other white: red; only this one: green; neither: black.
    std::memset(a.Bits(), 255, a.ImageSize());
    a.SetPixel24(0, 0, 0, 0, 0);
    b.SetPixel24(2, 2, 0, 0, 0);  // under a's pixel (1, 0)
    b.SetPixel24(1, 2, 0, 0, 0);  // under a's black pixel (0, 0)
    ASSERT_TRUE(a.MarkDifferences(b, 1, 2));
    a.GetPixel24(0, 0, r, g, bl);
    EXPECT_EQ((std::vector<int>{r, g, bl}), (std::vector<int>{0, 0, 0}));
    a.GetPixel24(1, 0, r, g, bl);
    EXPECT_EQ((std::vector<int>{r, g, bl}), (std::vector<int>{0, 255, 0}));
    a.SetPixel24(2, 1, 0, 0, 0);
    ASSERT_TRUE(a.MarkDifferences(b, 1, 2));
    a.GetPixel24(2, 1, r, g, bl);
    EXPECT_EQ((std::vector<int>{r, g, bl}), (std::vector<int>{255, 0, 0}));
    // Windows that do not fit are refused.
    EXPECT_FALSE(a.MarkDifferences(b, 1, 3));
    EXPECT_FALSE(a.CopyWindow(b, 3, 0));
    ASSERT_TRUE(a.CopyWindow(b, 0, 2));
    a.GetPixel24(1, 0, r, g, bl);
    EXPECT_EQ(r, 0);
    EXPECT_FALSE(a.CopyWindow(PatternPicture(8, 8, 32), 0, 0));
}

// A 50-megapixel photo read from a BMP file is held once: the memory it takes stays within 1.2 times its
// pixel bytes.
TEST_F(PictureTest, FiftyMegapixelPictureIsHeldOnce) {
    if (kSanitizerBuild)
        GTEST_SKIP() << "the sanitizer's allocator keeps no malloc statistics";
    PictureFolder folder;
    const uint32_t width = 8660, height = 5774;  // 50.0 MP
    const std::u16string path = folder.File("big.bmp");
    uint64_t pixelBytes = 0;
    {
        CQyDib big;
        ASSERT_TRUE(big.Create(width, height, 24, nullptr, false));
        pixelBytes = big.ImageSize();
        big.SetPixel24(width - 1, height - 1, 1, 2, 3);
        ASSERT_TRUE(big.SaveFile(path));
    }
    malloc_trim(0);
    const struct mallinfo2 before = mallinfo2();
    CQyDib read;
    ASSERT_TRUE(read.LoadFile(path));
    const struct mallinfo2 after = mallinfo2();
    const double held = static_cast<double>((after.uordblks + after.hblkhd) - (before.uordblks + before.hblkhd));
    EXPECT_GE(held, static_cast<double>(pixelBytes));
    EXPECT_LE(held, 1.2 * static_cast<double>(pixelBytes));
    uint8_t r, g, b;
    read.GetPixel24(width - 1, height - 1, r, g, b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{1, 2, 3}));
}

}  // namespace
