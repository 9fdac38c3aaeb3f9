#include "foundation/coord_file.h"

#include <charconv>
#include <cstddef>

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
        while (i < line.size() && count < 3) {
            if (!IsNumberChar(line[i])) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < line.size() && IsNumberChar(line[j]))
                ++j;
            if (j - i > kMaxNumberChars)
                return points;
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
    out = ParseCoordText(bytes);
    return out.size();
}
