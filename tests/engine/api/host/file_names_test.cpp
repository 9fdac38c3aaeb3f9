// File names as a host gives them: long names of many UTF-8 bytes and names holding '\', saved and loaded
// through vzDrwSave and vzDrwLoad by the engine's own writer and by the export plug-in; and picture paths
// longer than an image record keeps.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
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

namespace file_names_test {

// The process works in `folder` while it lives, and in its former folder again afterwards.
class WorkingFolder {
public:
    explicit WorkingFolder(const fs::path& folder) : kept_(fs::current_path()) { fs::current_path(folder); }
    ~WorkingFolder() {
        std::error_code ec;
        fs::current_path(kept_, ec);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    fs::path kept_;
};

// Every file under `folder`, as paths relative to it (folders themselves not listed), in order.
std::vector<std::string> FilesUnder(const fs::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (!entry.is_directory())
            files.push_back(fs::relative(entry.path(), folder).string());
    std::sort(files.begin(), files.end());
    return files;
}

std::u16string WithBackslashes(std::u16string path) {
    std::replace(path.begin(), path.end(), u'/', u'\\');
    return path;
}

}  // namespace file_names_test

// A drawing opened by a name written on Windows is named after the file the engine found, so that a save
// under its own name (with a backup) replaces that file and backs it up, and no file of the literal name
// appears; a new drawing started from such a template is named the same way.
TEST_F(HostTest, ADrawingOpenedByAResolvedNameIsSavedOverTheFileFound) {
    using namespace file_names_test;
    FillDrawing(drawing, model);
    struct Case {
        const char* what;
        bool relative;  // the name is taken in the current folder, which is the case's folder
        std::u16string (*name)(const fs::path& dir);
    };
    const std::vector<Case> cases = {
        {"relative", true, [](const fs::path&) { return std::u16string(u"Plans\\site.vzd"); }},
        {"absolute", false, [](const fs::path& dir) { return dir.u16string() + u"/Plans\\site.vzd"; }},
        {"all backslashes", false,
         [](const fs::path& dir) { return WithBackslashes(dir.u16string()) + u"\\Plans\\site.vzd"; }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = TempDir() / std::to_string(n++);
        fs::create_directories(dir / "Plans");
        const fs::path file = dir / "Plans" / "site.vzd";
        ASSERT_EQ(vzDrwSave(drawing, file.u16string().c_str(), 0, nullptr), 1);
        const std::string before = ReadBytes(file);

        std::optional<WorkingFolder> working;
        if (c.relative)
            working.emplace(dir);
        const std::u16string found = c.relative ? u"Plans/site.vzd" : file.u16string();
        const std::u16string name = c.name(dir);
        HANDLE other = vzCreateDrawing();
        ASSERT_EQ(vzDrwLoad(other, name.c_str(), nullptr), 1);
        EXPECT_EQ(Text(vzPropGetStr(other, VZ_PROP_DRW_FILENAME)), found);
        HANDLE otherModel = vzPropGetHandle(other, VZ_PROP_DRW_BLOCK_MODEL);
        vzBlockAddLine(otherModel, 7, 7, 8, 8);
        ASSERT_EQ(vzDrwSave(other, u"<Origin>", 1, nullptr), 1);
        vzDeleteDrawing(other);
        working.reset();

        // The file found holds the new drawing, its backup the old one, and nothing else was made.
        EXPECT_EQ(FilesUnder(dir), (std::vector<std::string>{"Plans/site.bak", "Plans/site.vzd"}));
        EXPECT_EQ(ReadBytes(dir / "Plans" / "site.bak"), before);
        HANDLE again = vzCreateDrawing();
        ASSERT_EQ(vzDrwLoad(again, file.u16string().c_str(), nullptr), 1);
        EXPECT_EQ(vzPropGetInt(vzPropGetHandle(again, VZ_PROP_DRW_BLOCK_MODEL), VZ_PROP_BLOCK_NENTS), 4);
        vzDeleteDrawing(again);

        // A new drawing from that template takes the same name.
        if (c.relative)
            working.emplace(dir);
        HANDLE fresh = vzCreateDrawing();
        ASSERT_EQ(vzDrwNew(fresh, name.c_str(), nullptr), 1);
        EXPECT_EQ(Text(vzPropGetStr(fresh, VZ_PROP_DRW_FILENAME)), found);
        EXPECT_EQ(vzPropGetInt(vzPropGetHandle(fresh, VZ_PROP_DRW_BLOCK_MODEL), VZ_PROP_BLOCK_NENTS), 4);
        vzDeleteDrawing(fresh);
        working.reset();
    }
}

// A drawing keeps a file name of 250 characters (or one its default extension completes): a save or load
// under a longer path is refused with the reason, before anything is written, and the drawing never takes
// a cut name, which would be another file's.
TEST_F(HostTest, ADrawingIsNeitherSavedNorLoadedUnderAPathItCannotKeepWhole) {
    using namespace file_names_test;
    FillDrawing(drawing, model);
    struct Case {
        size_t length;
        bool kept;
    };
    // 254: the first 250 characters end in "site", which the default extension completes.
    const std::vector<Case> cases = {{250, true}, {251, false}, {254, true}, {273, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const fs::path dir = TempDir() / std::to_string(c.length);
        const fs::path file = PathOfLength(dir, c.length, u"site.vzd");
        const std::u16string name = file.u16string();
        ASSERT_EQ(name.size(), c.length);
        const fs::path shortFile = dir / "short.vzd";
        ASSERT_EQ(vzDrwSave(drawing, shortFile.u16string().c_str(), 0, nullptr), 1);
        vzBlockAddLine(model, 7, 7, 8, 8);

        if (c.kept) {
            // Saved, named, saved again under its own name (backed up), and loaded back under that name.
            ASSERT_EQ(vzDrwSave(drawing, name.c_str(), 1, nullptr), 1);
            EXPECT_EQ(Text(vzPropGetStr(drawing, VZ_PROP_DRW_FILENAME)), name);
            ASSERT_EQ(vzDrwSave(drawing, u"<Origin>", 1, nullptr), 1);
            EXPECT_TRUE(fs::exists(fs::path(name.substr(0, name.size() - 3) + u"bak")));
            HANDLE other = vzCreateDrawing();
            ASSERT_EQ(vzDrwLoad(other, name.c_str(), nullptr), 1);
            EXPECT_EQ(Text(vzPropGetStr(other, VZ_PROP_DRW_FILENAME)), name);
            vzDeleteDrawing(other);
            continue;
        }
        const std::string digits = std::to_string(c.length);
        const std::u16string reason = u"The path of the file is too long (" +
                                      std::u16string(digits.begin(), digits.end()) + u" characters, 250 at most)";
        // A save to a new file: refused, nothing written, the drawing as it was.
        EXPECT_EQ(vzDrwSave(drawing, name.c_str(), 1, nullptr), 0);
        EXPECT_EQ(vzGetErrorCode(), 6);
        EXPECT_EQ(Text(vzGetErrorStr()), reason);
        EXPECT_EQ(FilesUnder(dir), std::vector<std::string>{"short.vzd"});
        EXPECT_EQ(Text(vzPropGetStr(drawing, VZ_PROP_DRW_FILENAME)), shortFile.u16string());

        // Over a drawing file that exists there (made by other means): the file stays as it was, without a
        // backup; loading it is refused in the same way, as a failed load.
        fs::copy_file(shortFile, file);
        const std::string before = ReadBytes(file);
        EXPECT_EQ(vzDrwSave(drawing, name.c_str(), 1, nullptr), 0);
        EXPECT_EQ(vzGetErrorCode(), 6);
        EXPECT_EQ(ReadBytes(file), before);
        HANDLE other = vzCreateDrawing();
        EXPECT_EQ(vzDrwLoad(other, name.c_str(), nullptr), 0);
        EXPECT_EQ(vzGetErrorCode(), 5);
        EXPECT_EQ(Text(vzGetErrorStr()), reason);
        EXPECT_EQ(Text(vzPropGetStr(other, VZ_PROP_DRW_FILENAME)), u"");
        ExpectEmptyDefault(other);
        vzDeleteDrawing(other);
        const fs::path relativeFile = fs::relative(file, dir);
        EXPECT_EQ(FilesUnder(dir), (std::vector<std::string>{relativeFile.string(), "short.vzd"}));
    }
}

// A path too long is told in characters. A drawing counts its name in 16-bit places, of which an emoji
// takes two: a path of 147 characters, 120 of them emoji, fills 267 places and is refused with both counts;
// a path of accented letters, one place each, is told as before; one of 250 places is kept whatever its
// characters.
TEST_F(HostTest, APathTooLongIsToldInCharactersAndThePlacesTheyFill) {
    using namespace file_names_test;
    FillDrawing(drawing, model);
    WorkingFolder working(TempDir());
    // A relative path: `count` times `piece` in folders of 60, then plain letters up to `characters`.
    auto pathOf = [](std::u16string_view piece, size_t count, size_t characters) {
        std::u16string path;
        size_t made = 0;
        for (size_t left = count; left > 0; left -= std::min<size_t>(left, 60)) {
            for (size_t i = 0; i < std::min<size_t>(left, 60); ++i)
                path += piece;
            path += u"/";
            made += std::min<size_t>(left, 60) + 1;
        }
        return path + std::u16string(characters - made - 4, u'p') + u".vzd";
    };
    struct Case {
        const char* what;
        std::u16string name;
        size_t places;
        std::u16string reason;  // empty: kept
    };
    const std::vector<Case> cases = {
        {"emoji", pathOf(u"\U0001F600", 120, 147), 267,
         u"The path of the file is too long (147 characters taking 267 places, 250 at most; some characters, "
         u"such as emoji, take two)"},
        {"accented letters", pathOf(u"\u00E9", 200, 251), 251,
         u"The path of the file is too long (251 characters, 250 at most)"},
        {"emoji that fit", pathOf(u"\U0001F600", 60, 190), 250, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.name.size(), c.places);
        fs::create_directories(fs::path(c.name).parent_path());
        if (c.reason.empty()) {
            ASSERT_EQ(vzDrwSave(drawing, c.name.c_str(), 0, nullptr), 1);
            EXPECT_TRUE(fs::is_regular_file(fs::path(c.name)));
            continue;
        }
        EXPECT_EQ(vzDrwSave(drawing, c.name.c_str(), 0, nullptr), 0);
        EXPECT_EQ(Text(vzGetErrorStr()), c.reason);
        EXPECT_FALSE(fs::exists(fs::path(c.name)));
        // Loading a file of that name is refused with the same reason.
        HANDLE other = vzCreateDrawing();
        EXPECT_EQ(vzDrwLoad(other, c.name.c_str(), nullptr), 0);
        EXPECT_EQ(Text(vzGetErrorStr()), c.reason);
        vzDeleteDrawing(other);
    }
}
