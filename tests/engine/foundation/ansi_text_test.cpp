/*
 * Checks the conversion between Windows-1252 bytes and UTF-16 in both directions, and the choice
 * of encoding for text files. Fixed samples cover the special cases, and Python's cp1252 codec
 * serves as an independent reference for the full tables. DecodeTextFileBytes builds on the same
 * byte table when its input is not valid UTF-8.
 */
#include "foundation/ansi_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "foundation/utf_convert.h"
#include "text_test_python.h"

namespace {

TEST(AnsiText, DecodesTheWindowsTable) {
    EXPECT_EQ(AnsiCharToWide(0x80), u'\u20ac');
    EXPECT_EQ(AnsiCharToWide(0x82), u'\u201a');
    EXPECT_EQ(AnsiCharToWide(0x85), u'\u2026');
    EXPECT_EQ(AnsiCharToWide(0x9F), u'\u0178');
    EXPECT_EQ(AnsiCharToWide(0xE9), u'\u00e9');
    EXPECT_EQ(AnsiCharToWide('A'), u'A');
    for (unsigned char unassigned : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(AnsiCharToWide(unassigned), static_cast<char16_t>(unassigned));
}

// Python's cp1252 codec leaves the five unassigned bytes undefined; everywhere else it must agree, both ways.
TEST(AnsiText, AgreesWithPythonsCodec) {
    if (!SystemPythonAvailable())
        GTEST_FAIL() << "the system's Python is not available";
    const auto decoded = RunSystemPython(
        "for b in range(256):\n"
        "    try: print(b, ord(bytes([b]).decode('cp1252')))\n"
        "    except UnicodeDecodeError: print(b, -1)\n");
    ASSERT_TRUE(decoded.has_value());
    std::istringstream d(*decoded);
    int byte = 0, code = 0, lines = 0;
    while (d >> byte >> code) {
        ++lines;
        // Python reports the unassigned bytes as -1; the engine maps them to the character of the
        // same number, so 0x81 is expected as U+0081.
        const int expected = code < 0 ? byte : code;
        EXPECT_EQ(AnsiCharToWide(static_cast<unsigned char>(byte)), expected) << byte;
    }
    // Guards against a script that stopped early, as the loop above would then pass on fewer
    // bytes.
    EXPECT_EQ(lines, 256);

    const auto encodable = RunSystemPython(
        "for c in range(0x10000):\n"
        "    if 0xD800 <= c < 0xE000: continue\n"
        "    try: print(c, chr(c).encode('cp1252')[0])\n"
        "    except UnicodeEncodeError: pass\n");
    ASSERT_TRUE(encodable.has_value());
    // Starts with a question mark for all characters, then overwrites those that Python can
    // encode.
    std::vector<int> expected(0x10000, '?');
    std::istringstream e(*encodable);
    while (e >> code >> byte)
        expected[code] = byte;
    for (char16_t c : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        expected[c] = c;  // the unassigned bytes' control characters go back to their bytes
    for (int c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c < 0xE000)
            continue;
        // Stops at the first mismatch, since a broken table could otherwise report tens of
        // thousands.
        ASSERT_EQ(WideCharToAnsi(static_cast<char16_t>(c)), expected[c]) << std::hex << c;
    }
}

TEST(AnsiText, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const std::u16string text = AnsiToWide(all);
    // The zero byte is among the 256, so this also shows that the length is used and not a
    // terminator.
    ASSERT_EQ(text.size(), 256u);
    EXPECT_EQ(WideToAnsi(text), all);
}

TEST(AnsiText, UnencodableCharactersBecomeQuestionMarks) {
    // The last character before the exclamation mark is a surrogate pair, and its two units give
    // one question mark, not two.
    EXPECT_EQ(WideToAnsi(u"Co\u00fbt: 5 \u20ac \u0416 \U0001F600!"), "Co\xFBt: 5 \x80 ? ?!");
    EXPECT_EQ(WideToAnsi(u"\xD83D"), "?");  // a lone surrogate
    EXPECT_EQ(WideToAnsi(u"\u0080"), "?");  // 0x80 holds the euro sign, not this control character
}

TEST(DecodeTextFileBytes, Utf8FirstThenWindows1252) {
    // The literals are split because the letter e after \xA9 would be read as another hex digit.
    EXPECT_EQ(DecodeTextFileBytes("Donn\xC3\xA9" "es\r\n"), u"Donn\u00e9es\r\n");
    EXPECT_EQ(DecodeTextFileBytes("\xEF\xBB\xBF" "Donn\xC3\xA9" "es"), u"Donn\u00e9es");
    EXPECT_EQ(DecodeTextFileBytes("Donn\xE9" "es \x80"), u"Donn\u00e9es \u20ac");
    EXPECT_EQ(DecodeTextFileBytes("\xEF\xBB\xBF"), u"");
    EXPECT_EQ(DecodeTextFileBytes(""), u"");
    // One byte that is not UTF-8 makes the whole file Windows-1252.
    EXPECT_EQ(DecodeTextFileBytes("\xC3\xA9\xE9"), u"\u00c3\u00a9\u00e9");
    // A byte order mark does not make invalid bytes UTF-8.
    EXPECT_EQ(DecodeTextFileBytes("\xEF\xBB\xBF" "caf\xE9"), u"caf\u00e9");
    // The explicit length of 3 keeps the zero byte in the input; a plain literal would end after
    // the a.
    EXPECT_EQ(DecodeTextFileBytes(std::string_view("a\0b", 3)), std::u16string(u"a\0b", 3));
}

}  // namespace
