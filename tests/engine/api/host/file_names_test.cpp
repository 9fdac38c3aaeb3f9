// File names as a host gives them: long names of many UTF-8 bytes and names holding '\', saved and loaded
// through vzDrwSave and vzDrwLoad by the engine's own writer and by the export plug-in; and picture paths
// longer than an image record keeps.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "file_test_util.h"

using namespace file_test;
namespace fs = std::filesystem;

namespace {

// The names of the entries of a folder, hidden ones included, in order.
std::vector<std::u16string> Entries(const fs::path& folder) {
    std::vector<std::u16string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().u16string());
    std::sort(names.begin(), names.end());
    return names;
}

std::u16string Repeat(std::u16string_view piece, int times) {
    std::u16string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// A picture file of one pixel (BMP, 24 bits).
std::string OnePixelBmp() {
    std::string b(58, '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, 58);
    put32(10, 54);
    put32(14, 40);
    put32(18, 1);
    put32(22, 1);
    b[26] = 1;
    b[28] = 24;
    put32(34, 4);
    b[54] = static_cast<char>(0xFF);
    return b;
}

// A path of exactly `length` characters under `base` ending in `name`; the folders it needs are made.
fs::path PathOfLength(const fs::path& base, size_t length, const std::u16string& name) {
    const std::u16string start = base.u16string() + u"/";
    std::u16string folders;
    size_t left = length - start.size() - 1 - name.size();
    while (left > 201) {
        folders += Repeat(u"d", 199) + u"/";
        left -= 200;
    }
    folders += Repeat(u"e", static_cast<int>(left));
    fs::create_directories(fs::path(start + folders));
    return fs::path(start + folders + u"/" + name);
}

}  // namespace

// Names whose first 200 bytes end inside a character, and a name as long as the system allows: every
// writer (the engine's own, and the DXF plug-in, the one that exports) replaces the old file under that
// very name, leaves nothing else beside it, and the file reads back.
TEST_F(HostTest, LongUtf8NamesAreSavedUnderTheirOwnNameByEveryWriter) {
    FillDrawing(drawing, model);
    const std::vector<std::u16string> names = {
        Repeat(u"\u6F22", 67),                    // 201 bytes
        u"a" + Repeat(u"\u00E9", 100),            // 201 bytes
        Repeat(u"\U0001F600", 51),                // four bytes each, two UTF-16 units
        Repeat(u"\u540D", 83) + u"ab",            // 251 bytes: with its extension, 255 in all
    };
    int folder = 0;
    for (const std::u16string& name : names) {
        for (const std::u16string ext : {u".vzd", u".dxf"}) {
            const std::u16string file = name + ext;
            SCOPED_TRACE(fs::path(file).string());
            const fs::path dir = TempDir() / std::to_string(folder++);
            fs::create_directories(dir);
            const fs::path target = dir / fs::path(file);
            WriteBytes(target, "the old file");

            ASSERT_EQ(vzDrwSave(drawing, target.u16string().c_str(), 0, nullptr), 1);
            EXPECT_EQ(vzGetErrorCode(), 0);
            EXPECT_EQ(Entries(dir), std::vector<std::u16string>{file});
            const std::string bytes = ReadBytes(target);
            if (ext == u".vzd")
                EXPECT_EQ(bytes.substr(0, 7), "VZD0160");
            else
                EXPECT_NE(bytes.find("ENTITIES"), std::string::npos) << bytes.substr(0, 200);

            HANDLE other = vzCreateDrawing();
            ASSERT_EQ(vzDrwLoad(other, target.u16string().c_str(), nullptr), 1);
            EXPECT_EQ(vzPropGetInt(vzPropGetHandle(other, VZ_PROP_DRW_BLOCK_MODEL), VZ_PROP_BLOCK_NENTS), 3);
            vzDeleteDrawing(other);
        }
    }
}

// A '\' is part of a Linux file name: a name is taken as given when it names a file or a folder that
// exists; it is read as a separator only when the name as given cannot be meant.
TEST_F(HostTest, ABackslashInANameIsTakenAsGivenWhenItCanBeMeant) {
    FillDrawing(drawing, model);
    const fs::path dir = TempDir();
    const std::u16string base = dir.u16string() + u"/";
    fs::create_directories(dir / "x");
    fs::create_directories(dir / "sub" / "deeper");
    WriteBytes(dir / "x" / "y.vzd", "another drawing");

    // Saved under its own name, beside "x", which holds another drawing that stays as it was.
    ASSERT_EQ(vzDrwSave(drawing, (base + u"x\\y.vzd").c_str(), 0, nullptr), 1);
    EXPECT_TRUE(fs::is_regular_file(dir / "x\\y.vzd"));
    EXPECT_EQ(ReadBytes(dir / "x" / "y.vzd"), "another drawing");
    // Saved again over it, with a backup copy that goes beside it.
    ASSERT_EQ(vzDrwSave(drawing, (base + u"x\\y.vzd").c_str(), 1, nullptr), 1);
    EXPECT_TRUE(fs::is_regular_file(dir / "x\\y.bak"));
    EXPECT_EQ(ReadBytes(dir / "x" / "y.vzd"), "another drawing");
    EXPECT_FALSE(fs::exists(dir / "x" / "y.bak"));

    // An existing file of that name opens, and so does a copy whose name holds several.
    fs::copy_file(dir / "x\\y.vzd", dir / "c\\d\\e.vzd");
    for (const std::u16string name : {u"x\\y.vzd", u"c\\d\\e.vzd"}) {
        HANDLE other = vzCreateDrawing();
        EXPECT_EQ(vzDrwLoad(other, (base + name).c_str(), nullptr), 1);
        ExpectFilled(other);
        EXPECT_EQ(Text(vzPropGetStr(other, VZ_PROP_DRW_FILENAME)), base + name);
        vzDeleteDrawing(other);
    }

    // A path written on Windows, whose folder exists only with '\' read as '/': saved there, and read back
    // by that name; the same through the export plug-in.
    for (const std::u16string name : {u"sub\\deeper/w.vzd", u"sub\\deeper/w.dxf"}) {
        SCOPED_TRACE(fs::path(name).string());
        ASSERT_EQ(vzDrwSave(drawing, (base + name).c_str(), 0, nullptr), 1);
        const fs::path placed = dir / "sub" / "deeper" / fs::path(name).filename();
        EXPECT_TRUE(fs::is_regular_file(placed)) << placed;
        HANDLE other = vzCreateDrawing();
        EXPECT_EQ(vzDrwLoad(other, (base + name).c_str(), nullptr), 1);
        EXPECT_EQ(vzPropGetInt(vzPropGetHandle(other, VZ_PROP_DRW_BLOCK_MODEL), VZ_PROP_BLOCK_NENTS), 3);
        vzDeleteDrawing(other);
    }
    // Through the export plug-in a name holding '\' is kept as well.
    ASSERT_EQ(vzDrwSave(drawing, (base + u"x\\y.dxf").c_str(), 0, nullptr), 1);
    EXPECT_TRUE(fs::is_regular_file(dir / "x\\y.dxf"));
    EXPECT_FALSE(fs::exists(dir / "x" / "y.dxf"));
}

// An image record keeps a picture path of at most 255 characters: a longer one is refused with the
// file-name error, never kept cut short (which would name another file); one of 255 is kept whole and
// survives a save and a reload.
TEST_F(HostTest, APicturePathLongerThanTheRecordKeepsIsRefused) {
    const fs::path fits = PathOfLength(TempDir(), 255, u"photo.bmp");
    const fs::path tooLong = PathOfLength(TempDir(), 256, u"photo.bmp");
    WriteBytes(fits, OnePixelBmp());
    WriteBytes(tooLong, OnePixelBmp());
    ASSERT_EQ(fits.u16string().size(), 255u);
    ASSERT_EQ(tooLong.u16string().size(), 256u);

    EXPECT_EQ(vzDrwAddImage(drawing, u"LONG", tooLong.u16string().c_str()), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 4);
    EXPECT_EQ(vzDrwCountObjects(drawing, VZ_TABLE_IMAGE), 0);

    HANDLE image = vzDrwAddImage(drawing, u"PHOTO", fits.u16string().c_str());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Text(vzPropGetStr(image, VZ_PROP_IMAGE_FILENAME)), fits.u16string());
    EXPECT_EQ(vzPropGetInt(image, VZ_PROP_IMAGE_WPIX), 1);
    // Neither the property nor a reload takes the longer path; the record keeps its own.
    EXPECT_EQ(vzPropPutStr(image, VZ_PROP_IMAGE_FILENAME, tooLong.u16string().c_str()), 0);
    EXPECT_EQ(vzImageLoad(image, tooLong.u16string().c_str(), nullptr), 0);
    EXPECT_EQ(vzGetErrorCode(), 4);
    EXPECT_EQ(Text(vzPropGetStr(image, VZ_PROP_IMAGE_FILENAME)), fits.u16string());

    const fs::path saved = TempDir() / "with_photo.vzd";
    ASSERT_EQ(vzDrwSave(drawing, saved.u16string().c_str(), 0, nullptr), 1);
    HANDLE other = vzCreateDrawing();
    ASSERT_EQ(vzDrwLoad(other, saved.u16string().c_str(), nullptr), 1);
    HANDLE again = vzDrwGetFirstObject(other, VZ_TABLE_IMAGE);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Text(vzPropGetStr(again, VZ_PROP_IMAGE_FILENAME)), fits.u16string());
    EXPECT_EQ(vzPropGetInt(again, VZ_PROP_IMAGE_WPIX), 1);
    vzDeleteDrawing(other);
}
