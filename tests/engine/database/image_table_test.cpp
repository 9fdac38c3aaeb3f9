#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "database/drawing.h"
#include "database/image_table.h"
#include "database/prop_exchange.h"
#include "database/qy_dib.h"
#include "database/qy_dib_hooks.h"
#include "database/record_io.h"
#include "foundation/utf_convert.h"
#include "tables_fixture.h"

namespace {

namespace fs = std::filesystem;

class ImageTableTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        EnginePictureLibrary().Reset();
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
    }
    void TearDown() override {
        drawing.reset();
        EnginePictureLibrary().Reset();
        std::error_code ec;
        if (!folder.empty())
            fs::remove_all(folder, ec);
        TablesTest::TearDown();
    }

    VzDbImageTable& Images() { return drawing->Images(); }

    // A fresh folder for files of the test.
    fs::path Folder() {
        if (folder.empty()) {
            folder = fs::temp_directory_path() / ("vz_image_test_" + std::to_string(::getpid()));
            fs::remove_all(folder);
            fs::create_directories(folder);
        }
        return folder;
    }

    // Saves the record and reads it back into a new record of the same drawing's table.
    VzDbImage* RoundTrip(const VzDbImage& record, int32_t version = 0) {
        MemoryImage image(1 << 22);
        EXPECT_TRUE(record.Save(image.writer));
        image.Finish();
        VzDbImage* read = Images().NewRecord();
        EXPECT_TRUE(read->Load(*image.Reader(version)));
        return read;
    }

    std::unique_ptr<VzDrawing> drawing;
    fs::path folder;
};

// A 3 x 2 picture of 24 bits with distinct bytes.
CQyDib SamplePicture() {
    std::vector<uint8_t> pixels(CQyDib::RowStride(3, 24) * 2);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 7 + 1);
    CQyDib p;
    EXPECT_TRUE(p.Create(3, 2, 24, pixels.data(), false));
    return p;
}

bool SamePixels(const CQyDib& a, const CQyDib& b) {
    return a.ImageSize() == b.ImageSize() && a.Width() == b.Width() && a.Rows() == b.Rows() &&
           a.BitCount() == b.BitCount() && std::memcmp(a.Bits(), b.Bits(), a.ImageSize()) == 0;
}

}  // namespace

TEST_F(ImageTableTest, PictureCreationAndBmpImage) {
    CQyDib p;
    EXPECT_FALSE(p.Create(1, 100, 24, nullptr, false));
    EXPECT_FALSE(p.Create(100, 100, 16, nullptr, false));
    EXPECT_FALSE(p.Create(100, 1, 8, nullptr, false));
    ASSERT_TRUE(p.Create(2, 2, 24, nullptr, false));
    EXPECT_EQ(p.Stride(), 8u);
    EXPECT_EQ(p.ImageSize(), 16u);
    EXPECT_EQ(p.header.xPelsPerMeter, 5905);
    for (uint32_t i = 0; i < p.ImageSize(); ++i)
        EXPECT_EQ(p.Bits()[i], 0);

    // 1 bit: black and white; 8 bits: a grey ramp.
    ASSERT_TRUE(p.Create(9, 2, 1, nullptr, true));
    EXPECT_EQ(p.header.height, -2);
    EXPECT_EQ(p.Stride(), 4u);
    EXPECT_EQ(p.palette[4], 255);
    EXPECT_EQ(p.palette[0], 0);
    ASSERT_TRUE(p.Create(5, 3, 8, nullptr, false));
    EXPECT_EQ(p.palette[4 * 200 + 1], 200);

    // The BMP file image, byte by byte for a 2 x 2 picture of 24 bits.
    const uint8_t pixels[16] = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    ASSERT_TRUE(p.Create(2, 2, 24, pixels, false));
    const std::vector<uint8_t> bmp = p.SaveToMemory();
    ASSERT_EQ(bmp.size(), 54u + 16u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(bmp[2], 70);  // file size
    EXPECT_EQ(bmp[10], 54);  // pixel offset
    EXPECT_EQ(bmp[14], 40);  // header size
    EXPECT_EQ(bmp[18], 2);   // width
    EXPECT_EQ(bmp[22], 2);   // height
    EXPECT_EQ(bmp[28], 24);  // bit count
    EXPECT_EQ(std::memcmp(bmp.data() + 54, pixels, 16), 0);

    CQyDib back;
    ASSERT_TRUE(back.LoadFromMemory(bmp.data(), bmp.size(), true));
    EXPECT_TRUE(SamePixels(back, p));
    // Every shortened image is refused; so are wrong signatures and depths.
    for (size_t n = 0; n < bmp.size(); ++n)
        EXPECT_FALSE(back.LoadFromMemory(bmp.data(), n, true)) << n;
    std::vector<uint8_t> bad = bmp;
    bad[0] = 'X';
    EXPECT_FALSE(back.LoadFromMemory(bad.data(), bad.size(), true));
    bad = bmp;
    bad[28] = 7;
    EXPECT_FALSE(back.LoadFromMemory(bad.data(), bad.size(), true));
    bad = bmp;
    bad[14] = 12;  // an older header form
    EXPECT_FALSE(back.LoadFromMemory(bad.data(), bad.size(), true));
    bad = bmp;
    bad[22] = 0xFF;  // a height far beyond the bytes
    bad[23] = 0x7F;
    EXPECT_FALSE(back.LoadFromMemory(bad.data(), bad.size(), true));
    // Without the file header.
    EXPECT_TRUE(back.LoadFromMemory(bmp.data() + 14, bmp.size() - 14, false));
    EXPECT_TRUE(back.IsValid());

    // A palette picture whose colours-used count is smaller than its depth's palette is written with the
    // whole palette and reads back with the same pixels.
    ASSERT_TRUE(p.Create(8, 2, 8, nullptr, false));
    p.Bits()[3] = 42;
    p.header.colorsUsed = 5;
    const std::vector<uint8_t> palBmp = p.SaveToMemory();
    ASSERT_TRUE(back.LoadFromMemory(palBmp.data(), palBmp.size(), true));
    EXPECT_TRUE(SamePixels(back, p));
}

TEST_F(ImageTableTest, NamesAndAdding) {
    EXPECT_EQ(Images().MakeUniqueName(u"photo"), u"photo_01");
    VzDbImage* site = Images().AddFromFile(u"", u"C:\\pics\\site.jpg");
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->GetName(), u"site");
    EXPECT_EQ(site->GetFileName(), u"C:\\pics\\site.jpg");
    EXPECT_EQ(site->GetPicture(), nullptr);  // not found here
    EXPECT_EQ(Images().GetCurrent(), site);
    EXPECT_EQ(Images().AddFromFile(u"", u"C:\\pics\\site.jpg"), nullptr);
    EXPECT_EQ(Images().AddFromFile(u"SITE", u"/other/file.png"), nullptr);
    EXPECT_EQ(Images().Count(), 1u);
    EXPECT_GT(site->key, 0u);

    ASSERT_NE(Images().AddFromFile(u"photo_01", u"/x/a.png"), nullptr);
    EXPECT_EQ(Images().MakeUniqueName(u"photo"), u"photo_02");
    EXPECT_EQ(Images().MakeUniqueName(u"PHOTO"), u"PHOTO_02");

    VzDbImage* raw = Images().AddFromPixels(u"", 4, 3, 8, nullptr, false);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->GetName(), u"Image_01");
    EXPECT_EQ(raw->flags, IMG_RAW);
    EXPECT_EQ(raw->GetFileName(), u"");
    ASSERT_NE(raw->GetPicture(), nullptr);
    EXPECT_EQ(raw->GetPicture()->Width(), 4);
    EXPECT_EQ(Images().AddFromPixels(u"", 1, 3, 8, nullptr, false), nullptr);
    EXPECT_EQ(Images().AddFromPixels(u"", 4, 3, 16, nullptr, false), nullptr);
    EXPECT_EQ(Images().AddFromPixels(u"image_01", 4, 3, 8, nullptr, false), nullptr);

    const CQyDib picture = SamplePicture();
    VzDbImage* dib = Images().AddFromDib(u"", &picture);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->GetName(), u"Image_02");
    EXPECT_EQ(dib->flags, IMG_HASSOURCE | IMG_LOADED);
    ASSERT_NE(dib->GetPicture(), nullptr);
    EXPECT_NE(dib->GetPicture()->Bits(), picture.Bits());  // a copy
    EXPECT_TRUE(SamePixels(*dib->GetPicture(), picture));

    // Renaming.
    EXPECT_TRUE(Images().Rename(dib, u""));
    EXPECT_EQ(dib->GetName(), u"Image_02");
    EXPECT_FALSE(Images().Rename(dib, u"image_02"));  // its own name counts as taken
    EXPECT_FALSE(Images().Rename(dib, u"Site"));
    EXPECT_TRUE(Images().Rename(dib, u"Camera"));
    EXPECT_EQ(dib->GetName(), u"Camera");
    VzPropExchange& x = EnginePropExchange();
    x.SetText(u"camera");
    EXPECT_FALSE(dib->PutProp(VZ_PROP_TREC_NAME, kVzPropText));
    x.SetText(u"Cam2");
    EXPECT_TRUE(dib->PutProp(VZ_PROP_TREC_NAME, kVzPropText));
    EXPECT_EQ(dib->GetName(), u"Cam2");

    // Removing; a record of another drawing is no member.
    VzDrawing other;
    other.ResetToDefaults();
    VzDbImage* foreign = other.Images().AddFromPixels(u"f", 2, 2, 24, nullptr, false);
    EXPECT_FALSE(Images().Rename(foreign, u"g"));
    EXPECT_FALSE(Images().RemoveImage(foreign));
    EXPECT_TRUE(Images().RemoveImage(raw));
    EXPECT_EQ(Images().FindImage(u"Image_01"), nullptr);

    // Importing from another drawing copies the picture; a second import finds the record.
    VzDbImage* imported = Images().ImportFrom(foreign);
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->GetName(), u"f");
    ASSERT_NE(imported->GetPicture(), nullptr);
    EXPECT_NE(imported->GetPicture(), foreign->GetPicture());
    EXPECT_EQ(imported->flags, IMG_RAW);
    EXPECT_EQ(Images().ImportFrom(foreign), imported);
    EXPECT_EQ(Images().ImportFrom(nullptr), nullptr);
}

TEST_F(ImageTableTest, RawRecordsKeepSizeAndDepthOnly) {
    std::vector<uint8_t> pixels(CQyDib::RowStride(5, 8) * 4, 9);
    VzDbImage* raw = Images().AddFromPixels(u"raw", 5, 4, 8, pixels.data(), false);
    ASSERT_NE(raw, nullptr);
    VzDbImage* read = RoundTrip(*raw);
    EXPECT_EQ(read->GetName(), u"raw");
    EXPECT_EQ(read->flags, IMG_RAW);
    EXPECT_EQ(read->width, 5);
    EXPECT_EQ(read->height, 4);
    ASSERT_NE(read->GetPicture(), nullptr);
    EXPECT_EQ(read->GetPicture()->BitCount(), 8u);
    for (uint32_t i = 0; i < read->GetPicture()->ImageSize(); ++i)
        ASSERT_EQ(read->GetPicture()->Bits()[i], 0);  // blank, for the host to fill again

    // Embedding a raw record changes nothing.
    VzPropExchange& x = EnginePropExchange();
    x.boolValue = true;
    EXPECT_TRUE(raw->PutProp(4409, kVzPropBool));
    EXPECT_EQ(raw->flags & IMG_EMBED, 0u);

    // A record whose picture is 1 pixel high comes back without a picture.
    VzDbImage thin(drawing.get());
    thin.flags = IMG_RAW;
    thin.width = 7;
    thin.height = 1;
    VzDbImage* thinRead = RoundTrip(thin);
    EXPECT_EQ(thinRead->GetPicture(), nullptr);
    EXPECT_EQ(thinRead->width, 7);
}

TEST_F(ImageTableTest, EmbeddedPicturesReadBackWhole) {
    const CQyDib picture = SamplePicture();
    VzDbImage* record = Images().AddFromDib(u"emb", &picture);
    ASSERT_NE(record, nullptr);
    record->SetEmbed(true);
    ASSERT_TRUE(record->flags & IMG_EMBED);
    VzDbImage* read = RoundTrip(*record);
    EXPECT_EQ(read->flags & (IMG_EMBED | IMG_HASSOURCE | IMG_LOADED), IMG_EMBED | IMG_HASSOURCE | IMG_LOADED);
    EXPECT_EQ(read->flags & IMG_CHANGED, 0u);
    ASSERT_NE(read->GetPicture(), nullptr);
    EXPECT_TRUE(SamePixels(*read->GetPicture(), picture));
    EXPECT_TRUE(read->Load());  // an embedded record needs no file

    // A picture wider than a 16-bit field still reads back whole: its size comes from the BMP image.
    CQyDib wide;
    ASSERT_TRUE(wide.Create(40000, 2, 8, nullptr, false));
    wide.Bits()[39999] = 5;
    VzDbImage* big = Images().AddFromDib(u"wide", &wide);
    big->SetEmbed(true);
    VzDbImage* bigRead = RoundTrip(*big);
    ASSERT_NE(bigRead->GetPicture(), nullptr);
    EXPECT_EQ(bigRead->GetPicture()->Width(), 40000);
    EXPECT_EQ(bigRead->width, static_cast<int16_t>(40000 & 0xFFFF));
    EXPECT_TRUE(SamePixels(*bigRead->GetPicture(), wide));

    // Unloading drops the picture and the embedding: the record then reads back without a picture, and a
    // record written with an unpacked size of 0 is read as one without a picture too.
    EXPECT_TRUE(record->Unload());
    EXPECT_EQ(record->flags & IMG_EMBED, 0u);
    VzDbImage empty(drawing.get());
    empty.flags = IMG_EMBED;
    VzDbImage* emptyRead = RoundTrip(empty);
    EXPECT_EQ(emptyRead->GetPicture(), nullptr);
    EXPECT_EQ(emptyRead->flags & IMG_EMBED, 0u);
}

TEST_F(ImageTableTest, DamagedRecordsFailCleanly) {
    const CQyDib picture = SamplePicture();
    VzDbImage* record = Images().AddFromDib(u"emb", &picture);
    record->SetEmbed(true);
    MemoryImage image;
    ASSERT_TRUE(record->Save(image.writer));
    image.Finish();
    for (size_t n = 0; n < image.bytes.size(); ++n) {
        VzDbImage target(drawing.get());
        EXPECT_FALSE(target.Load(*image.Reader(0, n))) << n;
    }
    // Packed bytes that are no zlib stream, and an unpacked size far beyond what they could hold.
    std::vector<uint8_t> bad = image.bytes;
    bad[bad.size() - 3] ^= 0xFF;
    {
        MemoryImage damaged;
        damaged.bytes = bad;
        VzDbImage target(drawing.get());
        EXPECT_FALSE(target.Load(*damaged.Reader()));
        EXPECT_EQ(target.GetPicture(), nullptr);
    }
}

TEST_F(ImageTableTest, LinkedFilesAreFoundBesideTheDrawing) {
    // A drawing made on Windows names its picture with a drive letter; the file lies beside the drawing,
    // its name in another letter case.
    const CQyDib picture = SamplePicture();
    const std::vector<uint8_t> bmp = picture.SaveToMemory();
    {
        std::ofstream out(Folder() / "Site.BMP", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
    }
    drawing->SetFileName(FromUtf8((Folder() / "plan.vzd").string()));
    VzDbImage* record = Images().AddFromFile(u"", u"D:\\Survey\\site.bmp");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->flags & (IMG_HASSOURCE | IMG_LOADED), IMG_HASSOURCE | IMG_LOADED);
    EXPECT_EQ(record->GetFileName(), FromUtf8((Folder() / "Site.BMP").string()));
    ASSERT_NE(record->GetPicture(), nullptr);
    EXPECT_TRUE(SamePixels(*record->GetPicture(), picture));

    // Other formats go to the image library's reader.
    {
        std::ofstream out(Folder() / "photo.jpg", std::ios::binary);
        out << "not really";
    }
    VzDbImage* jpg = Images().AddFromFile(u"", u"photo.jpg");
    ASSERT_NE(jpg, nullptr);
    EXPECT_EQ(jpg->flags & IMG_HASSOURCE, IMG_HASSOURCE);
    EXPECT_EQ(jpg->GetPicture(), nullptr);
    EnginePictureLibrary().load = [](CQyDib& p, std::u16string_view) { return p.Create(4, 4, 24, nullptr, false); };
    EXPECT_TRUE(jpg->Load());
    ASSERT_NE(jpg->GetPicture(), nullptr);
    EXPECT_EQ(jpg->GetPicture()->Width(), 4);
    EXPECT_TRUE(jpg->flags & IMG_CHANGED);

    // Properties of the picture.
    VzPropExchange& x = EnginePropExchange();
    ASSERT_TRUE(record->GetProp(4403));
    EXPECT_EQ(x.intValue, 3);
    ASSERT_TRUE(record->GetProp(4407));
    EXPECT_EQ(x.intValue, 24);
    ASSERT_TRUE(record->GetProp(4408));
    EXPECT_TRUE(x.boolValue);
    ASSERT_TRUE(record->GetProp(4411));
    EXPECT_EQ(x.handle, nullptr);
    x.handle = nullptr;
    EXPECT_FALSE(record->PutProp(4412, kVzPropHandle));
    std::vector<uint8_t> white(record->GetPicture()->ImageSize(), 255);
    x.handle = white.data();
    EXPECT_TRUE(record->PutProp(4412, kVzPropHandle));
    EXPECT_EQ(record->GetPicture()->Bits()[0], 255);
    EXPECT_FALSE(record->PutProp(4403, kVzPropInt));
    x.SetText(u"x.bmp");
    EXPECT_TRUE(record->PutProp(4401, kVzPropText));
    EXPECT_EQ(record->GetFileName(), u"x.bmp");
    EXPECT_TRUE(record->GetProp(VZ_PROP_TREC_ID));  // the common ids still answer
}
