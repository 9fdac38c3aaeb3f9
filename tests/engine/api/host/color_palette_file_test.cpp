// Saving and loading the palette file: vzColorSavePalette and vzColorLoadPalette.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "file_test_util.h"

using namespace file_test;
namespace fs = std::filesystem;

namespace {

// The default palette file written by Python from the palette's own definition (basic colours, the DXF
// hue wheel by exact HSV arithmetic with its five exceptions, the greys), for an independent comparison.
constexpr char kPaletteScript[] = R"PY(
import sys
from fractions import Fraction as F
basic = [(0,0,0),(255,0,0),(255,255,0),(0,255,0),(0,255,255),(0,0,255),(255,0,255),(200,0,0),(152,152,152),(192,192,192)]
exc = {148:(0,51,76), 155:(78,114,153), 165:(78,95,153), 189:(37,38,76), 208:(37,0,76)}
vals = [255, 204, 153, 127, 76]
def wheel(i):
    h, k = divmod(i - 10, 10)
    v = F(vals[k // 2]); s = F(1) if k % 2 == 0 else F(1, 2)
    sector = F(15 * h, 60); n = int(sector); f = sector - n
    p = v * (1 - s); q = v * (1 - s * f); t = v * (1 - s * (1 - f))
    rgb = [(v,t,p),(q,v,p),(p,v,t),(p,q,v),(t,p,v),(v,p,q)][n]
    return tuple(int(c) for c in rgb)
def entry(i):
    if i < 10: return basic[i]
    if i >= 250: g = [51,91,132,173,214,255][i - 250]; return (g, g, g)
    return exc.get(i) or wheel(i)
lines = []
for i in range(256):
    if i == 0: lines.append("  0   0   0   0 ByBlock")
    elif i == 7: lines.append("  0   0   0   0 Foreground")
    else: lines.append("%3d %3d %3d %3d %d" % ((i,) + entry(i) + (i,)))
open(sys.argv[1], "wb").write(("\r\n".join(lines) + "\r\n").encode("ascii"))
)PY";

std::vector<int> Entry(int index) {
    int r = -1, g = -1, b = -1;
    vzColorGetPalette(index, &r, &g, &b);
    return {r, g, b};
}

// The shared text buffer as it stands (read without writing it).
std::u16string SharedBuffer() { return std::u16string(vzPropGetStr(nullptr, VZ_PROP_DRW_DESCR)); }

}  // namespace

TEST_F(HostTest, DefaultPaletteFileIsTheExpectedTextByteForByte) {
    const fs::path script = TempDir() / "palette.py";
    const fs::path expected = TempDir() / "expected.vzp";
    WriteBytes(script, kPaletteScript);
    const std::string command =
        std::string(VZ_TEST_SYSTEM_PYTHON) + " '" + script.string() + "' '" + expected.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);

    const fs::path saved = TempDir() / "default.vzp";
    ASSERT_EQ(vzColorSavePalette(U16(saved).c_str(), nullptr), 1);
    EXPECT_EQ(SharedBuffer(), U16(saved));
    const std::string bytes = ReadBytes(saved);
    EXPECT_EQ(bytes, ReadBytes(expected));
    EXPECT_EQ(bytes.substr(0, 25), "  0   0   0   0 ByBlock\r\n");
    EXPECT_NE(bytes.find("\r\n 10 255   0   0 10\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\n  0   0   0   0 Foreground\r\n  8 152 152 152 8\r\n"), std::string::npos);
}

TEST_F(HostTest, SavedPaletteLoadsBackAndDefaultRestoresIt) {
    vzColorSetPalette(1, 1, 2, 3);
    vzColorSetPalette(200, 9, 8, 7);
    vzColorSetPalette(255, 0, 0, 0);
    const fs::path path = TempDir() / "mine.vzp";
    ASSERT_EQ(vzColorSavePalette(U16(path).c_str(), nullptr), 1);

    ASSERT_EQ(vzColorLoadPalette(u"<default>", nullptr), 1);
    EXPECT_EQ(Entry(1), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(Entry(255), (std::vector<int>{255, 255, 255}));

    // A .tmq file reads the same way.
    const fs::path tmq = TempDir() / "mine.tmq";
    fs::copy_file(path, tmq);
    ASSERT_EQ(vzColorLoadPalette(U16(tmq).c_str(), nullptr), 1);
    EXPECT_EQ(SharedBuffer(), U16(tmq));
    EXPECT_EQ(Entry(1), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Entry(200), (std::vector<int>{9, 8, 7}));
    EXPECT_EQ(Entry(255), (std::vector<int>{0, 0, 0}));
    // Saved again, the same file.
    const fs::path again = TempDir() / "again.vzp";
    ASSERT_EQ(vzColorSavePalette(U16(again).c_str(), nullptr), 1);
    EXPECT_EQ(ReadBytes(again), ReadBytes(path));
}

TEST_F(HostTest, PaletteReaderTakesOnlyWellFormedLines) {
    std::string lines;
    lines += "12 300 0 0\n";              // channels modulo 256
    lines += "13\t-1  +2 3 trailing words 99 99\r\n";
    lines += "0 1 2 3\n";                 // ByBlock: ignored
    lines += "7 1 2 3\n";                 // foreground: ignored
    lines += "256 1 2 3\n";               // beyond the palette
    lines += "14 1 2\n";                  // three numbers only
    lines += "15,1,2,3\n";                // not separated by white space
    lines += "16 1 2 99999999999\n";      // beyond the integer range
    lines += "17 " + std::string(400, '1') + " 2 3\n";  // longer than any line the reader takes
    lines += "18 " + std::string(300, ' ') + "4 5 6\n"; // long, but within the bound
    for (int i = 0; i < 245; ++i)
        lines += "# filler\n";
    lines += "19 1 1 1\n";                // the 256th line
    lines += "20 1 1 1\n";                // the 257th line: not read
    lines += "21 1 1 1";                  // no line feed
    const fs::path path = TempDir() / "hand.vzp";
    WriteBytes(path, lines);

    const std::vector<int> before20 = Entry(20), before21 = Entry(21), before14 = Entry(14),
                           before15 = Entry(15), before16 = Entry(16), before17 = Entry(17);
    ASSERT_EQ(vzColorLoadPalette(U16(path).c_str(), nullptr), 1);
    EXPECT_EQ(Entry(12), (std::vector<int>{44, 0, 0}));
    EXPECT_EQ(Entry(13), (std::vector<int>{255, 2, 3}));
    EXPECT_EQ(Entry(1), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(Entry(14), before14);
    EXPECT_EQ(Entry(15), before15);
    EXPECT_EQ(Entry(16), before16);
    EXPECT_EQ(Entry(17), before17);
    EXPECT_EQ(Entry(18), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(Entry(19), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(Entry(20), before20);
    EXPECT_EQ(Entry(21), before21);
    EXPECT_EQ(Entry(0), (std::vector<int>{0, 0, 0}));  // still not readable
}

TEST_F(HostTest, PaletteFileFailuresLeaveAnEmptyResultText) {
    vzColorSetPalette(30, 1, 2, 3);
    // The word default with a capital letter is a file name like any other.
    EXPECT_EQ(vzColorLoadPalette(u"<Default>", nullptr), 0);
    EXPECT_EQ(SharedBuffer(), u"");
    EXPECT_EQ(Entry(30), (std::vector<int>{1, 2, 3}));
    // An empty name would open a file dialog: answered as cancelled.
    EXPECT_EQ(vzColorLoadPalette(u"", nullptr), 0);
    EXPECT_EQ(vzColorLoadPalette(nullptr, nullptr), 0);
    EXPECT_EQ(vzColorSavePalette(u"", nullptr), 0);
    EXPECT_EQ(vzColorSavePalette(nullptr, nullptr), 0);
    EXPECT_EQ(vzColorLoadPalette(U16(TempDir() / "missing.vzp").c_str(), nullptr), 0);
    EXPECT_EQ(vzColorLoadPalette(U16(TempDir()).c_str(), nullptr), 0);  // a folder
    EXPECT_EQ(vzColorSavePalette(U16(TempDir() / "no" / "x.vzp").c_str(), nullptr), 0);
    EXPECT_EQ(SharedBuffer(), u"");
    EXPECT_FALSE(fs::exists(TempDir() / "no"));
    // A folder in the way of the file: refused, the folder stays.
    fs::create_directory(TempDir() / "taken.vzp");
    EXPECT_EQ(vzColorSavePalette(U16(TempDir() / "taken.vzp").c_str(), nullptr), 0);
    EXPECT_TRUE(fs::is_directory(TempDir() / "taken.vzp"));
    EXPECT_EQ(Entry(30), (std::vector<int>{1, 2, 3}));
}
