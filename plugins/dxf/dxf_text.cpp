#include "dxf_text.h"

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

// The characters a layer name cannot hold in other programs, Windows-1252 bytes included: the left double
// and single quotation marks.
bool IsForbiddenInLayer(unsigned char c) {
    switch (c) {
    case '<': case '>': case '/': case '\\': case ':': case ';': case '?': case '*': case '|': case '=':
    case ',': case 0x93: case 0x91:
        return true;
    default:
        return false;
    }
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
    const bool isName = kind == DxfTextKind::Layer || kind == DxfTextKind::Name;
    // A name keeps readable and apart from the others where the code page lacks its letters.
    std::string out = isName ? WideToAnsi(DxfLatinName(text)) : WideToAnsi(text);
    const size_t limit = DxfTextLimit(kind);
    if (out.size() > limit)
        out.resize(limit);
    for (char& ch : out) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20)
            ch = isName ? '_' : ' ';
        else if (isName && c >= 'a' && c <= 'z')
            ch = static_cast<char>(c - 'a' + 'A');
        else if (isName && c == ' ')
            ch = '_';
        else if (kind == DxfTextKind::Layer && IsForbiddenInLayer(c))
            ch = '_';
        else if (isName && c == '?')
            ch = '_';  // no name may hold it, and it stands for each character the code page lacks
    }
    return out;
}
