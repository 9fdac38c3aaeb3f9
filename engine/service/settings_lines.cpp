/*
 * Builds "KEY=value" lines by appending to the caller's string, so the lines stand in the order of
 * the calls.
 */
#include "service/settings_lines.h"

#include <charconv>

#include "foundation/utf_convert.h"

namespace {

void AppendKey(std::string& out, std::u16string_view key) {
    out += ToUtf8(key);
    out.push_back('=');
}

}  // namespace

void AppendIntLine(std::string& out, std::u16string_view key, int32_t value) {
    // The longest value, -2147483648, takes 11 characters, so the conversion cannot run out of
    // room.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    AppendKey(out, key);
    out.append(digits, end);
    out.push_back('\n');
}

std::string LineTextUtf8(std::u16string_view text, size_t maxBytes) {
    std::u16string clean;
    clean.reserve(text.size());
    for (char16_t c : text) {
        if (c != u'\n' && c != u'\r')
            clean.push_back(c);
    }
    // Whole characters only: shorten the UTF-16 text until its UTF-8 form fits.
    std::string bytes = ToUtf8(clean);
    size_t keep = clean.size();
    while (bytes.size() > maxBytes && keep > 0) {
        // Steps back over a whole surrogate pair at once. With a limit of 4 bytes, "aéé" takes 5,
        // so one character goes and 3 bytes remain.
        keep = SurrogateSafeLength(clean, keep - 1);
        bytes = ToUtf8(std::u16string_view(clean).substr(0, keep));
    }
    return bytes;
}

void AppendTextLine(std::string& out, std::u16string_view key, std::u16string_view text, size_t maxBytes) {
    AppendKey(out, key);
    out += LineTextUtf8(text, maxBytes);
    out.push_back('\n');
}
