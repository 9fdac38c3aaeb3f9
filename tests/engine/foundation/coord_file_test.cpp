// Reading coordinate text files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/coord_file.h"
#include "foundation/text_file.h"
#include "foundation/utf_convert.h"
#include "support/scratch_path.h"

TEST(CoordFileTest, NumbersAreRunsOfDigitsPointsAndMinus) {
    const auto pts = ParseCoordText("A-1;2.5;3\n7,8\n9\n--,.\n1-2 3.4.5\n");
    ASSERT_EQ(pts.size(), 4u);
    EXPECT_EQ(pts[0].x, -1.0);
    EXPECT_EQ(pts[0].y, 2.5);
    EXPECT_EQ(pts[0].z, 3.0);
    EXPECT_EQ(pts[1].z, 0.0);
    // Runs that do not read as numbers count as 0; a run reads as far as it is a number.
    EXPECT_EQ(pts[2].x, 0.0);
    EXPECT_EQ(pts[2].y, 0.0);
    EXPECT_EQ(pts[3].x, 1.0);
    EXPECT_EQ(pts[3].y, 3.4);
}

TEST(CoordFileTest, LongLinesAreReadInPiecesAndLongNumbersEndTheReading) {
    // 254 characters make one piece; the rest of the line is read as a line of its own.
    const std::string line = "1 2" + std::string(251, ' ') + "3 4\n";
    auto pts = ParseCoordText(line);
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[1].x, 3.0);
    EXPECT_EQ(pts[1].y, 4.0);
    pts = ParseCoordText("1 2\n5 1234567890123456\n3 4\n");
    ASSERT_EQ(pts.size(), 1u);
    EXPECT_TRUE(ParseCoordText("").empty());
    std::vector<VzCoordPoint> out{{1, 1, 1}};
    EXPECT_EQ(ReadCoordFile(u"/nonexistent/coords.txt", out), 0u);
    EXPECT_TRUE(out.empty());
}

namespace coord_file_test {

struct LineCase {
    const char* text;
    size_t points;
    VzCoordPoint first;
};

TEST(CoordFileTest, LabelsUnitsAndSeparators) {
    const std::vector<LineCase> cases = {
        {"10.5;20.25;3\n", 1, {10.5, 20.25, 3}},
        {"P1 100 200\n", 1, {1, 100, 200}},        // the digit of the label is a number
        {"X=1.5 Y=2.5\r\n", 1, {1.5, 2.5, 0}},
        {"1e5,2\n", 1, {1, 5, 2}},                 // 'e' separates
        {"+4\t-7.5\n", 1, {4, -7.5, 0}},
        {"Station A\n7\n", 0, {}},                 // letters only, one number only
        {"1 2 3 4 5 6\n", 1, {1, 2, 3}},           // numbers after the third are not used
        // ... but a too long one ends the reading all the same
        {"1 2\n3 4 5 1234567890123456\n6 7\n", 1, {1, 2, 0}},
        {"999999999999999 -99999999999999\n", 1, {999999999999999.0, -99999999999999.0, 0}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto pts = ParseCoordText(c.text);
        ASSERT_EQ(pts.size(), c.points);
        if (c.points == 0)
            continue;
        EXPECT_EQ(pts[0].x, c.first.x);
        EXPECT_EQ(pts[0].y, c.first.y);
        EXPECT_EQ(pts[0].z, c.first.z);
    }
}

TEST(CoordFileTest, BinaryUnicodeAndHugeFiles) {
    namespace fs = std::filesystem;
    const fs::path path = ScratchPath("coords.txt");
    const std::u16string name = FromUtf8(path.string());
    std::vector<VzCoordPoint> out;

    // Binary bytes (every value 0..255, zeros included) separate numbers; nothing is read past the data.
    std::string binary;
    for (int round = 0; round < 64; ++round)
        for (int b = 0; b < 256; ++b)
            binary.push_back(char((b * 37 + round) & 0xFF));
    std::ofstream(path, std::ios::binary) << binary;
    const size_t fromBinary = ReadCoordFile(name, out);
    EXPECT_EQ(fromBinary, ParseCoordText(binary).size());

    // A file that "Unicode" editors save: UTF-16 with its byte order mark, little- and big-endian.
    for (bool little : {true, false}) {
        const std::u16string text = u"P1;10.5;20.25\r\nP2;\u00B0 11;22\r\n";
        std::string bytes = little ? std::string("\xFF\xFE") : std::string("\xFE\xFF");
        for (char16_t c : text) {
            const char lo = char(c & 0xFF), hi = char(c >> 8);
            bytes += little ? std::string{lo, hi} : std::string{hi, lo};
        }
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        ASSERT_EQ(ReadCoordFile(name, out), 2u) << little;
        EXPECT_EQ(out[0].x, 1.0);
        EXPECT_EQ(out[0].y, 10.5);
        EXPECT_EQ(out[0].z, 20.25);
        EXPECT_EQ(out[1].y, 11.0);
    }

    // Four million lines read in one pass.
    std::string many;
    many.reserve(4'000'000 * 4);
    for (int i = 0; i < 4'000'000; ++i)
        many += "1 2\n";
    EXPECT_EQ(ParseCoordText(many).size(), 4'000'000u);

    // A file above the text-file limit is refused without being read (a sparse file of zeros).
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "1 2\n";
    }
    fs::resize_file(path, kMaxTextFileBytes + 1);
    out = {{1, 1, 1}};
    EXPECT_EQ(ReadCoordFile(name, out), 0u);
    EXPECT_TRUE(out.empty());
    fs::remove(path);
}

}  // namespace coord_file_test
