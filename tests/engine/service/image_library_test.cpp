// Pictures through the image library (FreeImage, when installed) and without it.
#include <dlfcn.h>

#include "database/drawing.h"
#include "database/image_table.h"
#include "database/qy_dib.h"
#include "database/qy_dib_hooks.h"
#include "engine/database/picture_fixture.h"
#include "service/image_library.h"
#include "service_fixture.h"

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
            GTEST_SKIP() << "the image library is not installed";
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

}  // namespace
}  // namespace vz_service_test
