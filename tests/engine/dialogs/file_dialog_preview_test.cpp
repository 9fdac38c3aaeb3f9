// The preview of the Open dialog: the packed picture of a drawing file the engine saved, damaged headers
// and data, and the pictures of reader plug-ins.

#include "file_dialog_fixture.h"

#include <dlfcn.h>

#include <cstring>

#include "database/drawing.h"
#include "database/qy_dib.h"
#include "platform/bitmap.h"
#include "test_paths.h"

namespace {

// A 6 x 4 picture of four colours as a 24-bit BMP file image: left half green, right half yellow, with a
// red top row.
std::vector<uint8_t> SamplePicture() {
    CQyDib dib;
    EXPECT_TRUE(dib.Create(6, 4, 24, nullptr, false));
    for (uint32_t row = 0; row < 4; ++row) {  // bottom-up
        uint8_t* line = dib.Bits() + static_cast<size_t>(row) * dib.Stride();
        for (uint32_t x = 0; x < 6; ++x) {
            uint8_t* px = line + x * 3;  // blue, green, red
            if (row == 3) {
                px[2] = 255;
            } else if (x < 3) {
                px[1] = 255;
            } else {
                px[1] = 255;
                px[2] = 255;
            }
        }
    }
    return dib.SaveToMemory();
}

std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

}  // namespace

class FilePreviewTest : public FileDialogTest {
protected:
    void SetUp() override {
        FileDialogTest::SetUp();
        picture = SamplePicture();
        VzDrawing drawing;
        drawing.ResetToDefaults();
        ASSERT_TRUE(drawing.SaveFile(PathOf("saved.vzd"), picture.data(), picture.size(), nullptr, nullptr));
        saved = Bytes(ReadAll(PathOf("saved.vzd")));
    }

    static std::vector<uint8_t> ReadAll(const std::u16string& path) {
        std::ifstream in(ToNativePath(path), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    std::vector<uint8_t> picture;
    std::string saved;  // the whole file
};

TEST_F(FilePreviewTest, ADrawingSavedWithAPictureGivesItBackWhole) {
    std::vector<uint8_t> block;
    const size_t size = LoadFilePreview(PathOf("saved.vzd"), block);
    ASSERT_EQ(size, picture.size());
    EXPECT_EQ(block.size(), kVzPreviewBlockSize);
    EXPECT_EQ(0, std::memcmp(block.data(), picture.data(), size));

    // And the pane shows it: the colours where the picture has them.
    VzBitmap shown;
    ASSERT_TRUE(FilePreviewPicture(PathOf("saved.vzd"), shown));
    ASSERT_EQ(shown.Width(), 6);
    ASSERT_EQ(shown.Height(), 4);
    EXPECT_EQ(shown.PixelColor(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(shown.PixelColor(1, 2), RGB(0, 255, 0));
    EXPECT_EQ(shown.PixelColor(5, 3), RGB(255, 255, 0));
}

TEST_F(FilePreviewTest, TheExtensionDecidesWithoutCase) {
    std::filesystem::copy_file(folder / "saved.vzd", folder / "UPPER.VZD");
    std::vector<uint8_t> block;
    EXPECT_EQ(LoadFilePreview(PathOf("UPPER.VZD"), block), picture.size());
    std::filesystem::copy_file(folder / "saved.vzd", folder / "other.bin");
    EXPECT_EQ(LoadFilePreview(PathOf("other.bin"), block), 0u);  // no reader for "bin"
}

TEST_F(FilePreviewTest, DamagedHeadersAndDataGiveNoPreview) {
    // The packed preview starts at byte 12 and has the length at bytes 8..11.
    uint32_t length = 0;
    std::memcpy(&length, saved.data() + 8, 4);
    ASSERT_GT(length, 0u);
    auto withLength = [&](int32_t value) {
        std::string s = saved;
        std::memcpy(&s[8], &value, 4);
        return s;
    };
    std::string badData = saved;
    for (size_t i = 14; i < 24; ++i)
        badData[i] = static_cast<char>(badData[i] ^ 0x5A);
    struct Case {
        const char* name;
        std::string bytes;
        size_t expected;
    };
    const std::vector<Case> cases = {
        {"version 0", "VZD0000" + saved.substr(7), 0},
        {"version 161", "VZD0161" + saved.substr(7), 0},
        {"version 1", "VZD0001" + saved.substr(7), picture.size()},
        {"version with a letter", "VZD01a0" + saved.substr(7), 0},
        {"not a drawing", "XZD0160" + saved.substr(7), 0},
        {"empty file", "", 0},
        {"magic only", saved.substr(0, 8), 0},
        {"length cut", saved.substr(0, 10), 0},
        {"packed data cut", saved.substr(0, 12 + length - 1), 0},
        {"packed data whole", saved.substr(0, 12 + length), picture.size()},
        {"damaged packed data", badData, 0},
        {"length 0", withLength(0), 0},
        {"length -1 (left out)", withLength(-1), 0},
        {"length beyond the file", withLength(static_cast<int32_t>(saved.size())), 0},
        {"length beyond the block", withLength(600000), 0},
        {"length near 2^31", withLength(0x7FFFFFF0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("case.vzd", c.bytes);
        std::vector<uint8_t> block;
        EXPECT_EQ(LoadFilePreview(PathOf("case.vzd"), block), c.expected);
        VzBitmap shown;
        EXPECT_EQ(FilePreviewPicture(PathOf("case.vzd"), shown), c.expected != 0);
    }
}

TEST_F(FilePreviewTest, ADrawingWithoutAPictureAFolderOrAMissingFileGivesNone) {
    VzDrawing drawing;
    drawing.ResetToDefaults();
    ASSERT_TRUE(drawing.SaveFile(PathOf("bare.vzd"), nullptr, 0, nullptr, nullptr));
    std::vector<uint8_t> block;
    EXPECT_EQ(LoadFilePreview(PathOf("bare.vzd"), block), 0u);
    EXPECT_EQ(LoadFilePreview(PathOf("missing.vzd"), block), 0u);
    std::filesystem::create_directories(folder / "dir.vzd");
    VzBitmap shown;
    EXPECT_FALSE(FilePreviewPicture(PathOf("dir.vzd"), shown));
    EXPECT_FALSE(FilePreviewPicture(PathOf("missing.vzd"), shown));
}

TEST_F(FilePreviewTest, APictureLargerThanTheBlockGivesNone) {
    // A picture of more than 512000 bytes (packed small, as it is one colour) does not unpack into the block.
    CQyDib big;
    ASSERT_TRUE(big.Create(500, 400, 24, nullptr, false));
    const std::vector<uint8_t> bytes = big.SaveToMemory();
    ASSERT_GT(bytes.size(), kVzPreviewBlockSize);
    VzDrawing drawing;
    drawing.ResetToDefaults();
    ASSERT_TRUE(drawing.SaveFile(PathOf("big.vzd"), bytes.data(), bytes.size(), nullptr, nullptr));
    std::vector<uint8_t> block;
    EXPECT_EQ(LoadFilePreview(PathOf("big.vzd"), block), 0u);
}

TEST_F(FilePreviewTest, TheFirstEnabledReaderOfTheExtensionDelivers) {
    void* library = ::dlopen(kVzTestPreviewPlugin, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    VzPluginRecord& reader = AddPlugin(kVzPluginImport, u"abc,TST", u"Test (*.tst)|*.tst|", library);
    WriteFile("pic.tst", "x");
    WriteFile("none.tst", "x");
    WriteFile("huge.tst", "x");

    VzBitmap shown;
    ASSERT_TRUE(FilePreviewPicture(PathOf("pic.tst"), shown));
    EXPECT_EQ(shown.Width(), 4);
    EXPECT_EQ(shown.Height(), 2);
    EXPECT_EQ(shown.PixelColor(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(shown.PixelColor(3, 1), RGB(0, 0, 255));
    // A plug-in without a picture, or with a size the block cannot hold: an empty pane.
    EXPECT_FALSE(FilePreviewPicture(PathOf("none.tst"), shown));
    EXPECT_FALSE(FilePreviewPicture(PathOf("huge.tst"), shown));

    // A disabled reader is not asked; a writer of the extension is never asked.
    reader.enabled = false;
    EXPECT_FALSE(FilePreviewPicture(PathOf("pic.tst"), shown));
    AddPlugin(kVzPluginExport, u"tst", u"Test (*.tst)|*.tst|", ::dlopen(kVzTestPreviewPlugin, RTLD_NOW));
    EXPECT_FALSE(FilePreviewPicture(PathOf("pic.tst"), shown));
}

TEST_F(FilePreviewTest, OnlyTheFirstMatchingReaderIsAsked) {
    // The first reader of the extension has no library: no preview, though a later one could give it.
    AddPlugin(kVzPluginImport, u"tst", u"Test (*.tst)|*.tst|", nullptr);
    AddPlugin(kVzPluginImport, u"tst", u"Test (*.tst)|*.tst|", ::dlopen(kVzTestPreviewPlugin, RTLD_NOW));
    WriteFile("pic.tst", "x");
    std::vector<uint8_t> block;
    EXPECT_EQ(LoadFilePreview(PathOf("pic.tst"), block), 0u);
}

TEST_F(FilePreviewTest, TheDialogsPreviewShowsTheSelectedFile) {
    ExpectFileDialog(
        [&](VzFileDialogRequest& r) {
            ASSERT_TRUE(static_cast<bool>(r.preview));
            VzBitmap shown;
            EXPECT_TRUE(r.preview(PathOf("saved.vzd"), shown));
            EXPECT_EQ(shown.Width(), 6);
            EXPECT_FALSE(r.preview(PathOf("missing.vzd"), shown));
        },
        u"");
    std::u16string path;
    EXPECT_FALSE(OpenDrawingFileDialog(nullptr, path));
}
