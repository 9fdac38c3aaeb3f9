/*
 * Checks how key=value text is split into entries, looked up and converted to text, integers and
 * booleans. Most tests load from memory with LoadBytes, while those about paths, encodings or file
 * size write a real file into a temporary folder and call Load. Every load starts from an empty
 * table, so a failed one leaves no entries behind. The last test drives the single-entry functions
 * without a file object.
 */
#include "foundation/cfg_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.h"
#include "foundation/utf_convert.h"

namespace {

class CfgFileTest : public ::testing::Test {
protected:
    // Writes `bytes` to a file of the folder and returns its engine path.
    std::u16string Write(const std::string& name, const std::string& bytes) {
        WriteTestFile(folder.Native(name), bytes);
        return folder.Engine(name);
    }

    // Returns the value, or "<missing>" when the lookup fails. The buffer starts full of '#', so
    // the check on out[0] proves that a failed lookup still writes an empty string. Tests that
    // expect "<missing>" therefore check this too.
    std::u16string Text(const VzCfgFile& cfg, std::u16string_view key, size_t capacity = 256) {
        std::u16string out(capacity, u'#');
        if (!cfg.GetText(key, out.data(), capacity)) {
            EXPECT_EQ(out[0], 0);
            return u"<missing>";
        }
        return std::u16string(out.c_str());
    }

    // The test framework builds a new fixture for each test, so files written by one test are not
    // seen by another.
    TempFolder folder;
};

TEST_F(CfgFileTest, KeysAndValuesExactlyAsWritten) {
    VzCfgFile cfg;
    ASSERT_TRUE(cfg.Load(Write("a.cfg",
                               "KEY=a=b\n"
                               "SPACED = 5\n"
                               "no equals sign\n"
                               "LastDir=/home/zo\xC3\xA9/plans \n"
                               "Dup=first\n"
                               "DUP=second\n"
                               "Empty=\n"
                               "=nokey\n"
                               "Tail=lost")));
    // Seven lines count: KEY, SPACED, LastDir, both Dups, Empty and the one with no key. The line
    // without an equals sign and the unterminated last line do not.
    EXPECT_EQ(cfg.Count(), 7u);
    EXPECT_EQ(Text(cfg, u"KEY"), u"a=b");
    EXPECT_EQ(Text(cfg, u"SPACED"), u"<missing>");  // the key is "SPACED "
    EXPECT_EQ(Text(cfg, u"SPACED "), u" 5");
    EXPECT_EQ(cfg.GetInt(u"SPACED", 77, 0, 0), 77);
    EXPECT_EQ(Text(cfg, u"lastdir"), u"/home/zo\u00e9/plans ");
    EXPECT_EQ(Text(cfg, u"dup"), u"first");
    EXPECT_EQ(Text(cfg, u"Empty"), u"<missing>");
    EXPECT_EQ(cfg.GetInt(u"Empty", 4, 0, 0), 4);
    EXPECT_EQ(Text(cfg, u"Tail"), u"<missing>");  // the last line has no line feed
    EXPECT_EQ(Text(cfg, u""), u"<missing>");

    std::u16string whole;
    EXPECT_TRUE(cfg.GetText(u"KEY", whole));
    EXPECT_EQ(whole, u"a=b");
    // The string still holds "a=b" from the call before, so finding it empty shows that a failed
    // lookup clears it.
    EXPECT_FALSE(cfg.GetText(u"Tail", whole));
    EXPECT_EQ(whole, u"");
}

TEST_F(CfgFileTest, TextCapacity) {
    VzCfgFile cfg;
    ASSERT_TRUE(cfg.LoadBytes("Name=abcdef\nSmile=ab\xF0\x9F\x98\x80\n"));
    // Capacity counts the terminator. Three units are refused outright, while four give a
    // shortened value, "abc".
    EXPECT_EQ(Text(cfg, u"Name", 3), u"<missing>");
    EXPECT_EQ(Text(cfg, u"Name", 4), u"abc");
    EXPECT_EQ(Text(cfg, u"Name", 7), u"abcdef");
    // The emoji takes two UTF-16 units, so the whole value needs 2 + 2 + 1 = 5. With four, only
    // its first half would fit, and it is dropped entirely.
    EXPECT_EQ(Text(cfg, u"Smile", 4), u"ab");  // never half a surrogate pair
    EXPECT_EQ(Text(cfg, u"Smile", 5), u"ab\U0001F600");
    EXPECT_FALSE(cfg.GetText(u"Name", nullptr, 10));
}

TEST_F(CfgFileTest, IntegersAndBooleans) {
    VzCfgFile cfg;
    ASSERT_TRUE(cfg.LoadBytes("A=12abc\nB=  -7\nC=abc\nD=150\nE=+3\nF=99999999999\nG=-99999999999\n"
                              "Yes=yes\nOne=1\nZero=0\nTwo=2x\n"));
    EXPECT_EQ(cfg.GetInt(u"A", -1, 0, 0), 12);
    EXPECT_EQ(cfg.GetInt(u"B", -1, 0, 0), -7);
    // A value without digits reads as 0, not as the default. The default is for missing or empty
    // values and for results out of range.
    EXPECT_EQ(cfg.GetInt(u"C", -1, 0, 0), 0);
    EXPECT_EQ(cfg.GetInt(u"D", -1, 0, 100), -1);  // out of range
    EXPECT_EQ(cfg.GetInt(u"D", -1, 0, 150), 150);
    EXPECT_EQ(cfg.GetInt(u"D", -1, 200, 100), 150);  // lo not below hi: no range check
    EXPECT_EQ(cfg.GetInt(u"E", -1, 0, 0), 3);
    // Numbers too large for 32 bits stop at the nearest limit instead of wrapping.
    EXPECT_EQ(cfg.GetInt(u"F", -1, 0, 0), 2147483647);
    EXPECT_EQ(cfg.GetInt(u"G", -1, 0, 0), -2147483647 - 1);
    EXPECT_EQ(cfg.GetInt(u"Missing", 42, 0, 100), 42);
    // Booleans go by the number read: "yes" has no digits and gives 0, so false even with a
    // default of true, while "2x" gives 2, so true.
    EXPECT_FALSE(cfg.GetBool(u"Yes", true));
    EXPECT_TRUE(cfg.GetBool(u"One", false));
    EXPECT_FALSE(cfg.GetBool(u"Zero", true));
    EXPECT_TRUE(cfg.GetBool(u"Two", false));
    EXPECT_TRUE(cfg.GetBool(u"Missing", true));
    EXPECT_FALSE(cfg.GetBool(u"Missing", false));
}

TEST_F(CfgFileTest, WindowsFileReadsLikeALocalOne) {
    VzCfgFile windows;
    VzCfgFile local;
    // The first file holds single-byte Windows-1252 text with CR LF line ends, the second UTF-8
    // with a byte order mark. Both must give the same entries. The literals are split after a hex
    // escape because a following "e" would be taken as another hex digit.
    ASSERT_TRUE(windows.Load(Write("win.cfg", "Dossier=C:\\Donn\xE9" "es\\Plans\r\nCo\xFBt=5 \x80\r\n")));
    ASSERT_TRUE(local.Load(Write("local.cfg", "\xEF\xBB\xBF" "Dossier=C:\\Donn\xC3\xA9" "es\\Plans\n"
                                              "Co\xC3\xBBt=5 \xE2\x82\xAC\n")));
    for (const VzCfgFile* cfg : {&windows, &local}) {
        EXPECT_EQ(cfg->Count(), 2u);
        EXPECT_EQ(Text(*cfg, u"dossier"), u"C:\\Donn\u00e9es\\Plans");
        // The key is written with a small û and looked up with a capital one, so ignoring case has
        // to work beyond ASCII.
        EXPECT_EQ(Text(*cfg, u"CO\u00dbT"), u"5 \u20ac");
    }
}

TEST_F(CfgFileTest, LongLinesAreReadWhole) {
    const std::string folderValue = "/home/user/" + std::string(5000, 'd') + "/plans";
    VzCfgFile cfg;
    ASSERT_TRUE(cfg.LoadBytes("Before=1\nLastDir=" + folderValue + "\nAfter=2\n"));
    EXPECT_EQ(cfg.Count(), 3u);  // no stray entry made of the line's tail
    std::u16string value;
    // The value has 11 + 5000 + 6 = 5017 characters, so it is read through the string overload;
    // the 256-unit buffer of Text could not hold it.
    EXPECT_TRUE(cfg.GetText(u"LastDir", value));
    EXPECT_EQ(ToUtf8(value), folderValue);
    EXPECT_EQ(cfg.GetInt(u"After", 0, 0, 0), 2);
}

TEST_F(CfgFileTest, AtMostAThousandEntries) {
    std::string bytes;
    for (int i = 0; i < 1500; ++i)
        bytes += "K" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    VzCfgFile cfg;
    ASSERT_TRUE(cfg.LoadBytes(bytes));
    // Entries past the limit are dropped without failing the load: K0 to K999 stay, K1000 and
    // later are gone.
    EXPECT_EQ(cfg.Count(), 1000u);
    EXPECT_EQ(cfg.GetInt(u"K999", -1, 0, 0), 999);
    EXPECT_EQ(cfg.GetInt(u"K1000", -1, 0, 0), -1);
}

TEST_F(CfgFileTest, MissingUnreadableAndOversizedFiles) {
    VzCfgFile cfg;
    ASSERT_TRUE(cfg.LoadBytes("A=1\n"));
    EXPECT_FALSE(cfg.Load(folder.Engine("missing.cfg")));
    EXPECT_EQ(cfg.Count(), 0u);  // nothing of the earlier load is left
    EXPECT_EQ(cfg.GetInt(u"A", 5, 0, 0), 5);
    EXPECT_FALSE(cfg.Load(FromUtf8(folder.Path().string())));  // a folder
    EXPECT_FALSE(cfg.Load(u""));

    const std::u16string big = Write("big.cfg", "A=1\n");
    // Growing the file keeps its valid first line, so the refusal can only come from the size, one
    // byte over 16 MiB.
    std::filesystem::resize_file(folder.Native("big.cfg"), 16u * 1024 * 1024 + 1);
    EXPECT_FALSE(cfg.Load(big));
    EXPECT_EQ(cfg.Count(), 0u);
}

TEST_F(CfgFileTest, DamagedAndBinaryFilesAreReadSafely) {
    VzCfgFile cfg;
    const char damaged[] = "A=1\0junk=x\nB=2\n\0\0\0=\n";
    // The length is passed explicitly because the text contains zero bytes; the 1 taken off is the
    // literal's own terminator.
    ASSERT_TRUE(cfg.LoadBytes(std::string(damaged, sizeof damaged - 1)));
    EXPECT_EQ(Text(cfg, u"A"), u"1");
    EXPECT_EQ(Text(cfg, u"B"), u"2");
    EXPECT_EQ(Text(cfg, u"junk"), u"<missing>");

    // The fixed seed makes every run produce the same bytes, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        std::string bytes(1 + random() % 4000, '\0');
        // About a quarter of the bytes are forced to be separators, so that the noise breaks into
        // many lines and entries instead of one long line.
        for (char& c : bytes)
            c = static_cast<char>(random() % 4 == 0 ? "=\n\r"[random() % 3] : random());
        VzCfgFile noise;
        EXPECT_TRUE(noise.LoadBytes(bytes));
        EXPECT_LE(noise.Count(), VzCfgFile::kMaxEntries);
        // The result does not matter; the lookup is there to walk whatever entries the noise
        // produced.
        noise.GetInt(u"x", 0, 0, 0);
    }
    // A UTF-16 file has zeros in every line: no entries, no failure.
    const char utf16[] = "K\0=\0" "1\0\n\0";
    VzCfgFile wide;
    EXPECT_TRUE(wide.LoadBytes(std::string(utf16, sizeof utf16 - 1)));
    EXPECT_EQ(Text(wide, u"K"), u"<missing>");
}

TEST_F(CfgFileTest, SignatureLine) {
    VzCfgFile cfg;
    // The first line only has to begin with the signature, and it is not counted as an entry.
    EXPECT_TRUE(cfg.LoadBytes("VZCFG 1.0\r\nA=1\n", u"VZCFG"));
    EXPECT_EQ(cfg.Count(), 1u);
    EXPECT_EQ(cfg.GetInt(u"A", 0, 0, 0), 1);
    // A signature further down does not count, and the A=1 before it is not kept either.
    EXPECT_FALSE(cfg.LoadBytes("A=1\nVZCFG\n", u"VZCFG"));
    EXPECT_EQ(cfg.Count(), 0u);
    // Unlike an entry, the signature line is accepted without a line feed.
    EXPECT_TRUE(cfg.LoadBytes("VZCFG", u"VZCFG"));
    EXPECT_EQ(cfg.Count(), 0u);
}

TEST_F(CfgFileTest, ReloadAndFree) {
    VzCfgFile cfg;
    ASSERT_TRUE(cfg.LoadBytes("A=1\nB=2\n"));
    ASSERT_TRUE(cfg.LoadBytes("C=3\n"));
    EXPECT_EQ(cfg.Count(), 1u);
    EXPECT_EQ(cfg.GetInt(u"B", -1, 0, 0), -1);
    // Freeing empties the object but leaves it ready for another load.
    cfg.FreeEntries();
    EXPECT_EQ(cfg.Count(), 0u);
    EXPECT_EQ(cfg.GetInt(u"C", -1, 0, 0), -1);
    ASSERT_TRUE(cfg.LoadBytes("C=4\n"));
    EXPECT_EQ(cfg.GetInt(u"C", -1, 0, 0), 4);
}

TEST(CfgEntry, Operations) {
    CfgEntry entry;
    CfgEntryInit(entry);
    char16_t out[8] = {u'#'};
    // A fresh entry must not match even the empty key.
    EXPECT_FALSE(CfgEntryGetValue(entry, u"", out, 8));
    EXPECT_EQ(out[0], 0);
    CfgEntrySet(entry, u"Units", u"mm");
    EXPECT_TRUE(CfgEntryGetValue(entry, u"UNITS", out, 8));
    EXPECT_EQ(std::u16string(out), u"mm");
    // The whole key has to match; a prefix is not enough.
    EXPECT_FALSE(CfgEntryGetValue(entry, u"Unit", out, 8));
    EXPECT_FALSE(CfgEntryGetValue(entry, u"Units", out, 3));
    // Setting an entry again replaces both key and value, so the old key no longer answers.
    CfgEntrySet(entry, u"Scale", u"2");
    EXPECT_FALSE(CfgEntryGetValue(entry, u"Units", out, 8));
    EXPECT_TRUE(CfgEntryGetValue(entry, u"scale", out, 8));
    CfgEntryFree(entry);
    EXPECT_FALSE(CfgEntryGetValue(entry, u"scale", out, 8));
}

}  // namespace
