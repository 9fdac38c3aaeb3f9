// Replacing a polyline's vertices from a coordinate text file.

#include <filesystem>
#include <fstream>
#include <string>

#include "pline_test_util.h"
#include "file_test_util.h"

namespace {

using file_test::U16;

std::filesystem::path WriteFile(const std::filesystem::path& dir, const std::string& name, const std::string& text) {
    const std::filesystem::path file = dir / name;
    std::ofstream out(file, std::ios::binary);
    out << text;
    return file;
}

}  // namespace

TEST_F(HostTest, PlineFromFileReadsCoordinateLines) {
    HANDLE pl = MakePline(model, {{0, 0}, {1, 1}, {2, 0}}, true);
    // Separators of every kind, a label before the numbers, a z value, CR LF and bare CR line ends, a
    // line of one number (skipped) and a last line without a line end.
    const std::string text =
        "P1; 100.5; -20.25\r\n"
        "only 7\r\n"
        "\r\n"
        "x=3 y=4 z=5 w=6\r"
        "-.5,\t.25\n"
        "12 13";
    const auto file = WriteFile(TempDir(), "pts.txt", text);
    ASSERT_EQ(vzPlineFromFile(pl, U16(file).c_str()), 1);
    const std::vector<PlinePt> pts = VertexPoints(pl);
    // The first number of "P1" counts: the label's digit is a number.
    const std::vector<PlinePt> expect{{1, 100.5}, {3, 4}, {-0.5, 0.25}, {12, 13}};
    ASSERT_EQ(pts.size(), expect.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        EXPECT_EQ(pts[i].x, expect[i].x) << i;
        EXPECT_EQ(pts[i].y, expect[i].y) << i;
    }
    // The closed flag stays as it was.
    EXPECT_EQ(vzPropGetBool(pl, VZ_PROP_PLINE_CLOSED), 1);
}

TEST_F(HostTest, PlineFromFileNeedsTwoPointsAndStopsAtLongNumbers) {
    HANDLE pl = MakePline(model, {{0, 0}, {1, 1}, {2, 0}});
    struct Case {
        std::string text;
        int result;
        size_t vertices;
    };
    const Case cases[] = {
        {"", 0, 3},
        {"1 2\n", 0, 3},
        {"a b c\nd e f\n", 0, 3},
        // A number of 16 characters ends the reading: only the line before it counts.
        {"1 2\n1234567890.123456 5\n3 4\n", 0, 3},
        // 15 characters are still a number.
        {"1 2\n1234567890.1234 5\n3 4\n", 1, 3},
        {"1 2\n3 4\n1234567890123456 5\n7 8\n", 1, 2},
    };
    int n = 0;
    for (const Case& c : cases) {
        const auto file = WriteFile(TempDir(), "c" + std::to_string(n++) + ".txt", c.text);
        EXPECT_EQ(vzPlineFromFile(pl, U16(file).c_str()), c.result) << c.text;
        EXPECT_EQ(vzPropGetInt(pl, VZ_PROP_PLINE_NVERS), static_cast<int>(c.vertices)) << c.text;
    }
    EXPECT_EQ(vzPlineFromFile(pl, u"/nonexistent/folder/pts.txt"), 0);
    EXPECT_EQ(vzPlineFromFile(pl, nullptr), 0);
    const auto file = WriteFile(TempDir(), "ok.txt", "1 2\n3 4\n");
    EXPECT_EQ(vzPlineFromFile(model, U16(file).c_str()), 0);
    EXPECT_EQ(vzPlineFromFile(nullptr, U16(file).c_str()), 0);
}
