#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/referenced_path.h"
#include "foundation/utf_convert.h"

namespace {

namespace fs = std::filesystem;

class ReferencedPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("vz_refpath_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "drawings");
        fs::create_directories(root / "other");
        fs::create_directories(root / "drawings" / "sub.vzd");  // a folder with a drawing's name
        Touch(root / "drawings" / "base.vzd");
        Touch(root / "drawings" / "Photo.JPG");
        Touch(root / "other" / "site.vzd");
        Touch(root / "drawings" / "odd\\name.vzd");  // a Linux file name holding a backslash
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    static void Touch(const fs::path& p) { std::ofstream(p) << "x"; }
    std::u16string U(const fs::path& p) const { return FromUtf8(p.string()); }

    fs::path root;
};

}  // namespace

TEST_F(ReferencedPathTest, ResolutionTable) {
    const std::u16string drawings = U(root / "drawings");
    const std::u16string other = U(root / "other");
    const std::u16string base = U(root / "drawings" / "base.vzd");
    // Windows form of the absolute path of a file that exists here.
    std::u16string backslashed = U(root / "other" / "site.vzd");
    for (char16_t& c : backslashed)
        if (c == u'/')
            c = u'\\';

    const struct {
        std::u16string path;
        std::u16string folder;
        bool found;
        std::u16string expected;
    } cases[] = {
        // As given.
        {base, u"", true, base},
        {base, other, true, base},
        // '\' turned into '/'.
        {backslashed, u"", true, U(root / "other" / "site.vzd")},
        // A drawing made on Windows: drive letter, the file beside the referring drawing.
        {u"C:\\Projects\\Survey\\base.vzd", drawings, true, base},
        {u"c:/projects/base.vzd", drawings, true, base},
        {u"\\\\server\\share\\base.vzd", drawings, true, base},
        {u"base.vzd", drawings + u"/", true, base},
        // The name in another letter case.
        {u"D:\\PICS\\photo.jpg", drawings, true, U(root / "drawings" / "Photo.JPG")},
        {u"BASE.VZD", drawings, true, base},
        // A Linux name with a backslash of its own is found as given.
        {U(root / "drawings" / "odd\\name.vzd"), u"", true, U(root / "drawings" / "odd\\name.vzd")},
        // Not found: elsewhere, no referring folder, a folder, nothing.
        {u"C:\\Projects\\missing.vzd", drawings, false, u""},
        {u"C:\\Projects\\base.vzd", u"", false, u""},
        {u"C:\\Projects\\site.vzd", drawings, false, u""},
        {u"X:\\sub.vzd", drawings, false, u""},
        {U(root / "drawings"), u"", false, u""},
        {u"", drawings, false, u""},
        {u"C:\\Projects\\", drawings, false, u""},
        {u"..", drawings, false, u""},
        {std::u16string(u"base.vzd\0x", 10), drawings, false, u""},
    };
    for (const auto& c : cases) {
        std::u16string out = u"stale";
        EXPECT_EQ(ResolveReferencedPath(c.path, c.folder, out), c.found) << ToUtf8(c.path);
        EXPECT_EQ(out, c.expected) << ToUtf8(c.path);
    }
}

TEST_F(ReferencedPathTest, ExistingFiles) {
    EXPECT_TRUE(IsExistingFile(U(root / "drawings" / "base.vzd")));
    EXPECT_FALSE(IsExistingFile(U(root / "drawings")));
    EXPECT_FALSE(IsExistingFile(U(root / "drawings" / "none.vzd")));
    EXPECT_FALSE(IsExistingFile(u""));
}
