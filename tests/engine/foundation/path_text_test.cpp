/*
 * Checks path functions that work on the text alone and accept both slash and backslash as
 * separators, whatever the platform. They cover comparing paths, taking them apart, replacing an
 * extension, resolving a path against a base folder and shortening one for a given length. Most
 * tests run a table of inputs through one function, with rows for the root, a drive, a missing
 * separator and points in folder names, where a simple cut would go wrong.
 */
#include "foundation/path_text.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/utf_convert.h"

namespace {

// Letter case is ignored beyond ASCII as well, as the accented letter shows. A trailing space
// counts as a difference.
TEST(PathText, PathsEqual) {
    EXPECT_TRUE(PathsEqual(u"C:/A/b.vzd", u"c:\\a\\B.VZD"));
    EXPECT_TRUE(PathsEqual(u"/home/zo\u00e9/Plan.vzd", u"/HOME/ZO\u00c9/plan.VZD"));
    EXPECT_FALSE(PathsEqual(u"C:/a/b.vzd", u"C:/a/b.vzd "));
    EXPECT_FALSE(PathsEqual(u"a/b", u"a/c"));
    EXPECT_FALSE(PathsEqual(u"a/b", u"a_b"));  // a separator matches only a separator
    EXPECT_TRUE(PathsEqual(u"", u""));
    // Long paths are compared like short ones.
    const std::u16string longPath = u"/data/" + std::u16string(400, u'x') + u"/plan.vzd";
    std::u16string other = longPath;
    other[0] = u'\\';
    EXPECT_TRUE(PathsEqual(longPath, other));
}

// One separator at the end is dropped first, then the text is cut at the last one left: "C:\a\b\"
// becomes "C:\a\b" and then "C:\a". If no separator is left, as with "C:\", the call fails and
// hands back the path unchanged.
TEST(PathText, GetParentFolder) {
    struct Case {
        const char16_t* path;
        bool ok;
        const char16_t* parent;
    };
    const Case cases[] = {
        {u"C:\\a\\b\\", true, u"C:\\a"},
        {u"C:\\a", true, u"C:"},
        {u"/home/user/plans", true, u"/home/user"},
        {u"/home/user/plans/", true, u"/home/user"},
        {u"/home", true, u""},  // the root's head, as "C:" is for "C:\"
        {u"C:\\", false, u"C:\\"},
        {u"plan.vzd", false, u"plan.vzd"},
        {u"a", false, u"a"},
        {u"/", false, u"/"},
        {u"", false, u""},
    };
    for (const Case& c : cases) {
        // The old content shows that the output is replaced on failure too.
        std::u16string out = u"junk";
        EXPECT_EQ(GetParentFolder(c.path, out), c.ok) << ToUtf8(c.path);
        EXPECT_EQ(out, c.parent) << ToUtf8(c.path);
    }
    const std::u16string deep = u"/data/" + std::u16string(300, u'd') + u"/plans/x";
    std::u16string out;
    EXPECT_TRUE(GetParentFolder(deep, out));
    // Two characters less, for the "/x" at the end.
    EXPECT_EQ(out, deep.substr(0, deep.size() - 2));
}

// The flag of GetFileFolder keeps the separator at the end. A bare file name and the root alone
// both give an empty folder.
TEST(PathText, FolderTitleAndExtension) {
    EXPECT_EQ(GetFileFolder(u"/a/b/c.vzd", false), u"/a/b");
    EXPECT_EQ(GetFileFolder(u"C:\\a\\c.vzd", true), u"C:\\a\\");
    EXPECT_EQ(GetFileFolder(u"c.vzd", true), u"");
    EXPECT_EQ(GetFileFolder(u"/", true), u"");

    struct TitleCase {
        const char16_t* path;
        bool withExtension;
        const char16_t* title;
    };
    // Without the flag, only a short extension is dropped: "tiff" with four characters goes, while
    // "backup" with six stays part of the title. Only the last one goes, so "a.b.c" gives "a.b".
    const TitleCase titles[] = {
        {u"C:\\dir\\a.b.c", false, u"a.b"},
        {u"C:\\dir\\a.b.c", true, u"a.b.c"},
        {u"/home/u/plan.vzd", false, u"plan"},
        {u"/home/u/plan", false, u"plan"},
        {u"readme.markdown", false, u"readme.markdown"},
        {u"data.backup", false, u"data.backup"},
        {u"plan.vzd", false, u"plan"},
        {u"plan.tiff", false, u"plan"},
        {u"a.b.c", false, u"a.b"},
        {u"/home/u/", true, u""},
    };
    for (const TitleCase& c : titles)
        EXPECT_EQ(GetFileTitle(c.path, c.withExtension), c.title) << ToUtf8(c.path);

    struct ExtensionCase {
        const char16_t* path;
        const char16_t* extension;
    };
    const ExtensionCase extensions[] = {
        {u"/a/Plan.VZD", u"vzd"},
        {u"C:\\x.y\\z.Tif", u"tif"},
        {u"notes.markdown", u"markd"},
        {u"a.b", u"b"},
        {u"ab", u""},
        {u"/a/plan", u""},
        {u"C:\\my.dir\\file", u""},  // a point in a folder name is no extension
        {u"/home/u/.vizenta", u"vizenta"},
    };
    // Extensions come back in lower case and cut to 5 characters. The expected text is cut in the
    // same way, so the row with "vizenta" compares "vizen".
    for (const ExtensionCase& c : extensions)
        EXPECT_EQ(GetFileExtension(c.path), std::u16string(c.extension).substr(0, 5)) << ToUtf8(c.path);
}

TEST(PathText, ReplaceFileExtension) {
    struct Case {
        const char16_t* path;
        // Counts characters of the result without a closing zero: "plan.bak" has 8 and fits 8.
        size_t capacity;
        const char16_t* extension;
        bool ok;
        const char16_t* result;
    };
    // The cut is made at the last point if the result fits, otherwise further left. With
    // "longext", "a.b.longext" needs 11 characters and "a.longext" 9, so a capacity of 9 takes the
    // second and 8 takes neither. A failed call leaves the path as it was.
    const Case cases[] = {
        {u"plan.vzd", 8, u"bak", true, u"plan.bak"},
        {u"plan.vzd", 7, u"bak", false, u"plan.vzd"},
        {u"a.b.c", 9, u"longext", true, u"a.longext"},  // the next point to the left fits
        {u"a.b.c", 8, u"longext", false, u"a.b.c"},
        {u"/home/u/plan.tar.gz", 100, u"zip", true, u"/home/u/plan.tar.zip"},
        {u"/my.dir/file", 100, u"vzd", false, u"/my.dir/file"},  // no point in the file name
        {u".x", 100, u"vzd", false, u".x"},
        {u".xy", 100, u"vzd", false, u".xy"},  // the first character does not count
        {u"plan.", 100, u"vzd", true, u"plan.vzd"},
    };
    for (const Case& c : cases) {
        std::u16string path = c.path;
        EXPECT_EQ(ReplaceFileExtension(path, c.capacity, c.extension), c.ok) << ToUtf8(c.path);
        EXPECT_EQ(path, c.result) << ToUtf8(c.path);
    }
}

// Only a bare file name or a path starting with "." or ".." is joined to the base. A path with a
// separator elsewhere, such as "sub/x.png", is returned unchanged although it is relative. Other
// names that start with a point are refused, and so is ".." when the base has no separator to cut
// at.
TEST(PathText, MakeAbsolutePath) {
    struct Case {
        const char16_t* path;
        const char16_t* base;
        bool ok;
        const char16_t* result;
    };
    // After "." or ".." the separator comes from the path itself, so ".\x.png" in "C:\d" gives
    // "C:\d\x.png". A bare name is joined with a slash even there, giving "C:\d/x.png". A base
    // that already ends in a separator gets no second one.
    const Case cases[] = {
        {u"", u"/b", false, u""},
        {u".", u"/b", true, u"/b"},
        {u"./x.png", u"/b", true, u"/b/x.png"},
        {u".\\x.png", u"C:\\d", true, u"C:\\d\\x.png"},
        {u"./x.png", u"/b/", true, u"/b/x.png"},
        {u"..", u"/b/c", true, u"/b"},
        {u"../x.png", u"/b/c", true, u"/b/x.png"},
        {u"../x.png", u"/b/c/", true, u"/b/x.png"},
        {u"..\\x.png", u"C:\\d\\e", true, u"C:\\d\\x.png"},
        {u"../x.png", u"/b", true, u"/x.png"},
        {u"../../x.png", u"/a/b/c", true, u"/a/b/../x.png"},  // one parent step only
        {u"../x.png", u"b", false, u""},
        {u".hidden", u"/b", false, u""},
        {u"...", u"/b", false, u""},
        {u"sub/x.png", u"/b", true, u"sub/x.png"},
        {u"C:\\img\\x.png", u"/b", true, u"C:\\img\\x.png"},
        {u"x.png", u"/b", true, u"/b/x.png"},
        {u"x.png", u"/b/", true, u"/b/x.png"},
        {u"x.png", u"C:\\d", true, u"C:\\d/x.png"},
        {u"x.png", u"", true, u"x.png"},
    };
    for (const Case& c : cases) {
        std::u16string out;
        EXPECT_EQ(MakeAbsolutePath(c.path, c.base, out), c.ok) << ToUtf8(c.path) << " in " << ToUtf8(c.base);
        // The output of a refused path is not part of what is checked.
        if (c.ok) {
            EXPECT_EQ(out, c.result) << ToUtf8(c.path) << " in " << ToUtf8(c.base);
        }
    }
}

// The result is the longest head that fits, then "/.../" and the file name. For
// "/home/user/xx/yy/name" the head "/home/user" needs 10 + 5 + 4 = 19 characters, so a limit of 18
// falls back to "/home". The limit can be exceeded, because the file name is not cut.
TEST(PathText, ShortenPath) {
    struct Case {
        const char16_t* path;
        size_t maxLength;
        const char16_t* result;
    };
    const Case cases[] = {
        {u"C:\\Program Files\\Suite\\Data\\plan.vzd", 30, u"C:\\Program Files/.../plan.vzd"},
        {u"C:\\Program Files\\Suite\\Data\\plan.vzd", 35, u"C:\\Program Files\\Suite/.../plan.vzd"},
        {u"C:\\Program Files\\Suite\\Data\\plan.vzd", 36, u"C:\\Program Files\\Suite\\Data\\plan.vzd"},
        {u"/home/user/x/y/name", 3, u"/home/.../name"},  // no head fits: the shortest is used
        {u"/home/user/xx/yy/name", 18, u"/home/.../name"},
        {u"/home/user/xx/yy/name", 19, u"/home/user/.../name"},
        // Nothing to cut at: the file name stays whole and appears once.
        {u"C:\\averyveryverylongname.vzd", 10, u"C:\\averyveryverylongname.vzd"},
        {u"/home/averyverylongname.vzd", 10, u"/home/averyverylongname.vzd"},
        {u"averyverylongname.vzd", 10, u"averyverylongname.vzd"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToUtf8(ShortenPath(c.path, c.maxLength)), ToUtf8(c.result)) << c.maxLength;
    // The head has 16 characters, the middle 5 and the name 8. The next longer head, with
    // "\Suite", would need 35.
    EXPECT_EQ(ShortenPath(u"C:\\Program Files\\Suite\\Data\\plan.vzd", 30).size(), 29u);
}

}  // namespace
