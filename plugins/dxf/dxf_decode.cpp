// Decoding of DXF value texts into wide text, and the hexadecimal parsers of the reader.

#include "dxf_decode.h"

#include <algorithm>
#include <array>

#include "dxf_codepage_tables.h"
#include "foundation/ansi_text.h"
#include "foundation/codepage.h"

namespace dxf_decode {

// The $DWGCODEPAGE names in the order of their numbers (0 stands for any name not listed).
constexpr std::array<std::u16string_view, 45> kCodePageNames = {
    u"",          u"ASCII",     u"8859_1",    u"8859_2",    u"8859_3",    u"8859_4",    u"8859_5",
    u"8859_6",    u"8859_7",    u"8859_8",    u"8859_9",    u"DOS437",    u"DOS850",    u"DOS852",
    u"DOS855",    u"DOS857",    u"DOS860",    u"DOS861",    u"DOS863",    u"DOS864",    u"DOS865",
    u"DOS869",    u"DOS932",    u"MACINTOSH", u"BIG5",      u"KSC5601",   u"JOHAB",     u"DOS866",
    u"ANSI_1250", u"ANSI_1251", u"ANSI_1252", u"GB2312",    u"ANSI_1253", u"ANSI_1254", u"ANSI_1255",
    u"ANSI_1256", u"ANSI_1257", u"ANSI_874",  u"ANSI_932",  u"ANSI_936",  u"ANSI_949",  u"ANSI_950",
    u"ANSI_1361", u"ANSI_1200", u"ANSI_1258",
};

// Leaves every character outside a-z as it is, so the comparison does not depend on the locale.
char16_t UpperAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

// The length test comes first because the loop indexes `b` by the length of `a`.
bool SameAsciiName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i]))
            return false;
    return true;
}

// The single-byte table of a DXF code page number, or null when the number decodes otherwise.
const DxfSingleByteTable* SingleByteTable(int codePage) {
    int windows = 0;
    // The cases are positions in kCodePageNames: 28 is "ANSI_1250", 37 is "ANSI_874". Moving a
    // name in that list means changing the cases here and in DoubleByteKind with it.
    switch (codePage) {
        case 28: windows = 1250; break;
        case 29: windows = 1251; break;
        case 32: windows = 1253; break;
        case 33: windows = 1254; break;
        case 34: windows = 1255; break;
        case 35: windows = 1256; break;
        case 36: windows = 1257; break;
        case 37: windows = 874; break;
        default: return nullptr;
    }
    // Found by its code page number, so the order of the generated tables does not matter.
    for (const DxfSingleByteTable& table : kDxfSingleByteTables)
        if (table.codePage == windows)
            return &table;
    return nullptr;
}

// The double-byte table kind of a DXF code page number (MultiByteToWideCp), or 0.
int DoubleByteKind(int codePage) {
    // Positions 38 to 41 of kCodePageNames are ANSI_932, 936, 949 and 950. Decode takes 0 as "not
    // double-byte" and falls back to the system's code page.
    switch (codePage) {
        case 38: return kCodeShiftJis;
        case 39: return kCodeGbk;
        case 40: return kCodeHangul;
        case 41: return kCodeBig5;
        default: return 0;
    }
}

// Returns -1 for a character that is no digit, so callers must test the sign before using the
// value. `lowerToo` decides whether a-f count as digits.
int HexDigit(char16_t c, bool lowerToo) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (lowerToo && c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

}  // namespace dxf_decode

// The version is tested before the code page, so from 1021 on codePage has no effect. Escapes are
// replaced last, on wide text, and so work alike for every encoding.
std::u16string DxfTextDecoder::Decode(std::string_view bytes, size_t limit) const {
    std::u16string text;
    if (bytes.empty())
        return text;
    if (version >= 1021) {
        text = Utf8ToWide(bytes, limit);
    } else if (const DxfSingleByteTable* table = dxf_decode::SingleByteTable(codePage)) {
        // One byte gives one character here, so the input can be cut to the limit before decoding.
        const size_t n = std::min(bytes.size(), limit);
        text.resize(n);
        for (size_t i = 0; i < n; ++i) {
            // Through unsigned char, as a plain char may be negative from 0x80 on; the index into
            // `high` then stays within 0 to 127.
            const auto byte = static_cast<unsigned char>(bytes[i]);
            text[i] = byte < 0x80 ? static_cast<char16_t>(byte) : table->high[byte - 0x80];
        }
    } else if (const int kind = dxf_decode::DoubleByteKind(codePage)) {
        // The number of characters is not known from the number of bytes, so the whole value is
        // decoded and cut to the limit below.
        text = MultiByteToWideCp(bytes, kind);
    } else {
        text = AnsiToWide(bytes.substr(0, std::min(bytes.size(), limit)));
    }
    // The cut comes before the escapes are replaced, so the limit counts an escape at its written
    // length, and one split by the cut stays as plain text. Replacing only shortens the text (8 or
    // 7 characters to 1), so no second cut is needed.
    if (text.size() > limit)
        text.resize(limit);
    if (text.find(u"\\M+") != std::u16string::npos)
        text = ReplaceMultibyteEscapes(text);
    if (text.find(u"\\U+") != std::u16string::npos)
        text = ReplaceUnicodeEscapes(text);
    return text;
}

// The result is the index in kCodePageNames, which SingleByteTable and DoubleByteKind switch on:
// "ansi_1251" gives 29, which selects Windows table 1251.
int DxfCodePageNumber(std::u16string_view name) {
    for (size_t i = 1; i < dxf_decode::kCodePageNames.size(); ++i)
        if (dxf_decode::SameAsciiName(name, dxf_decode::kCodePageNames[i]))
            return static_cast<int>(i);
    return 0;
}

std::u16string Utf8ToWide(std::string_view bytes, size_t capacity) {
    std::u16string out;
    // No sequence gives more UTF-16 units than it has bytes (four bytes give two), so the byte
    // count is enough room.
    out.reserve(std::min(bytes.size(), capacity));
    // Also false past the end of the input, so a sequence cut short there is never read beyond its
    // bytes.
    auto continuation = [&](size_t i) { return i < bytes.size() && (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80; };
    size_t i = 0;
    while (i < bytes.size() && out.size() < capacity) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
        } else if ((lead & 0xE0) == 0xC0 && continuation(i + 1)) {
            const auto second = static_cast<unsigned char>(bytes[i + 1]);
            // Five bits of the lead, then six of the second byte: C3 A9 gives (3 << 6) | 0x29 =
            // 0xE9.
            out.push_back(static_cast<char16_t>(((lead & 0x1F) << 6) | (second & 0x3F)));
            i += 2;
        } else if ((lead & 0xF0) == 0xE0 && continuation(i + 1) && continuation(i + 2)) {
            const auto second = static_cast<unsigned char>(bytes[i + 1]);
            const auto third = static_cast<unsigned char>(bytes[i + 2]);
            // Four bits, then six and six: E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC.
            out.push_back(static_cast<char16_t>(((lead & 0x0F) << 12) | ((second & 0x3F) << 6) | (third & 0x3F)));
            i += 3;
        } else if (lead >= 0xF0 && lead <= 0xF4 && continuation(i + 1) && continuation(i + 2) && continuation(i + 3) &&
                   out.size() + 2 <= capacity) {
            // Beyond the first 65,536 characters: the two UTF-16 halves.
            const uint32_t c = ((lead & 0x07u) << 18) | ((static_cast<unsigned char>(bytes[i + 1]) & 0x3Fu) << 12) |
                               ((static_cast<unsigned char>(bytes[i + 2]) & 0x3Fu) << 6) |
                               (static_cast<unsigned char>(bytes[i + 3]) & 0x3Fu);
            // A four-byte form of a value below 0x10000 or above 0x10FFFF gives nothing, but its
            // four bytes are still consumed.
            if (c >= 0x10000 && c <= 0x10FFFF) {
                // For U+1F600 the remainder is 0xF600: its upper bits 0x3D give 0xD83D, its low
                // ten bits 0x200 give 0xDE00.
                out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
                out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            }
            i += 4;
        } else {
            // Only one byte is skipped, so a valid character right after a broken lead is still
            // decoded. A four-byte character with room for just one unit also ends here, byte by
            // byte, and a shorter one after it may take that last place.
            ++i;  // a lead without its continuation, a stray continuation, or another byte 0xF0-0xFF: nothing
        }
    }
    return out;
}

std::u16string ReplaceMultibyteEscapes(std::u16string_view text) {
    // An escape is the eight characters "\M+n" and four hexadecimal digits, n from 1 to 5. Only whole
    // escapes count, so one cut short by the end of the text stays as it is; so does an escape whose two
    // bytes give no character in its code page.
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        // `i` is below the size, so the subtraction cannot wrap; the length test must precede the
        // indexed ones, which reach text[i + 7].
        if (text[i] == u'\\' && text.size() - i >= 8 && text[i + 1] == u'M' && text[i + 2] == u'+' &&
            text[i + 3] >= u'1' && text[i + 3] <= u'5') {
            bool digits = true;
            for (size_t k = 4; k < 8; ++k)
                digits = digits && dxf_decode::HexDigit(text[i + k], true) >= 0;
            if (digits) {
                // The first two digits are the first byte: "82A0" gives 0x82 and 0xA0.
                const auto pair = static_cast<uint16_t>(HexToUInt64(text.substr(i + 4, 4), 4));
                const char16_t c = DecodeMifEscape(text[i + 3] - u'0', static_cast<uint8_t>(pair >> 8),
                                                   static_cast<uint8_t>(pair & 0xFF));
                if (c != 0) {
                    out.push_back(c);
                    i += 8;
                    continue;
                }
            }
        }
        // After a rejected escape only its backslash is copied, and the scan goes on with the next
        // character.
        out.push_back(text[i++]);
    }
    return out;
}

std::u16string ReplaceUnicodeEscapes(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == u'\\' && text.size() - i >= 7 && text[i + 1] == u'U' && text[i + 2] == u'+') {
            bool digits = true;
            for (size_t k = 3; k < 7; ++k)
                digits = digits && dxf_decode::HexDigit(text[i + k], true) >= 0;
            // Zero stands both for bad digits and for "0000", so either leaves the escape as
            // written. Each escape gives one UTF-16 unit; "\U+D83D\U+DE00" therefore becomes the
            // two halves of one character.
            const auto c = digits ? static_cast<char16_t>(HexToUInt64(text.substr(i + 3, 4), 4)) : u'\0';
            if (c != 0) {
                out.push_back(c);
                i += 7;
                continue;
            }
        }
        out.push_back(text[i++]);
    }
    return out;
}

uint64_t HexToUInt64(std::u16string_view text, size_t count) {
    // Sixteen digits fill the 64 bits; a seventeenth would push the first one out.
    if (count == 0 || count > 16 || text.size() < count)
        return 0;
    uint64_t value = 0;
    for (size_t i = 0; i < count; ++i) {
        const int digit = dxf_decode::HexDigit(text[i], true);
        // A character that is no digit still takes its place: "1G2" gives 0x102.
        value = (value << 4) | static_cast<uint64_t>(digit < 0 ? 0 : digit);
    }
    return value;
}

uint64_t DxfHexHandle(std::string_view text) {
    if (text.empty() || text.size() > 16)
        return 0;
    uint64_t value = 0;
    for (char c : text) {
        // Through unsigned char, so that a byte from 0x80 on is not sign-extended into another
        // character. With `lowerToo` false, "2A" gives 0x2A but "2a" gives 0x20.
        const int digit = dxf_decode::HexDigit(static_cast<unsigned char>(c), false);
        value = (value << 4) | static_cast<uint64_t>(digit < 0 ? 0 : digit);
    }
    return value;
}
