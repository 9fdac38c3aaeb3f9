/*
 * Converts between Windows-1252 bytes and UTF-16 through one table for 0x80 to 0x9F, indexed when
 * decoding and searched when encoding, so both directions agree. Text files are tried as UTF-8
 * first and fall back to this code page.
 */
#include "foundation/ansi_text.h"

#include <cstdint>

#include "foundation/utf_convert.h"

namespace {

// Characters of the bytes 0x80 to 0x9F; the other bytes are their own code points.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

}  // namespace

char16_t AnsiCharToWide(unsigned char byte) {
    return (byte >= 0x80 && byte < 0xA0) ? kHighControls[byte - 0x80] : static_cast<char16_t>(byte);
}

unsigned char WideCharToAnsi(char16_t c) {
    // Characters 0x80 to 0x9F must go through the table instead: U+0081 is listed there and gives
    // 0x81, while U+0080 is not and gives '?'.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    for (unsigned i = 0; i < 32; ++i)
        if (kHighControls[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    return '?';
}

std::u16string AnsiToWide(std::string_view bytes) {
    std::u16string out(bytes.size(), u'\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        out[i] = AnsiCharToWide(static_cast<unsigned char>(bytes[i]));
    return out;
}

std::string WideToAnsi(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsSurrogatePairAt(text, i))
            ++i;  // one character outside the code page
        out.push_back(static_cast<char>(WideCharToAnsi(c)));
    }
    return out;
}

std::u16string DecodeTextFileBytes(std::string_view bytes) {
    if (bytes.substr(0, 3) == kUtf8Bom)
        bytes.remove_prefix(3);
    // UTF-8 has to be tested first, because any byte sequence decodes as Windows-1252 and nothing
    // would be left to reject.
    if (IsValidUtf8(bytes))
        return FromUtf8(bytes);
    return AnsiToWide(bytes);
}
