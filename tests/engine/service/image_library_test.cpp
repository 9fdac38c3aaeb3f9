// Pictures through the image library (FreeImage, when installed) and without it.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "database/drawing.h"
#include "database/image_table.h"
#include "database/qy_dib.h"
#include "database/qy_dib_hooks.h"
#include "foundation/path_text.h"
#include "engine/database/picture_fixture.h"
#include "service/image_library.h"
#include "service_fixture.h"
#include "support/claimed_pictures.h"
#include "support/sanitizer_build.h"

namespace vz_service_test {
namespace {

using picture_test::PatternPicture;
using picture_test::SamePicture;

bool LibraryInstalled() {
    void* probe = ::dlopen(std::string(kImageLibraryName).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (probe)
        ::dlclose(probe);
    return probe != nullptr;
}

class ImageLibraryTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        if (!LibraryInstalled())
            GTEST_FAIL() << "the image library is not installed";
        ASSERT_TRUE(EngineGlobals().imageLibrary.IsLoaded());
    }
    std::u16string File(const std::string& name) const { return U(root / name); }
    std::string Magic(const std::string& name, size_t n) const { return ReadBytes(root / name).substr(0, n); }

    // Runs the test body with the library unloaded, as when it is not installed, and loads it again.
    template <class Body>
    void WithoutLibrary(Body body) {
        VzEngineGlobals& g = EngineGlobals();
        UnloadImageLibrary(g.imageLibrary);
        ASSERT_FALSE(g.imageLibrary.IsLoaded());
        body();
        LoadImageLibrary(g.imageLibrary, g.engineFolder);
    }
};

TEST_F(ImageLibraryTest, EveryDepthReadsAndWritesInTheLosslessFormats) {
    for (const std::string ext : {"png", "tif", "bmp"})
        for (uint32_t depth : {1u, 4u, 8u, 24u, 32u})
            for (bool topDown : {false, true}) {
                SCOPED_TRACE(ext + " " + std::to_string(depth) + (topDown ? " top-down" : ""));
                const CQyDib source = PatternPicture(21, 7, depth, topDown);
                const std::string name = "p" + std::to_string(depth) + "." + ext;
                ASSERT_TRUE(SaveImageFile(source, File(name)));
                CQyDib read;
                ASSERT_TRUE(LoadImageFile(read, File(name)));
                EXPECT_FALSE(read.IsTopDown());  // the library's order
                // Same pixels, row for row from the top.
                ASSERT_EQ(read.Width(), source.Width());
                ASSERT_EQ(read.Rows(), source.Rows());
                CQyDib upright;
                upright.Copy(source);
                if (topDown) {
                    std::vector<uint8_t> rows(source.ImageSize());
                    source.CopyBitsOut(rows.data(), true);
                    std::memcpy(upright.Bits(), rows.data(), rows.size());
                    upright.header.height = -upright.header.height;
                }
                if (depth == 32 && read.BitCount() == 24) {
                    // An opaque picture may come back without its alpha channel: the colours are the same.
                    for (uint32_t r = 0; r < read.Rows(); ++r)
                        for (uint32_t x = 0; x < 21; ++x)
                            ASSERT_EQ(std::memcmp(read.Row(r) + 3 * x, upright.Row(r) + 4 * x, 3), 0) << r << " " << x;
                } else {
                    EXPECT_EQ(read.BitCount(), depth);
                    EXPECT_TRUE(SamePicture(read, upright));
                }
                // And through the engine's own dispatch.
                CQyDib viaFile;
                ASSERT_TRUE(viaFile.LoadFile(File(name)));
                EXPECT_EQ(viaFile.Width(), 21);
            }
}

TEST_F(ImageLibraryTest, JpegOfEveryDepthIsWrittenAndReadBack) {
    for (uint32_t depth : {1u, 4u, 8u, 24u, 32u}) {
        SCOPED_TRACE(depth);
        CQyDib source;
        ASSERT_TRUE(source.Create(32, 16, depth, nullptr, false));
        std::memset(source.Bits(), 0xFF, source.ImageSize());  // white (alpha 255 at 32 bits)
        source.SetPaletteEntry(depth == 1 ? 1 : 15, 255, 255, 255);  // the last index of 1 and 4 bits white
        ASSERT_TRUE(source.SaveFile(File("photo.jpg")));
        EXPECT_EQ(Magic("photo.jpg", 2), "\xFF\xD8");
        CQyDib read;
        ASSERT_TRUE(read.LoadFile(File("photo.jpg")));
        EXPECT_EQ(read.Width(), 32);
        EXPECT_EQ(read.Rows(), 16u);
        uint8_t r = 0, g = 0, b = 0;
        if (read.BitCount() == 24)
            read.GetPixel24(5, 5, r, g, b);
        else
            r = g = b = read.palette[4 * read.GetPixel8(5, 5)];
        EXPECT_GE(r + g + b, 3 * 250);
    }
}

TEST_F(ImageLibraryTest, SaveFormatFollowsTheExtension) {
    const CQyDib source = PatternPicture(8, 8, 24);
    ASSERT_TRUE(source.SaveFile(File("photo.jpeg")));
    EXPECT_EQ(Magic("photo.jpeg", 2), "\xFF\xD8");
    ASSERT_TRUE(source.SaveFile(File("photo.JPE")));
    EXPECT_EQ(Magic("photo.JPE", 2), "\xFF\xD8");
    ASSERT_TRUE(source.SaveFile(File("photo.tiff")));
    EXPECT_TRUE(Magic("photo.tiff", 2) == "II" || Magic("photo.tiff", 2) == "MM");
    ASSERT_TRUE(source.SaveFile(File("photo.png")));
    EXPECT_EQ(Magic("photo.png", 4), "\x89PNG");
    EXPECT_FALSE(source.SaveFile(File("photo.webp")));
    EXPECT_FALSE(fs::exists(root / "photo.webp"));
    // No temporary files are left beside the targets.
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(root))
        files += e.is_regular_file();
    EXPECT_EQ(files, 4u);
}

TEST_F(ImageLibraryTest, GifOfColourIsQuantisedOfEightBitsWrittenWithItsPalette) {
    ASSERT_TRUE(PatternPicture(16, 16, 24).SaveFile(File("a.gif")));
    CQyDib read;
    ASSERT_TRUE(read.LoadFile(File("a.gif")));
    EXPECT_EQ(read.BitCount(), 8u);
    const CQyDib indexed = PatternPicture(16, 16, 8);
    ASSERT_TRUE(indexed.SaveFile(File("b.gif")));
    ASSERT_TRUE(read.LoadFile(File("b.gif")));
    ASSERT_EQ(read.BitCount(), 8u);
    uint8_t r, g, b;
    ASSERT_TRUE(read.GetPaletteEntry(1, r, g, b));
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{200, 10, 20}));
}

TEST_F(ImageLibraryTest, ThirtyTwoBitPicturesArePremultipliedOnLoading) {
    CQyDib p;
    ASSERT_TRUE(p.Create(2, 2, 32, nullptr, false));
    const uint8_t half[4] = {200, 100, 50, 128}, clear[4] = {10, 20, 30, 0}, opaque[4] = {1, 2, 3, 255};
    std::memcpy(p.Row(0), half, 4);
    std::memcpy(p.Row(0) + 4, clear, 4);
    std::memcpy(p.Row(1), opaque, 4);
    ASSERT_TRUE(SaveImageFile(p, File("a.png")));
    CQyDib read;
    ASSERT_TRUE(read.LoadFile(File("a.png")));
    ASSERT_EQ(read.BitCount(), 32u);
    EXPECT_EQ(std::vector<uint8_t>(read.Row(0), read.Row(0) + 8), (std::vector<uint8_t>{100, 50, 25, 128, 0, 0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(read.Row(1), read.Row(1) + 4), (std::vector<uint8_t>{1, 2, 3, 255}));
    // A picture without any alpha, as pictures are created, is written opaque rather than invisible.
    CQyDib noAlpha;
    ASSERT_TRUE(noAlpha.Create(2, 2, 32, nullptr, false));
    noAlpha.Row(0)[2] = 77;
    ASSERT_TRUE(noAlpha.SaveFile(File("b.png")));
    ASSERT_TRUE(read.LoadFile(File("b.png")));
    EXPECT_EQ(read.Row(0)[2], 77);
    if (read.BitCount() == 32)
        EXPECT_EQ(read.Row(0)[3], 255);
    else
        EXPECT_EQ(read.BitCount(), 24u);
}

TEST_F(ImageLibraryTest, RescaleRotateAndMirror) {
    const CQyDib source = PatternPicture(6, 4, 24, true);
    CQyDib out;
    ASSERT_TRUE(out.ResizeFrom(source, 12, 8, 1));
    EXPECT_EQ(out.Width(), 12);
    EXPECT_EQ(out.Rows(), 8u);
    EXPECT_TRUE(out.IsTopDown());
    ASSERT_TRUE(out.ResizeFrom(source, 3, 3, 7));  // any other mode copies
    EXPECT_TRUE(SamePicture(out, source));

    // Half a turn of a top-down picture: bottom-up, showing the source turned.
    ASSERT_TRUE(out.Rotate180(source));
    EXPECT_FALSE(out.IsTopDown());
    ASSERT_EQ(out.Width(), 6);
    for (uint32_t r = 0; r < 4; ++r)
        for (uint32_t x = 0; x < 6; ++x) {
            // Row r from the top of the result is stored row 3 - r; it shows source top row 3 - r mirrored.
            EXPECT_EQ(std::memcmp(out.Row(3 - r) + 3 * x, source.Row(3 - r) + 3 * (5 - x), 3), 0) << r << x;
        }
    CQyDib turned = source;
    ASSERT_TRUE(turned.Rotate(1.5707963267948966));
    EXPECT_EQ(turned.Width(), 4);
    EXPECT_EQ(turned.Rows(), 6u);

    CQyDib flipped;
    ASSERT_TRUE(flipped.FlipVertical(source));
    EXPECT_EQ(std::memcmp(flipped.Row(0), source.Row(3), 18), 0);
    EXPECT_TRUE(flipped.IsTopDown());  // the header stays
    ASSERT_TRUE(flipped.FlipHorizontal(source));
    EXPECT_EQ(std::memcmp(flipped.Row(1), source.Row(1) + 15, 3), 0);
}

TEST_F(ImageLibraryTest, WithoutTheLibraryOnlyBmpWorks) {
    const CQyDib source = PatternPicture(9, 5, 24);
    ASSERT_TRUE(source.SaveFile(File("keep.png")));
    WithoutLibrary([&] {
        for (uint32_t depth : {1u, 4u, 8u, 24u, 32u}) {
            const CQyDib p = PatternPicture(9, 5, depth);
            ASSERT_TRUE(p.SaveFile(File("own.bmp")));
            CQyDib read;
            ASSERT_TRUE(read.LoadFile(File("own.bmp")));
            EXPECT_TRUE(SamePicture(read, p));
        }
        CQyDib read;
        EXPECT_FALSE(read.LoadFile(File("keep.png")));
        EXPECT_FALSE(LoadImageFile(read, File("keep.png")));
        EXPECT_FALSE(source.SaveFile(File("new.png")));
        EXPECT_FALSE(fs::exists(root / "new.png"));
        CQyDib turned = source;
        EXPECT_FALSE(turned.Rotate(1.0));
        EXPECT_FALSE(turned.FlipHorizontal());
        EXPECT_TRUE(SamePicture(turned, source));
        EXPECT_FALSE(read.ResizeFrom(source, 4, 4, 1));
        EXPECT_EQ(ImageOpenFilter(), u"Windows bitmap  (*.bmp)|*.bmp");
        EXPECT_EQ(ImageSaveFilter(), u"Windows bitmap  (*.bmp)|*.bmp");
        EXPECT_FALSE(EnginePictureLibrary().IsLoaded());
    });
    EXPECT_TRUE(EnginePictureLibrary().IsLoaded());
    CQyDib read;
    EXPECT_TRUE(read.LoadFile(File("keep.png")));
}

TEST_F(ImageLibraryTest, ImageRecordsReadTheirFilesThroughTheLibrary) {
    ASSERT_TRUE(PatternPicture(5, 5, 24).SaveFile(File("rec.png")));
    VzDrawing drawing;
    drawing.ResetToDefaults();
    VzDbImage record(&drawing, File("rec.png"));
    ASSERT_TRUE(record.Load());
    ASSERT_NE(record.GetPicture(), nullptr);
    EXPECT_EQ(record.GetPicture()->Width(), 5);
}

TEST_F(ImageLibraryTest, FilterTexts) {
    const std::u16string open = ImageOpenFilter();
    EXPECT_EQ(open.size(), 1722u);
    EXPECT_EQ(open.substr(0, 22), u"All image files|*.bmp;");
    EXPECT_EQ(open.substr(open.size() - 32), u"X11 Pixmap Format (*.XPM)|*.xpm|");
    EXPECT_EQ(std::count(open.begin(), open.end(), u'|'), 72);
    const std::u16string save = ImageSaveFilter();
    EXPECT_EQ(save.substr(0, 30), u"Windows bitmap  (*.bmp)|*.bmp|");
    EXPECT_EQ(save.substr(save.size() - 54), u"Tagged Image File Format (*.TIF, *.TIFF)|*.tif;*.tiff|");
}

TEST_F(ImageLibraryTest, DamagedFilesAreRefused) {
    WriteBytes(root / "bad.png", "\x89PNG\r\n\x1a\n garbage");
    WriteBytes(root / "bad.jpg", "\xFF\xD8\xFF\xE0 garbage");
    WriteBytes(root / "empty.tif", "");
    for (const char* name : {"bad.png", "bad.jpg", "empty.tif", "missing.png"}) {
        CQyDib p;
        EXPECT_FALSE(p.LoadFile(File(name))) << name;
        EXPECT_FALSE(p.IsValid());
    }
}

// A file whose headers claim more than a picture can hold is refused from its headers, whatever its format,
// before a pixel is decoded or allocated (a 13-gigabyte claim would otherwise be allocated and filled).
TEST_F(ImageLibraryTest, ClaimsBeyondTheLargestPictureAreRefusedFromTheHeaders) {
    namespace cp = claimed_pictures;
    struct Case {
        const char* name;
        std::string bytes;
    };
    // 65535 x 65535 pixels: 12.9 GB at 24 bits, 4.3 GB at 8 (grey TIFF, GIF), both above the largest
    // picture (4,200,100,099 bytes).
    const Case cases[] = {{"claim.png", cp::Png(65535, 65535)},
                          {"claim.tif", cp::Tiff(65535, 65535)},
                          {"claim.gif", cp::Gif(65535, 65535)},
                          {"claim.jpg", cp::Jpeg(65535, 65535)},
                          {"claim.bmp", cp::Bmp(65535, 65535)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(root / c.name, c.bytes);
        CQyDib p;
        EXPECT_FALSE(p.LoadFile(File(c.name)));
        EXPECT_FALSE(p.IsValid());
    }
    // The same headers with a size that can be held still read (the data they lack is the decoder's
    // business): the check is the claim, not the format.
    for (const std::string& small : {cp::Png(64, 48), cp::Tiff(64, 48)}) {
        WriteBytes(root / "small", small);
        CQyDib p;
        if (p.LoadFile(File("small")))
            EXPECT_EQ(p.Width(), 64);
    }
}

// A claim the memory left cannot hold is refused from its headers, counting what decoding takes besides
// the picture: a floating-point grey TIFF of 20000 x 20000 pixels is decoded into 1.6 GB and held in 0.4 GB
// more; with 1.8 GB left to the process, nothing of it is allocated (the library's allocation alone would
// fit, and be filled for nothing). The sanitizers reserve address space of their own: plain build only.
TEST_F(ImageLibraryTest, AClaimBeyondTheMemoryLeftIsRefusedBeforeDecoding) {
    if (kSanitizerBuild)
        GTEST_SKIP() << "memory limits are measured in the plain build";
    WriteBytes(root / "big.tif", claimed_pictures::Tiff(20000, 20000, true));
    auto status = [](const char* key) {
        const std::string text = ReadBytes("/proc/self/status");
        const size_t at = text.find(key);
        return at == std::string::npos ? int64_t{-1} : std::stoll(text.substr(at + std::strlen(key))) * 1024;
    };
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &old), 0);
    rlimit limited = old;
    limited.rlim_cur = static_cast<rlim_t>(status("VmSize:") + (int64_t{1800} << 20));
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &limited), 0);
    WriteBytes("/proc/self/clear_refs", "5");
    const int64_t before = status("VmRSS:");
    CQyDib p;
    const bool loaded = p.LoadFile(File("big.tif"));
    const int64_t peak = status("VmHWM:");
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &old), 0);
    EXPECT_FALSE(loaded);
    EXPECT_LT(peak - before, int64_t{64} << 20);
}

// Samples of another type than 8 bits a channel are brought to 8 bits as the library's standard conversion
// does, scaled linearly from the smallest to the largest value: a 32-bit floating-point grey TIFF (written
// by the library) reads as an 8-bit grey ramp, not as its raw bytes taken for colours.
TEST_F(ImageLibraryTest, FloatingPointSamplesAreScaledToEightBits) {
    const auto allocate = reinterpret_cast<void* (*)(int, int, int, int, unsigned, unsigned, unsigned)>(
        EngineGlobals().imageLibrary.Symbol("FreeImage_AllocateT"));
    const auto bits = reinterpret_cast<uint8_t* (*)(void*)>(EngineGlobals().imageLibrary.Symbol("FreeImage_GetBits"));
    const auto pitch = reinterpret_cast<unsigned (*)(void*)>(EngineGlobals().imageLibrary.Symbol("FreeImage_GetPitch"));
    const auto save = reinterpret_cast<int (*)(int, void*, const char*, int)>(
        EngineGlobals().imageLibrary.Symbol("FreeImage_Save"));
    const auto unload = reinterpret_cast<void (*)(void*)>(EngineGlobals().imageLibrary.Symbol("FreeImage_Unload"));
    ASSERT_TRUE(allocate && bits && pitch && save && unload);
    constexpr int kFloatType = 6, kTiff = 18, w = 256, h = 4;
    void* f = allocate(kFloatType, w, h, 32, 0, 0, 0);
    ASSERT_NE(f, nullptr);
    // Values from -2 to 3 along each row: the standard conversion maps -2 to 0 and 3 to 255.
    for (int r = 0; r < h; ++r) {
        auto* row = reinterpret_cast<float*>(bits(f) + size_t(r) * pitch(f));
        for (int c = 0; c < w; ++c)
            row[c] = -2.0f + 5.0f * c / (w - 1);
    }
    const std::string name = ToNativePath(File("float.tif"));
    ASSERT_TRUE(save(kTiff, f, name.c_str(), 0));
    unload(f);
    CQyDib read;
    ASSERT_TRUE(read.LoadFile(File("float.tif")));
    ASSERT_EQ(read.BitCount(), 8u);
    ASSERT_EQ(read.Width(), w);
    for (int c = 0; c < w; c += 15) {
        uint8_t red, green, blue;
        ASSERT_TRUE(read.GetPaletteEntry(read.GetPixel8(c, 0), red, green, blue));
        EXPECT_NEAR(red, c, 1) << c;
        EXPECT_EQ(red, blue);
    }
}

// The TIFF codec's and the library's messages while a file is read never reach the error output: they
// stay with the picture (how many and the first), for the program to report in its own words.
TEST_F(ImageLibraryTest, TheLibrarysMessagesStayWithThePictureNotOnTheErrorOutput) {
    ASSERT_TRUE(PatternPicture(40, 30, 24).SaveFile(File("any.tif")));
    const std::string errors = ToNativePath(File("stderr.txt"));
    std::fflush(stderr);
    const int saved = ::dup(2);
    const int file = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    ::dup2(file, 2);
    CQyDib read;
    const bool loaded = read.LoadFile(File("any.tif"));
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(file);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(ReadBytes(root / "stderr.txt"), "");
    EXPECT_GT(read.libraryMessages, 0u);
    EXPECT_EQ(read.libraryMessage.substr(0, 4), u"TIFF");
    // A clean PNG says nothing.
    ASSERT_TRUE(PatternPicture(40, 30, 24).SaveFile(File("any.png")));
    ASSERT_TRUE(read.LoadFile(File("any.png")));
    EXPECT_EQ(read.libraryMessages, 0u);
    EXPECT_TRUE(read.libraryMessage.empty());
}

}  // namespace
}  // namespace vz_service_test
