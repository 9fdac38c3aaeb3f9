// The image library bound by name: without the library every method answers its zero result and the
// photo record goes on with empty metadata; with it, the functions the program uses work through the binding.

#include <QFile>

#include <dlfcn.h>

#include <cwchar>
#include <string>

#include "cadlink/freeimage.h"
#include "photo_fixture.h"
#include "test_paths.h"
#include "support/scratch_path.h"

namespace photo_freeimage_test {

using photo_test::ExifNumber;
using photo_test::MakeJpeg;
using photo_test::PhotoTest;
using photo_test::WriteTags;

TEST(PhotoFreeImageTest, WithoutTheLibraryEveryMethodAnswersZero) {
    cFreeImage fi("libfreeimage_not_installed.so.9");
    EXPECT_EQ(fi.FreeLib, nullptr);
    EXPECT_FALSE(fi.LoadError().empty());
    EXPECT_EQ(fi.BoundCount(), 0);
    EXPECT_FALSE(fi.CanLoad());
    EXPECT_EQ(fi.pfFreeLoad, nullptr);
    fi.Initialise(0);
    // 0 is the library's FIF_BMP, not FIF_UNKNOWN; the Load after it fails all the same.
    EXPECT_EQ(fi.GetFileType("/etc/hostname", 0), 0);
    EXPECT_EQ(fi.Load(FIF_JPEG, "/etc/hostname", 0), nullptr);
    EXPECT_EQ(fi.GetImageType(nullptr), FIT_UNKNOWN);
    FITAG* tag = nullptr;
    EXPECT_EQ(fi.GetMetadata(FIMD_EXIF_MAIN, nullptr, "Make", &tag), 0);
    EXPECT_EQ(fi.TagToString(FIMD_EXIF_MAIN, nullptr, nullptr), nullptr);
    EXPECT_EQ(fi.FindFirstMetadata(FIMD_EXIF_MAIN, nullptr, &tag), nullptr);
    EXPECT_EQ(fi.FindNextMetadata(nullptr, &tag), 0);
    fi.FindCloseMetadata(nullptr);
    fi.Unload(nullptr);
    EXPECT_EQ(fi.GetTagID(nullptr), 0);
    EXPECT_EQ(fi.GetTagKey(nullptr), nullptr);
    EXPECT_EQ(fi.GetTagDescription(nullptr), nullptr);
    RGBQUAD q{};
    EXPECT_EQ(fi.GetPixelColor(nullptr, 0, 0, &q), 0);
    EXPECT_EQ(fi.SetPixelColor(nullptr, 0, 0, &q), 0);
    EXPECT_FALSE(fi.SaveU(FIF_JPEG, nullptr, L"/tmp/x.jpg", 0));
    EXPECT_FALSE(fi.Save(FIF_JPEG, nullptr, "/tmp/x.jpg", 0));
    EXPECT_EQ(fi.Allocate(10, 10, 24, 0, 0, 0), nullptr);
    EXPECT_EQ(fi.AllocateT(FIT_BITMAP, 10, 10, 24, 0, 0, 0), nullptr);
    uint8_t pixels[4 * 10 * 10] = {};
    EXPECT_EQ(fi.AllocateHeaderForBits(pixels, 40, FIT_BITMAP, 10, 10, 24, 0, 0, 0), nullptr);
    EXPECT_EQ(fi.Clone(nullptr), nullptr);
    EXPECT_EQ(fi.Rescale(nullptr, 2, 2, FILTER_BOX), nullptr);
    EXPECT_EQ(fi.ConvertTo4Bits(nullptr), nullptr);
    EXPECT_EQ(fi.ConvertTo8Bits(nullptr), nullptr);
    EXPECT_EQ(fi.ConvertToGreyscale(nullptr), nullptr);
    EXPECT_EQ(fi.ConvertTo16Bits565(nullptr), nullptr);
    EXPECT_EQ(fi.ConvertTo24Bits(nullptr), nullptr);
    EXPECT_EQ(fi.ConvertTo32Bits(nullptr), nullptr);
    EXPECT_EQ(fi.GetBits(nullptr), nullptr);
    EXPECT_EQ(fi.GetPitch(nullptr), 0u);
    EXPECT_EQ(fi.GetBPP(nullptr), 0u);
    EXPECT_EQ(fi.Getline(nullptr), 0u);
    EXPECT_EQ(fi.GetWidth(nullptr), 0u);
    EXPECT_EQ(fi.GetHeight(nullptr), 0u);
    EXPECT_FALSE(fi.HasPixels(nullptr));
}

TEST(PhotoFreeImageTest, TheProgramsLibraryIsBoundAndWorks) {
    ASSERT_NE(FreeImage.FreeLib, nullptr) << FreeImage.LoadError();
    EXPECT_EQ(FreeImage.BoundCount(), kFreeImageFunctionCount);
    ASSERT_TRUE(FreeImage.CanLoad());

    FIBITMAP* dib = FreeImage.Allocate(33, 21, 24, 0, 0, 0);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(FreeImage.GetWidth(dib), 33u);
    EXPECT_EQ(FreeImage.GetHeight(dib), 21u);
    EXPECT_EQ(FreeImage.GetBPP(dib), 24u);
    EXPECT_EQ(FreeImage.Getline(dib), 99u);
    EXPECT_GE(FreeImage.GetPitch(dib), 99u);
    EXPECT_EQ(FreeImage.GetImageType(dib), FIT_BITMAP);
    EXPECT_NE(FreeImage.GetBits(dib), nullptr);
    EXPECT_TRUE(FreeImage.HasPixels(dib));
    RGBQUAD in{10, 20, 30, 0}, out{};
    EXPECT_NE(FreeImage.SetPixelColor(dib, 5, 7, &in), 0);
    EXPECT_NE(FreeImage.GetPixelColor(dib, 5, 7, &out), 0);
    EXPECT_EQ(out.rgbBlue, 10);
    EXPECT_EQ(out.rgbGreen, 20);
    EXPECT_EQ(out.rgbRed, 30);
    EXPECT_EQ(FreeImage.GetPixelColor(dib, 33, 0, &out), 0);  // outside the bitmap

    FIBITMAP* small = FreeImage.Rescale(dib, 11, 7, FILTER_BILINEAR);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(FreeImage.GetWidth(small), 11u);
    FIBITMAP* grey = FreeImage.ConvertToGreyscale(small);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(FreeImage.GetBPP(grey), 8u);
    FIBITMAP* copy = FreeImage.Clone(grey);
    ASSERT_NE(copy, nullptr);
    FreeImage.Unload(copy);
    FreeImage.Unload(grey);
    FreeImage.Unload(small);

    // Saving under a wide file name (with accents) writes the file; exiftool reads its size back.
    const std::string prefix = ScratchPath("photo_").string();  // ASCII: the system's folder and a number
    const std::wstring wide = std::wstring(prefix.begin(), prefix.end()) + L"é_saved.jpg";
    ASSERT_TRUE(FreeImage.SaveU(FIF_JPEG, dib, wide.c_str(), 0));
    const QString saved = QString::fromStdWString(wide);
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_EQ(ExifNumber(saved, QStringLiteral("ImageWidth")), QStringLiteral("33"));
    EXPECT_EQ(ExifNumber(saved, QStringLiteral("ImageHeight")), QStringLiteral("21"));
    const QByteArray name = QFile::encodeName(saved);
    EXPECT_EQ(FreeImage.GetFileType(name.constData(), 0), FIF_JPEG);
    FIBITMAP* header = FreeImage.Load(FIF_JPEG, name.constData(), FIF_LOAD_NOPIXELS);
    ASSERT_NE(header, nullptr);
    EXPECT_FALSE(FreeImage.HasPixels(header));
    EXPECT_EQ(FreeImage.GetWidth(header), 33u);
    FreeImage.Unload(header);
    QFile::remove(saved);
    FreeImage.Unload(dib);
    // A folder that does not exist: the save fails and says so.
    EXPECT_FALSE(FreeImage.SaveU(FIF_JPEG, nullptr, L"/nonexistent_folder/x.jpg", 0));
}

// The photo record reading through another image library than the program's (the global is put back after).
class PhotoOtherLibraryTest : public PhotoTest {
protected:
    void TearDown() override {
        PhotoLibrary = &FreeImage;
        PhotoTest::TearDown();
    }
};

TEST_F(PhotoOtherLibraryTest, SummaryShowsEmptyMetadata) {
    static cFreeImage missing("libfreeimage_not_installed.so.9");
    const QString file = MakeJpeg(Path(QStringLiteral("tagged.jpg")), 24, 12);
    WriteTags(file, {QStringLiteral("-Make=Canon"), QStringLiteral("-GPSLatitude=12"),
                     QStringLiteral("-GPSLatitudeRef=N")});
    PhotoLibrary = &missing;
    cImage photo;
    ASSERT_NE(photo.Add(drawing, QStringLiteral("tagged"), file), nullptr);
    QStringList memo, dump;
    photo.InfoReduite(memo);
    ASSERT_EQ(memo.size(), 14);
    EXPECT_EQ(memo[3], QStringLiteral("Appareil : "));
    EXPECT_EQ(memo[6], QStringLiteral("Largeur  : 24"));  // the engine still reads the pixels
    EXPECT_EQ(memo[13], QStringLiteral("Latitude  : 0°"));
    photo.InfoImage(dump);
    EXPECT_EQ(dump.size(), 9);

    // The same photo with the library reads the maker.
    PhotoLibrary = &FreeImage;
    memo.clear();
    photo.InfoReduite(memo);
    EXPECT_EQ(memo[3], QStringLiteral("Appareil : Canon"));
}

}  // namespace photo_freeimage_test

namespace photo_freeimage_test {

// A library that lacks some functions: only those answer their zero result; the others work, and the
// library is initialised once, with FALSE.
TEST(PhotoFreeImageTest, AMissingFunctionFallsBackAlone) {
    cFreeImage fi(kVzTestPartialFreeimage);
    ASSERT_NE(fi.FreeLib, nullptr) << fi.LoadError();
    EXPECT_EQ(fi.BoundCount(), 8);
    EXPECT_EQ(fi.pfFreeRescale, nullptr);
    EXPECT_TRUE(fi.CanLoad());
    using Query = int (*)();
    const auto calls = reinterpret_cast<Query>(dlsym(fi.FreeLib, "PartialFreeImageInitialiseCalls"));
    const auto flag = reinterpret_cast<Query>(dlsym(fi.FreeLib, "PartialFreeImageInitialiseFlag"));
    ASSERT_NE(calls, nullptr);
    EXPECT_EQ(calls(), 1);
    EXPECT_EQ(flag(), 0);
    FIBITMAP* dib = fi.Allocate(10, 10, 24, 0, 0, 0);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(fi.GetWidth(dib), 77u);
    EXPECT_EQ(fi.GetHeight(dib), 55u);
    EXPECT_EQ(fi.Rescale(dib, 5, 5, FILTER_BOX), nullptr);
    EXPECT_FALSE(fi.SaveU(FIF_JPEG, dib, L"/tmp/x.jpg", 0));
    fi.Unload(dib);
}

}  // namespace photo_freeimage_test

namespace photo_freeimage_test {

// Reading the metadata loads the photo file once, header only (no 50-megapixel decode for a few tags), and
// releases the bitmap before returning; a second summary of a photo without maker loads it again.
TEST_F(PhotoOtherLibraryTest, MetadataIsReadWithoutThePixelsAndReleased) {
    static cFreeImage stand_in(kVzTestPartialFreeimage);
    ASSERT_NE(stand_in.FreeLib, nullptr);
    using Query = int (*)();
    const auto loads = reinterpret_cast<Query>(dlsym(stand_in.FreeLib, "PartialFreeImageLoads"));
    const auto flags = reinterpret_cast<Query>(dlsym(stand_in.FreeLib, "PartialFreeImageLoadFlags"));
    const auto unloads = reinterpret_cast<Query>(dlsym(stand_in.FreeLib, "PartialFreeImageUnloads"));
    ASSERT_TRUE(loads && flags && unloads);
    const QString file = MakeJpeg(Path(QStringLiteral("header.jpg")), 16, 16);
    cImage photo;
    ASSERT_NE(photo.Add(drawing, QStringLiteral("header"), file), nullptr);
    PhotoLibrary = &stand_in;
    const int before = loads();
    const int released = unloads();
    QStringList memo;
    photo.InfoReduite(memo);
    EXPECT_EQ(loads(), before + 1);
    EXPECT_EQ(flags(), FIF_LOAD_NOPIXELS);
    EXPECT_EQ(unloads(), released + 1);
    EXPECT_EQ(photo.dib, nullptr);
    photo.InfoImage(memo);
    EXPECT_EQ(loads(), before + 2);
    EXPECT_EQ(flags(), FIF_LOAD_NOPIXELS);
    EXPECT_EQ(unloads(), released + 2);
    EXPECT_EQ(memo.size(), 9);
}

}  // namespace photo_freeimage_test
