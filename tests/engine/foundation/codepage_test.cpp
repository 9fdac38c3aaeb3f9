#include "foundation/codepage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "engine/foundation/text_test_python.h"

namespace {

std::u16string Decode(const std::string& bytes, int code, int capacity = 64)
{
    std::vector<char16_t> out(capacity > 0 ? capacity : 1, u'\xFFFF');
    const int n = MultiByteToWideCp(bytes.c_str(), out.data(), capacity, code);
    if (capacity <= 0)
        return {};
    EXPECT_GE(n, 0);
    EXPECT_LT(n, capacity);
    EXPECT_EQ(out[n], u'\0') << "output not terminated";
    return std::u16string(out.data(), n);
}

struct Sample {
    int code;
    std::string bytes;
    std::u16string text;
};

TEST(CodePage, SampleMappings)
{
    const Sample samples[] = {
        {kCodeShiftJis, "\x82\xA0", u"\u3042"},            // hiragana A
        {kCodeShiftJis, "\xB1", u"\uFF71"},                // half-width katakana A
        {kCodeShiftJis, "\x93\xFA\x96\x7B", u"\u65E5\u672C"},  // 日本, a trail below 0x80
        {kCodeShiftJis, "A\x81\x40Z", u"A\u3000Z"},        // ideographic space between letters
        {kCodeGbk, "\xD6\xD0\xCE\xC4", u"\u4E2D\u6587"},   // 中文
        {kCodeGbk, "\x81\x40", u"\u4E02"},                 // GBK extension with a low trail
        {kCodeHangul, "\xC7\xD1\xB1\xDB", u"\uD55C\uAE00"},  // 한글
        {kCodeHangul, "\x81\x41", u"\uAC02"},              // Unified Hangul extension
        {kCodeBig5, "\xA4\xA4\xA4\xE5", u"\u4E2D\u6587"},  // 中文
        {kCodeBig5, "\xA1\x40", u"\u3000"},
        {kCodeBig5, "x\xA4\x40y", u"x\u4E00y"},
    };
    for (const Sample& s : samples)
        EXPECT_EQ(Decode(s.bytes, s.code), s.text) << "code " << s.code;
}

TEST(CodePage, TrailOutsideGroupEndsText)
{
    // 0x82 leads Shift-JIS pairs, but 0x82 0x20 is not one of them.
    EXPECT_EQ(Decode("\x82\x20XYZ", kCodeShiftJis), u"");
    EXPECT_EQ(Decode("AB\x82\x20XYZ", kCodeShiftJis), u"AB");
    // A lead byte right before the terminator: the text ends, nothing past the terminator is read.
    EXPECT_EQ(Decode("AB\x82", kCodeShiftJis), u"AB");
    EXPECT_EQ(MultiByteToWideCp(std::string_view("AB\x82"), kCodeShiftJis), u"AB");
}

TEST(CodePage, LeadByteAtEndOfBufferReadsNothingBeyond)
{
    // The byte after the lead lies outside the view: it must not complete the pair.
    const std::string storage = "Q\x82\xA0";
    EXPECT_EQ(MultiByteToWideCp(std::string_view(storage.data(), 2), kCodeShiftJis), u"Q");
    EXPECT_EQ(MultiByteToWideCp(std::string_view(storage), kCodeShiftJis), u"Q\u3042");
    // A lead byte at the very end of an exactly sized heap buffer (checked by sanitizers).
    std::vector<char> exact = {'A', '\x82'};
    EXPECT_EQ(MultiByteToWideCp(std::string_view(exact.data(), exact.size()), kCodeShiftJis), u"A");
    exact = {'\x82', '\xA0', '\x82'};
    EXPECT_EQ(MultiByteToWideCp(std::string_view(exact.data(), exact.size()), kCodeShiftJis), u"\u3042");
}

TEST(CodePage, BytesThatAreNeitherSingleNorLeadAreSkipped)
{
    // GBK has no 0xFF and Big5 no 0x80, neither as a single byte nor as a lead byte.
    EXPECT_EQ(Decode("a\xFF" "b", kCodeGbk), u"ab");
    EXPECT_EQ(Decode("\x80" "c", kCodeBig5), u"c");
}

TEST(CodePage, CapacityRule)
{
    const std::string text = "\x82\xA0\x82\xA2\x82\xA4";  // あいう
    EXPECT_EQ(Decode(text, kCodeShiftJis, 2), u"\u3042");
    EXPECT_EQ(Decode(text, kCodeShiftJis, 3), u"\u3042\u3044");
    EXPECT_EQ(Decode(text, kCodeShiftJis, 4), u"\u3042\u3044\u3046");
    EXPECT_EQ(Decode(text, kCodeShiftJis, 1), u"");
    EXPECT_EQ(Decode("abcdef", kCodeBig5, 4), u"abc");

    // Capacity 0 or below writes nothing at all.
    char16_t guard[2] = {u'#', u'#'};
    EXPECT_EQ(MultiByteToWideCp("abc", guard, 0, kCodeShiftJis), 0);
    EXPECT_EQ(MultiByteToWideCp("abc", guard, -5, kCodeShiftJis), 0);
    EXPECT_EQ(guard[0], u'#');

    // Nothing is written past the capacity.
    char16_t buffer[6];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(MultiByteToWideCp("abcdefgh", buffer, 4, kCodeGbk), 3);
    EXPECT_EQ(buffer[3], u'\0');
    EXPECT_EQ(buffer[4], u'#');
}

TEST(CodePage, BadArguments)
{
    char16_t out[4] = {u'#', u'#', u'#', u'#'};
    EXPECT_EQ(MultiByteToWideCp(nullptr, out, 4, kCodeShiftJis), 0);
    EXPECT_EQ(out[0], u'\0');
    out[0] = u'#';
    EXPECT_EQ(MultiByteToWideCp("abc", out, 4, 12), 0);
    EXPECT_EQ(out[0], u'\0');
    EXPECT_EQ(MultiByteToWideCp("abc", nullptr, 4, kCodeShiftJis), 0);
    EXPECT_EQ(MultiByteToWideCp(std::string_view("abc"), 17), u"");
}

TEST(CodePage, MifEscapes)
{
    EXPECT_EQ(MifDigitToCode(1), kCodeShiftJis);
    EXPECT_EQ(MifDigitToCode(3), kCodeHangul);
    EXPECT_EQ(MifDigitToCode(4), kCodeHangul);
    EXPECT_EQ(MifDigitToCode(5), kCodeGbk);
    EXPECT_EQ(MifDigitToCode(2), kCodeBig5);
    EXPECT_EQ(MifDigitToCode(0), kCodeBig5);
    EXPECT_EQ(MifDigitToCode(9), kCodeBig5);

    EXPECT_EQ(DecodeMifEscape(1, 0x82, 0xA0), u'\u3042');  // \M+182A0
    EXPECT_EQ(DecodeMifEscape(3, 0xC7, 0xD1), u'\uD55C');  // \M+3C7D1
    EXPECT_EQ(DecodeMifEscape(4, 0xB1, 0xDB), u'\uAE00');
    EXPECT_EQ(DecodeMifEscape(5, 0xD6, 0xD0), u'\u4E2D');
    EXPECT_EQ(DecodeMifEscape(2, 0xA4, 0xA4), u'\u4E2D');
    EXPECT_EQ(DecodeMifEscape(1, 0x82, 0x20), u'\0');      // not a pair
    EXPECT_EQ(DecodeMifEscape(1, 0x00, 0x41), u'\0');      // the zero byte ends the text
    EXPECT_EQ(DecodeMifEscape(1, 0x41, 0x42), u'A');       // room for one character only
}

struct CodePageInfo {
    int code;
    const char* codec;  // Python's name
    const char* iconvName;
};
const CodePageInfo kCodePages[] = {
    {kCodeShiftJis, "cp932", "CP932"},
    {kCodeGbk, "cp936", "CP936"},
    {kCodeHangul, "cp949", "CP949"},
    {kCodeBig5, "cp950", "CP950"},
};

// Every byte and byte pair of each code page against the system Python's codecs: pairs give their
// character, a lead byte with a foreign trail ends the text, single bytes stand alone, others are skipped.
TEST(CodePage, AllPairsMatchSystemPythonCodecs)
{
    // Lists "byte 0 character" for single bytes and "lead trail character" for pairs of the codec `codec`.
    const std::string script =
        "out = []\n"
        "for b in range(0x80, 0x100):\n"
        "    try:\n"
        "        s = bytes([b]).decode(codec)\n"
        "        out.append('%d 0 %d' % (b, ord(s)))\n"
        "    except UnicodeDecodeError:\n"
        "        pass\n"
        "    for t in range(1, 0x100):\n"
        "        try:\n"
        "            s = bytes([b, t]).decode(codec)\n"
        "        except UnicodeDecodeError:\n"
        "            continue\n"
        "        if len(s) == 1:\n"
        "            out.append('%d %d %d' % (b, t, ord(s)))\n"
        "print('\\n'.join(out))\n";
    for (const CodePageInfo& cp : kCodePages) {
        SCOPED_TRACE(cp.codec);
        const auto output = RunSystemPython("codec = '" + std::string(cp.codec) + "'\n" + script);
        ASSERT_TRUE(output.has_value());
        const std::string& listing = *output;
        std::map<int, char16_t> singles;
        std::map<int, char16_t> pairs;  // lead * 256 + trail
        std::map<int, bool> isLead;
        size_t pos = 0;
        while (pos < listing.size()) {
            size_t eol = listing.find('\n', pos);
            if (eol == std::string::npos)
                eol = listing.size();
            int b = 0, t = 0, v = 0;
            if (std::sscanf(listing.c_str() + pos, "%d %d %d", &b, &t, &v) == 3) {
                if (t == 0)
                    singles[b] = static_cast<char16_t>(v);
                else {
                    pairs[b * 256 + t] = static_cast<char16_t>(v);
                    isLead[b] = true;
                }
            }
            pos = eol + 1;
        }
        ASSERT_GT(pairs.size(), 5000u);

        int mismatches = 0;
        for (int b = 0x80; b < 0x100 && mismatches < 10; ++b) {
            for (int t = 1; t < 0x100; ++t) {
                const std::string bytes{static_cast<char>(b), static_cast<char>(t)};
                const std::u16string got = Decode(bytes, cp.code, 4);
                std::u16string want;
                if (auto it = pairs.find(b * 256 + t); it != pairs.end())
                    want = std::u16string(1, it->second);
                else if (auto s = singles.find(b); s != singles.end())
                    want = std::u16string(1, s->second) + Decode(std::string(1, char(t)), cp.code, 4);
                else if (isLead.count(b))
                    want = u"";
                else
                    want = Decode(std::string(1, char(t)), cp.code, 4);
                if (got != want) {
                    ++mismatches;
                    ADD_FAILURE() << std::hex << "bytes " << b << " " << t;
                }
            }
        }
    }
}

// A few hundred pairs spread over each table against glibc's iconv, a separate source of the mappings.
TEST(CodePage, SampledPairsMatchIconv)
{
    if (!RunCommand("iconv --version 2>/dev/null"))
        GTEST_FAIL() << "iconv not available";
    TempFolder folder;
    for (const CodePageInfo& cp : kCodePages) {
        SCOPED_TRACE(cp.codec);
        // Every valid pair, as the decoder sees them.
        std::vector<std::pair<std::string, char16_t>> all;
        for (int b = 0x81; b < 0xFF; ++b) {
            for (int t = 0x40; t < 0xFF; ++t) {
                // glibc maps Big5's C6A1-C8FE user area to private-use characters where Python's codec
                // gives the kana and symbols of the ETEN extension; leave that block out of the comparison.
                if (cp.code == kCodeBig5 && b >= 0xC6 && b <= 0xC8 && (b > 0xC6 || t >= 0xA1))
                    continue;
                const std::string bytes{static_cast<char>(b), static_cast<char>(t)};
                const std::u16string got = Decode(bytes, cp.code, 4);
                // A byte that gives nothing alone, then one character that is not the trail byte's own:
                // a pair.
                if (got.size() == 1 && Decode(std::string(1, char(b)), cp.code).empty() &&
                    got != Decode(std::string(1, char(t)), cp.code))
                    all.emplace_back(bytes, got[0]);
            }
        }
        ASSERT_GT(all.size(), 5000u);
        const size_t stride = all.size() / 300;
        std::string input;
        std::vector<std::pair<std::string, char16_t>> sample;
        for (size_t i = 0; i < all.size(); i += stride) {
            sample.push_back(all[i]);
            input += all[i].first + "\n";
        }
        // The single bytes too, but for Shift-JIS 0x80, 0xA0 and 0xFD-0xFF, which Microsoft's table maps
        // (to U+0080 and private-use characters) and glibc's does not.
        for (int b = 0xA1; b < 0xFD; ++b) {
            const std::u16string got = Decode(std::string(1, char(b)), cp.code);
            if (got.size() == 1) {
                sample.emplace_back(std::string(1, char(b)), got[0]);
                input += std::string(1, char(b)) + "\n";
            }
        }
        const std::string in = folder.Native(std::string(cp.codec) + ".txt");
        WriteTestFile(in, input);
        const auto converted = RunCommand(std::string("iconv -f ") + cp.iconvName + " -t UTF-16LE " + in);
        ASSERT_TRUE(converted.has_value());
        const std::string& output = *converted;
        ASSERT_EQ(output.size(), sample.size() * 4);
        for (size_t i = 0; i < sample.size(); ++i) {
            const char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(output[4 * i]) |
                                                        static_cast<unsigned char>(output[4 * i + 1]) << 8);
            EXPECT_EQ(unit, sample[i].second) << std::hex << "bytes " << int(uint8_t(sample[i].first[0]));
        }
    }
}

}  // namespace
