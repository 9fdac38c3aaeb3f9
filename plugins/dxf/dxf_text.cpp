#include "dxf_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "dxf_name_latin.h"
#include "foundation/ansi_text.h"

void AppendDxfReal(std::string& out, double value, int decimals) {
    if (decimals < 0)
        decimals = 0;
    if (decimals > 16)
        decimals = 16;
    if (!std::isfinite(value))
        value = 0.0;
    // The largest double has 309 digits before the point; the buffer holds them and 16 decimals.
    char buffer[352];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    size_t n = result.ec == std::errc() ? static_cast<size_t>(result.ptr - buffer) : 0;
    if (n == 0) {
        out += "0.0";
        return;
    }
    const std::string_view text(buffer, n);
    const size_t point = text.find('.');
    if (point != std::string_view::npos) {
        while (n > point + 1 && buffer[n - 1] == '0')
            --n;
        if (n == point + 1)
            buffer[n++] = '0';  // "3." becomes "3.0"
    }
    out.append(buffer, n);
}

std::string DxfReal(double value, int decimals) {
    std::string out;
    AppendDxfReal(out, value, decimals);
    return out;
}

size_t DxfTextLimit(DxfTextKind kind) {
    switch (kind) {
    case DxfTextKind::Description:
    case DxfTextKind::Text:
        return 499;
    case DxfTextKind::Handle:
        return 30;
    default:
        return 255;
    }
}

namespace {

// The characters a layer name cannot hold in other programs, the left double and single quotation marks
// (Windows-1252 bytes 0x93 and 0x91) included.
bool IsForbiddenInLayer(char16_t c) {
    switch (c) {
    case u'<': case u'>': case u'/': case u'\\': case u':': case u';': case u'?': case u'*': case u'|': case u'=':
    case u',': case u'\u201C': case u'\u2018':
        return true;
    default:
        return false;
    }
}

// The character a name or text holds in the file in place of `c`.
char16_t FileCharacter(char16_t c, DxfTextKind kind) {
    const bool isName = kind == DxfTextKind::Layer || kind == DxfTextKind::Name || kind == DxfTextKind::Block;
    if (c < 0x20)
        return isName ? u'_' : u' ';
    if (!isName)
        return c;
    if (c >= u'a' && c <= u'z')
        return static_cast<char16_t>(c - u'a' + u'A');
    if (c == u' ' || c == u'?')
        return u'_';  // no name may hold a '?', which other programs write for the characters they lack
    if (kind == DxfTextKind::Layer && IsForbiddenInLayer(c))
        return u'_';
    return c;
}

bool IsHexDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'); }

// Whether a backslash at `i` would start an escape that readers decode: "\U+XXXX", or "\M+nXXXX" with n from
// 1 to 5.
bool StartsEscape(std::u16string_view text, size_t i) {
    const std::u16string_view rest = text.substr(i + 1);
    if (rest.size() >= 6 && rest[0] == u'U' && rest[1] == u'+')
        return IsHexDigit(rest[2]) && IsHexDigit(rest[3]) && IsHexDigit(rest[4]) && IsHexDigit(rest[5]);
    if (rest.size() >= 7 && rest[0] == u'M' && rest[1] == u'+' && rest[2] >= u'1' && rest[2] <= u'5')
        return IsHexDigit(rest[3]) && IsHexDigit(rest[4]) && IsHexDigit(rest[5]) && IsHexDigit(rest[6]);
    return false;
}

// Whether an escape "\\U+XXXX" starts at `i` of a text DxfText wrote, and the code it holds.
bool IsEscapeAt(std::string_view text, size_t i) {
    if (i > text.size() || text.size() - i < 7 || text.compare(i, 3, "\\U+") != 0)
        return false;
    for (size_t k = i + 3; k < i + 7; ++k)
        if (!IsHexDigit(static_cast<unsigned char>(text[k])))
            return false;
    return true;
}
char16_t EscapeCode(std::string_view text, size_t i) {
    unsigned code = 0;
    std::from_chars(text.data() + i + 3, text.data() + i + 7, code, 16);
    return static_cast<char16_t>(code);
}

void AppendEscape(std::string& out, char16_t c) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += "\\U+";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kDigits[(c >> shift) & 0xF];
}

}  // namespace

std::string DxfText(std::u16string_view text, DxfTextKind kind) {
    if (kind == DxfTextKind::FontFile) {
        // The extension goes: the text from the last '.' of the file name on.
        const size_t dot = text.rfind(u'.');
        const size_t slash = text.find_last_of(u"/\\");
        if (dot != std::u16string_view::npos && (slash == std::u16string_view::npos || dot > slash))
            text = text.substr(0, dot);
    }
    std::u16string mapped = kind == DxfTextKind::Block ? DxfLatinName(text) : std::u16string(text);
    for (char16_t& c : mapped) {
        c = FileCharacter(c, kind);
        if (kind == DxfTextKind::Block && c != u'?' && WideCharToAnsi(c) == '?')
            c = u'_';
    }
    text = mapped;
    const size_t limit = DxfTextLimit(kind);
    std::string out;
    out.reserve(std::min(text.size(), limit));
    size_t units = 0;  // UTF-16 units written, an escape counting one
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // One character, or the two halves of one beyond the first 65,536, as a whole or not at all.
        std::string bytes;
        size_t more = 1;  // UTF-16 units the piece holds, an escape counting one
        const unsigned char byte = WideCharToAnsi(c);
        if (c == u'\\' && StartsEscape(text, i)) {
            AppendEscape(bytes, c);  // the backslash itself, or readers would take what follows for an escape
        } else if (byte != '?' || c == u'?') {
            bytes += static_cast<char>(byte);
        } else {
            // A character the code page lacks, as readers since release 2000 decode it; one beyond the
            // first 65,536 as its UTF-16 halves, an escape each.
            AppendEscape(bytes, c);
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                AppendEscape(bytes, text[++i]);
                more = 2;
            }
        }
        if (units + more > limit)
            break;
        units += more;
        out += bytes;
    }
    return out;
}

size_t DxfTextHead(std::string_view text, size_t units) {
    size_t i = 0;
    size_t firstHalf = std::string_view::npos;  // where the last unit taken starts, when it is a first half
    for (size_t n = 0; i < text.size() && n < units; ++n) {
        const bool escape = IsEscapeAt(text, i);
        const char16_t code = escape ? EscapeCode(text, i) : 0;
        firstHalf = code >= 0xD800 && code <= 0xDBFF ? i : std::string_view::npos;
        i += escape ? 7 : 1;
    }
    // A first half whose second half would go goes too.
    if (firstHalf != std::string_view::npos && i < text.size() && IsEscapeAt(text, i))
        return firstHalf;
    return i;
}
