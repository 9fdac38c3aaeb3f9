// Hatch patterns: parsing pattern text, writing it back, staging lines, and reading named patterns from
// pattern files (our own data/hatches.pat included).
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

#include "entities/hatch/hatch_pattern.h"
#include "entities/hatch/hatch_pattern_file.h"
#include "foundation/utf_convert.h"
#include "test_paths.h"

namespace {

using std::numbers::pi;

// Widens each byte to one char16_t without decoding UTF-8, so it is right only for ASCII text such
// as the tables and pattern names here.
std::u16string U(std::string_view s) { return std::u16string(s.begin(), s.end()); }

TEST(HatchPatternText, ParsesFieldsAsTheyStand) {
    struct Case {
        const char* text;
        bool ok;
        size_t lines;
        double angle, x0, dy;
        size_t dashes;
        double length;
    };
    // Fields run angle in degrees, x0, y0, dx, dy, then dashes. In the fourth row "0, 1,2, 3,4,
    // 1,-0.5,0" gives x0 = 1, dy = 4 and three dashes, whose length sums the absolute values: 1 +
    // 0.5 + 0 = 1.5.
    const Case cases[] = {
        {"", false, 0, 0, 0, 0, 0, 0},
        {"45", false, 0, 0, 0, 0, 0, 0},
        {"45, 0,0, 0,3.175", true, 1, pi / 4, 0, 3.175, 0, 0},
        {"0, 1,2, 3,4, 1,-0.5,0", true, 1, 0, 1, 4, 3, 1.5},
        // Eight dash fields keep the first six; more fields are ignored.
        {"0,0,0,0,1, 1,-1,1,-1,1,-1,7,-7,9", true, 1, 0, 0, 1, 6, 6},
        // Leading blanks and a plus sign read; a field that is no number reads 0; trailing junk is dropped.
        {"  90, +2,x, 0,  5mm", true, 1, pi / 2, 2, 5, 0, 0},
        // Values that are not finite read 0.
        {"inf, nan,0, 0,1e999", true, 1, 0, 0, 0, 0, 0},
        // A short first line still fills a record, so the data line after it is not used.
        {"ab\n0,0,0,0,2", true, 1, 0, 0, 0, 0, 0},
        {"0,0,0,0,2\r\n90,1,0,0,3\r\n", true, 2, 0, 0, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with three lines so that the size check also proves that old contents are
        // replaced, and emptied when the parse fails.
        std::vector<VzHatchPatternLine> lines(3);
        EXPECT_EQ(ParseHatchPatternText(U(c.text), lines), c.ok);
        ASSERT_EQ(lines.size(), c.lines);
        if (c.lines == 0) continue;
        // Only the angle needs a tolerance, as it is converted from degrees to radians; the other
        // numbers must come back exactly.
        EXPECT_NEAR(lines[0].angle, c.angle, 1e-15);
        EXPECT_EQ(lines[0].x0, c.x0);
        EXPECT_EQ(lines[0].dy, c.dy);
        EXPECT_EQ(lines[0].dashCount, c.dashes);
        EXPECT_EQ(lines[0].patternLength, c.length);
    }
}

// The five lines past the limit are dropped without failing the parse.
TEST(HatchPatternText, KeepsAtMostThreeHundredLines) {
    std::u16string text;
    for (int i = 0; i < 305; ++i) text += u"0,0,0,0,1\n";
    std::vector<VzHatchPatternLine> lines;
    ASSERT_TRUE(ParseHatchPatternText(text, lines));
    EXPECT_EQ(lines.size(), kHatchMaxTextLines);
    EXPECT_EQ(HatchPatternExtent(lines), 1.0);
}

TEST(HatchPatternText, WritesDegreesWithOneDecimalAndReadsBack) {
    VzHatchPatternLine a;
    VzHatchPatternLine b;
    const double dashes[] = {3.175, -3.175, 0};
    ASSERT_TRUE(MakeHatchPatternLine(pi / 4, 0, 0, 0, 3.175, nullptr, 0, a));
    ASSERT_TRUE(MakeHatchPatternLine(pi / 2, 1.5, -1.5, 0.125, 6, dashes, 3, b));
    const VzHatchPatternLine lines[] = {a, b};
    std::u16string text;
    ASSERT_TRUE(FormatHatchPatternText(lines, text));
    // Angles are written in degrees, a whole number gets one decimal, and other values keep their
    // digits. Two blanks come before the first dash, and a line break stands between rows but not
    // after the last.
    EXPECT_EQ(text, u"45.0, 0.0,0.0, 0.0,3.175\n90.0, 1.5,-1.5, 0.125,6.0,  3.175,-3.175,0.0");
    std::vector<VzHatchPatternLine> back;
    ASSERT_TRUE(ParseHatchPatternText(text, back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_NEAR(back[1].angle, pi / 2, 1e-15);
    EXPECT_EQ(back[1].dashCount, 3);
    EXPECT_EQ(back[1].patternLength, 6.35);
    // The extent is the larger dy of the two lines, 3.175 and 6, and not the longer dash length of
    // 6.35.
    EXPECT_EQ(HatchPatternExtent(back), 6.0);
}

// A false result still leaves the rows that fitted in the text, each of them whole.
TEST(HatchPatternText, StopsBeforeTheLineThatPassesTheLimit) {
    VzHatchPatternLine line;
    const double dashes[] = {1.12345678, -1.12345678, 1.12345678, -1.12345678, 1.12345678, -1.12345678};
    ASSERT_TRUE(MakeHatchPatternLine(1.0, 1.5, 2.5, 3.5, 4.5, dashes, 6, line));
    std::vector<VzHatchPatternLine> lines(400, line);
    std::u16string text;
    EXPECT_FALSE(FormatHatchPatternText(lines, text));
    // No break follows the last row, so there is one row more than there are breaks. The limit
    // counts characters without the breaks, which is why rows - 1 is taken off the size below.
    const size_t rows = std::count(text.begin(), text.end(), u'\n') + 1;
    EXPECT_LT(rows, lines.size());
    EXPECT_LE(text.size() - (rows - 1), kHatchPatternTextMax);
    // One line more would have passed it.
    std::u16string one;
    // A single row holds no break, so its size can be added directly to the count above.
    ASSERT_TRUE(FormatHatchPatternText(std::span(lines).first(1), one));
    EXPECT_GT(text.size() - (rows - 1) + one.size(), kHatchPatternTextMax);
}

TEST(HatchPatternLine, StagedLinesKeepRadiansAndRefuseTooManyDashes) {
    const double dashes[9] = {1, -1, 1, -1, 1, -1, 1, -1, 1};
    VzHatchPatternLine line;
    // A marker value: a refused call must leave the caller's line untouched, which the check after
    // the two refusals relies on.
    line.dx = 42;
    EXPECT_FALSE(MakeHatchPatternLine(0.5, 0, 0, 0, 1, dashes, 9, line));
    // Null dashes are refused when the count is 2, while null with a count of 0 is accepted
    // elsewhere in these tests.
    EXPECT_FALSE(MakeHatchPatternLine(0.5, 0, 0, 0, 1, nullptr, 2, line));
    EXPECT_EQ(line.dx, 42);
    // Staging takes eight dashes, whereas parsed text keeps only six.
    ASSERT_TRUE(MakeHatchPatternLine(0.5, 0, 0, 0, 1, dashes, 8, line));
    EXPECT_EQ(line.angle, 0.5);
    EXPECT_EQ(line.patternLength, 8);
    std::vector<VzHatchPatternLine> parsed;
    // The same 0.5 is radians when staged but degrees in text, so here it becomes about 0.0087.
    ASSERT_TRUE(ParseHatchPatternText(u"0.5,0,0,0,1", parsed));
    EXPECT_NEAR(parsed[0].angle, 0.5 * pi / 180, 1e-17);
}

// An empty name counts as solid. The whole name is compared ignoring case and without trimming, so
// a leading blank or an extra letter makes it an ordinary name.
TEST(HatchPatternName, SolidNamesAndTheLengthKept) {
    for (const char16_t* name : {u"", u"SOLID", u"solid", u"SoLiD"}) EXPECT_TRUE(IsSolidPatternName(name));
    for (const char16_t* name : {u"SOLIDS", u" SOLID", u"NET"}) EXPECT_FALSE(IsSolidPatternName(name));
    const std::u16string longName(100, u'N');
    EXPECT_EQ(CutPatternName(longName).size(), kHatchPatternNameMax);
    EXPECT_EQ(CutPatternName(u"BRICK"), u"BRICK");
}

// Gives each test its own temporary folder, named after the test, and removes it with its files
// afterwards.
class HatchPatternFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("vz_pat_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::u16string Write(const std::string& name, const std::string& content) {
        // Binary mode keeps "\r\n" and "\n" as given on every platform. The temporary stream
        // closes at the end of this statement, so the file is complete before its path is
        // returned.
        std::ofstream(folder / name, std::ios::binary) << content;
        return FromUtf8((folder / name).string());
    }
    std::filesystem::path folder;
};

TEST_F(HatchPatternFileTest, FindsTheNamedPatternByTheHeaderRules) {
    const std::u16string path = Write("test.pat",
                                      "; comment\n"
                                      "*NOCOMMA\n0,0,0,0,1\n"
                                      "*Case,lower\n0,0,0,0,2\n"
                                      "*CASE,upper\n0,0,0,0,3\n; inside\n90,0,0,0,3\n\n45,0,0,0,9\n"
                                      "*NEXT,ends the one before\r\n0,0,0,0,4\r\n*LAST,x\n1,1,1,1,1");
    struct Case {
        const char* name;
        bool found;
        const char* text;
    };
    // Names match by exact case, and a header without a comma is not found. For CASE the comment
    // row is skipped and the blank line ends the pattern, leaving out the 45 row. NEXT shows
    // "\r\n" read as "\n", and LAST gains the line break its final row lacks.
    const Case cases[] = {
        {"NOCOMMA", false, ""},
        {"case", false, ""},
        {"Case", true, "0,0,0,0,2\n"},
        {"CASE", true, "0,0,0,0,3\n90,0,0,0,3\n"},
        {"NEXT", true, "0,0,0,0,4\n"},
        {"LAST", true, "1,1,1,1,1\n"},
        {"MISSING", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Old text shows that a failed read empties the output.
        std::u16string text = u"old";
        EXPECT_EQ(ReadHatchPatternFile(path, u"", U(c.name), text), c.found);
        EXPECT_EQ(text, U(c.text));
    }
}

TEST_F(HatchPatternFileTest, TakesABareNameFromTheEngineFolderAndRefusesBadFiles) {
    // B has a valid header, but its only row has too few fields, so the read itself fails.
    Write("mine.pat", "*A,a\n0,0,0,0,1\n*B,too short\n0\n");
    std::u16string text;
    const std::u16string engine = FromUtf8(folder.string());
    EXPECT_TRUE(ReadHatchPatternFile(u"mine.pat", engine, u"A", text));
    EXPECT_FALSE(ReadHatchPatternFile(u"mine.pat", engine, u"B", text));
    EXPECT_FALSE(ReadHatchPatternFile(u"none.pat", engine, u"A", text));
    EXPECT_FALSE(ReadHatchPatternFile(u"", engine, u"A", text));
    EXPECT_FALSE(ReadHatchPatternFile(engine, u"", u"A", text));  // a folder, not a file
    // A pattern longer than the text a caller holds is refused whole, not cut inside a line.
    std::string big = "*BIG,b\n";
    while (big.size() < kHatchPatternFileTextMax + 100) big += "0, 0,0, 0,1, 1,-1,1,-1,1,-1\n";
    Write("big.pat", big);
    text = u"old";
    EXPECT_FALSE(ReadHatchPatternFile(u"big.pat", engine, u"BIG", text));
    EXPECT_TRUE(text.empty());
}

TEST(HatchPatternFile, EveryPatternOfTheShippedFileReads) {
    const std::u16string path = FromUtf8(std::string(kVzTestSourceDir) + "/data/hatches.pat");
    std::ifstream in(std::string(kVzTestSourceDir) + "/data/hatches.pat");
    std::string row;
    int patterns = 0;
    while (std::getline(in, row)) {
        if (row.empty() || row[0] != '*') continue;
        // For "*LINE,x" the comma is at 5, so 4 characters are taken after the star.
        const std::string name = row.substr(1, row.find(',') - 1);
        SCOPED_TRACE(name);
        std::u16string text;
        ASSERT_TRUE(ReadHatchPatternFile(path, u"", U(name), text));
        std::vector<VzHatchPatternLine> lines;
        ASSERT_TRUE(ParseHatchPatternText(text, lines));
        ASSERT_FALSE(lines.empty());
        EXPECT_GT(HatchPatternExtent(lines), 0.0);
        // dy is the distance between neighbouring parallel lines; at 0 they would all fall on one
        // another.
        for (const VzHatchPatternLine& line : lines) EXPECT_NE(line.dy, 0.0);
        ++patterns;
    }
    // Without this count, a file that failed to open would skip the loop and let the test pass.
    EXPECT_GE(patterns, 10);
}

}  // namespace
