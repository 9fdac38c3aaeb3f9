/*
 * Checks the conversions between UTF-16 and UTF-8 into buffers of fixed size, both as plain bytes
 * and as one byte per 16-bit element. Encode and DecodeUtf8 wrap the two byte conversions: each
 * hands over a buffer with marked cells beyond the stated size, checks that those cells are
 * unchanged, and returns the text up to its terminator. The tests walk sizes around the point
 * where a character just fits, since the size includes the terminator and a character is written
 * whole or left out. Python's codec and round trips serve as independent checks.
 */
#include "foundation/utf_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/utf_convert.h"
#include "text_test_python.h"

namespace {

// The bytes WideToUtf8 wrote, plus a check that nothing beyond `size` was touched.
std::string Encode(const char16_t* text, size_t size, size_t* returned = nullptr) {
    // Four marked cells follow the size that the converter is told, so a write past the limit
    // shows as a changed '#'.
    std::vector<char> buffer(size + 4, '#');
    const size_t n = WideToUtf8(text, buffer.data(), size);
    if (returned)
        *returned = n;
    for (size_t i = size; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], '#') << "written past the buffer at " << i;
    // With size 0 not even a terminator is written, so reading the buffer as a C string would run
    // off its end.
    if (size == 0)
        return "<untouched>";
    return std::string(buffer.data());
}

TEST(WideToUtf8, CharactersFitWholeWithTheirTerminator) {
    size_t n = 99;
    EXPECT_EQ(Encode(u"\u00e9", 3, &n), "\xC3\xA9");
    EXPECT_EQ(n, 2u);
    // The euro sign takes three bytes, so with the terminator it needs size 4; at 3 the result is
    // empty but still terminated.
    EXPECT_EQ(Encode(u"\u20ac", 3, &n), "");
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(Encode(u"\u20ac", 4, &n), "\xE2\x82\xAC");
    EXPECT_EQ(n, 3u);
    for (size_t size : {0u, 1u, 2u}) {
        EXPECT_EQ(Encode(u"a", size, &n), size == 0 ? "<untouched>" : "") << size;
        EXPECT_EQ(n, 0u);
    }
    EXPECT_EQ(Encode(u"abc\u00e9", 5, &n), "abc");  // é needs two bytes and the terminator
    EXPECT_EQ(Encode(u"abc\u00e9", 6, &n), "abc\xC3\xA9");
    EXPECT_EQ(Encode(nullptr, 8, &n), "");
}

TEST(WideToUtf8, SurrogatePairIsOneFourByteSequence) {
    size_t n = 0;
    // U+1F600 is D83D DE00 in UTF-16.
    EXPECT_EQ(Encode(u"\U0001F600", 5, &n), "\xF0\x9F\x98\x80");
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(Encode(u"\U0001F600", 4, &n), "");  // never half a character
    // One byte for 'a', four for the pair and one for the terminator fill the 6, so 'b' is
    // dropped.
    EXPECT_EQ(Encode(u"a\U0001F600b", 6, &n), "a\xF0\x9F\x98\x80");
    EXPECT_TRUE(IsValidUtf8(Encode(u"plan\U0001D11E.vzd", 64)));
    // A lone surrogate keeps its three-byte form, so the text survives a round trip.
    EXPECT_EQ(Encode(u"\xD83D", 8), "\xED\xA0\xBD");
}

std::u16string DecodeUtf8(const char* bytes, size_t limit, size_t* returned = nullptr) {
    std::vector<char16_t> buffer(limit + 4, u'#');
    const size_t n = Utf8ToWide(bytes, buffer.data(), limit);
    if (returned)
        *returned = n;
    for (size_t i = limit; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], u'#') << "written past the buffer at " << i;
    if (limit == 0)
        return u"<untouched>";
    // The returned count leaves out the terminator, and equals the string's length only if no zero
    // unit was written earlier.
    EXPECT_EQ(std::u16string(buffer.data()).size(), n);
    return std::u16string(buffer.data());
}

TEST(Utf8ToWide, DecodesWholeSequencesWithinTheLimit) {
    size_t n = 0;
    EXPECT_EQ(DecodeUtf8("abc", 3, &n), u"ab");
    EXPECT_EQ(n, 2u);
    // The literal is split after \xA9 because a hex escape takes in every hex digit that follows,
    // and 'e' is one.
    EXPECT_EQ(DecodeUtf8("Donn\xC3\xA9" "es", 64), u"Donn\u00e9es");
    EXPECT_EQ(DecodeUtf8("\xE2\x82\xAC", 4), u"\u20ac");
    // The limit also bounds the bytes taken: 5 covers these four and a terminator, though the
    // result is just two units. That is why 'a' plus the same sequence loses the emoji at limit 5.
    EXPECT_EQ(DecodeUtf8("\xF0\x9F\x98\x80", 5, &n), u"\U0001F600");
    EXPECT_EQ(n, 2u);
    // The limit cuts the four-byte sequence: what is left begins no complete sequence and is dropped.
    EXPECT_EQ(DecodeUtf8("a\xF0\x9F\x98\x80", 5), u"a");
    EXPECT_EQ(DecodeUtf8("\xE2\x82\xAC", 3), u"");
    // Bytes that begin no well-formed sequence are dropped.
    EXPECT_EQ(DecodeUtf8("a\x80" "b\xFF" "c\xC0\x80" "d\xE2\x82" "e", 64), u"abcde");
    EXPECT_EQ(DecodeUtf8("a", 0), u"<untouched>");
    EXPECT_EQ(DecodeUtf8("a", 1), u"");
    EXPECT_EQ(DecodeUtf8(nullptr, 8), u"");
}

TEST(Utf8Text, AgreesWithPythonsCodec) {
    const std::u16string text = u"Plan \u00e9t\u00e9 \u20ac \u0416 \u4e2d\u6587 \U0001F600 \U0001D11E \u00ff\u0100";
    const std::string bytes = Encode(text.c_str(), 256);
    // The doubled backslashes leave the escapes for Python to decode, so the script itself is pure
    // ASCII and does not depend on a source encoding.
    const std::string script =
        "import sys\n"
        "t = 'Plan \\u00e9t\\u00e9 \\u20ac \\u0416 \\u4e2d\\u6587 \\U0001F600 \\U0001D11E \\u00ff\\u0100'\n"
        "sys.stdout.write(t.encode('utf-8').hex())\n";
    if (!SystemPythonAvailable())
        GTEST_FAIL() << "the system's Python is not available";
    const auto output = RunSystemPython(script);
    ASSERT_TRUE(output.has_value());
    std::string hex;
    // Bytes are taken as unsigned, as a negative char shifted right would give a negative index.
    // The digits are lower case to match Python's hex().
    for (unsigned char c : bytes) {
        const char digits[] = "0123456789abcdef";
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    EXPECT_EQ(hex, *output);
    EXPECT_EQ(DecodeUtf8(bytes.c_str(), 256), text);
}

TEST(Utf8Units, OneByteInEachElement) {
    char16_t units[8];
    std::fill(std::begin(units), std::end(units), u'#');
    // Size 4 is an exact fit: two elements for é, one for 'x' and one for the terminator, leaving
    // units[4] marked.
    EXPECT_EQ(WideToUtf8Units(u"\u00e9x", units, 4), 3u);
    EXPECT_EQ(units[0], 0xC3);
    EXPECT_EQ(units[1], 0xA9);
    EXPECT_EQ(units[2], u'x');
    EXPECT_EQ(units[3], 0);
    EXPECT_EQ(units[4], u'#');
    EXPECT_EQ(WideToUtf8Units(u"\u00e9", units, 2), 0u);
    EXPECT_EQ(units[0], 0);

    char16_t out[8];
    // 0x1C3 and 0x2A9 reduce to C3 and A9, so they decode to a second é.
    const char16_t stored[] = {0xC3, 0xA9, u't', 0x1C3, 0x2A9, 0};  // only the low byte of an element counts
    EXPECT_EQ(Utf8UnitsToWide(stored, out, 8), 3u);
    EXPECT_EQ(std::u16string(out), u"\u00e9t\u00e9");
    EXPECT_EQ(Utf8UnitsToWide(stored, out, 4), 0u);  // below 5
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(Utf8UnitsToWide(nullptr, out, 8), 0u);
}

TEST(Utf8Units, FolderNamesSurviveTheRoundTrip) {
    const std::u16string folder = u"/home/zo\u00e9/Donn\u00e9es/Plans \U0001F600";
    char16_t units[260];
    const size_t n = WideToUtf8Units(folder.c_str(), units, 260);
    // The count is in elements, one per UTF-8 byte, so it must equal the byte length from the
    // separate ToUtf8 conversion.
    EXPECT_EQ(n, ToUtf8(folder).size());
    char16_t back[260];
    Utf8UnitsToWide(units, back, 260);
    EXPECT_EQ(std::u16string(back), folder);
}

}  // namespace
