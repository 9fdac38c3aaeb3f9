// Decoding of DXF value texts (UTF-8, the code pages of $DWGCODEPAGE, the \M+ escapes) and the
// hexadecimal parsers of the reader.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "dxf_decode.h"
#include "dxf_reader.h"
#include "dxf_read_text.h"

namespace dxf_read_decode_test {

using dxf_read_test::Groups;
using dxf_read_test::Section;

TEST(DxfReadDecode, TableOfCases) {
    struct Case {
        int version;
        const char* codePage;  // $DWGCODEPAGE name
        std::string bytes;
        std::u16string text;
    };
    const Case cases[] = {
        // Single-byte code pages before AC1021.
        {1015, "ANSI_1251", "\xC0", u"\u0410"},
        {1015, "ANSI_1250", "\x8A", u"\u0160"},
        {1015, "ANSI_1252", "\x80\xC0", u"\u20AC\u00C0"},
        {1015, "ANSI_1253", "\xC1", u"\u0391"},
        {1015, "ANSI_1254", "\xD0", u"\u011E"},
        {1015, "ANSI_1255", "\xE0", u"\u05D0"},
        {1015, "ANSI_1256", "\xC7", u"\u0627"},
        {1015, "ANSI_1257", "\xC0", u"\u0104"},
        {1015, "ansi_874", "\xA1", u"\u0E01"},  // names in any case
        // A byte the code page leaves unassigned neither ends nor hides the rest of the text.
        {1015, "ANSI_1253", "a\xAA" "b", u"a\uFFFD" "b"},
        // Code pages the reader has no table for: the system code page (Windows-1252).
        {1015, "GB2312", "\xC0", u"\u00C0"},
        {1015, "DOS850", "\x80", u"\u20AC"},
        {1015, "no such page", "\xC0", u"\u00C0"},
        // Double-byte code pages.
        {1015, "ANSI_936", "x\xB0\xA1y", u"x\u554Ay"},
        {1015, "ANSI_932", "\x82\xA0\x88\x9F", u"\u3042\u4E9C"},
        {1015, "ANSI_949", "\xB0\xA1", u"\uAC00"},
        {1015, "ANSI_950", "\xA4\x40", u"\u4E00"},
        // UTF-8 from AC1021 on, whatever the code page says.
        {1021, "ANSI_1251", "A\xC3\xA9", u"A\u00E9"},
        {1024, "", "\xE2\x82\xAC", u"\u20AC"},
        {1021, "", "\xF0\x9F\x98\x80!", u"\U0001F600!"},  // beyond the first 65,536: its UTF-16 halves
        {1021, "", "\xF0\x9F\x98" "A", u"A"},              // a four-byte lead cut short gives nothing
        {1021, "", "\xF5\x80\x80\x80", u""},              // nor a sequence beyond the last character
        {1021, "", "\xC3", u""},               // a lead byte without its continuation
        {1021, "", "\xC3" "A", u"A"},          // ... the next byte is read on its own
        {1021, "", "\x80" "B", u"B"},          // a stray continuation byte
        // Escapes of double-byte characters, after the decoding.
        {1015, "", "x\\M+5B0A1y", u"x\u554Ay"},
        {1015, "", "\\M+182A0", u"\u3042"},
        {1015, "", "\\M+3b0a1", u"\uAC00"},   // hexadecimal digits of either case
        {1021, "", "\\M+5B0A1\\M+5B0A1", u"\u554A\u554A"},
        {1015, "", "\\M+9ABCD", u"\\M+9ABCD"},
        {1015, "", "\\M+x", u"\\M+x"},
        {1015, "", "\\m+5B0A1", u"\\m+5B0A1"},
        // Escapes cut short by the end of the text stay as they are.
        {1015, "", "ab\\M+5B0A", u"ab\\M+5B0A"},
        {1015, "", "\\M+5", u"\\M+5"},
        {1015, "", "\\M+", u"\\M+"},
        // Digits that are no hexadecimal digits, or a pair that is no character: the escape stays.
        {1015, "", "\\M+5B0G1z", u"\\M+5B0G1z"},
        {1015, "", "\\M+50000z", u"\\M+50000z"},
        // Unicode escapes, in any version.
        {1015, "", "\\U+0421\\U+0442a", u"\u0421\u0442a"},
        {1021, "", "x\\U+00e9", u"x\u00E9"},
        {1015, "ANSI_936", "\\U+554A\\M+5B0A1", u"\u554A\u554A"},
        {1015, "", "\\U+00", u"\\U+00"},          // cut short
        {1015, "", "\\U+0000z", u"\\U+0000z"},    // no character
        {1015, "", "\\U+12G4", u"\\U+12G4"},
        {1015, "", "\\u+0041", u"\\u+0041"},
        {1015, "", "", u""},
    };
    for (const Case& c : cases) {
        DxfTextDecoder decoder;
        decoder.version = c.version;
        decoder.codePage = DxfCodePageNumber(std::u16string(c.codePage, c.codePage + std::char_traits<char>::length(c.codePage)));
        EXPECT_EQ(decoder.Decode(c.bytes), c.text) << c.version << " " << c.codePage << " [" << c.bytes << "]";
    }
}

TEST(DxfReadDecode, CodePageNumbers) {
    const std::pair<const char16_t*, int> cases[] = {
        {u"ASCII", 1},      {u"8859_1", 2},    {u"DOS437", 11},    {u"DOS932", 22},   {u"MACINTOSH", 23},
        {u"BIG5", 24},      {u"DOS866", 27},   {u"ANSI_1250", 28}, {u"ansi_1251", 29}, {u"ANSI_1252", 30},
        {u"GB2312", 31},    {u"ANSI_874", 37}, {u"ANSI_932", 38},  {u"ANSI_950", 41}, {u"ANSI_1258", 44},
        {u"", 0},           {u"ANSI_12520", 0}, {u" ANSI_1252", 0},
    };
    for (const auto& [name, number] : cases)
        EXPECT_EQ(DxfCodePageNumber(name), number) << std::string(name, name + std::char_traits<char16_t>::length(name));
}

TEST(DxfReadDecode, LongTextsAreCut) {
    DxfTextDecoder decoder;
    EXPECT_EQ(decoder.Decode(std::string(20000, 'a')).size(), DxfTextDecoder::kMaxText);
    decoder.version = 1021;
    EXPECT_EQ(decoder.Decode(std::string(20000, 'a')).size(), DxfTextDecoder::kMaxText);
    EXPECT_EQ(Utf8ToWide("abcdef", 3), u"abc");
}

TEST(DxfReadDecode, HexadecimalParsers) {
    EXPECT_EQ(DxfHexHandle("1F"), 31u);
    EXPECT_EQ(DxfHexHandle("1f"), 16u);  // lower-case letters count 0
    EXPECT_EQ(DxfHexHandle("FFFFFFFFFFFFFFFF"), UINT64_MAX);
    EXPECT_EQ(DxfHexHandle("10000000000000000"), 0u);  // 17 digits
    EXPECT_EQ(DxfHexHandle(""), 0u);
    EXPECT_EQ(DxfHexHandle("1G"), 16u);

    EXPECT_EQ(HexToUInt64(u"1f", 2), 31u);
    EXPECT_EQ(HexToUInt64(u"B0A1zz", 4), 0xB0A1u);
    EXPECT_EQ(HexToUInt64(u"ffffffffffffffff", 16), UINT64_MAX);
    EXPECT_EQ(HexToUInt64(u"12", 0), 0u);
    EXPECT_EQ(HexToUInt64(u"12345678901234567", 17), 0u);
    EXPECT_EQ(HexToUInt64(u"12", 3), 0u);  // the text is shorter than the count
    EXPECT_EQ(HexToUInt64(u"1x", 2), 16u);
}

// The texts of the header are decoded by the state in force when they are read.
std::u16string LayerOf(CDxfReader& reader, const Groups& header) {
    EXPECT_TRUE(reader.LoadBytes(Section("HEADER", header) + dxf_read_test::Eof()));
    return reader.m_header.m_cLayer;
}

TEST(DxfReadDecode, HeaderSetsTheDecodingOfTheFile) {
    CDxfReader reader;
    EXPECT_EQ(LayerOf(reader, {{9, "$ACADVER"}, {1, "AC1015"}, {9, "$DWGCODEPAGE"}, {3, "ANSI_1251"}, {9, "$CLAYER"}, {8, "\xC0"}}),
              u"\u0410");
    EXPECT_EQ(reader.m_header.m_codePage, 29);
    EXPECT_EQ(reader.m_decoder.codePage, 29);
    EXPECT_EQ(reader.m_decoder.version, 1015);

    EXPECT_EQ(LayerOf(reader, {{9, "$ACADVER"}, {1, "AC1021"}, {9, "$CLAYER"}, {8, "A\xC3\xA9"}}), u"A\u00E9");
    EXPECT_EQ(reader.m_decoder.version, 1021);

    // The next file names no version: it is decoded as the system code page, not as the UTF-8 of the file
    // before it.
    EXPECT_EQ(LayerOf(reader, {{9, "$CLAYER"}, {8, "A\xC3\xA9"}}), u"A\u00C3\u00A9");
    EXPECT_EQ(reader.m_decoder.version, 0);
    EXPECT_EQ(reader.m_header.m_version, 1021);  // the header's own default

    // Nor does the code page of an earlier file stay.
    LayerOf(reader, {{9, "$ACADVER"}, {1, "AC1015"}, {9, "$DWGCODEPAGE"}, {3, "ANSI_1251"}});
    EXPECT_EQ(LayerOf(reader, {{9, "$ACADVER"}, {1, "AC1015"}, {9, "$CLAYER"}, {8, "\xC0"}}), u"\u00C0");
    EXPECT_EQ(reader.m_decoder.codePage, 0);

    // Releases after AC1024 (and any later one) decode as UTF-8 too, whatever code page the file names.
    for (const char* version : {"AC1027", "AC1032", "AC1040"}) {
        EXPECT_EQ(LayerOf(reader, {{9, "$ACADVER"}, {1, version}, {9, "$DWGCODEPAGE"}, {3, "ANSI_1252"},
                                   {9, "$CLAYER"}, {8, "60\xC2\xB0"}}),
                  u"60\u00B0")
            << version;
        EXPECT_EQ(reader.m_decoder.version, std::stoi(std::string(version).substr(2)));
    }
    // A text that is no version changes nothing.
    LayerOf(reader, {{9, "$ACADVER"}, {1, "ACAD"}});
    EXPECT_EQ(reader.m_decoder.version, 0);
    EXPECT_EQ(reader.m_header.m_version, 1021);
}

}  // namespace dxf_read_decode_test
