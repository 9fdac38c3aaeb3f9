// The palette file: writing the palette as text and reading it back.

#include "dialogs/palette_file.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>

#include "database/color_text.h"
#include "foundation/regular_file.h"
#include "foundation/safe_file.h"
#include "foundation/utf_convert.h"

namespace {

// A number right-aligned in `width` columns.
void AppendPaletteNumber(std::string& out, int value, size_t width) {
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const size_t n = static_cast<size_t>(end - digits);
    if (n < width)
        out.append(width - n, ' ');
    out.append(digits, n);
}

bool IsPaletteBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// An integer as a C "%d" conversion reads it: white space skipped, an optional sign, at least one digit.
// False also for a number beyond the 32-bit range.
bool ScanPaletteInt(std::string_view line, size_t& pos, int32_t& value) {
    size_t i = pos;
    while (i < line.size() && IsPaletteBlank(line[i]))
        ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) {
        negative = line[i] == '-';
        ++i;
    }
    const size_t start = i;
    int64_t magnitude = 0;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
        magnitude = magnitude * 10 + (line[i] - '0');
        if (magnitude > int64_t{INT32_MAX} + 1)
            return false;
        ++i;
    }
    if (i == start)
        return false;
    const int64_t v = negative ? -magnitude : magnitude;
    if (v > INT32_MAX || v < INT32_MIN)
        return false;
    value = static_cast<int32_t>(v);
    pos = i;
    return true;
}

void ApplyPaletteLine(std::string_view line, VzPalette& palette) {
    int32_t v[4] = {};
    size_t pos = 0;
    for (int32_t& n : v)
        if (!ScanPaletteInt(line, pos, n))
            return;
    const int32_t index = v[0];
    if (index < 1 || index >= VzPalette::kSize || index == 7)
        return;
    palette.entries[static_cast<size_t>(index)] = static_cast<uint32_t>(v[1] & 0xFF) |
                                                  (static_cast<uint32_t>(v[2] & 0xFF) << 8) |
                                                  (static_cast<uint32_t>(v[3] & 0xFF) << 16);
}

}  // namespace

std::string FormatPaletteFile(const VzPalette& palette) {
    std::string out;
    out.reserve(static_cast<size_t>(VzPalette::kSize) * 20);
    for (int i = 0; i < VzPalette::kSize; ++i) {
        if (i == 0) {
            out += "  0   0   0   0 ByBlock";
        } else if (i == 7) {
            out += "  0   0   0   0 Foreground";
        } else {
            const uint32_t rgb = palette.entries[static_cast<size_t>(i)];
            AppendPaletteNumber(out, i, 3);
            out += ' ';
            AppendPaletteNumber(out, static_cast<int>(rgb & 0xFF), 3);
            out += ' ';
            AppendPaletteNumber(out, static_cast<int>((rgb >> 8) & 0xFF), 3);
            out += ' ';
            AppendPaletteNumber(out, static_cast<int>((rgb >> 16) & 0xFF), 3);
            out += ' ';
            AppendPaletteNumber(out, i, 0);
        }
        out += "\r\n";
    }
    return out;
}

bool SavePaletteFile(std::u16string_view path, const VzPalette& palette) {
    const std::string bytes = FormatPaletteFile(palette);
    return WriteFileSafely(path, bytes.data(), bytes.size());
}

bool LoadPaletteFile(std::u16string_view path, VzPalette& palette) {
    std::FILE* file = OpenRegularFileStream(path);
    if (!file)
        return false;
    // Line by line, keeping at most the longest line taken: a line that grows beyond it is skipped to its
    // line feed, and a last line without a line feed is not read.
    std::string line;
    bool tooLong = false;
    int lines = 0;
    int c = 0;
    while (lines < kPaletteFileLines && (c = std::getc(file)) != EOF) {
        if (c != '\n') {
            if (line.size() <= kMaxPaletteLineChars)
                line += static_cast<char>(c);
            else
                tooLong = true;
            continue;
        }
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!tooLong && line.size() <= kMaxPaletteLineChars)
            ApplyPaletteLine(line, palette);
        line.clear();
        tooLong = false;
        ++lines;
    }
    const bool readError = std::ferror(file) != 0;
    std::fclose(file);
    return !readError;
}
