#include "foundation/coord_file.h"

#include <charconv>
#include <cstddef>
#include <string>

#include "foundation/text_file.h"

namespace {

// Longest piece of a line taken at once, and longest number.
constexpr size_t kMaxLinePiece = 254;
constexpr size_t kMaxNumberChars = 15;

bool IsNumberChar(char c) { return c == '-' || c == '.' || (c >= '0' && c <= '9'); }

// The value of a run of number characters: its longest leading part that reads as a number, 0 when none
// does ("-", ".").
double RunValue(std::string_view run) {
    double value = 0.0;
    const auto result = std::from_chars(run.data(), run.data() + run.size(), value, std::chars_format::fixed);
    return result.ec == std::errc() ? value : 0.0;
}

// A file that starts with a UTF-16 byte order mark (as "Unicode" text editors save) holds 16-bit units:
// each becomes one character, those outside ASCII a blank (none of them belongs to a number). Other files
// are returned as they are.
std::string NarrowUtf16Text(const std::string& bytes) {
    if (bytes.size() < 2)
        return bytes;
    const auto b0 = static_cast<unsigned char>(bytes[0]), b1 = static_cast<unsigned char>(bytes[1]);
    const bool little = b0 == 0xFF && b1 == 0xFE, big = b0 == 0xFE && b1 == 0xFF;
    if (!little && !big)
        return bytes;
    std::string text;
    text.reserve(bytes.size() / 2);
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const unsigned lo = static_cast<unsigned char>(bytes[little ? i : i + 1]);
        const unsigned hi = static_cast<unsigned char>(bytes[little ? i + 1 : i]);
        const unsigned unit = lo | (hi << 8);
        text.push_back(unit < 0x80 ? static_cast<char>(unit) : ' ');
    }
    return text;
}

}  // namespace

std::vector<VzCoordPoint> ParseCoordText(std::string_view text) {
    std::vector<VzCoordPoint> points;
    size_t pos = 0;
    while (pos < text.size()) {
        // One piece of a line: up to the line end, at most kMaxLinePiece characters.
        size_t end = pos;
        while (end < text.size() && end - pos < kMaxLinePiece && text[end] != '\n' && text[end] != '\r')
            ++end;
        const std::string_view line = text.substr(pos, end - pos);
        pos = end;
        if (pos < text.size() && (text[pos] == '\n' || text[pos] == '\r'))
            ++pos;

        double values[3] = {0.0, 0.0, 0.0};
        int count = 0;
        size_t i = 0;
        // Numbers after the third are not used, but a too long one still ends the reading.
        while (i < line.size()) {
            if (!IsNumberChar(line[i])) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < line.size() && IsNumberChar(line[j]))
                ++j;
            if (j - i > kMaxNumberChars)
                return points;
            if (count < 3)
                values[count++] = RunValue(line.substr(i, j - i));
            i = j;
        }
        if (count >= 2)
            points.push_back(VzCoordPoint{values[0], values[1], values[2]});
    }
    return points;
}

size_t ReadCoordFile(std::u16string_view path, std::vector<VzCoordPoint>& out) {
    out.clear();
    std::string bytes;
    if (!ReadFileBytes(path, bytes))
        return 0;
    out = ParseCoordText(NarrowUtf16Text(bytes));
    return out.size();
}
