/*
 * Checks ReedSolomonEcc and GfMul against answers reached by other routes: fixed codewords,
 * bitwise field arithmetic, the roots of the generator, and Python's qrcode library. Ecc wraps the
 * encoder for the tests that expect success, while the refusal test calls it directly to inspect
 * the untouched buffer. SlowMul and SlowPow2 use no tables, so an error in the encoder's own
 * arithmetic can't cancel itself out in the root check.
 */
#include "foundation/reed_solomon.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/foundation/text_test_python.h"

namespace {

std::vector<uint8_t> Ecc(const std::vector<uint8_t>& data, int n, int polynomial)
{
    // The 0xEE filler makes a codeword that was never written show up in the caller's comparison.
    // A refusal is recorded by EXPECT_TRUE, yet the filler is still returned and the test goes on.
    std::vector<uint8_t> out(n, 0xEE);
    EXPECT_TRUE(ReedSolomonEcc(data.data(), static_cast<int>(data.size()), n, out.data(), polynomial));
    return out;
}

TEST(ReedSolomon, QrExampleCodewords)
{
    const std::vector<uint8_t> data = {0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11,
                                       0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11};
    const std::vector<uint8_t> want = {0xA5, 0x24, 0xD4, 0xC1, 0xED, 0x36, 0xC7, 0x87, 0x2C, 0x55};
    EXPECT_EQ(Ecc(data, 10, kGfPolyQr), want);
}

TEST(ReedSolomon, DataMatrixExampleCodewords)
{
    // The symbol "123456": pairs of digits 12, 34, 56 become codewords 130 + pair.
    const std::vector<uint8_t> data = {142, 164, 186};
    const std::vector<uint8_t> want = {114, 25, 5, 88, 102};
    EXPECT_EQ(Ecc(data, 5, kGfPolyDataMatrix), want);
}

TEST(ReedSolomon, EmptyDataGivesZeroCodewords)
{
    // The remainder of an empty message is zero, so the filler must be overwritten with zeros.
    // Null data is accepted below because the length is 0; with length 10 it is refused in the
    // next test.
    EXPECT_EQ(Ecc({}, 7, kGfPolyQr), std::vector<uint8_t>(7, 0));
    std::vector<uint8_t> out(4, 0xEE);
    EXPECT_TRUE(ReedSolomonEcc(nullptr, 0, 4, out.data(), kGfPolyDataMatrix));
    EXPECT_EQ(out, std::vector<uint8_t>(4, 0));
}

TEST(ReedSolomon, BadArgumentsAreRefusedWithoutWriting)
{
    const std::vector<uint8_t> data(200, 0x5A);
    struct Case {
        const char* what;
        const uint8_t* data;
        int length;
        int n;
        bool out;
        int polynomial;
    };
    // The sum limit is met from just outside: 200 + 56 = 256. 0x211 has bit 9 as its top bit and
    // 0x89 has bit 7, while a field of 256 elements needs degree 8. 0x11B does have degree 8, but
    // powers of 2 repeat after 51 steps there, so they can't reach all 255 nonzero elements.
    const Case cases[] = {
        {"n of 0", data.data(), 10, 0, true, kGfPolyQr},
        {"n below 0", data.data(), 10, -3, true, kGfPolyQr},
        {"negative length", data.data(), -1, 5, true, kGfPolyQr},
        {"length + n above 255", data.data(), 200, 56, true, kGfPolyQr},
        {"n above 255", data.data(), 0, 256, true, kGfPolyQr},
        {"null data", nullptr, 10, 5, true, kGfPolyQr},
        {"null output", data.data(), 10, 5, false, kGfPolyQr},
        {"polynomial of degree 9", data.data(), 10, 5, true, 0x211},
        {"polynomial of degree 7", data.data(), 10, 5, true, 0x89},
        {"2 does not generate the field", data.data(), 10, 5, true, 0x11B},
    };
    for (const Case& c : cases) {
        // Larger than the biggest n tried, 256, so a write made despite the refusal would land
        // inside the buffer and be seen.
        std::vector<uint8_t> out(300, 0xEE);
        EXPECT_FALSE(ReedSolomonEcc(c.data, c.length, c.n, c.out ? out.data() : nullptr, c.polynomial)) << c.what;
        EXPECT_EQ(out, std::vector<uint8_t>(300, 0xEE)) << c.what;
    }
    // The longest block allowed.
    std::vector<uint8_t> out(55, 0);
    EXPECT_TRUE(ReedSolomonEcc(data.data(), 200, 55, out.data(), kGfPolyQr));
}

TEST(ReedSolomon, GfMul)
{
    int log[256] = {};
    int antilog[256] = {};
    antilog[0] = 1;
    // Running up to 255 meets 1 a second time, since 2^255 = 1, so log[1] ends as 255 and not 0.
    // log[0] keeps its initial 0 although zero has no logarithm.
    for (int i = 1; i < 256; ++i) {
        antilog[i] = antilog[i - 1] * 2;
        if (antilog[i] >= 256)
            antilog[i] ^= kGfPolyQr;
        log[antilog[i]] = i;
    }
    // Against multiplication done bit by bit with reduction.
    auto slow = [](int a, int b) {
        // The shift happens between passes, so a is reduced at the start of the next pass, before
        // it can be added to r. For a = 128, b = 2, the second pass sees 256 and folds it back
        // under 256 first.
        int r = 0;
        for (; b; b >>= 1, a <<= 1) {
            if (a & 0x100)
                a ^= kGfPolyQr;
            if (b & 1)
                r ^= a;
        }
        return r & 0xFF;
    };
    for (int a = 0; a < 256; a += 7)
        for (int b = 0; b < 256; b += 3)
            ASSERT_EQ(GfMul(a, b, log, antilog, 256), slow(a, b)) << a << " * " << b;
    // With log[1] = 255 the two logarithms add up to 510, beyond the table's end, yet the product
    // must be 1.
    EXPECT_EQ(GfMul(1, 1, log, antilog, 256), 1);
    EXPECT_EQ(GfMul(0, 9, log, antilog, 256), 0);
    EXPECT_EQ(GfMul(9, 0, log, antilog, 256), 0);
    // An operand outside the table size, or a missing table, gives 0.
    EXPECT_EQ(GfMul(300, 9, log, antilog, 256), 0);
    EXPECT_EQ(GfMul(3, 9, nullptr, antilog, 256), 0);
}

// Field arithmetic done the slow way, independent of the tables under test.
int SlowMul(int a, int b, int polynomial)
{
    // Needs a below 256 and a polynomial of degree 8: reducing right after each shift then keeps
    // a, and so r, within 8 bits.
    int r = 0;
    for (; b; b >>= 1) {
        if (b & 1)
            r ^= a;
        a <<= 1;
        if (a & 0x100)
            a ^= polynomial;
    }
    return r;
}

int SlowPow2(int e, int polynomial)
{
    // An exponent of 0 gives 1, the first root in the QR cases.
    int r = 1;
    for (int i = 0; i < e; ++i)
        r = SlowMul(r, 2, polynomial);
    return r;
}

// Data followed by its codewords is a multiple of the generator: it vanishes at every generator root,
// alpha^1..alpha^n for Data Matrix and alpha^0..alpha^(n-1) for QR. The register starts at zero whatever
// the block length, so long blocks hold too.
TEST(ReedSolomon, CodewordsVanishAtGeneratorRoots)
{
    std::mt19937 rng(1234);
    struct Case {
        int polynomial;
        int firstRoot;
        int length;
        int n;
    };
    const Case cases[] = {
        {kGfPolyQr, 0, 16, 10},          {kGfPolyQr, 0, 1, 1},           {kGfPolyQr, 0, 200, 50},
        {kGfPolyQr, 0, 19, 7},           {kGfPolyDataMatrix, 1, 3, 5},   {kGfPolyDataMatrix, 1, 200, 50},
        {kGfPolyDataMatrix, 1, 174, 68}, {kGfPolyDataMatrix, 1, 1, 254},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> data(c.length);
        for (auto& b : data)
            b = static_cast<uint8_t>(rng());
        const std::vector<uint8_t> ecc = Ecc(data, c.n, c.polynomial);
        std::vector<uint8_t> word = data;
        // The codewords go last because they are the lowest-degree coefficients.
        word.insert(word.end(), ecc.begin(), ecc.end());
        for (int k = 0; k < c.n; ++k) {
            const int root = SlowPow2(c.firstRoot + k, c.polynomial);
            int value = 0;  // Horner, highest degree first
            // Addition in this field is XOR, so bytes a, b, c evaluate as ((a * root) ^ b) * root
            // ^ c.
            for (uint8_t b : word)
                value = SlowMul(value, root, c.polynomial) ^ b;
            ASSERT_EQ(value, 0) << "polynomial " << c.polynomial << " length " << c.length << " n " << c.n
                                << " root " << k;
        }
    }
}

// The QR field against the codewords computed by python3-qrcode's own Reed-Solomon code.
TEST(ReedSolomon, QrCodewordsMatchPythonQrcode)
{
    // The probe prints nothing; only its exit status counts. A missing library fails the test
    // instead of skipping it.
    if (!RunSystemPython("try:\n    import qrcode.base\nexcept ImportError:\n    raise SystemExit(1)\n"))
        GTEST_FAIL() << "python3-qrcode not available";

    std::mt19937 rng(99);
    struct Block {
        std::vector<uint8_t> data;
        int n;
    };
    std::vector<Block> blocks;
    const int shapes[][2] = {{16, 10}, {19, 7}, {55, 20}, {9, 17}, {115, 30}, {2, 68}, {100, 13}};
    for (const auto& s : shapes) {
        Block block{std::vector<uint8_t>(s[0]), s[1]};
        for (auto& b : block.data)
            b = static_cast<uint8_t>(rng());
        block.data[0] |= 1;  // the library's polynomials drop leading zero coefficients
        blocks.push_back(block);
    }
    // One Python line per block: "n,d0,d1,...", answered by the codewords.
    std::string script = "from qrcode import base\nlines = [\n";
    for (const Block& b : blocks) {
        script += "    '" + std::to_string(b.n);
        for (uint8_t d : b.data)
            script += "," + std::to_string(d);
        script += "',\n";
    }
    // The script multiplies the factors (x + 2^i), shifts the data up by n places and takes the
    // remainder. A remainder with leading zeros comes back shorter, so off pads it: 5 coefficients
    // for n = 7 give off = -2 and two zeros in front.
    script +=
        "]\n"
        "for line in lines:\n"
        "    v = [int(x) for x in line.split(',')]\n"
        "    n, data = v[0], v[1:]\n"
        "    gen = base.Polynomial([1], 0)\n"
        "    for i in range(n):\n"
        "        gen = gen * base.Polynomial([1, base.gexp(i)], 0)\n"
        "    rem = base.Polynomial(data, len(gen) - 1) % gen\n"
        "    off = len(rem) - n\n"
        "    print(' '.join(str(rem[i + off] if i + off >= 0 else 0) for i in range(n)))\n";
    const auto result = RunSystemPython(script);
    ASSERT_TRUE(result.has_value()) << "the qrcode script failed";
    const std::string& output = *result;

    // Output lines are consumed in the order the blocks were written to the script.
    size_t pos = 0;
    for (const Block& b : blocks) {
        const size_t eol = output.find('\n', pos);
        ASSERT_NE(eol, std::string::npos);
        std::vector<uint8_t> want;
        const std::string line = output.substr(pos, eol - pos);
        // For "12 7", p goes 0, 3, 5; the last step passes the length 4 and ends the loop.
        size_t p = 0;
        while (p < line.size()) {
            size_t q = line.find(' ', p);
            if (q == std::string::npos)
                q = line.size();
            want.push_back(static_cast<uint8_t>(std::stoi(line.substr(p, q - p))));
            p = q + 1;
        }
        pos = eol + 1;
        EXPECT_EQ(Ecc(b.data, b.n, kGfPolyQr), want) << "block of " << b.data.size() << " with " << b.n;
    }
}

}  // namespace
