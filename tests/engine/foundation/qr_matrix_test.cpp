#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/barcode_matrix_readers.h"
#include "foundation/barcode/barcode_matrix.h"
#include "foundation/barcode/qr_common.h"
#include "foundation/utf_convert.h"

namespace {

using namespace barcode_readers;

VzBarcodeMatrix EncodeQr(std::u16string_view text, int64_t level, int64_t mask = -1, bool micro = false)
{
    VzBarcodeMatrix m;
    EncodeQrMatrix(text, level, mask, micro, m);
    return m;
}

std::u16string QrRepeat(std::u16string_view unit, size_t length)
{
    std::u16string text;
    while (text.size() < length)
        text += unit;
    text.resize(length);
    return text;
}

// Every character from 1 to 255, which byte mode carries as UTF-8.
std::u16string QrCharacterRange()
{
    std::u16string text;
    for (char16_t c = 1; c <= 255; ++c)
        text.push_back(c);
    return text;
}

const std::u16string kQrUtf8Text = u"Façade nord — 12,5 m² à Besançon, 東京 \U0001F600";

struct QrSizeCase {
    std::u16string text;
    int64_t level;
    bool micro;
    bool fits;
    int64_t version;
    int64_t mode;
    int64_t levelUsed;
};

TEST(QrMatrix, SmallestSymbolModeAndLevel)
{
    const std::vector<QrSizeCase> cases = {
        {QrRepeat(u"0123456789", 41), 0, false, true, 1, 1, 0},
        {QrRepeat(u"0123456789", 42), 0, false, true, 2, 1, 0},
        {u"HELLO WORLD", 1, false, true, 1, 2, 1},
        {u"hello world", 1, false, true, 1, 4, 1},
        {u"façade", 1, false, true, 1, 4, 1},
        {u"façade", 7, false, true, 1, 4, 0},  // a level outside 0..3 is taken as L
        // Version 40 holds 7089 digits, 4296 alphanumeric characters or 2953 bytes at L; 3057 digits at H.
        {QrRepeat(u"0123456789", 7089), 0, false, true, 40, 1, 0},
        {QrRepeat(u"0123456789", 7090), 0, false, false, 0, 1, 0},
        {QrRepeat(u"HELLO WORLD", 4296), 0, false, true, 40, 2, 0},
        {QrRepeat(u"HELLO WORLD", 4297), 0, false, false, 0, 2, 0},
        {QrRepeat(u"hello world", 2953), 0, false, true, 40, 4, 0},
        {QrRepeat(u"hello world", 2954), 0, false, false, 0, 4, 0},
        {QrRepeat(u"0123456789", 3057), 3, false, true, 40, 1, 3},
        {QrRepeat(u"0123456789", 3058), 3, false, false, 0, 1, 3},
        // 500 accented letters are 1000 bytes, beyond an 8-bit count: version 22 with its 16-bit count.
        {QrRepeat(u"é", 500), 0, false, true, 22, 4, 0},
        // Micro QR: H becomes Q; a text too long at the level is tried at the lower levels down to L.
        {u"123", 3, true, true, 4, 1, 2},
        {QrRepeat(u"0123456789", 31), 2, true, true, 4, 1, 0},
        {QrRepeat(u"0123456789", 5), 0, true, true, 1, 1, 0},
        {QrRepeat(u"0123456789", 6), 0, true, true, 2, 1, 0},
        {QrRepeat(u"0123456789", 35), 0, true, true, 4, 1, 0},
        {QrRepeat(u"0123456789", 36), 2, true, false, 0, 1, 0},
        {QrRepeat(u"HELLO", 21), 0, true, true, 4, 2, 0},
        {QrRepeat(u"HELLO", 22), 0, true, false, 0, 2, 0},
        {QrRepeat(u"hello", 15), 1, true, true, 4, 4, 0},
        {QrRepeat(u"hello", 16), 0, true, false, 0, 4, 0},
    };
    for (const QrSizeCase& c : cases) {
        SCOPED_TRACE(ToUtf8(c.text).substr(0, 40) + " length " + std::to_string(c.text.size()) + " level " +
                     std::to_string(c.level) + (c.micro ? " micro" : ""));
        VzBarcodeMatrix m;
        EXPECT_EQ(EncodeQrMatrix(c.text, c.level, -1, c.micro, m), c.fits);
        EXPECT_EQ(m.ecLevel, c.levelUsed);
        if (!c.fits) {
            EXPECT_EQ(m.errorCode, 3);
            EXPECT_TRUE(m.dark.empty());
            continue;
        }
        EXPECT_EQ(m.errorCode, 0);
        EXPECT_EQ(m.version, c.version);
        EXPECT_EQ(m.dataMode, c.mode);
        const int side = c.micro ? 2 * static_cast<int>(c.version) + 9 : 4 * static_cast<int>(c.version) + 17;
        EXPECT_EQ(m.columns, side);
        EXPECT_EQ(m.rows, side);
        EXPECT_EQ(m.dark.size(), static_cast<size_t>(side) * side);
    }
}

TEST(QrMatrix, PadCodewordsAndFreeBits)
{
    // Version 1 at M holds 16 data codewords. "façade" is seven bytes (ç takes two): 4 + 8 + 56 bits and
    // the 4-bit terminator make 9 codewords, so 7 pads and 128 - 72 free bits.
    VzBarcodeMatrix m = EncodeQr(u"façade", 1);
    EXPECT_EQ(m.padCodewords, 7);
    EXPECT_EQ(m.freeBits, 56);
    // 41 digits fill version 1 at L exactly (4 + 10 + 137 bits of 152, no room for pads).
    m = EncodeQr(QrRepeat(u"0123456789", 41), 0);
    EXPECT_EQ(m.padCodewords, 0);
    EXPECT_EQ(m.freeBits, 0);
    // Micro QR M1: five digits fill its 20 data bits; one digit leaves the 4-bit codeword as padding.
    m = EncodeQr(u"12345", 0, -1, true);
    EXPECT_EQ(m.padCodewords, 0);
    EXPECT_EQ(m.freeBits, 0);
    m = EncodeQr(u"1", 0, -1, true);
    EXPECT_EQ(m.version, 1);
    EXPECT_EQ(m.padCodewords, 1);   // 3 + 4 bits and a 3-bit terminator fill two codewords
    EXPECT_EQ(m.freeBits, 10);
}

TEST(QrMatrix, RequestedMaskIsUsedOnlyWhenItIsAMask)
{
    const std::u16string text = u"Relevé de façade";
    const VzBarcodeMatrix chosen = EncodeQr(text, 1, -1);
    for (int64_t mask = 0; mask < 8; ++mask)
        EXPECT_EQ(EncodeQr(text, 1, mask).mask, mask);
    const VzBarcodeMatrix nine = EncodeQr(text, 1, 9);
    EXPECT_EQ(nine.mask, chosen.mask);
    EXPECT_EQ(nine.dark, chosen.dark);
    EXPECT_EQ(EncodeQr(text, 1, chosen.mask).dark, chosen.dark);
    EXPECT_NE(EncodeQr(text, 1, (chosen.mask + 1) % 8).dark, chosen.dark);
    // Micro QR chooses its mask by its own score, whatever is requested.
    EXPECT_EQ(EncodeQr(u"HELLO", 0, 3, true).dark, EncodeQr(u"HELLO", 0, -1, true).dark);
}

struct QrReadCase {
    std::u16string text;
    int64_t level;
    bool micro;
};

std::vector<QrReadCase> QrReadCases()
{
    std::vector<QrReadCase> cases;
    for (int64_t level = 0; level < 4; ++level) {
        cases.push_back({u"0123456789", level, false});
        cases.push_back({u"HELLO WORLD $%*+-./:", level, false});
        cases.push_back({u"Hello, world!", level, false});
        cases.push_back({kQrUtf8Text, level, false});
        cases.push_back({QrCharacterRange(), level, false});
    }
    cases.push_back({QrRepeat(u"0123456789", 7089), 0, false});
    cases.push_back({QrRepeat(u"HELLO WORLD", 4296), 0, false});
    cases.push_back({QrRepeat(u"hello world", 2953), 0, false});
    cases.push_back({QrRepeat(u"0123456789", 3057), 3, false});
    cases.push_back({QrRepeat(u"0123456789", 5), 0, true});
    cases.push_back({QrRepeat(u"0123456789", 10), 0, true});
    cases.push_back({QrRepeat(u"0123456789", 23), 0, true});
    cases.push_back({QrRepeat(u"0123456789", 35), 0, true});
    cases.push_back({QrRepeat(u"0123456789", 21), 2, true});
    cases.push_back({QrRepeat(u"HELLO", 6), 0, true});
    cases.push_back({QrRepeat(u"HELLO", 11), 1, true});
    cases.push_back({QrRepeat(u"HELLO", 21), 0, true});
    cases.push_back({u"façade", 1, true});
    cases.push_back({QrRepeat(u"hello", 15), 0, true});
    cases.push_back({QrRepeat(u"hello", 9), 2, true});
    return cases;
}

TEST(QrMatrix, ReadersDecodeEverySymbol)
{
    if (!ZxingAvailable())
        GTEST_FAIL() << "zxing-cpp's Python module (python3-zxing-cpp) is not installed";
    const bool zbar = ToolAvailable("zbarimg");
    const std::vector<QrReadCase> cases = QrReadCases();
    ScratchFolder folder;
    std::vector<std::string> paths;
    for (size_t i = 0; i < cases.size(); ++i) {
        const VzBarcodeMatrix m = EncodeQr(cases[i].text, cases[i].level, -1, cases[i].micro);
        ASSERT_EQ(m.errorCode, 0) << i;
        paths.push_back(folder.File("symbol" + std::to_string(i) + ".png"));
        ASSERT_TRUE(WriteMatrixPng(m, paths.back(), 3, 4));
    }
    const std::vector<std::string> read = ZxingRead(paths);
    std::vector<std::string> qrPaths;
    for (size_t i = 0; i < cases.size(); ++i)
        if (!cases[i].micro)
            qrPaths.push_back(paths[i]);
    const std::vector<std::string> zbarRead = zbar ? ToolRead("zbarimg -q --raw -Sbinary", qrPaths, true)
                                                   : std::vector<std::string>(qrPaths.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i) + ": " + ToUtf8(cases[i].text).substr(0, 40));
        const std::string expected = HexOf(ToUtf8(cases[i].text));
        EXPECT_EQ(read[i], expected) << "zxing-cpp";
        if (zbar && !cases[i].micro)
            EXPECT_EQ(zbarRead[i], expected) << "zbarimg";  // the QR cases come first
    }
}

struct QrReferenceCase {
    std::u16string text;
    int64_t level;
    bool micro;
};

// The mask number that qrencode put into the format information of its QR symbol.
int64_t QrencodeMask(const std::vector<std::string>& rows)
{
    int value = 0;
    for (int column = 0; column < 5; ++column)
        value = value * 2 + (rows[8][static_cast<size_t>(column)] == '1' ? 1 : 0);
    return (value ^ (0x5412 >> 10)) & 7;
}

TEST(QrMatrix, ModulePatternsEqualQrencode)
{
    if (!ToolAvailable("qrencode"))
        GTEST_FAIL() << "qrencode is not installed";
    // One mode for the whole text, as qrencode chooses it for these texts (or forced to bytes with -8).
    std::vector<QrReferenceCase> cases;
    for (int64_t level = 0; level < 4; ++level) {
        cases.push_back({u"0123456789", level, false});
        cases.push_back({u"HELLO WORLD", level, false});
        cases.push_back({u"Relevé de façade, échelle 1:50", level, false});
        cases.push_back({QrRepeat(u"31415926535", 400), level, false});        // versions 8 to 14
        cases.push_back({QrRepeat(u"THE QUICK BROWN FOX ", 900), level, false}); // 20 to 36
        cases.push_back({QrRepeat(u"hello, world; ", 1250), level, false});     // 33 to 40
    }
    cases.push_back({QrRepeat(u"0123456789", 7089), 0, false});
    for (int64_t level = 0; level < 3; ++level) {
        cases.push_back({u"1", level, true});
        cases.push_back({u"12345", level, true});
        cases.push_back({u"HELLO", level, true});
        cases.push_back({u"hello", level, true});
        cases.push_back({u"Zorvix 2", level, true});
        cases.push_back({QrRepeat(u"0123456789", 30), level, true});
    }
    for (const QrReferenceCase& c : cases) {
        SCOPED_TRACE(ToUtf8(c.text).substr(0, 30) + " length " + std::to_string(c.text.size()) + " level " +
                     std::to_string(c.level) + (c.micro ? " micro" : ""));
        VzBarcodeMatrix m = EncodeQr(c.text, c.level, -1, c.micro);
        ASSERT_EQ(m.errorCode, 0);
        const std::vector<std::string> reference =
            QrencodeRows(ToUtf8(c.text), m.ecLevel, m.version, c.micro, m.dataMode == 4);
        ASSERT_EQ(reference.size(), static_cast<size_t>(m.rows));
        if (!c.micro)
            m = EncodeQr(c.text, c.level, QrencodeMask(reference));  // same mask as qrencode's
        EXPECT_EQ(MatrixRows(m), reference);
    }
}

}  // namespace

namespace {

// The penalty rules written out plainly in Python, run over the same matrices.
const char* const kQrPenaltyScript = R"(
def penalty(m):
    n = len(m)
    total = 0
    lines = [list(row) for row in m] + [[m[r][c] for r in range(n)] for c in range(n)]
    for line in lines:
        i = 0
        while i < n:
            j = i
            while j < n and line[j] == line[i]:
                j += 1
            if j - i >= 5:
                total += j - i - 2
            i = j
        k = 0
        while k + 7 <= n:
            before = k >= 4 and line[k - 4:k] == [0] * 4
            after = k + 11 <= n and line[k + 7:k + 11] == [0] * 4
            if line[k:k + 7] == [1, 0, 1, 1, 1, 0, 1] and (before or after):
                total += 40
                k += 8
            else:
                k += 1
    for r in range(n - 1):
        for c in range(n - 1):
            if m[r][c] == m[r][c + 1] == m[r + 1][c] == m[r + 1][c + 1]:
                total += 3
    dark = sum(map(sum, m))
    total += 10 * (abs(dark * 100 - n * n * 50) // (5 * n * n))
    return total
for text in MATRICES:
    rows = text.split()
    print(penalty([[int(ch) for ch in row] for row in rows]))
)";

TEST(QrMatrix, MaskPenaltyFollowsItsRules)
{
    std::vector<std::vector<uint8_t>> matrices;
    const int side = 21;
    const size_t cells = static_cast<size_t>(side) * side;
    // A finder-like pattern that ends four cells before the end of a row, then four light cells, on a
    // checkerboard; the same with the row's last cell dark (no light run after it, none before).
    std::vector<uint8_t> crafted(cells);
    for (size_t i = 0; i < cells; ++i)
        crafted[i] = static_cast<uint8_t>((i / side + i % side) % 2);
    const uint8_t tail[11] = {1, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0};
    for (int k = 0; k < 11; ++k)
        crafted[10 * side + 10 + k] = tail[k];
    matrices.push_back(crafted);
    crafted[10 * side + 20] = 1;
    matrices.push_back(crafted);
    matrices.push_back(std::vector<uint8_t>(cells, 0));
    matrices.push_back(std::vector<uint8_t>(cells, 1));
    uint32_t seed = 12345;
    for (int k = 0; k < 6; ++k) {
        std::vector<uint8_t> random(cells);
        for (uint8_t& cell : random) {
            seed = seed * 1103515245u + 12345u;
            cell = static_cast<uint8_t>((seed >> 16) % (k < 3 ? 2 : 5) == 0);  // balanced, then mostly light
        }
        matrices.push_back(random);
    }
    const VzBarcodeMatrix symbol = EncodeQr(u"Façade", 1, 4);
    ASSERT_EQ(symbol.columns, side);
    matrices.push_back(symbol.dark);
    std::string script = "MATRICES = [\n";
    for (const auto& m : matrices) {
        script += "'";
        for (size_t i = 0; i < m.size(); ++i) {
            script.push_back(m[i] != 0 ? '1' : '0');
            if (i % static_cast<size_t>(side) == static_cast<size_t>(side) - 1)
                script.push_back(' ');
        }
        script += "',\n";
    }
    script += "]\n";
    script += kQrPenaltyScript;
    if (!SystemPythonAvailable())
        GTEST_FAIL() << "the system's Python is not available";
    const std::optional<std::string> output = RunSystemPython(script);
    ASSERT_TRUE(output.has_value());
    std::string expected;
    for (const auto& m : matrices)
        expected += std::to_string(QrMatrixPenalty(side, m)) + "\n";
    EXPECT_EQ(*output, expected);
    // With the row's last cell dark the pattern has no four light cells after it: 40 less, nothing else
    // changes on the checkerboard.
    EXPECT_EQ(QrMatrixPenalty(side, matrices[0]) - QrMatrixPenalty(side, matrices[1]), 40);
}

}  // namespace
