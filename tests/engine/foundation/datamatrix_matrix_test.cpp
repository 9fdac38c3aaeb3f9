/*
 * Checks the Data Matrix encoder in three ways: against tables of expected encodation, symbol size
 * and pads; against the fixed border pattern of a symbol; and against outside programs. Texts are
 * built by small repeat and range helpers and encoded into a matrix, which is then inspected
 * directly, drawn as PNG files for barcode readers, or compared row by row with what zint makes of
 * the same text. Reader results and expected texts are both held as hex of the UTF-8 bytes, in
 * lists that share one index per symbol. The tests that need dmtxread or zint fail, rather than
 * skip, when the tool is not installed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/barcode_matrix_readers.h"
#include "foundation/barcode/barcode_matrix.h"
#include "foundation/utf_convert.h"

namespace {

using namespace barcode_readers;

// Drops the encoder's return value, so a caller that needs a symbol has to look at errorCode: 0 is
// success, 3 is a text that does not fit.
VzBarcodeMatrix EncodeDm(std::u16string_view text, bool rectangular)
{
    VzBarcodeMatrix m;
    EncodeDataMatrix(text, rectangular, false, m);
    return m;
}

// Appends whole units until the text is long enough, then cuts it to exactly length UTF-16 units:
// "AB!CD" at 7 gives "AB!CDAB". The unit must not be empty unless length is 0, or the loop would
// not end.
std::u16string DmRepeat(std::u16string_view unit, size_t length)
{
    std::u16string text;
    while (text.size() < length)
        text += unit;
    text.resize(length);
    return text;
}

// Both ends are included. The last character must be below 0xFFFF, because c would otherwise wrap
// to 0 and never pass it.
std::u16string DmCharacters(char16_t first, char16_t last)
{
    std::u16string text;
    for (char16_t c = first; c <= last; ++c)
        text.push_back(c);
    return text;
}

// Enough for EDIFACT to win: upper-case letters among punctuation that C40 shifts.
const std::u16string kDmEdifactUnit = u"A.B-C/D:E;F<G>H?I@J[K]L^M_N";

// When fits is false the test stops at the error code and the empty module list, so the fields
// after it are just zeros in those rows.
struct DmSizeCase {
    std::u16string text;
    bool rectangular;
    bool fits;
    int64_t mode;
    int rows;
    int columns;
    int64_t pads;
};

TEST(DataMatrixMatrix, EncodationSymbolAndPads)
{
    // Modes seen here: 1 bytes, 2 ASCII, 3 C40, 4 TEXT, 5 EDIFACT. Pads are the symbol's data
    // codewords less those used. The 11 EDIFACT characters take a latch, six codewords for the
    // first eight, and three for the other three with the unlatch: 10 of the 12 in 16 x 16, so 2
    // pads. At the upper limit, 2609 digits need 1305 codewords, one too many; 650 "é" and an "a"
    // make 1301 bytes, which with the latch and a two-codeword length fill all 1304.
    const std::vector<DmSizeCase> cases = {
        {u"123456", false, true, 2, 10, 10, 0},  // 142, 164, 186
        {u"A", false, true, 2, 10, 10, 2},       // 66 and two pads
        {u"ABC", false, true, 2, 10, 10, 0},     // 24 bits in ASCII and in C40: ASCII
        {u"abcdef", false, true, 4, 12, 12, 0},  // TEXT: latch and two pairs, no unlatch
        {u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", false, true, 3, 20, 20, 2},
        {u"hello\ttab", false, true, 2, 16, 16, 3},
        {kDmEdifactUnit.substr(0, 11), false, true, 5, 16, 16, 2},
        {u"éa", false, true, 1, 12, 12, 0},  // latch, length, three bytes
        {u"aé", false, true, 1, 12, 12, 0},
        // 132 x 132 holds 1304 data codewords: 2608 digits, or 1301 bytes after latch and length.
        {DmRepeat(u"0123456789", 2608), false, true, 2, 132, 132, 0},
        {DmRepeat(u"0123456789", 2609), false, false, 0, 0, 0, 0},
        {DmRepeat(u"0123456789", 2700), false, false, 0, 0, 0, 0},
        {DmRepeat(u"é", 650) + u"a", false, true, 1, 132, 132, 0},
        {DmRepeat(u"é", 651), false, false, 0, 0, 0, 0},
        // Rectangular symbols end at 16 x 48 (49 data codewords).
        {DmRepeat(u"0123456789", 60), true, true, 2, 16, 36, 2},
        {DmRepeat(u"0123456789", 98), true, true, 2, 16, 48, 0},
        {DmRepeat(u"0123456789", 99), true, false, 0, 0, 0, 0},
        {u"123456", true, true, 2, 8, 18, 2},
    };
    for (const DmSizeCase& c : cases) {
        SCOPED_TRACE(ToUtf8(c.text).substr(0, 30) + " length " + std::to_string(c.text.size()) +
                     (c.rectangular ? " rectangular" : " square"));
        VzBarcodeMatrix m;
        EXPECT_EQ(EncodeDataMatrix(c.text, c.rectangular, false, m), c.fits);
        if (!c.fits) {
            EXPECT_EQ(m.errorCode, 3);
            EXPECT_TRUE(m.dark.empty());
            continue;
        }
        EXPECT_EQ(m.errorCode, 0);
        EXPECT_EQ(m.dataMode, c.mode);
        EXPECT_EQ(m.rows, c.rows);
        EXPECT_EQ(m.columns, c.columns);
        EXPECT_EQ(m.padCodewords, c.pads);
        EXPECT_EQ(m.freeBits, 8 * c.pads);
        EXPECT_EQ(m.dark.size(), static_cast<size_t>(c.rows) * static_cast<size_t>(c.columns));
    }
}

TEST(DataMatrixMatrix, VersionIsTheIndexOfTheSizeInItsShape)
{
    // Versions count from 1 separately for squares and rectangles, so 1 means 10 x 10 in one shape
    // and 8 x 18 in the other.
    EXPECT_EQ(EncodeDm(u"1", false).version, 1);
    EXPECT_EQ(EncodeDm(DmRepeat(u"0123456789", 2608), false).version, 23);
    EXPECT_EQ(EncodeDm(u"1", true).version, 1);
    EXPECT_EQ(EncodeDm(DmRepeat(u"0123456789", 98), true).version, 6);
}

TEST(DataMatrixMatrix, SizeModeGivesTheSymbolSizeWithoutModules)
{
    VzBarcodeMatrix m;
    // 60 digits pack into 30 codewords, which need 16 x 36, the fifth rectangle. The 100 digits
    // below need 50, one more than the largest rectangle holds.
    EXPECT_TRUE(EncodeDataMatrix(DmRepeat(u"0123456789", 60), true, true, m));
    EXPECT_EQ(m.rows, 16);
    EXPECT_EQ(m.columns, 36);
    EXPECT_EQ(m.version, 5);
    EXPECT_TRUE(m.dark.empty());
    EXPECT_FALSE(EncodeDataMatrix(DmRepeat(u"0123456789", 100), true, true, m));
    EXPECT_EQ(m.errorCode, 3);
}

TEST(DataMatrixMatrix, FinderAndClockPatternsFrameEveryRegion)
{
    // 32 x 32: four regions of 14 x 14, each with a solid left and bottom edge and alternating top and right.
    const VzBarcodeMatrix m = EncodeDm(DmRepeat(u"0123456789", 100), false);
    ASSERT_EQ(m.columns, 32);
    for (int band = 0; band < 2; ++band)
        for (int k = 0; k < 32; ++k) {
            // Dark takes the column first, then the row. Regions are 16 modules wide with their
            // borders, so left edges lie in columns 0 and 16 and bottom edges in rows 15 and 31.
            EXPECT_TRUE(m.Dark(band * 16, k));
            EXPECT_TRUE(m.Dark(k, band * 16 + 15));
            EXPECT_EQ(m.Dark(band * 16 + 15, k), k % 2 == 1) << band << " " << k;
            // The corners belong to the left and right edges, which the checks above already
            // cover.
            if (k % 16 != 0 && k % 16 != 15)
                EXPECT_EQ(m.Dark(k, band * 16), k % 2 == 0) << band << " " << k;
        }
}

struct DmReadCase {
    std::u16string text;
    bool rectangular;
};

std::vector<DmReadCase> DmReadCases()
{
    std::vector<DmReadCase> cases;
    for (bool rectangular : {false, true}) {
        cases.push_back({u"0123456789", rectangular});
        cases.push_back({u"HELLO WORLD", rectangular});
        cases.push_back({u"hello world", rectangular});
        cases.push_back({u"Hello, World!", rectangular});
        cases.push_back({u"Façade 12,5 m²", rectangular});
        cases.push_back({kDmEdifactUnit.substr(0, 20), rectangular});
    }
    cases.push_back({DmCharacters(1, 127), false});
    cases.push_back({DmCharacters(128, 255), false});
    cases.push_back({u"Façade nord — 12,5 m² à Besançon, 東京 \U0001F600", false});
    cases.push_back({DmRepeat(u"0123456789", 2608), false});
    cases.push_back({DmRepeat(u"é", 650) + u"a", false});
    cases.push_back({DmRepeat(u"0123456789", 98), true});
    // Every end of data of C40, TEXT and EDIFACT: one, two or three values or characters left over, with
    // none, one, two or more codewords of the symbol to spare.
    for (size_t length = 1; length <= 12; ++length) {
        // Four EDIFACT characters fill three codewords and three C40 or TEXT values fill two, so a
        // run of twelve lengths meets each remainder several times. The "!" costs C40 a shift
        // value as well, which moves the remainders against the character count.
        cases.push_back({kDmEdifactUnit.substr(0, length), false});
        cases.push_back({kDmEdifactUnit.substr(0, length), true});
        cases.push_back({DmRepeat(u"ABCDEFGHIJ", length + 2), length % 2 == 0});
        cases.push_back({DmRepeat(u"abcdefghij", length + 2), length % 2 == 1});
        cases.push_back({DmRepeat(u"AB!CD", length + 2), length % 2 == 0});
    }
    return cases;
}

// dmtxread's reading of each image; its finder sometimes misses a symbol at one scale that it reads at
// another, so a symbol it does not read is drawn again at other scales.
std::vector<std::string> DmtxRead(const std::vector<VzBarcodeMatrix>& symbols, const std::vector<std::string>& want,
                                  const ScratchFolder& folder)
{
    // "-" equals no expected hex text, so the first round takes in every symbol.
    std::vector<std::string> read(symbols.size(), "-");
    for (int pixels : {4, 3, 5}) {
        std::vector<std::string> paths;
        std::vector<size_t> pending;
        for (size_t i = 0; i < symbols.size(); ++i) {
            if (read[i] == want[i])
                continue;
            paths.push_back(folder.File("dmtx" + std::to_string(pixels) + "_" + std::to_string(i) + ".png"));
            WriteMatrixPng(symbols[i], paths.back(), pixels, 2);
            // Keeps the symbol's index for each path, since from the second scale on the list of
            // images has gaps and attempt[k] no longer belongs to symbol k.
            pending.push_back(i);
        }
        if (pending.empty())
            break;
        const std::vector<std::string> attempt = ToolRead("dmtxread -N1", paths, false);
        for (size_t k = 0; k < pending.size(); ++k)
            read[pending[k]] = attempt[k];
    }
    return read;
}

TEST(DataMatrixMatrix, ReadersDecodeEverySymbol)
{
    if (!ToolAvailable("dmtxread"))
        GTEST_FAIL() << "dmtxread (dmtx-utils) is not installed";
    const bool zxing = ZxingAvailable();  // a second reader where it is installed
    const std::vector<DmReadCase> cases = DmReadCases();
    ScratchFolder folder;
    std::vector<VzBarcodeMatrix> symbols;
    std::vector<std::string> want;
    std::vector<std::string> paths;
    for (size_t i = 0; i < cases.size(); ++i) {
        symbols.push_back(EncodeDm(cases[i].text, cases[i].rectangular));
        // Stops the whole test, so that symbols, want and paths stay in step with cases.
        ASSERT_EQ(symbols.back().errorCode, 0) << i;
        want.push_back(HexOf(ToUtf8(cases[i].text)));
        paths.push_back(folder.File("symbol" + std::to_string(i) + ".png"));
        ASSERT_TRUE(WriteMatrixPng(symbols.back(), paths.back(), 4, 2));
    }
    // Without zxing the expected texts stand in for its readings, and its comparison below passes
    // trivially.
    const std::vector<std::string> zxingRead = zxing ? ZxingRead(paths) : want;
    const std::vector<std::string> dmtxRead = DmtxRead(symbols, want, folder);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i) + ": " + ToUtf8(cases[i].text).substr(0, 40) +
                     (cases[i].rectangular ? " rectangular" : " square"));
        EXPECT_EQ(zxingRead[i], want[i]) << "zxing-cpp";
        EXPECT_EQ(dmtxRead[i], want[i]) << "dmtxread";
    }
}

TEST(DataMatrixMatrix, ModulePatternsEqualZint)
{
    if (!ToolAvailable("zint"))
        GTEST_FAIL() << "zint is not installed";
    // Texts that zint encodes in the same encodation and size.
    const std::vector<DmReadCase> cases = {
        {u"123456", false},
        {u"123456", true},
        {u"A", false},
        {u"A", true},
        {u"ABC", false},
        {u"abcdef", false},
        {u"abcdef", true},
        {u"Hello, World!", true},
        {u"hello\ttab", true},
        {u"ABC-DEF.GHI/JKL", false},
        {u"ABC-DEF.GHI/JKL", true},
        {u"A1B2C3D4", false},
        {DmRepeat(u"0123456789", 30), false},
        {DmRepeat(u"0123456789", 30), true},
        {DmRepeat(u"0123456789", 98), true},
        {DmRepeat(u"abcdefghij ", 330), false},
        {DmRepeat(u"0123456789", 1000), false},  // 88 x 88, four blocks
        {DmRepeat(u"0123456789", 2600), false},  // 132 x 132, eight blocks
    };
    for (const DmReadCase& c : cases) {
        SCOPED_TRACE(ToUtf8(c.text).substr(0, 30) + " length " + std::to_string(c.text.size()) +
                     (c.rectangular ? " rectangular" : " square"));
        const VzBarcodeMatrix m = EncodeDm(c.text, c.rectangular);
        ASSERT_EQ(m.errorCode, 0);
        // zint numbers the square sizes 1 to 24 and the rectangles after them, so rectangle 6, 16
        // x 48, is its 30. Fixing the size makes both programs fill the same symbol.
        const int zintVersion = static_cast<int>(m.version) + (c.rectangular ? 24 : 0);
        EXPECT_EQ(MatrixRows(m), ZintDataMatrixRows(ToUtf8(c.text), zintVersion, m.columns));
    }
}

}  // namespace
