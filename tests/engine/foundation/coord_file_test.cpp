// Reading coordinate text files.

#include <gtest/gtest.h>

#include <string>

#include "foundation/coord_file.h"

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
